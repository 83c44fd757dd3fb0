// Connection: values to and from the server, parameters as data, transactions, errors.
#include "adofixture.h"

#include "platform/ado/trace.h"
#include "platform/ado/translator.h"

#include <QFile>
#include <QLocale>
#include <clocale>
#include <cstdio>
#include <functional>

using namespace adotest;
using ado::Error;
namespace err = ado::err;

namespace {

// Switches the process to Romanian number formats (decimal comma) for one test.
class RomanianLocale {
public:
  // The name is copied into a string because the buffer setlocale returns may be overwritten by
  // the next call, which follows at once.
  RomanianLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    // The first locale installed wins. The German and French ones stand in because they write a
    // decimal comma too; with none installed the C library's setting stays as it was, which
    // cLevel() reports.
    for (const char* name : {"ro_RO.UTF-8", "ro_RO.utf8", "ro_RO", "de_DE.UTF-8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_NUMERIC, name)) break;
  }
  // Runs also when an ASSERT leaves the test early, so the comma does not leak into later tests of
  // the process. Qt's default becomes the C locale, whatever it was before.
  ~RomanianLocale() {
    std::setlocale(LC_NUMERIC, saved_.c_str());
    QLocale::setDefault(QLocale::c());
  }
  bool cLevel() const {  // the C library itself writes a decimal comma
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    return QByteArray(buf) == "1,5";
  }
private:
  std::string saved_;
};

}  // namespace

TEST(AdoConnection, ValuesRoundTripThroughATableUnderADecimalCommaLocale) {
  ado::Connection* c = connection();
  // The table may survive from an earlier run, so it is emptied; otherwise ids 1 to 5 would
  // collide with the old rows.
  sql(c, "CREATE TABLE IF NOT EXISTS adotest.valori (id int PRIMARY KEY, t compat.varchar_50, n numeric(18,4), "
         "f double precision, d timestamp, b smallint, big bigint, bin bytea); TRUNCATE adotest.valori");
  RomanianLocale ro;
  ASSERT_EQ(QLocale().toString(1.5), "1,5");
  // Without such a locale the test still runs, but then covers only code that formats through Qt.
  if (!ro.cLevel()) std::fprintf(stderr, "note: no decimal-comma C locale installed; Qt's default locale is Romanian\n");

  const QDateTime when(QDate(2026, 3, 31), QTime(23, 59, 58, 123));
  // The length is given because the bytes hold a NUL, where a plain C string would end after "a".
  const QByteArray bytes("a\0b\xff'", 5);
  struct Case {
    const char* what;
    QVariant t, n, f, d, b, big, bin;
  };
  // The values are picked to show a loss: 9007199254740993 is 2^53 + 1, which a double would turn
  // into ...992, and -0.0001 is the smallest step of numeric(18,4). An invalid QVariant means
  // NULL.
  const Case cases[] = {
      {"ordinary", QString("Masa rotunda"), 1234.5678, 0.1, when, true, Q_INT64_C(9007199254740993), bytes},
      {"nulls", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
      {"empty text is not NULL", QString(""), -0.0001, -1e10, QDate(2026, 1, 1), false, qlonglong(-1), QByteArray("")},
      {"quote", QString("O'Brien"), 5, 2.5f, QDateTime(QDate(1999, 12, 31), QTime(0, 0)), 1, 0, QByteArray("x")},
      {"statement in the data", QString("'; DROP TABLE valori; --"), QString("12.5"), 3, when, 0, 7, QByteArray()},
  };
  int id = 0;
  for (const Case& k : cases) {
    c->Execute("INSERT INTO valori (id, t, n, f, d, b, big, bin) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {++id, k.t, k.n, k.f, k.d, k.b, k.big, k.bin});
  }
  // Five rows also show that the quote and the DROP TABLE text were stored as data and not run.
  EXPECT_EQ(scalar(c, "SELECT count(*) FROM adotest.valori"), "5");  // the table is still there

  // The order by id matches the order of insertion, so the loop can walk rows and cases side by
  // side.
  ado::RecordsetPtr rs = c->Execute("SELECT t, n, f, d, b, big, bin FROM valori ORDER BY id");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_FALSE(rs->EOF_());
    auto value = [&](int col) { return (*rs)[col].Value(); };
    // Where NULL was sent the field must come back invalid; only otherwise does the column's own
    // check run, so the checks need not deal with NULL.
    auto nullOr = [&](int col, const QVariant& want, auto check) {
      if (!want.isValid()) EXPECT_FALSE(value(col).isValid()) << col;
      else check(value(col));
    };
    nullOr(0, k.t, [&](const QVariant& v) { EXPECT_EQ(v, k.t); });
    nullOr(1, k.n, [&](const QVariant& v) {
      // A numeric column is read as a double even when the value was sent as text, which is why
      // the last case is compared with 12.5.
      EXPECT_EQ(v.typeId(), QMetaType::Double);
      EXPECT_DOUBLE_EQ(v.toDouble(), k.n.typeId() == QMetaType::QString ? 12.5 : k.n.toDouble());
    });
    nullOr(2, k.f, [&](const QVariant& v) { EXPECT_DOUBLE_EQ(v.toDouble(), k.f.toDouble()); });
    nullOr(3, k.d, [&](const QVariant& v) {
      // A date without a time is stored in the timestamp column as midnight of that day.
      EXPECT_EQ(v.toDateTime(), k.d.typeId() == QMetaType::QDate ? QDateTime(k.d.toDate(), QTime(0, 0)) : k.d.toDateTime());
    });
    nullOr(4, k.b, [&](const QVariant& v) {
      EXPECT_EQ(v.typeId(), QMetaType::Int);  // bits come back as the schema's smallint
      EXPECT_EQ(v.toInt(), k.b.toInt());
    });
    nullOr(5, k.big, [&](const QVariant& v) { EXPECT_EQ(v, QVariant(k.big.toLongLong())); });
    nullOr(6, k.bin, [&](const QVariant& v) { EXPECT_EQ(v.toByteArray(), k.bin.toByteArray()); });
    rs->MoveNext();
  }
  // The server holds what was sent, not a locale's rendering of it.
  EXPECT_EQ(scalar(c, "SELECT n FROM adotest.valori WHERE id = 1"), "1234.5678");
  EXPECT_EQ(scalar(c, "SELECT t FROM adotest.valori WHERE id = 5"), "'; DROP TABLE valori; --");
  // Read as text by the server itself, so the milliseconds must have reached the table and not
  // just survived in the client.
  EXPECT_EQ(scalar(c, "SELECT d FROM adotest.valori WHERE id = 1"), "2026-03-31 23:59:58.123");

  // A value compared with a citext column keeps comparing without regard to case.
  EXPECT_EQ(c->Execute("SELECT id FROM produse WHERE denumire = ?", {QString("o'brien")})->RecordCount(), 1);
  EXPECT_EQ(c->Execute("SELECT id FROM produse WHERE \"cod produs\" LIKE ?", {QString("ab%")})->RecordCount(), 3);
}

TEST(AdoConnection, TransactionsCommitRollBackAndNest) {
  ado::Connection* c = connection();
  sql(c, "CREATE TABLE IF NOT EXISTS adotest.tranz (k int PRIMARY KEY); TRUNCATE adotest.tranz");
  // Reads on the same session past the data layer, with the keys sorted into one string; an empty
  // table gives an empty string rather than NULL.
  auto keys = [&] { return scalar(c, "SELECT coalesce(string_agg(k::text, ',' ORDER BY k), '') FROM adotest.tranz"); };
  const QString insert = "INSERT INTO tranz (k) VALUES (?)";

  c->BeginTrans();
  c->Execute(insert, {1});
  c->RollbackTrans();
  EXPECT_EQ(keys(), "");

  // Key 1 is written at level 1, key 2 at level 2 and key 3 at level 1 again. The rollback takes
  // back only key 2, and the one commit left ends the transaction with 1 and 3.
  c->BeginTrans();
  c->Execute(insert, {1});
  c->BeginTrans();
  EXPECT_EQ(c->TransactionLevel(), 2);
  c->Execute(insert, {2});
  c->RollbackTrans();  // the inner level only
  c->Execute(insert, {3});
  c->CommitTrans();
  EXPECT_EQ(c->TransactionLevel(), 0);
  EXPECT_EQ(keys(), "1,3");

  // A failing statement inside a transaction leaves the transaction usable, as on the original server.
  c->BeginTrans();
  // Key 1 was committed above, so this insert is a duplicate. Plain PostgreSQL would then refuse
  // every statement up to the rollback, key 4 included; the connection has to undo the failed
  // statement alone.
  expectError(err::IntegrityViolation, [&] { c->Execute(insert, {1}); });
  c->Execute(insert, {4});
  c->CommitTrans();
  EXPECT_EQ(keys(), "1,3,4");

  // The level is back to 0 here, so neither call has anything to end; both must report that rather
  // than do nothing.
  expectError(err::NoTransaction, [&] { c->CommitTrans(); });
  expectError(err::NoTransaction, [&] { c->RollbackTrans(); });

  // A transaction the server already gave up is never reported as committed.
  c->BeginTrans();
  c->Execute(insert, {5});
  // Sent straight through libpq, so the connection cannot undo the failed statement and the server
  // marks the whole transaction as failed.
  PQclear(PQexec(c->raw(), "SELECT 1/0"));
  // PostgreSQL answers COMMIT in a failed transaction with a rollback and no error, so a plain
  // COMMIT would look like success. The connection must raise 25P02 itself, return to level 0 and
  // leave key 5 unsaved.
  const Error e = expectError(err::SqlError, [&] { c->CommitTrans(); });
  EXPECT_EQ(e.SqlState, "25P02");
  EXPECT_EQ(c->TransactionLevel(), 0);
  EXPECT_EQ(keys(), "1,3,4");
}

TEST(AdoConnection, ErrorsCarryNumberServerMessageAndState) {
  ado::Connection* c = connection();
  struct Case {
    const char* sql;
    long number;
    const char* state;
  };
  // The state tells the failures apart more finely than the number: a duplicate key (23505) and a
  // failed check (23514) share IntegrityViolation.
  const Case cases[] = {
      {"SELECT 1 UNION SELECT 1, 2", err::SqlError, "42601"},
      {"SELECT 1/0", err::DataMismatch, "22012"},
      {"INSERT INTO produse (id, \"cod produs\") VALUES (1, 'dublura')", err::IntegrityViolation, "23505"},
      {"INSERT INTO produse (id, \"cod produs\") VALUES (99, 'prea lung pentru zece')", err::IntegrityViolation, "23514"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sql);
    const Error e = expectError(k.number, [&] { c->Execute(k.sql); });
    EXPECT_EQ(e.SqlState, k.state);
    EXPECT_FALSE(e.Description.isEmpty());
    // Still one entry on the fourth failure: each failing call replaces the errors of the one
    // before instead of adding to them.
    ASSERT_EQ(c->Errors().size(), 1);
    EXPECT_EQ(c->Errors()[0].SqlState, k.state);
  }
  // The server's own words never reach a window: the operation is named in Romanian and the kind of failure
  // told by its state; the words, with where in the caller's statement the fault is, are kept for the log.
  const Error server = expectError(err::DataMismatch, [&] { c->Execute("SELECT 1/0"); });
  EXPECT_EQ(server.Description,
            "Citirea datelor nu a reusit: impartire la zero (cod 22012). Textul serverului este in jurnalul de erori.");
  const QString unknown = "SELECT pret,   nu_exista FROM produse";
  const Error column = expectError(err::TranslateError, [&] { c->Execute(unknown); });
  EXPECT_EQ(column.SqlState, "42703");
  EXPECT_EQ(column.Description, "Citirea datelor nu a reusit: instructiunea nu se potriveste cu baza de date (cod 42703). "
                                "Textul serverului este in jurnalul de erori.");
  // Position 16 counts from 1 in the statement as the caller wrote it, with all three blanks after
  // the comma: "SELECT " takes 7 characters, "pret," 5 and the blanks 3.
  EXPECT_EQ(column.ServerText, ado::Translator::errorDescription("column \"nu_exista\" does not exist", unknown, 16));

  expectError(err::MissingParameters, [&] { c->Execute("SELECT id FROM produse WHERE id = ?"); });
  // A refused change of company must leave the session in the old one, or the statements after it
  // would work on the wrong tables.
  expectError(err::TranslateError, [&] { c->SetCompany("nu_exista_2026"); });
  EXPECT_EQ(c->Company(), "adotest");

  ado::Connection bad;
  // A host that starts with a slash is a socket directory to libpq; this one does not exist, so
  // opening fails without any network. The object must then count as closed and refuse statements.
  const Error conn = expectError(err::ProviderError, [&] { bad.Open("host=/nonexistent/catastif dbname=x connect_timeout=2"); });
  EXPECT_FALSE(conn.Description.isEmpty());
  EXPECT_EQ(bad.State(), ado::adStateClosed);
  expectError(err::ObjectClosed, [&] { bad.Execute("SELECT 1"); });
}

// What a window gets of a failed operation, whichever way it went to the server (a statement, a procedure, a
// recordset's write, a commit): the message a function of the database raises for the user, as it is; in place
// of the server's own words, the operation named in Romanian and the kind of failure, the words going to the log.
TEST(AdoConnection, AWindowGetsTheDatabasesMessagesAndARomanianOneInPlaceOfTheServersWords) {
  ado::Connection* c = connection();
  // The raised message uses the check_violation state, the same one a failed CHECK gives, so the
  // state alone cannot tell a message meant for the user from the server's own words. The deferred
  // key of amanat is checked only at commit.
  sql(c, "CREATE OR REPLACE FUNCTION adotest.refuza(motiv text) RETURNS int LANGUAGE plpgsql AS "
         "$$ BEGIN RAISE EXCEPTION '%', motiv USING ERRCODE = 'check_violation'; END $$; "
         "CREATE OR REPLACE FUNCTION adotest.imparte(n int) RETURNS int LANGUAGE sql AS 'SELECT 10 / n'; "
         "CREATE TABLE IF NOT EXISTS adotest.amanat (id int UNIQUE DEFERRABLE INITIALLY DEFERRED); TRUNCATE adotest.amanat");
  const QString inLog = " Textul serverului este in jurnalul de erori.";
  const QString refused = QString::fromUtf8("Data documentului 31/10/2026 este într-o lună validată !");
  // The type of the value picks the parameter: text goes to @motiv of refuza, a number to @n of
  // imparte.
  auto procedure = [&](const char* name, const QVariant& value) {
    ado::Command cmd;
    cmd.ActiveConnection = c;
    cmd.CommandType = ado::adCmdStoredProc;
    cmd.CommandText = name;
    cmd.Append(cmd.CreateParameter("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue));
    cmd.Append(cmd.CreateParameter(value.typeId() == QMetaType::QString ? "@motiv" : "@n",
                                   value.typeId() == QMetaType::QString ? ado::adVarWChar : ado::adInteger,
                                   ado::adParamInput, 100, value));
    cmd.Execute();
  };
  // An empty serverWords marks a message raised for the user; the search in the log is skipped for
  // it.
  const struct {
    const char* what;
    std::function<void()> run;
    QString shown, serverWords;
  } cases[] = {
      {"a refusal the database raises", [&] { c->Execute("SELECT adotest.refuza(?) AS r", {refused}); }, refused, ""},
      {"the same through a procedure", [&] { procedure("dbo.refuza", refused); }, refused, ""},
      {"a key taken", [&] { c->Execute("INSERT INTO Produse (Id, [Cod Produs]) VALUES (1, 'DUBLURA')"); },
       "Adaugarea in Produse nu a reusit: exista deja o inregistrare cu aceeasi cheie (cod 23505)." + inLog, "duplicate key"},
      {"a division by zero in a change", [&] { c->Execute("UPDATE [dbo].[Produse] SET Pret = 1 / 0 WHERE Id = 1"); },
       "Modificarea in Produse nu a reusit: impartire la zero (cod 22012)." + inLog, "division by zero"},
      {"a text that is no number", [&] { c->Execute("DELETE FROM Produse WHERE Id = CAST('unu' AS int)"); },
       "Stergerea din Produse nu a reusit: o valoare nu are forma ceruta (cod 22P02)." + inLog, "invalid input syntax"},
      {"a procedure dividing by zero", [&] { procedure("Imparte", 0); },
       "Procedura Imparte nu a reusit: impartire la zero (cod 22012)." + inLog, "division by zero"},
      {"a recordset's write of a key taken",
       [&] {
         auto rs = std::make_shared<ado::Recordset>();
         // Opens row 2 and gives it id 1, which another product has, so the duplicate shows up in
         // the UPDATE that the recordset composes.
         rs->Open("SELECT id, \"cod produs\" FROM produse WHERE id = 2", c, ado::adOpenStatic, ado::adLockOptimistic);
         (*rs)["id"].setValue(1);
         rs->Update();
       },
       "Modificarea in produse nu a reusit: exista deja o inregistrare cu aceeasi cheie (cod 23505)." + inLog, "duplicate key"},
      {"a commit refused by a deferred key",
       [&] {
         c->BeginTrans();
         // Both rows pass here although their keys are equal; the failure must come from
         // CommitTrans, where the deferred check runs.
         c->Execute("INSERT INTO amanat (id) VALUES (7), (7)");
         c->CommitTrans();
       },
       "Salvarea tranzactiei nu a reusit: exista deja o inregistrare cu aceeasi cheie (cod 23505)." + inLog, "duplicate key"},
  };
  QFile file(ado::statementLogPath());
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The log's size before the case is where reading starts afterwards. Several cases expect the
    // same words, so without the seek an entry left by an earlier one would satisfy the check.
    const qint64 logged = file.exists() ? file.size() : 0;
    try {
      k.run();
      ADD_FAILURE() << "no error";
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.Description, k.shown);
      ASSERT_EQ(c->Errors().size(), 1);
      EXPECT_EQ(c->Errors()[0].Description, k.shown);
      EXPECT_TRUE(e.ServerText.contains(k.serverWords)) << e.ServerText.toStdString();
      if (!k.serverWords.isEmpty()) {
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        file.seek(logged);
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(k.serverWords));
        file.close();
      }
    }
  }
  // The refused commit must also have ended the transaction, or the connection would carry it into
  // the next test. Neither row with key 7 may remain, and the price of product 1 must be untouched
  // by the failed UPDATE.
  EXPECT_EQ(c->TransactionLevel(), 0);
  EXPECT_EQ(scalar(c, "SELECT count(*) FROM adotest.amanat"), "0");
  EXPECT_EQ(scalar(c, "SELECT pret FROM adotest.produse WHERE id = 1"), "12.5000");
}

TEST(AdoConnection, CommandTimeoutCancelsALongStatement) {
  ado::Connection* c = connection();
  // The limit is in seconds, so the sleep of 5 is cut short after 1 and the server reports 57014,
  // a cancelled query.
  c->CommandTimeout = 1;
  const Error e = expectError(err::QueryTimeout, [&] { c->Execute("SELECT pg_sleep(5)"); });
  EXPECT_EQ(e.SqlState, "57014");
  c->CommandTimeout = 0;  // none
  // The sleep of 1.2 seconds is longer than the limit just removed, so a limit left behind in the
  // session would cancel it.
  EXPECT_EQ(c->Execute("SELECT pg_sleep(1.2), 7 AS v")->fields()["v"].toInt(), 7);
  // The tests share this connection, so the limit is set again for those that follow.
  c->CommandTimeout = 30;
}

TEST(AdoConnection, TablesCreatedThroughTheConnectionCanBeUsedAtOnce) {
  ado::Connection* c = connection();
  c->Execute("SELECT count(*) FROM produse");  // the catalog is loaded before the table exists
  c->Execute("CREATE TABLE nou_creat (a int, b varchar(20))");
  long affected = 0;
  // The four values fill two rows in marker order, and the affected count is for the whole
  // statement, hence 2.
  c->Execute("INSERT INTO nou_creat (a, b) VALUES (?, ?), (?, ?)", {1, "x", 2, "y"}, &affected);
  EXPECT_EQ(affected, 2);
  ado::RecordsetPtr rs = c->Execute("SELECT b FROM nou_creat ORDER BY a");
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->fields()[0].DefinedSize(), 20);

  // A column added later keeps the spelling it was added with, also for statements that write it
  // otherwise or select it with *.
  c->Execute("ALTER TABLE nou_creat ADD [CHF] money NULL");
  rs = c->Execute("SELECT * FROM nou_creat");
  EXPECT_EQ(rs->fields()[2].Name(), "CHF");
  // A second connection did not see the ALTER TABLE, so it can know the spelling CHF only from the
  // database, not from what the first one remembers.
  ado::Connection other;
  other.Open(c->ConnectionString());
  if (!c->Company().isEmpty()) other.SetCompany(c->Company());
  EXPECT_EQ(other.Execute("SELECT chf FROM nou_creat")->fields()[0].Name(), "CHF");
  // The CREATE TABLE above has no IF NOT EXISTS, so a table left behind would make the next run on
  // this database fail.
  c->Execute("DROP TABLE nou_creat");
}

TEST(AdoConnection, TextHoldingANulCharacterIsRefusedOnEveryPathToTheServer) {
  ado::Connection* c = connection();
  // The attempts run on a copy, because the reading tests count on produse staying as it is.
  sql(c, "CREATE TABLE IF NOT EXISTS adotest.cu_nul (LIKE adotest.produse INCLUDING ALL); TRUNCATE adotest.cu_nul; "
         "INSERT INTO adotest.cu_nul SELECT * FROM adotest.produse");
  // Text parameters reach libpq as C strings, which end at the first NUL. Unchecked, only the part
  // before it would be stored, without any error.
  const QString nul = QString("Șervețel") + QChar(0) + "; DELETE FROM cu_nul";
  auto edited = std::make_shared<ado::Recordset>();
  edited->Open("SELECT id, denumire FROM cu_nul WHERE id = 2", c, ado::adOpenStatic, ado::adLockOptimistic);
  struct Case {
    const char* path;
    std::function<void()> run;
    QString named;  // what the message names
  };
  // The message has to point at the bad value by what the caller knows: a parameter's position
  // when it has no name, its name in a Command, the column for a recordset.
  const QList<Case> cases = {
      {"Execute", [&] { c->Execute("INSERT INTO cu_nul (id, [Cod Produs], Denumire) VALUES (?, ?, ?)", {60, "N1", nul}); },
       "nr. 3"},
      {"statement text", [&] { c->Execute("UPDATE cu_nul SET Denumire = 'x' WHERE id = 1" + QString(QChar(0)) + " OR 1 = 1"); },
       "Instructiunea"},
      {"Command",
       [&] {
         ado::Command cmd;
         cmd.ActiveConnection = c;
         cmd.CommandText = "UPDATE cu_nul SET Denumire = ? WHERE id = 1";
         cmd.Append(cmd.CreateParameter("@Denumire", ado::adVarWChar, ado::adParamInput, 50, nul));
         cmd.Execute();
       },
       "\"@Denumire\""},
      {"Recordset::Open", [&] { ado::Recordset().Open("SELECT id FROM cu_nul WHERE denumire = ?", c, ado::adOpenStatic,
                                                      ado::adLockReadOnly, ado::adCmdText, {nul}); },
       "nr. 1"},
      {"Update",
       [&] {
         (*edited)["Denumire"].setValue(nul);
         edited->Update();
       },
       "\"denumire\""},
      {"a date read from text", [&] { c->Execute("UPDATE cu_nul SET data = ? WHERE id = 1", {QString("2026-01-05") + QChar(0) + "x"}); },
       "nr. 1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    const Error e = expectError(err::DataMismatch, [&] { k.run(); });
    EXPECT_TRUE(e.Description.contains(k.named)) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains("NUL")) << e.Description.toStdString();
    if (QString(k.path) != "Update") {
      EXPECT_EQ(c->Errors().size(), 1);  // as for the server's own errors
    }
  }
  // Drops the edit that was refused, so that it does not stay pending on the recordset.
  edited->CancelUpdate();
  // One string holds every name and date of the copy, so a single row changed by any path would
  // show. Product 4 has no date and appears as "-".
  EXPECT_EQ(scalar(c, "SELECT string_agg(id || ':' || denumire || ':' || coalesce(data::date::text, '-'), ',' ORDER BY id) "
                      "FROM adotest.cu_nul"),
            "1:Masa:2026-01-10,2:Scaun:2026-02-15,3:Dulap:2026-03-01,4:O'Brien:-,5:Birou mare:2026-01-20");
  // Binary values carry any byte.
  EXPECT_EQ(c->Execute("SELECT length(?::bytea) AS n", {QByteArray("a\0b", 3)})->fields()["n"].toInt(), 3);
  sql(c, "DROP TABLE adotest.cu_nul");
}

TEST(AdoConnection, AnErrorKeepsTheStatementAroundTheFaultAndLogsAllOfIt) {
  ado::Connection* c = connection();
  // As long as the statements the report windows compose: about 6 KB, on many lines.
  QString sql = "SELECT id,\n";
  // arg() replaces both %1 in the line with the same number, so each column gets a name of its
  // own.
  for (int i = 0; i < 250; ++i) sql += QString("  pret * %1 AS valoare_%1,\n").arg(i);
  sql += "  nu_exista\nFROM produse";
  ASSERT_GT(sql.size(), 6000);
  const Error e = expectError(err::TranslateError, [&] { c->Execute(sql); });
  // The server counts positions from 1 and indexOf from 0, hence the added 1.
  const QString at = QString::number(sql.indexOf("nu_exista") + 1);
  // The excerpt is 80 characters of the statement pushed back against its end: 24 from the last
  // two lines, 29 from the line with 249 and 27 from the one with 248, whose two leading blanks
  // fall away. Line breaks and runs of blanks are then written as one blank.
  EXPECT_EQ(e.ServerText.toStdString(),
            ("column \"nu_exista\" does not exist la pozitia " + at +
                " in instructiunea: ...pret * 248 AS valoare_248, pret * 249 AS valoare_249, nu_exista FROM produse").toStdString());

  QFile log(ado::statementLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
  const QString logged = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(logged.contains(sql));
  EXPECT_TRUE(logged.contains(e.ServerText));
  // The log holds whole statements, and with them possibly users' data, so only the owner may have
  // access to it.
  EXPECT_EQ(log.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

  struct Case {
    QString statement;
    int position;
    QString excerpt;
  };
  // 201 characters with the X at position 101, counted from 1.
  const QString longer = QString(100, 'a') + "X" + QString(100, 'b');
  // Position 0 means none is known and gives the first 80 characters. At 101 the window takes 40
  // before the X and 39 after it; at 201, the last character, it moves back to stay 80 long. Dots
  // appear only on a side where text was cut.
  const QList<Case> cases = {
      {"SELECT 1 / 0", 10, "SELECT 1 / 0"},
      {"SELECT\n\t1", 0, "SELECT 1"},
      {longer, 101, "..." + QString(40, 'a') + "X" + QString(39, 'b') + "..."},
      {longer, 0, QString(80, 'a') + "..."},
      {longer, 201, "..." + QString(80, 'b')},
  };
  for (const Case& k : cases) EXPECT_EQ(ado::statementExcerpt(k.statement, k.position), k.excerpt) << k.position;
}

// A program handed the connection's text works in the same company-year, whatever options the text
// already carried; a company-year that is gone is refused by name and leaves nothing open.
TEST(AdoConnection, TheTextOfAConnectionCarriesItsCompany) {
  ado::Connection* c = connection();
  ASSERT_EQ(c->Company(), "adotest");
  ado::Connection plain;
  plain.Open(c->ConnectionString());
  // SetCompany was not called on this connection, so the company can only have come from the text.
  EXPECT_EQ(plain.Company(), "adotest");
  EXPECT_EQ(plain.Execute("SELECT denumire FROM produse WHERE id = 4")->fields()[0].Value().toString(), "O'Brien");
  EXPECT_EQ(plain.ConnectionString(), c->ConnectionString());  // the option is never written twice

  // So do the session's settings (the signed-in user's token), as they are now, each once.
  c->SetSessionSetting("catastif.proba", "intai");
  c->SetSessionSetting("catastif.proba", "a doua");
  ado::Connection signedIn;
  // The text is asked for after the second value was set, so it must carry "a doua" and no trace
  // of "intai".
  signedIn.Open(c->ConnectionString());
  // Clearing the setting here must not reach the other session, which took its own copy when it
  // opened. An empty value also leaves the text, which is why it equals plain's again below.
  c->SetSessionSetting("catastif.proba", "");
  EXPECT_EQ(signedIn.Execute("SELECT current_setting('catastif.proba') AS v")->fields()[0].Value().toString(), "a doua");
  EXPECT_EQ(signedIn.Company(), "adotest");
  EXPECT_EQ(c->ConnectionString(), plain.ConnectionString());

  // Options of its own (a blank and a backslash escaped in them) stay as they were.
  const QString withoutCompany = c->ConnectionString().section("options=", 0, 0);
  ado::Connection other;
  other.Open(withoutCompany + R"(options='-c application_name=Re\\ tea\\\\ua')");
  other.SetCompany("adotest");
  ado::Connection again;
  again.Open(other.ConnectionString());
  EXPECT_EQ(again.Company(), "adotest");
  EXPECT_EQ(scalar(&again, "SELECT current_setting('application_name')"), "Re tea\\ua");

  ado::Connection gone;
  const QString text = QString(c->ConnectionString()).replace("adotest", "nu_mai_este_2019");
  // The missing company must stop Open itself, with a message that names it, rather than surface
  // at the first statement.
  const Error e = expectError(err::TranslateError, [&] { gone.Open(text); });
  EXPECT_EQ(e.Description, "Baza de date \"nu_mai_este_2019\" nu exista.");
  EXPECT_EQ(gone.State(), ado::adStateClosed);
}
