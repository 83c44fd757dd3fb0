// From the entry class created by ProgID to the card in the viewer and a PDF, on the stock fixture.
#include "db/tests/stockfixture.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/print.h"
#include "reports/itemhistory/rptstoc.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Goes the host's way: the entry object is created by its ProgID and Apel is called by name with
// its arguments in a list. Apel returns no window, so the card is looked for among the visible
// top-level widgets; null means that none was shown.
itemhistory::RptStoc* openWindow() {
  QObject* entry = com::createObject("ItemHistory.clsItemHistory");
  const QDateTime working(stockfixture::day(3, 31), QTime());
  com::invoke(entry, "Apel",
              QVariantList{QVariant::fromValue(stockfixture::connection()), working,
                           QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()),
                           stockfixture::companyId(), working, working, QString("/opt/catastif")});
  // The entry goes before the window is looked for, which also shows that the window outlives it.
  delete entry;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<itemhistory::RptStoc*>(w); r && r->isVisible()) return r;
  return nullptr;
}

}  // namespace

TEST(ItemHistoryEndToEnd, TheCardFromTheEntryToAPdf) {
  outside::FakeMessages messages;
  itemhistory::RptStoc* w = openWindow();
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->Caption(), "Rapoarte Stocuri - Cartela de Produs");
  auto* depots = w->as<forms::ListBox>("cmbDepozit");
  ASSERT_EQ(depots->ListCount(), 3);
  EXPECT_EQ(depots->List(2), "7 - C: Custodie la Întreprinderea Bîrlad");
  // The dates show their years whole.
  for (const char* picker : {"DeLaData", "LaData"})
    EXPECT_TRUE(w->as<forms::DatePicker>(picker)->text().endsWith("/" + QString::number(stockfixture::year())))
        << w->as<forms::DatePicker>(picker)->text().toStdString();

  w->as<forms::CommandButton>("Raport")->click();
  // The pages are read only after the run has come to rest.
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString all = frame::testkit::allPages(w);
  // The entry was given 31 March for all three dates and the test sets no picker, yet the period
  // printed starts on 1 March: the window works out its first day from the working date.
  for (const QString& shown : {QString("FISA DE MAGAZIE"), QString("= 01/03/%1 - 31/03/%1 =").arg(stockfixture::year()), QString("Total pina la"),
                               QString("NIR 000045 - F: 45"), QString("Depozitul 7"), QString("85,500")})
    EXPECT_TRUE(all.contains(shown)) << shown.toStdString() << "\n" << all.toStdString();

  EXPECT_TRUE(frame::testkit::pdfText(w).contains("FISA DE MAGAZIE"));

  // Every export starts from empty options: the last format and destination are not offered again.
  w->currentReport()->exportOptions() = {report::format::Xlsx, QStringLiteral("/tmp/Fișa Brașov martie.xlsx")};
  // This start value tells a dialog that never came from one that offered an empty destination.
  QString offered = QStringLiteral("no dialog");
  // The export dialog is modal and holds ExportReport until it closes, so the timer is set
  // beforehand and fires inside the dialog's own event loop, where it reads the field and cancels.
  QTimer::singleShot(100, [&offered] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      offered = d->findChild<QLineEdit*>("txtDestinatie")->text();
      d->reject();
    }
  });
  bool useDefault = true;
  w->ExportReport(useDefault);
  // False tells the caller that the window has dealt with the export itself, even though the
  // dialog was cancelled.
  EXPECT_FALSE(useDefault);
  EXPECT_EQ(offered, "");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  w->CloseForm();
  // Runs the deletions postponed by the close now, since the test has no event loop running to do
  // it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
