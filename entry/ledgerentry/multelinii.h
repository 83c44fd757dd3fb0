#pragma once
// The lines of a predefined accounting entry: `Linii` (one account and its title, numbered by `Crt`),
// the collection `MulteLinii` (counted from 1) and the line window's store over it (account in `code`,
// title in `name`), and the entry's reading, saving and deleting on the company's connection.
#include "editors/template/linestore.h"
#include "editors/template/linewindowsetup.h"

#include <QList>
#include <QString>

namespace ado { class Connection; }

struct Linii {
  int Crt = 0;
  QString Cont;
  QString Denum;
  bool Schimbat = false;
};

class MulteLinii {
public:
  int Count() const { return int(items_.size()); }
  Linii& Item(int index) { return items_[index - 1]; }
  const Linii& Item(int index) const { return items_[index - 1]; }
  Linii& Add(const QString& cont, const QString& denum);
  // An empty line at `index`; those after it move one place down and are renumbered.
  void Insert(int index);
  // The line at `index` taken out; those after it move up, renumbered and marked changed.
  void Remove(int index);
  void Clear() { items_.clear(); }
  bool Changed() const;

private:
  void renumber(int from);
  QList<Linii> items_;
};

class MulteLiniiStore : public lines::LineStore {
public:
  explicit MulteLiniiStore(MulteLinii* lines) : lines_(lines) {}
  int count() const override { return lines_->Count(); }
  lines::LineRecord read(int position) const override;
  void set(int position, const lines::LineRecord& line) override;
  void update(int position, const lines::LineRecord& line) override;
  void append(const lines::LineRecord& line) override;
  void insertEmpty(int position) override { lines_->Insert(position); }
  void remove(int position) override { lines_->Remove(position); }
  void removeLast() override { lines_->Remove(lines_->Count()); }
  void markChanged(int position) override { lines_->Item(position).Schimbat = true; }
  double total() const override { return 0; }
  bool changed() const override { return lines_->Changed(); }

private:
  MulteLinii* lines_;
};

namespace predefined {

constexpr int kLines = 13;

// The line driver's setup of the entry editor: 13 lines, a line complete with its account and title, no
// stock, no amounts; Esc ends the editing.
lines::LineWindowSpec lineSetup();

// The entry numbered `number`: its description and its lines in their order (read by column names).
QString load(ado::Connection* c, int number, MulteLinii& lines);
// Saves the entry with its lines in one transaction and returns its number: `number` 0 takes the largest
// stored number plus one (1 in an empty table), under an exclusive lock of the table, so two saves get
// distinct numbers; a stored entry keeps its number and its lines are replaced. An empty description is
// refused ("Introduceti descrierea inregistrarii!!") and nothing is written. A failure rolls back and
// is thrown again.
int save(ado::Connection* c, int number, const QString& description, const MulteLinii& lines);
// Deletes the entry and its lines in one transaction.
void remove(ado::Connection* c, int number);

}  // namespace predefined
