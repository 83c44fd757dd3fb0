#include "host/session.h"
#include "host/windows.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <libpq-fe.h>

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
  app.Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES (?, crypt(?, gen_salt('bf')), 1)",
              QVariantList{"maria", "Parolă-Mariei2"});
  auto hash = [&] {
    return app.Execute("SELECT Parola FROM AdmVarnel.dbo.Utilizatori WHERE Nume = ?", QVariantList{"maria"})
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
