// From the host's menu to the viewer and a PDF, on the fixture company: the menu's commands open the
// orders window for client and for supplier orders.
#include "fixture.h"
#include "host/testkit/menu.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/print.h"
#include "reports/orderbook/rptstoc.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using frame::testkit::allPages;
using frame::testkit::Closing;
using frame::testkit::pdfText;
using frame::testkit::waitIdle;

}  // namespace

// Runs both kinds in one test because the second half checks that the menu reuses the window the
// first half opened. The order matters: the later steps start from controls already changed, and
// so set again what they depend on.
TEST(OrderBookEndToEnd, FromTheMenuThroughTheViewerToAPdf) {
  outside::FakeMessages messages;
  // Declared before the launcher, which keeps a pointer to it, and so destroyed after it.
  host::Session session;
  session.company.societate = "Ord";
  // A fixed working date keeps the default dates and the daily rates independent of the day the
  // test runs.
  session.workingDate = QDate(2026, 3, 31);
  session.connection = orderbook_fixture::connection();
  host::Launcher launcher(&session);

  // Supplier orders, totals by supplier.
  orderbook::RptStoc* w = host::testkit::openFromMenu<orderbook::RptStoc>(launcher, "Comenzi Furnizori");
  // Stops here on failure, since the rest uses the pointer; the prompts collected so far are
  // printed to show why no window came.
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  // The window goes however the test ends.
  const Closing closing{w};
  EXPECT_EQ(w->Caption(), "Raport Comenzi Furnizori");
  EXPECT_EQ(w->as<forms::ListBox>("cmbDepozit")->List(0), "1 - Central");
  // Entries 0 and 1 are the fixed choices, so index 4 is the third currency column.
  EXPECT_EQ(w->as<forms::ComboBox>("CmbValuta")->List(4), "CHF");
  EXPECT_EQ(w->as<forms::DatePicker>("LaDataL")->Value(), QDate(2026, 3, 31));
  w->as<forms::DatePicker>("LaDataL")->setValue(QDate(2026, 4, 30));  // past the working date
  // Position 7 is the partner entry for both kinds, which is why the second half uses the same
  // number under another caption.
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(7);  // "Furnizori"
  w->as<forms::CheckBox>("chkTotale")->setValue(1);
  w->as<forms::CommandButton>("Raport")->click();
  // The report is read only after the run has ended; before that, currentReport() could not be
  // relied on.
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRRaportVanzari");
  const QString page = allPages(w);
  // The title and "Stoc + Comenzi" are texts that runPlan sets for supplier totals, so finding
  // them shows that the plan reached the page and not just the data.
  for (const QString& shown : QStringList{"RAPORT COMENZI FURNIZORI", "Stoc + Comenzi", "F1 Furnizor Unu", "425,00",
                                          "115,00", "Data emiterii intre: ", "Data livrarii intre: "})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();

  QTemporaryDir dir;
  const QString pdf = dir.filePath("comenzi.pdf");
  w->viewer()->exportTo(pdf);
  // The text is read back from the exported file, which checks the export apart from the pages in
  // the viewer.
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains("F1 Furnizor Unu")) << text.toStdString();
  EXPECT_TRUE(text.contains("RAPORT COMENZI FURNIZORI"));

  // Client orders on the same window, detailed by client, in each order's currency.
  ASSERT_EQ(host::testkit::openFromMenu<orderbook::RptStoc>(launcher, "Comenzi Clienti"), w);
  EXPECT_EQ(w->Caption(), "Raport Comenzi Clienti");
  w->as<forms::DatePicker>("LaDataL")->setValue(QDate(2026, 4, 30));
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(7);  // "Clienti"
  // Clearing the box switches to the other report object and to one row per order and currency.
  w->as<forms::CheckBox>("chkTotale")->setValue(0);
  w->as<forms::ComboBox>("CmbValuta")->setListIndex(1);     // "Moneda Document"
  w->as<forms::CommandButton>("cmdViz")->click();
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRRaportVanzariDetaliat");
  const QString detailed = allPages(w);
  // Two currency labels are expected because amounts in the document currency are grouped by
  // currency and not converted. "Denumire client:" is the detailed wording; the totals would show
  // it on two lines without the colon.
  for (const QString& shown : QStringList{"RAPORT COMENZI CLIENTI", "Denumire client:", "C1 Client Unu", "Preturi in GBP",
                                          "O7", "Preturi in USD"})
    EXPECT_TRUE(detailed.contains(shown)) << shown.toStdString() << "\n" << detailed.toStdString();
}
