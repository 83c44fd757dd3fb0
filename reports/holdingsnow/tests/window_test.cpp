// The two current stock windows (HoldingsCosted ungrouped, HoldingsNow grouped): their tables through the
// report frame's checks and what a run hands the report engine.
#include "reports/frame/testkit/checks.h"
#include "reports/holdingsnow/rptstoc.h"
#include "platform/report/viewer.h"

#include <gtest/gtest.h>
#include <memory>

using namespace frame;
using namespace frame::testkit;

namespace {
// Ordered from the widest filter to the narrowest: mid(2) below relies on it to mean the subgroup
// and the product.
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};
}

TEST(HoldingsNowWindow, BothOptionsKeepTheChosenProducerAndMoveAlong) {
  for (const bool grouped : {false, true}) {
    const WindowDescriptor& d = holdingsnow::windowDescriptor(grouped);
    // The expected rows name ChosenProductCode but not ChosenProducerCode: that absence is how the
    // kept producer shows. A change of group reaches only the fields after it, the subgroup and
    // the product.
    checkCascades(d, {},
                  {{"txtProducator", kProducts, {"ChosenProductCode"}, "cmbCategorie"},
                   {"cmbCategorie", kProducts, {"ChosenProductCode"}, {}, false},
                   {"txtGrupaProdus", kProducts.mid(2), {"ChosenProductCode"}}});
    checkLookupMoves(d, {}, {{"txtProducator", "cmbCategorie", grouped ? "cmbGrupare" : "cmbTip"},
                             {"txtTipProdus", "txtGrupaProdus", "cmbCategorie"}});
    // Only the first row depends on the window; the moves around cmbS0 and the export box are the
    // same in both.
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

// Runs each window against the harness instead of a database and compares the texts handed to the
// report.
TEST(HoldingsNowWindow, ARunTitlesTheValueReportAndNamesTheGrouping) {
  struct Case {
    bool grouped;
    int kind;
    bool depotTicked;
    QList<QPair<QString, QString>> texts;
  };
  // What the list and each of its tables say they cover.
  auto covers = [](const QString& what) {
    // One selection text is expected four times, for the list and its three summary tables.
    return QList<QPair<QString, QString>>{
        {"Selectie", what}, {"SubtitluProduse", what}, {"SubtitluGrupe", what}, {"SubtitluUM", what}};
  };
  const QString all = "Toate depozitele", central = "Depozite: 1 - Central";
  // Texts are compared as an ordered list: Titlu first and only for kind 1, then Grupare only when
  // grouped, then the four selection texts. A missing, extra or moved text fails.
  const QList<Case> cases = {
      {false, 0, false, covers(all)},
      {false, 1, true, QList<QPair<QString, QString>>{{"Titlu", "STOC VALORIC CURENT - EVALUARE PRIN METODA 'FIFO'"}} + covers(central)},
      {true, 0, true, QList<QPair<QString, QString>>{{"Grupare", "Producator"}} + covers(central)},
      {true, 1, false,
       QList<QPair<QString, QString>>{{"Titlu", "STOC VALORIC CURENT - EVALUARE PRIN METODA 'FIFO'"}, {"Grupare", "Producator"}} +
           covers(all)},
  };
  for (const Case& k : cases) {
    // A new harness for each case, so exactly one shown report is expected.
    Harness h(holdingsnow::windowDescriptor(k.grouped));
    h.services.depots = {"1 - Central"};
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    EXPECT_EQ(h.controls.caption("RptStoc"), "Rapoarte Stocuri - Stocuri Curente ");
    // The first inner list names the column and the second is its one row; the FIFO in the
    // expected title comes from here.
    h.services.lookupRows = {{"ModalitateCalcul"}, {"FIFO"}};
    h.controls.setListIndex("cmbTip", k.kind);
    // With no depot ticked the selection reads "Toate depozitele"; ticking row 0 names the depot.
    if (k.depotTicked) h.controls.setTicked("cmbDepozit", 0, true);
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1);
    EXPECT_EQ(h.services.shown[0].texts, k.texts) << k.grouped << k.kind;
    EXPECT_EQ(h.services.shown[0].groupTree, k.grouped);
  }
}

TEST(HoldingsNowWindow, TheGroupedWindowLeavesExportAndDrillDownToTheViewer) {
  struct Case {
    bool grouped;
    bool viewerExports, viewerDrills;
  };
  // The two flags move together: both refused in the costed window, both left to the viewer in the
  // grouped one.
  for (const Case& k : {Case{false, false, false}, Case{true, true, true}}) {
    std::unique_ptr<holdingsnow::RptStoc> w(k.grouped ? new holdingsnow::RptStocGrouped : new holdingsnow::RptStoc);
    report::Viewer* v = w->viewer();
    ASSERT_NE(v, nullptr);
    // Both start true and the signals carry them by reference, so a false afterwards can only have
    // been written by a handler during the emit.
    bool exports = true, drills = true;
    emit v->ExportButtonClicked(exports);
    emit v->DrillDownRequested({QStringLiteral("Producător Ăâîșț")}, 1, drills);
    EXPECT_EQ(exports, k.viewerExports) << k.grouped;
    EXPECT_EQ(drills, k.viewerDrills) << k.grouped;
  }
}

// The end of a report's loading may arrive while the user is choosing a producer; it must neither
// close the list nor give the filters back early.
TEST(HoldingsNowWindow, TheViewerEndingItsWorkLeavesAnOpenPickListWithItsFilters) {
  for (const bool grouped : {false, true}) {
    Harness h(holdingsnow::windowDescriptor(grouped));
    h.services.depots = {"1 - Central", "2 - C: Consignație Brașov"};
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    // Column names first, then one producer, which becomes the row chosen below.
    h.services.lookupRows = {{"p", "Denumire"}, {"17", "Întreprinderea Agroalimentară Șișești"}};
    h.type("txtProducator", "Într");
    h.controls.setFocus("txtProducator");
    // Enter on the partly typed name opens the pick list.
    h.keyDown("txtProducator", key::Enter);
    ASSERT_TRUE(h.controls.visible(ctl::GridFrame)) << grouped;
    h.fc.loadingFinished();
    EXPECT_TRUE(h.controls.visible(ctl::GridFrame)) << grouped;
    EXPECT_TRUE(h.controls.visible(ctl::Filters)) << grouped;
    // While the list is open the filters stay visible but disabled, and the focus stays in the
    // grid.
    EXPECT_FALSE(h.controls.enabled(ctl::Filters)) << grouped;
    EXPECT_EQ(h.controls.focused(), ctl::Grid) << grouped;
    // The choice still lands in the producer field.
    h.controls.setGridRow(1);
    // Choosing closes the list and enables the filters again.
    h.keyPress(ctl::Grid, key::Enter);
    EXPECT_EQ(h.controls.text("txtProducator"), "Întreprinderea Agroalimentară Șișești") << grouped;
    EXPECT_FALSE(h.controls.visible(ctl::GridFrame)) << grouped;
    EXPECT_TRUE(h.controls.enabled(ctl::Filters)) << grouped;
  }
}
