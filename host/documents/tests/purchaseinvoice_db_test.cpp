// A supplier's invoice typed in the host's document window on the demo company: it names the receipt note that
// brought its goods in, takes its lines, and the month's purchases notes take the receipt's 408 and 4428 off.
#include "editors/invoicelines/multiline.h"
#include "platform/testing/testdb.h"
#include "host/documents/documentwindow.h"
#include "host/documents/tests/democompany.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/rows.h"
#include "platform/testing/testdb.h"

#include <QApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>
#include <tuple>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace documents;
using demo_company::company;
using demo_company::scalar;

namespace {

const QDate kToday = testing_db::testToday();
const QDateTime kWorkDate(kToday, QTime(8, 0));


// A supplier of the test's own (the demo's F00001 under another code and name), without documents.
void supplier(const QString& code, const QString& name) {
  company()->Execute("DELETE FROM [Linii Intrari] WHERE [IdDocument] IN (SELECT [IdDocument] FROM [Cap INTRARI] WHERE [Furnizor] = ?)",
                     {code});
  company()->Execute("DELETE FROM [Cap INTRARI] WHERE [Furnizor] = ?", {code});
  company()->Execute("DELETE FROM [Linii DocInt] WHERE [Document] IN (SELECT [Document] FROM [CapDocInt] WHERE [Furnizor] = ?)",
                     {code});
  company()->Execute("DELETE FROM [CapDocInt] WHERE [Furnizor] = ?", {code});
  company()->Execute("DELETE FROM [Furnizori] WHERE [Furnizor] = ?", {code});
  company()->Execute("INSERT INTO [Furnizori] ([Furnizor], [Denumire Furnizor], [Tip Furnizor], [Categorie Furnizor]) "
                     "SELECT ?, ?, [Tip Furnizor], [Categorie Furnizor] FROM [Furnizori] WHERE [Furnizor] = 'F00001'",
                     {code, name});
}

// A receipt note of the supplier three days ago: 10 x ALI00013 at 30,00 (VAT 21 %).
int receipt(const QString& supplierCode, const QString& number) {
  Document d;
  d.number = number;
  d.date = QDateTime(kToday.addDays(-3), QTime());
  d.partner = supplierCode;
  d.depot = 1;
  d.lines << demo_company::line("", "ALI00013", "Zacuscă de vinete", 10, 30);
  DocumentStore(company(), *findKind("Nota de receptie")).save(d);
  return d.id;
}

// An invoice of the supplier naming its receipts, 10 x ALI00013 at 30,00.
Document invoice(const QString& number, const QString& supplierCode, const QStringList& receipts) {
  Document d;
  d.number = number;
  d.date = QDateTime(kToday, QTime());
  d.partner = supplierCode;
  d.depot = 1;
  d.receipts = receipts;
  d.lines << demo_company::line("", "ALI00013", "Zacuscă de vinete", 10, 30);
  return d;
}

// `first` saved on a connection of its own, held for a while once its header is written, and meanwhile the
// refusal `second` meets on another: what two users saving at the same instant see.
QString secondWhileFirstHolds(const DocumentKind& firstKind, Document first, const DocumentKind& secondKind,
                              const Document& second) {
  std::atomic<bool> holds{false};
  QString firstSaid;
  std::thread t([&] {
    auto c = demo_company::ownConnection();
    DocumentStore store(c.get(), firstKind);
    store.afterHeader = [&] {
      holds = true;
      QThread::msleep(400);
    };
    firstSaid = demo_company::refusal(store, first);
  });
  while (!holds) QThread::msleep(5);
  auto c2 = demo_company::ownConnection();
  DocumentStore store(c2.get(), secondKind);
  const QString said = demo_company::refusal(store, second);
  t.join();
  EXPECT_TRUE(firstSaid.startsWith("saved")) << firstSaid.toStdString();
  return said;
}

// The window's invoice `number` of `supplierCode` typed naming the receipt `receiptNumber`, whose line it takes.
void typeNamingReceipt(DocumentWindow& w, const QString& number, const QString& supplierCode, const QString& receiptNumber) {
  w.newDocument();
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.txtNumar->setText(number);
  w.txtPartener->setFocus();
  QTest::keyClicks(w.txtPartener, supplierCode);
  QTest::keyClick(w.txtPartener, Qt::Key_Return);
  w.txtReceptii->setFocus();
  QTest::keyClicks(w.txtReceptii, receiptNumber);
  QTest::keyClick(w.txtReceptii, Qt::Key_Return);
}

// The month's purchases notes of the invoice `number` and the receipt `received` over the last three days, booked
// anew: what they leave on each account, one line each.
QString notesOfInvoiceAndReceipt(const QString& number, int received) {
  const QDateTime from(kToday.addDays(-3), QTime()), to(kToday, QTime());
  company()->Execute("SELECT dbo.Cumparari(?, ?, 1, ?)", {from, to, to});
  return testing_db::rows(company(),
                          "SELECT L.Cont, round(sum(L.Debit) - sum(L.Credit), 2) FROM zConta_CapInregistrari H "
                          "JOIN zContaLinii_I L ON L.Document = H.IdDocument WHERE H.Procedura = 'Cumparari' "
                          "AND H.Sursa IN (?, dbo.SursaReceptie(?)) GROUP BY L.Cont "
                          "HAVING round(sum(L.Debit) - sum(L.Credit), 2) <> 0 ORDER BY L.Cont",
                          {number, received}, {.rowSeparator = "\n"});
}

}  // namespace

// The invoice FF 2026/117 names receipt NR 5501 and takes its line, 10 x 30,00 = 300,00 + VAT 21 % 63,00 =
// 363,00. Booked, the receipt's note puts 371 300,00 + 4428 63,00 = 408 363,00 and the invoice's takes them
// off: 408 363,00 = 401 363,00 and 4426 63,00 = 4428 63,00 (its line's 300,00 on 607 less the receipt's 300,00:
// no price difference). Over both notes: 371 300,00 and 4426 63,00 against 401 363,00 (the category's 401.1),
// 408 and 4428 at 0.
TEST(PurchaseInvoice, TheReceiptItNamesGoesFrom408To401) {
  company()->Execute("UPDATE [CoduriProdus] SET [TVA] = 21 WHERE [Cod Produs] = 'ALI00013'");
  const QString code = "FPUR01";
  supplier(code, demo_company::longest("Întreprinderea Șoimul Tâmplărie"));
  const int received = receipt(code, "NR 5501");

  outside::FakeMessages messages;
  DocumentWindow w(*findKind("Factura furnizor"), company(), kWorkDate);
  typeNamingReceipt(w, "FF 2026/117", code, "NR 5501");
  if (HasFatalFailure()) return;
  Factura* line = qobject_cast<multiline*>(w.editor())->LinieDoc(1);
  EXPECT_EQ(line->txt[0]->text(), "ALI00013");
  ASSERT_TRUE(w.save()) << messages.last().prompt.toStdString();
  EXPECT_EQ(testing_db::rows(company(), "SELECT EC, [Valoare Neta], [Valoare TVA], Transferat FROM CapDocInt WHERE Document = 'FF 2026/117'"),
            "59 300.00 63.00 D");  // its goods in the depot, through the receipt
  EXPECT_EQ(scalar("SELECT Factura FROM [Cap INTRARI] WHERE IdDocument = ?", {received}), "FF 2026/117");
  // Both keep the supplier's name, the receipt saved without one too.
  EXPECT_EQ(scalar("SELECT [Denumire Furnizor] FROM CapDocInt WHERE Document = 'FF 2026/117'"),
            demo_company::longest("Întreprinderea Șoimul Tâmplărie"));
  EXPECT_EQ(scalar("SELECT [Denumire Furnizor] FROM [Cap INTRARI] WHERE IdDocument = ?", {received}),
            demo_company::longest("Întreprinderea Șoimul Tâmplărie"));

  EXPECT_EQ(notesOfInvoiceAndReceipt("FF 2026/117", received), "371 300.00\n401.1 -363.00\n4426 63.00");

  // Reopened, it shows the receipt it names; named no more, the receipt waits for its invoice again.
  DocumentWindow again(*findKind("Factura furnizor"), company(), kWorkDate);
  ASSERT_TRUE(again.open("FF 2026/117"));
  EXPECT_EQ(again.txtReceptii->text(), "NR 5501");
  again.txtReceptii->clear();
  ASSERT_TRUE(again.save()) << messages.last().prompt.toStdString();
  EXPECT_EQ(scalar("SELECT COALESCE(Factura, '') FROM [Cap INTRARI] WHERE IdDocument = ?", {received}), "");
}

// A company applying VAT on collection (its parameters) deducts a purchase's VAT as it pays it (Fiscal Code art. 297
// (2)): the invoice typed in the window, naming its receipt NR 5502 (10 x 30,00 + 21 % = 363,00), is saved as an
// invoice with VAT on collection, EC 84, and its note takes the receipt's 408 to 401 and leaves the receipt's 63,00
// on 4428, none of it on 4426 until a payment makes it deductible.
TEST(PurchaseInvoice, ACompanyOnVatOnCollectionSavesItAsOneWithItsVatOn4428) {
  testing_db::DemoVatStatus status(*company());  // the demo's own back after (on the system in its first quarter)
  status.set(1, 1);
  company()->Execute("UPDATE [CoduriProdus] SET [TVA] = 21 WHERE [Cod Produs] = 'ALI00013'");
  const QString code = "FPUR04";
  supplier(code, "SC Furnizorul Patru SRL");
  const int received = receipt(code, "NR 5502");

  outside::FakeMessages messages;
  DocumentWindow w(*findKind("Factura furnizor"), company(), kWorkDate);
  typeNamingReceipt(w, "FF 2026/118", code, "NR 5502");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(w.save()) << messages.last().prompt.toStdString();
  EXPECT_EQ(testing_db::rows(company(), "SELECT EC, [Valoare Neta], [Valoare TVA] FROM CapDocInt WHERE Document = 'FF 2026/118'"),
            "84 300.00 63.00");

  EXPECT_EQ(notesOfInvoiceAndReceipt("FF 2026/118", received), "371 300.00\n401.1 -363.00\n4428 63.00");
}

// The receipts an invoice may not name, each refused by the field's name with nothing written.
TEST(PurchaseInvoice, AReceiptOfAnotherSupplierOrInvoiceIsRefused) {
  supplier("FPUR02", "SC Furnizorul Doi SRL");
  supplier("FPUR03", "SC Furnizorul Trei SRL");
  receipt("FPUR02", "NR 6601");
  const int invoiced = receipt("FPUR02", "NR 6602");
  receipt("FPUR03", "NR 6603");
  company()->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, Depozit) VALUES ('FF 9', 59, ?, 'FPUR02', 1)",
                     {QDateTime(kToday, QTime())});
  company()->Execute("UPDATE [Cap INTRARI] SET Factura = 'FF 9' WHERE IdDocument = ?", {invoiced});
  DocumentStore store(company(), *findKind("Factura furnizor"));
  struct Case {
    const char* named;
    QString said;
  };
  for (const Case& c : QList<Case>{
           {"NR 6603", "Câmpul „Recepții”: recepția „NR 6603” este a furnizorului FPUR03, nu a furnizorului FPUR02."},
           {"NR 6602", "Câmpul „Recepții”: recepția „NR 6602” este facturată de documentul FF 9."},
           {"NR 0000", "Câmpul „Recepții”: recepția „NR 0000” nu există."}}) {
    SCOPED_TRACE(c.named);
    Document d;
    d.number = "FF 10";
    d.date = QDateTime(kToday, QTime());
    d.partner = "FPUR02";
    d.depot = 1;
    d.receipts = {"NR 6601", c.named};
    d.lines << demo_company::line("", "ALI00013", "Zacuscă de vinete", 10, 30);
    EXPECT_EQ(demo_company::refusal(store, d), c.said);
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM CapDocInt WHERE Document = 'FF 10'"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Cap INTRARI] WHERE Factura = 'FF 10'"), "0");
}

// Saves at the same instant that write the same receipt: the second waits for the first and reads the invoice
// the first left on the receipt, so no receipt is invoiced twice and none loses the invoice its own save gave it.
TEST(PurchaseInvoice, SavesAtOnceLeaveEachReceiptOneInvoice) {
  const DocumentKind& invoices = *findKind("Factura furnizor");
  const DocumentKind& receipts = *findKind("Nota de receptie");
  supplier("FPUR04", "SC Doi Contabili în Același Timp SRL");
  const int shared = receipt("FPUR04", "NR 7701");
  const int edited = receipt("FPUR04", "NR 7702");
  const int released = receipt("FPUR04", "NR 7703");
  company()->Execute("INSERT INTO CapDocInt (Document, EC, [Data Documentului], Furnizor, Depozit) VALUES "
                     "('FF 70', 59, ?, 'FPUR04', 1), ('FF 71', 59, ?, 'FPUR04', 1)",
                     {QDateTime(kToday, QTime()), QDateTime(kToday, QTime())});
  company()->Execute("UPDATE [Cap INTRARI] SET Factura = 'FF 71' WHERE IdDocument = ?", {released});

  // Two invoices name one receipt: the second is refused by the receipt's name.
  EXPECT_EQ(secondWhileFirstHolds(invoices, invoice("FF 72", "FPUR04", {"NR 7701"}), invoices,
                                  invoice("FF 73", "FPUR04", {"NR 7701"})),
            "Câmpul „Recepții”: recepția „NR 7701” este facturată de documentul FF 72.");
  EXPECT_EQ(scalar("SELECT Factura FROM [Cap INTRARI] WHERE IdDocument = ?", {shared}), "FF 72");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM CapDocInt WHERE Document = 'FF 73'"), "0");

  // The receipt's own window gives it invoice FF 70 while an invoice names it: the invoice is refused.
  DocumentStore receiptStore(company(), receipts);
  Document withInvoice = receiptStore.load("NR 7702");
  withInvoice.invoice = "FF 70";
  EXPECT_EQ(secondWhileFirstHolds(receipts, withInvoice, invoices, invoice("FF 74", "FPUR04", {"NR 7702"})),
            "Câmpul „Recepții”: recepția „NR 7702” este facturată de documentul FF 70.");
  EXPECT_EQ(scalar("SELECT Factura FROM [Cap INTRARI] WHERE IdDocument = ?", {edited}), "FF 70");

  // An invoice names a receipt while the receipt's own window, opened before, gives it FF 70: the receipt's save
  // waits and is refused, its invoice the one that named it.
  const int named = receipt("FPUR04", "NR 7704");
  Document late = receiptStore.load("NR 7704");
  late.invoice = "FF 70";
  EXPECT_EQ(secondWhileFirstHolds(invoices, invoice("FF 75", "FPUR04", {"NR 7704"}), receipts, late),
            "Documentul NR 7704 a fost modificat de alt utilizator după ce l-ați deschis: modificările nu au fost "
            "salvate. Redeschideți documentul.");
  EXPECT_EQ(scalar("SELECT Factura FROM [Cap INTRARI] WHERE IdDocument = ?", {named}), "FF 75");

  // The receipt's own window moves it from FF 71 to FF 70 while FF 71, saved without it, lets it go: FF 71
  // is saved and the receipt keeps FF 70.
  Document moved = receiptStore.load("NR 7703");
  moved.invoice = "FF 70";
  DocumentStore invoiceStore(company(), invoices);
  Document letGo = invoiceStore.load("FF 71");
  ASSERT_EQ(letGo.receipts, QStringList{"NR 7703"});
  letGo.receipts.clear();
  letGo.lines << demo_company::line("", "ALI00013", "Zacuscă de vinete", 10, 30);
  EXPECT_EQ(secondWhileFirstHolds(receipts, moved, invoices, letGo), "saved FF 71");
  EXPECT_EQ(scalar("SELECT Factura FROM [Cap INTRARI] WHERE IdDocument = ?", {released}), "FF 70");
}

// A receipt note naming an invoice whose goods have all come already is saved, and the window says where its note
// books them: on 408, goods without their invoice. FF 2026/140 bills 20 x ALI00013 at 30,00 five days ago; two
// receipts of 10 three days ago bring them all, a third of 10 is beyond it.
TEST(PurchaseInvoice, AReceiptBeyondItsInvoiceIsSavedAndTold) {
  const QString code = "FPUR04";
  supplier(code, "SC Recepții Peste Factură SRL");
  company()->Execute("INSERT INTO [CapDocInt] ([Document], [EC], [Data Documentului], [Furnizor], [Denumire Furnizor], [Depozit], "
                     "[Transferat], [Valoare Neta], [Valoare TVA], [Accize]) VALUES ('FF 2026/140', 59, ?, ?, 'SC Recepții Peste Factură SRL', "
                     "1, 'D', 600, 126, 0)",
                     {QDateTime(kToday.addDays(-5), QTime()), code});
  company()->Execute("INSERT INTO [Linii DocInt] ([Document], [Crt], [Cod Produs], [Cantitatea], [Pret], [Discount], [TVA], [Accize]) "
                     "VALUES ('FF 2026/140', 1, 'ALI00013', 20, 30, 0, 21, 0)");
  QList<int> ids;
  for (const char* number : {"NR 5601", "NR 5602", "NR 5603"}) {
    Document d;
    d.number = number;
    d.date = QDateTime(kToday.addDays(-3), QTime());
    d.partner = code;
    d.depot = 1;
    d.invoice = "FF 2026/140";
    d.lines << demo_company::line("", "ALI00013", "Zacuscă de vinete", 10, 30);
    DocumentStore(company(), *findKind("Nota de receptie")).save(d);
    ids << d.id;
  }
  const struct {
    int receipt;
    const char* told;  // "": nothing
  } cases[] = {{1, ""}, {2, "Factura FF 2026/140 este deja recepționată în întregime."}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.receipt);
    outside::FakeMessages messages;
    DocumentWindow w(*findKind("Nota de receptie"), company(), kWorkDate);
    ASSERT_TRUE(w.open(QString::number(ids[k.receipt])));
    ASSERT_TRUE(w.save()) << messages.last().prompt.toStdString();
    if (*k.told) {
      ASSERT_FALSE(messages.calls().isEmpty());
      EXPECT_TRUE(messages.last().prompt.contains(QString::fromUtf8(k.told))) << messages.last().prompt.toStdString();
      EXPECT_TRUE(messages.last().prompt.contains("ALI00013 10 (facturat 20, recepționat înainte 20)")) << messages.last().prompt.toStdString();
    } else {
      EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
    }
  }
}

// A supplier's invoice without VAT that bills services from a supplier established abroad is saved as typed and the
// user told that such a service is supplied where the buyer is established (Fiscal Code art. 278 (2)), its VAT owed by
// the buyer in reverse (art. 307 (2)) on an intra-Community acquisition (87), and that the invoice as saved is declared
// on rd. 29. Each case an invoice of the day before written by SQL, opened and saved in the window: a service of
// 300,00 at 0 % from a supplier of Ireland and from one of the United States (told), goods at 0 % from the Irish one,
// a service at 0 % from a home supplier and a service at 21 % from the Irish one (nothing told).
TEST(PurchaseInvoice, AServiceBoughtFromAbroadWithoutVatIsSavedAndTold) {
  const QString service = scalar("SELECT min([Cod Produs]) FROM CoduriProdus c JOIN TipuriProduse t ON t.[Tip Produs] = c.[Tip Produs] "
                                 "WHERE t.Fel = 5 AND c.Inactiv = 0");
  supplier("FPUE01", "Dublin Consulting Ltd");
  company()->Execute("UPDATE [Furnizori] SET [Cod Fiscal] = 'IE6388047V', [Judet] = 'Strainatate', [Tara] = 'Irlanda' WHERE [Furnizor] = 'FPUE01'");
  supplier("FPEX01", "Boston Advisory Inc");
  company()->Execute("UPDATE [Furnizori] SET [Cod Fiscal] = 'US12-3456789', [Judet] = 'Strainatate', [Tara] = 'SUA' WHERE [Furnizor] = 'FPEX01'");
  supplier("FPRO01", "SC Cursuri Autorizate SRL");
  const struct {
    const char* document;
    const char* supplier;
    QString product;
    int rate;
    const char* told;  // "": nothing
  } cases[] = {
      {"FS 2026/301", "FPUE01", service, 0, "stabilit în alt stat membru al Uniunii Europene, are servicii fără TVA (300,00 lei)"},
      {"FS 2026/302", "FPEX01", service, 0, "stabilit în afara Uniunii Europene, are servicii fără TVA (300,00 lei)"},
      {"FS 2026/303", "FPUE01", "ALI00013", 0, ""},
      {"FS 2026/304", "FPRO01", service, 0, ""},
      {"FS 2026/305", "FPUE01", service, 21, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.document);
    company()->Execute("INSERT INTO [CapDocInt] ([Document], [EC], [Data Documentului], [Furnizor], [Denumire Furnizor], [Depozit], "
                       "[Transferat], [Valoare Neta], [Valoare TVA], [Accize]) SELECT ?, 59, ?, ?, [Denumire Furnizor], 1, 'D', 300, ?, 0 "
                       "FROM [Furnizori] WHERE [Furnizor] = ?",
                       {k.document, QDateTime(kToday.addDays(-1), QTime()), k.supplier, 3 * k.rate, k.supplier});
    company()->Execute("INSERT INTO [Linii DocInt] ([Document], [Crt], [Cod Produs], [Cantitatea], [Pret], [Discount], [TVA], [Accize]) "
                       "VALUES (?, 1, ?, 1, 300, 0, ?, 0)",
                       {k.document, k.product, k.rate});
    outside::FakeMessages messages;
    DocumentWindow w(*findKind("Factura furnizor"), company(), kWorkDate);
    ASSERT_TRUE(w.open(k.document));
    ASSERT_TRUE(w.save()) << messages.last().prompt.toStdString();
    if (*k.told) {
      ASSERT_FALSE(messages.calls().isEmpty());
      const QString said = messages.last().prompt;
      EXPECT_TRUE(said.contains(QString::fromUtf8(k.told))) << said.toStdString();
      EXPECT_TRUE(said.contains(QString::fromUtf8("art. 307 alin. (2)")) && said.contains(QString::fromUtf8("achiziție intracomunitară (87)")) &&
                  said.contains(QString::fromUtf8("rd. 29")))
          << said.toStdString();
    } else {
      EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM [CapDocInt] WHERE [Document] = ?", {k.document}), "1");
  }
}

// A return of goods to a supplier typed in its window ("Retur furnizor", 60) names the invoice it takes the goods back
// from, picked among the supplier's invoices by the beginning of its number, and takes the invoice's price; its note
// follows that invoice's rule of VAT. The supplier billed five days ago FR 8401 with VAT on collection (84) and FR 5901
// (59), each 10 x ALI00013 at 30,00 + 21 %. A return of 2 is 60,00 + 12,60 = 72,60: 401 72,60 = 607 60,00 + VAT
// 12,60, off 4428 for the 84 (its VAT not yet deducted, Fiscal Code art. 297 (2)) and off 4426 for the 59. Refused by
// the field or the server: another supplier's invoice, and beyond what the invoice billed less what was returned.
TEST(PurchaseInvoice, AReturnTypedInItsWindowTakesTheVatOfItsInvoicesRule) {
  company()->Execute("UPDATE [CoduriProdus] SET [TVA] = 21 WHERE [Cod Produs] = 'ALI00013'");
  const QString code = "FRET01";
  company()->Execute("DELETE FROM [RelatedF] WHERE [DocT] LIKE 'RF 9%'");
  company()->Execute("DELETE FROM [Linii DocInt] WHERE [Document] LIKE 'RF 9%' OR [Document] LIKE 'FR %'");
  company()->Execute("DELETE FROM [CapDocInt] WHERE [Document] LIKE 'RF 9%' OR [Document] LIKE 'FR %'");
  supplier(code, "SC Furnizorul Retururilor SRL");
  supplier("FRET02", "SC Alt Furnizor SRL");
  for (const auto& [number, ec, partner] : {std::tuple{"FR 8401", 84, code}, std::tuple{"FR 5901", 59, code},
                                            std::tuple{"FR 5902", 59, QString("FRET02")}}) {
    company()->Execute("INSERT INTO [CapDocInt] ([Document], [EC], [Data Documentului], [Furnizor], [Denumire Furnizor], [Depozit], "
                       "[Transferat], [Valoare Neta], [Valoare TVA], [Accize]) VALUES (?, ?, ?, ?, 'SC Furnizorul Retururilor SRL', "
                       "1, 'D', 300, 63, 0)",
                       {number, ec, QDateTime(kToday.addDays(-5), QTime()), partner});
    company()->Execute("INSERT INTO [Linii DocInt] ([Document], [Crt], [Cod Produs], [Denumire Produs], [Cantitatea], [Pret], "
                       "[Discount], [TVA], [Accize]) VALUES (?, 1, 'ALI00013', 'Zacuscă de vinete', 10, 30, 0, 21, 0)",
                       {number});
  }
  const struct {
    const char* number;
    const char* typed;  // in the field, then Enter
    const char* invoice;
    const char* notes;  // the return's note (a storno note, its signs turned), by account
  } cases[] = {{"RF 901", "FR 84", "FR 8401", "401.1 72.60\n4428 -12.60\n607 -60.00"},
               {"RF 902", "FR 59", "FR 5901", "401.1 72.60\n4426 -12.60\n607 -60.00"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.number);
    outside::FakeMessages messages;
    DocumentWindow w(*findKind("Retur furnizor"), company(), kWorkDate);
    w.newDocument();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.txtStorno->isVisible());
    w.txtNumar->setText(k.number);
    w.txtPartener->setFocus();
    QTest::keyClicks(w.txtPartener, code);
    QTest::keyClick(w.txtPartener, Qt::Key_Return);
    w.txtStorno->setFocus();
    QTest::keyClicks(w.txtStorno, k.typed);
    QTest::keyClick(w.txtStorno, Qt::Key_Return);
    EXPECT_EQ(w.txtStorno->text(), k.invoice);  // the one invoice of the supplier beginning so
    auto* ed = qobject_cast<multiline*>(w.editor());
    ASSERT_NE(ed, nullptr);
    ed->LinieDoc(1)->txt[0]->setFocus();
    QTest::keyClicks(ed->LinieDoc(1)->txt[0], "ALI00013");
    QTest::keyClick(ed->LinieDoc(1)->txt[0], Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), ed->LinieDoc(1)->txt[2]);  // the quantity
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ed->LinieDoc(1)->Cantitate(), 2);
    EXPECT_EQ(ed->LinieDoc(1)->Pret(), 30);  // the invoice's price
    ASSERT_TRUE(w.save()) << messages.last().prompt.toStdString();
    EXPECT_EQ(testing_db::rows(company(), "SELECT H.EC, H.[Valoare Neta], H.[Valoare TVA], R.DocP FROM CapDocInt H "
                                          "JOIN RelatedF R ON R.DocT = H.Document WHERE H.Document = ?",
                               {k.number}),
              QStringLiteral("60 60.00 12.60 %1").arg(k.invoice));
    DocumentWindow again(*findKind("Retur furnizor"), company(), kWorkDate);
    ASSERT_TRUE(again.open(k.number));
    EXPECT_EQ(again.txtStorno->text(), k.invoice);

    const QDateTime from(kToday.addDays(-5), QTime()), to(kToday, QTime());
    company()->Execute("SELECT dbo.Cumparari(?, ?, 1, ?)", {from, to, to});
    EXPECT_EQ(testing_db::rows(company(),
                               "SELECT L.Cont, round(sum(CASE WHEN H.Storno = 1 THEN -1 ELSE 1 END * (L.Debit - L.Credit)), 2) "
                               "FROM zConta_CapInregistrari H JOIN zContaLinii_I L ON L.Document = H.IdDocument "
                               "WHERE H.Procedura = 'Cumparari' AND H.Sursa = ? GROUP BY L.Cont "
                               "HAVING round(sum(L.Debit) - sum(L.Credit), 2) <> 0 ORDER BY L.Cont",
                               {k.number}, {.rowSeparator = "\n"}),
              k.notes);
  }

  DocumentStore store(company(), *findKind("Retur furnizor"));
  const struct {
    const char* named;
    double quantity;
    QString said;
  } refused[] = {
      {"FR 5902", 1, "Câmpul „Retur la factura”: documentul „FR 5902” este al furnizorului FRET02, nu al furnizorului FRET01."},
      {"RF 901", 1, "Câmpul „Retur la factura”: documentul „RF 901” nu există sau nu este o factură de la furnizor."},
      {"FR 8401", 9,
       "Returul pentru FR 8401, linia 1 (ALI00013 „Zacuscă de vinete”): ia înapoi 9, dar FR 8401 a facturat 10, din care RF 901 "
       "a luat înapoi 2; rămân de luat înapoi cel mult 8."}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.named);
    Document d;
    d.number = "RF 903";
    d.date = QDateTime(kToday, QTime());
    d.partner = code;
    d.depot = 1;
    d.corrected = c.named;
    d.lines << demo_company::line("", "ALI00013", "Zacuscă de vinete", c.quantity, 30);
    EXPECT_EQ(demo_company::refusal(store, d), c.said);
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM CapDocInt WHERE Document = 'RF 903'"), "0");
}
