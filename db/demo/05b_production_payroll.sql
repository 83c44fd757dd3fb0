-- Demo company generator, part 5b: the bakers paid by the piece with their piecework, and the medical-leave
-- certificates behind the month rows' leave days.

-- pas: lucru in acord si concedii medicale
-- Two bakers paid by the piece (one works 6 hours a day).
INSERT INTO sal_pers (cod, nume, prenume, cnp, sex, datanasterii, dataangajarii, departament, functie, meserie,
                      grupamunca, tip, valuta, timp, durata, invaliditate, localitate, salariu)
VALUES ('0901', 'Brutaru', 'Gheorghe', pg_temp.cnp('179031440001'), '0', DATE '1979-03-14', make_date(@Y@ - 4, 2, 1), 'Productie', 'Brutar',
        'Brutar', 'Conditii normale de munca', 'Acord', 'ROL', 'Normal', '0', 'Nu', 'Popesti-Leordeni', 0),
       ('0902', 'Pâinaru', 'Ștefania', pg_temp.cnp('286072240002'), '1', DATE '1986-07-22', make_date(@Y@ - 2, 9, 1), 'Productie', 'Brutar',
        'Brutar', 'Conditii normale de munca', 'Acord', 'ROL', '6', '0', 'Nu', 'Bucuresti', 0);

-- Their piecework: eight days a month on the production orders of the year, a norm a day; the records of the
-- validated months are validated.
INSERT INTO sal_acord (data, cant, comanda, marca, cod, v)
SELECT w.d, w.cant, o.id, w.marca, w.norma, CASE WHEN w.d < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM (SELECT p.marca, m, k,
             pg_temp.bday(make_date(@Y@, m, 1) + (3 * k)) AS d,
             (ARRAY['FRAM-500', 'MOD-COZ', 'AMB-FEL', 'COPT-LOT'])[1 + (k + p.n) % 4] AS norma,
             CASE (k + p.n) % 4 WHEN 0 THEN pg_temp.ri(600, p.n * 1000 + m * 10 + k, 1500, 3000)
                                WHEN 1 THEN pg_temp.ri(601, p.n * 1000 + m * 10 + k, 120, 260)
                                WHEN 2 THEN pg_temp.ri(602, p.n * 1000 + m * 10 + k, 1800, 3500)
                                ELSE pg_temp.ri(603, p.n * 1000 + m * 10 + k, 6, 14) END AS cant,
             p.n * 100 + m * 8 + k AS pick
      FROM (VALUES ('0901', 1), ('0902', 2)) AS p (marca, n)
      CROSS JOIN generate_series(1, 12) AS m CROSS JOIN generate_series(0, 7) AS k) AS w
JOIN (SELECT row_number() OVER (ORDER BY id) - 1 AS n, id, count(*) OVER () AS total FROM pc) AS o
  ON o.n = w.pick % o.total;

-- Their month rows: the piecework at the norms' rates; the hours of the month's working days.
INSERT INTO sal_sal (cod, t, grupamunca, salariurealizat, orelucrate)
SELECT s.cod, m, s.grupamunca,
       coalesce((SELECT round(sum(a.cant * n.tarif), 2) FROM sal_acord a JOIN sal_acordcod n ON n.cod = a.cod
                 WHERE a.marca = s.cod AND extract(month FROM a.data) = m), 0),
       (SELECT tll FROM sal_para WHERE t = m AND grupa = s.grupamunca) * CASE WHEN s.timp = '6' THEN 6 ELSE 8 END
FROM sal_pers s CROSS JOIN generate_series(1, 12) AS m
WHERE s.tip = 'Acord';
-- A full-time norm is paid at least the month's minimum wage (Labour Code, Law 53/2003, art. 164): sal_modi floors
-- the piecework, pro rata to the hours of the employee's day and the days worked, as every later save does.
SELECT count(sal_modi(s.cod, s.t)) FROM sal_sal s JOIN sal_pers p ON p.cod = s.cod WHERE p.tip = 'Acord';

-- One certificate for every month row with leave days: an ordinary illness ("75% Boala Obisnuita"), month by month
-- so that each takes the base of the months before it as the medical-leave window does (BazaCalculCM: the six
-- months' gross with their indemnities over their days of contribution; a month with none before it, as January
-- without last year's books, takes the contract salary over the month's working days, the base the window asks to
-- be typed), split by the rule in force on the day it starts (sal_cmreguli, as the window splits it): the unpaid
-- first days, the employer's days, the rest the health insurance fund's, at the rate of its days of incapacity
-- (from its first day to the last of its working days, weekends and public holidays between counted). The row's
-- totals are the certificates' sums, as the window keeps them, and the row is prorated by sal_modi (the salary over
-- the month's working days times the days worked) before the next month reads it.
DO $d$
BEGIN
  FOR m IN 1 .. 12 LOOP
    INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, mediabaza, sumazi, zilecm, neplatite, platitefirma,
                           platitestat, zilecic, sumaf, sumas, sumacic)
    SELECT c.cod, 'CM ' || lpad(((SELECT count(*) FROM sal_cmsal) + row_number() OVER (ORDER BY c.cod))::text, 5, '0'),
           c.zi, c.sfarsit, 5, c.baza, c.pezi, c.zile, c.neplatite, c.firma, c.zile - c.neplatite - c.firma, 0,
           round(c.firma * c.pezi * c.procent / 100, 2), round((c.zile - c.neplatite - c.firma) * c.pezi * c.procent / 100, 2), 0
    FROM (SELECT b.*, least(b.zile - b.neplatite, b.zilefirma) AS firma,
                 CASE WHEN b.incapacitate <= 7 THEN b.procent7 WHEN b.incapacitate <= 14 THEN b.procent14 ELSE b.procent15 END AS procent
          FROM (SELECT a.*, r.zilefirma, r.procent7, r.procent14, r.procent15, least(a.zile, r.zileneplatite) AS neplatite,
                       a.sfarsit::date - a.zi::date + 1 AS incapacitate
                FROM (SELECT z.*,
                             (SELECT least(max(l.d), (date_trunc('month', z.zi) + interval '1 month - 1 day')::date)::timestamp
                              FROM (SELECT d::date AS d FROM generate_series(z.zi, z.zi + interval '62 days', interval '1 day') AS d
                                    WHERE extract(isodow FROM d) < 6 AND d::date NOT IN (SELECT pg_temp.sarbatori(@Y@))
                                    ORDER BY d LIMIT z.zile) AS l) AS sfarsit
                      FROM (SELECT s.cod, s.t, s.zilecm AS zile, pg_temp.bday(make_date(@Y@, s.t, 2)) AS zi,
                                   CASE WHEN k.gasite > 0 THEN k.medie ELSE p.salariu END AS baza,
                                   CASE WHEN k.gasite > 0 THEN k.pezi ELSE round(p.salariu / nullif(sp.tll, 0), 2) END AS pezi
                            FROM sal_sal s JOIN sal_pers p ON p.cod = s.cod JOIN sal_para sp ON sp.t = s.t AND sp.grupa = s.grupamunca
                            CROSS JOIN LATERAL BazaCalculCM(s.cod, s.grupamunca, s.t) AS k
                            WHERE s.t = m AND s.zilecm > 0) AS z) AS a
                CROSS JOIN LATERAL (SELECT * FROM sal_cmreguli g WHERE g.dela <= a.zi ORDER BY g.dela DESC LIMIT 1) AS r) AS b) AS c;

    UPDATE sal_sal s SET zilecm = t.zile - t.cic, zilecic = t.cic, indcms = t.stat, indcmf = t.firma, indcic = t.sumacic,
                         indcmfaracass = t.faracass
    FROM (SELECT cod, sum(zilecm) AS zile, sum(zilecic) AS cic, sum(sumas) AS stat, sum(sumaf) AS firma, sum(sumacic) AS sumacic,
                 sum(CASE WHEN tip IN (4, 5) THEN 0 ELSE sumaf + sumas + sumacic END) AS faracass
          FROM sal_cmsal WHERE extract(month FROM data) = m GROUP BY cod) AS t
    WHERE s.cod = t.cod AND s.t = m;
    PERFORM sal_modi(s.cod, s.t) FROM sal_sal s WHERE s.t = m AND s.zilecm + s.zilecic > 0;
  END LOOP;
END
$d$;
