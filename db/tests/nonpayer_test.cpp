// What a company that is no VAT payer sells carries no VAT (Fiscal Code art. 310 (1), 316), for every writer of the
// program's role: plain SQL as that role on the demo company, made no payer inside each case's transaction (the
// demo itself stays a payer). docs/rules/vat.md, "A company that is no VAT payer".
#include "db/tests/rulecases.h"
#include "platform/testing/testdb.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace nonpayer {

using testing_db::demoSchema;
using testing_db::demoYear;

const QString kNoPayer = QStringLiteral("UPDATE admvarnel.societati SET platitortva = 0 WHERE id = SocietateCurenta();");

QString dayOf(int month, int d) {
  return QStringLiteral("%1-%2-%3").arg(demoYear()).arg(month, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
}

// A sales document of kind `ec` of client `client` on 15 December (VAT `vat` on its header), no series.
QString sale(const QString& doc, int ec, const QString& client = "TNPRO", double vat = 0, const QString& day = dayOf(12, 15)) {
  return QStringLiteral("INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, depozit, \"valoare neta\", \"valoare tva\") "
                        "VALUES ('%1', %2, '%3', '%4', 1, 10, %5);")
      .arg(doc)
      .arg(ec)
      .arg(day, client)
      .arg(vat);
}
// Its line of `quantity` x 10,00 of the goods TNPG (or the service TNPS) at `rate`.
QString saleLine(const QString& doc, double rate, const QString& product = "TNPG", int quantity = 1) {
  return QStringLiteral("INSERT INTO linii_iesiri (document, crt, \"cod produs\", \"denumire produs\", cantitatea, pret, discount, tva) "
                        "VALUES ('%1', 1, '%2', 'Produs %2', %3, 10, 0, %4);")
      .arg(doc, product)
      .arg(quantity)
      .arg(rate);
}
QString names(const QString& doc, const QString& named) {
  return QStringLiteral("INSERT INTO relatedf (doct, docp) VALUES ('%1', '%2');").arg(doc, named);
}
// An export of kind `ec` to the Austrian client in EUR at 5,00 lei, VAT `vat` on its header, its line of 10,00 EUR at `rate`.
QString exportDoc(const QString& doc, int ec, double rate, double vat = 0) {
  return QStringLiteral("INSERT INTO capdocinte (document, ec, \"data documentului\", furnizor, depozit, \"tip valuta\", "
                        "\"curs valutar\", \"valoare neta\", \"valoare tva\", \"valoare taxe\", transferat) "
                        "VALUES ('%1', %2, '%3', 'TNPAT', 1, 'EUR', 5, 50, %4, 0, 'D'); "
                        "INSERT INTO \"linii docinte\" (document, crt, \"cod produs\", cantitatea, pret, discount, tva, valoaretaxe) "
                        "VALUES ('%1', 1, 'TNPG', 1, 10, 0, %5, 0);")
      .arg(doc)
      .arg(ec)
      .arg(dayOf(12, 15))
      .arg(vat)
      .arg(rate);
}

// A bank receipt of 100,00 lei from the client at home that settles nothing, its rest an advance at `rate` (0: none).
QString receipt(const QString& doc, int rate) {
  return QStringLiteral("INSERT INTO capincasari (document, datadoc, ec, tert, banca, valoare, valini, cotatvaavans) "
                        "VALUES ('%1', '%2', 112, 'TNPRO', '11', 100, 100, NULLIF(%3, 0));")
      .arg(doc, dayOf(12, 15))
      .arg(rate);
}
// A later discount (201) of 10,00 lei granted to the client at home at `rate`, allocated to invoice `named` (or none).
QString discount(const QString& doc, int rate, const QString& named = {}) {
  QString s = QStringLiteral("INSERT INTO liniicorectii (document, data, \"cod tert\", valoare, ec, tipcorectie, cotatva) "
                             "VALUES ('%1', '%2', 'TNPRO', 10, 201, 1, %3);")
                  .arg(doc, dayOf(12, 15))
                  .arg(rate);
  if (!named.isEmpty())
    s += QStringLiteral("INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma) "
                        "VALUES ('%1', 'TNPRO', '%2', 10);")
             .arg(doc, named);
  return s;
}

class NonPayerSales : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing_db::reopenValidatedPeriods(*testing_db::applicationConnection(demoSchema()));
    testing_db::PqSession admin(testing_db::connectionString(), demoSchema());
    admin.must("DELETE FROM relatedf WHERE doct LIKE 'TNV%'");
    admin.must("DELETE FROM linii_iesiri WHERE document LIKE 'TNV%'");
    admin.must("DELETE FROM cap_iesiri WHERE document LIKE 'TNV%'");
    admin.must("DELETE FROM \"linii docinte\" WHERE document LIKE 'TNE%'");
    admin.must("DELETE FROM capdocinte WHERE document LIKE 'TNE%'");
    admin.must("DELETE FROM incasaridefalcate WHERE nrdocumentincasare LIKE 'TN%'");
    admin.must("DELETE FROM capincasari WHERE document LIKE 'TNI%'");
    admin.must("DELETE FROM liniicorectii WHERE document LIKE 'TNK%'");
    // Three clients: in Romania, in Austria (an EU VAT code), in Switzerland; goods (Fel 0) and a service (Fel 5).
    admin.must("INSERT INTO magazine (magazin, \"denumire magazin\", \"tip client\", \"categorie client\", \"cod fiscal\", judet, tara) "
               "SELECT v.c, v.n, m.\"tip client\", m.\"categorie client\", v.f, v.j, v.t FROM (VALUES "
               "('TNPRO', 'SC Neplatitor Client SRL', 'RO12345674', 'Mures', NULL), "
               "('TNPAT', 'Wiener Kunde GmbH', 'ATU12345678', 'Strainatate', NULL), "
               "('TNPCH', 'Zuercher Kunde AG', 'CHE123456789', 'Strainatate', 'Elvetia')) v (c, n, f, j, t) "
               "CROSS JOIN (SELECT * FROM magazine ORDER BY magazin LIMIT 1) m "
               "WHERE NOT EXISTS (SELECT 1 FROM magazine x WHERE x.magazin = v.c)");
    admin.must("INSERT INTO coduriprodus (\"cod produs\", \"denumire produs\", \"tip produs\", \"unitate de vanzare\", tva) "
               "SELECT v.c, 'Produs ' || v.c, (SELECT min(t.\"tip produs\") FROM tipuriproduse t WHERE t.fel = v.fel), "
               "(SELECT min(p.\"unitate de vanzare\") FROM coduriprodus p), 21 FROM (VALUES ('TNPG', 0), ('TNPS', 5)) v (c, fel) "
               "WHERE NOT EXISTS (SELECT 1 FROM coduriprodus x WHERE x.\"cod produs\" = v.c)");
    // Written while the demo is a payer: TNV 1, an invoice of 1 December at 21 %; TNV 2, a delivery note of 2 December
    // at 21 %; TNV 3, a storno of 1 of TNV 1 at its rate; TNV 4, an invoice at 0 %; TNI 9, a receipt
    // leaving an advance at 21 %.
    admin.must(sale("TNV 1", 9, "TNPRO", 2.1, dayOf(12, 1)) + saleLine("TNV 1", 21, "TNPG", 2) +
               sale("TNV 2", 5, "TNPRO", 2.1, dayOf(12, 2)) + saleLine("TNV 2", 21) +
               sale("TNV 3", 10, "TNPRO", 2.1, dayOf(12, 3)) + saleLine("TNV 3", 21) + names("TNV 3", "TNV 1") +
               sale("TNV 4", 9, "TNPRO", 0, dayOf(12, 4)) + saleLine("TNV 4", 0) + receipt("TNI 9", 21));
  }
};

// Fiscal Code art. 310 (1): a taxable person established in Romania whose yearly turnover does not pass 395.000 lei
// may apply the special exemption to its supplies; art. 316: a person not registered for VAT charges none. So a
// company that is no payer (Parametrii societate) writes its sales without VAT, whatever it sells, to whom, in which
// currency, as an invoice, a note or a storno; only a correction of a supply of its days as a payer keeps that
// supply's rate (art. 282 (9), 287). Refused rather than stored at 0 %: the writer's totals would change unseen.
TEST_F(NonPayerSales, ACompanyThatIsNoPayerSellsWithoutVat) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), demoSchema());
  const std::string setting = "Societatea nu este plătitoare de TVA (Parametrii societate): ";
  const std::string line = setting + "documentul TNV 10, linia 1 (TNPG „Produs TNPG”), nu poate purta TVA ";
  const std::vector<testing_db::RuleCase> payer = {
      {"a payer: an invoice of goods at 21 %", sale("TNV 10", 9, "TNPRO", 2.1) + saleLine("TNV 10", 21), ""},
      {"a payer: an export in EUR at 21 %", exportDoc("TNE 10", 77, 21, 10.5), ""},
      {"a payer: an advance at 21 %", receipt("TNI 1", 21), ""},
      {"a payer: a later discount at 21 %", discount("TNK 1", 21), ""},
  };
  testing_db::expectRuleCases(app, payer);
  std::vector<testing_db::RuleCase> cases = {
      {"goods at 21 % to a client at home", sale("TNV 10", 9) + saleLine("TNV 10", 21),
       line + "21 %. O societate neînregistrată în scopuri de TVA (Codul fiscal, art. 316; regimul special de scutire, art. 310) "
              "nu colectează TVA: scrieți linia cu 0 %"},
      {"goods at 11 %", sale("TNV 10", 9) + saleLine("TNV 10", 11), line + "11 %"},
      {"goods at 0 %", sale("TNV 10", 9) + saleLine("TNV 10", 0), ""},
      {"goods at the ended 19 %", sale("TNV 10", 9) + saleLine("TNV 10", 19), "TNV 10"},
      {"a service at 21 %", sale("TNV 10", 9) + saleLine("TNV 10", 21, "TNPS"),
       setting + "documentul TNV 10, linia 1 (TNPS „Produs TNPS”), nu poate purta TVA 21 %"},
      {"a service at 0 %", sale("TNV 10", 9) + saleLine("TNV 10", 0, "TNPS"), ""},
      {"a client in Austria at 21 %", sale("TNV 10", 9, "TNPAT") + saleLine("TNV 10", 21), line + "21 %"},
      {"a client in Austria at 0 %", sale("TNV 10", 9, "TNPAT") + saleLine("TNV 10", 0), ""},
      {"a client in Switzerland at 21 %", sale("TNV 10", 9, "TNPCH") + saleLine("TNV 10", 21), line + "21 %"},
      {"a client in Switzerland at 0 %", sale("TNV 10", 9, "TNPCH") + saleLine("TNV 10", 0), ""},
      {"the header's VAT with its line at 0 %", sale("TNV 10", 9, "TNPRO", 2.1) + saleLine("TNV 10", 0),
       setting + "documentul TNV 10 nu poate purta TVA (2,10 lei)"},
      {"an invoice on VAT on collection (74) at 21 %", sale("TNV 10", 74) + saleLine("TNV 10", 21), line + "21 %"},
      {"an invoice with negative figures at 21 %", sale("TNV 10", 9) + saleLine("TNV 10", 21, "TNPG", -1), line + "21 %"},
      {"a delivery note at 21 %", sale("TNV 10", 5) + saleLine("TNV 10", 21), line + "21 %"},
      {"a delivery note at 0 % invoiced later at 0 %",
       sale("TNV 10", 5) + saleLine("TNV 10", 0) + sale("TNV 11", 11) + saleLine("TNV 11", 0) + names("TNV 11", "TNV 10"), ""},
      {"the note of its payer days invoiced at its 21 %", sale("TNV 10", 11, "TNPRO", 2.1) + saleLine("TNV 10", 21) + names("TNV 10", "TNV 2"), ""},
      {"a return on that note at its 21 %", sale("TNV 10", 6, "TNPRO", 2.1) + saleLine("TNV 10", 21) + names("TNV 10", "TNV 2"), ""},
      {"a storno of the invoice of its payer days at its 21 %",
       sale("TNV 10", 10, "TNPRO", 2.1) + names("TNV 10", "TNV 1") + saleLine("TNV 10", 21), ""},
      {"the invoice named after the line", sale("TNV 10", 10, "TNPRO", 2.1) + saleLine("TNV 10", 21) + names("TNV 10", "TNV 1"), ""},
      {"a storno at 21 % naming an invoice at 0 %", sale("TNV 10", 10) + saleLine("TNV 10", 21) + names("TNV 10", "TNV 4"),
       "cota de TVA 21 %, dar TNV 4 a vândut produsul cu 0 %"},
      {"a storno at 21 % naming none", sale("TNV 10", 10) + saleLine("TNV 10", 21), line + "21 %"},
      {"a storno at 0 % of an invoice at 0 %", sale("TNV 10", 10) + saleLine("TNV 10", 0) + names("TNV 10", "TNV 4"), ""},
      // changes of documents saved before
      {"a line's rate raised to 21 %", "UPDATE linii_iesiri SET tva = 21 WHERE document = 'TNV 4';",
       setting + "documentul TNV 4, linia 1 (TNPG „Produs TNPG”), nu poate purta TVA 21 %"},
      {"a header's VAT raised", "UPDATE cap_iesiri SET \"valoare tva\" = 2.1 WHERE document = 'TNV 4';",
       setting + "documentul TNV 4 nu poate purta TVA (2,10 lei)"},
      {"an invoice of its payer days saved again as it was",
       "UPDATE cap_iesiri SET \"valoare tva\" = \"valoare tva\", observatii = 'x' WHERE document = 'TNV 1'; "
       "UPDATE linii_iesiri SET tva = tva, pret = pret WHERE document = 'TNV 1';", ""},
      {"the storno's link to it removed", "DELETE FROM relatedf WHERE doct = 'TNV 3';",
       setting + "documentul TNV 3, linia 1 (TNPG „Produs TNPG”), nu poate purta TVA 21 %"},
      // exports in a currency
      {"an export in EUR at 0 %", exportDoc("TNE 10", 13, 0), ""},
      {"an export in EUR at 21 %", exportDoc("TNE 10", 77, 21, 10.5),
       setting + "documentul TNE 10, linia 1 (TNPG „Produs TNPG”), nu poate purta TVA 21 %"},
      {"an export stating VAT on its header", exportDoc("TNE 10", 13, 0, 10.5), setting + "documentul TNE 10 nu poate purta TVA (10,50 lei)"},
      // the VAT of a receipt's advance and of a later discount granted
      {"a receipt's rest left as an advance at 21 %", receipt("TNI 1", 21),
       setting + "încasarea TNI 1 nu poate lăsa un avans cu TVA 21 %. O societate neînregistrată în scopuri de TVA"},
      {"... at 11 %", receipt("TNI 1", 11), setting + "încasarea TNI 1 nu poate lăsa un avans cu TVA 11 %"},
      {"... left without VAT", receipt("TNI 1", 0), ""},
      {"a receipt of its payer days saved again as it was",
       "UPDATE capincasari SET cotatvaavans = cotatvaavans, explicatie = 'x' WHERE document = 'TNI 9';", ""},
      {"an advance raised to 21 % after", receipt("TNI 1", 0) + "UPDATE capincasari SET cotatvaavans = 21 WHERE document = 'TNI 1';",
       setting + "încasarea TNI 1"},
      {"a later discount at 21 % on no invoice", discount("TNK 1", 21), setting + "corecția TNK 1 nu poate purta TVA 21 %"},
      {"... on an invoice at 0 %", discount("TNK 1", 21, "TNV 4"), setting + "corecția TNK 1 nu poate purta TVA 21 %"},
      {"... on the invoice of its payer days", discount("TNK 1", 21, "TNV 1"), ""},
      {"a later discount at 0 %", discount("TNK 1", 0), ""},
  };
  for (testing_db::RuleCase& c : cases) c.statements = kNoPayer + c.statements;
  testing_db::expectRuleCases(app, cases);

  // An invoice 74 of a company that is no payer is an ordinary one (only a person registered for VAT applies VAT on
  // collection, art. 282 (3)): at 0 % it is saved as a 9.
  app.must("BEGIN");
  app.must(kNoPayer + sale("TNV 10", 74) + saleLine("TNV 10", 0));
  EXPECT_EQ(app.value("SELECT ec FROM cap_iesiri WHERE document = 'TNV 10'"), "9");
  app.must("ROLLBACK");
}

}  // namespace nonpayer
