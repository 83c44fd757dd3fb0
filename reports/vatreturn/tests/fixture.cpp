#include "reports/vatreturn/tests/fixture.h"

#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"
#include "reports/vatreturn/computation.h"

#include <tuple>

namespace vatreturn::fixture {
namespace {

QDateTime at(int month, int day, int hour = 10, int minute = 0, int year = kYear) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

struct Line {
  const char* cont;
  double debit, credit;
};
struct Entry {
  int id;
  const char* journal;
  QDateTime date;
  int storno;
  QList<Line> lines;
};

// A new company of the year, on its own connection.
Company created(const QString& name, const QString& title) {
  Company co;
  co.id = dbtool::Tool(testing_db::connectionString()).createCompany(name, kYear, title);
  co.schema = dbtool::companySchema(name, kYear);
  co.connection = testing_db::connection(co.schema);
  return co;
}

// The company on VAT on collection over one month, from its first day to its last: only a company on the system
// issues an invoice 74 (Fiscal Code art. 282 (3)-(5)).
void onCollectionIn(const Company& co, int month) {
  const QDate first(kYear, month, 1);
  co.connection->Execute(QStringLiteral("UPDATE AdmVarnel.dbo.Societati SET PlatitorTva = 1, TvaLaIncasare = 1, "
                                        "TvaLaIncasareDeLa = ?, TvaLaIncasarePanaLa = ? WHERE Id = ?"),
                         {first.startOfDay(), first.addMonths(1).addDays(-1).startOfDay(), co.id});
}

Company make() {
  const Company co = created("Decont", "SC DECONTURI ȘI ÎNREGISTRĂRI FISCALE DIN BÂRSA SRL");
  ado::Connection* c = co.connection;
  c->Execute(QStringLiteral("UPDATE AdmVarnel.dbo.Societati SET CodFiscal = ?, Judetul = ?, Orasul = ?, Adresa = ?, "
                            "Tel1 = ? WHERE Id = ?"),
             {"RO14785236", "Brașov", "Săcele", "Str. Ștefan cel Mare nr. 12, bl. Ț4, ap. 7", "0268-273.555", co.id});
  using testing_db::insertRows;
  insertRows(c, "zConta_Plan", {"Cont", "Titlu Cont"},
             {{"2131", "Echipamente tehnologice"}, {"371", "Mărfuri"}, {"401", "Furnizori"}, {"404", "Furnizori de imobilizări"},
              {"4111", "Clienți"}, {"4426", "TVA deductibilă"}, {"446", "Alte impozite, taxe și vărsăminte asimilate"}, {"4426.09", "TVA deductibilă 9%"},
              {"4427", "TVA colectată"}, {"4427.05", "TVA colectată fără cotă"}, {"4427.09", "TVA colectată 9%"},
              {"4428", "TVA neexigibilă"}, {"472", "Venituri înregistrate în avans"}, {"357", "Mărfuri aflate la terți"},
              {"5121", "Conturi la bănci în lei"}, {"5311", "Casa în lei"}, {"604", "Materiale nestocate"},
              {"623", "Protocol, reclamă și publicitate"}, {"628", "Alte servicii executate de terți"},
              {"6282", "Servicii scutite de TVA"}, {"70", "Cifra de afaceri"}, {"704", "Venituri din servicii"},
              {"706", "Venituri din redevențe și chirii"}, {"707", "Venituri din vânzarea mărfurilor"},
              {"7072", "Venituri din mărfuri exportate"}, {"7073", "Venituri scutite cu drept de deducere"}});
  // 4426 and 4427 are shared by two rates, 4426.09 and 4427.09 belong to 9 % alone; the 0 % rate has
  // accounts of its own.
  c->Execute(QStringLiteral("DELETE FROM TVA"));
  insertRows(c, "TVA", {"TVA", "DenumireTVA", "Cont TVA deductibil", "Cont TVA colectat"},
             {{19, "Cota standard", "4426", "4427"}, {5, "Cota redusă 5%", "4426", "4427"},
              {9, "Cota redusă 9%", "4426.09", "4427.09"}, {0, "Scutit cu drept de deducere", "4426.00", "4427.00"},
              {21, "Cota standard 21%", "4426", "4427"}, {11, "Cota redusă 11%", "4426", "4427"}});
  const QList<Entry> entries = {
      // March: sales
      {1, "JV", at(3, 1, 0, 0), 0, {{"4111", 1190, 0}, {"707", 0, 1000}, {"4427", 0, 190}}},
      {2, "JV", at(3, 2, 16, 30), 0, {{"4111", 109, 0}, {"704", 0, 100}, {"4427.09", 0, 9}}},
      {3, "JV", at(3, 5), 1, {{"4111", 119, 0}, {"707", 0, 100}, {"4427", 0, 19}}},
      {4, "JV", at(3, 6), 0, {{"4111", 105, 0}, {"707", 0, 100}, {"4427.05", 0, 5}}},
      {5, "JV", at(3, 10), 0, {{"4111", 5000, 0}, {"7072", 0, 5000}}},
      {6, "JV", at(3, 11), 0, {{"4111", 1595, 0}, {"707", 0, 500}, {"4427", 0, 95}, {"7072", 0, 1000}}},
      {7, "JV", at(3, 12, 9), 0, {{"4111", 300, 0}, {"7073", 0, 300}}},
      {8, "JV", at(3, 12, 14), 0, {{"4111", 250, 0}, {"706", 0, 250}}},
      // ... and an intra-Community supply, the note of an export invoice to a client identified for VAT in Austria
      {24, "JV", at(3, 13), 0, {{"4111", 2000, 0}, {"7072", 0, 2000}}},
      // March: VAT on collection made exigible, alone and within an invoice
      {9, "OD", at(3, 15), 0, {{"4428", 18, 0}, {"4427.09", 0, 18}}},
      {10, "JV", at(3, 16), 0, {{"4111", 1190, 0}, {"707", 0, 1000}, {"4427", 0, 190}, {"4428", 19, 0}, {"4427", 0, 19}}},
      // ... and one on the account of the 0 % rate, which has no base to find by dividing
      {23, "OD", at(3, 27), 0, {{"4428", 0, 0}, {"4427.00", 0, 0}}},
      // March: purchases
      {11, "JC", at(3, 3), 0, {{"371", 1000, 0}, {"4426", 190, 0}, {"401", 0, 1190}}},
      {12, "JC", at(3, 4), 0, {{"628", 200, 0}, {"4426.09", 18, 0}, {"401", 0, 218}}},
      {13, "JC", at(3, 8), 0, {{"6282", 400, 0}, {"401", 0, 400}}},
      {14, "JC", at(3, 9), 0, {{"6282", 300, 0}, {"628", 100, 0}, {"4426", 19, 0}, {"401", 0, 419}}},
      {15, "JB", at(3, 20), 0, {{"623", 100, 0}, {"4426", 19, 0}, {"5121", 0, 119}}},
      {16, "JB", at(3, 21), 0, {{"604", 100, 0}, {"4426.09", 9, 0}, {"5121", 0, 109}}},
      {17, "JB", at(3, 22), 0, {{"628", 50, 0}, {"4426", 9.5, 0}, {"5121", 0, 59.5}}},
      {18, "OD", at(3, 25), 0, {{"4426", 19, 0}, {"4428", 0, 19}}},
      {19, "OD", at(3, 31, 23, 30), 0, {{"4426.09", 9, 0}, {"4428", 0, 9}}},
      {20, "JC", at(3, 26), 0, {{"2131", 5000, 0}, {"4426", 950, 0}, {"404", 0, 5950}}},
      // Outside March: the next month's first minute and March of the year before
      {21, "JV", at(4, 1, 0, 0), 0, {{"4111", 119, 0}, {"707", 0, 100}, {"4427", 0, 19}}},
      {22, "JV", at(3, 15, 10, 0, kYear - 1), 0, {{"4111", 119, 0}, {"707", 0, 100}, {"4427", 0, 19}}},
      // May: amounts that round
      {30, "JV", at(5, 5), 1, {{"4111", 12.38, 0}, {"707", 0, 10.4}, {"4427", 0, 1.98}}},
      {31, "JV", at(5, 6), 0, {{"4111", 2.5, 0}, {"7072", 0, 2.5}}},
      {32, "JV", at(5, 7), 1, {{"4111", 10.5, 0}, {"7073", 0, 10.5}}},
      {33, "JV", at(5, 8), 1, {{"4111", 0.4, 0}, {"706", 0, 0.4}}},
      {34, "JC", at(5, 9), 0, {{"6282", 10.49, 0}, {"401", 0, 10.49}}},
      // July, on the default lists: VAT on collection made exigible by a cash receipt, deductible by a bank
      // and a cash payment; the invoice with VAT on collection has none exigible yet
      {50, "RC", at(7, 2), 0, {{"5311", 100, 0}, {"4111", 0, 100}, {"4428", 15.97, 0}, {"4427", 0, 15.97}}},
      {51, "JB", at(7, 3), 0, {{"401", 238, 0}, {"5121", 0, 238}, {"4426", 38, 0}, {"4428", 0, 38}}},
      {52, "RC", at(7, 31, 23, 50), 0, {{"401", 59.5, 0}, {"5311", 0, 59.5}, {"4426", 9.5, 0}, {"4428", 0, 9.5}}},
      {53, "JV", at(7, 4), 0, {{"4111", 1190, 0}, {"707", 0, 1000}, {"4428", 0, 190}}},
      {54, "JV", at(7, 5), 0, {{"4111", 238, 0}, {"707", 0, 200}, {"4427", 0, 38}}},
      // ... an advance invoice, its revenue deferred (472), and goods bought into a third party's keeping (357)
      {55, "JV", at(7, 6), 0, {{"4111", 1190, 0}, {"472", 0, 1000}, {"4427", 0, 190}}},
      {56, "JC", at(7, 7), 0, {{"357", 100, 0}, {"4426", 19, 0}, {"401", 0, 119}}},
      // ... consumables bought straight to expense (602), goods bought that have not entered the depot (327), and
      // products of the company's own kind bought in (345)
      {57, "JC", at(7, 8), 0, {{"602", 200, 0}, {"4426", 42, 0}, {"401", 0, 242}}},
      {58, "JC", at(7, 9), 0, {{"327", 300, 0}, {"4426", 63, 0}, {"401", 0, 363}}},
      {59, "JC", at(7, 10), 0, {{"345", 100, 0}, {"4426", 21, 0}, {"401", 0, 121}}},
      // ... and a closing of the revenue accounts to 121 (Inchidere) that credits an export account whose returns
      // outweighed its exports, and debits 707
      {60, "OD", at(7, 31, 23, 59), 0, {{"121", 43.2, 0}, {"701.2", 0, 43.2}, {"707", 500, 0}, {"121", 0, 500}}},
      // ... and a sale of 120 lei whose excise of 20 the client pays with it (446): VAT 19 % of 120 = 22.80
      {61, "JV", at(7, 11), 0, {{"4111", 142.8, 0}, {"707", 0, 100}, {"446", 0, 20}, {"4427", 0, 22.8}}},
      // ... and the invoice of goods received before it: the receipt's 408 (200 + 42 of VAT not yet due) cleared, 1 lei
      // of price on 607, its own VAT 42.21 deducted
      {62, "JC", at(7, 12), 0, {{"408", 242, 0}, {"4426", 42.21, 0}, {"607", 1, 0}, {"401", 0, 243.21}, {"4428", 0, 42}}},
      // August, on the default lists: sales at 21 % and 11 % and an invoice with lines at both, a storno of a sale at
      // the old 19 %, an intra-Community acquisition and its return, an import under deferment with its duty, and
      // purchases at 11 % and 21 %
      {70, "JV", at(8, 3), 0, {{"4111", 1210, 0}, {"707", 0, 1000}, {"4427", 0, 210}}},
      {71, "JV", at(8, 4), 0, {{"4111", 555, 0}, {"707", 0, 500}, {"4427", 0, 55}}},
      {72, "JV", at(8, 5), 0, {{"4111", 353, 0}, {"707", 0, 300}, {"4427", 0, 53}}},
      {78, "JV", at(8, 11), 1, {{"4111", 119, 0}, {"707", 0, 100}, {"4427", 0, 19}}},
      {73, "JC", at(8, 6), 0, {{"371", 1000, 0}, {"401", 0, 1000}, {"4426", 210, 0}, {"4427", 0, 210}}},
      {74, "JC", at(8, 7), 1, {{"371", 200, 0}, {"401", 0, 200}, {"4426", 42, 0}, {"4427", 0, 42}}},
      {75, "JC", at(8, 8), 0, {{"371", 2100, 0}, {"401", 0, 2000}, {"446", 0, 100}, {"4426", 441, 0}, {"4427", 0, 441}}},
      {76, "JC", at(8, 9), 0, {{"371", 300, 0}, {"4426", 33, 0}, {"401", 0, 333}}},
      {77, "JC", at(8, 10), 0, {{"628", 100, 0}, {"4426", 21, 0}, {"401", 0, 121}}},
      // ... and what the rows of exempt and outside-scope operations take: a service to the Austrian client (704.2, an
      // export document), a service abroad typed by hand on the same analytic, an intra-Community supply and its return,
      // an export to a Swiss client, a supply exempt without deduction (706), an exempt purchase (6282), a purchase at
      // 9 %, and two sales whose VAT of 0.40 each rounds apart on their rows (21 % and 11 %)
      {90, "JV", at(8, 12), 0, {{"4111", 1000, 0}, {"704.2", 0, 1000}}},
      {91, "JV", at(8, 13), 0, {{"4111", 500, 0}, {"704.2", 0, 500}}},
      {92, "JV", at(8, 14), 0, {{"4111", 2000, 0}, {"707.2", 0, 2000}}},
      {93, "JV", at(8, 15), 1, {{"4111", 300, 0}, {"707.2", 0, 300}}},
      {94, "JV", at(8, 16), 0, {{"4111", 800, 0}, {"707.2", 0, 800}}},
      {95, "JV", at(8, 17), 0, {{"4111", 250, 0}, {"706", 0, 250}}},
      {96, "JC", at(8, 18), 0, {{"6282", 400, 0}, {"401", 0, 400}}},
      {97, "JC", at(8, 19), 0, {{"371", 100, 0}, {"4426.09", 9, 0}, {"401", 0, 109}}},
      {98, "JV", at(8, 20), 0, {{"4111", 2.3, 0}, {"707", 0, 1.9}, {"4427", 0, 0.4}}},
      {99, "JV", at(8, 21), 0, {{"4111", 4.04, 0}, {"707", 0, 3.64}, {"4427", 0, 0.4}}},
      // November, on the default lists: the month-end note making due the VAT on collection of a receipt and of a
      // payment, its lines the VAT alone
      {80, "OD", at(11, 30, 23, 0), 0, {{"4428", 105, 0}, {"4427", 0, 105}}},
      {81, "OD", at(11, 30, 23, 0), 0, {{"4426", 42, 0}, {"4428", 0, 42}}},
      // ... and the storno of an import of products bought in, returned to its supplier: 100 off 711, its VAT of 21
      // charged in reverse taken off both sides
      {82, "JC", at(11, 12), 1, {{"711", 100, 0}, {"401", 0, 100}, {"4426", 21, 0}, {"4427", 0, 21}}},
      // June: no lists configured
      {40, "JB", at(6, 3), 0, {{"623", 200, 0}, {"4426", 38, 0}, {"5121", 0, 238}}},
      {41, "JV", at(6, 4), 0, {{"4111", 1190, 0}, {"707", 0, 1000}, {"4427", 0, 190}}},
  };
  for (const Entry& e : entries) {
    c->Execute(QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, NumarDocument, DataDocument, Jurnal, "
                              "ExplicatieDoc, Storno, Validat) VALUES (?, ?, ?, ?, ?, ?, 1)"),
               {e.id, QStringLiteral("NC %1").arg(e.id), e.date, e.journal, QStringLiteral("Înregistrare %1").arg(e.id),
                e.storno});
    int crt = 0;
    for (const Line& l : e.lines)
      c->Execute(QStringLiteral("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) VALUES (?, ?, ?, ?, ?)"),
                 {e.id, ++crt, l.cont, l.debit, l.credit});
  }
  c->Execute(QStringLiteral("UPDATE zConta_CapInregistrari SET Procedura = 'Inchidere' WHERE IdDocument = 60"));
  insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Cod Fiscal", "Judet"},
             {{"AT1", "Österreichische Gebäckhandelsgesellschaft m.b.H.", "ATU12345678", "Strainatate"},
              {"CH1", "Bäckerei Zürcher Brötli AG", "CHE-116.281.710", "Strainatate"},
              {"RI1", "Brutăria „Țăndărei” SRL", "RO14785236", "Ialomița"}});
  // the Austrian firm supplies too, under its VAT code
  insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Cod Fiscal"},
             {{"AT1", "Österreichische Gebäckhandelsgesellschaft m.b.H.", "ATU12345678"}});
  insertRows(c, "CapDocIntE", {"Document", "EC", "Data Documentului", "Furnizor", "Tip Valuta", "Curs Valutar", "Valoare Neta"},
             {{"EXP 7", 77, at(3, 13), "AT1", "EUR", 5, 2000}});
  c->Execute(QStringLiteral("UPDATE zConta_CapInregistrari SET Procedura = 'Vanzari', Sursa = 'EXP 7' WHERE IdDocument = 24"));
  // August's documents: the invoice with lines at 21 % (200 + 42) and 11 % (100 + 11), the acquisition, its return
  // and the import under deferment, each at 21 %.
  insertRows(c, "Cap_IESIRI", {"Document", "EC", "Data Documentului", "Client", "Valoare Neta", "Valoare TVA"},
             {{"FV 72", 9, at(8, 5), "AT1", 300, 53}});
  insertRows(c, "Linii_IESIRI", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount", "TVA", "TVA Linie"},
             {{"FV 72", 1, "P1", "Cozonac cu nucă", 1, 200, 0, 21, 42}, {"FV 72", 2, "P2", "Pâine țărănească", 1, 100, 0, 11, 11}});
  insertRows(c, "CapDocIntE", {"Document", "EC", "Data Documentului", "DinData", "Furnizor", "Tip Valuta", "Curs Valutar", "Valoare Neta"},
             {{"AIC 73", 87, at(8, 6), QVariant(), "AT1", "EUR", 5, 200}, {"RAIC 74", 88, at(8, 7), QVariant(), "AT1", "EUR", 5, 40},
              {"IMP 75", 63, at(8, 8), at(8, 25), "AT1", "RON", 1, 2000}, {"EXS 90", 77, at(8, 12), QVariant(), "AT1", "EUR", 5, 200},
              {"EXP 92", 77, at(8, 14), QVariant(), "AT1", "EUR", 5, 400}, {"RET 93", 78, at(8, 15), QVariant(), "AT1", "EUR", 5, 60},
              {"EXP 94", 77, at(8, 16), QVariant(), "CH1", "CHF", 4, 200}});
  insertRows(c, "[Linii DocIntE]", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount", "TVA", "ValoareTaxe"},
             {{"AIC 73", 1, "P1", "Cozonac cu nucă", 1, 200, 0, 21, 0}, {"RAIC 74", 1, "P1", "Cozonac cu nucă", 1, 40, 0, 21, 0},
              {"IMP 75", 1, "P1", "Cozonac cu nucă", 1, 2000, 0, 21, 100}});
  for (const auto& [id, document] : QList<QPair<int, QString>>{{72, "FV 72"}, {73, "AIC 73"}, {74, "RAIC 74"}, {75, "IMP 75"},
                                                               {90, "EXS 90"}, {92, "EXP 92"}, {93, "RET 93"}, {94, "EXP 94"}})
    c->Execute(QStringLiteral("UPDATE zConta_CapInregistrari SET Sursa = ? WHERE IdDocument = ?"), {document, id});
  saveConfiguration(c, 3, marchLists());
  saveConfiguration(c, 5, mayLists());
  QMap<QString, QStringList> defaults;
  const frame::Statement rows = configurationRows(kDefaultMonth);
  for (ado::RecordsetPtr rs = c->Execute(rows.text, rows.params); !rs->EOF_(); rs->MoveNext())
    defaults[rs->fields()[0].toString()] << rs->fields()[1].toString();
  saveConfiguration(c, 7, defaults);
  // August: the default lists, with a list of supplies exempt without deduction and one of exempt purchases
  QMap<QString, QStringList> august = defaults;
  august["VFD"] << "706";
  august["CS"] << "6282";
  saveConfiguration(c, 8, august);
  saveConfiguration(c, 11, defaults);
  // November's settlements of invoices with VAT on collection: 605 received of 1000 + 210 (74), 242 paid of 500 + 105
  // (84), and the month-end note of them; the 74 to a client in Romania (a supply to one abroad is outside the system),
  // of October, the month the company applies the system
  onCollectionIn(co, 10);
  insertRows(c, "Cap_Iesiri", {"Document", "EC", "Data Documentului", "Client", "Valoare Neta", "Valoare TVA"},
             {{"FI 74", 74, at(10, 20), "RI1", 1000, 210}});
  insertRows(c, "CapIncasari", {"Document", "DataDoc", "EC", "Tert", "Valoare", "ValIni"}, {{"CH 1", at(11, 10), 111, "RI1", 605, 605}});
  insertRows(c, "IncasariDefalcate", {"NrDocumentIncasare", "Magazin", "NrDocumentIncasat", "Suma"}, {{"CH 1", "RI1", "FI 74", 605}});
  insertRows(c, "CapDocInt", {"Document", "EC", "Data Documentului", "Furnizor", "Valoare Neta", "Valoare TVA"},
             {{"FF 84", 84, at(10, 21), "AT1", 500, 105}});
  insertRows(c, "CapPlati", {"Document", "DataDoc", "EC", "Tert", "Valoare", "ValIni"}, {{"OP 1", at(11, 12), 102, "AT1", 242, 242}});
  insertRows(c, "PlatiDefalcate", {"NrDocumentPlata", "Furnizor", "NrDocumentPlatit", "Suma"}, {{"OP 1", "AT1", "FF 84", 242}});
  c->Execute(QStringLiteral("UPDATE zConta_CapInregistrari SET Procedura = 'InchidereRate', PerioadaDeLa = ?, PerioadaLa = ? "
                            "WHERE IdDocument IN (80, 81)"),
             {at(11, 1, 0), at(11, 30, 0)});
  // Every journal validated to 31 May, once the fixture's documents are written (the server refuses writes into
  // a validated period): the window offers January to May.
  c->Execute(QStringLiteral("UPDATE AdmVarnel.dbo.Societati SET JV = ?, JC = ?, AI = ?, AP = ?, OD = ? WHERE Id = ?"),
             {QDate(kYear, 5, 31), QDate(kYear, 5, 31), QDate(kYear, 6, 15), QDate(kYear, 5, 31), QDate(kYear, 5, 31), co.id});
  return co;
}

}  // namespace

QMap<QString, QStringList> marchLists() {
  return {{"VP", {"70"}},     {"VCD", {"7073"}}, {"VFD", {"706"}},  {"VE", {"7072"}}, {"VR", {"4428"}},
          {"CP", {"371", "628"}}, {"CCD", {"2131"}}, {"CS", {"6282"}}, {"CR", {"4428"}}};
}

QMap<QString, QStringList> mayLists() {
  return {{"VP", {"707"}}, {"VCD", {"7073"}}, {"VFD", {"706"}}, {"VE", {"7072"}}, {"CS", {"6282"}}};
}

namespace {

Company makeBooked() {
  const Company co = created("DecontNote", "SC DECONT DIN NOTE ȘI DOCUMENTE SRL");
  ado::Connection* c = co.connection;
  const QString demo = QStringLiteral("demo_%1").arg(kYear);
  for (const char* table : {"zcontagrupa", "zcontasubgrupa", "zconta_plan", "tva", "lpval", "unitatevanzare", "\"cod vamal\"",
                            "grupeprodus", "subgrupeprodus", "tipuriproduse", "coduriprodus", "\"categorie client\"",
                            "\"tip client\"", "magazine", "\"categorie furnizor\"", "\"tip furnizor\"", "furnizori", "casierii",
                            "banci"}) {
    c->Execute(QStringLiteral("DELETE FROM %1").arg(table));
    c->Execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%1").arg(table, demo));
  }
  // the demo's depots without their validation days: nothing is validated yet
  c->Execute(QStringLiteral("DELETE FROM Depozite"));
  c->Execute(QStringLiteral("INSERT INTO Depozite (Depozit, [Denumire Depozit], Custodie) SELECT Depozit, [Denumire Depozit], "
                            "Custodie FROM %1.Depozite").arg(demo));
  auto document = [&](const char* table, const char* doc, int ec, const QDateTime& day, double net, double vat,
                      const char* partner = nullptr) {
    const bool sale = QString(table) == "Cap_IESIRI";
    c->Execute(QStringLiteral("INSERT INTO %1 (Document, EC, [Data Documentului], %2, %3, Depozit, [Valoare Neta], [Valoare TVA], "
                              "Accize) VALUES (?, ?, ?, ?, ?, 1, ?, ?, 0)")
                   .arg(table, sale ? "Client" : "Furnizor", sale ? "[Denumire Client]" : "[Denumire Furnizor]"),
               {doc, ec, day, partner ? partner : sale ? "C00003" : "F00004",
                partner ? partner : sale ? "SC CARPAȚI MARKET SA „Sud”" : "SC MUREȘ IMPEX SRL", net, vat});
  };
  auto line = [&](const char* table, const char* doc, int crt, const char* product, double q, double price, int rate) {
    c->Execute(QStringLiteral("INSERT INTO %1 (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize, [TVA Linie]) "
                              "VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?)").arg(table),
               {doc, crt, product, q, price, rate, qRound64(q * price * rate) / 100.0});
  };
  // September: a delivery note, an invoice with VAT on collection and the cash received for half of it, the company
  // on the system that month alone
  onCollectionIn(co, 9);
  document("Cap_IESIRI", "AV 1", 5, at(9, 15), 100, 21);
  line("Linii_IESIRI", "AV 1", 1, "ALI00013", 10, 10, 21);
  document("Cap_IESIRI", "FI 1", 74, at(9, 20), 200, 22);
  line("Linii_IESIRI", "FI 1", 1, "PRO00001", 200, 1, 11);
  // October: a second delivery note, the invoice of both notes, an invoice at two rates, the cash for the other
  // half of the invoice with VAT on collection and a purchase of goods
  document("Cap_IESIRI", "AV 2", 5, at(10, 5), 200, 42);
  line("Linii_IESIRI", "AV 2", 1, "ALI00013", 20, 10, 21);
  document("Cap_IESIRI", "FA 1", 11, at(10, 10), 300, 63);
  line("Linii_IESIRI", "FA 1", 1, "ALI00013", 30, 10, 21);
  c->Execute(QStringLiteral("INSERT INTO RelatedF (DocT, DocP) VALUES ('FA 1', 'AV 1'), ('FA 1', 'AV 2')"));
  document("Cap_IESIRI", "FV 1", 9, at(10, 12), 700, 97);
  line("Linii_IESIRI", "FV 1", 1, "PRO00001", 100, 5, 11);
  line("Linii_IESIRI", "FV 1", 2, "ALI00013", 10, 20, 21);
  document("CapDocInt", "FF 1", 59, at(10, 14), 100, 21);
  line("[Linii DocInt]", "FF 1", 1, "ALI00013", 10, 10, 21);
  for (const auto& [doc, day] : {std::pair{"CH 1", at(9, 25)}, std::pair{"CH 2", at(10, 20)}}) {
    c->Execute(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, Banca, Valoare, TipValuta, "
                              "CursValutar, Explicatie) VALUES (?, ?, ?, 111, 'C00003', '1', 111, 'ROL', 1, ?)"),
               {doc, doc, day, QStringLiteral("Încasare parțială FI 1")});
    c->Execute(QStringLiteral("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma) "
                              "VALUES (?, 'C00003', 'FI 1', 111)"),
               {doc});
  }
  // November: ordinary invoices without VAT to two clients abroad, copies of C00003: CUE1 identified for VAT in
  // Austria, CEX1 in Switzerland; services (SERVICII, booked on 704) and goods
  for (const auto& [client, code, country] : {std::tuple{"CUE1", "ATU33242278", "Austria"}, std::tuple{"CEX1", "CHE-116.281.710", "Elvetia"}}) {
    c->Execute(QStringLiteral("INSERT INTO Magazine (Magazin, [Denumire Magazin], [Categorie Client], [Tip Client], [Cod Fiscal], Judet, "
                              "Tara) SELECT ?, ?, [Categorie Client], [Tip Client], ?, 'Strainatate', ? FROM Magazine WHERE Magazin = 'C00003'"),
               {client, client, code, country});
  }
  const QByteArray service = c->Execute("SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'")
                                 ->fields().Item(0).Value().toString().toUtf8();
  document("Cap_IESIRI", "FS 1", 9, at(11, 3), 800, 0, "CUE1");
  line("Linii_IESIRI", "FS 1", 1, service.constData(), 1, 800, 0);
  document("Cap_IESIRI", "FS 2", 9, at(11, 4), 300, 0, "CEX1");
  line("Linii_IESIRI", "FS 2", 1, service.constData(), 2, 150, 0);
  document("Cap_IESIRI", "FS 3", 9, at(11, 5), 300, 0, "CEX1");
  line("Linii_IESIRI", "FS 3", 1, "ALI00013", 10, 30, 0);
  document("Cap_IESIRI", "FS 4", 9, at(11, 6), 200, 0, "CUE1");
  line("Linii_IESIRI", "FS 4", 1, "ALI00013", 5, 40, 0);
  document("Cap_IESIRI", "FS 5", 10, at(11, 20), 100, 0, "CUE1");
  line("Linii_IESIRI", "FS 5", 1, service.constData(), 1, 100, 0);
  c->Execute(QStringLiteral("INSERT INTO RelatedF (DocT, DocP) VALUES ('FS 5', 'FS 1')"));
  // ... and intra-Community acquisitions (87), their amounts in lei, charged in reverse at 21 %, from two suppliers
  // abroad, copies of F00004: FUE1 identified for VAT in Ireland, FEX1 in the United States
  for (const auto& [supplier, code, country] : {std::tuple{"FUE1", "IE6388047V", "Irlanda"}, std::tuple{"FEX1", "US12-3456789", "SUA"}}) {
    c->Execute(QStringLiteral("INSERT INTO Furnizori (Furnizor, [Denumire Furnizor], [Categorie Furnizor], [Tip Furnizor], [Cod Fiscal], "
                              "Judet, Tara) SELECT ?, ?, [Categorie Furnizor], [Tip Furnizor], ?, 'Strainatate', ? FROM Furnizori "
                              "WHERE Furnizor = 'F00004'"),
               {supplier, supplier, code, country});
  }
  auto acquisition = [&](const char* doc, const QDateTime& day, const char* supplier, const char* product, double q, double lei) {
    c->Execute(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, "
                              "[Tip Valuta], [Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe], Transferat) "
                              "VALUES (?, 87, ?, ?, ?, 1, 'EUR', 5, ?, ?, 0, 'F')"),
               {doc, day, supplier, supplier, q * lei, qRound64(q * lei * 21) / 100.0});
    c->Execute(QStringLiteral("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) "
                              "VALUES (?, 1, ?, ?, ?, 0, 21, 0)"),
               {doc, product, q, lei});
  };
  acquisition("AIC 1", at(11, 10), "FUE1", service.constData(), 1, 1500);
  acquisition("AIC 2", at(11, 11), "FUE1", "ALI00013", 10, 200);
  acquisition("AIC 3", at(11, 12), "FEX1", service.constData(), 1, 500);
  // The program's runs, month by month, as the month-end does them; the return's lists of each month are the
  // default ones.
  QMap<QString, QStringList> defaults;
  const frame::Statement rows = configurationRows(kDefaultMonth);
  for (ado::RecordsetPtr rs = c->Execute(rows.text, rows.params); !rs->EOF_(); rs->MoveNext())
    defaults[rs->fields()[0].toString()] << rs->fields()[1].toString();
  for (int month : {9, 10, 11}) {
    const QDate first(kYear, month, 1), last = first.addMonths(1).addDays(-1);
    const QString from = first.toString(Qt::ISODate), to = last.toString(Qt::ISODate);
    for (const char* run : {"Vanzari", "Cumparari", "IncasariNc"})
      c->Execute(QStringLiteral("SELECT NrNote FROM %1('%2', '%3', 1, '%3')").arg(run, from, to));
    c->Execute(QStringLiteral("SELECT NrNote FROM InchidereRate('%1', %2)").arg(to).arg(month));
    c->Execute(QStringLiteral("SELECT NrNote FROM IncTva('%1', '%2', 1, '%2')").arg(from, to));
    saveConfiguration(c, month, defaults);
  }
  return co;
}

}  // namespace

const Company& bookedCompany() {
  static const Company co = makeBooked();
  return co;
}

const Company& company() {
  static const Company co = make();
  return co;
}

}  // namespace vatreturn::fixture
