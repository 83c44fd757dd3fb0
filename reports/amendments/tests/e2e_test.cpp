// From the entry class created by ProgID to the viewer and a PDF, on the fixture company; and the
// correction whose rate is 0.
#include "fixture.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/amendments/rptstoc.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/print.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using frame::testkit::pdfText;
using frame::testkit::waitIdle;

// Goes the way a host does: class by ProgID, method by name, arguments as variants. The working
// date is 31 March 2026; callers check the result for null before using it.
amendments::RptStoc* openWindow(const QString& kind) {
  QObject* entry = com::createObject("Amendments.clsCorectiiSQL");
  com::invoke(entry, "Incarca",
              QVariantList{kind, QVariant::fromValue(amendments_fixture::connection()),
                           QDateTime(QDate(2026, 3, 31), QTime()), "Societatea Corectii SRL"});
  delete entry;  // the window lives on without its entry class
  return frame::testkit::openedWindow<amendments::RptStoc>();
}

// Joins the text of all pages, so a check does not depend on where a page breaks; without pages
// the result is empty.
QString allPages(amendments::RptStoc* w) {
  QString all;
  for (int p = 0; p < w->viewer()->document()->pageCount(); ++p) all += w->viewer()->document()->pageText(p);
  return all;
}

}  // namespace

// Runs the clients' totals in lei, leaving the period and the currency as the window sets them on
// load.
TEST(AmendmentsEndToEnd, ClientTotalsInLeiFromTheEntryToAPdf) {
  outside::FakeMessages messages;
  amendments::RptStoc* w = openWindow("Corectii Clienti");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Corectii Clienti");
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(1);  // "Client"
  w->as<forms::CheckBox>("chkTotale")->setValue(1);
  w->as<forms::CommandButton>("Raport")->click();
  // The report must have finished before the viewer and currentReport() are read.
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRRaportCorectii");
  const QString page = allPages(w);
  // The period starts on 1 January, so February's CR 5 counts here. 497,70 and 99,54 are the EUR
  // debit and credit in lei; 1.150,00 is the ROL debit of both clients: 120 for C1 plus 30 and
  // 1000 for C2.
  for (const QString& shown : QStringList{"RAPORT CORECTII CLIENTI", "= 01/01/2026 - 31/03/2026 =", "Moneda Originala:",
                                          "EUR", "497,70", "99,54", "C2, Client Doi SRL", "1.150,00"})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();

  // The directory and the PDF in it are removed when dir goes out of scope.
  QTemporaryDir dir;
  const QString pdf = dir.filePath("corectii.pdf");
  w->viewer()->exportTo(pdf);
  EXPECT_TRUE(pdfText(pdf).contains("RAPORT CORECTII CLIENTI"));
  w->CloseForm();
  // Carries out pending deferred deletions now, as no event loop follows in the test to do it
  // before the next one opens its window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(AmendmentsEndToEnd, AZeroRateIsToldAndTheWindowComesBack) {
  outside::FakeMessages messages;
  amendments::RptStoc* w = openWindow("Corectii Furnizori");
  ASSERT_NE(w, nullptr);
  // CF 3 is dated 2 April, so the period has to reach past the working date for the zero rate to
  // be read at all.
  w->controls().setDate("Ladata", QDate(2026, 4, 30));
  w->as<forms::ComboBox>("cmbValuta")->setListIndex(1);  // "Moneda originala": CF 3 of April has the rate 0
  w->as<forms::CommandButton>("Raport")->click();
  // The result of the wait is not checked: this run is meant to end in a message, which the next
  // line asserts.
  waitIdle(w);
  // An ASSERT, because prompts()[0] below needs at least one entry.
  ASSERT_EQ(messages.prompts().size(), 1) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(messages.prompts()[0], "Valoarea cursului valutar = 0 Lei. Modificati cursul valutar !!");
  // Together these show the window usable again: button and filters enabled, filters visible, the
  // fraMesaj frame hidden.
  EXPECT_TRUE(w->controls().enabled("Raport"));
  EXPECT_TRUE(w->controls().enabled("frmEnable"));
  EXPECT_TRUE(w->controls().visible("frmEnable"));
  EXPECT_FALSE(w->controls().visible("fraMesaj"));

  // The same report in lei divides nothing and shows.
  messages.clear();
  // The same window is used again, which also proves that a failed run does not block the next
  // one.
  w->as<forms::ComboBox>("cmbValuta")->setListIndex(0);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_TRUE(allPages(w).contains("CF 3"));
  w->CloseForm();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
