// The staff list of the demo company at scale 333 (about 10,000 employees) grouped by department, with the
// window's default filters: from the click on "Raporteaza" to the viewer's first page against its statement
// run directly on the server. See bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "reports/frame/reportwindow.h"

namespace {

void byDepartment(benchkit::Bench&, frame::ReportWindow& w) {
  w.controls().setListIndex(QStringLiteral("cmbTipRaport"), 1);  // "Departament"
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "staffroll_bench", 333);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"salariati", "SELECT COUNT(*) FROM Sal_Pers"}, {"coasigurati", "SELECT COUNT(*) FROM sal_intrluna"}});
  return bench.run({{QStringLiteral("lista salariatilor pe departamente"), QStringLiteral("Lista Salariati"), byDepartment}});
}
