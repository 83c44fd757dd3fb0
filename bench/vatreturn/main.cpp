// The VAT return of November over the demo company at the ledgers' scale (230: about 1,000,000 entry lines), from
// the click on "Raporteaza" to the viewer's first page against what its run reads, run directly on the server: the
// return's classes (DecontTVA) and the return on the rows of form D300 (DecontTVARanduri), the second next to a
// hand-written twin (the ratio is printed). The month's lists of accounts are the default ones, saved for it first
// as the window saves them. See bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "platform/ado/ado.h"
#include "platform/forms/lists.h"
#include "platform/report/number.h"
#include "platform/report/report.h"
#include "reports/frame/reportwindow.h"
#include "reports/frame/statement.h"

#include <cstdio>

namespace {

// Sets up one case, the November VAT return, and hands it to the bench kit. main() opens the
// bench, sees that November has its lists of accounts, and builds the case from a step that picks
// the month in the window, the texts of statements(), the sameBalance() check and the SQL twin.
// The lists have to be stored before the case runs, because the twin classes entry lines by them.
// statements() and sameBalance() depend on each other: the check takes the second result and reads
// its columns by position.
constexpr int kMonth = 11;

// The return on the form's rows written by hand in one statement ($1 the year, $2 the month): the month's entry
// lines each with the lists its account begins with, the classes of each entry, each entry's base and VAT by
// section of the form (an invoice after its receipt among the purchases), split by the rates of its document's
// lines (a rate the form has no row for among the regularisations), the base-only rows of the exempt supplies and
// purchases, the regularisations and the VAT on collection made due with its base, the totals and the balance; the
// same rows in the same order as DecontTVARanduri.
const char* kTwinFormRows = R"SQL(
WITH
liste AS (SELECT tipcont::text COLLATE "C" AS tip, cont::text COLLATE "C" AS cont FROM zconta_deconttva WHERE luna = $2),
are AS (SELECT coalesce(bool_or(tip = 'VP'), false) AS vp, coalesce(bool_or(tip = 'VCD'), false) AS vcd,
               coalesce(bool_or(tip = 'VFD'), false) AS vfd, coalesce(bool_or(tip = 'VE'), false) AS ve,
               coalesce(bool_or(tip = 'CP'), false) AS cp, coalesce(bool_or(tip = 'CCD'), false) AS ccd,
               coalesce(bool_or(tip = 'CS'), false) AS cs, coalesce(bool_or(tip = 'CR'), false) AS cr FROM liste),
-- the accounts of VAT, each with its rate when it is one rate's alone and above 0
cote AS (SELECT 'C' AS parte, t."cont tva colectat"::text COLLATE "C" AS cont,
                CASE WHEN count(DISTINCT t.tva) = 1 AND max(t.tva) > 0 THEN max(t.tva) END AS cota
         FROM tva t WHERE coalesce(t."cont tva colectat", '') <> '' GROUP BY 2
         UNION ALL
         SELECT 'D', t."cont tva deductibil"::text COLLATE "C",
                CASE WHEN count(DISTINCT t.tva) = 1 AND max(t.tva) > 0 THEN max(t.tva) END
         FROM tva t WHERE coalesce(t."cont tva deductibil", '') <> '' GROUP BY 2),
-- the month's lines (the year's closing left out), each with the lists its account begins with
lc AS (
  SELECT h.iddocument AS id, h.jurnal::text AS jurnal, h.sursa::text AS sursa, h.procedura::text AS procedura,
         h.perioadadela::date AS dela, h.perioadala::date AS la,
         CASE WHEN h.storno = 1 THEN -1 ELSE 1 END AS s, x.cont::text COLLATE "C" AS cont, x.debit::numeric AS d, x.credit::numeric AS c,
         -- a client's advance with its VAT: 419 of its note is a taxable supply's base
         f.vp OR (h.procedura = 'AvansuriClienti' AND starts_with(x.cont::text COLLATE "C", '419')) AS vp,
         f.vcd, f.vfd, f.ve, f.vr, f.cp, f.ccd, f.cs, f.cr,
         starts_with(x.cont::text COLLATE "C", '4427') AS c4427, starts_with(x.cont::text COLLATE "C", '4426') AS c4426,
         starts_with(x.cont::text COLLATE "C", '5121') AS c5121, starts_with(x.cont::text COLLATE "C", '442') AS c442,
         kc.cont IS NOT NULL AS colectat, kc.cota AS ccota, kd.cont IS NOT NULL AS deductibil, kd.cota AS dcota
  FROM zconta_capinregistrari h JOIN zcontalinii_i x ON x.document = h.iddocument
  CROSS JOIN LATERAL (
    SELECT coalesce(bool_or(li.tip = 'VP'), false) AS vp, coalesce(bool_or(li.tip = 'VCD'), false) AS vcd,
           coalesce(bool_or(li.tip = 'VFD'), false) AS vfd, coalesce(bool_or(li.tip = 'VE'), false) AS ve,
           coalesce(bool_or(li.tip = 'VR'), false) AS vr, coalesce(bool_or(li.tip = 'CP'), false) AS cp,
           coalesce(bool_or(li.tip = 'CCD'), false) AS ccd, coalesce(bool_or(li.tip = 'CS'), false) AS cs,
           coalesce(bool_or(li.tip = 'CR'), false) AS cr
    FROM liste li WHERE starts_with(x.cont::text COLLATE "C", li.cont)) f
  LEFT JOIN cote kc ON kc.parte = 'C' AND kc.cont = x.cont::text COLLATE "C"
  LEFT JOIN cote kd ON kd.parte = 'D' AND kd.cont = x.cont::text COLLATE "C"
  WHERE h.datadocument >= make_date($1, $2, 1) AND h.datadocument < make_date($1, $2, 1) + interval '1 month'
    AND coalesce(h.procedura, '') <> 'Inchidere'),
-- each entry: what kinds of line it has, its document and that document's kind among the reverse charges
n AS (
  SELECT e.*, d.ec FROM (
    SELECT id, min(jurnal) AS jurnal, min(sursa) AS sursa, bool_or(c4427) AS c4427, bool_or(c4426) AS c4426,
           bool_or(c5121) AS c5121, bool_or(vp AND NOT (vcd OR vfd OR ve)) AS vp, bool_or(ve) AS ve, bool_or(vcd) AS vcd,
           bool_or(vfd) AS vfd, bool_or(vr) AS vr, bool_or(cp AND NOT cs) AS cp, bool_or(ccd) AS ccd, bool_or(cs) AS cs,
           bool_or(cr) AS cr
    FROM lc GROUP BY id) e
  LEFT JOIN capdocinte d ON d.document = e.sursa AND d.ec IN (63, 87, 88)),
-- the classes of each entry
k AS (
  SELECT n.id, n.sursa, n.ec, 'VV' AS tipt, 'RR' AS tipc FROM n WHERE n.c4427 AND n.vr
  UNION ALL SELECT n.id, n.sursa, n.ec, 'VV', 'VV' FROM n, are WHERE are.vp AND n.c4427 AND n.vp AND NOT n.vr
  UNION ALL SELECT n.id, n.sursa, n.ec, 'VV', 'E' FROM n, are WHERE are.ve AND n.ve
  UNION ALL SELECT n.id, n.sursa, n.ec, 'VV', 'CD' FROM n, are WHERE are.vcd AND n.vcd
  UNION ALL SELECT n.id, n.sursa, n.ec, 'VV', 'FD' FROM n, are WHERE are.vfd AND n.vfd
  UNION ALL SELECT n.id, n.sursa, n.ec, 'VV', 'L' FROM n, are
    WHERE are.vp AND n.vp AND NOT (n.c4427 OR n.ve OR n.vcd OR n.vfd) AND LivrareInStrainatate(n.sursa) IS NOT NULL
  UNION ALL SELECT n.id, n.sursa, n.ec, 'CX', 'RR' FROM n, are WHERE are.cr AND n.c4426 AND n.cr
  UNION ALL SELECT n.id, n.sursa, n.ec, 'CX', 'CX' FROM n, are WHERE are.cp AND n.c4426 AND n.cp AND NOT (are.cr AND n.cr)
  UNION ALL SELECT n.id, n.sursa, n.ec, 'CX', 'CC' FROM n, are WHERE n.jurnal = 'JB' AND n.c4426 AND n.c5121
    AND NOT (are.cr AND n.cr) AND NOT (are.cp AND n.cp)
  UNION ALL SELECT n.id, n.sursa, n.ec, 'CX', 'CD' FROM n, are WHERE are.ccd AND n.c4426 AND n.ccd
  UNION ALL SELECT n.id, n.sursa, n.ec, 'CX', 'CS' FROM n, are WHERE are.cs AND n.cs),
kl AS (SELECT k.tipt, k.tipc, k.ec, lc.* FROM k JOIN lc ON lc.id = k.id),
-- the regularisations of each side, per entry: the VAT lines a rate names and their base (the VAT over the rate,
-- or the entry's other lines on the VAT's side, net of what they take off 4428)
reg AS (
  SELECT k.tipt, k.id, min(k.procedura) AS procedura, min(k.dela) AS dela, min(k.la) AS la,
         sum(CASE WHEN k.tipt = 'VV' AND k.c4427 AND k.colectat THEN k.s * k.c
                  WHEN k.tipt = 'CX' AND k.c4426 AND k.deductibil THEN k.s * k.d END) AS tva,
         bool_or(CASE WHEN k.tipt = 'VV' THEN k.c4427 AND k.colectat ELSE k.c4426 AND k.deductibil END) AS are_tva,
         bool_and(CASE WHEN k.tipt = 'VV' AND k.c4427 AND k.colectat THEN k.ccota IS NOT NULL
                       WHEN k.tipt = 'CX' AND k.c4426 AND k.deductibil THEN k.dcota IS NOT NULL END) AS prin_cota,
         sum(CASE WHEN k.tipt = 'VV' AND k.c4427 AND k.colectat THEN k.s * k.c * 100 / k.ccota
                  WHEN k.tipt = 'CX' AND k.c4426 AND k.deductibil THEN k.s * k.d * 100 / k.dcota END) AS baza_cota,
         coalesce(sum(CASE WHEN NOT k.c442 AND (CASE WHEN k.tipt = 'VV' THEN k.vp OR k.ve OR k.vcd OR k.vfd ELSE k.cp OR k.ccd OR k.cs END)
                           THEN k.s * CASE WHEN k.tipt = 'VV' THEN k.c ELSE k.d END END), 0) AS listat,
         coalesce(sum(CASE WHEN NOT k.c442 AND NOT (CASE WHEN k.tipt = 'VV' THEN k.vp OR k.ve OR k.vcd OR k.vfd ELSE k.cp OR k.ccd OR k.cs END)
                           THEN k.s * CASE WHEN k.tipt = 'VV' THEN k.c ELSE k.d END END), 0) AS nelistat,
         coalesce(sum(CASE WHEN starts_with(k.cont, '4428') THEN k.s * CASE WHEN k.tipt = 'VV' THEN k.d ELSE k.c END END), 0) AS opus_4428,
         sum(CASE WHEN k.tipt = 'VV' AND k.c4427 THEN k.s * k.c WHEN k.tipt = 'CX' AND k.c4426 THEN k.s * k.d ELSE 0 END) AS nota
  FROM kl k WHERE k.tipc = 'RR' GROUP BY k.tipt, k.id),
-- the VAT on collection a month-end note makes due, and its base: the settlements of the note's period
decontate AS (
  SELECT r.tipt, sum(CASE WHEN e.tva <> 0 THEN e.baza * r.nota / e.tva END) AS baza
  FROM reg r
  CROSS JOIN LATERAL (
    SELECT sum(x.suma - x.tva) AS baza, sum(x.tva) AS tva
    FROM (SELECT d.suma, round(d.suma * h."valoare tva" / (h."valoare neta" + h."valoare tva"), 2) AS tva
          FROM capincasari c
          JOIN incasaridefalcate d ON d.nrdocumentincasare = c.document AND d.magazin = c.tert
          JOIN cap_iesiri h ON h.document = d.nrdocumentincasat AND h.ec = 74
          WHERE r.tipt = 'VV' AND c.ec BETWEEN 111 AND 115 AND c.datadoc >= r.dela AND c.datadoc < r.la + 1
            AND h."valoare neta" + h."valoare tva" <> 0
          UNION ALL
          SELECT d.suma, round(d.suma * h."valoare tva" / (h."valoare neta" + h."valoare tva"), 2)
          FROM capplati p
          JOIN platidefalcate d ON d.nrdocumentplata = p.document AND d.furnizor = p.tert
          JOIN capdocint h ON h.document = d.nrdocumentplatit AND h.tvalaincasare = 1
          WHERE r.tipt = 'CX' AND p.ec BETWEEN 101 AND 105 AND p.datadoc >= r.dela AND p.datadoc < r.la + 1
            AND h."valoare neta" + h."valoare tva" <> 0) x) e
  WHERE r.procedura = 'InchidereRate'
  GROUP BY r.tipt),
-- a note of no deductible class that takes VAT off 4426 to an expense (635 = 4426, not the discharge's): its VAT
-- among the deducted VAT's regularisations, base none
scoasa AS (
  SELECT 'CX'::text AS tipt, sum(lc.s * (lc.d - lc.c)) FILTER (WHERE lc.c4426) AS tva FROM lc
  WHERE coalesce(lc.procedura, '') <> 'Descarcare' AND lc.id NOT IN (SELECT k.id FROM k WHERE k.tipt = 'CX')
    AND lc.id IN (SELECT x.id FROM lc x GROUP BY x.id
                  HAVING bool_or(x.c4426 AND x.s * x.c > 0) AND bool_or(starts_with(x.cont, '6') AND x.s * x.d > 0))),
regularizari AS (
  SELECT t.tipt, coalesce(b.baza, 0) + coalesce(d.baza, 0) AS baza,
         CASE WHEN b.tva IS NULL AND o.tva IS NULL THEN NULL ELSE coalesce(b.tva, 0) + coalesce(o.tva, 0) END AS tva
  FROM (VALUES ('VV'), ('CX')) t (tipt)
  LEFT JOIN scoasa o ON o.tipt = t.tipt
  LEFT JOIN (SELECT r.tipt, sum(r.tva) AS tva,
                    sum(CASE WHEN r.prin_cota THEN r.baza_cota
                             ELSE r.listat + CASE WHEN r.nelistat = 0 THEN 0 ELSE r.nelistat - r.opus_4428 END END) AS baza
             FROM reg r WHERE r.are_tva GROUP BY r.tipt) b ON b.tipt = t.tipt
  LEFT JOIN decontate d ON d.tipt = t.tipt),
-- each entry's base and VAT by section of the form, an acquisition's as a whole
sectiuni_d AS (
  SELECT k.id, 'V' AS parte,
         sum(CASE WHEN (k.vp AND NOT (k.vcd OR k.vfd OR k.ve)) OR starts_with(k.cont, '446') THEN k.s * k.c ELSE 0 END) AS baza,
         sum(CASE WHEN k.c4427 THEN k.s * k.c ELSE 0 END) AS tva
  FROM kl k WHERE k.tipt = 'VV' AND k.tipc = 'VV' GROUP BY k.id
  UNION ALL
  SELECT k.id, CASE k.ec WHEN 87 THEN '5' WHEN 88 THEN '6' ELSE '7' END,
         sum(CASE WHEN NOT k.c442 THEN k.s * k.d ELSE 0 END), sum(CASE WHEN k.c4427 THEN k.s * k.c ELSE 0 END)
  FROM kl k WHERE k.tipt = 'VV' AND k.tipc = 'RR' AND k.ec IS NOT NULL GROUP BY k.id, k.ec
  UNION ALL
  SELECT k.id, CASE WHEN k.ec IS NOT NULL AND bool_or(k.c4427) THEN CASE k.ec WHEN 87 THEN '20' WHEN 88 THEN '21' ELSE '22' END ELSE 'C' END,
         CASE WHEN k.ec IS NOT NULL AND bool_or(k.c4427) THEN sum(CASE WHEN NOT k.c442 THEN k.s * k.d ELSE 0 END)
              ELSE sum(CASE WHEN (k.tipc = 'CX' AND k.cp AND NOT k.cs) OR (k.tipc = 'CD' AND k.ccd)
                                 OR (k.tipc = 'CC' AND NOT k.c442 AND NOT k.c5121) THEN k.s * k.d ELSE 0 END) END,
         sum(CASE WHEN k.c4426 THEN k.s * k.d ELSE 0 END)
  FROM kl k WHERE k.tipt = 'CX' AND k.tipc IN ('CX', 'CC', 'CD') GROUP BY k.id, k.ec
  UNION ALL
  -- an invoice after its receipt: a purchase by rate, its base net of the VAT the receipt held on 4428
  SELECT k.id, 'R', sum(CASE WHEN NOT k.c442 THEN k.s * k.d ELSE 0 END) - sum(CASE WHEN starts_with(k.cont, '4428') THEN k.s * k.c ELSE 0 END),
         sum(CASE WHEN k.c4426 THEN k.s * k.d ELSE 0 END)
  FROM kl k WHERE k.tipt = 'CX' AND k.tipc = 'RR' AND k.procedura = 'Cumparari' GROUP BY k.id),
-- an acquisition's services (a product's type of fel 5) by their lines' value, on rd. 7 and 22; from a supplier of
-- another member state on 7.1 and 22.1
servicii AS (
  SELECT d.document, sum(CASE WHEN t.fel = 5 THEN x.cantitatea * x.pret * (1 - coalesce(x.discount, 0) / 100) + coalesce(x.valoaretaxe, 0) ELSE 0 END)
           / nullif(sum(x.cantitatea * x.pret * (1 - coalesce(x.discount, 0) / 100) + coalesce(x.valoaretaxe, 0)), 0) AS parte,
         coalesce(ClasaFurnizor(d.furnizor::text) = 'intracomunitara', false) AS ue
  FROM capdocinte d JOIN "linii docinte" x ON x.document = d.document
  LEFT JOIN coduriprodus p ON p."cod produs" = x."cod produs" LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
  WHERE d.ec = 87 AND d.document IN (SELECT sursa FROM n) GROUP BY d.document, d.furnizor),
sectiuni AS (
  SELECT x.id, x.parte, x.baza * (1 - coalesce(v.parte, 0)) AS baza, x.tva * (1 - coalesce(v.parte, 0)) AS tva, false AS ue
  FROM sectiuni_d x LEFT JOIN n ON n.id = x.id AND x.parte IN ('5', '20') LEFT JOIN servicii v ON v.document = n.sursa
  WHERE coalesce(v.parte, 0) < 1
  UNION ALL
  SELECT x.id, CASE x.parte WHEN '5' THEN '7' ELSE '22' END, x.baza * v.parte, x.tva * v.parte, v.ue
  FROM sectiuni_d x JOIN n ON n.id = x.id AND x.parte IN ('5', '20') JOIN servicii v ON v.document = n.sursa WHERE v.parte > 0),
-- the rates of the entries' documents, each weighed by its VAT
surse AS (SELECT DISTINCT id, sursa FROM k),
ponderi AS (
  SELECT s.id, 'V' AS parte, x.tva AS cota, sum(x."tva linie") AS pondere
  FROM surse s JOIN linii_iesiri x ON x.document = s.sursa WHERE x.tva > 0 GROUP BY 1, 2, 3
  UNION ALL
  SELECT s.id, 'C', x.tva, sum(x."tva linie") FROM surse s JOIN "linii docint" x ON x.document = s.sursa WHERE x.tva > 0 GROUP BY 1, 2, 3
  UNION ALL
  SELECT s.id, p.parte, x.tva, sum((x.cantitatea * x.pret * (1 - coalesce(x.discount, 0) / 100) * coalesce(nullif(d."curs valutar", 0), 1)
                                    + coalesce(x.valoaretaxe, 0)) * x.tva / 100)
  FROM surse s JOIN capdocinte d ON d.document = s.sursa JOIN "linii docinte" x ON x.document = d.document
  CROSS JOIN (VALUES ('V'), ('C')) p (parte) WHERE x.tva > 0 GROUP BY 1, 2, 3),
ponderate AS (SELECT p.*, sum(p.pondere) OVER w AS total, sum(p.pondere / p.cota) OVER w AS total_baza
              FROM ponderi p WINDOW w AS (PARTITION BY p.id, p.parte)),
-- a purchase typed as one note with the part of its VAT not deductible on 635: that part when 4426 and 635 together
-- are a rate times the note's other debits, within a leu
nedeductibil AS (
  SELECT x.id, x.nd_semn AS tva FROM (
    SELECT lc.id, sum(lc.s * lc.d) FILTER (WHERE starts_with(lc.cont, '635')) AS nd_semn,
           coalesce(sum(lc.d) FILTER (WHERE lc.c4426), 0) AS tva, coalesce(sum(lc.d) FILTER (WHERE starts_with(lc.cont, '635')), 0) AS nd,
           coalesce(sum(lc.d) FILTER (WHERE NOT starts_with(lc.cont, '44') AND NOT starts_with(lc.cont, '635')), 0) AS baza
    FROM lc WHERE lc.id IN (SELECT k.id FROM k WHERE k.tipt = 'CX') GROUP BY lc.id) x
  WHERE x.tva > 0 AND x.nd > 0 AND x.baza > 0
    AND EXISTS (SELECT 1 FROM tva t WHERE t.tva > 0 AND abs(x.tva + x.nd - x.baza * t.tva / 100) <= 1)),
impartite AS (
  SELECT CASE x.parte WHEN 'R' THEN 'C' ELSE x.parte END AS parte, x.parte = 'R' AS r, p.cota,
         x.baza * (p.pondere / p.cota) / p.total_baza AS baza, x.tva * p.pondere / p.total AS tva
  FROM sectiuni x JOIN ponderate p ON p.id = x.id AND p.parte = CASE x.parte WHEN 'R' THEN 'C' ELSE x.parte END AND p.total <> 0
  WHERE x.parte IN ('V', 'C', 'R')
  UNION ALL
  -- (that part of a note's VAT with the deducted, at the rate they make; the part among the regularisations)
  SELECT CASE x.parte WHEN 'R' THEN 'C' ELSE x.parte END, y.r,
         (SELECT c.cota FROM (SELECT DISTINCT t.tva AS cota FROM tva t WHERE t.tva > 0) c
          ORDER BY CASE WHEN x.baza = 0 THEN -c.cota ELSE abs(c.cota - (x.tva + coalesce(nd.tva, 0)) * 100 / x.baza) END,
                   c.cota DESC LIMIT 1),
         y.baza, y.tva
  FROM sectiuni x LEFT JOIN nedeductibil nd ON nd.id = x.id AND x.parte IN ('C', 'R')
  CROSS JOIN LATERAL (VALUES (false, x.parte = 'R', x.baza, x.tva), (true, true, 0::numeric, nd.tva)) y (nd, r, baza, tva)
  WHERE x.parte IN ('V', 'C', 'R') AND (NOT y.nd OR y.tva IS NOT NULL)
    AND NOT EXISTS (SELECT 1 FROM ponderate p WHERE p.id = x.id AND p.parte = CASE x.parte WHEN 'R' THEN 'C' ELSE x.parte END
                                                AND p.total <> 0)),
-- the rows by rate (a rate with no row of its own among the regularisations, 16 or 33) and the reverse charges, each
-- with the part that the regularisations hold (rb, rt: the reverse charges collected, the invoices after receipts)
randuri AS (
  SELECT CASE WHEN i.parte = 'V' THEN CASE i.cota WHEN 21 THEN '9' WHEN 11 THEN '10' WHEN 9 THEN '11' ELSE '16' END
              ELSE CASE i.cota WHEN 21 THEN '24' WHEN 11 THEN '25' ELSE '33' END END AS rand,
         i.cota, round(sum(i.baza))::bigint AS baza, round(sum(i.tva))::bigint AS tva,
         coalesce(sum(i.baza) FILTER (WHERE i.r), 0) AS rb, coalesce(sum(i.tva) FILTER (WHERE i.r), 0) AS rt
  FROM impartite i GROUP BY 1, 2
  UNION ALL
  SELECT x.parte, NULL::numeric, round(sum(x.baza))::bigint, round(sum(x.tva))::bigint,
         CASE WHEN x.parte IN ('5', '6', '7') THEN sum(x.baza) ELSE 0 END,
         CASE WHEN x.parte IN ('5', '6', '7') THEN sum(x.tva) ELSE 0 END
  FROM sectiuni x WHERE x.parte NOT IN ('V', 'C', 'R') GROUP BY x.parte),
-- the acquisitions from a supplier with a VAT code
din_care AS (
  SELECT CASE x.parte WHEN '5' THEN '5.1' ELSE '20.1' END AS rand, round(sum(x.baza))::bigint AS baza, round(sum(x.tva))::bigint AS tva
  FROM sectiuni x JOIN n ON n.id = x.id JOIN capdocinte d ON d.document = n.sursa JOIN furnizori f ON f.furnizor = d.furnizor
  WHERE x.parte IN ('5', '20') AND btrim(coalesce(f."cod fiscal", '')::text) <> '' GROUP BY 1
  UNION ALL
  SELECT CASE x.parte WHEN '7' THEN '7.1' ELSE '22.1' END, round(sum(x.baza))::bigint, round(sum(x.tva))::bigint
  FROM sectiuni x WHERE x.parte IN ('7', '22') AND x.ue GROUP BY 1),
-- the exempt supplies' lines with their client: by the export document, else (exempt with deduction) by the client's
-- invoice; with no document and no client, the foreign analytic ".2"
scutite AS (
  SELECT k.tipc, k.ve, k.vcd, k.vfd, k.s * k.c AS suma, e.ec,
         ClasaLivrare(coalesce(e.furnizor::text, CASE WHEN k.tipc IN ('CD', 'L') THEN (SELECT f.client::text FROM cap_iesiri f WHERE f.document = k.sursa) END)) AS clasa,
         k.cont LIKE '%.2' AND e.ec IS NULL AS extern, CASE WHEN k.tipc = 'L' THEN LivrareInStrainatate(k.sursa) END AS loc
  FROM kl k LEFT JOIN capdocinte e ON e.document = k.sursa AND e.ec IN (13, 77, 78)
  WHERE k.tipt = 'VV' AND (k.tipc IN ('E', 'CD', 'FD') OR (k.tipc = 'L' AND k.vp))),
baze AS (
  SELECT '1' AS rand, round(sum(suma) FILTER (WHERE (tipc = 'E' AND ve AND clasa = 'intracomunitara' AND ec IS DISTINCT FROM 78) OR loc = 'U'))::bigint AS baza FROM scutite
  UNION ALL SELECT '2', round(sum(suma) FILTER (WHERE tipc = 'E' AND ve AND clasa = 'intracomunitara' AND ec = 78))::bigint FROM scutite
  UNION ALL SELECT '3', round(sum(suma) FILTER (WHERE (tipc = 'CD' AND vcd AND (clasa IN ('intracomunitara', 'export') OR (clasa IS NULL AND extern))) OR loc = 'L'))::bigint FROM scutite
  UNION ALL SELECT '3.1', round(sum(suma) FILTER (WHERE ((tipc = 'CD' AND vcd) OR loc = 'L') AND clasa = 'intracomunitara'))::bigint FROM scutite
  UNION ALL SELECT '14', round(sum(suma) FILTER (WHERE (tipc = 'E' AND ve AND clasa IS DISTINCT FROM 'intracomunitara') OR loc = 'E'
                                                  OR (tipc = 'CD' AND vcd AND ((clasa IS NULL AND NOT extern) OR clasa = 'interna'))))::bigint
  FROM scutite
  UNION ALL SELECT '15', round(sum(suma) FILTER (WHERE tipc = 'FD' AND vfd))::bigint FROM scutite
  -- the lines of the list of exempt purchases, and the month's purchases without VAT no entry of that list took: a
  -- supplier's invoice, return or discount (negative) of a category not on 408 whose VAT is not on payment, an import
  -- whose VAT is not deferred
  UNION ALL SELECT '29', round(coalesce((SELECT sum(k.s * k.d) FROM kl k WHERE k.tipt = 'CX' AND k.tipc = 'CS' AND k.cs), 0)
                               + coalesce((SELECT sum(x.baza) FROM (
      SELECT d.document::text AS document, CASE WHEN d.ec IN (60, 62, 83, 86) THEN -1 ELSE 1 END * d."valoare neta" AS baza
      FROM capdocint d JOIN furnizori f ON f.furnizor = d.furnizor JOIN "categorie furnizor" c ON c."categorie furnizor" = f."categorie furnizor"
      WHERE d."data documentului" >= make_date($1, $2, 1) AND d."data documentului" < make_date($1, $2, 1) + interval '1 month'
        AND d.ec IN (59, 60, 61, 62, 82, 83, 85, 86) AND c.cont NOT LIKE '408%' AND d."valoare tva" = 0 AND d."valoare neta" <> 0
        AND d.tvalaincasare <> 1 AND NOT coalesce(ReturLaIncasare(false, d.ec, d.document, d.furnizor), false)
      UNION ALL
      SELECT e.document::text, e."valoare neta" + e."valoare taxe"
      FROM capdocinte e JOIN furnizori f ON f.furnizor = e.furnizor JOIN "categorie furnizor" c ON c."categorie furnizor" = f."categorie furnizor"
      WHERE e."data documentului" >= make_date($1, $2, 1) AND e."data documentului" < make_date($1, $2, 1) + interval '1 month'
        AND e.ec = 63 AND c.cont NOT LIKE '408%' AND e."valoare tva" = 0 AND e."valoare neta" <> 0
        AND NOT coalesce(e."data documentului" <> e.dindata OR e.nrex = 1, false)) x
    WHERE x.document NOT IN (SELECT k.sursa FROM k WHERE k.tipt = 'CX' AND k.tipc = 'CS' AND k.sursa IS NOT NULL)), 0))::bigint),
-- the regularisations beside what the rows above hold of them, both unrounded, the rest rounded once
r16 AS (SELECT (coalesce(v.baza, 0) - coalesce((SELECT sum(rb) FROM randuri WHERE rand IN ('5', '6', '7')), 0))::bigint AS baza,
               (coalesce(v.tva, 0) - coalesce((SELECT sum(rt) FROM randuri WHERE rand IN ('5', '6', '7')), 0))::bigint AS tva
        FROM regularizari v WHERE v.tipt = 'VV'),
r33 AS (SELECT (coalesce(v.baza, 0) - coalesce((SELECT sum(rb) FROM randuri WHERE rand IN ('24', '25', '33')), 0))::bigint AS baza,
               (coalesce(v.tva, 0) - coalesce((SELECT sum(rt) FROM randuri WHERE rand IN ('24', '25', '33')), 0))::bigint AS tva
        FROM regularizari v WHERE v.tipt = 'CX'),
toate AS (
  SELECT rand, cota, baza, tva FROM randuri
  UNION ALL SELECT rand, NULL, baza, tva FROM din_care
  UNION ALL SELECT rand, NULL, baza, NULL FROM baze WHERE baza <> 0
  UNION ALL SELECT '16', NULL, baza, tva FROM r16
  UNION ALL SELECT '33', NULL, baza, tva FROM r33),
totaluri AS (
  SELECT (SELECT coalesce(sum(baza), 0) FROM toate WHERE rand IN ('1', '2', '3', '5', '6', '7', '9', '10', '11', '14', '15', '16')) AS baza19,
         (SELECT coalesce(sum(tva), 0) FROM toate WHERE rand IN ('5', '6', '7', '9', '10', '11', '16')) AS colectat,
         (SELECT coalesce(sum(baza), 0) FROM toate WHERE rand IN ('20', '21', '22', '24', '25')) AS baza30,
         (SELECT coalesce(sum(tva), 0) FROM toate WHERE rand IN ('20', '21', '22', '24', '25')) AS dedus,
         (SELECT coalesce(sum(tva), 0) FROM toate WHERE rand = '33') AS reg)
SELECT x.rand, x.cota, x.baza, x.tva FROM (
  SELECT rand, cota, baza, tva FROM toate
  UNION ALL SELECT '19', NULL, baza19::bigint, colectat::bigint FROM totaluri
  UNION ALL SELECT '30', NULL, baza30::bigint, dedus::bigint FROM totaluri
  UNION ALL SELECT '35', NULL, NULL, (dedus + reg)::bigint FROM totaluri
  UNION ALL SELECT '36', NULL, NULL, greatest(dedus + reg - colectat, 0)::bigint FROM totaluri
  UNION ALL SELECT '37', NULL, NULL, greatest(colectat - dedus - reg, 0)::bigint FROM totaluri) x
ORDER BY string_to_array(x.rand, '.')::int[], x.cota DESC NULLS LAST
)SQL";

// Builds the two calls that are run directly on the server, both for the given year and for
// kMonth. The first selects every column of the classes, the second names its four columns, and
// that list is a contract: sameBalance() reads Rand at position 0 and TVA at position 3, and the
// twin returns rand, cota, baza, tva in the same order. Adding or moving a column here means
// changing both of them too.
QList<frame::Statement> statements(int year) {
  QList<frame::Statement> out;
  // Each text stops after the opening parenthesis, so the arguments and the closing one can be
  // appended in the loop. The rows of the second call are not unique by Rand: in the twin, row 16
  // or 33 can come once for each rate without a row of its own and once more, with a null Cota,
  // for the regularisations. The twin sorts Rand as an array of integers, so 7.1 becomes {7,1} and
  // falls between 7 and 9, and 10 comes after 9, which sorting as text would not give.
  for (const char* text : {"SELECT * FROM DecontTVA(", "SELECT Rand, Cota, Baza, TVA FROM DecontTVARanduri("}) {
    // A new Statement on each pass keeps the arguments bound for the first call out of the second.
    frame::Statement st;
    // bind() returns the text that stands for the argument, so the year and the month are never
    // pasted in as literals; the finished text has the form SELECT * FROM DecontTVA(year, month),
    // with what bind() returned in place of the two values.
    st.text = QString::fromLatin1(text) + st.bind(year) + QStringLiteral(", ") + st.bind(kMonth) + QStringLiteral(")");
    out << st;
  }
  // The order is relied on: index 0 holds the classes and index 1 the form's rows, and
  // sameBalance() picks the latter by its index.
  return out;
}

// The balance the report prints is the one the form's rows give.
void sameBalance(benchkit::Bench&, frame::ReportWindow& w, const QList<benchkit::Result>& direct) {
  // The check joins two independent paths: the text that the window's report shows after its run,
  // and the rows that the server gave for the same year and month when asked directly.
  const auto report = w.currentReport();
  // Execution must not go past fail() here, as the loop below dereferences report without another
  // test.
  if (!report) benchkit::fail("fereastra nu are raport");
  // Index 1 is the second text of statements(), the form's rows. value() returns an empty Result
  // when the index does not exist, and the loop then has no rows to go through.
  for (const QStringList& row : direct.value(1).values) {
    // Rows 36 and 37 are the two sides of the balance, and all other rows are skipped. In the twin
    // each is a difference cut off at 0, so at most one of them is above 0: with 1500 collected,
    // 1000 deducted and 100 of regularisations, row 35 is 1100, row 36 is greatest(-400, 0) = 0
    // and row 37 is 400. These totals add up rows already rounded to whole lei: two rows of 100.4
    // count as 100 + 100 = 200, not 201. Rounding only at the end could move the balance by a leu.
    if (row.value(0) != QLatin1String("36") && row.value(0) != QLatin1String("37")) continue;
    // the report prints whole lei in the Romanian form (1.234)
    const QString name = QStringLiteral("Rd%1Tva").arg(row.value(0)), shown = report->object(name).text,
                  stated = report::numberText(row.value(3).toLongLong(), 0);
    // The comparison is between texts, so a different grouping of digits fails as well as a
    // different amount: "1234" does not match "1.234". The report's object is found by its name,
    // Rd36Tva or Rd37Tva, so renaming it in the report breaks this check. The message carries the
    // object's name, the printed text and the text expected from the statement.
    if (shown != stated) benchkit::fail(QString("%1: %2 in raport, %3 din instructiune").arg(name, shown, stated));
  }
}

}  // namespace

// Returns 1 when the bench is not ready or the lists of accounts cannot be saved; otherwise the
// status is what bench.run() gives. The steps depend on their order: display, application, bench,
// lists, case.
int main(int argc, char** argv) {
  // Has to come before the QApplication below, because Qt chooses its platform plugin while that
  // object is being constructed.
  benchkit::offscreenWithoutDisplay();
  // A QApplication rather than a QCoreApplication, since the case drives a real window with a
  // combo box and Qt allows no widget before this object exists.
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "vatreturn_bench", 230);
  // Leaves before the first query, as everything below works through the bench's connection.
  if (!bench.ready()) return 1;
  // The two tables counted are the ones the twin joins first, entry heads to their lines by
  // iddocument = document, so the counts tell at what volume the times were taken. They cover the
  // whole tables, while the twin keeps only one month of them.
  bench.sayCounts({{"linii zContaLinii_I", "SELECT COUNT(*) FROM zContaLinii_I"},
                   {"note contabile", "SELECT COUNT(*) FROM zConta_CapInregistrari"}});
  // A failed insert ends the program with a message and a status instead of an uncaught exception.
  try {
    // Copies the lists kept under month 13 to November, but only if November has none: a single
    // row already there stops the whole copy, so lists saved earlier stay as they are and a second
    // run adds nothing. The twin reads the lists by month and matches them as prefixes, so an
    // entry 707 also takes the account 707.1. With no lists for the month almost all its classes
    // come out empty; the one that could remain is that of bank entries in journal JB with both
    // 4426 and 5121. The month is passed as text and typed by the casts.
    benchkit::execute(bench.conn().raw(),
                      "INSERT INTO zconta_deconttva (luna, tipcont, cont) SELECT $1::int, tipcont, cont FROM zconta_deconttva "
                      "WHERE luna = 13 AND NOT EXISTS (SELECT 1 FROM zconta_deconttva WHERE luna = $1::int)",
                      {QByteArray::number(kMonth)});
  } catch (const benchkit::Failure& f) {
    // Written to stderr, which keeps the message out of the results on standard output.
    std::fprintf(stderr, "eroare: %s\n", qPrintable(f.what));
    // There is no point in going on: without the month's lists the return would run over nearly
    // empty classes, and its times would say nothing about the real work.
    return 1;
  }
  // Taken from the bench once and copied into the lambda below, so both direct calls ask for the
  // same year. In the twin the month is a half-open range, from the first day up to but not
  // including the first day of the next month: for November a document dated 30 November at any
  // hour is in, and one of 1 December is out.
  const int year = bench.year();
  // The combo box counts from 0, hence kMonth - 1: November is index 10. The twin is the longest
  // part of the case. It splits an entry over its document's rates, the VAT by each rate's share
  // of the VAT and the base by VAT divided by rate. With line VAT of 21 at 21% and 11 at 11%, the
  // VAT weights are 21/32 and 11/32 and the base weights 1/2 each, so a base of 200 with VAT of 32
  // becomes 100 with 21 and 100 with 11.
  const QList<benchkit::Case> cases = {
      {QStringLiteral("decontul de TVA din noiembrie"), QStringLiteral("Decont TVA"),
       [](benchkit::Bench&, frame::ReportWindow& w) { w.as<forms::ComboBox>(QStringLiteral("cmbLuna"))->setListIndex(kMonth - 1); },
       [year](frame::ReportWindow&) { return statements(year); }, sameBalance,
       {benchkit::Twin{QString::fromUtf8(kTwinFormRows), 2, {}, 1}}},
  };
  // The result of the run becomes the exit status of the program. By this point the lists are
  // stored, which both the window's return and the twin count on.
  return bench.run(cases);
}
