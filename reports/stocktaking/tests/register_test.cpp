// The inventory register on the stock fixture, made untidy here: counts of two depots, two on one day
// at different hours across a month's end, numbered out of date order, with shortages and surpluses in
// bani. A table of (grouping, totals, sort, depots) gives the rows, their order, the report object and
// its captions; the host's menu row opens the window, which shows and exports the register.
#include "db/tests/stockfixture.h"
#include "host/testkit/menu.h"
#include "platform/ado/ado.h"
#include "platform/forms/buttons.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/plans.h"
#include "reports/frame/testkit/print.h"
#include "reports/stocktaking/query.h"
#include "reports/stocktaking/rptstoc.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using frame::docs::DocumentFilters;
using stockfixture::at;
using stockfixture::day;
using stockfixture::shortDate;

const QString kCentral = QStringLiteral("Depozitul central Ştefăneşti");
const QString kShop = QStringLiteral("Magazinul Ţăndărei - str. Gării");


ado::Connection* db() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = stockfixture::connection();
  testing_db::insertRows(c, "CapInventar", {"IdInventar", "Data Inventar", "Depozit", "Denumire Depozit", "Total Stoc",
                                            "Diferente Plus", "Diferente Minus", "Comisie Inventariere"},
                         {{11, at(2, 1, 9), 1, kCentral, 16000, 12, 0, "Popescu Ion, Ionescu Maria"},
                          {12, at(1, 31, 18, 30), 2, kShop, 4200, 0, 310.8, "Pîrvu Ştefan"},
                          {13, at(1, 31, 17), 1, kCentral, 15230.45, 120.5, 35.25, "Popescu Ion, Ionescu Maria"},
                          {14, at(2, 28, 12), 2, kShop, 3900.5, 5.5, 0, "Pîrvu Ştefan"}});
  return c;
}

}  // namespace

TEST(StocktakingRegister, GroupingsTotalsSortsAndDepotsGiveTheirRowsAndCaptions) {
  db();
  struct Case {
    QString criterion;
    bool totals;
    QString sort;
    QList<int> depots;
    QStringList columns;
    QString rows, report, text2, text10;
  };
  const QStringList sums = {"Criteriu", "TotalStoc", "Plus", "Minus"};
  const QStringList lines = {"Criteriu", "NumarDoc", "Criteriu2", "TotalStoc", "Plus", "Minus"};
  const QList<Case> cases = {
      {"Depozit", true, {}, {}, sums, kCentral + " 31230.45 132.5 35.25 | " + kShop + " 8100.5 5.5 310.8", "CRRaportInventar",
       "Denumire Depozit", "<none>"},
      // One row a calendar day, 31/01 before 01/02.
      {"Zi", true, {}, {}, sums, shortDate(1, 31) + " 19430.45 120.5 346.05 | " + shortDate(2, 1) + " 16000 12 0 | " + shortDate(2, 28) + " 3900.5 5.5 0",
       "CRRaportInventar", "Ziua", "<none>"},
      {"Depozit", true, {}, {2}, sums, kShop + " 8100.5 5.5 310.8", "CRRaportInventar", "Denumire Depozit", "<none>"},
      // Detailed by depot: the number alone orders the rows; by date, the count's hour too.
      {"Depozit", false, "Numar document", {}, lines,
       kCentral + " 11 " + shortDate(2, 1) + " 16000 12 0 | " + kShop + " 12 " + shortDate(1, 31) + " 4200 0 310.8 | " + kCentral + " 13 " +
           shortDate(1, 31) + " 15230.45 120.5 35.25 | " + kShop + " 14 " + shortDate(2, 28) + " 3900.5 5.5 0",
       "CRRaportInventarDet", "Denumire Depozit:", "Data"},
      {"Depozit", false, "Data inventar", {}, {"NumarDoc"}, "13 | 12 | 11 | 14", "CRRaportInventarDet", "Denumire Depozit:", "Data"},
      // Detailed by day: the day first, then the number.
      {"Zi", false, "Numar document", {}, {"Criteriu", "NumarDoc", "Criteriu2"},
       shortDate(1, 31) + " 12 2 | " + shortDate(1, 31) + " 13 1 | " + shortDate(2, 1) + " 11 1 | " + shortDate(2, 28) + " 14 2", "CRRaportInventarDet", "Ziua:",
       "Depozit"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE((k.criterion + (k.totals ? " totale " : " detaliat ") + k.sort).toStdString());
    DocumentFilters f;
    f.from = day(1, 1);
    f.to = day(2, 28);
    f.criterion = k.criterion;
    f.totals = k.totals;
    f.sort = k.sort;
    f.depots = k.depots;
    const frame::RunPlan p = stocktaking::runPlan(f);
    EXPECT_EQ(frame::testkit::statementRows(db(), p.statement, k.columns), k.rows);
    EXPECT_EQ(p.reportObject, k.report);
    EXPECT_EQ(frame::testkit::planText(p, "Text2"), k.text2);
    EXPECT_EQ(frame::testkit::planText(p, "Text10"), k.text10);
    EXPECT_EQ(frame::testkit::planText(p, "Perioada"), "= 01/01/" + QString::number(stockfixture::year()) + " - 28/02/" +
                                         QString::number(stockfixture::year()) + " =");
  }
}

TEST(StocktakingRegister, TheMenuRowOpensTheWindowThatShowsAndExportsTheRegister) {
  outside::FakeMessages messages;
  host::Session session;
  session.company.societate = stockfixture::kCompany;
  session.company.id = stockfixture::companyId();
  session.workingDate = day(2, 28);
  session.connection = db();
  stocktaking::RptStoc* w = host::testkit::openFromMenu<stocktaking::RptStoc>(session, QStringLiteral("Inventar"));
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Inventar");
  ASSERT_TRUE(frame::testkit::runWithTotals(w, true));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRRaportInventar");
  const QString pdf = frame::testkit::pdfText(w);
  for (const QString& shown : {QString("RAPORT INVENTARE"), QString("Denumire Depozit"), QString("31.230,45"), QString("310,80"),
                               QString("39.330,95")})
    EXPECT_TRUE(pdf.contains(shown)) << shown.toStdString() << "\n" << pdf.toStdString();
}
