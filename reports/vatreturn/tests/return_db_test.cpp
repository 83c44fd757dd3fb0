// The VAT return on the hand-worked company: each class's fields, the rounding, a month without lists,
// the session table of the classification, and the month's configuration saved and read back.
#include "reports/frame/company.h"
#include "platform/ado/ado.h"
#include "platform/testing/rows.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/print.h"
#include "reports/taxbooks/journal.h"
#include "reports/vatreturn/computation.h"
#include "reports/vatreturn/tests/fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

using namespace vatreturn;

namespace {

ado::Connection* db() { return fixture::company().connection; }

// The rows a statement reads (on the company's connection unless another is given), each as its columns joined by "|".
QStringList rowsOf(const frame::Statement& st, ado::Connection* c = db()) {
  QStringList out;
  for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext()) {
    QStringList cols;
    for (int i = 0; i < rs->fields().Count(); ++i) cols << rs->fields().Item(i).Value().toString();
    out << cols.join('|');
  }
  return out;
}

}  // namespace

TEST(VatReturn, EveryClassGivesItsFields) {
  using Fields = QMap<QString, QString>;
  struct Case {
    const char* name;
    int month;
    Fields expected;  // a field missing here is not set by the run
  };
  const QList<Case> cases = {
      {"March, worked out by hand", 3,
       {// 1000 + 100 - 100 (storno) + 100 + 500; the export line of the same sale stays out
        {"TaxableSalesBase", "1600"},
        // 190 + 9 - 19 + 5 (an account no rate names still counts here) + 95
        {"TaxableSalesVat", "280"},
        // the export note of a client with an Austrian VAT code is an intra-Community supply (Fiscal Code art. 294
        // (2) a)); the hand notes' 7072 stay exports
        {"IntraCommunitySuppliesBase", "2000"},
        {"ExportsBase", "6000"},
        {"ExemptWithDeductionBase", "300"},
        {"ExemptWithoutDeductionBase", "250"},
        // 18 at 9 % gives 200; the invoice that also regularises an advance: 190 + 19 on a shared account,
        // its base the invoice's revenue line
        {"CollectedRegularisationVat", "227"},
        {"CollectedRegularisationBase", "1200"},
        // 1000 + 200 + 100 + 50 on the CP accounts (the exempt 6282 left out) and two bank-paid purchases
        // of 100 each; the bank-paid one on a CP account counts once
        {"TaxablePurchasesBase", "1550"},
        // 190 + 18 + 19 + 9.50 and 19 + 9: 264.50 rounds away from zero
        {"TaxablePurchasesVat", "265"},
        {"PurchasesForDeductibleSalesBase", "5000"},
        {"PurchasesForDeductibleSalesVat", "950"},
        {"ExemptPurchasesBase", "700"},
        // 19 on a shared account (no base line) and 9 at 9 % at 23:30 on the last day (base 100)
        {"DeductibleRegularisationVat", "28"},
        {"DeductibleRegularisationBase", "100"},
        // the totals of the rows: collected 280 + 227 = 507, deductible 265 + 950 + 28 = 1243; 1243 - 507 = 736 to
        // recover
        {"CollectedVatTotal", "507"},
        {"DeductibleVatTotal", "1243"},
        {"VatToPay", "0"},
        {"VatToRecover", "736"}}},
      {"May, amounts in bani", 5,
       {{"TaxableSalesBase", "-10"},
        {"TaxableSalesVat", "-2"},
        {"ExportsBase", "3"},
        {"ExemptWithDeductionBase", "-11"},
        {"ExemptWithoutDeductionBase", "0"},
        {"ExemptPurchasesBase", "10"},
        {"TaxablePurchasesBase", "0"},
        {"TaxablePurchasesVat", "0"},
        {"IntraCommunitySuppliesBase", "0"},
        // a storno leaves -2 collected against 0 deductible: 0 - (-2) = 2 to recover
        {"CollectedVatTotal", "-2"},
        {"DeductibleVatTotal", "0"},
        {"VatToPay", "0"},
        {"VatToRecover", "2"}}},
      {"July, the default lists: VAT on collection made exigible or deductible is a regularisation", 7,
       {// the sale, the advance invoice and the sale with excise, its excise in the base (Fiscal Code art. 286 (2) a)):
        // 200 + 1000 + (100 + 20); the invoice with VAT on collection has none exigible yet
        {"TaxableSalesBase", "1320"},
        // 38 + 190 + 22.80 = 250.80
        {"TaxableSalesVat", "251"},
        // 15.97 made exigible by the receipt; its base the receipt's line on the client less that VAT (4427 is
        // shared): 100 - 15.97 = 84.03, never the amount with VAT (Fiscal Code art. 286: the base holds no VAT)
        {"CollectedRegularisationVat", "16"},
        {"CollectedRegularisationBase", "84"},
        // 38 paid from the bank and 9.50 from the cash desk, bases the supplier's lines less that VAT:
        // (238 - 38) + (59.50 - 9.50) = 250; the invoice after its receipt: 42.21 on 1 (607) + (242 - 42) = 201, the
        // net, never the 408 with its VAT: VAT 38 + 9.50 + 42.21 = 89.71, base 250 + 201 = 451
        {"DeductibleRegularisationVat", "90"},
        {"DeductibleRegularisationBase", "451"},
        // the goods at a third party, the consumables on 602, the goods on their way (327) and the products bought
        // in (345): 100 + 200 + 300 + 100, VAT 19 + 42 + 63 + 21 (Fiscal Code art. 297: VAT on what is bought for
        // taxable supplies is deductible); the bank payment counts once, as a regularisation, never as a bank-paid
        // purchase too
        {"TaxablePurchasesBase", "700"},
        {"TaxablePurchasesVat", "145"},
        // the default lists name the export accounts: July has no export, its row is declared at 0; the year's
        // closing to 121 supplies nothing, though it credits 701.2 (Fiscal Code art. 268: a supply is for consideration)
        {"ExportsBase", "0"},
        {"IntraCommunitySuppliesBase", "0"},
        // a service supplied abroad (704.2) is declared among the supplies exempt with deduction, not among the
        // exports of goods: none in July
        {"ExemptWithDeductionBase", "0"},
        // collected 251 + 16 = 267, deductible 145 + 90 = 235: 32 to pay
        {"CollectedVatTotal", "267"},
        {"DeductibleVatTotal", "235"},
        {"VatToPay", "32"},
        {"VatToRecover", "0"}}},
      {"November, the month-end note of the VAT on collection made due", 11,
       {// 605 received of an invoice of 1000 + 210: VAT 605 x 210 / 1210 = 105, its base 605 - 105 = 500 (Fiscal Code
        // art. 282 (3)-(8): the VAT falls due at the receipt, on the base received); 0 before. The storno of an
        // import charged in reverse takes its 21 off, its base the supplier's 100: 105 - 21 = 84, 500 - 100 = 400
        {"CollectedRegularisationVat", "84"},
        {"CollectedRegularisationBase", "400"},
        // 242 paid of 500 + 105: VAT 242 x 105 / 605 = 42, base 200
        {"DeductibleRegularisationVat", "42"},
        {"DeductibleRegularisationBase", "200"},
        {"TaxableSalesBase", "0"}, {"TaxableSalesVat", "0"}, {"IntraCommunitySuppliesBase", "0"}, {"ExportsBase", "0"},
        {"ExemptWithDeductionBase", "0"},
        // the same storno among the purchases (Fiscal Code art. 287 b) and 307 (2): the return of goods lowers the
        // base on both sides of a reverse charge): -100 on 711, VAT -21
        {"TaxablePurchasesBase", "-100"}, {"TaxablePurchasesVat", "-21"},
        // collected 84, deductible 42 - 21 = 21: 63 to pay, as before the storno (its VAT nets to nil, as 4426 = 4427
        // does in the books); leaving 711 out deducted 42 and declared 42 to pay
        {"CollectedVatTotal", "84"}, {"DeductibleVatTotal", "21"}, {"VatToPay", "63"}, {"VatToRecover", "0"}}},
      // The window never saved June's lists: the server reads the default ones (month 13), as the window would show them,
      // never an empty return.
      {"June, no lists of its own: the default ones", 6,
       {// the sale on 707 (VP): 1000 + 190
        {"TaxableSalesBase", "1000"}, {"TaxableSalesVat", "190"},
        // the bank-paid service on 623 (CP): 200 + 38
        {"TaxablePurchasesBase", "200"}, {"TaxablePurchasesVat", "38"},
        {"IntraCommunitySuppliesBase", "0"}, {"ExportsBase", "0"}, {"ExemptWithDeductionBase", "0"},
        // 190 - 38 = 152 to pay
        {"CollectedVatTotal", "190"}, {"DeductibleVatTotal", "38"}, {"VatToPay", "152"}, {"VatToRecover", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Fields got = computeReturn(db(), fixture::kYear, c.month);
    for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
      EXPECT_EQ(got.value(it.key(), "(not set)"), it.value()) << it.key().toStdString();
    for (auto it = got.cbegin(); it != got.cend(); ++it)
      EXPECT_TRUE(c.expected.contains(it.key())) << it.key().toStdString() << " set to " << it.value().toStdString();
  }
}

// August on the form's rows, worked from its documents, every kind of operation on the row of form D300 (OPANAF
// 174/2026) that takes it (Fiscal Code art. 291: the rates apart; art. 307 (2), 326 (4): the reverse charges collected
// and deducted at once; art. 278 (2): a service to a taxable person abroad is supplied where it is established; art.
// 294: exempt with deduction; art. 323: the balance to pay or to recover). Each row: number, rate, base, VAT, in whole
// lei, each row rounded once; the totals are the sums of the rows and page 1 states the same ones.
TEST(VatReturn, TheMonthOnTheFormsRows) {
  const QStringList expected = {
      "1||2000|",         // EXP 92 to the Austrian client identified for VAT (art. 294 (2) a))
      "2||-300|",         // its return RET 93 (78, a storno) on its own row, never netted into rd. 1
      "3||1500|",         // 704.2: 1000 to the Austrian client (EXS 90) and 500 typed by hand on the foreign analytic
      "3.1||1000|",       // of which in another member state: the 1000 to the Austrian client
      "5||1000|210",      // the acquisition: 1000 on 371, 210 charged in reverse
      "5.1||1000|210",    // of which from a supplier with a VAT code of its state (ATU12345678)
      "6||-200|-42",      // its return, a storno: -200, -42
      "7||2100|441",      // the import under deferment: 2000 + 100 of duty, 21 % = 441
      "9|21|1202|252",    // 1000 + 210 typed by hand (210 / 1000 = 21 %), the invoice's 21 % lines: 53 x 42 / 53 = 42,
                          // base 300 x (42 / 21) / (42 / 21 + 11 / 11) = 200, and 1.90 + 0.40: 1201.90, 252.40
      "10|11|604|66",     // 500 + 55 (55 / 500 = 11 %), the invoice's 11 % lines 100 + 11, and 3.64 + 0.40: 603.64, 66.40
      "14||800|",         // EXP 94 to the Swiss client: an export (art. 294 (1) a))
      "15||250|",         // 706 on the list of supplies exempt without deduction
      "16|19|-100|-19",   // the storno of a sale at the old 19 %, a rate the 2026 form has no row for: a regularisation
      "16||0|0",          // no other regularisation beside the reverse charges
      "19||8856|908",     // bases 2000 - 300 + 1500 + 1000 - 200 + 2100 + 1202 + 604 + 800 + 250 - 100 (3.1 and 5.1
                          // left out); VAT 210 - 42 + 441 + 252 + 66 - 19
      "20||1000|210", "20.1||1000|210", "21||-200|-42", "22||2100|441",
      "24|21|100|21",     // the service on 628: 21 / 100 = 21 %
      "25|11|300|33",     // the goods on 371: 33 / 300 = 11 %
      "29||400|",         // 6282 on the list of exempt purchases
      "30||3300|663",     // 1000 - 200 + 2100 + 100 + 300 and 210 - 42 + 441 + 21 + 33 (rd. 29 has no VAT: out of it)
      "33|9|100|9",       // the purchase at 9 % (4426.09): the 2026 form has no row of purchases at 9 %
      "33||0|0",
      "35|||672",         // 663 + 9
      "36|||0",
      "37|||236",         // 908 - 672
  };
  EXPECT_EQ(rowsOf({"SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri(?, 8)", {fixture::kYear}}).join('\n').toStdString(),
            expected.join('\n').toStdString());
  // The printed rows: a row's rates added up, "3.1" as Rd3_1, the rows with no VAT column without one.
  const QMap<QString, QString> printed = computeFormRows(db(), fixture::kYear, 8);
  EXPECT_EQ(printed.value("Rd9Baza"), "1202");
  EXPECT_EQ(printed.value("Rd16Tva"), "-19");
  EXPECT_EQ(printed.value("Rd3_1Baza"), "1000");
  EXPECT_FALSE(printed.contains("Rd1Tva"));
  EXPECT_EQ(printed.value("Rd22Tva"), "441");
  EXPECT_EQ(printed.value("Rd37Tva"), "236");
  // Page 1 states the same totals and balance, and its rows add up to them: the sales' VAT is rd. 9 + 10 + 16 at
  // 19 %, 252 + 66 - 19 = 299 (299.80 rounded by itself would give 300, and 300 + the 609 charged in reverse 909, a
  // leu away from rd. 19); the regularisations rd. 5 + 6 + 7 + 16 without a rate, 210 - 42 + 441 + 0 = 609.
  const QMap<QString, QString> total = computeReturn(db(), fixture::kYear, 8);
  EXPECT_EQ(total.value("TaxableSalesVat"), "299");
  EXPECT_EQ(total.value("CollectedRegularisationVat"), "609");
  EXPECT_EQ(total.value("CollectedVatTotal"), "908");
  EXPECT_EQ(total.value("DeductibleVatTotal"), "672");
  EXPECT_EQ(total.value("VatToPay"), "236");
  EXPECT_EQ(total.value("VatToRecover"), "0");
  // ... and its rows of the exempt supplies hold what the form's rows hold: 2000 - 300, 800, 1500, 250, 400.
  EXPECT_EQ(total.value("IntraCommunitySuppliesBase"), "1700");
  EXPECT_EQ(total.value("ExportsBase"), "800");
  EXPECT_EQ(total.value("ExemptWithDeductionBase"), "1500");
  EXPECT_EQ(total.value("ExemptWithoutDeductionBase"), "250");
  EXPECT_EQ(total.value("ExemptPurchasesBase"), "400");
}

// rd. 16 and rd. 33 are what is left of the month's regularisations beside the rows that hold some of them (a reverse
// charge collected, an invoice after its receipt), each rounded once as the form's every row: never the rounded total
// less the rounded rows, which carries their roundings onto them (a leu off the settlement note). December, on the
// default lists, in a transaction taken back:
//   AIC 210 an intra-Community acquisition (87): 371 1002.00, 210.40 charged in reverse (rd. 5 and rd. 20: 210)
//   the month-end note making due 10.40 of VAT on collection (4428 = 4427): rd. 16 = 220.80 - 210.40 = 10.40 -> 10
//     (221 - 210 = 11 before)
//   an invoice after its receipt: 408 123.30 on 401, its VAT 21.40 off 4428 to 4426: rd. 24 base 123.30 - 21.40 =
//     101.90 -> 102, VAT 21.40 -> 21
//   the month-end note making deductible 10.40 of VAT on payment (4426 = 4428): rd. 33 = 31.80 - 21.40 = 10.40 -> 10
//     (32 - 21 = 11 before)
//   rd. 19 = 210 + 10 = 220; rd. 30 = 210 + 21 = 231; rd. 35 = 231 + 10 = 241; rd. 36 = 241 - 220 = 21.
// Page 1 adds up to the same totals: its regularisations of collected VAT are rd. 5 + 16 = 210 + 10 = 220 (221 rounded
// by themselves, a leu above rd. 7), its purchases the form's: the acquisition's 210 charged in reverse and the invoice
// after its receipt, 21 as on rd. 24 (a purchase of its month, Fiscal Code art. 299 (1) a)): 231, base 1002 + 102 =
// 1104; its regularisations
// of deductible VAT rd. 33's 10 (31 had counted the invoice after its receipt there); rd. 12 = 231 + 10 = 241.
TEST(VatReturn, TheRegularisationsRowsAreRoundedOnceOfWhatTheOtherRowsLeave) {
  ado::Connection* c = db();
  c->BeginTrans();
  c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Tip Valuta], [Curs Valutar], [Valoare Neta]) "
             "VALUES ('AIC 210', 87, ?, 'AT1', 'EUR', 5, 200.40)",
             {QDate(fixture::kYear, 12, 2).startOfDay()});
  const struct {
    int id;
    const char* journal;
    int day;
    const char* procedure;
    QList<std::tuple<QString, double, double>> lines;
  } entries[] = {
      {210, "JC", 2, "Cumparari", {{"371", 1002, 0}, {"401", 0, 1002}, {"4426", 210.40, 0}, {"4427", 0, 210.40}}},
      {211, "OD", 31, "InchidereRate", {{"4428", 10.40, 0}, {"4427", 0, 10.40}}},
      {212, "JC", 10, "Cumparari", {{"408", 123.30, 0}, {"4426", 21.40, 0}, {"401", 0, 123.30}, {"4428", 0, 21.40}}},
      {213, "OD", 31, "InchidereRate", {{"4426", 10.40, 0}, {"4428", 0, 10.40}}},
  };
  for (const auto& e : entries) {
    c->Execute("INSERT INTO zConta_CapInregistrari (IdDocument, NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Storno, "
               "Validat, Procedura) VALUES (?, ?, ?, ?, 'Înregistrare de decembrie', 0, 1, ?)",
               {e.id, QStringLiteral("NC %1").arg(e.id), QDate(fixture::kYear, 12, e.day).startOfDay(), e.journal, e.procedure});
    int crt = 0;
    for (const auto& [account, debit, credit] : e.lines)
      c->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) VALUES (?, ?, ?, ?, ?)",
                 {e.id, ++crt, account, debit, credit});
  }
  c->Execute("UPDATE zConta_CapInregistrari SET Sursa = 'AIC 210' WHERE IdDocument = 210");
  const QStringList got = rowsOf({"SELECT Rand, Cota, TVA FROM DecontTVARanduri(?, 12) WHERE TVA IS NOT NULL", {fixture::kYear}});
  const QMap<QString, QString> page1 = computeReturn(c, fixture::kYear, 12);
  c->RollbackTrans();
  QStringList printed;
  for (const char* field : {"TaxableSalesVat", "CollectedRegularisationVat", "CollectedVatTotal", "TaxablePurchasesBase",
                            "TaxablePurchasesVat", "PurchasesForDeductibleSalesVat", "DeductibleRegularisationVat", "DeductibleVatTotal", "VatToRecover"})
    printed << QStringLiteral("%1 %2").arg(QLatin1String(field), page1.value(QLatin1String(field), "-"));
  EXPECT_EQ(printed.join(", ").toStdString(),
            "TaxableSalesVat 0, CollectedRegularisationVat 220, CollectedVatTotal 220, TaxablePurchasesBase 1104, "
            "TaxablePurchasesVat 231, "
            "PurchasesForDeductibleSalesVat -, DeductibleRegularisationVat 10, DeductibleVatTotal 241, VatToRecover 21");
  EXPECT_EQ(got.join('\n').toStdString(),
            QStringList({"5||210", "5.1||210", "16||10", "19||220", "20||210", "20.1||210", "24|21|21", "30||231", "33||10",
                         "35||241", "36||21", "37||0"})
                .join('\n')
                .toStdString());
}

// A purchase whose VAT is deductible only in part (Fiscal Code art. 297 (4); art. 298 (1): 50 % for a car not used
// only for the business): the return deducts what 4426 holds, each purchase on the row of the rate its invoice
// charges. December, on the default lists (611 the car's repairs on the purchases' list), in a transaction taken back:
//   220 + 221 the invoice booked whole, 611 1000 + 4426 210 = 401 1210, then a note 635 = 4426 105 for the half not
//       deductible: the purchase stays on rd. 24 1000 / 210, the note takes 105 off the deducted VAT on rd. 33
//   222 one note, 611 1000 + 4426 105 + 635 105 = 401 1210: read as 220 + 221 are, the invoice's VAT 210, 21 % of
//       1000: rd. 24 1000 / 210 and -105 on rd. 33 (105 / 1000 alone is nearest 11 %)
//   223 the same at 11 %, 611 400 + 4426 22 + 635 22 = 401 444: 44 / 400 = 11 %, rd. 25 400 / 44 and -22 on rd. 33
//       (22 / 400 alone is nearest the ended 5 %)
//   224 the discharge's 635 = 4426 19 for goods missing (art. 304 (1) c)): once, on the adjustments' rd. 34
//   rd. 24 = 2000 / 420, rd. 25 = 400 / 44, rd. 30 = 2400 / 464, rd. 33 = -105 - 105 - 22 = -232, rd. 34 = -19,
//   rd. 35 = 464 - 232 - 19 = 213, what 4426 holds: 210 - 105 + 105 + 22 - 19 = 213; page 1's regularisations of
//   deducted VAT -232 - 19 = -251.
// The note 222 alone is the month's only regularisation: rd. 24 1000 / 210, rd. 33 -105, rd. 35 105 = 4426, and
// page 1 the same, 210 purchases and -105 regularisations.
TEST(VatReturn, APurchaseDeductibleInPartDeductsWhat4426Holds) {
  ado::Connection* c = db();
  const struct {
    int id;
    const char* journal;
    const char* procedure;
    QList<std::tuple<QString, double, double>> lines;
  } entries[] = {
      {220, "JC", "Cumparari", {{"611", 1000, 0}, {"4426", 210, 0}, {"401", 0, 1210}}},
      {221, "OD", "", {{"635", 105, 0}, {"4426", 0, 105}}},
      {222, "JC", "Cumparari", {{"611", 1000, 0}, {"4426", 105, 0}, {"635", 105, 0}, {"401", 0, 1210}}},
      {223, "JC", "Cumparari", {{"611", 400, 0}, {"4426", 22, 0}, {"635", 22, 0}, {"401", 0, 444}}},
      {224, "OD", "Descarcare", {{"635", 19, 0}, {"4426", 0, 19}}},
  };
  const struct {
    const char* what;
    QList<int> ids;
    QStringList rows;
    double ledger;
    const char* page1;  // purchases' VAT, regularisations of deducted VAT, deducted VAT
  } cases[] = {
      {"every way", {220, 221, 222, 223, 224},
       {"24|21|2000|420", "25|11|400|44", "30||2400|464", "33||0|-232", "34||0|-19", "35|||213"}, 213, "464 -251 213"},
      {"the note alone", {222}, {"24|21|1000|210", "30||1000|210", "33||0|-105", "35|||105"}, 105, "210 -105 105"},
  };
  for (const auto& k : cases) {
    c->BeginTrans();
    for (const auto& e : entries) {
      if (!k.ids.contains(e.id)) continue;
      c->Execute("INSERT INTO zConta_CapInregistrari (IdDocument, NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Storno, "
                 "Validat, Procedura) VALUES (?, ?, ?, ?, 'Autoturism', 0, 1, ?)",
                 {e.id, QStringLiteral("NC %1").arg(e.id), QDate(fixture::kYear, 12, 15).startOfDay(), e.journal, e.procedure});
      int crt = 0;
      for (const auto& [account, debit, credit] : e.lines)
        c->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) VALUES (?, ?, ?, ?, ?)",
                   {e.id, ++crt, account, debit, credit});
    }
    const QStringList got = rowsOf({"SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri(?, 12) WHERE Rand IN ('24', '25', '30', '33', '34', '35') "
                                    "OR Cota IS NOT NULL", {fixture::kYear}});
    const double ledger = c->Execute("SELECT SUM(l.Debit - l.Credit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h "
                                     "ON h.IdDocument = l.Document WHERE l.Cont LIKE '4426%' AND h.IdDocument BETWEEN 220 AND 224")
                              ->fields().Item(0).Value().toDouble();
    const QMap<QString, QString> page1 = computeReturn(c, fixture::kYear, 12);
    c->RollbackTrans();
    EXPECT_EQ(got.join('\n').toStdString(), k.rows.join('\n').toStdString()) << k.what;
    EXPECT_DOUBLE_EQ(ledger, k.ledger) << k.what;
    EXPECT_EQ(QStringLiteral("%1: %2 %3 %4").arg(k.what, page1.value("TaxablePurchasesVat"), page1.value("DeductibleRegularisationVat", "-"),
                                                 page1.value("DeductibleVatTotal")).toStdString(),
              QStringLiteral("%1: %2").arg(k.what, k.page1).toStdString());
  }
}

// A row of the form's bases only (an export, a supply abroad) whose operations come to 0 lei is blank, as a row
// without operations is, never "0": December, on the default lists, notes without a document (no client), each
// with its storno where the case says so, in a transaction taken back.
TEST(VatReturn, ABaseRowThatComesToNothingIsBlank) {
  const struct {
    const char* what;
    const char* account;  // the revenue credited against 4111
    double amount;
    bool storno;          // and the same note in red
    const char* rows;     // rd. 3 and 14
  } cases[] = {
      {"an export of goods, 707.2", "707.2", 300, false, "14||300|"},
      {"an export and its storno", "707.2", 300, true, ""},
      {"a service abroad, 704.2", "704.2", 40.4, false, "3||40|"},
      {"a service abroad and its storno", "704.2", 40.4, true, ""},
      {"a service abroad of 0,40 lei", "704.2", 0.4, false, ""},
  };
  ado::Connection* c = db();
  for (const auto& k : cases) {
    c->BeginTrans();
    for (int red = 0; red <= (k.storno ? 1 : 0); ++red) {
      const int id = 230 + red;
      c->Execute("INSERT INTO zConta_CapInregistrari (IdDocument, NumarDocument, DataDocument, Jurnal, ExplicatieDoc, Storno, "
                 "Validat) VALUES (?, ?, ?, 'JV', 'Livrare in strainatate', ?, 1)",
                 {id, QStringLiteral("NC %1").arg(id), QDate(fixture::kYear, 12, 16).startOfDay(), red});
      c->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) VALUES (?, 1, '4111', ?, 0), (?, 2, ?, 0, ?)",
                 {id, k.amount, id, k.account, k.amount});
    }
    const QStringList got = rowsOf({"SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri(?, 12) WHERE Rand IN ('3', '14')", {fixture::kYear}});
    c->RollbackTrans();
    EXPECT_EQ((k.what + QStringLiteral(": ") + got.join(' ')).toStdString(), (k.what + QStringLiteral(": ") + k.rows).toStdString());
  }
}

// September and October of a company whose documents the program booked itself (fixture::bookedCompany), worked
// from the documents (client C00003 on 4111.1, goods ALI00013 on 707, bread PRO00001 on 701):
//   AV 1 delivery note 15.09: 10 x 10.00 at 21 % = 100 + 21, due at the delivery (Fiscal Code art. 281 (1), 282 (1)):
//        September's rd. 9, never October's
//   FI 1 invoice with VAT on collection 20.09: 200 x 1.00 at 11 % = 200 + 22; its VAT falls due as it is collected
//        (art. 282 (3)-(8)): CH 1 25.09 and CH 2 20.10 each 111 of its 222, each 111 x 22 / 222 = 11 of VAT on a base of
//        100, rd. 16 (the regularisations) of its month
//   AV 2 delivery note 05.10: 20 x 10.00 at 21 % = 200 + 42, October's rd. 9
//   FA 1 invoice of AV 1 and AV 2 10.10: 300 + 63, the notes' own VAT (21 + 42): it declares nothing more
//   FV 1 invoice 12.10: 100 x 5.00 at 11 % = 500 + 55 and 10 x 20.00 at 21 % = 200 + 42
//   FF 1 purchase 14.10: 10 x 10.00 at 21 % = 100 + 21, rd. 24
// Each month's balance is what its settlement note (IncTva) pays on 4423 (art. 323).
TEST(VatReturn, TwoMonthsTheProgramBookedFromTheirDocuments) {
  const struct {
    int month;
    QStringList rows;  // number|rate|base|VAT
    const char* settled;  // 4423 credited by the month's settlement note
  } months[] = {
      {9,
       {"9|21|100|21",           // AV 1
        "16||100|11",            // CH 1's share of FI 1
        "19||200|32",            // 100 + 100, 21 + 11
        "30||0|0", "33||0|0", "35|||0", "36|||0", "37|||32"},
       "32.00"},
      {10,
       {"9|21|400|84",           // AV 2 200 + 42, FV 1's 21 % line 200 + 42
        "10|11|500|55",          // FV 1's 11 % line
        "16||100|11",            // CH 2's share of FI 1
        "19||1000|150",          // 400 + 500 + 100, 84 + 55 + 11
        "24|21|100|21",          // FF 1
        "30||100|21", "33||0|0", "35|||21", "36|||0",
        "37|||129"},             // 150 - 21
       "129.00"},
  };
  ado::Connection* c = fixture::bookedCompany().connection;
  for (const auto& m : months) {
    SCOPED_TRACE(m.month);
    QStringList got;
    for (ado::RecordsetPtr rs = c->Execute("SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri(?, ?)", {fixture::kYear, m.month});
         !rs->EOF_(); rs->MoveNext()) {
      QStringList cols;
      for (int i = 0; i < 4; ++i) cols << rs->fields().Item(i).Value().toString();
      got << cols.join('|');
    }
    EXPECT_EQ(got.join('\n').toStdString(), m.rows.join('\n').toStdString());
    const QString settled = testing_db::rows(
        c, "SELECT sum(l.Credit - l.Debit) FROM zContaLinii_I l JOIN zConta_CapInregistrari h ON h.IdDocument = l.Document "
           "WHERE h.Procedura = 'IncTva' AND l.Cont = '4423' AND h.DataDocument >= ? AND h.DataDocument < ?",
        {QDate(fixture::kYear, m.month, 1).startOfDay(), QDate(fixture::kYear, m.month, 1).addMonths(1).startOfDay()});
    EXPECT_EQ(settled.toStdString(), m.settled);
  }
}

// November of the same company: ordinary invoices (9) without VAT to clients abroad, booked by the program on the
// revenue of their products' types (704 the services, 707 the goods), declared by the client's country and the
// lines' products, whatever kind of invoice bills them:
//   FS 1 a service to CUE1 (ATU, Austria) 800, FS 5 its storno -100: supplied where the client is established
//        (Fiscal Code art. 278 (2)), rd. 3, and rd. 3.1 for a client in another member state: 700
//   FS 2 a service to CEX1 (CHE, Switzerland) 2 x 150 = 300: rd. 3, not 3.1: rd. 3 = 700 + 300 = 1000
//   FS 3 goods to CEX1 10 x 30 = 300: an export (art. 294 (1) a)), rd. 14
//   FS 4 goods to CUE1 5 x 40 = 200: an intra-Community supply (art. 294 (2) a)), rd. 1
// and acquisitions (87) charged in reverse at 21 % (art. 307 (2)), by their lines' products and their supplier:
//   AIC 1 a service from FUE1 (IE) 1 x 1500, VAT 315: a service whose place is Romania's, the buyer
//        established here (art. 278 (2)): rd. 7 and 22, rd. 7.1 and 22.1 from a supplier of another member state
//   AIC 3 a service from FEX1 (US) 1 x 500, VAT 105: rd. 7 and 22, not 7.1 / 22.1: 2000 / 420 on each
//   AIC 2 goods from FUE1 10 x 200 = 2000, VAT 420: rd. 5 and 20, 5.1 and 20.1 (a supplier with a VAT code)
//   rd. 19 = 200 + 1000 + 2000 + 2000 + 300 = 5500, VAT 420 + 420 = 840; rd. 30 = 2000 + 2000, 840; rd. 35 = 840.
// The sales journal lists each supply in the column of its row (LivrareInStrainatate, one computation for both), and
// page 1 states the same supplies.
TEST(VatReturn, AnOperationWithAPartnerAbroadIsOnTheRowOfItsPlace) {
  ado::Connection* c = fixture::bookedCompany().connection;
  const QStringList got = rowsOf({"SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri(?, 11)", {fixture::kYear}}, c);
  EXPECT_EQ(got.join('\n').toStdString(),
            QStringList({"1||200|", "3||1000|", "3.1||700|", "5||2000|420", "5.1||2000|420", "7||2000|420", "7.1||1500|315",
                         "14||300|", "16||0|0", "19||5500|840", "20||2000|420", "20.1||2000|420", "22||2000|420",
                         "22.1||1500|315", "30||4000|840", "33||0|0", "35|||840", "36|||0", "37|||0"})
                .join('\n')
                .toStdString());
  EXPECT_EQ(testing_db::rows(c, "SELECT string_agg(Document || ':' || ScutireJurnal(Document, Client), ' ' ORDER BY Document) "
                                "FROM Cap_IESIRI WHERE Document LIKE 'FS %'")
                .toStdString(),
            "FS 1:L FS 2:L FS 3:E FS 4:U FS 5:L");
  EXPECT_EQ(testing_db::rows(c, "SELECT IntraCommunitySuppliesBase, ExemptWithDeductionBase FROM decontTVA(?, 11)", {fixture::kYear})
                .toStdString(),
            "200 1300");
}

// A return (88) of an acquisition charged in reverse adjusts the rows of what it returns, in its own month (Fiscal
// Code art. 287; art. 278 (2), 307 (2)): November of the same company, with three returns booked by the program's
// Cumparari beside the acquisitions above, in a transaction taken back:
//   RAIC 1 of AIC 1, the service from FUE1 (IE), 300, VAT 63: off rd. 7 / 7.1 and 22 / 22.1
//   RAIC 3 of AIC 3, the service from FEX1 (US), 100, VAT 21: off rd. 7 and 22, not 7.1 / 22.1
//   RAIC 2 of AIC 2, goods from FUE1, 2 x 200 = 400, VAT 84: rd. 6 and 21, the regularisations of goods acquired
//   rd. 7 = 2000 - 300 - 100 = 1600 / 336, 7.1 = 1500 - 300 = 1200 / 252 (the same on rd. 22 / 22.1);
//   rd. 19 = 200 + 1000 + 2000 - 400 + 1600 + 300 = 4700, VAT 420 - 84 + 336 = 672; rd. 30 = 2000 - 400 + 1600 = 3200, 672.
// Where the returns' services stayed on rd. 6 / 21 (-800 / -168), rd. 7.1 and 22.1 kept the 1500 / 315 returned in part.
TEST(VatReturn, AReturnOfAnAcquisitionChargedInReverseIsOnTheRowsOfWhatItReturns) {
  ado::Connection* c = fixture::bookedCompany().connection;
  const QString service = c->Execute("SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'")
                              ->fields().Item(0).Value().toString();
  const struct {
    const char* document;
    const char* returns;
    const char* supplier;
    QString product;
    double quantity, lei;
  } returns[] = {
      {"RAIC 1", "AIC 1", "FUE1", service, 1, 300},
      {"RAIC 3", "AIC 3", "FEX1", service, 1, 100},
      {"RAIC 2", "AIC 2", "FUE1", QStringLiteral("ALI00013"), 2, 200},
  };
  c->BeginTrans();
  for (const auto& r : returns) {
    c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, [Tip Valuta], "
               "[Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe], Transferat) VALUES (?, 88, ?, ?, ?, 1, 'EUR', 5, ?, ?, 0, 'F')",
               {r.document, QDate(fixture::kYear, 11, 20).startOfDay(), r.supplier, r.supplier, r.quantity * r.lei,
                qRound64(r.quantity * r.lei * 21) / 100.0});
    c->Execute("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) "
               "VALUES (?, 1, ?, ?, ?, 0, 21, 0)",
               {r.document, r.product, r.quantity, r.lei});
    c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES (?, ?)", {r.document, r.returns});
  }
  c->Execute("SELECT NrNote FROM Cumparari(?, ?, 1, ?)", {QDate(fixture::kYear, 11, 1).startOfDay(),
                                                          QDate(fixture::kYear, 11, 30).startOfDay(),
                                                          QDate(fixture::kYear, 11, 30).startOfDay()});
  const QStringList got = rowsOf({"SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri(?, 11)", {fixture::kYear}}, c);
  c->RollbackTrans();
  EXPECT_EQ(got.join('\n').toStdString(),
            QStringList({"1||200|", "3||1000|", "3.1||700|", "5||2000|420", "5.1||2000|420", "6||-400|-84", "7||1600|336",
                         "7.1||1200|252", "14||300|", "16||0|0", "19||4700|672", "20||2000|420", "20.1||2000|420",
                         "21||-400|-84", "22||1600|336", "22.1||1200|252", "30||3200|672", "33||0|0", "35|||672", "36|||0",
                         "37|||0"})
                .join('\n')
                .toStdString());
}

// A later discount granted to a client (201 "Discount ulterior", 709 = 4111) lowers the base of the supply it is
// allocated to, in the discount's own period, on that supply's row (Fiscal Code art. 287 c)); the sales journal lists
// it in the same column. November of the same company (FS 1 a service of 800 to CUE1, Austria; FS 2 a service of 300
// to CEX1, Switzerland; FS 3 goods of 300 to CEX1, an export; FS 4 goods of 200 to CUE1; FV 1 of October 500 at 11 %
// + 200 at 21 % = 700 + 97 to a client at home), each case's discounts of the 25th booked by CorectiiNc in a
// transaction taken back; before them rd. 3 1000, 3.1 700, 14 300, 19 5500:
//   DU 1 100 on FS 1: rd. 3 and 3.1 -100 (a service of art. 278 (2) to a client of another member state)
//   DU 2 50 on FS 2: rd. 3 -50, not 3.1
//   DU 3 20 on FS 4: rd. 2 -20, the regularisations of the intra-Community supplies (art. 294 (2) a)), rd. 1 stays 200
//   DU 4 30 on FS 3: rd. 14 -30 (art. 294 (1) a))
//   DU 5 10 EUR x 5 = 50 lei to CEX1, 4 EUR on FS 2 and 6 on FS 3: split by its allocation, rd. 3 -20 and rd. 14 -30
//   DU 6 79.70 on FV 1 at home: its VAT 79.70 x 97 / 797 = 9.70 taken back on 70, among the regularisations (rd. 16)
//   DU 7 40 at 0 % on no invoice: no supply named, no row moves
//   DU 1 read over the fourth quarter (October has no supply abroad): rd. 3 900, 3.1 600
// rd. 19 takes rd. 2, 3, 14 and 16 (not 3.1): 5500 - 100, - 50, - 20, - 30, - 50, - 70 (VAT 840 - 10).
TEST(VatReturn, ALaterDiscountLowersTheRowOfTheSupplyItIsAllocatedTo) {
  ado::Connection* c = fixture::bookedCompany().connection;
  struct Allocation {
    const char* invoice;
    double amount;
  };
  struct Discount {
    const char* document;
    double lei;
    QList<Allocation> allocations;
    const char* currency = "ROL";
    double rate = 1;
    QVariant vatRate = QVariant();
  };
  const struct {
    const char* what;
    QList<Discount> discounts;
    int months;
    const char* rows;     // rd. 1, 2, 3, 3.1, 14, 16, 19: number|base|VAT
    const char* journal;  // the discounts' rows of the sales journal
  } cases[] = {
      {"a service to an EU client", {{"DU 1", 100, {{"FS 1", 100}}}}, 1,
       "1|200| 3|900| 3.1|600| 14|300| 16|0|0 19|5400|840", "DU 1 InAfara=-100.00"},
      {"a service to a client outside the Union", {{"DU 2", 50, {{"FS 2", 50}}}}, 1,
       "1|200| 3|950| 3.1|700| 14|300| 16|0|0 19|5450|840", "DU 2 InAfara=-50.00"},
      {"goods to an EU client", {{"DU 3", 20, {{"FS 4", 20}}}}, 1,
       "1|200| 2|-20| 3|1000| 3.1|700| 14|300| 16|0|0 19|5480|840", "DU 3 Intracomunitare=-20.00"},
      {"an export of goods", {{"DU 4", 30, {{"FS 3", 30}}}}, 1,
       "1|200| 3|1000| 3.1|700| 14|270| 16|0|0 19|5470|840", "DU 4 Exporturi=-30.00"},
      {"in EUR, on two invoices of different places", {{"DU 5", 50, {{"FS 2", 4}, {"FS 3", 6}}, "EUR", 5}}, 1,
       "1|200| 3|980| 3.1|700| 14|270| 16|0|0 19|5450|840", "DU 5 Exporturi=-30.00\nDU 5 InAfara=-20.00"},
      {"an invoice at home", {{"DU 6", 79.7, {{"FV 1", 79.7}}}}, 1,
       "1|200| 3|1000| 3.1|700| 14|300| 16|-70|-10 19|5430|830", "DU 6 BazaRegularizari=-70.00 TVARegularizari=-9.70"},
      {"at 0 % on no invoice", {{"DU 7", 40, {}, "ROL", 1, 0}}, 1, "1|200| 3|1000| 3.1|700| 14|300| 16|0|0 19|5500|840", ""},
      {"the quarter", {{"DU 1", 100, {{"FS 1", 100}}}}, 3, "1|200| 3|900| 3.1|600| 14|300|", "DU 1 InAfara=-100.00"},
  };
  const QDateTime day = QDate(fixture::kYear, 11, 25).startOfDay();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    c->BeginTrans();
    c->Execute("INSERT INTO TipCorectie (IdTipCorectie, Descriere, [Cont Debit Client], [Cont Credit Client], [Cont Debit Furnizor], "
               "[Cont Credit Furnizor]) VALUES (9601, 'Discount ulterior', '709', '709', '609', '609')");
    for (const Discount& d : k.discounts) {
      c->Execute("INSERT INTO LiniiCorectii (Document, Data, [Cod Tert], DenumireTert, Valoare, EC, TipCorectie, Validat, CotaTVA, "
                 "[Tip Valuta], [Curs Valutar]) SELECT ?, ?, Client, [Denumire Client], ?, 201, 9601, 1, ?, ?, ? FROM Cap_IESIRI WHERE Document = ?",
                 {d.document, day, d.lei, d.vatRate, d.currency, d.rate, d.allocations.isEmpty() ? "FS 1" : d.allocations[0].invoice});
      for (const Allocation& a : d.allocations)
        c->Execute("INSERT INTO IncasariDefalcate (NrDocumentIncasare, Magazin, NrDocumentIncasat, Suma, EcF) "
                   "SELECT ?, Client, Document, ?, EC FROM Cap_IESIRI WHERE Document = ?",
                   {d.document, a.amount, a.invoice});
    }
    c->Execute("SELECT NrNote FROM CorectiiNc(?, ?, 1, ?)", {QDate(fixture::kYear, 11, 1).startOfDay(),
                                                            QDate(fixture::kYear, 11, 30).startOfDay(),
                                                            QDate(fixture::kYear, 11, 30).startOfDay()});
    const int first = k.months == 3 ? 10 : 11;
    const QStringList got = rowsOf({"SELECT Rand, Baza, TVA FROM DecontTVARanduri(?, ?, ?) WHERE Rand IN ('1', '2', '3', '3.1', '14', "
                                    "'16', '19') AND (? = 1 OR Rand NOT IN ('16', '19'))",
                                    {fixture::kYear, first, k.months, k.months}},
                                   c);
    const frame::Statement st = taxbooks::composeJournal(
        {taxbooks::Journal::Sales, QDate(fixture::kYear, first, 1), QDate(fixture::kYear, 11, 30), 0, 0, {}, false, {}});
    QStringList journal;
    for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext()) {
      QString line = rs->fields().Item("Numar").Value().toString().trimmed();
      if (!line.startsWith("DU ")) continue;
      for (const QString& col : taxbooks::columns()) {
        const double v = rs->fields().Item(col).Value().toDouble();
        if (std::abs(v) >= 0.005) line += QStringLiteral(" %1=%2").arg(col, QString::number(v, 'f', 2));
      }
      journal << line;
    }
    journal.sort();
    c->RollbackTrans();
    EXPECT_EQ(got.join(' ').toStdString(), k.rows);
    EXPECT_EQ(journal.join('\n').toStdString(), k.journal);
  }
}

// A purchase without VAT is declared on rd. 29 "Achizitii de bunuri si servicii scutite de taxa sau neimpozabile"
// (Fiscal Code art. 292 exemptions, or an operation outside the tax's scope) as the purchase journal lists it in its
// column of exempt purchases, whether or not the company's lists name an account of exempt purchases (CS): the default
// lists name none, and an exempt purchase books the same 628 / 371 as a taxable one. The company of the months booked
// from their documents, as the program's role, each case's documents written by SQL and booked by Cumparari in a
// transaction taken back (December and November on the default lists; the quarter October to December):
//   FX 1 a domestic exempt service from F00004, 1 x 500 at 0 %: 500
//   FX 2 goods at 0 % from F00004, 10 x 20: 200; RX 2 its return (60) of 2 x 20: -40
//   FX 3 a service at 0 % from FUE1 (Ireland) on an ordinary invoice: 300 (its reverse charge, art. 307 (2), is an
//        acquisition's, 87: the return keeps to the document as the books hold it)
//   FX 4 goods at 0 % from FEX1 (United States) on an ordinary invoice: 200
//   IX 1 an import at 0 % in EUR, 200 EUR at 5 = 1000 lei (its amounts in lei), its VAT not deferred: 1000
//   FF 2 goods at 21 % from F00004, 100 + 21: rd. 24, never rd. 29
//   FX 1 in November and FX 2 in December: each month its own, the fourth quarter 700
//   December's lists with 628 among the exempt purchases (CS): FX 1's 628 counted by the list, once, and FX 2 by its
//   document: 700, not 1200
TEST(VatReturn, APurchaseWithoutVatIsOnRow29AsThePurchaseJournalListsIt) {
  ado::Connection* c = testing_db::applicationConnection(fixture::bookedCompany().schema);
  const QString service = c->Execute("SELECT min([Cod Produs]) FROM CoduriProdus WHERE [Tip Produs] = 'SERVICII'")
                              ->fields().Item(0).Value().toString();
  struct Doc {
    const char* document;
    int ec;
    int month;
    const char* supplier;
    QString product;
    double quantity, price;
    int rate;
    const char* returns = nullptr;
  };
  const Doc fx1{"FX 1", 59, 12, "F00004", service, 1, 500, 0}, fx2{"FX 2", 59, 12, "F00004", "ALI00013", 10, 20, 0},
      rx2{"RX 2", 60, 12, "F00004", "ALI00013", 2, 20, 0, "FX 2"}, fx3{"FX 3", 59, 12, "FUE1", service, 1, 300, 0},
      fx4{"FX 4", 59, 12, "FEX1", "ALI00013", 5, 40, 0}, ff2{"FF 2", 59, 12, "F00004", "ALI00013", 10, 10, 21};
  Doc fx1November = fx1;
  fx1November.month = 11;
  const struct {
    const char* what;
    QList<Doc> documents;
    bool import = false;     // IX 1
    bool exemptList = false;  // December's lists: the default ones and 628 on CS
    int month, months;
    const char* rows;  // rd. 24 and 29 of the period, number|base|VAT, and page 1's exempt purchases
  } cases[] = {
      {"a domestic exempt service", {fx1}, false, false, 12, 1, "29|500| 500"},
      {"goods at 0 %", {fx2}, false, false, 12, 1, "29|200| 200"},
      {"the return of an exempt purchase", {fx2, rx2}, false, false, 12, 1, "29|160| 160"},
      {"a service from a supplier of another member state", {fx3}, false, false, 12, 1, "29|300| 300"},
      {"goods from a supplier outside the Union", {fx4}, false, false, 12, 1, "29|200| 200"},
      {"an import in EUR", {}, true, false, 12, 1, "29|1000| 1000"},
      {"a purchase with VAT", {ff2}, false, false, 12, 1, "24|100|21 (not set)"},
      {"November", {fx1November, fx2}, false, false, 11, 1, "29|500| 500"},
      {"December", {fx1November, fx2}, false, false, 12, 1, "29|200| 200"},
      {"the fourth quarter", {fx1November, fx2}, false, false, 10, 3, "24|100|21 29|700| 700"},
      {"lists with an account of exempt purchases", {fx1, fx2}, false, true, 12, 1, "29|700| 700"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    c->BeginTrans();
    for (const Doc& d : k.documents) {
      const double net = d.quantity * d.price, vat = qRound64(net * d.rate) / 100.0;
      c->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, [Denumire Furnizor], Depozit, [Valoare Neta], "
                 "[Valoare TVA], Accize) VALUES (?, ?, ?, ?, ?, 1, ?, ?, 0)",
                 {d.document, d.ec, QDate(fixture::kYear, d.month, d.ec == 60 ? 22 : 12).startOfDay(), d.supplier, d.supplier, net, vat});
      c->Execute("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, Accize) "
                 "VALUES (?, 1, ?, ?, ?, 0, ?, 0)",
                 {d.document, d.product, d.quantity, d.price, d.rate});
      if (d.returns) c->Execute("INSERT INTO RelatedF (DocT, DocP) VALUES (?, ?)", {d.document, d.returns});
    }
    if (k.import) {
      const QDateTime day = QDate(fixture::kYear, 12, 15).startOfDay();
      c->Execute("INSERT INTO CapDocIntE (Document, EC, [Data Documentului], DinData, NrEx, Furnizor, [Denumire Furnizor], Depozit, "
                 "[Tip Valuta], [Curs Valutar], [Valoare Neta], [Valoare TVA], [Valoare Taxe], Transferat) "
                 "VALUES ('IX 1', 63, ?, ?, 0, 'FEX1', 'FEX1', 1, 'EUR', 5, 1000, 0, 0, 'F')",
                 {day, day});
      c->Execute("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret, Discount, TVA, ValoareTaxe) "
                 "VALUES ('IX 1', 1, 'ALI00013', 1, 1000, 0, 0, 0)");
    }
    if (k.exemptList)
      c->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) SELECT 12, TipCont, Cont FROM zConta_DecontTVA WHERE Luna = 13 "
                 "UNION SELECT 12, 'CS', '628'");
    for (int month = k.month; month < k.month + k.months; ++month) {
      const QDateTime first = QDate(fixture::kYear, month, 1).startOfDay(),
                      last = QDate(fixture::kYear, month, 1).addMonths(1).addDays(-1).startOfDay();
      c->Execute("SELECT NrNote FROM Cumparari(?, ?, 1, ?)", {first, last, last});
    }
    QStringList got = rowsOf({"SELECT Rand, Baza, TVA FROM DecontTVARanduri(?, ?, ?) WHERE Rand IN ('24', '29')",
                              {fixture::kYear, k.month, k.months}},
                             c);
    got << testing_db::rows(c, "SELECT coalesce(ExemptPurchasesBase::text, '(not set)') FROM decontTVA(?, ?, ?)",
                            {fixture::kYear, k.month, k.months});
    const QDate from(fixture::kYear, k.month, 1), to = from.addMonths(k.months).addDays(-1);
    const frame::Statement st = taxbooks::composeJournal({taxbooks::Journal::Purchases, from, to, 0, 0, {}, false, {}});
    double journal = 0;
    for (ado::RecordsetPtr rs = c->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext())
      journal += rs->fields().Item("AchizitiiScutite").Value().toDouble();
    c->RollbackTrans();
    EXPECT_EQ(got.join(' ').toStdString(), k.rows);
    // the journal's column is the row, to the ban (the row in whole lei of the same documents)
    const QString row29 = got.filter(QRegularExpression("^29\\|")).value(0).section('|', 1, 1);
    EXPECT_EQ(QString::number(journal, 'f', 2), QString::number(row29.toDouble(), 'f', 2));
  }
}

TEST(VatReturn, ClassificationStaysOnTheConnectionUntilDropped) {
  computeReturn(db(), fixture::kYear, 3);
  EXPECT_EQ(rowsOf({"SELECT TipT, TipC, COUNT(*) FROM #zConta_Rep GROUP BY TipT, TipC ORDER BY TipT, TipC", {}}),
            (QStringList{"CX|CC|2", "CX|CD|1", "CX|CS|2", "CX|CX|4", "CX|RR|2", "VV|CD|1", "VV|E|3", "VV|FD|1", "VV|RR|3",
                         "VV|VV|5"}));
  // A second return rebuilds it for its own month.
  computeReturn(db(), fixture::kYear, 6);
  EXPECT_EQ(rowsOf({"SELECT TipT, TipC, IdDocument FROM #zConta_Rep", {}}), (QStringList{"VV|VV|41", "CX|CX|40"}));
  dropClassificationTable(db());
  EXPECT_THROW(db()->Execute("SELECT COUNT(*) FROM #zConta_Rep"), ado::Error);
  dropClassificationTable(db());  // nothing left to drop: no error
}

TEST(VatReturn, AMonthOutsideTheYearIsRefused) {
  try {
    computeReturn(db(), fixture::kYear, 13);
    FAIL() << "month 13 computed";
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.Description.contains("Luna decontului trebuie sa fie intre 1 si 12")) << e.Description.toStdString();
  }
}

TEST(VatReturn, ConfigurationSavedAndReadBack) {
  const QMap<QString, QStringList> lists = {{"VP", {"707", "704"}}, {"VE", {"7072"}}, {"CP", {"371"}}};
  saveConfiguration(db(), 7, lists);
  EXPECT_EQ(rowsOf(configurationRows(7)), (QStringList{"CP|371", "VE|7072", "VP|704", "VP|707"}));
  // Saved again with fewer accounts: the month holds exactly the new lists.
  saveConfiguration(db(), 7, {{"VP", {"707"}}});
  EXPECT_EQ(rowsOf(configurationRows(7)), QStringList{"VP|707"});
  // A month without rows reads the default configuration, which the save never writes.
  const QStringList defaults = rowsOf(configurationRows(kDefaultMonth));
  EXPECT_FALSE(defaults.isEmpty());
  EXPECT_EQ(rowsOf(configurationRows(12)), defaults);
  // A failed save changes nothing: an account longer than the column is refused with the whole month.
  EXPECT_THROW(saveConfiguration(db(), 7, {{"VP", {"708"}}, {"CP", {QString(40, '6')}}}), ado::Error);
  EXPECT_EQ(rowsOf(configurationRows(7)), QStringList{"VP|707"});
  EXPECT_EQ(rowsOf(configurationRows(kDefaultMonth)), defaults);
}

TEST(VatReturn, CompanyHeaderAndValidationDates) {
  EXPECT_EQ(rowsOf(frame::companyStatement(fixture::company().id)),
            QStringList{"SC DECONTURI ȘI ÎNREGISTRĂRI FISCALE DIN BÂRSA SRL|RO14785236|Brașov|Săcele|"
                        "Str. Ștefan cel Mare nr. 12, bl. Ț4, ap. 7|0268-273.555"});
  const ado::RecordsetPtr rs = db()->Execute(validationDates(fixture::company().id).text, {fixture::company().id});
  QList<QDate> dates;
  for (const QString& c : ValidationColumns) dates << rs->fields().Item(c).Value().toDate();
  EXPECT_EQ(lastValidatedMonth(dates, fixture::kYear), 5);
}

// Two users save one month's lists at once. The first holds the month (its save's transaction is open);
// the second waits for it, then either replaces the lists whole (no merge, no duplicate key) or, when it
// knows what the month held before, is told that the month changed and saves nothing.
TEST(VatReturn, TwoSavesOfOneMonthAtOnce) {
  ado::Connection second;
  second.Open(testing_db::applicationConnectionString());
  second.SetCompany(fixture::company().schema);
  const QMap<QString, QStringList> firstLists = {{"VP", {"701", "707"}}};
  const QMap<QString, QStringList> secondLists = {{"VP", {"707", "708"}}};
  struct Case {
    const char* what;
    int month;
    std::optional<QStringList> seen;  // what the second window read of the month
    SaveOutcome outcome;
    QStringList stored;
  };
  const QList<Case> cases = {
      {"the second replaces the first's lists whole", 9, std::nullopt, SaveOutcome::Saved, {"VP|707", "VP|708"}},
      {"the second is told that the month changed", 10, QStringList{}, SaveOutcome::ChangedMeanwhile, {"VP|701", "VP|707"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    db()->BeginTrans();
    db()->Execute("SELECT pg_advisory_xact_lock(hashtext('zConta_DecontTVA'), ?)", {k.month});
    for (const QString& a : firstLists.value("VP"))
      db()->Execute("INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) VALUES (?, 'VP', ?)", {k.month, a});
    std::atomic<bool> done = false;
    SaveOutcome outcome = SaveOutcome::Saved;
    std::thread user([&] {
      outcome = saveConfiguration(&second, k.month, secondLists, k.seen);
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(done) << "the second save did not wait for the first";
    db()->CommitTrans();
    user.join();
    EXPECT_EQ(outcome, k.outcome);
    EXPECT_EQ(storedLists(db(), k.month), k.stored);
  }
  // Having read the month as it is now, the second user saves.
  EXPECT_EQ(saveConfiguration(&second, 10, secondLists, storedLists(&second, 10)), SaveOutcome::Saved);
  EXPECT_EQ(storedLists(db(), 10), (QStringList{"VP|707", "VP|708"}));
}

// Where a client's supplies are declared, by its record (Fiscal Code art. 294 (2) a): a supply to a buyer identified
// for VAT in another member state is intra-Community; art. 294 (1) a): goods sent outside the Union are an export).
TEST(VatReturn, AClientsSuppliesAreDomesticIntraCommunityOrExport) {
  struct Case {
    const char* client;
    const char* code;  // Cod Fiscal
    const char* county;
    const char* expected;
  };
  const QList<Case> cases = {
      {"UE1", "ATU12345678", "Strainatate", "intracomunitara"},
      {"UE2", " de 123.456.789 ", "Străinătate", "intracomunitara"},  // spaces, dots and case typed as they come
      {"UE3", "EL123456789", "Strainatate", "intracomunitara"},      // Greece's prefix is EL
      {"UE4", "GR123456789", "Strainatate", "intracomunitara"},      // typed with Greece's country letters: no export
      {"EX1", "CHE-123.456.789", "Strainatate", "export"},           // Switzerland: outside the Union
      {"EX2", "GB123456789", "Strainatate", "export"},               // the United Kingdom has left the Union
      {"EX3", "", "Strainatate", "export"},                          // a foreign client without a code
      {"EX4", "EU12345678", "Strainatate", "export"},                // "EU" is no member state's prefix
      {"RO1", "RO14785236", "Brașov", "interna"},
      {"RO2", "14785236", "Brașov", "interna"},
      {"RO3", "", "Cluj", "interna"},                                // a private person at home
  };
  for (const Case& c : cases)
    db()->Execute("INSERT INTO Magazine (Magazin, [Denumire Magazin], [Cod Fiscal], Judet) VALUES (?, ?, ?, ?)",
                  {c.client, c.client, c.code, c.county});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    EXPECT_EQ(db()->Execute("SELECT ClasaLivrare(?)", {c.client})->fields().Item(0).Value().toString(), c.expected);
  }
  EXPECT_TRUE(db()->Execute("SELECT ClasaLivrare('NIMENI')")->fields().Item(0).Value().isNull());
  for (const Case& c : cases) db()->Execute("DELETE FROM Magazine WHERE Magazin = ?", {c.client});
}

// A company whose VAT period is the calendar quarter (Fiscal Code art. 322 (1)-(2)) on the demo, as the program's role:
// its return takes the three months' entries as one period, each row rounded once to whole lei. A sale at a rate
// only the test knows (7 %, on rd. 16 by its rate) in each month of the third quarter, 100,40 + 7,40: a month's row
// is 100 + 7, the quarter's 301,20 + 22,20 = 301 + 22, where three months summed would give 300 + 21. The demo
// validated through November offers the quarters I-III, the fourth waiting for December.
TEST(VatReturn, AQuarterlyCompanysReturnIsOneOfTheQuarterRoundedOnce) {
  const QString demo = QStringLiteral("demo_%1").arg(fixture::kYear);
  ado::Connection* owner = testing_db::connection(demo);
  ado::Connection* app = testing_db::applicationConnection(demo);
  const int soc = owner->Execute("SELECT SocietateCurenta()")->fields().Item(0).Value().toInt();
  owner->Execute("UPDATE AdmVarnel.dbo.Societati SET PerioadaTva = 'T' WHERE Id = ?", {soc});

  // the quarters offered by the validation dates the window reads
  {
    const frame::Statement st = validationDates(soc);
    const ado::RecordsetPtr rs = app->Execute(st.text, st.params);
    QList<QDate> dates;
    for (const QString& column : ValidationColumns) dates << rs->fields().Item(column).Value().toDate();
    EXPECT_EQ(rs->fields().Item(VatPeriodColumn).Value().toString(), "T");
    EXPECT_EQ(lastValidatedMonth(dates, fixture::kYear), 11);
    EXPECT_EQ(validatedQuarters(lastValidatedMonth(dates, fixture::kYear)), 3);
  }

  testing_db::reopenValidatedPeriods(*owner);
  owner->Execute("INSERT INTO TVA (TVA, DenumireTVA, [Cont TVA deductibil], [Cont TVA colectat]) VALUES (7, 'Proba 7', '4426', '4427')");
  owner->Execute("DELETE FROM zConta_DecontTVA WHERE Luna BETWEEN 7 AND 9");
  const auto rowOf = [&](int month, int months) {
    return testing_db::rows(app, "SELECT Baza, TVA FROM DecontTVARanduri(?, ?, ?) WHERE Rand = '16' AND Cota = 7",
                            {fixture::kYear, month, months});
  };
  const auto pageOne = [&](int month, int months) {
    return testing_db::rows(app, "SELECT TaxableSalesBase, TaxableSalesVat, CollectedVatTotal FROM DecontTVA(?, ?, ?)",
                            {fixture::kYear, month, months});
  };
  const QString julyBefore = pageOne(7, 1), quarterBefore = pageOne(7, 3);
  for (int month : {7, 8, 9}) {
    owner->Execute("INSERT INTO zConta_CapInregistrari (NumarDocument, DataDocument, Jurnal, ExplicatieDoc) "
                   "VALUES ('TRIM 7', ?, 'OD', 'Vanzare la 7 %')",
                   {QDateTime(QDate(fixture::kYear, month, 15), QTime())});
    const int id = owner->Execute("SELECT max(IdDocument) FROM zConta_CapInregistrari")->fields().Item(0).Value().toInt();
    owner->Execute("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit, Credit) VALUES (?, 1, '4111', 107.80, 0), "
                   "(?, 2, '707', 0, 100.40), (?, 3, '4427', 0, 7.40)",
                   {id, id, id});
  }
  struct Case {
    const char* name;
    int month, months;
    QString row;  // Baza TVA of rd. 16 at 7 %
  };
  const QList<Case> cases = {
      {"July", 7, 1, "100 7"},
      {"August", 8, 1, "100 7"},
      {"September", 9, 1, "100 7"},
      {"the third quarter, rounded once (not 300 21)", 7, 3, "301 22"},
      {"the fourth quarter holds none of them", 10, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rowOf(c.month, c.months), c.row);
  }
  // the quarter's page 1 takes the quarter's sales by its rows; a month's is as a monthly company's (the period left
  // out), the other months of the quarter not in it
  EXPECT_EQ(pageOne(7, 1), testing_db::rows(app, "SELECT TaxableSalesBase, TaxableSalesVat, CollectedVatTotal FROM DecontTVA(?, 7)",
                                            {fixture::kYear}));
  EXPECT_NE(pageOne(7, 1), julyBefore);
  EXPECT_NE(pageOne(7, 3), quarterBefore);

  // a period other than a month or a calendar quarter is refused, with what was asked
  const QList<std::tuple<int, int, QString>> refused = {
      {8, 3, "Trimestrul decontului incepe in ianuarie, aprilie, iulie sau octombrie (s-a primit luna 8)."},
      {7, 2, "Decontul se face pe o luna sau pe un trimestru (s-au primit 2 luni)."},
  };
  for (const auto& [month, months, message] : refused) {
    try {
      app->Execute("SELECT * FROM DecontTVA(?, ?, ?)", {fixture::kYear, month, months});
      ADD_FAILURE() << month << " " << months << " not refused";
    } catch (const ado::Error& e) {
      EXPECT_TRUE(e.Description.contains(message)) << e.Description.toStdString();
    }
  }
  owner->Execute("DELETE FROM zContaLinii_I WHERE Document IN (SELECT IdDocument FROM zConta_CapInregistrari WHERE NumarDocument = 'TRIM 7')");
  owner->Execute("DELETE FROM zConta_CapInregistrari WHERE NumarDocument = 'TRIM 7'");
  owner->Execute("DELETE FROM TVA WHERE TVA = 7");
  owner->Execute("UPDATE AdmVarnel.dbo.Societati SET PerioadaTva = 'L' WHERE Id = ?", {soc});
}
