// The client card of every client in lei ("Echivalent ROL") over the year of the demo company at the
// ledgers' scale (230: about 1,000,000 entry lines), from the click on "Raporteaza" to the viewer's first
// page against its statement run directly on the server. The window makes the card's lines from the
// statement's rows (an opening line a client, running balances): its document lines are compared with
// the statement's rows of the period. See bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "platform/report/report.h"
#include "reports/frame/reportwindow.h"

#include <cmath>

namespace {

const QString kFrom = QStringLiteral("DeLaData");
const QString kTo = QStringLiteral("LaData");
const QString kCurrency = QStringLiteral("cmbValuta");

void everyClientInLei(benchkit::Bench& b, frame::ReportWindow& w) {
  w.controls().setDate(kFrom, QDate(b.year(), 1, 1));
  w.controls().setDate(kTo, QDate(b.year(), 12, 31));
  w.controls().setListIndex(kCurrency, 1);  // "Echivalent ROL"
}

// The card's document lines (those with a document key) are the statement's rows from the start date on:
// as many, with the same debit and credit.
void sameDocuments(benchkit::Bench& b, frame::ReportWindow& w, const QList<benchkit::Result>& direct) {
  const benchkit::Result& r = direct.first();
  const int id = int(r.columns.indexOf(QStringLiteral("DocumentId"))), dt = int(r.columns.indexOf(QStringLiteral("DT")));
  const int debit = int(r.columns.indexOf(QStringLiteral("DEBIT"))), credit = int(r.columns.indexOf(QStringLiteral("CREDIT")));
  if (id < 0 || dt < 0 || debit < 0 || credit < 0) benchkit::fail("instructiunea cartelei nu are coloanele asteptate");
  const QString from = QDate(b.year(), 1, 1).toString(Qt::ISODate);
  long rows = 0;
  double d = 0, c = 0;
  for (const QStringList& row : r.values)
    if (!row[id].isEmpty() && row[dt] >= from) {
      ++rows;
      d += row[debit].toDouble();
      c += row[credit].toDouble();
    }
  const auto report = w.currentReport();
  const report::RowSourcePtr t = report ? report->table(1) : nullptr;
  if (!t) benchkit::fail("raportul ferestrei nu are date");
  const int tid = t->indexOf(QStringLiteral("DocumentId")), td = t->indexOf(QStringLiteral("DEBIT")),
            tc = t->indexOf(QStringLiteral("CREDIT"));
  long lines = 0;
  double ld = 0, lc = 0;
  for (long i = 0; i < t->rowCount(); ++i)
    if (!t->value(i, tid).toString().isEmpty()) {
      ++lines;
      ld += t->value(i, td).toDouble();
      lc += t->value(i, tc).toDouble();
    }
  if (lines != rows) benchkit::fail(QString("%1 documente pe cartela, %2 in instructiune").arg(lines).arg(rows));
  const double slack = 0.01 + 0.005 * double(rows);  // the card keeps each amount to the ban
  if (std::abs(ld - d) > slack || std::abs(lc - c) > slack)
    benchkit::fail(QString("debit/credit %1/%2 pe cartela, %3/%4 in instructiune").arg(ld, 0, 'f', 2).arg(lc, 0, 'f', 2)
                       .arg(d, 0, 'f', 2).arg(c, 0, 'f', 2));
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "partnercard_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"clienti", "SELECT COUNT(*) FROM Magazine"}, {"linii zContaLinii_I", "SELECT COUNT(*) FROM zContaLinii_I"}});
  return bench.run({{QStringLiteral("cartela tuturor clientilor in lei"), QStringLiteral("Cartela Client"),
                     everyClientInLei, {}, sameDocuments}});
}
