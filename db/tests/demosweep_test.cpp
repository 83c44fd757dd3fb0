// The demo company at another seed and scale than the one the other tests read (CATASTIF_DEMO_SWEEP="scale seed",
// set by CMakeLists.txt for each pair of its table): generated whole, each month's notes written and the
// generator's own checks passed (the stock accounts equal the stock balance), and the year's books balanced.
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

TEST(DemoSweep, TheDemoOfThePairGeneratesAndItsBooksBalance) {
  const QStringList pair = qEnvironmentVariable("CATASTIF_DEMO_SWEEP", QStringLiteral("2 11")).split(u' ', Qt::SkipEmptyParts);
  ASSERT_EQ(pair.size(), 2) << "CATASTIF_DEMO_SWEEP=\"scala samanta\"";
  const double scale = pair[0].toDouble();
  const qint64 seed = pair[1].toLongLong();
  const int year = QDate::currentDate().year();
  QElapsedTimer took;
  took.start();
  dbtool::Tool tool(testing_db::connectionString());
  ASSERT_TRUE(tool.demo(scale, seed, true, year)) << "scale " << scale << " seed " << seed;
  RecordProperty("seconds", static_cast<int>(took.elapsed() / 1000));

  ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), year));
  // every note of the year balanced, and the ledger with them
  EXPECT_EQ(c->Execute("SELECT COUNT(*) FROM (SELECT l.Document FROM zContaLinii_I l GROUP BY l.Document "
                       "HAVING ROUND(SUM(l.Debit) - SUM(l.Credit), 2) <> 0) x")
                ->fields()[0]
                .toInt(),
            0);
  EXPECT_GT(c->Execute("SELECT COUNT(*) FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari'")->fields()[0].toInt(), 0);
}
