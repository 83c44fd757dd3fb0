// The catalogues the documents and the reports read (clients, suppliers, products, employees), checked by the server
// for the program's role through plain SQL, as a window, a headless run or a script writes them: a code, once, a
// partner's and a product's name, a partner of another member state with its prefix, figures in their range, and a
// partner or a product that documents name not deleted. Each statement is rolled back.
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
  // The demo's rows the cases lean on: a client, a supplier and a product that documents name, a type and a category
  // of each kind, a product's type, subgroup and unit, a work group, an employee.
  const QString client = s.text("SELECT min(client) FROM cap_iesiri");
  const QString supplier = s.text("SELECT min(furnizor) FROM capdocint");
  const QString product = s.text("SELECT min(\"cod produs\") FROM linii_iesiri");
  const QString unused = s.text("SELECT min(\"cod produs\") FROM coduriprodus c WHERE NOT EXISTS "
                                "(SELECT 1 FROM \"linii docint\" l WHERE l.\"cod produs\" = c.\"cod produs\")");
  const QString tipC = s.text("SELECT min(\"tip client\") FROM \"tip client\"");
  const QString catC = s.text("SELECT min(\"categorie client\") FROM \"categorie client\"");
  const QString tipF = s.text("SELECT min(\"tip furnizor\") FROM \"tip furnizor\"");
  const QString catF = s.text("SELECT min(\"categorie furnizor\") FROM \"categorie furnizor\"");
  const QString tipP = s.text("SELECT min(\"tip produs\") FROM tipuriproduse");
  const QString subP = s.text("SELECT min(\"subgrupa produs\") FROM subgrupeprodus");
  const QString um = s.text("SELECT min(\"unitate de vanzare\") FROM unitatevanzare");
  const QString grupa = s.text("SELECT min(grupe) FROM sal_grupe");
  const QString employee = s.text("SELECT min(cod) FROM sal_pers");
  for (const QString& v : {client, supplier, product, unused, tipC, catC, tipF, catF, tipP, subP, um, grupa, employee})
    ASSERT_NE(v, "-");

  const QString newClient = QStringLiteral("INSERT INTO magazine (magazin, \"denumire magazin\", \"tip client\", \"categorie client\", "
                                           "\"cod fiscal\", tara, agent, \"termen de plata\") VALUES ");
  const QString newSupplier =
      QStringLiteral("INSERT INTO furnizori (furnizor, \"denumire furnizor\", \"tip furnizor\", \"categorie furnizor\") VALUES ");
  const QString newProduct = QStringLiteral("INSERT INTO coduriprodus (\"cod produs\", \"denumire produs\", \"tip produs\", "
                                            "\"subgrupa produs\", \"unitate de vanzare\", tva, \"pret vanzare\", \"bucati la bax\") VALUES ");
  const QString newEmployee =
      QStringLiteral("INSERT INTO sal_pers (cod, nume, prenume, cnp, grupamunca, tip, salariu) VALUES ");
  auto q = [](const QString& v) { return "'" + v + "'"; };
  const QString okClient = "('QQC1', 'Ștefănescu & Fiii SRL', " + q(tipC) + ", " + q(catC) + ", ";
  const QString okProduct = "('QQP1', 'Cafea „Brâncoveni”', " + q(tipP) + ", " + q(subP) + ", " + q(um) + ", ";

  // The guard of the validated months refuses first a partner with a closed document; reopened, this check is left.
  const QString reopened = QStringLiteral("SELECT RedeschidePerioada('glo', NULL, NULL, 'Proba'); ");
  struct Case {
    const char* what;
    QString sql;
    QString refusal;  // "" where the statement is taken
  } cases[] = {
      // Clients and suppliers.
      {"a client with what the documents read", newClient + okClient + "'ro 1234 5678', 'Romania', NULL, 30)", ""},
      {"a German client with DE", newClient + okClient + "'de 123.456-789', 'Germania', NULL, 0)", ""},
      {"a blank code", newClient + "(' ', 'X SRL', NULL, NULL, NULL, NULL, NULL, NULL)",
       "Codul clientului este obligatoriu („Setari” → „Parteneri” → „Clienti”)."},
      {"no name", newSupplier + "('QQF1', '', " + q(tipF) + ", " + q(catF) + ")",
       "Furnizorul QQF1 nu are denumire: documentele si rapoartele il tiparesc („Setari” → „Parteneri” → „Furnizori”)."},
      {"a name blanked", "UPDATE magazine SET \"denumire magazin\" = NULL WHERE magazin = " + q(client),
       "Clientul " + client + " nu are denumire: documentele si rapoartele il tiparesc („Setari” → „Parteneri” → „Clienti”)."},
      {"a German client without DE", newClient + okClient + "'123456789', 'Germania', NULL, NULL)",
       "Codul de TVA al clientului QQC1, din Germania, incepe cu DE (de exemplu DE123456789): declaratia de TVA clasifica "
       "partenerul dupa el."},
      {"a Greek client with EL", newClient + okClient + "'EL123456789', 'Grecia', NULL, NULL)", ""},
      {"a term below 0", newClient + okClient + "NULL, NULL, NULL, -5)", "Termenul de plata al clientului QQC1 este un numar de zile de cel putin 0."},
      {"a client with invoices deleted", reopened + "DELETE FROM magazine WHERE magazin = " + q(client),
       "Clientul " + client + " nu poate fi sters: il folosesc facturi."},
      {"a supplier with purchases deleted", reopened + "DELETE FROM furnizori WHERE furnizor = " + q(supplier),
       "Furnizorul " + supplier + " nu poate fi sters: il folosesc facturi de achizitie."},
      {"a partner no document names deleted", newClient + okClient + "NULL, NULL, NULL, NULL); DELETE FROM magazine WHERE magazin = 'QQC1'",
       ""},
      // Products.
      {"a product with what the documents read", newProduct + okProduct + "21, 12.5, 1)", ""},
      {"a product of 11 %", newProduct + okProduct + "11, 0, 6)", ""},
      {"a price below 0", newProduct + okProduct + "21, -0.01, 1)", "Pretul de vanzare al produsului QQP1 este un numar de cel putin 0."},
      {"a product with no name", "INSERT INTO coduriprodus (\"cod produs\") VALUES ('QQP1')",
       "Produsul QQP1 nu are denumire: documentele si rapoartele il tiparesc („Setari” → „Produse” → „Produse”)."},
      {"a product sold deleted", reopened + "DELETE FROM coduriprodus WHERE \"cod produs\" = " + q(product),
       "Produsul " + product + " nu poate fi sters: il folosesc facturi."},
      {"a product no document names deleted", newProduct + okProduct + "21, 1, 1); DELETE FROM coduriprodus WHERE \"cod produs\" = 'QQP1'", ""},
      // Employees.
      {"an employee with what the payroll reads", newEmployee + "('Q901', 'Țăranu', 'Ștefan', '1960101123456', " + q(grupa) + ", 'Permanent', 6000)", ""},
      {"an employee without a code", newEmployee + "(NULL, 'Țăranu', 'Ștefan', NULL, NULL, NULL, 0)",
       "Codul salariatului este obligatoriu („Setari” → „Societate si salarii” → „Salariati”)."},
      {"a control digit wrong", newEmployee + "('Q901', 'Țăranu', 'Ștefan', '1960101123457', NULL, NULL, 0)",
       "CNP-ul salariatului Q901 are 13 cifre si cifra de control a lor."},
      {"a contract the payroll does not know", newEmployee + "('Q901', 'Țăranu', 'Ștefan', NULL, NULL, 'Sezonier', 0)",
       "Contractul salariatului Q901 este Permanent, Colaborator sau Acord."},
      {"a salary below 0", newEmployee + "('Q901', 'Țăranu', 'Ștefan', NULL, NULL, NULL, -1)",
       "Salariul de baza al salariatului Q901 este un numar de cel putin 0."},
  };
  for (const Case& k : cases) EXPECT_EQ(QString::fromStdString(s.tryRolledBack(k.sql)), k.refusal) << k.what;

  // A code once, whatever its case (the key's collation): refused by the key, as a unique violation.
  struct Taken {
    const char* what;
    QString sql;
  } taken[] = {
      {"a client's code", newClient + "(" + q(client) + ", 'X SRL', NULL, NULL, NULL, NULL, NULL, NULL)"},
      {"a supplier's code of another case", newSupplier + "(" + q(supplier.toLower()) + ", 'X SRL', NULL, NULL)"},
      {"a product's code changed to one taken", newProduct + okProduct + "21, 1, 1); UPDATE coduriprodus SET \"cod produs\" = " +
                                                    q(product) + " WHERE \"cod produs\" = 'QQP1'"},
      {"an employee's code", newEmployee + "(" + q(employee) + ", 'X', 'Y', NULL, NULL, NULL, 0)"},
  };
  for (const Taken& k : taken) EXPECT_EQ(s.stateRolledBack(k.sql), "23505") << k.what;
}
