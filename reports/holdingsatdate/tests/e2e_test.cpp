// From the entry class created by ProgID to the stock at a date in the viewer and a PDF.
#include "db/tests/stockfixture.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/holdingsatdate/rptstoc.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(HoldingsAtDateEndToEnd, TheValueReportFromTheEntryToAPdf) {
  outside::FakeMessages messages;
  QObject* entry = com::createObject("HoldingsAtDate.clsHoldingsAtDate");
  com::invoke(entry, "Apel",
              QVariantList{QVariant::fromValue(stockfixture::connection()), QDateTime(stockfixture::day(3, 31), QTime()),
                           QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()),
                           stockfixture::companyId()});
  delete entry;
  holdingsatdate::RptStoc* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<holdingsatdate::RptStoc*>(t); r && r->isVisible()) w = r;
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->Caption(), "Rapoarte Stocuri - Stocuri La Data");

  w->as<forms::ComboBox>("cmbTip")->setListIndex(1);  // "Raport valoric"
  w->as<forms::ComboBox>("cmbGrupare")->setListIndex(4);  // "Grupa produs"
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString page = frame::testkit::allPages(w);
  for (const QString& shown : {QString("STOCUL CANTITATIV LA DATA: 31/03/%1 PRIN METODA 'CUMP'").arg(stockfixture::year()),
                               QString("ALIM"), QString("897,75"), QString("MAT-FN-02")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();

  EXPECT_TRUE(frame::testkit::pdfText(w).contains("STOCUL CANTITATIV LA DATA"));

  // Each table on a page of its own under its title and what the list covers, never under the list's
  // column headings; the value report keeps its totals.
  auto pageTexts = [&] {
    QStringList out;
    for (const report::Page& p : w->viewer()->document()->pages) {
      QStringList t;
      for (const report::Item& it : p.items) t << it.text;
      out << t.join(u'\n');
    }
    return out;
  };
  QStringList pages = pageTexts();
  for (const QString& title : {QString("STOCUL PE PRODUSE SI DEPOZITE"), QString("STOCUL PE GRUPE SI DEPOZITE"),
                               QString("STOCUL PE UNITATI DE MASURA SI DEPOZITE")}) {
    const QStringList on = pages.filter(title);
    ASSERT_EQ(on.size(), 1) << title.toStdString();
    EXPECT_FALSE(on[0].contains("Stoc / Valoare")) << on[0].toStdString();
    EXPECT_TRUE(on[0].contains(QString("31/03/%1").arg(stockfixture::year()))) << on[0].toStdString();
    EXPECT_TRUE(on[0].contains("Toate depozitele")) << on[0].toStdString();
    EXPECT_EQ(pages.indexOf(on[0]) == 0, false) << "the list comes first";
  }
  EXPECT_TRUE(page.contains("TOTAL GENERAL"));

  // The quantity report: three decimals, no total over different units (no general total, no table by
  // group, no total row in the tables); each product's total over the depots stays.
  w->controller().click("cmdViz");
  w->as<forms::ComboBox>("cmbTip")->setListIndex(0);
  w->as<forms::ComboBox>("cmbGrupare")->setListIndex(0);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString quantities = frame::testkit::allPages(w);
  for (const QString& shown : {QString("85,500"), QString("100,500"), QString("STOCUL PE PRODUSE SI DEPOZITE")})
    EXPECT_TRUE(quantities.contains(shown)) << shown.toStdString() << "\n" << quantities.toStdString();
  for (const QString& absent : {QString("TOTAL GENERAL"), QString("STOCUL PE GRUPE SI DEPOZITE"), QString("85,50\n")})
    EXPECT_FALSE(quantities.contains(absent)) << absent.toStdString() << "\n" << quantities.toStdString();
  pages = pageTexts();
  const QStringList tables = pages.filter("STOCUL PE PRODUSE SI DEPOZITE");
  ASSERT_EQ(tables.size(), 1);
  EXPECT_EQ(tables[0].count("\nTotal\n"), 1) << "the total column's heading, no total row: " << tables[0].toStdString();

  // Printing: the cross-tabs' group colours come out white on paper and come back on the screen.
  auto rpt = w->currentReport();
  QList<QColor> printed;
  rpt->onFormat("TabelProduse", [&](report::FormatContext& f) { printed << f.object("Crosstab1").crosstab.rowHeaderBack; });
  QTemporaryDir dir;
  rpt->printer().setOutputFormat(QPrinter::PdfFormat);
  rpt->printer().setOutputFileName(dir.filePath("tiparit.pdf"));
  QTimer::singleShot(100, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  bool useDefault = true;
  w->PrintReport(useDefault);
  EXPECT_FALSE(useDefault);
  ASSERT_FALSE(printed.isEmpty());
  EXPECT_EQ(printed.last(), QColor(Qt::white));
  EXPECT_EQ(rpt->object("Crosstab1").crosstab.rowHeaderBack, report::vbColor(0x0094E7FE));

  // No usable printer (error 5): every cross-tab shows its screen colours again, then the printer set-up
  // opens (nothing else is said) where printers are installed; with none installed the user is told so.
  rpt->printer().setOutputFileName(QString());
  const bool printers = report::printersInstalled();
  QString setupShown;
  if (printers) {
    QTimer::singleShot(100, [&setupShown] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        setupShown = d->objectName();
        d->reject();
      }
    });
  }
  w->PrintReport(useDefault);
  if (printers) {
    EXPECT_EQ(setupShown, "dlgHartie");
  }
  for (const char* name : {"Crosstab1", "Crosstab2", "Crosstab3"}) {
    const report::CrosstabDef& x = rpt->object(name).crosstab;
    EXPECT_EQ(x.rowHeaderBack, report::vbColor(0x0094E7FE)) << name;
    EXPECT_EQ(x.columnHeaderBack, report::vbColor(0x0094E7FE)) << name;
    EXPECT_EQ(x.rowTotalBack, report::vbColor(0x0053D7FD)) << name;
    EXPECT_EQ(x.columnTotalBack, report::vbColor(0x0053D7FD)) << name;
  }
  if (printers) {
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  } else {
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_TRUE(messages.last().prompt.startsWith("Nu este instalata nicio imprimanta"));
  }

  w->CloseForm();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
