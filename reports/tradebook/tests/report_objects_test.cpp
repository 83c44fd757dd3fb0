// The four report objects: each loads, carries the texts and members the run and the printing
// write, binds only to columns its statement gives, and lays out a page.
#include "platform/report/report.h"
#include "reports/frame/testkit/print.h"
#include "reports/tradebook/run.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tradebook;

TEST(TradeBookReportObjects, TextsMembersAndColumnsOfEachVariant) {
  struct Case {
    bool totals;
    int currency;
    QStringList texts;
  };
  const QList<Case> cases = {
      {true, 0, {"Text1", "Text2", "Text4", "Text6", "Perioada"}},
      {true, 1, {"Text1", "Text2", "Text4", "Text6", "Text11", "Text9", "Perioada"}},
      {false, 0, {"Text1", "Text2", "Text4", "Text6", "Perioada"}},
      {false, 1, {"Text1", "Text2", "Text4", "Text6", "Perioada"}},
  };
  for (const Case& c : cases) {
    Filters f;
    f.kind = Kind::Purchases;
    f.from = QDate(2026, 3, 1);
    f.to = QDate(2026, 3, 31);
    f.criterion = "Furnizori";
    f.totals = c.totals;
    f.currency = c.currency;
    const frame::RunPlan plan = runPlan(f);
    SCOPED_TRACE(plan.reportObject.toStdString());
    auto rpt = report::Report::fromResource(":/tradebook/reports/" + plan.reportObject + ".json");
    for (const QString& t : c.texts) EXPECT_TRUE(rpt->hasObject(t)) << t.toStdString();
    for (const QString& member : {QString("Galben"), QString("Verde")})
      EXPECT_TRUE(rpt->hasObject(member) || rpt->hasSection(member)) << member.toStdString();
    // Every text the run writes exists (a missing one would fail the run).
    for (const auto& [name, text] : plan.texts) EXPECT_NO_THROW(rpt->setText(name, text)) << name.toStdString();
    for (const auto& [name, spacing] : plan.lineSpacing) EXPECT_NO_THROW(rpt->object(name).lineSpacing = spacing);

    // The statement's columns, and a row of them laid out.
    QStringList columns;
    static const QRegularExpression re(R"( AS (\w+)(?:,|\n))");
    for (auto it = re.globalMatch(plan.statement.text.section("\nFROM", 0, 0) + "\n"); it.hasNext();)
      columns << it.next().captured(1);
    for (const report::SectionDef& s : rpt->definition().sections)
      for (const report::ObjectDef& o : s.objects)
        if (o.kind == report::ObjectKind::Field && o.source != report::FieldSource::Special &&
            o.source != report::FieldSource::Formula) {
          EXPECT_TRUE(columns.contains(o.column, Qt::CaseInsensitive)) << o.name.toStdString() << " reads " << o.column.toStdString();
        }
    QVariantList row;
    for (const QString& col : columns) {
      if (col == "Data" || col == "DataD") row << QDateTime(QDate(2026, 3, 2), QTime());
      else if (col == "Criteriu" || col == "Valuta" || col == "DataDoc" || col == "Document" || col == "Tert") row << col + "-x";
      else row << 12.5;
    }
    rpt->setDataSource(std::make_shared<report::MemoryRows>(columns, QVector<QVariantList>{row, row}));
    const auto doc = rpt->render();
    ASSERT_EQ(doc->pageCount(), 1);
    const QString page = doc->pageText(0);
    EXPECT_TRUE(page.contains("RAPORT DE ACHIZITII"));
    EXPECT_TRUE(page.contains("Criteriu-x"));
    EXPECT_TRUE(page.contains("25,00") || page.contains("25.00")) << page.toStdString();  // a total of two rows
    // The values in the document's currency are headed as such, never as a second lei column.
    if (c.currency != 0) {
      EXPECT_EQ(page.count("Valoare Neta\nvaluta") + page.count("Valoare Neta\r\nvaluta"), 1) << page.toStdString();
      EXPECT_EQ(page.count("Valoare Neta\nAchizitii") + page.count("Valoare Neta\r\nAchizitii"), 1);
    }
  }
}
