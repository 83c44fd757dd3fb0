// From the entry class created by ProgID to the stock balance in the viewer and a PDF, on the stock
// fixture; then the same month after one product's closing stock was changed by hand: its row alone is
// red and one warning follows.
#include "db/tests/stockfixture.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/goodsturnover/rptstoc.h"
#include "reports/goodsturnover/tests/redrows.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

goodsturnover::RptStoc* openWindow() {
  QObject* entry = com::createObject("GoodsTurnover.clsGoodsTurnover");
  const QDateTime working(stockfixture::day(7, 20), QTime());
  com::invoke(entry, "Apel",
              QVariantList{QVariant::fromValue(stockfixture::connection()), working,
                           QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()),
                           stockfixture::companyId(), working, working});
  delete entry;
  return frame::testkit::openedWindow<goodsturnover::RptStoc>();
}

}  // namespace

TEST(GoodsTurnoverEndToEnd, TheMonthFromTheEntryToAPdfAndTheRowWhoseStatisticsDisagree) {
  outside::FakeMessages messages;
  goodsturnover::RptStoc* w = openWindow();
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Rapoarte Stocuri - Balanta Stocuri");
  EXPECT_EQ(frame::testkit::clippedCaptions(w), QStringList{});  // "(implicit toate)", "Inclusiv transferuri ..." whole
  auto* depots = w->as<forms::ComboBox>("cmbDepozit");
  ASSERT_EQ(depots->ListCount(), 4);
  EXPECT_EQ(depots->List(0), "");
  EXPECT_EQ(depots->List(3), "7 - C: Custodie la Întreprinderea Bîrlad");
  EXPECT_EQ(w->as<forms::ComboBox>("cmbLuna")->Text(), "Ianuarie");

  // March, every depot, transfers between depots left out: the goods received for 1.280,75 (the 3 moved
  // between depots leave one and enter the other at 10,50), closing at 1.059,87.
  w->as<forms::ComboBox>("cmbLuna")->setListIndex(2);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  const QString page = frame::testkit::allPages(w);
  for (const QString& shown : {QString("SC STOCURI ŞI DEPOZITE ŢĂRĂNEŞTI SRL, %1").arg(stockfixture::year()),
                               QString("Balanta Stocuri Luna Martie"), QString("Făină albă de grâu tip 000"),
                               QString("121,500"), QString("1.280,75"), QString("1.059,87"), QString("MAT-FN-02")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_TRUE(redFields(*w->viewer()->document()).isEmpty());
  EXPECT_TRUE(frame::testkit::pdfText(w).contains("Balanta Stocuri Luna Martie"));

  // Two more units of the material in the March statistics of one depot: 5,00 more in value at 2,50,
  // under the value threshold, so only its quantities turn red.
  stockfixture::connection()->Execute(
      "UPDATE StatisticaProduse SET [Stoc Cantitativ] = [Stoc Cantitativ] + 2 WHERE [Cod Produs] = 'MAT-FN-02' "
      "AND Luna = 3 AND IdDepozit = (SELECT MIN(IdDepozit) FROM StatisticaProduse WHERE [Cod Produs] = 'MAT-FN-02' AND Luna = 3)");
  w->as<forms::CommandButton>("cmdViz")->click();
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_EQ(redFields(*w->viewer()->document()), (QMap<QString, QStringList>{{"MAT-FN-02", {"Produs", "SICant", "IntrariCant", "IesiriCant", "SFCant"}}}));
  ASSERT_EQ(messages.calls().size(), 1) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(messages.last().prompt,
            "Exista articole pentru care nu se respecta corelatiile!\r\nAcestea sunt marcate cu culoarea rosie!");
  EXPECT_EQ(messages.last().title, "ATENTIE!");
}
