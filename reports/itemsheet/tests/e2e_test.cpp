// From the entry class created by ProgID to the product sheet in the viewer and a PDF, on the stock
// fixture.
#include "db/tests/stockfixture.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/itemsheet/rptstoc.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(ItemSheetEndToEnd, TheSheetFromTheEntryToAPdf) {
  outside::FakeMessages messages;
  // The rate the fixture's products carry, with its VAT accounts.
  stockfixture::connection()->Execute("DELETE FROM TVA WHERE TVA = 19");
  // The DELETE before it lets this run whether or not the rate already exists. The sheet joins
  // TVA, so products at 19 would have no rows without it.
  stockfixture::connection()->Execute(
      "INSERT INTO TVA (TVA, DenumireTVA, [Cont TVA deductibil], [Cont TVA colectat]) VALUES (19, 'TVA 19%', '4426', '4427')");
  QObject* entry = com::createObject("ItemSheet.clsItemSheet");
  // The qualifier has the form company_year.dbo. and ends in a full stop because the statement
  // puts it directly before the table names.
  com::invoke(entry, "Apel",
              QVariantList{QVariant::fromValue(stockfixture::connection()), QDateTime(stockfixture::day(3, 31), QTime()),
                           QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()),
                           stockfixture::companyId()});
  // The entry object is deleted before the window is looked up, so the window has to live on
  // without it.
  delete entry;
  auto* w = frame::testkit::openedWindow<itemsheet::RptStoc>();
  // The recorded prompts are printed here because they can tell why no window opened.
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Rapoarte Stocuri - Fisa de Produs ");
  // List position 2 holds depot 7: positions and depot numbers are different things.
  EXPECT_EQ(w->as<forms::ListBox>("cmbDepozit")->List(2), "7 - C: Custodie la Întreprinderea Bîrlad");

  w->as<forms::ListBox>("cmbDepozit")->setSelected(0, true);  // the central depot
  w->as<forms::CommandButton>("Raport")->click();
  // The pages are read only after the window is idle, since the click alone does not mean that the
  // report is finished.
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString page = frame::testkit::allPages(w);
  for (const QString& shown : {QString("FISA DE PRODUS"), QString("Făină albă de grâu tip 000"), QString("Grupa ALIM"),
                               QString("MAT-FN-02")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_TRUE(frame::testkit::pdfText(w).contains("FISA DE PRODUS"));
}
