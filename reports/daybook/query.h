#pragma once
// The journal register: its statement over dbo.RegJ and what the run gives the layout CRRegistruJurnal.
#include "reports/frame/descriptor.h"

#include <QDate>

namespace daybook {

struct Filters {
  QDate from, to;
  bool class8 = false;  // "Inclusiv Clasa 8"
};

// Both pickers hold the financial year, 1 January to 31 December; the end opens on the working date
// when they hold it, else on 1 January.
QDate openingEnd(const QDate& workingDate, int year);

frame::Statement composeStatement(const Filters& f);
// Every journal's debit and credit over the period, for the totals under the register.
frame::Statement journalTotals(const Filters& f);
// The start-date value of the layout is "yyyyMMdd".
frame::RunPlan composePlan(const Filters& f, const QString& company);

}  // namespace daybook
