#pragma once
// The rows a report reads: columns by name, rows by number. The engine reads only this interface;
// fromRecordset() adapts the data layer's recordsets (and the rows a Command returns).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace ado { class Recordset; }

namespace report {

class RowSource {
public:
  virtual ~RowSource() = default;
  virtual int columnCount() const = 0;
  virtual QString columnName(int column) const = 0;
  virtual long rowCount() const = 0;
  virtual QVariant value(long row, int column) const = 0;
  // The column of that name, without regard to case; -1 when there is none.
  int indexOf(const QString& name) const;
};
using RowSourcePtr = std::shared_ptr<const RowSource>;

// Rows held in memory: what tests build, and what a recordset is copied into when it is bound.
class MemoryRows : public RowSource {
public:
  explicit MemoryRows(QStringList columns, const QVector<QVariantList>& rows = {});
  // Rows already laid out one after the other (columns x rows values).
  MemoryRows(QStringList columns, QVector<QVariant> cells);
  void append(const QVariantList& row);
  int columnCount() const override { return int(columns_.size()); }
  QString columnName(int column) const override { return columns_.value(column); }
  long rowCount() const override { return columns_.isEmpty() ? 0 : long(cells_.size() / columns_.size()); }
  QVariant value(long row, int column) const override { return cells_.at(row * columns_.size() + column); }

private:
  QStringList columns_;
  QVector<QVariant> cells_;
};

// Copies the visible rows of a recordset (through its filter and sort, whatever its position), so
// that the report keeps its data when the caller moves, filters or closes the recordset afterwards.
RowSourcePtr fromRecordset(const ado::Recordset& rs);
// The rows of a recordset that nothing else holds (a command's result), read in place: no copy, each
// value read from the server's result when asked for.
RowSourcePtr inPlace(std::shared_ptr<ado::Recordset> rs);

}  // namespace report
