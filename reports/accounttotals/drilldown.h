#pragma once
// A click on a line of the shown trial balance: which line it is, what the user is asked and the
// account sheet's entry arguments.
#include "reports/accounttotals/query.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}
namespace frame {
class Services;
}
namespace report {
struct ClickInfo;
}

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

// The fields a click on a shown line reports, in the shapes the drill-down reads: an account line its
// title and account (2), a class total its text "Total clasa <n>" (1), a subclass total its six
// amounts and its text "Total subclasa <nn>" (7); any other line every field it has.
QStringList clickShape(const report::ClickInfo& info);

// Who opens the sheet: the trial balance's connection, program date, company name and id.
struct SheetCaller {
  ado::Connection* connection = nullptr;
  QDateTime programDate;
  QString company;
  int companyId = 0;
};

// OpenAccountSheet: the click on a line of the report `shown` asks its question (icon 32, Yes and
// No, titled `caption`) and on Yes creates AccountSheet.clsAccountSheet and calls its ten-argument
// Apel late-bound; another line's value is only shown (icon 64). A missing or failing sheet is
// ignored without a message.
void openAccountSheet(frame::Services& services, const QString& caption, const SheetCaller& caller,
                      const Filters& shown, const report::ClickInfo& info);

}  // namespace accounttotals
