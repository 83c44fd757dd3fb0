-- Demo company generator, part 5d: a festive cake whose technical sheet reaches four levels of semi-finished
-- products, client orders for it reserved and not (one delivered after the year's end), production orders of both
-- kinds (one without a deadline, one running into next year), and the hours each production note worked on its
-- centre (its "O" lines, at no value: the notes' material values stay as the ledger has them).

-- pas: productie pe niveluri
-- Cake > sweet dough > walnut filling > roasted walnuts > a raw material; the filling also goes into a pie. Own codes
-- (SFB...), the patisserie line and the packing table, names with their diacritics.
INSERT INTO coduriprodus ("cod produs", "denumire produs", "tip produs", "subgrupa produs", "unitate de vanzare", tva,
                          "pret vanzare", "tip valuta", inactiv)
VALUES ('SFB00001', 'Cozonac țărănesc cu nucă și stafide 1kg', 'PRODUSE FINITE', 'PRODF-PAT', 'buc', 21, 38.5, 'RON', 0),
       ('SFB00002', 'Aluat dospit pentru cozonac (semifabricat)', 'PRODUSE FINITE', 'PRODF-PAT', 'kg', 11, 0, 'RON', 0),
       ('SFB00003', 'Umplutură de nucă și cacao (semifabricat)', 'PRODUSE FINITE', 'PRODF-PAT', 'kg', 11, 0, 'RON', 0),
       ('SFB00004', 'Nucă prăjită și măcinată (semifabricat)', 'PRODUSE FINITE', 'PRODF-PAT', 'kg', 11, 0, 'RON', 0),
       ('SFB00005', 'Plăcintă cu nucă „Bunica Ștefania”', 'PRODUSE FINITE', 'PRODF-PAT', 'buc', 21, 24, 'RON', 0);

-- The raw materials the sheets name: the first three of the demo's, or as many as it has.
CREATE TEMP TABLE mpn ON COMMIT DROP AS
SELECT k, (SELECT cod FROM mp WHERE mp.n = 1 + (k - 1) % (SELECT count(*) FROM mp)) AS cod FROM generate_series(1, 3) AS k;

INSERT INTO pft (cod, denumire, intocmit, dep, cantitate)
SELECT "cod produs", "denumire produs", 'Stan Gheorghe', 4, q
FROM coduriprodus JOIN (VALUES ('SFB00001', 10), ('SFB00002', 10), ('SFB00003', 1), ('SFB00004', 1), ('SFB00005', 4)) AS s (c, q)
  ON s.c = "cod produs";

INSERT INTO precipelines (codp, crt, tip, faza, cod, denumire, cantitate, pret)
SELECT l.codp, l.crt, l.tip, l.faza, l.cod, coalesce(p."denumire produs", o.denumire), l.q, 0
FROM (VALUES ('SFB00001', 1, 'P', 'Modelare', 'SFB00002', 8.5), ('SFB00001', 2, 'O', 'Coacere', 'PAT', 6),
             ('SFB00001', 3, 'O', 'Ambalare', 'AMB', 2),
             ('SFB00002', 1, 'P', 'Framantare', 'SFB00003', 3), ('SFB00002', 2, 'P', 'Framantare', (SELECT cod FROM mpn WHERE k = 1), 6),
             ('SFB00002', 3, 'O', 'Framantare', 'PAT', 4),
             ('SFB00003', 1, 'P', 'Amestecare', 'SFB00004', 0.6), ('SFB00003', 2, 'P', 'Amestecare', (SELECT cod FROM mpn WHERE k = 2), 0.3),
             ('SFB00003', 3, 'O', 'Amestecare', 'PAT', 0.25),
             ('SFB00004', 1, 'P', 'Prajire', (SELECT cod FROM mpn WHERE k = 3), 1.1), ('SFB00004', 2, 'O', 'Prajire', 'BRUT', 0.5),
             ('SFB00005', 1, 'P', 'Umplere', 'SFB00003', 1.2), ('SFB00005', 2, 'O', 'Coacere', 'PAT', 2),
             ('SFB00005', 3, 'O', 'Ambalare', 'AMB', 1)) AS l (codp, crt, tip, faza, cod, q)
LEFT JOIN coduriprodus p ON p."cod produs" = l.cod AND l.tip = 'P'
LEFT JOIN poft o ON o.cod = l.cod AND l.tip = 'O';

-- pas: comenzi de productie pe niveluri
-- Two client orders of the first client: the cake 40 reserved and 25 not, delivered in January of next year; the pie
-- 30 reserved, delivered in November.
CREATE TEMP TABLE ccp ON COMMIT DROP AS
SELECT m.magazin, m."denumire magazin" AS nume, m.agent FROM magazine m
WHERE m.inactiv = 0 ORDER BY m.magazin LIMIT 1;
INSERT INTO cc (document, ec, data, data2, tert, denumire, valuta, depozit, agent, "denumire agent")
SELECT d.document, 161, d.data, d.data2, c.magazin, c.nume, 'ROL', 1, c.agent, a."denumire agent"
FROM ccp c LEFT JOIN agenti a ON a.agent = c.agent
CROSS JOIN (VALUES ('CC 90001', make_date(@Y@, 12, 15)::timestamp, make_date(@Y@ + 1, 1, 20)::timestamp),
                   ('CC 90002', make_date(@Y@, 11, 3)::timestamp, make_date(@Y@, 11, 30)::timestamp)) AS d (document, data, data2);
INSERT INTO cl (document, crt, cod, denumire, cantitate, pret, c)
SELECT l.document, l.crt, l.cod, p."denumire produs", l.q, p."pret vanzare", l.c
FROM (VALUES ('CC 90001', 1, 'SFB00001', 40, 1), ('CC 90001', 2, 'SFB00001', 25, 0), ('CC 90002', 1, 'SFB00005', 30, 1))
       AS l (document, crt, cod, q, c)
JOIN coduriprodus p ON p."cod produs" = l.cod;

-- Production orders in execution: the cake for the January order (running into next year) and one of no client
-- order without a deadline; the dough made ahead; the pie for the November order.
INSERT INTO pc (id, cod, denumire, datadoc, datalimita, cantitate, intocmit, idsup)
SELECT o.id, o.cod, p."denumire produs", o.datadoc, o.datalimita, o.q, 'Stan Gheorghe', o.sup
FROM (VALUES ('CP 90001', 'SFB00001', make_date(@Y@, 12, 16)::timestamp, make_date(@Y@ + 1, 1, 10)::timestamp, 30, 'CC 90001'),
             ('CP 90002', 'SFB00001', make_date(@Y@, 11, 20)::timestamp, NULL::timestamp, 20, ''),
             ('CP 90003', 'SFB00002', make_date(@Y@, 12, 1)::timestamp, make_date(@Y@, 12, 20)::timestamp, 15, ''),
             ('CP 90004', 'SFB00005', make_date(@Y@, 11, 5)::timestamp, make_date(@Y@, 11, 25)::timestamp, 12, 'CC 90002'))
       AS o (id, cod, datadoc, datalimita, q, sup)
JOIN coduriprodus p ON p."cod produs" = o.cod;

-- pas: ore lucrate pe centre
-- Every production note's hours on each centre of its sheet: the sheet's hours per unit times the units handed
-- over; an "O" line has no value.
INSERT INTO pnpl (id, crt, cod, tip, cantitate, pret, denumire, scriptic, pretscriptic)
SELECT n.id, (SELECT max(x.crt) FROM pnpl x WHERE x.id = n.id) + row_number() OVER (PARTITION BY n.id ORDER BY r.crt),
       r.cod, 'O', round(r.cantitate * n.cantitate / f.cantitate, 3), 0, r.denumire, round(r.cantitate * n.cantitate / f.cantitate, 3), 0
FROM pnp n JOIN pft f ON f.cod = n.cod JOIN precipelines r ON r.codp = n.cod AND r.tip = 'O';
