-- The allocation pairs of the cost and revenue centres, read by the centre reports (allocation check,
-- centre crosstab) and by the production cost of the centres. The rules are in db/README.md, "Cost and
-- revenue centre pairs".
--
-- An allocation entry is the rows of yCR with the same Document, CrtD (the document line) and Crt (the
-- allocation line within it). Its cost rows are those whose centre belongs, through yC2, to a yC1 group of
-- Tip 0, its revenue rows those of a group of Tip 1 (yCR.Tip is not read). Every cost row is paired with
-- every revenue row; the pair carries the cost row's value times the revenue row's share of the entry's
-- revenue values (equal shares when they add up to 0). The shares are rounded so that they add up to the
-- cost row's value exactly: each pair takes the cumulative amount up to its revenue row less the cumulative
-- amount before it. An entry without a row on one side gives no pair.
CREATE OR REPLACE VIEW PerechiCentre AS
SELECT c.document AS document, c.crtd AS crtd, c.crt AS crt,
       c.codc AS codc1, c.grupa AS cod1, v.codc AS codc2, v.grupa AS cod2,
       c.codd AS codd, c.denumired AS denumired, c.cont AS cont,
       c.valoare AS valoarec,
       CASE WHEN v.total = 0
            THEN round(c.valoare * v.k / v.n, 4) - round(c.valoare * (v.k - 1) / v.n, 4)
            ELSE round(c.valoare * v.cumul / v.total, 4) - round(c.valoare * (v.cumul - v.valoare) / v.total, 4)
       END AS valoare
FROM (SELECT y.document, y.crtd, y.crt, y.codc, g.cod AS grupa, y.codd, y.denumired, y.cont, y.valoare
      FROM ycr y JOIN yc2 s ON s.codc = y.codc JOIN yc1 g ON g.cod = s.cod
      WHERE g.tip = 0) AS c
JOIN (SELECT y.document, y.crtd, y.crt, y.codc, g.cod AS grupa, y.valoare,
             sum(y.valoare) OVER (PARTITION BY y.document, y.crtd, y.crt) AS total,
             count(*) OVER (PARTITION BY y.document, y.crtd, y.crt) AS n,
             sum(y.valoare) OVER (PARTITION BY y.document, y.crtd, y.crt ORDER BY y.codc, y.valoare
                                  ROWS UNBOUNDED PRECEDING) AS cumul,
             row_number() OVER (PARTITION BY y.document, y.crtd, y.crt ORDER BY y.codc, y.valoare) AS k
      FROM ycr y JOIN yc2 s ON s.codc = y.codc JOIN yc1 g ON g.cod = s.cod
      WHERE g.tip = 1) AS v
  ON v.document = c.document AND v.crtd = c.crtd AND v.crt = c.crt;
