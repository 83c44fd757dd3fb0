/*
 * Builds a small company in the test database whose cash and bank movements can be added up by
 * hand, and hands its connection to the tests. The first call to connection() creates the company,
 * opens its schema and fills it; later calls, also those through companyId(), reuse that
 * connection and id. Tests in one binary therefore share the same rows, and one that adds a row
 * has to undo it. The totals the register tests expect come from the amounts in fill(), so both
 * change together.
 */
#include "fixture.h"

#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"

#include <QDateTime>

namespace cashbankbook_fixture {
namespace {

using testing_db::insertRows;

// Stays 0 until connection() has created the company; companyId() is the way to read it.
int g_companyId = 0;

QDateTime at(int month, int day, int hour = 0, int minute = 0) { return QDateTime(QDate(2026, month, day), QTime(hour, minute)); }

const char* kLongClient = "Societatea Comercială Țărănească Înfrățirea Șoimii Ăâîșț Mureș";  // 50 characters at most

// The amounts depend on each other across tables: the cash desk goes from 1369 on 1 March to
// 1704.5 on the 16th by +300 +120 -40 -80 +35.5, taken from three of the tables below.
void fill(ado::Connection* c) {
  insertRows(c, "Casierii", {"Cod Casierie", "Denumire Casierie", "Analitic"}, {{"1", "Casieria centrală Târgu Mureș", "5311.01"}});
  // A bank code that is not a number: its movements are found by the code as written.
  insertRows(c, "Banci", {"Cod Banca", "Descriere", "Cont"}, {{"BT1", "Banca Transilvania – cont valută și lei", "5124.01"}, {"99", "Banca cu curs lipsă", "5124.09"}});
  // Only the first series belongs to cash desk "1"; that is what makes BF invoices cash sales and
  // keeps FF1 out of the register.
  insertRows(c, "SeriiDocumente", {"IdSerie", "Descriere", "Tip", "Serie", "FirstDoc", "LastDoc", "Casierie"},
             {{1, "Bonuri casa", "Factura", "BF", 1, 9999, "1"}, {2, "Facturi", "Factura", "FF", 1, 9999, "0"}});
  insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"}, {{"K1", "Interni", "4111"}});
  // The name is cut after decoding, so 50 counts characters and not UTF-8 bytes. Category KX has
  // no row on purpose: the receipt CH 7 of client C2 must still be listed, with an empty account.
  insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Categorie Client"},
             {{"C1", QString::fromUtf8(kLongClient).left(50), "K1"}, {"C2", "Client fără categorie", "KX"}});
  insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"}, {{"KF", "Furnizori", "401"}});
  insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Categorie Furnizor"}, {{"F1", "Furnizorul Ștefănescu", "KF"}});
  insertRows(c, "TipuriApi", {"IdOp", "DenumireOp", "Cont"}, {{1, "Comisioane bancare", "627"}});

  // Valoare is in lei and ValIni in the currency ValutaIni: I11 is 1000 lei for 200 EUR, a rate of
  // 5.
  const QStringList head = {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Banca", "Valoare", "ValIni", "ValutaIni", "DenumireTert"};
  // On 5 March the clock times disagree with the expected order: DP 3 (40, at 18:00) is listed
  // before DP 2 (80, at 10:00), so sorting by time would fail the test.
  insertRows(c, "CapIncasari", head,
             {// cash desk 1
              {"I1", "CH 1", at(2, 10, 9), 111, "C1", "1", 500, 500, "ROL", "Înfrățirea"},
              {"I2", "CH 7", at(3, 5, 9, 15), 111, "C2", "1", 300, 300, "ROL", "Client fără categorie"},
              {"I3", "CH 8", at(3, 5, 16, 40), 111, "C1", "1", 120, 120, "ROL", "Înfrățirea"},
              {"I4", "CH 9", at(3, 20, 11), 111, "C1", "1", 10, 10, "ROL", "Înfrățirea"},
              // bank BT1: lei, EUR, USD, and after the period
              {"I10", "OP 10", at(2, 5), 112, "C1", "BT1", 700, 700, "ROL", "Înfrățirea"},
              {"I11", "OP 11", at(2, 12), 112, "C1", "BT1", 1000, 200, "EUR", "Înfrățirea"},
              {"I12", "OP 12", at(4, 2), 112, "C1", "BT1", 500, 100, "EUR", "Înfrățirea"},
              {"I13", "OP 13", at(1, 20), 113, "C1", "BT1", 400, 100, "USD", "Înfrățirea"},
              {"I14", "OP 14", at(3, 9), 112, "C1", "BT1", 512, 100, "EUR", "Înfrățirea"},
              // a forecast is no movement
              {"I15", "PR 1", at(3, 6), 116, "C1", "1", 999, 999, "ROL", "Înfrățirea"}});
  // P13 takes out the 100 USD that I13 brought in, but at 410 lei against 400, so the USD balance
  // is 0 while -10 lei remain.
  insertRows(c, "CapPlati", head,
             {{"P1", "DP 1", at(2, 20), 101, "F1", "1", 200, 200, "ROL", "Furnizorul Ștefănescu"},
              {"P2", "DP 2", at(3, 5, 10), 101, "F1", "1", 80, 80, "ROL", "Furnizorul Ștefănescu"},
              {"P3", "DP 3", at(3, 5, 18), 101, "F1", "1", 40, 40, "ROL", "Furnizorul Ștefănescu"},
              {"P10", "OP 20", at(3, 10), 102, "F1", "BT1", 150, 150, "ROL", "Furnizorul Ștefănescu"},
              {"P11", "OP 21", at(3, 12), 103, "F1", "BT1", 252, 50, "EUR", "Furnizorul Ștefănescu"},
              {"P13", "OP 23", at(2, 2), 102, "F1", "BT1", 410, 100, "USD", "Furnizorul Ștefănescu"}});
  // Valoare is in lei here even for EUR, and the currency amount is Valoare over CursValutar: A12
  // is 51 / 5.1 = 10 EUR. The zero rate of A99 sits on bank 99 so that its division error leaves
  // BT1's registers alone.
  insertRows(c, "CapApi", {"Document", "DocumentTert", "DataDoc", "Ec", "Banca", "IdOp", "ContOP", "TipValuta", "CursValutar", "Valoare", "Tert"},
             {{"A1", "DP 5", at(2, 25), 101, "1", 1, "627", "ROL", 1, 50, "Comision ridicare numerar"},
              {"A2", "CH 5", at(3, 11), 111, "1", 1, "758", "ROL", 1, 35.5, "Restituire avans decontare"},
              {"A11", "EX 1", at(2, 15), 104, "BT1", 1, "627", "EUR", 5, 25, "Comision bancar"},
              {"A12", "EX 2", at(3, 14), 114, "BT1", 1, "758", "EUR", 5.1, 51, "Dobândă încasată"},
              // an operation kind that has no row: booked by the treasury notes on the bank's account, so listed
              {"A13", "EX 3", at(3, 14), 114, "BT1", 9, "758", "EUR", 5, 500, "Fără tip"},
              // an operation in EUR saved without its rate
              {"A99", "EX 9", at(2, 1), 104, "99", 1, "627", "EUR", 0, 10, "Comision fără curs"}});
  // Cash sales of the cash desk's series: an invoice before, one inside, a return, and a zero one.
  insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "IdSerie", "Valoare Neta", "Valoare TVA"},
             {{"BF1", 9, at(2, 27, 12), "C1", "Înfrățirea", 1, 100, 19},
              {"BF2", 9, at(3, 18, 13), "C1", "Înfrățirea", 1, 50, 9.5},
              {"BF3", 10, at(3, 20, 15), "C1", "Înfrățirea", 1, 20, 3.8},
              {"BF4", 9, at(3, 18, 14), "C1", "Înfrățirea", 1, 0, 0},
              // an invoice of another series is no cash sale
              {"FF1", 9, at(3, 18), "C1", "Înfrățirea", 2, 1000, 190}});
  insertRows(c, "zConta_CapInregistrari", {"IdDocument", "NumarDocument", "DataDocument", "Jurnal", "ExplicatieDoc", "Storno", "TipValuta", "RataCurs"},
             {{1, "1", at(1, 1), "OD", "Sold inițial casă", 0, "ROL", 1},
              {2, "2", at(1, 1), "OD", "Sold inițial bancă EUR", 0, "EUR", 5},
              {3, "3", at(2, 28), "OD", "Reevaluare februarie", 0, "ROL", 1},
              {4, "4", at(3, 31), "OD", "Reevaluare martie", 0, "ROL", 1},
              {5, "5", at(2, 28), "OD", "Notă cu alt cont", 0, "ROL", 1},
              {6, "6", at(3, 16), "OD", "Stornare reevaluare", 1, "ROL", 1}});
  // Document refers to IdDocument above. The line on 4111 in note 5 has no amount, yet its
  // presence alone keeps the note from counting as a revaluation.
  insertRows(c, "zContaLinii_I", {"Document", "Crt", "Cont", "Debit", "Credit"},
             {{1, 1, "5311.01", 1000, 0}, {1, 2, "891", 0, 1000},
              {2, 1, "5124.01", 5000, 0}, {2, 2, "891", 0, 5000},
              {3, 1, "5124.01", 48, 0}, {3, 2, "765", 0, 48},
              {4, 1, "665", 30, 0}, {4, 2, "5124.01", 0, 30},
              {5, 1, "5124.01", 10, 0}, {5, 2, "765", 0, 10}, {5, 3, "4111", 0, 0},
              // a reversed revaluation: debit 12 on the account, with Storno counts as a credit
              {6, 1, "5124.01", 12, 0}, {6, 2, "765", 0, 12}});
}

}  // namespace


ado::Connection* connection() {
  static ado::Connection* c = [] {
    dbtool::Tool tool(testing_db::connectionString());
    // The company has to exist before the next connection is opened, because this call creates the
    // schema cbb_2026.
    const int id = tool.createCompany("Cbb", 2026, "SC Țara Bârsei Comerț SRL");
    g_companyId = id;
    ado::Connection* conn = testing_db::connection("cbb_2026");
    fill(conn);
    return conn;
  }();
  return c;
}

int companyId() {
  // Called for its side effect: without it the id would still be 0 when no test had asked for the
  // connection yet.
  connection();
  return g_companyId;
}

// Needs an open transaction that the caller rolls back; otherwise the receipt stays in the shared
// company and later tests no longer find BF2 listed.
void settleCashSale() {
  ado::Connection* c = connection();
  // 59.5 is the whole of BF2, 50 net plus 9.5 VAT, so replacing the sale by its receipt leaves the
  // balances unchanged.
  c->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, TipValuta, "
             "ValutaIni, DenumireTert) VALUES ('IBF2', 'CH 99', ?, 111, 'C1', '1', 59.5, 59.5, 'ROL', 'ROL', 'Înfrățirea')",
             {QDateTime(QDate(2026, 3, 18), QTime(13, 5))});
  // Ties the receipt to the invoice it settles; the receipt row itself has no column naming BF2.
  c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES ('IBF2', 'C1', 'BF2', 59.5)");
}

}  // namespace cashbankbook_fixture
