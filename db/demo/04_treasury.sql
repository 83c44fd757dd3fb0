-- Demo company generator, part 4: receipts, payments, other receipts and payments, balance corrections.

-- pas: facturi din anul precedent
-- What the partners owe and are owed at the end of the year before, as the documents of that year still open
-- (docs/rules/demo.md): their headers alone, dated in its December, with their value, VAT, due
-- date and, for the export, its currency and rate; no lines, for their goods left or entered the depot, their VAT
-- was declared and their revenue or cost booked in that year. No series of the year numbers them (IdSerie
-- empty): their numbers are those of the year before, with its year. Three home clients, the longest names with
-- diacritics first; the first pays part of its invoice and owes the rest, the others pay in January and February.
-- A foreign client owes an export in EUR of the last working day before 31 December, at the rate the year closed
-- with, collected in lei by the bank at the rate of its own day (its rate difference below, "corectii de curs"). 31
-- December itself is the day of the opening entries, which the year's validation reads as its first day. Two home suppliers, paid in
-- January and February. The opening entry brings their open amounts onto the partners' accounts (06_accounting).
CREATE TEMP TABLE ant ON COMMIT DROP AS
SELECT 'C'::text AS parte, 9 AS ec, 'DMF ' || (1100 + 23 * c.k) || '/' || (@Y@ - 1) AS document, c.magazin AS tert, c.nume,
       c.agent, pg_temp.bday(make_date(@Y@ - 1, 12, 7 * c.k - 3)) AS data, coalesce(c.termen, 0) AS termen,
       'ROL'::text AS valuta, 1::numeric AS curs, round((1500 + 6000 * pg_temp.r(480, c.k))::numeric, 2) AS net,
       CASE WHEN c.k = 1 THEN 0.4 ELSE 1 END AS partea,
       pg_temp.bday(make_date(@Y@, 1, 1) + 12 + 14 * c.k) AS plata
FROM (SELECT magazin, "denumire magazin" AS nume, "termen de plata" AS termen, agent,
             row_number() OVER (ORDER BY ("denumire magazin" COLLATE "C" ~ '[^ -~]') DESC, length("denumire magazin") DESC, magazin)::int AS k
      FROM magazine WHERE "categorie client" = 'INTERNI' AND inactiv = 0) AS c
WHERE c.k <= 3
UNION ALL
SELECT 'C', 13, 'EXP ' || lpad((90 + c.k)::text, 5, '0') || '/' || (@Y@ - 1), c.magazin, c.nume, c.agent,
       (make_date(@Y@ - 1, 12, 30) - greatest(0, extract(isodow FROM make_date(@Y@ - 1, 12, 30))::int - 5))::timestamp,
       coalesce(c.termen, 0), 'EUR', 4.9720, round(2450.00 * 4.9720, 2), 1,
       pg_temp.bday(make_date(@Y@, 1, 1) + 19)
FROM (SELECT magazin, "denumire magazin" AS nume, "termen de plata" AS termen, agent, row_number() OVER (ORDER BY magazin)::int AS k
      FROM magazine WHERE "categorie client" = 'EXTERNI' AND inactiv = 0) AS c
WHERE c.k = 1
UNION ALL
-- A doubtful client (on 4118) owes an invoice of the year before's November it pays nothing of all year: at 31
-- December its value adjustment covers it whole (06_accounting, "AJ 12").
SELECT 'C', 9, 'DMF ' || (1090 + c.k) || '/' || (@Y@ - 1), c.magazin, c.nume, c.agent,
       pg_temp.bday(make_date(@Y@ - 1, 11, 10 + 3 * c.k)), coalesce(c.termen, 0), 'ROL', 1,
       round((800 + 3000 * pg_temp.r(483, c.k))::numeric, 2), 0, NULL
FROM (SELECT magazin, "denumire magazin" AS nume, "termen de plata" AS termen, agent, row_number() OVER (ORDER BY magazin)::int AS k
      FROM magazine WHERE "categorie client" = 'INCERTI' AND inactiv = 0) AS c
WHERE c.k = 1
UNION ALL
SELECT 'F', 59, 'FF ' || (4000 + 311 * f.k) || '/' || (@Y@ - 1), f.furnizor, f.nume, NULL,
       pg_temp.bday(make_date(@Y@ - 1, 12, 5 + 9 * f.k)), coalesce(f.termen, 0), 'ROL', 1,
       round((2000 + 5000 * pg_temp.r(482, f.k))::numeric, 2), 1,
       pg_temp.bday(make_date(@Y@, 1, 1) + 8 + 20 * f.k)
FROM (SELECT furnizor, "denumire furnizor" AS nume, "termen de plata" AS termen,
             row_number() OVER (ORDER BY ("denumire furnizor" COLLATE "C" ~ '[^ -~]') DESC, length("denumire furnizor") DESC, furnizor)::int AS k
      FROM furnizori WHERE "categorie furnizor" = 'INTERNI' AND inactiv = 0) AS f
WHERE f.k <= 2;
-- the VAT of an invoice at the standard rate of that December (21 %), none on the export
ALTER TABLE ant ADD COLUMN tva numeric;
UPDATE ant SET tva = CASE WHEN ec = 13 THEN 0 ELSE round(net * 21 / 100, 2) END;
INSERT INTO cap_iesiri (document, ec, "data documentului", "data platii", client, "denumire client", depozit, agent,
                        "denumire agent", idserie, "valoare neta", "valoare tva", accize, validat)
SELECT a.document, a.ec, a.data, a.data + make_interval(days => a.termen), a.tert, a.nume, 1, a.agent, g."denumire agent",
       NULL, a.net, a.tva, 0, 1
FROM ant a LEFT JOIN agenti g ON g.agent = a.agent WHERE a.parte = 'C' AND a.ec = 9;
INSERT INTO capdocinte (document, ec, "data documentului", nrex, "data platii", furnizor, "denumire furnizor", depozit,
                        agent, "denumire agent", "tip valuta", "curs valutar", "valoare neta", transferat, validat)
SELECT a.document, a.ec, a.data, 0, a.data + make_interval(days => a.termen), a.tert, a.nume, 1, a.agent, g."denumire agent",
       a.valuta, a.curs, a.net, 'D', 1
FROM ant a LEFT JOIN agenti g ON g.agent = a.agent WHERE a.parte = 'C' AND a.ec = 13;
INSERT INTO capdocint (document, ec, "data documentului", "data platii", furnizor, "denumire furnizor", depozit,
                       transferat, "valoare neta", "valoare tva", accize, validat)
SELECT a.document, a.ec, a.data, a.data + make_interval(days => a.termen), a.tert, a.nume, 1, 'D', a.net, a.tva, 0, 1
FROM ant a WHERE a.parte = 'F';

-- pas: incasari si plati
-- Each return names the invoice whose goods it takes back (RelatedF, DocT the return, DocP the invoice), the one
-- whose lines it took (retf, with the sales documents); it is set against that invoice (IncasariDefalcate, below),
-- and the invoice's receipt collects what is left.
CREATE TEMP TABLE ret ON COMMIT DROP AS
SELECT r.document, r.ec, r.client, r."data documentului" AS data, round(r."valoare neta" + r."valoare tva", 2) AS val,
       f.factura
FROM cap_iesiri r JOIN retf f ON f.document = r.document
WHERE r.ec IN (6, 10, 73) AND r."valoare neta" + r."valoare tva" > 0;
INSERT INTO relatedf (doct, docp) SELECT document, factura FROM ret ORDER BY data, document;
CREATE TEMP TABLE returnat ON COMMIT DROP AS
SELECT factura, sum(val) AS val, max(data) AS data FROM ret WHERE factura IS NOT NULL AND ec <> 6 GROUP BY factura;

-- Most invoices are collected after their term, some in part; cash-desk invoices on the same day. An invoice
-- with returns is collected for what they leave, not before the last of them.
CREATE TEMP TABLE inc ON COMMIT DROP AS
SELECT h.document AS factura, h.ec AS ecf, h.client AS tert, h."data documentului" AS dfact, h.agent, h."denumire agent" AS dagent,
       'ROL'::text AS valuta, 1::numeric AS cursf,
       CASE WHEN s.casierie <> '0' THEN 111 ELSE e.ec END AS ec,
       CASE WHEN s.casierie <> '0' THEN h."data documentului"
            ELSE h."data documentului" + make_interval(days => pg_temp.ri(401, k, 0, coalesce(m."termen de plata", 0) + 20)) END AS data,
       CASE WHEN s.casierie <> '0' THEN s.casierie WHEN e.ec = 111 THEN '1'
            WHEN pg_temp.r(402, k) < 0.6 THEN '11' ELSE '12' END AS banca,
       round(h."valoare neta" + h."valoare tva", 2) AS total,
       round(((h."valoare neta" + h."valoare tva") * CASE WHEN pg_temp.r(403, k) < 0.85 OR s.casierie <> '0' THEN 1
                                                          ELSE 0.4 + 0.5 * pg_temp.r(404, k) END)::numeric, 2) AS suma,
       pg_temp.r(405, k) AS x
FROM cap_iesiri h
JOIN seriidocumente s ON s.idserie = h.idserie
JOIN magazine m ON m.magazin = h.client
CROSS JOIN LATERAL (SELECT hashtext(h.document)::bigint AS k) AS kk
CROSS JOIN LATERAL (SELECT CASE WHEN y < 0.70 THEN 112 WHEN y < 0.85 THEN 111 WHEN y < 0.90 THEN 113
                                WHEN y < 0.95 THEN 114 ELSE 115 END AS ec
                    FROM (SELECT pg_temp.r(406, kk.k) AS y) AS yy) AS e
WHERE h."data documentului" >= (SELECT y0 FROM v)
  AND (h.ec IN (9, 11, 72, 74)
       -- an advance invoice is collected unless it was cancelled by its storno
       OR (h.ec = 75 AND h."valoare neta" > 0 AND NOT EXISTS (SELECT 1 FROM cap_iesiri z WHERE z.ec = 75 AND z.client = h.client
                                                               AND z."valoare neta" = -h."valoare neta")))
UNION ALL
SELECT h.document, h.ec, h.furnizor, h."data documentului", NULL, NULL, h."tip valuta", h."curs valutar"::numeric, 112,
       h."data documentului" + make_interval(days => pg_temp.ri(401, k, 10, 50)), '13',
       round(h."valoare neta" + h."valoare tva", 2), round(h."valoare neta" + h."valoare tva", 2), pg_temp.r(405, k)
FROM capdocinte h CROSS JOIN LATERAL (SELECT hashtext(h.document)::bigint AS k) AS kk
WHERE h.ec IN (13, 77) AND h."data documentului" >= (SELECT y0 FROM v);

UPDATE inc SET suma = least(inc.suma, inc.total - r.val), data = greatest(inc.data, r.data)
FROM returnat r WHERE r.factura = inc.factura;
-- collected inside the year, 85% of the invoices; the rest stays open, some with a forecast
DELETE FROM inc WHERE data > (SELECT y1 FROM v) OR (x >= 0.85 AND ec <> 111) OR suma <= 0;
-- The invoices of the year before, by the bank on their days (above). The export is collected in lei: `alocval` is
-- what the receipt settles in the invoice's currency, its lei the EUR at the rate of the receipt's day.
ALTER TABLE inc ADD COLUMN alocval numeric;
INSERT INTO inc (factura, ecf, tert, dfact, agent, dagent, valuta, cursf, ec, data, banca, total, suma, x, alocval)
SELECT a.document, a.ec, a.tert, a.data, a.agent, g."denumire agent", 'ROL', a.curs, 112, a.plata, '11', a.net + a.tva,
       CASE WHEN a.valuta = 'ROL' THEN round((a.net + a.tva) * a.partea, 2) ELSE round(round(a.net / a.curs, 2) * c.eur::numeric, 2) END,
       0, CASE WHEN a.valuta <> 'ROL' THEN round(a.net / a.curs, 2) END
FROM ant a LEFT JOIN agenti g ON g.agent = a.agent LEFT JOIN "curs valutar" c ON c.data = a.plata
WHERE a.parte = 'C' AND a.partea > 0;
-- A receipt or payment in a currency is the invoice's amount in that currency (valcur), worth in lei what the rate
-- of its own day makes (curs); the difference to the invoice's lei is a rate difference (below, "corectii de curs").
CREATE OR REPLACE FUNCTION pg_temp.la_cursul_zilei(t text) RETURNS void LANGUAGE plpgsql AS $f$
BEGIN
  EXECUTE format('ALTER TABLE %I ADD COLUMN curs numeric, ADD COLUMN valcur numeric', t);
  EXECUTE format('UPDATE %I SET curs = 1, valcur = suma WHERE valuta = ''ROL''', t);
  EXECUTE format('UPDATE %1$I x SET curs = CASE x.valuta WHEN ''EUR'' THEN c.eur ELSE c.usd END, valcur = round(x.suma / x.cursf, 2) '
                 'FROM "curs valutar" c WHERE c.data = x.data::date AND x.valuta <> ''ROL''', t);
  EXECUTE format('UPDATE %I SET suma = round(valcur * curs, 2) WHERE valuta <> ''ROL''', t);
END $f$;
-- Cash within the legal limits (Law 70/2015, art. 3 (1) lit. a) and art. 4 (1)): a client pays in cash at most
-- 5,000 lei a day (10,000 lei a private person: a client of that type whose fiscal code is a personal numeric code,
-- 13 digits; one that holds a company's code is a company, whatever its type); what a day's cash receipts of a
-- client would take beyond that is collected through the bank instead, the same day.
UPDATE inc SET ec = 112, banca = '11'
FROM (SELECT i.factura, sum(i.suma) OVER (PARTITION BY i.tert, i.data::date ORDER BY i.factura) AS cum,
             CASE WHEN m."tip client" = 'PERSOANA FIZICA' AND m."cod fiscal" COLLATE "C" ~ '^[0-9]{13}$' THEN 10000
                  ELSE 5000 END AS plafon
      FROM inc i JOIN magazine m ON m.magazin = i.tert WHERE i.ec = 111) AS c
WHERE c.factura = inc.factura AND c.cum > c.plafon;
SELECT pg_temp.la_cursul_zilei('inc');
-- The amount received is in the invoice's currency (ValIni, ValutaIni), Valoare its lei; the allocation is in
-- the invoice's currency and names the invoice by its date, kind, value and rate.
INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, agent, denumireagent,
                         tipvaluta, cursvalutar, explicatie, validat, denumirebanca, valutaini, denumiretert)
SELECT 'IN ' || lpad(i.n::text, 6, '0'),
       CASE WHEN i.ec = 111 THEN 'CH ' ELSE 'OP ' END || (1000 + i.n), i.data, i.ec, i.tert, i.banca, i.suma,
       i.valcur, i.agent, i.dagent,
       i.valuta, i.curs, 'Incasare factura ' || i.factura, CASE WHEN i.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END,
       coalesce(b.descriere, k."denumire casierie"), i.valuta, m."denumire magazin"
FROM (SELECT *, row_number() OVER (ORDER BY data, factura) AS n FROM inc) AS i
JOIN magazine m ON m.magazin = i.tert
LEFT JOIN banci b ON b."cod banca" = i.banca AND i.ec <> 111
LEFT JOIN casierii k ON k."cod casierie" = i.banca AND i.ec = 111;
INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma, dataf, ecf, valinif, cursf)
SELECT 'IN ' || lpad(n::text, 6, '0'), tert, factura, coalesce(alocval, valcur),
       dfact, ecf, CASE WHEN valuta = 'ROL' AND alocval IS NULL THEN total ELSE round(total / cursf, 2) END, cursf
FROM (SELECT *, row_number() OVER (ORDER BY data, factura) AS n FROM inc) AS i;

-- Each return is set against the invoice it names.
INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma, dataf, ecf, valinif, cursf)
SELECT r.document, r.client, r.factura, r.val, f."data documentului", f.ec, round(f."valoare neta" + f."valoare tva", 2), 1
FROM ret r JOIN cap_iesiri f ON f.document = r.factura
WHERE r.ec <> 6;

-- Each month but December a home client pays in advance, on the 20th through the bank, the whole of an order
-- invoiced the next month: the month's first invoice or delivery note (9, 11, 72) of a home client whose lines are all at one rate and
-- that a receipt by bank transfer in lei collects, alone of its kind, with no return. That receipt is made on the 20th of
-- the month before and marked as an advance at the invoice's rate (CotaTVAAvans), so its VAT is due at the
-- collection (Fiscal Code art. 282 (2) b)) and the invoice it settles takes it back (docs/rules/demo.md); its number
-- stays the one of its first day.
UPDATE capincasari p SET datadoc = make_date(@Y@, a.m, 20), cotatvaavans = a.cota,
                         validat = CASE WHEN make_date(@Y@, a.m, 20) < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM (SELECT m, f.document, f.cota FROM generate_series(1, 11) AS m
      CROSS JOIN LATERAL (
        SELECT p.document, max(l.tva) AS cota
        FROM cap_iesiri h JOIN magazine k ON k.magazin = h.client
        JOIN incasaridefalcate d ON d.nrdocumentincasat = h.document
        JOIN capincasari p ON p.document = d.nrdocumentincasare
        JOIN linii_iesiri l ON l.document = h.document
        WHERE h.ec IN (9, 11, 72) AND h."data documentului" >= make_date(@Y@, m, 1) + interval '1 month'
          AND h."data documentului" < make_date(@Y@, m, 1) + interval '2 months'
          AND k."categorie client" = 'INTERNI' AND h."valoare tva" > 0 AND h."valoare neta" > 0
          AND p.ec = 112 AND p.tipvaluta = 'ROL'
          AND (SELECT count(*) FROM incasaridefalcate x WHERE x.nrdocumentincasare = p.document) = 1
          AND NOT EXISTS (SELECT 1 FROM relatedf r WHERE r.docp = h.document OR r.doct = h.document)
        GROUP BY h.document, h."data documentului", p.document
        HAVING min(l.tva) = max(l.tva) AND max(l.tva) > 0
        ORDER BY h."data documentului", h.document LIMIT 1) f) a
WHERE p.document = a.document;

-- forecasts (117) for a third of the invoices still open at their due date
INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, agent, denumireagent, explicatie,
                         denumirebanca, valutaini, denumiretert)
SELECT 'PI ' || lpad(row_number() OVER (ORDER BY h.document)::text, 6, '0'), NULL,
       least(h."data platii", (SELECT y1 FROM v)), 117, h.client, '11',
       round(h."valoare neta" + h."valoare tva", 2), round(h."valoare neta" + h."valoare tva", 2),
       h.agent, h."denumire agent", 'Previziune incasare ' || h.document,
       (SELECT descriere FROM banci WHERE "cod banca" = '11'), 'ROL', h."denumire client"
FROM cap_iesiri h
WHERE h.ec IN (9, 11, 72, 74) AND NOT EXISTS (SELECT 1 FROM incasaridefalcate d WHERE d.nrdocumentincasat = h.document)
  AND pg_temp.r(407, hashtext(h.document)) < 0.33;
-- each forecast is allocated to its invoice
INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma, dataf, ecf, valinif, cursf)
SELECT p.document, p.tert, h.document, p.valoare, h."data documentului", h.ec, p.valoare, 1
FROM capincasari p JOIN cap_iesiri h ON p.explicatie = 'Previziune incasare ' || h.document
WHERE p.ec = 117;

-- Supplier invoices and imports are paid by bank transfer, a few in cash; an import (63) without its VAT, which
-- is paid at the customs.
CREATE TEMP TABLE pla ON COMMIT DROP AS
SELECT h.document AS factura, h.ec AS ecf, h."data documentului" AS dfact, h.furnizor AS tert, 'ROL'::text AS valuta, 1::numeric AS cursf,
       CASE WHEN pg_temp.r(411, k) < 0.1 THEN 101 ELSE 102 END AS ec,
       h."data documentului" + make_interval(days => pg_temp.ri(412, k, 0, coalesce(f."termen de plata", 0) + 15)) AS data,
       round(h."valoare neta" + h."valoare tva", 2) AS total,
       round(((h."valoare neta" + h."valoare tva") * CASE WHEN pg_temp.r(413, k) < 0.9 THEN 1
                                                          ELSE 0.3 + 0.6 * pg_temp.r(414, k) END)::numeric, 2) AS suma,
       pg_temp.r(415, k) AS x
FROM capdocint h JOIN furnizori f ON f.furnizor = h.furnizor
CROSS JOIN LATERAL (SELECT hashtext(h.document)::bigint AS k) AS kk
WHERE h.ec IN (59, 61, 82, 84, 85) AND h."data documentului" >= (SELECT y0 FROM v)
UNION ALL
SELECT h.document, h.ec, h."data documentului", h.furnizor, h."tip valuta", h."curs valutar"::numeric, 102,
       h."data documentului" + make_interval(days => pg_temp.ri(412, k, 5, 40)),
       -- an import is owed its net alone: its VAT is paid at the customs or charged in reverse
       round(h."valoare neta", 2), round(h."valoare neta", 2), pg_temp.r(415, k)
FROM capdocinte h CROSS JOIN LATERAL (SELECT hashtext(h.document)::bigint AS k) AS kk
WHERE h.ec IN (63, 87) AND h."data documentului" >= (SELECT y0 FROM v);

DELETE FROM pla WHERE data > (SELECT y1 FROM v) OR x >= 0.88;
-- the invoices of the year before, by the bank on their days (above)
INSERT INTO pla (factura, ecf, dfact, tert, valuta, cursf, ec, data, total, suma, x)
SELECT a.document, a.ec, a.data, a.tert, 'ROL', 1, 102, a.plata, a.net + a.tva, round((a.net + a.tva) * a.partea, 2), 0
FROM ant a WHERE a.parte = 'F';
-- Cash payments within the legal limits (Law 70/2015, art. 3 (1) lit. c)): at most 5,000 lei a day to a supplier
-- and 10,000 lei a day in all; beyond them the payment goes through the bank.
UPDATE pla SET ec = 102
FROM (SELECT factura, sum(suma) OVER (PARTITION BY tert, data::date ORDER BY factura) AS partener,
             sum(suma) OVER (PARTITION BY data::date ORDER BY factura) AS zi
      FROM pla WHERE ec = 101) AS c
WHERE c.factura = pla.factura AND (c.partener > 5000 OR c.zi > 10000);
SELECT pg_temp.la_cursul_zilei('pla');
INSERT INTO capplati (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, explicatie, validat,
                      denumirebanca, valutaini, denumiretert)
SELECT 'PL ' || lpad(p.n::text, 6, '0'), CASE WHEN p.ec = 101 THEN 'DP ' ELSE 'OP ' END || (5000 + p.n), p.data, p.ec,
       p.tert, p.banca, p.suma, p.valcur, p.valuta, p.curs,
       'Plata factura ' || p.factura, CASE WHEN p.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END,
       coalesce(b.descriere, k."denumire casierie"), p.valuta, f."denumire furnizor"
FROM (SELECT *, CASE WHEN ec = 101 THEN '1' WHEN valuta <> 'ROL' THEN '13' ELSE '11' END AS banca,
             row_number() OVER (ORDER BY data, factura) AS n FROM pla) AS p
JOIN furnizori f ON f.furnizor = p.tert
LEFT JOIN banci b ON b."cod banca" = p.banca AND p.ec <> 101
LEFT JOIN casierii k ON k."cod casierie" = p.banca AND p.ec = 101;
INSERT INTO platidefalcate (nrdocumentplata, furnizor, nrdocumentplatit, suma, dataf, ecf, valinif, cursf)
SELECT 'PL ' || lpad(n::text, 6, '0'), tert, factura, valcur,
       dfact, ecf, CASE WHEN valuta = 'ROL' THEN total ELSE round(total / cursf, 2) END, cursf
FROM (SELECT *, row_number() OVER (ORDER BY data, factura) AS n FROM pla) AS p;
ANALYZE capincasari, capplati, incasaridefalcate, platidefalcate;

-- pas: alte incasari si plati
-- Rent, utilities, bank fees and the like, paid or received through the bank or the cash desk.
CREATE TEMP TABLE api ON COMMIT DROP AS
SELECT i, d, t.idop, t.denumireop, t.cont, t.conttva, t.incasare,
       round((CASE t.denumireop WHEN 'Chirie spatiu comercial' THEN 2000 + 4000 * y
                                WHEN 'Energie electrica' THEN 500 + 2500 * y
                                WHEN 'Comisioane bancare' THEN 20 + 180 * y
                                WHEN 'Telefonie si internet' THEN 100 + 400 * y
                                WHEN 'Protocol si reclama' THEN 100 + 1400 * y
                                WHEN 'Asigurari' THEN 300 + 1700 * y
                                WHEN 'Dobanzi incasate' THEN 10 + 290 * y
                                ELSE 1000 + 2000 * y END)::numeric, 2) AS valoare,
       pg_temp.r(424, i) < 0.2 AS numerar, d::date AS zi
FROM (SELECT i, pg_temp.zi(420, i) AS d, pg_temp.r(421, i) AS y,
             1 + floor(pg_temp.r(422, i) * (SELECT count(*) FROM tipuriapi))::int AS op
      FROM generate_series(1, (SELECT nx FROM v)) AS i) AS a
JOIN (SELECT row_number() OVER (ORDER BY idop)::int AS n, * FROM tipuriapi) AS t ON t.n = a.op;

-- A payment in cash only where it keeps the day within the limits (5,000 lei, and 10,000 lei with the day's cash
-- payments of invoices); a receipt in cash only up to 5,000 lei.
UPDATE api SET numerar = false
FROM (SELECT a.i, sum(a.valoare) OVER (PARTITION BY a.zi ORDER BY a.i)
                  + coalesce((SELECT sum(p.valoare) FROM capplati p WHERE p.ec = 101 AND p.datadoc::date = a.zi), 0) AS zi
      FROM api a WHERE a.numerar AND a.incasare = 0) AS c
WHERE c.i = api.i AND (api.valoare > 5000 OR c.zi > 10000);
UPDATE api SET numerar = false WHERE numerar AND valoare > 5000;
INSERT INTO capapi (document, documenttert, datadoc, ec, banca, denumirebanca, idop, contop, conttva, tipvaluta,
                    cursvalutar, valoare, dincaretva, accize, tert, cf, explicatie, validat)
SELECT 'AP ' || lpad(a.i::text, 6, '0'), 'FCT ' || pg_temp.ri(425, a.i, 1000, 99999), a.d,
       CASE WHEN a.incasare = 1 THEN CASE WHEN a.numerar THEN 111 ELSE 112 END
            ELSE CASE WHEN a.numerar THEN 101 ELSE 102 END END,
       CASE WHEN a.numerar THEN '1' ELSE '11' END,
       CASE WHEN a.numerar THEN 'Casa centrala' ELSE 'Banca Comerciala - cont curent lei' END,
       a.idop, a.cont, coalesce(CASE WHEN a.incasare = 1 AND a.conttva <> '' THEN '4427' ELSE a.conttva END, ''),
       'ROL', 1, a.valoare,
       CASE WHEN coalesce(a.conttva, '') <> '' THEN round(a.valoare * 21 / 121, 2) ELSE 0 END, 0,
       p.nume, p.cf, a.denumireop, CASE WHEN a.d < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM (SELECT api.*, 1 + floor(pg_temp.r(426, i) * (SELECT count(*) FROM fur))::int AS pn FROM api) AS a
JOIN (SELECT f.n, d."denumire furnizor" AS nume, d."cod fiscal" AS cf FROM fur f JOIN furnizori d ON d.furnizor = f.furnizor) AS p
  ON p.n = a.pn;

-- The shop's takings are deposited in the lei current account on the bank's next working day (Monday to Friday, not
-- a public holiday): a payment
-- of the shop's cash desk to 581 and a receipt of the bank from 581 (OMFP 1802/2014, account 581 "Viramente
-- interne"), one pair for each day of deposit; what the till takes on the year's last days stays in it.
INSERT INTO tipuriapi (denumireop, cont, conttva, incasare) VALUES ('Depunere numerar la banca', '581', '', 0),
                                                                   ('Numerar depus din casa magazin', '581', '', 1);
CREATE TEMP TABLE depuneri ON COMMIT DROP AS
SELECT z.depus, sum(z.v) AS valoare
FROM (SELECT pg_temp.bancardupa(i.datadoc::date) AS depus,
             i.valoare AS v
      FROM capincasari i WHERE i.ec = 111 AND i.banca = '2') AS z
WHERE z.depus <= (SELECT y1 FROM v)
GROUP BY z.depus;
INSERT INTO capapi (document, documenttert, datadoc, ec, banca, denumirebanca, idop, contop, conttva, tipvaluta,
                    cursvalutar, valoare, dincaretva, accize, tert, cf, explicatie, validat)
SELECT 'DN ' || to_char(d.depus, 'MMDD') || x.s, 'FD ' || to_char(d.depus, 'MMDD'), d.depus, x.ec, x.banca,
       CASE x.banca WHEN '2' THEN (SELECT "denumire casierie" FROM casierii WHERE "cod casierie" = '2')
                    ELSE (SELECT descriere FROM banci WHERE "cod banca" = '11') END,
       t.idop, '581', '', 'ROL', 1, d.valoare, 0, 0, 'SC DEMO COMERT SRL', '', t.denumireop,
       CASE WHEN d.depus < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM depuneri d
CROSS JOIN (VALUES ('P', 101, '2', 'Depunere numerar la banca'), ('I', 112, '11', 'Numerar depus din casa magazin')) AS x (s, ec, banca, op)
JOIN tipuriapi t ON t.denumireop = x.op;

-- >>> Allocations to cost and revenue centres (yC3 headers, yCR rows); rules in docs/rules/production.md,
-- "Cost and revenue centre pairs". The header names the partner by its code (Cod: Furnizori.Furnizor or
-- Magazine.Magazin, as the reports' partner filters compare it) and by its name (Denumire). A row's centre
-- decides its side; an entry (Document, CrtD, Crt) pairs its cost rows with its revenue rows.
-- Two days of the year are left without a usable rate for the allocated documents of those days: the
-- first Sunday of March has no rate row, the first Sunday of April a USD rate of 0 and no EUR rate.
CREATE TEMP TABLE ctr ON COMMIT DROP AS
SELECT ARRAY['ADM-SED', 'ADM-IT', 'DESF-LOG', 'DESF-TRA', 'PROD-BRUT', 'PROD-PAT'] AS cost,
       ARRAY['VMAG-UNI', 'VMAG-MIL', 'VANG-BUC', 'VANG-TAR'] AS venit,
       (make_date(@Y@, 3, 1) + (7 - extract(isodow FROM make_date(@Y@, 3, 1))::int) % 7)::timestamp AS farcurs,
       (make_date(@Y@, 4, 1) + (7 - extract(isodow FROM make_date(@Y@, 4, 1))::int) % 7)::timestamp AS curszero;
DELETE FROM "curs valutar" WHERE data = (SELECT farcurs FROM ctr);
UPDATE "curs valutar" SET usd = 0, eur = NULL WHERE data = (SELECT curszero FROM ctr);
-- An expense paid on each of those two Sundays.
INSERT INTO capapi (document, documenttert, datadoc, ec, banca, denumirebanca, idop, contop, conttva, tipvaluta,
                    cursvalutar, valoare, dincaretva, accize, tert, cf, explicatie, validat)
SELECT 'AP ' || lpad(((SELECT coalesce(max(substr(document COLLATE "C", 4)::int), 0) FROM capapi
                        WHERE document COLLATE "C" ~ '^AP [0-9]{6}$') + n)::text, 6, '0'),
       'FCT ' || (90000 + n), d, 102, '11', 'Banca Comerciala - cont curent lei',
       t.idop, t.cont, '', 'ROL', 1, 150 * n, 0, 0, f."denumire furnizor", f."cod fiscal",
       'Paza și întreținere în weekend', CASE WHEN d < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM (VALUES (1, (SELECT farcurs FROM ctr)), (2, (SELECT curszero FROM ctr))) AS x (n, d)
CROSS JOIN (SELECT idop, cont FROM tipuriapi WHERE denumireop = 'Comisioane bancare') AS t
CROSS JOIN (SELECT * FROM furnizori WHERE furnizor = (SELECT furnizor FROM fur WHERE n = 1)) AS f;

-- Headers: other payments of an expense account, other receipts of a revenue account (the partner's code
-- found by its name and fiscal code), supplier and client invoices, foreign-trade documents.
CREATE TEMP TABLE cdoc ON COMMIT DROP AS
SELECT a.document, a.datadoc AS data, f.furnizor AS cod, a.tert AS denumire, a.ec, a.contop AS cont, 'A'::text AS fam
FROM capapi a
LEFT JOIN LATERAL (SELECT z.furnizor FROM furnizori z WHERE z."denumire furnizor" = a.tert
                   AND z."cod fiscal" IS NOT DISTINCT FROM a.cf ORDER BY z.furnizor LIMIT 1) AS f ON true
WHERE a.contop LIKE '6%' OR a.contop LIKE '7%'
UNION ALL
SELECT h.document, h."data documentului", h.furnizor, h."denumire furnizor", h.ec, NULL, 'C'
FROM capdocint h WHERE h.ec IN (59, 60, 61, 62, 82, 83, 84, 85, 86) AND pg_temp.r(460, hashtext(h.document)) < 0.5
  AND h."data documentului" >= (SELECT y0 FROM v)
UNION ALL
SELECT h.document, h."data documentului", h.client, h."denumire client", h.ec, NULL, 'V'
FROM cap_iesiri h WHERE h.ec IN (9, 10, 11, 12, 72, 73, 74, 75, 76) AND pg_temp.r(461, hashtext(h.document)) < 0.3
  AND h."data documentului" >= (SELECT y0 FROM v)
UNION ALL
SELECT h.document, h."data documentului", h.furnizor, h."denumire furnizor", h.ec, NULL, 'E'
FROM capdocinte h WHERE h.ec IN (13, 63, 77, 78, 79, 87, 88, 89) AND h."data documentului" >= (SELECT y0 FROM v);
INSERT INTO yc3 (document, data, cod, denumire, ec, cont)
SELECT document, data, cod, denumire, ec, cont FROM cdoc;

-- The allocated lines: the value of the line in lei, its item (product, or the operation) and account.
CREATE TEMP TABLE clin ON COMMIT DROP AS
SELECT a.document, 1 AS crtd, a.idop::text AS codd, a.explicatie AS den, a.contop AS cont, a.valoare - a.dincaretva AS val
FROM capapi a JOIN cdoc d ON d.document = a.document AND d.fam = 'A'
UNION ALL
SELECT l.document, l.crt, l."cod produs", l."denumire produs", coalesce(t."cont cheltuiala", t.cont),
       abs(round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2))
FROM "linii docint" l JOIN cdoc d ON d.document = l.document AND d.fam = 'C'
JOIN coduriprodus p ON p."cod produs" = l."cod produs" JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
UNION ALL
SELECT l.document, l.crt, l."cod produs", l."denumire produs", coalesce(t."cont venit", '707'),
       abs(round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2))
FROM linii_iesiri l JOIN cdoc d ON d.document = l.document AND d.fam = 'V'
JOIN coduriprodus p ON p."cod produs" = l."cod produs" JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
UNION ALL
SELECT l.document, l.crt, l."cod produs", l."denumire produs",
       CASE WHEN d.ec IN (13, 77, 78, 79) THEN '707' ELSE coalesce(t."cont cheltuiala", t.cont) END,
       abs(round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2))
FROM "linii docinte" l JOIN cdoc d ON d.document = l.document AND d.fam = 'E'
JOIN coduriprodus p ON p."cod produs" = l."cod produs" JOIN tipuriproduse t ON t."tip produs" = p."tip produs";

-- Most lines go to one pair; one line in twenty is split over three pairs (half, 30% and the rest), and
-- one in twenty goes to one cost centre and two revenue centres (60% and 40% of the revenue).
INSERT INTO ycr (document, crtd, crt, tip, codc, codd, denumired, cont, valoare)
SELECT l.document, l.crtd, x.crt, x.tip,
       CASE WHEN x.tip = 0 THEN pg_temp.pick((SELECT cost FROM ctr), pg_temp.r(462 + x.crt, hashtext(l.document) + l.crtd))
            ELSE pg_temp.pick((SELECT venit FROM ctr), pg_temp.r(466 + x.crt + x.alt, hashtext(l.document) + l.crtd)) END,
       l.codd, l.den, l.cont,
       CASE WHEN x.crt = 3 THEN l.val - round(l.val * 0.5, 2) - round(l.val * 0.3, 2) ELSE round(l.val * x.share, 2) END
FROM (SELECT *, pg_temp.r(470, hashtext(document) + crtd) AS y FROM clin) AS l
CROSS JOIN LATERAL (
  SELECT * FROM (VALUES (1, 0, 0, 1.0), (1, 1, 0, 1.0)) AS o (crt, tip, alt, share) WHERE l.y >= 0.1
  UNION ALL
  SELECT * FROM (VALUES (1, 0, 0, 0.5), (1, 1, 0, 0.5), (2, 0, 0, 0.3), (2, 1, 0, 0.3), (3, 0, 0, 0), (3, 1, 0, 0))
    AS o (crt, tip, alt, share) WHERE l.y < 0.05
  UNION ALL
  SELECT * FROM (VALUES (1, 0, 0, 1.0), (1, 1, 0, 0.6), (1, 1, 1, 0.4)) AS o (crt, tip, alt, share)
  WHERE l.y >= 0.05 AND l.y < 0.1) AS x;
-- <<< Allocations to cost and revenue centres

-- pas: corectii de sold
-- Each correction goes the way its type means: a later discount granted to a client lowers what it owes (201,
-- 709 = 4111) and one received from a supplier what the company owes (202, 401 = 609); late-payment penalties are
-- charged to a client (200, 4111 = 7581) or owed to a supplier (203, 6581 = 401); a compensation clears a client's
-- and a supplier's balance through 473 (201, 202), so it is a pair: the side drawn here and, below, the other
-- side of the same amount on the same day (CMP, by the number of its first side), which leaves 473 nil. Rate
-- differences come only from the settlements of currency invoices ("corectii de curs" below).
INSERT INTO liniicorectii (document, data, "cod tert", denumiretert, observatii, valoare, ec, tipcorectie, validat)
SELECT 'COR ' || lpad(i::text, 5, '0'), d, coalesce(c.magazin, f.furnizor), coalesce(c."denumire magazin", f."denumire furnizor"),
       t.descriere, round((10 + 490 * pg_temp.r(442, i))::numeric, 2), ec, t.idtipcorectie,
       CASE WHEN d < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM (SELECT i, pg_temp.zi(440, i) AS d, k.ec, k.tip,
             1 + floor(pg_temp.r(444, i) * (SELECT nc FROM v))::int AS cn,
             1 + floor(pg_temp.r(445, i) * (SELECT nf FROM v))::int AS fn
      FROM generate_series(1, (SELECT nk FROM v)) AS i
      JOIN (VALUES (1, 201, 'Discount ulterior'), (2, 202, 'Discount ulterior'), (3, 200, 'Penalitati'),
                   (4, 203, 'Penalitati'), (5, 201, 'Compensare'), (6, 202, 'Compensare')) AS k (n, ec, tip)
        ON k.n = pg_temp.ri(441, i, 1, 6)) AS a
JOIN tipcorectie t ON t.descriere = a.tip
LEFT JOIN (SELECT row_number() OVER (ORDER BY magazin)::int AS n, * FROM magazine) AS c ON a.ec IN (200, 201) AND c.n = a.cn
LEFT JOIN (SELECT row_number() OVER (ORDER BY furnizor)::int AS n, * FROM furnizori) AS f ON a.ec IN (202, 203) AND f.n = a.fn;
INSERT INTO liniicorectii (document, data, "cod tert", denumiretert, observatii, valoare, ec, tipcorectie, validat)
SELECT 'CMP' || substr(k.document, 4), k.data, coalesce(c.magazin, f.furnizor), coalesce(c."denumire magazin", f."denumire furnizor"),
       k.observatii, k.valoare, CASE k.ec WHEN 201 THEN 202 ELSE 201 END, k.tipcorectie, k.validat
FROM liniicorectii k JOIN tipcorectie t ON t.idtipcorectie = k.tipcorectie AND t.descriere = 'Compensare'
LEFT JOIN (SELECT row_number() OVER (ORDER BY magazin)::int AS n, * FROM magazine) AS c
       ON k.ec = 202 AND c.n = 1 + floor(pg_temp.r(444, substr(k.document, 5)::int) * (SELECT nc FROM v))::int
LEFT JOIN (SELECT row_number() OVER (ORDER BY furnizor)::int AS n, * FROM furnizori) AS f
       ON k.ec = 201 AND f.n = 1 + floor(pg_temp.r(445, substr(k.document, 5)::int) * (SELECT nf FROM v))::int
WHERE k.document LIKE 'COR %' ORDER BY k.document;

-- pas: corectii de curs
-- The rate difference of a receipt or payment in a currency: the lei it was worth on its day less the invoice's
-- lei, a balance correction of the partner ("Diferente de curs"), so that the partner's balance in lei and its
-- ledger account both come back to the invoice's remainder: a client's gain raises its balance (200, booked
-- 4111 = 765), its loss lowers it (201, 665 = 4111); a supplier paid with more lei has a higher debt (203,
-- 665 = 401), with fewer a lower one (202, 401 = 765).
INSERT INTO liniicorectii (document, data, "cod tert", denumiretert, observatii, valoare, ec, tipcorectie, validat)
SELECT 'DCV ' || lpad(row_number() OVER (ORDER BY d.data, d.doc)::text, 5, '0'), d.data, d.tert, d.nume,
       'Diferente de curs ' || d.doc, abs(d.dif), d.ec, t.idtipcorectie, CASE WHEN d.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM (SELECT i.data, 'IN ' || lpad(i.n::text, 6, '0') AS doc, i.tert, m."denumire magazin" AS nume, i.suma - i.total AS dif,
             CASE WHEN i.suma > i.total THEN 200 ELSE 201 END AS ec
      FROM (SELECT *, row_number() OVER (ORDER BY data, factura) AS n FROM inc) AS i JOIN magazine m ON m.magazin = i.tert
      WHERE (i.valuta <> 'ROL' OR i.alocval IS NOT NULL) AND i.suma <> i.total
      UNION ALL
      SELECT p.data, 'PL ' || lpad(p.n::text, 6, '0'), p.tert, f."denumire furnizor", p.suma - p.total,
             CASE WHEN p.suma > p.total THEN 203 ELSE 202 END
      FROM (SELECT *, row_number() OVER (ORDER BY data, factura) AS n FROM pla) AS p JOIN furnizori f ON f.furnizor = p.tert
      WHERE p.valuta <> 'ROL' AND p.suma <> p.total) AS d
JOIN tipcorectie t ON t.descriere = 'Diferente de curs';
-- Each rate difference correction names the receipt or payment whose difference it books (RelatedF), so the
-- open items take it as that difference booked, never as a document still open.
INSERT INTO relatedf (doct, docp)
SELECT k.document, substr(k.observatii, length('Diferente de curs ') + 1)
FROM liniicorectii k WHERE k.document LIKE 'DCV %' ORDER BY k.document;

-- pas: esalonarea avansurilor
-- Advance invoices are spread over 2 to 12 months.
UPDATE cap_iesiri h SET nrex = a.nrex FROM avd a WHERE a.document = h.document AND h.ec = 75;
UPDATE capdocint SET nrex = pg_temp.ri(451, hashtext(document), 2, 12) WHERE ec = 85;
