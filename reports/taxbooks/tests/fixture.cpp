#include "reports/taxbooks/tests/fixture.h"

#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"

#include <QDate>

namespace taxbooks::fixture {
namespace {

const int kYear = testing_db::testYear();
QDateTime at(int month, int day, int hour = 10) { return QDateTime(QDate(kYear, month, day), QTime(hour, 0)); }
QDateTime in2003(int month, int day) { return QDateTime(QDate(2003, month, day), QTime(9, 0)); }

Company make() {
  Company co;
  dbtool::Tool tool(testing_db::connectionString());
  co.id = tool.createCompany("Jurnale", kYear, "SC JURNALE DE TVA ȘI ÎNREGISTRĂRI CONTABILE SRL");
  co.schema = dbtool::companySchema("Jurnale", kYear);
  ado::Connection* c = testing_db::connection(co.schema);
  co.connection = c;
  // On VAT on collection in April alone (from 1 to 30 April), when it issues its invoices with VAT on collection:
  // only a company on the system issues a 74 (Fiscal Code art. 282 (3)-(5)); its ordinary invoices are of March.
  c->Execute("UPDATE AdmVarnel.dbo.Societati SET PlatitorTva = 1, TvaLaIncasare = 1, TvaLaIncasareDeLa = ?, "
             "TvaLaIncasarePanaLa = ? WHERE Id = ?",
             {at(4, 1, 0), at(4, 30, 0), co.id});
  using testing_db::insertRows;
  insertRows(c, "zConta_Plan", {"Cont", "Titlu Cont"},
             {{"4111", "Clienti interni"}, {"4118", "Clienti incerti sau in litigiu"}, {"418", "Clienti - facturi de intocmit"},
              {"401", "Furnizori"}, {"404", "Furnizori de imobilizari"}, {"408", "Furnizori - facturi nesosite"},
              {"4011", "Furnizori fara categorie"}});
  insertRows(c, "[Categorie Client]", {"Categorie Client", "Cont"},
             {{"Interni", "4111"}, {"Incerti", "4118"}, {"De intocmit", "418"}, {"Fara clienti", "4111"}});
  insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Categorie Client", "Cod Fiscal"},
             {{"C1", "SC ÎNTREPRINDEREA DE COMERȚ ȘI DISTRIBUȚIE ALIMENT", "Interni", "RO12345678"},
              {"C2", "Țesătoria Bârlădeanu SRL", "Incerti", "RO87654321"},
              {"C3", "Client cu factura de intocmit", "De intocmit", "RO1"}});
  insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Cont"},
             {{"Interni", "401"}, {"Imobilizari", "404"}, {"Nesosite", "408"}});
  insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Categorie Furnizor", "Cod Fiscal"},
             {{"F1", "SC FURNIZORUL DE MĂRFURI ȘI SERVICII ÎNTRUNITE", "Interni", "RO11111111"},
              {"F2", "Utilaje Grele Brașov SA", "Imobilizari", "RO22222222"},
              {"F3", "Furnizor fara factura", "Nesosite", "RO3"}});
  // Sales invoices of March: an invoice, a return left unvalidated, one with excise, one of a 418 client; three EC 74
  // of April.
  insertRows(c, "Cap_IESIRI",
             {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Valoare Neta", "Valoare TVA", "Accize", "Validat"},
             {{"FV1", 9, at(3, 2, 9), "C1", "SC ÎNTREPRINDEREA DE COMERȚ ȘI DISTRIBUȚIE ALIMENT", 1000, 190, 0, 1},
              {"FV2", 10, at(3, 2, 16), "C1", "SC ÎNTREPRINDEREA DE COMERȚ ȘI DISTRIBUȚIE ALIMENT", 100, 19, 0, 0},
              {"FV3", 72, at(3, 3), "C2", "Țesătoria Bârlădeanu SRL", 500, 95, 50, 1},
              {"FV4", 9, at(3, 3), "C3", "Client cu factura de intocmit", 10, 1.9, 0, 1},
              {"FV5", 74, at(4, 4), "C1", "SC ÎNTREPRINDEREA DE COMERȚ ȘI DISTRIBUȚIE ALIMENT", 1000, 190, 0, 1},
              {"FV6", 74, at(4, 4, 11), "C1", "SC ÎNTREPRINDEREA DE COMERȚ ȘI DISTRIBUȚIE ALIMENT", 0, 0, 0, 1},
              {"FV7", 74, at(4, 30, 23), "C2", "Țesătoria Bârlădeanu SRL", 2000, 380, 0, 1}});
  // One collection split over two EC 74 invoices (one of value 0), one after the period (in May).
  insertRows(c, "CapIncasari", {"Document", "DataDoc", "EC", "Tert", "Valoare", "Validat"},
             {{"INC1", at(4, 20), 111, "C1", 800, 1}, {"INC2", at(5, 2), 112, "C2", 2380, 1}});
  insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma"},
             {{"INC1", "C1", "FV5", 595}, {"INC1", "C1", "FV6", 205}, {"INC2", "C2", "FV7", 2380}});
  // Foreign trade: an export, an export return, an import with a deferred VAT (after the cut-off), and
  // two deferred exports around the cut-off.
  insertRows(c, "CapDocIntE",
             {"Document", "EC", "Data Documentului", "DinData", "NrEx", "Furnizor", "Tip Valuta", "Valoare Neta",
              "Valoare TVA", "Valoare Taxe", "Validat"},
             {{"EX1", 13, at(3, 10), at(3, 10), 0, "C1", "EUR", 5000, 0, 0, 1},
              {"EX2", 78, at(3, 11), at(3, 11), 0, "C1", "EUR", 200, 0, 10, 1},
              {"IM1", 63, at(3, 5), at(3, 25), 0, "F1", "USD", 3000, 627, 300, 1},
              {"EX3", 77, in2003(2, 28), in2003(3, 15), 0, "C1", "EUR", 1000, 190, 0, 1},
              {"EX4", 77, in2003(3, 1), in2003(3, 20), 0, "C1", "EUR", 400, 76, 0, 1}});
  insertRows(c, "[Linii DocIntE]", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "TVA", "ValoareTaxe"},
             {{"IM1", 1, "P1", 1, 2000, 19, 200}, {"IM1", 2, "P2", 1, 1000, 19, 100}});
  // Purchase invoices: lines agreeing with the header, differing by 1.01 and by 1.00, a return, one
  // without lines, one of a 408 supplier, two EC 84.
  insertRows(c, "CapDocInt",
             {"Document", "EC", "Data Documentului", "Furnizor", "Valoare Neta", "Valoare TVA", "Accize", "Validat"},
             {{"FF1", 59, at(3, 6), "F1", 1000, 190, 0, 1},
              {"FF2", 59, at(3, 6, 15), "F1", 100, 17.99, 0, 0},
              {"FF3", 59, at(3, 7), "F1", 100, 18, 0, 1},
              {"FF4", 60, at(3, 8), "F2", 50, 9.5, 0, 1},
              {"FF5", 61, at(3, 9), "F1", 300, 57, 0, 1},
              {"FF6", 59, at(3, 9), "F3", 10, 1.9, 0, 1},
              {"FF7", 84, at(3, 12), "F1", 1000, 190, 0, 1},
              {"FF8", 84, at(3, 12, 12), "F1", 0, 0, 0, 1}});
  insertRows(c, "[Linii DocInt]", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "TVA"},
             {{"FF1", 1, "P1", 2, 250, 19}, {"FF1", 2, "P2", 2, 250, 19}, {"FF2", 1, "P1", 1, 100, 19}, {"FF3", 1, "P1", 1, 100, 19},
              {"FF4", 1, "P1", 1, 50, 19}, {"FF6", 1, "P1", 1, 10, 19}, {"FF7", 1, "P1", 1, 1000, 19},
              {"FF8", 1, "P1", 1, 0, 19}});
  insertRows(c, "CapPlati", {"Document", "DataDoc", "EC", "Tert", "Valoare", "Validat"}, {{"PL1", at(3, 22), 101, "F1", 700, 1}});
  insertRows(c, "PlatiDefalcate", {"NrDocumentPlata", "Furnizor", "NrDocumentPlatit", "Suma"},
             {{"PL1", "F1", "FF7", 595}, {"PL1", "F1", "FF8", 105}});
  // Notes: two sales notes of one number and date, a cancelling one without "*", two purchase notes of one number.
  insertRows(c, "zConta_CapInregistrari", {"IdDocument", "NumarDocument", "DataDocument", "Jurnal", "ExplicatieDoc", "Storno", "Validat"},
             {{1, "NC 100", at(3, 15), "JV", "SC ALFA ȘTIINȚĂ SRL*RO123", 0, 1},
              {2, "NC 100", at(3, 15), "JV", "SC ALFA ȘTIINȚĂ SRL*RO123", 0, 1},
              {3, "NC 101", at(3, 16), "JV", "Stornare factura", 1, 1},
              {4, "NC 200", at(3, 17), "JC", "BETA SRL*RO456", 0, 1},
              {5, "NC 200", at(3, 17), "JC", "BETA SRL*RO456", 0, 1}});
  // The notes generated from the invoices FV1 and FF1 (their Sursa): the invoices' own parts list them, the note
  // parts leave them out.
  insertRows(c, "zConta_CapInregistrari",
             {"IdDocument", "NumarDocument", "DataDocument", "Jurnal", "ExplicatieDoc", "Storno", "Validat", "Procedura", "Sursa"},
             {{6, "FV1", at(3, 15), "JV", "SC ALFA ȘTIINȚĂ SRL*RO123", 0, 1, "Vanzari", "FV1"},
              {7, "FF1", at(3, 17), "JC", "BETA SRL*RO456", 0, 1, "Cumparari", "FF1"}});
  insertRows(c, "zContaLinii_I", {"Document", "Crt", "Cont", "Debit", "Credit"},
             {{6, 1, "4111", 1190, 0}, {6, 2, "707", 0, 1000}, {6, 3, "4427", 0, 190},
              {7, 1, "371", 1000, 0}, {7, 2, "4426", 190, 0}, {7, 3, "401", 0, 1190}});
  insertRows(c, "zContaLinii_I", {"Document", "Crt", "Cont", "Debit", "Credit"},
             {{1, 1, "4111", 119, 0}, {1, 2, "707", 0, 100}, {1, 3, "4427", 0, 19},
              {2, 1, "4111", 238, 0}, {2, 2, "707", 0, 200}, {2, 3, "4427", 0, 38},
              {3, 1, "4111", 119, 0}, {3, 2, "707", 0, 100}, {3, 3, "4427", 0, 19},
              {4, 1, "371", 200, 0}, {4, 2, "4426", 38, 0}, {4, 3, "401", 0, 238},
              {5, 1, "371", 100, 0}, {5, 2, "4426", 19, 0}, {5, 3, "401", 0, 119}});
  insertRows(c, "CapApi", {"Document", "DocumentTert", "DataDoc", "Ec", "ContTva", "Valoare", "DinCareTVA", "Accize", "Tert", "CF", "Validat"},
             {{"AI1", "CH 1", at(3, 18), 111, "4427", 119, 19, 0, "Chiriaș Ionescu Ștefan", "1800101123456", 1},
              {"AI2", "CH 2", at(3, 18), 111, "", 100, 0, 0, "Fara TVA", "", 1},
              {"AP1", "CHT 9", at(3, 19), 101, "4426", 238, 38, 0, "Proprietar Spațiu", "RO999", 1}});
  return co;
}

}  // namespace

const Company& company() {
  static const Company co = make();
  return co;
}

}  // namespace taxbooks::fixture
