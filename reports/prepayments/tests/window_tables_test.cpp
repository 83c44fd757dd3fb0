// The advances window's tables, run through the report frame's table-driven checks, and its load and
// run on in-memory controls.
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"
#include "reports/prepayments/descriptor.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// The reference is const, so a test changes the state of its own Harness and not the window's
// tables.
const WindowDescriptor& D() { return prepayments::windowDescriptor(); }

}  // namespace

// Each row gives a field, the fields emptied when it changes and the chosen codes dropped with
// them. The chain runs from type to category to account to partner: a change in txtCatClient
// empties txtContC and txtCodClient but leaves txtTipClient. txtCodClient and txtCodAgent empty no
// other field, yet their own code has to go, or the old choice would still stand behind a newly
// typed name.
TEST(PrepaymentsWindow, ChangesEmptyTheirDependentFieldsAndForgetCodes) {
  checkCascades(D(), "Vanzari",
                {
                    {"txtTipClient", {"txtCodClient", "txtCatClient", "txtContC"}, {"ChosenPartnerCode"}},
                    {"txtCatClient", {"txtCodClient", "txtContC"}, {"ChosenPartnerCode"}},
                    {"txtContC", {"txtCodClient"}, {"ChosenPartnerCode"}},
                    {"txtCodClient", {}, {"ChosenPartnerCode"}},
                    {"txtCodAgent", {}, {"ChosenAgentCode"}},
                });
}

TEST(PrepaymentsWindow, GridChoicesFillTheirFieldAndMoveOn) {
  // The account and agent grids are expected alike for sales and purchases, so their two rows are
  // written once and joined to the three rows of each side.
  const QList<ChoiceCase> both = {
      {"txtContC", "Conturi Terti", "Conturi Terti", 1, {}, {}, "txtCodClient"},
      {"txtCodAgent", "Agenti", "Agenti", 2, "ChosenAgentCode", {}, "cmbValuta"},
  };
  // A row pairs the field with its list name, the caption shown and the control that gets the
  // focus afterwards. Where a code name stands, as ChosenPartnerCode for txtCodClient, the choice
  // is kept under that code too.
  checkChoices(D(), "Vanzari",
               both + QList<ChoiceCase>{
                          {"txtTipClient", "Tip Client", "Tip Client", 1, {}, {}, "txtCatClient"},
                          {"txtCatClient", "Categorie Client", "Categorie Client", 1, {}, {}, "txtContC"},
                          {"txtCodClient", "Clienti", "Clienti", 2, "ChosenPartnerCode", {}, "cmbDepozit"},
                      });
  // Suppliers come under their own captions; the list names stay those of the clients.
  checkChoices(D(), "Achizitii",
               both + QList<ChoiceCase>{
                          {"txtTipClient", "Tip Client", "Tip Furnizor", 1, {}, {}, "txtCatClient"},
                          {"txtCatClient", "Categorie Client", "Categorie Furnizor", 1, {}, {}, "txtContC"},
                          {"txtCodClient", "Clienti", "Furnizori", 2, "ChosenPartnerCode", {}, "cmbDepozit"},
                      });
}

// Columns are the field, the next control and the previous one. The rows must agree with the key
// chain in the next test: Ladata leads forward to txtTipClient there, and txtTipClient leads back
// to Ladata here.
TEST(PrepaymentsWindow, LookupFieldsMoveByTheFocusTable) {
  checkLookupMoves(D(), "Vanzari",
                   {
                       {"txtTipClient", "txtCatClient", "Ladata"},
                       {"txtCatClient", "txtContC", "txtTipClient"},
                       {"txtContC", "txtCodClient", "txtCatClient"},
                       {"txtCodClient", "cmbDepozit", "txtContC"},
                       {"txtCodAgent", "cmbValuta", "cmbDepozit"},
                   });
}

// Covers the combos, dates, check box and buttons, as the lookup fields have their own table
// above. A row names the control, the key and the control expected to get the focus, with {} where
// no move is expected.
TEST(PrepaymentsWindow, KeyboardChainOfTheOtherControls) {
  // Both helpers build a setup step for one row. The returned lambda holds its own copy of the
  // control's name, because it runs later, when the helper's parameters are gone.
  const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  const auto disable = [](const QString& c) { return [c](Harness& h) { h.controls.setEnabled(c, false); }; };
  // A setup step can change the expected path: Enter on chkTotale goes to Deladata once cmbSortare
  // is disabled, while Tab without that step goes to cmbSortare.
  checkKeys(D(), "Vanzari",
            {
                {"cmbTipRaport", key::Enter, "chkTotale"},
                {"cmbTipRaport", key::Left, {}, true},
                {"cmbTipRaport", key::Esc, {}, true, {}, true},
                {"chkTotale", key::Tab, "cmbSortare"},
                {"chkTotale", key::Enter, "Deladata", true, disable("cmbSortare")},
                {"chkTotale", key::Left, "cmbTipRaport"},
                {"cmbSortare", key::Right, "Deladata"},
                {"cmbSortare", key::Left, "chkTotale"},
                {"Deladata", key::Enter, "Ladata"},
                {"Ladata", key::Tab, "txtTipClient"},
                {"Ladata", key::Left, {}, false},
                {"cmbDepozit", key::Tab, "txtCodAgent"},
                {"cmbDepozit", key::Left, "txtCodClient"},
                {"cmbDepozit", key::Up, "txtCodClient"},
                {"cmbDepozit", key::Down, "txtCodAgent", true, at("cmbDepozit", 2)},
                {"cmbValuta", key::Enter, "Raport"},
                {"cmbValuta", key::Down, "Raport"},  // its one entry is the last
                {"cmbValuta", key::Left, {}, false},
                {"cmbValuta", key::Esc, {}, true, {}, true},
                {"Raport", key::Tab, "cmbVizual"},
                {"Raport", key::Up, "cmbValuta"},
                {"Raport", 'A', {}, true},
                {"cmbVizual", key::Right, "cmdExit"},
                {"cmbVizual", key::Left, "Raport"},
                {"cmdExit", key::Tab, {}, true},
                {"cmdExit", key::Up, "cmbVizual"},
                {"cmdViz", key::Tab, "Command1"},
            });
}

// The filters keep their client wording here even though the purchase side is loaded. The order
// also differs from the focus order: txtContC comes last, while the keys reach it before
// txtCodClient.
TEST(PrepaymentsWindow, RefusalListsEditedFiltersInItsOrder) {
  checkEditedAfterChoice(D(), "Achizitii",
                         {{"txtTipClient", "Tip Client"},
                          {"txtCatClient", "Categorie Client"},
                          {"txtCodClient", "Denumire Client"},
                          {"txtCodAgent", "Denumire Agent"},
                          {"txtContC", "Conturi Terti"}});
}

TEST(PrepaymentsWindow, LoadFillsTheListsAndCaptionsOfEachSide) {
  // The expected texts of one side; frame and partnerLabel are compared only for Achizitii.
  struct Case {
    QString kind, caption, frame, partnerLabel;
    QStringList criteria;
  };
  const QList<Case> cases = {
      {"Vanzari", "Raport Exigibilitate Venituri in Avans", "Filtrare Clienti", "Denumire Client:",
       {"Tipuri de clienti", "Categorii de clienti", "Clienti", "Depozite", "Agenti", "Zi", "Conturi Terti"}},
      {"Achizitii", "Raport Exigibilitate Cheltuieli in Avans", "Filtrare Furnizori", "Denumire Furnizor",
       {"Tipuri de furnizori", "Categorii de furnizori", "Furnizori", "Depozite", "Agenti", "Zi", "Conturi Terti"}},
  };
  for (const Case& c : cases) {
    // Names the side in a failure's output, since the same checks run for both.
    SCOPED_TRACE(c.kind.toStdString());
    Harness h(D());
    // The company's name, as the host hands it, is no table prefix and no error.
    ASSERT_TRUE(h.load(c.kind, QDate(2026, 3, 15), "Societatea Demo SRL"));
    EXPECT_TRUE(h.services.messages.isEmpty());
    EXPECT_EQ(h.controls.caption("RptStoc"), c.caption);
    if (c.kind == "Achizitii") {  // the client wording is the design's (the window's own test)
      EXPECT_EQ(h.controls.caption("frmClient"), c.frame);
      EXPECT_EQ(h.controls.caption("lblCodClient"), c.partnerLabel);
    }
    // Items are gathered in list order, so a wrong order fails as well as a missing entry.
    QStringList criteria;
    for (int i = 0; i < h.controls.listCount("cmbTipRaport"); ++i) criteria << h.controls.listItem("cmbTipRaport", i);
    EXPECT_EQ(criteria, c.criteria);
    EXPECT_EQ(h.controls.text("cmbTipRaport"), c.criteria.first());
    EXPECT_EQ(h.controls.listCount("cmbValuta"), 1);
    EXPECT_EQ(h.controls.text("cmbValuta"), "Echivalent ROL");
    EXPECT_EQ(h.controls.text("cmbSortare"), "Data");
    // The period runs from the first of the working date's month to the working date itself: 15
    // March 2026 gives 1 to 15 March.
    EXPECT_EQ(h.controls.date("Deladata"), QDate(2026, 3, 1));
    EXPECT_EQ(h.controls.date("Ladata"), QDate(2026, 3, 15));
  }
  // A working date outside the financial year: the end on 1 January, the start on the working
  // date's month in the year, never after the end.
  Harness h(D());
  ASSERT_TRUE(h.load("Vanzari", QDate(2027, 6, 20)));
  EXPECT_EQ(h.controls.date("Ladata"), QDate(2026, 1, 1));
  // June placed in 2026 would start the period after its end on 1 January, so the start has to be
  // pulled back. The check fixes only that it does not pass the end, not its exact day.
  EXPECT_LE(h.controls.date("Deladata"), h.controls.date("Ladata"));
}

TEST(PrepaymentsWindow, TotalsDisableTheSortAndAFailedRunGivesTheFiltersBack) {
  Harness h(D());
  ASSERT_TRUE(h.load("Vanzari"));
  // The value is set first and the two events are then raised by hand, changed before click, so
  // the handlers find the new value.
  h.controls.setValue("chkTotale", 1);
  h.fc.changed("chkTotale");
  h.fc.click("chkTotale");
  EXPECT_FALSE(h.controls.enabled("cmbSortare"));
  h.controls.setValue("chkTotale", 0);
  h.fc.changed("chkTotale");
  h.fc.click("chkTotale");
  EXPECT_TRUE(h.controls.enabled("cmbSortare"));

  // The engine refuses the report: the window says why and is usable again.
  h.services.showFails = true;
  h.fc.click("Raport");
  // ASSERT ends the test here if no message came, because the next line reads messages[0].
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages[0].icon, icon::Critical);
  EXPECT_TRUE(h.controls.enabled("Raport"));
  EXPECT_TRUE(h.controls.enabled("frmEnable"));
  EXPECT_TRUE(h.controls.visible("frmEnable"));
  EXPECT_FALSE(h.controls.visible("fraMesaj"));

  // A partner name left without a choice filters nothing and is emptied.
  h.services.showFails = false;
  h.controls.setText("txtCodClient", "Client");
  h.fc.setChosen("ChosenPartnerCode", QString());
  h.fc.changed("txtCodClient");
  h.controls.setText("txtCodClient", "");
  h.fc.click("Raport");
  // Two runs were clicked but one report is counted, so the refused run left no entry in shown.
  ASSERT_EQ(h.services.shown.size(), 1);
  EXPECT_EQ(h.services.shown[0].reportObject, "CRRaportVanzariDetaliat");
  // The marker is part of the text looked for, so the column may appear elsewhere in the statement
  // without failing the check.
  EXPECT_FALSE(h.services.shown[0].statement.text.contains("Magazine.Magazin = ?"));
}
