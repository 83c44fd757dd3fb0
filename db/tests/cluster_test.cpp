// The project's private cluster (scripts/db): the user's books are kept with PostgreSQL's safe
// durability settings; only a test cluster turns them off, and a cluster that once held the user's
// work never becomes a test cluster again.
#include "platform/testing/cluster.h"

#include <QFile>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// "fsync synchronous_commit full_page_writes" as the running server has them.
QString durability(const testing_db::OwnCluster& cluster) {
  PGconn* c = PQconnectdb(cluster.adminConnectionString().toUtf8().constData());
  PGresult* r = PQexec(c, "SELECT current_setting('fsync') || ' ' || current_setting('synchronous_commit') || ' ' || "
                          "current_setting('full_page_writes')");
  const QString v = PQresultStatus(r) == PGRES_TUPLES_OK ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                                                         : QString::fromUtf8(PQerrorMessage(c));
  PQclear(r);
  PQfinish(c);
  return v;
}

const QString kSafe = "on on on";
const QString kFast = "off off off";

TEST(DbCluster, OnlyATestClusterTurnsTheDurabilitySettingsOff) {
  testing_db::OwnCluster test(testing_db::OwnCluster::Test);
  ASSERT_TRUE(test.ok()) << test.output().toStdString();
  EXPECT_EQ(durability(test), kFast);
  ASSERT_EQ(test.db({"status"}), 0);
  EXPECT_TRUE(test.output().contains("cluster de test")) << test.output().toStdString();
  EXPECT_TRUE(test.output().contains("fsync=off")) << test.output().toStdString();

  // Started for the program (scripts/run), it becomes a working cluster at once, for good.
  ASSERT_EQ(test.db({"start"}), 0) << test.output().toStdString();
  EXPECT_EQ(durability(test), kSafe);
  ASSERT_EQ(test.db({"start", "--test"}), 0);
  EXPECT_TRUE(test.output().contains("pastreaza setarile sigure")) << test.output().toStdString();
  EXPECT_EQ(durability(test), kSafe);
  ASSERT_EQ(test.db({"status"}), 0);
  EXPECT_TRUE(test.output().contains("cluster de lucru")) << test.output().toStdString();
  EXPECT_TRUE(test.output().contains("fsync=on synchronous_commit=on full_page_writes=on")) << test.output().toStdString();
}

TEST(DbCluster, AClusterMadeWithTheSettingsOffInItsConfigurationIsMendedWhenStarted) {
  testing_db::OwnCluster working(testing_db::OwnCluster::Working);
  ASSERT_TRUE(working.ok()) << working.output().toStdString();
  EXPECT_EQ(durability(working), kSafe);

  // As earlier versions left it: the three settings in postgresql.conf, no kind written.
  const QString cluster = working.dataFolder() + "/cluster";
  QFile conf(cluster + "/postgresql.conf");
  ASSERT_TRUE(conf.open(QIODevice::Append));
  conf.write("fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n");
  conf.close();
  QFile::remove(cluster + "/catastif-tip");
  ASSERT_EQ(working.db({"stop"}), 0);
  ASSERT_EQ(working.db({"start"}), 0) << working.output().toStdString();
  EXPECT_EQ(durability(working), kSafe);
}

}  // namespace
