-- Demo company generator, part 5: staff and payroll, fixed assets.

-- pas: salarii
INSERT INTO sal_pers (cod, nume, prenume, cnp, sex, datanasterii, dataangajarii, departament, functie, meserie,
                      grupamunca, tip, valuta, timp, durata, invaliditate, localitate, salariu)
SELECT lpad(i::text, 4, '0'), nume, prenume,
       CASE WHEN sex = 'M' THEN 1 ELSE 2 END + CASE WHEN nastere >= DATE '2000-01-01' THEN 4 ELSE 0 END || to_char(nastere, 'YYMMDD') || lpad(pg_temp.ri(503, i, 0, 999999)::text, 6, '0'),
       sex, nastere, angajare, dep, functie, functie, 'Conditii normale de munca', 'Permanent', 'ROL', 'Normal', 'Nedeterminata', 'Nu',
       pg_temp.pick(ARRAY['Bucuresti', 'Ilfov', 'Popesti-Leordeni', 'Voluntari'], pg_temp.r(504, i)),
       round((3700 + 6000 * pg_temp.r(505, i) ^ 2)::numeric, -1)
FROM (SELECT i,
             pg_temp.pick(ARRAY['Popescu', 'Ionescu', 'Dumitrescu', 'Stan', 'Marin', 'Tudor', 'Dinu', 'Lungu', 'Rusu', 'Sandu'], pg_temp.r(500, i)) AS nume,
             CASE WHEN pg_temp.r(501, i) < 0.5 THEN 'M' ELSE 'F' END AS sex,
             make_date(pg_temp.ri(506, i, 1965, 2003), pg_temp.ri(507, i, 1, 12), pg_temp.ri(508, i, 1, 28)) AS nastere,
             make_date(pg_temp.ri(509, i, 2010, @Y@), pg_temp.ri(510, i, 1, 12), 1) AS angajare,
             (ARRAY['Administratie', 'Vanzari', 'Vanzari', 'Productie', 'Productie', 'Logistica'])[1 + (i % 6)] AS dep,
             (ARRAY['Economist', 'Agent vanzari', 'Vanzator', 'Brutar', 'Patiser', 'Gestionar'])[1 + (i % 6)] AS functie
      FROM generate_series(1, 18) AS i) AS a
CROSS JOIN LATERAL (SELECT CASE WHEN a.sex = 'M'
                                THEN pg_temp.pick(ARRAY['Ion', 'Vasile', 'Andrei', 'Mihai', 'Florin', 'Cristian'], pg_temp.r(502, a.i))
                                ELSE pg_temp.pick(ARRAY['Maria', 'Elena', 'Ioana', 'Ana', 'Cristina', 'Mihaela'], pg_temp.r(502, a.i)) END AS prenume) AS p;

-- The rate sheet of the one work group, the same every month (rates and sources in db/README.md,
-- "Salary rates of the demo"); the months before the validated one are closed.
INSERT INTO sal_grupe (grupe) VALUES ('Conditii normale de munca');
INSERT INTO sal_para (t, grupa, luna, v, nrlunicm, tll, maxcic,
                      pens, pensch, pensct, cass, cassch, cassct, f1, f1ch, f1ct, impct,
                      salmed, salmin, cco, sn, hsup, salcas)
SELECT m, 'Conditii normale de munca',
       (ARRAY['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie', 'Iulie', 'August', 'Septembrie', 'Octombrie',
              'Noiembrie', 'Decembrie'])[m],
       CASE WHEN make_date(@Y@, m, 1) + interval '1 month' <= (SELECT vcut FROM v) THEN 1 ELSE 0 END, 6,
       (SELECT count(*) FROM generate_series(make_date(@Y@, m, 1), make_date(@Y@, m, 1) + interval '1 month' - interval '1 day', interval '1 day') AS d
        WHERE extract(isodow FROM d) < 6), 8500,
       25, '421', '4315', 10, '421', '4316', 2.25, '646', '436', '444',
       9327, 4050, 20, 25, 75, 0
FROM generate_series(1, 12) AS m;

-- The grids of every month: a flat 10% income tax (monthly and annual) and the seniority brackets.
INSERT INTO sal_imp (t, tip, dela, panala, const, pr)
SELECT m, g.tip, g.dela, g.panala, 0, g.pr
FROM generate_series(1, 12) AS m
CROSS JOIN (VALUES (0, 0, 99999999, 10), (1, 0, 999999999, 10),
                   (2, 0, 3, 0), (2, 3, 5, 5), (2, 5, 10, 10), (2, 10, 15, 15), (2, 15, 20, 20), (2, 20, 50, 25)) AS g (tip, dela, panala, pr);

INSERT INTO sal_sal (cod, t, grupamunca, salariurealizat, sn, sos, sv, altesporuri, stimulente, indco, zilecm)
SELECT p.cod, m, p.grupamunca, round((p.salariu * (0.96 + 0.08 * pg_temp.r(520, p.cod::bigint * 16 + m)))::numeric, 0),
       0, round(p.salariu * 0.03 * (pg_temp.r(521, p.cod::bigint * 16 + m) < 0.3)::int, 0), 0,
       round(p.salariu * 0.05 * (pg_temp.r(522, p.cod::bigint * 16 + m) < 0.2)::int, 0),
       CASE WHEN m = 12 THEN round(p.salariu * 0.5, 0) ELSE 0 END,
       CASE WHEN m IN (7, 8) THEN round(p.salariu * 0.4, 0) ELSE 0 END,
       CASE WHEN pg_temp.r(523, p.cod::bigint * 16 + m) < 0.05 THEN pg_temp.ri(524, p.cod::bigint * 16 + m, 1, 10) ELSE 0 END
FROM sal_pers p CROSS JOIN generate_series(1, 12) AS m
WHERE p.dataangajarii < make_date(@Y@, m, 1) + interval '1 month';

-- pas: mijloace fixe
INSERT INTO mf_grupe (cod, descriere, amortizare) VALUES
 ('2.1.9', 'Utilaje pentru industria alimentara', 8), ('2.1.16.1', 'Cuptoare industriale', 10),
 ('2.2.9', 'Mobilier si aparatura birotica', 5), ('2.3.2.1.1', 'Autoutilitare', 5);
INSERT INTO mf_sectii (sectie, descriere) VALUES
 ('SED', 'Sediu central'), ('PROD', 'Sectia de productie'), ('MAG1', 'Magazin Unirii'), ('MAG2', 'Magazin Militari');

INSERT INTO mf_coduri (cod, nrinventar, descriere, sectie, tipmf, stare, tipamo, grupa, vi, ani, dataa, conta)
SELECT 'MF' || lpad(i::text, 3, '0'), 'INV-' || (100 + i), d, s, 'Corporal', 'In functiune', 'Liniara', g, val,
       (SELECT amortizare FROM mf_grupe WHERE cod = g), make_date(@Y@ - pg_temp.ri(531, i, 0, 4), pg_temp.ri(532, i, 1, 12), 1),
       CASE WHEN g = '2.3.2.1.1' THEN '2133' WHEN g = '2.2.9' THEN '214' ELSE '2131' END
FROM (VALUES (1, 'Cuptor cu vatra rotativa', 'PROD', '2.1.16.1', 85000), (2, 'Malaxor spiral 120 l', 'PROD', '2.1.9', 32000),
             (3, 'Divizor aluat', 'PROD', '2.1.9', 18000), (4, 'Vitrina frigorifica', 'MAG1', '2.1.9', 12000),
             (5, 'Vitrina frigorifica', 'MAG2', '2.1.9', 12500), (6, 'Autoutilitara 3.5 t', 'SED', '2.3.2.1.1', 120000),
             (7, 'Autoutilitara frigorifica', 'SED', '2.3.2.1.1', 145000), (8, 'Mobilier birou', 'SED', '2.2.9', 9000),
             (9, 'Casa de marcat cu jurnal electronic', 'MAG1', '2.2.9', 3500),
             (10, 'Casa de marcat cu jurnal electronic', 'MAG2', '2.2.9', 3500)) AS a (i, d, s, g, val);

-- straight-line depreciation of every month of the year in which the asset is in use
INSERT INTO mf_amortizari (cod, data, valoarea)
SELECT c.cod, (make_date(@Y@, m, 1) + interval '1 month' - interval '1 day'), round(c.vi / (c.ani * 12), 2)
FROM mf_coduri c CROSS JOIN generate_series(1, 12) AS m
WHERE c.dataa < make_date(@Y@, m, 1) AND c.dataa + make_interval(years => c.ani) > make_date(@Y@, m, 1);

-- pas: norme si personal productie
-- the piece-work norms of the bakery and its production staff (two namesakes among them)
INSERT INTO sal_acordcod (cod, descriere, tarif) VALUES
 ('FRAM-500', 'Framantat aluat paine alba 500 g', 0.12), ('MOD-COZ', 'Modelat cozonac', 0.85),
 ('COPT-LOT', 'Coacere lot cuptor rotativ', 14.5), ('AMB-FEL', 'Feliat si ambalat paine', 0.09);
INSERT INTO pterti (nume, prenume, tipangajat, seriabi, nrbi, eliberat, mijloct, auto) VALUES
 ('Popa', 'Gheorghe', 'P', 'RT', '123456', 'SPCLEP Bucuresti', NULL, NULL),
 ('Stan', 'Elena', 'P', 'RR', '654321', 'SPCLEP Ilfov', 'Dacia Logan', 'B 123 ABC'),
 ('Stan', 'Elena', 'P', 'RD', '777001', 'SPCLEP Giurgiu', NULL, NULL);
