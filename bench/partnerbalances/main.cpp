// The client balances at a date over the demo company at the scale of about 1,000,000 sales lines
// (scale 230): every client in every currency at the year's last day, from the click on "Raporteaza" to
// the viewer's first page against its statement run directly on the server. See bench/kit/benchkit.h
// for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "reports/frame/reportwindow.h"

namespace {

void atYearEnd(benchkit::Bench& b, frame::ReportWindow& w) {
  w.controls().setDate(QStringLiteral("Ladata"), QDate(b.year(), 12, 31));
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "partnerbalances_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"clienti", "SELECT COUNT(*) FROM Magazine"},
                   {"linii de vanzare", "SELECT COUNT(*) FROM Linii_IESIRI"},
                   {"documente de iesire", "SELECT COUNT(*) FROM Cap_IESIRI"},
                   {"incasari", "SELECT COUNT(*) FROM CapIncasari"}});
  return bench.run({{QStringLiteral("soldurile clientilor la data"), QStringLiteral("Solduri Clienti la data"), atYearEnd}});
}
