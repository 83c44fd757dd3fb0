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

// The value axis drawn over [min, max]: bounds and ticks at a round step (1, 2 or 5 times a power of
// ten), with the decimals that step needs.
struct ValueAxis {
  double lo = 0, hi = 1, step = 1;
  int ticks = 2;
  int decimals = 0;
};
ValueAxis roundAxis(double min, double max);

// Which of `count` row labels the axis writes: at most `room` of them, evenly spaced from the first.
bool labelShown(int index, int count, int room = 12);

}  // namespace toolbox
