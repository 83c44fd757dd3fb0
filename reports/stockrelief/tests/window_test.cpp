// The discharge justification's month window: every month offered, the keys along its three controls,
// what a run hands the report engine, and the window's exit and printer buttons.
#include "reports/frame/testkit/checks.h"
#include "reports/stockrelief/window.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return stockrelief::tables().descriptor; }

void onEntry(Harness& h, int index) { h.controls.setListIndex("cmbLuna", index); }

}  // namespace

TEST(StockReliefWindow, OpensOnJanuaryWithEveryMonth) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  EXPECT_EQ(h.controls.caption("RptStoc"), "Descarcare Gestiune");
  ASSERT_EQ(h.controls.listCount("cmbLuna"), 12);
  EXPECT_EQ(h.controls.listItem("cmbLuna", 0), "Ianuarie");
  EXPECT_EQ(h.controls.listItem("cmbLuna", 4), "Mai");
  EXPECT_EQ(h.controls.listItem("cmbLuna", 11), "Decembrie");
  EXPECT_EQ(h.controls.listIndex("cmbLuna"), 0);
  EXPECT_EQ(h.controls.focused(), "cmbLuna");
  EXPECT_TRUE(h.controls.enabled("Raport"));
  EXPECT_FALSE(h.controls.visible("lblMesaj"));
}

TEST(StockReliefWindow, KeysWalkTheMonthTheReportAndTheExitButton) {
  auto last = [](Harness& h) { onEntry(h, 11); };
  auto middle = [](Harness& h) { onEntry(h, 5); };
  checkKeys(D(), {},
            {
                {"cmbLuna", key::Tab, "Raport"},
                {"cmbLuna", key::Enter, "Raport"},
                {"cmbLuna", key::Right, "Raport"},
                {"cmbLuna", key::Down, "Raport", true, last},
                {"cmbLuna", key::Down, {}, false, middle},  // the list moves to the next month itself
                {"cmbLuna", key::Up, {}, true},             // on January: swallowed
                {"cmbLuna", key::Up, {}, false, middle},
                {"cmbLuna", key::Left, {}, true, middle},
                {"cmbLuna", key::Esc, {}, true, {}, true},
                {"Raport", key::Tab, "cmdExit"},
                {"Raport", key::Down, "cmdExit"},
                {"Raport", key::Left, "cmbLuna"},
                {"Raport", key::Up, "cmbLuna"},
                {"Raport", key::Esc, {}, true, {}, true},
                {"cmdExit", key::Right, "cmbLuna"},
                {"cmdExit", key::Down, "cmbLuna"},
                {"cmdExit", key::Left, "Raport"},
                {"cmdExit", key::Up, "Raport"},
                {"cmdExit", key::Enter, {}, true, {}, true},  // presses it: the window closes
                {"cmdExit", key::Esc, {}, true, {}, true},
            });
}

TEST(StockReliefWindow, ARunReadsTheChosenMonthAndTitlesItsReport) {
  struct Case {
    int index;
    bool exportTicked;
    int month;
    QString title;
  };
  for (const Case& k : QList<Case>{{11, false, 12, "Justificare Note Contabile Descarcare Gestiune Luna Decembrie"},
                                   {4, true, 5, "Justificare Note Contabile Descarcare Gestiune Luna Mai"},
                                   {0, false, 1, "Justificare Note Contabile Descarcare Gestiune Luna Ianuarie"}}) {
    SCOPED_TRACE(k.month);
    Harness h(D());
    ASSERT_TRUE(h.load({}));
    h.fc.click("Command1");  // nothing shown yet: no printer set-up
    EXPECT_EQ(h.services.printerSetups, 0);
    onEntry(h, k.index);
    h.controls.setValue("ckkExport", k.exportTicked ? 1 : 0);
    h.fc.click("Raport");
    ASSERT_EQ(h.services.shown.size(), 1);
    const RunPlan& p = h.services.shown[0];
    EXPECT_EQ(p.reportObject, "CRDescarcaPUMP");
    EXPECT_EQ(p.statement.params, QVariantList{k.month});
    EXPECT_TRUE(p.statement.text.contains("FROM dbo.justdesc(?)"));
    EXPECT_EQ(p.texts.value(0), qMakePair(QString("Titlu"), k.title));
    EXPECT_EQ(p.exportButton, k.exportTicked);
    // Loading: the panel is locked and the viewer's buttons wait.
    EXPECT_FALSE(h.controls.enabled("frmEnable"));
    EXPECT_FALSE(h.controls.enabled("cmdViz"));
    EXPECT_FALSE(h.controls.enabled("Command1"));
    EXPECT_TRUE(h.controls.visible("fraMesaj"));
    h.fc.loadingFinished();
    EXPECT_FALSE(h.controls.visible("frmEnable"));
    EXPECT_TRUE(h.controls.enabled("cmdViz"));
    EXPECT_TRUE(h.controls.enabled("Command1"));
    EXPECT_EQ(h.controls.focused(), "CRViewer1");
    h.fc.click("Command1");
    EXPECT_EQ(h.services.printerSetups, 1);
  }
}

// A month without lines is a report of its own (an empty justification), not a refusal; a source error
// gives the panel back to choose another month.
TEST(StockReliefWindow, AnEmptyMonthIsShownAndASourceErrorReturnsToTheMonth) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  h.services.empty = true;
  h.fc.click("Raport");
  h.fc.loadingFinished();
  EXPECT_TRUE(h.services.messages.isEmpty());
  EXPECT_FALSE(h.controls.visible("frmEnable"));

  Harness failed(D());
  ASSERT_TRUE(failed.load({}));
  failed.fc.click("Raport");
  failed.fc.loadingFailed(-2147217900, " - functia justdesc a esuat");
  failed.fc.loadingFinished();
  EXPECT_TRUE(failed.controls.visible("frmEnable"));
  EXPECT_TRUE(failed.controls.enabled("Raport"));
  EXPECT_FALSE(failed.controls.visible("fraMesaj"));
  EXPECT_EQ(failed.controls.focused(), "cmbLuna");
}

TEST(StockReliefWindow, TheViewersExitButtonClosesTheWindow) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  h.fc.click("cmdViz");
  EXPECT_TRUE(h.services.closed);
}
