// The open items of the partners: which documents a client or a supplier still owes at a date, with the
// settlements that count, the rate differences, the reports and allocation lists over them, and the
// agreement between the partner card's balance and the open items on the demo company.
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "db/tests/cashdesksales.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QScopeGuard>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

// Texts as texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const int kYear = testing_db::testYear();

QString day(int month, int d) { return QDate(kYear, month, d).toString("yyyy-MM-dd"); }
QDateTime at(int month, int d, int h = 0, int mi = 0) { return QDateTime(QDate(kYear, month, d), QTime(h, mi)); }

// Texts of the rows, amounts with two decimals, fields joined by a blank and rows by " | ".
QString rows(ado::Connection* c, const QString& sql, const QVariantList& params = {}) {
  ado::RecordsetPtr rs = c->Execute(sql, params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs->fields().Count(); ++i) {
      const QVariant v = rs->fields()[i].Value();
      const int t = v.userType();
      if (t == QMetaType::Double || t == QMetaType::Float)
        f << QString::number(v.toDouble(), 'f', 2);
      else if (t == QMetaType::QDateTime || t == QMetaType::QDate)
        f << v.toDate().toString("dd/MM");
      else
        f << v.toString();
    }
    out << f.join(' ');
  }
  return out.join(" | ");
}

const QString kClient = QStringLiteral("CL-ȚĂRANU");
const QString kClientName = QStringLiteral("Întreprinderea Individuală Ştefan Ţăranu – Brașov");
// The partner of stornos, a return and a EUR invoice paid in lei and in EUR, with the longest name its
// record allows (50 characters).
const QString kStorno = QStringLiteral("CL-STORNO");
const QString kStornoName = QStringLiteral("Țesătoria Șerban și Fiii «Împărțire» Brăila – SRL.");
const QString kSupplier = QStringLiteral("FZ-MOARA");
const QString kSupplierName = QStringLiteral("Moara de Grâu și Făină Câmpina SRL – depozit nord");

// The company "Solduri": one client and one supplier with a document of every kind that counts, settled
// in part, in full and beyond, an advance, a return, corrections, a forecast, currency documents settled
// at another rate, and a receipt allocated before its invoice exists.
ado::Connection* solduri() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  dbtool::Tool tool(testing_db::connectionString());
  const int id = tool.createCompany(QStringLiteral("Solduri"), kYear, QStringLiteral("SC SOLDURI ȘI DECONTĂRI SRL"));
  c = testing_db::connection(dbtool::companySchema(QStringLiteral("Solduri"), kYear));
  // on VAT on collection in February alone (from 1 to 28 February), the month of its invoice 74: only a company on
  // the system issues one (Fiscal Code art. 282 (3)-(5))
  c->Execute("UPDATE AdmVarnel.dbo.Societati SET PlatitorTva = 1, TvaLaIncasare = 1, TvaLaIncasareDeLa = ?, "
             "TvaLaIncasarePanaLa = ? WHERE Id = ?",
             {at(2, 1), at(2, 28), id});
  testing_db::insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"},
                         {{"INT", "Clienți interni", "4111.1"}, {"CAS", "Clienți casa de marcat", "5311.1"}});
  testing_db::insertRows(c, "[Tip Client]", {"Tip Client", "Descriere"}, {{"EN", "En-gros"}, {"EX", "Export"}});
  testing_db::insertRows(c, "Agenti", {"Agent", "Denumire Agent"}, {{7, "Vlad Ana"}});
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent"},
                         {{kClient, kClientName, "EN", "INT", 7}, {"CL-ALT", "Alt client SRL", "EX", "CAS", 9}});
  testing_db::insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"}, {{"MARFA", "Marfuri", "401.1"}});
  testing_db::insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Categorie Furnizor"},
                         {{kSupplier, kSupplierName, "MARFA"}, {"FZ-AVANS", "Avansuri Import Export SRL", "MARFA"}});
  // Sales: F 1 paid in part, by a return, a credit correction and a forecast; F 2 in full; F 3 (with VAT on
  // collection, of February) beyond its value; F 4 dated after the receipt allocated to it; F 5 of another client.
  testing_db::insertRows(
      c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta", "Valoare TVA", "Agent"},
      {{"F 1", 9, at(3, 1, 9, 15), at(3, 31), kClient, 1000, 190, 7},
       {"F 2", 9, at(3, 2, 10), at(4, 1), kClient, 500, 95, 7},
       {"F 3", 74, at(2, 27, 11, 30), at(2, 27), kClient, 100, 19, 7},
       {"R 1", 10, at(3, 25, 16), at(3, 25), kClient, 100, 19, 7},
       {"F 4", 9, at(4, 20), at(5, 20), kClient, 400, 0, 7},
       {"F 5", 9, at(3, 1), at(3, 1), "CL-ALT", 50, 0, 9}});
  // Exports: EXP 1, 1,000.00 EUR at 4.90, settled at 5.00; EXP 2, 500.00 EUR at 4.90, 200.00 settled at 4.95.
  testing_db::insertRows(c, "CapDocIntE",
                         {"Document", "EC", "Data Documentului", "Furnizor", "Tip Valuta", "Curs Valutar", "Valoare Neta", "Valoare TVA"},
                         {{"EXP 1", 77, at(3, 5), kClient, "EUR", 4.9, 4900, 0},
                          {"EXP 2", 13, at(3, 6), kClient, "EUR", 4.9, 2450, 0},
                          {"IMP 1", 87, at(3, 7), kSupplier, "USD", 4.5, 900, 0}});
  testing_db::insertRows(c, "LiniiCorectii", {"Document", "Data", "Cod Tert", "Valoare", "EC", "Tip Valuta", "Curs Valutar"},
                         {{"COR 1", at(3, 26), kClient, 50, 201, "ROL", 1},
                          {"COR 2", at(3, 27), kClient, 30, 200, "ROL", 1},
                          {"COR 3", at(3, 26), kSupplier, 100, 202, "ROL", 1},
                          {"COR 4", at(3, 27), kSupplier, 40, 203, "ROL", 1}});
  testing_db::insertRows(
      c, "CapIncasari", {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "TipValuta", "CursValutar"},
      {{"IN 1", "OP 11", at(3, 10, 9), 112, kClient, 500, "ROL", 1},
       {"IN 2", "OP 12", at(3, 15), 112, kClient, 595, "ROL", 1},
       {"IN 3", "CH 13", at(3, 16), 111, kClient, 200, "ROL", 1},
       {"IN 4", "CH 14", at(3, 20), 111, kClient, 300, "ROL", 1},
       {"IN 5", "OP 15", at(4, 10), 112, kClient, 5000, "EUR", 5},
       {"IN 6", "OP 16", at(3, 5), 112, kClient, 400, "ROL", 1},
       {"IN 7", "OP 17", at(5, 5), 112, kClient, 990, "EUR", 4.95},
       {"PI 1", QVariant(), at(3, 28), 117, kClient, 200, "ROL", 1}});
  testing_db::insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma", "EcF"},
                         {{"IN 1", kClient, "F 1", 500, 9},
                          {"IN 2", kClient, "F 2", 595, 9},
                          {"IN 3", kClient, "F 3", 200, 74},   // beyond F 3's 119: 81 stays with IN 3
                          {"IN 4", kClient, "NEREPARTIZAT", 300, 111},
                          {"IN 5", kClient, "EXP 1", 1000, 77},
                          {"IN 6", kClient, "F 4", 400, QVariant()},  // no kind: the number names it
                          {"IN 7", kClient, "EXP 2", 200, 13},
                          {"R 1", kClient, "F 1", 119, 9},
                          {"COR 1", kClient, "F 1", 50, 9},
                          {"PI 1", kClient, "F 1", 200, 9},
                          {"IN 2", kClient, "F 9", 10, 9}});  // a document that does not exist settles nothing
  testing_db::insertRows(c, "CapDocInt", {"Document", "EC", "Data Documentului", "Data Platii", "Furnizor", "Valoare Neta",
                                          "Valoare TVA", "Accize", "NrEx"},
                         {{"A 1", 59, at(3, 1), at(4, 1), kSupplier, 1000, 190, 0, 0},
                          {"A 2", 60, at(3, 8), at(3, 8), kSupplier, 100, 19, 0, 0},
                          {"AV 1", 85, at(3, 15), at(3, 15), "FZ-AVANS", 1000, 190, 100, 3}});
  testing_db::insertRows(c, "CapPlati", {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "TipValuta", "CursValutar"},
                         {{"PL 1", "OP 51", at(3, 12), 102, kSupplier, 500, "ROL", 1},
                          {"PL 2", "OP 52", at(3, 20), 102, kSupplier, 460, "USD", 4.6},
                          {"PP 1", QVariant(), at(3, 29), 107, kSupplier, 90, "ROL", 1}});
  testing_db::insertRows(c, "PlatiDefalcate", {"NrDocumentPlata", "Furnizor", "NrDocumentPlatit", "Suma", "EcF"},
                         {{"PL 1", kSupplier, "A 1", 500, 59},
                          {"COR 3", kSupplier, "A 1", 100, 59},
                          {"PL 2", kSupplier, "IMP 1", 100, 87},
                          {"PP 1", kSupplier, "A 1", 90, 59}});
  // CL-STORNO: FS 1 and its storno FS 1S, which names it; the advance invoice AVS 1 and its storno AVS 1S,
  // which names nothing (the oldest document still open: FS 1 is taken by its storno); FS 2 paid by the
  // return RS 2 allocated to it and in part by IS 1; FS 3 paid by IS 5 before its storno FS 3S came, which
  // stays a credit; EXS 1, 1,000.00 EUR at 4.90, paid 500.00 EUR by 2,500.00 lei (IS 2) and 200.00 EUR by
  // 1,010.00 lei at 5.05 (IS 3); IS 4, a receipt in advance.
  testing_db::insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"},
                         {{"LITIGIU", "Clienți în litigiu", "4118.1"}});
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent"},
                         {{kStorno, kStornoName, "EN", "LITIGIU", 7}});
  testing_db::insertRows(
      c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta", "Valoare TVA", "Agent"},
      {{"FS 1", 9, at(3, 1, 8), at(3, 31), kStorno, 1000, 190, 7},
       {"AVS 1", 75, at(3, 2, 9), at(3, 2), kStorno, 1000, 190, 7},
       {"FS 2", 9, at(3, 6, 10), at(4, 5), kStorno, 500, 95, 7},
       {"FS 1S", 9, at(3, 10, 11), at(3, 10), kStorno, -1000, -190, 7},
       {"RS 2", 10, at(3, 15, 12), at(3, 15), kStorno, 100, 19, 7},
       {"AVS 1S", 75, at(3, 20, 13), at(3, 20), kStorno, -1000, -190, 7},
       {"FS 3", 9, at(4, 1), at(4, 1), kStorno, 100, 19, 7},
       {"FS 3S", 9, at(4, 3), at(4, 3), kStorno, -100, -19, 7}});
  testing_db::insertRows(c, "RelatedF", {"DocT", "DocP"}, {{"FS 2", "AVZ 2"}, {"FS 1S", "FS 1"}, {"FS 3S", "FS 3"}});
  testing_db::insertRows(c, "CapDocIntE", {"Document", "EC", "Data Documentului", "Data Platii", "Furnizor", "Tip Valuta",
                                           "Curs Valutar", "Valoare Neta", "Valoare TVA"},
                         {{"EXS 1", 77, at(3, 8), at(4, 8), kStorno, "EUR", 4.9, 4900, 0}});
  testing_db::insertRows(
      c, "CapIncasari", {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "TipValuta", "CursValutar"},
      {{"IS 1", "OP 91", at(3, 25), 112, kStorno, 300, "ROL", 1},
       {"IS 2", "OP 92", at(4, 10), 112, kStorno, 2500, "ROL", 1},
       {"IS 3", "OP 93", at(4, 15), 112, kStorno, 1010, "EUR", 5.05},
       {"IS 4", "CH 94", at(6, 20), 111, kStorno, 200, "ROL", 1},
       {"IS 5", "OP 95", at(4, 2), 112, kStorno, 119, "ROL", 1}});
  testing_db::insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma", "EcF"},
                         {{"RS 2", kStorno, "FS 2", 119, 9},
                          {"IS 1", kStorno, "FS 2", 300, 9},
                          {"IS 2", kStorno, "EXS 1", 500, 77},
                          {"IS 3", kStorno, "EXS 1", 200, 77},
                          {"IS 5", kStorno, "FS 3", 119, 9}});
  return c;
}

constexpr const char* kOpen =
    "SELECT Document, Rest, RestLei, DifCurs, Previziuni FROM dbo.SolduriTerti(?, ?, NULL) "
    "WHERE Tert = ? AND (Rest <> 0 OR DifCurs <> 0 OR Previziuni <> 0) ORDER BY Data, Document";
constexpr const char* kBalance = "SELECT SUM(RestLei + DifCurs) FROM dbo.SolduriTerti(?, ?, NULL) WHERE Tert = ?";

}  // namespace

// (side, partner, date) -> the open documents: what is left of each in its currency and in lei, its rate
// differences and forecasts; the partner's unallocated credits as negative rests.
TEST(OpenItems, OpenDocumentsOfAPartnerAtADate) {
  ado::Connection* c = solduri();
  struct Case {
    const char* what;
    QString side, partner, date, expected;
  };
  const QVector<Case> cases = {
      {"before anything", "C", kClient, day(2, 26), ""},
      {"client at the end of March: F 1 in part (receipt, return, credit correction; the forecast apart), "
       "F 3 beyond its value, a debit correction, an advance, and a receipt whose invoice comes later",
       "C", kClient, day(3, 31),
       "F 1 521.00 521.00 0.00 200.00 | EXP 1 1000.00 4900.00 0.00 0.00 | IN 6 -400.00 -400.00 0.00 0.00 | "
       "EXP 2 500.00 2450.00 0.00 0.00 | IN 3 -81.00 -81.00 0.00 0.00 | IN 4 -300.00 -300.00 0.00 0.00 | "
       "COR 2 30.00 30.00 0.00 0.00"},
      {"a month later: EXP 1 settled at 5.00 leaves -100 lei of rate difference; F 4 takes its receipt", "C", kClient,
       day(4, 30),
       "F 1 521.00 521.00 0.00 200.00 | EXP 1 0.00 0.00 -100.00 0.00 | EXP 2 500.00 2450.00 0.00 0.00 | "
       "IN 3 -81.00 -81.00 0.00 0.00 | IN 4 -300.00 -300.00 0.00 0.00 | COR 2 30.00 30.00 0.00 0.00"},
      {"EXP 2 settled in part at 4.95: the rest at its own rate, the difference of the part", "C", kClient, day(5, 31),
       "F 1 521.00 521.00 0.00 200.00 | EXP 1 0.00 0.00 -100.00 0.00 | EXP 2 300.00 1470.00 -10.00 0.00 | "
       "IN 3 -81.00 -81.00 0.00 0.00 | IN 4 -300.00 -300.00 0.00 0.00 | COR 2 30.00 30.00 0.00 0.00"},
      {"supplier: A 1 paid in part and by a debit correction, the forecast apart; a return unallocated; "
       "an import paid in part at another rate; a credit correction",
       "F", kSupplier, day(3, 31),
       "A 1 590.00 590.00 0.00 90.00 | IMP 1 100.00 450.00 -10.00 0.00 | A 2 -119.00 -119.00 0.00 0.00 | "
       "COR 4 40.00 40.00 0.00 0.00"},
  };
  for (const Case& k : cases) EXPECT_EQ(rows(c, kOpen, {k.side, k.date, k.partner}), k.expected) << k.what;

  // The balance the card shows (debit less credit for clients, credit less debit for suppliers) is the
  // sum of the lei rests and rate differences.
  EXPECT_EQ(rows(c, kBalance, {"C", day(3, 31), kClient}), "7120.00");
  EXPECT_EQ(rows(c, kBalance, {"C", day(4, 30), kClient}), "2520.00");
  EXPECT_EQ(rows(c, kBalance, {"F", day(3, 31), kSupplier}), "951.00");
}

// The settlements that count at a date: the amount actually taken (cut at the document's value), in lei at
// each rate, and what a document left out of the count (the one being re-allocated) changes.
TEST(OpenItems, SettlementsInForce) {
  ado::Connection* c = solduri();
  EXPECT_EQ(rows(c,
                 "SELECT Plata, Platit, Ecf, Suma, SumaEfectiva, LeiF, LeiP, DifCurs, CASE WHEN Previziune THEN 'P' ELSE '-' END "
                 "FROM dbo.DecontariTerti('C', ?) WHERE Tert = ? ORDER BY DataP, Plata",
                 {day(4, 30), kClient}),
            "IN 6 F 4 9 400.00 400.00 400.00 400.00 0.00 - | IN 1 F 1 9 500.00 500.00 500.00 500.00 0.00 - | "
            "IN 2 F 2 9 595.00 595.00 595.00 595.00 0.00 - | "
            "IN 3 F 3 74 200.00 119.00 119.00 119.00 0.00 - | R 1 F 1 9 119.00 119.00 119.00 119.00 0.00 - | "
            "COR 1 F 1 9 50.00 50.00 50.00 50.00 0.00 - | PI 1 F 1 9 200.00 200.00 200.00 200.00 0.00 P | "
            "IN 5 EXP 1 77 1000.00 1000.00 4900.00 5000.00 -100.00 -");
  // Without the credit correction's own split, F 1 stands at 571.
  EXPECT_EQ(rows(c, "SELECT Rest FROM dbo.SolduriTerti('C', ?, 'COR 1') WHERE Document = 'F 1'", {day(12, 31)}), "571.00");
}

// The reports over the open items, with the arguments the windows pass.
TEST(OpenItems, ReportFunctions) {
  ado::Connection* c = solduri();
  const QVariantList all = {"%", "%", "%", "%", "%", "%", day(3, 31)};
  // Overdue invoices: one row per open document, the credits as negative rests; the VAT within the rest.
  EXPECT_EQ(rows(c, "SELECT Valuta, Document, Rest, TVA, Previziuni, Zile FROM dbo.FacturiRestanteCMD(?,?,?,?,?,?,?) "
                    "WHERE Cod = ? ORDER BY Valuta, Data, Document",
                 {"%", "%", kClient, "%", "%", "%", day(3, 31), kClient}),
            "EUR EXP 1 1000.00 0.00 0.00 26 | EUR EXP 2 500.00 0.00 0.00 25 | ROL F 1 521.00 83.18 200.00 0 | "
            "ROL OP 16 -400.00 0.00 0.00 26 | ROL CH 13 -81.00 0.00 0.00 15 | ROL CH 14 -300.00 0.00 0.00 11 | "
            "ROL COR 2 30.00 0.00 0.00 4");
  EXPECT_EQ(rows(c, "SELECT Document, Curs, Rest, Previziuni FROM dbo.FacturiRestanteCROL(?,?,?,?,?,?,?) "
                    "WHERE Valuta = 'EUR' ORDER BY Document", all),
            "EXP 1 4.90 4900.00 0.00 | EXP 2 4.90 2450.00 0.00 | EXS 1 4.90 4900.00 0.00");
  // The filters: type, category, account (LIKE), partner, agent (the partner's), currency.
  struct Filter {
    QVariantList args;
    QString expected;
  };
  const QVector<Filter> filters = {
      {{"EX", "%", "%", "%", "%", "%", day(3, 31)}, "CL-ALT 1"},
      {{"%", "CAS", "%", "%", "%", "%", day(3, 31)}, "CL-ALT 1"},
      {{"%", "%", "%", "%", "4111%", "%", day(3, 31)}, kClient + " 7"},
      {{"%", "%", "%", "9", "%", "%", day(3, 31)}, "CL-ALT 1"},
      {{"%", "%", kClient, "%", "%", "EUR", day(3, 31)}, kClient + " 2"},
  };
  for (const Filter& f : filters)
    EXPECT_EQ(rows(c, "SELECT Cod, COUNT(*) FROM dbo.FacturiRestanteCMD(?,?,?,?,?,?,?) GROUP BY Cod", f.args), f.expected)
        << f.args[0].toString().toStdString() << f.args[1].toString().toStdString() << f.args[3].toString().toStdString();
  EXPECT_EQ(rows(c, "SELECT Document, Rest FROM dbo.FacturiRestanteFMD(?,?,?,?,?,?,?) ORDER BY Data, Document", all),
            "A 1 590.00 | IMP 1 100.00 | A 2 -119.00 | AV 1 1190.00 | COR 4 40.00");
  EXPECT_EQ(rows(c, "SELECT Document, Rest FROM dbo.FacturiRestanteFROL(?,?,?,?,?,?,?) WHERE Valuta = 'USD'", all),
            "IMP 1 450.00");

  // Invoice balance: a row per settlement; in lei a document's value less its sums and differences is its rest.
  EXPECT_EQ(rows(c, "SELECT Document, DataD, DocumentI, DataI, Suma, DifCurs, Rest FROM dbo.FacDetCROL(?,?,?,?,?,?,?) "
                    "WHERE Cod = ? AND Document IN ('F 1', 'EXP 1', 'F 4', 'OP 16') ORDER BY Document, DataI",
                 {"%", "%", "%", "%", "%", "%", day(4, 30), kClient}),
            "EXP 1 05/03 OP 15 10/04 5000.00 -100.00 0.00 | F 1 01/03 OP 11 10/03 500.00 0.00 521.00 | "
            "F 1 01/03 R 1 25/03 119.00 0.00 521.00 | F 1 01/03 COR 1 26/03 50.00 0.00 521.00 | "
            "F 4 20/04 OP 16 05/03 400.00 0.00 0.00");
  EXPECT_EQ(rows(c, "SELECT Document, Suma, Rest FROM dbo.FacDetFV(?,?,?,?,?,?,?) WHERE Document = 'IMP 1'", all),
            "IMP 1 100.00 100.00");
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM dbo.FacDetCV(?,?,?,?,?,?,?) WHERE DataD > DataI",
                 {"%", "%", "%", "%", "%", "%", day(4, 30)}), "1");
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM dbo.FacDetFROL(?,?,?,?,?,?,?)", all), "6");

  // Settlements: receipts, returns, corrections, forecasts and the unallocated rests.
  EXPECT_EQ(rows(c, "SELECT ecd, Document, Factura, Suma FROM dbo.IncDetCV(?,?,?,?,?,?,?) "
                    "WHERE Cod = ? ORDER BY DataD, Document, Factura",
                 {"%", "%", "%", "%", "%", "%", day(3, 31), kClient}),
            "112 IN 6 NEREPARTIZAT 400.00 | 112 IN 1 F 1 500.00 | 112 IN 2 F 2 595.00 | 111 IN 3 F 3 119.00 | "
            "111 IN 3 NEREPARTIZAT 81.00 | 111 IN 4 NEREPARTIZAT 300.00 | 10 R 1 F 1 119.00 | 201 COR 1 F 1 50.00 | "
            "117 PI 1 F 1 200.00");
  EXPECT_EQ(rows(c, "SELECT ecd, Factura, Suma, DifCurs FROM dbo.IncDetCROL(?,?,?,?,?,?,?) WHERE Valuta = 'EUR' "
                    "ORDER BY Factura, DataD",
                 {"%", "%", "%", "%", "%", "%", day(5, 31)}),
            "112 EXP 1 5000.00 -100.00 | 112 EXP 2 990.00 -10.00 | 112 EXS 1 2500.00 -50.00 | 112 EXS 1 1010.00 -30.00");
  EXPECT_EQ(rows(c, "SELECT ecd, Factura, Suma FROM dbo.IncDetFV(?,?,?,?,?,?,?) ORDER BY DataD, ecd", all),
            "60 NEREPARTIZAT 119.00 | 102 A 1 500.00 | 102 IMP 1 100.00 | 202 A 1 100.00 | 107 A 1 90.00");
  EXPECT_EQ(rows(c, "SELECT ecd, Factura, Suma, DifCurs FROM dbo.IncDetFROL(?,?,?,?,?,?,?) WHERE Valuta = 'USD'", all),
            "102 IMP 1 460.00 -10.00");

  // Ageing: every open document whatever its date, with its due date and rate.
  EXPECT_EQ(rows(c, "SELECT Document, DataDoc, DataPlatii, RESTPLATA, Curs FROM dbo.ExpSolduriClienti(?,?,?,?,?) "
                    "WHERE Document IN ('F 1', 'EXP 2') ORDER BY Document",
                 {"%", "%", kClient, "%", "%"}),
            "EXP 2 06/03 06/03 300.00 4.90 | F 1 01/03 31/03 521.00 1.00");
  EXPECT_EQ(rows(c, "SELECT client, denclient, COUNT(*) FROM dbo.ExpSolduriFurnizori(?,?,?,?,?) GROUP BY client, denclient "
                    "ORDER BY client",
                 {"%", "%", "%", "%", "%"}),
            "FZ-AVANS Avansuri Import Export SRL 1 | " + kSupplier + " " + kSupplierName + " 4");
}

// One client's stornos, return and EUR invoice paid in lei and in EUR, at the end of June, as each report
// reads them; the figures are worked by hand from the documents of the fixture.
TEST(OpenItems, StornosReturnsAndACurrencyInvoicePaidInLei) {
  ado::Connection* c = solduri();
  const QString june = day(6, 30);
  // The card: lei debit less credit 1190 - 1190 + 1190 - 1190 + 595 - 119 + 119 - 119 + 4900 - 300 - 2500
  // - 1010 - 200 - 119 = 1247.00; in EUR 1000 - 200 = 800.00.
  EXPECT_EQ(rows(c, "SELECT SUM(Debit - Credit) FROM dbo.DocumenteTerti('C', ?) WHERE Clasa <> 'P' AND Data < ?",
                 {kStorno, QDate(kYear, 7, 1)}), "1247.00");
  EXPECT_EQ(rows(c, "SELECT SUM(DebitVal - CreditVal) FROM dbo.DocumenteTerti('C', ?) WHERE Valuta = 'EUR'", {kStorno}),
            "800.00");
  // No settled document is negative: every storno is read as a settling one.
  EXPECT_EQ(rows(c, "SELECT Document, Clasa, ValLei, TVA, Debit FROM dbo.DocumenteTerti('C', ?) WHERE Storno ORDER BY Document",
                 {kStorno}),
            "AVS 1S I 1190.00 190.00 -1190.00 | FS 1S I 1190.00 190.00 -1190.00 | FS 3S I 119.00 19.00 -119.00");

  // The settlements: each storno takes the document it cancels (FS 1 named, AVS 1 the oldest still open);
  // FS 3S comes after IS 5 settled FS 3 and takes nothing; the lei receipt settles 500.00 EUR worth 2,450.00
  // lei at the invoice's rate with its 2,500.00 lei (rate difference -50.00), the EUR one 200.00 EUR at 5.05
  // (-30.00).
  EXPECT_EQ(rows(c, "SELECT Plata, Platit, SumaEfectiva, SumaP, LeiF, LeiP, DifCurs FROM dbo.DecontariTerti('C', ?, NULL, ?) "
                    "ORDER BY DataP, Plata",
                 {june, kStorno}),
            "FS 1S FS 1 1190.00 1190.00 1190.00 1190.00 0.00 | RS 2 FS 2 119.00 119.00 119.00 119.00 0.00 | "
            "AVS 1S AVS 1 1190.00 1190.00 1190.00 1190.00 0.00 | IS 1 FS 2 300.00 300.00 300.00 300.00 0.00 | "
            "IS 5 FS 3 119.00 119.00 119.00 119.00 0.00 | FS 3S FS 3 0.00 0.00 0.00 0.00 0.00 | "
            "IS 2 EXS 1 500.00 2500.00 2450.00 2500.00 -50.00 | IS 3 EXS 1 200.00 200.00 980.00 1010.00 -30.00");
  // The open items: FS 2 595 - 119 - 300; EXS 1 300.00 EUR, 1,470.00 lei at 4.90, rate differences -80.00;
  // the storno left over and the receipt in advance as credits; nothing left of the lei receipt. Their sum
  // is the card's 1,247.00.
  EXPECT_EQ(rows(c, kOpen, {"C", june, kStorno}),
            "FS 2 176.00 176.00 0.00 0.00 | EXS 1 300.00 1470.00 -80.00 0.00 | FS 3S -119.00 -119.00 0.00 0.00 | "
            "IS 4 -200.00 -200.00 0.00 0.00");
  EXPECT_EQ(rows(c, kBalance, {"C", june, kStorno}), "1247.00");

  const QVariantList args = {"%", "%", kStorno, "%", "%", "%", june};
  // Overdue invoices: the VAT within a rest keeps its sign (FS 2: 176 x 95 / 595; the storno's -19.00);
  // days from the due date to 30 June.
  EXPECT_EQ(rows(c, "SELECT Valuta, Document, Rest, TVA, Zile FROM dbo.FacturiRestanteCMD(?,?,?,?,?,?,?) ORDER BY Valuta, Data",
                 args),
            "EUR EXS 1 300.00 0.00 83 | ROL FS 2 176.00 28.10 86 | ROL FS 3S -119.00 -19.00 88 | ROL CH 94 -200.00 0.00 10");
  EXPECT_EQ(rows(c, "SELECT Document, Rest, TVA FROM dbo.FacturiRestanteCROL(?,?,?,?,?,?,?) WHERE Valuta = 'EUR'", args),
            "EXS 1 1470.00 0.00");
  // Invoice balance in lei: EXS 1's value less its receipts at their own lei and their differences is its rest.
  EXPECT_EQ(rows(c, "SELECT DocumentI, Suma, DifCurs, Rest FROM dbo.FacDetCROL(?,?,?,?,?,?,?) WHERE Document = 'EXS 1' "
                    "ORDER BY DataI", args),
            "OP 92 2500.00 -50.00 1470.00 | OP 93 1010.00 -30.00 1470.00");
  // Ageing and due balances: the documents open on the working date passed, not on the server's day.
  EXPECT_EQ(rows(c, "SELECT Document, DataPlatii, RESTPLATA, restplatalei FROM dbo.ExpSolduriClienti(?,?,?,?,?,?) "
                    "ORDER BY DataDoc",
                 {"%", "%", kStorno, "%", "%", june}),
            "FS 2 05/04 176.00 176.00 | EXS 1 08/04 300.00 1470.00 | FS 3S 03/04 -119.00 -119.00 | CH 94 20/06 -200.00 -200.00");
  EXPECT_EQ(rows(c, "SELECT Document, RESTPLATA FROM dbo.ExpSolduriClienti(?,?,?,?,?,?) ORDER BY DataDoc",
                 {"%", "%", kStorno, "%", "%", day(3, 31)}),
            "FS 2 176.00 | EXS 1 1000.00");
  // The settlements report: the storno and the return among the settling documents, the lei receipt in lei
  // with its lei, the rest of a storno or receipt not set against anything as "NEREPARTIZAT".
  EXPECT_EQ(rows(c, "SELECT ecd, Valuta, Document, Factura, Suma FROM dbo.IncDetCV(?,?,?,?,?,?,?) ORDER BY DataD, Document",
                 args),
            "9 ROL FS 1S FS 1 1190.00 | 10 ROL RS 2 FS 2 119.00 | 75 ROL AVS 1S AVS 1 1190.00 | 112 ROL IS 1 FS 2 300.00 | "
            "112 ROL IS 5 FS 3 119.00 | 9 ROL FS 3S NEREPARTIZAT 119.00 | 112 ROL IS 2 EXS 1 2500.00 | "
            "112 EUR IS 3 EXS 1 200.00 | 111 ROL IS 4 NEREPARTIZAT 200.00");
  EXPECT_EQ(rows(c, "SELECT Document, Factura, Suma, DifCurs FROM dbo.IncDetCROL(?,?,?,?,?,?,?) WHERE Factura = 'EXS 1' "
                    "ORDER BY DataD", args),
            "IS 2 EXS 1 2500.00 -50.00 | IS 3 EXS 1 1010.00 -30.00");
  // Every partner report reads one open amount per currency, as the settlements leave the documents: EUR
  // 1000 less 500.00 settled by the lei receipt and 200.00 by the EUR one, 300.00; lei 176 (FS 2) - 119 (FS 3S)
  // - 200 (CH 94) = -143.00, nothing of the lei receipt, which went to the EUR invoice. The balances at a
  // date, the overdue list and the due balances alike.
  const QString open = QStringLiteral("EUR 300.00 | ROL -143.00");
  EXPECT_EQ(rows(c, "SELECT Valuta, SUM(Sold) FROM dbo.PozitiiTerti('C', ?) WHERE Tert = ? GROUP BY Valuta ORDER BY Valuta",
                 {june, kStorno}),
            open);
  EXPECT_EQ(rows(c, "SELECT Valuta, SUM(Rest) FROM dbo.FacturiRestanteCMD(?,?,?,?,?,?,?) GROUP BY Valuta ORDER BY Valuta", args),
            open);
  EXPECT_EQ(rows(c, "SELECT Valuta, SUM(RESTPLATA) FROM dbo.ExpSolduriClienti(?,?,?,?,?,?) GROUP BY Valuta ORDER BY Valuta",
                 {"%", "%", kStorno, "%", "%", june}),
            open);
  // No allocation list offers a document a storno cancelled.
  EXPECT_EQ(rows(c, "SELECT Document, Sold FROM dbo.repRetCust(?, ?, ?)", {kStorno, kYear, ""}), "FS 2 176.00");
}

// A storno of an advance invoice that names nothing cancels the advance of its amount, not the partner's
// oldest open invoice; a storno invoice typed against its invoice (a return with no allocation rows, the
// pair in RelatedF) settles that invoice. FV 1 595.00 (the oldest), AVV 1 476.00 (an advance), FV 2 476.00
// (an invoice of the advance's amount, another kind); AVV 1S -476.00 names nothing; RV 1 119.00 names FV 2.
TEST(OpenItems, AStornoTakesItsOwnKindAndAmountAndAReturnTheInvoiceItNames) {
  ado::Connection* c = solduri();
  // The partner's documents only for this test: the other tests read the company's advances.
  c->BeginTrans();
  const auto rollback = qScopeGuard([c] { c->RollbackTrans(); });
  const QString client = QStringLiteral("CL-AVANSURI");
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent"},
                         {{client, QStringLiteral("Cofetăria „Ștrudel” Sibiu SRL"), "EN", "INT", 7}});
  testing_db::insertRows(
      c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta", "Valoare TVA", "Agent"},
      {{"FV 1", 9, at(3, 1), at(3, 31), client, 500, 95, 7},
       {"AVV 1", 75, at(3, 5), at(3, 5), client, 400, 76, 7},
       {"FV 2", 9, at(3, 6), at(4, 5), client, 400, 76, 7},
       {"AVV 1S", 75, at(3, 15), at(3, 15), client, -400, -76, 7},
       {"RV 1", 10, at(3, 20), at(3, 20), client, 100, 19, 7}});
  testing_db::insertRows(c, "RelatedF", {"DocT", "DocP"}, {{"RV 1", "FV 2"}});
  const QString june = day(6, 30);
  EXPECT_EQ(rows(c, "SELECT Plata, Platit, SumaEfectiva FROM dbo.DecontariTerti('C', ?, NULL, ?) ORDER BY DataP, Plata",
                 {june, client}),
            "AVV 1S AVV 1 476.00 | RV 1 FV 2 119.00");
  // Open: FV 1 whole, FV 2 less the return (476 - 119); their sum is the card's 595 + 476 + 476 - 476 - 119.
  EXPECT_EQ(rows(c, kOpen, {"C", june, client}), "FV 1 595.00 595.00 0.00 0.00 | FV 2 357.00 357.00 0.00 0.00");
  EXPECT_EQ(rows(c, kBalance, {"C", june, client}), "952.00");
}

// A client's return that no allocation row sets against an invoice settles the invoice it names (RelatedF), else
// the client's oldest invoices still open, as a user expects of goods taken back from a client who owes: neither the
// return nor those invoices stay open beside each other. FR 1 1,210.00 (1,000 + 21 %) collected in full; FR 2 605.00
// (500 + 21 %) collected 300.00, 305.00 open; FR 3 1,210.00 open. Returns at 11 % and 21 %:
//   RR 1 (20/03) 400 + 44.00 = 444.00, names nothing: FR 2's 305.00, then 139.00 of FR 3 (444 - 305)
//   RR 2 (25/03) 100 + 21.00 = 121.00, names FR 3: 121.00 of it
//   RR 3 (28/03) 1,000 + 110.00 = 1,110.00, names nothing: what is left of FR 3, 1,210 - 139 - 121 = 950.00; its
//   other 160.00 stay a credit of the client
// At 24/03 FR 3 owes 1,210 - 139 = 1,071.00; at 31/03 the card's 1,210 + 605 + 1,210 - 1,210 - 300 - 444 - 121 - 1,110
// = -160.00 is RR 3's credit alone.
TEST(OpenItems, AReturnSettlesTheInvoiceItNamesElseTheClientsOldestOpenInvoices) {
  ado::Connection* c = solduri();
  c->BeginTrans();
  const auto rollback = qScopeGuard([c] { c->RollbackTrans(); });
  const QString client = QStringLiteral("CL-RETUR");
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent"},
                         {{client, QStringLiteral("Brutăria „Pâine și Ţară” Târgu-Jiu SRL"), "EN", "INT", 7}});
  testing_db::insertRows(
      c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta", "Valoare TVA", "Agent"},
      {{"FR 1", 9, at(3, 1), at(3, 1), client, 1000, 210, 7},
       {"FR 2", 9, at(3, 5), at(3, 5), client, 500, 105, 7},
       {"FR 3", 9, at(3, 10), at(3, 10), client, 1000, 210, 7},
       {"RR 1", 10, at(3, 20), at(3, 20), client, 400, 44, 7},
       {"RR 2", 10, at(3, 25), at(3, 25), client, 100, 21, 7},
       {"RR 3", 10, at(3, 28), at(3, 28), client, 1000, 110, 7}});
  testing_db::insertRows(c, "RelatedF", {"DocT", "DocP"}, {{"RR 2", "FR 3"}});
  testing_db::insertRows(c, "CapIncasari", {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "TipValuta", "CursValutar"},
                         {{"IR 1", "OP 71", at(3, 2), 112, client, 1210, "ROL", 1}, {"IR 2", "OP 72", at(3, 6), 112, client, 300, "ROL", 1}});
  testing_db::insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma", "EcF"},
                         {{"IR 1", client, "FR 1", 1210, 9}, {"IR 2", client, "FR 2", 300, 9}});
  EXPECT_EQ(rows(c, "SELECT Plata, Platit, SumaEfectiva FROM dbo.DecontariTerti('C', ?, NULL, ?) WHERE Plata LIKE 'RR %' "
                    "ORDER BY DataP, Platit",
                 {day(3, 31), client}),
            "RR 1 FR 2 305.00 | RR 1 FR 3 139.00 | RR 2 FR 3 121.00 | RR 3 FR 3 950.00");
  const struct {
    QString date, open, overdue;
  } cases[] = {
      {day(3, 24), "FR 3 1071.00 1071.00 0.00 0.00", "FR 3 1071.00"},
      {day(3, 31), "RR 3 -160.00 -160.00 0.00 0.00", "RR 3 -160.00"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(rows(c, kOpen, {"C", k.date, client}), k.open) << k.date.toStdString();
    EXPECT_EQ(rows(c, "SELECT Document, Rest FROM dbo.FacturiRestanteCROL(?,?,?,?,?,?,?) ORDER BY Data",
                   {"%", "%", client, "%", "%", "%", k.date}),
              k.overdue)
        << k.date.toStdString();
  }
  EXPECT_EQ(rows(c, "SELECT Valuta, SUM(Sold) FROM dbo.PozitiiTerti('C', ?) WHERE Tert = ? GROUP BY Valuta", {day(3, 31), client}),
            "ROL -160.00");
}

// A currency document with a rate of 0 is never read as lei: every reader of the open items stops on the
// server's division-by-zero state, which the report windows tell as the zero-rate message.
TEST(OpenItems, ARateOfZeroStopsEveryReader) {
  ado::Connection* c = solduri();
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent"},
                         {{"CL-ZERO", "Client cu curs zero SRL", "EN", "INT", 7}});
  testing_db::insertRows(c, "LiniiCorectii", {"Document", "Data", "Cod Tert", "Valoare", "EC", "Tip Valuta", "Curs Valutar"},
                         {{"COR Z", at(3, 26), "CL-ZERO", 100, 201, "EUR", 0}});
  EXPECT_EQ(rows(c, "SELECT Valuta, Curs, ValLei, COALESCE(ValVal, -1) FROM dbo.DocumenteTerti('C', 'CL-ZERO')"),
            "EUR 0.00 100.00 -1.00");
  const QString d = day(12, 31);
  struct Reader {
    const char* what;
    QString sql;
    QVariantList params;
  };
  const QVector<Reader> readers = {
      {"open items", "SELECT * FROM dbo.SolduriTerti('C', ?, NULL, 'CL-ZERO')", {d}},
      {"settlements", "SELECT * FROM dbo.DecontariTerti('C', ?, NULL, NULL)", {d}},
      {"balances at a date", "SELECT * FROM dbo.PozitiiTerti('C', ?)", {d}},
      {"overdue invoices, every client", "SELECT * FROM dbo.FacturiRestanteCROL(?,?,?,?,?,?,?)", {"%", "%", "%", "%", "%", "%", d}},
      {"ageing", "SELECT * FROM dbo.ExpSolduriClienti(?,?,?,?,?,?)", {"%", "%", "CL-ZERO", "%", "%", d}},
  };
  for (const Reader& r : readers) {
    try {
      rows(c, r.sql, r.params);
      ADD_FAILURE() << r.what << ": read over a rate of 0";
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.SqlState, "22012") << r.what;
      EXPECT_TRUE(e.Description.contains("COR Z")) << r.what << " " << e.Description.toStdString();
    }
  }
  c->Execute("DELETE FROM LiniiCorectii WHERE Document = 'COR Z'");
  c->Execute("DELETE FROM Magazine WHERE Magazin = 'CL-ZERO'");
}

// Advance invoices are charged over NrEx months in equal parts, the last taking the rounding.
TEST(OpenItems, AdvanceInvoicesChargedOverTheirMonths) {
  ado::Connection* c = solduri();
  EXPECT_EQ(rows(c, "SELECT Numar, Me, Net, Accize, TVa, TotalFactura FROM dbo.Avans(?, ?, 1) ORDER BY Me",
                 {QDate(kYear, 1, 1), QDate(kYear, 12, 31)}),
            "AV 1 15/03 300.00 33.33 63.33 396.66 | AV 1 15/04 300.00 33.33 63.33 396.66 | "
            "AV 1 15/05 300.00 33.34 63.34 396.68");
  EXPECT_EQ(rows(c, "SELECT Numar, Me FROM dbo.Avans(?, ?, 1)", {QDate(kYear, 4, 15), QDate(kYear, 4, 15)}), "AV 1 15/04");
  // A sales advance and its storno: the storno takes the part away on its own day.
  EXPECT_EQ(rows(c, "SELECT Numar, Me, TotalFactura FROM dbo.Avans(?, ?, 0) ORDER BY Me", {QDate(kYear, 1, 1), QDate(kYear, 12, 31)}),
            "AVS 1 02/03 1190.00 | AVS 1S 20/03 -1190.00");
}

// A storno that names its advance invoice follows the invoice's schedule, whatever its own NrEx: what the
// invoice released up to the storno's month is taken back on the storno's day, the rest is cancelled. So at
// every month end from the storno's on, the pair has released only what the storno left of the invoice.
TEST(OpenItems, AdvanceStornoUndoesItsInvoiceInItsMonth) {
  ado::Connection* c = solduri();
  testing_db::insertRows(
      c, "Cap_IESIRI",
      {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta", "Valoare TVA", "Agent", "NrEx"},
      {{"AVL 1", 75, at(8, 1, 9), at(8, 1), kStorno, 1117.13, 212.25, 7, 10},
       {"AVL 1S", 75, at(8, 11, 10), at(8, 11), kStorno, -1117.13, -212.25, 7, 3},
       {"AVP 1", 75, at(1, 15), at(1, 15), kStorno, 1200, 228, 7, 12},
       {"AVP 1S", 75, at(3, 10), at(3, 10), kStorno, -600, -114, 7, 1}});
  testing_db::insertRows(c, "RelatedF", {"DocT", "DocP"}, {{"AVL 1S", "AVL 1"}, {"AVP 1S", "AVP 1"}});
  const auto cleanup = qScopeGuard([c] {
    c->Execute("DELETE FROM RelatedF WHERE DocT IN ('AVL 1S', 'AVP 1S')");
    c->Execute("DELETE FROM Cap_IESIRI WHERE Document IN ('AVL 1', 'AVL 1S', 'AVP 1', 'AVP 1S')");
  });
  // AVL 1: 1,117.13 over 10 months from 01/08, parts of 111.71 (VAT 212.25 / 10 = 21.225 -> 21.23). Its full
  // storno of 11/08 takes August's part back that day; September on, nothing is left of either.
  EXPECT_EQ(rows(c, "SELECT Numar, Me, Net, TVa FROM dbo.Avans(?, ?, 0) WHERE Numar LIKE 'AVL%' ORDER BY Me",
                 {QDate(kYear, 1, 1), QDate(kYear + 1, 12, 31)}),
            "AVL 1 01/08 111.71 21.23 | AVL 1S 11/08 -111.71 -21.23");
  // What the pairs released, from 1 January to each month end. AVL: 0 in every month. AVP 1: 1,200.00 over 12
  // months from 15/01 (100.00 a month); its storno AVP 1S of 10/03 cancels half: 50.00 of each part. January
  // 100.00, February 200.00; March 3 x 100.00 - 3 x 50.00 = 150.00; from then on 50.00 a month: June 6 x 50.00 =
  // 300.00, December 12 x 50.00 = 600.00, the half the storno left.
  const struct {
    int month;
    const char* avl;
    const char* avp;
  } kMonthEnds[] = {{1, "0.00", "100.00"}, {2, "0.00", "200.00"}, {3, "0.00", "150.00"},
                    {6, "0.00", "300.00"}, {8, "0.00", "400.00"}, {12, "0.00", "600.00"}};
  for (const auto& m : kMonthEnds) {
    const QDate end = QDate(kYear, m.month, 1).addMonths(1).addDays(-1);
    EXPECT_EQ(rows(c, "SELECT coalesce(sum(Net) FILTER (WHERE Numar LIKE 'AVL%'), 0), "
                      "coalesce(sum(Net) FILTER (WHERE Numar LIKE 'AVP%'), 0) FROM dbo.Avans(?, ?, 0)",
                   {QDate(kYear, 1, 1), end}),
              QString("%1 %2").arg(m.avl, m.avp))
        << "month " << m.month;
  }
}

// The allocation lists: open documents of one currency, as they stand without the split being changed,
// in the column order of the list (date text, number, kind, value, settled, balance, allocated, rate).
TEST(OpenItems, AllocationLists) {
  ado::Connection* c = solduri();
  EXPECT_EQ(rows(c, "SELECT * FROM dbo.repRetCust(?, ?, ?) ORDER BY CONVERT(smalldatetime, [Data Document], 103)",
                 {kClient, kYear, "COR 1"}),
            QString("01/03/%1 F 1 9 1190.00 619.00 571.00 0.00 1.00 | 27/03/%1 COR 2 200 30.00 0.00 30.00 0.00 1.00")
                .arg(kYear));
  EXPECT_EQ(rows(c, "SELECT Document, Sold, Curs FROM dbo.IncasariValuta(?, ?, ?, ?)", {kClient, kYear, "", "EUR"}),
            "EXP 2 300.00 4.90");
  EXPECT_EQ(rows(c, "SELECT Document, Sold FROM dbo.repRetSup(?, ?, ?) ORDER BY Document", {kSupplier, kYear, "PL 1"}), "A 1 1090.00 | COR 4 40.00");
  EXPECT_EQ(rows(c, "SELECT Document, Sold FROM dbo.PlatiValuta(?, ?, ?, ?)", {kSupplier, kYear, "", "USD"}), "IMP 1 100.00");
}

// On the demo company, for every partner and at three dates, the lei card's balance (its four sources read
// directly) equals the open items' lei rests plus their rate differences.
TEST(OpenItemsDemo, CardBalanceIsTheOpenItemsPlusRateDifferences) {
  ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), kYear));
  const char* card[] = {
      // clients: debit less credit
      "SELECT Tert, SUM(S) AS S FROM ("
      " SELECT Client AS Tert, CASE WHEN EC IN (10, 12, 73, 76) THEN -1 ELSE 1 END * ([Valoare Neta] + [Valoare TVA]) AS S"
      "  FROM Cap_IESIRI WHERE EC IN (9, 10, 11, 12, 72, 73, 74, 75, 76) AND [Data Documentului] < ?"
      " UNION ALL SELECT Furnizor, CASE EC WHEN 13 THEN [Valoare Neta] WHEN 77 THEN [Valoare Neta] + [Valoare TVA]"
      "  ELSE -([Valoare Neta] + [Valoare TVA]) END FROM CapDocIntE WHERE EC IN (13, 77, 78) AND [Data Documentului] < ?"
      " UNION ALL SELECT [Cod Tert], CASE WHEN EC = 200 THEN Valoare ELSE -Valoare END FROM LiniiCorectii"
      "  WHERE EC IN (200, 201) AND Data < ?"
      " UNION ALL SELECT Tert, -Valoare FROM CapIncasari WHERE EC BETWEEN 111 AND 115 AND DataDoc < ?) X GROUP BY Tert",
      // suppliers: credit less debit
      "SELECT Tert, SUM(S) AS S FROM ("
      " SELECT Furnizor AS Tert, CASE WHEN EC IN (60, 62, 83, 86) THEN -1 ELSE 1 END * ([Valoare Neta] + [Valoare TVA]) AS S"
      "  FROM CapDocInt WHERE EC IN (59, 60, 61, 62, 82, 83, 84, 85, 86) AND [Data Documentului] < ?"
      // an import or intra-Community acquisition owes the supplier its net alone (the VAT is paid at the customs or
      // charged in reverse: Fiscal Code art. 307 (2), 326), its return gives the net back
      " UNION ALL SELECT Furnizor, CASE EC WHEN 88 THEN -[Valoare Neta] ELSE [Valoare Neta] END"
      "  FROM CapDocIntE WHERE EC IN (63, 87, 88) AND [Data Documentului] < ?"
      " UNION ALL SELECT [Cod Tert], CASE WHEN EC = 203 THEN Valoare ELSE -Valoare END FROM LiniiCorectii"
      "  WHERE EC IN (202, 203) AND Data < ?"
      " UNION ALL SELECT Tert, -Valoare FROM CapPlati WHERE EC BETWEEN 101 AND 105 AND DataDoc < ?) X GROUP BY Tert"};
  const char* sides[] = {"C", "F"};
  int partners = 0;
  for (int s = 0; s < 2; ++s) {
    for (const QDate& d : {QDate(kYear, 3, 31), QDate(kYear, 8, 15), QDate(kYear, 12, 31)}) {
      const QDate next = d.addDays(1);
      const QString sql = QString("SELECT C.Tert, C.S, COALESCE(M.S, 0) FROM (%1) C LEFT JOIN "
                                  "(SELECT Tert, SUM(RestLei + DifCurs) AS S FROM dbo.SolduriTerti(?, ?, NULL) GROUP BY Tert) M "
                                  "ON M.Tert = C.Tert WHERE ABS(C.S - COALESCE(M.S, 0)) > 0.01")
                              .arg(card[s]);
      EXPECT_EQ(rows(c, sql, {next, next, next, next, sides[s], d.toString("yyyy-MM-dd")}), "") << sides[s] << " "
                                                                                               << d.toString().toStdString();
      partners += rows(c, QString("SELECT COUNT(*) FROM (%1) C").arg(card[s]), {next, next, next, next}).toInt();
    }
  }
  EXPECT_GT(partners, 20);
  // The demo's currency allocations are in the invoice's currency and name the invoice; its open items hold
  // rests in lei and in currency, forecasts, and the payment records' bank, currency and partner names.
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM IncasariDefalcate WHERE EcF IS NULL OR DataF IS NULL OR CursF IS NULL"), "0");
  EXPECT_GT(rows(c, "SELECT COUNT(*) FROM dbo.SolduriTerti('C', NULL, NULL) WHERE Valuta <> 'ROL' AND Clasa = 'F'").toInt(), 0);
  EXPECT_GT(rows(c, "SELECT COUNT(*) FROM dbo.SolduriTerti('C', NULL, NULL) WHERE Previziuni > 0").toInt(), 0);
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM CapIncasari WHERE DenumireBanca IS NULL OR ValutaIni IS NULL OR DenumireTert IS NULL"), "0");
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM CapPlati WHERE DenumireBanca IS NULL OR ValutaIni IS NULL OR DenumireTert IS NULL"), "0");
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM CapDocInt WHERE EC = 85 AND NrEx < 2"), "0");
}

// A sale of a cash-desk series that no receipt settles was paid at the till, and its note books the desk's account
// against the client's (5311.2 = 4111.1): the open items, the overdue list and the balances at a date take it as
// collected, as the ledger does, and the partner card shows its collection as a cash receipt (111) of its number
// and day. Client C00003, desk 2 (series DMC), on 22 December:
//   TST M1 sale 100 + 21 % = 121.00, no receipt: collected at the till
//   TST M2 return 40 + 11 % = 44.40, no receipt: the 44.40 given back at the till
//   TST M3 sale 50 + 21 % = 60.50, settled by the receipt TST MI (111, 60.50): a sale like any other
// The card: 121.00 - 121.00 - 44.40 + 44.40 + 60.50 - 60.50 = 0: the client owes what it owed before, and none of
// them is open.
TEST(OpenItemsDemo, ACashDeskSaleWithNoReceiptIsCollectedAtTheTill) {
  ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), kYear));
  c->BeginTrans();
  const auto rollback = qScopeGuard([c] { c->RollbackTrans(); });
  const QString yearEnd = day(12, 31);
  const QVariantList seven = {"%", "%", "C00003", "%", "%", "%", yearEnd};
  const auto balances = [&] {
    return rows(c, "SELECT SUM(RestLei + DifCurs) FROM dbo.SolduriTerti('C', ?, NULL, 'C00003')", {yearEnd}) + " | " +
           rows(c, "SELECT SUM(Sold) FROM dbo.PozitiiTerti('C', ?) WHERE Tert = 'C00003'", {yearEnd}) + " | " +
           rows(c, "SELECT SUM(Rest) FROM dbo.FacturiRestanteCROL(?,?,?,?,?,?,?)", seven);
  };
  const QString before = balances();
  testing_db::insertCashDeskSales(c, at(12, 22));
  EXPECT_EQ(rows(c, "SELECT EC, Document, Debit, Credit FROM dbo.DocumenteTerti('C', 'C00003') WHERE Document LIKE 'TST M%' "
                    "ORDER BY Document, EC"),
            "9 TST M1 121.00 0.00 | 111 TST M1 0.00 121.00 | 10 TST M2 -44.40 0.00 | 111 TST M2 0.00 -44.40 | "
            "9 TST M3 60.50 0.00 | 111 TST MI 0.00 60.50");
  EXPECT_EQ(rows(c, "SELECT Document, Rest FROM dbo.SolduriTerti('C', ?, NULL, 'C00003') WHERE Document LIKE 'TST M%' "
                    "ORDER BY Document", {yearEnd}),
            "TST M3 0.00 | TST MI 0.00");
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM dbo.FacturiRestanteCROL(?,?,?,?,?,?,?) WHERE Document LIKE 'TST M%'", seven), "0");
  EXPECT_EQ(balances(), before);
}

// The demo's partners open the year with documents of the year before, dated in its December: no lines and no
// entry of the year carry them (their VAT was declared and their revenue or cost booked in that year). The
// opening entry through 891 (OMFP 1802/2014, "Bilant de deschidere") brings onto each partner account (4111.x,
// 401.x) what they leave open at 31 December, the partner statistics open January with it, and the year's
// receipts and payments settle them, but for the doubtful client's (4118), unpaid all year. The export in EUR is collected in lei: the receipt is its EUR at the rate of
// the receipt's day, and the difference to its EUR at the invoice's rate is a correction of the client booked
// 4111.2 = 765 when the client paid more lei (200), 665 = 4111.2 when fewer (201) (OMFP 1802/2014, 665, 765).
TEST(OpenItemsDemo, ThePartnersOpenTheYearWithTheDocumentsOfTheYearBefore) {
  ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), kYear));
  const QDateTime start(QDate(kYear, 1, 1), QTime());
  const QString lastDayBefore = QDate(kYear - 1, 12, 31).toString("yyyy-MM-dd");
  const QString before =
      "SELECT Document FROM Cap_IESIRI WHERE [Data Documentului] < ? UNION ALL "
      "SELECT Document FROM CapDocIntE WHERE [Data Documentului] < ? UNION ALL "
      "SELECT Document FROM CapDocInt WHERE [Data Documentului] < ?";
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM Cap_IESIRI WHERE [Data Documentului] < ? AND EC = 9", {start}), "4");
  EXPECT_EQ(rows(c, "SELECT [Tip Valuta] FROM CapDocIntE WHERE [Data Documentului] < ?", {start}), "EUR");
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM CapDocInt WHERE [Data Documentului] < ? AND EC = 59", {start}), "2");
  for (const char* lines : {"Linii_IESIRI", "[Linii DocIntE]", "[Linii DocInt]"})
    EXPECT_EQ(rows(c, QString("SELECT COUNT(*) FROM %1 WHERE Document IN (%2)").arg(lines, before), {start, start, start}), "0")
        << lines;
  EXPECT_EQ(rows(c, QString("SELECT COUNT(*) FROM zConta_CapInregistrari WHERE Sursa IN (%1)").arg(before), {start, start, start}),
            "0");

  // Per partner account: the opening entry's balance, and the open items at 31 December of the year before of
  // the partners of its categories (a client's debit, a supplier's credit).
  const char* opening =
      "SELECT l.Cont, SUM(l.Debit - l.Credit) FROM zConta_CapInregistrari h "
      "JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE h.DataDocument < ? "
      "AND (l.Cont LIKE '4111%' OR l.Cont = '4118' OR l.Cont LIKE '401%') GROUP BY l.Cont ORDER BY l.Cont";
  const char* openItems =
      "SELECT Cont, SUM(S) FROM ("
      " SELECT k.Cont, s.RestLei + s.DifCurs AS S FROM dbo.SolduriTerti('C', ?, NULL) s JOIN Magazine m ON m.Magazin = s.Tert"
      "  JOIN [Categorie Client] k ON k.[Categorie Client] = m.[Categorie Client]"
      " UNION ALL SELECT k.Cont, -(s.RestLei + s.DifCurs) FROM dbo.SolduriTerti('F', ?, NULL) s JOIN Furnizori f ON f.Furnizor = s.Tert"
      "  JOIN [Categorie Furnizor] k ON k.[Categorie Furnizor] = f.[Categorie Furnizor]) x "
      "GROUP BY Cont HAVING SUM(S) <> 0 ORDER BY Cont";
  const QString ledger = rows(c, opening, {start});
  EXPECT_EQ(ledger, rows(c, openItems, {lastDayBefore, lastDayBefore}));
  EXPECT_TRUE(ledger.contains("4111.1 ") && ledger.contains("4111.2 ") && ledger.contains("4118 ") && ledger.contains("401.1 "))
      << ledger.toStdString();

  // January's opening in the partner statistics (the partner sheets' "Sold initial") is each partner's open items.
  for (const auto& [side, table, code] : {std::tuple{"C", "[Statistica Terti]", "Magazin"}, std::tuple{"F", "[Statistica Furnizori]", "Furnizor"}})
    EXPECT_EQ(rows(c, QString("SELECT %1, [Sold Initial] FROM %2 WHERE Luna = 1 AND [Sold Initial] <> 0 ORDER BY %1").arg(code, table)),
              rows(c, "SELECT Tert, SUM(RestLei + DifCurs) FROM dbo.SolduriTerti(?, ?, NULL) GROUP BY Tert "
                      "HAVING SUM(RestLei + DifCurs) <> 0 ORDER BY Tert", {side, lastDayBefore}))
        << side;

  // The export collected in lei, and its rate difference.
  ado::RecordsetPtr rs = c->Execute(
      "SELECT i.Document, i.TipValuta, i.Valoare, d.Suma, e.[Curs Valutar], r.EUR, e.[Valoare Neta] "
      "FROM CapDocIntE e JOIN IncasariDefalcate d ON d.NrDocumentIncasat = e.Document "
      "JOIN CapIncasari i ON i.Document = d.NrDocumentIncasare JOIN [Curs Valutar] r ON r.Data = i.DataDoc "
      "WHERE e.[Data Documentului] < ?", {start});
  ASSERT_FALSE(rs->EOF_());
  const QString receipt = rs->fields()[0].toString();
  const double eur = rs->fields()[3].toDouble(), invoiceRate = rs->fields()[4].toDouble(), dayRate = rs->fields()[5].toDouble();
  const auto ban = [](double v) { return std::round(v * 100) / 100; };
  EXPECT_EQ(rs->fields()[1].toString(), "ROL");
  EXPECT_NEAR(rs->fields()[2].toDouble(), ban(eur * dayRate), 0.001);
  EXPECT_NEAR(rs->fields()[6].toDouble(), ban(eur * invoiceRate), 0.001);
  const double difference = ban(eur * dayRate) - ban(eur * invoiceRate);
  ASSERT_NE(difference, 0);
  const QString booked = rows(c, "SELECT k.EC, l.Cont, l.Debit, l.Credit FROM LiniiCorectii k "
                                 "JOIN zConta_CapInregistrari h ON h.Sursa = k.Document "
                                 "JOIN zContaLinii_I l ON l.Document = h.IdDocument "
                                 "WHERE k.Observatii = ? ORDER BY l.Debit DESC", {"Diferente de curs " + receipt});
  const QString amount = QString::number(std::abs(difference), 'f', 2);
  EXPECT_EQ(booked, difference > 0 ? QString("200 4111.2 %1 0.00 | 200 765 0.00 %1").arg(amount)
                                   : QString("201 665 %1 0.00 | 201 4111.2 0.00 %1").arg(amount));

  // At the year's end the export is settled, the difference of its settlement cancelled by the correction that
  // books it; the invoice paid in part is still owed, overdue, its rest what its receipts left, and the doubtful
  // client's whole.
  const QString yearEnd = QDate(kYear, 12, 31).toString("yyyy-MM-dd");
  EXPECT_EQ(rows(c, "SELECT s.Rest, s.RestLei, s.DifCurs FROM dbo.SolduriTerti('C', ?, NULL) s "
                    "JOIN CapDocIntE e ON e.Document = s.Document WHERE e.[Data Documentului] < ? "
                    "UNION ALL SELECT s.Rest, s.RestLei, s.DifCurs FROM dbo.SolduriTerti('C', ?, NULL) s "
                    "JOIN LiniiCorectii k ON k.Document = s.Document WHERE k.Observatii = ?",
                 {yearEnd, start, yearEnd, "Diferente de curs " + receipt}),
            QString("0.00 0.00 %1 | 0.00 0.00 %2").arg(-difference, 0, 'f', 2).arg(difference, 0, 'f', 2));
  const QString partlyPaid = rows(c, "SELECT h.Document, h.[Valoare Neta] + h.[Valoare TVA] - SUM(d.Suma) FROM Cap_IESIRI h "
                                    "JOIN IncasariDefalcate d ON d.NrDocumentIncasat = h.Document WHERE h.[Data Documentului] < ? "
                                    "GROUP BY h.Document, h.[Valoare Neta], h.[Valoare TVA] "
                                    "HAVING SUM(d.Suma) < h.[Valoare Neta] + h.[Valoare TVA]", {start});
  EXPECT_FALSE(partlyPaid.isEmpty());
  const QString unpaid = rows(c, "SELECT h.Document, h.[Valoare Neta] + h.[Valoare TVA] FROM Cap_IESIRI h "
                                "JOIN Magazine m ON m.Magazin = h.Client "
                                "WHERE m.[Categorie Client] = 'INCERTI' AND h.[Data Documentului] < ?", {start});
  EXPECT_FALSE(unpaid.isEmpty());
  EXPECT_EQ(rows(c, "SELECT r.Document, r.Rest FROM dbo.FacturiRestanteCROL('%', '%', '%', '%', '%', '%', ?) r "
                    "JOIN Cap_IESIRI h ON h.Document = r.Document WHERE h.[Data Documentului] < ? ORDER BY h.Document DESC",
                 {yearEnd, start}),
            partlyPaid + " | " + unpaid);
}

// The report functions agree with the open items they are read from, on the fixture and on the demo, for
// every partner of both sides: the overdue invoices at a date hold the open balance of that date (per
// currency, and in lei at each invoice's rate); the ageing functions hold the overdue invoices of today;
// the parts of an invoice in the balance report (the settlements and the rest) add up to its value.
TEST(OpenItems, ReportFunctionsAgreeWithTheOpenItems) {
  struct Company {
    const char* name;
    ado::Connection* c;
  };
  const Company companies[] = {
      {"Solduri", solduri()},
      {"Demo", testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), kYear))}};
  struct Side {
    const char* side;
    const char* md;
    const char* rol;
    const char* detail;
    const char* detailLei;
    const char* ageing;
    const char* settlements;
  };
  const Side sides[] = {
      {"C", "FacturiRestanteCMD", "FacturiRestanteCROL", "FacDetCV", "FacDetCROL", "ExpSolduriClienti", "IncDetCV"},
      {"F", "FacturiRestanteFMD", "FacturiRestanteFROL", "FacDetFV", "FacDetFROL", "ExpSolduriFurnizori", "IncDetFV"}};
  const QString today = testing_db::testToday().toString("yyyy-MM-dd");
  // An invoice dated ahead (booked today for next month) is not open today: neither the ageing functions
  // nor the overdue invoices of today list it; the overdue invoices of its own day do.
  ado::Connection* c = companies[0].c;
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent"},
                         {{"CL-AVANS", "Cooperativa Agricolă „Recolta” Ținutul Sucevei", "EN", "INT", 7}});
  // ahead of the server's today, which the ageing counts up to
  const QDate ahead = c->Execute("SELECT current_date")->fields()[0].Value().toDateTime().date().addDays(30);
  testing_db::insertRows(c, "Cap_IESIRI",
                         {"Document", "EC", "Data Documentului", "Data Platii", "Client", "Valoare Neta", "Valoare TVA", "Agent"},
                         {{"F 900", 9, QDateTime(ahead, QTime(8, 30)), QDateTime(ahead.addDays(15), QTime()), "CL-AVANS", 840, 159.6, 7}});
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM dbo.ExpSolduriClienti(?,?,?,?,?)", {"%", "%", "CL-AVANS", "%", "%"}), "0");
  EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM dbo.FacturiRestanteCMD(?,?,?,?,?,?,?)", {"%", "%", "CL-AVANS", "%", "%", "%", today}), "0");
  EXPECT_EQ(rows(c, "SELECT Document, Rest, TVA FROM dbo.FacturiRestanteCMD(?,?,?,?,?,?,?)",
                 {"%", "%", "CL-AVANS", "%", "%", "%", ahead.toString("yyyy-MM-dd")}),
            "F 900 999.60 159.60");
  // A rate difference booked on the settling side (a client's credit correction, a supplier's debit one) is no
  // settling document: the settlements report sets it against nothing and leaves nothing of it unallocated. EXP 8,
  // 100.00 EUR at 4.90 (490.00 lei), collected by IN 8, 100.00 EUR at 4.80 (480.00 lei): the loss of 10.00 booked by
  // DCV 8 (201, 665 = 4111); IMP 8, 100.00 USD at 4.50 (450.00 lei), paid by PL 8, 100.00 USD at 4.40 (440.00 lei):
  // the gain of 10.00 booked by DCV 9 (202, 401 = 765). The client owes 490 - 480 - 10 = 0, the supplier is owed
  // 450 - 440 - 10 = 0.
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client", "Agent"},
                         {{"CL-DIFCURS", "Îngheţată Ştefănescu & Fiii – Export SRL", "EX", "INT", 7}});
  testing_db::insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Categorie Furnizor"},
                         {{"FZ-DIFCURS", "Ţesătoria Dunărea – Import SRL", "MARFA"}});
  testing_db::insertRows(c, "CapDocIntE",
                         {"Document", "EC", "Data Documentului", "Furnizor", "Tip Valuta", "Curs Valutar", "Valoare Neta", "Valoare TVA"},
                         {{"EXP 8", 77, at(3, 9), "CL-DIFCURS", "EUR", 4.9, 490, 0}, {"IMP 8", 87, at(3, 9), "FZ-DIFCURS", "USD", 4.5, 450, 0}});
  testing_db::insertRows(c, "CapIncasari", {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "TipValuta", "CursValutar"},
                         {{"IN 8", "OP 81", at(3, 12), 112, "CL-DIFCURS", 480, "EUR", 4.8}});
  testing_db::insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma", "EcF"},
                         {{"IN 8", "CL-DIFCURS", "EXP 8", 100, 77}});
  testing_db::insertRows(c, "CapPlati", {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "TipValuta", "CursValutar"},
                         {{"PL 8", "OP 82", at(3, 12), 102, "FZ-DIFCURS", 440, "USD", 4.4}});
  testing_db::insertRows(c, "PlatiDefalcate", {"NrDocumentPlata", "Furnizor", "NrDocumentPlatit", "Suma", "EcF"},
                         {{"PL 8", "FZ-DIFCURS", "IMP 8", 100, 87}});
  testing_db::insertRows(c, "LiniiCorectii", {"Document", "Data", "Cod Tert", "Valoare", "EC", "Tip Valuta", "Curs Valutar"},
                         {{"DCV 8", at(3, 13), "CL-DIFCURS", 10, 201, "ROL", 1}, {"DCV 9", at(3, 13), "FZ-DIFCURS", 10, 202, "ROL", 1}});
  testing_db::insertRows(c, "RelatedF", {"DocT", "DocP"}, {{"DCV 8", "IN 8"}, {"DCV 9", "PL 8"}});
  EXPECT_EQ(rows(c, "SELECT SUM(RestLei + DifCurs) FROM dbo.SolduriTerti('C', ?, NULL, 'CL-DIFCURS')", {day(3, 31)}) + " " +
                rows(c, "SELECT SUM(RestLei + DifCurs) FROM dbo.SolduriTerti('F', ?, NULL, 'FZ-DIFCURS')", {day(3, 31)}),
            "0.00 0.00");
  for (const Company& co : companies) {
    for (const Side& s : sides) {
      for (const QString& d : {day(3, 15), day(3, 31), day(5, 31), day(12, 31), today}) {
        const QString where = QString("%1 %2 %3").arg(co.name, s.side, d);
        // Per partner and currency: the rests of the report = the model's open balance.
        EXPECT_EQ(rows(co.c, QString("SELECT m.Tert, m.Valuta FROM (SELECT Tert, Valuta, SUM(Rest) AS R, SUM(RestLei) AS L "
                                     "FROM dbo.SolduriTerti(?, ?, NULL) GROUP BY Tert, Valuta) m "
                                     "FULL JOIN (SELECT Cod, Valuta, SUM(Rest) AS R FROM dbo.%1(?,?,?,?,?,?,?) GROUP BY Cod, Valuta) r "
                                     "ON r.Cod = m.Tert AND r.Valuta = m.Valuta "
                                     "FULL JOIN (SELECT Cod, Valuta, SUM(Rest) AS L FROM dbo.%2(?,?,?,?,?,?,?) GROUP BY Cod, Valuta) l "
                                     "ON l.Cod = m.Tert AND l.Valuta = m.Valuta "
                                     "WHERE ABS(COALESCE(m.R, 0) - COALESCE(r.R, 0)) > 0.005 "
                                     "OR ABS(COALESCE(m.L, 0) - COALESCE(l.L, 0)) > 0.005")
                                 .arg(s.md, s.rol),
                       {s.side, d, "%", "%", "%", "%", "%", "%", d, "%", "%", "%", "%", "%", "%", d}),
                  "")
            << where.toStdString();
        // No invoice dated after the date; none without its dates.
        EXPECT_EQ(rows(co.c, QString("SELECT Document FROM dbo.%1(?,?,?,?,?,?,?) WHERE Data >= CAST(? AS date) + 1 "
                                     "OR Data IS NULL OR DataScadenta IS NULL").arg(s.md),
                       {"%", "%", "%", "%", "%", "%", d, d}),
                  "")
            << where.toStdString();
        // No settled document is negative: a storno is read as a settling document.
        EXPECT_EQ(rows(co.c, "SELECT Document FROM dbo.SolduriTerti(?, ?, NULL) WHERE Clasa = 'F' AND ValIni < 0",
                       {s.side, d}),
                  "")
            << where.toStdString();
        // The parts of each invoice: in its currency value = settled + rest; in lei value = sums + differences +
        // rest, except for the invoice settled in full, whose leftover lei are rate difference of the model.
        // (The rows of a negative value are the credits, whose parts the settlements report holds.)
        EXPECT_EQ(rows(co.c, QString("SELECT Cod, Document, EC FROM dbo.%1(?,?,?,?,?,?,?) "
                                     "GROUP BY Cod, Document, EC, ValoareInitiala, Rest "
                                     "HAVING ValoareInitiala >= 0 AND ABS(ValoareInitiala - SUM(Suma) - Rest) > 0.005")
                                 .arg(s.detail),
                       {"%", "%", "%", "%", "%", "%", d}),
                  "")
            << where.toStdString();
        EXPECT_EQ(rows(co.c, QString("SELECT Cod, Document, EC FROM dbo.%1(?,?,?,?,?,?,?) "
                                     "GROUP BY Cod, Document, EC, ValoareInitiala, Rest "
                                     "HAVING Rest <> 0 AND ValoareInitiala >= 0 "
                                     "AND ABS(ValoareInitiala - SUM(Suma) - SUM(DifCurs) - Rest) > 0.01")
                                 .arg(s.detailLei),
                       {"%", "%", "%", "%", "%", "%", d}),
                  "")
            << where.toStdString();
        // The parts of each settling document (receipts, payments, returns, stornos, credit corrections), in
        // its own currency: what the settlements report sets against documents and its "NEREPARTIZAT" add up
        // to its value. A correction that books a rate difference (its lei all rate difference) settles nothing.
        EXPECT_EQ(rows(co.c, QString("SELECT m.Tert, m.Document FROM dbo.SolduriTerti(?, ?, NULL) m "
                                     "LEFT JOIN (SELECT Cod, Document, SUM(Suma) AS S FROM dbo.%1(?,?,?,?,?,?,?) "
                                     "GROUP BY Cod, Document) r ON r.Cod = m.Tert AND r.Document = m.Document "
                                     "WHERE m.Clasa = 'I' AND ABS(-m.ValIni - COALESCE(r.S, 0)) > 0.005 "
                                     "AND NOT (m.EC BETWEEN 200 AND 203 AND m.Rest = 0 AND m.DifCurs = m.ValIniLei)")
                                 .arg(s.settlements),
                       {s.side, d, "%", "%", "%", "%", "%", "%", d}),
                  "")
            << where.toStdString();
      }
      // The ageing functions: the overdue invoices of today, document by document.
      const QString ageing = QString("SELECT Client, Document, EC, Valuta, RESTPLATA, Curs, DataDoc, DataPlatii FROM dbo.%1(?,?,?,?,?,?)")
                                 .arg(s.ageing);
      const QString overdue = QString("SELECT Cod, Document, EC, Valuta, Rest, Curs, Data, DataScadenta FROM dbo.%1(?,?,?,?,?,?,?)")
                                  .arg(s.md);
      const QVariantList fiveAll = {"%", "%", "%", "%", "%", today};
      const QVariantList sevenAll = {"%", "%", "%", "%", "%", "%", today};
      EXPECT_EQ(rows(co.c, "SELECT COUNT(*) FROM (" + ageing + " EXCEPT " + overdue + ") x", fiveAll + sevenAll), "0")
          << co.name << " " << s.side;
      EXPECT_EQ(rows(co.c, "SELECT COUNT(*) FROM (" + overdue + " EXCEPT " + ageing + ") x", sevenAll + fiveAll), "0")
          << co.name << " " << s.side;
    }
  }
}

// The invoice details read the settlements once; their rows are still those of the open items joined with
// the settlements of each document (the partner's credits after), in the document's currency and in lei.
TEST(OpenItems, InvoiceDetailsAreTheOpenItemsWithTheirSettlements) {
  const QString joined =
      "SELECT s.Valuta, t.Tert, t.Denumire, s.DocumentTert, s.EC, s.Data, s.DataScadenta, "
      "CASE WHEN %2 = 1 THEN s.ValIniLei ELSE s.ValIni END, d.DocumentTertP, d.EcP, d.DataP, "
      "CASE WHEN d.Plata IS NULL THEN 0 WHEN %2 = 1 THEN d.LeiP ELSE d.SumaEfectiva END, "
      "CASE WHEN %2 = 1 AND d.Plata IS NOT NULL THEN d.DifCurs ELSE 0 END, "
      "CASE WHEN %2 = 1 THEN s.RestLei ELSE s.Rest END, s.Curs, d.CursP "
      "FROM dbo.TertiFiltrati('%1', '%', '%', '%', '%', '%') t "
      "JOIN dbo.SolduriTerti('%1', ?, NULL) s ON s.Tert = t.Tert "
      "LEFT JOIN (SELECT * FROM dbo.DecontariTerti('%1', ?, NULL) WHERE NOT Previziune AND SumaEfectiva > 0) d "
      "ON s.Clasa = 'F' AND d.Tert = s.Tert AND d.Platit = s.Document AND d.Ecf = s.EC "
      "WHERE (s.Clasa = 'F' OR s.Rest <> 0) "
      // a correction that books a rate difference is no document of the report
      "AND NOT (s.EC BETWEEN 200 AND 203 AND s.Rest = 0 AND s.ValIni <> 0 AND d.Plata IS NULL)";
  const QString report = "SELECT * FROM dbo.%1(?,?,?,?,?,?,?)";
  ado::Connection* companies[] = {solduri(), testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), kYear))};
  const struct {
    const char* side;
    bool lei;
    const char* function;
  } cases[] = {{"C", false, "FacDetCV"}, {"C", true, "FacDetCROL"}, {"F", false, "FacDetFV"}, {"F", true, "FacDetFROL"}};
  for (ado::Connection* c : companies) {
    for (const auto& k : cases) {
      for (const QString& d : {day(3, 31), day(12, 31)}) {
        const QString a = QString(report).arg(k.function);
        const QString b = QString(joined).arg(k.side).arg(k.lei ? 1 : 0);
        const QVariantList seven = {"%", "%", "%", "%", "%", "%", d};
        const QVariantList two = {d, d};
        const std::string where = std::string(k.function) + " " + d.toStdString();
        EXPECT_NE(rows(c, "SELECT COUNT(*) FROM (" + a + ") x", seven), "0") << where;
        EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM (" + a + " EXCEPT ALL " + b + ") x", seven + two), "0") << where;
        EXPECT_EQ(rows(c, "SELECT COUNT(*) FROM (" + b + " EXCEPT ALL " + a + ") x", two + seven), "0") << where;
      }
    }
  }
}

// A rate difference booked by a balance correction that names the receipt or payment it comes from
// (RelatedF) is that difference, not a document still open: the overdue invoices, in lei, add up to the
// partner card's balance. A correction that names nothing (a penalty), or names another partner's receipt,
// stays open.
TEST(OpenItems, ARateDifferenceBookedByItsCorrectionIsNoOpenDocument) {
  dbtool::Tool tool(testing_db::connectionString());
  tool.createCompany(QStringLiteral("Curs"), kYear, QStringLiteral("SC DIFERENȚE DE CURS ȘI PENALITĂȚI SRL"));
  ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Curs"), kYear));
  testing_db::insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"}, {{"EXT", "Clienți externi", "4111"}});
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Categorie Client"},
                         {{"CL-ÎNCÂNTARE", "Încântare Feinkost GmbH – München", "EXT"}, {"CL-ALT", "Alt client", "EXT"}});
  testing_db::insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"}, {{"EXT", "Furnizori externi", "401"}});
  testing_db::insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Categorie Furnizor"},
                         {{"FZ-ȚARĂ", "Țară Îndepărtată Trading Ltd.", "EXT"}});
  // EXP 9: 100,00 EUR at 4,90 (490,00 lei), collected by IN 9, 100,00 EUR at 5,00 (500,00 lei), and EXP 10 of
  // the same day, collected by IN 10 at 4,85 (a loss of 5,00); IMP 9: 200,00 USD at 4,50 (900,00 lei), paid by
  // PL 9, 200,00 USD at 4,60 (920,00 lei). Each difference is booked by its correction, a day later.
  testing_db::insertRows(c, "CapDocIntE",
                         {"Document", "EC", "Data Documentului", "Furnizor", "Tip Valuta", "Curs Valutar", "Valoare Neta", "Valoare TVA"},
                         {{"EXP 9", 77, at(2, 3, 9), "CL-ÎNCÂNTARE", "EUR", 4.9, 490, 0},
                          {"EXP 10", 77, at(2, 3, 15), "CL-ÎNCÂNTARE", "EUR", 4.9, 490, 0},
                          {"EXP 11", 77, at(2, 4), "CL-ÎNCÂNTARE", "EUR", 4.9, 490, 0},
                          {"IMP 9", 87, at(2, 4), "FZ-ȚARĂ", "USD", 4.5, 900, 0}});
  testing_db::insertRows(c, "CapIncasari", {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "TipValuta", "CursValutar"},
                         {{"IN 9", "OP 9", at(2, 20), 112, "CL-ÎNCÂNTARE", 500, "EUR", 5},
                          {"IN 10", "OP 10", at(2, 20), 112, "CL-ÎNCÂNTARE", 485, "EUR", 4.85},
                          {"IN 11", "OP 11", at(2, 20), 112, "CL-ALT", 100, "ROL", 1},
                          {"IN 12", "OP 12", at(2, 22), 112, "CL-ÎNCÂNTARE", 500, "ROL", 1}});
  testing_db::insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma", "EcF"},
                         {{"IN 9", "CL-ÎNCÂNTARE", "EXP 9", 100, 77}, {"IN 10", "CL-ÎNCÂNTARE", "EXP 10", 100, 77},
                          {"IN 12", "CL-ÎNCÂNTARE", "EXP 11", 100, 77}});
  testing_db::insertRows(c, "CapPlati", {"Document", "DocumentTert", "DataDoc", "EC", "Tert", "Valoare", "TipValuta", "CursValutar"},
                         {{"PL 9", "OP 19", at(2, 25), 102, "FZ-ȚARĂ", 920, "USD", 4.6}});
  testing_db::insertRows(c, "PlatiDefalcate", {"NrDocumentPlata", "Furnizor", "NrDocumentPlatit", "Suma", "EcF"},
                         {{"PL 9", "FZ-ȚARĂ", "IMP 9", 200, 87}});
  testing_db::insertRows(c, "LiniiCorectii", {"Document", "Data", "Cod Tert", "Valoare", "EC", "Tip Valuta", "Curs Valutar", "Observatii"},
                         {{"DCV 1", at(2, 21), "CL-ÎNCÂNTARE", 10, 200, "ROL", 1, "Diferente de curs IN 9"},
                          {"DCV 2", at(2, 21), "CL-ÎNCÂNTARE", 5, 201, "ROL", 1, "Diferente de curs IN 10"},
                          {"DCV 3", at(2, 26), "FZ-ȚARĂ", 20, 203, "ROL", 1, "Diferente de curs PL 9"},
                          {"PEN 1", at(2, 27), "CL-ÎNCÂNTARE", 30, 200, "ROL", 1, "Penalitati"},
                          {"DCV 4", at(2, 27), "CL-ÎNCÂNTARE", 7, 200, "ROL", 1, "Diferente de curs IN 11"},
                          {"DCV 5", at(2, 23), "CL-ÎNCÂNTARE", 10, 200, "ROL", 1, "Diferente de curs IN 12"}});
  testing_db::insertRows(c, "RelatedF", {"DocT", "DocP"},
                         {{"DCV 1", "IN 9"}, {"DCV 2", "IN 10"}, {"DCV 3", "PL 9"}, {"DCV 4", "IN 11"}, {"DCV 5", "IN 12"}});
  const QVariantList client = {"%", "%", "CL-ÎNCÂNTARE", "%", "%", "%", day(2, 28)};
  const QVariantList supplier = {"%", "%", "FZ-ȚARĂ", "%", "%", "%", day(2, 28)};
  struct Case {
    const char* what;
    QString sql;
    QVariantList args;
    QString expected;
  };
  const QList<Case> cases = {
      // the client's card: 490 + 490 + 490 + 10 - 5 + 30 + 7 + 10 - 500 - 485 - 500 = 37: the penalty, and DCV 4 that
      // names another client's receipt
      {"overdue in lei", "SELECT Document, Rest FROM dbo.FacturiRestanteCROL(?,?,?,?,?,?,?) ORDER BY Document", client,
       "DCV 4 7.00 | PEN 1 30.00"},
      {"open items: the corrections carry the differences", "SELECT Document, Rest, RestLei, DifCurs FROM dbo.SolduriTerti('C', ?, NULL, ?) "
       "WHERE DifCurs <> 0 OR Rest <> 0 ORDER BY Document", {day(2, 28), "CL-ÎNCÂNTARE"},
       "DCV 1 0.00 0.00 10.00 | DCV 2 0.00 0.00 -5.00 | DCV 4 7.00 7.00 0.00 | DCV 5 0.00 0.00 10.00 | "
       "EXP 10 0.00 0.00 5.00 | EXP 11 0.00 0.00 -10.00 | EXP 9 0.00 0.00 -10.00 | PEN 1 30.00 30.00 0.00"},
      {"client balance", "SELECT SUM(RestLei + DifCurs) FROM dbo.SolduriTerti('C', ?, NULL, ?)", {day(2, 28), "CL-ÎNCÂNTARE"},
       "37.00"},
      {"ageing", "SELECT SUM(restplatalei) FROM dbo.ExpSolduriClienti(?,?,?,?,?,?)", {"%", "%", "CL-ÎNCÂNTARE", "%", "%", day(2, 28)},
       "37.00"},
      // the partner balances at a date read the same lei: the EUR invoices are settled in EUR and, by their
      // corrections (665/765), in lei too, so "Balanta in ROL" holds the penalty and DCV 4 alone, 30 + 7, not the
      // differences DCV 1, DCV 2 and DCV 5 (the lei receipt IN 12 brought 500.00 for EXP 11's 490.00); the
      // supplier's IMP 9, paid in USD and corrected by DCV 3, owes nothing in any currency
      {"balances at a date", "SELECT Valuta, SUM(Sold) FROM dbo.PozitiiTerti('C', ?) WHERE Tert = ? GROUP BY Valuta",
       {day(2, 28), "CL-ÎNCÂNTARE"}, "ROL 37.00"},
      {"supplier balances at a date", "SELECT Valuta, SUM(Sold) FROM dbo.PozitiiTerti('F', ?) WHERE Tert = ? GROUP BY Valuta",
       {day(2, 28), "FZ-ȚARĂ"}, ""},
      // the supplier's card: 900 + 20 - 920 = 0: nothing open
      {"supplier overdue in lei", "SELECT COUNT(*) FROM dbo.FacturiRestanteFROL(?,?,?,?,?,?,?)", supplier, "0"},
      {"supplier balance", "SELECT SUM(RestLei + DifCurs) FROM dbo.SolduriTerti('F', ?, NULL, ?)", {day(2, 28), "FZ-ȚARĂ"},
       "0.00"},
      // before the corrections, the differences are still to be booked
      {"before the corrections", "SELECT Document, Rest, DifCurs FROM dbo.SolduriTerti('C', ?, NULL, ?) WHERE DifCurs <> 0 "
       "ORDER BY Document", {day(2, 20), "CL-ÎNCÂNTARE"}, "EXP 10 0.00 5.00 | EXP 9 0.00 -10.00"},
  };
  for (const Case& k : cases) EXPECT_EQ(rows(c, k.sql, k.args), k.expected) << k.what;
}
