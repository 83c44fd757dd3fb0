// The stock at a date window's tables through the report frame's checks, and what a run hands the
// report engine: the title, the group tree, the export switch, the valuation method.
#include "reports/frame/testkit/checks.h"
#include "reports/holdingsatdate/rptstoc.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return holdingsatdate::windowDescriptor(); }
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};

}  // namespace

TEST(HoldingsAtDateWindow, ChangesEmptyTheChainAndKeepTheChosenProducer) {
  checkCascades(D(), {},
                {
                    {"txtProducator", kProducts, {"ChosenProductCode"}, "cmbCategorie"},  // the producer code stays
                    {"cmbCategorie", kProducts, {"ChosenProductCode"}, {}, false},
                    {"txtTipProdus", kProducts.mid(1), {"ChosenProductCode"}},
                    {"txtGrupaProdus", kProducts.mid(2), {"ChosenProductCode"}},
                    {"txtSubGrupaProdus", {"txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtCodProdus", {}, {"ChosenProductCode"}},
                });
}

TEST(HoldingsAtDateWindow, KeysMoveAlongTheWindow) {
  auto hidden = [](const QString& c) { return [c](Harness& h) { h.controls.setEnabled(c, false); }; };
  checkLookupMoves(D(), {},
                   {{"txtProducator", "cmbCategorie", "cmbGrupare"},
                    {"txtTipProdus", "txtGrupaProdus", "cmbCategorie"},
                    {"txtTipProdus", "txtGrupaProdus", "cmbTip", hidden("cmbCategorie")},
                    {"txtCodProdus", "cmbDepozit", "txtSubGrupaProdus"}});
  checkKeys(D(), {},
            {
                {"LaData", key::Tab, "cmbTip"},
                {"LaData", key::Enter, "cmbCategorie", true, hidden("cmbTip")},
                {"cmbTip", key::Tab, "cmbGrupare"},
                {"cmbTip", key::Up, "LaData"},
                {"cmbGrupare", key::Right, "txtProducator"},
                {"cmbGrupare", key::Left, "cmbTip"},
                {"cmbGrupare", key::Delete, {}, false, [](Harness& h) { h.controls.setListIndex("cmbGrupare", 2); }, false,
                 [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbGrupare"), 2); }},
                {"cmbTip", key::Delete, {}, true, [](Harness& h) { h.controls.setListIndex("cmbTip", 1); }, false,
                 [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbTip"), 0); }},
                {"ckkExport", key::Tab, "chkStoc"},
                {"chkStoc", key::Right, "cmdExit"},
                {"chkStoc", key::Left, "ckkExport"},
                {"chkStoc", key::Up, "cmbDepozit"},
                {"cmdExit", key::Left, "chkStoc"},
                {"cmdExit", key::Tab, {}},
                {"chkStoc", key::Esc, {}, true, {}, true},
            });
}

TEST(HoldingsAtDateWindow, ARunTitlesTheReportAndShowsTheGroupTreeWhenGrouped) {
  struct Case {
    int kind;
    int grouping;
    QString title;
    bool groupTree;
  };
  for (const Case& k : QList<Case>{{0, 0, "STOCUL CANTITATIV LA DATA: 15/03/2026", false},
                                   {1, 2, "STOCUL CANTITATIV LA DATA: 15/03/2026 PRIN METODA 'CUMP'", true}}) {
    Harness h(D());
    h.services.depots = {"1 - Central"};
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    EXPECT_EQ(h.controls.caption("RptStoc"), "Rapoarte Stocuri - Stocuri La Data");
    h.fc.setValue("IdSoc", 4);
    h.services.lookupRows = {{"ModalitateCalcul"}, {"CUMP"}};
    h.controls.setListIndex("cmbTip", k.kind);
    h.controls.setListIndex("cmbGrupare", k.grouping);
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages[0].prompt.toStdString());
    const RunPlan& p = h.services.shown[0];
    EXPECT_EQ(p.reportObject, "CRStocuriCurenteVal");
    EXPECT_EQ(p.texts.value(0).second, k.title);
    EXPECT_EQ(p.groupTree, k.groupTree);
    EXPECT_FALSE(p.exportButton);
  }
}

// A company missing from AdmVarnel: the value report fails through the frame's failure path, the window
// returns to its filters with the reason.
TEST(HoldingsAtDateWindow, AValueReportOfAnUnknownCompanyFailsWithItsReason) {
  Harness h(D());
  h.services.depots = {"1 - Central"};
  ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
  h.fc.setValue("IdSoc", 99);
  h.services.lookupRows = {{"ModalitateCalcul"}};
  h.controls.setListIndex("cmbTip", 1);
  h.fc.runReport();
  EXPECT_TRUE(h.services.shown.isEmpty());
  ASSERT_FALSE(h.services.messages.isEmpty());
  EXPECT_TRUE(h.services.messages.last().prompt.contains("99")) << h.services.messages.last().prompt.toStdString();
  EXPECT_TRUE(h.controls.enabled("Raport"));
}
