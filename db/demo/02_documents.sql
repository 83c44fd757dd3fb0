-- Demo company generator, part 2: sales, purchases, foreign-currency documents and orders.

-- pas: documente de vanzare
-- The product statistics are made once, from every movement, at the end of the stock steps (RefaStatisticaProduse),
-- not after each insert of a document.
SET LOCAL catastif.statistici = 'amanate';
-- The partner statistics likewise, once, after the accounting (RefaStatisticaTerti).
SET LOCAL catastif.statisticiterti = 'amanate';
-- The header totals of the documents of a table of lines (document, q, pret, discount, tva, acc: price in lei
-- before the discount, discount and VAT in percent, excise per piece): each line's net and excise to the ban,
-- the VAT of each rate rounded once, as the invoice states it.
CREATE OR REPLACE FUNCTION pg_temp.totaluri(linii regclass)
RETURNS TABLE (document text, net numeric, tva numeric, acc numeric) LANGUAGE plpgsql AS $f$
BEGIN
  RETURN QUERY EXECUTE format(
    'SELECT document::text, sum(net), sum(tva), sum(acc)
     FROM (SELECT document, sum(round(pret * (1 - discount / 100) * q, 2)) AS net,
                  round(sum(pret * (1 - discount / 100) * tva / 100 * q), 2) AS tva,
                  sum(round(acc * q, 2)) AS acc
           FROM %s GROUP BY document, tva) AS r GROUP BY document', linii);
END $f$;

-- The invoices of delivery notes: `note` (factura, document, semn, data) names each invoice's notes, a return's
-- sign -1; their totals are the notes' own (headers in `capete`), so that an invoice moves off 418 (408) and 4428
-- exactly what its notes put there, a return (semn -1) where the returns outweigh the notes.
CREATE OR REPLACE FUNCTION pg_temp.totaluriavize(note regclass, capete regclass)
RETURNS TABLE (factura text, net numeric, tva numeric, acc numeric, semn int) LANGUAGE plpgsql AS $f$
BEGIN
  RETURN QUERY EXECUTE format(
    'SELECT n.factura::text, sum(n.semn * h."valoare neta"), sum(n.semn * h."valoare tva"), sum(n.semn * h.accize),
            CASE WHEN sum(n.semn * (h."valoare neta" + h."valoare tva")) < 0 THEN -1 ELSE 1 END
     FROM %s n JOIN %s h ON h.document = n.document GROUP BY n.factura', note, capete);
END $f$;
-- Their lines: the lines of their notes (`linii`, as drawn), a return's taken back, each with its share of the
-- invoice's VAT at its rate.
CREATE OR REPLACE FUNCTION pg_temp.liniiavize(note regclass, totaluri regclass, linii regclass)
RETURNS TABLE (document text, crt int, cod text, denumire text, q numeric, pret numeric, discount numeric, tva numeric,
               acc numeric, tvalinie numeric) LANGUAGE plpgsql AS $f$
BEGIN
  RETURN QUERY EXECUTE format(
    'SELECT factura, crt, cod, denumire, q, pret, discount, tva, acc, round(sum(v) OVER w, 2) - round(sum(v) OVER w - v, 2)
     FROM (SELECT n.factura::text, row_number() OVER (PARTITION BY n.factura ORDER BY n.data, n.document, l.crt)::int AS crt,
                  l.cod::text, l.denumire::text, (n.semn * t.semn * l.q)::numeric AS q, l.pret::numeric, l.discount::numeric,
                  l.tva::numeric, l.acc::numeric,
                  l.pret * (1 - l.discount / 100.0) * l.tva / 100.0 * n.semn * t.semn * l.q AS v
           FROM %s n JOIN %s t ON t.factura = n.factura JOIN %s l ON l.document = n.document) AS x
     WINDOW w AS (PARTITION BY factura, tva ORDER BY crt)', note, totaluri, linii);
END $f$;

-- Products that the company sells and buys, numbered so that a draw picks one.
CREATE TEMP TABLE vp ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY cod)::int AS n, cod, denumire, pret_v, pret_ach, acc, tva, um, grupa, fel
FROM prod WHERE tip IN ('MARFA', 'PRODUSE FINITE', 'CONSIGNATIE', 'SERVICII', 'TRANSPORT')
  AND cod IN (SELECT "cod produs" FROM coduriprodus WHERE inactiv = 0);
-- ns numbers the services and other expenses apart: an advance purchase invoice (85) buys only those ahead. nr
-- numbers all but the materials stocked without a receipt note (Fel 1, the packaging): only the invoices and
-- delivery notes whose lines enter the depot by themselves (55, 57, 59, 80, 84) buy those, the others' goods come
-- through a receipt note, which a purchase of packaging has not.
CREATE TEMP TABLE ap ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY cod)::int AS n, cod, denumire, pret_v, pret_ach, acc, tva, um, grupa, fel,
       CASE WHEN fel IN (5, 6) THEN row_number() OVER (PARTITION BY fel IN (5, 6) ORDER BY cod) END::int AS ns,
       CASE WHEN fel <> 1 THEN row_number() OVER (PARTITION BY fel <> 1 ORDER BY cod) END::int AS nr
FROM prod WHERE tip IN ('MARFA', 'MATERII PRIME', 'AMBALAJE', 'CONSUMABILE', 'SERVICII', 'TRANSPORT', 'CHELTUIELI')
  AND cod IN (SELECT "cod produs" FROM coduriprodus WHERE inactiv = 0);
CREATE TEMP TABLE cli ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY magazin)::int AS n, magazin, "denumire magazin" AS nume, "categorie client" AS cat,
       agent, discount, "termen de plata" AS termen, "aut alcool" AS alcool
FROM magazine WHERE "categorie client" <> 'EXTERNI' AND inactiv = 0;
CREATE TEMP TABLE cle ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY magazin)::int AS n, magazin, "denumire magazin" AS nume, agent, "termen de plata" AS termen
FROM magazine WHERE "categorie client" = 'EXTERNI';
CREATE TEMP TABLE fur ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY furnizor)::int AS n, furnizor, "denumire furnizor" AS nume, "termen de plata" AS termen,
       "categorie furnizor" AS cat
FROM furnizori WHERE "categorie furnizor" <> 'EXTERNI' AND inactiv = 0;
CREATE TEMP TABLE fue ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY furnizor)::int AS n, furnizor, "denumire furnizor" AS nume, "termen de plata" AS termen
FROM furnizori WHERE "categorie furnizor" = 'EXTERNI';

-- Advance invoices (75, series DMF): the draws, numbered with the sales documents below.
CREATE TEMP TABLE avs ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY cod)::int AS n, cod, denumire, pret_v, tva FROM vp WHERE fel = 5 AND um = 'luna';
CREATE TEMP TABLE avc ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY magazin)::int AS n, magazin, nume, agent, termen FROM cli WHERE cat = 'INTERNI';
CREATE TEMP TABLE avd ON COMMIT DROP AS
SELECT a.i, c.magazin, c.nume, c.agent, c.termen, s.cod, s.denumire, s.tva,
       round(s.pret_v * pg_temp.ri(272, a.i, 3, 12), 2) AS pret, x.semn,
       CASE WHEN x.semn = 1 THEN a.data ELSE pg_temp.bday(least(a.data::date + 10, (SELECT y1 FROM v))) END AS data
FROM (SELECT i, pg_temp.zi(270, i) AS data, 1 + floor(pg_temp.r(271, i) * (SELECT count(*) FROM avc))::int AS cn,
             1 + floor(pg_temp.r(274, i) * (SELECT count(*) FROM avs))::int AS pn
      FROM generate_series(1, greatest(3, round(8 * @K@))::int) AS i) AS a
JOIN avc c ON c.n = a.cn JOIN avs s ON s.n = a.pn
CROSS JOIN LATERAL (SELECT 1 AS semn UNION ALL SELECT -1 WHERE a.i = 1) AS x;

-- Sales documents: invoices (9, 72, 74), delivery notes (5), custody moves (70) and returns (6, 10, 73),
-- numbered in date order within their series together with the advance invoices (Fiscal Code, art. 319 (20):
-- invoices numbered in one continuous sequence within a series). An invoice is one with VAT on collection (74) on
-- the days the company applies the system (SocietateLaIncasare: its clients here are all in Romania, art. 282 (3)-
-- (6)), as the server stores a 9 of those days, and an ordinary one (9) on the others, as it stores a 74 of them;
-- the series follows the kind drawn.
CREATE TEMP TABLE sd0 ON COMMIT DROP AS
SELECT c.*
FROM (SELECT i, CASE WHEN k.ec IN (9, 74) THEN CASE WHEN SocietateLaIncasare(data::date) THEN 74 ELSE 9 END ELSE k.ec END AS ec,
             data, c.magazin, c.nume, c.agent, c.termen, dep,
             CASE WHEN k.ec IN (5, 6, 70) THEN 'DMA'
                  WHEN dep = 2 AND k.ec = 9 AND pg_temp.r(205, i) < 0.6 THEN 'DMC'
                  WHEN c.alcool IS NOT NULL AND pg_temp.r(205, i) < 0.5 THEN 'DMT'
                  ELSE 'DMF' END AS serie,
             pg_temp.ri(206, i, 1, 9) AS nl
      FROM (SELECT i,
                   CASE WHEN x < 0.58 THEN 9 WHEN x < 0.76 THEN 5 WHEN x < 0.82 THEN 74 WHEN x < 0.87 THEN 72
                        WHEN x < 0.89 THEN 70 WHEN x < 0.94 THEN 10 WHEN x < 0.97 THEN 6 ELSE 73 END AS ec,
                   pg_temp.zi(201, i) AS data,
                   1 + floor(pg_temp.r(202, i) ^ 1.6 * (SELECT count(*) FROM cli))::int AS cn,
                   CASE WHEN pg_temp.r(203, i) < 0.55 THEN 1 WHEN pg_temp.r(203, i) < 0.8 THEN 2 ELSE 3 END AS dep
            FROM (SELECT i, pg_temp.r(200, i) AS x FROM generate_series(1, (SELECT ns FROM v)) AS i) AS a) AS b
      JOIN cli c ON c.n = b.cn
      -- a client of the category AVIZE receives delivery notes only, invoiced by the month (below)
      CROSS JOIN LATERAL (SELECT CASE WHEN c.cat <> 'AVIZE' THEN b.ec WHEN b.ec IN (6, 10, 73) THEN 6 ELSE 5 END AS ec) AS k) AS c;
-- Invoices of delivery notes (11): each client's notes of a month, with their returns (6), invoiced together by the
-- 15th of the next month (Fiscal Code, art. 319), on the invoices' series; December's are invoiced in January, after
-- the demo's year (their 418 stands at 31 December). A month whose returns outweigh its notes is a return (12).
CREATE TEMP TABLE fav ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY magazin, m)::int AS i, magazin, nume, agent, termen, m,
       pg_temp.bday(make_date(@Y@, m + 1, 1) + pg_temp.ri(276, hashtext(magazin)::bigint * 16 + m, 1, 14)) AS data
FROM (SELECT magazin, max(nume) AS nume, max(agent) AS agent, max(termen) AS termen, extract(month FROM data)::int AS m
      FROM sd0 WHERE ec IN (5, 6) GROUP BY magazin, extract(month FROM data)) AS x
WHERE m < 12;
-- Above scale 1 the company also supplies services abroad: each month an ordinary invoice (9, series DMF, no VAT:
-- a service to a taxable person established abroad is supplied where that client is, Fiscal Code art. 278 (2)) of
-- a service (a product of fel 5, booked on 704) to a client of another member state, one of the Austrian clients
-- drawn by the seed (rd. 3 and 3.1 of the return), and one to a client outside the Union, a Swiss company the demo
-- holds only above scale 1 (rd. 3). The row follows the client's record and the line's product, as for an invoice
-- typed in the window (LivrareInStrainatate); numbered in date order with the series' other documents.
INSERT INTO magazine (magazin, "denumire magazin", "tip client", "categorie client", "cod fiscal", "din data", "persoana contact",
                      telefon, oras, judet, tara, "adresa facturare", credit, "termen de plata", denumirebanca, "cont bancar", agent)
SELECT 'C' || lpad(((SELECT nc FROM v) + 1)::text, 5, '0'), 'HELVETIA LOGISTIK AG', 'EXPORT', 'EXTERNI', 'CHE-116.281.710',
       make_date(@Y@ - 4, 3, 1), 'Keller Urs', '0041445550101', 'Zurich', 'Strainatate', 'Elvetia', 'Bahnhofstrasse 21',
       50000, 30, 'Banca Comerciala', 'CH9300762011623852957', 1
WHERE @K@ > 1;
-- And goods sold abroad on the same ordinary invoice, without VAT (fel 'G'): each month a few pieces of traded goods
-- (fel 0, no excise) to an Austrian client drawn by the seed, an intra-Community supply (Fiscal Code art. 294 (2) a),
-- rd. 1), and to a client outside the Union, an export (art. 294 (1) a), rd. 14); the export register lists them
-- beside the export invoices. Each kind draws from its own streams.
CREATE TEMP TABLE sx ON COMMIT DROP AS
SELECT a.fel, i, m, c.magazin, c.nume, c.agent, c.termen, s.cod, s.denumire, s.pret_v,
       pg_temp.bdayluna(m, pg_temp.ri(a.k + 1, i, 1, 28)) AS data, pg_temp.ri(a.k + 2, i, 1, 3) AS q
FROM (SELECT (m - 1) * 2 + ue AS i, m, ue, f.fel, f.k FROM generate_series(1, 12) AS m CROSS JOIN generate_series(1, 2) AS ue
      CROSS JOIN (VALUES ('X', 720), ('G', 725)) AS f (fel, k) WHERE @K@ > 1) AS a
JOIN LATERAL (SELECT magazin, "denumire magazin" AS nume, agent, "termen de plata" AS termen FROM magazine
              WHERE "categorie client" = 'EXTERNI' AND inactiv = 0
                AND (ClasaLivrare(magazin) = 'intracomunitara') = (a.ue = 1)
              ORDER BY pg_temp.r(a.k, hashtext(magazin)::bigint * 16 + a.i), magazin LIMIT 1) AS c ON true
JOIN LATERAL (SELECT cod, denumire, pret_v FROM vp
              WHERE CASE a.fel WHEN 'X' THEN fel = 5 AND um = 'luna' ELSE fel = 0 AND coalesce(acc, 0) = 0 END
              ORDER BY pg_temp.r(a.k + 3, hashtext(cod)::bigint * 32 + a.i), cod LIMIT 1) AS s ON true;
CREATE TEMP TABLE nrdoc ON COMMIT DROP AS
SELECT fel, i, semn, serie || ' ' || row_number() OVER (PARTITION BY serie ORDER BY data, fel DESC, i, semn DESC) AS document
FROM (SELECT 'S' AS fel, i, 1 AS semn, serie, data FROM sd0 UNION ALL SELECT 'A', i, semn, 'DMF', data FROM avd
      UNION ALL SELECT 'F', i, 1, 'DMF', data FROM fav UNION ALL SELECT fel, i, 1, 'DMF', data FROM sx) AS x;
CREATE TEMP TABLE sd ON COMMIT DROP AS
SELECT s.*, n.document FROM sd0 s JOIN nrdoc n ON n.fel = 'S' AND n.i = s.i;
ALTER TABLE avd ADD COLUMN document text, ADD COLUMN nrex int;
UPDATE avd SET document = n.document FROM nrdoc n WHERE n.fel = 'A' AND n.i = avd.i AND n.semn = avd.semn;
-- the months each is spread over (2 to 12), drawn by its rank among the advance invoices after the series' others
-- (the key hashed as the documents' numbers are, in their collation)
UPDATE avd SET nrex = pg_temp.ri(450, hashtext(('DMF ' || ((SELECT count(*) FROM sd0 WHERE serie = 'DMF') + o.k)) COLLATE compat.ro_ci), 2, 12)
FROM (SELECT i, semn, row_number() OVER (ORDER BY data, i, semn DESC) AS k FROM avd) AS o
WHERE o.i = avd.i AND o.semn = avd.semn;
ANALYZE sd;

-- Lines: unit price in lei before discount, discount and VAT in percent, excise per piece.
CREATE TEMP TABLE sl ON COMMIT DROP AS
SELECT sd.document, l.crt, p.cod, p.denumire,
       CASE WHEN sd.ec IN (6, 10, 73) THEN pg_temp.ri(212, k, 1, 5)
            WHEN p.um = 'kg' THEN pg_temp.ri(212, k, 25, 600)
            WHEN p.um = 'km' THEN pg_temp.ri(212, k, 20, 400)
            WHEN p.um = 'luna' THEN 1
            ELSE pg_temp.ri(212, k, 5, 240) END::numeric AS q,
       round((p.pret_v * (0.97 + 0.06 * pg_temp.r(213, k)))::numeric, 2) AS pret,
       CASE WHEN pg_temp.r(214, k) < 0.12 THEN 5 WHEN pg_temp.r(214, k) < 0.16 THEN 10 ELSE 0 END::numeric AS discount,
       p.tva::numeric AS tva, p.acc
FROM sd
CROSS JOIN LATERAL (SELECT crt, sd.i * 16 + crt AS k FROM generate_series(1, sd.nl) AS crt) AS l
CROSS JOIN LATERAL (SELECT 1 + floor(pg_temp.r(211, l.k) * (SELECT count(*) FROM vp))::int AS pn) AS x
JOIN vp p ON p.n = x.pn;
ANALYZE sl;

-- A return takes back goods of the invoice it names (Fiscal Code art. 287 b) and art. 330 (1): the correcting
-- invoice refers to the invoice it corrects): the client's latest invoice (9, 72, 74; not of a cash-desk series,
-- paid on the spot) of its day or before, a storno of a delivery note (6) the latest delivery note (5). It takes
-- some of that invoice's lines (as many as it drew), each at the line's price, discount, VAT rate and excise, and
-- of each at most what the invoice sold less what the returns before it took back (in the order of their dates
-- and numbers). A return that finds no invoice (below), or none with anything left, is a sale of its kind instead
-- (6 a delivery note, 10 an invoice, 73 a 72), drawn as it was: every return names the invoice it corrects.
CREATE INDEX ON sd (magazin, data);
CREATE INDEX ON sd (serie, data);
CREATE INDEX ON sl (document);
ANALYZE sd, sl;
CREATE TEMP TABLE retf ON COMMIT DROP AS
SELECT r.document, r.i, r.data, r.nl, coalesce(f.document, g.document) AS factura
FROM sd r
LEFT JOIN LATERAL (SELECT f.document FROM sd f JOIN seriidocumente s ON s.serie = f.serie
                   WHERE f.magazin = r.magazin AND f.data <= r.data AND s.casierie = '0'
                     AND CASE WHEN r.ec = 6 THEN f.ec = 5 ELSE f.ec IN (9, 72, 74) END
                   ORDER BY f.data DESC, f.document DESC LIMIT 1) AS f ON true
-- a client's return with no invoice of the client before it is another client's, of the latest invoice of its
-- series before it (the series of the alcohol clients keeps to them); a storno of a delivery note stays its client's
LEFT JOIN LATERAL (SELECT f.document FROM sd f
                   WHERE r.ec <> 6 AND f.serie = r.serie AND f.data <= r.data AND f.ec IN (9, 72, 74)
                   ORDER BY f.data DESC, f.document DESC LIMIT 1) AS g ON f.document IS NULL
WHERE r.ec IN (6, 10, 73) AND coalesce(f.document, g.document) IS NOT NULL;
CREATE TEMP TABLE retl ON COMMIT DROP AS
SELECT document, factura, crt, cod, denumire, pret, discount, tva, acc,
       least(sold, luat) - least(sold, luat - cerut) AS q
FROM (SELECT r.document, r.factura, l.crt, l.cod, l.denumire, l.pret, l.discount, l.tva, l.acc, l.q AS sold, x.cerut,
             sum(x.cerut) OVER (PARTITION BY r.factura, l.crt ORDER BY r.data, r.document) AS luat
      FROM retf r JOIN sl l ON l.document = r.factura
      CROSS JOIN LATERAL (SELECT row_number() OVER (ORDER BY pg_temp.r(280, r.i * 16 + c.crt), c.crt) AS k, c.crt
                          FROM sl c WHERE c.document = r.factura) AS o
      CROSS JOIN LATERAL (SELECT pg_temp.ri(281, r.i * 16 + o.k, 1, 5)::numeric AS cerut) AS x
      WHERE o.crt = l.crt AND o.k <= r.nl) AS a;
DELETE FROM retl WHERE q <= 0;
DELETE FROM retf WHERE NOT EXISTS (SELECT 1 FROM retl l WHERE l.document = retf.document);
UPDATE sd SET ec = CASE ec WHEN 6 THEN 5 WHEN 10 THEN 9 ELSE 72 END
WHERE ec IN (6, 10, 73) AND document NOT IN (SELECT document FROM retf);
UPDATE sd SET magazin = f.magazin, nume = f.nume, agent = f.agent, termen = f.termen
FROM retf r JOIN sd f ON f.document = r.factura WHERE r.document = sd.document AND sd.magazin <> f.magazin;
DELETE FROM sl WHERE document IN (SELECT document FROM retf);
INSERT INTO sl (document, crt, cod, denumire, q, pret, discount, tva, acc)
SELECT document, row_number() OVER (PARTITION BY document ORDER BY crt)::int, cod, denumire, q, pret, discount, tva, acc
FROM retl;
ANALYZE sd, sl;

-- Each line with its share of its document's VAT at its rate, as the server makes it on a save (written here,
-- the server's own pass finds nothing to change).
INSERT INTO linii_iesiri (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, accize, "tva linie")
SELECT document, crt, cod, denumire, q, pret, discount, tva, acc, round(sum(v) OVER w, 2) - round(sum(v) OVER w - v, 2)
FROM (SELECT *, pret * (1 - discount / 100.0) * tva / 100.0 * q AS v FROM sl) AS x
WINDOW w AS (PARTITION BY document, tva ORDER BY crt);

-- Headers, with their totals from the lines (pg_temp.totaluri).
INSERT INTO cap_iesiri (document, ec, "data documentului", "data platii", client, "denumire client", depozit, depcust,
                        agent, "denumire agent", idserie, "valoare neta", "valoare tva", accize, datefactura, validat)
SELECT sd.document, sd.ec, sd.data, sd.data + make_interval(days => coalesce(sd.termen, 0)), sd.magazin, sd.nume, sd.dep,
       CASE WHEN sd.ec = 70 THEN 5 END, sd.agent, a."denumire agent", s.idserie, t.net, t.tva, t.acc,
       pg_temp.pick(ARRAY['Popescu Ion', 'Stan Vasile', 'Ene Marian'], pg_temp.r(207, sd.i)) || ':RT:' ||
       pg_temp.ri(208, sd.i, 100000, 999999) || ':SPCEP:Auto:B-' || pg_temp.ri(209, sd.i, 10, 99) || '-DMC',
       CASE WHEN sd.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM sd JOIN seriidocumente s ON s.serie = sd.serie LEFT JOIN agenti a ON a.agent = sd.agent
JOIN pg_temp.totaluri('sl') AS t ON t.document = sd.document;

-- free-text lines after the goods of a few documents
INSERT INTO linii_text (document, crt, text)
SELECT document, nl + 1, pg_temp.pick(ARRAY['Marfa livrata conform comenzii', 'Termen de garantie 12 luni',
                                             'Se va achita prin ordin de plata'], pg_temp.r(215, i))
FROM sd WHERE pg_temp.r(216, i) < 0.05;

-- The invoices of delivery notes (pg_temp.totaluriavize, pg_temp.liniiavize), each naming its notes (RelatedF). Its
-- VAT is its own, that of its lines at each rate rounded once, as it is printed; the bani by which it differs from
-- the sum of its notes' VAT (each note rounded on its own) go to the client ("Notes made from the documents").
ALTER TABLE fav ADD COLUMN document text;
UPDATE fav SET document = n.document FROM nrdoc n WHERE n.fel = 'F' AND n.i = fav.i;
CREATE TEMP TABLE favn ON COMMIT DROP AS
SELECT f.document AS factura, s.document, CASE WHEN s.ec = 6 THEN -1 ELSE 1 END AS semn, s.data
FROM fav f JOIN sd s ON s.magazin = f.magazin AND s.ec IN (5, 6) AND extract(month FROM s.data) = f.m;
CREATE TEMP TABLE favt ON COMMIT DROP AS SELECT * FROM pg_temp.totaluriavize('favn', 'cap_iesiri');
INSERT INTO linii_iesiri (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, accize, "tva linie")
SELECT * FROM pg_temp.liniiavize('favn', 'favt', 'sl');
INSERT INTO cap_iesiri (document, ec, "data documentului", "data platii", client, "denumire client", depozit, agent,
                        "denumire agent", idserie, "valoare neta", "valoare tva", accize, validat)
SELECT f.document, CASE WHEN t.semn = 1 THEN 11 ELSE 12 END, f.data, f.data + make_interval(days => coalesce(f.termen, 0)),
       f.magazin, f.nume, 1, f.agent, a."denumire agent", (SELECT idserie FROM seriidocumente WHERE serie = 'DMF'),
       t.semn * t.net, (SELECT sum(l."tva linie") FROM linii_iesiri l WHERE l.document = f.document), t.semn * t.acc,
       CASE WHEN f.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM fav f JOIN favt t ON t.factura = f.document LEFT JOIN agenti a ON a.agent = f.agent;
INSERT INTO relatedf (doct, docp) SELECT factura, document FROM favn ORDER BY factura, data, document;
ANALYZE cap_iesiri, linii_iesiri;

-- pas: facturi de avans
-- Advance invoices (75): services billed ahead for several months, their revenue deferred on 472 and spread over
-- NrEx months; the first one is cancelled ten days later by its storno (a 75 of the negative quantity), which
-- names it (RelatedF). Drawn and numbered with the other documents of the series, in date order (above).
INSERT INTO linii_iesiri (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, accize)
SELECT document, 1, cod, denumire, semn, pret, 0, tva, 0 FROM avd;
INSERT INTO cap_iesiri (document, ec, "data documentului", "data platii", client, "denumire client", depozit, agent,
                        "denumire agent", idserie, "valoare neta", "valoare tva", accize, validat)
SELECT d.document, 75, d.data, d.data + make_interval(days => coalesce(d.termen, 0)), d.magazin, d.nume, 1, d.agent,
       a."denumire agent", (SELECT idserie FROM seriidocumente WHERE serie = 'DMF'), d.semn * d.pret,
       d.semn * round(d.pret * d.tva / 100, 2), 0, CASE WHEN d.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM avd d LEFT JOIN agenti a ON a.agent = d.agent;
INSERT INTO relatedf (doct, docp) SELECT s.document, d.document FROM avd s JOIN avd d ON d.i = s.i AND d.semn = 1 WHERE s.semn = -1;

-- The invoices of services and of goods to the clients abroad (above scale 1, drawn with the series' numbers): one
-- line at 0 %, a service at two to four times its price, goods at theirs.
ALTER TABLE sx ADD COLUMN document text, ADD COLUMN pret numeric;
UPDATE sx SET document = n.document,
              pret = CASE sx.fel WHEN 'X' THEN round((sx.pret_v * (2 + 2 * pg_temp.r(724, sx.i)))::numeric, 2) ELSE sx.pret_v END
FROM nrdoc n WHERE n.fel = sx.fel AND n.i = sx.i;
INSERT INTO linii_iesiri (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, accize, "tva linie")
SELECT document, 1, cod, denumire, q, pret, 0, 0, 0, 0 FROM sx;
INSERT INTO cap_iesiri (document, ec, "data documentului", "data platii", client, "denumire client", depozit, agent,
                        "denumire agent", idserie, "valoare neta", "valoare tva", accize, validat)
SELECT x.document, 9, x.data, x.data + make_interval(days => coalesce(x.termen, 0)), x.magazin, x.nume, 1, x.agent,
       a."denumire agent", (SELECT idserie FROM seriidocumente WHERE serie = 'DMF'), round(x.q * x.pret, 2), 0, 0,
       CASE WHEN x.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM sx x LEFT JOIN agenti a ON a.agent = x.agent;
ANALYZE cap_iesiri, linii_iesiri;

-- pas: documente de achizitie
-- A supplier of the category NESOSITE delivers with delivery notes only, invoiced by the month (below).
CREATE TEMP TABLE pd ON COMMIT DROP AS
SELECT i, CASE WHEN f.cat <> 'NESOSITE' THEN ec WHEN ec IN (56, 60, 83) THEN 56 ELSE 55 END AS ec, data, f.furnizor, f.nume, f.termen,
       CASE WHEN pg_temp.r(222, i) < 0.7 THEN 1 ELSE 4 END AS dep,
       -- a delivery note comes with its goods: only an invoice may wait for them ('N'), one of the last three weeks
       -- of the year whose goods come in January (the goods in transit at 31 December)
       CASE WHEN pg_temp.r(223, i) < 0.03 AND f.cat <> 'NESOSITE' AND ec IN (59, 61, 82, 84) AND data >= make_date(@Y@, 12, 10) THEN 'N'
            WHEN pg_temp.r(223, i) < 0.10 THEN 'R' ELSE 'D' END AS transferat,
       'A' || lpad(i::text, 7, '0') AS document,
       pg_temp.ri(224, i, 1, 8) AS nl
FROM (SELECT i,
             CASE WHEN x < 0.62 THEN 59 WHEN x < 0.74 THEN 55 WHEN x < 0.79 THEN 84 WHEN x < 0.84 THEN 82
                  WHEN x < 0.87 THEN 85 WHEN x < 0.90 THEN 59 WHEN x < 0.95 THEN 60 WHEN x < 0.97 THEN 56 ELSE 83 END AS ec,
             pg_temp.zi(221, i) AS data,
             1 + floor(pg_temp.r(225, i) ^ 1.3 * (SELECT count(*) FROM fur))::int AS fn
      FROM (SELECT i, pg_temp.r(220, i) AS x FROM generate_series(1, (SELECT na FROM v)) AS i) AS a) AS b
JOIN fur f ON f.n = b.fn;

CREATE TEMP TABLE pl ON COMMIT DROP AS
SELECT pd.document, l.crt, p.cod, p.denumire,
       CASE WHEN pd.ec IN (56, 60, 83) THEN pg_temp.ri(227, k, 1, 10)
            WHEN p.um IN ('luna', 'km') THEN pg_temp.ri(227, k, 1, 3)
            WHEN p.fel = 0 THEN pg_temp.ri(227, k, 50, 1200)
            ELSE pg_temp.ri(227, k, 10, 240) END::numeric AS q,
       round((p.pret_ach * (0.97 + 0.06 * pg_temp.r(228, k)))::numeric, 2) AS pret,
       CASE WHEN pg_temp.r(229, k) < 0.1 THEN 3 ELSE 0 END::numeric AS discount,
       p.tva::numeric AS tva, p.acc
FROM pd
CROSS JOIN LATERAL (SELECT crt, pd.i * 16 + crt AS k FROM generate_series(1, pd.nl) AS crt) AS l
CROSS JOIN LATERAL (SELECT 1 + floor(pg_temp.r(226, l.k) * CASE WHEN pd.ec = 85 THEN (SELECT count(ns) FROM ap)
                                                                    WHEN pd.ec IN (61, 82) THEN (SELECT count(nr) FROM ap)
                                                                    ELSE (SELECT count(*) FROM ap) END)::int AS pn) AS x
JOIN ap p ON x.pn = CASE WHEN pd.ec = 85 THEN p.ns WHEN pd.ec IN (61, 82) THEN p.nr ELSE p.n END;
ANALYZE pl;

-- Each line with its share of its document's VAT at its rate, as the server makes it on a save (written here,
-- the server's own pass finds nothing to change).
INSERT INTO "linii docint" (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, accize, "tva linie")
SELECT document, crt, cod, denumire, q, pret, discount, tva, acc, round(sum(v) OVER w, 2) - round(sum(v) OVER w - v, 2)
FROM (SELECT *, pret * (1 - discount / 100.0) * tva / 100.0 * q AS v FROM pl) AS x
WINDOW w AS (PARTITION BY document, tva ORDER BY crt);

INSERT INTO capdocint (document, ec, "data documentului", "data platii", furnizor, "denumire furnizor", depozit,
                       transferat, "valoare neta", "valoare tva", accize, validat)
SELECT pd.document, pd.ec, pd.data, pd.data + make_interval(days => coalesce(pd.termen, 0)), pd.furnizor, pd.nume, pd.dep,
       pd.transferat, t.net, t.tva, t.acc, CASE WHEN pd.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM pd
JOIN pg_temp.totaluri('pl') AS t ON t.document = pd.document;
-- The suppliers' invoices of their delivery notes (61): each supplier's notes of a month, with their returns (56),
-- invoiced together by the 15th of the next month, numbered after the consignor's invoices below; December's come
-- in January (their 408 stands at 31 December). A month whose returns outweigh its notes is a return (62). Each
-- names its notes (RelatedF) and carries their net (pg_temp.totaluriavize) and its own VAT, that of its lines; it
-- brings no goods (the notes did).
CREATE TEMP TABLE fsv ON COMMIT DROP AS
SELECT 'A' || lpad(((SELECT count(*) FROM pd) + 12 + row_number() OVER (ORDER BY m, furnizor))::text, 7, '0') AS document,
       furnizor, nume, termen, m,
       pg_temp.bday(make_date(@Y@, m + 1, 1) + pg_temp.ri(277, hashtext(furnizor)::bigint * 16 + m, 1, 14)) AS data
FROM (SELECT furnizor, max(nume) AS nume, max(termen) AS termen, extract(month FROM data)::int AS m
      FROM pd WHERE ec IN (55, 56) GROUP BY furnizor, extract(month FROM data)) AS x
WHERE m < 12;
CREATE TEMP TABLE fsvn ON COMMIT DROP AS
SELECT f.document AS factura, p.document, CASE WHEN p.ec = 56 THEN -1 ELSE 1 END AS semn, p.data
FROM fsv f JOIN pd p ON p.furnizor = f.furnizor AND p.ec IN (55, 56) AND extract(month FROM p.data) = f.m;
CREATE TEMP TABLE fsvt ON COMMIT DROP AS SELECT * FROM pg_temp.totaluriavize('fsvn', 'capdocint');
INSERT INTO "linii docint" (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, accize, "tva linie")
SELECT * FROM pg_temp.liniiavize('fsvn', 'fsvt', 'pl');
INSERT INTO capdocint (document, ec, "data documentului", "data platii", furnizor, "denumire furnizor", depozit,
                       transferat, "valoare neta", "valoare tva", accize, validat)
SELECT f.document, CASE WHEN t.semn = 1 THEN 61 ELSE 62 END, f.data, f.data + make_interval(days => coalesce(f.termen, 0)),
       f.furnizor, f.nume, 1, 'D', t.semn * t.net, (SELECT sum(l."tva linie") FROM "linii docint" l WHERE l.document = f.document),
       t.semn * t.acc,
       CASE WHEN f.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM fsv f JOIN fsvt t ON t.factura = f.document;
INSERT INTO relatedf (doct, docp) SELECT factura, document FROM fsvn ORDER BY factura, data, document;
-- Goods on consignment (CONSIGNATIE) are not bought: they stand in the depot from the start of the year (the
-- opening stock covers them) and the consignor invoices, at each month's end, what the month sold of them
-- (Transferat 'N': the invoice brings no goods).
-- A month whose returns outweigh its sales is invoiced nothing; the next ones invoice only what the sales so far
-- exceed the most ever invoiced.
CREATE TEMP TABLE cons ON COMMIT DROP AS
SELECT m, cod, denumire, pret_ach, tva,
       greatest(0, cum - coalesce(max(cum) OVER (PARTITION BY cod ORDER BY m ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)) AS q
FROM (SELECT m, cod, denumire, pret_ach, tva, sum(q) OVER (PARTITION BY cod ORDER BY m) AS cum
      FROM (SELECT extract(month FROM m.data)::int AS m, p.cod, p.denumire, p.pret_ach, p.tva, sum(-m.miscare) AS q
            FROM miscaristoc m JOIN prod p ON p.cod = m.codprodus
            WHERE p.tip = 'CONSIGNATIE' AND m.ramura IN ('iesiri', 'valuta') AND m.semn <> 0
            GROUP BY 1, 2, 3, 4, 5) AS a) AS b;
DELETE FROM cons WHERE q <= 0;
CREATE TEMP TABLE consd ON COMMIT DROP AS
SELECT m, 'A' || lpad(((SELECT count(*) FROM pd) + m)::text, 7, '0') AS document,
       (make_date(@Y@, m, 1) + interval '1 month' - interval '1 day')::timestamp AS data
FROM (SELECT DISTINCT m FROM cons) AS x;
INSERT INTO "linii docint" (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, accize)
SELECT d.document, row_number() OVER (PARTITION BY d.document ORDER BY c.cod), c.cod, c.denumire, c.q, c.pret_ach, 0, c.tva, 0
FROM cons c JOIN consd d ON d.m = c.m;
INSERT INTO capdocint (document, ec, "data documentului", "data platii", furnizor, "denumire furnizor", depozit,
                       transferat, "valoare neta", "valoare tva", accize, validat)
SELECT d.document, 59, d.data, d.data + make_interval(days => coalesce(f.termen, 0)), f.furnizor, f.nume, 1, 'N',
       t.net, t.tva, 0, CASE WHEN d.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM consd d CROSS JOIN (SELECT * FROM fur WHERE cat = 'INTERNI' ORDER BY n LIMIT 1) AS f
JOIN (SELECT document, sum(net) AS net, sum(tva) AS tva
      FROM (SELECT document, sum(round(pret * cantitatea, 2)) AS net, round(sum(pret * tva / 100 * cantitatea), 2) AS tva
            FROM "linii docint" GROUP BY document, tva) AS r GROUP BY document) AS t ON t.document = d.document;
ANALYZE capdocint, "linii docint";

-- pas: documente in valuta
-- goods that cross the border: stocked goods and own products
CREATE TEMP TABLE ep ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY cod)::int AS n, cod, denumire, pret_v, pret_ach, tva FROM vp WHERE fel IN (0, 3);

-- Exports (13, 77, 78 return, 79 temporary) to foreign clients, imports (63, 87, 88 return, 89 temporary)
-- from foreign suppliers; a tenth of them have their VAT deferred to DinData. Most imports are import invoices
-- (63), and every import is entered into the depot (Transferat 'F'), as the import invoices report reads them;
-- the first one (i = 1) is an import invoice and the second (i = 3) is bought in the Union (87), so that even a
-- small demo has both.
CREATE TEMP TABLE ed ON COMMIT DROP AS
SELECT i, export, ec, data, partener, nume, valuta,
       CASE WHEN pg_temp.r(236, i) < 0.1 THEN data + make_interval(days => pg_temp.ri(237, i, 10, 40)) ELSE data END AS dindata,
       -- the exports numbered in their own series in the order of their dates; the imports (the suppliers'
       -- documents) by their draw
       CASE WHEN export THEN 'EXP ' || lpad((row_number() OVER (PARTITION BY export ORDER BY data, i))::text, 5, '0')
            ELSE 'IMP ' || lpad(i::text, 5, '0') END AS document,
       pg_temp.ri(238, i, 1, 6) AS nl
FROM (SELECT i, export,
             CASE WHEN export THEN CASE WHEN x < 0.70 THEN 77 WHEN x < 0.80 THEN 13 WHEN x < 0.88 THEN 79 ELSE 78 END
                  ELSE CASE WHEN i = 1 THEN 63 WHEN i = 3 OR (x >= 0.55 AND x < 0.85) THEN 87 WHEN x < 0.55 THEN 63 WHEN x < 0.95 THEN 89
                            ELSE 88 END END AS ec,
             pg_temp.zi(232, i) AS data,
             CASE WHEN pg_temp.r(233, i) < 0.75 THEN 'EUR' ELSE 'USD' END AS valuta,
             CASE WHEN export THEN ce.magazin ELSE fe.furnizor END AS partener,
             CASE WHEN export THEN ce.nume ELSE fe.nume END AS nume
      FROM (SELECT i, i % 2 = 0 AS export, pg_temp.r(231, i) AS x,
                   1 + floor(pg_temp.r(234, i) * (SELECT count(*) FROM cle))::int AS cn,
                   1 + floor(pg_temp.r(235, i) * (SELECT count(*) FROM fue))::int AS fn
            FROM generate_series(1, (SELECT ne FROM v)) AS i) AS a
      LEFT JOIN cle ce ON ce.n = a.cn
      LEFT JOIN fue fe ON fe.n = a.fn) AS b
WHERE partener IS NOT NULL;

INSERT INTO capdocinte (document, ec, "data documentului", dindata, nrex, "data platii", furnizor, "denumire furnizor",
                        depozit, "tip valuta", "curs valutar", transferat, validat)
SELECT ed.document, ed.ec, ed.data, ed.dindata, 0, ed.data + interval '30 days', ed.partener, ed.nume, 1, ed.valuta,
       CASE ed.valuta WHEN 'EUR' THEN c.eur ELSE c.usd END, CASE WHEN ed.export THEN 'D' ELSE 'F' END,
       CASE WHEN ed.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM ed JOIN "curs valutar" c ON c.data = ed.data;

INSERT INTO "linii docinte" (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, valoaretaxe)
SELECT ed.document, l.crt, p.cod, p.denumire,
       CASE WHEN ed.ec IN (78, 88) THEN pg_temp.ri(241, k, 1, 20) ELSE pg_temp.ri(241, k, 50, 600) END AS q,
       round((CASE WHEN ed.export THEN p.pret_v ELSE p.pret_ach * 0.9 END)::numeric, 2),
       0,
       CASE WHEN ed.export THEN 0 ELSE p.tva END,
       0
FROM ed
CROSS JOIN LATERAL (SELECT crt, ed.i * 16 + crt AS k FROM generate_series(1, ed.nl) AS crt) AS l
CROSS JOIN LATERAL (SELECT 1 + floor(pg_temp.r(240, l.k) * (SELECT count(*) FROM ep))::int AS pn) AS x
JOIN ep p ON p.n = x.pn;

-- customs duty of 5% on the lines of the imports of kind 63
UPDATE "linii docinte" l SET valoaretaxe = round(l.pret * l.cantitatea * 0.05, 2)
FROM capdocinte h WHERE h.document = l.document AND h.ec = 63;

UPDATE capdocinte h SET "valoare neta" = t.net, "valoare tva" = t.tva, "valoare taxe" = t.taxe
FROM (SELECT document,
             sum(round(pret * (1 - discount / 100) * cantitatea, 2)) AS net,
             sum(round((pret * (1 - discount / 100) * cantitatea + valoaretaxe) * tva / 100, 2)) AS tva,
             sum(valoaretaxe) AS taxe
      FROM "linii docinte" GROUP BY document) AS t
WHERE t.document = h.document;
DELETE FROM capdocinte h WHERE NOT EXISTS (SELECT 1 FROM "linii docinte" l WHERE l.document = h.document);

-- pas: comenzi
-- Client orders (161) and supplier orders (160), most in lei, priced in their own currency.
CREATE TEMP TABLE od ON COMMIT DROP AS
SELECT i, ec, data, data + make_interval(days => pg_temp.ri(252, i, 3, 30)) AS data2,
       CASE WHEN ec = 161 THEN c.magazin ELSE f.furnizor END AS tert,
       CASE WHEN ec = 161 THEN c.nume ELSE f.nume END AS nume,
       CASE WHEN ec = 161 THEN c.agent ELSE pg_temp.ri(253, i, 1, 7) END AS agent,
       CASE WHEN pg_temp.r(254, i) < 0.85 THEN 'ROL' WHEN pg_temp.r(254, i) < 0.95 THEN 'EUR' ELSE 'USD' END AS valuta,
       CASE WHEN ec = 161 THEN 'CC ' ELSE 'CF ' END || lpad(i::text, 5, '0') AS document,
       pg_temp.ri(255, i, 1, 6) AS nl
FROM (SELECT i, CASE WHEN pg_temp.r(250, i) < 0.7 THEN 161 ELSE 160 END AS ec, pg_temp.zi(251, i) AS data,
             1 + floor(pg_temp.r(256, i) * (SELECT count(*) FROM cli))::int AS cn,
             1 + floor(pg_temp.r(257, i) * (SELECT count(*) FROM fur))::int AS fn
      FROM generate_series(1, (SELECT nord FROM v)) AS i) AS a
JOIN cli c ON c.n = a.cn
JOIN fur f ON f.n = a.fn;

INSERT INTO cc (document, ec, data, data2, tert, denumire, valuta, depozit, agent, "denumire agent")
SELECT od.document, od.ec, od.data, od.data2, od.tert, od.nume, od.valuta, 1, od.agent, a."denumire agent"
FROM od LEFT JOIN agenti a ON a.agent = od.agent;

INSERT INTO cl (document, crt, cod, denumire, cantitate, pret, c)
SELECT od.document, l.crt, p.cod, p.denumire, pg_temp.ri(261, k, 5, 200),
       round((CASE WHEN od.ec = 161 THEN p.pret_v ELSE p.pret_ach END / r.curs)::numeric, 2),
       CASE WHEN pg_temp.r(262, k) < 0.4 THEN 1 ELSE 0 END
FROM od
JOIN lpval r ON r.valuta = od.valuta
CROSS JOIN LATERAL (SELECT crt, od.i * 16 + crt AS k FROM generate_series(1, od.nl) AS crt) AS l
CROSS JOIN LATERAL (SELECT 1 + floor(pg_temp.r(260, l.k) * (SELECT count(*) FROM vp))::int AS pn) AS x
JOIN vp p ON p.n = x.pn;

-- The currency a product is bought in: that of its latest import, else lei.
UPDATE coduriprodus p SET "tip valuta" = coalesce(
  (SELECT h."tip valuta" FROM capdocinte h JOIN "linii docinte" l ON l.document = h.document
   WHERE l."cod produs" = p."cod produs" AND h.ec IN (63, 87, 89)
   ORDER BY h."data documentului" DESC, h.document DESC LIMIT 1), 'RON');

-- pas: servicii din strainatate si autoturism
-- Above scale 1 the company also buys, each month: a service from a supplier of another member state (an
-- intra-Community acquisition, 87, of a service, a product of fel 5 booked on 628, its VAT charged in reverse at
-- 21 %, Fiscal Code art. 307 (2): rd. 7 / 7.1 and 22 / 22.1 of the return), one of the foreign suppliers drawn by
-- the seed, its lei at the day's rate; and the repairs and upkeep of the company's car, a home supplier's invoice
-- (59) of a product of the type AUTOTURISM (611), whose VAT is deductible only by half (art. 298 (1): a road
-- vehicle not used only for the business), the other half taken off 4426 by the month's note 635 = 4426
-- (06_accounting, docs/rules/vat.md).
CREATE TEMP TABLE px ON COMMIT DROP AS
SELECT m, f.furnizor, f.nume, f.termen, s.cod, s.denumire, round((s.pret_ach * (3 + 4 * pg_temp.r(731, m)))::numeric, 2) AS pret,
       pg_temp.bdayluna(m, pg_temp.ri(732, m, 1, 28)) AS data, 'AIS ' || lpad(m::text, 5, '0') AS document
FROM generate_series(1, 12) AS m
JOIN LATERAL (SELECT furnizor, nume, termen FROM fue WHERE ClasaFurnizor(furnizor) = 'intracomunitara'
              ORDER BY pg_temp.r(730, hashtext(furnizor)::bigint * 16 + m), furnizor LIMIT 1) AS f ON true
JOIN LATERAL (SELECT cod, denumire, pret_ach FROM ap WHERE fel = 5 AND um = 'luna'
              ORDER BY pg_temp.r(733, hashtext(cod)::bigint * 16 + m), cod LIMIT 1) AS s ON true
WHERE @K@ > 1;
INSERT INTO capdocinte (document, ec, "data documentului", dindata, nrex, "data platii", furnizor, "denumire furnizor",
                        depozit, "tip valuta", "curs valutar", transferat, validat, "valoare neta", "valoare tva", "valoare taxe")
SELECT x.document, 87, x.data, x.data, 0, x.data + interval '30 days', x.furnizor, x.nume, 1, 'EUR', c.eur, 'F',
       CASE WHEN x.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END, x.pret, round(x.pret * 21 / 100, 2), 0
FROM px x JOIN "curs valutar" c ON c.data = x.data::date;
INSERT INTO "linii docinte" (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, valoaretaxe)
SELECT document, 1, cod, denumire, 1, pret, 0, 21, 0 FROM px;

INSERT INTO tipuriproduse ("tip produs", fel, descrire, cont, "cont cheltuiala", "cont venit")
SELECT 'AUTOTURISM', 6, 'Intretinere si reparatii autoturism', NULL, '611', NULL WHERE @K@ > 1;
INSERT INTO coduriprodus ("cod produs", "denumire produs", "tip produs", "subgrupa produs", "unitate de vanzare",
                          "bucati la bax", tva, "pret vanzare", inactiv)
SELECT 'SER' || lpad(((SELECT np FROM v) + 1)::text, 5, '0'), 'Revizie si reparatii autoturism', 'AUTOTURISM', 'SERV-DIV',
       'luna', 1, 21, 0, 0
WHERE @K@ > 1;
CREATE TEMP TABLE pauto ON COMMIT DROP AS
SELECT m, f.furnizor, f.nume, f.termen, 'FA ' || (8100 + m) AS document,
       pg_temp.bdayluna(m, pg_temp.ri(735, m, 1, 28)) AS data,
       round((400 + 1400 * pg_temp.r(736, m))::numeric, 2) AS pret
FROM generate_series(1, 12) AS m
JOIN LATERAL (SELECT furnizor, nume, termen FROM fur WHERE cat = 'INTERNI'
              ORDER BY pg_temp.r(734, hashtext(furnizor)::bigint * 16 + m), furnizor LIMIT 1) AS f ON true
WHERE @K@ > 1;
INSERT INTO "linii docint" (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, accize, "tva linie")
SELECT x.document, 1, p."cod produs", p."denumire produs", 1, x.pret, 0, 21, 0, round(x.pret * 21 / 100, 2)
FROM pauto x CROSS JOIN coduriprodus p WHERE p."tip produs" = 'AUTOTURISM';
INSERT INTO capdocint (document, ec, "data documentului", "data platii", furnizor, "denumire furnizor", depozit,
                       transferat, "valoare neta", "valoare tva", accize, validat)
SELECT x.document, 59, x.data, x.data + make_interval(days => coalesce(x.termen, 0)), x.furnizor, x.nume, 1, 'D',
       x.pret, round(x.pret * 21 / 100, 2), 0, CASE WHEN x.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM pauto x;

-- From scale 1 the company also buys without VAT, a home supplier's invoice (59) at 0 % drawn by the seed, so that the
-- reconciliation proves the purchase journal's exempt purchases against rd. 29 of the return: in the first month of
-- the second to fourth quarters goods from a small supplier under the special exemption scheme (Fiscal Code art.
-- 310), traded goods of fel 0 received with the invoice; in their second month a service exempt at home (art. 292
-- (2) a): vocational training), a product of fel 5 booked on 628. Not in the first quarter, when the company is on
-- VAT on collection and its suppliers' invoices are 84s.
CREATE TEMP TABLE pscut ON COMMIT DROP AS
SELECT m, f.furnizor, f.nume, f.termen, 'FX ' || (8200 + m) AS document,
       pg_temp.bdayluna(m, pg_temp.ri(741, m, 1, 28)) AS data, s.cod, s.denumire,
       CASE WHEN m % 3 = 2 THEN 1 ELSE pg_temp.ri(742, m, 5, 40) END::numeric AS q,
       round((s.pret_ach * CASE WHEN m % 3 = 2 THEN 2 + 3 * pg_temp.r(743, m) ELSE 0.97 + 0.06 * pg_temp.r(743, m) END)::numeric, 2)
         AS pret
FROM generate_series(4, 11) AS m
JOIN LATERAL (SELECT furnizor, nume, termen FROM fur WHERE cat = 'INTERNI'
              ORDER BY pg_temp.r(740, hashtext(furnizor)::bigint * 16 + m), furnizor LIMIT 1) AS f ON true
JOIN LATERAL (SELECT cod, denumire, pret_ach FROM ap
              WHERE CASE WHEN m % 3 = 2 THEN fel = 5 AND um = 'luna' ELSE fel = 0 AND acc = 0 END
              ORDER BY pg_temp.r(744, hashtext(cod)::bigint * 16 + m), cod LIMIT 1) AS s ON true
WHERE @K@ >= 1 AND m % 3 IN (1, 2);
INSERT INTO "linii docint" (document, crt, "cod produs", "denumire produs", cantitatea, pret, discount, tva, accize, "tva linie")
SELECT x.document, 1, x.cod, x.denumire, x.q, x.pret, 0, 0, 0, 0 FROM pscut x;
INSERT INTO capdocint (document, ec, "data documentului", "data platii", furnizor, "denumire furnizor", depozit,
                       transferat, "valoare neta", "valoare tva", accize, validat)
SELECT x.document, 59, x.data, x.data + make_interval(days => coalesce(x.termen, 0)), x.furnizor, x.nume, 1, 'D',
       round(x.q * x.pret, 2), 0, 0, CASE WHEN x.data < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM pscut x;
ANALYZE capdocint, "linii docint", capdocinte, "linii docinte";
