// The current stock on the stock fixture: a table of (stock filter, depots, category) -> rows, the
// grouping and the value; and both windows from their entry classes to a PDF.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/holdingsnow/current.h"
#include "reports/holdingsnow/rptstoc.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Flattens the result to one string, "group code depot value" per row, joined by " | ", so a
// comparison checks row order as well as content. An empty group leaves a leading space, and no
// rows give "".
std::string run(const holdingsnow::CurrentFilters& f) {
  const frame::Statement st = holdingsnow::currentStatement(f, {});
  QStringList out;
  for (ado::RecordsetPtr rs = stockfixture::connection()->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext())
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(rs->fields()["Grupa"].Value().toString(), rs->fields()["Cod"].Value().toString(),
                    rs->fields()["Depozit"].Value().toString(),
                    QString::number(rs->fields()["Valoare"].Value().toDouble(), 'f', 2));
  return out.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace

TEST(HoldingsNowCurrent, StockFilterDepotsAndCategory) {
  struct Case {
    int stocks;
    QList<int> depots;
    QString category;
    const char* expected;
  };
  // The Positive cases expect the -1.00 of MAT-FN-02 in depot 2, so that filter doesn't drop
  // negative rows. Zero finds nothing here: the same product adds up to 42 - 1 = 41, and no other
  // sums to 0.
  const QList<Case> cases = {
      {holdingsnow::stocks::Positive, {}, {},
       " MARFA-01 1 85.50 |  MARFA-01 2 12.00 |  MARFA-01 7 3.00 |  MAT-FN-02 1 42.00 |  MAT-FN-02 2 -1.00 | "
       " PF-PAINE-03 1 10.00 |  PF-PAINE-03 2 4.00"},
      {holdingsnow::stocks::Positive, {2}, "Materiale Stocate fara NIR", " MAT-FN-02 2 -1.00"},
      {holdingsnow::stocks::All, {7}, "Materiale Stocate cu NIR", " MARFA-01 7 3.00"},
      {holdingsnow::stocks::Zero, {}, {}, ""},
  };
  for (const Case& k : cases) {
    holdingsnow::CurrentFilters f;
    f.stocks = k.stocks;
    f.depots = k.depots;
    f.kindLabel = k.category;
    EXPECT_EQ(run(f), k.expected) << k.stocks << " " << k.category.toStdString();
  }
  // Depots that cancel each other out: every depot row of the product, whatever the category filter says
  // of the other products; with one depot ticked the sum is over that depot alone.
  ado::Connection* c = stockfixture::connection();
  // The update below would otherwise change the fixture for other tests. The checks are EXPECT,
  // not ASSERT, so a failed one still reaches the rollback.
  c->BeginTrans();
  // Depot 1 goes from 42 to 1, which with the -1 of depot 2 makes the product's sum 0.
  c->Execute("UPDATE StatisticaProduse SET [Stoc Cantitativ] = 1 WHERE [Cod Produs] = ? AND IdDepozit = 1 AND Luna = 13",
             {stockfixture::Material});
  holdingsnow::CurrentFilters zero;
  zero.stocks = holdingsnow::stocks::Zero;
  EXPECT_EQ(run(zero), " MAT-FN-02 1 1.00 |  MAT-FN-02 2 -1.00");
  zero.type = "MATERIALE FN";
  EXPECT_EQ(run(zero), " MAT-FN-02 1 1.00 |  MAT-FN-02 2 -1.00");
  // Depot 2 alone sums to -1, not 0, so the product drops out.
  zero.depots = {2};
  EXPECT_EQ(run(zero), "");
  c->RollbackTrans();
}

// Value is quantity times unit price: MARFA-01 in depot 1 has 85.50 pieces and 897.75 in value, a
// price of 10.50; MAT-FN-02 gives 42 x 2.50 = 105.00. The subgroup now fills the first column,
// which is blank in the ungrouped cases.
TEST(HoldingsNowCurrent, GroupedAndValued) {
  holdingsnow::CurrentFilters f;
  f.grouped = true;
  f.grouping = "Subgrupa produs";
  f.value = true;
  f.depots = {1};
  EXPECT_EQ(run(f), "ALIM-FAINA MARFA-01 1 897.75 | ALIM-FAINA MAT-FN-02 1 105.00 | ALIM-PAINE PF-PAINE-03 1 30.00");
}

// Goes the whole way a host does: create the entry class by its name, call Apel, then work the
// window's own controls up to the printed pages.
TEST(HoldingsNowCurrent, BothWindowsFromTheirEntriesToAPdf) {
  for (const QString& progId : {QString("HoldingsNow.clsHoldingsNow"), QString("HoldingsCosted.clsHoldingsCosted")}) {
    outside::FakeMessages messages;
    QObject* entry = com::createObject(progId);
    ASSERT_NE(entry, nullptr) << progId.toStdString();
    com::invoke(entry, "Apel",
                QVariantList{QVariant::fromValue(stockfixture::connection()), QDateTime(stockfixture::day(3, 31), QTime()),
                             QString("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year()),
                             stockfixture::companyId()});
    // The entry goes before the window is looked for, so the window must live on without it.
    delete entry;
    holdingsnow::RptStoc* w = nullptr;
    // The cast also accepts RptStocGrouped, which derives from RptStoc; the exact type is told
    // apart below. Hidden windows are skipped.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* r = qobject_cast<holdingsnow::RptStoc*>(t); r && r->isVisible()) w = r;
    ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
    const bool grouped = qobject_cast<holdingsnow::RptStocGrouped*>(w) != nullptr;
    EXPECT_EQ(grouped, progId.startsWith("HoldingsNow"));
    auto* depots = w->as<forms::ListBox>("cmbDepozit");
    ASSERT_EQ(depots->ListCount(), 3);
    // Entry 1 is "Raport valoric", which brings the title checked below.
    w->as<forms::ComboBox>("cmbTip")->setListIndex(1);
    w->as<forms::CommandButton>("Raport")->click();
    // The pages are read only once the run has come to rest.
    ASSERT_TRUE(frame::testkit::waitIdle(w));
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
    const QString page = frame::testkit::allPages(w);
    // 897,75 is the MARFA-01 value of the statement test, printed with a decimal comma. The third
    // text differs by window: the grouping's name or the grand total.
    for (const QString& shown : {QString("STOC VALORIC CURENT - EVALUARE PRIN METODA 'CUMP'"), QString("897,75"),
                                 QString(grouped ? "Producator" : "TOTAL GENERAL")})
      EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
    EXPECT_TRUE(frame::testkit::pdfText(w).contains("STOC VALORIC CURENT"));
    w->CloseForm();
    // No event loop runs between the two rounds, so deletions put off at closing are delivered
    // here; a window left over could be taken for the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
