/*
 * Creates one company database and fills it with partners, documents and allocations whose amounts
 * the settlement tests expect to the cent. The first call of connection() creates the company,
 * keeps its id, opens its schema and fills it; later calls hand back the same connection.
 * companyId() goes through connection(), so the id is known whichever of the two is called first.
 * Document rows carry the totals, and the allocation rows say how much of which invoice a settling
 * document took, matched by number and kind, so an amount changed in one has to be followed in the
 * other and in the tests' expected rows.
 */
#include "fixture.h"

#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"

#include <QDateTime>

namespace settlement_fixture {
namespace {

using testing_db::insertRows;

// Zero until connection() has created the company. fill() uses it in the WHERE of its UPDATE, so
// it must be set before fill() runs, or the VAT settings would be sought under id 0.
int g_companyId = 0;

QDateTime at(int month, int day, int hour = 0, int minute = 0) { return QDateTime(QDate(2026, month, day), QTime(hour, minute)); }

void fill(ado::Connection* c) {
  insertRows(c, "[Tip Client]", {"Tip Client", "Descriere"}, {{"EN", "En-gros"}, {"EX", "Export"}});
  insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"},
             {{"INT", "Clienți interni", "4111.1"}, {"EXT", "Clienți externi", "4111.2"}, {"CAS", "Casa de marcat", "5311.1"}});
  insertRows(c, "Agenti", {"Agent", "Denumire Agent", "Inactiv"}, {{7, "Vlad Ana-Maria", 0}, {8, "Ștefănescu Ion", 1}});
  insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent"},
             {{kClient, kClientName, "EN", "INT", 7},
              {"CL-EXPORT", "Export Trading GmbH", "EX", "EXT", 8},
              {"CL-CASA", "Clienți casa de marcat", "EN", "CAS", 7}});
  insertRows(c, "[Tip Furnizor]", {"Tip Furnizor", "Descriere"}, {{"PR", "Producători"}});
  insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"},
             {{"MARFA", "Mărfuri", "401.1"}, {"SERV", "Servicii", "401.2"}});
  insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Tip Furnizor", "Categorie Furnizor", "Agent", "Inactiv"},
             {{kSupplier, kSupplierName, "PR", "MARFA", 7, 0}, {"FZ-VECHI", "Furnizor închis", "PR", "SERV", 7, 1}});
  insertRows(c, "zConta_Plan", {"Cont", "Titlu Cont"},
             {{"4111.1", "Clienți interni"}, {"4111.2", "Clienți externi"}, {"5311.1", "Casa în lei"},
              {"401.1", "Furnizori de mărfuri"}, {"401.2", "Furnizori de servicii"}});

  // Sales: two invoices on one day at different hours, a service invoice, a return of F 101, an export; the service
  // invoice one with VAT on collection of February, the month the company applies the system (from 1 to 28 February:
  // only a company on it issues a 74, Fiscal Code art. 282 (3)-(5)).
  c->Execute("UPDATE AdmVarnel.dbo.Societati SET PlatitorTva = 1, TvaLaIncasare = 1, TvaLaIncasareDeLa = ?, "
             "TvaLaIncasarePanaLa = ? WHERE Id = ?",
             {at(2, 1), at(2, 28), g_companyId});
  // Totals to settle, net plus VAT: F 101 1190, F 102 595, F 103 238, F 201 357. F 103 is dated
  // before F 102, which puts it first among the invoices that IN 1 pays.
  insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta", "Valoare TVA", "Agent"},
             {{"F 101", 9, at(3, 2, 9, 15), at(4, 1), kClient, 1000, 190, 7},
              {"F 102", 9, at(3, 2, 16, 40), at(4, 1), kClient, 500, 95, 7},
              {"F 103", 74, at(2, 26, 11), at(2, 26), kClient, 200, 38, 7},
              {"R 101", 10, at(3, 20, 10), at(3, 20), kClient, 100, 19, 7},
              {"F 201", 9, at(3, 3), at(3, 3), "CL-EXPORT", 300, 57, 8}});
  // The client's code goes in the Furnizor column of this table. 4900 lei at 4.9 are 1000 EUR; IN
  // 3 settles them at 5, that is for 5000 lei, hence the rate difference of -100 in the lei rows.
  insertRows(c, "CapDocIntE", {"Document", "EC", "Data Documentului", "Furnizor", "Tip Valuta", "Curs Valutar", "Valoare Neta", "Valoare TVA"},
             {{"EXP 1", 77, at(3, 5), kClient, "EUR", 4.9, 4900, 0}});
  insertRows(c, "LiniiCorectii", {"Document", "Data", "Cod Tert", "Valoare", "EC", "Tip Valuta", "Curs Valutar"},
             {{"COR 1", at(3, 26), kClient, 50, 201, "ROL", 1}, {"COR 2", at(3, 27), kSupplier, 100, 202, "ROL", 1}});
  // Receipts and payments share this column order. Valoare is in lei and ValIni in the currency of
  // ValutaIni: IN 3 holds 5000 against 1000 EUR.
  const QStringList head = {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Banca", "Valoare", "ValIni", "ValutaIni",
                            "TipValuta", "CursValutar", "Agent", "DenumireAgent"};
  insertRows(c, "CapIncasari", head,
             {// in advance: paid on 25 February for F 102 and in part for F 103; 100 left unallocated
              {"IN 1", "CH 11", at(2, 25, 12), 111, kClient, "1", 900, 900, "ROL", "ROL", 1, 7, "Vlad Ana-Maria"},
              {"IN 2", "OP 12", at(3, 10, 9), 112, kClient, "11", 500, 500, "ROL", "ROL", 1, 7, "Vlad Ana-Maria"},
              {"IN 3", "OP 13", at(4, 10), 112, kClient, "11", 5000, 1000, "EUR", "EUR", 5, 7, "Vlad Ana-Maria"},
              {"IN 4", "OP 14", at(3, 12), 112, "CL-EXPORT", "11", 357, 357, "ROL", "ROL", 1, 8, "Ștefănescu Ion"},
              {"PI 1", "PR 1", at(3, 28), 117, kClient, "11", 300, 300, "ROL", "ROL", 1, 7, "Vlad Ana-Maria"}});
  // R 101 and COR 1 stand where a receipt's number would, because a return and a correction settle
  // an invoice through the same table. F 101 is settled by 500 + 119 + 50 = 669 of its 1190, so
  // 521 stay open; the 300 of PI 1 are a forecast and take nothing off.
  insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma", "EcF"},
             {{"IN 1", kClient, "F 102", 595, 9},
              {"IN 1", kClient, "F 103", 205, 74},
              {"IN 2", kClient, "F 101", 500, 9},
              {"IN 3", kClient, "EXP 1", 1000, 77},
              {"IN 4", "CL-EXPORT", "F 201", 357, 9},
              {"R 101", kClient, "F 101", 119, 9},
              {"COR 1", kClient, "F 101", 50, 9},
              {"PI 1", kClient, "F 101", 300, 9}});

  // Purchases: an invoice paid in part, by a return and a debit correction; a second one paid in advance.
  insertRows(c, "CapDocInt", {"Document", "EC", "Data Documentului", "Data Platii", "Furnizor", "Valoare Neta", "Valoare TVA", "Accize", "NrEx"},
             {{"A 1", 59, at(3, 1, 8), at(4, 1), kSupplier, 2000, 380, 0, 0},
              {"A 2", 60, at(3, 8), at(3, 8), kSupplier, 200, 38, 0, 0},
              {"A 3", 61, at(3, 15), at(3, 15), kSupplier, 300, 57, 0, 0}});
  insertRows(c, "CapPlati", head,
             {{"PL 1", "OP 51", at(3, 12), 102, kSupplier, "11", 1000, 1000, "ROL", "ROL", 1, 7, "Vlad Ana-Maria"},
              {"PL 2", "DP 52", at(3, 14, 17), 101, kSupplier, "1", 357, 357, "ROL", "ROL", 1, 7, "Vlad Ana-Maria"},
              {"PP 1", "PR 53", at(3, 29), 107, kSupplier, "11", 400, 400, "ROL", "ROL", 1, 7, "Vlad Ana-Maria"}});
  // A 1 totals 2380 and is settled by 1000 + 238 + 100 = 1338, so 1042 stay open beside the
  // forecast PP 1. PL 2 pays A 3 in full on 14 March, the day before the invoice, which makes it a
  // payment in advance.
  insertRows(c, "PlatiDefalcate", {"NrDocumentPlata", "Furnizor", "NrDocumentPlatit", "Suma", "EcF"},
             {{"PL 1", kSupplier, "A 1", 1000, 59},
              {"A 2", kSupplier, "A 1", 238, 59},
              {"COR 2", kSupplier, "A 1", 100, 59},
              {"PL 2", kSupplier, "A 3", 357, 61},
              {"PP 1", kSupplier, "A 1", 400, 59}});
}

}  // namespace

// The local static runs the lambda once, at first use. The tests of a binary therefore share the
// same rows, and a test that adds some has to take them out again.
ado::Connection* connection() {
  static ado::Connection* c = [] {
    dbtool::Tool tool(testing_db::connectionString());
    g_companyId = tool.createCompany("Sit", 2026, "SC Decontări Țara Făgărașului SRL");
    // The schema name is made of the company's short name and year given above, so they change
    // together.
    ado::Connection* conn = testing_db::connection("sit_2026");
    fill(conn);
    return conn;
  }();
  return c;
}

int companyId() {
  // Called for its effect: a test that asked for the id first would otherwise get 0.
  connection();
  return g_companyId;
}

}  // namespace settlement_fixture
