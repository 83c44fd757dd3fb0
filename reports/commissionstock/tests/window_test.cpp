// The consignment window through the report frame's checks: the fixed kind, the locked export, the date
// of its figures, its keys without a depot list, and what a summary and a detailed run hand the engine.
#include "platform/report/report.h"
#include "reports/commissionstock/rptstoc.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return commissionstock::windowDescriptor(); }

}  // namespace

// Loads the window at two working dates and checks what make() and its onLoad leave on the
// controls.
TEST(CommissionStockWindow, OpensOnTheConsignmentKindWithExportLockedAndNoDepots) {
  struct Case {
    QDate working;
    QDate to;
  };
  // DeLaData shows 1 January 2026 in both cases. A working date inside that year becomes LaData as
  // it stands; 1 February 2027 lies beyond it, and LaData falls back to 1 January 2026.
  for (const Case& k : QList<Case>{{QDate(2026, 6, 30), QDate(2026, 6, 30)}, {QDate(2027, 2, 1), QDate(2026, 1, 1)}}) {
    Harness h(D());
    ASSERT_TRUE(h.load({}, k.working));
    EXPECT_EQ(h.controls.caption("RptStoc"), "Rapoarte Stocuri - Produse in Consignatie");
    EXPECT_EQ(h.controls.date("DeLaData"), QDate(2026, 1, 1));
    EXPECT_FALSE(h.controls.enabled("DeLaData"));
    EXPECT_EQ(h.controls.date("LaData"), k.to);
    EXPECT_EQ(h.controls.at("cmbTip").items, QStringList({"Sumar", "Detaliat"}));
    EXPECT_EQ(h.controls.text("cmbTip"), "Sumar");
    EXPECT_EQ(h.controls.text("cmbCategorie"), "Produse Finite in Consignatie");
    EXPECT_FALSE(h.controls.enabled("cmbCategorie"));
    // The list is empty as well as disabled, because onLoad clears it before switching it off.
    EXPECT_EQ(h.controls.listCount("cmbDepozit"), 0);
    EXPECT_FALSE(h.controls.enabled("cmbDepozit"));
    EXPECT_TRUE(h.controls.locked("ckkExport"));
    EXPECT_FALSE(h.controls.visible("chkStoc"));
    EXPECT_EQ(h.controls.focused(), "LaData");
  }
}

TEST(CommissionStockWindow, KeysSkipTheDisabledKindAndDepots) {
  // Puts the two lists in the state onLoad leaves them in, so that the moves below have to pass
  // over them.
  auto loaded = [](Harness& h) {
    h.controls.setEnabled("cmbCategorie", false);
    h.controls.setEnabled("cmbDepozit", false);
  };
  // From txtTipProdus the moves lead to txtGrupaProdus and back to cmbTip, past the disabled kind.
  // From txtCodProdus they lead to Raport and back to txtSubGrupaProdus, past the disabled depots.
  checkLookupMoves(D(), {},
                   {{"txtTipProdus", "txtGrupaProdus", "cmbTip", loaded}, {"txtCodProdus", "Raport", "txtSubGrupaProdus", loaded}});
  // The rows that carry `loaded` depend on the disabled lists: Enter on cmbTip goes to
  // txtTipProdus, and Left on Raport goes to txtCodProdus.
  checkKeys(D(), {},
            {
                {"LaData", key::Tab, "cmbTip"},
                {"cmbTip", key::Enter, "txtTipProdus", true, loaded},
                {"cmbTip", key::Left, "LaData"},
                {"Raport", key::Left, "txtCodProdus", true, loaded},
                {"ckkExport", key::Right, "cmdExit"},
                {"cmbTip", key::Esc, {}, true, {}, true},
            });
  // The last entry is the focus after a choice: Raport, as make() sets it for txtCodProdus.
  checkChoices(D(), {}, {{"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "Raport"}});
  checkEditedAfterChoice(D(), {},
                         {{"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"},
                          {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Denumire Produs"}});
}

TEST(CommissionStockWindow, TheSummaryAndTheDetailedForm) {
  // The number serves twice: as the index chosen in cmbTip and as the count of subreports the plan
  // must hold, none for the summary and one for the detailed form.
  for (const int form : {0, 1}) {
    Harness h(D());
    ASSERT_TRUE(h.load({}, QDate(2026, 6, 30)));
    h.controls.setListIndex("cmbTip", form);
    h.controls.setValue("ckkExport", 1);  // locked: the viewer still offers no export
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1);
    const RunPlan& p = h.services.shown[0];
    EXPECT_EQ(p.reportObject, "CRConsignatie");
    EXPECT_FALSE(p.exportButton);
    EXPECT_EQ(p.texts.value(0), qMakePair(QString("Perioada"), QString(" = 01/01/2026 - 30/06/2026 = ")));
    // Both parameters are the LaData date. The start of the period, 01/01/2026, appears in the
    // heading text above but is not sent to the statement.
    EXPECT_EQ(p.statement.params, QVariantList({"2026-06-30", "2026-06-30"}));
    EXPECT_EQ(p.subreports.size(), form);

    // The sections each form shows, on a report laid out from two summary rows.
    auto rpt = report::Report::fromResource(":/commissionstock/reports/CRConsignatie.json");
    // Both products share one group and one subgroup, so a group total is due in either form and a
    // subgroup total in the summary alone.
    rpt->setDataSource(std::make_shared<report::MemoryRows>(
        QStringList{"Grupa", "Subgrupa", "Cod", "Denumire", "Achizitii", "Retururi", "Facturat", "Vanzari", "DeFacturat"},
        QVector<QVariantList>{{"ALIM", "ALIM-VIN", "CONS-VIN-04", "Vin roşu sec Fetească Neagră Dealu Mare 0,75 l", 19, 0, 8, 12, 4},
                              {"ALIM", "ALIM-VIN", "CONS-MIERE-05", "Miere de salcâm", 6, 0, 2, 0, -2}}));
    // The subreport gets a row in both forms. Its absence from the summary page therefore comes
    // from the plan and not from a lack of data.
    rpt->subreport("Loturi").setDataSource(std::make_shared<report::MemoryRows>(
        QStringList{"CodP", "Cantitate", "Tva", "Pret", "Discount", "ValNet", "CodF", "DenF"},
        QVector<QVariantList>{{"CONS-VIN-04", 5, 19, 21, 0, 105, "F2", "Crama Ştefăneşti"}}));
    // The plan's suppressed sections and its prepare step have to be applied before render(),
    // which lays out the page that the checks read.
    for (const QString& s : p.suppressed) rpt->setSuppress(s, true);
    if (p.prepare) p.prepare(*rpt);
    const QString page = rpt->render()->pageText(0);
    EXPECT_EQ(page.contains("RECEPTII IN CONSIGNATIE RAMASE DE FACTURAT"), form == 1) << page.toStdString();
    EXPECT_EQ(page.contains("Crama Ştefăneşti"), form == 1) << page.toStdString();
    EXPECT_EQ(page.contains("Total subgrupa ALIM-VIN"), form == 0) << page.toStdString();
    EXPECT_TRUE(page.contains("Total grupa ALIM"));
    EXPECT_NEAR(rpt->section("Section10").height, form == 1 ? 14.376 : 7, 0.01);
  }
}

// A table function that refuses its date while the viewer reads the report: the window comes back to
// its filters with the reason, nothing reaches the host.
TEST(CommissionStockWindow, AReportTheServerRefusesComesBackToTheFilters) {
  Harness h(D());
  ASSERT_TRUE(h.load({}, QDate(2026, 6, 30)));
  h.fc.runReport();
  ASSERT_EQ(h.services.shown.size(), 1);
  // The test plays the viewer's part by making the three calls itself: started, failed, finished.
  // One message must come out of the whole sequence, carrying the server's text.
  h.fc.loadingStarted();
  h.fc.loadingFailed(20599, " - Data raportului de consignatie (2026-13-01) nu este o data de forma an-luna-zi.");
  h.fc.loadingFinished();
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages[0].prompt.contains("nu este o data")) << h.services.messages[0].prompt.toStdString();
  EXPECT_TRUE(h.controls.visible("frmEnable"));
  EXPECT_TRUE(h.controls.enabled("Raport"));
}
