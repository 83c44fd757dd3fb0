// The product sheet window through the report frame's checks: what it opens with, its keys and the
// chain of its product filters without a producer field.
#include "reports/frame/testkit/checks.h"
#include "reports/itemsheet/rptstoc.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return itemsheet::windowDescriptor(); }
const QStringList kProducts = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};

}  // namespace

TEST(ItemSheetWindow, OpensOnTheFinancialYearWithEveryKindAndNothingTicked) {
  struct Case {
    QDate working;
    QDate to;  // LaData; DeLaData always 1 January
  };
  for (const Case& k : QList<Case>{{QDate(2026, 3, 15), QDate(2026, 3, 15)},
                                   {QDate(2027, 1, 31), QDate(2027, 1, 31)},
                                   {QDate(2027, 2, 1), QDate(2026, 1, 1)},
                                   {QDate(2025, 12, 31), QDate(2026, 1, 1)}}) {
    Harness h(D());
    ASSERT_TRUE(h.load({}, k.working));
    EXPECT_EQ(h.controls.caption("RptStoc"), "Rapoarte Stocuri - Fisa de Produs ");
    EXPECT_EQ(h.controls.date("DeLaData"), QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.date("LaData"), k.to) << k.working.toString().toStdString();
    EXPECT_EQ(h.controls.at("LaData").maxDate, QDate(2027, 1, 31));
    for (const QString hidden : {"cmbTip", "lblTip", "chkStoc"}) EXPECT_FALSE(h.controls.visible(hidden)) << hidden.toStdString();
    EXPECT_EQ(h.controls.listCount("cmbCategorie"), 10);
    EXPECT_EQ(h.controls.listItem("cmbCategorie", 9), "Produse in Lohn");
    EXPECT_EQ(h.controls.text("cmbCategorie"), "");
    EXPECT_EQ(h.controls.at("cmbDepozit").ticked.size(), 0);
    EXPECT_EQ(h.controls.focused(), "DeLaData");
  }
}

TEST(ItemSheetWindow, TheProductChainWithoutAProducer) {
  EXPECT_EQ(D().lookup("txtProducator"), nullptr);
  checkCascades(D(), {},
                {
                    {"cmbCategorie", kProducts, {"ChosenProductCode"}, {}, false},
                    {"txtTipProdus", kProducts.mid(1), {"ChosenProductCode"}},
                    {"txtGrupaProdus", kProducts.mid(2), {"ChosenProductCode"}},
                    {"txtSubGrupaProdus", {"txtCodProdus"}, {"ChosenProductCode"}},
                    {"txtCodProdus", {}, {"ChosenProductCode"}},
                });
  checkChoices(D(), {},
               {{"txtTipProdus", "Tip Produs", "Tipuri Produse", 1, {}, {}, "txtGrupaProdus"},
                {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"}, "txtSubGrupaProdus"},
                {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "cmbDepozit"}});
  checkEditedAfterChoice(D(), {},
                         {{"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"},
                          {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Denumire Produs"}});
}

TEST(ItemSheetWindow, KeysMoveAlongTheWindow) {
  auto disabled = [](const QString& c) { return [c](Harness& h) { h.controls.setEnabled(c, false); }; };
  checkLookupMoves(D(), {},
                   {{"txtTipProdus", "txtGrupaProdus", "cmbCategorie"},
                    {"txtCodProdus", "cmbDepozit", "txtSubGrupaProdus"}});
  checkKeys(D(), {},
            {
                {"DeLaData", key::Tab, "LaData"},
                {"DeLaData", key::Enter, "txtGrupaProdus", true, disabled("LaData")},
                {"LaData", key::Enter, "cmbCategorie"},  // the report form is hidden here
                {"cmbCategorie", key::Tab, "txtTipProdus"},
                {"cmbCategorie", key::Left, "LaData"},
                {"cmbCategorie", key::Up, "LaData"},
                {"cmbCategorie", key::Delete, {}, true, [](Harness& h) { h.controls.setListIndex("cmbCategorie", 4); }, false,
                 [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbCategorie"), 0); }},
                {"cmbDepozit", key::Left, "txtCodProdus"},
                {"cmbDepozit", key::Space, {}, true, {}, false, [](Harness& h) { EXPECT_TRUE(h.controls.ticked("cmbDepozit", 0)); }},
                {"Raport", key::Tab, "cmbVizual"},
                {"ckkExport", key::Tab, "cmdExit"},  // "Stocuri Zero" is hidden
                {"cmdExit", key::Left, "ckkExport"},
                {"LaData", key::Esc, {}, true, {}, true},
            });
}

TEST(ItemSheetWindow, ARunHandsTheSheetWithTheExportSwitch) {
  for (const int exportTicked : {0, 1}) {
    Harness h(D());
    ASSERT_TRUE(h.load({}));
    h.controls.setValue("ckkExport", exportTicked);
    h.controls.setTicked("cmbDepozit", 2, true);
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1);
    const RunPlan& p = h.services.shown[0];
    EXPECT_EQ(p.reportObject, "CRFisaProd");
    EXPECT_EQ(p.exportButton, exportTicked == 1);
    EXPECT_EQ(p.statement.params, (QVariantList{12}));  // the third depot only; no kind without a category
  }
}

// A run the server refuses and a load without the financial year: the frame's failure path, the window
// usable on its filters, nothing to the host.
TEST(ItemSheetWindow, FailuresComeBackToTheFilters) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  h.services.showFails = true;
  h.fc.runReport();
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages[0].prompt.endsWith(frame::testkit::kRefusedRun));
  for (const QString c : {"Raport", "cmdExit", "cmbVizual", "frmEnable"}) EXPECT_TRUE(h.controls.enabled(c)) << c.toStdString();
  EXPECT_TRUE(h.controls.visible("frmEnable"));
  EXPECT_FALSE(h.controls.visible("fraMesaj"));

  Harness broken(D());
  broken.services.yearFails = true;
  EXPECT_FALSE(broken.load({}));
  ASSERT_EQ(broken.services.messages.size(), 1);
  EXPECT_EQ(broken.services.messages[0].title, "EROARE!");
}
