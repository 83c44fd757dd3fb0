// From the host's menu to the viewer, a PDF and the partner card, on the fixture company: the client
// balances at the end of March, then the supplier balances on the same module.
#include "fixture.h"
#include "host/testkit/menu.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/print.h"
#include "reports/positionsatdate/rptstoc.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using namespace frame::testkit;

// The click on the first line's item of `object`, as the viewer reports it.
report::ClickInfo clickOn(positionsatdate::RptStoc* w, const QString& object) {
  const auto doc = w->viewer()->document();
  const auto items = doc->itemsOf(object);
  if (items.isEmpty()) return {};
  return doc->hitTest(0, items.first()->rect.center());
}

QWidget* windowCaptioned(const QString& caption) {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible() && t->windowTitle() == caption) return t;
  return nullptr;
}

}  // namespace

TEST(PositionsAtDateEndToEnd, FromTheMenuThroughTheViewerToAPdfAndThePartnerCard) {
  outside::FakeMessages messages;
  host::Session session;
  session.company.societate = "Pozitii";
  session.workingDate = QDate(2026, 3, 31);
  session.connection = positions_fixture::connection();
  host::Launcher launcher(&session);

  positionsatdate::RptStoc* w =
      host::testkit::openFromMenu<positionsatdate::RptStoc>(launcher, "Solduri Clienti la data");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const Closing closing{w};
  EXPECT_EQ(w->Caption(), "Balanta Clienti la Data");
  EXPECT_EQ(w->as<forms::DatePicker>("Ladata")->Value(), QDate(2026, 3, 31));

  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRBalanta");
  EXPECT_FALSE(w->controls().visible("frmEnable"));
  const QString page = allPages(w);
  for (const QString& shown : QStringList{"Balanta Clienti", "La Data: 31/03/2026", "Balanta in RON", "Balanta in EUR",
                                          "Balanta in USD", "Export Ștefănești SRL", "910,00", "710,00", "521", "321", "-100,00"})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_FALSE(page.contains("Client Casa de Marcat")) << page.toStdString();
  // Lei balances with their bani: 0,40 and 0,50 lei are lines of their own (a whole-leu print had dropped 0,40).
  EXPECT_TRUE(page.contains("Rest patruzeci bani SRL")) << page.toStdString();
  EXPECT_TRUE(page.contains("Rest cincizeci bani SRL"));
  EXPECT_TRUE(page.contains("0,40")) << page.toStdString();

  const QString pdf = pdfText(w);
  EXPECT_TRUE(pdf.contains("La Data: 31/03/2026")) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains("Export")) << pdf.toStdString();

  // A click on the partner code asks, and Yes opens the partner's card up to the date of the balances.
  const report::ClickInfo code = clickOn(w, "Field7");
  ASSERT_EQ(code.hit, 5);
  bool useDefault = true;
  emit w->viewer()->FieldClicked(0, 0, code, useDefault);
  ASSERT_EQ(messages.calls().size(), 1);
  EXPECT_TRUE(messages.last().prompt.startsWith("Doriti vizualizarea cartelei clientului ")) << messages.last().prompt.toStdString();
  EXPECT_EQ(messages.last().buttons, 4);
  QWidget* card = windowCaptioned("Cartela Client");
  ASSERT_NE(card, nullptr);
  card->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  messages.clear();

  // The supplier balances on the same module's window.
  ASSERT_EQ(host::testkit::openFromMenu<positionsatdate::RptStoc>(launcher, "Solduri Furnizori la data"), w);
  EXPECT_EQ(w->Caption(), "Balanta Furnizori");
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString sup = allPages(w);
  for (const QString& shown : QStringList{"Balanta Furnizori", "Cod Furnizor", "Denumire Furnizor", "Moara de Grâu", "653,80", "563,80",
                                          "Furnizor plătit din casă"})
    EXPECT_TRUE(sup.contains(shown)) << shown.toStdString() << "\n" << sup.toStdString();
}
