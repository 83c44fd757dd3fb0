// The month's payroll of every employee computed by the server (Calculsalarii, every filter open) against a
// hand-written statement of the same figures over the same tables: both timed on March, every figure of every
// row and the order of the rows compared, the ratio printed (target: the function within 1.5x). Then the payroll statement and the pay slips
// of March's settlement from the host's menu: click to first page against the function run directly (target:
// within +20%). See bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "platform/ado/ado.h"
#include "platform/forms/lists.h"
#include "reports/frame/reportwindow.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>

namespace {

// The function's figures that the hand-written statement works out, in its order of columns.
const char* kFunction =
    "SELECT cod, VenitBrut, Pens, CASS, SOM, P, DPB, SI, Impozit, SalariuNet, Avans, F1"
    " FROM Calculsalarii($1, 0, 'Nume', NULL, NULL, '%', '%', '%', '%', '%', NULL, NULL, '%', -1, NULL, NULL, -1,"
    " '%', NULL, NULL, '%', -1, '%', '%', '%', '')";

// The same figures written by hand ($1 the month, $2 its name), the same rows in the same order: each stage
// kept once (MATERIALIZED) so that its figures are not worked out again wherever the next stage names them. The
// personal deduction only at the main job: a collaborator has none, whatever his gross; CAM (F1) on the days of a
// medical leave the employer pays, not on what the fund pays.
const char* kTwin =
    "WITH g AS (SELECT dela, panala, const, pr, coalesce(lag(panala) OVER (ORDER BY dela, id), 0) AS ant"
    "           FROM sal_imp WHERE t = $1::int AND tip = 0),"
    " pc AS (SELECT cod, count(*) AS p FROM sal_intrluna WHERE luna = $2 GROUP BY cod),"
    " x AS MATERIALIZED (SELECT e.cod, e.nume, e.prenume, e.salariu AS contract, e.tip, coalesce(pc.p, 0) AS p,"
    "         s.salariurealizat + s.sn + s.sos + s.sv + s.altesporuri + s.stimulente + s.indco + s.indcmf + s.indcms"
    "           + s.indcic AS brut, s.indcms + s.indcmf + s.indcic AS ind, s.indcmf, r.pens, r.penssb, r.cass, r.casssb, r.somp,"
    "         r.sompsb, r.soms, r.somcsb, r.avans, r.f1, r.f1si"
    "       FROM sal_pers e JOIN sal_sal s ON s.cod = e.cod AND s.t = $1::int"
    "       JOIN sal_para r ON r.t = $1::int AND r.grupa = coalesce(s.grupamunca, e.grupamunca)"
    "       LEFT JOIN pc ON pc.cod = e.cod),"
    " c AS MATERIALIZED (SELECT x.*, round(pens / 100 * (brut - CASE WHEN penssb <> 0 THEN 0 ELSE ind END)) AS cas,"
    "         round(cass / 100 * (brut - CASE WHEN casssb <> 0 THEN 0 ELSE ind END)) AS cs,"
    "         CASE WHEN tip = 'Colaborator' THEN round(soms / 100 * (brut - CASE WHEN somcsb <> 0 THEN 0 ELSE ind END))"
    "              ELSE round(somp / 100 * (brut - CASE WHEN sompsb <> 0 THEN 0 ELSE ind END)) END AS som,"
    "         CASE WHEN tip = 'Colaborator' THEN 0"
    "              ELSE coalesce((SELECT d.suma FROM sal_deduceri d WHERE d.t = $1::int AND d.persoane = least(x.p, 4)"
    "                             AND d.panala >= x.brut ORDER BY d.panala LIMIT 1), 0) END AS dpb FROM x),"
    " b AS MATERIALIZED (SELECT c.*, greatest(0, brut - cas - cs - som - dpb) AS si FROM c),"
    " t AS MATERIALIZED (SELECT b.*, round(k.const + k.pr / 100 * greatest(0, b.si - k.ant)) AS imp FROM b"
    "       CROSS JOIN LATERAL (SELECT * FROM g WHERE g.panala >= b.si ORDER BY g.dela LIMIT 1) k)"
    " SELECT cod, brut, cas, cs, som, p, dpb, si, imp, brut - cas - cs - som - imp AS net,"
    "        greatest(0, least(round(avans / 100 * contract), brut - cas - cs - som - imp)) AS avans,"
    "        round(f1 / 100 * (brut - CASE WHEN f1si <> 0 THEN 0 ELSE ind - indcmf END)) AS f1"
    " FROM t ORDER BY nume, prenume, cod";

double total(const benchkit::Result& r, const QString& column) {
  const int i = r.columns.indexOf(column);
  double s = 0;
  for (const QStringList& row : r.values) s += row.value(i).toDouble();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "payroll_bench", 333);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"salariati", "SELECT COUNT(*) FROM Sal_Pers"}, {"randuri de stat (martie)", "SELECT COUNT(*) FROM sal_sal WHERE T = 3"}});
  try {
    const QList<QByteArray> values = {"3", "Martie"};
    double fn = 1e300, twin = 1e300;
    benchkit::Result a, b;
    for (int r = 0; r < bench.args().rounds; ++r) {
      a = benchkit::runDirect(bench.conn().raw(), kFunction, {values.value(1)}, true);
      b = benchkit::runDirect(bench.conn().raw(), kTwin, values, true);
      fn = std::min(fn, a.ms);
      twin = std::min(twin, b.ms);
    }
    std::printf("Calculsalarii (martie): %ld randuri in %.0f ms; statement scris de mana: %ld randuri in %.0f ms; raport %.2f"
                " (tinta 1,5)\n", a.rows, fn, b.rows, twin, twin > 0 ? fn / twin : 0.0);
    std::printf("total net: %.2f / %.2f\n", total(a, QStringLiteral("salariunet")), total(b, QStringLiteral("net")));
    // Every figure of every row, rows in the same order of codes.
    benchkit::sameResult(a, b, 1, QStringLiteral("Calculsalarii (martie)"));
    // March's settlement in both windows.
    auto march = [](benchkit::Bench&, frame::ReportWindow& w) {
      w.as<forms::ComboBox>(QStringLiteral("cmbLuna"))->setListIndex(2);
      w.as<forms::ComboBox>(QStringLiteral("cmbFelRaport"))->setListIndex(1);
    };
    const QList<benchkit::Case> cases = {
        {QStringLiteral("statul de plata (martie)"), QStringLiteral("Stat de Plata"), march},
        {QStringLiteral("fluturasii (martie)"), QStringLiteral("Fluturasi"), march},
    };
    return bench.run(cases);
  } catch (const benchkit::Failure& f) {
    std::fprintf(stderr, "%s\n", qPrintable(f.what));
    return 1;
  }
}
