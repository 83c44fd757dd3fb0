// The VAT journals' columns on a small month that holds every kind of supply and purchase (the invoices with VAT on
// collection it settles issued the month before, on the system): each document's base and VAT stand in the column of
// their rate or of their kind, worked by hand from the documents (Fiscal Code art. 321 and the journals' model of its
// methodological norms; docs/rules/vat.md, "The VAT journals").
#include "platform/ado/ado.h"
#include "reports/taxbooks/journal.h"
#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QMap>
#include <gtest/gtest.h>

using namespace taxbooks;

namespace {

const int kColumnsYear = 2026;
QDateTime may(int day) { return QDateTime(QDate(kColumnsYear, 5, day), QTime(10, 0)); }
QDateTime april(int day) { return QDateTime(QDate(kColumnsYear, 4, day), QTime(10, 0)); }

ado::Connection* company() {
  static ado::Connection* c = [] {
    dbtool::Tool tool(testing_db::connectionString());
    const int id = tool.createCompany("Coloane", kColumnsYear, "SC COLOANELE JURNALELOR ȘI ÎNREGISTRĂRILOR SRL");
    ado::Connection* c = testing_db::connection(dbtool::companySchema("Coloane", kColumnsYear));
    // On VAT on collection in April alone (from 1 to 30 April), when it issues and receives its invoices with VAT on
    // collection: only a company on the system issues a 74 and defers its purchases' VAT (Fiscal Code art. 282 (3)-(5),
    // 297 (2)); settled in May.
    c->Execute("UPDATE AdmVarnel.dbo.Societati SET PlatitorTva = 1, TvaLaIncasare = 1, TvaLaIncasareDeLa = ?, "
               "TvaLaIncasarePanaLa = ? WHERE Id = ?",
               {april(1), april(30), id});
    using testing_db::insertRows;
    insertRows(c, "TVA", {"TVA", "DenumireTVA", "Cont TVA deductibil", "Cont TVA colectat"},
               {{21, "Cota standard 21%", "4426", "4427"}, {11, "Cota redusa 11%", "4426", "4427"},
                {9, "Cota redusa 9%", "4426", "4427"}, {19, "Cota standard 19% (pana la 31.07.2025)", "4426", "4427"},
                {5, "Cota redusa 5% (pana la 31.07.2025)", "4426", "4427"}, {0, "Scutit cu drept de deducere", "4426", "4427"}});
    insertRows(c, "[Categorie Client]", {"Categorie Client", "Cont"}, {{"Interni", "4111"}, {"Externi", "4111"}});
    // The Norwegian client is abroad by the country its record names, whatever its county.
    insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Categorie Client", "Cod Fiscal", "Judet", "Tara"},
               {{"C1", "Țesătoria Bârlădeanu SRL", "Interni", "RO87654321", "Vaslui", QVariant()},
                {"AT", "Wiener Stoffe GmbH", "Externi", "ATU12345678", "Strainatate", QVariant()},
                {"CH", "Zürcher Tuch AG", "Externi", "CHE-123.456.789", "Strainatate", QVariant()},
                {"NO", "Bergen Tekstil AS", "Externi", "", "Vestland", "Norvegia"}});
    // S1 is a service (its type of fel 5): supplied where the client is established
    insertRows(c, "TipuriProduse", {"Tip Produs", "Fel", "Cont Venit"}, {{"SERVICII", 5, "704"}});
    insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Tip Produs", "Unitate De Vanzare"}, {{"S1", "Consultanță", "SERVICII", "buc"}});
    insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Cont"}, {{"Interni", "401"}});
    insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Categorie Furnizor", "Cod Fiscal"},
               {{"F1", "Morăritul Buzău SA", "Interni", "RO11111111"}, {"HU", "Szeged Malom Kft", "Interni", "HU10850267"}});
    // Sales: 21 % and 11 % on one invoice, 9 %, a storno at 19 % of a supply of 2025, no VAT to a client at home
    // (exempt with deduction), to one whose entry credits an account listed as exempt without deduction, a
    // service to the Austrian client; an invoice with VAT on collection of April.
    insertRows(c, "Cap_IESIRI",
               {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Valoare Neta", "Valoare TVA", "Accize", "Validat"},
               {{"FVM", 9, may(4), "C1", "Țesătoria Bârlădeanu SRL", 300, 53, 0, 1},
                {"FV9", 9, may(5), "C1", "Țesătoria Bârlădeanu SRL", 500, 45, 0, 1},
                {"FVS", 10, may(6), "C1", "Țesătoria Bârlădeanu SRL", 100, 19, 0, 1},
                {"FVD", 9, may(7), "C1", "Țesătoria Bârlădeanu SRL", 400, 0, 0, 1},
                {"FVF", 9, may(7), "C1", "Țesătoria Bârlădeanu SRL", 250, 0, 0, 1},
                {"FVL", 9, may(8), "AT", "Wiener Stoffe GmbH", 700, 0, 0, 1},
                {"FVN", 9, may(8), "NO", "Bergen Tekstil AS", 600, 0, 0, 1},
                {"FVI", 74, april(28), "C1", "Țesătoria Bârlădeanu SRL", 1000, 210, 0, 1}});
    insertRows(c, "Linii_IESIRI", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "TVA"},
               {{"FVM", 1, "P1", 2, 100, 21}, {"FVM", 2, "P2", 1, 100, 11}, {"FV9", 1, "P3", 1, 500, 9},
                {"FVS", 1, "P1", 1, 100, 19}, {"FVD", 1, "P4", 1, 400, 0}, {"FVF", 1, "P5", 1, 250, 0},
                {"FVL", 1, "S1", 1, 700, 0}, {"FVN", 1, "S1", 1, 600, 0}, {"FVI", 1, "P1", 10, 100, 21}});
    insertRows(c, "CapIncasari", {"Document", "DataDoc", "EC", "Tert", "Valoare", "Validat"}, {{"INC1", may(20), 111, "C1", 605, 1}});
    insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma"}, {{"INC1", "C1", "FVI", 605}});
    // The supply exempt without deduction credits 706.3, which the return lists as such (VFD).
    insertRows(c, "zConta_DecontTVA", {"Luna", "TipCont", "Cont"}, {{13, "VFD", "706.3"}});
    insertRows(c, "zConta_CapInregistrari",
               {"IdDocument", "NumarDocument", "DataDocument", "Jurnal", "ExplicatieDoc", "Storno", "Validat", "Procedura", "Sursa"},
               {{1, "FVF", may(7), "JV", "Țesătoria Bârlădeanu SRL*RO87654321", 0, 1, "Vanzari", "FVF"}});
    insertRows(c, "zConta_CapInregistrari", {"IdDocument", "NumarDocument", "DataDocument", "Jurnal", "ExplicatieDoc", "Storno", "Validat"},
               {{2, "NC 5", may(15), "JV", "SC ALFA ȘTIINȚĂ SRL*RO123", 0, 1}});
    // Notes that take VAT off 4426: the half of FFA's (the car's) not deductible, 635 = 4426 52.50, typed by hand;
    // the discharge's 635 = 4426 19.00 for goods missing; and the month's settlement 4427 = 4426, no expense.
    insertRows(c, "zConta_CapInregistrari",
               {"IdDocument", "NumarDocument", "DataDocument", "Jurnal", "ExplicatieDoc", "Storno", "Validat", "Procedura"},
               {{3, "NC 7", may(19), "OD", "TVA nedeductibila 50% autoturism", 0, 1, QVariant()},
                {4, "DESC 5", may(31), "OD", "Ajustare TVA dedusa lipsuri nejustificate", 0, 1, "Descarcare"},
                {5, "TVA 5", may(31), "OD", "Regularizare TVA", 0, 1, "IncTva"}});
    insertRows(c, "zContaLinii_I", {"Document", "Crt", "Cont", "Debit", "Credit"},
               {{1, 1, "4111", 250, 0}, {1, 2, "706.3", 0, 250}, {2, 1, "4111", 111, 0}, {2, 2, "707", 0, 100}, {2, 3, "4427", 0, 11},
                {3, 1, "635", 52.5, 0}, {3, 2, "4426", 0, 52.5}, {4, 1, "635", 19, 0}, {4, 2, "4426", 0, 19},
                {5, 1, "4427", 100, 0}, {5, 2, "4426", 0, 100}});
    // Foreign trade: an intra-Community supply (the Austrian client), an export (the Swiss one), a service billed on
    // an export document to each, an intra-Community acquisition and an import whose VAT is paid at the customs, at 21 %.
    insertRows(c, "CapDocIntE",
               {"Document", "EC", "Data Documentului", "DinData", "NrEx", "Furnizor", "Tip Valuta", "Valoare Neta",
                "Valoare TVA", "Valoare Taxe", "Validat", "Transferat"},
               {{"EXU", 13, may(12), may(12), 0, "AT", "EUR", 5000, 0, 0, 1, "F"},
                {"EXE", 13, may(13), may(13), 0, "CH", "CHF", 3000, 0, 0, 1, "F"},
                {"EXS", 13, may(13), may(13), 0, "AT", "EUR", 800, 0, 0, 1, "F"},
                {"EXN", 13, may(13), may(13), 0, "CH", "CHF", 400, 0, 0, 1, "F"},
                {"ACH", 87, may(14), may(14), 0, "HU", "EUR", 2000, 420, 0, 1, "F"},
                {"IMV", 63, may(18), may(18), 0, "F1", "USD", 900, 210, 100, 1, "F"}});
    insertRows(c, "[Linii DocIntE]", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "TVA", "ValoareTaxe"},
               {{"EXU", 1, "P1", 1, 5000, 0, 0}, {"EXE", 1, "P1", 1, 3000, 0, 0}, {"EXS", 1, "S1", 1, 800, 0, 0},
                {"EXN", 1, "S1", 2, 200, 0, 0}, {"ACH", 1, "P1", 1, 2000, 21, 0},
                {"IMV", 1, "P1", 1, 900, 21, 100}});
    // Purchases: 21 % and 11 % on one invoice, a return at 19 % of a purchase of 2025, an exempt purchase, an
    // invoice with VAT on payment of April, paid in part in May.
    insertRows(c, "CapDocInt", {"Document", "EC", "Data Documentului", "Furnizor", "Valoare Neta", "Valoare TVA", "Accize", "Validat"},
               {{"FFM", 59, may(4), "F1", 300, 53, 0, 1},
                {"FFA", 59, may(19), "F1", 500, 105, 0, 1},
                {"FFS", 60, may(6), "F1", 100, 19, 0, 1},
                {"FFX", 59, may(7), "F1", 80, 0, 0, 1},
                {"FFP", 84, april(29), "F1", 500, 105, 0, 1}});
    insertRows(c, "[Linii DocInt]", {"Document", "Crt", "Cod Produs", "Cantitatea", "Pret", "TVA"},
               {{"FFM", 1, "P1", 2, 100, 21}, {"FFM", 2, "P2", 1, 100, 11}, {"FFS", 1, "P1", 1, 100, 19},
                {"FFX", 1, "P4", 1, 80, 0}, {"FFP", 1, "P1", 5, 100, 21}, {"FFA", 1, "P6", 1, 500, 21}});
    insertRows(c, "CapPlati", {"Document", "DataDoc", "EC", "Tert", "Valoare", "Validat"}, {{"PL1", may(22), 101, "F1", 242, 1}});
    insertRows(c, "PlatiDefalcate", {"NrDocumentPlata", "Furnizor", "NrDocumentPlatit", "Suma"}, {{"PL1", "F1", "FFP", 242}});
    // Later discounts allocated to no invoice, each at the rate it names: one granted (201) and one withdrawn (200)
    // to the client, one received (202) from the supplier.
    insertRows(c, "TipCorectie", {"IdTipCorectie", "Descriere", "Cont Debit Client", "Cont Credit Client", "Cont Debit Furnizor",
                                  "Cont Credit Furnizor"},
               {{1, "Discount ulterior", "709", "709", "609", "609"}});
    insertRows(c, "LiniiCorectii", {"Document", "Data", "Cod Tert", "Valoare", "EC", "TipCorectie", "Validat", "CotaTVA"},
               {{"COR1", may(25), "C1", 121, 201, 1, 1, 21}, {"COR2", may(26), "C1", 111, 200, 1, 1, 11},
                {"COR3", may(27), "F1", 121, 202, 1, 1, 21}});
    return c;
  }();
  return c;
}

// Every row of May (or of the period given) as "number column=amount ..." with the columns that are not 0, in the
// order of columns().
QStringList rows(Journal j, QDate from = QDate(kColumnsYear, 5, 1), QDate to = QDate(kColumnsYear, 5, 31)) {
  const frame::Statement st = composeJournal({j, from, to, 0, 0, {}, false, {}});
  ado::RecordsetPtr rs = company()->Execute(st.text, st.params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    QString line = rs->fields().Item("Numar").Value().toString().trimmed();
    for (const QString& c : columns()) {
      const double v = rs->fields().Item(c).Value().toDouble();
      if (std::abs(v) >= 0.005) line += QStringLiteral(" %1=%2").arg(c, QString::number(v, 'f', 2));
    }
    out << line;
  }
  out.sort();
  return out;
}

}  // namespace

TEST(VatJournalColumns, EachDocumentStandsInTheColumnsOfItsRatesAndOfItsKind) {
  const QStringList sales = {
      // ACH: the intra-Community acquisition's VAT charged in reverse (art. 307 (2), 326): rd. 5 of the return.
      "ACH BazaInversa=2000.00 TVAInversa=420.00",
      // EXE: to a Swiss client, an export (art. 294 (1) a)): rd. 14.
      "EXE Exporturi=3000.00",
      // EXU: to a client identified for VAT in Austria, an intra-Community supply (art. 294 (2) a)): rd. 1.
      "EXU Intracomunitare=5000.00",
      // EXS, EXN: a service on an export document, to the Austrian and to the Swiss client: supplied where the client
      // is (art. 278 (2)), rd. 3 as the return puts their 704.2, not an intra-Community supply nor an export of goods.
      "EXS InAfara=800.00", "EXN InAfara=400.00",
      // FV9: 500 at 9 % = 45: rd. 11.
      "FV9 Baza9=500.00 TVA9=45.00",
      // FVD: no VAT, a client at home, no account of the exempt without deduction: exempt with deduction, rd. 14.
      "FVD ScutiteCu=400.00",
      // FVF: no VAT, its entry credits 706.3 (VFD): exempt without deduction, rd. 15.
      "FVF ScutiteFara=250.00",
      // FVL: no VAT, a service to the Austrian client: its place of supply is abroad (art. 278 (2)), rd. 3.
      "FVL InAfara=700.00",
      // FVN: the same to the Norwegian client, abroad by its country (no code, a county of its own).
      "FVN InAfara=600.00",
      // FVM: 2 x 100 at 21 % (42) and 100 at 11 % (11) = 300 + 53: the base by each rate's VAT over its rate,
      // 300 x (42/21) / (42/21 + 11/11) = 200 and 100; the VAT by each rate's VAT, 42 and 11.
      "FVM Baza21=200.00 TVA21=42.00 Baza11=100.00 TVA11=11.00",
      // FVS: the storno of 100 at 19 % (a supply of 2025), negative, in the column of the other rates.
      "FVS BazaAlte=-100.00 TVAAlte=-19.00",
      // FVI (of April), its collection INC1: 605 of its 1210, VAT 605 x 210 / 1210 = 105, base 605 x 1000 / 1210 = 500,
      // due now (a regularisation of the month).
      "FVI BazaRegularizari=500.00 TVARegularizari=105.00",
      // NC 5: a note of 100 + 11, no lines of its own: at the rate nearest 11 / 100, 11 %.
      "NC 5 Baza11=100.00 TVA11=11.00",
      // COR1: a discount of 121 on no invoice, at 21 %: VAT 121 x 21 / 121 = 21 taken back, base 100 (art. 287 c)).
      "COR1 BazaRegularizari=-100.00 TVARegularizari=-21.00",
      // COR2: a discount of 111 withdrawn, at 11 %: VAT 111 x 11 / 111 = 11 charged again, base 100.
      "COR2 BazaRegularizari=100.00 TVARegularizari=11.00"};
  QStringList want = sales;
  want.sort();
  EXPECT_EQ(rows(Journal::Sales).join("\n").toStdString(), want.join("\n").toStdString());

  const QStringList purchases = {
      // ACH: the acquisition's VAT deducted as it is charged (rd. 20).
      "ACH BazaInversa=2000.00 TVAInversa=420.00",
      // FFM: as FVM, 200 + 42 at 21 % (rd. 24) and 100 + 11 at 11 % (rd. 25).
      "FFM Baza21=200.00 TVA21=42.00 Baza11=100.00 TVA11=11.00",
      // FFA: the car's repairs, 500 + 105 at 21 %, stays whole (rd. 24) ...
      "FFA Baza21=500.00 TVA21=105.00",
      // ... and NC 7 takes its half not deductible off the deducted VAT (art. 298 (1)), base none (rd. 33), as
      // DESC 5 the VAT of goods missing without justification (art. 304 (1) c), rd. 34); TVA 5 is no
      // regularisation: it settles 4426 against 4427.
      "NC 7 TVARegularizari=-52.50",
      "DESC 5 TVARegularizari=-19.00",
      // FFS: a return of 100 at 19 %, negative, the other rates.
      "FFS BazaAlte=-100.00 TVAAlte=-19.00",
      // FFX: no VAT: an exempt purchase (rd. 29).
      "FFX AchizitiiScutite=80.00",
      // IMV: customs VAT at 21 % on 900 + 100 of duty = 1000: a purchase at 21 % (rd. 24).
      "IMV Baza21=1000.00 TVA21=210.00",
      // FFP (of April), its payment PL1: 242 of 605: VAT 242 x 105 / 605 = 42, base 200, deductible now (rd. 33).
      "FFP BazaRegularizari=200.00 TVARegularizari=42.00",
      // COR3: a discount of 121 received on no invoice, at 21 %: the deducted VAT lowered by 21 (art. 304 (1) a)).
      "COR3 BazaRegularizari=-100.00 TVARegularizari=-21.00"};
  want = purchases;
  want.sort();
  EXPECT_EQ(rows(Journal::Purchases).join("\n").toStdString(), want.join("\n").toStdString());

  // April, on the system: FVI, 1000 + 210 with VAT on collection, not yet due (art. 282 (3)); FFP, 500 + 105 with
  // VAT on payment, not yet deductible (art. 297 (2)).
  const QDate april1(kColumnsYear, 4, 1), april30(kColumnsYear, 4, 30);
  EXPECT_EQ(rows(Journal::Sales, april1, april30), QStringList{"FVI BazaNeexigibil=1000.00 TVANeexigibil=210.00"});
  EXPECT_EQ(rows(Journal::Purchases, april1, april30), QStringList{"FFP BazaNeexigibil=500.00 TVANeexigibil=105.00"});
}

// A purchase typed as one accounting note, its VAT deductible only in part, the rest on 635 (Fiscal Code art. 297
// (4); art. 298 (1) a): 50 % for a road vehicle not used only for the business), is read as the invoice booked
// whole and its note 635 = 4426 are: the purchase at the whole VAT of its rate (rd. 24 / 25), the part not deductible
// taken off again among the regularisations (rd. 33); the purchase journal lists it in the same columns. Each case a
// note of F1 on the 10th (of July, August for the quarter's second), in a transaction taken back:
//   21 % half, JC by SQL   611 1000 + 4426 105 + 635 105 = 401 1210: 105 + 105 = 210 = 21 % x 1000
//   11 % half, OD as the notes' window writes it   611 400 + 4426 22 + 635 22 = 401 444: 44 = 11 % x 400
//   21 %, 70 % deductible  611 1000 + 4426 147 + 635 63 = 401 1210: rd. 33 -63
//   goods, 50 %            371 1000 + 4426 105 + 635 105 = 401 1210
//   only 4426 (OD)         611 1000 + 4426 210 = 401 1210: deductible whole, nothing on rd. 33
//   the storno of the first  the same note in red: every figure negative
//   the quarter (a company on the quarter, July to September)  the 21 % half in July and the 11 % half in August
TEST(VatJournalColumns, APurchaseTypedAsOneNoteIsWhereTheReturnDeclaresIt) {
  using Lines = QList<std::tuple<QString, double, double>>;
  const Lines half21 = {{"611", 1000, 0}, {"4426", 105, 0}, {"635", 105, 0}, {"401", 0, 1210}};
  const Lines half11 = {{"611", 400, 0}, {"4426", 22, 0}, {"635", 22, 0}, {"401", 0, 444}};
  const struct Note {
    const char* journal;
    int month;
    int storno;
    Lines lines;
  } n21{"JC", 7, 0, half21}, n11{"OD", 7, 0, half11};
  const struct {
    const char* what;
    QList<Note> notes;
    int months;      // 1 July, 3 the third quarter
    const char* rows;     // the return's rd. 24, 25, 33: number|rate|base|VAT
    const char* journal;  // the purchase journal's columns, added over the period
  } cases[] = {
      {"21 % half, JC by SQL", {n21}, 1, "24|21|1000|210 33||0|-105", "Baza21=1000.00 TVA21=210.00 TVARegularizari=-105.00"},
      {"11 % half, OD", {n11}, 1, "25|11|400|44 33||0|-22", "Baza11=400.00 TVA11=44.00 TVARegularizari=-22.00"},
      {"21 %, 70 % deductible", {{"OD", 7, 0, {{"611", 1000, 0}, {"4426", 147, 0}, {"635", 63, 0}, {"401", 0, 1210}}}}, 1,
       "24|21|1000|210 33||0|-63", "Baza21=1000.00 TVA21=210.00 TVARegularizari=-63.00"},
      {"goods, 50 %", {{"OD", 7, 0, {{"371", 1000, 0}, {"4426", 105, 0}, {"635", 105, 0}, {"401", 0, 1210}}}}, 1,
       "24|21|1000|210 33||0|-105", "Baza21=1000.00 TVA21=210.00 TVARegularizari=-105.00"},
      {"only 4426, OD", {{"OD", 7, 0, {{"611", 1000, 0}, {"4426", 210, 0}, {"401", 0, 1210}}}}, 1,
       "24|21|1000|210 33||0|0", "Baza21=1000.00 TVA21=210.00"},
      // a 635 beside the whole VAT is another tax, not VAT: the base the VAT's, 1000, not 1240 - 210 = 1030
      {"635 not VAT, JC", {{"JC", 7, 0, {{"611", 1000, 0}, {"4426", 210, 0}, {"635", 30, 0}, {"401", 0, 1240}}}}, 1,
       "24|21|1000|210 33||0|0", "Baza21=1000.00 TVA21=210.00"},
      {"the storno of the 21 % half", {{"OD", 7, 1, half21}}, 1, "24|21|-1000|-210 33||0|105",
       "Baza21=-1000.00 TVA21=-210.00 TVARegularizari=105.00"},
      {"the quarter", {n21, {"OD", 8, 0, half11}}, 3, "24|21|1000|210 25|11|400|44 33||0|-127",
       "Baza21=1000.00 TVA21=210.00 Baza11=400.00 TVA11=44.00 TVARegularizari=-127.00"},
  };
  ado::Connection* c = company();
  for (const auto& k : cases) {
    c->BeginTrans();
    int id = 900;
    for (const Note& n : k.notes) {
      ++id;
      c->Execute("INSERT INTO zConta_CapInregistrari (IdDocument, NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Storno, "
                 "Validat) VALUES (?, ?, ?, ?, 'Morăritul Buzău SA*RO11111111', ?, 1)",
                 {id, QStringLiteral("NC %1").arg(id), QDate(kColumnsYear, n.month, 10).startOfDay(), n.journal, n.storno});
      int crt = 0;
      for (const auto& [account, debit, credit] : n.lines)
        c->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) VALUES (?, ?, ?, ?, ?)",
                   {id, ++crt, account, debit, credit});
    }
    QStringList got;
    for (ado::RecordsetPtr rs = c->Execute("SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri(?, 7, ?) WHERE Rand IN ('24', '25', '33')",
                                           {kColumnsYear, k.months});
         !rs->EOF_(); rs->MoveNext()) {
      QStringList cols;
      for (int i = 0; i < 4; ++i) cols << rs->fields().Item(i).Value().toString();
      got << cols.join('|');
    }
    QMap<QString, double> sums;
    const QDate to = QDate(kColumnsYear, 7, 1).addMonths(k.months).addDays(-1);
    for (const QString& line : rows(Journal::Purchases, QDate(kColumnsYear, 7, 1), to))
      for (const QString& cell : line.split(' '))
        if (cell.contains('=')) sums[cell.section('=', 0, 0)] += cell.section('=', 1).toDouble();
    c->RollbackTrans();
    QStringList journal;
    for (const QString& col : columns())
      if (std::abs(sums.value(col)) >= 0.005) journal << QStringLiteral("%1=%2").arg(col, QString::number(sums.value(col), 'f', 2));
    EXPECT_EQ(QStringLiteral("%1: %2 / %3").arg(k.what, got.join(' '), journal.join(' ')).toStdString(),
              QStringLiteral("%1: %2 / %3").arg(k.what, k.rows, k.journal).toStdString());
  }
}
