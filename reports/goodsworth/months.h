#pragma once
// The months the stock valuation offers: up to the month that every depot has validated for its
// supplier documents, its client documents and its other documents (inventories, vouchers).
#include "reports/frame/monthwindow.h"

#include <QDate>

namespace goodsworth {

// The date that marks a column in which some depot has no closing date.
inline const QDate kMissingClosing{2050, 1, 1};

// The closing date of one column of Depozite: the latest date when every depot has one, kMissingClosing
// when some depot has none, null when there is no depot at all.
frame::Statement closingDateStatement(const QString& column, const QString& soc);

// The months offered for the closing dates of the three families in the financial year `year`, with the
// message line's text when none is offered (-1: something is not validated at all; 0: January is not).
frame::MonthCount countValidatedMonths(const QDate& suppliers, const QDate& clients, const QDate& others, int year);

// The same read from the window's company.
frame::MonthCount CountValidatedMonths(frame::FrameController& fc);

}  // namespace goodsworth
