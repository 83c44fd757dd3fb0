// The stock balance of one month for every depot over the demo company at about 1,000,000 lines of the
// stock movement catalogue MiscariStoc (scale 230): December, no grouping, from the click on
// "Raporteaza" to the viewer's first page against its statement run directly on the server. See
// bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "reports/frame/reportwindow.h"

namespace {

void december(benchkit::Bench&, frame::ReportWindow& w) {
  w.controls().setListIndex(QStringLiteral("cmbLuna"), 11);
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "stockbalance_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"linii de miscare a stocului", "SELECT COUNT(*) FROM MiscariStoc"},
                   {"produse", "SELECT COUNT(*) FROM CoduriProdus"}});
  return bench.run({{QStringLiteral("balanta stocurilor pe decembrie"), QStringLiteral("Balanta Stocurilor"), december}});
}
