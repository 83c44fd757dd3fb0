// The sales journal and the profit and loss account of the year over the demo company at the ledgers'
// scale (230: about 1,000,000 entry lines), each from the click on "Raporteaza" to the viewer's first
// page against what its run reads, run directly on the server: the journal's statement; the two
// statements of 33 sums of the profit and loss account (entries with an 891 line, every entry), whose
// cells the window writes into the report. See bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "platform/report/report.h"
#include "reports/frame/reportwindow.h"
#include "reports/frame/statementwindow.h"
#include "reports/incomestatement/computation.h"


namespace {

using incomestatement::Column;

void wholeYear(benchkit::Bench& b, frame::ReportWindow& w) {
  w.controls().setDate(frame::statements::From, QDate(b.year(), 1, 1));
  w.controls().setDate(frame::statements::To, QDate(b.year(), 12, 31));
}

// The cells the window printed are those the directly read sums give.
void sameCells(benchkit::Bench&, frame::ReportWindow& w, const QList<benchkit::Result>& direct) {
  const auto report = w.currentReport();
  if (!report) benchkit::fail("fereastra nu are raport");
  const Column columns[] = {Column::Only891, Column::AllEntries};
  for (int i = 0; i < 2; ++i) {
    if (direct[i].values.size() != 1) benchkit::fail("sumele nu sunt un singur rand");
    incomestatement::Sums sums{};
    for (int k = 0; k < incomestatement::kSums && k < direct[i].values[0].size(); ++k)
      if (!direct[i].values[0][k].isNull()) sums[size_t(k)] = direct[i].values[0][k].toDouble();
    const QMap<int, qint64> cells = incomestatement::cells(sums);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
      const QString name = incomestatement::cellName(it.key(), columns[i]);
      const QString shown = report->object(name).text, expected = incomestatement::cellText(it.value());
      if (shown != expected) benchkit::fail(QString("%1: %2 in raport, %3 din sume").arg(name, shown, expected));
    }
  }
}

// The profit and loss sums written by hand ($1, $2: the period, as the statement's): one grouped pass over
// the period's lines per synthetic account (storno negated, each account rounded to the leu), the 891 entries
// found by their lines' first three characters, then each sum over the accounts of its prefixes.
QString twinSums(bool only891) {
  QStringList cols;
  for (int i = 0; i < incomestatement::kSums; ++i) {
    const incomestatement::SumDef& d = incomestatement::sums()[size_t(i)];
    QMap<int, QStringList> byLength;
    for (const QString& p : d.prefixes) byLength[int(p.size())] << "'" + p + "'";
    QStringList picks;
    for (auto it = byLength.cbegin(); it != byLength.cend(); ++it)
      picks << QStringLiteral("left(g.p, %1) IN (%2)").arg(it.key()).arg(it.value().join(", "));
    cols << QStringLiteral("sum(CASE WHEN %1 THEN %2g.cd ELSE 0 END)").arg(picks.join(" OR "), d.revenue ? "" : "-");
  }
  return "SELECT " + cols.join(", ") +
         " FROM (SELECT split_part(l.cont COLLATE \"C\", '.', 1) AS p,"
         " round(sum(CASE WHEN h.storno = 1 THEN l.debit - l.credit ELSE l.credit - l.debit END), 0) AS cd"
         " FROM zconta_capinregistrari h JOIN zcontalinii_i l ON l.document = h.iddocument"
         " WHERE h.datadocument >= $1::timestamp AND h.datadocument < $2::timestamp" +
         (only891 ? QStringLiteral(" AND EXISTS (SELECT 1 FROM zcontalinii_i x WHERE x.document = h.iddocument"
                                   " AND left(x.cont, 3) = '891')")
                  : QString()) +
         " GROUP BY 1) g";
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "statements_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"linii zContaLinii_I", "SELECT COUNT(*) FROM zContaLinii_I"},
                   {"documente de vanzare", "SELECT COUNT(*) FROM Cap_IESIRI"}});
  const QList<benchkit::Case> cases = {
      {QStringLiteral("jurnalul de vanzari"), QStringLiteral("Jurnal Vanzari"), wholeYear},
      {QStringLiteral("contul de profit si pierdere"), QStringLiteral("Cont de Profit si Pierdere"), wholeYear,
       [](frame::ReportWindow& w) {
         const QDate from = w.controls().date(frame::statements::From), to = w.controls().date(frame::statements::To);
         return QList<frame::Statement>{incomestatement::composeStatement(Column::Only891, from, to),
                                        incomestatement::composeStatement(Column::AllEntries, from, to)};
       },
       sameCells,
       {benchkit::Twin{twinSums(true), 0, {}, 0}, benchkit::Twin{twinSums(false), 0, {}, 1}}},
  };
  return bench.run(cases);
}
