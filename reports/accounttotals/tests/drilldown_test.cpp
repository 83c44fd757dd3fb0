// A click on the shown trial balance: the line kinds, their questions and the account sheet's presets;
// and the presets the ledger windows take from their entry.
#include "reports/accounttotals/drilldown.h"

#include <gtest/gtest.h>

using namespace accounttotals;

// In the cases with text, the last printed field decides the outcome: an account or a total with a
// class number becomes the account text in cont, while the capital TOTAL asks nothing and is just
// shown. A line without fields does nothing.
TEST(AccountTotalsDrillDown, LineKindsGiveTheirQuestionAndAccount) {
  struct Case {
    int kind;
    QStringList fields;
    DrillDown::Action action;
    QString text;
    // Not the same as an asterisk in cont: on the analytic balance 4111 gives true and 401.01
    // gives false, and neither carries the marker.
    bool tip;
    QString cont;
  };
  // The texts are compared literally. A bare "Total" has no class number, so its question ends in
  // "din ?" and its account is the lone marker "*".
  const QList<Case> cases = {
      {kSynthetic, {"Furnizori", "401*"}, DrillDown::Ask, "Doriti vizualizarea fisei contului 401*?", true, "401*"},
      {kSynthetic, {"Total clasa 4"}, DrillDown::Ask, "Doriti vizualizarea fiselor conturilor din clasa 4?", true, "4*"},
      {kSynthetic, {"Total"}, DrillDown::Ask, "Doriti vizualizarea fiselor conturilor din ?", true, "*"},
      {kAnalytic, {"Furnizori interni", "401.01"}, DrillDown::Ask, "Doriti vizualizarea fisei contului 401.01?", false, "401.01"},
      {kAnalytic, {"4111"}, DrillDown::Ask, "Doriti vizualizarea fisei contului 4111?", true, "4111"},
      {kAnalytic, {"Total clasa 5"}, DrillDown::Ask, "Doriti vizualizarea fiselor conturilor din clasa 5?", true, "5*"},
      {kAnalytic, {"a", "b", "c", "d", "e", "f", "Total subclasa 40"}, DrillDown::Ask,
       "Doriti vizualizarea fiselor conturilor din subclasa 40?", true, "40*"},
      {kAnalytic, {"Furnizori", "1.500,00", "TOTAL"}, DrillDown::Show, "TOTAL", false, ""},
      {kSynthetic, {}, DrillDown::Nothing, "", false, ""},
  };
  for (const Case& k : cases) {
    const DrillDown d = drillDown(k.kind, k.fields);
    const std::string what = k.fields.join('|').toStdString();
    EXPECT_EQ(d.action, k.action) << what;
    EXPECT_EQ(d.text, k.text) << what;
    EXPECT_EQ(d.tip, k.tip) << what;
    EXPECT_EQ(d.cont, k.cont) << what;
  }
}

// The first two presets come from the clicked line, the other four from the filters of the report
// on screen. The list is positional: tip, account, start, end, currency row, journal row.
TEST(AccountTotalsDrillDown, TheSheetOpensOnThePeriodCurrencyAndJournalOfTheReportOnScreen) {
  Filters shown;
  shown.from = QDate(2026, 4, 1);
  shown.to = QDate(2026, 4, 30);
  shown.currency = "ROL";
  shown.currencyIndex = 1;
  shown.journal = "GD";
  const DrillDown d = drillDown(kSynthetic, {"Furnizori", "401*"});
  // The currency row is the balance's currencyIndex plus one, so 1 becomes 2. The journal goes
  // over as a row number, not as text: "GD" is row 9.
  EXPECT_EQ(sheetPresets(shown, d), (QVariantList{true, "401*", QDate(2026, 4, 1), QDate(2026, 4, 30), 2, 9}));
  // The lowest values: index 0 gives currency row 1, and an empty journal text gives row 0.
  shown.currencyIndex = 0;  // "Echivalent ROL"
  shown.journal = "";
  EXPECT_EQ(sheetPresets(shown, d).mid(4), (QVariantList{1, 0}));
}

// An accepted entry comes back as window fields; a refused one comes back empty with the reason in
// the error text.
TEST(LedgerPresets, AnEntryGivesTheWindowsFieldsOrIsRefused) {
  using namespace frame::ledger;
  // The two pickers have their own bounds: a period may start on 31/12/2025 but end no earlier
  // than 01/01/2026.
  const DateBounds sheetFrom{QDate(2025, 12, 31), QDate(2027, 1, 31)}, sheetTo{QDate(2026, 1, 1), QDate(2027, 1, 31)};
  struct Case {
    const char* what;
    Entry e;
    // When true, the expected fields below are not compared, so such cases leave them at their
    // defaults.
    bool refused;
    int operatie = kEqual;
    QString account = {};
    QDate from = {}, to = {};
    bool class8 = false;
  };
  const QDate jan1(2026, 1, 1);
  // Without an account the entry's dates are invalid and unused: the period runs from 1 January to
  // the program date, or to 1 January when that date lies in another year. With Tip the trailing
  // marker is cut and the comparison becomes "starts with", so "*" leaves an empty account. Rows
  // count from zero, so 5 of 5 currencies and 10 of 10 journals are just past the end.
  const QList<Case> cases = {
      {"no account: program date", {QDate(2026, 5, 20), false, "", {}, {}, 0, 0}, false, kEqual, "", jan1, QDate(2026, 5, 20), false},
      {"no account, program date of another year", {QDate(2025, 5, 20), false, "", {}, {}, 0, 0}, false, kEqual, "", jan1, jan1, false},
      {"synthetic account with its marker", {QDate(2026, 5, 20), true, "401*", QDate(2026, 3, 1), QDate(2026, 3, 31), 1, 0},
       false, kStartsWith, "401", QDate(2026, 3, 1), QDate(2026, 3, 31), false},
      {"one-character account with Tip", {QDate(2026, 5, 20), true, "*", jan1, QDate(2026, 3, 31), 1, 0},
       false, kStartsWith, "", jan1, QDate(2026, 3, 31), false},
      {"one account", {QDate(2026, 5, 20), false, "4111.1", jan1, QDate(2026, 3, 31), 1, 3},
       false, kEqual, "4111.1", jan1, QDate(2026, 3, 31), false},
      {"class 8 ticks Inclusiv clasa 8", {QDate(2026, 5, 20), true, "8*", jan1, QDate(2026, 3, 31), 1, 0},
       false, kStartsWith, "8", jan1, QDate(2026, 3, 31), true},
      {"start outside its picker", {QDate(2026, 5, 20), false, "401", QDate(2025, 6, 1), QDate(2026, 3, 31), 1, 0}, true},
      {"end outside its picker", {QDate(2026, 5, 20), false, "401", jan1, QDate(2027, 2, 1), 1, 0}, true},
      {"currency row past the list", {QDate(2026, 5, 20), false, "401", jan1, QDate(2026, 3, 31), 5, 0}, true},
      {"journal row past the list", {QDate(2026, 5, 20), false, "401", jan1, QDate(2026, 3, 31), 1, 10}, true},
  };
  for (const Case& k : cases) {
    QString error;
    const auto p = presets(k.e, 2026, sheetFrom, jan1, sheetTo, 5, 10, &error);
    // An assertion, because the code below reads through p and a wrongly refused entry would leave
    // it empty.
    ASSERT_EQ(!p.has_value(), k.refused) << k.what;
    if (!p) {
      EXPECT_FALSE(error.isEmpty()) << k.what;
      continue;
    }
    // Naming an account is what makes the window run its report on opening.
    EXPECT_EQ(p->runAtOnce, !k.e.account.isEmpty()) << k.what;
    EXPECT_EQ(p->operatie, k.operatie) << k.what;
    EXPECT_EQ(p->account, k.account) << k.what;
    EXPECT_EQ(p->from, k.from) << k.what;
    EXPECT_EQ(p->to, k.to) << k.what;
    EXPECT_EQ(p->class8, k.class8) << k.what;
  }
  // The result is dropped here, as the message is what matters: it must quote the start date with
  // the start picker's bounds, not the end picker's.
  QString error;
  presets({QDate(2026, 5, 20), false, "401", QDate(2025, 6, 1), QDate(2026, 3, 31), 1, 0}, 2026, sheetFrom, jan1, sheetTo, 5,
          10, &error);
  EXPECT_EQ(error, "Data de inceput 01/06/2025 este in afara intervalului 31/12/2025 - 31/01/2027.");
}
