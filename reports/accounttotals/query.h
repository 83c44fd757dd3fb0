#pragma once
// The trial balance: the statement the report button composes from the window's filters (synthetic or
// analytic, with opening turnovers or opening balances, in lei or in a currency) and what the run
// gives the layout before the viewer shows it.
#include "reports/frame/descriptor.h"
#include "reports/frame/ledgerargs.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace accounttotals {

// cmbTipBalanta
constexpr int kSynthetic = 0;  // "Balanta Sintetica"
constexpr int kAnalytic = 1;   // "Balanta Analitica"
// cmbSolduri
constexpr int kOpeningTurnovers = 0;  // "cu Rulaje Initiale"
constexpr int kOpeningBalances = 1;   // "cu Solduri Initiale"

// The window at the click, as far as the run reads it.
struct Filters {
  int kind = kSynthetic;
  int opening = kOpeningTurnovers;
  QDate from, to;
  QString grupa, subgrupa, account;
  int operatie = frame::ledger::kEqual;
  QString journal;  // the text of cmbJurnal ("" or one journal)
  QString currency = QStringLiteral("Echivalent ROL");  // the text of cmbDeviza
  int currencyIndex = 0;                                 // its ListIndex
  bool class8 = false;     // chk8
  bool classTotals = false;     // chkClasa
  bool subclassTotals = false;  // chkSubclasa
};

// The server function the run reads: dbo.RulajeContLei (the account sheet's rows in lei added up per
// account and day, read without pairing) for "ROL" and "Echivalent ROL", else dbo.FisaContVAL (a pair's
// currency amount is rounded on its own, so the currency sums are the pairs').
QString function(const Filters& f);
// The eleven arguments of the function.
QVariantList functionArguments(const Filters& f);
// One of the six statements, every value a parameter.
frame::Statement composeStatement(const Filters& f);

// The run's plan: the statement, the layout, its texts and unbound values (values, never formula text),
// the sections hidden before the binding and the layout's formatting rules (`run.prepare`).
struct Plan {
  frame::RunPlan run;
};
// `year` is the financial year, `company` the company's DenumireS.
Plan composePlan(const Filters& f, int year, const QString& company);

}  // namespace accounttotals
