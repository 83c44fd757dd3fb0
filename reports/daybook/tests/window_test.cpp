// The journal register's window: its keyboard table, its pickers held to the financial year, and a
// run that shows only the hourglass.
#include "reports/daybook/window.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {
const WindowDescriptor& D() { return daybook::windowDescriptor(); }
}  // namespace

TEST(DaybookWindow, KeyboardTableOfTheJournalRegister) {
  checkKeys(D(), {},
            {
                {"Deladata", key::Tab, "Ladata"},
                {"Ladata", key::Enter, "Raport"},
                {"Ladata", key::Esc, {}, true, {}, true},
                {"Raport", key::Left, "Ladata"},
                {"Raport", key::Tab, {}, true},
                {"Raport", key::Esc, {}, true, {}, true},
                {"chk8", key::Right, "cmdExit"},
                {"chk8", key::Up, "Ladata"},
                {"chk8", key::Space, {}, false},
                {"chk8", key::Esc, {}, true, {}, true},
                {"cmdExit", key::Left, "chk8"},
                {"cmdExit", key::Up, "Ladata"},
                {"cmdExit", key::Down, {}, true},
            });
}

TEST(DaybookWindow, EnterOnTheRunButtonRunsTheRegisterOnce) {
  Harness h(D());
  h.load({}, QDate(2026, 12, 31), "SC REGISTRU ȘI JURNAL SRL");
  EXPECT_EQ(h.fc.caption(), "Registrul Jurnal");
  EXPECT_EQ(h.controls.date("Deladata"), QDate(2026, 1, 1));
  EXPECT_EQ(h.controls.date("Ladata"), QDate(2026, 12, 31));
  EXPECT_EQ(h.controls.at("Ladata").maxDate, QDate(2026, 12, 31));
  h.controls.setValue("chk8", 1);
  h.controls.setFocus("Raport");
  EXPECT_EQ(h.keyDown("Raport", key::Enter), 0);
  ASSERT_EQ(h.services.shown.size(), 1);
  const RunPlan& p = h.services.shown.first();
  EXPECT_EQ(p.statement.params, (QVariantList{"2026-01-01", "2026-12-31", ","}));
  EXPECT_TRUE(p.texts.contains(qMakePair(QString("Societate"), QString("SC REGISTRU ȘI JURNAL SRL"))));
  // Only the hourglass: the filters stay enabled, no banner.
  EXPECT_TRUE(h.controls.hourglass());
  EXPECT_TRUE(h.controls.enabled("frmEnable"));
  EXPECT_TRUE(h.controls.enabled("Raport"));
  EXPECT_FALSE(h.controls.visible("fraMesaj"));
  // The printer set-up waits for the viewer's end of work.
  EXPECT_FALSE(h.controls.enabled("Command1"));
  h.fc.loadingFinished();
  EXPECT_TRUE(h.controls.enabled("Command1"));
  EXPECT_FALSE(h.controls.hourglass());
}

TEST(DaybookWindow, AWorkingDateOutsideTheYearOpensBothDatesOnTheFirstOfJanuary) {
  Harness h(D());
  h.load({}, QDate(2027, 1, 15));
  EXPECT_EQ(h.controls.date("Deladata"), QDate(2026, 1, 1));
  EXPECT_EQ(h.controls.date("Ladata"), QDate(2026, 1, 1));
}
