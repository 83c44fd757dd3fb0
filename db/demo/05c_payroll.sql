-- pas: deduceri personale
-- The personal deductions of every month, from the minimum gross salary of the month's sheet: 20, 25, 30, 35
-- and 45% of it for 0 to 4 or more persons in care up to the minimum wage, 0.5 points less for every 50 lei
-- above it, none above it by more than 2,000 lei (db/README.md, "The month's payroll").
INSERT INTO sal_deduceri (t, persoane, dela, panala, suma)
SELECT r.t, p, CASE WHEN k = 0 THEN 0 ELSE r.salmin + 50 * k - 49 END, r.salmin + 50 * k,
       r.salmin * ((ARRAY[20, 25, 30, 35, 45])[p + 1] - 0.5 * k) / 100
FROM (SELECT t, max(salmin) AS salmin FROM sal_para GROUP BY t) r
CROSS JOIN generate_series(0, 4) AS p
CROSS JOIN generate_series(0, 40) AS k;

-- What the month rows withhold besides the taxes: a garnishment of 15% of the salary earned for one
-- employee in twenty, from a month of the year on, and a material guarantee of 5% for one in ten.
UPDATE sal_sal s SET retineri = round(s.salariurealizat * 0.15, 0)
WHERE s.cod::bigint % 20 = 7 AND s.t >= pg_temp.ri(4902, s.cod::bigint, 1, 9);
UPDATE sal_sal s SET garantii = round(s.salariurealizat * 0.05, 0)
WHERE s.cod::bigint % 10 = 3;

-- The advance of the middle of the month: 40% of the contract salary, paid from the cash desk (425 = 5311).
UPDATE sal_para SET avans = 40, avansch = '425', avansc = '5311';
