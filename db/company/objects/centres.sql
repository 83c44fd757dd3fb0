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
--
-- PerechiCentrePerioada(dela, panala) gives the pairs of the documents allocated (yC3) from `dela` up to, not
-- including, `panala`, reading only their entries: the shares are computed after the period has chosen the
-- entries, so a report of a month does not compute the shares of the whole year. With `dela` NULL it gives every
-- pair (the view). Whole documents are taken or left, so an entry's shares are the same either way. The
-- function is plain SQL without its own settings so that the planner writes it into the calling statement
-- (its names are those of the caller's company, as in the statements of the reports).
--
-- PerechiCentreFiltru(dela, panala, centre) is the same with the cost rows narrowed to the centres named (NULL:
-- every centre); the revenue rows are read only for the entries with a cost row on them, each entry's shares
-- still computed over all its revenue rows (the production cost per minute reads the production cost centres'
-- pairs of the year).
CREATE OR REPLACE FUNCTION PerechiCentreFiltru(p_dela timestamp, p_panala timestamp, p_centre varchar_20[])
RETURNS TABLE (document varchar_20, crtd int, crt int, codc1 varchar_20, cod1 varchar_20, codc2 varchar_20,
               cod2 varchar_20, codd varchar_20, denumired varchar_50, cont varchar_20, valoarec numeric,
               valoare numeric)
LANGUAGE sql STABLE AS $$
SELECT c.document, c.crtd, c.crt, c.codc, c.grupa, v.codc, v.grupa, c.codd, c.denumired, c.cont, c.valoare,
       CASE WHEN v.total = 0
            THEN round(c.valoare * v.k / v.n, 4) - round(c.valoare * (v.k - 1) / v.n, 4)
            ELSE round(c.valoare * v.cumul / v.total, 4) - round(c.valoare * (v.cumul - v.valoare) / v.total, 4)
       END
FROM (SELECT y.document, y.crtd, y.crt, y.codc, g.cod AS grupa, y.codd, y.denumired, y.cont, y.valoare
      FROM ycr y JOIN yc2 s ON s.codc = y.codc JOIN yc1 g ON g.cod = s.cod
      WHERE g.tip = 0 AND (p_centre IS NULL OR y.codc = ANY (p_centre))
        AND (p_dela IS NULL
             OR y.document IN (SELECT h.document FROM yc3 h WHERE h.data >= p_dela AND h.data < p_panala))) AS c
JOIN (SELECT y.document, y.crtd, y.crt, y.codc, g.cod AS grupa, y.valoare,
             sum(y.valoare) OVER (PARTITION BY y.document, y.crtd, y.crt) AS total,
             count(*) OVER (PARTITION BY y.document, y.crtd, y.crt) AS n,
             sum(y.valoare) OVER (PARTITION BY y.document, y.crtd, y.crt ORDER BY y.codc, y.valoare
                                  ROWS UNBOUNDED PRECEDING) AS cumul,
             row_number() OVER (PARTITION BY y.document, y.crtd, y.crt ORDER BY y.codc, y.valoare) AS k
      FROM ycr y JOIN yc2 s ON s.codc = y.codc JOIN yc1 g ON g.cod = s.cod
      WHERE g.tip = 1
        AND (p_centre IS NULL
             OR (y.document, y.crtd, y.crt) IN (SELECT z.document, z.crtd, z.crt FROM ycr z WHERE z.codc = ANY (p_centre)))
        AND (p_dela IS NULL
             OR y.document IN (SELECT h.document FROM yc3 h WHERE h.data >= p_dela AND h.data < p_panala))) AS v
  ON v.document = c.document AND v.crtd = c.crtd AND v.crt = c.crt
$$;

CREATE OR REPLACE FUNCTION PerechiCentrePerioada(p_dela timestamp, p_panala timestamp)
RETURNS TABLE (document varchar_20, crtd int, crt int, codc1 varchar_20, cod1 varchar_20, codc2 varchar_20,
               cod2 varchar_20, codd varchar_20, denumired varchar_50, cont varchar_20, valoarec numeric,
               valoare numeric)
LANGUAGE sql STABLE AS $$
SELECT * FROM PerechiCentreFiltru(p_dela, p_panala, NULL)
$$;

-- Every pair, for the readers of a whole year or more (the production cost of the centres).
CREATE OR REPLACE VIEW PerechiCentre AS
SELECT document, crtd, crt, codc1, cod1, codc2, cod2, codd, denumired, cont, valoarec::numeric(18,4) AS valoarec, valoare
FROM PerechiCentrePerioada(NULL, NULL);
