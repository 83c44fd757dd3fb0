// The clients' overdue invoices and their detailed balance over the demo company at the scale of about 1,000,000
// sales lines (scale 333): every client's invoices unpaid at the year's last day in their own currency, and every
// client document at that day with its settlements, each from the click on "Raporteaza" to the viewer's first
// page against its statement run directly on the server, and the statement against a hand-written twin (the
// ratio is printed). See bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "reports/frame/reportwindow.h"

namespace {

void atYearEnd(benchkit::Bench& b, frame::ReportWindow& w) {
  w.controls().setDate(QStringLiteral("LaData"), QDate(b.year(), 12, 31));
  w.controls().setListIndex(QStringLiteral("CmbValuta"), 0);
}

// The clients' open items written by hand from the rules of the open items (docs/rules/cash.md), in the documents'
// currencies at a date ($1, "yyyy-mm-dd"), every filter open: the settled documents and the settling ones
// (returns, credit corrections, stornos unsigned, receipts) read once each, the allocations capped at what a
// document holds in the order of the settling documents, the stornos without allocation rows placed on the
// invoice they name or on the partner's oldest documents not allocated in full, the receipts in another currency
// weighed by their lei (a return in lei without allocation rows like a storno); e: the settlements in force at the date, o: every document at the date with what is
// settled of it, dc: the corrections that book a rate difference. The twins below select from them.
const char* kOpenItems = R"sql(
WITH x AS NOT MATERIALIZED (
  SELECT h.client::text COLLATE "C" AS tert, h.ec, h.document::text COLLATE "C" AS document, h.document::text COLLATE "C" AS documenttert,
         h.ec IN (10, 12, 73, 76) AS intoarcere, h."data documentului" AS data,
         coalesce(h."data platii", h."data documentului") AS datascadenta, 'ROL'::text COLLATE "C" AS valuta, 1::numeric AS curs,
         h."valoare neta" + h."valoare tva" AS vallei, h."valoare tva" AS tva
  FROM cap_iesiri h WHERE h.ec IN (9, 10, 11, 12, 72, 73, 74, 75, 76)
  UNION ALL
  SELECT h.furnizor::text COLLATE "C", h.ec, h.document::text COLLATE "C", h.document::text COLLATE "C", h.ec = 78, h."data documentului",
         coalesce(h."data platii", h."data documentului"), h."tip valuta"::text COLLATE "C", h."curs valutar",
         h."valoare neta" + CASE WHEN h.ec = 13 THEN 0 ELSE h."valoare tva" END, CASE WHEN h.ec = 13 THEN 0 ELSE h."valoare tva" END
  FROM capdocinte h WHERE h.ec IN (13, 77, 78)
  UNION ALL
  SELECT k."cod tert"::text COLLATE "C", k.ec, k.document::text COLLATE "C", k.document::text COLLATE "C", k.ec = 201, k.data, k.data, k."tip valuta"::text COLLATE "C", k."curs valutar", k.valoare, 0
  FROM liniicorectii k WHERE k.ec IN (200, 201)),
-- settled documents (a negative one is a storno: it is among the settling ones below)
fd AS MATERIALIZED (
  SELECT x.tert, x.ec, x.document, x.documenttert, x.data, x.datascadenta, x.valuta, CASE WHEN x.valuta = 'ROL' THEN 1 ELSE x.curs END AS curs,
         x.vallei, x.tva, CASE WHEN x.valuta = 'ROL' THEN x.vallei ELSE round(x.vallei / x.curs, 2) END AS valval
  FROM x WHERE NOT x.intoarcere AND x.vallei >= 0),
-- settling documents: returns, credit corrections, stornos (unsigned), receipts
ii AS MATERIALIZED (
  SELECT x.tert, x.ec, x.document, x.documenttert, x.data, x.datascadenta, x.valuta, CASE WHEN x.valuta = 'ROL' THEN 1 ELSE x.curs END AS curs,
         abs(x.vallei) AS vallei, CASE WHEN x.intoarcere THEN x.tva ELSE -x.tva END AS tva,
         CASE WHEN x.intoarcere THEN 1 ELSE -1 END * CASE WHEN x.valuta = 'ROL' THEN x.vallei ELSE round(x.vallei / x.curs, 2) END AS valval,
         NOT x.intoarcere AS storno
  FROM x WHERE x.intoarcere OR x.vallei < 0
  UNION ALL
  SELECT r.tert::text COLLATE "C", r.ec, r.document::text COLLATE "C", coalesce(r.documenttert, r.document)::text COLLATE "C", r.datadoc, r.datadoc, r.tipvaluta::text COLLATE "C",
         CASE WHEN r.tipvaluta = 'ROL' THEN 1 ELSE r.cursvalutar END, r.valoare, 0,
         CASE WHEN r.tipvaluta = 'ROL' THEN r.valoare ELSE round(r.valoare / r.cursvalutar, 2) END, false
  FROM capincasari r WHERE r.ec BETWEEN 111 AND 115),
-- the settling document of an allocation: one a partner and number, a receipt before a forecast
p AS MATERIALIZED (
  SELECT DISTINCT ON (y.tert, y.document) y.*
  FROM (SELECT ii.tert, ii.document, ii.ec, ii.data, ii.valuta, ii.curs, ii.vallei, false AS previziune, ii.documenttert FROM ii
        UNION ALL
        SELECT r.tert::text COLLATE "C", r.document::text COLLATE "C", r.ec, r.datadoc, r.tipvaluta::text COLLATE "C",
               CASE WHEN r.tipvaluta = 'ROL' THEN 1 ELSE r.cursvalutar END, r.valoare, true,
               coalesce(r.documenttert, r.document)::text COLLATE "C"
        FROM capincasari r WHERE r.ec IN (116, 117, 118, 119, 120, 122)) y
  ORDER BY y.tert, y.document, y.previziune, y.ec),
a0 AS MATERIALIZED (
  SELECT x.nrdocumentincasare::text COLLATE "C" AS plata, x.magazin::text COLLATE "C" AS tert,
         x.nrdocumentincasat::text COLLATE "C" AS platit, x.ecf, x.suma
  FROM incasaridefalcate x),
sn AS MATERIALIZED (
  SELECT ii.* FROM ii
  WHERE (ii.storno OR (ii.ec IN (10, 12, 73, 76, 78) AND ii.valval > 0
                       AND (ii.valuta = 'ROL' OR EXISTS (SELECT 1 FROM relatedf r WHERE r.doct::text COLLATE "C" = ii.document))))
    AND NOT EXISTS (SELECT 1 FROM a0 WHERE a0.tert = ii.tert AND a0.plata = ii.document)),
sl AS MATERIALIZED (
  SELECT DISTINCT ON (sn.tert, sn.document) sn.document AS plata, sn.tert, f.document AS platit, f.ec AS ecf, sn.valval AS suma
  FROM sn JOIN relatedf r ON r.doct::text COLLATE "C" = sn.document
  JOIN fd f ON f.tert = sn.tert AND f.document = r.docp::text COLLATE "C" AND f.valuta = sn.valuta
  ORDER BY sn.tert, sn.document, r.idrelatie),
sq AS MATERIALIZED (
  SELECT sn.tert, sn.document, sn.valuta, sn.valval AS suma,
         sum(sn.valval) OVER (PARTITION BY sn.tert, sn.valuta ORDER BY sn.data, sn.document) AS cum
  FROM sn WHERE NOT EXISTS (SELECT 1 FROM sl WHERE sl.tert = sn.tert AND sl.plata = sn.document)),
al AS (
  SELECT y.tert, y.platit, sum(y.suma) AS suma
  FROM (SELECT a0.tert, a0.platit, a0.suma FROM a0
        WHERE a0.suma > 0 AND a0.tert IN (SELECT sq.tert FROM sq)
          AND EXISTS (SELECT 1 FROM ii WHERE ii.tert = a0.tert AND ii.document = a0.plata)
        UNION ALL SELECT sl.tert, sl.platit, sl.suma FROM sl) y
  GROUP BY y.tert, y.platit),
fq AS (
  SELECT f.tert, f.document, f.ec, f.valuta, greatest(f.valval - coalesce(al.suma, 0), 0) AS deschis,
         sum(greatest(f.valval - coalesce(al.suma, 0), 0)) OVER (PARTITION BY f.tert, f.valuta ORDER BY f.data, f.document, f.ec) AS cum
  FROM fd f LEFT JOIN al ON al.tert = f.tert AND al.platit = f.document
  WHERE EXISTS (SELECT 1 FROM sq WHERE sq.tert = f.tert AND sq.valuta = f.valuta)),
a AS (
  SELECT * FROM a0 UNION ALL SELECT * FROM sl
  UNION ALL
  SELECT sq.document, sq.tert, fq.document, fq.ec, least(sq.cum, fq.cum) - greatest(sq.cum - sq.suma, fq.cum - fq.deschis)
  FROM sq JOIN fq ON fq.tert = sq.tert AND fq.valuta = sq.valuta
  WHERE least(sq.cum, fq.cum) > greatest(sq.cum - sq.suma, fq.cum - fq.deschis)),
s AS MATERIALIZED (
  SELECT DISTINCT ON (a.plata, a.tert, a.platit, a.ecf)
         a.plata, a.tert, a.platit, a.suma, p.ec AS ecp, p.data AS datap, p.valuta AS valutap, p.curs AS cursp, p.vallei AS leiplata,
         p.previziune, p.documenttert AS documenttertp, f.ec AS ecf, f.data AS dataf, f.valuta AS valutaf, f.curs AS cursf, f.valval AS valinif
  FROM a JOIN p ON p.tert = a.tert AND p.document = a.plata
  JOIN fd f ON f.tert = a.tert AND f.document = a.platit AND (a.ecf IS NULL OR f.ec = a.ecf)
  WHERE a.suma > 0 AND a.platit <> 'NEREPARTIZAT'
  ORDER BY a.plata, a.tert, a.platit, a.ecf, f.ec),
k AS (
  SELECT s.tert, s.plata,
         max(s.leiplata) - coalesce(sum(s.suma) FILTER (WHERE s.valutap = s.valutaf), 0) * max(s.cursp)
           - coalesce((SELECT sum(n.suma) FROM a0 n WHERE n.tert = s.tert AND n.plata = s.plata AND n.platit = 'NEREPARTIZAT' AND n.suma > 0), 0)
             * max(s.cursp) AS rest,
         sum(s.suma * s.cursf) FILTER (WHERE s.valutap <> s.valutaf) AS w
  FROM s WHERE NOT s.previziune GROUP BY s.tert, s.plata HAVING bool_or(s.valutap <> s.valutaf)),
e AS MATERIALIZED (
  SELECT c.*, CASE WHEN c.previziune THEN c.suma
                   ELSE greatest(least(c.cum, c.valinif) - least(c.cum - c.suma, c.valinif), 0) END AS ef
  FROM (SELECT s.*, sum(s.suma) OVER (PARTITION BY s.tert, s.platit, s.ecf, s.previziune ORDER BY s.datap, s.plata ROWS UNBOUNDED PRECEDING) AS cum
        FROM s WHERE s.datap < $1::date + 1 AND s.dataf < $1::date + 1) c),
sf AS (
  SELECT e.tert, e.platit, e.ecf, coalesce(sum(e.ef) FILTER (WHERE NOT e.previziune), 0) AS achitat,
         coalesce(sum(e.ef) FILTER (WHERE e.previziune), 0) AS previziuni
  FROM e GROUP BY e.tert, e.platit, e.ecf),
sp AS (
  SELECT e.tert, e.plata, e.ecp,
         round(sum(CASE WHEN e.valutap = e.valutaf THEN e.ef
                        WHEN k.w > 0 AND k.rest > 0 THEN round(round(k.rest * e.ef * e.cursf / k.w, 4) / e.cursp, 4)
                        ELSE round(e.ef * e.cursf / e.cursp, 4) END), 4) AS achitat
  FROM e LEFT JOIN k ON k.tert = e.tert AND k.plata = e.plata WHERE NOT e.previziune GROUP BY e.tert, e.plata, e.ecp),
-- a correction naming a receipt (or payment) of its partner books that document's rate difference: never open
dc AS (
  SELECT DISTINCT k."cod tert"::text COLLATE "C" AS tert, k.document::text COLLATE "C" AS document
  FROM liniicorectii k JOIN relatedf q ON q.doct = k.document
  WHERE k.ec IN (200, 201)
    AND (EXISTS (SELECT 1 FROM capincasari i WHERE i.document = q.docp AND i.tert = k."cod tert" AND i.ec BETWEEN 111 AND 115)
         OR EXISTS (SELECT 1 FROM capplati i WHERE i.document = q.docp AND i.tert = k."cod tert" AND i.ec BETWEEN 101 AND 105))),
o AS (
  SELECT f.tert, f.ec, f.document, f.documenttert, f.data, f.datascadenta, f.valuta, f.curs, f.vallei, f.tva, f.valval,
         1 AS semn, coalesce(sf.achitat, 0) AS achitat, coalesce(sf.previziuni, 0) AS previziuni
  FROM fd f LEFT JOIN sf ON sf.tert = f.tert AND sf.platit = f.document AND sf.ecf = f.ec
  WHERE f.data < $1::date + 1
  UNION ALL
  SELECT i.tert, i.ec, i.document, i.documenttert, i.data, i.datascadenta, i.valuta, i.curs, i.vallei, i.tva, i.valval,
         -1, coalesce(sp.achitat, 0), 0
  FROM ii i LEFT JOIN sp ON sp.tert = i.tert AND sp.plata = i.document AND sp.ecp = i.ec
  WHERE i.data < $1::date + 1))sql";

// The overdue invoices: what is open at the date less the corrections that book a rate difference; a credit (a
// negative rest) is late to nobody, so it counts no days.
const char* kOverdue = R"sql(
SELECT o.valuta, m.magazin::text AS cod, m."denumire magazin"::text AS denumire, o.data, o.datascadenta, o.documenttert AS document,
       o.ec, o.curs, o.semn * o.valval AS valoareinitiala, o.semn * o.achitat AS achitat, o.semn * (o.valval - o.achitat) AS rest,
       CASE WHEN o.vallei = 0 THEN 0 ELSE round(abs(o.tva / o.vallei) * o.semn * (o.valval - o.achitat), 2) END AS tva,
       o.previziuni, CASE WHEN o.semn * (o.valval - o.achitat) < 0 THEN NULL ELSE $1::date - o.datascadenta::date END AS zile
FROM o JOIN magazine m ON m.magazin::text COLLATE "C" = o.tert
WHERE o.valval <> o.achitat
  AND NOT EXISTS (SELECT 1 FROM dc WHERE dc.tert = o.tert AND dc.document = o.document AND o.ec BETWEEN 200 AND 203)
ORDER BY o.valuta COLLATE "default", m."denumire magazin"::text COLLATE "default", o.data, o.documenttert COLLATE "default")sql";

// The invoice details: every document at the date with its settlements, one row each (a document without any
// has one row), the partner's credits not yet set against a document as negative rests, the corrections that
// book a rate difference left out; then the report statement's own columns (the document's value and rest on
// its first row, what was settled in advance and late).
const char* kDetails = R"sql(,
od AS (
  SELECT o.*, o.ec BETWEEN 200 AND 203 AND EXISTS (SELECT 1 FROM dc WHERE dc.tert = o.tert AND dc.document = o.document) AS dc
  FROM o),
det AS (
  SELECT od.valuta, m.magazin::text AS cod, m."denumire magazin"::text AS denumire, od.documenttert AS document, od.ec,
         od.data AS datad, od.datascadenta, od.semn * od.valval AS valoareinitiala, e.documenttertp AS documenti, e.ecp AS eci,
         e.datap AS datai, coalesce(e.ef, 0) AS suma, 0 AS difcurs,
         CASE WHEN od.dc THEN 0 ELSE od.semn * (od.valval - od.achitat) END AS rest, od.curs, e.cursp AS cursi
  FROM od JOIN magazine m ON m.magazin::text COLLATE "C" = od.tert
  LEFT JOIN e ON od.semn = 1 AND NOT e.previziune AND e.ef > 0 AND e.tert = od.tert AND e.platit = od.document AND e.ecf = od.ec
  WHERE (od.semn = 1 OR (NOT od.dc AND od.valval <> od.achitat)) AND NOT (od.dc AND e.plata IS NULL))
SELECT det.*,
       CASE WHEN row_number() OVER w = 1
            THEN CASE WHEN det.documenti IS NULL AND det.valoareinitiala < 0 THEN det.rest ELSE det.valoareinitiala END
            ELSE 0 END AS valoarefactura,
       CASE WHEN row_number() OVER w = 1 THEN det.rest ELSE 0 END AS restfactura,
       CASE WHEN det.datad::date > det.datai::date THEN det.suma ELSE 0 END AS inavans,
       CASE WHEN det.datai::date > det.datascadenta::date THEN det.suma ELSE 0 END AS intarziat
FROM det
WINDOW w AS (PARTITION BY det.valuta, det.cod, det.document, det.ec, det.datad ORDER BY det.datai, det.documenti)
ORDER BY det.valuta COLLATE "default", det.cod COLLATE "default", det.datad::date, det.document COLLATE "default",
         det.datai::date)sql";

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "latebills_bench", 333);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"clienti", "SELECT COUNT(*) FROM Magazine"},
                   {"linii de vanzare", "SELECT COUNT(*) FROM Linii_IESIRI"},
                   {"documente de iesire", "SELECT COUNT(*) FROM Cap_IESIRI"},
                   {"incasari", "SELECT COUNT(*) FROM CapIncasari"}});
  // the date alone: the statements' seventh value; clients of one name may come in either order
  const auto date = [](const QList<QByteArray>& v) { return v.mid(6, 1); };
  return bench.run({{QStringLiteral("facturile restante ale clientilor"), QStringLiteral("Facturi Restante Clienti"), atYearEnd, {}, {},
                     {benchkit::Twin{QString::fromUtf8(kOpenItems) + QString::fromUtf8(kOverdue), 1, date}}},
                    // every document with its settlements (FacDetCV): the settlements computed once
                    {QStringLiteral("balanta detaliata a clientilor"), QStringLiteral("Balanta Detaliata Clienti"), atYearEnd, {}, {},
                     {benchkit::Twin{QString::fromUtf8(kOpenItems) + QString::fromUtf8(kDetails), 2, date}}}});
}
