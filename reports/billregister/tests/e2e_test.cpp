// From the host's menu to the viewer, the printer and a PDF, on the settlement report's fixture company:
// every client invoice at 31 March with its settlements (lei and EUR amounts with their
// bani), the advance lines alone, the same in lei with the rates, then the suppliers' register.
#include "fixture.h"
#include "host/testkit/menu.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/billregister/rptstoc.h"
#include "reports/frame/testkit/e2e.h"

#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace frame::testkit;

void expectShown(const QString& page, const QStringList& shown, const QStringList& absent = {}) {
  for (const QString& s : shown) EXPECT_TRUE(page.contains(s)) << s.toStdString() << "\n" << page.toStdString();
  for (const QString& s : absent) EXPECT_FALSE(page.contains(s)) << s.toStdString() << "\n" << page.toStdString();
}

// Acts on the next modal dialog (the print dialog) once it is open.
void onDialog(std::function<void(QDialog*)> act) {
  QTimer::singleShot(50, [act] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(d);
    else onDialog(act);
  });
}

}  // namespace

TEST(BillRegisterEndToEnd, FromTheMenuThroughTheViewerAndThePrinterToAPdf) {
  outside::FakeMessages messages;
  host::Session session;
  session.company.societate = "Sit";
  session.company.id = settlement_fixture::companyId();
  session.workingDate = QDate(2026, 3, 31);
  session.connection = settlement_fixture::connection();
  host::Launcher launcher(&session);

  billregister::RptStoc* w = host::testkit::openFromMenu<billregister::RptStoc>(launcher, "Balanta Detaliata Clienti");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const Closing closing{w};
  EXPECT_EQ(w->Caption(), "CLIENTI: Balanta Detaliata ");

  // In the document's currency: F 101 (1,190 less the receipt, the return and the correction, 521 left),
  // F 102 paid in full in advance, F 103 in part in advance (33 left), the receipt's 100 not allocated,
  // the export's 1,000.00 EUR not yet received at 31 March.
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRBalantaClientiCompleta");
  const QString page = allPages(w);
  expectShown(page,
              {"Balanta Clienti Detaliata", "31/03/2026", "Moneda: RON", "Moneda: EUR", settlement_fixture::kClientName,
               "F 101", "1.190,00", "OP 12", "10/03/2026", "R 101", "COR 1", "521,00", "F 102", "CH 11", "25/02/2026",
               "595,00", "F 103", "205,00", "33,00", "-100,00", "EXP 1", "1.000,00", "Stins in avans",
               // the partner: 1,190 + 595 + 238 and the credit's 100 left = 1,469 settled + 454 left
               "Total CL-ȚĂRANU 1.923,00 1.469,00 800,00 0,00 454,00"},
              {"Valutar", "Diferente Curs", "Total general echivalent RON", "OP 13"});

  // The advance box: only what was settled before its invoice's day.
  w->as<forms::CheckBox>("CBoxAvans")->setValue(1);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  expectShown(allPages(w), {"F 102", "F 103", "CH 11", "595", "205"}, {"F 101", "OP 12", "EXP 1"});

  // In lei: the export at its rate 4.90, the rates and rate differences, the total in lei.
  w->as<forms::CheckBox>("CBoxAvans")->setValue(0);
  w->as<forms::ComboBox>("CmbValuta")->setListIndex(1);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  expectShown(allPages(w), {"Curs\nValutar", "Diferente Curs", "4,9000", "4.900,00", "Total general echivalent RON"},
              {"Stins in avans", "Stins dupa"});
  const QString text = pdfText(w);
  EXPECT_TRUE(text.contains("Moneda: EUR")) << text.toStdString();

  // Printing: the shaded parts white on paper and their colours back; a failure other than the printer's
  // own is told, with the colours back as well.
  auto rpt = w->currentReport();
  QList<QColor> printed;
  rpt->onFormat("Section12", [&](report::FormatContext& f) { printed << f.object("Verde").back; });
  QTemporaryDir dir;
  rpt->printer().setOutputFormat(QPrinter::PdfFormat);
  rpt->printer().setOutputFileName(dir.filePath("balanta.pdf"));
  onDialog([](QDialog* d) { d->accept(); });
  bool useDefault = true;
  w->PrintReport(useDefault);
  EXPECT_FALSE(useDefault);
  ASSERT_FALSE(printed.isEmpty());
  EXPECT_EQ(printed.first(), QColor(Qt::white));
  EXPECT_TRUE(QFile::exists(dir.filePath("balanta.pdf")));
  EXPECT_EQ(rpt->backColor("Galben"), report::vbColor(0x00BFFFFF));
  EXPECT_EQ(rpt->backColor("Verde"), report::vbColor(0x00C1D7B0));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  rpt->printer().setOutputFileName("/nu/exista/balanta.pdf");
  onDialog([](QDialog* d) { d->accept(); });
  w->PrintReport(useDefault);
  ASSERT_EQ(messages.calls().size(), 1);
  EXPECT_EQ(messages.calls()[0].title, "EROARE!");
  EXPECT_TRUE(messages.prompts()[0].contains(" - ")) << messages.prompts()[0].toStdString();
  EXPECT_EQ(rpt->backColor("Verde"), report::vbColor(0x00C1D7B0));
  messages.clear();

  // The suppliers: A 1 (2,380 less the payment, the return and the correction, 1,042 left), A 3 paid the
  // day before its date, under the suppliers' title and heading.
  ASSERT_EQ(host::testkit::openFromMenu<billregister::RptStoc>(launcher, "Balanta Detaliata Furnizori"), w);
  EXPECT_EQ(w->Caption(), "FURNIZORI: Balanta Detaliata ");
  EXPECT_EQ(w->controls().caption("CBoxAvans"), "Debite repartizate in avans");
  w->as<forms::CheckBox>("CBoxAvans")->setValue(1);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  expectShown(allPages(w), {"Balanta Furnizori Detaliata", "Furnizor", settlement_fixture::kSupplierName, "A 3", "DP 52", "357"},
              {"A 1", "Balanta Clienti"});
}
