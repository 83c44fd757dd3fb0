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
       sameCells},
  };
  return bench.run(cases);
}
