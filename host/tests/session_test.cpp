#include "host/session.h"
#include "host/windows.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <climits>

namespace {

struct Users : ::testing::Test {
  static void SetUpTestSuite() {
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
// hour each next try waits 1, 2, 4 ... seconds (at most 30), whether the name is a user's or not. An
// unknown name is checked against a hash as costly as a user's: it takes as long as a wrong password.
TEST_F(Users, RefusedSignInsAreRecordedAndSlowedDownAndAnUnknownNameTakesAsLong) {
  ado::Connection* admin = testing_db::connection();
  const struct {
    int refusals;
    double seconds;
  } waits[] = {{0, 0}, {2, 0}, {3, 1}, {4, 2}, {6, 8}, {8, 30}, {40, 30}};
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
  EXPECT_GE(timed("radu", "gresita"), 1000);  // the fourth refusal of the name waited a second
  EXPECT_EQ(admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'radu'")->fields()[0].toInt(), 4);
  EXPECT_EQ(admin->Execute("SELECT count(*) FROM AdmVarnel.dbo.ConectariEsuate WHERE Nume = 'nimeni.nicaieri'")
                ->fields()[0].toInt(),
            3);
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
