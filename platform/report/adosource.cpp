// The report's data from the data layer: recordsets are copied when they are bound (the caller keeps
// and may move them); commands run when the report reads its data, and their rows are read in place.
#include "platform/ado/ado.h"
#include "platform/report/report.h"
#include "platform/report/rowsource.h"
#include <stdexcept>

namespace report {

// Names match without regard to case. When two columns share a name the leftmost one is returned,
// and -1 means that there is none.
int RowSource::indexOf(const QString& name) const {
  const int n = columnCount();
  for (int c = 0; c < n; ++c)
    if (columnName(c).compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

MemoryRows::MemoryRows(QStringList columns, const QVector<QVariantList>& rows) : columns_(std::move(columns)) {
  cells_.reserve(rows.size() * columns_.size());
  for (const QVariantList& r : rows) append(r);
}

MemoryRows::MemoryRows(QStringList columns, QVector<QVariant> cells)
    : columns_(std::move(columns)), cells_(std::move(cells)) {}

// Past the end of the row, value(c) gives a null variant, so a short row is padded and a long one
// is cut. Each row thus takes exactly columns_.size() cells and the flat vector stays aligned.
void MemoryRows::append(const QVariantList& row) {
  for (int c = 0; c < columns_.size(); ++c) cells_.append(row.value(c));
}

// The column count is taken from the member base_, because the parameter has been moved from by
// then; base_ must stay declared ahead of baseColumns_. A null base counts as zero columns, so the
// added ones start at 0.
ComposedRows::ComposedRows(RowSourcePtr base, QStringList added)
    : base_(std::move(base)), added_(std::move(added)), baseColumns_(base_ ? base_->columnCount() : 0) {}

long ComposedRows::addBaseLine(long row) {
  lines_.append(row);
  addedCells_.resize(addedCells_.size() + added_.size());
  return long(lines_.size() - 1);
}

// An own line is stored as a negative number, a source row as its row number. The first own line
// is -1 and the second -2; -1 - b turns -2 back into row 1 of ownCells_.
long ComposedRows::addOwnLine() {
  lines_.append(-1 - ownLines_++);
  ownCells_.resize(ownLines_ * baseColumns_);
  addedCells_.resize(addedCells_.size() + added_.size());
  return long(lines_.size() - 1);
}

// The reference points into a vector that addBaseLine and addOwnLine resize, so it must be used
// before another line is added. Added columns can be written on both sorts of line, base columns
// only on own lines.
QVariant& ComposedRows::cell(long line, int column) {
  if (column >= baseColumns_) return addedCells_[line * added_.size() + (column - baseColumns_)];
  const long b = lines_.at(line);
  if (b >= 0) throw std::logic_error("ComposedRows: the cells of a source row are the source's");
  return ownCells_[(-1 - b) * baseColumns_ + column];
}

QString ComposedRows::columnName(int column) const {
  return column < baseColumns_ ? base_->columnName(column) : added_.value(column - baseColumns_);
}

// An index out of range gives a null variant here, while cell expects valid ones.
QVariant ComposedRows::value(long row, int column) const {
  if (column < 0 || row < 0 || row >= lines_.size()) return {};
  if (column >= baseColumns_) {
    if (column - baseColumns_ >= added_.size()) return {};
    return addedCells_.at(row * added_.size() + (column - baseColumns_));
  }
  const long b = lines_.at(row);
  return b >= 0 ? base_->value(b, column) : ownCells_.at((-1 - b) * baseColumns_ + column);
}

// A recordset that is not open yields zero columns and therefore zero rows: an empty source, not a
// null pointer.
RowSourcePtr fromRecordset(const ado::Recordset& rs) {
  const int cols = rs.State() == ado::adStateOpen ? rs.columnCount() : 0;
  QStringList names;
  const auto& info = rs.fieldInfo();
  for (int c = 0; c < cols; ++c) names << (c < info.size() ? info[c].Name : QString());
  const long n = cols ? rs.rowCount() : 0;
  QVector<QVariant> cells;
  cells.reserve(n * cols);
  for (long r = 0; r < n; ++r)
    for (int c = 0; c < cols; ++c) cells.append(rs.valueAt(r, c));
  return std::make_shared<MemoryRows>(names, std::move(cells));
}

namespace {

// The rows of a recordset that only the report holds (a command's result): read in place.
class RecordsetRows : public RowSource {
public:
  explicit RecordsetRows(ado::RecordsetPtr rs) : rs_(std::move(rs)) {
    const auto& info = rs_->fieldInfo();
    for (int c = 0; c < rs_->columnCount(); ++c) names_ << (c < info.size() ? info[c].Name : QString());
  }
  int columnCount() const override { return int(names_.size()); }
  QString columnName(int column) const override { return names_.value(column); }
  long rowCount() const override { return rs_->rowCount(); }
  QVariant value(long row, int column) const override { return rs_->valueAt(row, column); }

private:
  ado::RecordsetPtr rs_;
  QStringList names_;
};

}  // namespace

RowSourcePtr inPlace(std::shared_ptr<ado::Recordset> rs) { return std::make_shared<RecordsetRows>(std::move(rs)); }

void Report::setDataSource(const ado::Recordset& rs, int table) { setDataSource(fromRecordset(rs), table); }

void Report::setCommand(ado::Connection* connection, std::shared_ptr<ado::Command> command, int table) {
  if (connection) command->ActiveConnection = connection;
  // Nothing is executed yet. The lambda shares ownership of the command, which keeps it alive
  // until the loader runs it.
  setLoader(
      [command]() -> RowSourcePtr {
        const ado::RecordsetPtr rs = command->Execute();
        // A command that leaves no open recordset becomes a source without columns or rows, so the
        // loader does not return null.
        if (!rs || rs->State() != ado::adStateOpen) return std::make_shared<MemoryRows>(QStringList{});
        return inPlace(rs);
      },
      table);
}

void Report::setCommand(ado::Connection* connection, ado::Command* command, int table) {
  // The window releases its command once the report has it; the report keeps a copy.
  auto copy = std::make_shared<ado::Command>();
  // Copied first, so that a null connection argument leaves the copy on the connection the
  // original had.
  copy->ActiveConnection = command->ActiveConnection;
  copy->CommandText = command->CommandText;
  copy->CommandType = command->CommandType;
  copy->CommandTimeout = command->CommandTimeout;
  for (const ado::Parameter& p : command->Parameters()) copy->Append(p);
  setCommand(connection, std::move(copy), table);
}

}  // namespace report
