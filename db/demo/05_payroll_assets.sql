-- Demo company generator, part 5: staff and payroll, fixed assets.

-- pas: salarii
INSERT INTO sal_pers (cod, nume, prenume, cnp, sex, datanasterii, dataangajarii, departament, functie, meserie,
                      grupamunca, tip, valuta, timp, durata, invaliditate, localitate, salariu)
SELECT lpad(i::text, 4, '0'), nume, prenume,
       pg_temp.cnp(CASE WHEN sex = 'M' THEN 1 ELSE 2 END + CASE WHEN nastere >= DATE '2000-01-01' THEN 4 ELSE 0 END || to_char(nastere, 'YYMMDD')
                   || lpad(pg_temp.ri(503, i, 1, 46)::text, 2, '0') || lpad(pg_temp.ri(503, i + 1000, 1, 999)::text, 3, '0')),
       sex, nastere, greatest(angajare, (date_trunc('month', nastere) + interval '18 years 1 month')::date), dep, functie, functie,
       'Conditii normale de munca', 'Permanent', 'ROL', 'Normal', 'Nedeterminata', 'Nu',
       pg_temp.pick(ARRAY['Bucuresti', 'Ilfov', 'Popesti-Leordeni', 'Voluntari'], pg_temp.r(504, i)),
       round((4330 + 5370 * pg_temp.r(505, i) ^ 2)::numeric, -1)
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


-- pas: salariati
-- The staff grows with the scale: the 18 above up to scale 1, then 20 a scale unit (about 6,700 at scale 333,
-- codes of four digits or more), slower than the margin of the documents, so that the year of every scale from 1 up
-- ends with a profit and its profit tax as scale 1's does. Below scale 1 the 18 stay while the documents shrink, and
-- the year ends with a loss (scale 0.5 seed 7: 376,849.22 lei; docs/rules/demo.md). Then everyone's identity, address, contract and bank data; Sex becomes "0"/"1" and Durata the
-- months of a fixed-term contract ("0": open-ended). A few untidy rows: hired in 1985, born in 1938, no
-- birth date, no contract date, names with diacritics, an address of only a street. Last, the co-insured
-- persons (dependants) of about a third of the staff, from a month of the year on.
INSERT INTO sal_pers (cod, nume, prenume, cnp, sex, datanasterii, dataangajarii, departament, functie, meserie,
                      grupamunca, tip, valuta, timp, durata, invaliditate, localitate, salariu)
SELECT lpad(i::text, greatest(4, length(i::text)), '0'), nume,
       CASE WHEN sex = 'M'
            THEN pg_temp.pick(ARRAY['Ion', 'Vasile', 'Andrei', 'Mihai', 'Florin', 'Cristian', 'Ștefan', 'Gheorghe', 'Radu', 'Bogdan'], pg_temp.r(532, i))
            ELSE pg_temp.pick(ARRAY['Maria', 'Elena', 'Ioana', 'Ana', 'Cristina', 'Mihaela', 'Ștefania', 'Irina', 'Andreea', 'Loredana'], pg_temp.r(532, i)) END,
       pg_temp.cnp(CASE WHEN sex = 'M' THEN 1 ELSE 2 END + CASE WHEN nastere >= DATE '2000-01-01' THEN 4 ELSE 0 END || to_char(nastere, 'YYMMDD')
                   || lpad(pg_temp.ri(533, i, 1, 46)::text, 2, '0') || lpad(pg_temp.ri(533, i + 1000000, 1, 999)::text, 3, '0')),
       sex, nastere, greatest(angajare, (date_trunc('month', nastere) + interval '18 years 1 month')::date), dep, functie, functie,
       'Conditii normale de munca',
       'Permanent', 'ROL',
       pg_temp.pick(ARRAY['Normal', 'Normal', 'Normal', 'Partial'], pg_temp.r(535, i)), 'Nedeterminata', 'Nu',
       pg_temp.pick(ARRAY['Bucuresti', 'Ilfov', 'Popesti-Leordeni', 'Voluntari', 'Otopeni', 'Chiajna', 'Bragadiru'], pg_temp.r(536, i)),
       round((4330 + 5370 * pg_temp.r(537, i) ^ 2)::numeric, -1)
FROM (SELECT i,
             pg_temp.pick(ARRAY['Popescu', 'Ionescu', 'Dumitrescu', 'Stan', 'Marin', 'Tudor', 'Dinu', 'Lungu', 'Rusu', 'Sandu',
                                'Țăranu', 'Bălan', 'Mureșan', 'Stănescu', 'Căpraru', 'Neagu', 'Moldovan', 'Ene', 'Râșcanu', 'Știrbu'], pg_temp.r(530, i)) AS nume,
             CASE WHEN pg_temp.r(531, i) < 0.5 THEN 'M' ELSE 'F' END AS sex,
             make_date(pg_temp.ri(538, i, 1962, 2005), pg_temp.ri(539, i, 1, 12), pg_temp.ri(540, i, 1, 28)) AS nastere,
             make_date(pg_temp.ri(541, i, 2000, @Y@), pg_temp.ri(542, i, 1, 12), 1) AS angajare,
             (ARRAY['Productie', 'Productie', 'Productie', 'Vanzari', 'Vanzari', 'Logistica', 'Administratie', 'Transport'])[1 + (i % 8)] AS dep,
             (ARRAY['Brutar', 'Patiser', 'Operator linie', 'Agent vanzari', 'Vanzator', 'Gestionar', 'Economist', 'Sofer'])[1 + (i % 8)] AS functie
      FROM generate_series(19, greatest(18, 18 + round(20 * (@K@ - 1)))::int) AS i
      WHERE i NOT IN (901, 902, 903)) AS a;  -- 0901 and 0902 are the piece-rate bakers (05b), 0903 the minimum-wage contract

UPDATE sal_pers p
SET sex = CASE WHEN p.sex = 'F' THEN '1' ELSE '0' END,
    durata = CASE WHEN pg_temp.r(550, p.cod::bigint) < 0.8 THEN '0' ELSE pg_temp.pick(ARRAY['3', '6', '12', '24'], pg_temp.r(551, p.cod::bigint)) END,
    datac = p.dataangajarii::date - pg_temp.ri(552, p.cod::bigint, 0, 6),
    dataprimeiangajari = (p.dataangajarii - make_interval(years => pg_temp.ri(553, p.cod::bigint, 0, 12)))::date,
    bis = pg_temp.pick(ARRAY['RX', 'RT', 'IF', 'RD', 'DP', 'KZ'], pg_temp.r(554, p.cod::bigint)),
    binumar = lpad(pg_temp.ri(555, p.cod::bigint, 1, 999999)::text, 6, '0'),
    eliberat = pg_temp.pick(ARRAY['SPCEP Sector 3', 'SPCEP Sector 6', 'SPCLEP Voluntari', 'SPCLEP Popești-Leordeni', 'Poliția Ilfov'], pg_temp.r(556, p.cod::bigint)),
    ladata = make_date(@Y@ - pg_temp.ri(557, p.cod::bigint, 1, 9), pg_temp.ri(558, p.cod::bigint, 1, 12), pg_temp.ri(559, p.cod::bigint, 1, 28)),
    strada = pg_temp.pick(ARRAY['Fabricii', 'Unirii', 'Colentina', 'Mihai Bravu', 'Moșilor', 'Trandafirilor', 'Ștefan cel Mare'], pg_temp.r(560, p.cod::bigint)),
    nr = pg_temp.ri(561, p.cod::bigint, 1, 180)::text,
    bloc = CASE WHEN pg_temp.r(562, p.cod::bigint) < 0.6 THEN 'M' || pg_temp.ri(563, p.cod::bigint, 1, 40) END,
    etaj = CASE WHEN pg_temp.r(562, p.cod::bigint) < 0.6 THEN pg_temp.ri(564, p.cod::bigint, 0, 10)::text END,
    ap = CASE WHEN pg_temp.r(562, p.cod::bigint) < 0.6 THEN pg_temp.ri(565, p.cod::bigint, 1, 90)::text END,
    sector = CASE WHEN p.localitate = 'Bucuresti' THEN pg_temp.ri(566, p.cod::bigint, 1, 6)::text END,
    telefon = '07' || lpad(pg_temp.ri(567, p.cod::bigint, 0, 99999999)::text, 8, '0'),
    studii = pg_temp.pick(ARRAY['Superioare', 'Medii', 'Medii', 'Profesionale', 'Generale'], pg_temp.r(568, p.cod::bigint)),
    nrcontract = pg_temp.ri(569, p.cod::bigint, 10, 400)::text || '/' || to_char(p.dataangajarii, 'DD.MM.YYYY'),
    banca = pg_temp.pick(ARRAY['BCR', 'BRD', 'ING Bank', 'Banca Transilvania'], pg_temp.r(570, p.cod::bigint)),
    sucursala = pg_temp.pick(ARRAY['Sucursala Unirea', 'Agenția Titan', 'Sucursala Pipera', 'Agenția Colentina'], pg_temp.r(571, p.cod::bigint)),
    codcard = '4' || lpad(pg_temp.ri(572, p.cod::bigint, 0, 99999999)::text, 8, '0') || lpad(pg_temp.ri(573, p.cod::bigint, 0, 9999999)::text, 7, '0'),
    cont = 'RO' || lpad(pg_temp.ri(574, p.cod::bigint, 10, 99)::text, 2, '0') || 'BANK' || lpad(pg_temp.ri(575, p.cod::bigint, 0, 99999999)::text, 8, '0')
           || lpad(pg_temp.ri(576, p.cod::bigint, 0, 99999999)::text, 8, '0');

-- The untidy rows, among the first 18 so that every scale has them; payroll months follow the hire date,
-- so only someone hired before the year may be moved back to 1985.
UPDATE sal_pers SET dataangajarii = DATE '1985-09-02', dataprimeiangajari = DATE '1985-09-02', datac = DATE '1985-08-28'
WHERE cod = (SELECT cod FROM sal_pers WHERE cod <= '0018' AND dataangajarii < make_date(@Y@, 1, 1) ORDER BY dataangajarii, cod LIMIT 1);
UPDATE sal_pers SET datanasterii = DATE '1938-03-29', prenume = 'Ștefan-Cătălin', nume = 'Țăndărică-Bâlă', sex = '0',
                    cnp = pg_temp.cnp('1380329' || substr(cnp, 8, 5))
WHERE cod = '0004';
UPDATE sal_pers SET datanasterii = NULL, nume = 'Mânăstireanu', prenume = 'Ioana-Îngrid' WHERE cod = '0009';
UPDATE sal_pers SET datac = NULL, nrcontract = NULL, bloc = NULL, etaj = NULL, ap = NULL, nr = NULL, sector = NULL WHERE cod = '0013';

-- A child's CNP says its sex (5 a boy, 6 a girl, born from 2000) and its first name agrees; two children of one
-- employee never share a first name.
INSERT INTO sal_intrluna (cod, cnp, nume, prenume, invaliditate, luna)
SELECT c.cod,
       pg_temp.cnp(c.sex::text || to_char(c.nascut, 'YYMMDD')
         || lpad(pg_temp.ri(585, c.cod::bigint * 4 + c.k, 1, 46)::text, 2, '0') || lpad(pg_temp.ri(589, c.cod::bigint * 4 + c.k, 1, 999)::text, 3, '0')),
       c.nume,
       CASE WHEN c.sex = 5 THEN (ARRAY['Andrei', 'Matei', 'Tudor', 'Răzvan'])[1 + (c.nr + c.k) % 4]
            ELSE (ARRAY['Ioana', 'Ștefania', 'Ilinca', 'Ana-Maria'])[1 + (c.nr + c.k) % 4] END,
       CASE WHEN c.k = 2 AND c.cod::bigint % 5 = 0 THEN 'Gradul II' ELSE 'Nu' END,
       (ARRAY['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie', 'Iulie', 'August', 'Septembrie', 'Octombrie',
              'Noiembrie', 'Decembrie'])[m]
FROM (SELECT p.cod, p.nume, k, CASE WHEN pg_temp.r(581, p.cod::bigint * 4 + k) < 0.5 THEN 5 ELSE 6 END AS sex,
             make_date(pg_temp.ri(582, p.cod::bigint * 4 + k, 2008, @Y@ - 1), pg_temp.ri(583, p.cod::bigint * 4 + k, 1, 12),
                       pg_temp.ri(584, p.cod::bigint * 4 + k, 1, 28)) AS nascut,
             pg_temp.ri(586, p.cod::bigint * 4, 0, 3) AS nr
      FROM sal_pers p CROSS JOIN generate_series(1, 2) AS k
      WHERE pg_temp.r(580, p.cod::bigint) < 0.35
        AND (k = 1 OR pg_temp.r(587, p.cod::bigint) < 0.4)) AS c
JOIN sal_pers p ON p.cod = c.cod
CROSS JOIN generate_series(1, 12) AS m
WHERE m >= pg_temp.ri(588, p.cod::bigint, 1, 6);

-- The rate sheet of the one work group is the year's (db/standard; rates and sources in docs/rules/payroll.md, "Salary
-- rates of the year"); the months before the validated one are closed.
UPDATE sal_para SET v = CASE WHEN make_date(@Y@, t, 1) + interval '1 month' <= (SELECT vcut FROM v) THEN 1 ELSE 0 END;

-- A shop assistant hired on 1 July at the month's minimum gross salary, full time, her main job: the contract of
-- the minimum wage whose untaxed sum (sal_minimneimpozabil) stays out of the contributions and the tax.
INSERT INTO sal_pers (cod, nume, prenume, cnp, sex, datanasterii, dataangajarii, datac, departament, functie, meserie,
                      grupamunca, tip, valuta, timp, durata, invaliditate, localitate, salariu, salariuminim, strada, nr,
                      nrcontract, banca, cont)
SELECT '0903', 'Ursache-Brâncoveanu', 'Florentina-Mădălina', pg_temp.cnp('29908174000' || '3'), '1', DATE '1999-08-17',
       make_date(@Y@, 7, 1), make_date(@Y@, 6, 26), 'Vanzari', 'Vanzator', 'Vanzator', 'Conditii normale de munca', 'Permanent',
       'ROL', 'Normal', '0', 'Nu', 'Chiajna', sp.salmin, 1, 'Drumul Taberei', '17', '412/01.07.' || @Y@, 'BRD',
       'RO49BRDE0000000012345678'
FROM sal_para sp WHERE sp.t = 7 AND sp.grupa = 'Conditii normale de munca';

-- Each month row: the contract salary for a whole month worked, its hours the month's working days times the
-- hours of the employee's day (what sal_modi makes of a month without absences); the rows with leave are prorated
-- by sal_modi once their certificates are in (05b).
INSERT INTO sal_sal (cod, t, grupamunca, salariurealizat, orelucrate, sn, sos, sv, altesporuri, stimulente, zilecm)
SELECT p.cod, m, p.grupamunca, p.salariu,
       (SELECT tll FROM sal_para WHERE t = m AND grupa = p.grupamunca) * OreZiSalariat(p.timp),
       0, round(p.salariu * 0.03 * (pg_temp.r(521, p.cod::bigint * 16 + m) < 0.3)::int, 0), 0,
       round(p.salariu * 0.05 * (pg_temp.r(522, p.cod::bigint * 16 + m) < 0.2)::int, 0),
       CASE WHEN m = 12 THEN round(p.salariu * 0.5, 0) ELSE 0 END,
       CASE WHEN pg_temp.r(523, p.cod::bigint * 16 + m) < 0.05 THEN pg_temp.ri(524, p.cod::bigint * 16 + m, 1, 10) ELSE 0 END
FROM sal_pers p CROSS JOIN generate_series(1, 12) AS m
WHERE p.dataangajarii < make_date(@Y@, m, 1) + interval '1 month';

-- The summer's annual leave: 5 to 10 working days in July and in August for everyone hired before April. The leave
-- pay replaces the salary of those days (Labour Code, art. 150 (1)): the days times the average salary a working
-- day of the three months before (the contract salary over their working days), and sal_modi pays the salary for
-- the days worked.
UPDATE sal_sal s SET zileco = pg_temp.ri(525, s.cod::bigint * 16 + s.t, 5, 10)
FROM sal_pers p
WHERE p.cod = s.cod AND s.t IN (7, 8) AND p.dataangajarii < make_date(@Y@, 4, 1);
UPDATE sal_sal s SET indco = round(p.salariu * 3 / d.zile * s.zileco, 2)
FROM sal_pers p, (SELECT r.t, (SELECT sum(q.tll) FROM sal_para q WHERE q.grupa = r.grupa AND q.t BETWEEN r.t - 3 AND r.t - 1) AS zile, r.grupa
                  FROM sal_para r) AS d
WHERE p.cod = s.cod AND s.zileco > 0 AND d.t = s.t AND d.grupa = s.grupamunca;
SELECT count(sal_modi(s.cod, s.t)) FROM sal_sal s WHERE s.zileco > 0;

-- pas: mijloace fixe
-- The inventory objects, under the fixed-asset threshold of 2,500 lei (Government Decision 276/2013, Law 15/1994
-- art. 3 (2) lit. a)), are no fixed assets: bought on 303, charged to 603 when put into use, never
-- depreciated (life 0: no schedule), kept in the records for their keeping (OMFP 1802/2014, accounts 303 and 603).
-- The bakery's fixed assets and inventory objects: every depreciation method, assets bought in the year (one
-- on 31 December), one without its purchase date (only the day it entered use), one without an inventory
-- number, one fully depreciated, one scrapped, a modernisation and a partial exit. The depreciation of each
-- month up to the last validated one is booked from the schedule (GraficAmortizare); the two assets of the
-- declining method with wear, which the schedule does not compute, carry the accountant's own amounts.
INSERT INTO mf_grupe (cod, descriere, amortizare) VALUES
 ('2.1.9', 'Utilaje pentru industria alimentară', 8), ('2.1.16.1', 'Cuptoare industriale', 10),
 ('2.2.9', 'Mobilier și aparatură birotică', 5), ('2.3.2.1.1', 'Autoutilitare', 5), ('2.3.2.1.2', 'Autoturisme', 5);
INSERT INTO mf_sectii (sectie, descriere) VALUES
 ('SED', 'Sediu central'), ('PROD', 'Secția de producție'), ('MAG1', 'Magazin Unirii'), ('MAG2', 'Magazin Militari');

INSERT INTO mf_coduri (cod, nrinventar, descriere, sectie, tipmf, stare, tipamo, grupa, vi, va, ani, dataa, dataint,
                       conta, contam, contc, contr, invoice, furnizor)
SELECT a.cod, a.inv, a.d, a.s, a.tip, a.stare, a.amo, a.g, a.val, a.val,
       coalesce(a.ani, (SELECT amortizare FROM mf_grupe WHERE cod = a.g)), a.dataa, coalesce(a.dataint, a.dataa), a.cont,
       CASE WHEN a.cont IN ('214', '303') THEN '2814' ELSE '2813' END, CASE WHEN a.cont = '303' THEN '603' ELSE '6811' END, '',
       a.fact, a.furn
FROM (VALUES
  ('MF001', 'INV-101', 'Cuptor cu vatră rotativă', 'PROD', 'Mijloc Fix', 'In curs de amortizare', 'Liniara', '2.1.16.1', 85000, NULL::int,
   make_date(@Y@ - 3, 3, 15), make_date(@Y@ - 3, 4, 2), '2131', 'FF 2041', 'Termo Brutăria Ţăndărei SRL'),
  ('MF002', 'INV-102', 'Malaxor spiral 120 l', 'PROD', 'Mijloc Fix', 'In curs de amortizare', 'Degresiva fara uzura', '2.1.9', 32000, NULL,
   make_date(@Y@ - 2, 6, 10), NULL, '2131', 'FF 7731', 'Utilaje Panificație Bârlad SA'),
  ('MF003', 'INV-103', 'Divizor aluat', 'PROD', 'Mijloc Fix', 'In curs de amortizare', 'Accelerata', '2.1.9', 18000, NULL,
   make_date(@Y@ - 1, 9, 20), NULL, '2131', 'FF 7790', 'Utilaje Panificație Bârlad SA'),
  ('MF004', 'INV-104', 'Vitrină frigorifică', 'MAG1', 'Mijloc Fix', 'In curs de amortizare', 'Liniara', '2.1.9', 12000, NULL,
   make_date(@Y@ - 4, 2, 1), NULL, '2131', 'FF 310', 'Frig Comerț Târgu Jiu SRL'),
  ('MF005', 'INV-105', 'Vitrină frigorifică', 'MAG2', 'Mijloc Fix', 'In curs de amortizare', 'Liniara', '2.1.9', 12500, NULL,
   make_date(@Y@ - 1, 11, 5), NULL, '2131', 'FF 498', 'Frig Comerț Târgu Jiu SRL'),
  ('MF006', 'INV-106', 'Autoutilitară 3,5 t', 'SED', 'Mijloc Fix', 'In curs de amortizare', 'Degresiva fara uzura', '2.3.2.1.1', 120000, NULL,
   make_date(@Y@ - 2, 1, 20), NULL, '2133', 'FF 11820', 'Auto Mobilitate Brașov SA'),
  ('MF007', 'INV-107', 'Autoutilitară frigorifică', 'SED', 'Mijloc Fix', 'In curs de amortizare', 'Liniara', '2.3.2.1.1', 145000, NULL,
   NULL::date, make_date(@Y@ - 1, 3, 1), '2133', '', ''),
  ('MF008', 'INV-108', 'Mobilier birou', 'SED', 'Mijloc Fix', 'Amortizat integral', 'Liniara', '2.2.9', 9000, NULL,
   make_date(@Y@ - 7, 5, 10), NULL, '214', 'FF 55', 'Mobila Sălăjeană SRL'),
  ('MF009', 'INV-109', 'Casă de marcat cu jurnal electronic', 'MAG1', 'Mijloc Fix', 'Casat', 'Liniara', '2.2.9', 3500, NULL,
   make_date(@Y@ - 6, 3, 1), NULL, '214', 'FF 9021', 'Case de Marcat Iași SRL'),
  ('MF010', '', 'Casă de marcat cu jurnal electronic', 'MAG2', 'Mijloc Fix', 'In curs de amortizare', 'Liniara', '2.2.9', 3500, NULL,
   make_date(@Y@ - 1, 3, 1), NULL, '214', 'FF 9377', 'Case de Marcat Iași SRL'),
  ('MF011', 'INV-111', 'Linie de feliere și ambalare pâine', 'PROD', 'Mijloc Fix', 'In curs de amortizare', 'Degresiva cu uzura', '2.1.9', 46000, NULL,
   make_date(@Y@ - 1, 12, 15), NULL, '2131', 'FF 8102', 'Utilaje Panificație Bârlad SA'),
  ('MF012', 'INV-112', 'Mașină de spălat tăvi', 'PROD', 'Mijloc Fix', 'In curs de amortizare', 'Degresiva cu uzura', '2.1.9', 21000, NULL,
   make_date(@Y@, 6, 10), NULL, '2131', 'FF 8240', 'Utilaje Panificație Bârlad SA'),
  ('MF013', 'INV-113', 'Generator electric de rezervă', 'PROD', 'Mijloc Fix', 'In curs de amortizare', 'Liniara', '2.1.9', 27500, NULL,
   make_date(@Y@, 12, 31), NULL, '2131', 'FF 1201', 'Energie Sigură Câmpina SRL'),
  ('MF014', 'INV-114', 'Autoturism de serviciu', 'SED', 'Mijloc Fix', 'In curs de amortizare', 'Degresiva fara uzura', '2.3.2.1.2', 58000, NULL,
   make_date(@Y@, 4, 8), NULL, '2133', 'FF 12077', 'Auto Mobilitate Brașov SA'),
  ('OI001', 'INV-201', 'Cântar electronic de precizie', 'MAG1', 'Obiect De Inventar', 'In curs de amortizare', 'Liniara', '2.2.9', 1800, 0,
   make_date(@Y@ - 1, 5, 5), NULL, '303', 'FF 640', 'Metrologie Ţării Bârsei SRL'),
  ('OI002', 'INV-202', 'Scaune ergonomice (set 6 buc.)', 'SED', 'Obiect De Inventar', 'In curs de amortizare', 'Accelerata', '2.2.9', 2400, 0,
   make_date(@Y@, 2, 14), NULL, '303', 'FF 71', 'Mobila Sălăjeană SRL')
) AS a (cod, inv, d, s, tip, stare, amo, g, val, ani, dataa, dataint, cont, fact, furn);

-- Above scale 1 the bakery holds more fixed assets, bought in the three years before this one: about three a scale
-- unit beyond the first, the first of them a building, the others' kind, and every one's value, day and method
-- drawn from the seed, so that each company's register (tied to 212, 213, 214 and 281x by the reconciliation)
-- is its own. A building (212, depreciated on 2812 over 40 years, the shortest life Government Decision 2139/2004
-- gives group 1.1.1) only on the straight line (Fiscal Code art. 28 (3) a)); machines (2131), vans (2133) and
-- furniture (214) on any method the schedule computes.
INSERT INTO mf_grupe (cod, descriere, amortizare)
SELECT '1.1.1', 'Clădiri industriale', 40 WHERE round(3 * (@K@ - 1)) >= 1;
INSERT INTO mf_coduri (cod, nrinventar, descriere, sectie, tipmf, stare, tipamo, grupa, vi, va, ani, dataa, dataint,
                       conta, contam, contc, contr, invoice, furnizor)
SELECT 'MF' || (100 + i), 'INV-' || (300 + i), k.d || ' ' || i, k.s, 'Mijloc Fix', 'In curs de amortizare',
       CASE WHEN k.cont = '212' THEN 'Liniara'
            ELSE (ARRAY['Liniara', 'Degresiva fara uzura', 'Accelerata'])[pg_temp.ri(701, i, 1, 3)] END,
       k.g, x.v, x.v, (SELECT amortizare FROM mf_grupe WHERE cod = k.g), x.dataa, x.dataa, k.cont,
       CASE k.cont WHEN '212' THEN '2812' WHEN '214' THEN '2814' ELSE '2813' END, '6811', '',
       'FF ' || (9000 + i), k.furnizor
FROM generate_series(1, greatest(0, round(3 * (@K@ - 1)))::int) AS i
JOIN (VALUES (1, 'Hală de depozitare', 'PROD', '1.1.1', '212', 150000, 'Construcții Industriale Ploiești SA'),
             (2, 'Cuptor de patiserie', 'PROD', '2.1.16.1', '2131', 30000, 'Termo Brutăria Ţăndărei SRL'),
             (3, 'Autoutilitară de livrare', 'SED', '2.3.2.1.1', '2133', 60000, 'Auto Mobilitate Brașov SA'),
             (4, 'Mobilier de magazin', 'MAG2', '2.2.9', '214', 6000, 'Mobila Sălăjeană SRL'))
  AS k (fel, d, s, g, cont, baza, furnizor)
  ON k.fel = CASE WHEN i = 1 THEN 1 ELSE pg_temp.ri(700, i, 1, 4) END
CROSS JOIN LATERAL (SELECT round((k.baza * (0.5 + pg_temp.r(702, i)))::numeric, -1) AS v,
                           make_date(@Y@ - 3 + pg_temp.ri(703, i, 0, 2), pg_temp.ri(704, i, 1, 12), pg_temp.ri(705, i, 1, 28))::timestamp
                             AS dataa) x;

-- The modernisation of the oven, done with the company's own means, a partial exit of a showcase and the exit of
-- the scrapped cash register (its whole value, fully depreciated: 2814 = 214 in the books).
INSERT INTO mf_tranzactii (cod, tip, document, data, valoare) VALUES
 ('MF001', 1, 'PV 12 – înlocuire arzător', make_date(@Y@, 5, 20), 9500),
 ('MF005', 0, 'PV 19 – ieșire compresor', make_date(@Y@, 8, 12), 2500),
 ('MF009', 0, 'PV casare MF009', make_date(@Y@, 4, 15), 3500);

-- The depreciation of every month of the year, December's too, from the schedule; the accountant's own amounts
-- for the declining method with wear.
INSERT INTO mf_amortizari (cod, data, valoarea)
SELECT g.cod, g.data, g.valoare
FROM GraficAmortizare('%', (SELECT y1 FROM v)) g
WHERE g.data >= make_date(@Y@, 1, 1) AND g.data <= (SELECT y1 FROM v)
UNION ALL
SELECT c.cod, (make_date(@Y@, m, 1) + interval '1 month' - interval '1 day'),
       CASE c.cod WHEN 'MF011' THEN 575.00 ELSE 262.50 END
FROM mf_coduri c CROSS JOIN generate_series(1, 12) AS m
WHERE c.tipamo = 'Degresiva cu uzura' AND make_date(@Y@, m, 1) > c.dataa;

-- pas: norme si personal productie
-- the piece-work norms of the bakery and its production staff (two namesakes among them)
INSERT INTO sal_acordcod (cod, descriere, tarif) VALUES
 ('FRAM-500', 'Framantat aluat paine alba 500 g', 0.30), ('MOD-COZ', 'Modelat cozonac', 2.10),
 ('COPT-LOT', 'Coacere lot cuptor rotativ', 36), ('AMB-FEL', 'Feliat si ambalat paine', 0.22);
INSERT INTO pterti (nume, prenume, tipangajat, seriabi, nrbi, eliberat, mijloct, auto) VALUES
 ('Popa', 'Gheorghe', 'P', 'RT', '123456', 'SPCLEP Bucuresti', NULL, NULL),
 ('Stan', 'Elena', 'P', 'RR', '654321', 'SPCLEP Ilfov', 'Dacia Logan', 'B 123 ABC'),
 ('Stan', 'Elena', 'P', 'RD', '777001', 'SPCLEP Giurgiu', NULL, NULL);
