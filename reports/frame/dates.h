#pragma once
// The date ranges of the report windows and the way dates are written into report texts.
#include <QDate>
#include <QString>
#include <QStringList>

namespace frame {

// One pair of date pickers: its bounds and the dates it opens with.
struct DateRange {
  QDate minDate;
  QDate maxDate;  // null: no upper bound
  QDate from;
  QDate to;
};

// The range a report window opens with for the financial year `year` and the working date: bounds
// 1 January of the year to 31 January of the next (or no upper bound), the end at the working date
// when it lies within the bounds and at 1 January otherwise, the start at the first day of the working
// date's month in the financial year, never after the end.
DateRange financialYearRange(int year, const QDate& workingDate, bool upperBound = true);

// The financial year alone: bounds 1 January to 31 December, the start on 1 January, the end at the
// working date when it lies in the year and on 1 January otherwise.
DateRange yearRange(int year, const QDate& workingDate);

// The working date offered for the financial year `year` (0: unknown): today when it falls in the year,
// else the last day of a past year or the first day of a later one.
QDate defaultWorkingDate(int year, const QDate& today);

// The month lists of the stock windows: "Ianuarie" to "Decembrie" (a month's number is its position + 1).
const QStringList& monthNames();

// A date in a report's heading or a message: the windows' one form, dd/mm/yyyy ("05/03/2026").
QString reportDate(const QDate& date);

}  // namespace frame
