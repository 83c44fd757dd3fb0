#include "viewers/common/lines.h"

#include <cmath>
#include <functional>

namespace viewers {

namespace {

// A copy of the rows, with `extra` columns added and each row's values passed through `change`.
report::RowSourcePtr rewritten(const report::RowSourcePtr& rows, const QStringList& extra,
                               const std::function<void(QVariantList&)>& change) {
  if (!rows) return rows;
  QStringList columns;
  for (int c = 0; c < rows->columnCount(); ++c) columns << rows->columnName(c);
  auto out = std::make_shared<report::MemoryRows>(columns + extra);
  for (long r = 0; r < rows->rowCount(); ++r) {
    QVariantList row;
    row.reserve(columns.size() + extra.size());
    for (int c = 0; c < columns.size(); ++c) row << rows->value(r, c);
    for (int i = 0; i < extra.size(); ++i) row << QVariant();
    change(row);
    out->append(row);
  }
  return out;
}

bool blank(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

}  // namespace

report::RowSourcePtr blankNumbersOnTextLines(const report::RowSourcePtr& rows, const QString& textColumn,
                                             const QStringList& numberColumns) {
  if (!rows) return rows;
  const int text = rows->indexOf(textColumn);
  if (text < 0) return rows;
  QVector<int> numbers;
  for (const QString& n : numberColumns)
    if (const int c = rows->indexOf(n); c >= 0) numbers << c;
  return rewritten(rows, {}, [&](QVariantList& row) {
    if (blank(row[text])) return;
    for (int c : numbers) row[c] = QVariant();
  });
}

report::RowSourcePtr withValues(const report::RowSourcePtr& rows, const QVector<ValueColumn>& values) {
  if (!rows || values.isEmpty()) return rows;
  const int base = rows->columnCount();
  QStringList names;
  QVector<QPair<int, int>> sources;
  for (const ValueColumn& v : values) {
    names << v.name;
    sources << qMakePair(rows->indexOf(v.quantity), rows->indexOf(v.price));
  }
  return rewritten(rows, names, [&](QVariantList& row) {
    for (int i = 0; i < sources.size(); ++i) {
      const auto [q, p] = sources[i];
      if (q < 0 || p < 0 || blank(row[q]) || blank(row[p])) continue;
      row[base + i] = std::round(row[q].toDouble() * row[p].toDouble() * 100.0) / 100.0;
    }
  });
}

report::RowSourcePtr leiForRol(const report::RowSourcePtr& rows, const QString& column) {
  if (!rows) return rows;
  const int c = rows->indexOf(column);
  if (c < 0) return rows;
  return rewritten(rows, {}, [c](QVariantList& row) {
    if (row[c].toString().trimmed() == QLatin1String("ROL")) row[c] = QStringLiteral("lei");
  });
}

}  // namespace viewers
