#pragma once
// The partner balances at a date: per currency group and partner, the balance, the forecasts and the
// balance after the forecasts, from the open items at the day (dbo.PozitiiTerti: each open document's rest
// in its currency, as its settlements leave it, and the forecasts), and what the report object CRBalanta
// receives.
#include "reports/frame/descriptor.h"
#include "reports/frame/balancewindow.h"

namespace report {
class Report;
}

namespace positionsatdate {

struct AtDate {
  bool supplier = false;
  QString soc;          // the window's checked company prefix
  QDate date;
  bool byName = true;   // first entry of cmbOrdonareRaport
  bool zeroBalances = false;  // "Solduri Zero" ticked: lines with a zero balance are shown too
  bool exportAllowed = false;
  frame::balance::PartnerFilter filter;
};

// The statement: Valuta ("Balanta in ROL", "Balanta in EUR", ...), Cod, Denumire, Sold, Previziuni, SFA.
// Clients of categories whose account begins with 5311 are left out unless an account is chosen.
frame::Statement balanceStatement(const AtDate& a);

// Statement, report object, supplier texts, the date line and the zero-balance switch, the format hooks.
frame::RunPlan runPlan(const AtDate& a);

// The report's format hook: with the switch "True" a line whose balance shows as zero (to the ban, the lei's
// as the other currencies') is left out.
void installFormatRules(report::Report& r);

}  // namespace positionsatdate
