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

// The balance written by hand for every product and depot, no grouping, transfers left out ($1 the month):
// the month's movements read once and valued line by line, the opening and closing stock and costs from the
// month's statistics, each depot's figures rounded to the ban and then added per product.
const char* kTwinBalance =
    "WITH per AS ("
    " SELECT CASE WHEN $1::int = 1 THEN '-infinity'::timestamp ELSE make_date(a.an, $1::int, 1)::timestamp END AS de,"
    " make_date(a.an, $1::int, 1) + interval '1 month' AS pana FROM (SELECT an FROM an LIMIT 1) a),"
    " p AS ("
    " SELECT c.\"cod produs\"::text AS cod, c.\"denumire produs\"::text AS den, c.\"unitate de vanzare\"::text AS um"
    " FROM coduriprodus c JOIN tipuriproduse t ON t.\"tip produs\" = c.\"tip produs\" WHERE t.fel IN (0, 1, 3, 4, 7, 8)),"
    " m AS ("
    " SELECT m.codprodus::text AS cod, m.depozit AS dep, m.miscare, m.intrare, m.pret, m.contradepozit,"
    " CASE WHEN m.intrare = 0 THEN 'p' WHEN m.ramura IN ('transfer', 'custodie') THEN 't'"
    " WHEN m.ramura IN ('nir', 'achizitii', 'productie', 'bonuri', 'inventar') AND m.pret > 0 THEN 'c' ELSE 'p' END AS fel"
    " FROM miscaristoc m, per WHERE m.data >= per.de AND m.data < per.pana AND m.semn <> 0 AND m.ramura <> 'transfer'),"
    " mv AS ("
    " SELECT m.cod, m.dep, coalesce(sum(m.miscare) FILTER (WHERE m.intrare = 1), 0) AS qin,"
    " coalesce(sum(-m.miscare) FILTER (WHERE m.intrare = 0), 0) AS qout,"
    " coalesce(sum(m.miscare) FILTER (WHERE m.fel = 'c' OR (m.fel = 't' AND m.contradepozit <> m.dep AND d.pump IS NOT NULL)), 0) AS qv,"
    " coalesce(sum(m.miscare * m.pret) FILTER (WHERE m.fel = 'c'), 0)"
    " + coalesce(sum(m.miscare * d.pump) FILTER (WHERE m.fel = 't' AND m.contradepozit <> m.dep), 0) AS vv"
    " FROM m LEFT JOIN statisticaproduse d ON m.fel = 't' AND m.contradepozit <> m.dep"
    " AND d.\"cod produs\" = m.cod AND d.iddepozit = m.contradepozit AND d.luna = $1::int"
    " GROUP BY m.cod, m.dep),"
    " s AS ("
    " SELECT sp.\"cod produs\"::text AS cod, sp.iddepozit AS dep, sp.\"si luna cantitativ\" AS si, sp.\"stoc cantitativ\" AS sf,"
    " sp.pump, coalesce(sa.pump, 0) AS pumpsi"
    " FROM statisticaproduse sp LEFT JOIN statisticaproduse sa ON sa.\"cod produs\" = sp.\"cod produs\""
    " AND sa.iddepozit = sp.iddepozit AND sa.luna = $1::int - 1 WHERE sp.luna = $1::int),"
    " r AS ("
    " SELECT coalesce(s.cod, mv.cod) AS cod, coalesce(s.si, 0) AS si, coalesce(mv.qin, 0) AS qin, coalesce(mv.qout, 0) AS qout,"
    " coalesce(s.sf, 0) AS sf, coalesce(s.pump, 0) AS pump, coalesce(s.pumpsi, 0) AS pumpsi, coalesce(mv.qv, 0) AS qv,"
    " coalesce(mv.vv, 0) AS vv FROM s FULL JOIN mv ON mv.cod = s.cod AND mv.dep = s.dep)"
    " SELECT ''::text AS tipraport, p.cod, p.den, p.um, sum(r.si), sum(r.qin), sum(r.qout), sum(r.sf),"
    " sum(round(r.si * r.pumpsi, 2)), sum(round(r.vv + (r.qin - r.qv) * r.pump, 2)), sum(round(r.qout * r.pump, 2)),"
    " sum(round(r.sf * r.pump, 2))"
    " FROM r JOIN p ON p.cod = r.cod GROUP BY p.cod, p.den, p.um"
    " HAVING sum(abs(r.si)) + sum(abs(r.qin)) + sum(abs(r.qout)) + sum(abs(r.sf)) <> 0 ORDER BY p.cod";

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "stockbalance_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"linii de miscare a stocului", "SELECT COUNT(*) FROM MiscariStoc"},
                   {"produse", "SELECT COUNT(*) FROM CoduriProdus"}});
  return bench.run({{QStringLiteral("balanta stocurilor pe decembrie"), QStringLiteral("Balanta Stocurilor"), december, {}, {},
                     // the month alone: the statement's first value
                     {benchkit::Twin{kTwinBalance, 2, [](const QList<QByteArray>& v) { return v.mid(0, 1); }}}}});
}
