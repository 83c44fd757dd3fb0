// A session the server lost (it restarted, or ended the connection): outside a transaction the next
// action opens it again as it was; inside one the user learns that the work was not saved.
#include "adofixture.h"

#include "platform/testing/cluster.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace adotest;
using ado::Error;
namespace err = ado::err;

namespace {

void restart(testing_db::OwnCluster& cluster) {
  ASSERT_EQ(cluster.db({"stop"}), 0) << cluster.output().toStdString();
  ASSERT_EQ(cluster.db({"start", "--test"}), 0) << cluster.output().toStdString();
}

// One server for the suite, which its tests restart.
struct AdoSessionLoss : ::testing::Test {
  static void SetUpTestSuite() { own = new testing_db::OwnCluster; }
  static void TearDownTestSuite() {
    delete own;
    own = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(own->ok()) << own->output().toStdString();
    ASSERT_EQ(own->db({"start", "--test"}), 0) << own->output().toStdString();  // a test may leave it stopped
  }
  static inline testing_db::OwnCluster* own = nullptr;
  testing_db::OwnCluster& cluster = *own;
};

}  // namespace

TEST_F(AdoSessionLoss, AServerRestartIsSurvivedByTheNextActionOutsideATransaction) {
  ado::Connection c;
  c.Open(cluster.adminConnectionString());
  sql(&c, "CREATE SCHEMA firma_2026; CREATE TABLE firma_2026.facturi (nr int PRIMARY KEY, suma numeric(18,2), "
          "data timestamp); INSERT INTO firma_2026.facturi VALUES (1, -120.50, '2026-03-02 09:15')");
  c.SetCompany("firma_2026");
  c.CommandTimeout = 7;

  restart(cluster);
  EXPECT_EQ(c.State(), ado::adStateClosed);  // not reported open while it is gone

  // The company's tables, the dates and the time limit are as they were before the restart.
  ado::Recordset rs;
  rs.Open("SELECT Suma, Data, current_setting('statement_timeout') AS limita FROM Facturi WHERE Nr = ?", &c,
          ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText, {1});
  EXPECT_DOUBLE_EQ(rs["Suma"].toDouble(), -120.5);
  EXPECT_EQ(rs["Data"].Value().toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 15)));
  EXPECT_EQ(rs["limita"].toString(), "7s");
  EXPECT_EQ(c.State(), ado::adStateOpen);

  // A command after the next restart, and a transaction begun on a lost session, work as well.
  restart(cluster);
  ado::Command cmd;
  cmd.ActiveConnection = &c;
  cmd.CommandText = "INSERT INTO Facturi (Nr, Suma) VALUES (?, ?)";
  cmd.Append(cmd.CreateParameter("@Nr", ado::adInteger, ado::adParamInput, 0, 2));
  cmd.Append(cmd.CreateParameter("@Suma", ado::adCurrency, ado::adParamInput, 0, 80.25));
  cmd.Execute();
  restart(cluster);
  c.BeginTrans();
  c.Execute("INSERT INTO Facturi (Nr, Suma) VALUES (3, 5)");
  c.CommitTrans();
  EXPECT_EQ(c.Execute("SELECT count(*) AS n, sum(Suma) AS s FROM Facturi")->fields()["s"].toDouble(), -35.25);

  // A server that does not come back: a Romanian message, and the connection is not open.
  ASSERT_EQ(cluster.db({"stop"}), 0);
  const Error gone = expectError(err::ProviderError, [&] { c.Execute("SELECT 1"); });
  EXPECT_TRUE(gone.Description.startsWith("Legatura cu serverul de baze de date s-a intrerupt")) << gone.Description.toStdString();
  EXPECT_EQ(c.State(), ado::adStateClosed);
}

TEST_F(AdoSessionLoss, WorkOfATransactionCutByTheLossIsReportedNotSaved) {
  ado::Connection c;
  c.Open(cluster.adminConnectionString());
  sql(&c, "CREATE SCHEMA alta_2026; CREATE TABLE alta_2026.plati (nr int PRIMARY KEY, suma numeric(18,2))");
  c.SetCompany("alta_2026");

  struct Case {
    const char* step;  // what the user does after the restart
    std::function<void()> run;
  };
  const QList<Case> cases = {
      {"statement", [&] { c.Execute("INSERT INTO Plati VALUES (?, ?)", {2, 10}); }},
      {"commit", [&] { c.CommitTrans(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.step);
    c.BeginTrans();
    c.Execute("INSERT INTO Plati VALUES (?, ?)", {1, 99.99});
    restart(cluster);
    const Error e = expectError(err::ProviderError, [&] { k.run(); });
    EXPECT_TRUE(e.Description.contains("nu a fost salvat")) << e.Description.toStdString();
    EXPECT_EQ(c.TransactionLevel(), 0);
    // The next action works, and nothing of the transaction is there.
    EXPECT_EQ(c.Execute("SELECT count(*) AS n FROM Plati")->fields()["n"].toInt(), 0);
  }
  // Rolling back a transaction the server already threw away is no error.
  c.BeginTrans();
  c.Execute("INSERT INTO Plati VALUES (?, ?)", {1, 1});
  restart(cluster);
  c.RollbackTrans();
  EXPECT_EQ(c.Execute("SELECT count(*) AS n FROM Plati")->fields()["n"].toInt(), 0);
}

// The server ends the session while a statement runs, before the answer reaches the program. Another
// session ends it at a chosen moment: while the statement sleeps, or right after its commit, while the
// committed transaction waits for a standby that does not exist (synchronous replication to "nimeni").
// A statement that only reads is sent once more; one that may have written never is: the user learns
// that its fate is unknown, and what was committed is there once.
TEST_F(AdoSessionLoss, AStatementCutOffBeforeItsAnswerIsSentAgainOnlyWhenItOnlyReads) {
  ado::Connection admin;
  admin.Open(cluster.adminConnectionString());
  sql(&admin, "CREATE SCHEMA IF NOT EXISTS casa_2026; "
              "CREATE TABLE IF NOT EXISTS casa_2026.incasari (nr int, suma numeric(18,2)); "
              "CREATE OR REPLACE FUNCTION casa_2026.scrie_si_asteapta() RETURNS int LANGUAGE plpgsql AS $$ "
              "BEGIN INSERT INTO casa_2026.incasari VALUES (9, 1); PERFORM pg_sleep(30); RETURN 1; END $$");
  sql(&admin, "ALTER SYSTEM SET synchronous_standby_names = 'nimeni'");
  sql(&admin, "ALTER SYSTEM SET synchronous_commit = 'local'");
  sql(&admin, "SELECT pg_reload_conf()");
  struct Undo {
    ado::Connection& c;
    ~Undo() {
      sql(&c, "ALTER SYSTEM RESET synchronous_standby_names");
      sql(&c, "ALTER SYSTEM RESET synchronous_commit");
      sql(&c, "SELECT pg_reload_conf()");
    }
  } undo{admin};

  const struct {
    const char* statement;
    const char* waitEvent;  // where the statement is when its session is ended
    bool sentAgain;
    int rows;  // in Incasari afterwards
  } cases[] = {
      {"INSERT INTO Incasari (Nr, Suma) VALUES (1, 250.75)", "SyncRep", false, 1},  // committed, not answered
      {"SELECT n FROM (SELECT count(*) AS n FROM Incasari) AS x WHERE pg_sleep(1.5) IS NOT NULL", "PgSleep", true, 0},
      {"SELECT scrie_si_asteapta() AS n", "PgSleep", false, 0},  // reads in form, writes inside
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.statement);
    sql(&admin, "TRUNCATE casa_2026.incasari");
    ado::Connection c;
    // This session waits for the standby at its commits; the admin's does not.
    c.Open(cluster.adminConnectionString() + " application_name=taiata options='-c synchronous_commit=on'");
    c.SetCompany("casa_2026");
    const int pid = PQbackendPID(c.raw());
    // Ends the session when it is seen waiting there; a statement that is not to be sent again is cut
    // off again for two more seconds, should it be sent all the same.
    std::thread ender([&] {
      PGconn* b = PQconnectdb(cluster.adminConnectionString().toUtf8().constData());
      const QByteArray wait = QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                             "application_name = 'taiata' AND wait_event = '%1'")
                                  .arg(QLatin1String(k.waitEvent))
                                  .toUtf8();
      int ended = 0;
      for (int i = 0; i < 3000 && (ended == 0 || (!k.sentAgain && i < 200 + ended)); ++i) {
        PGresult* r = PQexec(b, wait.constData());
        if (PQntuples(r) > 0 && ended == 0) ended = i + 1;
        PQclear(r);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      PQfinish(b);
    });
    if (k.sentAgain) {
      EXPECT_EQ(c.Execute(k.statement)->fields()["n"].toInt(), 0);
      EXPECT_NE(PQbackendPID(c.raw()), pid);  // answered on a new session, on the company's tables
    } else {
      const Error e = expectError(err::ProviderError, [&] { c.Execute(k.statement); });
      EXPECT_EQ(e.SqlState, "08007");
      EXPECT_TRUE(e.Description.contains("nu se stie daca operatia a fost facuta")) << e.Description.toStdString();
      EXPECT_TRUE(e.Description.contains("verificati daca modificarea apare")) << e.Description.toStdString();
    }
    ender.join();
    EXPECT_EQ(scalar(&admin, "SELECT count(*) FROM casa_2026.incasari").toInt(), k.rows);
    EXPECT_EQ(c.Execute("SELECT count(*) AS n FROM Incasari")->fields()["n"].toInt(), k.rows);  // and it goes on
  }
}

// The session ended inside a transaction (here the statement ends its own session the first time it runs).
TEST(AdoSessionEnded, AStatementCutOffInsideATransactionLosesTheTransaction) {
  connection();  // the tests' schema
  ado::Connection c;
  c.Open(testing_db::connectionString());
  c.SetCompany("adotest");
  sql(&c, "CREATE SEQUENCE IF NOT EXISTS adotest.runde; "
          "CREATE OR REPLACE FUNCTION adotest.taie_o_data() RETURNS int LANGUAGE plpgsql AS $$ "
          "BEGIN IF nextval('adotest.runde') % 2 = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
          "PERFORM pg_sleep(5); END IF; RETURN 7; END $$");

  // Inside a transaction it is not sent again: the work before it is lost, and the user told so.
  c.BeginTrans();
  c.Execute("UPDATE produse SET Pret = Pret + 1 WHERE id = 1");
  const Error e = expectError(err::ProviderError, [&] { c.Execute("SELECT taie_o_data()"); });
  EXPECT_TRUE(e.Description.contains("nu a fost salvat")) << e.Description.toStdString();
  EXPECT_EQ(c.TransactionLevel(), 0);
  EXPECT_EQ(c.Execute("SELECT Pret FROM produse WHERE id = 1")->fields()[0].toDouble(), 12.5);
}
