#pragma once
// The allocation list's arithmetic, apart from its window: an amount spread over the open documents
// of one partner, a row at a time up to each balance, or an earlier split put back; the amounts the
// user corrects row by row; the split handed back on "Salveaza".
//
// The caller's earlier split is only read: it changes nowhere (leaving with Esc leaves it as the
// caller gave it). The allocated total never goes above the amount, to the cent.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace lookuppanel {

// One item of a split, as the allocation collection of SplitRows holds it.
struct SplitItem {
  int Nr = 0;
  QString Document;
  double Suma = 0;
  double Curs = 0;
  double ValIni = 0;
  QDateTime Data;
  int Ec = 0;
  QString Text;
};

// The cells of one data row that the allocation reads, as the grid shows them (grid columns 1 to 8;
// column 5 is not used).
struct AllocationRow {
  QString date;       // 1: "dd/mm/yyyy"
  QString document;   // 2
  QString kind;       // 3: the document's kind code
  QString initial;    // 4: initial value
  QString balance;    // 6: open balance
  QString allocated;  // 7: the amount allocated to it
  QString rate;       // 8
};

// The document that carries the unallocated rest of a split.
inline const QString kUnallocated = QStringLiteral("NEREPARTIZAT");

class Allocation {
public:
  // Opens over the rows and distributes `amount`: row by row up to each balance until the amount is
  // spent or, when `earlier` is given, each earlier item back on the row of its document (as long
  // as the total stays within the amount). Rows whose balance is not above 0 (credit documents) take
  // nothing from the distribution. Rows the distribution does not reach hold 0.
  // Reading a row's texts fails with error 13 (type mismatch).
  void open(const QVector<AllocationRow>& rows, double amount, double rate, const QDateTime& date, int ec,
            const std::optional<QVector<SplitItem>>& earlier);

  int rowCount() const { return int(rows_.size()); }
  const AllocationRow& row(int index) const { return rows_.at(index); }  // 0-based
  QString allocatedText(int index) const { return rows_.at(index).allocated; }
  double allocatedAmount(int index) const;  // the amount a row holds, as the save reads it
  double allocated() const { return allocated_; }  // "Total Alocat"
  double remaining() const { return remaining_; }  // "Suma Nealocata"
  double amount() const { return amount_; }

  // The in-place editor's text over a row: its amount as a plain decimal text.
  QString editorText(int index) const;

  // Stores the editor's text as the amount of a row, "," or "." before the decimals (read as the
  // numeric field reads its text). An amount above what is left of the amount, or above the row's
  // balance (0 for a credit row), is cut down to that limit: then `asTyped` is false and
  // `editorText` holds the amount taken. An empty or unreadable text counts as 0.
  struct Stored {
    bool asTyped = true;
    QString editorText;
  };
  Stored store(int index, const QString& editorText);

  // The split for "Salveaza": one item per row holding more than 0.01, then the rest as
  // "NEREPARTIZAT" when more than 0.01 remains; with no rows shown, the whole amount unallocated.
  // nullopt when the rows to store add up to more than the amount (a negative row offsetting
  // others), which must not be saved.
  std::optional<QVector<SplitItem>> save(bool gridShown) const;

private:
  double total() const;

  QVector<AllocationRow> rows_;
  double amount_ = 0;
  double rounded_ = 0;
  double rate_ = 1;
  QDateTime date_;
  int ec_ = 0;
  double allocated_ = 0;
  double remaining_ = 0;
};

}  // namespace lookuppanel
