// The two trial balance layouts on a small set of balance lines: the printed totals with their bani in
// every currency, the class and subclass totals, the 9-point synthetic type and the red mark of a synthetic
// account missing from the chart of accounts (on its own line only).
#include "platform/report/report.h"
#include "reports/accounttotals/layouts.h"

#include <gtest/gtest.h>

using namespace accounttotals;

namespace {

// Clasa, SubClasa, Cont, TitluCont, SID, SIC, RCD, RCC, TSD, TSC, SFD, SFC: a credit balance (401), a cash
// account in debit, a synthetic account without a title and amounts with bani.
QVector<QVariantList> lines(bool analytic) {
  const QString t4 = QStringLiteral("Furnizori interni de bunuri și servicii – țară, plăți în lei și în valută");
  QVector<QVariantList> rows = {
      {"4", "40", analytic ? "401.01" : "401*", t4, 0.0, 12500.40, 3000.0, 8150.25, 3000.0, 20650.65, 0.0, 17650.65},
      {"4", "40", analytic ? "401.02" : "409*", QStringLiteral("Furnizori - debitori (avansuri)"), 1200.0, 0.0, 0.0, 0.0, 1200.0,
       0.0, 1200.0, 0.0},
      {"4", "44", analytic ? "4426" : "4426*", QStringLiteral("TVA deductibilă"), 0.0, 0.0, 1548.55, 0.0, 1548.55, 0.0, 1548.55,
       0.0},
      {"5", "51", analytic ? "5121.EUR" : "5121*", analytic ? QStringLiteral("Conturi la bănci în valută") : kMissingTitle,
       11300.40, 0.0, 6150.25, 4548.55, 17450.65, 4548.55, 12902.10, 0.0},
  };
  if (!analytic)
    for (QVariantList& r : rows) r.removeAt(1);
  return rows;
}

// The report object as the window makes it for a run: the plan's hidden sections, its formatting rules,
// texts and values.
std::shared_ptr<report::Report> prepared(const Plan& plan) {
  auto rpt = report::Report::fromResource(kReportFolder + plan.run.reportObject + QStringLiteral(".json"));
  for (const QString& member : plan.run.suppressed) rpt->setSuppress(member, true);
  if (plan.run.prepare) plan.run.prepare(*rpt);
  for (const auto& [name, text] : plan.run.texts) rpt->setText(name, text);
  for (const auto& [name, value] : plan.run.unbound) rpt->setFormula(name, value);
  return rpt;
}

const QStringList kColumns = {"Clasa", "SubClasa", "Cont", "TitluCont", "SID", "SIC", "RCD", "RCC", "TSD", "TSC", "SFD", "SFC"};

std::shared_ptr<const report::Document> render(const Filters& f) {
  auto rpt = prepared(composePlan(f, 2026, QStringLiteral("Societatea Comercială Țesătoria Bârlad SRL")));
  const bool analytic = f.kind == kAnalytic;
  QStringList cols = kColumns;
  if (!analytic) cols.removeAt(1);
  rpt->setDataSource(std::make_shared<report::MemoryRows>(cols, lines(analytic)));
  return rpt->render();
}

QString textOf(const report::Document& doc, const QString& object, int n = 0) {
  const auto items = doc.itemsOf(object);
  return n < items.size() ? items[n]->text : QStringLiteral("<missing>");
}

}  // namespace

TEST(AccountTotalsLayouts, TotalsDecimalsAndTotalLinesByKindAndCurrency) {
  struct Case {
    int kind;
    QString currency;
    int currencyIndex;
    bool classTotals, subclassTotals;
    QString grandDebit, grandCredit;  // the printed TOTAL GENERAL of the final sums
    QStringList totalTexts;            // the class and subclass total lines, in page order
  };
  const QList<Case> cases = {
      {kSynthetic, "Echivalent ROL", 0, true, false, "23.199,20", "25.199,20", {"Total clasa 4", "Total clasa 5"}},
      {kSynthetic, "EUR", 2, false, false, "23.199,20", "25.199,20", {}},
      {kAnalytic, "ROL", 1, true, true, "23.199,20", "25.199,20",
       {"Total subclasa 40", "Total subclasa 44", "Total clasa 4", "Total subclasa 51", "Total clasa 5"}},
      {kAnalytic, "USD", 3, false, true, "23.199,20", "25.199,20",
       {"Total subclasa 40", "Total subclasa 44", "Total subclasa 51"}},
  };
  for (const Case& c : cases) {
    Filters f;
    f.kind = c.kind;
    f.from = QDate(2026, 3, 1);
    f.to = QDate(2026, 3, 31);
    f.currency = c.currency;
    f.currencyIndex = c.currencyIndex;
    f.classTotals = c.classTotals;
    f.subclassTotals = c.subclassTotals;
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.kind).arg(c.currency).toStdString());
    const auto doc = render(f);
    ASSERT_GE(doc->pageCount(), 1);
    EXPECT_EQ(textOf(*doc, "TotalTSD"), c.grandDebit);
    EXPECT_EQ(textOf(*doc, "TotalTSC"), c.grandCredit);
    // The closing balances: each account's net on its side, and their totals, with their bani in lei as
    // in a currency (1200 + 1548,55 + 12902,10 = 15650,65).
    EXPECT_EQ(textOf(*doc, "SFC"), "17.650,65");
    EXPECT_EQ(textOf(*doc, "SFD", 3), "12.902,10");
    EXPECT_EQ(textOf(*doc, "TotalSFD"), "15.650,65");
    EXPECT_EQ(textOf(*doc, "TotalSFC"), "17.650,65");
    EXPECT_TRUE(doc->pageText(0).contains("Solduri Finale")) << doc->pageText(0).toStdString();
    EXPECT_TRUE(doc->pageText(0).contains("Rulaj Initial")) << doc->pageText(0).toStdString();
    QStringList totals;
    for (const QString& name : {QStringLiteral("TotalClasa"), QStringLiteral("TotalSubClasa")})
      for (const report::Item* it : doc->itemsOf(name)) totals << it->text;
    std::sort(totals.begin(), totals.end(), [&](const QString& a, const QString& b) {
      const auto pos = [&](const QString& t) {
        for (const QString& n : {QStringLiteral("TotalClasa"), QStringLiteral("TotalSubClasa")})
          for (const report::Item* it : doc->itemsOf(n))
            if (it->text == t) return it->rect.top();
        return 0.0;
      };
      return pos(a) < pos(b);
    });
    EXPECT_EQ(totals, c.totalTexts);
    const QString page = doc->pageText(0);
    EXPECT_TRUE(page.contains(QStringLiteral("Societatea Comercială Țesătoria Bârlad SRL 2026"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("= 01/03/2026 - 31/03/2026 ="))) << page.toStdString();
    // The credit balance of the suppliers' account as a reader sees it.
    EXPECT_TRUE(page.contains(QStringLiteral("12.500,40"))) << page.toStdString();
  }
}

TEST(AccountTotalsLayouts, SyntheticTypeSizeAndRedMarkOnTheMissingTitleOnly) {
  Filters f;
  f.from = QDate(2026, 1, 1);
  f.to = QDate(2026, 12, 31);
  f.classTotals = true;
  const auto doc = render(f);
  const auto titles = doc->itemsOf("TitluCont");
  const auto accounts = doc->itemsOf("Cont");
  ASSERT_EQ(titles.size(), 4);
  ASSERT_EQ(accounts.size(), 4);
  for (int i = 0; i < 4; ++i) {
    const bool missing = titles[i]->text == kMissingTitle;
    SCOPED_TRACE(accounts[i]->text.toStdString());
    EXPECT_EQ(missing, accounts[i]->text == "5121*");
    for (const report::Item* it : {titles[i], accounts[i]})
      EXPECT_EQ(QColor::fromRgba(it->color), missing ? QColor(255, 0, 0) : QColor(0, 0, 0));
    EXPECT_EQ(doc->fonts[titles[i]->font].pointSizeF(), 9);
  }
  EXPECT_EQ(doc->fonts[doc->itemsOf("TotalTSD")[0]->font].pointSizeF(), 9);
  // From 1 January the opening columns are headed as balances.
  EXPECT_TRUE(doc->pageText(0).contains("Sold Initial")) << doc->pageText(0).toStdString();
}

// With the opening columns as balances (from 1 January) the analytic lines show each account's net
// balance on its side, and the subclass, class and grand totals add those balances.
TEST(AccountTotalsLayouts, AnalyticOpeningBalancesAreNetAndTheirTotalsAddThem) {
  Filters f;
  f.kind = kAnalytic;
  f.from = QDate(2026, 1, 1);
  f.to = QDate(2026, 3, 31);
  f.currency = "EUR";
  f.currencyIndex = 2;
  f.classTotals = f.subclassTotals = true;
  const Plan plan = composePlan(f, 2026, QStringLiteral("SC NET SRL"));
  ASSERT_TRUE(plan.run.unbound.contains(qMakePair(QString("Solduri"), QVariant(1))));
  auto rpt = prepared(plan);
  // Opening turnovers: 401.01 D 100 C 350 (credit 250), 401.02 D 500 C 200 (debit 300), 4426 D 40 C 40 (none),
  // 5121 D 1.000,50 C 0,25 (debit 1.000,25).
  const QVector<QVariantList> rows = {
      {"4", "40", "401.01", "Furnizori interni", 100.0, 350.0, 0.0, 0.0, 100.0, 350.0, 0.0, 250.0},
      {"4", "40", "401.02", "Furnizori externi", 500.0, 200.0, 0.0, 0.0, 500.0, 200.0, 300.0, 0.0},
      {"4", "44", "4426", "TVA deductibilă", 40.0, 40.0, 0.0, 0.0, 40.0, 40.0, 0.0, 0.0},
      {"5", "51", "5121", "Conturi la bănci în lei", 1000.5, 0.25, 0.0, 0.0, 1000.5, 0.25, 1000.25, 0.0},
  };
  rpt->setDataSource(std::make_shared<report::MemoryRows>(kColumns, rows));
  // Headed as balances, as they are.
  EXPECT_TRUE(rpt->render()->pageText(0).contains("Sold Initial")) << rpt->render()->pageText(0).toStdString();
  const auto doc = rpt->render();
  auto texts = [&](const QString& object) {
    QStringList out;
    for (const auto* item : doc->itemsOf(object)) out << item->text;
    return out;
  };
  EXPECT_EQ(texts("SID"), (QStringList{"0,00", "300,00", "0,00", "1.000,25"}));
  EXPECT_EQ(texts("SIC"), (QStringList{"250,00", "0,00", "0,00", "0,00"}));
  EXPECT_EQ(texts("TotalSID_2"), (QStringList{"300,00", "0,00", "1.000,25"}));
  EXPECT_EQ(texts("TotalSIC_2"), (QStringList{"250,00", "0,00", "0,00"}));
  EXPECT_EQ(texts("TotalSID_1"), (QStringList{"300,00", "1.000,25"}));
  EXPECT_EQ(texts("TotalSIC_1"), (QStringList{"250,00", "0,00"}));
  EXPECT_EQ(texts("TotalSID"), QStringList{"1.300,25"});
  EXPECT_EQ(texts("TotalSIC"), QStringList{"250,00"});
  // The final sums stay the turnovers.
  EXPECT_EQ(texts("TotalTSD"), QStringList{"1.640,50"});
  // A second rendering (the printout after the screen) gives the same totals.
  const auto again = rpt->render();
  ASSERT_EQ(again->itemsOf("TotalSID").size(), 1);
  EXPECT_EQ(again->itemsOf("TotalSID").first()->text, "1.300,25");
}

// Both layouts in every opening mode, from 1 January and from March: the opening columns are headed by what
// they hold, and the closing balances stand in their own columns with their totals.
TEST(AccountTotalsLayouts, CaptionsAndClosingColumnsByLayoutOpeningAndStart) {
  struct Case {
    int kind, opening;
    QDate from;
    QString caption;
  };
  const QDate jan1(2026, 1, 1), mar1(2026, 3, 1);
  for (const Case& c : QList<Case>{{kSynthetic, kOpeningTurnovers, jan1, "Sold Initial"},
                                   {kSynthetic, kOpeningTurnovers, mar1, "Rulaj Initial"},
                                   {kSynthetic, kOpeningBalances, mar1, "Sold Initial"},
                                   {kAnalytic, kOpeningTurnovers, jan1, "Sold Initial"},
                                   {kAnalytic, kOpeningTurnovers, mar1, "Rulaj Initial"},
                                   {kAnalytic, kOpeningBalances, mar1, "Sold Initial"}}) {
    Filters f;
    f.kind = c.kind;
    f.opening = c.opening;
    f.from = c.from;
    f.to = QDate(2026, 3, 31);
    f.currency = "EUR";
    f.currencyIndex = 2;
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.kind).arg(c.opening).arg(c.from.toString()).toStdString());
    const auto doc = render(f);
    const QString page = doc->pageText(0);
    const QString other = c.caption == "Sold Initial" ? "Rulaj Initial" : "Sold Initial";
    EXPECT_TRUE(page.contains(c.caption)) << page.toStdString();
    EXPECT_FALSE(page.contains(other)) << page.toStdString();
    EXPECT_TRUE(page.contains("Solduri Finale")) << page.toStdString();
    EXPECT_EQ(textOf(*doc, "TotalSFD"), "15.650,65");
    EXPECT_EQ(textOf(*doc, "TotalSFC"), "17.650,65");
  }
}
