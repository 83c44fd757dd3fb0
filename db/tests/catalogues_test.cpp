// The catalogues the documents, the payroll and the reports read (clients, suppliers, products, employees), checked
// by the server for the program's role through plain SQL, as a window, a headless run or a script writes them: a
// partner's name, a partner that documents name kept, a product's unit and VAT rate of the table, an employee's
// contract. Each statement is rolled back.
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
  // The demo's rows the cases lean on: a client and a supplier that documents name, a product, a unit, a work
  // group.
  const QString client = s.text("SELECT min(client) FROM cap_iesiri");
  const QString supplier = s.text("SELECT min(furnizor) FROM capdocint");
  const QString product = s.text("SELECT min(\"cod produs\") FROM coduriprodus");
  const QString um = s.text("SELECT min(\"unitate de vanzare\") FROM unitatevanzare");
  const QString grupa = s.text("SELECT min(grupe) FROM sal_grupe");
  for (const QString& v : {client, supplier, product, um, grupa}) ASSERT_NE(v, "-");
  ASSERT_EQ(s.text("SELECT string_agg(tva::text, ' ' ORDER BY tva) FROM tva WHERE tva IN (0, 5, 9, 11, 19, 21)"),
            "0.00 5.00 9.00 11.00 19.00 21.00");

  auto q = [](const QString& v) { return "'" + v + "'"; };
  const QString newClient = "INSERT INTO magazine (magazin, \"denumire magazin\") VALUES ";
  const QString newSupplier = "INSERT INTO furnizori (furnizor, \"denumire furnizor\") VALUES ";
  const QString newProduct = "INSERT INTO coduriprodus (\"cod produs\", \"denumire produs\", \"unitate de vanzare\", tva) VALUES ";
  const QString newEmployee = "INSERT INTO sal_pers (cod, nume, prenume, grupamunca, tip) VALUES ";
  const QString clients = "(„Setari” → „Parteneri” → „Clienti”).";
  const QString suppliers = "(„Setari” → „Parteneri” → „Furnizori”).";
  const QString products = "(„Setari” → „Produse” → „Produse”).";
  const QString employees = "(„Setari” → „Societate si salarii” → „Salariati”).";
  const QString noRate = "a produsului QQP1 nu este in „Setari” → „Produse” → „Rate TVA” " + products;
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
      // A product's unit and its VAT rate: every rate of the table, in force or ended, and one it lacks.
      {"a product at 21 %", newProduct + "('QQP1', 'Cafea „Brâncoveni”', " + q(um) + ", 21)", ""},
      {"a product at 11 %", newProduct + "('QQP1', 'Pâine', " + q(um) + ", 11)", ""},
      {"a product at 0 %", newProduct + "('QQP1', 'Carte', " + q(um) + ", 0)", ""},
      {"a product at the ended 19 %", newProduct + "('QQP1', 'Cafea', " + q(um) + ", 19)", ""},
      {"a product at the ended 9 %", newProduct + "('QQP1', 'Pâine', " + q(um) + ", 9)", ""},
      {"a product at the ended 5 %", newProduct + "('QQP1', 'Carte', " + q(um) + ", 5)", ""},
      {"a product at 20 %", newProduct + "('QQP1', 'Cafea', " + q(um) + ", 20)", "Cota de TVA 20,00% " + noRate},
      {"a product at 24 % of long ago", newProduct + "('QQP1', 'Cafea', " + q(um) + ", 24)", "Cota de TVA 24,00% " + noRate},
      {"a product without a unit", newProduct + "('QQP1', 'Cafea', NULL, 21)", "Produsul QQP1 nu are unitate de vanzare " + products},
      {"a product's unit blanked", "UPDATE coduriprodus SET \"unitate de vanzare\" = ' ' WHERE \"cod produs\" = " + q(product),
       "Produsul " + product + " nu are unitate de vanzare " + products},
      {"a product's rate set to one not in the table",
       "UPDATE coduriprodus SET tva = 20 WHERE \"cod produs\" = " + q(product),
       "Cota de TVA 20,00% a produsului " + product + " nu este in „Setari” → „Produse” → „Rate TVA” " + products},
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
