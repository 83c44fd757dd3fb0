-- Demo company generator, part 7: the monthly overhead rates.

-- pas: regie
INSERT INTO pregie (t, luna, regie)
SELECT m, (ARRAY['ianuarie', 'februarie', 'martie', 'aprilie', 'mai', 'iunie', 'iulie', 'august', 'septembrie', 'octombrie',
                 'noiembrie', 'decembrie'])[m], round((4 + 2 * pg_temp.r(700, m))::numeric, 2)
FROM generate_series(1, 12) AS m;
