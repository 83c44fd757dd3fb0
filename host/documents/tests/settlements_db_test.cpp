// Receipts from clients and payments to suppliers against their invoices, on the demo company: saved through the
// store and through the window, then read as the open items, the partner card and the month's notes read them.
#include "host/documents/settlementwindow.h"
#include "platform/testing/testdb.h"
#include "host/documents/tests/democompany.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/rows.h"
#include "reports/cashbankbook/query.h"
#include "reports/partneraccounts/card.h"
#include "shared/lookuppanel/dbgrids.h"
#include "shared/lookuppanel/frmgrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <cmath>
#include <thread>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace documents;
using demo_company::company;
using demo_company::scalar;

namespace {

const QDate kToday = testing_db::testToday();
const QDateTime kWorkDate(kToday, QTime(8, 0));

// A new receipt or payment in `w`, shown and active as the menu opens it: whether it became active.
bool shownNew(SettlementWindow& w) {
  w.newSettlement();
  w.show();
  QApplication::setActiveWindow(&w);
  return QTest::qWaitForWindowActive(&w);
}

double number(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toDouble(); }
// The rows of a query, fields apart by a blank, one row a line.
QString table(const QString& sql, const QVariantList& params) {
  return testing_db::rows(company(), sql, params, {.rowSeparator = QStringLiteral("\n")});
}

// A supplier of the test's own (the demo's F00001 under another code and name).
void supplier(const QString& code, const QString& name) {
  company()->Execute("UPDATE [Furnizori] SET [Denumire Furnizor] = ? WHERE [Furnizor] = ?", {name, code});
  company()->Execute("INSERT INTO [Furnizori] ([Furnizor], [Denumire Furnizor], [Tip Furnizor], [Categorie Furnizor]) "
                     "SELECT ?, ?, [Tip Furnizor], [Categorie Furnizor] FROM [Furnizori] WHERE [Furnizor] = 'F00001' "
                     "AND NOT EXISTS (SELECT 1 FROM [Furnizori] WHERE [Furnizor] = ?)",
                     {code, name, code});
}

// A partner of the side with one invoice of 300,00 + 21 % VAT 63,00 = 363,00, dated ten days ago; its number.
QString partnerWithInvoice(const SettlementKind& kind, const QString& code, const QString& name) {
  company()->Execute("DELETE FROM [IncasariDefalcate] WHERE [Magazin] = ?", {code});
  company()->Execute("DELETE FROM [PlatiDefalcate] WHERE [Furnizor] = ?", {code});
  company()->Execute("DELETE FROM [CapIncasari] WHERE [Tert] = ?", {code});
  company()->Execute("DELETE FROM [CapPlati] WHERE [Tert] = ?", {code});
  const QString invoice = code + " F1";
  if (kind.side == "C") {
    demo_company::clientAndStock(code, name);
    company()->Execute("DELETE FROM [Cap_IESIRI] WHERE [Client] = ?", {code});
    company()->Execute("INSERT INTO [Cap_IESIRI] ([Document], [EC], [Data Documentului], [Data Platii], [Client], "
                       "[Denumire Client], [Depozit], [Valoare Neta], [Valoare TVA]) VALUES (?, 9, ?, ?, ?, ?, 1, 300, 63)",
                       {invoice, QDateTime(kToday.addDays(-10), QTime()), QDateTime(kToday, QTime()), code, name});
  } else {
    supplier(code, name);
    company()->Execute("DELETE FROM [CapDocInt] WHERE [Furnizor] = ?", {code});
    company()->Execute("INSERT INTO [CapDocInt] ([Document], [EC], [Data Documentului], [Furnizor], [Denumire Furnizor], "
                       "[Depozit], [Valoare Neta], [Valoare TVA]) VALUES (?, 59, ?, ?, ?, 1, 300, 63)",
                       {invoice, QDateTime(kToday.addDays(-10), QTime()), code, name});
  }
  return invoice;
}

Settlement money(const QString& partner, int instrument, const QString& place, double amount,
                  const QList<std::pair<QString, double>>& split) {
  Settlement s;
  s.date = QDateTime(kToday, QTime());
  s.partner = partner;
  s.instrument = instrument;
  s.place = place;
  s.amount = amount;
  for (const auto& [document, part] : split) {
    SettledItem i;
    i.document = document;
    i.amount = part;
    s.items << i;
  }
  return s;
}

// The open rest of a document of the partner today, in its currency, and its rate difference.
double rest(const SettlementKind& k, const QString& partner, const QString& document, const char* column = "rest") {
  return number(QStringLiteral("SELECT round(%1, 2) FROM dbo.SolduriTerti(?, ?, NULL, ?) WHERE document = ?").arg(column),
                {k.side, QDateTime(kToday, QTime()), partner, document});
}
// The partner card's balance today in lei, as its lei layout lists the documents of the year: debit less credit
// for a client, credit less debit for a supplier.
double cardBalance(const SettlementKind& k, const QString& partner) {
  const bool clients = k.side == "C";
  const partneraccounts::Statement st =
      partneraccounts::cardStatement(clients ? "Cartela Client" : "Cartela Furnizor", 1, {{}, {}, {}, partner},
                                     QDate(kToday.year(), 1, 1), kToday);
  double balance = 0;
  for (ado::RecordsetPtr rs = company()->Execute(st.sql, st.params); !rs->EOF_(); rs->MoveNext())
    balance += (rs->fields()["DEBIT"].toDouble() - rs->fields()["CREDIT"].toDouble()) * (clients ? 1 : -1);
  return std::round(balance * 100) / 100;
}

// What today's register of a cash desk or bank in lei lists for the document `shown` (its partner's number):
// the receipt (for a client) or the payment.
double registered(bool cash, const QString& code, const QString& account, const QString& shown, bool receipt) {
  cashbankbook::Register r;
  r.cash = cash;
  r.code = code;
  r.account = account;
  r.from = r.to = kToday;
  const frame::Statement st = cashbankbook::registerStatement(r);
  double amount = 0;
  for (ado::RecordsetPtr rs = company()->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext())
    if (rs->fields()["ActCasa"].toString() == shown) amount += rs->fields()[receipt ? "INC" : "PLATI"].toDouble();
  return amount;
}

// Today's notes of the procedure for the documents `numbers`: the cash, bank and 665 / 765 lines as `others`, and
// the partner's account (the one line left) with its debit and credit.
void expectNotes(const char* procedure, const QStringList& numbers, const QString& others, double partnerDebit,
                 double partnerCredit) {
  const QVariant day = QDateTime(kToday, QTime());
  company()->Execute(QStringLiteral("SELECT dbo.%1(?, ?, 1, ?)").arg(procedure), {day, day, day});
  QString in;
  QVariantList params;
  for (const QString& n : numbers) {
    in += in.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    params << n;
  }
  const QString booked = QStringLiteral(
      "SELECT L.Cont, round(sum(L.Debit), 2) AS D, round(sum(L.Credit), 2) AS C FROM zConta_CapInregistrari H "
      "JOIN zContaLinii_I L ON L.Document = H.IdDocument WHERE H.Sursa IN (%1) AND H.Procedura = '%2' AND %3 "
      "GROUP BY L.Cont ORDER BY L.Cont").arg(in, procedure);
  EXPECT_EQ(table(booked.arg("(L.Cont LIKE '5%' OR L.Cont LIKE '665%' OR L.Cont LIKE '765%')"), params), others);
  EXPECT_EQ(table(booked.arg("NOT (L.Cont LIKE '5%' OR L.Cont LIKE '665%' OR L.Cont LIKE '765%')"), params).section(' ', 1),
            QStringLiteral("%1 %2").arg(partnerDebit, 0, 'f', 2).arg(partnerCredit, 0, 'f', 2));
}

QString refusal(SettlementStore& store, Settlement s) {
  try {
    store.save(s);
  } catch (const DocumentError& e) {
    return e.text;
  }
  return "saved " + s.number;
}

}  // namespace

// Half an invoice by the bank, then the rest at the cash desk: the invoice is settled, the card is at 0, the
// registers list each, and the month's notes put 181,50 on the bank and 181,50 on the cash desk against the partner's 363,00
// (300,00 + 21 % = 363,00; 363,00 / 2 = 181,50).
TEST(Settlements, HalfAnInvoiceThenTheRestSettleItAndTheNotesBookTheMoney) {
  struct Case {
    const char* kind;
    const char* partner;
    const char* partnerAccount;
    const char* notes;
  };
  for (const Case& c : {Case{"Incasare", "CINC01", "4111.1", "IncasariNc"}, Case{"Plata", "FPLA01", "401.1", "PlatiNc"}}) {
    SCOPED_TRACE(c.kind);
    const SettlementKind& k = *findSettlementKind(c.kind);
    const QString invoice = partnerWithInvoice(k, c.partner, demo_company::longest("SC Plăți Întârziate Ștefănescu"));
    SettlementStore store(company(), k);
    const QString agent = scalar("SELECT MIN(Agent) FROM Agenti");
    company()->Execute(QStringLiteral("UPDATE %1 SET Agent = ? WHERE %2 = ?").arg(k.partners.table, k.partners.codeColumn),
                       {agent.toInt(), c.partner});

    Settlement half = money(c.partner, 1, "11", 181.5, {{invoice, 181.5}});
    half.partnerNumber = "OP 7701";
    store.save(half);
    EXPECT_TRUE(half.number.startsWith(k.numberPrefix)) << half.number.toStdString();
    EXPECT_DOUBLE_EQ(rest(k, c.partner, invoice), 181.5);
    // Saved again as it stands: its own split does not count against it, nor is it written twice.
    Settlement again = store.load(half.number);
    ASSERT_EQ(again.items.size(), 1);
    EXPECT_EQ(again.items[0].ec, k.side == "C" ? 9 : 59);
    EXPECT_DOUBLE_EQ(again.items[0].value, 363);
    store.save(again);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(k.splitTable, k.splitKey), {half.number}), "1");

    Settlement restPaid = money(c.partner, 0, "1", 181.5, {{invoice, 181.5}});
    store.save(restPaid);
    EXPECT_DOUBLE_EQ(rest(k, c.partner, invoice), 0);
    EXPECT_DOUBLE_EQ(cardBalance(k, c.partner), 0);
    // The header as the registers read it: the instrument's code, the bank or cash desk, lei; saved without a number
    // typed, a cash receipt holds the next of the receipts' series (CH, what its paper prints), a payment the program's.
    const QString shown = scalar(QStringLiteral("SELECT DocumentTert FROM %1 WHERE Document = ?").arg(k.headerTable), {restPaid.number});
    if (k.side == "C")
      EXPECT_TRUE(shown.startsWith("CH ") && shown != restPaid.number) << shown.toStdString();
    else
      EXPECT_EQ(shown, restPaid.number);
    EXPECT_EQ(table(QStringLiteral("SELECT EC, Banca, Valoare, ValIni, TipValuta, ValutaIni, DocumentTert "
                                                          "FROM %1 WHERE Tert = ? ORDER BY EC DESC")
                                               .arg(k.headerTable),
                               {c.partner}),
              QStringLiteral("%1 11 181.50 181.50 ROL ROL OP 7701\n%2 1 181.50 181.50 ROL ROL %3")
                  .arg(k.cashEc + 1)
                  .arg(k.cashEc)
                  .arg(shown));

    // Each counts to the partner's agent, by code and name, as the agents' reports group them.
    EXPECT_EQ(table(QStringLiteral("SELECT DISTINCT Agent, DenumireAgent FROM %1 WHERE Tert = ?").arg(k.headerTable), {c.partner}),
              agent + " " + scalar("SELECT [Denumire Agent] FROM Agenti WHERE Agent = ?", {agent.toInt()}));
    // The bank's and the cash desk's registers list them.
    EXPECT_DOUBLE_EQ(registered(false, "11", "5121.1", "OP 7701", k.side == "C"), 181.5);
    EXPECT_DOUBLE_EQ(registered(true, "1", "5311.1", shown, k.side == "C"), 181.5);

    company()->Execute(QStringLiteral("SELECT dbo.%1(?, ?, 1, ?)").arg(c.notes),
                       {QDateTime(kToday, QTime()), QDateTime(kToday, QTime()), QDateTime(kToday, QTime())});
    const QString booked = QStringLiteral(
        "SELECT L.Cont, round(sum(L.Debit), 2) AS D, round(sum(L.Credit), 2) AS C FROM zConta_CapInregistrari H "
        "JOIN zContaLinii_I L ON L.Document = H.IdDocument WHERE H.Sursa IN (?, ?) GROUP BY L.Cont ORDER BY L.Cont");
    const QString partnerSide = k.side == "C" ? QStringLiteral("%1 0.00 363.00\n") : QStringLiteral("%1 363.00 0.00\n");
    const QString cash = k.side == "C" ? QStringLiteral("%1 181.50 0.00") : QStringLiteral("%1 0.00 181.50");
    EXPECT_EQ(table(booked, {half.number, restPaid.number}),
              partnerSide.arg(c.partnerAccount) + cash.arg("5121.1") + "\n" + cash.arg("5311.1"));
  }
}

// A EUR export invoice of 1.000,00 EUR at 4,9000 (4.900,00 lei) collected in lei at 5,0000: 3.000,00 lei of
// which 500,00 EUR on the invoice (2.500,00 lei) and 500,00 lei kept as the client's advance, then 2.500,00 lei
// for the other 500,00 EUR. The invoice is settled; its rate difference is 5.000,00 - 4.900,00 = 100,00
// lei in the company's favour, booked against the client (4111 = 765); beside the client's open lei invoice of
// 363,00, the card's balance 363,00 + 4.900,00 - 5.500,00 + 100,00 = -137,00 is that invoice and the advance of 500,00.
TEST(Settlements, AEuroInvoiceSettledInLei) {
  const SettlementKind& k = *findSettlementKind("Incasare");
  const QString client = "CINC02";
  partnerWithInvoice(k, client, "Ötztal Handelsgesellschaft mbH");
  company()->Execute("DELETE FROM [CapDocIntE] WHERE [Furnizor] = ?", {client});
  company()->Execute("INSERT INTO [CapDocIntE] ([Document], [EC], [Data Documentului], [Furnizor], [Denumire Furnizor], "
                     "[Depozit], [Tip Valuta], [Curs Valutar], [Valoare Neta], [Valoare TVA]) "
                     "VALUES ('EXP 90001', 77, ?, ?, 'Ötztal Handelsgesellschaft mbH', 1, 'EUR', 4.9, 4900, 0)",
                     {QDateTime(kToday.addDays(-20), QTime()), client});
  company()->Execute("UPDATE [Curs Valutar] SET [EUR] = 5 WHERE [Data] = ?", {QDateTime(kToday, QTime())});
  SettlementStore store(company(), k);

  Settlement first = money(client, 1, "11", 3000, {{"EXP 90001", 500}});
  first.settledCurrency = "EUR";
  first.settledRate = 5;
  EXPECT_DOUBLE_EQ(first.amountSettledIn(), 600);  // 3.000,00 / 5
  store.save(first);
  EXPECT_EQ(table("SELECT NrDocumentIncasat, Suma, CursF, ValIniF FROM IncasariDefalcate "
                                         "WHERE NrDocumentIncasare = ? ORDER BY NrDocumentIncasat",
                             {first.number}),
            "EXP 90001 500.00 4.90 1000.00\nNEREPARTIZAT 500.00 1.00 3000.00");
  EXPECT_DOUBLE_EQ(rest(k, client, "EXP 90001"), 500);
  EXPECT_DOUBLE_EQ(rest(k, client, first.number), -500);  // the advance, in lei

  // Opened again: the split in EUR at the day's rate, the advance still what is left.
  const Settlement loaded = store.load(first.number);
  EXPECT_EQ(loaded.settledCurrency, "EUR");
  EXPECT_DOUBLE_EQ(loaded.unallocated(), 500);

  Settlement second = money(client, 1, "11", 2500, {{"EXP 90001", 500}});
  second.settledCurrency = "EUR";
  second.settledRate = 5;
  store.save(second);
  EXPECT_DOUBLE_EQ(rest(k, client, "EXP 90001"), 0);
  EXPECT_DOUBLE_EQ(rest(k, client, "EXP 90001", "difcurs"), -100);
  EXPECT_DOUBLE_EQ(cardBalance(k, client), -137);

  // The month's notes book the difference at the settlement (765, a gain): each 500,00 EUR brought 2.500,00 lei
  // for 500,00 x 4,90 = 2.450,00 of the invoice, 50,00 a receipt. The client's account takes the money less the
  // gain, 5.500,00 - 100,00 = 5.400,00 = the invoice's 4.900,00 and the advance's 500,00, as the open items.
  expectNotes("IncasariNc", {first.number, second.number}, "5121.1 5500.00 0.00\n765 0.00 100.00", 100, 5500);
}

// A EUR import of 1.000,00 EUR at 4,90 (4.900,00 lei) paid in EUR from the currency account at 5,00 (5.000,00 lei):
// the payment's note books the loss at the settlement, 5.000,00 - 4.900,00 = 100,00 on 665 against the supplier,
// whose account is debited 5.000,00 - 100,00 = 4.900,00: the import settled whole in lei, as the open items say.
TEST(Settlements, AEuroImportPaidAtAnotherRateBooksItsDifference) {
  const SettlementKind& k = *findSettlementKind("Plata");
  const QString supplierCode = "FPLA02";
  partnerWithInvoice(k, supplierCode, "Müller Maschinenbau GmbH");
  company()->Execute("DELETE FROM [CapDocIntE] WHERE [Furnizor] = ?", {supplierCode});
  company()->Execute("INSERT INTO [CapDocIntE] ([Document], [EC], [Data Documentului], [Furnizor], [Denumire Furnizor], "
                     "[Depozit], [Tip Valuta], [Curs Valutar], [Valoare Neta], [Valoare TVA]) "
                     "VALUES ('IMP 90001', 63, ?, ?, 'Müller Maschinenbau GmbH', 1, 'EUR', 4.9, 4900, 0)",
                     {QDateTime(kToday.addDays(-20), QTime()), supplierCode});
  company()->Execute("UPDATE [Curs Valutar] SET [EUR] = 5 WHERE [Data] = ?", {QDateTime(kToday, QTime())});
  SettlementStore store(company(), k);
  Settlement paid = money(supplierCode, 1, "13", 1000, {{"IMP 90001", 1000}});
  paid.currency = paid.settledCurrency = "EUR";
  paid.rate = paid.settledRate = 5;
  store.save(paid);
  EXPECT_DOUBLE_EQ(rest(k, supplierCode, "IMP 90001"), 0);
  EXPECT_DOUBLE_EQ(rest(k, supplierCode, "IMP 90001", "difcurs"), -100);
  expectNotes("PlatiNc", {paid.number}, "5124.1 0.00 5000.00\n665 100.00 0.00", 5000, 100);
}

// Cash the law forbids, saved through the store as the program's role: the server refuses it when the save
// commits, in its own words, and nothing of it is written. A cash desk of the test's own holds 100,00 today; a
// company pays in 5.000,01 lei in cash (Law 70/2015 art. 3 (1) a): at most 5.000,00 a day); two suppliers are paid
// 60,00 each from it, the second when 40,00 are left.
TEST(Settlements, CashTheLawForbidsIsRefusedAtTheSave) {
  const QVariant today = QDateTime(kToday, QTime());
  company()->Execute("DELETE FROM [CapApi] WHERE [Banca] = 'T7'");
  company()->Execute("DELETE FROM [Casierii] WHERE [Cod Casierie] = 'T7'");
  company()->Execute("INSERT INTO [Casierii] ([Cod Casierie], [Denumire Casierie], [Analitic]) VALUES ('T7', 'Casa de probă', '5311.7')");
  company()->Execute("INSERT INTO [CapApi] ([Document], [DataDoc], [Ec], [Banca], [IdOp], [ContOP], [Valoare], [Tert]) "
                     "VALUES ('TN-D7', ?, 111, 'T7', (SELECT MIN([IdOp]) FROM [TipuriApi]), '581', 100, 'SC DEMO COMERT SRL')",
                     {today});
  ado::Connection* app = testing_db::applicationConnection(demo_company::kSchema);
  const auto refused = [&](const SettlementKind& k, Settlement s) -> QString {
    SettlementStore store(app, k);
    try {
      store.save(s);
    } catch (const ado::Error& e) {
      return e.Description;
    } catch (const DocumentError& e) {
      return e.text;
    }
    return "saved";
  };
  const SettlementKind& in = *findSettlementKind("Incasare");
  const SettlementKind& out = *findSettlementKind("Plata");
  partnerWithInvoice(in, "CINC07", "SC Numerar Întreg SRL");
  partnerWithInvoice(out, "FPLA03", "SC Furnizor Întâi SRL");
  partnerWithInvoice(out, "FPLA04", "SC Furnizor Doi SRL");
  const QString day = forms::dateText(kToday);
  EXPECT_EQ(refused(in, money("CINC07", 0, "T7", 5000.01, {})).section(": ", 0, 0),
            "Încasare în numerar peste plafonul legal");
  EXPECT_EQ(refused(out, money("FPLA03", 0, "T7", 60, {})), "saved");
  const QString second = refused(out, money("FPLA04", 0, "T7", 60, {}));
  // the payment as its user knows it: typed without a number (the number the program gave it is given back), on its day
  EXPECT_TRUE(second.startsWith("Casieria „Casa de probă” (T7) nu are destui bani pentru plata fără număr din " + day + ": "))
      << second.toStdString();
  EXPECT_TRUE(second.contains(": soldul ei din " + day + " ar fi -20,00 lei (fără document, 40,00 lei)")) << second.toStdString();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM CapIncasari WHERE Tert = 'CINC07'") + scalar("SELECT COUNT(*) FROM CapPlati WHERE Tert IN ('FPLA03', 'FPLA04')"),
            "01");
}

// A new cash receipt opens on a day that keeps its series in date order (Fiscal Code art. 319 (20) a) and b): the number of order by the date of issue), as an invoice
// does: the working day, or the last day of the series it will print when that is later. With no number typed that is
// the receipts' series (that of the latest receipt typed: IN, here IN 990001 of today), typed "TQC 8" the series TQC
// (TQC 7 two days ago); a
// receipt by bank, carrying the client's own number, takes the working day. A day the user chose stays, and the save
// (as the program's role) names the day it must not precede.
TEST(Settlements, ANewCashReceiptOpensOnADayThatKeepsItsSeriesInOrder) {
  const SettlementKind& k = *findSettlementKind("Incasare");
  const QString client = "CINC09";
  const QString invoice = partnerWithInvoice(k, client, "SC Chitanțe În Ordine SRL");
  // A working day a little before today, the series' days after it, all in this month.
  const QDate work = kToday.day() > 6 ? kToday.addDays(-6) : kToday;
  const QDate typed = kToday.day() > 6 ? kToday.addDays(-2) : kToday;
  company()->Execute("DELETE FROM [CapIncasari] WHERE [Document] LIKE 'TQR %'");
  company()->Execute("INSERT INTO [CapIncasari] ([Document], [DocumentTert], [DataDoc], [EC], [Tert], [Banca], [Valoare], [ValIni]) "
                     "VALUES ('TQR 1', 'IN 990001', ?, 111, ?, '1', 10, 10), ('TQR 2', 'TQC 7', ?, 111, ?, '1', 10, 10)",
                     {QDateTime(kToday, QTime()), client, QDateTime(typed, QTime()), client});
  outside::FakeMessages messages;
  SettlementWindow w(k, testing_db::applicationConnection(demo_company::kSchema), QDateTime(work, QTime(8, 0)));
  w.newSettlement();
  EXPECT_EQ(w.dtData->date(), kToday);
  w.txtDocument->setText("TQC 8");
  emit w.txtDocument->editingFinished();
  EXPECT_EQ(w.dtData->date(), typed);
  w.cmbMod->setCurrentIndex(1);  // by bank
  EXPECT_EQ(w.dtData->date(), work);
  w.cmbMod->setCurrentIndex(0);
  EXPECT_EQ(w.dtData->date(), typed);
  // The proposed day typed by keys is the user's: another instrument leaves it.
  {
    SettlementWindow again(k, testing_db::applicationConnection(demo_company::kSchema), QDateTime(work, QTime(8, 0)));
    again.show();
    again.newSettlement();
    again.txtDocument->setText("TQC 8");
    emit again.txtDocument->editingFinished();
    ASSERT_EQ(again.dtData->date(), typed);
    again.dtData->setFocus();
    QTest::keyClicks(again.dtData, typed.toString("dd/MM/yyyy"));
    QTest::keyClick(again.dtData, Qt::Key_Tab);
    again.cmbMod->setCurrentIndex(1);  // by bank
    EXPECT_EQ(again.dtData->date(), typed);
  }

  // The day before, chosen: it stays, and the save is refused naming the day.
  if (typed > work) {
    w.dtData->setValue(typed.addDays(-1));
    emit w.txtDocument->editingFinished();
    EXPECT_EQ(w.dtData->date(), typed.addDays(-1));
    w.txtPartener->setText(client);
    w.txtFactura->setText(invoice);
    w.txtSuma->setText("10,00");
    EXPECT_FALSE(w.save());
    EXPECT_TRUE(messages.last().prompt.endsWith("data nu poate fi înainte de " + forms::dateText(typed) + "."))
        << messages.last().prompt.toStdString();
    EXPECT_EQ(messages.last().icon, outside::mb::Critical);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [CapIncasari] WHERE [Tert] = ?", {client}), "2");
  }
  company()->Execute("DELETE FROM [CapIncasari] WHERE [Document] LIKE 'TQR %'");
}

// What a save refuses, each named in Romanian, and nothing of it written.
TEST(Settlements, RefusalsNameTheFaultAndWriteNothing) {
  const SettlementKind& k = *findSettlementKind("Incasare");
  const QString client = "CINC03";
  const QString invoice = partnerWithInvoice(k, client, "SC Refuzată SRL");
  const QString otherInvoice = partnerWithInvoice(k, "CINC04", "SC Alt Client SRL");
  SettlementStore store(company(), k);
  struct Case {
    const char* what;
    Settlement s;
    QString said;
  };
  Settlement noPartner = money("", 0, "1", 10, {});
  Settlement unknown = money("CXX999", 0, "1", 10, {});
  Settlement noDesk = money(client, 0, "9", 10, {});
  Settlement noBank = money(client, 2, "1", 10, {});  // a cash desk's code for a bank
  Settlement nothing = money(client, 0, "1", 0, {});
  Settlement tooLong = money(client, 0, "1", 10, {});
  tooLong.remarks = QString(101, QChar(u'ă'));
  // a day of another year than the company's books: the next year's first, and one far out settling an invoice
  const int year = kToday.year();
  Settlement nextYear = money(client, 0, "1", 7, {});
  nextYear.date = QDateTime(QDate(year + 1, 1, 1), QTime());
  Settlement farOut = money(client, 0, "1", 50, {{invoice, 50}});
  farOut.date = QDateTime(QDate(2099, 12, 31), QTime());
  const QString otherYear = QStringLiteral("Data %1 nu este în anul %2 al societății: un document al altui an se introduce "
                                           "în societatea acelui an.");
  for (const Case& c : QList<Case>{
           {"more than the invoice's rest", money(client, 0, "1", 400, {{invoice, 400}}),
            "Documentul CINC03 F1: suma 400,00 depășește restul de plată 363,00."},
           {"a split above the amount", money(client, 0, "1", 100, {{invoice, 150}}),
            "Facturile alese însumează mai mult decât suma documentului (cu 50,00)."},
           {"another client's invoice", money(client, 0, "1", 100, {{otherInvoice, 100}}),
            "Documentul CINC04 F1 nu mai are nimic de plată: alegeți din nou facturile."},
           {"no client", noPartner, "Câmpul „Client” este gol: alegeți clientul din listă."},
           {"an unknown client", unknown, "Câmpul „Client”: clientul „CXX999” nu există. Se adaugă din „Setari” → „Parteneri” → „Clienti”."},
           {"an unknown cash desk", noDesk, "Câmpul „Casa / banca”: casieria 9 nu există."},
           {"an unknown bank", noBank, "Câmpul „Casa / banca”: banca 1 nu există."},
           {"no amount", nothing, "Câmpul „Suma”: scrieți suma (mai mare decât 0)."},
           {"a long explanation", tooLong, "Câmpul „Explicație” are 101 caractere; încap cel mult 100."},
           {"the next year's first day", nextYear, otherYear.arg(QStringLiteral("01/01/%1").arg(year + 1)).arg(year)},
           {"a day far out", farOut, otherYear.arg(QStringLiteral("31/12/2099")).arg(year)}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(refusal(store, c.s), c.said);
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM CapIncasari WHERE Tert IN ('CINC03', 'CINC04', 'CXX999')"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM IncasariDefalcate WHERE Magazin IN ('CINC03', 'CINC04')"), "0");

  // A validated receipt is only shown; a date in the receipts' closed period is refused by its journal.
  Settlement saved = money(client, 0, "1", 50, {{invoice, 50}});
  store.save(saved);
  company()->Execute("UPDATE CapIncasari SET Validat = 1 WHERE Document = ?", {saved.number});
  EXPECT_EQ(refusal(store, store.load(saved.number)), QStringLiteral("Documentul %1 este validat: se poate doar vizualiza.").arg(saved.number));
  company()->Execute("UPDATE CapIncasari SET Validat = 0 WHERE Document = ?", {saved.number});
  const QString closedTo = forms::dateText(kToday.addDays(-1));
  Settlement early = money(client, 0, "1", 20, {{invoice, 20}});
  early.date = QDateTime(kToday.addDays(-2), QTime());
  company()->Execute("UPDATE AdmVarnel.dbo.Societati SET Incasari = ? WHERE Societate = 'Demo'", {QDateTime(kToday.addDays(-1), QTime())});
  const QString said = refusal(store, early);
  testing_db::reopenValidatedPeriods(*company(), "vic");
  EXPECT_EQ(said, QStringLiteral("Data %1 este în perioada închisă a jurnalului Incasari (închis până la %2 inclusiv).")
                      .arg(forms::dateText(early.date.date()), closedTo));
}

// Two cashiers take the whole of one invoice at once: the second save waits for the first, then finds the invoice
// settled and is refused; the invoice is settled once (363,00), never twice over.
TEST(Settlements, TwoSavesOfOnePartnerSettleAnInvoiceOnce) {
  const SettlementKind& k = *findSettlementKind("Incasare");
  const QString client = "CINC06";
  const QString invoice = partnerWithInvoice(k, client, "SC Două Case SRL");
  std::atomic<bool> firstHolds{false};
  std::thread first([&] {
    auto c = demo_company::ownConnection();
    SettlementStore store(c.get(), k);
    store.afterChecks = [&] {
      firstHolds = true;
      QThread::msleep(400);
    };
    Settlement s = money(client, 0, "1", 363, {{invoice, 363}});
    store.save(s);
  });
  while (!firstHolds) QThread::msleep(5);
  auto c2 = demo_company::ownConnection();
  SettlementStore second(c2.get(), k);
  EXPECT_EQ(refusal(second, money(client, 0, "2", 363, {{invoice, 363}})),
            "Documentul CINC06 F1 nu mai are nimic de plată: alegeți din nou facturile.");
  first.join();
  EXPECT_EQ(scalar("SELECT SUM(Suma) FROM IncasariDefalcate WHERE Magazin = ?", {client}).toDouble(), 363);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM CapIncasari WHERE Tert = ?", {client}), "1");
}

// The window offers the banks and cash desks whose account takes the money's currency, as the server holds them: the
// demo's lei banks 11 and 12 (5121) for lei, its bank 13 (5124.1) for euro; its desks are in lei (5311), so a cash
// receipt in euro is offered none. A receipt shown again takes the list of its own currency.
TEST(Settlements, TheWindowOffersTheBanksAndDesksOfTheMoneysCurrency) {
  const SettlementKind& k = *findSettlementKind("Incasare");
  SettlementWindow w(k, company(), kWorkDate);
  w.newSettlement();
  const auto offered = [&] {
    QStringList codes;
    for (int i = 0; i < w.cmbCasa->count(); ++i) codes << w.cmbCasa->itemData(i).toString();
    return codes.join(' ').toStdString();
  };
  const auto choose = [&](int instrument, const char* currency) {
    w.cmbMod->setCurrentIndex(instrument);
    w.cmbValuta->setCurrentIndex(w.cmbValuta->findData(QString::fromLatin1(currency)));
  };
  choose(1, "ROL");
  EXPECT_EQ(offered(), "11 12");
  choose(1, "EUR");
  EXPECT_EQ(offered(), "13");
  choose(0, "EUR");
  EXPECT_EQ(offered(), "");
  choose(0, "ROL");
  EXPECT_NE(offered().find("1 2"), std::string::npos) << offered();
}

// The window as the menu opens it: the client typed, the invoice paid named, the amount typed with a decimal comma,
// Enter offers the open invoices with the amount on the one named, the list's "Salveaza" brings the split back,
// Alt+S saves.
TEST(Settlements, TheWindowOffersTheOpenInvoicesAndSavesTheSplitPicked) {
  const SettlementKind& k = *findSettlementKind("Incasare");
  const QString client = "CINC05";
  const QString invoice = partnerWithInvoice(k, client, "SC Fereastră Nouă SRL");
  outside::FakeMessages messages;
  SettlementWindow w(k, company(), kWorkDate);
  ASSERT_TRUE(shownNew(w));
  EXPECT_EQ(w.cmbValuta->currentText(), "lei");
  EXPECT_EQ(w.cmbMod->currentText(), "Numerar");

  // The day typed whole stays the day typed.
  const QDate typedDay = kToday.day() > 1 ? kToday.addDays(-1) : kToday;
  w.dtData->setFocus();
  QTest::keyClicks(w.dtData, typedDay.toString("dd/MM/yyyy"));
  QTest::keyClick(w.dtData, Qt::Key_Tab);
  QTest::keyClicks(w.txtPartener, client);
  QTest::keyClick(w.txtPartener, Qt::Key_Return);
  EXPECT_EQ(w.txtDenumire->text(), "SC Fereastră Nouă SRL");
  w.txtFactura->setFocus();
  QTest::keyClicks(w.txtFactura, invoice);  // the invoice the client pays, as named on the paper
  w.txtSuma->setFocus();
  QTest::keyClicks(w.txtSuma, "181,50");
  QTest::keyClick(w.txtSuma, Qt::Key_Return);
  ASSERT_TRUE(w.allocationList()) << messages.last().prompt.toStdString();
  QAbstractButton* keep = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->inherits("frmGRid"))
        for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
          if (b->text().remove('&') == "Salveaza" && b->isVisible()) keep = b;
    return keep != nullptr;
  }));
  keep->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.tblFacturi->rowCount() == 1; })) << messages.last().prompt.toStdString() << " / "
                                                                              << w.lblNerepartizat->text().toStdString();
  EXPECT_EQ(w.tblFacturi->item(0, 0)->text(), invoice);
  EXPECT_EQ(w.tblFacturi->item(0, 2)->text(), "181,50 lei");
  EXPECT_EQ(w.lblNerepartizat->text(), "Nerepartizat: 0,00 lei");
  EXPECT_TRUE(w.hasChanges());

  QTest::keyClick(w.txtSuma, Qt::Key_S, Qt::AltModifier);  // the access key of "Salvează"
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.settlement().saved; })) << messages.last().prompt.toStdString();
  EXPECT_EQ(w.windowTitle(), "Incasare " + w.settlement().number);
  EXPECT_EQ(w.txtSuma->text(), "181,50");
  EXPECT_FALSE(w.hasChanges());
  EXPECT_EQ(scalar("SELECT DataDoc FROM CapIncasari WHERE Tert = ?", {client}).left(10), typedDay.toString(Qt::ISODate));
  EXPECT_EQ(table("SELECT H.EC, H.Banca, H.ValIni, D.NrDocumentIncasat, D.Suma FROM CapIncasari H "
                                         "JOIN IncasariDefalcate D ON D.NrDocumentIncasare = H.Document WHERE H.Tert = ?",
                             {client}),
            QStringLiteral("111 1 181.50 %1 181.50").arg(invoice));
  EXPECT_DOUBLE_EQ(rest(k, client, invoice), 181.5);

  // Validated, it opens with its split, only to be read.
  company()->Execute("UPDATE CapIncasari SET Validat = 1 WHERE Tert = ?", {client});
  SettlementWindow shown(k, company(), kWorkDate);
  ASSERT_TRUE(shown.open(w.settlement().number));
  EXPECT_EQ(shown.tblFacturi->rowCount(), 1);
  EXPECT_EQ(shown.txtSuma->text(), "181,50");
  EXPECT_FALSE(shown.btnSalveaza->isEnabled());
  EXPECT_FALSE(shown.txtSuma->isEnabled());
  EXPECT_FALSE(shown.hasChanges());
}

// The money goes on the invoice the client names, as much as it owes, never on his oldest by itself; named none, on
// none: the list opens with every row at 0,00, and a save that leaves money unallocated asks first. The client owes
// F1 (363,00, ten days ago, the oldest) and F2 (363,00, five days ago).
TEST(Settlements, TheMoneyGoesOnTheInvoiceNamedOrOnNoneAndAnAdvanceIsAskedFor) {
  const SettlementKind& k = *findSettlementKind("Incasare");
  const QString client = "CINC07";
  const QString oldest = partnerWithInvoice(k, client, "SC Două Facturi SRL");
  const QString newer = client + " F2";
  company()->Execute("INSERT INTO [Cap_IESIRI] ([Document], [EC], [Data Documentului], [Data Platii], [Client], "
                     "[Denumire Client], [Depozit], [Valoare Neta], [Valoare TVA]) VALUES (?, 9, ?, ?, ?, 'SC Două Facturi SRL', 1, 300, 63)",
                     {newer, QDateTime(kToday.addDays(-5), QTime()), QDateTime(kToday, QTime()), client});
  struct Case {
    const char* what;
    QString named;
    const char* amount;
    int answer;          // to the question of an unallocated rest (0: none asked)
    QString asked;       // what the question or the refusal said ("" : nothing)
    QString split;       // the split saved ("" : not saved)
  };
  const QString advance = QStringLiteral(
      "Suma de 100,00 lei nu este repartizată pe nicio factură: rămâne avans al clientului, cu TVA 21 % exigibilă la încasare. "
      "Salvați așa?");
  for (const Case& c : QList<Case>{
           {"named the newer", newer, "100", 0, "", newer + " 100.00"},
           // 400,00 - 363,00 = 37,00 left as an advance
           {"named, above its rest", newer, "400", outside::mb::Yes,
            QStringLiteral("Din sumă rămân 37,00 lei nerepartizați pe facturi: rămân avans al clientului, cu TVA 21 % exigibilă la "
                           "încasare. Salvați așa?"),
            newer + " 363.00"},
           {"none named, refused", "", "100", outside::mb::No, advance, ""},
           {"none named, kept as an advance", "", "100", outside::mb::Yes, advance, "-"},
           {"a document the client does not owe", "XX 1", "100", 0,
            QStringLiteral("Câmpul „Factura”: clientul nu are de plată documentul „XX 1”."), ""}}) {
    SCOPED_TRACE(c.what);
    company()->Execute("DELETE FROM [IncasariDefalcate] WHERE [Magazin] = ?", {client});
    company()->Execute("DELETE FROM [CapIncasari] WHERE [Tert] = ?", {client});
    outside::FakeMessages messages;
    if (c.answer) messages.answer(c.answer);
    SettlementWindow w(k, company(), kWorkDate);
    w.newSettlement();
    w.txtPartener->setText(client);
    w.cmbCasa->setCurrentIndex(0);
    w.txtFactura->setText(c.named);
    w.txtSuma->setText(c.amount);
    const bool saved = w.save();
    EXPECT_EQ(messages.prompts().join("|"), c.asked);
    EXPECT_EQ(saved, !c.split.isEmpty());
    const QString stored = table("SELECT D.NrDocumentIncasat, D.Suma FROM CapIncasari H JOIN IncasariDefalcate D "
                                 "ON D.NrDocumentIncasare = H.Document WHERE H.Tert = ? ORDER BY D.NrDocumentIncasat",
                                 {client});
    EXPECT_EQ(stored, c.split == "-" ? QString() : c.split);
    EXPECT_DOUBLE_EQ(rest(k, client, oldest), 363);  // the oldest is never paid by itself
  }

  // What is left unallocated is an advance at the rate chosen among those in force (its VAT due at the collection),
  // or money beyond what is owed, without VAT; the receipt keeps the choice, and shows it opened again. A client abroad
  // is mostly sold what bears no VAT here (a service supplied where he is established, Fiscal Code art. 278 (2); goods
  // dispatched to another member state or exported, exempt, art. 294): his code picked, a new receipt leaves its rest
  // without VAT, his advance; 21 % chosen by hand is saved with the reason not to said.
  const QString abroad = "CINC08";
  partnerWithInvoice(k, abroad, "Wiener Handel GmbH");
  company()->Execute("UPDATE Magazine SET [Cod Fiscal] = 'ATU12345678', Judet = 'Strainatate' WHERE Magazin = ?", {abroad});
  // A company that is no VAT payer collects none (Fiscal Code art. 310, 316): no rate is offered, the rest is its
  // client's advance without VAT.
  testing_db::DemoVatStatus status(*company());  // the demo's own back after
  struct Choice {
    QString client;
    double offered;  // what the window holds once the client's code is picked
    double rate;     // what the user chooses (-1: he leaves it)
    const char* asked;
    const char* stored;
    int payer = 1;
  };
  for (const Choice& c :
       {Choice{client, 21, 11, "rămâne avans al clientului, cu TVA 11 % exigibilă la încasare", "11.00"},
        Choice{client, 21, 0, "rămâne plată în plus a clientului, fără TVA (nu este avans)", ""},
        Choice{abroad, 0, -1, "rămâne avans al clientului din străinătate, fără TVA", ""},
        Choice{abroad, 0, 21,
               "rămâne avans al clientului, cu TVA 21 % exigibilă la încasare. Clientul CINC08 este din străinătate: un "
               "serviciu prestat unui client stabilit în afara României, o livrare intracomunitară sau un export nu poartă "
               "TVA în România (Codul fiscal, art. 278 alin. (2), art. 294), iar avansul lor se salvează „fără TVA”",
               "21.00"},
        Choice{client, 0, -1, "rămâne avans al clientului, fără TVA (societatea nu este plătitoare de TVA)", "", 0}}) {
    SCOPED_TRACE(c.client.toStdString() + " " + std::to_string(c.rate) + (c.payer ? "" : ", no payer"));
    status.set(c.payer, 0);
    company()->Execute("DELETE FROM [CapIncasari] WHERE [Tert] = ?", {c.client});
    outside::FakeMessages messages;
    messages.answer(outside::mb::Yes);
    SettlementWindow w(k, company(), kWorkDate);
    w.newSettlement();
    w.txtPartener->setText(c.client);
    Q_EMIT w.txtPartener->returnPressed();
    EXPECT_EQ(w.cmbAvans->currentData().toDouble(), c.offered);
    EXPECT_EQ(w.cmbAvans->findData(21.0) >= 0, c.payer == 1);
    w.cmbCasa->setCurrentIndex(0);
    if (c.rate >= 0) {
      ASSERT_GE(w.cmbAvans->findData(c.rate), 0);
      w.cmbAvans->setCurrentIndex(w.cmbAvans->findData(c.rate));
    }
    w.txtSuma->setText("100");
    ASSERT_TRUE(w.save());
    EXPECT_EQ(messages.prompts().join("|"),
              QStringLiteral("Suma de 100,00 lei nu este repartizată pe nicio factură: %1. Salvați așa?").arg(QString::fromUtf8(c.asked)));
    EXPECT_EQ(table("SELECT CotaTVAAvans FROM CapIncasari WHERE Tert = ?", {c.client}), QString::fromUtf8(c.stored));
    SettlementWindow again(k, company(), kWorkDate);
    ASSERT_TRUE(again.open(w.settlement().number));
    EXPECT_EQ(again.cmbAvans->currentData().toDouble(), std::max(c.rate, 0.0));
    if (c.rate > 0) {  // opened once the company is no payer, a receipt of its payer days shows and keeps its rate
      status.set(0, 0);
      SettlementWindow later(k, company(), kWorkDate);
      ASSERT_TRUE(later.open(w.settlement().number));
      EXPECT_EQ(later.cmbAvans->currentData().toDouble(), c.rate);
      ASSERT_TRUE(later.save()) << messages.prompts().join("|").toStdString();
      EXPECT_EQ(table("SELECT CotaTVAAvans FROM CapIncasari WHERE Tert = ?", {c.client}), QString::fromUtf8(c.stored));
    }
    company()->Execute("DELETE FROM [CapIncasari] WHERE [Tert] = ?", {c.client});
  }
  status.set(1, 0);

  // The list opened with no invoice named holds nothing on any row; with one named, that one's amount.
  for (const QString& named : {QString(), newer}) {
    SCOPED_TRACE(named.toStdString());
    outside::FakeMessages messages;
    SettlementWindow w(k, company(), kWorkDate);
    w.newSettlement();
    w.txtPartener->setText(client);
    w.txtFactura->setText(named);
    w.txtSuma->setText("100");
    w.allocate();
    frmGRid* list = dbGRidS::window();
    ASSERT_NE(list, nullptr) << messages.prompts().join("|").toStdString();
    for (int r = 1; r < list->Grid->Rows(); ++r)
      EXPECT_EQ(list->Grid->TextMatrix(r, 7), list->Grid->TextMatrix(r, 2) == named ? "100,00" : "0,00") << r;
    list->UnloadForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// An amount changed under a split offers the split again: the open invoices come back with the split so far, the
// user does not meet "Facturile alese însumează mai mult decât suma documentului" at the save.
// Enter on the receipt's and the payment's header fields that have no Enter of their own goes where Tab goes: the day
// typed, Enter and the client's code typed next is the client (it had gone into the date, "31/12/C00009").
TEST(Settlements, EnterGoesOnThroughTheHeaderAsTabDoes) {
  for (const char* kind : {"Incasare", "Plata"}) {
    SCOPED_TRACE(kind);
    const SettlementKind& k = *findSettlementKind(kind);
    outside::FakeMessages messages;
    SettlementWindow w(k, company(), kWorkDate);
    ASSERT_TRUE(shownNew(w));
    QWidget* fields[] = {w.txtNumar, w.dtData, w.txtDenumire, w.cmbMod, w.cmbCasa, w.cmbValuta, w.cmbFacturi, w.cmbAvans};
    int tried = 0;
    for (QWidget* field : fields) {
      if (!field || !field->isVisible() || !field->isEnabled() || !(field->focusPolicy() & Qt::TabFocus)) continue;
      SCOPED_TRACE(field->objectName().toStdString());
      field->setFocus();
      QTest::keyClick(field, Qt::Key_Tab);
      QWidget* byTab = QApplication::focusWidget();
      field->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget(), byTab);
      EXPECT_NE(QApplication::focusWidget(), field);
      ++tried;
    }
    EXPECT_GE(tried, 5);
    const QDate day = kToday.day() > 1 ? kToday.addDays(-1) : kToday;
    w.dtData->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), day.toString("dd/MM/yyyy"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "C00009");
    EXPECT_EQ(w.dtData->date(), day);
    EXPECT_EQ(w.txtPartener->text(), "C00009");
  }
}

TEST(Settlements, AChangedAmountOffersTheSplitAgain) {
  const SettlementKind& k = *findSettlementKind("Incasare");
  const QString client = "CINC11";
  const QString invoice = partnerWithInvoice(k, client, "SC Sumă Schimbată SRL");
  outside::FakeMessages messages;
  SettlementWindow w(k, company(), kWorkDate);
  ASSERT_TRUE(shownNew(w));
  QTest::keyClicks(w.txtPartener, client);
  QTest::keyClick(w.txtPartener, Qt::Key_Return);
  w.txtFactura->setFocus();
  QTest::keyClicks(w.txtFactura, invoice);
  w.txtSuma->setFocus();
  QTest::keyClicks(w.txtSuma, "181,50");
  QTest::keyClick(w.txtSuma, Qt::Key_Return);
  const auto listOffered = [] {
    QAbstractButton* keep = nullptr;
    const bool shown = QTest::qWaitFor([&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("frmGRid"))
          for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
            if (b->text().remove('&') == "Salveaza" && b->isVisible()) keep = b;
      return keep != nullptr;
    });
    return shown ? keep : nullptr;
  };
  QAbstractButton* keep = listOffered();
  ASSERT_TRUE(keep);
  keep->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.tblFacturi->rowCount() == 1 && !w.allocationList(); }));
  // The amount typed anew, and left: the list again.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.txtSuma->setFocus();
  w.txtSuma->selectAll();
  QTest::keyClicks(w.txtSuma, "100,00");
  QTest::keyClick(w.txtSuma, Qt::Key_Tab);
  EXPECT_TRUE(w.allocationList());
  keep = listOffered();
  ASSERT_TRUE(keep);
  keep->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.allocationList(); }));
  EXPECT_TRUE(messages.prompts().filter("însumează mai mult").isEmpty()) << messages.prompts().join("|").toStdString();
}
