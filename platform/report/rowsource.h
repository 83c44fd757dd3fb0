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

// Lines made from another source's rows without copying them: a line shows one of the source's rows
// (read from it when asked for) or holds cells of its own; columns of its own follow the source's.
// What a report computes from a large result (running balances, opening lines) costs only its own cells.
class ComposedRows : public RowSource {
public:
  ComposedRows(RowSourcePtr base, QStringList added);
  // A line showing the source's row `row`; returns the line's number.
  long addBaseLine(long row);
  // A line of its own, every cell empty until set; returns the line's number.
  long addOwnLine();
  // A cell to set: of an own line in any column, of a line showing a source row in the added columns.
  QVariant& cell(long line, int column);
  int columnCount() const override { return baseColumns_ + int(added_.size()); }
  QString columnName(int column) const override;
  long rowCount() const override { return long(lines_.size()); }
  QVariant value(long row, int column) const override;

private:
  RowSourcePtr base_;
  QStringList added_;
  int baseColumns_;
  long ownLines_ = 0;
  QVector<long> lines_;          // the source's row, or -1 - the own line's number
  QVector<QVariant> ownCells_;   // the source's columns of own lines
  QVector<QVariant> addedCells_; // the added columns of every line
};

// Copies the visible rows of a recordset (through its filter and sort, whatever its position), so
// that the report keeps its data when the caller moves, filters or closes the recordset afterwards.
RowSourcePtr fromRecordset(const ado::Recordset& rs);
// The rows of a recordset that nothing else holds (a command's result), read in place: no copy, each
// value read from the server's result when asked for.
RowSourcePtr inPlace(std::shared_ptr<ado::Recordset> rs);

}  // namespace report
