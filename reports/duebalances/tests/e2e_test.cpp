// The due balances component created by its ProgID as the ageing report creates it, with a client's
// code, on the settlement report's fixture company with an export in USD besides: the report at once,
// in each currency, the oldest invoice first, the documents open on the working date and the days left
// from it, every amount with its bani, the lei's as the USD's; the print reads well
// with the longest client name.
#include "fixture.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/testing/testdb.h"
#include "reports/duebalances/rptstoc.h"
#include "reports/duebalances/run.h"
#include "reports/frame/testkit/e2e.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace frame::testkit;

// The days left to a payment belong to what is owed: counted from the working date to the payment date
// for an invoice's rest; a credit (the advance CH 11's -100) has none.
TEST(DueBalancesStatement, ACreditHasNoDaysLeft) {
  duebalances::Due d;
  d.workingDate = QDate(2026, 3, 31);
  const std::optional<frame::Statement> st = duebalances::dueStatement(d);
  ASSERT_TRUE(st);
  const ado::RecordsetPtr rs = settlement_fixture::connection()->Execute(st->text, st->params);
  int credits = 0, owed = 0;
  for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
    ado::Recordset& x = *rs;
    SCOPED_TRACE(x["Document"].toString().toStdString());
    if (x["RESTPLATA"].toDouble() < 0) {
      ++credits;
      EXPECT_TRUE(x["ZileRamase"].Value().isNull());
    } else {
      ++owed;
      EXPECT_EQ(x["ZileRamase"].toInt(), d.workingDate.daysTo(x["dataplatii"].Value().toDate()));
    }
  }
  EXPECT_GT(credits, 0);
  EXPECT_GT(owed, 0);
}

TEST(DueBalancesEndToEnd, OpenedForAClientRunsAtOnce) {
  outside::FakeMessages messages;
  ado::Connection* c = settlement_fixture::connection();
  testing_db::insertRows(c, "CapDocIntE",
                         {"Document", "EC", "Data Documentului", "Furnizor", "Tip Valuta", "Curs Valutar", "Valoare Neta", "Valoare TVA"},
                         {{"EXP 7", 77, QDateTime(QDate(2026, 3, 30), QTime(15, 45)), settlement_fixture::kClient, "USD", 4.6,
                           1152.30, 0}});
  QObject* o = com::createObject(QStringLiteral("DueBalances.clsExpirareSoldurisql"));
  ASSERT_NE(o, nullptr);
  com::invoke(o, "Incarca",
              {QStringLiteral("Clienti"), QVariant::fromValue(c), QDateTime(QDate(2026, 3, 31), QTime()),
               QStringLiteral("Sit_2026.dbo."), QString::fromUtf8(settlement_fixture::kClient)});
  duebalances::RptStoc* w = openedWindow<duebalances::RptStoc>();
  ASSERT_NE(w, nullptr);
  const Closing closing{w};
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->Caption(), "CLIENTI: Expirare Solduri");
  const QString page = allPages(w);
  // The working date and the side as plain text; the documents open on the working date, 31 March: the
  // export in EUR is paid on 10 April, after it.
  for (const QString& shown : QStringList{"Solduri in RON", "Solduri in USD", "Solduri in EUR", "31/03/2026", "CLIENT",
                                          "F 101 02/03/2026 01/04/2026 1 521,00", "CH 11", "-100,00", "454,00", "EXP 7", "250,50",
                                          "4,6000", "1.152,30", "EXP 1", "1.000,00"})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  for (const QString& absent : QStringList{"'31/03/2026'", "'CLIENT'"})
    EXPECT_FALSE(page.contains(absent)) << absent.toStdString() << "\n" << page.toStdString();
  // Settled by the working date: the other client's invoice.
  EXPECT_FALSE(page.contains("F 201")) << page.toStdString();
  // by their days: CH 11 of 25 February, F 103 of 26 February, F 101 of 2 March
  EXPECT_LT(page.indexOf("CH 11"), page.indexOf("F 103"));
  EXPECT_LT(page.indexOf("F 103"), page.indexOf("F 101"));
  const QString text = pdfText(w);
  EXPECT_TRUE(text.contains("Solduri in USD")) << text.toStdString();
}
