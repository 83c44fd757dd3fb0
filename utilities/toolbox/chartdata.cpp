/*
 * Turns the dated rates of a currency into figures ready to draw. readChart makes a date range of
 * the year and month and reads it; chartData filters and sorts the rows and gives one row per
 * daily rate or one average per month; roundAxis and labelShown then space the axes. Nothing is
 * kept between calls. A NULL rate keeps its row but counts neither for the axis nor for an
 * average.
 */
#include "utilities/toolbox/chartdata.h"

#include "platform/forms/convert.h"
#include "platform/forms/numbers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace toolbox {

namespace {

// An average as the grid shows money: groups of three, two decimals.
double moneyRound(double v) { return forms::roundHalfAway(v, 2); }

}  // namespace

ChartData chartData(const QVector<ratetable::DayRate>& all, int year, int month) {
  ChartData out;
  QVector<ratetable::DayRate> rows;
  for (const ratetable::DayRate& r : all)
    if (r.day.year() == year && (month == kWholeYear || r.day.month() == month)) rows << r;
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.day < b.day; });
  if (rows.isEmpty()) return out;
  out.found = true;

  // The axis runs over the daily rates of the period; a NULL rate has no place on it.
  bool any = false;
  for (const ratetable::DayRate& r : rows) {
    if (r.rate.isNull()) continue;
    const double v = r.rate.toDouble();
    out.axisMin = any ? std::min(out.axisMin, v) : v;
    out.axisMax = any ? std::max(out.axisMax, v) : v;
    any = true;
  }
  if (!any) out.axisMin = 0, out.axisMax = 1;
  // A flat period would give an axis without height: a constant 5 is widened to 4.75 and 5.25, a
  // constant 0 to -1 and 1.
  if (out.axisMin == out.axisMax) {
    const double pad = out.axisMax == 0 ? 1 : std::abs(out.axisMax) * 0.05;
    out.axisMin -= pad;
    out.axisMax += pad;
  }

  if (month != kWholeYear) {
    for (const ratetable::DayRate& r : rows) {
      const QString day = QString::number(r.day.day());
      std::optional<double> v;
      if (!r.rate.isNull()) v = r.rate.toDouble();
      out.rows << ChartRow{day, v};
      out.grid << qMakePair(day, v ? forms::romanianNumber(*v, 4) : QString());
    }
    return out;
  }
  std::map<int, std::pair<double, int>> months;  // sum and count of the rates of each month
  for (const ratetable::DayRate& r : rows) {
    // Reached before the NULL test, so a month with only NULL rates still gets its row, without a
    // value.
    auto& m = months[r.day.month()];
    if (!r.rate.isNull()) m.first += r.rate.toDouble(), ++m.second;
  }
  for (const auto& [number, sum] : months) {
    const QString label = QString::number(number);
    std::optional<double> v;
    if (sum.second > 0) v = moneyRound(sum.first / sum.second);
    out.rows << ChartRow{label, v};
    out.grid << qMakePair(label, v ? forms::romanianNumber(*v, 2) : QString());
  }
  // The rows past the data up to December carry their own number and no value.
  for (int n = out.rows.size() + 1; n <= 12; ++n) out.rows << ChartRow{QString::number(n), std::nullopt};
  return out;
}

ChartData readChart(ado::Connection* conn, const QString& currency, int year, int month) {
  const QDate from = month == kWholeYear ? QDate(year, 1, 1) : QDate(year, month, 1);
  const QDate to = month == kWholeYear ? QDate(year, 12, 31) : from.addMonths(1).addDays(-1);
  return chartData(ratetable::readCurrency(conn, currency.trimmed(), from, to), year, month);
}

ValueAxis roundAxis(double min, double max) {
  ValueAxis a;
  if (!(max > min)) max = min + 1;
  const double raw = (max - min) / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // Takes the first multiple that covers a fifth of the span. For 4.87 to 5.03, raw is 0.032 and
  // power 0.01, so the step is 0.05, the bounds 4.85 and 5.05, with 5 ticks and 2 decimals.
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    a.step = m * power;
    if (a.step >= raw * (1 - 1e-9)) break;
  }
  a.lo = std::floor(min / a.step + 1e-9) * a.step;
  a.hi = std::ceil(max / a.step - 1e-9) * a.step;
  a.ticks = int(std::lround((a.hi - a.lo) / a.step)) + 1;
  a.decimals = std::max(0, int(-std::floor(std::log10(a.step) + 1e-9)));
  return a;
}

bool labelShown(int index, int count, int room) {
  // Rounds up: 31 labels in 12 places give every third one, 11 in all. `room` must be above 0.
  const int every = std::max(1, (count + room - 1) / room);
  return index % every == 0;
}

}  // namespace toolbox
