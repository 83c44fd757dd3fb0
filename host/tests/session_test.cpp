#include "host/session.h"
#include "host/windows.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Users : ::testing::Test {
  static void SetUpTestSuite() {
    // The marks the stations keep go to the test's own settings, not the user's.
    static QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    ado::Connection* c = testing_db::connection();
    const char* add =
        "INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES (?, crypt(?, gen_salt('bf')), ?)";
    c->Execute(add, QVariantList{"ion", "Parola-Ion1", 1});
    c->Execute(add, QVariantList{"vechi", "Parola-Veche", 0});
  }
};

TEST_F(Users, SignInAcceptsOnlyAnActiveUserWithHisPassword) {
  ado::Connection* c = testing_db::connection();
  struct Case {
    const char* user;
    const char* password;
    bool accepted;
  } cases[] = {
      {"ion", "Parola-Ion1", true},
      {"ION", "Parola-Ion1", true},   // names compare without regard to case
      {"ion", "parola-ion1", false},  // passwords do not
      {"ion", "", false},
      {"vechi", "Parola-Veche", false},  // inactive
      {"nimeni", "Parola-Ion1", false},
      {"ion' OR '1'='1", "x' OR '1'='1", false},
      {"", "", false},
  };
  for (const Case& k : cases) EXPECT_EQ(host::signIn(c, k.user, k.password) > 0, k.accepted) << k.user << " / " << k.password;
  // Only the hash is kept.
  ado::RecordsetPtr rs = c->Execute("SELECT Parola FROM AdmVarnel.dbo.Utilizatori WHERE Nume = ?", QVariantList{"ion"});
  EXPECT_FALSE(rs->EOF_());
  EXPECT_NE((*rs)["Parola"].toString(), "Parola-Ion1");
  EXPECT_TRUE((*rs)["Parola"].toString().startsWith("$2"));
}

TEST_F(Users, AWeakHashIsMadeAgainAtTheNextSignInWithoutSuperuserRights) {
  // The host's own connection: the application's role.
  ado::Connection app;
  app.Open(testing_db::applicationConnectionString());
  EXPECT_NO_THROW(host::requireApplicationRole(&app));
  ado::Connection* admin = testing_db::connection();
  admin->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES (?, crypt(?, gen_salt('bf')), 1)",
                 QVariantList{"maria", "Parolă-Mariei2"});
  auto hash = [&] {
    return admin->Execute("SELECT Parola FROM AdmVarnel.dbo.Utilizatori WHERE Nume = ?", QVariantList{"maria"})
        ->fields()[0].toString();
  };
  const QString weak = hash();
  ASSERT_TRUE(weak.startsWith("$2a$06$")) << weak.toStdString();
  EXPECT_EQ(host::signIn(&app, "maria", "parolă-mariei2"), 0);
  EXPECT_EQ(hash(), weak);  // a wrong password changes nothing
  const int id = host::signIn(&app, "maria", "Parolă-Mariei2");
  EXPECT_GT(id, 0);
  const QString strong = hash();
  EXPECT_TRUE(strong.startsWith("$2a$12$")) << strong.toStdString();
  EXPECT_EQ(host::signIn(&app, "maria", "Parolă-Mariei2"), id);
  EXPECT_EQ(hash(), strong);  // made once

  // The role cannot read the server's files; a superuser's connection is refused by the host.
  PGresult* r = PQexec(app.raw(), "SELECT pg_read_file('PG_VERSION')");
  EXPECT_EQ(QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)), "42501");
  PQclear(r);
  try {
    host::requireApplicationRole(testing_db::connection());
    ADD_FAILURE() << "a superuser's connection was accepted";
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.Description.contains("superutilizator")) << e.Description.toStdString();
  }
}

// The users' password hashes and rights, the sessions' tokens and the refused sign-ins are closed to the
// program's role (insufficient_privilege, whatever it tries); it signs in and asks its rights only through the
// functions, which run as the tables' owner.
TEST_F(Users, TheProgramsRoleReachesUsersRightsAndSessionsOnlyThroughTheFunctions) {
  ado::Connection app;
  app.Open(testing_db::applicationConnectionString());
  const char* const refused[] = {
      "SELECT nume, parola FROM admvarnel.utilizatori",
      "UPDATE admvarnel.utilizatori SET parola = (SELECT parola FROM admvarnel.utilizatori WHERE nume = 'ion')",
      "INSERT INTO admvarnel.utilizatori (nume, parola, activ) VALUES ('intrus', 'x', 1)",
      "SELECT count(*) FROM admvarnel.drepturi",
      "INSERT INTO admvarnel.drepturi (idutilizator, nr, permis) SELECT id, '*', 1 FROM admvarnel.utilizatori",
      "UPDATE admvarnel.drepturi SET permis = 1",
      "DELETE FROM admvarnel.drepturi",
      "SELECT jeton, idutilizator FROM admvarnel.sesiuni",
      "INSERT INTO admvarnel.sesiuni (jeton, idutilizator) VALUES ('00ff', 1)",
      "UPDATE admvarnel.sesiuni SET idutilizator = 1",
      "SELECT count(*) FROM admvarnel.conectariesuate",
      "DELETE FROM admvarnel.conectariesuate",
  };
  for (const char* sql : refused) {
    PQclear(PQexec(app.raw(), "BEGIN"));
    PGresult* r = PQexec(app.raw(), sql);
    EXPECT_EQ(QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)), "42501") << sql;
    PQclear(r);
    PQclear(PQexec(app.raw(), "ROLLBACK"));
  }
  ado::Connection* admin = testing_db::connection();
  const int ion = admin->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'ion'")->fields()[0].toInt();
  admin->Execute("INSERT INTO AdmVarnel.dbo.Drepturi (IdUtilizator, IdSoc, Nr, Tip, Permis) VALUES (?, NULL, '5121', 'M', 1)",
                 QVariantList{ion});
  EXPECT_EQ(host::signIn(&app, "ion", "Parola-Ion1"), ion);
  EXPECT_EQ(app.Execute("SELECT AdmVarnel.dbo.UtilizatorConectat() AS u")->fields()[0].toInt(), ion);
  auto vezi = [&](const char* kind) {
    return app.Execute("SELECT AdmVarnel.dbo.Vezi('5121', ?, ?, 1) AS r", QVariantList{kind, ion})->fields()[0].toInt();
  };
  EXPECT_EQ(vezi("M"), 0);
  EXPECT_EQ(vezi("S"), 1);
}

// On a connection where a user signed in, the rights check answers for him only: another user's id, a
// token of no session, or a session that ended refuses.
TEST_F(Users, TheRightsCheckAnswersOnlyForTheUserSignedInOnTheConnection) {
  ado::Connection app;
  app.Open(testing_db::applicationConnectionString());
  ado::Connection* admin = testing_db::connection();
  const int ion = admin->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'ion'")->fields()[0].toInt();
  const int test = admin->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'test'")->fields()[0].toInt();
  admin->Execute("INSERT INTO AdmVarnel.dbo.Drepturi (IdUtilizator, IdSoc, Nr, Tip, Permis) VALUES (?, NULL, '4311', NULL, 1)",
                 QVariantList{ion});
  auto vezi = [&](int user) {
    return app.Execute("SELECT AdmVarnel.dbo.Vezi('4311', 'A', ?, 1) AS r", QVariantList{user})->fields()[0].toInt();
  };
  EXPECT_EQ(host::signIn(&app, "ion", "Parola-Ion1"), ion);
  EXPECT_EQ(vezi(ion), 0);
  EXPECT_EQ(vezi(test), 1);  // every right, but not the user signed in here
  app.SetSessionSetting(host::kSessionToken, "00ff");  // a token of no session
  EXPECT_EQ(vezi(ion), 1);
  EXPECT_EQ(host::signIn(&app, "ion", "Parola-Ion1"), ion);
  auto sessions = [&] {
    return admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.Sesiuni WHERE IdUtilizator = ?", QVariantList{ion})
        ->fields()[0].toInt();
  };
  const int open = sessions();
  host::signOut(&app);
  EXPECT_EQ(sessions(), open - 1);  // this one ended, the others are still open
  EXPECT_EQ(vezi(ion), 1);
}

// A program opened from the host's connection text (the order network, in a process of its own) works as
// the user signed in on the host: the rights check answers for him only, and for nobody once he signed out.
TEST_F(Users, AProgramOpenedFromTheHostsTextWorksAsTheUserSignedInThere) {
  ado::Connection host;
  host.Open(testing_db::applicationConnectionString());
  const int ion = host::signIn(&host, "ion", "Parola-Ion1");
  ASSERT_GT(ion, 0);
  const int test = testing_db::connection()->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'test'")->fields()[0].toInt();
  ado::Connection program;
  program.Open(host.ConnectionString());
  auto signedIn = [&] { return program.Execute("SELECT AdmVarnel.dbo.UtilizatorConectat() AS u")->fields()[0].Value(); };
  EXPECT_EQ(signedIn().toInt(), ion);
  // every right, but not the user signed in on the host
  EXPECT_EQ(program.Execute("SELECT AdmVarnel.dbo.Vezi('4311', 'A', ?, 1) AS r", QVariantList{test})->fields()[0].toInt(), 1);
  host::signOut(&host);
  EXPECT_TRUE(signedIn().isNull());
}

// A refused sign-in is recorded under the name given; after three refusals of a name in a quarter of an
// hour the next try waits 1, 2, 4 ... seconds (at most 60) from the last of them, whether the name is a
// user's or not. An unknown name is checked against a hash as costly as a user's: it takes as long as a wrong
// password.
TEST_F(Users, RefusedSignInsAreRecordedAndSlowedDownAndAnUnknownNameTakesAsLong) {
  ado::Connection* admin = testing_db::connection();
  const struct {
    int refusals;
    double seconds;
  } waits[] = {{0, 0}, {2, 0}, {3, 1}, {4, 2}, {6, 8}, {8, 32}, {9, 60}, {40, 60}};
  for (const auto& w : waits)
    EXPECT_DOUBLE_EQ(admin->Execute("SELECT AdmVarnel.dbo.AsteptareConectare(?) AS s", QVariantList{w.refusals})->fields()[0].toDouble(),
                     w.seconds)
        << w.refusals;

  admin->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES ('radu', crypt('Parola-Radu3', gen_salt('bf', 12)), 1)");
  ado::Connection app;
  app.Open(testing_db::applicationConnectionString());
  auto timed = [&](const char* user, const char* password) {
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(host::signIn(&app, user, password), 0);
    return t.elapsed();
  };
  qint64 wrong = LLONG_MAX, unknown = LLONG_MAX;
  for (int i = 0; i < 3; ++i) {  // three each: no waiting yet
    wrong = std::min(wrong, timed("radu", "gresita"));
    unknown = std::min(unknown, timed("nimeni.nicaieri", "gresita"));
  }
  EXPECT_GT(unknown * 2, wrong) << unknown << " ms against " << wrong << " ms";
  // the fourth try of the name waited for the second since the third refusal (less the unknown name's try between)
  EXPECT_GE(timed("radu", "gresita"), 700);
  EXPECT_EQ(admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'radu'")->fields()[0].toInt(), 4);
  EXPECT_EQ(admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'nimeni.nicaieri'")
                ->fields()[0].toInt(),
            3);
}

// What the refusals of a name before a try make of it, on the program's connections: the right password gets in
// once the wait since the last refusal is over, a try that would wait more than 4 seconds is turned away
// unchecked with the wait in minutes, and no try comes near the data layer's 30 seconds of command timeout;
// tries sent at once on many connections are checked no faster than tries sent one after the other.
TEST_F(Users, RefusalsOfANameSlowItsNextTriesWithoutLockingOutTheRightPassword) {
  ado::Connection* admin = testing_db::connection();
  admin->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES (?, crypt(?, gen_salt('bf')), 1)",
                 QVariantList{"Ştefania", "Parolă-Ştefaniei4"});
  const QString tooMany = "Prea multe incercari nereusite: asteptati 1 minut";
  auto refusals = [&] {
    // the passwords checked and refused (not the tries turned away unchecked while another was checked)
    return admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = ? AND Motiv IS NULL", QVariantList{"Ştefania"})
        ->fields()[0].toInt();
  };
  // (refusals before, seconds since the last) -> outcome of the right or the wrong password, and its time.
  struct Case {
    int before;
    int ago;
    bool right;
    const char* outcome;  // "in", "refused" or the text shown
    double atLeast, below;  // seconds
  } cases[] = {
      {0, 0, true, "in", 0, 2},
      {0, 0, false, "refused", 0, 2},
      {3, 0, false, "refused", 0.9, 3},       // the fourth try waits 1 s
      {5, 0, true, "in", 3.8, 6},             // 2^(5-3) = 4 s, then the right password gets in
      {8, 0, true, "Prea multe", 0, 1},       // 2^(8-3) = 32 s to wait: turned away unchecked
      {8, 30, true, "in", 1.8, 4},            // 32 - 30 = 2 s left
      {20, 0, true, "Prea multe", 0, 1},      // at most 60 s
      {20, 120, false, "refused", 0, 2},      // the wait is long over: checked
      {8, 16 * 60, true, "in", 0, 2},         // older than a quarter of an hour: they no longer count
  };
  ado::Connection app;
  app.Open(testing_db::applicationConnectionString());
  for (const Case& k : cases) {
    admin->Execute("DELETE FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = ?", QVariantList{"Ştefania"});
    for (int i = 0; i < k.before; ++i)
      admin->Execute("INSERT INTO AdmVarnel.dbo.ConectariEsuate (Nume, Moment) VALUES (?, DATEADD(second, ?, GETDATE()))",
                     QVariantList{"Ştefania", -k.ago - (k.before - 1 - i)});
    QElapsedTimer t;
    t.start();
    QString outcome;
    try {
      outcome = host::signIn(&app, "Ştefania", k.right ? "Parolă-Ştefaniei4" : "gresita") > 0 ? "in" : "refused";
    } catch (const host::TooManySignIns& e) {
      outcome = e.text;
    }
    const double seconds = t.elapsed() / 1000.0;
    const QString what = QString("%1 refusals %2 s ago, %3 password").arg(k.before).arg(k.ago).arg(k.right ? "right" : "wrong");
    EXPECT_TRUE(outcome.startsWith(k.outcome)) << what.toStdString() << ": " << outcome.toStdString();
    if (QString(k.outcome) == "Prea multe") {
      EXPECT_EQ(outcome, tooMany) << what.toStdString();
    }
    EXPECT_GE(seconds, k.atLeast) << what.toStdString();
    EXPECT_LT(seconds, k.below) << what.toStdString();
    if (outcome == "in") {
      EXPECT_EQ(refusals(), 0) << what.toStdString() << ": a sign-in clears the name's refusals";
    }
  }

  // Ten wrong tries after three refusals, in sequence and then at once on ten connections: the same three are
  // checked (after 1, 2 and 4 s), the others turned away, each try ending within 10 s.
  for (const bool parallel : {false, true}) {
    admin->Execute("DELETE FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = ?", QVariantList{"Ştefania"});
    for (int i = 0; i < 3; ++i)
      admin->Execute("INSERT INTO AdmVarnel.dbo.ConectariEsuate (Nume) VALUES (?)", QVariantList{"Ştefania"});
    std::vector<std::unique_ptr<ado::Connection>> connections;
    for (int i = 0; i < 10; ++i) {
      connections.push_back(std::make_unique<ado::Connection>());
      connections.back()->Open(testing_db::applicationConnectionString());
    }
    std::vector<double> seconds(10);
    std::vector<int> turnedAway(10);
    auto attempt = [&](int i) {
      QElapsedTimer t;
      t.start();
      try {
        host::signIn(connections[i].get(), "Ştefania", QString("ghicita %1").arg(i));
      } catch (const host::TooManySignIns&) {
        turnedAway[i] = 1;
      }
      seconds[i] = t.elapsed() / 1000.0;
    };
    if (parallel) {
      std::vector<std::thread> threads;
      for (int i = 0; i < 10; ++i) threads.emplace_back(attempt, i);
      for (auto& th : threads) th.join();
    } else {
      for (int i = 0; i < 10; ++i) attempt(i);
    }
    const char* how = parallel ? "at once" : "in sequence";
    EXPECT_EQ(refusals(), 6) << how << ": three more checked";
    EXPECT_EQ(std::count(turnedAway.begin(), turnedAway.end(), 1), 7) << how;
    EXPECT_LT(*std::max_element(seconds.begin(), seconds.end()), 10) << how;
  }
  // Right after them the right password waits too (8 s to go): it is told how long, not refused as wrong.
  try {
    host::signIn(&app, "Ştefania", "Parolă-Ştefaniei4");
    ADD_FAILURE() << "signed in at once after the refusals";
  } catch (const host::TooManySignIns& e) {
    EXPECT_EQ(e.text, tooMany);
  }

  // Refusals older than a day are removed by the next try of any name.
  admin->Execute("INSERT INTO AdmVarnel.dbo.ConectariEsuate (Nume, Moment) VALUES ('altcineva', DATEADD(day, -2, GETDATE()))");
  EXPECT_EQ(host::signIn(&app, "ion", "Parola-Ion1") > 0, true);
  EXPECT_EQ(admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Moment < DATEADD(day, -1, GETDATE())")
                ->fields()[0].toInt(),
            0);
}

// A user name is one name: written as itself at creation (no control or invisible character, no full-width
// letter) and one user per name whatever the case; at sign-in every other spelling of it signs nobody in, counts
// against that name, and waits its turn with the name's other tries, so tries sent at once under many spellings are
// checked no faster than under one.
TEST_F(Users, EverySpellingOfANameIsThatNameAndOnlyItsOwnSigns) {
  ado::Connection* admin = testing_db::connection();
  admin->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES ('Mihaela', crypt('Parola-Mihaela5', gen_salt('bf')), 1)");
  const struct {
    QString name;
    const char* refusal;  // the start of the server's refusal at creation
  } made[] = {
      {QString::fromUtf8("Mihae\u00adla"), "Numele de utilizator"},  // soft hyphen
      {QString::fromUtf8("Mi\u200dhaela"), "Numele de utilizator"},  // zero-width joiner
      {QString::fromUtf8("Mihaela\x01"), "Numele de utilizator"},
      {QString::fromUtf8("\uff2dihaela"), "Numele de utilizator"},   // a full-width M
      {QStringLiteral("MIHAELA"), ""},                               // the same name: refused either way
  };
  for (const auto& m : made) {
    try {
      admin->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES (?, 'x', 1)", QVariantList{m.name});
      ADD_FAILURE() << "made " << m.name.toStdString();
    } catch (const ado::Error& e) {
      EXPECT_TRUE(e.Description.contains(QString::fromLatin1(m.refusal))) << e.Description.toStdString();
    }
  }
  ado::Connection app;
  app.Open(testing_db::applicationConnectionString());
  auto refusals = [&] {
    return admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'Mihaela' AND Motiv IS NULL")->fields()[0].toInt();
  };
  const struct {
    QString name;
    bool in;
  } spellings[] = {
      {QStringLiteral("MIHAELA"), true},  // names compare without regard to case
      {QStringLiteral(" Mihaela "), true},
      {QString::fromUtf8("Mihae\u00adla"), false},
      {QString::fromUtf8("Mihaela\x01"), false},
      {QString::fromUtf8("Mi\u200dhaela"), false},
      {QString::fromUtf8("\uff2d\uff49\uff48\uff41\uff45\uff4c\uff41"), false},
      // past the 50 characters of a name: not cut back to it
      {QStringLiteral("Mihaela") + QString(60, QLatin1Char(' ')) + QStringLiteral("x"), false},
  };
  int refused = 0;
  for (const auto& k : spellings) {
    EXPECT_EQ(host::signIn(&app, k.name, "Parola-Mihaela5") > 0, k.in) << k.name.toStdString();
    if (!k.in) ++refused;
    EXPECT_EQ(refusals(), refused) << k.name.toStdString() << ": counted against the name itself";
  }
  // Three refusals of the name, then eight wrong tries at once under eight spellings: checked one after the other
  // as under one spelling (after 1, 2 and 4 s), the others turned away.
  admin->Execute("DELETE FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'Mihaela'");
  for (int i = 0; i < 3; ++i) admin->Execute("INSERT INTO AdmVarnel.dbo.ConectariEsuate (Nume) VALUES ('Mihaela')");
  std::vector<std::unique_ptr<ado::Connection>> connections;
  for (int i = 0; i < 8; ++i) {
    connections.push_back(std::make_unique<ado::Connection>());
    connections.back()->Open(testing_db::applicationConnectionString());
  }
  const QString variants[] = {"mihaela", "MIHAELA", "Mihaela ", QString::fromUtf8("Mihae\u00adla"), QString::fromUtf8("Mihaela\x02"),
                              QString::fromUtf8("Mi\u200dhaela"), QString::fromUtf8("\uff2dihaela"), QString::fromUtf8("mIhaela\u200b")};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      try {
        host::signIn(connections[i].get(), variants[i], QString("ghicita %1").arg(i));
      } catch (const host::TooManySignIns&) {
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_LE(refusals(), 6) << "three more checked at most";
}

// Someone guessing a name keeps its owner out nowhere he signed in before: the station keeps the mark the server
// gave at his last sign-in, and with it his right password gets in while the name's refusals turn everyone else
// away, during a guessing loop too; the mark of another user, or none, does not help, and with the mark a wrong
// password is still a refusal. Nor can a connection hold the lock of a name's tries to turn its owner away.
TEST_F(Users, TheOwnersStationGetsThroughAGuessingLoopAndNobodyHoldsTheNamesLock) {
  ado::Connection* admin = testing_db::connection();
  admin->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES ('Costel', crypt('Parola-Costel6', gen_salt('bf')), 1)");
  ado::Connection app;
  app.Open(testing_db::applicationConnectionString());
  ASSERT_GT(host::signIn(&app, "Costel", "Parola-Costel6", true), 0);  // his station keeps its mark, for him alone
  EXPECT_EQ(QFile::permissions(QSettings(QStringLiteral("Catastif"), QStringLiteral("catastif")).fileName()) & 0x0077, 0);
  admin->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES ('Viorel', crypt('Parola-Viorel8', gen_salt('bf')), 1)");
  ASSERT_GT(host::signIn(&app, "Viorel", "Parola-Viorel8", true), 0);  // and Viorel's, another user's
  auto refusals = [&] {
    return admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'Costel' AND Motiv IS NULL")->fields()[0].toInt();
  };
  auto outcome = [&](const QString& password, bool station, const QString& mark = {}) {
    try {
      if (!mark.isNull())
        return app.Execute("SELECT Id FROM AdmVarnel.dbo.Conectare(?, ?, ?)", QVariantList{"Costel", password, mark})->EOF_()
                   ? QStringLiteral("refused") : QStringLiteral("in");
      return host::signIn(&app, "Costel", password, station) > 0 ? QStringLiteral("in") : QStringLiteral("refused");
    } catch (const host::TooManySignIns& e) {
      return e.text;
    } catch (const ado::Error& e) {
      return e.Description;
    }
  };
  const QString tooMany = "Prea multe incercari nereusite: asteptati 1 minut";
  admin->Execute("DELETE FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'Costel'");
  for (int i = 0; i < 20; ++i) admin->Execute("INSERT INTO AdmVarnel.dbo.ConectariEsuate (Nume) VALUES ('Costel')");
  EXPECT_EQ(outcome("Parola-Costel6", false), tooMany) << "no mark";
  EXPECT_TRUE(outcome("Parola-Costel6", false, "00").contains("Prea multe")) << "a mark of no one";
  const QString other = QSettings(QStringLiteral("Catastif"), QStringLiteral("catastif")).value("conectare/viorel").toString();
  ASSERT_FALSE(other.isEmpty());
  EXPECT_TRUE(outcome("Parola-Costel6", false, other).contains("Prea multe")) << "another user's mark";
  EXPECT_EQ(outcome("gresita", true), "refused") << "his station, a wrong password";
  EXPECT_EQ(refusals(), 21);
  EXPECT_EQ(outcome("Parola-Costel6", true), "in") << "his station";
  // his sign-in through the mark never waited for the name's refusals, so it leaves them to slow the other stations
  EXPECT_EQ(refusals(), 21);
  EXPECT_EQ(outcome("Parola-Costel6", false), tooMany) << "no mark, after his sign-in through it";

  // A loop guessing the name on another connection, one try after the other, while he signs in from his station.
  std::atomic<bool> stop{false};
  std::thread guesser([&] {
    ado::Connection g;
    g.Open(testing_db::applicationConnectionString());
    for (int i = 0; !stop; ++i) {
      try {
        host::signIn(&g, "Costel", QString("ghicita %1").arg(i));
      } catch (const host::TooManySignIns&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    }
  });
  std::this_thread::sleep_for(std::chrono::seconds(6));
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(outcome("Parola-Costel6", true), "in") << "during the guessing loop";
  EXPECT_LT(t.elapsed(), 6000);
  stop = true;
  guesser.join();

  // The lock a try of the name holds while it is checked, held by a connection of the program's role under the
  // keys it can compute: the right password is not turned away.
  admin->Execute("DELETE FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'Costel'");
  ado::Connection holder;
  holder.Open(testing_db::applicationConnectionString());
  holder.Execute("SELECT pg_advisory_lock(4320, hashtext(lower('Costel'))) AS a, pg_advisory_lock(4320, hashtext('Costel')) AS b, "
                 "pg_advisory_lock(4320, hashtext('costel')) AS c");
  t.restart();
  EXPECT_EQ(outcome("Parola-Costel6", false), "in") << "the name's lock held";
  EXPECT_LT(t.elapsed(), 4000);
  holder.Execute("SELECT pg_advisory_unlock_all() AS u");

  // A connection of the role that starts a try and keeps its transaction open holds the name's real lock: the
  // right password from a station without the mark is turned away after its 5 s, never unrecorded (one row
  // 'blocat' the administrator reads, which slows no later try); once the holder ends, it signs in.
  admin->Execute("DELETE FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'Costel'");
  holder.BeginTrans();
  holder.Execute("SELECT count(*) AS n FROM AdmVarnel.dbo.Conectare('Costel', 'gresita')");
  t.restart();
  EXPECT_EQ(outcome("Parola-Costel6", false), tooMany) << "a try held open by another connection";
  EXPECT_GE(t.elapsed(), 4500);
  holder.RollbackTrans();
  EXPECT_EQ(admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'Costel' AND Motiv = 'blocat'")
                ->fields()[0].toInt(),
            1);
  EXPECT_EQ(outcome("Parola-Costel6", false), "in") << "the holder gone";
  EXPECT_EQ(admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'Costel' AND Motiv = 'blocat'")
                ->fields()[0].toInt(),
            1)
      << "a sign-in keeps the record of a try turned away";
}

// The sign-in window keeps answering while a try waits on the server, and then shows the outcome.
TEST_F(Users, TheSignInWindowKeepsAnsweringWhileATryWaits) {
  ado::Connection* admin = testing_db::connection();
  admin->Execute("DELETE FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'ion'");
  for (int i = 0; i < 4; ++i) admin->Execute("INSERT INTO AdmVarnel.dbo.ConectariEsuate (Nume) VALUES ('ion')");
  ado::Connection app;
  app.Open(testing_db::applicationConnectionString());
  host::SignInDialog dialog(&app);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(100);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(dialog.submit("ion", "gresita"));  // 2 s of waiting
  EXPECT_GE(t.elapsed(), 1800);
  EXPECT_GE(ticks, 12) << "the window's thread was held for the wait";
  EXPECT_EQ(dialog.findChild<QLabel*>("lblMesaj")->text(), "Nume de utilizator sau parola gresita.");
  admin->Execute("INSERT INTO AdmVarnel.dbo.ConectariEsuate (Nume) VALUES ('ion')");  // six: 8 s to wait
  EXPECT_EQ(dialog.submit("ion", "Parola-Ion1"), false);
  EXPECT_EQ(dialog.findChild<QLabel*>("lblMesaj")->text(), "Prea multe incercari nereusite: asteptati 1 minut");
  admin->Execute("DELETE FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'ion'");
  EXPECT_TRUE(dialog.submit("ion", "Parola-Ion1"));
}

TEST(Company, IsChosenFromSocietatiAndOpenedAtTheWorkingDatesYear) {
  ado::Connection* c = testing_db::connection();
  c->Execute("INSERT INTO AdmVarnel.dbo.Societati (Societate, DenumireS, Exercitiu) VALUES (?, ?, ?)",
             QVariantList{"Zeta", "Zeta Prod SRL", 2026});
  c->Execute("INSERT INTO AdmVarnel.dbo.Societati (Societate, DenumireS, Exercitiu) VALUES (?, ?, ?)",
             QVariantList{"Alfa", QVariant(), QVariant()});
  PQclear(PQexec(c->raw(), "CREATE SCHEMA zeta_2026"));  // DDL goes around the translator
  c->InvalidateCatalog();

  const QList<host::Company> list = host::companies(c);
  QStringList names;
  for (const host::Company& k : list) names << k.societate;
  ASSERT_TRUE(names.contains("Zeta") && names.contains("Alfa"));
  EXPECT_LT(names.indexOf("Alfa"), names.indexOf("Zeta"));
  const host::Company zeta = list[names.indexOf("Zeta")];
  EXPECT_EQ(zeta.denumire, "Zeta Prod SRL");
  EXPECT_EQ(zeta.exercitiu, 2026);
  EXPECT_EQ(list[names.indexOf("Alfa")].denumire, "Alfa");  // no name: the code stands in

  ado::Connection own;
  own.Open(testing_db::connectionString());
  host::openCompany(&own, zeta, QDate(2026, 5, 1));
  EXPECT_EQ(own.Company(), "zeta_2026");
  EXPECT_THROW(host::openCompany(&own, zeta, QDate(2025, 5, 1)), ado::Error);

  // The dialog stays open on a year whose database does not exist, and says so.
  ado::Connection other;
  other.Open(testing_db::connectionString());
  host::CompanyDialog dialog(&other, {zeta});
  auto* date = dialog.findChild<QDateEdit*>("dtpData");
  auto* open = dialog.findChild<QPushButton*>("cmdDeschide");
  ASSERT_TRUE(date && open);
  EXPECT_EQ(date->date().year(), 2026);  // the company's financial year
  date->setDate(QDate(2025, 12, 31));
  open->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  auto* message = dialog.findChild<QLabel*>("lblMesaj");
  EXPECT_TRUE(message->text().startsWith("Societatea Zeta (Zeta Prod SRL) nu are anul 2025: baza de date Zeta_2025 nu "
                                         "exista.\n"))
      << message->text().toStdString();
  // The message makes the dialog grow: its fields keep their height and the text is shown whole.
  dialog.show();
  QApplication::processEvents();
  EXPECT_GE(date->height(), date->sizeHint().height());
  EXPECT_GE(message->height(), message->heightForWidth(message->width()));
  date->setDate(QDate(2026, 2, 1));
  open->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(other.Company(), "zeta_2026");
  EXPECT_EQ(dialog.workingDate(), QDate(2026, 2, 1));
}

TEST(Company, WithoutCompaniesTheDialogSaysHowToCreateOneAndOffersNoEmptyList) {
  ado::Connection c;
  host::CompanyDialog dialog(&c, {});
  dialog.show();
  QApplication::processEvents();
  EXPECT_FALSE(dialog.findChild<QComboBox*>("cmbSocietate")->isVisible());
  EXPECT_FALSE(dialog.findChild<QPushButton*>("cmdDeschide")->isVisible());
  EXPECT_TRUE(dialog.findChild<QPushButton*>("cmdRenunta")->isVisible());
  const QString text = dialog.findChild<QLabel*>("lblMesaj")->text();
  EXPECT_TRUE(text.startsWith("Nu exista nicio societate")) << text.toStdString();
  EXPECT_TRUE(text.contains("catastif-db company NUME AN")) << text.toStdString();
}

TEST(Company, TheWorkingDateOfferedFirstLiesInTheFinancialYear) {
  const QDate today(2026, 7, 15);
  struct Case {
    int year;
    QDate expected;
  } cases[] = {{2026, today}, {2025, QDate(2025, 12, 31)}, {0, today}, {2027, QDate(2027, 1, 1)}};
  for (const Case& k : cases) {
    host::Company c;
    c.exercitiu = k.year;
    EXPECT_EQ(host::defaultWorkingDate(c, today), k.expected) << k.year;
  }
}

}  // namespace
