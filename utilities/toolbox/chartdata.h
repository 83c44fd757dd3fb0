#pragma once
// What the rate evolution chart draws for one currency: day by day within a month, or the monthly
// averages of a year, with labelled rows, a value axis fixed at the period's lowest and highest rate,
// and the same figures for the grid beside it.
#include "shared/ratetable/ratetable.h"

#include <QString>
#include <QVector>
#include <optional>

namespace ado { class Connection; }

namespace toolbox {

inline constexpr int kWholeYear = 0;  // the month "Toate Perioadele"

struct ChartRow {
  QString label;                // the day or the month number
  std::optional<double> value;  // none: no rate (NULL), or a row past the data
};

struct ChartData {
  bool found = false;  // the period has rows
  QVector<ChartRow> rows;
  double axisMin = 0, axisMax = 0;
  QVector<QPair<QString, QString>> grid;  // "Zi", "Curs valutar" as the grid shows them
};

// `rates`: the currency's rows of the year (any order). `month` 1 to 12, or kWholeYear.
ChartData chartData(const QVector<ratetable::DayRate>& rates, int year, int month);
// The same read from the rate table.
ChartData readChart(ado::Connection* conn, const QString& currency, int year, int month);

}  // namespace toolbox
