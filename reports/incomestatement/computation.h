#pragma once
// The profit and loss account: the 33 sums of a column (which accounts, which side), the statement that
// reads them for a period, and the 40 cells of the column that the sums give.
#include "reports/frame/statement.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace incomestatement {

constexpr int kSums = 33;
constexpr int kRows = 40;

// One sum of the query: the account prefixes it adds and its side (revenue: credit - debit; expense:
// debit - credit).
struct SumDef {
  QStringList prefixes;
  bool revenue = false;
};
const std::array<SumDef, kSums>& sums();

// The two columns of the statement.
enum class Column { Only891, AllEntries };

// The 33 sums over the entries dated from `from` to `to` (whole days; entries with an 891 line only for
// Only891, each entry counted once); a sum is null when no line was read.
frame::Statement composeStatement(Column column, const QDate& from, const QDate& to);

using Sums = std::array<std::optional<double>, kSums>;

// The cells of one column, by row (1 to 40), as whole lei: every sum rounded to the nearest leu (halves
// away from zero) and the totals and results added up from the rounded cells. A row missing from the
// map is left empty.
QMap<int, qint64> cells(const Sums& s);

// The text of a cell: the whole number, "-" before a negative one, no separators.
QString cellText(qint64 lei);

// The name of a cell's text object in CRContProfitPierderi: "R07_891", "R07_Total".
QString cellName(int row, Column column);

// "incheiat la " and the end date as dd-MMM-yyyy.
QString periodCaption(const QDate& to);

}  // namespace incomestatement
