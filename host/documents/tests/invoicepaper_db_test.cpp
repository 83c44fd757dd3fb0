// The printed invoice as the client receives it, read back from its PDF: each line's VAT rate and the
// summary by rate, the line values and VAT the document stored (so the lines add up to the totals), a
// storno with its minus signs and the invoice it corrects, the mentions of VAT on collection and of the
// delivery date of earlier delivery notes, the client's locality and country.
#include "host/documents/documentwindow.h"
#include "host/documents/settlementwindow.h"
#include "host/documents/tests/democompany.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/viewer.h"
#include "platform/testing/testdb.h"
#include "reports/frame/readers.h"
#include "viewers/common/testkit/testkit.h"
#include "viewers/documentprint/clsdocumentprint.h"
#include "viewers/invoiceprint/dllfacturasql.h"
#include "viewers/invoiceprint/rptfactura.h"
#include "viewers/receiptprint/dllnirsql.h"
#include "viewers/receiptprint/rptnir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using demo_company::company;

namespace {

const QDate kToday = testing_db::testToday();
const QString kClient = QStringLiteral("C99075");
const QString kClientName = QStringLiteral("Cooperativa „Mărțișorul” Târgu Mureș");
const QString kRun = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);

lines::LineRecord line(const char* code, const char* name, double quantity, double price, double vat, double discount = 0) {
  return demo_company::saleLine(QString::fromUtf8(code), QString::fromUtf8(name), quantity, price, vat, discount);
}

void client() {
  demo_company::clientAndStock(kClient, kClientName);
  company()->Execute("UPDATE [Magazine] SET [Oras] = 'Târgu Mureș', [Judet] = 'Mureș', [Adresa Facturare] = 'Str. Bolyai 3' "
                     "WHERE [Magazin] = ?",
                     {kClient});
}

// A sale of kind `ec` written as the month-end and the imports write one: header and lines, the
// lines' VAT shares made by the server.
void insertSale(const QString& number, int ec, const QDate& day, double net, double vat, double rate) {
  testing_db::insertRows(company(), "Cap_IESIRI",
                         {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Depozit", "Valoare Neta",
                          "Valoare TVA"},
                         {{number, ec, QDateTime(day, QTime(9, 0)), kClient, kClientName, 1, net, vat}});
  testing_db::insertRows(company(), "Linii_IESIRI",
                         {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount", "TVA", "Accize"},
                         {{number, 1, "ALI00044", "Zacuscă de vinete 800g", 10, net / 10, 0, rate, 0}});
}

// A client abroad of the test's own and an export of 1.000 lei to it at 0 % (kind 13), in euro.
void exportTo(const QString& code, const QString& vatCode, const QString& town, const QString& country,
              const QString& number) {
  demo_company::clientAndStock(code, "Feinkost Ţuică Import " + code);
  company()->Execute("UPDATE [Magazine] SET [Cod Fiscal] = ?, [Judet] = 'Strainatate', [Oras] = ?, [Tara] = ? WHERE [Magazin] = ?",
                     {vatCode, town, country.isEmpty() ? QVariant() : QVariant(country), code});
  testing_db::insertRows(company(), "CapDocIntE",
                         {"Document", "EC", "Data Documentului", "Furnizor", "Denumire Furnizor", "Tip Valuta", "Curs Valutar",
                          "Valoare Neta", "Valoare TVA"},
                         {{number, 13, QDateTime(kToday, QTime(10, 0)), code, "Feinkost Ţuică Import " + code, "EUR", 5, 1000, 0}});
  testing_db::insertRows(company(), "[Linii DocIntE]",
                         {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount", "TVA", "ValoareTaxe"},
                         {{number, 1, "ALI00044", "Zacuscă de vinete 800g", 100, 10, 0, 0, 0}});
}

// The text of the invoice `number` of kind `kind` as printed to PDF through the account card's reprint.
QString printed(int kind, const QString& number) {
  outside::FakeMessages messages;
  messages.answer(outside::mb::No);  // an export's amounts in lei
  frame::ReprintContext ctx;
  ctx.connection = company();
  ctx.appPath = viewers::testkit::appDir();
  ctx.idSoc = company()->Execute("SELECT [Id] FROM AdmVarnel.dbo.[Societati] WHERE [Societate] = 'Demo'")->fields()["Id"].toInt();
  EXPECT_TRUE(frame::printInvoice(ctx, kind, number)) << messages.prompts().join("|").toStdString();
  invoiceprint::RptFactura* shown = invoiceprint::dllFacturaSQL::window();
  if (!shown) return {};
  EXPECT_TRUE(viewers::testkit::waitLoaded(shown->viewer()));
  EXPECT_EQ(viewers::testkit::layoutFaults(*shown->viewer()->document()), "");
  QTemporaryDir dir;
  shown->viewer()->exportTo(dir.filePath("factura.pdf"));
  const QString text = viewers::testkit::pdfText(dir.filePath("factura.pdf"));
  shown->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return text;
}

// The text of what `shown` shows, exported to PDF.
QString exported(viewers::PrintWindow* shown) {
  EXPECT_TRUE(viewers::testkit::waitLoaded(shown->viewer()));
  QTemporaryDir dir;
  shown->viewer()->exportTo(dir.filePath("document.pdf"));
  return viewers::testkit::pdfText(dir.filePath("document.pdf"));
}

// The words of the line of `text` that holds `marker`, blanks between them made one.
QString lineWith(const QString& text, const QString& marker) {
  for (const QString& l : text.split(QLatin1Char('\n')))
    if (l.simplified().contains(marker)) return l.simplified();
  return {};
}

}  // namespace

// A line's excise is within its value and so within its VAT base (Fiscal Code art. 286 (2) a)): the paper states it
// under the line, "din care accize", as the sales journal's column does. 2 bottles of wine at 40,00 carrying 10,50 of
// excise each: 2 x 40,00 = 80,00, of which 2 x 10,50 = 21,00 excise; VAT 21 % of 80,00 = 16,80. The jars of zacuscă
// beside them, 10 x 5,00 = 50,00 at 11 % (5,50), carry none and print no such line.
TEST(InvoicePaper, ALinesExciseIsPrintedWithinItsValue) {
  client();
  const QString number = "ZAC " + kRun;
  testing_db::insertRows(company(), "Cap_IESIRI",
                         {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Depozit", "Valoare Neta",
                          "Valoare TVA"},
                         {{number, 9, QDateTime(kToday, QTime(9, 0)), kClient, kClientName, 1, 130, 22.3}});
  testing_db::insertRows(company(), "Linii_IESIRI",
                         {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount", "TVA", "Accize"},
                         {{number, 1, "BAU00040", "Vin roșu sec 0,75 l", 2, 40, 0, 21, 10.5},
                          {number, 2, "ALI00044", "Zacuscă de vinete 800g", 10, 5, 0, 11, 0}});
  const QString text = printed(9, number);
  EXPECT_EQ(text.count("din care accize"), 1) << text.toStdString();
  EXPECT_EQ(lineWith(text, "din care accize"), "din care accize 21,00") << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Vin roșu sec").endsWith("80,00 16,80")) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Zacuscă de vinete").endsWith("50,00 5,50")) << text.toStdString();
  // Below the wine's line, above the zacuscă's.
  const int excise = text.indexOf("din care accize");
  EXPECT_LT(text.indexOf("Vin roșu sec"), excise);
  EXPECT_GT(text.indexOf("Zacuscă de vinete"), excise);

  // An import's line taxes are its customs charges, on top of its value: its paper has no such line.
  const QString import = "ZIA " + kRun;
  testing_db::insertRows(company(), "CapDocIntE",
                         {"Document", "EC", "Data Documentului", "Furnizor", "Denumire Furnizor", "Tip Valuta", "Curs Valutar",
                          "Valoare Neta", "Valoare TVA"},
                         {{import, 87, QDateTime(kToday, QTime(10, 0)), "F00001", "Harbor Coffee Roasters", "EUR", 5, 80, 18.9}});
  testing_db::insertRows(company(), "[Linii DocIntE]",
                         {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret", "Discount", "TVA", "ValoareTaxe"},
                         {{import, 1, "BAU00040", "Vin roșu sec 0,75 l", 2, 40, 0, 21, 10}});
  const QString imported = printed(87, import);
  EXPECT_TRUE(imported.contains("Vin roșu sec")) << imported.toStdString();
  EXPECT_FALSE(imported.contains("din care accize")) << imported.toStdString();
}

// An invoice of 11 % and 21 % lines, one with a discount of 10 %, and its storno of the 21 % line:
//   1  2,5 x 12,35 = 30,875 -> 30,88; VAT 11 %: 30,875 x 0,11 = 3,39625 -> 3,40
//   2  1 x 1.190,50 = 1.190,50;       VAT 21 %: 250,005 -> 250,01
//   3  3 x 16,02 less 10 % = 3 x 14,418 = 43,254 -> 43,25; VAT 11 %: the rate's running total
//      (30,875 + 43,254) x 0,11 = 8,15419 -> 8,15, less the 3,40 above: 4,75
//   total 30,88 + 1.190,50 + 43,25 = 1.264,63; VAT 3,40 + 250,01 + 4,75 = 258,16 (11 %: 8,15 on 74,13;
//   21 %: 250,01 on 1.190,50); to pay 1.522,79.
// The storno: -1 x 1.190,50, VAT -250,01, to pay -1.440,51, naming the invoice.
TEST(InvoicePaper, TheLinesAddUpToTheSummaryByRateAndAStornoPrintsItsSigns) {
  client();
  const QString invoice = demo_company::savedSale(
      "Factura", "F", kClient, kClientName,
      {line("ALI00044", "Zacuscă de vinete 800g", 2.5, 12.35, 11), line("PAP00080", "Bere brună 0,33 l", 1, 1190.50, 21),
       line("ALI00044", "Zacuscă de ardei 500g", 3, 16.02, 11, 10)});
  const QString text = printed(9, invoice);
  for (const auto& [marker, words] : {std::pair{"Zacuscă de vinete", "2,50 12,35 11% 30,88 3,40"},
                                      std::pair{"Bere brună", "1,00 1.190,50 21% 1.190,50 250,01"},
                                      std::pair{"Zacuscă de ardei", "3,00 14,418 11% 43,25 4,75"},
                                      std::pair{"TOTAL", "TOTAL 1.264,63 258,16"}})
    EXPECT_TRUE(lineWith(text, QString::fromUtf8(marker)).endsWith(QString::fromUtf8(words)))
        << marker << ": " << lineWith(text, QString::fromUtf8(marker)).toStdString() << "\n" << text.toStdString();
  // The summary by rate, the highest rate first: lines of their own, under the goods.
  QStringList summary;
  for (const QString& l : text.split(QLatin1Char('\n')))
    if (l.simplified().contains(QRegularExpression("^\\d+% "))) summary << l.simplified();
  EXPECT_EQ(summary.join(" | ").toStdString(), "21% 1.190,50 250,01 | 11% 74,13 8,15");
  EXPECT_TRUE(text.contains("1.522,79")) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("\\bFACTURA\\b")));
  EXPECT_FALSE(text.contains("STORNO"));
  EXPECT_FALSE(text.contains("258,17"));

  const QString storno = demo_company::savedSale("Factura storno", "F", kClient, kClientName,
                                                 {line("PAP00080", "Bere brună 0,33 l", 1, 1190.50, 21)}, invoice);
  const QString paper = printed(10, storno);
  EXPECT_TRUE(paper.contains("FACTURA STORNO")) << paper.toStdString();
  EXPECT_TRUE(lineWith(paper, "Bere brună").endsWith("-1,00 1.190,50 21% -1.190,50 -250,01")) << paper.toStdString();
  EXPECT_TRUE(lineWith(paper, "TOTAL").endsWith("-1.190,50 -250,01")) << paper.toStdString();
  EXPECT_TRUE(paper.contains("-1.440,51")) << paper.toStdString();
  EXPECT_FALSE(paper.contains(QRegularExpression("(^|[^-])1\\.440,51"))) << paper.toStdString();
  EXPECT_TRUE(lineWith(paper, "Document asociat:").contains(invoice)) << paper.toStdString();
}

// What each kind must say: VAT on collection (74) "TVA la incasare"; an invoice of delivery notes (11)
// the delivery date of the note it names, when earlier than the invoice; a supply without VAT to a
// client of another member state (an Austrian VAT code, typed with a blank and a dash) its exemption as
// an intra-Community supply, to a client outside the Union (a Swiss code) as an export; and every paper
// the supplier's and the client's locality, and the client's country: the one its record names (Elvetia), else Romania for a county at
// home, else the member state its VAT code begins with (Austria).
TEST(InvoicePaper, EachKindPrintsItsLegalMentions) {
  client();
  const QDate delivered = kToday.day() > 1 ? kToday.addDays(-1) : kToday.addDays(1);
  const QString note = "ZAV " + kRun, ofNotes = "ZFA " + kRun, onCollection = "ZTI " + kRun;
  insertSale(note, 5, delivered, 100, 21, 21);
  insertSale(ofNotes, 11, kToday, 100, 21, 21);
  insertSale(onCollection, 74, kToday, 200, 42, 21);
  testing_db::insertRows(company(), "RelatedF", {"DocT", "DocP"}, {{ofNotes, note}});
  const QString intraEu = "ZUE " + kRun, outsideEu = "ZXP " + kRun;
  exportTo("C99076", "ATU 1234-5678", "Wien", {}, intraEu);
  exportTo("C99077", "CHE-123.456.789", "Zürich", "Elvetia", outsideEu);
  const QString withoutVat = "ZFV " + kRun;
  insertSale(withoutVat, 9, kToday, 100, 0, 0);
  // A company that is no VAT payer names the special exemption its supplies fall under (Fiscal Code art. 310; art.
  // 319 (20): an invoice without VAT names the provision), at home and abroad alike; a payer's sale at 0 % does not.
  const QString smallEnterprise = "scutit conform art. 310 - regim special de scutire";
  testing_db::DemoVatStatus status(*company());  // the demo's own back after
  const struct {
    int kind;
    QString number;
    QString mention;
    QString absent;
    QString town, country, total;
    int payer = 1;
  } cases[] = {
      {11, ofNotes, "Data livrarii: " + delivered.toString("dd/MM/yyyy") + " (aviz " + note + ")", "TVA la incasare",
       "Târgu Mureș", "Romania", "100,00 21,00"},
      {74, onCollection, "TVA la incasare", "Data livrarii", "Târgu Mureș", "Romania", "200,00 42,00"},
      {13, intraEu, "scutit conform art. 294 alin. (2) lit. a)", "alin. (1)", "Wien", "Austria", "1.000,00 0,00"},
      {13, outsideEu, "scutit conform art. 294 alin. (1) lit. a)", "alin. (2)", "Zürich", "Elvetia", "1.000,00 0,00"},
      {9, withoutVat, "", "art. 310", "Târgu Mureș", "Romania", "100,00 0,00"},
      {9, withoutVat, smallEnterprise, "art. 294", "Târgu Mureș", "Romania", "100,00 0,00", 0},
      {13, intraEu, smallEnterprise, "art. 294", "Wien", "Austria", "1.000,00 0,00", 0},
      {74, onCollection, "TVA la incasare", "art. 310", "Târgu Mureș", "Romania", "200,00 42,00", 0},
  };
  const QString supplierTown =
      company()->Execute("SELECT [Orasul] FROM AdmVarnel.dbo.[Societati] WHERE [Societate] = 'Demo'")->fields()["Orasul"].toString().trimmed();
  ASSERT_FALSE(supplierTown.isEmpty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number.toStdString() + (c.payer ? "" : ", no payer"));
    status.set(c.payer, 0);
    const QString text = printed(c.kind, c.number);
    if (!c.mention.isEmpty()) EXPECT_TRUE(text.contains(c.mention)) << text.toStdString();
    EXPECT_FALSE(text.contains(c.absent)) << text.toStdString();
    EXPECT_TRUE(lineWith(text, "Localitatea:").endsWith("Localitatea: " + c.town)) << text.toStdString();
    // the supplier's block has its locality too, beside the client's
    EXPECT_TRUE(lineWith(text, "Localitatea:").startsWith("Localitatea: " + supplierTown)) << text.toStdString();
    EXPECT_TRUE(lineWith(text, "Tara:").endsWith(("Tara: " + c.country).trimmed())) << text.toStdString();
    EXPECT_TRUE(lineWith(text, "TOTAL").endsWith(c.total)) << text.toStdString();
  }
}

// The receipt note names the document the goods came with as the user typed it in its window (kind,
// number and date), never the note's internal key; a note saved without one names the invoice it was
// booked with, else nothing.
TEST(InvoicePaper, TheReceiptNoteNamesTheSuppliersDocumentTyped) {
  const QDate delivered = kToday.day() > 1 ? kToday.addDays(-1) : kToday;
  documents::Document d;
  d.number = "RZ " + kRun;
  d.date = QDateTime(kToday, QTime(11, 0));
  d.partner = QStringLiteral("F00004");
  d.partnerName = QStringLiteral("Întreprinderea de Morărit și Panificație Buzău SA");
  d.depot = 1;
  d.lines = {demo_company::saleLine("ALI00044", "Zacuscă de vinete 800g", 10, 12.5, 11)};
  documents::DocumentStore(company(), *documents::findKind("Nota de receptie")).save(d);

  outside::FakeMessages messages;
  documents::DocumentWindow w(*documents::findKind("Nota de receptie"), company(), QDateTime(kToday, QTime(8, 0)));
  w.setAppFolder(viewers::testkit::appDir());
  w.show();
  ASSERT_TRUE(w.open(QString::number(d.id)));
  EXPECT_TRUE(w.txtDocFurnizor->isVisible());
  EXPECT_TRUE(w.txtDocFurnizor->text().isEmpty());
  w.cmbTipDocFurnizor->setCurrentIndex(w.cmbTipDocFurnizor->findText(QStringLiteral("Aviz")));
  w.txtDocFurnizor->setFocus();
  QTest::keyClicks(w.txtDocFurnizor, "AVB-4410/");
  w.txtDocFurnizor->insert(QStringLiteral("Ș"));
  w.dtDocFurnizor->setDate(delivered);
  ASSERT_TRUE(w.save()) << messages.prompts().join("|").toStdString();
  const ado::RecordsetPtr rs = company()->Execute(
      "SELECT [Tip Document], [Document Furnizor], [Data Documentului] FROM [Cap INTRARI] WHERE [IdDocument] = ?", {d.id});
  EXPECT_EQ(rs->fields()["Tip Document"].toString(), "A");
  EXPECT_EQ(rs->fields()["Document Furnizor"].toString(), QStringLiteral("AVB-4410/Ș"));
  EXPECT_EQ(rs->fields()["Data Documentului"].Value().toDate(), delivered);

  viewers::testkit::PdfPrinter printer;
  ASSERT_TRUE(w.print()) << messages.prompts().join("|").toStdString();
  ASSERT_NE(receiptprint::dllnirSQL::window(), nullptr);
  const QString text = exported(receiptprint::dllnirSQL::window());
  const QString named = lineWith(text, "Aviz Nr.");
  EXPECT_TRUE(named.contains(QStringLiteral("AVB-4410/Ș")) && named.contains(delivered.toString("dd/MM/yyyy"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QRegularExpression("Nr\\.\\s+" + QString::number(d.id) + "\\b"))) << text.toStdString();
  receiptprint::dllnirSQL::window()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A cash receipt prints its "Chitanta" from its window once saved: the company, the receipt's series and number as
// typed and its date, the payer with his fiscal code and address, the sum in figures and in words, and the invoice
// it settles with its date. An invoice of 111,64 + 21 % VAT 23,44 = 135,08, collected whole in cash:
// 135 = "o sută treizeci și cinci" (ends in 35, 20 or more: "de lei"), 8 bani = "opt bani".
TEST(InvoicePaper, ACashReceiptPrintsItsChitanta) {
  client();
  company()->Execute("UPDATE [Magazine] SET [Cod Fiscal] = 'RO 7654321', [Nr de imatriculare in RC] = 'J26/311/2004' "
                     "WHERE [Magazin] = ?",
                     {kClient});
  company()->Execute("DELETE FROM [IncasariDefalcate] WHERE [Magazin] = ?", {kClient});
  company()->Execute("DELETE FROM [CapIncasari] WHERE [Tert] = ?", {kClient});
  const QString invoice = "ZCH " + kRun;
  insertSale(invoice, 9, kToday, 111.64, 23.44, 21);
  // The receipts' series is held in the order of its dates: the receipt typed today takes the number above the series'
  // highest (a number of this run's own would be refused below a receipt of the demo's or of a run before).
  const int top = company()->Execute("SELECT coalesce(max(d.nr), 0) AS nr FROM DocumenteSerie('C', 'CH') d")->fields()["nr"].toInt();
  const QString typed = "CH " + QString::number(top + 1);

  outside::FakeMessages messages;
  documents::SettlementWindow w(*documents::findSettlementKind("Incasare"), company(), QDateTime(kToday, QTime(8, 0)));
  w.setAppFolder(viewers::testkit::appDir());
  w.newSettlement();
  w.txtPartener->setText(kClient);
  w.txtDocument->setText(typed);
  w.txtFactura->setText(invoice);
  w.txtSuma->setText("135,08");
  EXPECT_FALSE(w.print());
  EXPECT_EQ(messages.last().prompt, QStringLiteral("Salvați încasarea înainte de a tipări chitanța."));
  ASSERT_TRUE(w.save()) << messages.prompts().join("|").toStdString();

  viewers::testkit::PdfPrinter printer;
  ASSERT_TRUE(w.print()) << messages.prompts().join("|").toStdString();
  ASSERT_NE(documentprint::clsDocumentPrint::window(), nullptr);
  const QString text = exported(documentprint::clsDocumentPrint::window());
  const QString day = kToday.toString("dd/MM/yyyy");
  EXPECT_TRUE(text.contains("CHITANTA")) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Seria si nr.:").endsWith("Seria si nr.: " + typed)) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Data:").endsWith("Data: " + day)) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Am primit de la:").endsWith(kClientName)) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "C.U.I. / C.N.P.:").contains("RO 7654321")) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Adresa:").endsWith("Str. Bolyai 3")) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Suma de:").endsWith("135,08 lei")) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "adica:").endsWith(QStringLiteral("o sută treizeci și cinci de lei și opt bani"))) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "reprezentand:").endsWith("contravaloarea facturii " + invoice + " din " + day)) << text.toStdString();
  EXPECT_TRUE(text.contains(company()->Execute("SELECT [DenumireS] FROM AdmVarnel.dbo.[Societati] WHERE [Societate] = 'Demo'")
                                ->fields()["DenumireS"].toString()))
      << text.toStdString();
  documentprint::clsDocumentPrint::window()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A cash receipt in EUR saved without a number typed: it takes the next number of the receipts' series, CH after the
  // CH typed above, and prints it (not the program's own IN number), the sum in EUR, in figures and in words:
  // 100,00 EUR = "o sută de euro" (ends in 00: "de euro"), an advance (it settles nothing).
  // Money in euro goes through a cash desk in a currency (5314), the one the window offers for it.
  company()->Execute("DELETE FROM [Casierii] WHERE [Cod Casierie] = 'TV'");
  company()->Execute("INSERT INTO [Casierii] ([Cod Casierie], [Denumire Casierie], [Analitic]) VALUES ('TV', 'Casa in valuta', '5314.1')");
  documents::SettlementWindow e(*documents::findSettlementKind("Incasare"), company(), QDateTime(kToday, QTime(8, 0)));
  e.setAppFolder(viewers::testkit::appDir());
  e.newSettlement();
  e.txtPartener->setText(kClient);
  e.cmbValuta->setCurrentIndex(e.cmbValuta->findData(QStringLiteral("EUR")));
  EXPECT_EQ(e.cmbCasa->currentData().toString(), "TV");
  e.txtCurs->setText("5,0000");
  e.txtSuma->setText("100,00");
  ASSERT_TRUE(e.save()) << messages.prompts().join("|").toStdString();
  const QString next = "CH " + QString::number(top + 2);
  EXPECT_EQ(company()->Execute("SELECT [DocumentTert] FROM [CapIncasari] WHERE [Tert] = ? AND [ValutaIni] = 'EUR'", {kClient})
                ->fields()["DocumentTert"].toString().trimmed(),
            next);
  ASSERT_TRUE(e.print()) << messages.prompts().join("|").toStdString();
  ASSERT_NE(documentprint::clsDocumentPrint::window(), nullptr);
  const QString inEur = exported(documentprint::clsDocumentPrint::window());
  EXPECT_TRUE(lineWith(inEur, "Seria si nr.:").endsWith("Seria si nr.: " + next)) << inEur.toStdString();
  EXPECT_TRUE(lineWith(inEur, "Suma de:").endsWith("100,00 EUR")) << inEur.toStdString();
  EXPECT_TRUE(lineWith(inEur, "adica:").endsWith(QStringLiteral("o sută de euro"))) << inEur.toStdString();
  EXPECT_TRUE(lineWith(inEur, "reprezentand:").endsWith("avans")) << inEur.toStdString();
  documentprint::clsDocumentPrint::window()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Money by bank has no cash receipt.
  w.cmbMod->setCurrentIndex(1);
  w.cmbCasa->setCurrentIndex(0);
  ASSERT_TRUE(w.save()) << messages.prompts().join("|").toStdString();
  EXPECT_FALSE(w.print());
  EXPECT_EQ(messages.last().prompt, QStringLiteral("Chitanța se tipărește numai pentru o încasare în numerar; aceasta este prin Ordin de plată."));
}

// An other cash receipt ("Incasari Diverse", CapApi 111) prints the same "Chitanta" by the shared paper: its number as
// typed, its payer as named on it with his code, the sum in its currency, in figures and in words, and what it is for
// (its operation's name). 497,57 lei at 4,9752 lei a euro are 100,01 EUR (497,57 / 4,9752 = 100,0101): "o sută de euro
// și un cent" (100 ends in 00: "de euro").
TEST(InvoicePaper, AnOtherCashReceiptPrintsTheSameChitanta) {
  company()->Execute("DELETE FROM [CapApi] WHERE [Document] = 'TST AP9'");
  company()->Execute("INSERT INTO [CapApi] ([Document], [DocumentTert], [DataDoc], [Ec], [Banca], [IdOp], [ContOP], [TipValuta], "
                     "[CursValutar], [Valoare], [Tert], [CF], [Explicatie]) SELECT 'TST AP9', 'FCT 12', ?, 111, MIN([Cod Casierie]), "
                     "(SELECT MIN(IdOp) FROM TipuriApi), '758', 'EUR', 4.9752, 497.57, 'Ştefănescu Ioana-Mădălina', '1800101400014', "
                     "'Chirie decembrie' FROM Casierii",
                     {QDateTime(kToday, QTime())});
  outside::FakeMessages messages;
  viewers::testkit::PdfPrinter printer;
  frame::ReprintContext ctx;
  ctx.connection = company();
  ctx.appPath = viewers::testkit::appDir();
  ctx.dataProgram = kToday;
  ctx.tellsMissingDocument = true;
  ctx.idSoc = company()->Execute("SELECT [Id] FROM AdmVarnel.dbo.[Societati] WHERE [Societate] = 'Demo'")->fields()["Id"].toInt();
  ASSERT_TRUE(frame::printOwn(ctx, frame::OwnDocument::SundryCashReceipt, "TST AP9")) << messages.prompts().join("|").toStdString();
  ASSERT_NE(documentprint::clsDocumentPrint::window(), nullptr);
  const QString text = exported(documentprint::clsDocumentPrint::window());
  EXPECT_TRUE(text.contains("CHITANTA")) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Seria si nr.:").endsWith("Seria si nr.: FCT 12")) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Data:").endsWith("Data: " + kToday.toString("dd/MM/yyyy"))) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Am primit de la:").endsWith(QStringLiteral("Ştefănescu Ioana-Mădălina"))) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "C.U.I. / C.N.P.:").contains("1800101400014")) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "Suma de:").endsWith("100,01 EUR")) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "adica:").endsWith(QStringLiteral("o sută de euro și un cent"))) << text.toStdString();
  EXPECT_TRUE(lineWith(text, "reprezentand:").endsWith("Chirie decembrie")) << text.toStdString();
  documentprint::clsDocumentPrint::window()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  company()->Execute("DELETE FROM [CapApi] WHERE [Document] = 'TST AP9'");
}
