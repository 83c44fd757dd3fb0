// The centre reports over the demo company at the scale of about 1,000,000 allocation rows (yCR, scale 370):
// the crosstab monthly by item in lei and in EUR, the allocation check in detail in lei, each from the click
// on "Raporteaza" to the viewer's first page against its statement run directly on the server; the
// crosstab's statement also against a hand-written twin, one grouped join over the allocation pairs. See
// bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "reports/frame/reportwindow.h"

namespace {

// The period, from `from` to the year's last day, and the window's own choices.
void choose(frame::ReportWindow& w, const QDate& from, const QDate& to, const QList<QPair<QString, int>>& combos) {
  frame::Controls& c = w.controls();
  c.setDate(QStringLiteral("Deladata"), from);
  c.setDate(QStringLiteral("Ladata"), to);
  w.controller().lostFocus(QStringLiteral("Ladata"));
  for (const auto& [combo, index] : combos) c.setListIndex(combo, index);
}

// The crosstab by item and month in lei, written for PostgreSQL: the signed pairs of the period's documents
// of the six kinds, grouped by item, month and the two centres ($1, $2: the period's bounds).
QString twinByItemMonthly(const QString& rateJoin, const QString& divide) {
  return QStringLiteral(
             "SELECT p.denumired AS den, extract(month FROM h.data)::int || '/' || extract(year FROM h.data)::int AS data, "
             "p.codc1 AS tip1, p.codc2 AS tip2, "
             "sum(p.valoare * CASE WHEN h.ec IN (9, 11, 13, 72, 74, 75, 77, 79, 60, 62, 83, 86, 88, 111, 112, 113, 114, 115, 151, 152) "
             "THEN 1 ELSE -1 END%2) AS valoare, "
             "extract(year FROM h.data)::int * 100 + extract(month FROM h.data)::int AS ordine "
             "FROM perechicentre p JOIN yc3 h ON h.document = p.document%1 "
             "WHERE h.data >= $1 AND h.data < $2 AND h.ec IN (59, 60, 61, 62, 63, 82, 83, 84, 85, 86, 87, 88, 89, 150, 151, "
             "101, 102, 103, 104, 105, 9, 10, 11, 12, 13, 72, 73, 74, 75, 76, 77, 78, 79, 152, 153, 111, 112, 113, 114, 115) "
             "GROUP BY 1, 2, 3, 4, 6 ORDER BY 1, 6, 3, 4")
      .arg(rateJoin, divide);
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "centres_bench", 370);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"randuri de repartizare (yCR)", "SELECT COUNT(*) FROM yCR"},
                   {"documente repartizate (yC3)", "SELECT COUNT(*) FROM yC3"},
                   {"perechi de centre", "SELECT COUNT(*) FROM PerechiCentre"}});
  const int y = bench.year();
  const QDate first(y, 1, 1), last(y, 12, 31);
  // The first days of April hold a day without a EUR rate: the report in EUR starts after them.
  const QDate afterGaps(y, 4, 8);
  const QString item = QStringLiteral("cmbTipRaport"), grouping = QStringLiteral("cmbGrDAta"), currency = QStringLiteral("CmbValuta");
  QList<benchkit::Case> cases;
  cases << benchkit::Case{QStringLiteral("centre pe luni si articole, lei"), QStringLiteral("Centre Cheltuieli si Venituri"),
                          [=](benchkit::Bench&, frame::ReportWindow& w) { choose(w, first, last, {{item, 1}, {grouping, 1}, {currency, 0}}); },
                          {}, {}, {benchkit::Twin{twinByItemMonthly({}, {}), 2}}};
  cases << benchkit::Case{QStringLiteral("centre pe luni si articole, EUR"), QStringLiteral("Centre Cheltuieli si Venituri"),
                          [=](benchkit::Bench&, frame::ReportWindow& w) {
                            choose(w, afterGaps, last, {{item, 1}, {grouping, 1}, {currency, 1}});
                          },
                          {}, {},
                          {benchkit::Twin{twinByItemMonthly(QStringLiteral(" JOIN \"curs valutar\" r ON r.data::date = h.data::date"),
                                                            QStringLiteral(" / r.eur")),
                                          2}}};
  cases << benchkit::Case{QStringLiteral("verificare repartizari detaliat, lei"), QStringLiteral("Verificare Repartizari"),
                          [=](benchkit::Bench&, frame::ReportWindow& w) { choose(w, first, last, {{item, 1}, {currency, 0}}); }};
  return bench.run(cases);
}
