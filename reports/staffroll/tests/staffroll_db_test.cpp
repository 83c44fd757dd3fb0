// The staff list on the demo company, whose staff holds untidy rows (hired in 1985, born in 1938, no birth
// date, no contract date, names with diacritics): listed by default, left out once their range is changed;
// grouped by hire date in date order; a preselected code run at once, again on a second call.
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/staffroll/window.h"

#include <gtest/gtest.h>

namespace {

const int kYear = QDate::currentDate().year();

ado::Connection* demo() {
  static ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), kYear));
  return c;
}

staffroll::RptStoc* open(const QString& code = {}) {
  QObject* entry = com::createObject("StaffRoll.clsStaffRoll");
  QVariantList args{QVariant::fromValue(demo()), QDateTime(QDate(kYear, 3, 15), QTime()), QStringLiteral("SC DEMO"), 1};
  if (!code.isEmpty()) args << code;
  com::invoke(entry, "Apel", args);
  delete entry;
  return frame::testkit::openedWindow<staffroll::RptStoc>();
}

QString run(staffroll::RptStoc* w) {
  w->as<forms::CommandButton>("Raport")->click();
  if (!frame::testkit::waitIdle(w)) return "no end";
  return frame::testkit::allPages(w);
}

}  // namespace

TEST(StaffRollDb, TheUntidyRowsAreListedByDefaultAndLeftOutOnceTheirRangeChanges) {
  outside::FakeMessages messages;
  auto* w = open();
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Rapoarte Salarii - Lista salariati");
  EXPECT_EQ(w->controls().date("DeLaData"), QDate(1985, 9, 2));
  EXPECT_EQ(w->controls().date("DataNDela"), QDate(1938, 3, 29));

  QString page = run(w);
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  for (const QString& shown : {QString("Țăndărică-Bâlă Ștefan-Cătălin"), QString("29/03/1938"), QString("Mânăstireanu Ioana-Îngrid"),
                               QString("02/09/1985"), QString("Rusu Mihai"), QString("Numar salariati:"), QString("18")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();

  // The birth range moved: the one born in 1938 and the one without a birth date drop out.
  w->controls().setVisible("frmEnable", true);
  w->controls().setDate("DataNDela", QDate(1950, 1, 1));
  page = run(w);
  EXPECT_FALSE(page.contains("Țăndărică-Bâlă")) << page.toStdString();
  EXPECT_FALSE(page.contains("Mânăstireanu")) << page.toStdString();
  EXPECT_TRUE(page.contains("Rusu Mihai"));
  EXPECT_TRUE(page.contains("16"));

  // Grouped by hire date: the groups in date order (1985 first), not in the order of their text.
  w->controls().setDate("DataNDela", w->controller().value("loaded.DataNDela").toDate());
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(8);
  page = run(w);
  const int first = page.indexOf("1985"), later = page.indexOf(QString::number(kYear - 1));
  EXPECT_GE(first, 0) << page.toStdString();
  EXPECT_TRUE(later < 0 || first < later) << page.toStdString();
}

TEST(StaffRollDb, APreselectedCodeRunsAtOnceAlsoOnASecondCall) {
  outside::FakeMessages messages;
  auto* w = open("0004");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->controls().text("txtcod"), "0004");
  EXPECT_FALSE(w->controls().dataChanged("txtcod"));
  EXPECT_FALSE(w->controls().visible("frmEnable"));
  QString page = frame::testkit::allPages(w);
  EXPECT_TRUE(page.contains("Țăndărică-Bâlă Ștefan-Cătălin")) << page.toStdString();
  EXPECT_FALSE(page.contains("Rusu")) << page.toStdString();

  // A second call on the open window: the same window, another employee.
  auto* again = open("0013");
  EXPECT_EQ(again, w);
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  page = frame::testkit::allPages(w);
  EXPECT_TRUE(page.contains("Rusu Mihai")) << page.toStdString();
  EXPECT_FALSE(page.contains("Țăndărică-Bâlă")) << page.toStdString();
}
