-- The payroll parameters of the year, in force for every company (docs/rules/payroll.md, "Salary rates of the year"): the
-- built-in work group's rate sheet of each month (CAS 25 %, CASS 10 %, CAM 2,25 %, the CAS and CASS the company bears
-- of a contract paid below its minimum base on 6451 / 4315 and 6453 / 4316, the minimum gross salary of the month,
-- the working days without the public holidays), the income-tax and seniority grids, and the personal
-- deductions of art. 77 worked out from each month's minimum salary. @Y@ is the financial year.

-- pas: parametri salariali
INSERT INTO sal_grupe (grupe) VALUES ('Conditii normale de munca');
INSERT INTO sal_para (t, grupa, luna, v, nrlunicm, tll, maxcic,
                      pens, pensch, pensct, cass, cassch, cassct, f1, f1ch, f1ct, impct, casfch, casfct, sanafch, sanafct,
                      salmed, salmin, cco, sn, hsup, salcas, penssb, casssb)
SELECT m, 'Conditii normale de munca',
       (ARRAY['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie', 'Iulie', 'August', 'Septembrie', 'Octombrie',
              'Noiembrie', 'Decembrie'])[m],
       0, 6,
       (SELECT count(*) FROM generate_series(make_date(@Y@, m, 1), make_date(@Y@, m, 1) + interval '1 month' - interval '1 day', interval '1 day') AS d
        WHERE extract(isodow FROM d) < 6 AND d::date NOT IN (SELECT SarbatoriLegale(@Y@))), 8500,
       25, '421', '4315', 10, '421', '4316', 2.25, '646', '436', '444', '6451', '4315', '6453', '4316',
       9327, CASE WHEN @Y@ > 2026 OR (@Y@ = 2026 AND m >= 7) THEN 4325 ELSE 4050 END, 20, 25, 75, 0, 1, 1
FROM generate_series(1, 12) AS m;

-- The grids of every month: a flat 10% income tax (monthly and annual) and the seniority brackets.
INSERT INTO sal_imp (t, tip, dela, panala, const, pr)
SELECT m, g.tip, g.dela, g.panala, 0, g.pr
FROM generate_series(1, 12) AS m
CROSS JOIN (VALUES (0, 0, 99999999, 10), (1, 0, 999999999, 10),
                   (2, 0, 3, 0), (2, 3, 5, 5), (2, 5, 10, 10), (2, 10, 15, 15), (2, 15, 20, 20), (2, 20, 50, 25)) AS g (tip, dela, panala, pr);

-- The personal deductions of every month, from the minimum gross salary of the month's sheet: 20, 25, 30, 35
-- and 45% of it for 0 to 4 or more persons in care up to the minimum wage, 0.5 points less for every 50 lei
-- above it, none above it by more than 2,000 lei (Fiscal Code art. 77 (2); docs/rules/payroll.md, "The month's payroll").
INSERT INTO sal_deduceri (t, persoane, dela, panala, suma)
SELECT r.t, p, CASE WHEN k = 0 THEN 0 ELSE r.salmin + 50 * k - 49 END, r.salmin + 50 * k,
       r.salmin * ((ARRAY[20, 25, 30, 35, 45])[p + 1] - 0.5 * k) / 100
FROM (SELECT t, max(salmin) AS salmin FROM sal_para GROUP BY t) r
CROSS JOIN generate_series(0, 4) AS p
CROSS JOIN generate_series(0, 40) AS k;
