// The VAT rates of before 1 August 2025 (19 %, 9 %, 5 %) on the documents of later days, for every writer of the
// program's role: plain SQL as that role on the demo company. A line at a rate that ended before its document's
// day is refused unless the document names one dated while the rate applied (a storno, a return, a receipt of an
// invoice of July 2025). docs/rules/demo.md, "The VAT rates of the year".
#include "db/tests/rulecases.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace endedrates {

using testing_db::demoSchema;
using testing_db::demoYear;

QString dayOf(int month, int d) { return QStringLiteral("%1-%2-%3").arg(demoYear()).arg(month, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0')); }

// A sales document of the demo's first client, no series, and its line of `quantity` x 10,00 of the first product at `rate`.
QString sale(const QString& doc, int ec, const QString& day) {
  return QStringLiteral("INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, depozit) VALUES "
                        "('%1', %2, '%3', (SELECT min(magazin) FROM magazine), 1);")
      .arg(doc)
      .arg(ec)
      .arg(day);
}
QString saleLine(const QString& doc, int rate, int quantity = 1) {
  return QStringLiteral("INSERT INTO linii_iesiri (document, crt, \"cod produs\", \"denumire produs\", cantitatea, pret, discount, tva) "
                        "SELECT '%1', 1, p.\"cod produs\", p.\"denumire produs\", %3, 10, 0, %2 FROM coduriprodus p "
                        "WHERE p.\"cod produs\" = (SELECT min(\"cod produs\") FROM coduriprodus);")
      .arg(doc)
      .arg(rate)
      .arg(quantity);
}
// A purchase document of the demo's supplier F00004 (59 an invoice, 60 its return), its line of 1 x 10,00 of goods.
QString purchase(const QString& doc, int ec, const QString& day) {
  return QStringLiteral("INSERT INTO capdocint (document, ec, \"data documentului\", furnizor, \"denumire furnizor\", depozit, "
                        "transferat, \"valoare neta\", \"valoare tva\", accize) VALUES ('%1', %2, '%3', 'F00004', "
                        "'SC MUREȘ IMPEX SRL', 1, 'D', 0, 0, 0);")
      .arg(doc)
      .arg(ec)
      .arg(day);
}
QString purchaseLine(const QString& doc, int rate) {
  return QStringLiteral("INSERT INTO \"linii docint\" (document, crt, \"cod produs\", cantitatea, pret, discount, tva, accize) "
                        "VALUES ('%1', 1, 'ALI00013', 1, 10, 0, %2, 0);")
      .arg(doc)
      .arg(rate);
}
// A receipt note of F00004 in depot 1 naming invoice `named` (or none), its line of 1 x 10,00 of goods.
QString receipt(const QString& doc, const QString& day, const QString& named, int rate) {
  return QStringLiteral("INSERT INTO \"cap intrari\" (\"tip document\", document, \"data document\", furnizor, \"denumire furnizor\", "
                        "\"data intrare gestiune\", depozit, factura) VALUES ('F', '%1', '%2', 'F00004', 'SC MUREȘ IMPEX SRL', "
                        "'%2', 1, NULLIF('%3', '')); "
                        "INSERT INTO \"linii intrari\" (iddocument, crt, \"cod produs\", cantitatea, \"pret achizitie\", tva) "
                        "SELECT iddocument, 1, 'ALI00013', 1, 10, %4 FROM \"cap intrari\" WHERE document = '%1';")
      .arg(doc, day, named)
      .arg(rate);
}
// A document in a currency of the demo's first client (13 an export), its line of 1 x 10,00 EUR of the first product at `rate`.
QString currencyDoc(const QString& doc, const QString& day, int rate) {
  return QStringLiteral("INSERT INTO capdocinte (document, ec, \"data documentului\", furnizor, depozit, \"tip valuta\", "
                        "\"curs valutar\", \"valoare neta\", \"valoare tva\", \"valoare taxe\", transferat) "
                        "VALUES ('%1', 13, '%2', (SELECT min(magazin) FROM magazine), 1, 'EUR', 5, 50, 0, 0, 'D'); "
                        "INSERT INTO \"linii docinte\" (document, crt, \"cod produs\", cantitatea, pret, discount, tva, valoaretaxe) "
                        "VALUES ('%1', 1, (SELECT min(\"cod produs\") FROM coduriprodus), 1, 10, 0, %3, 0);")
      .arg(doc, day)
      .arg(rate);
}
// A later discount (201) to the demo's first client of 100,00 lei at `rate`, allocated to invoice `named` (or none).
QString discount(const QString& doc, const QString& day, int rate, const QString& named = {}) {
  QString s = QStringLiteral("INSERT INTO liniicorectii (document, data, \"cod tert\", valoare, ec, tipcorectie, cotatva) "
                             "VALUES ('%1', '%2', (SELECT min(magazin) FROM magazine), 100, 201, 1, %3);")
                  .arg(doc, day)
                  .arg(rate);
  if (!named.isEmpty())
    s += QStringLiteral("INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma) "
                        "VALUES ('%1', (SELECT min(magazin) FROM magazine), '%2', 100);")
             .arg(doc, named);
  return s;
}
QString names(const QString& doc, const QString& named) {
  return QStringLiteral("INSERT INTO relatedf (doct, docp) VALUES ('%1', '%2');").arg(doc, named);
}

class EndedRates : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing_db::reopenValidatedPeriods(*testing_db::applicationConnection(demoSchema()));
    testing_db::PqSession admin(testing_db::connectionString(), demoSchema());
    admin.must("DELETE FROM relatedf WHERE doct LIKE 'TCV%'");
    admin.must("DELETE FROM linii_iesiri WHERE document LIKE 'TCV%'");
    admin.must("DELETE FROM cap_iesiri WHERE document LIKE 'TCV%'");
    admin.must("DELETE FROM \"linii intrari\" WHERE iddocument IN (SELECT iddocument FROM \"cap intrari\" WHERE document LIKE 'TCN%')");
    admin.must("DELETE FROM \"cap intrari\" WHERE document LIKE 'TCN%'");
    admin.must("DELETE FROM \"linii docint\" WHERE document LIKE 'TCC%'");
    admin.must("DELETE FROM capdocint WHERE document LIKE 'TCC%'");
    // Invoices of the year before, as its documents stand in this one: TCV 1 of 31 July 2025, 2 at 19 %, and TCV 2 of
    // 1 August 2025 at 21 %; TCV 9 of 15 July 2025 at 19 %, no storno naming it. TCV 3 of 10 December stornos
    // 1 of TCV 1 at its 19 %. TCC 1, a purchase of 31 July 2025 at 19 %.
    admin.must(sale("TCV 1", 9, "2025-07-31") + saleLine("TCV 1", 19, 2) + sale("TCV 2", 9, "2025-08-01") + saleLine("TCV 2", 21) +
               sale("TCV 9", 9, "2025-07-15") + saleLine("TCV 9", 19));
    admin.must(sale("TCV 3", 10, dayOf(12, 10)) + saleLine("TCV 3", 19) + names("TCV 3", "TCV 1"));
    admin.must(purchase("TCC 1", 59, "2025-07-31") + purchaseLine("TCC 1", 19));
  }
};

// Fiscal Code art. 291 (1), (2) as Law 141/2025 amended it: 21 % and 11 % for the chargeable events from 1 August
// 2025; a correction keeps the rate of the operation it corrects (art. 282 (9), 287), so 19 % stays only where the
// document names one of 31 July 2025 or before; 9 % stays for the housing of the law's transition up to 31 July 2026.
TEST_F(EndedRates, ARateOfBeforeOnlyCorrectsADocumentOfItsDays) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), demoSchema());
  const QString dec15 = dayOf(12, 15);
  const std::string shown = "/12/" + demoYear().toStdString();
  std::vector<testing_db::RuleCase> cases = {
      {"a sale of 15 December at 19 %", sale("TCV 4", 9, dec15) + saleLine("TCV 4", 19),
       "Documentul TCV 4 din 15" + shown + ", linia 1 ("},
      {"the refusal says why", sale("TCV 4", 9, dec15) + saleLine("TCV 4", 5),
       "cota de TVA 5 % se aplică numai operațiunilor de până la 31/07/2025. De la 1 august 2025 cotele sunt 21 % și 11 % "
       "(Codul fiscal, art. 291, modificat prin Legea 141/2025); o cotă de dinainte rămâne numai pentru corectarea unei "
       "operațiuni din perioada ei: numiți documentul corectat, din 31/07/2025 sau dinainte."},
      {"a sale of 15 December at 21 %", sale("TCV 4", 9, dec15) + saleLine("TCV 4", 21), ""},
      {"its storno naming the invoice of 31 July 2025, at 19 %", sale("TCV 4", 10, dec15) + saleLine("TCV 4", 19) + names("TCV 4", "TCV 1"), ""},
      {"the invoice named after the line", sale("TCV 4", 10, dec15) + names("TCV 4", "TCV 1") + saleLine("TCV 4", 19), ""},
      {"a document naming one of 1 August 2025, at 19 %", sale("TCV 4", 9, dec15) + saleLine("TCV 4", 19) + names("TCV 4", "TCV 2"),
       "Documentul TCV 4 din 15" + shown},
      {"a document naming one not in the books, at 19 %", sale("TCV 4", 9, dec15) + saleLine("TCV 4", 19) + names("TCV 4", "NIMIC 1"),
       "Documentul TCV 4 din 15"},
      {"9 % after the housing's 31 July 2026", sale("TCV 4", 9, dec15) + saleLine("TCV 4", 9), "până la 31/07/2026"},
      // the saved storno TCV 3 of TCV 1 at 19 %: its link removed, its invoice moved into the year (the program's role
      // writes no day of another year)
      {"the storno's link removed", "DELETE FROM relatedf WHERE doct = 'TCV 3';", "Documentul TCV 3 din 10" + shown},
      {"the storno's invoice moved to 5 January", "UPDATE cap_iesiri SET \"data documentului\" = '" + dayOf(1, 5) + "' WHERE document = 'TCV 1';",
       "Documentul TCV 3 din 10" + shown},
      {"the storno moved to 5 January", "UPDATE cap_iesiri SET \"data documentului\" = '" + dayOf(1, 5) + "' WHERE document = 'TCV 3';", ""},
      // purchases and receipts likewise
      {"a purchase of 15 December at 19 %", purchase("TCC 2", 59, dec15) + purchaseLine("TCC 2", 19), "Documentul TCC 2 din 15" + shown},
      {"a purchase of 15 December at 21 %", purchase("TCC 2", 59, dec15) + purchaseLine("TCC 2", 21), ""},
      {"its return naming the purchase of 31 July 2025, at 19 %", purchase("TCC 2", 60, dec15) + purchaseLine("TCC 2", 19) + names("TCC 2", "TCC 1"), ""},
      {"a receipt of 15 December at 19 %, no invoice", receipt("TCN 1", dec15, "", 19), "Documentul TCN 1 din 15" + shown},
      {"a receipt of 15 December of the invoice of 31 July 2025, at 19 %", receipt("TCN 1", dec15, "TCC 1", 19), ""},
  };
  // Only a rate of the table is saved, whatever the document names (art. 291: 21 %, 11 % and, for the corrections of
  // their days, the rates of before): a slip typed into the rate's cell (2, 67) is refused on every writer's line.
  const std::string notInTable = "nu este o cotă din tabelul cotelor de TVA al societății. Cotele în vigoare la 15" + shown + ": ";
  for (const int slip : {2, 67}) {
    const std::string rate = "cota de TVA " + std::to_string(slip) + " % " + notInTable;
    cases.push_back({"a sale at a rate not in the table", sale("TCV 4", 9, dec15) + saleLine("TCV 4", slip),
                     "Documentul TCV 4 din 15" + shown + ", linia 1 ("});
    cases.push_back({"... its refusal", sale("TCV 4", 9, dec15) + saleLine("TCV 4", slip), rate + "21 %, 11 %"});
    cases.push_back({"... naming an invoice of its rate's days changes nothing",
                     sale("TCV 4", 10, dec15) + saleLine("TCV 4", slip) + names("TCV 4", "TCV 1"), rate});
    cases.push_back({"a purchase at a rate not in the table", purchase("TCC 2", 59, dec15) + purchaseLine("TCC 2", slip), rate});
    cases.push_back({"a receipt at a rate not in the table", receipt("TCN 1", dec15, "", slip), rate});
    cases.push_back({"a document in a currency at a rate not in the table", currencyDoc("TCE 1", dec15, slip), rate});
    cases.push_back({"a later discount at a rate not in the table", discount("TCK 1", dec15, slip),
                     "Corecția TCK 1 din 15" + shown + ": " + rate});
  }
  cases.push_back({"a document in a currency at 21 %", currencyDoc("TCE 1", dec15, 21), ""});
  cases.push_back({"a document in a currency at 19 %", currencyDoc("TCE 1", dec15, 19), "Documentul TCE 1 din 15" + shown});
  cases.push_back({"a line bearing no VAT", sale("TCV 4", 9, dec15) + saleLine("TCV 4", 0), ""});
  cases.push_back({"a later discount at 21 %", discount("TCK 1", dec15, 21), ""});
  cases.push_back({"a later discount at 19 %, allocated to no invoice", discount("TCK 1", dec15, 19),
                   "Corecția TCK 1 din 15" + shown + ": cota de TVA 19 % se aplică numai operațiunilor de până la 31/07/2025"});
  cases.push_back({"a later discount at 19 % of an invoice of 15 December", discount("TCK 1", dec15, 19, "TCV 3"),
                   "Corecția TCK 1 din 15" + shown});
  cases.push_back({"a later discount at 19 % of the invoice of 31 July 2025", discount("TCK 1", dec15, 19, "TCV 1"), ""});
  if (demoYear() == QStringLiteral("2026"))
    cases.push_back({"9 % on 31 July 2026 (the housing's transition)", sale("TCV 4", 9, "2026-07-31") + saleLine("TCV 4", 9), ""});
  testing_db::expectRuleCases(app, cases);

  // Two connections: a storno of TCV 9 (15 July 2025) at 19 % saved while TCV 9 is moved to 5 January: the move waits
  // for the storno and is refused naming it.
  testing_db::PqSession a(testing_db::applicationConnectionString(), demoSchema()), b(testing_db::applicationConnectionString(), demoSchema());
  a.must("BEGIN; " + sale("TCV 5", 10, dec15) + saleLine("TCV 5", 19) + names("TCV 5", "TCV 9") + "SET CONSTRAINTS ALL IMMEDIATE;");
  EXPECT_TRUE(b.startAndWait("BEGIN; UPDATE cap_iesiri SET \"data documentului\" = '" + dayOf(1, 5) + "' WHERE document = 'TCV 9'; COMMIT"));
  a.must("COMMIT");
  EXPECT_NE(b.finish().find("Documentul TCV 5 din 15" + shown + ", linia 1"), std::string::npos);
  b.run("ROLLBACK");
}

}  // namespace endedrates
