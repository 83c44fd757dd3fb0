// The inventory window through the report frame's checks: its lists, the two combos shown disabled
// that take no part in a run, the keys that skip them, and the filter panel that comes back at once.
#include "platform/report/report.h"
#include "reports/frame/testkit/checks.h"
#include "reports/stocktaking/query.h"
#include "reports/stocktaking/rptstoc.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return stocktaking::windowTables().descriptor; }

}  // namespace

TEST(StocktakingWindow, OpensWithTheTwoListsDisabledAndTheYear) {
  for (const auto& [working, to] : QList<QPair<QDate, QDate>>{{QDate(2026, 3, 15), QDate(2026, 3, 15)}, {QDate(2027, 3, 1), QDate(2026, 1, 1)}}) {
    Harness h(D());
    ASSERT_TRUE(h.load({}, working));
    EXPECT_EQ(h.controls.caption("RptStoc"), "Inventar");
    EXPECT_EQ(h.controls.date("Deladata"), QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.date("Ladata"), to);
    EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 2);
    EXPECT_EQ(h.controls.text("cmbTipRaport"), "Depozit");
    EXPECT_EQ(h.controls.text("cmbSortare"), "Numar document");
    EXPECT_EQ(h.controls.listItem("cmbSelectie", 2), "Nota Contabila");
    EXPECT_EQ(h.controls.listItem("cmbTransferabil", 2), "Netransferabil");
    EXPECT_FALSE(h.controls.enabled("cmbSelectie"));
    EXPECT_FALSE(h.controls.enabled("cmbTransferabil"));
    EXPECT_EQ(h.controls.listCount("cmbDepozit"), 3);
    // Nothing is read but the depots and the year.
    EXPECT_TRUE(h.services.lookups.isEmpty());
  }
}

TEST(StocktakingWindow, TheDisabledListsTakeNoPartAndThePanelComesBackAtOnce) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  h.controls.setListIndex("cmbSelectie", 1);
  h.controls.setListIndex("cmbTransferabil", 1);
  h.controls.setTicked("cmbDepozit", 1, true);
  h.controls.setListIndex("cmbTipRaport", 1);
  h.fc.runReport();
  ASSERT_EQ(h.services.shown.size(), 1);
  const RunPlan& p = h.services.shown.first();
  EXPECT_EQ(p.reportObject, "CRRaportInventarDet");
  EXPECT_EQ(p.statement.params, (QVariantList{QDate(2026, 1, 1), QDate(2026, 3, 16)}));
  EXPECT_TRUE(p.statement.text.contains("CapInventar.Depozit IN (7)")) << p.statement.text.toStdString();
  EXPECT_FALSE(p.statement.text.contains("Aviz"));
  EXPECT_TRUE(p.texts.contains(qMakePair(QString("Text10"), QString("Depozit"))));

  Harness fresh(D());
  ASSERT_TRUE(fresh.load({}));
  fresh.controls.setVisible("frmEnable", false);
  fresh.fc.click("cmdViz");
  EXPECT_TRUE(fresh.controls.visible("frmEnable"));
  EXPECT_EQ(fresh.controls.focused(), "cmbTipRaport");
}

TEST(StocktakingWindow, KeysSkipTheDisabledLists) {
  checkKeys(D(), {},
            {
                {"Ladata", key::Enter, "cmbDepozit"},
                {"cmbDepozit", key::Tab, "Raport"},
                {"cmbDepozit", key::Left, "Ladata"},
                {"Raport", key::Up, "cmbDepozit"},
                {"Raport", key::Right, "cmbVizual"},
                {"Raport", key::Space, {}, true, {}, false, [](Harness& h) { EXPECT_EQ(h.services.shown.size(), 1); }},
                {"chkTotale", key::Tab, "Deladata", true, [](Harness& h) { h.controls.setValue("chkTotale", 1); }},
                {"cmbTransferabil", key::Left, "Ladata"},
                {"Deladata", key::Esc, {}, true, {}, true},
            });
}

TEST(StocktakingWindow, TheLayoutsHoldWhatTheRunsAddress) {
  const QList<QPair<QString, QStringList>> layouts = {
      {"CRRaportInventar", {"Text2", "Perioada", "Galben", "Verde", "TotalStoc", "Plus", "Minus"}},
      {"CRRaportInventarDet", {"Text2", "Text10", "Perioada", "Galben", "Verde", "Criteriu2"}}};
  for (const auto& [name, members] : layouts) {
    auto r = report::Report::fromResource(":/stocktaking/reports/" + name + ".json");
    for (const QString& m : members) EXPECT_TRUE(r->hasObject(m)) << name.toStdString() << " " << m.toStdString();
  }
}
