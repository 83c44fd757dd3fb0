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
