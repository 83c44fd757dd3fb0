// The payroll month window of the insured persons list and the tax grid: the month it opens on, its keys
// and buttons, and what a run hands the report engine.
#include "reports/dependants/window.h"
#include "reports/frame/testkit/checks.h"
#include "reports/levybook/window.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const QList<const WindowDescriptor*> kBoth = {&dependants::tables().descriptor, &levybook::tables().descriptor};

}  // namespace

TEST(PayrollMonthWindow, OpensOnTheWorkingMonthWithTwelveMonths) {
  for (const WindowDescriptor* d : kBoth) {
    SCOPED_TRACE(d->designCaption.toStdString());
    for (const auto& [day, shown] : QList<QPair<QDate, QString>>{{QDate(2026, 1, 31), "Ianuarie"},
                                                                 {QDate(2026, 3, 15), "Martie"},
                                                                 {QDate(2026, 12, 1), "Decembrie"}}) {
      Harness h(*d);
      ASSERT_TRUE(h.load(QString(), day));
      EXPECT_EQ(h.controls.listCount("cmbLuna"), 12);
      EXPECT_EQ(h.controls.text("cmbLuna"), shown);
      EXPECT_EQ(h.controls.focused(), "cmbLuna");
      EXPECT_TRUE(h.services.messages.isEmpty());
    }
  }
}

TEST(PayrollMonthWindow, KeysAndButtonsActAsInEveryReportWindow) {
  const QList<KeyCase> keys = {
      {"cmbLuna", key::Esc, {}, true, {}, true},
      {"Raport", key::Esc, {}, true, {}, true},
      {"cmbVizual", key::Esc, {}, true, {}, true},
      {"cmdExit", key::Esc, {}, true, {}, true},
      {"cmdExit", key::Left, "cmbVizual"},
      {"Raport", key::Tab, "cmbVizual"},
      {"cmbVizual", key::Tab, "cmdExit"},
      {"cmbLuna", key::Enter, "Raport"},
  };
  for (const WindowDescriptor* d : kBoth) {
    SCOPED_TRACE(d->designCaption.toStdString());
    checkKeys(*d, QString(), keys);
    // The view button hides the panel over the viewer, the exit button closes the window.
    Harness h(*d);
    ASSERT_TRUE(h.load(QString()));
    h.fc.click("cmbVizual");
    EXPECT_FALSE(h.controls.visible("frmEnable"));
    h.fc.click("cmdViz");
    EXPECT_TRUE(h.controls.visible("frmEnable"));
    EXPECT_EQ(h.controls.focused(), "cmbLuna");
    h.fc.click("cmdExit");
    EXPECT_TRUE(h.services.closed);
  }
}

TEST(PayrollMonthWindow, ARunSendsTheMonthByNameOrNumberAndTitlesItWithTheFinancialYear) {
  {
    Harness h(dependants::tables().descriptor);
    h.services.year = 2031;  // the year of An, not of the working date
    h.services.answer = [](const Statement&) { return rows({{"DenumireS", "Societate"}, {"Brutăria D'Angelo SRL", "BDA"}}); };
    ASSERT_TRUE(h.load(QString(), QDate(2026, 3, 15)));
    h.fc.click("Raport");
    ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages.last().prompt.toStdString());
    const RunPlan& p = h.services.shown.last();
    EXPECT_EQ(p.statement.params, QVariantList{"Martie"});
    EXPECT_TRUE(p.exportButton);
    EXPECT_EQ(p.texts, (QList<QPair<QString, QString>>{
                           {"Titlu", "Lista Nominala Persoane Asigurate si Coasigurate (cf. O UG 150/2002) pe Luna - Martie, 2031"}}));
    ASSERT_EQ(p.unbound.size(), 1);
    EXPECT_EQ(p.unbound[0].second.toString(), "Brutăria D'Angelo SRL");
  }
  {
    Harness h(levybook::tables().descriptor);
    h.services.year = 2031;
    h.services.answer = [](const Statement&) { return rows({{"DenumireS", "Societate"}, {"Demo", "Demo"}}); };
    ASSERT_TRUE(h.load(QString(), QDate(2026, 11, 2)));
    h.fc.click("Raport");
    ASSERT_EQ(h.services.shown.size(), 1);
    const RunPlan& p = h.services.shown.last();
    EXPECT_EQ(p.statement.params, QVariantList{11});
    EXPECT_EQ(p.texts.value(0).second, "Grila de Impozitare Luna - Noiembrie, 2031");
  }
}
