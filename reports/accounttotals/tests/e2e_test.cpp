// The five ledgers from the host's menu to the viewer and a PDF, on a small company: the trial balance
// (and a click on one of its lines opening the account sheet of its period, whose turnover and closing
// balance are the line's), the
// account sheet, the general ledger, the synthetic journal register and the journal register.
#include "db/tool/dbtool.h"
#include "host/testkit/menu.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/testing/testdb.h"
#include "reports/accountsheet/window.h"
#include "reports/accounttotals/window.h"
#include "reports/daybook/window.h"
#include "reports/daybooksummary/window.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/print.h"
#include "reports/generalledger/window.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The longest name the company record holds (50 characters).
const QString kName = QStringLiteral("SC CONTURILE ȘI REGISTRELE ÎNSOȚITE DIN BÂRSEI SRL");

// Opening balances at 31 December, an invoice with VAT (1:n), its cash receipt, a purchase of goods
// paid by bank, all in lei.
host::Session& session() {
  // Built on the first call and kept for the whole process, so both tests work on the same company
  // and its rows are inserted once. A test that changed these rows would change the amounts the
  // other one expects.
  static host::Session s = [] {
    host::Session s;
    dbtool::Tool tool(testing_db::connectionString());
    // The company has to be created before the connection below is opened, since that connection
    // names its database for 2026.
    s.company.id = tool.createCompany("Ledgers", 2026, kName);
    s.company.societate = "Ledgers";
    s.company.denumire = kName;
    // The trial balance test leaves the dates alone and expects a period ending on this day, so
    // moving it changes the headings checked there.
    s.workingDate = QDate(2026, 3, 31);
    ado::Connection* c = testing_db::connection("ledgers_2026");
    s.connection = c;
    testing_db::insertRows(c, "zConta_Plan", {"Cont", "Titlu Cont", "SubGrupa"},
                           {{"1012", "Capital subscris vărsat", "10"}, {"371", "Mărfuri", "37"}, {"401", "Furnizori", "40"},
                            {"4111", "Clienți", "41"}, {"4427", "TVA colectată", "44"}, {"5121", "Conturi la bănci în lei", "51"},
                            {"5311", "Casa în lei", "53"}, {"707", "Venituri din vânzarea mărfurilor", "70"}});
    // Document 1 is dated the day before the year starts, so its lines are opening balances and
    // stay out of the period's turnovers. The others fall between February and March, each in a
    // different journal, which gives the register one total per journal.
    testing_db::insertRows(c, "zConta_CapInregistrari", {"IdDocument", "NumarDocument", "DataDocument", "Jurnal", "ExplicatieDoc"},
                           {{1, "SI", QDateTime(QDate(2025, 12, 31), QTime()), "OD", "Solduri initiale"},
                            {2, "FV 101", QDateTime(QDate(2026, 2, 10), QTime(10, 30)), "JV", "Factura ÎNSOȚITORII SRL"},
                            {3, "CH 7", QDateTime(QDate(2026, 2, 12), QTime(16, 5)), "RC", "Incasare factura FV 101"},
                            {4, "NIR 12", QDateTime(QDate(2026, 3, 5), QTime(9, 0)), "JC", "Marfa de la furnizor"},
                            {5, "OP 3", QDateTime(QDate(2026, 3, 6), QTime(11, 15)), "JB", "Plata NIR 12"}});
    // Document refers to IdDocument above, and debit equals credit within each document, for
    // example 1.190 = 1.000 + 190 for the invoice. Accounts 4111 and 401 are settled by the end:
    // 1.190 received against 1.190 invoiced, 500 paid against 500 owed.
    testing_db::insertRows(c, "zContaLinii_I", {"Document", "Crt", "Cont", "Debit", "Credit"},
                           {{1, 1, "5311", 1000, 0}, {1, 2, "5121", 2000, 0}, {1, 3, "1012", 0, 3000},
                            {2, 1, "4111", 1190, 0}, {2, 2, "707", 0, 1000}, {2, 3, "4427", 0, 190},
                            {3, 1, "5311", 1190, 0}, {3, 2, "4111", 0, 1190},
                            {4, 1, "371", 500, 0}, {4, 2, "401", 0, 500},
                            {5, 1, "401", 500, 0}, {5, 2, "5121", 0, 500}});
    return s;
  }();
  return s;
}

// Waits for a document, an idle viewer and a hidden message frame together, since one of them
// alone does not show that the run has ended. qWaitFor keeps handling events meanwhile, which a
// plain sleep would not. Returns false after 20 seconds.
bool waitIdle(frame::ReportWindow* w) {
  return QTest::qWaitFor(
      [w] { return w->viewer()->document() && !w->viewer()->busy() && !w->controls().visible("fraMesaj"); }, 20000);
}

// Reads the viewer's document without a null check, so call it after waitIdle has succeeded. Pages
// are joined without a separator.
QString allPages(frame::ReportWindow* w) {
  QString all;
  for (int p = 0; p < w->viewer()->document()->pageCount(); ++p) all += w->viewer()->document()->pageText(p);
  return all;
}

// Exports into a temporary folder that is deleted on return, so the text is read back before that.
// It needs the pdftotext program on the path; without it the result is empty and the expected
// texts are reported as not found.
QString pdfText(frame::ReportWindow* w, const QString& file) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(file);
  w->viewer()->exportTo(pdf);
  QProcess p;
  // The layout option keeps the printed columns side by side, and the final dash sends the text to
  // standard output.
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Closes the window however the test ends.
struct Closing {
  // Becomes null if the window is destroyed earlier, for instance by the test itself, so the
  // destructor does not touch a dead object.
  QPointer<frame::ReportWindow> w;
  ~Closing() {
    if (w) w->CloseForm();
    // Windows queued for deletion are otherwise deleted when control returns to an event loop.
    // Handling these events here removes them before the next window is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// The caption is the menu's, which can differ from the window's own. The result can be null, so
// callers assert it before use.
template <class W>
W* launch(const QString& caption) {
  return host::testkit::openFromMenu<W>(session(), caption);
}

// Goes on after a miss, so one run reports all the absent texts along with the text that was
// searched.
void expectShown(const QString& text, const QStringList& shown) {
  for (const QString& s : shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

}  // namespace

TEST(LedgersEndToEnd, TrialBalanceToPdfAndAClickOpensTheSheetOfItsLine) {
  // Declared before the closing guards, so it is destroyed after them and still catches a message
  // raised while a window closes.
  outside::FakeMessages messages;
  auto* w = launch<accounttotals::RptStoc>("Balanta Contabila");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const Closing closing{w};
  EXPECT_EQ(w->Caption(), "Balanta Contabila");
  EXPECT_EQ(frame::testkit::clippedCaptions(w), QStringList{});
  // Gives the "Total clasa 4" line expected below; class totals are off by default.
  w->as<forms::CheckBox>("chkClasa")->setValue(1);
  // The report runs by the access key its button shows: Alt+R for "Raporteaza".
  w->activateWindow();
  // Access keys reach the active window, so the key press has to wait for activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  // The key goes to the focused widget, as a user's would, or to the window itself when nothing
  // has the focus.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(w), Qt::Key_R,
                  Qt::AltModifier);
  ASSERT_TRUE(waitIdle(w));
  ASSERT_NE(w->currentReport(), nullptr) << "Alt+R did not run the report";
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  expectShown(allPages(w), {"BALANTA DE VERIFICARE SINTETICA", "4111*", "Clienți", "Total clasa 4", "= 01/01/2026 - 31/03/2026 ="});
  // The full name followed by the year shows that the longest name and its Romanian letters reach
  // the PDF uncut.
  expectShown(pdfText(w, "balanta.pdf"), {"BALANTA DE VERIFICARE SINTETICA", "4111*", kName + " 2026"});

  // The line of 4111: the question, Yes, and the sheet runs for 4111 over the same period.
  const report::Item* line = nullptr;
  // The item found belongs to the viewer's current document, so the report must not be run again
  // before the click uses it.
  for (const report::Item* it : w->viewer()->document()->itemsOf("Cont"))
    if (it->text == "4111*") line = it;
  ASSERT_NE(line, nullptr);
  // Queued before the click, because the question is asked while the click is being handled.
  messages.answer(outside::mb::Yes);
  // The item's centre is in page coordinates; pagePoint turns it into a position on the page
  // widget.
  QTest::mouseClick(w->viewer()->pageWidget(), Qt::LeftButton, {}, w->viewer()->pagePoint(line->rect.center()));
  ASSERT_TRUE(QTest::qWaitFor([] { return host::testkit::shownWindow<accountsheet::RptStoc>() != nullptr; }, 30000))
      << messages.prompts().join("|").toStdString();
  // The first call is this question, as the run before it was checked to have raised no message.
  EXPECT_EQ(messages.calls().first().prompt, "Doriti vizualizarea fisei contului 4111*?");
  auto* sheet = host::testkit::shownWindow<accountsheet::RptStoc>();
  // Guards are destroyed in reverse order, so the sheet closes before the trial balance that
  // opened it.
  const Closing sheetClosing{sheet};
  ASSERT_TRUE(waitIdle(sheet));
  EXPECT_FALSE(sheet->controls().visible("frmEnable"));
  // The line's asterisk is gone: it turns into the "starts with" comparison and is not part of the
  // account text.
  EXPECT_EQ(sheet->controls().text("txtCont(0)"), "4111");
  // Exactly the trial balance's period.
  EXPECT_TRUE(allPages(sheet).contains("= 01/01/2026 - 31/03/2026 =")) << allPages(sheet).toStdString();
  // The sheet's turnover and closing balance are the balance line's: 1.190,00 debit and credit, settled.
  const auto& doc = *sheet->viewer()->document();
  // The count is asserted first because first() on an empty list is undefined. A single total also
  // shows that the sheet holds one account.
  ASSERT_EQ(doc.itemsOf("TotalDebit_1").size(), 1);
  EXPECT_EQ(doc.itemsOf("TotalDebit_1").first()->text, "1.190,00");
  EXPECT_EQ(doc.itemsOf("TotalCredit_1").first()->text, "1.190,00");
  EXPECT_EQ(doc.itemsOf("SoldFinalD_1").first()->text, "0,00");
  EXPECT_EQ(doc.itemsOf("SoldFinalC_1").first()->text, "0,00");
  // The trial balance window still holds its own document after the click, so its totals can be
  // read beside the sheet's.
  const auto& tb = *w->viewer()->document();
  QStringList closings;
  for (const report::Item* it : tb.itemsOf("SFD")) closings << it->text;
  // The trial balance's closing balances, in lei with their bani: cash 1.000 + 1.190, bank 2.000 - 500,
  // goods 500 in debit; capital 3.000, VAT 190 and revenue 1.000 in credit; both sides 4.190,00.
  EXPECT_TRUE(closings.contains("2.190,00") && closings.contains("1.500,00")) << closings.join('|').toStdString();
  // 4111 and 401 are settled and add nothing to either side.
  ASSERT_EQ(tb.itemsOf("TotalSFD").size(), 1);
  EXPECT_EQ(tb.itemsOf("TotalSFD").first()->text, "4.190,00");
  EXPECT_EQ(tb.itemsOf("TotalSFC").first()->text, "4.190,00");
}

// Each window lives in its own block, so its guard closes it before the next one opens. The
// message recorder spans all four, so a message from an earlier window would also fail the later
// checks.
TEST(LedgersEndToEnd, SheetLedgerRegistersToPdf) {
  outside::FakeMessages messages;
  {
    auto* w = launch<accountsheet::RptStoc>("Fisa Cont");
    ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
    const Closing closing{w};
    EXPECT_EQ(frame::testkit::clippedCaptions(w), QStringList{});
    // Row 1 here is the currency that has index 0 in the trial balance's filters, the same shift
    // by one that the drill-down applies.
    w->as<forms::ComboBox>("cmbDeviza")->setListIndex(1);  // "Echivalent ROL"
    w->as<forms::CommandButton>("Raport")->click();
    ASSERT_TRUE(waitIdle(w)) << messages.prompts().join("|").toStdString();
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
    // No account is entered, so the sheet runs over several accounts and ends with a grand total.
    // "Sold precedent" is the balance carried in from the opening document.
    expectShown(pdfText(w, "fisa.pdf"), {"FISA CONTULUI", "Casa în lei", "FV 101", "Sold precedent", "Sold final cont 5311",
                                         "TOTAL GENERAL"});
  }
  {
    auto* w = launch<generalledger::RptStoc>("Cartea Mare");
    ASSERT_NE(w, nullptr);
    const Closing closing{w};
    // The window's caption differs from the menu entry that opens it.
    EXPECT_EQ(w->Caption(), "Cartea Mare Sah");
    w->as<forms::ComboBox>("cmbDeviza")->setListIndex(1);
    w->as<forms::CommandButton>("Raport")->click();
    ASSERT_TRUE(waitIdle(w)) << messages.prompts().join("|").toStdString();
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
    expectShown(pdfText(w, "cartea.pdf"), {"CARTEA MARE SAH", "Total cont 5311", "Sold initial", "Sold final luna",
                                           "Sold final cont 5311"});
  }
  {
    auto* w = launch<daybooksummary::RptStoc>("Registru Jurnal Sintetic");
    ASSERT_NE(w, nullptr);
    const Closing closing{w};
    EXPECT_EQ(w->objectName(), "regJurnalS");
    w->as<forms::ComboBox>("cmbDeviza")->setListIndex(1);
    // Set before the click, since the run reads the filters then. Credit operations list the
    // corresponding account in debit, as the column heading checked below says.
    w->as<forms::ComboBox>("CmbOperatii")->setListIndex(1);  // "De Credit"
    w->as<forms::CommandButton>("Raport")->click();
    ASSERT_TRUE(waitIdle(w)) << messages.prompts().join("|").toStdString();
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
    const QString text = pdfText(w, "sintetic.pdf");
    expectShown(text, {"REGISTRU JURNAL SINTETIC", "OPERATII DE CREDIT", "Contul corespondent in debit", "1.190,00"});
    // Needed besides the check above, because a search for "1.190,00" would also succeed on
    // "-1.190,00".
    EXPECT_FALSE(text.contains("-1.190,00")) << text.toStdString();
  }
  {
    // Unlike the three windows before, this one runs with the currency it opens with.
    auto* w = launch<daybook::RptStoc>("Registru Jurnal");
    ASSERT_NE(w, nullptr);
    const Closing closing{w};
    EXPECT_EQ(w->Caption(), "Registrul Jurnal");
    EXPECT_EQ(frame::testkit::clippedCaptions(w), QStringList{});
    // Nor does "La Data:" run under the second date.
    EXPECT_EQ(frame::testkit::labelsCut(w), "");
    w->as<forms::CommandButton>("Raport")->click();
    ASSERT_TRUE(waitIdle(w)) << messages.prompts().join("|").toStdString();
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
    const QString text = pdfText(w, "registru.pdf");
    expectShown(text, {"REGISTRUL JURNAL", kName, "FV 101", "Factura ÎNSOȚITORII SRL"});
    // The register's totals are the period's turnovers: 3.000 opening lines left out (they are dated
    // before the year) and 1.190 + 1.190 + 500 + 500 after.
    const auto& doc = *w->viewer()->document();
    ASSERT_EQ(doc.itemsOf("TotalDebit").size(), 1);
    EXPECT_EQ(doc.itemsOf("TotalDebit").first()->text, "3.380,00");
    // And per journal, under the register.
    expectShown(text, {"Total jurnal JB", "Total jurnal JC", "Total jurnal JV", "Total jurnal RC"});
    QStringList journals;
    for (const report::Item* it : doc.itemsOf("TotalDebitJurnal")) journals << it->text;
    // In journal order JB, JC, JV, RC: the payment, the purchase, the invoice and the receipt.
    // They add up to the 3.380,00 above. Journal OD has no total, since its one document lies
    // before the period.
    EXPECT_EQ(journals, (QStringList{"500,00", "500,00", "1.190,00", "1.190,00"}));
  }
}
