/*
 * Derives the bounds and first values of date ranges from a year and a working date; a working
 * date that is invalid or out of bounds makes the range end on 1 January.
 */
#include "reports/frame/dates.h"

#include "platform/forms/dates.h"

namespace frame {

DateRange financialYearRange(int year, const QDate& workingDate, bool upperBound) {
  DateRange r;
  r.minDate = QDate(year, 1, 1);
  // Without this bound maxDate stays null, and a working date in any later year counts as inside.
  if (upperBound) r.maxDate = QDate(year + 1, 1, 31);
  const bool inside = workingDate.isValid() && workingDate >= r.minDate &&
                      (r.maxDate.isNull() || workingDate <= r.maxDate);
  r.to = inside ? workingDate : r.minDate;
  // Only the month comes from the working date: 15 March 2027 for 2026, bounded, gives 1 March
  // 2026 against an end of 1 January 2026.
  r.from = QDate(year, workingDate.isValid() ? workingDate.month() : 1, 1);
  // A working date past the end of the range would open the range backwards (its month in the
  // financial year after the fallback end): the start never passes the end.
  if (r.from > r.to) r.from = r.to;
  return r;
}

DateRange yearRange(int year, const QDate& workingDate) {
  DateRange r;
  r.minDate = QDate(year, 1, 1);
  r.maxDate = QDate(year, 12, 31);
  r.from = r.minDate;
  const bool inside = workingDate.isValid() && workingDate >= r.minDate && workingDate <= r.maxDate;
  r.to = inside ? workingDate : r.minDate;
  return r;
}

QString reportDate(const QDate& date) { return forms::dateText(date); }

QDate defaultWorkingDate(int year, const QDate& today) {
  if (year <= 0 || today.year() == year) return today;
  // Picks the day nearest to today: in 2026, year 2025 gives 31 December 2025 and 2027 gives 1
  // January 2027.
  return year < today.year() ? QDate(year, 12, 31) : QDate(year, 1, 1);
}

const QStringList& monthNames() {
  static const QStringList months = {QStringLiteral("Ianuarie"), QStringLiteral("Februarie"), QStringLiteral("Martie"),
                                     QStringLiteral("Aprilie"),  QStringLiteral("Mai"),       QStringLiteral("Iunie"),
                                     QStringLiteral("Iulie"),    QStringLiteral("August"),    QStringLiteral("Septembrie"),
                                     QStringLiteral("Octombrie"), QStringLiteral("Noiembrie"), QStringLiteral("Decembrie")};
  return months;
}

}  // namespace frame
