// The notes made from the documents (Vanzari, Cumparari, IncasariNc, PlatiNc, CorectiiNc) on the demo company's
// December (its months before are validated): each test works in a transaction rolled back at its end, over a few
// untidy documents of its own among the demo's; the last test reads the demo's own year.
#include "db/tests/cashdesksales.h"
#include "db/tests/secondrun.h"
#include "platform/ado/ado.h"
#include "platform/testing/rows.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>


namespace {

const int kYear = testing_db::testYear();

QString day(int m, int d) { return QDate(kYear, m, d).toString("yyyy-MM-dd"); }
QDateTime at(int m, int d) { return QDateTime(QDate(kYear, m, d), QTime(0, 0)); }

ado::Connection* demo() { return testing_db::connection(QStringLiteral("demo_%1").arg(kYear)); }

QVariant scalar(ado::Connection* c, const QString& sql, const QVariantList& params = {}) {
  ado::RecordsetPtr rs = c->Execute(sql, params);
  return rs->EOF_() ? QVariant() : rs->fields()[0].Value();
}

QString rows(ado::Connection* c, const QString& sql, const QVariantList& params = {}) {
  return testing_db::rows(c, sql, params);
}

// A run of procedure `proc` over [from, to] of December (or of `month`); its NrNote.
int run(ado::Connection* c, const QString& proc, int from, int to, bool t, int month = 12) {
  return scalar(c, QStringLiteral("SELECT NrNote FROM %1('%2', '%3', %4, '%3')")
                       .arg(proc, day(month, from), day(month, to), t ? "1" : "0"))
      .toInt();
}

QString error(ado::Connection* c, const QString& proc, int from, int to, bool t, int month = 12) {
  try {
    scalar(c, QStringLiteral("SELECT NrNote FROM %1('%2', '%3', %4, '%3')")
                  .arg(proc, QDate(kYear, month, from).toString("yyyy-MM-dd"), QDate(kYear, month, to).toString("yyyy-MM-dd"),
                       t ? "1" : "0"));
  } catch (const ado::Error& e) {
    return e.Description;
  }
  return QStringLiteral("(no error)");
}

const char* const kProcedures[] = {"Vanzari", "Cumparari", "IncasariNc", "PlatiNc", "CorectiiNc"};

// The note of a document as the journals show it: its header, then its lines in order; found by the document it
// comes from (Sursa), or by its number where the numbers of the notes found are the documents' own.
QString noteOf(ado::Connection* c, const QString& proc, const QString& doc, const QString& by = QStringLiteral("Sursa")) {
  return rows(c,
              QStringLiteral("SELECT h.NumarDocument, h.Jurnal, h.Storno, h.TipValuta, h.RataCurs, h.ExplicatieDoc FROM "
                             "zConta_CapInregistrari h WHERE h.Procedura = ? AND h.%1 = ?").arg(by),
              {proc, doc}) +
         " || " +
         rows(c,
              QStringLiteral("SELECT l.Cont, l.Debit, l.Credit FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                             "h.IdDocument = l.Document WHERE h.Procedura = ? AND h.%1 = ? ORDER BY l.Crt").arg(by),
              {proc, doc});
}

// A sale's note as its journal and storno mark, then its lines.
QString saleNote(ado::Connection* c, const QString& doc) {
  return rows(c, "SELECT Jurnal, Storno FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari' AND Sursa = ?", {doc}) + " || " +
         noteOf(c, "Vanzari", doc).section(" || ", 1);
}

// A product of a fixed-asset type of the demo's.
QString fixedAsset(ado::Connection* c) {
  return scalar(c, "SELECT MIN(p.[Cod Produs]) FROM CoduriProdus p JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs] "
                   "WHERE t.Fel = 7").toString();
}

// Untidy December documents of every kind, all on the 22nd among the demo's own of that day.
void documents(ado::Connection* c) {
  const QDateTime d = at(12, 22);
  // SC DACIA SERV SRL sells the company its fixed assets: a supplier of the category whose account is 404, under a
  // code of its own (F00002 keeps its category, as it has documents in the closed months)
  c->Execute("INSERT INTO Furnizori (Furnizor, [Denumire Furnizor], [Tip Furnizor], [Categorie Furnizor], [Cod Fiscal], "
             "[Nr de imatriculare in RC], Oras, Judet, [Adresa Facturare], [Termen De Plata]) SELECT 'F09002', "
             "[Denumire Furnizor], [Tip Furnizor], 'IMOBILIZARI', [Cod Fiscal], [Nr de imatriculare in RC], Oras, Judet, "
             "[Adresa Facturare], [Termen De Plata] FROM Furnizori WHERE Furnizor = 'F00002'");
  auto sale = [&](const QString& doc, int ec, const QString& client, const QVariant& name, double net, double tva) {
    c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], [Data Platii], Client, [Denumire Client], Depozit, "
               "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, ?, ?, NULL, ?, ?, 1, ?, ?, 0)",
               {doc, ec, d, client, name, net, tva});
  };
  auto saleLine = [&](const QString& doc, int crt, const QString& product, double q, double price, double discount) {
    c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
               "VALUES (?, ?, ?, ?, ?, ?, 21, 0)",
               {doc, crt, product, q, price, discount});
  };
  // an invoice of goods (10% discount) and a service; a return; a delivery note
  sale("TST V1", 9, "C00003", "SC CARPAȚI MARKET SA „Sud”", 127, 26.67);
  saleLine("TST V1", 1, "ALI00013", 3, 10, 10);
  saleLine("TST V1", 2, "SER00061", 1, 100, 0);
  sale("TST V2", 10, "C00003", "SC CARPAȚI MARKET SA „Sud”", 20, 4.2);
  saleLine("TST V2", 1, "ALI00013", 2, 10, 0);
  sale("TST V3", 5, "C00001", "SC ALFA IMPEX SRL", 50, 10.5);
  saleLine("TST V3", 1, "ALI00013", 5, 10, 0);
  // an advance invoice and its storno (negative values); a client of no category, his name only in the catalogue
  sale("TST V5", 75, "C00001", "SC ALFA IMPEX SRL", 300, 63);
  saleLine("TST V5", 1, "SER00061", 1, 300, 0);
  sale("TST V6", 75, "C00001", "SC ALFA IMPEX SRL", -300, -63);
  saleLine("TST V6", 1, "SER00061", -1, 300, 0);
  c->Execute("INSERT INTO Magazine (Magazin, [Denumire Magazin]) VALUES ('C99999', 'Client fără categorie')");
  sale("TST V7", 9, "C99999", QVariant(), 10, 2.1);
  saleLine("TST V7", 1, "ALI00013", 1, 10, 0);
  // an export in EUR, received in lei: goods and one of the bakery's own products (lines in lei)
  c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], [Tip Valuta], "
             "[Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe]) VALUES ('TST E1', 13, ?, 'C00005', "
             "'DONAU TRADING LTD', 'EUR', 4.9752, 497.52, 0, 0)",
             {d});
  c->Execute("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Discount, TVA, "
             "ValoareTaxe) VALUES ('TST E1', 1, 'ALI00013', NULL, 10, 10, 0, 0, 0), "
             "('TST E1', 2, 'PRO00001', 'Pâine integrală 300g', 40, 9.938, 0, 0, 0)");
  c->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, TipValuta, CursValutar, "
             "Explicatie) VALUES ('TST I2', 'OP 77', ?, 112, 'C00005', '11', 497.52, 'ROL', 1, 'Încasare export TST E1')",
             {d});
  // (its allocation in the export's currency, at the export's rate, as the allocation list writes it)
  c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma, CursF) "
             "VALUES ('TST I2', 'C00005', 'TST E1', 100, 4.9752)");
  // the cash desk receives part of the invoice of goods
  c->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, TipValuta, CursValutar, "
             "Explicatie) VALUES ('TST I1', 'CHIT 5', ?, 111, 'C00003', '1', 60.5, 'ROL', 1, 'Încasare parțială TST V1')",
             {d});
  c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) "
             "VALUES ('TST I1', 'C00003', 'TST V1', 60.5)");
  // an other receipt with VAT, at the second bank
  c->Execute("INSERT INTO CapApi (Document, DocumentTert, DataDoc, Ec, Banca, ContOP, ContTva, Valoare, DinCareTVA, Tert, CF) "
             "VALUES ('TST O1', 'OP 12', ?, 112, '12', '708', '4427', 121, 21, 'Chiriaș „Ion”', 'RO123')",
             {d});
  // an other payment in EUR from the currency account: 100 EUR at 5.0 = 500 lei
  c->Execute("INSERT INTO CapApi (Document, DocumentTert, DataDoc, Ec, Banca, ContOP, ContTva, TipValuta, CursValutar, Valoare, "
             "DinCareTVA, Tert, CF) VALUES ('TST O2', 'OP 13', ?, 102, '13', '628', '', 'EUR', 5.0, 500, 0, 'Furnizor UE', 'DE1')",
             {d});

  auto purchase = [&](const QString& doc, int ec, double net, double tva) {
    c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], [Data Platii], Furnizor, [Denumire Furnizor], "
               "Depozit, [Valoare Neta], [Valoare TVA], Accize) VALUES (?, ?, ?, NULL, 'F00004', 'SC MUREȘ IMPEX SRL', 1, ?, ?, 0)",
               {doc, ec, d, net, tva});
  };
  auto purchaseLine = [&](const QString& doc, int crt, const QString& product, double q, double price) {
    c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
               "VALUES (?, ?, ?, ?, ?, 0, 21, 0)",
               {doc, crt, product, q, price});
  };
  // raw material, a consumable (expensed) and transport; an advance invoice; one with VAT on collection
  purchase("TST A1", 59, 125, 26.25);
  purchaseLine("TST A1", 1, "MAT00006", 2, 50);
  purchaseLine("TST A1", 2, "MAT00033", 1, 5);
  purchaseLine("TST A1", 3, "SER00048", 1, 20);
  purchase("TST A2", 85, 1000, 210);
  purchaseLine("TST A2", 1, "ALI00013", 100, 10);
  purchase("TST A3", 84, 200, 42);
  purchaseLine("TST A3", 1, "ALI00013", 20, 10);
  // an invoice whose goods have not arrived (Transferat 'N'): raw material, goods and transport
  purchase("TST A4", 59, 220, 46.2);
  c->Execute("UPDATE CapDocInt SET Transferat = 'N' WHERE Document = 'TST A4'");
  purchaseLine("TST A4", 1, "MAT00006", 2, 50);
  purchaseLine("TST A4", 2, "ALI00013", 10, 10);
  purchaseLine("TST A4", 3, "SER00048", 1, 20);
  c->Execute("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, TipValuta, CursValutar, "
             "Explicatie) VALUES ('TST P1', 'OP 90', ?, 102, 'F00004', '11', 121, 'ROL', 1, 'Plată parțială TST A3')",
             {d});
  c->Execute("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES ('TST P1', 'F00004', 'TST A3', 121)");
  // an import in EUR with customs duty: goods and one of the bakery's own products bought abroad, each line on the
  // stock account its receipt note fills
  c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], [Tip Valuta], "
             "[Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe]) VALUES ('TST E2', 87, ?, 'F00003', "
             "'INTER SUPPLY GMBH', 'EUR', 4.9752, 995.04, 210, 49.75)",
             {d});
  c->Execute("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Discount, TVA, "
             "ValoareTaxe) VALUES ('TST E2', 1, 'ALI00013', NULL, 100, 7, 0, 21, 35), "
             "('TST E2', 2, 'PRO00001', 'Pâine integrală 300g', 40, 7.376, 0, 21, 14.75)");
  // balance corrections: a supplier's penalty (its category's account, 404) and a client's exchange gain
  c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], DenumireTert, Observatii, Valoare, EC, TipCorectie) "
             "VALUES ('TST C1', ?, 'F09002', 'SC DACIA SERV SRL', 'Penalități „contract”', 15.5, 203, "
             "(SELECT IdTipCorectie FROM TipCorectie WHERE Descriere = 'Penalitati'))",
             {d});
  c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], DenumireTert, Observatii, Valoare, EC, TipCorectie) "
             "VALUES ('TST C2', ?, 'C00003', NULL, NULL, 7.25, 200, (SELECT IdTipCorectie FROM TipCorectie WHERE Descriere = "
             "'Diferente de curs'))",
             {d});
}

// An invoice with VAT on collection, TST V4 (100 + 21 % to C00003), issued on 22 March, when the demo company applies
// the system (from 1 January to 31 March: only a company on it issues a 74, Fiscal Code art. 282 (3)-(5)), and half
// of it, 60.50, received at the cash desk on 22 December (TST I3), after the company left it: the invoice keeps its
// VAT on collection (art. 282 (8)-(9)). Its March is validated: the test's transaction reopens the validated periods.
void invoiceOnCollection(ado::Connection* c) {
  testing_db::reopenValidatedPeriods(*c);
  c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], [Data Platii], Client, [Denumire Client], Depozit, "
             "[Valoare Neta], [Valoare TVA], Accize) VALUES ('TST V4', 74, ?, NULL, 'C00003', 'SC CARPAȚI MARKET SA „Sud”', 1, "
             "100, 21, 0)",
             {at(3, 22)});
  c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
             "VALUES ('TST V4', 1, 'ALI00013', 10, 10, 0, 21, 0)");
  c->Execute("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, TipValuta, CursValutar, "
             "Explicatie) VALUES ('TST I3', 'CHIT 6', ?, 111, 'C00003', '1', 60.5, 'ROL', 1, 'Încasare parțială TST V4')",
             {at(12, 22)});
  c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) "
             "VALUES ('TST I3', 'C00003', 'TST V4', 60.5)");
}

class TransferNotes : public ::testing::Test {
protected:
  void SetUp() override {
    c = demo();
    c->BeginTrans();
    documents(c);
  }
  void TearDown() override { c->RollbackTrans(); }
  ado::Connection* c = nullptr;
};

}  // namespace

// Each kind of document gives one note at its day, in its journal and currency, with the lines a bookkeeper expects;
// debits first, a storno note of positive amounts for a return or an advance invoice's storno.
TEST_F(TransferNotes, EachDocumentKindBooksItsLines) {
  invoiceOnCollection(c);
  run(c, "Vanzari", 22, 22, true, 3);
  for (const char* p : kProcedures) run(c, p, 22, 22, true);
  const QString dec22 = day(12, 22), mar22 = day(3, 22);
  struct Case {
    const char* proc;
    const char* doc;
    QString header;  // number, day, journal, storno, currency, rate, explanation
    QString lines;   // account, debit, credit, in order
  } cases[] = {
      // the partner on its category's account (the demo's analytics: home clients 4111.1, the foreign one 4111.2,
      // home suppliers 401.1, the foreign one 401.2, sellers of assets 404); a client of no category on the kind's 4111
      // sales: goods at 10% discount and a service on their types' revenue accounts
      {"Vanzari", "TST V1", "TST V1 JV 0 ROL 1.00 SC CARPAȚI MARKET SA „Sud”*RO44333530",
       "4111.1 153.67 0.00 | 4427 0.00 26.67 | 704 0.00 100.00 | 707 0.00 27.00"},
      {"Vanzari", "TST V2", "TST V2 JV 1 ROL 1.00 SC CARPAȚI MARKET SA „Sud”*RO44333530",
       "4111.1 24.20 0.00 | 4427 0.00 4.20 | 707 0.00 20.00"},
      {"Vanzari", "TST V3", "TST V3 GV 0 ROL 1.00 SC ALFA IMPEX SRL*RO26382790", "418 60.50 0.00 | 4427 0.00 10.50 | 707 0.00 50.00"},
      // an invoice with VAT on collection of March: its VAT on 4428, not yet due
      {"Vanzari", "TST V4", "TST V4 JV 0 ROL 1.00 SC CARPAȚI MARKET SA „Sud”*RO44333530",
       "4111.1 121.00 0.00 | 4428 0.00 21.00 | 707 0.00 100.00"},
      {"Vanzari", "TST V5", "TST V5 JV 0 ROL 1.00 SC ALFA IMPEX SRL*RO26382790", "4111.1 363.00 0.00 | 4427 0.00 63.00 | 472 0.00 300.00"},
      {"Vanzari", "TST V6", "TST V6 JV 1 ROL 1.00 SC ALFA IMPEX SRL*RO26382790", "4111.1 363.00 0.00 | 4427 0.00 63.00 | 472 0.00 300.00"},
      {"Vanzari", "TST V7", "TST V7 JV 0 ROL 1.00 Client fără categorie*", "4111 12.10 0.00 | 4427 0.00 2.10 | 707 0.00 10.00"},
      // an export: each line on its type's revenue account as at home, in its export analytic (own product 701,
      // goods 707), so that the VAT return finds it: 40 x 9.938 = 397.52, 10 x 10 = 100.00
      {"Vanzari", "TST E1", "TST E1 JV 0 EUR 4.98 DONAU TRADING LTD*ATU73716190",
       "4111.2 497.52 0.00 | 701.2 0.00 397.52 | 707.2 0.00 100.00"},
      // purchases: a raw material no receipt has brought into the depot (in transit on 321 until its receipt brings
      // it onto 301), a consumable expensed, transport; the advance on 471; VAT on collection held on 4428, its goods
      // (no receipt either) in transit on 327; the import's duty before the supplier
      {"Cumparari", "TST A1", "TST A1 JC 0 ROL 1.00 SC MUREȘ IMPEX SRL*RO49491845",
       "321 100.00 0.00 | 4426 26.25 0.00 | 602 5.00 0.00 | 624 20.00 0.00 | 401.1 0.00 151.25"},
      {"Cumparari", "TST A2", "TST A2 JC 0 ROL 1.00 SC MUREȘ IMPEX SRL*RO49491845",
       "4426 210.00 0.00 | 471 1000.00 0.00 | 401.1 0.00 1210.00"},
      {"Cumparari", "TST A3", "TST A3 JC 0 ROL 1.00 SC MUREȘ IMPEX SRL*RO49491845",
       "327 200.00 0.00 | 4428 42.00 0.00 | 401.1 0.00 242.00"},
      // goods not arrived: on the in-transit account of their stock account until the receipt (301 -> 321, 371 ->
      // 327; OMFP 1802/2014 group 32); transport is no stock: 624
      {"Cumparari", "TST A4", "TST A4 JC 0 ROL 1.00 SC MUREȘ IMPEX SRL*RO49491845",
       "321 100.00 0.00 | 327 100.00 0.00 | 4426 46.20 0.00 | 624 20.00 0.00 | 401.1 0.00 266.20"},
      // an intra-Community acquisition (87): the supplier is owed the net only, 700 + 295.04 = 995.04; the VAT is
      // charged in reverse, 4426 = 4427 210.00 (Fiscal Code art. 307 (2), 326); the duty 35 + 14.75 on the lines
      {"Cumparari", "TST E2", "TST E2 JC 0 EUR 4.98 INTER SUPPLY GMBH*HU83598632",
       "345 309.79 0.00 | 371 735.00 0.00 | 4426 210.00 0.00 | 446 0.00 49.75 | 401.2 0.00 995.04 | 4427 0.00 210.00"},
      // receipts: the export's EUR received in lei; part of the invoice of goods; half of the invoice with VAT on
      // collection, after the company left the system: the money only too (the month's VAT-on-collection note makes
      // its share due)
      {"IncasariNc", "TST I2", "OP 77 JB 0 ROL 1.00 Încasare export TST E1", "5121.1 497.52 0.00 | 4111.2 0.00 497.52"},
      {"IncasariNc", "TST I1", "CHIT 5 RC 0 ROL 1.00 Încasare parțială TST V1", "5311.1 60.50 0.00 | 4111.1 0.00 60.50"},
      {"IncasariNc", "TST I3", "CHIT 6 RC 0 ROL 1.00 Încasare parțială TST V4", "5311.1 60.50 0.00 | 4111.1 0.00 60.50"},
      {"IncasariNc", "TST O1", "OP 12 JB 0 ROL 1.00 Chiriaș „Ion”*RO123", "5121.2 121.00 0.00 | 4427 0.00 21.00 | 708 0.00 100.00"},
      // an other payment in EUR keeps its currency and rate: 500 lei = 100 EUR at 5.00
      {"PlatiNc", "TST O2", "OP 13 JB 0 EUR 5.00 Furnizor UE*DE1", "628 500.00 0.00 | 5124.1 0.00 500.00"},
      {"PlatiNc", "TST P1", "OP 90 JB 0 ROL 1.00 Plată parțială TST A3", "401.1 121.00 0.00 | 5121.1 0.00 121.00"},
      // balance corrections: a penalty owed to the supplier is an expense, 6581, on its category's account (404);
      // a client's correction with neither name nor note
      {"CorectiiNc", "TST C1", "TST C1 OD 0 ROL 1.00 SC DACIA SERV SRL*Penalități „contract”", "6581 15.50 0.00 | 404 0.00 15.50"},
      {"CorectiiNc", "TST C2", "TST C2 OD 0 ROL 1.00 SC CARPATI MARKET SA*", "4111.1 7.25 0.00 | 765 0.00 7.25"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(noteOf(c, k.proc, k.doc).toStdString(), (k.header + " || " + k.lines).toStdString()) << k.doc;
  // one note a document, at its day, covering its day (TST V4 on 22 March)
  EXPECT_EQ(rows(c, "SELECT Procedura, count(*), count(DISTINCT Sursa), min(CAST(DataDocument AS date)), "
                    "max(CAST(PerioadaLa AS date)), min(CAST(PerioadaDeLa AS date)) FROM zConta_CapInregistrari "
                    "WHERE Sursa LIKE 'TST %' GROUP BY Procedura, MONTH(DataDocument) ORDER BY Procedura, 4"),
            QStringLiteral("CorectiiNc 2 2 %1 %1 %1 | Cumparari 5 5 %1 %1 %1 | IncasariNc 4 4 %1 %1 %1 | PlatiNc 2 2 %1 %1 %1 | "
                           "Vanzari 1 1 %2 %2 %2 | Vanzari 7 7 %1 %1 %1")
                .arg(dec22, mar22));
}

// A balance correction is booked by its type against the partner's account (OMFP 1802/2014): an exchange difference
// on 765 (gain) / 665 (loss), a later trade discount on 709 (granted to a client) / 609 (received from a supplier), a
// penalty on 7581 (charged) / 6581 (owed); a compensation of a client's and a supplier's balances is one correction of
// each, both against the clearing account 473, so that together they book 401 = 4111 with no profit or loss and each
// partner's account moves with its own correction.
TEST_F(TransferNotes, CorrectionsBookByTheirType) {
  struct Case {
    const char* doc;
    int ec;  // 200 client debit, 201 client credit, 202 supplier debit, 203 supplier credit
    const char* type;
    const char* partner;  // C00003: 4111.1; F00004: 401.1; F09002: its category's 404
    double amount;
    const char* lines;  // debit first
  } cases[] = {
      {"TST K1", 200, "Diferente de curs", "C00003", 7.25, "4111.1 7.25 0.00 | 765 0.00 7.25"},
      {"TST K2", 201, "Diferente de curs", "C00003", 3.10, "665 3.10 0.00 | 4111.1 0.00 3.10"},
      {"TST K3", 201, "Discount ulterior", "C00003", 331.81, "709 331.81 0.00 | 4111.1 0.00 331.81"},
      {"TST K4", 202, "Discount ulterior", "F00004", 54.74, "401.1 54.74 0.00 | 609 0.00 54.74"},
      {"TST K5", 200, "Penalitati", "C00003", 20.00, "4111.1 20.00 0.00 | 7581 0.00 20.00"},
      {"TST K6", 202, "Penalitati", "F00004", 168.91, "401.1 168.91 0.00 | 7581 0.00 168.91"},
      {"TST K7", 203, "Penalitati", "F09002", 306.08, "6581 306.08 0.00 | 404 0.00 306.08"},
      {"TST K8", 201, "Compensare", "C00003", 261.24, "473 261.24 0.00 | 4111.1 0.00 261.24"},
      {"TST K9", 202, "Compensare", "F00004", 261.24, "401.1 261.24 0.00 | 473 0.00 261.24"},
  };
  for (const Case& k : cases)
    c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], Valoare, EC, TipCorectie) VALUES (?, ?, ?, ?, ?, "
               "(SELECT IdTipCorectie FROM TipCorectie WHERE Descriere = ?))",
               {k.doc, at(12, 22), k.partner, k.amount, k.ec, k.type});
  run(c, "CorectiiNc", 22, 22, true);
  for (const Case& k : cases)
    EXPECT_EQ(noteOf(c, "CorectiiNc", k.doc).section(" || ", 1), k.lines) << k.doc << " " << k.type;
  // the compensation's two corrections: 401 debited and 4111 credited by 261.24, 473 back to nothing
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(l.Debit - l.Credit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = "
                    "l.Document WHERE h.Sursa IN ('TST K8', 'TST K9') GROUP BY l.Cont ORDER BY l.Cont"),
            "401.1 261.24 | 4111.1 -261.24 | 473 0.00");
}

// Later discounts of one side on the 22nd: the invoices they lower, the corrections (ec 201 of client C00003, 202 of
// supplier F00004) with their allocations, each correction's note (storno mark || lines, debit first), and how far
// the return's row of regularisations moves (base, VAT), against the same month's row before them.
struct LaterDiscount {
  const char* doc;
  const char* type;
  double amount;
  std::initializer_list<std::pair<const char*, double>> allocation;
  const char* note;
  double rate = 0;  // CotaTVA, the rate of the part no invoice takes; 0: none
  int ec = 0;       // the correction's kind when it is not the side's own (a withdrawal: 200, 203)
};
void laterDiscounts(ado::Connection* c, int ec, const char* row, const char* invoiceSql,
                    std::initializer_list<std::tuple<const char*, double, double>> invoices,
                    std::initializer_list<LaterDiscount> cases, long long base, long long vat) {
  const bool client = ec == 201;
  const char* partner = client ? "C00003" : "F00004";
  c->Execute("DELETE FROM zConta_DecontTVA WHERE Luna = 12");
  c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT 12, TipCont, Cont FROM zConta_DecontTVA WHERE Luna = 13");
  const auto returnRow = [&] {
    const QStringList r =
        rows(c, QStringLiteral("SELECT Baza, TVA FROM DecontTVARanduri(%1, 12) WHERE Rand = '%2'").arg(kYear).arg(row)).split(' ');
    return std::pair{r.value(0).toLongLong(), r.value(1).toLongLong()};
  };
  run(c, "CorectiiNc", 22, 22, true);
  const auto [base0, vat0] = returnRow();
  for (const auto& [doc, net, tva] : invoices) c->Execute(invoiceSql, {doc, at(12, 22), net, tva});
  for (const auto& k : cases) {
    c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], Valoare, EC, TipCorectie, CotaTVA) VALUES (?, ?, ?, ?, ?, "
               "(SELECT IdTipCorectie FROM TipCorectie WHERE Descriere = ?), ?)",
               {k.doc, at(12, 22), partner, k.amount, k.ec ? k.ec : ec, k.type, k.rate > 0 ? QVariant(k.rate) : QVariant()});
    for (const auto& [invoice, amount] : k.allocation)
      c->Execute(client ? "INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) VALUES (?, ?, ?, ?)"
                        : "INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES (?, ?, ?, ?)",
                 {k.doc, partner, invoice, amount});
  }
  run(c, "CorectiiNc", 22, 22, true);
  for (const auto& k : cases) {
    const QString note = noteOf(c, "CorectiiNc", k.doc);
    EXPECT_EQ((note.section(' ', 3, 3) + " || " + note.section(" || ", 1)).toStdString(), k.note) << k.doc;
  }
  const auto [base1, vat1] = returnRow();
  EXPECT_EQ(base1 - base0, base) << "rd. " << row << " base";
  EXPECT_EQ(vat1 - vat0, vat) << "rd. " << row << " VAT";
}

// A later discount granted to a client lowers the base and the VAT of the supplies it reduces (Fiscal Code, Law
// 227/2015, art. 287 c)): a "Discount ulterior" credit correction (201) takes back, of each invoice it is allocated to,
// its share of that invoice's VAT, on the account the invoice booked it on, and is booked as the storno of that sale:
// the client for the whole, 709 for the rest, the VAT in red. Client C00003 (4111.1), on the 22nd:
//   TST D1 invoice at 21 %: 200 + 42 = 242;  TST D2 invoice at 11 %: 300 + 33 = 333;  TST V4 VAT on collection 100 + 21,
//          of 22 March (the company on the system then), 60.50 received
//   TST K1 121.00 on D1: VAT 121 x 42 / 242 = 21.00, 709 121 - 21 = 100.00
//   TST K2 111.00 on D2: VAT 111 x 33 / 333 = 11.00, 709 100.00
//   TST K3 227.00: 60.50 on D1 (x 42 / 242 = 10.50), 55.50 on D2 (x 33 / 333 = 5.50), 111.00 on no invoice, at the
//          11 % it carries (CotaTVA): 111 x 11 / 111 = 11.00: VAT 27.00, 709 227 - 27 = 200.00
//   TST K4 30.25 on V4: its VAT is not yet due (the company off the system since, V4 keeps it, art. 282 (8)-(9)),
//          so 30.25 x 21 / 121 = 5.25 comes off 4428, 709 25.00
//   TST K5 an exchange loss of 12.10 on D1 is no discount: 665 = 4111.1, no VAT
//   TST K6 a discount withdrawn (200 against 709), 121.00 at 21 %: its VAT charged again, 121 x 21 / 121 = 21.00, in
//          black: 4111.1 = 709 100.00 + 4427 21.00
// The month's return declares K1 to K3 and K6 among the regularisations of collected VAT (rd. 16): bases -100 - 100 -
// 200 + 100 = -300, VAT -21 - 11 - 27 + 21 = -38 (K4's VAT is not due, so not there).
TEST_F(TransferNotes, ALaterDiscountTakesBackTheVatOfTheInvoicesItLowers) {
  invoiceOnCollection(c);
  laterDiscounts(c, 201, "16",
                 "INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
                 "[Valoare TVA], Accize) VALUES (?, 9, ?, 'C00003', 'SC CARPAȚI MARKET SA „Sud”', 1, ?, ?, 0)",
                 {{"TST D1", 200.0, 42.0}, {"TST D2", 300.0, 33.0}},
                 {
                     {"TST K1", "Discount ulterior", 121.00, {{"TST D1", 121.00}}, "1 || 4111.1 121.00 0.00 | 709 0.00 100.00 | 4427 0.00 21.00"},
                     {"TST K2", "Discount ulterior", 111.00, {{"TST D2", 111.00}}, "1 || 4111.1 111.00 0.00 | 709 0.00 100.00 | 4427 0.00 11.00"},
                     {"TST K3", "Discount ulterior", 227.00, {{"TST D1", 60.50}, {"TST D2", 55.50}, {"NEREPARTIZAT", 111.00}},
                      "1 || 4111.1 227.00 0.00 | 709 0.00 200.00 | 4427 0.00 27.00", 11},
                     {"TST K4", "Discount ulterior", 30.25, {{"TST V4", 30.25}}, "1 || 4111.1 30.25 0.00 | 709 0.00 25.00 | 4428 0.00 5.25"},
                     {"TST K5", "Diferente de curs", 12.10, {{"TST D1", 12.10}}, "0 || 665 12.10 0.00 | 4111.1 0.00 12.10"},
                     {"TST K6", "Discount ulterior", 121.00, {}, "0 || 4111.1 121.00 0.00 | 709 0.00 100.00 | 4427 0.00 21.00", 21, 200},
                 },
                 -300, -38);
}

// The buyer's side of the same rule: a later discount received from a supplier lowers the VAT the company deducted
// on the invoices it reduces (Fiscal Code art. 287 c), 304 (1) a)). A "Discount ulterior" debit correction (202) is
// booked as the storno of that purchase: the supplier for the whole, 609 for the rest, the deducted VAT in red.
// Supplier F00004 SC MUREȘ IMPEX SRL (401.1), on the 22nd:
//   TST B1 invoice at 21 %: 200 + 42 = 242;  TST B2 invoice at 11 %: 300 + 33 = 333;
//   TST A3 VAT on collection 200 + 42, 121.00 paid by TST P1, 121.00 still owed
//   TST L1 121.00 on B1: VAT 121 x 42 / 242 = 21.00 off 4426, 609 121 - 21 = 100.00
//   TST L2 111.00 on B2: VAT 111 x 33 / 333 = 11.00, 609 100.00
//   TST L3 227.00: 60.50 on B1 (x 42 / 242 = 10.50), 55.50 on B2 (x 33 / 333 = 5.50), 111.00 on no invoice at the
//          11 % it carries: 11.00: VAT 27.00, 609 227 - 27 = 200.00
//   TST L4 60.50 on A3: its VAT is not yet deductible, so 60.50 x 42 / 242 = 10.50 comes off 4428, 609 50.00
//   TST L5 a penalty of 12.10 charged to the supplier on B1 is no discount: 401.1 = 7581, no VAT
//   TST L6 a discount received withdrawn (203 against 609), 121.00 at 21 %: its VAT deducted again, 21.00, in black:
//          609 100.00 + 4426 21.00 = 401.1 121.00
// The month's return declares L1 to L3 and L6 among the regularisations of deductible VAT (rd. 33): bases -100 - 100 -
// 200 + 100 = -300, VAT -21 - 11 - 27 + 21 = -38 (L4's VAT was never deducted, so not there).
TEST_F(TransferNotes, ALaterDiscountReceivedTakesBackTheDeductedVatOfTheInvoicesItLowers) {
  laterDiscounts(c, 202, "33",
                 "INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, [Valoare Neta], "
                 "[Valoare TVA], Accize) VALUES (?, 59, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, ?, ?, 0)",
                 {{"TST B1", 200.0, 42.0}, {"TST B2", 300.0, 33.0}},
                 {
                     {"TST L1", "Discount ulterior", 121.00, {{"TST B1", 121.00}}, "1 || 609 100.00 0.00 | 4426 21.00 0.00 | 401.1 0.00 121.00"},
                     {"TST L2", "Discount ulterior", 111.00, {{"TST B2", 111.00}}, "1 || 609 100.00 0.00 | 4426 11.00 0.00 | 401.1 0.00 111.00"},
                     {"TST L3", "Discount ulterior", 227.00, {{"TST B1", 60.50}, {"TST B2", 55.50}, {"NEREPARTIZAT", 111.00}},
                      "1 || 609 200.00 0.00 | 4426 27.00 0.00 | 401.1 0.00 227.00", 11},
                     {"TST L4", "Discount ulterior", 60.50, {{"TST A3", 60.50}}, "1 || 609 50.00 0.00 | 4428 10.50 0.00 | 401.1 0.00 60.50"},
                     {"TST L5", "Penalitati", 12.10, {{"TST B1", 12.10}}, "0 || 401.1 12.10 0.00 | 7581 0.00 12.10"},
                     {"TST L6", "Discount ulterior", 121.00, {}, "0 || 609 100.00 0.00 | 4426 21.00 0.00 | 401.1 0.00 121.00", 21, 203},
                 },
                 -300, -38);
}

// A fixed asset bought from a supplier of another category is owed on 404 "Furnizori de imobilizari" (OMFP
// 1802/2014), not on the category's 401.1, and what settles it clears it there; as the program's role. F00004
// (INTERNI, 401.1) bills on 10 December a fixed asset 1 x 5,000.00 with its transport 200.00, VAT 21 % 1,092.00:
// the whole document, 6,292.00, is owed on 404. It is settled by an advance of 5 December (1,000.00, before the
// invoice: booked on 401.1 that day, moved to 404 by the invoice's note), a payment of 15 December (4,500.00:
// 4,000.00 of it for the invoice on 404, the 500.00 left unallocated an advance on 401.1) and a compensation of 20
// December (100.00 on 404). At 31 December 404 holds 6,292.00 - 1,000.00 - 4,000.00 - 100.00 = 1,192.00, the
// invoice's open item; 401.1 only the unallocated 500.00 (debit). A goods invoice of the same day stays on 401.1.
// An asset bought within the Union (87) from F00003 (EXTERNI, 401.2), 1,000.00 EUR at 5.00 = 5,000.00 lei, VAT charged
// in reverse, is owed on 404 too; paid on 22 December 1,000.00 EUR at 5.10 = 5,100.00 lei, its rate difference
// 5,000.00 - 5,100.00 = -100.00 (a loss, 665) is booked on 404 with the payment, which leaves 404 nil for it.
TEST(TransferNotesAssets, AFixedAssetFromAnySupplierIsOwedOn404AndClearedThere) {
  ado::Connection* c = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  c->BeginTrans();
  const QString asset = fixedAsset(c);
  ASSERT_FALSE(asset.isEmpty());
  auto purchase = [&](const QString& doc, double net, double tva, const QList<std::tuple<QString, double, double>>& lines) {
    c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], [Data Platii], Furnizor, [Denumire Furnizor], "
               "Depozit, [Valoare Neta], [Valoare TVA], Accize) VALUES (?, 59, ?, NULL, 'F00004', 'SC MUREȘ IMPEX SRL', 1, ?, ?, 0)",
               {doc, at(12, 10), net, tva});
    int crt = 0;
    for (const auto& [product, q, price] : lines)
      c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
                 "VALUES (?, ?, ?, ?, ?, 0, 21, 0)", {doc, ++crt, product, q, price});
  };
  auto payment = [&](const QString& doc, int d, double amount, const QString& allocated, double part) {
    c->Execute("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, TipValuta, CursValutar, "
               "Explicatie) VALUES (?, ?, ?, 102, 'F00004', '11', ?, 'ROL', 1, 'Plată mijloc fix')",
               {doc, doc, at(12, d), amount});
    c->Execute("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES (?, 'F00004', ?, ?)",
               {doc, allocated, part});
  };
  purchase("TST MF1", 5200, 1092, {{asset, 1, 5000}, {"SER00048", 1, 200}});
  purchase("TST MF2", 100, 21, {{"SER00048", 1, 100}});
  payment("TST MP1", 5, 1000, "TST MF1", 1000);
  payment("TST MP2", 15, 4500, "TST MF1", 4000);
  payment("TST MP4", 15, 121, "TST MF2", 121);
  c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], Valoare, EC, TipCorectie) VALUES ('TST MK1', ?, "
             "'F00004', 100, 202, (SELECT IdTipCorectie FROM TipCorectie WHERE Descriere = 'Compensare'))", {at(12, 20)});
  c->Execute("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES ('TST MK1', 'F00004', 'TST MF1', 100)");
  c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], [Tip Valuta], "
             "[Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe]) VALUES ('TST MF3', 87, ?, 'F00003', "
             "'INTER SUPPLY GMBH', 'EUR', 5, 5000, 1050, 0)", {at(12, 12)});
  c->Execute("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) "
             "VALUES ('TST MF3', 1, ?, 1, 5000, 0, 21, 0)", {asset});
  c->Execute("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, ValutaIni, TipValuta, "
             "CursValutar, Explicatie) VALUES ('TST MP3', 'OP 3', ?, 102, 'F00003', '13', 5100, 1000, 'EUR', 'EUR', 5.1, "
             "'Plată mijloc fix UE')", {at(12, 22)});
  c->Execute("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES ('TST MP3', 'F00003', 'TST MF3', 1000)");
  for (const char* p : {"Cumparari", "PlatiNc", "CorectiiNc"}) run(c, p, 1, 31, true);
  const struct {
    const char* proc;
    const char* doc;
    const char* lines;
  } cases[] = {
      // the asset on its stock account 2131, transport 624; the supplier on 404 less the advance paid before it,
      // which leaves 401.1 (1,000.00): 6,292.00 - 1,000.00 = 5,292.00
      {"Cumparari", "TST MF1", "2131 5000.00 0.00 | 4426 1092.00 0.00 | 624 200.00 0.00 | 401.1 0.00 1000.00 | 404 0.00 5292.00"},
      {"Cumparari", "TST MF2", "4426 21.00 0.00 | 624 100.00 0.00 | 401.1 0.00 121.00"},
      // the advance, dated before the invoice: the supplier's account
      {"PlatiNc", "TST MP1", "401.1 1000.00 0.00 | 5121.1 0.00 1000.00"},
      // 4,000.00 clear the asset on 404, the 500.00 left stay an advance on 401.1
      {"PlatiNc", "TST MP2", "401.1 500.00 0.00 | 404 4000.00 0.00 | 5121.1 0.00 4500.00"},
      {"PlatiNc", "TST MP4", "401.1 121.00 0.00 | 5121.1 0.00 121.00"},
      {"CorectiiNc", "TST MK1", "404 100.00 0.00 | 473 0.00 100.00"},
      // the supplier in the Union is owed the net alone, on 404; its VAT charged in reverse
      {"Cumparari", "TST MF3", "2131 5000.00 0.00 | 4426 1050.00 0.00 | 404 0.00 5000.00 | 4427 0.00 1050.00"},
      // the payment's lei on 404, the loss of 100.00 against 404: 404 takes the invoice's 5,000.00
      {"PlatiNc", "TST MP3", "404 5100.00 0.00 | 665 100.00 0.00 | 5124.1 0.00 5100.00 | 404 0.00 100.00"},
  };
  for (const auto& k : cases) EXPECT_EQ(noteOf(c, k.proc, k.doc).section(" || ", 1), k.lines) << k.doc;
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(l.Credit - l.Debit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                    "h.IdDocument = l.Document WHERE h.Sursa IN ('TST MF1', 'TST MP1', 'TST MP2', 'TST MK1', 'TST MF3', 'TST MP3') "
                    "AND l.Cont IN ('401.1', '401.2', '404') GROUP BY l.Cont ORDER BY l.Cont"),
            "401.1 -500.00 | 404 1192.00");
  // the open items by account: the asset's rest under 404, the payment's unallocated rest under 401.1 (the goods
  // invoice is paid)
  const QString open = QStringLiteral("SELECT Document, Rest FROM dbo.FacturiRestanteFROL('%', '%', 'F00004', '%', ?, '%', ?) "
                                      "WHERE Document LIKE 'TST M%' ORDER BY Document");
  const QString end = day(12, 31);
  EXPECT_EQ(rows(c, open, {"404", end}), "TST MF1 1192.00");
  EXPECT_EQ(rows(c, open, {"401.1", end}), "TST MP2 -500.00");
  // before the invoice the advance is an unallocated credit on 401.1, as its note booked it
  EXPECT_EQ(rows(c, open, {"401.1", day(12, 9)}), "TST MP1 -1000.00");
  EXPECT_EQ(rows(c, open, {"404", day(12, 9)}), "");
  // an allocation changed afterwards stamps the note it changes, so a validation refuses the month while that note
  // is older: the payment's own, or the invoice's for the advance dated before it; and so does a fixed asset added to
  // an invoice already paid (the goods invoice's payment, which cleared 401.1), and a header alone changed of a
  // document owed on 404: its kind (the invoice's compensation and advance) or its supplier (the import's payment)
  const QString stale = QStringLiteral(
      "SELECT s.Procedura, s.Document FROM DocumenteSalvate s JOIN zConta_CapInregistrari h ON h.Procedura = "
      "s.Procedura AND h.Sursa = s.Document WHERE s.Document LIKE 'TST M%' AND s.Salvat > h.Generata "
      "ORDER BY s.Procedura, s.Document");
  c->Execute("UPDATE PlatiDefalcate SET Suma = Suma - 10 WHERE NrDocumentPlata IN ('TST MP1', 'TST MP2')");
  c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
             "VALUES ('TST MF2', 2, ?, 1, 1, 0, 21, 0)", {asset});
  EXPECT_EQ(rows(c, stale).toStdString(), "Cumparari TST MF1 | Cumparari TST MF2 | PlatiNc TST MP2 | PlatiNc TST MP4");
  c->Execute("UPDATE CapDocInt SET EC = 61 WHERE Document = 'TST MF1'");
  c->Execute("UPDATE CapDocIntE SET Furnizor = 'F00011' WHERE Document = 'TST MF3'");
  EXPECT_EQ(rows(c, stale).toStdString(), "CorectiiNc TST MK1 | Cumparari TST MF1 | Cumparari TST MF2 | Cumparari TST MF3 | "
                                          "PlatiNc TST MP1 | PlatiNc TST MP2 | PlatiNc TST MP3 | PlatiNc TST MP4");
  c->RollbackTrans();
}

// One payment in a currency that settles a document at a loss on one account and another at a gain on another
// books each rate difference (OMFP 1802/2014: 665 for a loss, 765 for a gain) against the account it arose on, and
// the ledger pairs them so: the account sheet shows 665 against 401.2 and 404 against 765, not amounts crossed over.
// F00003 (EXTERNI, 401.2) bills within the Union on 12 December goods of 100.00 EUR at 4.90 = 490.00 lei (owed on
// 401.2) and a fixed asset of 100.00 EUR at 5.05 = 505.00 lei (owed on 404); paid both on 22 December, 200.00 EUR at
// 5.00 = 1,000.00 lei, 500.00 each: the goods 500.00 - 490.00 = 10.00 a loss (665 = 401.2), the asset 505.00 - 500.00
// = 5.00 a gain (404 = 765). As the program's role.
TEST(TransferNotesAssets, OnePaymentsLossAndGainOnTwoAccountsPairWithTheirOwnAccounts) {
  ado::Connection* c = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  c->BeginTrans();
  const QString asset = fixedAsset(c);
  ASSERT_FALSE(asset.isEmpty());
  for (const auto& [doc, curs, lei, product, q, price] :
       {std::tuple{"TST DG", 4.9, 490.0, QStringLiteral("ALI00013"), 70.0, 7.0}, std::tuple{"TST DM", 5.05, 505.0, asset, 1.0, 505.0}}) {
    c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], [Tip Valuta], "
               "[Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe]) VALUES (?, 87, ?, 'F00003', "
               "'INTER SUPPLY GMBH', 'EUR', ?, ?, ?, 0)", {doc, at(12, 12), curs, lei, std::round(lei * 21) / 100});
    c->Execute("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) "
               "VALUES (?, 1, ?, ?, ?, 0, 21, 0)", {doc, product, q, price});
    c->Execute("INSERT INTO PlatiDefalcate (NrDocumentPlata, Furnizor, NrDocumentPlatit, Suma) VALUES ('TST DP', 'F00003', ?, 100)",
               {doc});
  }
  c->Execute("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, ValIni, ValutaIni, TipValuta, "
             "CursValutar, Explicatie) VALUES ('TST DP', 'OP 7', ?, 102, 'F00003', '13', 1000, 200, 'EUR', 'EUR', 5, "
             "'Plată marfă și mijloc fix UE')", {at(12, 22)});
  run(c, "PlatiNc", 22, 22, true);
  // each difference's two lines at one place on their sides: the loss's first (401.2 before 404)
  EXPECT_EQ(noteOf(c, "PlatiNc", "TST DP").section(" || ", 1).toStdString(),
            "401.2 500.00 0.00 | 404 500.00 0.00 | 665 10.00 0.00 | 404 5.00 0.00 | 5124.1 0.00 1000.00 | 401.2 0.00 10.00 | "
            "765 0.00 5.00");
  // the account sheet's pairs of the note, each account with its corresponding one
  EXPECT_EQ(rows(c, "SELECT m.Cont, m.CC, m.Debit, m.Credit FROM MiscariConturi(?, ?, '%', '%', '%', '%', '%', '%', ',') m "
                    "JOIN zConta_CapInregistrari h ON h.IdDocument = m.IdDoc WHERE h.Procedura = 'PlatiNc' AND h.Sursa = 'TST DP' "
                    "AND (m.Cont IN ('665', '765') OR m.CC IN ('665', '765')) ORDER BY m.Cont, m.CC",
                 {at(12, 22), at(12, 22)}).toStdString(),
            "401.2 665 0.00 10.00 | 404 765 5.00 0.00 | 665 401.2 10.00 0.00 | 765 404 0.00 5.00");
  c->RollbackTrans();
}

// A sale of a cash-desk series is paid at the till (OMFP 1802/2014, account 5311 "Casa in lei"): when no receipt
// settles it, its note takes the whole value from the client onto the desk's account, so that 5311.2 moves as the
// register of desk 2 ("Casa magazin", series DMC) counts the sale. Client C00003 (4111.1), VAT 21 % and 11 %:
//   TST M1 sale 100 + 21.00 = 121.00: 4111.1 = 707 + 4427, then 5311.2 = 4111.1 121.00
//   TST M2 return at 11 %, 40 + 4.40 = 44.40: a storno note of the same lines, 5311.2 gives the 44.40 back
//   TST M3 sale 50 + 10.50 = 60.50 settled by receipt CHIT 9 (111): the receipt books the cash, the sale only 4111.1
// 5311.2 from the sales on the 22nd: 121.00 - 44.40 = 76.60; client 4111.1 left: 60.50 (M3, until its receipt's note).
TEST_F(TransferNotes, ACashDeskSaleWithNoReceiptIsCollectedAtTheDesk) {
  testing_db::insertCashDeskSales(c, at(12, 22));
  run(c, "Vanzari", 22, 22, true);
  const struct {
    const char* doc;
    const char* note;
  } cases[] = {
      {"TST M1", "JV 0 || 4111.1 121.00 0.00 | 5311.2 121.00 0.00 | 4111.1 0.00 121.00 | 4427 0.00 21.00 | 707 0.00 100.00"},
      {"TST M2", "JV 1 || 4111.1 44.40 0.00 | 5311.2 44.40 0.00 | 4111.1 0.00 44.40 | 4427 0.00 4.40 | 707 0.00 40.00"},
      {"TST M3", "JV 0 || 4111.1 60.50 0.00 | 4427 0.00 10.50 | 707 0.00 50.00"},
  };
  for (const auto& k : cases) EXPECT_EQ(saleNote(c, k.doc), k.note) << k.doc;
  // a storno note reverses its lines: the account's movement is debit less credit, negated
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN l.Credit - l.Debit ELSE l.Debit - l.Credit END) FROM "
                    "zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Procedura = 'Vanzari' "
                    "AND h.Sursa IN ('TST M1', 'TST M2', 'TST M3') AND l.Cont IN ('5311.2', '4111.1') GROUP BY l.Cont ORDER BY l.Cont"),
            "4111.1 60.50 | 5311.2 76.60");
}

// A line's product code as the names compare it, in any case: a sale's lines written "ali00013" and "Ser00061" go on
// their products' types' accounts (goods 707, services 704) as the products' own codes would, and with an export's
// line in lei (701.2) beside; a code no product has stops the run naming it.
TEST_F(TransferNotes, ALineFindsItsProductWhateverTheCaseOfItsCode) {
  c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
             "[Valoare TVA], Accize) VALUES ('TST V9', 9, ?, 'C00003', 'SC CARPAȚI MARKET SA „Sud”', 1, 120, 25.2, 0)",
             {at(12, 22)});
  c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
             "VALUES ('TST V9', 1, 'ali00013', 2, 10, 0, 21, 0), ('TST V9', 2, 'Ser00061', 1, 100, 0, 21, 0)");
  c->Execute("UPDATE [Linii DocIntE] SET [Cod Produs] = 'pro00001' WHERE Document = 'TST E1' AND Crt = 2");
  run(c, "Vanzari", 22, 22, true);
  // 2 x 10 = 20.00 on 707, 100.00 on 704, VAT 25.20: 145.20 on the client
  EXPECT_EQ(saleNote(c, "TST V9"), "JV 0 || 4111.1 145.20 0.00 | 4427 0.00 25.20 | 704 0.00 100.00 | 707 0.00 20.00");
  EXPECT_EQ(saleNote(c, "TST E1"), "JV 0 || 4111.2 497.52 0.00 | 701.2 0.00 397.52 | 707.2 0.00 100.00");
  c->Execute("UPDATE Linii_IESIRI SET [Cod Produs] = 'ali99999' WHERE Document = 'TST V9' AND Crt = 1");
  EXPECT_EQ(error(c, "Vanzari", 22, 22, true).contains(QStringLiteral("TST V9")), true);
}

namespace {

using Lines = std::initializer_list<std::tuple<const char*, double, double>>;

// A purchase document of supplier F00004 in depot 1 (of December unless told), its lines (product, quantity, price)
// at 21 %.
void invoice(ado::Connection* c, const QString& doc, int ec, int d, const QString& entered, double net, double tva, Lines lines,
             int m = 12) {
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
             "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, ?, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, ?, ?, ?, 0)",
             {doc, ec, at(m, d), entered, net, tva});
  int crt = 0;
  for (const auto& [product, q, price] : lines)
    c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
               "VALUES (?, ?, ?, ?, ?, 0, 21, 0)",
               {doc, ++crt, product, q, price});
}

// A receipt note of F00004 in depot 1 (in December unless said), naming the invoice of its goods (or none), its lines at 21 %.
void receipt(ado::Connection* c, const QString& doc, int d, const QVariant& invoiceNamed, Lines lines, int m = 12) {
  c->Execute("INSERT INTO [Cap INTRARI] ([Tip Document], Document, [Data Document], Furnizor, [Denumire Furnizor], "
             "[Data Intrare Gestiune], Depozit, Factura) VALUES ('F', ?, ?, 'F00004', 'SC MUREȘ IMPEX SRL', ?, 1, ?)",
             {doc, at(m, d), at(m, d), invoiceNamed});
  int crt = 0;
  for (const auto& [product, q, price] : lines)
    c->Execute("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea, [Pret Achizitie], TVA) "
               "VALUES ((SELECT IdDocument FROM [Cap INTRARI] WHERE Document = ?), ?, ?, ?, ?, 21)",
               {doc, ++crt, product, q, price});
}

// A receipt's lines and its invoice's at VAT rate `tva` in place of 21 %.
void rate(ado::Connection* c, const char* receiptDoc, const char* invoiceDoc, int tva) {
  c->Execute("UPDATE [Linii Intrari] SET TVA = ? WHERE IdDocument = (SELECT IdDocument FROM [Cap INTRARI] WHERE Document = ?)",
             {tva, receiptDoc});
  c->Execute("UPDATE [Linii DocInt] SET TVA = ? WHERE Document = ?", {tva, invoiceDoc});
}

// The purchase note of document `doc` as "journal storno || its lines" (empty when it has none).
QString purchaseNote(ado::Connection* c, const char* doc) {
  const QString head =
      rows(c, "SELECT Jurnal, Storno FROM zConta_CapInregistrari WHERE Procedura = 'Cumparari' AND NumarDocument = ?", {doc});
  return head.isEmpty() ? QString() : head + " || " + noteOf(c, "Cumparari", doc, "NumarDocument").section(" || ", 1);
}

}  // namespace

// A purchase invoice and the receipt note of its goods meet on two accounts (OMFP 1802/2014): goods invoiced before
// they arrive wait on the in-transit account of their stock account (group 32: 371 -> 327, 301 -> 321) and their
// receipt ends the transit; goods received before their invoice are owed on 408 "Furnizori - facturi nesosite" with
// their VAT not yet deductible on 4428 "TVA neexigibila" (Fiscal Code art. 282 (1), 299 (1) a): the deduction needs
// the invoice), and the invoice moves them to 401 and the VAT to 4426, a difference of price going to the expense of
// the goods (607), so that the stock account keeps the receipt's value, the cost the stock holds them at; an
// invoice and its receipt of one day book the goods once; a storno (60, bringing no goods back) of an invoice in
// transit reverses the transit, of an invoice whose goods came puts them back on 408 and 4428. Supplier F00004 (401.1),
// goods ALI00013 (371), raw material MAT00006 (301), VAT 21 %.
TEST_F(TransferNotes, ReceiptsAndTheirInvoicesMeetInTransitAndOn408) {
  const QVariant none = QVariant(QMetaType(QMetaType::QString));
  // invoice then receipt: 10 x 10 goods and 2 x 50 raw material invoiced on the 2nd, received on the 15th
  invoice(c, "TST RF1", 59, 2, "N", 200, 42, {{"ALI00013", 10, 10}, {"MAT00006", 2, 50}});
  receipt(c, "TST RN1", 15, "TST RF1", {{"ALI00013", 10, 10}, {"MAT00006", 2, 50}});
  // receipt then invoice: 20 x 10 received on the 3rd, invoiced on the 18th at 10.05 (201.00, VAT 42.21)
  receipt(c, "TST RN2", 3, "TST RF2", {{"ALI00013", 20, 10}});
  invoice(c, "TST RF2", 59, 18, "D", 201, 42.21, {{"ALI00013", 20, 10.05}});
  // receipt then invoice at a lower price: 10 x 10 received on the 4th, invoiced on the 19th at 9.50 with 4 x 5
  // packaging (MAT00004, 381), a material stocked without receipt, which the invoice itself brings into the depot
  receipt(c, "TST RN5", 4, "TST RF7", {{"ALI00013", 10, 10}});
  invoice(c, "TST RF7", 59, 19, "D", 115, 24.15, {{"ALI00013", 10, 9.5}, {"MAT00004", 4, 5}});
  // invoice and receipt of one day, the goods entered with the invoice
  invoice(c, "TST RF3", 59, 10, "D", 50, 10.5, {{"ALI00013", 5, 10}});
  receipt(c, "TST RN3", 10, "TST RF3", {{"ALI00013", 5, 10}});
  // a receipt whose invoice has not come: 3 x 40 raw material, and goods on consignment (TUT00064, 8033), which stay
  // the consignor's, off the balance sheet
  receipt(c, "TST RN4", 22, none, {{"MAT00006", 3, 40}, {"TUT00064", 5, 12}});
  // stornos bringing no goods back: of an invoice in transit (8 x 10 on the 5th, cancelled on the 7th) and of the
  // invoice of the 18th, whose goods stay
  invoice(c, "TST RF4", 59, 5, "N", 80, 16.8, {{"ALI00013", 8, 10}});
  invoice(c, "TST RF5", 60, 7, "N", 80, 16.8, {{"ALI00013", 8, 10}});
  invoice(c, "TST RF6", 60, 21, "N", 201, 42.21, {{"ALI00013", 20, 10.05}});
  c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES ('TST RF5', 'TST RF4'), ('TST RF6', 'TST RF2')");
  run(c, "Cumparari", 1, 31, true);

  struct Case {
    const char* doc;
    const char* note;  // journal, storno; lines: account, debit, credit
  } cases[] = {
      // 321 100 + 327 100 + 4426 42 = 401 242; the receipt: 301 = 321 100, 371 = 327 100
      {"TST RF1", "JC 0 || 321 100.00 0.00 | 327 100.00 0.00 | 4426 42.00 0.00 | 401.1 0.00 242.00"},
      {"TST RN1", "GI 0 || 301 100.00 0.00 | 371 100.00 0.00 | 321 0.00 100.00 | 327 0.00 100.00"},
      // 371 200 + 4428 42 = 408 242; the invoice: 408 242 + 4426 42.21 + 607 (201 - 200) 1 = 401 243.21 + 4428 42
      {"TST RN2", "GI 0 || 371 200.00 0.00 | 4428 42.00 0.00 | 408 0.00 242.00"},
      {"TST RF2", "JC 0 || 408 242.00 0.00 | 4426 42.21 0.00 | 607 1.00 0.00 | 401.1 0.00 243.21 | 4428 0.00 42.00"},
      // 371 100 + 4428 21 = 408 121; the invoice: 381 20 (its own entry) + 408 121 + 4426 24.15 = 401 139.15 + 4428 21
      // + 607 (95 - 100) 5
      {"TST RN5", "GI 0 || 371 100.00 0.00 | 4428 21.00 0.00 | 408 0.00 121.00"},
      {"TST RF7", "JC 0 || 381 20.00 0.00 | 408 121.00 0.00 | 4426 24.15 0.00 | 401.1 0.00 139.15 | 4428 0.00 21.00 | 607 0.00 5.00"},
      {"TST RF3", "JC 0 || 371 50.00 0.00 | 4426 10.50 0.00 | 401.1 0.00 60.50"},
      {"TST RN3", ""},
      // 301 120 + 4428 25.20 (21 % of 120) = 408 145.20
      {"TST RN4", "GI 0 || 301 120.00 0.00 | 4428 25.20 0.00 | 408 0.00 145.20"},
      {"TST RF4", "JC 0 || 327 80.00 0.00 | 4426 16.80 0.00 | 401.1 0.00 96.80"},
      {"TST RF5", "JC 1 || 327 80.00 0.00 | 4426 16.80 0.00 | 401.1 0.00 96.80"},
      {"TST RF6", "JC 1 || 408 242.00 0.00 | 4426 42.21 0.00 | 607 1.00 0.00 | 401.1 0.00 243.21 | 4428 0.00 42.00"},
  };
  for (const Case& k : cases) EXPECT_EQ(purchaseNote(c, k.doc), k.note) << k.doc;
  // at the month's end (a storno note counts against its lines): nothing left in transit; 408 owes the receipt of
  // the 3rd again (242.00) and that of the 22nd (145.20), 4428 holds their VAT (42.00 + 25.20); 371 holds the goods
  // received at the receipts' 200 + 100 + 100 + 50, the stock's value, whatever the invoices' prices (the 18th's
  // difference of 1.00 on 607, stornoed by the 21st; the 19th's, -5.00)
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) FROM zContaLinii_I l "
                    "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' "
                    "AND h.NumarDocument LIKE 'TST R%' AND l.Cont IN ('321', '327', '371', '408', '4428') "
                    "GROUP BY l.Cont ORDER BY l.Cont"),
            "321 0.00 | 327 0.00 | 371 450.00 | 408 -387.20 | 4428 67.20");
  // a receipt without its note stops the validation by name
  c->Execute("DELETE FROM zConta_CapInregistrari WHERE Procedura = 'Cumparari' AND NumarDocument = 'TST RN4'");
  EXPECT_EQ(rows(c, "SELECT Procedura, Document, Motiv FROM DocumenteNecontate(?, ?, NULL, '{docint}') WHERE Document LIKE 'TST R%'",
                 {day(12, 1), day(12, 31)}),
            "Cumparari TST RN4 fara nota");
}

// An invoice that comes after the receipt of its goods makes their VAT deductible in its own month (Fiscal Code art. 299
// (1) a): the right to deduct needs the invoice): on form D300 it is a purchase of that month, rd. 24 at 21 % and rd.
// 25 at 11 %, with its base net of VAT, never a regularisation (rd. 33) of the receipt's 408. Worked by hand, as what
// the pair adds to December's return: received on the 3rd, invoiced on the 18th, 20 x 10.00 goods at 21 % (200.00 +
// 42.00) and 100 x 5.00 raw material at 11 % (500.00 + 55.00); the invoice's note 408 797.00 + 4426 97.00 = 401.1
// 797.00 + 4428 97.00, base 797.00 - 97.00 = 700.00 shared by each rate's VAT over the rate: 200 and 500.
TEST_F(TransferNotes, AnInvoiceAfterItsReceiptIsAPurchaseOfItsMonthInTheReturn) {
  c->Execute("DELETE FROM zConta_DecontTVA WHERE Luna = 12");
  c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT 12, TipCont, Cont FROM zConta_DecontTVA WHERE Luna = 13");
  const auto form = [&] {
    run(c, "Cumparari", 1, 31, true);
    QMap<QString, std::pair<double, double>> out;
    for (ado::RecordsetPtr rs = c->Execute("SELECT Rand, Baza, TVA FROM DecontTVARanduri(?, 12)", {kYear}); !rs->EOF_(); rs->MoveNext())
      out[rs->fields()[0].toString()] = {rs->fields()[1].toDouble(), rs->fields()[2].toDouble()};
    return out;
  };
  const auto before = form();
  receipt(c, "TST DN1", 3, "TST DF1", {{"ALI00013", 20, 10}, {"MAT00006", 100, 5}});
  c->Execute("UPDATE [Linii Intrari] SET TVA = 11 WHERE [Cod Produs] = 'MAT00006' "
             "AND IdDocument = (SELECT IdDocument FROM [Cap INTRARI] WHERE Document = 'TST DN1')");
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
             "[Valoare Neta], [Valoare TVA], Accize) VALUES ('TST DF1', 59, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 'D', 700, 97, 0)",
             {at(12, 18)});
  c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize, [TVA Linie]) "
             "VALUES ('TST DF1', 1, 'ALI00013', 20, 10, 0, 21, 0, 42), ('TST DF1', 2, 'MAT00006', 100, 5, 0, 11, 0, 55)");
  const auto after = form();
  EXPECT_EQ(noteOf(c, "Cumparari", "TST DF1").section(" || ", 1), "408 797.00 0.00 | 4426 97.00 0.00 | 401.1 0.00 797.00 | 4428 0.00 97.00");
  const struct {
    const char* row;
    double base, vat;  // what the pair adds to the row
  } rows[] = {{"24", 200, 42}, {"25", 500, 55}, {"30", 700, 97}, {"33", 0, 0}, {"35", 0, 97}, {"19", 0, 0}};
  for (const auto& k : rows) {
    EXPECT_EQ(after.value(k.row).first - before.value(k.row).first, k.base) << "rd. " << k.row;
    EXPECT_EQ(after.value(k.row).second - before.value(k.row).second, k.vat) << "rd. " << k.row;
  }
}

// Goods of one invoice received in parts, some before it and the rest after it: the invoice books its stocked lines
// on their expense account less the receipts before it (the goods still to come are no stock yet), and a receipt
// after it brings its goods from that expense onto the stock account, with no VAT of its own (the invoice deducted
// it); goods sent back on a negative receipt after their invoice booked them leave the stock account for the
// expense, where the supplier's return will take their price off. So 301 and 371 hold what the depot holds at the
// month's end (OMFP 1802/2014: the stock accounts at the cost of the goods in stock).
TEST_F(TransferNotes, GoodsReceivedAfterTheirInvoiceComeOntoTheStockAccount) {
  // 30 x 10 raw material (MAT00006: 301, expense 601) invoiced on the 18th, 20 received on the 14th, 10 on the 20th
  receipt(c, "TST PN1", 14, "TST PF1", {{"MAT00006", 20, 10}});
  invoice(c, "TST PF1", 59, 18, "R", 300, 63, {{"MAT00006", 30, 10}});
  receipt(c, "TST PN2", 20, "TST PF1", {{"MAT00006", 10, 10}});
  // 10 x 10 goods (ALI00013: 371, expense 607) invoiced and received on the 5th; 5 of them sent back on the 12th
  invoice(c, "TST PF2", 59, 5, "D", 100, 21, {{"ALI00013", 10, 10}});
  receipt(c, "TST PN3", 5, "TST PF2", {{"ALI00013", 10, 10}});
  receipt(c, "TST PN4", 12, "TST PF2", {{"ALI00013", -5, 10}});
  run(c, "Cumparari", 1, 31, true);

  struct Case {
    const char* doc;
    const char* lines;  // account, debit, credit
  } cases[] = {
      // 301 20 x 10 = 200, 4428 21 % of 200 = 42, 408 242
      {"TST PN1", "301 200.00 0.00 | 4428 42.00 0.00 | 408 0.00 242.00"},
      // 408 242 + 4426 63 (21 % of 300) + 321 (30 - 20) x 10 = 100 in transit = 401.1 363 + 4428 42; 601 nil
      {"TST PF1", "321 100.00 0.00 | 408 242.00 0.00 | 4426 63.00 0.00 | 401.1 0.00 363.00 | 4428 0.00 42.00"},
      // the 10 x 10 still to come when invoiced end their transit: 301 = 321 100
      {"TST PN2", "301 100.00 0.00 | 321 0.00 100.00"},
      {"TST PF2", "371 100.00 0.00 | 4426 21.00 0.00 | 401.1 0.00 121.00"},
      {"TST PN3", ""},
      // -5 x 10 = -50: 607 = 371 50
      {"TST PN4", "607 50.00 0.00 | 371 0.00 50.00"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(noteOf(c, "Cumparari", k.doc, "NumarDocument").section(" || ", 1), k.lines) << k.doc;
  // the month's end: 301 = 200 + 100 = 300, the 30 x 10 in the depot; 321 = 100 - 100 = 0, nothing on 601; 371 =
  // 100 - 50 = 50, the 5 x 10 left; 607 = 50 until the supplier's return takes it off
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(l.Debit - l.Credit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                    "h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' AND h.NumarDocument LIKE 'TST P%' "
                    "AND l.Cont IN ('301', '321', '371', '601', '607') GROUP BY l.Cont ORDER BY l.Cont"),
            "301 300.00 | 321 0.00 | 371 50.00 | 607 50.00");
  // such receipts are among the documents a validation requires booked: without their notes they stop it by name
  c->Execute("DELETE FROM zConta_CapInregistrari WHERE Procedura = 'Cumparari' AND NumarDocument IN ('TST PN2', 'TST PN4')");
  EXPECT_EQ(rows(c, "SELECT Procedura, Document, Motiv FROM DocumenteNecontate(?, ?, NULL, '{docint}') WHERE Document LIKE 'TST P%' "
                    "ORDER BY Document",
                 {day(12, 1), day(12, 31)}),
            "Cumparari TST PN2 fara nota | Cumparari TST PN4 fara nota");
}

// Goods invoiced before any of them came, received in the next month: 30 x 10,00 of a raw material (MAT00006: 301,
// in transit 321) and 4 x 25,00 of goods (ALI00013: 371, in transit 327) invoiced on 25 November, 400,00 + VAT 21 %
// 84,00 = 484,00, that no receipt before names; their receipt on 3 December. In between the depot holds none of them
// and the company has used none: the invoice puts them in transit, 321 300,00 + 327 100,00 + 4426 84,00 = 401.1
// 484,00 (OMFP 1802/2014, group 32: goods whose invoices came and that have not arrived in the depot), so at the end
// of November neither the stock accounts (they would stand 300,00 and 100,00 above the stock balance) nor the
// expenses 601 and 607 (the month's result 400,00 lower) hold them; the receipt ends the transit, 301 = 321 300,00
// and 371 = 327 100,00, no VAT (the invoice deducted it).
TEST_F(TransferNotes, GoodsInvoicedInOneMonthAndReceivedInTheNextAreNoStockInBetween) {
  scalar(c, QStringLiteral("SELECT RedeschidePerioada('glo', NULL, '%1', 'Factura din noiembrie a unei receptii din decembrie')")
                .arg(day(10, 31)));
  const auto gap = [&](int m) {
    c->Execute("SELECT RefaStatisticiDinCoada()");  // the stock balance of month m against the notes up to its end
    return rows(c, "SELECT b.Cont, round(coalesce((SELECT sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) "
                   "FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE l.Cont = b.Cont "
                   "AND h.DataDocument < ?), 0) - b.v, 2) "
                   "FROM (SELECT TipRaport AS Cont, sum(SfVal) AS v FROM balantastocuri(?, '%', -1, '%', '%', '%', '%', -1, 0, 1) "
                   "WHERE TipRaport IN ('301', '371') GROUP BY 1) b ORDER BY 1",
                {at(m, 1).addMonths(1), m});
  };
  const QString november = gap(11);
  invoice(c, "TST LF1", 59, 25, "D", 400, 84, {{"MAT00006", 30, 10}, {"ALI00013", 4, 25}}, 11);
  receipt(c, "TST LN1", 3, "TST LF1", {{"MAT00006", 30, 10}, {"ALI00013", 4, 25}});
  scalar(c, QStringLiteral("SELECT NrNote FROM Cumparari('%1', '%1', 0, '%1')").arg(day(11, 25)));
  run(c, "Cumparari", 1, 31, true);
  EXPECT_EQ(noteOf(c, "Cumparari", "TST LF1").section(" || ", 1).toStdString(),
            "321 300.00 0.00 | 327 100.00 0.00 | 4426 84.00 0.00 | 401.1 0.00 484.00");
  EXPECT_EQ(noteOf(c, "Cumparari", "TST LN1", "NumarDocument").section(" || ", 1).toStdString(),
            "301 300.00 0.00 | 371 100.00 0.00 | 321 0.00 300.00 | 327 0.00 100.00");
  EXPECT_EQ(gap(11).toStdString(), november.toStdString());
  // what the pair leaves on the accounts of the goods before a day: at 30 November the 400,00 in transit and no
  // expense (no row of 601 or 607 at all); at 31 December the transit ended, the goods on stock
  const auto left = [&](const QDateTime& before) {
    return rows(c, "SELECT l.Cont, sum(l.Debit - l.Credit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                   "h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' AND h.NumarDocument LIKE 'TST L%' "
                   "AND l.Cont IN ('301', '321', '327', '371', '601', '607') AND h.DataDocument < ? GROUP BY l.Cont ORDER BY l.Cont",
                {before});
  };
  EXPECT_EQ(left(at(12, 1)).toStdString(), "321 300.00 | 327 100.00");
  EXPECT_EQ(left(at(12, 1).addMonths(1)).toStdString(), "301 300.00 | 321 0.00 | 327 0.00 | 371 100.00");
}

// Goods that arrive in parts around their invoice, with two month ends between the parts: at every month end what
// was invoiced and not yet received waits in transit (OMFP 1802/2014, group 32: 321 "Materii prime in curs de
// aprovizionare", 327 "Marfuri in curs de aprovizionare"), never on the expense (601, 607) nor on the stock account
// above the stock balance (301, 371: the value of the goods in the depot), and the receipt of the rest ends the
// transit at the invoice's price, the price the goods enter the stock at. Supplier F00004 (401.1), VAT 21 %.
//  - raw material MAT00006 (301, 321, 601): 20 x 10,00 received on 20 October, 30 x 10,00 invoiced on 25 October
//    (300,00 + 63,00), the last 10 received on 3 December at the invoice's 10,00;
//  - goods ALI00013 (371, 327, 607): 12 x 25,00 invoiced on 25 October (300,00 + 63,00), 8 received that day, the
//    last 4 on 3 December.
TEST_F(TransferNotes, GoodsReceivedInPartsAroundTheirInvoiceWaitInTransitAcrossTheMonthEnds) {
  scalar(c, QStringLiteral("SELECT RedeschidePerioada('glo', NULL, '%1', 'Livrari in transe din octombrie')").arg(day(9, 30)));
  receipt(c, "TST QN1", 20, "TST QF1", {{"MAT00006", 20, 10}}, 10);
  invoice(c, "TST QF1", 59, 25, "D", 300, 63, {{"MAT00006", 30, 10}}, 10);
  invoice(c, "TST QF2", 59, 25, "D", 300, 63, {{"ALI00013", 12, 25}}, 10);
  receipt(c, "TST QN3", 25, "TST QF2", {{"ALI00013", 8, 25}}, 10);
  receipt(c, "TST QN2", 3, "TST QF1", {{"MAT00006", 10, 10}});
  receipt(c, "TST QN4", 3, "TST QF2", {{"ALI00013", 4, 25}});
  scalar(c, QStringLiteral("SELECT NrNote FROM Cumparari('%1', '%2', 0, '%2')").arg(day(10, 1), day(10, 31)));
  run(c, "Cumparari", 1, 31, true);
  struct Case {
    const char* doc;
    const char* lines;  // account, debit, credit
  } cases[] = {
      // 20 x 10 = 200 owed on 408 with 4428 21 % = 42
      {"TST QN1", "301 200.00 0.00 | 4428 42.00 0.00 | 408 0.00 242.00"},
      // 408 242 + 4426 63 + the (30 - 20) x 10,00 = 100,00 still to come, in transit = 401.1 363 + 4428 42
      {"TST QF1", "321 100.00 0.00 | 408 242.00 0.00 | 4426 63.00 0.00 | 401.1 0.00 363.00 | 4428 0.00 42.00"},
      // 10 x 10,00 = 100,00 on stock, the transit ended at the invoice's 10 x 10,00 = 100,00
      {"TST QN2", "301 100.00 0.00 | 321 0.00 100.00"},
      // 8 x 25 = 200 on stock, (12 - 8) x 25 = 100 in transit, 4426 63 = 401.1 363
      {"TST QF2", "327 100.00 0.00 | 371 200.00 0.00 | 4426 63.00 0.00 | 401.1 0.00 363.00"},
      {"TST QN3", ""},
      // 4 x 25 = 100 ends the transit
      {"TST QN4", "371 100.00 0.00 | 327 0.00 100.00"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(noteOf(c, "Cumparari", k.doc, "NumarDocument").section(" || ", 1).toStdString(), k.lines) << k.doc;
  const auto left = [&](const QDateTime& before) {
    return rows(c, "SELECT l.Cont, sum(l.Debit - l.Credit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                   "h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' AND h.NumarDocument LIKE 'TST Q%' "
                   "AND l.Cont IN ('301', '321', '327', '371', '601', '607') AND h.DataDocument < ? GROUP BY l.Cont ORDER BY l.Cont",
                {before})
        .toStdString();
  };
  // 31 October and 30 November: the depot holds 20 x 10 = 200 and 8 x 25 = 200, 100 + 100 in transit, no expense
  EXPECT_EQ(left(at(11, 1)), "301 200.00 | 321 100.00 | 327 100.00 | 371 200.00");
  EXPECT_EQ(left(at(12, 1)), "301 200.00 | 321 100.00 | 327 100.00 | 371 200.00");
  // 31 December: all received, 301 = 200 + 100 = 300, 371 = 300, the transit nil, no expense
  EXPECT_EQ(left(at(12, 1).addMonths(1)), "301 300.00 | 321 0.00 | 327 0.00 | 371 300.00");
}

// What an invoice that came before its goods does not put in transit: packaging (MAT00004: 381, Fel 1), a material
// stocked without receipt that the invoice itself brings into the depot, stays on its stock account; an own product
// bought (PRO00001: 345, expense 711), whose stock account has no in-transit account in group 32, waits on its
// expense and its receipt brings it from there. Invoiced on the 5th: 10 x 10,00 goods (ALI00013) + 4 x 5,00 + 2 x
// 9,00 = 138,00, VAT 21 % 28,98, 166,98; received on the 10th: the goods and the own product, not the packaging.
TEST_F(TransferNotes, AnInvoiceBeforeItsGoodsKeepsOnStockWhatItBringsInItself) {
  invoice(c, "TST KF1", 59, 5, "D", 138, 28.98, {{"ALI00013", 10, 10}, {"MAT00004", 4, 5}, {"PRO00001", 2, 9}});
  receipt(c, "TST KN1", 10, "TST KF1", {{"ALI00013", 10, 10}, {"PRO00001", 2, 9}});
  run(c, "Cumparari", 1, 31, true);
  struct Case {
    const char* doc;
    const char* lines;  // account, debit, credit
  } cases[] = {
      // 327 100 + 381 20 + 4426 28,98 + 711 18 = 401.1 166,98
      {"TST KF1", "327 100.00 0.00 | 381 20.00 0.00 | 4426 28.98 0.00 | 711 18.00 0.00 | 401.1 0.00 166.98"},
      // 371 = 327 100, 345 = 711 18, no VAT
      {"TST KN1", "345 18.00 0.00 | 371 100.00 0.00 | 327 0.00 100.00 | 711 0.00 18.00"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(noteOf(c, "Cumparari", k.doc, "NumarDocument").section(" || ", 1).toStdString(), k.lines) << k.doc;
}

// A receipt ends the transit at the price its invoice put the goods there and brings them onto stock at its own value,
// the cost the stock holds them at; the difference of price goes to the type's expense, so nothing stays in transit
// once the goods are in. An invoice before its goods on the 5th, 20 x 10,05 goods (ALI00013) = 201,00, VAT 21 %
// 42,21, received in two parts at 10,00; one marked in transit on the 6th, 10 x 9,50 raw material (MAT00006) =
// 95,00, VAT 19,95, received whole at 10,00.
TEST_F(TransferNotes, AReceiptEndsTheTransitAtItsInvoicesPrice) {
  invoice(c, "TST TF1", 59, 5, "D", 201, 42.21, {{"ALI00013", 20, 10.05}});
  receipt(c, "TST TN1", 10, "TST TF1", {{"ALI00013", 5, 10}});
  receipt(c, "TST TN2", 12, "TST TF1", {{"ALI00013", 15, 10}});
  invoice(c, "TST TF2", 59, 6, "N", 95, 19.95, {{"MAT00006", 10, 9.5}});
  receipt(c, "TST TN3", 11, "TST TF2", {{"MAT00006", 10, 10}});
  run(c, "Cumparari", 1, 31, true);
  struct Case {
    const char* doc;
    const char* lines;  // account, debit, credit
  } cases[] = {
      {"TST TF1", "327 201.00 0.00 | 4426 42.21 0.00 | 401.1 0.00 243.21"},
      // 5 x 10,05 = 50,25 off 327: 371 5 x 10,00 = 50,00 and 607 0,25
      {"TST TN1", "371 50.00 0.00 | 607 0.25 0.00 | 327 0.00 50.25"},
      // 15 x 10,05 = 150,75: 371 150,00 and 607 0,75
      {"TST TN2", "371 150.00 0.00 | 607 0.75 0.00 | 327 0.00 150.75"},
      {"TST TF2", "321 95.00 0.00 | 4426 19.95 0.00 | 401.1 0.00 114.95"},
      // 301 10 x 10,00 = 100,00 against 321 95,00 and 601 5,00
      {"TST TN3", "301 100.00 0.00 | 321 0.00 95.00 | 601 0.00 5.00"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(noteOf(c, "Cumparari", k.doc, "NumarDocument").section(" || ", 1).toStdString(), k.lines) << k.doc;
  // at the month's end: 321 and 327 nil; 301 100,00 and 371 200,00, the goods in the depot; 601 -5,00, 607 1,00
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(l.Debit - l.Credit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON "
                    "h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' AND h.NumarDocument LIKE 'TST T%' "
                    "AND l.Cont IN ('301', '321', '327', '371', '601', '607') GROUP BY l.Cont ORDER BY l.Cont")
                .toStdString(),
            "301 100.00 | 321 0.00 | 327 0.00 | 371 200.00 | 601 -5.00 | 607 1.00");
}

// Goods received beyond what their invoice bills are goods without their invoice (OMFP 1802/2014: 408 "Furnizori -
// facturi nesosite", the VAT not yet deductible on 4428): a receipt ends the transit only of what the invoice bills
// less what its receipts before it brought, so the in-transit accounts (321, 327), asset accounts, are never in credit
// for an invoice. Their neighbours: an invoice written with Transferat empty by another writer reads as one whose
// goods came ('D'); a storno that brings no goods back (Transferat 'N') of goods received restores on 408 only what it
// takes back, once however many times it names its invoice. Supplier F00004 (401.1), VAT 21 %; goods ALI00013 (371,
// 327, 607), raw material MAT00006 (301, 321, 601).
TEST_F(TransferNotes, GoodsBeyondTheirInvoiceAreOwedOn408AndTheTransitNeverGoesIntoCredit) {
  // 20 x 40,10 invoiced on the 5th before its goods (802,00 + 168,42), received 10, 10 and 10 more on the 7th-9th
  invoice(c, "TST GF1", 59, 5, "D", 802, 168.42, {{"ALI00013", 20, 40.10}});
  receipt(c, "TST GN1", 7, "TST GF1", {{"ALI00013", 10, 40.10}});
  receipt(c, "TST GN2", 8, "TST GF1", {{"ALI00013", 10, 40.10}});
  receipt(c, "TST GN3", 9, "TST GF1", {{"ALI00013", 10, 40.10}});
  // and on the 10th 1 x 40,10 more and 3 x 10,00 of a raw material at 11 % it does not bill: each rate's VAT
  receipt(c, "TST GN16", 10, "TST GF1", {{"ALI00013", 1, 40.10}, {"MAT00006", 3, 10}});
  c->Execute("UPDATE [Linii Intrari] SET TVA = 11 WHERE [Cod Produs] = 'MAT00006' "
             "AND IdDocument = (SELECT IdDocument FROM [Cap INTRARI] WHERE Document = 'TST GN16')");
  // 15 x 10 raw material invoiced on the 5th, received 10 and 10: the second ends the transit of 5, brings 5 beyond it
  invoice(c, "TST GF2", 59, 5, "D", 150, 31.5, {{"MAT00006", 15, 10}});
  receipt(c, "TST GN4", 6, "TST GF2", {{"MAT00006", 10, 10}});
  receipt(c, "TST GN5", 7, "TST GF2", {{"MAT00006", 10, 10}});
  // a receipt of its invoice's goods and of 2 x 40 raw material the invoice does not bill
  invoice(c, "TST GF3", 59, 5, "D", 100, 21, {{"ALI00013", 10, 10}});
  receipt(c, "TST GN6", 6, "TST GF3", {{"ALI00013", 10, 10}, {"MAT00006", 2, 40}});
  // an invoice marked in transit ('N') of 5 x 10, 8 received
  invoice(c, "TST GF4", 59, 2, "N", 50, 10.5, {{"ALI00013", 5, 10}});
  receipt(c, "TST GN7", 6, "TST GF4", {{"ALI00013", 8, 10}});
  // 20 received on the 14th, invoiced 30 on the 18th (10 in transit), 20 more on the 20th
  receipt(c, "TST GN8", 14, "TST GF5", {{"MAT00006", 20, 10}});
  invoice(c, "TST GF5", 59, 18, "D", 300, 63, {{"MAT00006", 30, 10}});
  receipt(c, "TST GN9", 20, "TST GF5", {{"MAT00006", 20, 10}});
  // Transferat empty: 30 x 10 invoiced on the 25th, 20 received that day, the 10 left on the 28th
  invoice(c, "TST GF6", 59, 25, "D", 300, 63, {{"ALI00013", 30, 10}});
  c->Execute("UPDATE CapDocInt SET Transferat = NULL WHERE Document = 'TST GF6'");
  receipt(c, "TST GN10", 25, "TST GF6", {{"ALI00013", 20, 10}});
  receipt(c, "TST GN11", 28, "TST GF6", {{"ALI00013", 10, 10}});
  // 10 x 10 invoiced on the 3rd, received on the 4th; a storno bringing no goods back of 4 of them on the 10th; and
  // one of all 5 of another invoice, naming it twice
  invoice(c, "TST GF7", 59, 3, "D", 100, 21, {{"ALI00013", 10, 10}});
  receipt(c, "TST GN12", 4, "TST GF7", {{"ALI00013", 10, 10}});
  invoice(c, "TST GS7", 86, 10, "N", 40, 8.4, {{"ALI00013", 4, 10}});
  invoice(c, "TST GF8", 59, 3, "D", 50, 10.5, {{"ALI00013", 5, 10}});
  receipt(c, "TST GN13", 4, "TST GF8", {{"ALI00013", 5, 10}});
  invoice(c, "TST GS8", 60, 11, "N", 50, 10.5, {{"ALI00013", 5, 10}});
  c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES ('TST GS7', 'TST GF7'), ('TST GS8', 'TST GF8'), ('TST GS8', 'TST GF8')");
  // across two months: 10 x 10 invoiced on 25 November, all received on the 28th, 5 more on 3 December
  scalar(c, QStringLiteral("SELECT RedeschidePerioada('glo', NULL, '%1', 'Receptie peste factura din noiembrie')").arg(day(10, 31)));
  invoice(c, "TST GF9", 59, 25, "D", 100, 21, {{"ALI00013", 10, 10}}, 11);
  receipt(c, "TST GN14", 28, "TST GF9", {{"ALI00013", 10, 10}}, 11);
  receipt(c, "TST GN15", 3, "TST GF9", {{"ALI00013", 5, 10}});
  scalar(c, QStringLiteral("SELECT NrNote FROM Cumparari('%1', '%2', 0, '%2')").arg(day(11, 1), day(11, 30)));
  run(c, "Cumparari", 1, 31, true);

  struct Case {
    const char* doc;
    const char* note;  // journal, storno || account, debit, credit
  } cases[] = {
      {"TST GF1", "JC 0 || 327 802.00 0.00 | 4426 168.42 0.00 | 401.1 0.00 970.42"},
      {"TST GN1", "GI 0 || 371 401.00 0.00 | 327 0.00 401.00"},
      {"TST GN2", "GI 0 || 371 401.00 0.00 | 327 0.00 401.00"},
      // nothing left in transit: 401,00 + 21 % 84,21 owed on 408
      {"TST GN3", "GI 0 || 371 401.00 0.00 | 4428 84.21 0.00 | 408 0.00 485.21"},
      // 40,10 x 21 % = 8,42 and 30,00 x 11 % = 3,30: 408 70,10 + 11,72 = 81,82
      {"TST GN16", "GI 0 || 301 30.00 0.00 | 371 40.10 0.00 | 4428 11.72 0.00 | 408 0.00 81.82"},
      {"TST GN4", "GI 0 || 301 100.00 0.00 | 321 0.00 100.00"},
      // 5 x 10 off 321, 5 x 10 + 10,50 on 408
      {"TST GN5", "GI 0 || 301 100.00 0.00 | 4428 10.50 0.00 | 321 0.00 50.00 | 408 0.00 60.50"},
      // 2 x 40 = 80 + 16,80 on 408
      {"TST GN6", "GI 0 || 301 80.00 0.00 | 371 100.00 0.00 | 4428 16.80 0.00 | 327 0.00 100.00 | 408 0.00 96.80"},
      {"TST GF4", "JC 0 || 327 50.00 0.00 | 4426 10.50 0.00 | 401.1 0.00 60.50"},
      // 5 off 327, 3 x 10 + 6,30 on 408
      {"TST GN7", "GI 0 || 371 80.00 0.00 | 4428 6.30 0.00 | 327 0.00 50.00 | 408 0.00 36.30"},
      {"TST GF5", "JC 0 || 321 100.00 0.00 | 408 242.00 0.00 | 4426 63.00 0.00 | 401.1 0.00 363.00 | 4428 0.00 42.00"},
      // 10 end the transit, 10 x 10 + 21,00 on 408
      {"TST GN9", "GI 0 || 301 200.00 0.00 | 4428 21.00 0.00 | 321 0.00 100.00 | 408 0.00 121.00"},
      // as with 'D': the 20 received that day on 371, the 10 to come in transit, then received
      {"TST GF6", "JC 0 || 327 100.00 0.00 | 371 200.00 0.00 | 4426 63.00 0.00 | 401.1 0.00 363.00"},
      {"TST GN11", "GI 0 || 371 100.00 0.00 | 327 0.00 100.00"},
      // the storno of 4 of the 10 received: 4 x 10 + 8,40 back on 408 and 4428 (in red), not the whole receipt
      {"TST GS7", "JC 1 || 408 48.40 0.00 | 4426 8.40 0.00 | 401.1 0.00 48.40 | 4428 0.00 8.40"},
      // named twice, counted once: 5 x 10 + 10,50
      {"TST GS8", "JC 1 || 408 60.50 0.00 | 4426 10.50 0.00 | 401.1 0.00 60.50 | 4428 0.00 10.50"},
      // November's receipt ended the transit; December's 5 x 10 + 10,50 are beyond the invoice
      {"TST GN14", "GI 0 || 371 100.00 0.00 | 327 0.00 100.00"},
      {"TST GN15", "GI 0 || 371 50.00 0.00 | 4428 10.50 0.00 | 408 0.00 60.50"},
  };
  for (const Case& k : cases) EXPECT_EQ(purchaseNote(c, k.doc).toStdString(), k.note) << k.doc;
  // at the month's end, storno notes against their lines: the transit nil; 408 owes the goods beyond their invoices,
  // 485,21 + 81,82 + 60,50 + 96,80 + 36,30 + 121,00 + 60,50 (the receipt of the 14th its invoice cleared), and what
  // the stornos take back, 48,40 + 60,50: 1.051,03 in all; 4428 their VAT 84,21 + 11,72 + 10,50 + 16,80 + 6,30 +
  // 21,00 + 10,50 + 8,40 + 10,50 = 179,93
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) FROM zContaLinii_I l "
                    "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' "
                    "AND h.NumarDocument LIKE 'TST G%' AND l.Cont IN ('321', '327', '408', '4428') GROUP BY l.Cont ORDER BY l.Cont")
                .toStdString(),
            "321 0.00 | 327 0.00 | 408 -1051.03 | 4428 179.93");
}

// Goods received before or with their invoice beyond what it bills stay owed on 408 with their VAT on 4428 (OMFP
// 1802/2014, 408 "Furnizori - facturi nesosite", 4428 "TVA neexigibila"; Fiscal Code art. 299 (1) a): the VAT is
// deducted for what the invoice bills): an invoice after its receipts clears of each product what they brought up to
// what it bills, the receipts by day and then number, never crediting the expense with goods it does not bill.
// Goods ALI00013 (371), raw material MAT00006 (301), 21 %, supplier F00004 (401.1).
TEST_F(TransferNotes, GoodsReceivedBeyondWhatTheirLaterInvoiceBillsStayOwedOn408) {
  // 30 x 10 received on the 5th, 20 invoiced on the 10th
  receipt(c, "TST HN1", 5, "TST HF1", {{"ALI00013", 30, 10}});
  invoice(c, "TST HF1", 59, 10, "D", 200, 42, {{"ALI00013", 20, 10}});
  // 10 and 10 received on the 3rd and 4th, 15 invoiced on the 6th: the first cleared whole, 5 of the second
  receipt(c, "TST HN2", 3, "TST HF2", {{"ALI00013", 10, 10}});
  receipt(c, "TST HN3", 4, "TST HF2", {{"ALI00013", 10, 10}});
  invoice(c, "TST HF2", 59, 6, "D", 150, 31.5, {{"ALI00013", 15, 10}});
  // 10 goods and 2 x 40 raw material received, only the goods invoiced
  receipt(c, "TST HN4", 5, "TST HF3", {{"ALI00013", 10, 10}, {"MAT00006", 2, 40}});
  invoice(c, "TST HF3", 59, 8, "D", 100, 21, {{"ALI00013", 10, 10}});
  // 30 x 10 received, 20 invoiced at 11,00: the price's difference of the 20 on 607
  receipt(c, "TST HN5", 5, "TST HF4", {{"ALI00013", 30, 10}});
  invoice(c, "TST HF4", 59, 9, "D", 220, 46.2, {{"ALI00013", 20, 11}});
  // all received and invoiced: as before
  receipt(c, "TST HN6", 5, "TST HF5", {{"ALI00013", 20, 10}});
  invoice(c, "TST HF5", 59, 9, "D", 200, 42, {{"ALI00013", 20, 10}});
  // across two months: 30 received on 25 November, 20 invoiced on 3 December
  scalar(c, QStringLiteral("SELECT RedeschidePerioada('glo', NULL, '%1', 'Receptie inaintea facturii din noiembrie')").arg(day(10, 31)));
  receipt(c, "TST HN9", 25, "TST HF8", {{"ALI00013", 30, 10}}, 11);
  scalar(c, QStringLiteral("SELECT NrNote FROM Cumparari('%1', '%2', 0, '%2')").arg(day(11, 1), day(11, 30)));
  invoice(c, "TST HF8", 59, 3, "D", 200, 42, {{"ALI00013", 20, 10}});
  run(c, "Cumparari", 1, 31, true);

  struct Case {
    const char* doc;
    const char* note;  // journal, storno || account, debit, credit
  } cases[] = {
      {"TST HN1", "GI 0 || 371 300.00 0.00 | 4428 63.00 0.00 | 408 0.00 363.00"},
      // 20 x 10 + 21 % cleared, 10 x 10 + 21,00 left on 408
      {"TST HF1", "JC 0 || 408 242.00 0.00 | 4426 42.00 0.00 | 401.1 0.00 242.00 | 4428 0.00 42.00"},
      // 10 x 10 + 21,00 of the first, 5 x 10 + 10,50 of the second
      {"TST HF2", "JC 0 || 408 181.50 0.00 | 4426 31.50 0.00 | 401.1 0.00 181.50 | 4428 0.00 31.50"},
      {"TST HF3", "JC 0 || 408 121.00 0.00 | 4426 21.00 0.00 | 401.1 0.00 121.00 | 4428 0.00 21.00"},
      // 20 x 11 - 20 x 10 = 20,00 on 607; VAT 46,20 deducted, 42,00 of it off 4428
      {"TST HF4", "JC 0 || 408 242.00 0.00 | 4426 46.20 0.00 | 607 20.00 0.00 | 401.1 0.00 266.20 | 4428 0.00 42.00"},
      {"TST HF5", "JC 0 || 408 242.00 0.00 | 4426 42.00 0.00 | 401.1 0.00 242.00 | 4428 0.00 42.00"},
      {"TST HN9", "GI 0 || 371 300.00 0.00 | 4428 63.00 0.00 | 408 0.00 363.00"},
      {"TST HF8", "JC 0 || 408 242.00 0.00 | 4426 42.00 0.00 | 401.1 0.00 242.00 | 4428 0.00 42.00"},
  };
  for (const Case& k : cases) EXPECT_EQ(purchaseNote(c, k.doc).toStdString(), k.note) << k.doc;
  // 408 owes the goods not billed: 121,00 (HN1) + 60,50 (HN3) + 96,80 (HN4) + 121,00 (HN5) + 121,00 (HN9) = 520,30;
  // 4428 their VAT 21,00 + 10,50 + 16,80 + 21,00 + 21,00 = 90,30; the stock 371 holds what came, 30 + 20 + 10 + 30 +
  // 20 + 30 pieces at 10,00 = 1.400,00, and 301 the 80,00; 607 the 20,00 of price
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) FROM zContaLinii_I l "
                    "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' "
                    "AND h.NumarDocument LIKE 'TST H%' AND l.Cont IN ('301', '371', '408', '4428', '607') GROUP BY l.Cont ORDER BY l.Cont")
                .toStdString(),
            "301 80.00 | 371 1400.00 | 408 -520.30 | 4428 90.30 | 607 20.00");
}

// A receipt dated on its invoice's day that brings more than the invoice bills (less what the invoice's receipts
// before it brought) books the goods beyond on 408 with their VAT on 4428, goods without their invoice (OMFP
// 1802/2014, 408, 4428; Fiscal Code art. 299 (1) a): the invoice deducts the VAT of what it bills); the invoice books
// what it bills on 371 itself. The mark the saves keep on the receipt (PesteFactura) follows every writer's change of
// the receipt and of the invoice. Goods ALI00013 (371) at 10,00, supplier F00004 (401.1).
TEST_F(TransferNotes, GoodsReceivedOnTheirInvoicesDayBeyondWhatItBillsAreOwedOn408) {
  // the invoice saved first, then its receipt: 20 billed, 30 received on the 12th
  invoice(c, "TST JF1", 59, 12, "D", 200, 42, {{"ALI00013", 20, 10}});
  receipt(c, "TST JN1", 12, "TST JF1", {{"ALI00013", 30, 10}});
  // the receipt saved first
  receipt(c, "TST JN2", 12, "TST JF2", {{"ALI00013", 30, 10}});
  invoice(c, "TST JF2", 59, 12, "D", 200, 42, {{"ALI00013", 20, 10}});
  // as many as billed; fewer (the rest waits in transit on the invoice)
  invoice(c, "TST JF3", 59, 12, "D", 200, 42, {{"ALI00013", 20, 10}});
  receipt(c, "TST JN3", 12, "TST JF3", {{"ALI00013", 20, 10}});
  invoice(c, "TST JF4", 59, 12, "D", 200, 42, {{"ALI00013", 20, 10}});
  receipt(c, "TST JN4", 12, "TST JF4", {{"ALI00013", 15, 10}});
  // at 11 % and at 0 %
  invoice(c, "TST JF5", 59, 12, "D", 200, 22, {{"ALI00013", 20, 10}});
  receipt(c, "TST JN5", 12, "TST JF5", {{"ALI00013", 30, 10}});
  rate(c, "TST JN5", "TST JF5", 11);
  invoice(c, "TST JF6", 59, 12, "D", 200, 0, {{"ALI00013", 20, 10}});
  receipt(c, "TST JN6", 12, "TST JF6", {{"ALI00013", 30, 10}});
  rate(c, "TST JN6", "TST JF6", 0);
  // two on the day: 15 and 15 of 20, the second (by number) brings 10 beyond
  invoice(c, "TST JF12", 59, 12, "D", 200, 42, {{"ALI00013", 20, 10}});
  receipt(c, "TST JN12", 12, "TST JF12", {{"ALI00013", 15, 10}});
  receipt(c, "TST JN13", 12, "TST JF12", {{"ALI00013", 15, 10}});
  // edited after the first run: 30 billed and received, the invoice then bills 20; 20 billed and 30 received, the
  // receipt then brings 20; the invoice of 30 received on its day deleted (the receipt names one not typed)
  invoice(c, "TST JF9", 59, 12, "D", 300, 63, {{"ALI00013", 30, 10}});
  receipt(c, "TST JN9", 12, "TST JF9", {{"ALI00013", 30, 10}});
  invoice(c, "TST JF10", 59, 12, "D", 200, 42, {{"ALI00013", 20, 10}});
  receipt(c, "TST JN10", 12, "TST JF10", {{"ALI00013", 30, 10}});
  invoice(c, "TST JF11", 59, 12, "D", 200, 42, {{"ALI00013", 20, 10}});
  receipt(c, "TST JN11", 12, "TST JF11", {{"ALI00013", 30, 10}});
  // across two months: 10 received on 25 November, 20 invoiced on 8 December and 20 received that day (10 beyond)
  scalar(c, QStringLiteral("SELECT RedeschidePerioada('glo', NULL, '%1', 'Receptie inaintea facturii din noiembrie')").arg(day(10, 31)));
  receipt(c, "TST JN7", 25, "TST JF7", {{"ALI00013", 10, 10}}, 11);
  scalar(c, QStringLiteral("SELECT NrNote FROM Cumparari('%1', '%2', 0, '%2')").arg(day(11, 1), day(11, 30)));
  invoice(c, "TST JF7", 59, 8, "D", 200, 42, {{"ALI00013", 20, 10}});
  receipt(c, "TST JN8", 8, "TST JF7", {{"ALI00013", 20, 10}});
  run(c, "Cumparari", 1, 31, true);

  struct Case {
    const char* doc;
    const char* note;  // journal, storno || account, debit, credit
  };
  const auto check = [&](std::initializer_list<Case> cases) {
    for (const Case& k : cases) EXPECT_EQ(purchaseNote(c, k.doc).toStdString(), k.note) << k.doc;
  };
  check({
      {"TST JF1", "JC 0 || 371 200.00 0.00 | 4426 42.00 0.00 | 401.1 0.00 242.00"},
      // 10 x 10,00 beyond, 21 % of it
      {"TST JN1", "GI 0 || 371 100.00 0.00 | 4428 21.00 0.00 | 408 0.00 121.00"},
      {"TST JN2", "GI 0 || 371 100.00 0.00 | 4428 21.00 0.00 | 408 0.00 121.00"},
      {"TST JN3", ""},
      {"TST JN4", ""},
      {"TST JN5", "GI 0 || 371 100.00 0.00 | 4428 11.00 0.00 | 408 0.00 111.00"},
      {"TST JN6", "GI 0 || 371 100.00 0.00 | 408 0.00 100.00"},
      {"TST JN12", ""},
      {"TST JN13", "GI 0 || 371 100.00 0.00 | 4428 21.00 0.00 | 408 0.00 121.00"},
      {"TST JN9", ""},
      {"TST JN10", "GI 0 || 371 100.00 0.00 | 4428 21.00 0.00 | 408 0.00 121.00"},
      {"TST JN7", "GI 0 || 371 100.00 0.00 | 4428 21.00 0.00 | 408 0.00 121.00"},
      // the 10 of November cleared; its 100,00 off the expense the invoice's lines took
      {"TST JF7", "JC 0 || 408 121.00 0.00 | 4426 42.00 0.00 | 607 100.00 0.00 | 401.1 0.00 242.00 | 4428 0.00 21.00"},
      // 10 from the expense onto the stock, 10 beyond owed on 408
      {"TST JN8", "GI 0 || 371 200.00 0.00 | 4428 21.00 0.00 | 408 0.00 121.00 | 607 0.00 100.00"},
  });
  // 371 holds every piece received at 10,00: 30 + 30 + 20 + 15 + 30 + 30 + 15 + 15 + 30 + 30 + 30 + 10 + 20 = 305
  // pieces, 3.050,00, and 327 the 5 billed by TST JF4 still to come, 50,00; 408 owes the goods beyond: 121,00 x 6 +
  // 111,00 + 100,00 = 937,00 (the 121,00 of November cleared by TST JF7), 4428 their VAT 21,00 x 6 + 11,00 = 137,00; 607 nil
  const auto totals = [&] {
    return rows(c, "SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) FROM zContaLinii_I l "
                   "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' "
                   "AND h.NumarDocument LIKE 'TST J%' AND l.Cont IN ('327', '371', '408', '4428', '607') GROUP BY l.Cont ORDER BY l.Cont")
        .toStdString();
  };
  EXPECT_EQ(totals(), "327 50.00 | 371 3050.00 | 408 -937.00 | 4428 137.00 | 607 0.00");

  // the edits, booked by the run's way that adds only what is missing (T = 0), then made again whole (T = 1)
  c->Execute("UPDATE [Linii DocInt] SET Cantitatea = 20 WHERE Document = 'TST JF9'");
  c->Execute("UPDATE CapDocInt SET [Valoare Neta] = 200, [Valoare TVA] = 42 WHERE Document = 'TST JF9'");
  c->Execute("UPDATE [Linii Intrari] SET Cantitatea = 20 WHERE IdDocument = (SELECT IdDocument FROM [Cap INTRARI] WHERE Document = 'TST JN10')");
  c->Execute("DELETE FROM [Linii DocInt] WHERE Document = 'TST JF11'");
  c->Execute("DELETE FROM CapDocInt WHERE Document = 'TST JF11'");
  run(c, "Cumparari", 1, 31, false);
  check({{"TST JN9", "GI 0 || 371 100.00 0.00 | 4428 21.00 0.00 | 408 0.00 121.00"}});
  run(c, "Cumparari", 1, 31, true);
  check({{"TST JN9", "GI 0 || 371 100.00 0.00 | 4428 21.00 0.00 | 408 0.00 121.00"},
         {"TST JF9", "JC 0 || 371 200.00 0.00 | 4426 42.00 0.00 | 401.1 0.00 242.00"},
         {"TST JN10", ""},
         {"TST JN11", "GI 0 || 371 300.00 0.00 | 4428 63.00 0.00 | 408 0.00 363.00"}});
}

// A receipt's lines of one product take what its invoice left of the product in their order, each after the lines
// before it, so that the goods beyond the invoice are owed on 408 with their VAT on 4428 (OMFP 1802/2014, 408
// "Furnizori - facturi nesosite", 4428 "TVA neexigibila"; Fiscal Code art. 299 (1) a): the invoice deducts what it
// bills) and the transit is never credited beyond what the invoice put there: 5 + 5 received of 8 billed are 8
// billed and 2 beyond, on the invoice's day, after it, after a receipt before it, at every rate, a raw material, and
// across November and December. Goods ALI00013 (371 / 327) at 10,00, raw material MAT00006 (301 / 321) at 40,00,
// supplier F00004 (401.1).
TEST_F(TransferNotes, AReceiptsLinesOfOneProductTakeWhatTheirInvoiceLeftInTurn) {
  // on the invoice's day, the invoice saved first and the receipt saved first
  invoice(c, "TST KF1", 59, 12, "D", 80, 16.8, {{"ALI00013", 8, 10}});
  receipt(c, "TST KN1", 12, "TST KF1", {{"ALI00013", 5, 10}, {"ALI00013", 5, 10}});
  receipt(c, "TST KN2", 12, "TST KF2", {{"ALI00013", 5, 10}, {"ALI00013", 5, 10}});
  invoice(c, "TST KF2", 59, 12, "D", 80, 16.8, {{"ALI00013", 8, 10}});
  // at 11 % and at 0 %
  invoice(c, "TST KF3", 59, 12, "D", 80, 8.8, {{"ALI00013", 8, 10}});
  receipt(c, "TST KN3", 12, "TST KF3", {{"ALI00013", 5, 10}, {"ALI00013", 5, 10}});
  rate(c, "TST KN3", "TST KF3", 11);
  invoice(c, "TST KF4", 59, 12, "D", 80, 0, {{"ALI00013", 8, 10}});
  receipt(c, "TST KN4", 12, "TST KF4", {{"ALI00013", 5, 10}, {"ALI00013", 5, 10}});
  rate(c, "TST KN4", "TST KF4", 0);
  // after the invoice, its goods in transit; after a receipt of 5 before it; a raw material after its invoice
  invoice(c, "TST KF5", 59, 10, "D", 80, 16.8, {{"ALI00013", 8, 10}});
  receipt(c, "TST KN5", 12, "TST KF5", {{"ALI00013", 5, 10}, {"ALI00013", 5, 10}});
  receipt(c, "TST KN6", 9, "TST KF6", {{"ALI00013", 5, 10}});
  invoice(c, "TST KF6", 59, 10, "D", 80, 16.8, {{"ALI00013", 8, 10}});
  receipt(c, "TST KN7", 12, "TST KF6", {{"ALI00013", 5, 10}, {"ALI00013", 3, 10}});
  invoice(c, "TST KF8", 59, 10, "D", 120, 25.2, {{"MAT00006", 3, 40}});
  receipt(c, "TST KN8", 12, "TST KF8", {{"MAT00006", 2, 40}, {"MAT00006", 2, 40}});
  // across two months: 8 invoiced on 25 November, 5 + 5 received on 3 December
  scalar(c, QStringLiteral("SELECT RedeschidePerioada('glo', NULL, '%1', 'Factura din noiembrie')").arg(day(10, 31)));
  invoice(c, "TST KF9", 59, 25, "D", 80, 16.8, {{"ALI00013", 8, 10}}, 11);
  scalar(c, QStringLiteral("SELECT NrNote FROM Cumparari('%1', '%2', 0, '%2')").arg(day(11, 1), day(11, 30)));
  receipt(c, "TST KN9", 3, "TST KF9", {{"ALI00013", 5, 10}, {"ALI00013", 5, 10}});
  run(c, "Cumparari", 1, 31, true);

  struct Case {
    const char* doc;
    const char* note;  // journal, storno || account, debit, credit
  } cases[] = {
      {"TST KF1", "JC 0 || 371 80.00 0.00 | 4426 16.80 0.00 | 401.1 0.00 96.80"},
      // 5 and 3 billed, 2 x 10,00 beyond + 21 % 4,20
      {"TST KN1", "GI 0 || 371 20.00 0.00 | 4428 4.20 0.00 | 408 0.00 24.20"},
      {"TST KN2", "GI 0 || 371 20.00 0.00 | 4428 4.20 0.00 | 408 0.00 24.20"},
      // 11 % of 20,00; none at 0 %
      {"TST KN3", "GI 0 || 371 20.00 0.00 | 4428 2.20 0.00 | 408 0.00 22.20"},
      {"TST KN4", "GI 0 || 371 20.00 0.00 | 408 0.00 20.00"},
      {"TST KF5", "JC 0 || 327 80.00 0.00 | 4426 16.80 0.00 | 401.1 0.00 96.80"},
      // 8 end the transit, 2 beyond
      {"TST KN5", "GI 0 || 371 100.00 0.00 | 4428 4.20 0.00 | 327 0.00 80.00 | 408 0.00 24.20"},
      {"TST KN6", "GI 0 || 371 50.00 0.00 | 4428 10.50 0.00 | 408 0.00 60.50"},
      {"TST KF6", "JC 0 || 327 30.00 0.00 | 408 60.50 0.00 | 4426 16.80 0.00 | 401.1 0.00 96.80 | 4428 0.00 10.50"},
      // 3 end the transit of 30,00, the other 5 beyond: 50,00 + 10,50
      {"TST KN7", "GI 0 || 371 80.00 0.00 | 4428 10.50 0.00 | 327 0.00 30.00 | 408 0.00 60.50"},
      // 3 x 40,00 off 321, 1 x 40,00 + 8,40 beyond
      {"TST KN8", "GI 0 || 301 160.00 0.00 | 4428 8.40 0.00 | 321 0.00 120.00 | 408 0.00 48.40"},
      {"TST KN9", "GI 0 || 371 100.00 0.00 | 4428 4.20 0.00 | 327 0.00 80.00 | 408 0.00 24.20"},
  };
  for (const Case& k : cases) EXPECT_EQ(purchaseNote(c, k.doc).toStdString(), k.note) << k.doc;
  // the transit nil once the goods are in; 371 every piece received at 10,00 (10 x 6 + 5 + 8 = 73 pieces), 301 the 4
  // x 40,00; 408 the goods beyond, 24,20 x 4 + 22,20 + 20,00 + 60,50 (KN7) + 48,40, and KN6's 60,50 cleared by KF6
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) FROM zContaLinii_I l "
                    "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Procedura = 'Cumparari' "
                    "AND h.NumarDocument LIKE 'TST K%' AND l.Cont IN ('301', '321', '327', '371', '408', '4428') "
                    "GROUP BY l.Cont ORDER BY l.Cont")
                .toStdString(),
            "301 160.00 | 321 0.00 | 327 0.00 | 371 730.00 | 408 -247.90 | 4428 37.90");
}

// A lei receipt of an invoice in a currency books the rate difference of what it settles (OMFP 1802/2014, 665 / 765),
// the invoice's lei at its own rate less the lei the receipt brought for it, whether its allocation carries the rate
// (as the allocation list writes it) or another writer left it out. The export TST E1, 100 EUR at 4,9752 = 497,52
// lei, received as 500,00 lei: 2,48 gained, 4111.2 cleared of the export's 497,52.
TEST_F(TransferNotes, ALeiReceiptOfACurrencyInvoiceBooksItsRateDifferenceWithOrWithoutTheRate) {
  c->Execute("UPDATE CapIncasari SET Valoare = 500 WHERE Document = 'TST I2'");
  for (const QVariant& rate : {QVariant(5.0), QVariant(QMetaType(QMetaType::Double))}) {
    SCOPED_TRACE(rate.isNull() ? "no rate" : "at 5,00");
    c->Execute("UPDATE IncasariDefalcate SET CursF = ? WHERE NrDocumentIncasare = 'TST I2'", {rate});
    run(c, "IncasariNc", 22, 22, true);
    EXPECT_EQ(noteOf(c, "IncasariNc", "TST I2").section(" || ", 1).toStdString(),
              "5121.1 500.00 0.00 | 4111.2 2.48 0.00 | 4111.2 0.00 500.00 | 765 0.00 2.48");
  }
}

// A receipt note numbered as a purchase invoice of another supplier of the same day, entered after the invoice was
// booked, is a document of its own: the validation lists it without its note, a run of the documents without a note
// books it (goods received before their invoice: stock = 408 with the VAT not yet deductible on 4428, OMFP
// 1802/2014) and leaves the invoice's note as it was; a save of the receipt makes its own note older than it, not the
// invoice's; booked anew, each has one note. Invoice of F00004, a home supplier: 10 x 10 ALI00013 + VAT 21 % =
// 121.00 on 401.1, the goods in transit on 327 while no receipt of theirs is in the depot; receipt of F00002: 3 x 40 MAT00006
// (301) + VAT 21 % 25.20 = 145.20 on 408.
TEST_F(TransferNotes, AReceiptNumberedAsAnInvoiceHasItsOwnNote) {
  const QString number = QStringLiteral("TST 45/Ș");
  const QDateTime d = at(12, 22);
  c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
             "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, 59, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 'D', 100, 21, 0)",
             {number, d});
  c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
             "VALUES (?, 1, 'ALI00013', 10, 10, 0, 21, 0)",
             {number});
  run(c, "Cumparari", 22, 22, false);
  const QString invoiceNote = rows(c, "SELECT IdDocument FROM zConta_CapInregistrari WHERE NumarDocument = ?", {number});

  c->Execute("INSERT INTO [Cap INTRARI] ([Tip Document], Document, [Data Document], Furnizor, [Denumire Furnizor], "
             "[Data Intrare Gestiune], Depozit, Factura) VALUES ('F', ?, ?, 'F00002', 'SC DACIA SERV SRL', ?, 1, NULL)",
             {number, d, d});
  c->Execute("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea, [Pret Achizitie], TVA) "
             "VALUES ((SELECT IdDocument FROM [Cap INTRARI] WHERE Document = ?), 1, 'MAT00006', 3, 40, 21)",
             {number});
  const QString unbooked = QStringLiteral("SELECT Procedura, Document, Motiv FROM DocumenteNecontate(?, ?, NULL, '{docint}') "
                                          "WHERE Document = ?");
  EXPECT_EQ(rows(c, unbooked, {day(12, 22), day(12, 22), number}), "Cumparari TST 45/Ș fara nota");
  EXPECT_EQ(run(c, "Cumparari", 22, 22, false), 1);
  const QString notes = QStringLiteral(
      "SELECT h.Jurnal, h.Storno, h.ExplicatieDoc, l.Cont, l.Debit, l.Credit FROM zConta_CapInregistrari h "
      "JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE h.Procedura = 'Cumparari' AND h.NumarDocument = ? "
      "ORDER BY h.Jurnal, l.Crt");
  const QString both =
      "GI 0 SC DACIA SERV SRL*RO20736477 301 120.00 0.00 | GI 0 SC DACIA SERV SRL*RO20736477 4428 25.20 0.00 | "
      "GI 0 SC DACIA SERV SRL*RO20736477 408 0.00 145.20 | JC 0 SC MUREȘ IMPEX SRL*RO49491845 327 100.00 0.00 | "
      "JC 0 SC MUREȘ IMPEX SRL*RO49491845 4426 21.00 0.00 | JC 0 SC MUREȘ IMPEX SRL*RO49491845 401.1 0.00 121.00";
  EXPECT_EQ(rows(c, notes, {number}), both);
  EXPECT_EQ(rows(c, "SELECT IdDocument FROM zConta_CapInregistrari WHERE NumarDocument = ? AND Jurnal = 'JC'", {number}),
            invoiceNote);
  EXPECT_EQ(rows(c, unbooked, {day(12, 22), day(12, 22), number}), "");

  c->Execute("UPDATE [Linii Intrari] SET [Pret Achizitie] = 41 WHERE IdDocument = (SELECT IdDocument FROM [Cap INTRARI] "
             "WHERE Document = ?)",
             {number});
  EXPECT_EQ(rows(c, unbooked, {day(12, 22), day(12, 22), number}), "Cumparari TST 45/Ș nota mai veche decat documentul");
  c->Execute("UPDATE [Linii Intrari] SET [Pret Achizitie] = 40 WHERE IdDocument = (SELECT IdDocument FROM [Cap INTRARI] "
             "WHERE Document = ?)",
             {number});
  run(c, "Cumparari", 22, 22, true);
  EXPECT_EQ(rows(c, notes, {number}), both);
  EXPECT_EQ(rows(c, unbooked, {day(12, 22), day(12, 22), number}), "");

  // a note written when a receipt's note was keyed by its number takes the receipt's key on the upgrade, once: the
  // receipt is booked, nothing is booked twice
  c->Execute("UPDATE zConta_CapInregistrari SET Sursa = NumarDocument WHERE Procedura = 'Cumparari' AND NumarDocument = ?",
             {number});
  EXPECT_EQ(rows(c, unbooked, {day(12, 22), day(12, 22), number}), "Cumparari TST 45/Ș fara nota");
  EXPECT_EQ(scalar(c, "SELECT CheiReceptii()").toInt(), 1);
  EXPECT_EQ(scalar(c, "SELECT CheiReceptii()").toInt(), 0);
  EXPECT_EQ(rows(c, unbooked, {day(12, 22), day(12, 22), number}), "");
  EXPECT_EQ(run(c, "Cumparari", 22, 22, false), 0);
  EXPECT_EQ(rows(c, notes, {number}), both);
}

// A delivery note books its revenue on 418 "Clienti - facturi de intocmit" (OMFP 1802/2014) with its VAT due at the
// delivery on 4427 (Fiscal Code art. 281 (1), 282 (1)-(2); art. 319 (16) gives the invoice time, not the VAT); the
// invoice of delivery notes (11) moves their whole value to the client, 4111 = 418, and states their VAT as its own,
// taking the notes' off 4427, booking no revenue again; its return (12) is the same note, stornoed. Client C00003
// (4111.1): a note of 5 x 10 (VAT 21 %: 10.50) and one of 2 x 30 with 0.40 excise a piece (net 60 of which 0.80
// excise; the VAT its header stored, 12.43), invoiced together: 110 + 22.93 = 132.93. A supplier's likewise: its note on 408 "Furnizori -
// facturi nesosite" with the VAT on 4428, its invoice of delivery notes (61) 408 = 401 and 4426 = 4428.
TEST_F(TransferNotes, AnInvoiceOfDeliveryNotesMovesThemFrom418To4111) {
  auto sale = [&](const QString& doc, int ec, int d, double net, double tva, double excise) {
    c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
               "[Valoare TVA], Accize) VALUES (?, ?, ?, 'C00003', 'SC CARPAȚI MARKET SA „Sud”', 1, ?, ?, ?)",
               {doc, ec, at(12, d), net, tva, excise});
  };
  auto line = [&](const QString& doc, int crt, double q, double price, double excise) {
    c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
               "VALUES (?, ?, 'ALI00013', ?, ?, 0, 21, ?)",
               {doc, crt, q, price, excise});
  };
  sale("TST DA1", 5, 3, 50, 10.5, 0);
  line("TST DA1", 1, 5, 10, 0);
  sale("TST DA2", 5, 9, 60, 12.43, 0.8);
  line("TST DA2", 1, 2, 30, 0.4);
  sale("TST DF1", 11, 12, 110, 22.93, 0.8);
  line("TST DF1", 1, 5, 10, 0);
  line("TST DF1", 2, 2, 30, 0.4);
  sale("TST DF2", 12, 19, 50, 10.5, 0);
  line("TST DF2", 1, 5, 10, 0);
  c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES ('TST DF1', 'TST DA1'), ('TST DF1', 'TST DA2'), ('TST DF2', 'TST DF1')");
  // Two notes of 1 x 10.02, each with its own VAT rounded (2.1042 -> 2.10), and their invoice, whose VAT is its own:
  // 20.04 x 21 % = 4.2084 -> 4.21 (Fiscal Code art. 319 (20): the invoice states the VAT of each rate)
  for (const auto& [doc, ec, d, tva] : {std::tuple{"TST EA1", 5, 2, 2.10}, std::tuple{"TST EA2", 5, 5, 2.10},
                                        std::tuple{"TST EF1", 11, 14, 4.21}}) {
    sale(doc, ec, d, ec == 11 ? 20.04 : 10.02, tva, 0);
    line(doc, 1, ec == 11 ? 2 : 1, 10.02, 0);
  }
  c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES ('TST EF1', 'TST EA1'), ('TST EF1', 'TST EA2')");
  run(c, "Vanzari", 1, 31, true);
  // the supplier's note of 5 x 10 goods (VAT 10.50) and its invoice
  for (const auto& [doc, ec, d] : {std::tuple{"TST DS1", 55, 4}, std::tuple{"TST DS2", 61, 11}}) {
    c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
               "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, ?, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 'D', 50, 10.5, 0)",
               {doc, ec, at(12, d)});
    c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
               "VALUES (?, 1, 'ALI00013', 5, 10, 0, 21, 0)",
               {doc});
  }
  c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES ('TST DS2', 'TST DS1')");
  // the supplier's two notes of 1 x 10.02 (VAT 2.10 each) and its invoice of them (VAT 4.21, its own)
  for (const auto& [doc, ec, d, q, tva] : {std::tuple{"TST ES1", 55, 2, 1, 2.10}, std::tuple{"TST ES2", 55, 5, 1, 2.10},
                                           std::tuple{"TST ES3", 61, 14, 2, 4.21}}) {
    c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
               "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, ?, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 'D', ?, ?, 0)",
               {doc, ec, at(12, d), q * 10.02, tva});
    c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
               "VALUES (?, 1, 'ALI00013', ?, 10.02, 0, 21, 0)",
               {doc, q});
  }
  c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES ('TST ES3', 'TST ES1'), ('TST ES3', 'TST ES2')");
  run(c, "Cumparari", 1, 31, true);
  const QString supplier[][2] = {{"TST DS1", "GI 0 || 371 50.00 0.00 | 4428 10.50 0.00 | 408 0.00 60.50"},
                                 {"TST DS2", "JC 0 || 408 60.50 0.00 | 4426 10.50 0.00 | 401.1 0.00 60.50 | 4428 0.00 10.50"},
                                 // 408 and 4428 cleared by the notes' 24.24 and 4.20, the VAT deducted and owed the invoice's
                                 {"TST ES3", "JC 0 || 408 24.24 0.00 | 4426 4.21 0.00 | 401.1 0.00 24.25 | 4428 0.00 4.20"}};
  for (const auto& k : supplier)
    EXPECT_EQ(rows(c, "SELECT Jurnal, Storno FROM zConta_CapInregistrari WHERE Procedura = 'Cumparari' AND Sursa = ?", {k[0]}) +
                  " || " + noteOf(c, "Cumparari", k[0]).section(" || ", 1),
              k[1])
        << k[0].toStdString();
  struct Case {
    const char* doc;
    const char* note;  // journal, storno; lines: account, debit, credit
  } cases[] = {
      // a delivery note's VAT is due at the delivery (Fiscal Code art. 281 (1), 282 (1)-(2)): 4427 at the note
      {"TST DA1", "GV 0 || 418 60.50 0.00 | 4427 0.00 10.50 | 707 0.00 50.00"},
      // 418 72.43 = 446 0.80 + 4427 12.43 + 707 59.20
      {"TST DA2", "GV 0 || 418 72.43 0.00 | 4427 0.00 12.43 | 446 0.00 0.80 | 707 0.00 59.20"},
      // the invoice takes off 4427 the notes' VAT and puts its own there: nothing due twice
      {"TST DF1", "JV 0 || 4111.1 132.93 0.00 | 4427 22.93 0.00 | 418 0.00 132.93 | 4427 0.00 22.93"},
      {"TST DF2", "JV 1 || 4111.1 60.50 0.00 | 4427 10.50 0.00 | 418 0.00 60.50 | 4427 0.00 10.50"},
      // the client owes the invoice, 20.04 + 4.21; 418 gives back what the notes put there, 24.24, and 4427 the
      // notes' 4.20, the invoice's own 4.21 due in their place: the ban between is due at the invoice
      {"TST EF1", "JV 0 || 4111.1 24.25 0.00 | 4427 4.20 0.00 | 418 0.00 24.24 | 4427 0.00 4.21"},
  };
  for (const Case& k : cases) EXPECT_EQ(saleNote(c, k.doc), k.note) << k.doc;
  // the month's end (a storno note against its lines): the first note is on 418 again (60.50), the second invoiced;
  // the VAT due is the notes' own, 10.50 + 12.43 = 22.93, whether invoiced or not; the revenue is the notes', once
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) FROM zContaLinii_I l "
                    "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Sursa LIKE 'TST D%' "
                    "AND h.Procedura = 'Vanzari' GROUP BY l.Cont ORDER BY l.Cont"),
            "4111.1 72.43 | 418 60.50 | 4427 -22.93 | 446 -0.80 | 707 -109.20");
  // the supplier's note invoiced: nothing left on 408 nor 4428
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(l.Debit - l.Credit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h "
                    "ON h.IdDocument = l.Document WHERE h.Sursa LIKE 'TST DS%' AND l.Cont IN ('408', '4428') "
                    "GROUP BY l.Cont ORDER BY l.Cont"),
            "408 0.00 | 4428 0.00");
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(l.Debit - l.Credit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h "
                    "ON h.IdDocument = l.Document WHERE h.Sursa LIKE 'TST E%' AND l.Cont IN ('408', '418', '4428') "
                    "GROUP BY l.Cont ORDER BY l.Cont"),
            "408 0.00 | 418 0.00 | 4428 0.00");
}

// An invoice of delivery notes and returns at other rates may carry a positive net and a negative VAT: it is booked
// with each signed apart. Two notes of 1 x 150.05 at 11 % (16.5055 -> 16.51 each) and a return of 2 x 100.05 at
// 21 % (42.021 -> 42.02): 418 holds 2 x 166.56 - 242.12 = 91.00, 4428 33.02 - 42.02 = -9.00. Their invoice: net
// 300.10 - 200.10 = 100.00, its own VAT 300.10 x 11 % = 33.011 -> 33.01 less 42.02 = -9.01, total 90.99 (Fiscal Code
// art. 319 (20)); it clears 418 (91.00) and 4428 (-9.00) and the ban between is the partner's. A supplier's likewise
// (notes 55, return 56, invoice 61: 408 and 4428 cleared, 401 the invoice's 90.99, 4426 its -9.01).
TEST_F(TransferNotes, AnInvoiceOfNotesAndReturnsAtOtherRatesBooksItsNetAndVatSigned) {
  struct Doc {
    const char* doc;
    int sale, purchase, day;
    double net, tva;
    std::vector<std::tuple<double, double, int>> lines;  // quantity, price, VAT rate
  } docs[] = {
      {"A1", 5, 55, 2, 150.05, 16.51, {{1, 150.05, 11}}},
      {"A2", 5, 55, 5, 150.05, 16.51, {{1, 150.05, 11}}},
      {"R1", 6, 56, 8, 200.10, 42.02, {{2, 100.05, 21}}},
      {"F1", 11, 61, 14, 100.00, -9.01, {{2, 150.05, 11}, {-2, 100.05, 21}}},
  };
  for (const Doc& d : docs) {
    c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
               "[Valoare TVA], Accize) VALUES (?, ?, ?, 'C00003', 'SC CARPAȚI MARKET SA „Sud”', 1, ?, ?, 0)",
               {QStringLiteral("TST GV%1").arg(d.doc), d.sale, at(12, d.day), d.net, d.tva});
    c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, Transferat, "
               "[Valoare Neta], [Valoare TVA], Accize) VALUES (?, ?, ?, 'F00004', 'SC MUREȘ IMPEX SRL', 1, 'D', ?, ?, 0)",
               {QStringLiteral("TST GC%1").arg(d.doc), d.purchase, at(12, d.day), d.net, d.tva});
    int crt = 0;
    for (const auto& [q, price, rate] : d.lines) {
      ++crt;
      for (const char* table : {"Linii_IESIRI", "[Linii DocInt]"})
        c->Execute(QStringLiteral("INSERT INTO %1 (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
                                  "VALUES (?, ?, 'ALI00013', ?, ?, 0, ?, 0)")
                       .arg(table),
                   {QString(table[0] == 'L' ? "TST GV%1" : "TST GC%1").arg(d.doc), crt, q, price, rate});
    }
  }
  for (const char* k : {"GV", "GC"})
    c->Execute(QStringLiteral("INSERT INTO RelatedF (DocT, DocP) VALUES ('TST %1F1', 'TST %1A1'), ('TST %1F1', 'TST %1A2'), "
                              "('TST %1F1', 'TST %1R1')")
                   .arg(k));
  run(c, "Vanzari", 1, 31, true);
  run(c, "Cumparari", 1, 31, true);
  const QString cases[][3] = {
      {"Vanzari", "TST GVF1", "JV 0 || 4111.1 90.99 0.00 | 4427 -9.00 0.00 | 418 0.00 91.00 | 4427 0.00 -9.01"},
      {"Cumparari", "TST GCF1", "JC 0 || 408 91.00 0.00 | 4426 -9.01 0.00 | 401.1 0.00 90.99 | 4428 0.00 -9.00"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(rows(c, "SELECT Jurnal, Storno FROM zConta_CapInregistrari WHERE Procedura = ? AND Sursa = ?", {k[0], k[1]}) +
                  " || " + noteOf(c, k[0], k[1]).section(" || ", 1),
              k[2])
        << k[1].toStdString();
  // the notes' 418 (408) and 4428 are cleared, the partner owes (is owed) the invoice's 90.99
  EXPECT_EQ(rows(c, "SELECT l.Cont, sum(CASE WHEN h.Storno = 1 THEN -1 ELSE 1 END * (l.Debit - l.Credit)) FROM zContaLinii_I l "
                    "JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document WHERE h.Sursa LIKE 'TST G%' "
                    "AND l.Cont IN ('401.1', '408', '418', '4111.1', '4428') GROUP BY l.Cont ORDER BY l.Cont"),
            "401.1 -90.99 | 408 0.00 | 4111.1 90.99 | 418 0.00 | 4428 0.00");
}

// T = 1 books every document of the period anew (a document deleted since loses its note, none doubles); T = 0 keeps
// the notes and books only the documents without one; a run over one day leaves the other days' notes alone.
// An import from outside the Union pays its VAT at the customs with the duty (Fiscal Code art. 326 (1): 4426 = 446);
// only a deferment certificate, the day the VAT is deferred to (DinData) after the document's, charges it in reverse
// (art. 326 (4): 4426 = 4427). Each import: 10 x 100 lei of goods, duty 50, VAT 21 % x (1000 + 50) = 220.50. A
// service bought from a supplier of another member state (87), 1 x 1500 at 21 %, is charged in reverse (art. 307
// (2)): 315 on 4426 = 4427. An import's VAT comes after its lines on the debit, as after the duty and the supplier on
// the credit, so that the ledger pairs the lines with them and the VAT with the customs or 4427 whatever the lines'
// account (the service's 628 sorts after 4426).
TEST_F(TransferNotes, AnImportPaysItsVatAtTheCustomsUnlessDeferred) {
  const QString service = scalar(c, "SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'").toString();
  struct Case {
    const char* doc;
    int ec;
    QVariant deferredTo;
    const char* lines;
  } cases[] = {
      {"TST M1", 63, QVariant(QMetaType(QMetaType::QDateTime)), "371 1050.00 0.00 | 4426 220.50 0.00 | 446 0.00 50.00 | 401.2 0.00 1000.00 | 446 0.00 220.50"},
      {"TST M2", 63, at(12, 22), "371 1050.00 0.00 | 4426 220.50 0.00 | 446 0.00 50.00 | 401.2 0.00 1000.00 | 446 0.00 220.50"},
      {"TST M3", 63, at(12, 30), "371 1050.00 0.00 | 4426 220.50 0.00 | 446 0.00 50.00 | 401.2 0.00 1000.00 | 4427 0.00 220.50"},
      {"TST M4", 87, QVariant(QMetaType(QMetaType::QDateTime)), "628 1500.00 0.00 | 4426 315.00 0.00 | 401.2 0.00 1500.00 | 4427 0.00 315.00"},
  };
  for (const Case& k : cases) {
    const bool goods = k.ec == 63;
    c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], DinData, Furnizor, [Denumire Furnizor], [Tip Valuta], "
               "[Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe], Transferat) VALUES (?, ?, ?, ?, 'F00003', "
               "'INTER SUPPLY GMBH', 'EUR', 5, ?, ?, ?, 'F')",
               {k.doc, k.ec, at(12, 22), k.deferredTo, goods ? 1000 : 1500, goods ? 220.5 : 315, goods ? 50 : 0});
    c->Execute("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) "
               "VALUES (?, 1, ?, ?, ?, 0, 21, ?)",
               {k.doc, goods ? QStringLiteral("ALI00013") : service, goods ? 10 : 1, goods ? 100 : 1500, goods ? 50 : 0});
  }
  run(c, "Cumparari", 22, 22, true);
  for (const Case& k : cases) EXPECT_EQ(noteOf(c, "Cumparari", k.doc).section(" || ", 1).toStdString(), k.lines) << k.doc;
}

TEST_F(TransferNotes, RerunReplacesAndTZeroBooksOnlyWhatIsMissing) {
  // December of the year (the demo's documents of the year before, dated in its December, are no sales of it)
  const QString decSales = QStringLiteral(
      "SELECT (SELECT count(*) FROM Cap_IESIRI WHERE EC NOT IN (70, 71) AND MONTH([Data Documentului]) = 12 "
      "AND YEAR([Data Documentului]) = %1) + "
      "(SELECT count(*) FROM CapDocIntE WHERE EC IN (13, 77, 78) AND MONTH([Data Documentului]) = 12 "
      "AND YEAR([Data Documentului]) = %1)").arg(kYear);
  const QString notes = QStringLiteral(
      "SELECT count(*), count(DISTINCT Sursa) FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari' AND "
      "MONTH(DataDocument) = 12");
  const QString ids = QStringLiteral(
      "SELECT Sursa, IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari' AND MONTH(DataDocument) = 12 "
      "AND Sursa <> 'TST V8' ORDER BY Sursa");

  const int documents = scalar(c, decSales).toInt();
  EXPECT_EQ(run(c, "Vanzari", 1, 31, true), documents);
  EXPECT_EQ(rows(c, notes), QStringLiteral("%1 %1").arg(documents));
  // every note carries the run's moment (Generata), which a save is set against, not the moment it was written at
  EXPECT_EQ(scalar(c, "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari' AND MONTH(DataDocument) = 12 "
                      "AND (Generata IS NULL OR Generata <> MomentRulare())")
                .toInt(),
            0);
  const QString booked = rows(c, ids);

  EXPECT_EQ(run(c, "Vanzari", 1, 31, false), 0);
  c->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
             "[Valoare TVA]) VALUES ('TST V8', 9, ?, 'C00001', 'SC ALFA IMPEX SRL', 1, 20, 4.2)",
             {at(12, 28)});
  c->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, TVA) VALUES ('TST V8', 1, 'ALI00013', 2, 10, 21)");
  EXPECT_EQ(run(c, "Vanzari", 1, 31, false), 1);
  EXPECT_EQ(rows(c, ids), booked);  // the others kept as they were
  EXPECT_EQ(noteOf(c, "Vanzari", "TST V8"),
            "TST V8 JV 0 ROL 1.00 SC ALFA IMPEX SRL*RO26382790 || 4111.1 24.20 0.00 | 4427 0.00 4.20 | 707 0.00 20.00");

  // one day booked anew: only its notes are replaced
  const QString otherDays = QStringLiteral(
      "SELECT Sursa, IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari' AND MONTH(DataDocument) = 12 "
      "AND DAY(DataDocument) <> 22 ORDER BY Sursa");
  const QString kept = rows(c, otherDays);
  EXPECT_EQ(run(c, "Vanzari", 22, 22, true),
            scalar(c, "SELECT count(*) FROM Cap_IESIRI WHERE EC NOT IN (70, 71) AND CAST([Data Documentului] AS date) = ?",
                   {day(12, 22)})
                    .toInt() +
                scalar(c, "SELECT count(*) FROM CapDocIntE WHERE EC IN (13, 77, 78) AND CAST([Data Documentului] AS date) = ?",
                       {day(12, 22)})
                    .toInt());
  EXPECT_EQ(rows(c, otherDays), kept);

  // a document deleted since: the month booked anew has no note of it, and none twice
  c->Execute("DELETE FROM Linii_IESIRI WHERE Document = 'TST V7'");
  c->Execute("DELETE FROM Cap_IESIRI WHERE Document = 'TST V7'");
  EXPECT_EQ(run(c, "Vanzari", 1, 31, true), documents);
  EXPECT_EQ(rows(c, notes), QStringLiteral("%1 %1").arg(documents));
  EXPECT_EQ(scalar(c, "SELECT count(*) FROM zConta_CapInregistrari WHERE Sursa = 'TST V7'").toInt(), 0);
  EXPECT_EQ(scalar(c, "SELECT count(*) FROM zConta_CapInregistrari h WHERE Procedura = 'Vanzari' AND NOT EXISTS "
                      "(SELECT 1 FROM zContaLinii_I l WHERE l.Document = h.IdDocument)")
                .toInt(),
            0);
}

// A document removed by a writer other than the windows (plain SQL as the program's role here, as an import or a tool
// would) takes its note with it: until a run the validation names the note ("nota ... a unui document sters"), and
// a run that books only what is missing (T = 0) removes it, as one that books anew does, keeping every other note.
// The discharge books the transfers and consumption vouchers by month, naming none: a voucher removed after it stamps
// the month, and the validation names the discharge to run again. The December documents of the fixture, one of each
// kind that a note names, each removed alone; the receipt note is keyed by its id.
TEST_F(TransferNotes, ADocumentRemovedByAnyWriterTakesItsNoteWithIt) {
  receipt(c, "TST DR1", 22, QVariant(QMetaType(QMetaType::QString)), {{"MAT00006", 3, 40}});
  scalar(c, "SELECT set_config('role', 'catastif_app', 'true')");
  for (const char* proc : kProcedures) run(c, proc, 22, 22, true);
  const struct {
    const char* proc;
    const char* doc;      // as the note names it (Sursa)
    const char* remove;   // the statements that remove it, as plain SQL
    const char* family;   // of the validation's list
  } cases[] = {
      {"Vanzari", "TST V1", "DELETE FROM Linii_IESIRI WHERE Document = 'TST V1'; DELETE FROM Cap_IESIRI WHERE Document = 'TST V1'", "iesiri"},
      {"Vanzari", "TST E1", "DELETE FROM [Linii DocIntE] WHERE Document = 'TST E1'; DELETE FROM CapDocIntE WHERE Document = 'TST E1'", "export"},
      {"Cumparari", "TST A1", "DELETE FROM [Linii DocInt] WHERE Document = 'TST A1'; DELETE FROM CapDocInt WHERE Document = 'TST A1'", "docint"},
      {"Cumparari", "TST E2", "DELETE FROM [Linii DocIntE] WHERE Document = 'TST E2'; DELETE FROM CapDocIntE WHERE Document = 'TST E2'", "import"},
      {"Cumparari", "NIR:", "DELETE FROM [Linii Intrari] WHERE IdDocument = (SELECT IdDocument FROM [Cap INTRARI] WHERE Document = 'TST DR1'); "
                            "DELETE FROM [Cap INTRARI] WHERE Document = 'TST DR1'", "docint"},
      {"IncasariNc", "TST I1", "DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare = 'TST I1'; DELETE FROM CapIncasari WHERE Document = 'TST I1'", "incasari"},
      {"IncasariNc", "TST O1", "DELETE FROM CapApi WHERE Document = 'TST O1'", "alteincasari"},
      {"PlatiNc", "TST P1", "DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = 'TST P1'; DELETE FROM CapPlati WHERE Document = 'TST P1'", "plati"},
      {"PlatiNc", "TST O2", "DELETE FROM CapApi WHERE Document = 'TST O2'", "alteplati"},
      {"CorectiiNc", "TST C1", "DELETE FROM LiniiCorectii WHERE Document = 'TST C1'", "corectii"},
  };
  const QString notes = QStringLiteral("SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = ? AND MONTH(DataDocument) = 12");
  // a note whose key is spelt in another case than its document's still has it: keys compare ignoring case
  const QString spelt = QStringLiteral("UPDATE zConta_CapInregistrari SET Sursa = %1(Sursa) WHERE Procedura = 'Cumparari' AND Sursa = 'TST A1'");
  scalar(c, "SELECT set_config('role', 'none', 'true')");
  c->Execute(spelt.arg("lower"));
  EXPECT_EQ(rows(c, "SELECT Sursa FROM NoteFaraDocument(?, ?)", {day(12, 1), day(12, 31)}), "");
  c->Execute(spelt.arg("upper"));
  scalar(c, "SELECT set_config('role', 'catastif_app', 'true')");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.doc);
    const QString proc = QString::fromLatin1(k.proc);
    QString source = QString::fromLatin1(k.doc);
    if (source == "NIR:")
      source += scalar(c, "SELECT IdDocument FROM [Cap INTRARI] WHERE Document = 'TST DR1'").toString();
    const QString number = scalar(c, "SELECT NumarDocument FROM zConta_CapInregistrari WHERE Procedura = ? AND Sursa = ?",
                                  {proc, source}).toString();
    ASSERT_FALSE(number.isEmpty());
    const int before = scalar(c, notes, {proc}).toInt();
    for (const QString& statement : QString::fromLatin1(k.remove).split("; ")) c->Execute(statement);
    // a receipt's note named by its number (the receipt's), its key NIR:<id> no user knows
    EXPECT_EQ(rows(c, "SELECT Procedura, Document, Motiv FROM DocumenteNecontate(?, ?, NULL, ?) WHERE Motiv LIKE '%sters'",
                   {day(12, 1), day(12, 31), QStringLiteral("{%1}").arg(k.family)}).toStdString(),
              (source.startsWith("NIR:") ? QStringLiteral("%1 %2 nota unui document sters").arg(proc, number)
                                         : QStringLiteral("%1 %2 nota %3 a unui document sters").arg(proc, source, number))
                  .toStdString());
    EXPECT_EQ(run(c, proc, 1, 31, false), 0);
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = ? AND Sursa = ?", {proc, source}).toInt(), 0);
    EXPECT_EQ(scalar(c, notes, {proc}).toInt(), before - 1) << "the other notes stay";
    EXPECT_EQ(rows(c, "SELECT Sursa FROM NoteFaraDocument(?, ?)", {day(12, 1), day(12, 31)}), "");
  }
  // the vouchers the discharge books: one transfer and one consumption voucher of December removed
  scalar(c, "SELECT set_config('role', 'none', 'true')");
  c->Execute("SELECT RefaStatisticiDinCoada()");
  scalar(c, QStringLiteral("SELECT NrNote FROM Descarcare('%1', 12)").arg(day(12, 31)));
  scalar(c, "SELECT set_config('role', 'catastif_app', 'true')");
  const auto named = [&] {
    return rows(c, "SELECT Document FROM RulariNeactualizate(?, ?, 'glo') WHERE Procedura = 'Descarcare' ORDER BY Document",
                {day(12, 1), day(12, 31)});
  };
  ASSERT_EQ(named(), "");
  const struct {
    const char* header;
    const char* lines;
    const char* key;
  } vouchers[] = {{"CapBonConsum", "LiniiBonC", "IdBonConsum"}, {"CapTransF", "LiniiTransfer", "IdTransfer"}};
  QStringList keys;
  for (const auto& v : vouchers) {
    SCOPED_TRACE(v.header);
    const QVariant id = scalar(c, QStringLiteral("SELECT min(%1) FROM %2 WHERE MONTH(Data) = 12").arg(v.key, v.header));
    ASSERT_FALSE(id.isNull());
    c->Execute(QStringLiteral("DELETE FROM %1 WHERE Document = ?").arg(v.lines), {id});
    c->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(v.header, v.key), {id});
    keys << id.toString();
    keys.sort();
    EXPECT_EQ(named(), keys.join(" | "));
  }
}

// A run refuses, naming them, to replace validated notes or notes of a closed month, and refuses documents it cannot
// book (an account the chart lacks, a cash desk without its account, a header that disagrees with its lines, a
// correction type, a document kind or a product type without the account its rule needs); a refused run leaves the
// notes as they were.
TEST_F(TransferNotes, RefusalsNameWhatStopsTheRun) {
  ASSERT_EQ(run(c, "Vanzari", 22, 22, true), scalar(c, "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari' "
                                                       "AND CAST(DataDocument AS date) = ?",
                                                    {day(12, 22)})
                                                 .toInt());
  const QString snapshot = QStringLiteral(
      "SELECT Procedura, Sursa, IdDocument FROM zConta_CapInregistrari WHERE Procedura IS NOT NULL AND "
      "MONTH(DataDocument) = 12 AND Procedura IN ('Vanzari', 'IncasariNc', 'Cumparari') ORDER BY 1, 2");
  c->Execute("UPDATE zConta_CapInregistrari SET Validat = 1 WHERE Sursa = 'TST V1'");
  const QString before = rows(c, snapshot);
  QString e = error(c, "Vanzari", 1, 31, true);
  EXPECT_TRUE(e.contains("sunt validate sau inchise") &&
              e.contains("TST V1 din " + QDate(kYear, 12, 22).toString("dd/MM/yyyy")))
      << e.toStdString();
  EXPECT_EQ(rows(c, snapshot), before);
  EXPECT_EQ(run(c, "Vanzari", 1, 31, false), 0);  // T = 0 replaces nothing: it runs

  // November is validated: its notes stay
  e = error(c, "Vanzari", 1, 30, true, 11);
  EXPECT_TRUE(e.contains("sunt validate sau inchise")) << e.toStdString();

  // what cannot be booked, named (the day's notes open again, so that the sales are booked anew)
  c->Execute("UPDATE zConta_CapInregistrari SET Validat = 0 WHERE Sursa = 'TST V1'");
  struct Bad {
    const char* proc;
    const char* sql;
    const char* message;
  } bad[] = {
      {"IncasariNc",
       "INSERT INTO CapApi (Document, DocumentTert, DataDoc, Ec, Banca, ContOP, ContTva, Valoare, DinCareTVA, Tert) "
       "VALUES ('TST O9', 'X', '%1', 112, '11', '7599', '', 50, 0, 'Chiriaș')",
       "Contul 7599 nu exista in planul de conturi"},
      {"IncasariNc",
       "INSERT INTO CapIncasari (Document, DataDoc, EC, Tert, Banca, Valoare) VALUES ('TST I9', '%1', 112, 'C00003', '99', 10)",
       "Nu se poate stabili contul unor linii ale notelor (IncasariNc), documentele: TST I9"},
      // each line without an account says why: the desk or bank, the other receipt's operation
      {"IncasariNc",
       "INSERT INTO CapApi (Document, DocumentTert, DataDoc, Ec, Banca, ContOP, ContTva, Valoare, DinCareTVA, Tert) "
       "VALUES ('TST O10', 'X', '%1', 112, '11', '', '', 20, 0, 'Chiriaș')",
       "documentele: TST I9, TST O10. Cauza: casieria sau banca 99 nu are cont; operatia documentului TST O10 nu are cont"},
      {"Cumparari",
       "INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, Depozit, [Valoare Neta], [Valoare TVA]) "
       "VALUES ('TST A9', 59, '%1', 'F00004', 1, 99, 0)",
       "Notele Cumparari nu sunt echilibrate (debit diferit de credit) pentru documentele: TST A9"},
      // a correction type, a document kind or a product type without the account its rule needs
      {"CorectiiNc",
       "INSERT INTO TipCorectie (Descriere) VALUES ('Bonificație „fidelitate”'); INSERT INTO LiniiCorectii (Document, Data, "
       "[Cod Tert], Valoare, EC, TipCorectie) VALUES ('TST K10', '%1', 'C00003', 5, 201, (SELECT max(IdTipCorectie) FROM TipCorectie))",
       "tipul de corectie \"Bonificație „fidelitate”\" nu are contul pentru felul 201"},
      {"CorectiiNc", "INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], Valoare, EC) VALUES ('TST K11', '%1', 'C00003', 5, 201)",
       "corectia nu are tipul de corectie"},
      {"Vanzari", "DELETE FROM ConturiDocumente WHERE EC = 9 AND Rol = 'TVA'",
       "felul de document 9 nu are contul TVA in ConturiDocumente"},
      {"Vanzari",
       "INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, Depozit, [Valoare Neta], [Valoare TVA]) VALUES "
       "('TST V9', 72, '%1', 'C00001', 1, 50, 10.5); INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, "
       "Pret, TVA) VALUES ('TST V9', 1, 'MAT00006', 1, 50, 21)",
       "tipul de produs MATERII PRIME nu are contul \"Cont Venit\" cerut de felul de document 72"},
      // a receipt note is named by its number, though its note is keyed by the receipt itself
      {"Cumparari",
       "INSERT INTO [Cap INTRARI] ([Tip Document], Document, [Data Document], Furnizor, [Data Intrare Gestiune], Depozit) "
       "VALUES ('F', 'TST N9/Ș', '%1', 'F00004', '%1', 1); INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], "
       "Cantitatea, [Pret Achizitie], TVA) VALUES ((SELECT IdDocument FROM [Cap INTRARI] WHERE Document = 'TST N9/Ș'), 1, "
       "'TST FARA TIP', 2, 5, 21)",
       "Nu se poate stabili contul unor linii ale notelor (Cumparari), documentele: TST N9/Ș. Cauza: produsul TST FARA TIP nu "
       "are tip de produs"},
  };
  for (const Bad& b : bad) {
    QString sqls = QString::fromUtf8(b.sql);
    if (sqls.contains("%1")) sqls = sqls.arg(day(12, 23));
    for (const QString& sql : sqls.split("; ")) c->Execute(sql);
    const QString before = rows(c, snapshot);
    e = error(c, b.proc, 1, 31, true);
    EXPECT_TRUE(e.contains(QString::fromUtf8(b.message))) << b.proc << ": " << e.toStdString();
    EXPECT_EQ(rows(c, snapshot), before) << b.proc;
  }
}

// The demo's year: every document of the year has exactly one note of its procedure, and each month's notes carry
// what the documents' headers total. The documents of the year before, still open at its end, were booked in that
// year: they have none (the opening entry carries them, OpenItemsDemo).
TEST(TransferNotesDemo, EveryDocumentHasOneNoteAndTheMonthsAgree) {
  ado::Connection* c = demo();
  struct Kind {
    const char* proc;
    const char* documents;  // (document, month, amount the note's partner or money side carries)
    const char* side;       // that side in the notes
  } kinds[] = {
      {"Vanzari",
       "SELECT Document, MONTH([Data Documentului]) m, abs([Valoare Neta] + [Valoare TVA]) v FROM Cap_IESIRI "
       "WHERE EC NOT IN (70, 71) AND YEAR([Data Documentului]) = %1 UNION ALL SELECT Document, MONTH([Data Documentului]), "
       "[Valoare Neta] + [Valoare TVA] FROM CapDocIntE WHERE EC IN (13, 77, 78) AND YEAR([Data Documentului]) = %1",
       // a delivery note on 418, an invoice (one of delivery notes too) on the client's account
       "(l.Cont LIKE '4111%' OR l.Cont = '4118' OR (l.Cont = '418' AND h.Jurnal = 'GV'))"},
      {"Cumparari",
       "SELECT Document, MONTH([Data Documentului]) m, abs([Valoare Neta] + [Valoare TVA]) v FROM CapDocInt "
       "WHERE YEAR([Data Documentului]) = %1 UNION ALL SELECT Document, MONTH([Data Documentului]), [Valoare Neta] "
       "FROM CapDocIntE WHERE EC IN (63, 87, 88) AND YEAR([Data Documentului]) = %1",
       // a delivery note on 408, an invoice (one of delivery notes too) on the supplier's account
       "(l.Cont LIKE '401%' OR l.Cont = '404' OR (l.Cont = '408' AND h.Jurnal = 'GI'))"},
      {"IncasariNc",
       "SELECT Document, MONTH(DataDoc) m, round(Valoare, 2) v FROM CapIncasari WHERE EC BETWEEN 111 AND 115 "
       "UNION ALL SELECT Document, MONTH(DataDoc), Valoare FROM CapApi WHERE Ec >= 111",
       "l.Cont LIKE '5%' AND l.Cont NOT LIKE '58%'"},
      {"PlatiNc",
       "SELECT Document, MONTH(DataDoc) m, round(Valoare, 2) v FROM CapPlati WHERE EC BETWEEN 101 AND 105 "
       "UNION ALL SELECT Document, MONTH(DataDoc), Valoare FROM CapApi WHERE Ec < 111",
       "l.Cont LIKE '5%' AND l.Cont NOT LIKE '58%'"},
      {"CorectiiNc", "SELECT Document, MONTH(Data) m, Valoare v FROM LiniiCorectii", "l.Debit <> 0"},
  };
  for (const Kind& k : kinds) {
    const QString docs = QString::fromUtf8(k.documents).replace(QLatin1String("%1"), QString::number(kYear));
    // documents without a note, or with more than one
    EXPECT_EQ(rows(c, QStringLiteral("SELECT d.Document, (SELECT count(*) FROM zConta_CapInregistrari h WHERE h.Procedura = ? "
                                     "AND h.Sursa = d.Document) n FROM (%1) d WHERE (SELECT count(*) FROM "
                                     "zConta_CapInregistrari h WHERE h.Procedura = ? AND h.Sursa = d.Document) <> 1")
                          .arg(docs),
                   {k.proc, k.proc}),
              "")
        << k.proc;
    // notes without a document
    EXPECT_EQ(rows(c, QStringLiteral("SELECT h.Sursa FROM zConta_CapInregistrari h WHERE h.Procedura = ? AND h.Sursa NOT IN "
                                     "(SELECT Document FROM (%1) d)")
                          .arg(docs),
                   {k.proc}),
              "")
        << k.proc;
    // per month: the notes' partner or money side (either side, storno negated once more as the amounts are positive;
    // the cash carried to the bank through 581 counts on its cash side only) against the headers
    const QString byMonth = rows(
        c, QStringLiteral("SELECT d.m, d.v, coalesce(n.v, 0) FROM (SELECT m, sum(v) v FROM (%1) x GROUP BY m) d "
                          "LEFT JOIN (SELECT MONTH(h.DataDocument) m, sum(l.Debit + l.Credit) v FROM zConta_CapInregistrari h "
                          "JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE h.Procedura = ? AND %2 GROUP BY MONTH(h.DataDocument)) n "
                          "ON n.m = d.m WHERE round(d.v, 2) <> round(coalesce(n.v, 0), 2) ORDER BY d.m")
               .arg(docs, QString::fromUtf8(k.side)),
        {k.proc});
    EXPECT_EQ(byMonth, "") << k.proc;
    EXPECT_GT(scalar(c, "SELECT count(*) FROM zConta_CapInregistrari WHERE Procedura = ?", {k.proc}).toInt(), 0) << k.proc;
  }
  // an intra-Community acquisition charges its VAT in reverse: 4427 credited as 4426 is debited, by the document's VAT,
  // and the supplier is owed no Romanian VAT (Fiscal Code art. 307 (2), 326)
  EXPECT_EQ(rows(c, "SELECT d.Document FROM CapDocIntE d JOIN zConta_CapInregistrari h ON h.Procedura = 'Cumparari' AND "
                    "h.Sursa = d.Document JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE d.EC IN (87, 88) "
                    "GROUP BY d.Document, d.[Valoare TVA] HAVING sum(CASE WHEN l.Cont = '4427' THEN l.Credit ELSE 0 END) <> "
                    "d.[Valoare TVA] OR sum(CASE WHEN l.Cont = '4426' THEN l.Debit ELSE 0 END) <> d.[Valoare TVA]"),
            "");
  EXPECT_GT(scalar(c, "SELECT count(*) FROM CapDocIntE WHERE EC = 87").toInt(), 0);
  // only an exchange difference touches 665 / 765 (OMFP 1802/2014: they hold exchange differences alone)
  EXPECT_EQ(rows(c, "SELECT d.Document FROM LiniiCorectii d JOIN TipCorectie t ON t.IdTipCorectie = d.TipCorectie "
                    "JOIN zConta_CapInregistrari h ON h.Procedura = 'CorectiiNc' AND h.Sursa = d.Document "
                    "JOIN zContaLinii_I l ON l.Document = h.IdDocument WHERE t.Descriere <> 'Diferente de curs' "
                    "AND l.Cont IN ('665', '765')"),
            "");
  // every note balances
  EXPECT_EQ(rows(c, "SELECT h.Sursa FROM zConta_CapInregistrari h JOIN zContaLinii_I l ON l.Document = h.IdDocument "
                    "WHERE h.Procedura IN ('Vanzari', 'Cumparari', 'IncasariNc', 'PlatiNc', 'CorectiiNc') GROUP BY h.IdDocument, "
                    "h.Sursa HAVING sum(l.Debit) <> sum(l.Credit)"),
            "");
}

// Exports are exempt with the right of deduction (Fiscal Code art. 294 (1) a) and are declared on their own row of the
// VAT return, "Exporturi de bunuri", the supplies to a client identified for VAT in another member state on the row
// of intra-Community supplies (art. 294 (2) a)): with the default lists of accounts, each month's rows carry the net
// of the month's export documents in lei (their returns less) by their client, rounded to the leu, and no domestic
// sale (nor an export of the year before, declared in its own year). The demo's foreign clients are in Vienna.
TEST(TransferNotesDemo, TheReturnsRowOfExportsCarriesEveryExport) {
  ado::Connection* c = demo();
  c->BeginTrans();
  QStringList want, got;
  for (int m = 1; m <= 12; ++m) {
    c->Execute("DELETE FROM zConta_DecontTVA WHERE Luna = ?", {m});
    c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT ?, TipCont, Cont FROM zConta_DecontTVA WHERE Luna = 13", {m});
    auto documents = [&](bool intra) {
      return scalar(c, QStringLiteral("SELECT coalesce(sum(CASE WHEN EC = 78 THEN -1 ELSE 1 END * [Valoare Neta]), 0) FROM CapDocIntE "
                                      "WHERE EC IN (13, 77, 78) AND MONTH([Data Documentului]) = ? AND YEAR([Data Documentului]) = ? "
                                      "AND %1 (ClasaLivrare(Furnizor) = 'intracomunitara')").arg(intra ? "" : "NOT"),
                    {m, kYear})
          .toDouble();
    };
    want << QStringLiteral("%1: %2 %3").arg(m).arg(std::llround(documents(true))).arg(std::llround(documents(false)));
    const ado::RecordsetPtr r = c->Execute("SELECT coalesce(IntraCommunitySuppliesBase, 0), coalesce(ExportsBase, 0) FROM DecontTVA(?, ?)",
                                           {kYear, m});
    got << QStringLiteral("%1: %2 %3").arg(m).arg(r->fields()[0].Value().toLongLong()).arg(r->fields()[1].Value().toLongLong());
  }
  c->RollbackTrans();
  EXPECT_EQ(got.join(", "), want.join(", "));
  EXPECT_NE(want.join(", "), "1: 0 0, 2: 0 0, 3: 0 0, 4: 0 0, 5: 0 0, 6: 0 0, 7: 0 0, 8: 0 0, 9: 0 0, 10: 0 0, 11: 0 0, 12: 0 0");
}

// Two runs for one company while a sale is saved: the second run waits for the first to commit, then books just the
// sale the first did not see; every December sale ends with one note, none half made.
TEST(TransferNotesRuns, SecondRunWaitsAndBooksWhatTheFirstDidNotSee) {
  ado::Connection* a = demo();
  ado::Connection* b = testing_db::applicationConnection(QStringLiteral("demo_%1").arg(kYear));
  a->BeginTrans();
  const int first = run(a, "Vanzari", 1, 31, true);
  ASSERT_GT(first, 0);
  b->Execute("INSERT INTO Cap_IESIRI (Document, EC, [Data Documentului], Client, [Denumire Client], Depozit, [Valoare Neta], "
             "[Valoare TVA]) VALUES ('TST V9', 9, ?, 'C00001', 'SC ALFA IMPEX SRL', 1, 10, 2.1)",
             {at(12, 29)});
  b->Execute("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret, TVA) VALUES ('TST V9', 1, 'ALI00013', 1, 10, 21)");
  int second = -1;
  const testing_db::SecondRun r = testing_db::runWhileHeld(a, [&] { second = run(b, "Vanzari", 1, 31, false); });
  EXPECT_TRUE(r.waited) << "the second run did not wait for the first";
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(second, 1);
  EXPECT_EQ(noteOf(a, "Vanzari", "TST V9"),
            "TST V9 JV 0 ROL 1.00 SC ALFA IMPEX SRL*RO26382790 || 4111.1 12.10 0.00 | 4427 0.00 2.10 | 707 0.00 10.00");
  EXPECT_EQ(rows(a, "SELECT count(*) - count(DISTINCT Sursa) FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari' "
                    "AND MONTH(DataDocument) = 12"),
            "0");

  a->BeginTrans();  // the sale goes again, with its note
  a->Execute("DELETE FROM zContaLinii_I WHERE Document IN (SELECT IdDocument FROM zConta_CapInregistrari WHERE Sursa = 'TST V9')");
  a->Execute("DELETE FROM zConta_CapInregistrari WHERE Sursa = 'TST V9'");
  a->Execute("DELETE FROM Linii_IESIRI WHERE Document = 'TST V9'");
  a->Execute("DELETE FROM Cap_IESIRI WHERE Document = 'TST V9'");
  a->CommitTrans();
}

// A run whose session is killed before it commits leaves the notes as they were and the company's lock free.
TEST(TransferNotesRuns, KilledRunLeavesTheNotesAsTheyWere) {
  ado::Connection* a = demo();
  const QString notes = QStringLiteral(
      "SELECT Sursa, IdDocument FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari' AND MONTH(DataDocument) = 12 "
      "ORDER BY Sursa");
  const QString before = rows(a, notes);
  auto killed = std::make_unique<ado::Connection>();
  killed->Open(testing_db::applicationConnectionString());
  killed->SetCompany(QStringLiteral("demo_%1").arg(kYear));
  const int pid = scalar(killed.get(), "SELECT pg_backend_pid()").toInt();
  killed->BeginTrans();
  ASSERT_GT(run(killed.get(), "Vanzari", 1, 31, true), 0);
  EXPECT_TRUE(scalar(a, "SELECT pg_terminate_backend(?)", {pid}).toBool());
  killed.reset();  // its connection is gone
  EXPECT_EQ(rows(a, notes), before);
  a->BeginTrans();
  EXPECT_EQ(run(a, "Vanzari", 1, 31, false), 0);  // the lock is free and nothing is missing
  a->RollbackTrans();
}
