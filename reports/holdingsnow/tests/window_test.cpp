// The two current stock windows (HoldingsCosted ungrouped, HoldingsNow grouped): their tables through the
// report frame's checks and what a run hands the report engine.
#include "reports/frame/testkit/checks.h"
#include "reports/holdingsnow/rptstoc.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};
}

TEST(HoldingsNowWindow, BothOptionsKeepTheChosenProducerAndMoveAlong) {
  for (const bool grouped : {false, true}) {
    const WindowDescriptor& d = holdingsnow::windowDescriptor(grouped);
    checkCascades(d, {},
                  {{"txtProducator", kProducts, {"ChosenProductCode"}, "cmbCategorie"},
                   {"cmbCategorie", kProducts, {"ChosenProductCode"}, {}, false},
                   {"txtGrupaProdus", kProducts.mid(2), {"ChosenProductCode"}}});
    checkLookupMoves(d, {}, {{"txtProducator", "cmbCategorie", grouped ? "cmbGrupare" : "cmbTip"},
                             {"txtTipProdus", "txtGrupaProdus", "cmbCategorie"}});
    checkKeys(d, {},
              {{"cmbTip", key::Tab, grouped ? "cmbGrupare" : "txtProducator"},
               {"cmbTip", key::Left, {}},
               {"ckkExport", key::Right, "cmbS0"},
               {"cmbS0", key::Enter, "cmdExit"},
               {"cmbS0", key::Left, "ckkExport"},
               {"cmdExit", key::Left, "cmbS0"},
               {"cmbS0", key::Esc, {}, true, {}, true}});
  }
}

TEST(HoldingsNowWindow, ARunTitlesTheValueReportAndNamesTheGrouping) {
  struct Case {
    bool grouped;
    int kind;
    QList<QPair<QString, QString>> texts;
  };
  const QList<Case> cases = {
      {false, 0, {}},
      {false, 1, {{"Titlu", "STOC VALORIC CURENT - EVALUARE PRIN METODA 'FIFO'"}}},
      {true, 0, {{"Grupare", "Producator"}}},
      {true, 1, {{"Titlu", "STOC VALORIC CURENT - EVALUARE PRIN METODA 'FIFO'"}, {"Grupare", "Producator"}}},
  };
  for (const Case& k : cases) {
    Harness h(holdingsnow::windowDescriptor(k.grouped));
    h.services.depots = {"1 - Central"};
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    EXPECT_EQ(h.controls.caption("RptStoc"), "Rapoarte Stocuri - Stocuri Curente ");
    h.services.lookupRows = {{"ModalitateCalcul"}, {"FIFO"}};
    h.controls.setListIndex("cmbTip", k.kind);
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1);
    EXPECT_EQ(h.services.shown[0].texts, k.texts) << k.grouped << k.kind;
    EXPECT_EQ(h.services.shown[0].groupTree, k.grouped);
  }
}
