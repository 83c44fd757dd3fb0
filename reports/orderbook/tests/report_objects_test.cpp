// The two report objects: each loads, carries the texts, the unbound field and the members the run
// and the printing write, binds only columns its statement gives, and lays its rows out.
#include "platform/report/report.h"
#include "reports/frame/testkit/print.h"
#include "reports/orderbook/run.h"
#include "reports/orderbook/stock.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orderbook;

namespace {

Filters filters(Kind kind, bool totals, const QString& criterion) {
  Filters f;
  f.kind = kind;
  f.issueFrom = f.deliveryFrom = QDate(2026, 3, 1);
  f.issueTo = f.deliveryTo = f.workingDate = QDate(2026, 3, 31);
  f.stockDepot = 1;
  f.criterion = criterion;
  f.totals = totals;
  return f;
}

QStringList statementColumns(const frame::Statement& st) {
  QStringList columns;
  static const QRegularExpression re(R"( AS (\w+)(?:,|\n))");
  for (auto it = re.globalMatch(st.text.section("\nFROM", 0, 0) + "\n"); it.hasNext();) columns << it.next().captured(1);
  return columns;
}

QVariant sample(const QString& column) {
  if (column == "Data" || column == "DataD") return QDateTime(QDate(2026, 3, 2), QTime());
  if (column == "NrBaxuri") return 10.1;  // 101 pieces of 10 a box
  if (column == "Bucati") return 101.0;
  if (column == "Rezervat") return 1.0;
  if (column == "Valoarea") return 100.0;
  if (column == "ValoareaBruta") return 1303.0;
  if (column == "Valuta") return "Preturi in ROL";
  return column + "-x";
}

}  // namespace

TEST(OrderBookReportObjects, TextsMembersAndColumnsOfBothLayouts) {
  struct Case {
    Kind kind;
    bool totals;
    QString criterion;
    QString title, stockHeading;  // as shown
    QString stockAfterOrders;     // the totals' stock column after the orders
  };
  const QList<Case> cases = {
      {Kind::ClientOrders, true, "Clienti", "RAPORT COMENZI CLIENTI", "Stoc - Comenzi", "1.202,00"},
      {Kind::SupplierOrders, true, "Zi Livrare", "RAPORT COMENZI FURNIZORI", "Stoc + Comenzi", "1.404,00"},
      {Kind::ClientOrders, false, "Produse", "RAPORT COMENZI CLIENTI", {}, {}},
      {Kind::SupplierOrders, false, "Zi Emitere", "RAPORT COMENZI FURNIZORI", {}, {}},
  };
  for (const Case& c : cases) {
    const frame::RunPlan plan = runPlan(filters(c.kind, c.totals, c.criterion));
    SCOPED_TRACE((plan.reportObject + " " + c.criterion).toStdString());
    auto rpt = report::Report::fromResource(":/orderbook/reports/" + plan.reportObject + ".json");
    QStringList texts = {"Text1", "Text2", "Perioada"};
    if (c.totals) texts << "Text6" << "Tip";
    for (const QString& t : texts) EXPECT_TRUE(rpt->hasObject(t)) << t.toStdString();
    for (const QString& member : {QString("Galben"), QString("Verde")})
      EXPECT_TRUE(rpt->hasObject(member) || rpt->hasSection(member)) << member.toStdString();
    // What the run writes exists (a missing object would fail the run).
    for (const auto& [name, text] : plan.texts) EXPECT_NO_THROW(rpt->setText(name, text)) << name.toStdString();
    for (const auto& [name, value] : plan.unbound) EXPECT_NO_THROW(rpt->setFormula(name, value)) << name.toStdString();

    const QStringList columns = statementColumns(plan.statement);
    for (const report::SectionDef& s : rpt->definition().sections)
      for (const report::ObjectDef& o : s.objects)
        if (o.kind == report::ObjectKind::Field && o.source == report::FieldSource::Column) {
          EXPECT_TRUE(columns.contains(o.column, Qt::CaseInsensitive)) << o.name.toStdString() << " reads " << o.column.toStdString();
        }

    QVariantList row;
    for (const QString& col : columns) row << sample(col);
    addStockAfterOrders(*rpt);
    rpt->setDataSource(std::make_shared<report::MemoryRows>(columns, QVector<QVariantList>{row, row}));
    const auto doc = rpt->render();
    ASSERT_EQ(doc->pageCount(), 1);
    const QString page = doc->pageText(0);
    EXPECT_TRUE(page.contains(c.title)) << page.toStdString();
    EXPECT_TRUE(page.contains("Data emiterii intre: ")) << page.toStdString();
    EXPECT_TRUE(page.contains("Data livrarii intre: ")) << page.toStdString();
    EXPECT_TRUE(page.contains("200,00")) << page.toStdString();  // the two rows' value in their total
    if (c.totals) {
      EXPECT_TRUE(page.contains(c.stockHeading)) << page.toStdString();
      EXPECT_EQ(page.count("(bucati)"), 2) << page.toStdString();  // the stock and the stock after the orders
      const auto items = doc->itemsOf("StocComenzi");
      ASSERT_EQ(items.size(), 2);
      EXPECT_EQ(items[0]->text, c.stockAfterOrders);
    }
  }
}
