#pragma once
// A click on a line of the shown trial balance: which line it is, what the user is asked and the
// account sheet's entry arguments.
#include "reports/accounttotals/query.h"

#include <QString>
#include <QStringList>

namespace accounttotals {

struct DrillDown {
  enum Action { Nothing, Show, Ask };
  Action action = Nothing;
  QString text;  // the question, or the value shown
  bool tip = false;
  QString cont;
};

// `kind` is the balance kind of the report on screen, `fields` the values the click reports.
DrillDown drillDown(int kind, const QStringList& fields);

// The account sheet's rows for the trial balance's choices: its currency list has "Moneda Document"
// first, so the trial balance's row moves one down; its journal list has no empty entry, so no journal
// chosen gives its first row.
int sheetCurrencyRow(int trialBalanceRow);
int sheetJournalRow(const QString& journal);

// The last six arguments of the account sheet's Apel (Tip, Cont, argDeLaData, argLaData, Valuta,
// Registru) for a confirmed click: the period, currency and journal of the report on screen, not the
// filters as they may have been edited since.
QVariantList sheetPresets(const Filters& shown, const DrillDown& d);

}  // namespace accounttotals
