#include "fixture.h"

#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"

#include <QDateTime>

namespace positions_fixture {
namespace {

using testing_db::insertRows;

QDateTime at(int month, int day, int hour = 0, int minute = 0) { return QDateTime(QDate(2026, month, day), QTime(hour, minute)); }

void fill(ado::Connection* c) {
  insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"},
             {{"INT", "Clienți interni", "4111.01"}, {"EXT", "Clienți externi", "4111.02"}, {"CAS", "Casa de marcat", "5311.01"},
              {"MIC", "Clienți mici", "4111.03"}});
  insertRows(c, "[Tip Client]", {"Tip Client", "Descriere"}, {{"EN", "En-gros"}, {"EX", "Export"}});
  insertRows(c, "Agenti", {"Agent", "Denumire Agent"}, {{7, "Vlad Ana"}, {9, "Pop Ion"}});
  insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent", "Inactiv"},
             {{kClient, kClientName, "EN", "INT", 7, 0},
              {kExporter, "Export Ștefănești SRL", "EX", "EXT", 9, 0},
              {kCashClient, "Client Casa de Marcat", "EN", "CAS", 7, 0},
              {"CL-NOU", "Client fără documente SRL", "EN", "INT", 7, 0},
              {"CL-FARA", "Client cu categorie ștearsă", "EN", "LIPSA", 7, 0},
              {"CL-040", "Rest patruzeci bani SRL", "EN", "MIC", 9, 0},
              {"CL-050", "Rest cincizeci bani SRL", "EN", "MIC", 9, 1}});
  insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"},
             {{"MARFA", "Mărfuri", "401.01"}, {"IMPORT", "Furnizori externi", "401.02"}, {"CASA", "Plăți din casă", "5311.02"}});
  insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Tip Furnizor", "Categorie Furnizor", "Agent", "Inactiv"},
             {{kSupplier, kSupplierName, "MF", "MARFA", 7, 0}, {kImporter, "Import Export Ţiriac SRL", "IM", "IMPORT", 9, 0},
              {"FZ-CASA", "Furnizor plătit din casă", "MF", "CASA", 7, 0}});
  insertRows(c, "SeriiDocumente", {"IdSerie", "Descriere", "Tip", "Serie", "FirstDoc", "LastDoc", "Casierie"},
             {{1, "Facturi", "Factura", "FF", 1, 9999, "0"}, {2, "Bonuri casa", "Factura", "BF", 1, 9999, "1"}});
  const QStringList sales = {"Document", "EC", "Data Documentului", "Data Platii", "Client", "IdSerie", "Valoare Neta",
                             "Valoare TVA", "Agent"};
  insertRows(c, "Cap_IESIRI", sales,
             {// two invoices of one day at different hours, sold by different agents
              {"FF 1", 9, at(3, 1, 9, 15), at(3, 31), kClient, 1, 1000, 190, 7},
              {"FF 2", 9, at(3, 1, 16, 40), at(3, 31), kClient, 1, 500, 95, 9},
              {"FF 3", 10, at(3, 25, 11), at(3, 25), kClient, 1, 100, 19, 7},
              // an advance invoice after the end of March
              {"FF 4", 75, at(4, 5), at(4, 5), kClient, 1, 300, 57, 7},
              // a cash-desk sale, received the same day
              {"BF 1", 9, at(3, 3, 12, 5), at(3, 3), kClient, 2, 200, 38, 7},
              {"FF 5", 9, at(3, 4), at(3, 4), kCashClient, 1, 300, 57, 7},
              {"FF 6", 9, at(3, 4), at(3, 4), "CL-FARA", 1, 100, 19, 7},
              {"FF 7", 9, at(3, 9), at(3, 9), "CL-040", 1, 0.40, 0, 9},
              {"FF 8", 9, at(3, 9), at(3, 9), "CL-050", 1, 0.50, 0, 9}});
  insertRows(c, "CapDocIntE",
             {"Document", "EC", "Data Documentului", "Furnizor", "Tip Valuta", "Curs Valutar", "Valoare Neta", "Valoare TVA", "Agent"},
             {{"EXP 1", 77, at(3, 5), kExporter, "EUR", 4.9, 4900, 0, 9},
              {"EXP 2", 13, at(3, 6, 8), kExporter, "EUR", 4.9, 2450, 120, 9},
              {"EXP R", 78, at(3, 20), kExporter, "EUR", 4.95, 495, 0, 9},
              {"IMP 1", 87, at(3, 7), kImporter, "USD", 4.5, 900, 171, 0},
              {"IMP R", 88, at(3, 9), kImporter, "USD", 4.5, 90, 17.1, 0}});
  insertRows(c, "LiniiCorectii", {"Document", "Data", "Cod Tert", "Valoare", "EC", "Tip Valuta", "Curs Valutar"},
             {{"COR 1", at(3, 26), kClient, 50, 201, "ROL", 1},
              {"COR 2", at(3, 27), kExporter, 49, 200, "EUR", 4.9},
              {"COR 3", at(3, 26), kSupplier, 100, 202, "ROL", 1},
              {"COR 4", at(3, 27), kSupplier, 40, 203, "ROL", 1}});
  const QStringList moves = {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "ValIni", "TipValuta",
                             "CursValutar", "Agent"};
  insertRows(c, "CapIncasari", moves,
             {{"IN 1", "OP 11", at(3, 10, 9), 112, kClient, 500, 500, "ROL", 1, 7},
              {"IN 2", "OP 12", at(3, 15, 14, 30), 112, kClient, 595, 595, "ROL", 1, 9},
              {"IN 3", "CH 13", at(3, 3, 12, 10), 111, kClient, 238, 238, "ROL", 1, 7},
              // an advance in dollars: the client has no invoice in dollars
              {"IN 4", "OP 14", at(3, 2), 113, kClient, 460, 100, "USD", 4.6, 7},
              {"IN 5", "OP 15", at(4, 10), 112, kExporter, 5000, 1000, "EUR", 5, 9},
              {"IN 6", "OP 16", at(3, 12), 112, kExporter, 2475, 500, "EUR", 4.95, 9},
              // forecasts: one before the end of March, one after it
              {"PI 1", "", at(3, 28), 117, kClient, 200, 200, "ROL", 1, 7},
              {"PI 2", "", at(6, 30), 117, kClient, 300, 300, "ROL", 1, 7},
              {"PI 3", "", at(3, 29), 118, kExporter, 980, 200, "EUR", 4.9, 9}});
  insertRows(c, "CapDocInt", {"Document", "EC", "Data Documentului", "Data Platii", "Furnizor", "Valoare Neta", "Valoare TVA", "Agent"},
             {{"A 1", 59, at(3, 1), at(4, 1), kSupplier, 1000, 190, 7},
              {"A 2", 60, at(3, 8), at(3, 8), kSupplier, 100, 19, 7},
              {"A 3", 61, at(3, 20, 10), at(3, 20), kSupplier, 50, 9.5, 7},
              {"A 4", 61, at(3, 20, 15, 45), at(3, 20), kSupplier, 70, 13.3, 7},
              {"A 5", 59, at(3, 21), at(3, 21), "FZ-CASA", 80, 15.2, 7}});
  insertRows(c, "CapPlati", moves,
             {{"PL 1", "OP 51", at(3, 12), 102, kSupplier, 500, 500, "ROL", 1, 7},
              {"PL 2", "OP 52", at(3, 20), 102, kImporter, 460, 100, "USD", 4.6, 9},
              {"PP 1", "", at(3, 29), 107, kSupplier, 90, 90, "ROL", 1, 7}});
}

}  // namespace

ado::Connection* connection() {
  static ado::Connection* c = [] {
    dbtool::Tool tool(testing_db::connectionString());
    tool.createCompany("Pozitii", 2026, "SC Poziții și Solduri SRL");
    ado::Connection* conn = testing_db::connection("pozitii_2026");
    fill(conn);
    return conn;
  }();
  return c;
}

}  // namespace positions_fixture
