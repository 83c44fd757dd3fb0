#pragma once
// The current partner balances: per partner the balance that the monthly statistics keep for now
// (Luna 13, in lei), the forecast receipts or payments and the balance once they are paid, in lei or in
// one currency at its latest rate; the rate check before a run and what the report object CRBalantaS
// receives.
#include "reports/frame/descriptor.h"
#include "reports/frame/balancewindow.h"

#include <optional>

namespace frame {
class FrameController;
}
namespace report {
class Report;
}

namespace simplepositions {

inline const QString Lei = QStringLiteral("Lei");

struct Current {
  bool supplier = false;
  QString soc;           // the window's checked company prefix
  QString currency = Lei;
  double rate = 1;       // the currency's latest rate (1 in lei)
  QDate rateDate;
  bool zeroBalances = false;  // "Solduri Zero" ticked or undecided: no partner is left out for its balance
  bool exportAllowed = false;
  frame::balance::PartnerFilter filter;
};

// The statement: Cod, Denumire, Sold, Previziuni, SFA; in a currency each amount divided by the rate,
// which travels as a parameter.
frame::Statement currentStatement(const Current& c);

// The note of the amounts' currency: " = in lei = ", or " = in EUR la cursul: 4,975 lei, din data: 15-12-2026 = ".
QString currencyNote(const Current& c);

frame::RunPlan runPlan(const Current& c);

// Section10 (the lines, but Field7) and Section9 (the totals) show two decimals in a currency report.
void installFormatRules(report::Report& r);

// The statements of the rate check, for the currency column `currency` of [Curs Valutar] (one of the
// table's own columns: the caller checks it against them).
frame::Statement ratedDaysStatement(const QString& soc, const QString& currency);
frame::Statement daysWithoutRateStatement(const QString& soc);
frame::Statement latestRateStatement(const QString& soc, const QString& currency);

// CheckLatestRate: true for lei; for a currency, false (with the reason told) when it has no rate
// above 0 or the rates cannot be read; when some days with sales documents have no rate row, the user
// decides whether the latest rate may stand in for them.
bool checkLatestRate(frame::FrameController& fc);

// The check before a run: the rate check, then the latest rate and its date kept for the run (a zero
// rate is refused with the window given back, the focus on the currency list).
bool preCheck(frame::FrameController& fc);

}  // namespace simplepositions
