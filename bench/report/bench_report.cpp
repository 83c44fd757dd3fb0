// Renders 100,000 rows read from the database to PDF and to the viewer's first page and prints the
// rows per second and the ratio of the render to the data fetch of the same run.
//   bench_report [rows] [out.pdf]        (without a display it draws offscreen by itself)
// Targets: the first page shows before the whole report is laid out; the full render makes at least
// 20,000 rows a second, the PDF step alone 60,000.
#include "bench/kit/display.h"
#include "platform/ado/ado.h"
#include "platform/ado/localdb.h"
#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <cstdio>
#include <ctime>

namespace {

// Lines grouped by product group with group and report totals, page headers and page N of M.
const char* kDefinition = R"({
  "name": "Bench",
  "groups": [{"column": "Grupa"}],
  "sections": [
    {"kind": "reportHeader", "objects": [{"type": "text", "name": "Text1", "text": "Vanzari pe grupe", "rect": [0,0,150,8], "font": {"size": 14, "bold": true}}]},
    {"kind": "groupHeader", "group": 1, "objects": [{"type": "field", "field": "Grupa", "text": "Grupa {}", "rect": [0,0,80,5], "font": {"bold": true}}]},
    {"kind": "pageFooter", "objects": [{"type": "special", "text": "Pagina {page} din {pages}", "rect": [140,0,50,5], "align": "right"}]}
  ],
  "table": {"rowHeight": 4.5, "totals": ["report", 1], "totalLabel": "Total",
    "columns": [
      {"field": "Nr", "title": "Nr.", "width": 20},
      {"field": "Denumire", "title": "Denumire", "width": 70},
      {"field": "Data", "title": "Data", "width": 25, "format": "dd.MM.yyyy"},
      {"field": "Cantitate", "title": "Cantitate", "width": 25, "format": "#,##0.000", "total": "sum"},
      {"field": "Valoare", "title": "Valoare", "width": 30, "format": "#,##0.00", "total": "sum"}
    ]}
})";

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Processor time of this process: what the step cost, whatever else the machine was doing.
double cpu() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
  const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::temp().filePath("bench_report.pdf");

  ado::Connection conn;
  conn.Open(ado::defaultConnectionString());
  const QString sql = QStringLiteral(
      "SELECT g AS Nr, 'Produsul numarul ' || g AS Denumire, g / 2000 AS Grupa, "
      "DATE '2026-01-01' + (g % 365) AS Data, (g % 97) * 1.5 AS Cantitate, "
      "CAST(g * 1.25 AS numeric(18,2)) AS Valoare FROM generate_series(1, ?) AS g");

  QElapsedTimer t;
  t.start();
  ado::RecordsetPtr rs = conn.Execute(sql, QVariantList{rows});
  const double fetch = seconds(t);

  // Full render: binding (the report's copy of the rows), layout of every page, PDF.
  auto report = report::Report::fromJson(kDefinition);
  t.restart();
  report->setDataSource(*rs);
  const double bind = seconds(t);
  t.restart();
  const double cpu0 = cpu();
  report->readData();
  report::Layout layout(*report);
  while (!layout.step(1000)) {
  }
  const auto doc = layout.document();
  const double lay = seconds(t);
  const double cpu1 = cpu();
  t.restart();
  report::exportDocument(*doc, pdf, report::format::Pdf);
  const double print = seconds(t);
  const double cpu2 = cpu();
  const double render = bind + lay + print;

  // The viewer: time to the first page and to the end of its busy state.
  report::Viewer viewer;
  viewer.resize(1000, 800);
  auto shown = report::Report::fromJson(kDefinition);
  ado::RecordsetPtr data = rs;
  shown->setLoader([data] { return report::fromRecordset(*data); });
  QEventLoop loop;
  double first = -1, end = -1;
  int pagesAtFirst = 0;
  QObject::connect(&viewer, &report::Viewer::FirstPageShown, [&] {
    first = seconds(t);
    pagesAtFirst = viewer.document()->pageCount();
  });
  QObject::connect(&viewer, &report::Viewer::BusyEnded, [&](int) {
    end = seconds(t);
    loop.quit();
  });
  viewer.setReportSource(shown);
  t.restart();
  viewer.viewReport();
  loop.exec();

  std::printf("rows                      %d\n", rows);
  std::printf("pages                     %d\n", doc->pageCount());
  std::printf("data fetch                %.3f s\n", fetch);
  std::printf("bind (copy of the rows)   %.3f s\n", bind);
  std::printf("layout                    %.3f s  (%.0f rows/s; processor %.3f s)\n", lay, rows / lay, cpu1 - cpu0);
  std::printf("PDF                       %.3f s  (%.0f rows/s, target >= 60000; processor %.3f s, %.0f rows/s)\n", print,
              rows / print, cpu2 - cpu1, rows / (cpu2 - cpu1));
  std::printf("full render               %.3f s  (%.0f rows/s, target >= 20000)\n", render, rows / render);
  std::printf("full render, processor    %.3f s  (%.0f rows/s)\n", bind + cpu2 - cpu0, rows / (bind + cpu2 - cpu0));
  std::printf("render / fetch            %.2f\n", render / fetch);
  std::printf("viewer first page         %.3f s  (%d pages laid out then)\n", first, pagesAtFirst);
  std::printf("viewer busy end           %.3f s  (%d pages)\n", end, viewer.pageCount());
  std::printf("first page before end     %s\n", first >= 0 && first < end && pagesAtFirst < viewer.pageCount() ? "yes" : "NO");
  std::printf("PDF file                  %s (%lld bytes)\n", qPrintable(pdf), static_cast<long long>(QFile(pdf).size()));
  return 0;
}
