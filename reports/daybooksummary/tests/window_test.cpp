// The synthetic journal register's window: where it differs from the account sheet's (the side list
// in the keyboard chain, the start fixed on 1 January), its presets and the run it hands the engine.
#include "reports/daybooksummary/window.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return daybooksummary::windowDescriptor(); }

LoadArgs entry(const QString& cont, bool tip, QDate from, QDate to, int valuta = 0, int registru = 0) {
  LoadArgs a;
  a.date = QDate(2026, 3, 15);
  a.company = "SC ȚESĂTORIA BRAȘOV SA";
  a.companyId = 3;
  a.account = cont;
  a.tip = tip;
  a.from = from;
  a.to = to;
  a.currencyRow = valuta;
  a.journalRow = registru;
  return a;
}

}  // namespace

TEST(DaybookSummaryWindow, TheSideListStandsInTheKeyboardChain) {
  checkKeys(D(), {},
            {
                {"cmbDeviza", key::Tab, "CmbOperatii"},
                {"CmbOperatii", key::Enter, "chk8"},
                {"CmbOperatii", key::Left, "cmbDeviza"},
                {"chk8", key::Left, "CmbOperatii"},
                {"chk8", key::Esc, {}, false},
            });
}

TEST(DaybookSummaryWindow, LoadsOnItsFiltersWithTheStartFixedOnTheFirstOfJanuary) {
  Harness h(D());
  h.load({}, QDate(2026, 9, 30));
  EXPECT_TRUE(h.controls.visible("frmEnable"));
  EXPECT_EQ(h.controls.at("DeLaData").minDate, QDate(2026, 1, 1));
  EXPECT_EQ(h.controls.at("DeLaData").maxDate, QDate(2026, 1, 1));
  EXPECT_EQ(h.controls.date("LaData"), QDate(2026, 9, 30));
  EXPECT_EQ(h.controls.at("LaData").maxDate, QDate(2027, 1, 31));
  EXPECT_EQ(h.controls.text("CmbOperatii"), "De Debit");
  EXPECT_EQ(h.controls.text("cmbDeviza"), "Moneda Document");
  EXPECT_EQ(h.fc.caption(), "Registru jurnal sintetic");
  EXPECT_EQ(h.controls.focused(), "DeLaData");
}

TEST(DaybookSummaryWindow, AnAccountRunsTheRegisterAtOnceAndAStartOffTheFirstIsRefused) {
  Harness h(D());
  h.services.lookupRows = {{"DenumireS"}, {"SC ȚESĂTORIA BRAȘOV SA"}};
  h.fc.load(entry("401*", true, QDate(2026, 1, 1), QDate(2026, 6, 30), 1, 4));
  ASSERT_EQ(h.services.shown.size(), 1);
  const RunPlan& p = h.services.shown.first();
  EXPECT_FALSE(h.controls.visible("frmEnable"));
  EXPECT_EQ(h.controls.text("txtCont(0)"), "401");
  EXPECT_EQ(h.controls.text("cmbOperatie"), "Incepe cu ...");
  EXPECT_TRUE(p.statement.text.contains("dbo.CrMareLei1("));
  EXPECT_EQ(p.statement.params,
            (QVariantList{"2025-12-31", "2026-06-30", "401%", "%", "%", "%", "%", "%", "8%", "D"}));
  EXPECT_TRUE(p.texts.contains(qMakePair(QString("Operatii"), QString("OPERATII DE DEBIT"))));
  EXPECT_FALSE(bool(p.prepare));

  // The credit side: its own rows, its amounts shown as booked.
  h.controls.setVisible("frmEnable", true);
  h.controls.setListIndex("CmbOperatii", 1);
  h.controls.setListIndex("cmbDeviza", 0);  // "Moneda Document"
  h.fc.loadingFinished();
  h.fc.click("Raport");
  ASSERT_EQ(h.services.shown.size(), 2);
  const RunPlan& credit = h.services.shown.last();
  EXPECT_TRUE(credit.statement.text.contains("dbo.CrMareVal1("));
  EXPECT_EQ(credit.statement.params.last(), "C");
  EXPECT_EQ(credit.suppressed, (QStringList{"SectiuneLei", "Section5"}));
  EXPECT_TRUE(bool(credit.prepare));

  Harness refused(D());
  refused.fc.load(entry("4111", false, QDate(2026, 2, 1), QDate(2026, 6, 30)));
  EXPECT_TRUE(refused.services.shown.isEmpty());
  EXPECT_TRUE(refused.controls.visible("frmEnable"));
  ASSERT_FALSE(refused.services.messages.isEmpty());
  EXPECT_EQ(refused.services.messages.last().prompt,
            "Data de inceput 01/02/2026 este in afara intervalului 01/01/2026 - 01/01/2026.");
}
