// A save of one client's invoice over the demo company (scale 20 by default): the company's latest sale with its
// lines copied under a new number, in one statement as the invoice window saves it, then what its commit makes
// again (RefaStatisticiDinCoada: the statistics of its products and client and the client's kept open items) and
// the checks put off to it (SET CONSTRAINTS ALL IMMEDIATE: the rules of the commit, the saves' stamps), each round in
// a transaction rolled back. Prints the best and the median of the rounds of each step. See
// bench/kit/benchkit.h for the command line (--rounds R, 3 unless told; --scale N).
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "platform/ado/ado.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>

namespace {

// The sale `$1` and its lines copied as `$2`.
const char* kSave =
    "INSERT INTO cap_iesiri SELECT (jsonb_populate_record(h, jsonb_build_object('document', $2::text))).* "
    "FROM cap_iesiri h WHERE h.document = $1; "
    "INSERT INTO linii_iesiri SELECT (jsonb_populate_record(l, jsonb_build_object('document', $2::text))).* "
    "FROM linii_iesiri l WHERE l.document = $1";

double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "saves_bench", 20);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"facturi de vanzare", "SELECT COUNT(*) FROM Cap_IESIRI"}, {"linii de vanzare", "SELECT COUNT(*) FROM Linii_IESIRI"}});
  PGconn* c = bench.conn().raw();
  try {
    const QByteArray sale = bench.value("SELECT TOP 1 h.Document FROM Cap_IESIRI h WHERE h.EC = 9 AND "
                                        "EXISTS (SELECT 1 FROM Linii_IESIRI l WHERE l.Document = h.Document) "
                                        "ORDER BY h.[Data Documentului] DESC, h.Document DESC").toString().toUtf8();
    if (sale.isEmpty()) benchkit::fail(QStringLiteral("nicio factura de vanzare cu linii"));
    const QByteArray lines = QByteArray::number(bench.value("SELECT COUNT(*) FROM Linii_IESIRI WHERE Document = ?", {QString::fromUtf8(sale)}).toInt());
    // PQexecParams runs one statement: the header and the lines are sent as two.
    const QList<QByteArray> parts = QByteArray(kSave).split(';');
    QList<double> saves, commits, deferred;
    for (int r = 0; r < bench.args().rounds; ++r) {
      benchkit::execute(c, "BEGIN");
      QElapsedTimer t;
      t.start();
      for (const QByteArray& p : parts) benchkit::execute(c, p.trimmed(), {sale, "BENCH SALVARE"});
      saves << t.nsecsElapsed() / 1e6;
      t.restart();
      benchkit::execute(c, "SELECT RefaStatisticiDinCoada()");
      commits << t.nsecsElapsed() / 1e6;
      t.restart();
      benchkit::execute(c, "SET CONSTRAINTS ALL IMMEDIATE");
      deferred << t.nsecsElapsed() / 1e6;
      benchkit::execute(c, "ROLLBACK");
    }
    std::printf("salvarea facturii %s (%s linii): %.1f ms (mediana %.1f); la commit: %.1f ms (mediana %.1f), verificarile amanate %.1f ms (mediana %.1f); %d runde\n",
                sale.constData(), lines.constData(), *std::min_element(saves.begin(), saves.end()), median(saves),
                *std::min_element(commits.begin(), commits.end()), median(commits),
                *std::min_element(deferred.begin(), deferred.end()), median(deferred), int(saves.size()));
  } catch (const benchkit::Failure& f) {
    std::printf("esuat: %s\n", f.what.toUtf8().constData());
    return 1;
  }
  return 0;
}
