// From the entry class created by ProgID to the viewer and a PDF, on the fixture company.
#include "fixture.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/print.h"
#include "reports/prepayments/rptstoc.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using frame::testkit::pdfText;
using frame::testkit::waitIdle;

// Opens the window as a host would, by ProgID and a call by name. The window is looked up only
// after the entry object is deleted, so each test also depends on it outliving that object.
prepayments::RptStoc* openWindow(const QString& kind) {
  QObject* entry = com::createObject("Prepayments.clsPrepayments");
  com::invoke(entry, "Incarca",
              QVariantList{kind, QVariant::fromValue(prepayments_fixture::connection()),
                           QDateTime(QDate(2026, 3, 31), QTime()), "Societatea Avans SRL"});
  delete entry;  // the window lives on without its entry class
  return frame::testkit::openedWindow<prepayments::RptStoc>();
}

// Joins the text of all pages, so a check does not depend on where the report breaks its pages.
QString allPages(prepayments::RptStoc* w) {
  QString all;
  for (int p = 0; p < w->viewer()->document()->pageCount(); ++p) all += w->viewer()->document()->pageText(p);
  return all;
}

}  // namespace

// The test sets no dates: the period it expects, 1 to 31 March, has to follow from the date of 31
// March 2026 passed to Incarca.
TEST(PrepaymentsEndToEnd, SalesByDayFromTheEntryToAPdf) {
  outside::FakeMessages messages;
  prepayments::RptStoc* w = openWindow("Vanzari");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Raport Exigibilitate Venituri in Avans");
  EXPECT_EQ(frame::testkit::clippedCaptions(w), QStringList{});  // "Depozitul: (implicit toate)" whole
  EXPECT_EQ(w->controls().caption("frmClient"), "Filtrare Clienti");
  EXPECT_EQ(w->controls().caption("lblCodClient"), "Denumire Client:");
  auto* depots = w->as<forms::ListBox>("cmbDepozit");
  ASSERT_EQ(depots->ListCount(), 3);
  EXPECT_EQ(depots->List(1), "9 - Magazin Nord");

  // Counted from 0: three partner criteria, then "Depozite" 3, "Agenti" 4 and "Zi" 5.
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(5);  // "Zi"
  w->as<forms::CheckBox>("chkTotale")->setValue(1);
  w->as<forms::CommandButton>("Raport")->click();
  // The report and its pages are read only once the window is idle again after the click.
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRRaportVanzari");
  const QString page = allPages(w);
  // 1.808,80 is the line of 10 March, 1190.00 of AV 10 plus 618.80 of AV 2. With the storno of
  // -238.00 and the 59.51 of AV 3 the grand total is 1.630,31.
  for (const QString& shown : QStringList{"RAPORT EXIGIBILITATE VENITURI IN AVANS", "= 01/03/2026 - 31/03/2026 =",
                                          "Ziua", "10/03/2026", "1.808,80", "-238,00", "1.630,31"})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();

  QTemporaryDir dir;
  const QString pdf = dir.filePath("avans.pdf");
  w->viewer()->exportTo(pdf);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains("31/03/2026")) << text.toStdString();
  w->CloseForm();
  // Carries out pending deferred deletions here, since no event loop runs between the tests to do
  // it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// chkTotale is left untouched, which gives the detailed layout. The 1.200,00 is the whole rent
// from the document's header; its March part is only 100,00.
TEST(PrepaymentsEndToEnd, PurchasesDetailedBySupplier) {
  outside::FakeMessages messages;
  prepayments::RptStoc* w = openWindow("Achizitii");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Raport Exigibilitate Cheltuieli in Avans");
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(2);  // "Furnizori"
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRRaportVanzariDetaliat");
  const QString all = allPages(w);
  for (const QString& shown : QStringList{"RAPORT EXIGIBILITATE CHELTUIELI IN AVANS", "Denumire furnizor:",
                                          "F1, Chirii și Întreținere SA", "CH 1", "1.200,00", "333,33"})
    EXPECT_TRUE(all.contains(shown)) << shown.toStdString() << "\n" << all.toStdString();
  w->CloseForm();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
