// The production order window's lookup of client orders ("Comenzi") over the demo company, for the
// products with the most client order lines. For each product, in the same run: the window's statement
// run directly on the server (libpq, every row received); a hand-written PostgreSQL statement that
// returns the same rows in the same order, with the ratio of the two; the statement through the data
// layer; and the list shown by the lookup grid, from the call to the list window on screen. Best of the
// rounds.
//
//   orderlookup_bench [--scale N (333)] [--rounds R (3)] [--force]
//
// The demo company and the rest of the command line: bench/kit/benchkit.h. Targets: the statement within
// 1.5 times its twin; the list shown within 20% over the statement through the data layer.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "entry/common/entrywindow.h"
#include "entry/workorders/frmpc.h"
#include "platform/ado/ado.h"
#include "shared/lookuppanel/dbgrids.h"
#include "shared/lookuppanel/frmgrid.h"

#include <QElapsedTimer>
#include <cstdio>
#include <libpq-fe.h>

namespace {

using benchkit::fail;
using benchkit::Result;

// The same rows in the same order: the quantity in production summed once per client order of the
// product, then compared with the order's lines of it.
const char* kTwin =
    "SELECT to_char(c.data, 'DD/MM/YYYY')::citext AS data, c.document, c.tert, c.denumire "
    "FROM cc c JOIN cl l ON l.document = c.document AND l.cod = $1 "
    "LEFT JOIN (SELECT idsup, sum(cantitate) AS q FROM pc WHERE cod = $2 AND idsup <> '' GROUP BY idsup) p "
    "  ON p.idsup = l.document "
    "WHERE c.ec = 161 AND (lower(coalesce(c.denumire::text, '')) COLLATE \"C\") LIKE lower($3) "
    "GROUP BY c.data, c.document, c.tert, c.denumire "
    "HAVING sum(l.cantitate) - coalesce(avg(p.q), 0) > 0 "
    "ORDER BY c.denumire, c.data, c.document";

template <class F>
double best(int rounds, F run) {
  double ms = 1e300;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    run();
    ms = std::min(ms, t.nsecsElapsed() / 1e6);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "orderlookup_bench", 333);
  if (!bench.ready()) return 1;
  ado::Connection& conn = bench.conn();
  const int rounds = bench.args().rounds;
  int failed = 0;
  ado::RecordsetPtr products = conn.Execute(
      "SELECT TOP 3 CL.Cod FROM CL INNER JOIN CC ON CC.Document = CL.Document WHERE CC.Ec = 161 "
      "GROUP BY CL.Cod ORDER BY COUNT(*) DESC, CL.Cod");
  for (; !products->EOF_(); products->MoveNext()) {
    const QString product = products->fields()[0].toString();
    try {
      const QString sql = QString::fromLatin1(workorders::kClientOrders);
      const QVariantList params{product, product, entry::likePattern(QString())};
      const QByteArray translated = conn.Translate(sql).toUtf8();
      QList<QByteArray> values;
      for (const QVariant& v : params) values << v.toString().toUtf8();
      Result direct, twin;
      const double msDirect = best(rounds, [&] { direct = benchkit::runDirect(conn.raw(), translated, values, true); });
      const double msTwin = best(rounds, [&] { twin = benchkit::runDirect(conn.raw(), kTwin, values, true); });
      benchkit::sameResult(direct, twin, 4, product);
      long layerRows = 0;
      const double msLayer = best(rounds, [&] { layerRows = conn.Execute(sql, params)->RecordCount(); });
      if (layerRows != direct.rows) fail(QStringLiteral("%1: %2 rows through the data layer, %3 direct").arg(product).arg(layerRows).arg(direct.rows));
      const double msList = best(rounds, [&] {
        dbGRidS grid;
        grid.SeteazaGridParametri(sql, params, QStringLiteral("Comenzi"), &conn);
        QApplication::processEvents();
        if (direct.rows > 0 && !dbGRidS::window()) fail(QStringLiteral("%1: the list was not shown").arg(product));
        grid.FaUnload();
      });
      std::printf("%-22s rows %6ld  statement %8.1f ms  twin %8.1f ms  ratio %.2f  data layer %8.1f ms  list %8.1f ms (+%.0f%%)\n",
                  product.toUtf8().constData(), direct.rows, msDirect, msTwin, msDirect / std::max(msTwin, 0.001), msLayer,
                  msList, 100.0 * (msList - msLayer) / std::max(msLayer, 0.001));
    } catch (const benchkit::Failure& f) {
      std::printf("%s\n", f.what.toUtf8().constData());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
