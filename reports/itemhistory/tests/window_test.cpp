// The stock card window's tables (cascade, choices, keys, refusal) through the report frame's checks,
// and what a run hands the report engine.
#include "reports/frame/testkit/checks.h"
#include "reports/itemhistory/rptstoc.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return itemhistory::windowDescriptor(); }
// The order runs from the widest field to the narrowest, since the cascade rows take tails of it:
// mid(1) leaves out txtTipProdus, and mid(2) keeps txtSubGrupaProdus and txtCodProdus.
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};

}  // namespace

// Each row starts with the changed control and goes on with the fields after it in the chain. A
// changed txtGrupaProdus takes txtSubGrupaProdus and txtCodProdus with it, but not txtTipProdus.
// ChosenProductCode stands in every row, ChosenProducerCode only in the producer's.
TEST(ItemHistoryWindow, ChangesEmptyTheChainAfterThem) {
  checkCascades(D(), {},
                {
                    {"txtProducator", kProducts, {"ChosenProducerCode", "ChosenProductCode"}, "cmbCategorie"},
                    {"cmbCategorie", kProducts, {"ChosenProductCode"}, {}, false},
                    {"txtTipProdus", kProducts.mid(1), {"ChosenProductCode"}},
                    {"txtGrupaProdus", kProducts.mid(2), {"ChosenProductCode"}},
                    {"txtSubGrupaProdus", {"txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtCodProdus", {}, {"ChosenProductCode"}},
                });
}

// The last name in each row is the control that comes next after a choice, so the chain can be
// followed down the rows: a type leads to txtGrupaProdus, a group to txtSubGrupaProdus, a product
// to cmbDepozit.
TEST(ItemHistoryWindow, GridChoicesFillTheirFieldAndMoveOn) {
  checkChoices(D(), {},
               {
                   {"txtProducator", "Producatori", "Producatori", 2, "ChosenProducerCode", {}, "cmbCategorie"},
                   {"txtTipProdus", "Tip Produs", "Tipuri Produse", 1, {}, {}, "txtGrupaProdus"},
                   {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"},
                    "txtSubGrupaProdus"},
                   {"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {"txtCodProdus"}, "txtCodProdus"},
                   {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "cmbDepozit"},
               });
}

TEST(ItemHistoryWindow, KeysMoveAlongTheWindow) {
  // These lambdas put the window into a state before the key is tried, so that one row can show
  // the ordinary move and another the exception.
  auto depotsDisabled = [](Harness& h) { h.controls.setEnabled("cmbDepozit", false); };
  auto lastDepot = [](Harness& h) { h.controls.setListIndex("cmbDepozit", 2); };
  auto secondDepot = [](Harness& h) { h.controls.setListIndex("cmbDepozit", 1); };
  auto laDataDisabled = [](Harness& h) { h.controls.setEnabled("LaData", false); };
  // A row gives the field, the control after it and the control before it. txtCodProdus appears
  // twice because its way forward depends on cmbDepozit: when that is disabled, the move goes on
  // to Raport.
  checkLookupMoves(D(), {},
                   {{"txtProducator", "cmbCategorie", "LaData"},
                    {"txtTipProdus", "txtGrupaProdus", "cmbCategorie"},
                    {"txtGrupaProdus", "txtSubGrupaProdus", "txtTipProdus"},
                    {"txtSubGrupaProdus", "txtCodProdus", "txtGrupaProdus"},
                    {"txtCodProdus", "cmbDepozit", "txtSubGrupaProdus"},
                    {"txtCodProdus", "Raport", "txtSubGrupaProdus", depotsDisabled}});
  // An empty target means that no move is expected. Rows that change a list end in a check of the
  // result: Delete on cmbCategorie must take index 3 back to 0, and Up on cmbDepozit must go from
  // 1 to 0. With LaData disabled, Enter on DeLaData leads to txtGrupaProdus, not to txtProducator,
  // where Enter on LaData leads.
  checkKeys(D(), {},
            {
                {"DeLaData", key::Tab, "LaData"},
                {"DeLaData", key::Enter, "txtGrupaProdus", true, laDataDisabled},
                {"LaData", key::Enter, "txtProducator"},
                {"cmbCategorie", key::Right, "txtTipProdus"},
                {"cmbCategorie", key::Left, "txtProducator"},
                {"cmbCategorie", key::Delete, {}, true, [](Harness& h) { h.controls.setListIndex("cmbCategorie", 3); },
                 false, [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbCategorie"), 0); }},
                {"cmbDepozit", key::Tab, "Raport"},
                {"cmbDepozit", key::Left, "txtCodProdus"},
                {"cmbDepozit", key::Down, "Raport", true, lastDepot},
                {"cmbDepozit", key::Up, {}, true, secondDepot, false,
                 [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbDepozit"), 0); }},
                {"cmbDepozit", key::Space, {}, true, {}, false, [](Harness& h) { EXPECT_TRUE(h.controls.ticked("cmbDepozit", 0)); }},
                {"Raport", key::Right, "cmbVizual"},
                {"Raport", key::Left, "txtCodProdus", true, depotsDisabled},
                {"Raport", key::Down, {}},
                {"Raport", 'A', {}},
                {"cmbVizual", key::Tab, "ckkExport"},
                {"cmbVizual", key::Up, "cmbDepozit"},
                {"ckkExport", key::Tab, "cmdExit"},
                {"ckkExport", key::Left, "cmbVizual"},
                {"ckkExport", key::Space, {}, false},
                {"cmdExit", key::Tab, {}},
                {"cmdExit", key::Left, "ckkExport"},
                {"cmdExit", key::Esc, {}, true, {}, true},
                {"cmbCategorie", key::Esc, {}, true, {}, true},
            });
}

TEST(ItemHistoryWindow, EditedFiltersRefuseTheRunInTheirOrder) {
  checkEditedAfterChoice(D(), {},
                         {{"txtProducator", "Producator"},
                          {"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"},
                          {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Denumire Produs"}});
}

// The window opens on the first day of the working date's month and the working date; a run hands the
// card object its two dates and the export switch.
TEST(ItemHistoryWindow, ARunHandsTheCardItsDates) {
  Harness h(D());
  h.services.depots = {"1 - Central", "7 - C: Custodie"};
  // A day in mid-month keeps the two opening dates apart: 1 March in DeLaData, 15 March in LaData.
  ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
  EXPECT_EQ(h.controls.caption("RptStoc"), "Rapoarte Stocuri - Cartela de Produs");
  EXPECT_EQ(h.controls.date("DeLaData"), QDate(2026, 3, 1));
  EXPECT_EQ(h.controls.date("LaData"), QDate(2026, 3, 15));
  EXPECT_EQ(h.controls.listCount("cmbCategorie"), 7);
  // Index 1 is the second depot, labelled 7, so the run must carry the number from the label and
  // not the list position.
  h.controls.setTicked("cmbDepozit", 1, true);
  h.controls.setValue("ckkExport", 1);
  h.fc.runReport();
  // ASSERT ends the test here when no report was shown, because shown[0] below would then read
  // past the end.
  ASSERT_EQ(h.services.shown.size(), 1);
  const RunPlan& p = h.services.shown[0];
  EXPECT_EQ(p.reportObject, "CRCartelaProdus");
  EXPECT_TRUE(p.exportButton);
  EXPECT_TRUE(p.texts.contains(qMakePair(QString("Perioada"), QString("= 01/03/2026 - 15/03/2026 ="))))
      << p.texts.value(1).second.toStdString();
  EXPECT_TRUE(p.statement.params.contains(7));
  EXPECT_TRUE(p.statement.text.contains("MiscariStoc"));
}
