// From the host's menu to the viewer and a PDF, on the allocated fixture company: the allocation check in
// detail and in summary, the crosstab by month in lei and by item in EUR for the export's day, headless.
#include "fixture.h"
#include "host/testkit/menu.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/allocationcheck/rptstoc.h"
#include "reports/costpivot/rptstoc.h"
#include "reports/frame/testkit/e2e.h"

#include <gtest/gtest.h>

namespace {

using namespace frame::testkit;
using centres_fixture::day;

void expectShown(const QString& page, const QStringList& shown, const QStringList& absent = {}) {
  for (const QString& s : shown) EXPECT_TRUE(page.contains(s)) << s.toStdString() << "\n" << page.toStdString();
  for (const QString& s : absent) EXPECT_FALSE(page.contains(s)) << s.toStdString() << "\n" << page.toStdString();
}

struct Host {
  Host() {
    session.company.societate = "Repartizari";
    session.workingDate = day(12, 31);
    session.connection = centres_fixture::connection();
  }
  outside::FakeMessages messages;
  host::Session session;
};

}  // namespace

TEST(CentreReportsEndToEnd, AllocationCheckFromTheMenuToAPdf) {
  Host h;
  host::Launcher launcher(&h.session);
  auto* w = host::testkit::openFromMenu<allocationcheck::RptStoc>(launcher, "Verificare Repartizari");
  ASSERT_NE(w, nullptr) << h.messages.prompts().join("|").toStdString();
  const Closing closing{w};
  EXPECT_EQ(w->Caption(), "Verificare Repartizari Centre Venit/Cost");
  EXPECT_EQ(clippedCaptions(w).join(" | "), "");
  EXPECT_EQ(labelsCut(w), "");
  w->as<forms::DatePicker>("Deladata")->setValue(day(1, 1));
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(1);  // Detaliat
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(h.messages.calls().isEmpty()) << h.messages.prompts().join("|").toStdString();
  EXPECT_EQ(layoutFaultsShown(w), "");
  ASSERT_NE(w->currentReport(), nullptr);
  EXPECT_EQ(w->currentReport()->definition().name, "CRBalantaClientiCompleta");
  // By default the documents whose allocation does not add up, alone: FA 1, whose second line (50,00) has a cost
  // row without its revenue side, marked.
  expectShown(allPages(w), {"Verificare repartizari centre venit / cost", "FA 1", "Zacuscă 800g", "NEREPARTIZAT", "Dif. linie",
                            "50,00"},
              {"FV 2", "Stornare pază"});
  const QString pdf = pdfText(w);
  EXPECT_TRUE(pdf.contains("Total general repartizat")) << pdf.toStdString();

  // Every document: the client return's two revenue rows share its 40,00; the storno note's allocation is negative.
  w->as<forms::CommandButton>("cmdViz")->click();
  w->as<forms::ComboBox>("cmbSel")->setListIndex(1);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  expectShown(allPages(w), {"FV 2", "-25,00", "-15,00", "Stornare pază", "-300,00", "Zacuscă 800g", "MAG-2",
                            centres_fixture::kClientName, "NEREPARTIZAT"});

  // "Sumar": one line a document, its value without VAT (150,00; 178,50 with it) beside what is allocated (100,00)
  // and the difference, marked; no line headings.
  w->as<forms::CommandButton>("cmdViz")->click();
  w->as<forms::ComboBox>("cmbSel")->setListIndex(0);
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(0);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_EQ(layoutFaultsShown(w), "");
  expectShown(allPages(w), {"FA 1", "150,00", "100,00", "50,00", "DIFERENTA", "De repartizat", "Diferenta"},
              {"178,50", "Făină albă de grâu", "Dif. linie", "Valoare linie", "Denumire linie"});
}

TEST(CentreReportsEndToEnd, CostPivotMonthlyInLeiAndByItemInEuro) {
  Host h;
  host::Launcher launcher(&h.session);
  auto* w = host::testkit::openFromMenu<costpivot::RptStoc>(launcher, "Centre Cheltuieli si Venituri");
  ASSERT_NE(w, nullptr) << h.messages.prompts().join("|").toStdString();
  const Closing closing{w};
  EXPECT_EQ(w->Caption(), "Raport Centre Cost/Venit");
  EXPECT_EQ(clippedCaptions(w).join(" | "), "");
  EXPECT_EQ(labelsCut(w), "");
  w->as<forms::DatePicker>("Deladata")->setValue(day(1, 1));
  w->as<forms::ComboBox>("cmbGrDAta")->setListIndex(1);  // Lunar
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(h.messages.calls().isEmpty()) << h.messages.prompts().join("|").toStdString();
  EXPECT_EQ(layoutFaultsShown(w), "");
  ASSERT_NE(w->currentReport(), nullptr);
  EXPECT_EQ(w->currentReport()->definition().name, "CRCentreTotal");
  const QString y = QString::number(centres_fixture::year());
  const QString pages = allPages(w);
  expectShown(pages, {"Raport Lunar Centre Profit", "= Valori exprimate in Lei =", "Perioada: 1/" + y, "Perioada: 12/" + y,
                      "SEDIU", "EXPORT", "311,00"});
  // The months in calendar order.
  EXPECT_LT(pages.indexOf("Perioada: 3/" + y), pages.indexOf("Perioada: 12/" + y));
  EXPECT_LT(pages.indexOf("Perioada: 1/" + y), pages.indexOf("Perioada: 3/" + y));
  const QString pdf = pdfText(w);
  EXPECT_TRUE(pdf.contains("Raport Lunar Centre Profit")) << pdf.toStdString();

  // In EUR on the export's day, by item: 500 lei at 5,00.
  w->as<forms::CommandButton>("cmdViz")->click();
  w->as<forms::DatePicker>("Deladata")->setValue(day(5, 5));
  w->as<forms::DatePicker>("Ladata")->setValue(day(5, 5));
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(1);
  w->as<forms::ComboBox>("cmbGrDAta")->setListIndex(0);
  w->as<forms::ComboBox>("CmbValuta")->setListIndex(1);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(waitIdle(w));
  EXPECT_TRUE(h.messages.calls().isEmpty()) << h.messages.prompts().join("|").toStdString();
  EXPECT_EQ(layoutFaultsShown(w), "");
  ASSERT_NE(w->currentReport(), nullptr);
  EXPECT_EQ(w->currentReport()->definition().name, "CRCentreGR");
  expectShown(allPages(w), {"= Valori exprimate in EUR =", "Făină albă de grâu", "100,00", "Diferențe de curs", "40,00"});
}
