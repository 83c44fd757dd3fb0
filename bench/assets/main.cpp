// The fixed-asset reports over the demo company with 10,000 more assets, each with ten years of depreciation
// booked from its schedule: the schedule of every asset run on the server; the annual plan and March's plan
// from the click on "Raporteaza" to the viewer's first page against their statement run directly and against a
// hand-written twin; the inventory list and the register likewise. See
// bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "platform/ado/ado.h"
#include "reports/frame/reportwindow.h"


#include <cstdio>

namespace {

// 10,000 assets bought ten years before the financial year, every method the schedule computes, and their
// depreciation booked month by month from the schedule up to the end of the year before; the two assets of
// the method the schedule does not compute take the straight line, so that the plan runs without its notice.
const char* kAssets =
    "INSERT INTO mf_coduri (cod, nrinventar, descriere, sectie, tipmf, stare, tipamo, grupa, vi, va, ani, dataa, dataint,"
    " conta, contam, contc, contr, invoice, furnizor)"
    " SELECT 'B' || lpad(i::text, 5, '0'), 'BINV-' || i, 'Utilaj de încercare ' || i, (ARRAY['SED', 'PROD', 'MAG1', 'MAG2'])[1 + i % 4],"
    " CASE WHEN i % 10 = 0 THEN 'Obiect De Inventar' ELSE 'Mijloc Fix' END, 'In curs de amortizare',"
    " (ARRAY['Liniara', 'Degresiva fara uzura', 'Accelerata'])[1 + i % 3], (ARRAY['2.1.9', '2.1.16.1', '2.2.9', '2.3.2.1.1'])[1 + i % 4],"
    " 1000 + (i % 97) * 250, 1000 + (i % 97) * 250, 12, make_date(a.an - 10, 1 + i % 12, 1 + i % 28), NULL, '2131', '2813', '6811', '',"
    " 'FB ' || i, 'Furnizor de încercare' FROM generate_series(1, 10000) AS i, (SELECT an FROM an LIMIT 1) a"
    " WHERE NOT EXISTS (SELECT 1 FROM mf_coduri WHERE cod = 'B00001')";
const char* kBooked =
    "INSERT INTO mf_amortizari (cod, data, valoarea) SELECT g.cod, g.data, g.valoare"
    " FROM (SELECT an FROM an LIMIT 1) a, GraficAmortizare('%', make_date(a.an - 1, 12, 31)) g"
    " WHERE g.cod LIKE 'B%' AND NOT EXISTS (SELECT 1 FROM mf_amortizari WHERE cod = 'B00001')";
const char* kNoWear = "UPDATE mf_coduri SET tipamo = 'Liniara' WHERE tipamo = 'Degresiva cu uzura'";
// The depreciation above is dated in years the company has validated: the periods opened first, as a user
// opens them to book into a closed month.
const char* kOpen = "SELECT RedeschidePerioada('glo', NULL, NULL, 'Masurarea rapoartelor de mijloace fixe')";

// The assets that left the records (x: the asset, the day, the value just before): the exit that brings the value,
// VI and the changes in date order, to 0 or below, with no later change giving it a value again.
QString exitsOfTheRecords() {
  return QString::fromLatin1(
    " run AS (SELECT t.cod::text AS cod, t.data, t.id, t.tip, c.vi + sum(CASE t.tip WHEN 1 THEN t.valoare ELSE -t.valoare END)"
    " OVER (PARTITION BY t.cod ORDER BY t.data, t.id) AS dupa, CASE t.tip WHEN 1 THEN t.valoare ELSE -t.valoare END AS ch"
    " FROM mf_tranzactii t JOIN mf_coduri c ON c.cod = t.cod WHERE t.tip IN (0, 1)),"
    " x AS (SELECT DISTINCT ON (r.cod) r.cod, r.data, r.dupa - r.ch AS inainte FROM run r WHERE r.tip = 0 AND r.dupa <= 0"
    " AND NOT EXISTS (SELECT 1 FROM run u WHERE u.cod = r.cod AND u.dupa > 0 AND (u.data, u.id) > (r.data, r.id))"
    " ORDER BY r.cod, r.data, r.id),");
}

// The plan written by hand ($1 the plan's month, 0 for the year; $2 the first day after the period): the value
// after the entries and exits up to the period's end, the booked months and the schedule's for the months not
// booked, summed before and within the period, less what the exits before the period took out; an asset is out
// from the month after the exit that leaves it no value (none given back later), and in the period of that exit
// it holds nothing at the end, all its depreciation leaving with it; a partial exit's share leaves in its period;
// an inventory object without a life is used up when put into use; the scrapped assets without an exit whose
// depreciation before the period is within 0.50 of their value left out; the totals' columns of the fixed assets
// and of the inventory objects apart.
const QString kTwinPlan = QStringLiteral(
    "WITH per AS (SELECT make_date(a.an, greatest($1::int, 1), 1) AS de, $2::timestamp AS pana FROM (SELECT an FROM an LIMIT 1) a),"
    " v AS (SELECT t.cod, sum(CASE t.tip WHEN 1 THEN t.valoare ELSE -t.valoare END) AS d FROM mf_tranzactii t, per"
    " WHERE t.tip IN (0, 1) AND t.data < per.pana GROUP BY t.cod),") + exitsOfTheRecords() + QStringLiteral(
    " b AS (SELECT a.cod::text AS cod, date_trunc('month', a.data) AS luna, sum(a.valoarea) AS v FROM mf_amortizari a, per"
    " WHERE a.data < per.pana GROUP BY 1, 2),"
    " s AS (SELECT g.cod, date_trunc('month', g.data) AS luna, g.valoare AS v FROM per, GraficAmortizare('%', per.pana - interval '1 day') g),"
    " m AS (SELECT coalesce(b.cod, s.cod) AS cod, coalesce(b.luna, s.luna) AS luna, coalesce(b.v, s.v) AS v"
    " FROM b FULL JOIN s ON s.cod = b.cod AND s.luna = b.luna),"
    " o AS (SELECT e.cod, coalesce(sum(e.valoare) FILTER (WHERE e.data < per.de), 0) AS dus,"
    " coalesce(sum(e.valoare) FILTER (WHERE e.data >= per.de AND e.data < per.pana), 0) AS ies"
    " FROM AmortizareIesita('%') e, per GROUP BY e.cod),"
    " am AS (SELECT m.cod, coalesce(sum(m.v) FILTER (WHERE m.luna < per.de), 0) AS amc,"
    " coalesce(sum(m.v) FILTER (WHERE m.luna >= per.de), 0) AS aml FROM m, per GROUP BY m.cod),"
    " r AS (SELECT c.sectie, c.tipmf, c.stare, c.tipamo, c.grupa, g.descriere AS grdes, c.cod, c.nrinventar, c.descriere, c.ani,"
    " x.cod IS NOT NULL AS exista, x.cod IS NOT NULL AND x.data < per.pana AS iesit, c.tipmf = 'Obiect De Inventar' AND c.ani = 0 AS cheltuit,"
    " coalesce(c.dataint, c.dataa) < per.de AS inainte,"
    " CASE WHEN x.data < per.pana THEN x.inainte ELSE c.vi + coalesce(v.d, 0) END AS valoare,"
    " coalesce(am.amc, 0) - coalesce(o.dus, 0) AS amc, coalesce(am.aml, 0) AS aml, coalesce(o.ies, 0) AS ami, c.vi + coalesce(v.d, 0) AS ramas"
    " FROM mf_coduri c JOIN mf_grupe g ON g.cod = c.grupa LEFT JOIN v ON v.cod = c.cod LEFT JOIN am ON am.cod = c.cod::text"
    " LEFT JOIN o ON o.cod = c.cod::text LEFT JOIN x ON x.cod = c.cod::text, per"
    " WHERE (coalesce(c.dataa, c.dataint) IS NULL OR coalesce(c.dataa, c.dataint) < per.pana) AND (x.data IS NULL OR x.data >= per.de)),"
    " k AS (SELECT r.*, CASE WHEN r.iesit THEN 0 ELSE r.valoare END AS vi,"
    " CASE WHEN r.cheltuit THEN CASE WHEN r.inainte THEN r.valoare ELSE 0 END ELSE r.amc END AS aci,"
    " CASE WHEN r.cheltuit THEN CASE WHEN r.inainte THEN 0 ELSE r.valoare END ELSE r.aml END AS a"
    " FROM r WHERE NOT (NOT r.exista AND r.stare = 'Casat' AND abs(r.amc - r.ramas) < 0.5)),"
    " f AS (SELECT k.*, CASE WHEN k.iesit THEN k.aci + k.a ELSE k.ami END AS aies FROM k),"
    " z AS (SELECT f.*, f.aci + f.a - f.aies AS acs, f.tipmf = 'Obiect De Inventar' AS oi FROM f)"
    " SELECT sectie, tipmf, stare, tipamo, grupa, grdes, cod, nrinventar, descriere, ani, vi, aci, a, aies, acs, vi - acs,"
    " CASE WHEN oi THEN 0 ELSE vi END, CASE WHEN oi THEN 0 ELSE aci END, CASE WHEN oi THEN 0 ELSE a END,"
    " CASE WHEN oi THEN 0 ELSE aies END, CASE WHEN oi THEN 0 ELSE acs END, CASE WHEN oi THEN 0 ELSE vi - acs END,"
    " CASE WHEN oi THEN vi ELSE 0 END, CASE WHEN oi THEN aci ELSE 0 END, CASE WHEN oi THEN a ELSE 0 END,"
    " CASE WHEN oi THEN aies ELSE 0 END, CASE WHEN oi THEN acs ELSE 0 END, CASE WHEN oi THEN vi - acs ELSE 0 END"
    " FROM z ORDER BY sectie, tipmf, stare, tipamo, grupa, grdes, cod");

// The plan's values for the twin: its month (the tenth value) and the period's end (the eleventh).
QList<QByteArray> planValues(const QList<QByteArray>& v) { return {v.value(9), v.value(10)}; }

void march(benchkit::Bench&, frame::ReportWindow& w) {
  w.controls().setListIndex(QStringLiteral("cmbTipRaport"), 1);
  w.controls().setListIndex(QStringLiteral("cmbLuna"), 2);
}

// The register written by hand: every asset with its group, dates as dd/mm/yyyy, in the register's order.
const char* kTwinRegister =
    "SELECT c.sectie, c.tipmf, c.stare, c.tipamo, c.grupa, g.descriere, c.cod, c.nrinventar, c.descriere, c.ani,"
    " to_char(c.dataa, 'DD/MM/YYYY'), to_char(c.dataint, 'DD/MM/YYYY'), c.vi, g.amortizare * 12, c.va, c.conta,"
    " c.contam, c.contc, c.contr, c.invoice, c.furnizor"
    " FROM mf_coduri c JOIN mf_grupe g ON g.cod = c.grupa ORDER BY 1, 2, 3, 4, 5, 6, 7";

// The inventory list written by hand ($1 the unit, $2 the day, $3 the section, $4 the working month): every asset
// bought (or put into use) by the day and not gone from the records on it or before, with its group, its value after
// the entries and exits dated before the end of the working month (its VI when it has none; the value just before
// its exit when it leaves later in that month), a scrapped asset without an exit with no stock, in the order of the
// inventory number (the code without one).
const QString kTwinInventory = QStringLiteral(
    "WITH per AS (SELECT to_date($2::text, 'DD/MM/YYYY') + 1 AS dupa, $4::timestamp AS pana"
    " FROM (SELECT an FROM an LIMIT 1) a),") + exitsOfTheRecords() + QStringLiteral(
    " v AS (SELECT t.cod, sum(CASE t.tip WHEN 1 THEN t.valoare ELSE -t.valoare END) AS d FROM mf_tranzactii t, per"
    " WHERE t.tip IN (0, 1) AND t.data < per.pana GROUP BY t.cod)"
    " SELECT $1::text, $2::text, $3::text, c.descriere,"
    " CASE WHEN coalesce(c.nrinventar, '') = '' THEN c.cod ELSE c.nrinventar END AS nr, 'BUC', 0,"
    " CASE WHEN c.stare = 'Casat' AND x.cod IS NULL THEN 0 ELSE 1 END, 0, 0,"
    " CASE WHEN x.data < per.pana THEN x.inainte ELSE c.vi + coalesce(v.d, 0) END, NULL::text, NULL::text, NULL::text, 0, 0"
    " FROM mf_coduri c JOIN mf_grupe g ON g.cod = c.grupa LEFT JOIN v ON v.cod = c.cod LEFT JOIN x ON x.cod = c.cod::text, per"
    " WHERE (x.data IS NULL OR x.data >= per.dupa) AND (coalesce(c.dataa, c.dataint) IS NULL OR coalesce(c.dataa, c.dataint) < per.dupa)"
    " ORDER BY nr");

// The inventory's values for the twin: the unit, the day, the section and the first day after the period (its first four).
QList<QByteArray> inventoryValues(const QList<QByteArray>& v) { return v.mid(0, 4); }

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "assets_bench", 1);
  if (!bench.ready()) return 1;
  try {
    for (const char* sql : {kOpen, kNoWear}) benchkit::execute(bench.conn().raw(), sql);
    // The assets of ten years and their depreciation booked in the years before: the maintenance writes them.
    for (const char* sql : {kAssets, kBooked}) bench.executeAsMaintenance(sql);
    benchkit::execute(bench.conn().raw(), "ANALYZE mf_coduri, mf_amortizari, mf_tranzactii");
  } catch (const benchkit::Failure& f) {
    std::fprintf(stderr, "%s\n", qPrintable(f.what));
    return 1;
  }
  bench.sayCounts({{"mijloace fixe", "SELECT COUNT(*) FROM mf_coduri"}, {"amortizari inregistrate", "SELECT COUNT(*) FROM mf_amortizari"}});
  if (!bench.args().sql) {
    double best = 1e300;
    long rows = 0;
    for (int r = 0; r < bench.args().rounds; ++r) {
      const benchkit::Result s = benchkit::runDirect(bench.conn().raw(), "SELECT * FROM GraficAmortizare('%', NULL)", {}, false);
      best = std::min(best, s.ms);
      rows = s.rows;
    }
    std::printf("graficul de amortizare al tuturor mijloacelor fixe: %ld luni in %.0f ms\n", rows, best);
  }
  const QList<benchkit::Case> cases = {
      {QStringLiteral("planul de amortizare anual"), QStringLiteral("Plan Amortizare Mijloace Fixe"), {}, {}, {},
       {benchkit::Twin{kTwinPlan, 7, planValues}}},
      {QStringLiteral("planul de amortizare lunar (martie)"), QStringLiteral("Plan Amortizare Mijloace Fixe"), march, {}, {},
       {benchkit::Twin{kTwinPlan, 7, planValues}}},
      {QStringLiteral("inventarul mijloacelor fixe"), QStringLiteral("Inventar Mijloace Fixe"), {}, {}, {},
       {benchkit::Twin{kTwinInventory, 5, inventoryValues}}},
      {QStringLiteral("registrul mijloacelor fixe"), QStringLiteral("Registrul Mijloacelor Fixe"), {}, {}, {},
       {benchkit::Twin{kTwinRegister, 7}}},
  };
  return bench.run(cases);
}
