// The account sheet's window (the ledger window the general ledger shares): its tables through the
// frame's checks, the corresponding-account lookup's arguments, and the presets of the ten-argument
// entry.
#include "reports/accountsheet/window.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return accountsheet::windowDescriptor(); }

// Captures the name and the row by value, so the step stays valid after this call and can run
// later on the harness given to the check.
const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
// The length is read when the step runs, not when the key table is built, so the row follows the
// list as the loaded window filled it.
const auto last = [](const QString& c) { return [c](Harness& h) { h.controls.setListIndex(c, h.controls.listCount(c) - 1); }; };

// The company's row and a rate table without currencies, as the window reads them.
void company(Harness& h) { h.services.lookupRows = {{"DenumireS"}, {"SC MĂRĂȘEȘTI ȘI ÎNSOȚITORII CONTABILITATE SRL"}}; }

}  // namespace

// Each row pairs a changed field with the fields it must empty. The dependency runs downwards
// only: a new group clears the subgroup and both accounts, a new subgroup clears both accounts,
// and neither account clears anything.
TEST(AccountSheetWindow, ChangesEmptyTheirDependentFields) {
  checkCascades(D(), {},
                {
                    {"txtGrupa", {"txtSubgrupa", "txtCont(0)", "txtCont(1)"}},
                    {"txtSubgrupa", {"txtCont(0)", "txtCont(1)"}},
                    // Changing the account leaves the corresponding account as it is.
                    {"txtCont(0)", {}},
                    {"txtCont(1)", {}},
                });
}

TEST(AccountSheetWindow, GridChoicesFillTheirFieldAndMoveOn) {
  checkChoices(D(), {},
               {
                   {"txtGrupa", "Grupe Conturi", "Clase Conturi", 1, {}, {}, "txtSubgrupa"},
                   {"txtSubgrupa", "Subgrupe Conturi", "Subclase Conturi", 1, {}, {}, "txtCont(0)"},
                   {"txtCont(0)", "Conturi", "Conturi", 1, {}, {}, "txtCont(1)"},
                   {"txtCont(1)", "Conturi Corespondente", "Conturi Corespondente", 1, {}, {}, "cmbDeviza"},
               });
}

TEST(AccountSheetWindow, LookupFieldsMoveByTheFocusTable) {
  checkLookupMoves(D(), {},
                   {
                       {"txtGrupa", "txtSubgrupa", "LaData"},
                       {"txtSubgrupa", "cmbJurnal", "txtGrupa"},
                       {"txtCont(0)", "txtCont(1)", "cmbOperatie"},
                       {"txtCont(1)", "cmbDeviza", "txtCont(0)"},
                   });
}

TEST(AccountSheetWindow, EditedFiltersRefuseTheRunInTheirOrder) {
  checkEditedAfterChoice(D(), {},
                         {{"txtGrupa", "Clasa"}, {"txtSubgrupa", "Subclasa"}, {"txtCont(0)", "Cont"},
                          {"txtCont(1)", "Cont Corespondent"}});
}

// Where a row has a setup step, it places the list before the key. Down on cmbJurnal at row 3
// stays in the list but from the last row goes to cmbOperatie; Up leaves either list from row 0.
TEST(AccountSheetWindow, KeyboardChainOfTheOtherControls) {
  checkKeys(D(), {},
            {
                {"DeLaData", key::Tab, "LaData"},
                {"DeLaData", key::Left, {}, false},
                {"LaData", key::Enter, "txtGrupa"},
                {"LaData", key::Esc, {}, true, {}, true},
                // The journal list: Down moves on only from its last journal.
                {"cmbJurnal", key::Enter, "cmbOperatie"},
                {"cmbJurnal", key::Down, {}, false, at("cmbJurnal", 3)},
                {"cmbJurnal", key::Down, "cmbOperatie", true, last("cmbJurnal")},
                {"cmbJurnal", key::Up, "txtSubgrupa", true, at("cmbJurnal", 0)},
                {"cmbJurnal", key::Space, {}, false},
                {"cmbOperatie", key::Down, "txtCont(0)", true, last("cmbOperatie")},
                {"cmbOperatie", key::Up, "cmbJurnal", true, at("cmbOperatie", 0)},
                {"cmbDeviza", key::Tab, "chk8"},
                {"cmbDeviza", key::Left, "txtCont(1)"},
                {"chk8", key::Tab, "Raport"},
                {"chk8", key::Up, "cmbDeviza"},
                // Esc on the check box is left to the box: the window stays.
                {"chk8", key::Esc, {}, false},
                {"Raport", key::Right, "cmbVizual"},
                {"Raport", key::Up, "chk8"},
                {"cmbVizual", key::Down, "cmdExit"},
                {"cmdExit", key::Tab, {}, true},
                {"cmdExit", key::Left, "cmbVizual"},
                {"cmdExit", key::Esc, {}, true, {}, true},
            });
}

TEST(AccountSheetWindow, CorrespondingAccountLookupReadsTheFiltersOrRefusesTooManyJournals) {
  Harness h(D());
  h.load({});
  h.controls.setDate("LaData", QDate(2026, 5, 31));
  h.controls.setListIndex("cmbOperatie", 1);
  // With row 1 of cmbOperatie chosen above, the account is expected as the pattern "401%" and not
  // as the bare "401".
  h.controls.setText("txtCont(0)", "401");
  // Ticks decide the journal argument, and the codes come out in list order between commas: rows 0
  // and 4 give ",JB,OD,".
  h.controls.setTicked("cmbJurnal", 0, true);
  h.controls.setTicked("cmbJurnal", 4, true);
  // The ticked box shows up as the "," that ends the compared values; the drill-down test, where
  // the box is clear, expects "8%" among its parameters instead.
  h.controls.setValue("chk8", 1);
  h.services.lookupRows = {{"Cont", "Titlu Cont"}, {"5311", "Casa în lei"}};
  h.controls.setFocus("txtCont(1)");
  h.keyDown("txtCont(1)", key::Enter);
  ASSERT_FALSE(h.services.lookups.isEmpty());
  // Only the first nine values are compared, so a change to any argument after them would not be
  // noticed here.
  EXPECT_EQ(h.services.lookups.last().params.mid(0, 9),
            (QVariantList{",JB,OD,", "2025-12-31", "2026-05-31", "401%", "%", "%", "%", "%", ","}));
  // A lookup that finds rows leaves the focus on the grid, where the user picks the account.
  EXPECT_EQ(h.controls.focused(), ctl::Grid);

  // A journal list no function takes (a list filled past its ten journals) is refused before the lookup.
  Harness many(D());
  many.load({});
  // Eight entries on top of the ten journals make eighteen. The next loop reads the count after
  // they are added, so it ticks the new ones too.
  for (int i = 0; i < 8; ++i) many.controls.addItem("cmbJurnal", QStringLiteral("X%1").arg(i));
  for (int i = 0; i < many.controls.listCount("cmbJurnal"); ++i) many.controls.setTicked("cmbJurnal", i, true);
  // The count is taken just before the key and compared afterwards, so lookups made while the
  // window was loading do not disturb the check.
  const int asked = many.services.lookups.size();
  many.controls.setFocus("txtCont(1)");
  many.keyDown("txtCont(1)", key::Enter);
  EXPECT_EQ(many.services.lookups.size(), asked);
  ASSERT_FALSE(many.services.messages.isEmpty());
  EXPECT_EQ(many.services.messages.last().prompt, "Ati depasit numarul de selectii posibile!");
  EXPECT_EQ(many.services.messages.last().title, "Atentie!");
  // The refusal takes the user from the account field back to the journal list, where the
  // selection has to be reduced.
  EXPECT_EQ(many.controls.focused(), "cmbJurnal");
}

// Loads the window once per set of entry arguments. Valid presets with an account marker or text
// must show the sheet at once; missing or refused ones must leave the window waiting with its
// default filters.
TEST(AccountSheetWindow, EntryPresetsRunAtOnceOrWaitOnTheFilters) {
  struct Case {
    const char* what;
    LoadArgs args;
    bool runs;
    QString account;
    int operatie, journal, currency, class8;
    QDate from, to;
    QString message = {};
  };
  // The program date, company and id are the same for every case, so the outcomes differ only
  // through the six preset arguments.
  auto args = [](bool tip, const QString& cont, QDate from, QDate to, int valuta, int registru) {
    LoadArgs a;
    a.date = QDate(2026, 3, 15);
    a.company = "SC MĂRĂȘEȘTI SRL";
    a.companyId = 7;
    a.tip = tip;
    a.account = cont;
    a.from = from;
    a.to = to;
    a.currencyRow = valuta;
    a.journalRow = registru;
    return a;
  };
  // 30 December 1899 is day zero of OLE Automation dates. The first case passes it for both ends
  // of the period, and the window then falls back to 1 January and the program date, 15 March
  // 2026.
  const QDate jan1(2026, 1, 1), empty(1899, 12, 30);
  // The rows fix the limits from both sides: currency row 2 runs and 3 is refused, journal row 9
  // runs and 10 is refused. "401*" loses its marker and selects operation row 1, "*" alone leaves
  // the account empty but still runs, and "8039" ticks chk8. A refused preset applies nothing, not
  // even its valid account "4111".
  const QList<Case> cases = {
      {"four arguments", args(false, {}, empty, empty, 0, 0), false, {}, 0, 0, 0, 0, jan1, QDate(2026, 3, 15)},
      {"one account", args(false, "4111", jan1, QDate(2026, 6, 30), 2, 3), true, "4111", 0, 3, 2, 0, jan1,
       QDate(2026, 6, 30)},
      {"a synthetic account", args(true, "401*", QDate(2026, 4, 1), QDate(2026, 4, 30), 1, 9), true, "401", 1, 9, 1, 0,
       QDate(2026, 4, 1), QDate(2026, 4, 30)},
      {"a one-character account with its marker", args(true, "*", jan1, jan1, 0, 0), true, {}, 1, 0, 0, 0, jan1, jan1},
      {"a class-8 account", args(false, "8039", jan1, QDate(2026, 2, 28), 1, 0), true, "8039", 0, 0, 1, 1, jan1,
       QDate(2026, 2, 28)},
      {"a start before the picker", args(false, "4111", QDate(2025, 12, 1), QDate(2026, 1, 31), 0, 0), false, {}, 0, 0,
       0, 0, jan1, QDate(2026, 3, 15), "Data de inceput 01/12/2025 este in afara intervalului 31/12/2025 - 31/01/2027."},
      {"a currency past the list", args(false, "4111", jan1, QDate(2026, 1, 31), 3, 0), false, {}, 0, 0, 0, 0, jan1,
       QDate(2026, 3, 15), "Valuta 3 nu exista in lista valutelor."},
      {"a journal past the list", args(false, "4111", jan1, QDate(2026, 1, 31), 0, 10), false, {}, 0, 0, 0, 0, jan1,
       QDate(2026, 3, 15), "Registrul 10 nu exista in lista jurnalelor."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new harness for each case keeps filters, messages and shown reports of one case out of the
    // next.
    Harness h(D());
    company(h);
    h.fc.load(c.args);
    EXPECT_EQ(h.services.shown.size(), c.runs ? 1 : 0);
    // The filter frame is visible exactly when the sheet did not run, so a direct run hides it.
    EXPECT_EQ(h.controls.visible("frmEnable"), !c.runs);
    EXPECT_EQ(h.controls.text("txtCont(0)"), c.account);
    // A preset account must not count as edited by the user, because filters edited after a choice
    // refuse the run.
    EXPECT_FALSE(h.controls.dataChanged("txtCont(0)"));
    EXPECT_EQ(h.controls.listIndex("cmbOperatie"), c.operatie);
    EXPECT_EQ(h.controls.listIndex("cmbJurnal"), c.journal);
    EXPECT_EQ(h.controls.listIndex("cmbDeviza"), c.currency);
    EXPECT_EQ(h.controls.value("chk8"), c.class8);
    EXPECT_EQ(h.controls.date("DeLaData"), c.from);
    EXPECT_EQ(h.controls.date("LaData"), c.to);
    // No journal is ticked by a preset: the sheet covers all journals.
    for (int i = 0; i < h.controls.listCount("cmbJurnal"); ++i) EXPECT_FALSE(h.controls.ticked("cmbJurnal", i));
    if (!c.message.isEmpty()) {
      // Guards the last() below, which needs a non-empty list. A failed ASSERT leaves the whole
      // test, so the cases after it do not run.
      ASSERT_FALSE(h.services.messages.isEmpty());
      EXPECT_EQ(h.services.messages.last().prompt, c.message);
      EXPECT_EQ(h.controls.focused(), "DeLaData");
    }
  }
}

// Follows one complete set of presets, of the kind the trial balance passes for a synthetic
// account, into the run plan: statement, parameters, report object, hidden columns and printed
// texts.
TEST(AccountSheetWindow, ADrillDownRunsTheSheetForItsAccountPeriodAndCurrency) {
  Harness h(D());
  company(h);
  LoadArgs a;
  a.date = QDate(2026, 3, 15);
  a.company = "SC MĂRĂȘEȘTI SRL";
  a.companyId = 7;
  a.tip = true;
  a.account = "401*";
  a.from = QDate(2026, 4, 1);
  a.to = QDate(2026, 4, 30);
  a.currencyRow = 2;  // "ROL"
  // Row 3 only positions the journal list. Nothing is ticked, so the expected parameters below
  // hold no journal code.
  a.journalRow = 3;
  h.fc.load(a);
  // Stops the test here if nothing was shown, since first() below needs an entry.
  ASSERT_EQ(h.services.shown.size(), 1);
  const RunPlan& p = h.services.shown.first();
  // Currency row 2 leads to the lei function. Its parameters hold two periods, and the earlier one
  // ends on 2026-03-31, the day before the sheet's start.
  EXPECT_TRUE(p.statement.text.contains("dbo.FisaContLei("));
  // The function's rows, then the period's start where the sheet splits them and its opening line's date.
  EXPECT_EQ(p.statement.params, (QVariantList{"2024-04-01", "2026-03-31", "2026-04-01", "2026-04-30", "401%", "%", "%",
                                              "%", "%", "ROL", "8%", "2026-04-01", "31/03/2026", "2026-04-01"}));
  EXPECT_EQ(p.reportObject, "CRCarteMare");
  // In lei the currency, rate and lei value columns are hidden, and the lines run under one opening.
  EXPECT_TRUE(p.suppressed.contains("FieldCurs"));
  EXPECT_TRUE(p.suppressed.contains("FieldROL"));
  // Checks only that a preparation step is set; the step itself is not run here.
  EXPECT_TRUE(bool(p.prepare));
  // The printed name comes from the looked-up company row, not from the shorter a.company, and the
  // year is appended to it.
  EXPECT_TRUE(p.unbound.contains(qMakePair(QString("Societate"), QVariant("SC MĂRĂȘEȘTI ȘI ÎNSOȚITORII CONTABILITATE SRL 2026"))));
  EXPECT_TRUE(p.texts.contains(qMakePair(QString("Perioada"), QString("= 01/04/2026 - 30/04/2026 ="))));
  EXPECT_EQ(h.fc.caption(), "Fisa Cont");
}
