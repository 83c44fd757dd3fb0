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

// The function's figures that the hand-written statement works out, in its order of columns: the employee's, the
// untaxed sum and the indemnities out of the taxable income, the minimum base and the company's contributions.
const char* kFunction =
    "SELECT cod, VenitBrut, Pens, CASS, SOM, P, DPB, SI, Impozit, SalariuNet, Avans, F1, Neimpozabil, BazaMinima, CASF,"
    " SANAF, TotalFirma, IndNeimpozabil, CASIndNeimpozabil"
    " FROM Calculsalarii($1, 0, 'Nume', NULL, NULL, '%', '%', '%', '%', '%', NULL, NULL, '%', -1, NULL, NULL, -1,"
    " '%', NULL, NULL, '%', -1, '%', '%', '%', '')";

// The same figures written by hand ($1 the month, $2 its name), the same rows in the same order: each stage
// kept once (MATERIALIZED) so that its figures are not worked out again wherever the next stage names them. The
// working days of the month before each day counted once (a hire within the month takes those before it off);
// the untaxed sum of a minimum-wage contract out of every base; the minimum base of a contract of employment
// without an exception, the company bearing the CAS and CASS its pay leaves short of it; CASS on the indemnities
// of the kinds that owe it, the untaxed indemnities and their CAS out of the taxable income. The personal
// deduction and the untaxed sum only at the main job (of one person's contracts of employment not marked as held
// beside it, the first hired): a collaborator has none, whatever his gross; the tax bracket the first whose
// upper bound reaches the taxable income, else the last; CAM (F1) on the days of a medical leave the employer
// pays, not on what the fund pays.
const char* kTwin =
    "WITH l AS MATERIALIZED (SELECT make_date((SELECT an FROM an LIMIT 1), $1::int, 1) AS z1),"
    " zl AS MATERIALIZED (SELECT d::date AS zi, extract(isodow FROM d) < 6"
    "           AND d::date NOT IN (SELECT SarbatoriLegale(extract(year FROM l.z1)::int)) AS lucr"
    "         FROM l, generate_series(l.z1, l.z1 + interval '1 month', interval '1 day') d),"
    " zi AS MATERIALIZED (SELECT zi, count(*) FILTER (WHERE lucr) OVER (ORDER BY zi ROWS BETWEEN UNBOUNDED PRECEDING"
    "           AND 1 PRECEDING) AS inainte FROM zl),"
    " nm AS MATERIALIZED (SELECT n.suma, n.plafon FROM sal_minimneimpozabil n, l WHERE n.dela <= l.z1"
    "         ORDER BY n.dela DESC LIMIT 1),"
    " g AS MATERIALIZED (SELECT dela, panala, const, pr, coalesce(lag(panala) OVER (ORDER BY dela, id), 0) AS ant,"
    "           row_number() OVER (ORDER BY dela DESC, id DESC) = 1 AS ultima"
    "         FROM sal_imp WHERE t = $1::int AND tip = 0),"
    " pc AS (SELECT cod, count(*) AS p FROM sal_intrluna WHERE luna = $2 GROUP BY cod),"
    " pr AS MATERIALIZED (SELECT DISTINCT ON (cnp) cnp, cod FROM sal_pers WHERE btrim(coalesce(cnp, '')) <> ''"
    "         AND functiebaza <> 0 AND coalesce(tip, '') <> 'Colaborator'"
    "         ORDER BY cnp, coalesce(dataangajarii, '-infinity'), cod),"
    " x AS MATERIALIZED (SELECT e.cod, e.nume, e.prenume, e.salariu AS contract, e.tip, coalesce(pc.p, 0) AS p,"
    "         s.salariurealizat + s.sn + s.sos + s.sv + s.altesporuri + s.stimulente + s.indco + s.indcmf + s.indcms"
    "           + s.indcic AS brut, s.indcms + s.indcmf + s.indcic AS ind, s.indcmf,"
    "         least(s.indcmfaracass, s.indcms + s.indcmf + s.indcic) AS indfc,"
    "         least(s.indcmneimpozabil, s.indcms + s.indcmf + s.indcic) AS indni, s.salariurealizat AS realizat,"
    "         e.timp, s.zileco, r.tll, r.salmin, nm.suma AS nmsuma, nm.plafon AS nmplafon,"
    "         coalesce(e.tip, '') <> 'Colaborator' AND e.functiebaza <> 0 AND (pr.cod IS NULL OR pr.cod = e.cod) AS principal,"
    "         greatest(0, r.tll - (s.zilecm + s.zilecic + s.zileco + s.absentem + s.absenten) - coalesce(zi.inainte, 0)) AS lucr,"
    "         greatest(0, r.tll - (s.zilecm + s.zilecic + s.absentem + s.absenten) - coalesce(zi.inainte, 0)) AS lucrco,"
    "         CASE e.exceptiebazaminima WHEN 1 THEN e.datanasterii IS NULL OR e.datanasterii > l.z1 - interval '26 years'"
    "           WHEN 2 THEN e.datanasterii IS NULL OR e.datanasterii > l.z1 - interval '18 years'"
    "           ELSE e.exceptiebazaminima IN (3, 4, 5) END AS exceptat,"
    "         r.pens, r.penssb, r.cass, r.casssb, r.somp, r.sompsb, r.soms, r.somcsb, r.avans, r.f1, r.f1si, r.casf,"
    "         r.cassi, r.somf, r.somsi, r.sanaf, r.sanasi, r.hanf, r.hansi, r.fhanf, r.fhansi, r.invf, r.invsi, r.cm, r.cmsi"
    "       FROM l CROSS JOIN sal_pers e JOIN sal_sal s ON s.cod = e.cod AND s.t = $1::int"
    "       JOIN sal_para r ON r.t = $1::int AND r.grupa = coalesce(s.grupamunca, e.grupamunca)"
    "       LEFT JOIN pc ON pc.cod = e.cod LEFT JOIN pr ON pr.cnp = e.cnp LEFT JOIN nm ON true"
    "       LEFT JOIN zi ON e.dataangajarii::date > l.z1"
    "         AND zi.zi = least(e.dataangajarii::date, (l.z1 + interval '1 month')::date)),"
    " n AS MATERIALIZED (SELECT x.*, CASE WHEN principal AND coalesce(tip, '') <> 'Acord' AND tll > 0 AND salmin > 0"
    "           AND realizat = round(salmin * lucr / tll, 2) AND brut <= coalesce(nmplafon, 0) AND OreZiSalariat(timp) = 8"
    "           THEN round(coalesce(nmsuma, 0) * lucr / tll, 2) ELSE 0 END AS neimp FROM x),"
    " m AS MATERIALIZED (SELECT n.*, brut - neimp AS baza,"
    "         CASE WHEN coalesce(tip, '') <> 'Colaborator' AND NOT exceptat AND tll > 0 AND salmin > 0"
    "           AND brut - neimp - ind < salmin"
    "           THEN greatest(0, round(salmin * CASE WHEN lucr > 0 THEN lucr + zileco ELSE lucrco END / tll, 2) - neimp)"
    "           ELSE 0 END AS minim FROM n),"
    " c AS MATERIALIZED (SELECT m.*, greatest(0, minim - (baza - ind)) AS bmin,"
    "         round(pens / 100 * (baza - CASE WHEN penssb <> 0 THEN 0 ELSE ind END)) AS cas,"
    "         round(pens / 100 * (baza - CASE WHEN penssb <> 0 THEN indni ELSE ind END)) AS casimp,"
    "         round(cass / 100 * (baza - CASE WHEN casssb <> 0 THEN indfc ELSE ind END)) AS cs,"
    "         CASE WHEN tip = 'Colaborator' THEN round(soms / 100 * (baza - CASE WHEN somcsb <> 0 THEN 0 ELSE ind END))"
    "              ELSE round(somp / 100 * (baza - CASE WHEN sompsb <> 0 THEN 0 ELSE ind END)) END AS som,"
    "         CASE WHEN principal THEN coalesce((SELECT round(d.suma, 2) FROM sal_deduceri d WHERE d.t = $1::int"
    "              AND d.persoane = least(m.p, 4) AND d.panala >= m.brut ORDER BY d.panala LIMIT 1), 0) ELSE 0 END AS dpb"
    "       FROM m),"
    " f AS MATERIALIZED (SELECT c.*, greatest(0, baza - indni - casimp - cs - som - dpb) AS si,"
    "         round(casf / 100 * (baza - CASE WHEN cassi <> 0 THEN 0 ELSE ind END))"
    "           + CASE WHEN bmin > 0 THEN round(pens / 100 * minim) - round(pens / 100 * (baza - ind)) ELSE 0 END AS casfirma,"
    "         round(sanaf / 100 * (baza - CASE WHEN sanasi <> 0 THEN 0 ELSE ind END))"
    "           + CASE WHEN bmin > 0 THEN round(cass / 100 * minim) - round(cass / 100 * (baza - ind)) ELSE 0 END AS cassfirma,"
    "         round(somf / 100 * (baza - CASE WHEN somsi <> 0 THEN 0 ELSE ind END))"
    "           + round(hanf / 100 * (baza - CASE WHEN hansi <> 0 THEN 0 ELSE ind END))"
    "           + round(fhanf / 100 * (baza - CASE WHEN fhansi <> 0 THEN 0 ELSE ind END))"
    "           + round(invf / 100 * (baza - CASE WHEN invsi <> 0 THEN 0 ELSE ind END))"
    "           + round(cm / 100 * (baza - CASE WHEN cmsi <> 0 THEN 0 ELSE ind END)) AS altele,"
    "         round(f1 / 100 * (baza - CASE WHEN f1si <> 0 THEN 0 ELSE ind - indcmf END)) AS cam FROM c),"
    " t AS MATERIALIZED (SELECT f.*, coalesce(round(k.const + k.pr / 100 * greatest(0, f.si - k.ant)), 0) AS imp FROM f"
    "       LEFT JOIN LATERAL (SELECT * FROM g WHERE g.panala >= f.si OR g.ultima"
    "                          ORDER BY g.panala < f.si, g.dela LIMIT 1) k ON true)"
    " SELECT cod, brut, cas, cs, som, p, dpb, si, imp, brut - cas - cs - som - imp AS net,"
    "        greatest(0, least(round(avans / 100 * contract), brut - cas - cs - som - imp)) AS avans, cam, neimp, bmin,"
    "        casfirma, cassfirma, casfirma + cassfirma + altele + cam, indni, cas - casimp"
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
