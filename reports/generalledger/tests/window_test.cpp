// The general ledger's window: the account sheet's window with its start fixed on 1 January, its
// design caption, the viewer's own printing and the ledger's run.
#include "reports/frame/testkit/checks.h"
#include "reports/generalledger/window.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

TEST(GeneralLedgerWindow, LoadsWithTheStartFixedAndRunsTheLedgerOfItsCurrencyRow) {
  const WindowDescriptor& d = generalledger::windowDescriptor();
  EXPECT_TRUE(d.options.viewerPrints);
  Harness h(d);
  h.load({}, QDate(2027, 1, 31));
  EXPECT_EQ(h.fc.caption(), "Cartea Mare Sah");
  EXPECT_EQ(h.controls.at("DeLaData").maxDate, QDate(2026, 1, 1));
  EXPECT_EQ(h.controls.date("LaData"), QDate(2027, 1, 31));
  h.services.lookupRows = {{"DenumireS"}, {"SC GRÂUL DE AUR SRL"}};
  h.controls.setListIndex("cmbDeviza", 2);  // "ROL"
  h.controls.setText("txtCont(1)", "5121");
  h.controls.setDataChanged("txtCont(1)", false);
  h.fc.click("Raport");
  ASSERT_EQ(h.services.shown.size(), 1);
  const RunPlan& p = h.services.shown.first();
  EXPECT_TRUE(p.statement.text.contains("dbo.CrMareLei("));
  EXPECT_EQ(p.statement.params, (QVariantList{"2025-12-31", "2027-01-31", "%", "5121", "%", "%", "%", "ROL", "8%"}));
  EXPECT_EQ(p.suppressed, (QStringList{"SectiuneValuta", "SectiuneTotalValuta", "ValutaSold"}));
  EXPECT_TRUE(p.texts.contains(qMakePair(QString("Societate"), QString("SC GRÂUL DE AUR SRL 2026"))));

  // A caller's start other than 1 January is refused; the window waits on its filters.
  Harness refused(d);
  LoadArgs a;
  a.date = QDate(2026, 3, 15);
  a.account = "4111";
  a.from = QDate(2026, 3, 1);
  a.to = QDate(2026, 3, 31);
  refused.fc.load(a);
  EXPECT_TRUE(refused.services.shown.isEmpty());
  EXPECT_TRUE(refused.controls.visible("frmEnable"));
  EXPECT_EQ(refused.controls.date("DeLaData"), QDate(2026, 1, 1));
}
