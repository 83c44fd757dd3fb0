// The catalogues the documents, the payroll and the reports read (clients, suppliers, employees), checked by the
// server for the program's role through plain SQL, as a window, a headless run or a script writes them: a partner's
// name, a partner that documents name kept, an employee's contract. Each statement is rolled back.
#include "db/tests/pqsession.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString schema() { return QStringLiteral("demo_%1").arg(QDate::currentDate().year()); }

class Session : public testing_db::PqSession {
public:
  Session() : PqSession(testing_db::applicationConnectionString(), schema()) {
    must("SELECT set_config('catastif.jeton', '" + testing_db::everyRightToken() + "', false)");
  }
  QString text(const QString& sql) { return QString::fromStdString(value(sql)); }
};

}  // namespace

TEST(Catalogues, EveryWriterMeetsTheChecksOfWhatTheDocumentsRead) {
  Session s;
  // The demo's rows the cases lean on: a client and a supplier that documents name, a work group.
  const QString client = s.text("SELECT min(client) FROM cap_iesiri");
  const QString supplier = s.text("SELECT min(furnizor) FROM capdocint");
  const QString grupa = s.text("SELECT min(grupe) FROM sal_grupe");
  for (const QString& v : {client, supplier, grupa}) ASSERT_NE(v, "-");

  auto q = [](const QString& v) { return "'" + v + "'"; };
  const QString newClient = "INSERT INTO magazine (magazin, \"denumire magazin\") VALUES ";
  const QString newSupplier = "INSERT INTO furnizori (furnizor, \"denumire furnizor\") VALUES ";
  const QString newEmployee = "INSERT INTO sal_pers (cod, nume, prenume, grupamunca, tip) VALUES ";
  const QString clients = "(„Setari” → „Parteneri” → „Clienti”).";
  const QString suppliers = "(„Setari” → „Parteneri” → „Furnizori”).";
  const QString employees = "(„Setari” → „Societate si salarii” → „Salariati”).";
  // The guard of the validated months refuses first a partner with a closed document; reopened, this check is left.
  const QString reopened = "SELECT RedeschidePerioada('glo', NULL, NULL, 'Proba'); ";
  struct Case {
    const char* what;
    QString sql;
    QString refusal;  // "" where the statement is taken
  } cases[] = {
      // A partner's name, client and supplier, written new or blanked.
      {"a client with a name", newClient + "('QQC1', 'Ștefănescu & Fiii SRL')", ""},
      {"a client without a name", newClient + "('QQC1', NULL)",
       "Clientul QQC1 nu are denumire: documentele si rapoartele o tiparesc " + clients},
      {"a supplier of blanks", newSupplier + "('QQF1', '  ')",
       "Furnizorul QQF1 nu are denumire: documentele si rapoartele o tiparesc " + suppliers},
      {"a client's name blanked", "UPDATE magazine SET \"denumire magazin\" = '' WHERE magazin = " + q(client),
       "Clientul " + client + " nu are denumire: documentele si rapoartele o tiparesc " + clients},
      {"a supplier's name changed", "UPDATE furnizori SET \"denumire furnizor\" = 'Țesătoria SA' WHERE furnizor = " + q(supplier), ""},
      // A partner the documents name, deleted or recoded; one that none names goes.
      {"a client with invoices deleted", reopened + "DELETE FROM magazine WHERE magazin = " + q(client),
       "Clientul " + client + " nu poate fi sters: il folosesc facturi."},
      {"a client with invoices recoded", reopened + "UPDATE magazine SET magazin = 'QQ' || magazin WHERE magazin = " + q(client),
       "Clientul " + client + " nu poate fi recodificat: il folosesc facturi."},
      {"a supplier with purchases deleted", reopened + "DELETE FROM furnizori WHERE furnizor = " + q(supplier),
       "Furnizorul " + supplier + " nu poate fi sters: il folosesc facturi de achizitie."},
      {"a client no document names deleted", newClient + "('QQC1', 'X SRL'); DELETE FROM magazine WHERE magazin = 'QQC1'", ""},
      {"a supplier no document names recoded", newSupplier + "('QQF1', 'X SRL'); UPDATE furnizori SET furnizor = 'QQF2' "
                                                             "WHERE furnizor = 'QQF1'", ""},
      // An employee's contract: each kind the payroll knows, none given, one it does not know.
      {"a permanent employee", newEmployee + "('Q901', 'Țăranu', 'Ștefan', " + q(grupa) + ", 'Permanent')", ""},
      {"a collaborator", newEmployee + "('Q901', 'Țăranu', 'Ștefan', " + q(grupa) + ", 'Colaborator')", ""},
      {"an employee in piecework", newEmployee + "('Q901', 'Țăranu', 'Ștefan', " + q(grupa) + ", 'Acord')", ""},
      {"an employee with no contract yet", newEmployee + "('Q901', 'Țăranu', 'Ștefan', " + q(grupa) + ", NULL)", ""},
      {"a contract by the hour", newEmployee + "('Q901', 'Țăranu', 'Ștefan', " + q(grupa) + ", 'Ora')",
       "Contractul salariatului Q901, „Ora”, nu este unul al salarizarii: Permanent, Colaborator sau Acord " + employees},
      {"a contract changed to a seasonal one", "UPDATE sal_pers SET tip = 'Sezonier' WHERE cod = (SELECT min(cod) FROM sal_pers)",
       "Contractul salariatului " + s.text("SELECT min(cod) FROM sal_pers") +
           ", „Sezonier”, nu este unul al salarizarii: Permanent, Colaborator sau Acord " + employees},
  };
  for (const Case& k : cases) EXPECT_EQ(QString::fromStdString(s.tryRolledBack(k.sql)), k.refusal) << k.what;
}
