// The catalogues the documents, the payroll and the reports read (clients, suppliers, products, employees, the chart),
// checked by the server for the program's role through plain SQL, as a window, a headless run or a script writes
// them: a partner's name, a partner, a product, an employee or an account that the books name kept, a product's unit and VAT rate of the table, an employee's
// contract. Each statement is rolled back, but for two writers at once: a document and its partner's delete.
#include "db/tests/pqsession.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString schema() { return QStringLiteral("demo_%1").arg(testing_db::testYear()); }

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
  // A product that sales name, an employee paid in the year's months, an account of the notes.
  const QString sold = s.text("SELECT min(\"cod produs\") FROM linii_iesiri");
  const QString paid = s.text("SELECT min(cod) FROM sal_sal");
  const QString booked = s.text("SELECT min(cont) FROM zcontalinii_i");
  // A cash desk of cash receipts, a bank that only bank documents name, a type of product of products.
  const QString desk = s.text("SELECT min(banca) FROM capincasari WHERE ec = 111 AND banca IN (SELECT \"cod casierie\" FROM casierii)");
  const QString deskUse = s.text("SELECT CASE WHEN EXISTS (SELECT 1 FROM capincasari WHERE ec = 111 AND banca = '" + desk +
                                 "') THEN 'incasari' END");
  const QString bank = s.text("SELECT min(banca) FROM capplati WHERE ec <> 101 AND banca IN (SELECT \"cod banca\" FROM banci)");
  const QString bankUse = s.text("SELECT CASE WHEN EXISTS (SELECT 1 FROM capincasari WHERE ec <> 111 AND banca = '" + bank +
                                 "') THEN 'incasari' ELSE 'plati' END");
  const QString type = s.text("SELECT min(\"tip produs\") FROM coduriprodus");
  const QString sub = s.text("SELECT min(\"subgrupa produs\") FROM subgrupeprodus");
  for (const QString& v : {client, supplier, product, um, grupa, sold, paid, booked, desk, deskUse, bank, type, sub}) ASSERT_NE(v, "-");
  ASSERT_EQ(s.text("SELECT string_agg(tva::text, ' ' ORDER BY tva) FROM tva WHERE tva IN (0, 5, 9, 11, 19, 21)"),
            "0.00 5.00 9.00 11.00 19.00 21.00");

  auto q = [](const QString& v) { return "'" + v + "'"; };
  const QString newClient = "INSERT INTO magazine (magazin, \"denumire magazin\") VALUES ";
  const QString newSupplier = "INSERT INTO furnizori (furnizor, \"denumire furnizor\") VALUES ";
  const QString newProduct =
      "INSERT INTO coduriprodus (\"cod produs\", \"denumire produs\", \"unitate de vanzare\", tva, \"subgrupa produs\") VALUES ";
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
      // A product, an employee or an account the books name, deleted or recoded; one that nothing names goes, and a
      // change that keeps the code is taken.
      {"a product with sales deleted", "DELETE FROM coduriprodus WHERE \"cod produs\" = " + q(sold),
       "Produsul " + sold + " nu poate fi sters: il folosesc facturi."},
      {"a product with sales recoded", "UPDATE coduriprodus SET \"cod produs\" = 'QQP9' WHERE \"cod produs\" = " + q(sold),
       "Produsul " + sold + " nu poate fi recodificat: il folosesc facturi."},
      {"a product with sales renamed", "UPDATE coduriprodus SET \"denumire produs\" = 'Cafea' WHERE \"cod produs\" = " + q(sold), ""},
      {"a product no document names deleted", newProduct + "('QQP1', 'Cafea', " + q(um) + ", 21, " + q(sub) + "); "
                                                           "DELETE FROM coduriprodus WHERE \"cod produs\" = 'QQP1'", ""},
      {"an employee with pay rows deleted", "DELETE FROM sal_pers WHERE cod = " + q(paid),
       "Salariatul " + paid + " nu poate fi sters: il folosesc state de plata."},
      {"an employee with pay rows recoded", "UPDATE sal_pers SET cod = 'Q909' WHERE cod = " + q(paid),
       "Salariatul " + paid + " nu poate fi recodificat: il folosesc state de plata."},
      {"an employee never paid deleted", newEmployee + "('Q901', 'Țăranu', 'Ștefan', " + q(grupa) + ", 'Permanent'); "
                                                       "DELETE FROM sal_pers WHERE cod = 'Q901'", ""},
      {"an account of the notes deleted", "DELETE FROM zconta_plan WHERE cont = " + q(booked),
       "Contul " + booked + " nu poate fi sters: il folosesc note contabile."},
      {"an account of the notes renumbered", "UPDATE zconta_plan SET cont = 'QQ' || cont WHERE cont = " + q(booked),
       "Contul " + booked + " nu poate fi recodificat: il folosesc note contabile."},
      {"an account of the notes retitled", "UPDATE zconta_plan SET \"titlu cont\" = 'Cont' WHERE cont = " + q(booked), ""},
      {"an account named by a VAT rate deleted",
       "INSERT INTO zconta_plan (cont, \"titlu cont\", subgrupa) SELECT '4427.9', 'TVA colectata', subgrupa FROM zconta_plan "
       "WHERE cont = '4427'; UPDATE tva SET \"cont tva colectat\" = '4427.9' WHERE tva = 21; "
       "DELETE FROM zconta_plan WHERE cont = '4427.9'",
       "Contul 4427.9 nu poate fi sters: il folosesc cote de TVA."},
      {"an account nothing names deleted", "INSERT INTO zconta_plan (cont, \"titlu cont\", subgrupa) SELECT '4427.9', 'TVA', "
                                           "subgrupa FROM zconta_plan WHERE cont = '4427'; DELETE FROM zconta_plan WHERE cont = '4427.9'", ""},
      // A cash desk, a bank and a type of product the books name, deleted or recoded; the cash desk and the bank share
      // the documents' column (Banca), each told by the document's kind; one nothing names goes.
      {"a cash desk of cash receipts deleted", reopened + "DELETE FROM casierii WHERE \"cod casierie\" = " + q(desk),
       "Casieria " + desk + " nu poate fi stearsa: o folosesc " + deskUse + "."},
      {"a cash desk of cash receipts recoded", reopened + "UPDATE casierii SET \"cod casierie\" = 'QQ' WHERE \"cod casierie\" = " + q(desk),
       "Casieria " + desk + " nu poate fi recodificata: o folosesc " + deskUse + "."},
      {"a bank of bank payments deleted", reopened + "DELETE FROM banci WHERE \"cod banca\" = " + q(bank),
       "Banca " + bank + " nu poate fi stearsa: o folosesc " + bankUse + "."},
      {"a bank no document names deleted", "INSERT INTO banci (\"cod banca\", descriere, cont) VALUES ('QQ', 'Banca „Nouă”', '5121'); "
                                           "DELETE FROM banci WHERE \"cod banca\" = 'QQ'", ""},
      {"a cash desk no document names deleted",
       "INSERT INTO casierii (\"cod casierie\", \"denumire casierie\", analitic) VALUES ('QQ', 'Casa „Nouă”', '5311'); "
       "DELETE FROM casierii WHERE \"cod casierie\" = 'QQ'", ""},
      {"a type of product of products deleted", "DELETE FROM tipuriproduse WHERE \"tip produs\" = " + q(type),
       "Tipul de produs " + type + " nu poate fi sters: il folosesc produse."},
      {"a type of product nothing names deleted", "INSERT INTO tipuriproduse (\"tip produs\", fel) VALUES ('QQ TIP', 0); "
                                                  "DELETE FROM tipuriproduse WHERE \"tip produs\" = 'QQ TIP'", ""},
      // A document naming a partner the catalogue lacks, new or changed to it.
      {"an invoice naming an absent client",
       reopened + "INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, depozit) VALUES ('QQD 1', 9, "
                  "(SELECT make_date(an, 12, 26) FROM an LIMIT 1), 'QQC9', 1)",
       "Clientul QQC9 nu exista: documentul QQD 1 nu il poate numi. Se adauga din „Setari” → „Parteneri” → „Clienti”."},
      {"a payment's supplier changed to an absent one",
       reopened + "INSERT INTO capplati (document, documenttert, datadoc, ec, tert, banca, valoare, valini) VALUES "
                  "('QQD 1', 'OP 1', (SELECT make_date(an, 12, 26) FROM an LIMIT 1), 102, " + q(supplier) + ", '11', 10, 10); "
                  "UPDATE capplati SET tert = 'QQF9' WHERE document = 'QQD 1'",
       "Furnizorul QQF9 nu exista: documentul QQD 1 nu il poate numi. Se adauga din „Setari” → „Parteneri” → „Furnizori”."},
      {"a client deleted by a transaction reading as of its start",
       "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ; " + newClient + "('QQC1', 'X SRL'); DELETE FROM magazine WHERE magazin = 'QQC1'",
       "Tranzacția are nivelul de izolare REPEATABLE READ: ea nu vede ce au salvat celelalte posturi după prima ei instrucțiune "
       "(perioadele validate, soldul casei, numerarul zilei, numerele seriilor), deci nu poate salva documente. Salvați într-o "
       "tranzacție READ COMMITTED, nivelul obișnuit (fără ISOLATION LEVEL)."},
      // A product's unit and its VAT rate: every rate of the table, in force or ended, and one it lacks.
      {"a product at 21 %", newProduct + "('QQP1', 'Cafea „Brâncoveni”', " + q(um) + ", 21, " + q(sub) + ")", ""},
      {"a product at 11 %", newProduct + "('QQP1', 'Pâine', " + q(um) + ", 11, " + q(sub) + ")", ""},
      {"a product at 0 %", newProduct + "('QQP1', 'Carte', " + q(um) + ", 0, " + q(sub) + ")", ""},
      {"a product at the ended 19 %", newProduct + "('QQP1', 'Cafea', " + q(um) + ", 19, " + q(sub) + ")", ""},
      {"a product at the ended 9 %", newProduct + "('QQP1', 'Pâine', " + q(um) + ", 9, " + q(sub) + ")", ""},
      {"a product at the ended 5 %", newProduct + "('QQP1', 'Carte', " + q(um) + ", 5, " + q(sub) + ")", ""},
      {"a product at 20 %", newProduct + "('QQP1', 'Cafea', " + q(um) + ", 20, " + q(sub) + ")", "Cota de TVA 20,00% " + noRate},
      {"a product at 24 % of long ago", newProduct + "('QQP1', 'Cafea', " + q(um) + ", 24, " + q(sub) + ")", "Cota de TVA 24,00% " + noRate},
      // The subgroup the reports read a product through: one of the catalogue, given or changed to.
      {"a product without a subgroup", "INSERT INTO coduriprodus (\"cod produs\", \"denumire produs\", \"unitate de vanzare\", tva) "
                                       "VALUES ('QQP1', 'Cafea', " + q(um) + ", 21)",
       "Subgrupa „” a produsului QQP1 nu exista: rapoartele citesc produsul prin ea. O adaugati din „Setari” → „Produse” → "
       "„Subgrupe de produse” " + products},
      {"a product of a subgroup the catalogue lacks", newProduct + "('QQP1', 'Cafea', " + q(um) + ", 21, 'QQS')",
       "Subgrupa „QQS” a produsului QQP1 nu exista: rapoartele citesc produsul prin ea. O adaugati din „Setari” → „Produse” → "
       "„Subgrupe de produse” " + products},
      {"a product's subgroup changed to one the catalogue lacks",
       "UPDATE coduriprodus SET \"subgrupa produs\" = 'QQS' WHERE \"cod produs\" = " + q(product),
       "Subgrupa „QQS” a produsului " + product + " nu exista: rapoartele citesc produsul prin ea. O adaugati din „Setari” → "
       "„Produse” → „Subgrupe de produse” " + products},
      {"a product without a unit", newProduct + "('QQP1', 'Cafea', NULL, 21, " + q(sub) + ")", "Produsul QQP1 nu are unitate de vanzare " + products},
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
  // A product written without its rate takes the standard rate in force, 21 % (Law 141/2025), not the ended 19 %.
  s.must("BEGIN");
  s.must("INSERT INTO coduriprodus (\"cod produs\", \"denumire produs\", \"unitate de vanzare\", \"subgrupa produs\") VALUES "
         "('QQP1', 'Cafea', " + q(um) + ", " + q(sub) + ")");
  EXPECT_EQ(s.text("SELECT tva FROM coduriprodus WHERE \"cod produs\" = 'QQP1'"), "21.00");
  s.must("ROLLBACK");
}

// Two writers at once, as the program's role: a document naming a partner (or its lines a product) and, while its
// transaction is open, the partner's (the product's) delete or recoding, which waits for the document, then sees it
// and is refused; a change of the name does not wait. Every kind of document locks the partner of its kind: an export's is a client, a supplier's
// order's and a supplier's correction's a supplier. In the other order, the document waits for the partner's delete
// and is refused, as it is after a delete committed.
TEST(Catalogues, APartnerIsNotDeletedUnderADocumentBeingSaved) {
  testing_db::reopenValidatedPeriods(*testing_db::applicationConnection(schema()));
  Session a, b;
  testing_db::PqSession admin(testing_db::connectionString(), schema());
  const QString december = QStringLiteral("%1-12-20").arg(testing_db::testYear());
  const QString invoice = "INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, depozit) VALUES ('QQD 1', 9, '" +
                          december + "', 'QQC1', 1)";
  const QString payment = "INSERT INTO capplati (document, documenttert, datadoc, ec, tert, banca, valoare, valini) VALUES "
                          "('QQD 1', 'OP 1', '" + december + "', 102, 'QQF1', '11', 10, 10)";
  const QString exported = "INSERT INTO capdocinte (document, ec, \"data documentului\", furnizor, depozit, \"tip valuta\", "
                           "\"curs valutar\") VALUES ('QQD 1', 77, '" + december + "', 'QQC1', 1, 'EUR', 5.09)";
  const QString order = "INSERT INTO cc (document, ec, data, tert) VALUES ('QQD 1', 160, '" + december + "', 'QQF1')";
  const QString correction = "INSERT INTO liniicorectii (document, data, \"cod tert\", valoare, ec) VALUES ('QQD 1', '" +
                             december + "', 'QQF1', 10, 202)";
  // A sale's and a receipt note's line of the product QQP1, each with its document.
  const QString saleLine = invoice + "; INSERT INTO linii_iesiri (document, crt, \"cod produs\", cantitatea, pret, tva) VALUES "
                                     "('QQD 1', 1, 'QQP1', 1, 10, 21)";
  const QString receiptLine = "INSERT INTO \"linii intrari\" (iddocument, crt, \"cod produs\", cantitatea, \"pret achizitie\", tva) "
                              "VALUES (-9901, 1, 'QQP1', 1, 10, 21)";
  const QString deleteClient = "DELETE FROM magazine WHERE magazin = 'QQC1'";
  const QString deleteSupplier = "DELETE FROM furnizori WHERE furnizor = 'QQF1'";
  const QString absentClient = "Clientul QQC1 nu exista: documentul QQD 1 nu il poate numi. Se adauga din „Setari” → "
                               "„Parteneri” → „Clienti”.";
  const QString absentSupplier = "Furnizorul QQF1 nu exista: documentul QQD 1 nu il poate numi. Se adauga din „Setari” → "
                                 "„Parteneri” → „Furnizori”.";
  struct Case {
    const char* what;
    QString first, second;  // the second in another transaction, started while the first's is open
    bool waits;
    QString refusal;  // of the second, "" where taken
  } cases[] = {
      {"an invoice and its client's delete", invoice, deleteClient, true, "Clientul QQC1 nu poate fi sters: il folosesc facturi."},
      {"an invoice and its client's recoding", invoice, "UPDATE magazine SET magazin = 'QQC2' WHERE magazin = 'QQC1'", true,
       "Clientul QQC1 nu poate fi recodificat: il folosesc facturi."},
      {"an invoice and its client's new name", invoice, "UPDATE magazine SET \"denumire magazin\" = 'Y SRL' WHERE magazin = 'QQC1'",
       false, ""},
      {"an export and its client's delete", exported, deleteClient, true, "Clientul QQC1 nu poate fi sters: il folosesc documente."},
      {"a payment and its supplier's delete", payment, deleteSupplier, true, "Furnizorul QQF1 nu poate fi sters: il folosesc plati."},
      {"a supplier's order and his delete", order, deleteSupplier, true, "Furnizorul QQF1 nu poate fi sters: il folosesc comenzi."},
      {"a supplier's correction and his delete", correction, deleteSupplier, true,
       "Furnizorul QQF1 nu poate fi sters: il folosesc corectii."},
      // A product named by the lines being saved: its delete or recoding waits and is refused, its new name does not.
      {"a sale's line and its product's delete", saleLine, "DELETE FROM coduriprodus WHERE \"cod produs\" = 'QQP1'", true,
       "Produsul QQP1 nu poate fi sters: il folosesc facturi."},
      {"a receipt note's line and its product's recoding", receiptLine,
       "UPDATE coduriprodus SET \"cod produs\" = 'QQP2' WHERE \"cod produs\" = 'QQP1'", true,
       "Produsul QQP1 nu poate fi recodificat: il folosesc note de receptie."},
      {"a sale's line and its product's new name", saleLine,
       "UPDATE coduriprodus SET \"denumire produs\" = 'Ceai' WHERE \"cod produs\" = 'QQP1'", false, ""},
      // The other order: the partner's delete first, still open or committed, then the document naming him.
      {"a client's delete and then his invoice", deleteClient, invoice, true, absentClient},
      {"a client deleted and then his export", deleteClient + "; COMMIT; BEGIN", exported, false, absentClient},
      {"a supplier's delete and then his payment", deleteSupplier, payment, true, absentSupplier},
      {"a supplier deleted and then his correction", deleteSupplier + "; COMMIT; BEGIN", correction, false, absentSupplier},
  };
  auto clean = [&] {
    admin.must("DELETE FROM cap_iesiri WHERE document = 'QQD 1'; DELETE FROM capplati WHERE document = 'QQD 1'; "
               "DELETE FROM capdocinte WHERE document = 'QQD 1'; DELETE FROM cc WHERE document = 'QQD 1'; "
               "DELETE FROM liniicorectii WHERE document = 'QQD 1'; DELETE FROM linii_iesiri WHERE document = 'QQD 1'; "
               "DELETE FROM \"linii intrari\" WHERE iddocument = -9901; "
               "DELETE FROM coduriprodus WHERE \"cod produs\" IN ('QQP1', 'QQP2'); "
               "DELETE FROM magazine WHERE magazin IN ('QQC1', 'QQC2'); DELETE FROM furnizori WHERE furnizor = 'QQF1'");
  };
  for (const Case& k : cases) {
    clean();
    a.must("INSERT INTO magazine (magazin, \"denumire magazin\") VALUES ('QQC1', 'X SRL'); "
           "INSERT INTO furnizori (furnizor, \"denumire furnizor\") VALUES ('QQF1', 'X SRL'); "
           "INSERT INTO coduriprodus (\"cod produs\", \"denumire produs\", \"unitate de vanzare\", tva, \"subgrupa produs\") VALUES "
           "('QQP1', 'Cafea', (SELECT min(\"unitate de vanzare\") FROM unitatevanzare), 21, "
           "(SELECT min(\"subgrupa produs\") FROM subgrupeprodus))");
    a.must("BEGIN; " + k.first);
    EXPECT_EQ(b.startAndWait("BEGIN; " + k.second + "; COMMIT"), k.waits) << k.what;
    a.must("COMMIT");
    EXPECT_EQ(QString::fromStdString(b.finish()), k.refusal) << k.what;
    b.run("ROLLBACK");
  }
  clean();
}
