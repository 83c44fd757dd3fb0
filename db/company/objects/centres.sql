-- The allocation pairs of the cost and revenue centres, read by the centre reports (allocation check,
-- centre crosstab) and by the production cost of the centres. The rules are in docs/rules/production.md, "Cost and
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
-- The pairs are kept in yCRPerechi, computed when the rows of a document change (PerechiCentreCalcul over the
-- documents touched) and when a centre changes its group or a group its kind (over the documents with rows
-- on those centres); the readers take them from there instead of sorting every row of the year again.
--
-- PerechiCentrePerioada(dela, panala) gives the pairs of the documents allocated (yC3) from `dela` up to, not
-- including, `panala`. With `dela` NULL it gives every pair (the view). Whole documents are taken or left, so a
-- pair is worth the same whatever the period. The functions are plain SQL without their own settings so that
-- the planner writes them into the calling statement (their names are those of the caller's company, as in the
-- statements of the reports).
--
-- PerechiCentreFiltru(dela, panala, centre) is the same with the cost rows narrowed to the centres named (NULL:
-- every centre); each entry's shares are still those of all its revenue rows (the production cost per minute
-- reads the production cost centres' pairs of the year).

-- The pairs computed from the rows of the documents named. One pass over the
-- rows sorted by entry, the revenue rows first in the order of their centres: each revenue row takes the running
-- sum of the revenue values up to it, and every row of the entry the entry's revenue total, their number and the
-- lists of the revenue rows; each cost row then unfolds into one pair per revenue row.
CREATE OR REPLACE FUNCTION PerechiCentreCalcul(p_documente varchar_20[])
RETURNS TABLE (document varchar_20, crtd int, crt int, codc1 varchar_20, cod1 varchar_20, codc2 varchar_20,
               cod2 varchar_20, codd varchar_20, denumired varchar_50, cont varchar_20, valoarec numeric,
               valoare numeric)
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT e.document, e.crtd, e.crt, e.codc, e.grupa, v.codc, v.grupa, e.codd, e.denumired, e.cont, e.valoare,
       CASE WHEN e.total = 0
            THEN round(e.valoare * v.k / e.n, 4) - round(e.valoare * (v.k - 1) / e.n, 4)
            ELSE round(e.valoare * v.cumul / e.total, 4) - round(e.valoare * (v.cumul - v.valoare) / e.total, 4)
       END
FROM (SELECT r.*,
             sum(r.valoare) FILTER (WHERE r.tip = 1) OVER w AS total,
             count(*) FILTER (WHERE r.tip = 1) OVER w AS n,
             array_agg(r.codc) FILTER (WHERE r.tip = 1) OVER w AS codc2,
             array_agg(r.grupa) FILTER (WHERE r.tip = 1) OVER w AS grupa2,
             array_agg(r.valoare) FILTER (WHERE r.tip = 1) OVER w AS valoare2,
             array_agg(r.cumul) FILTER (WHERE r.tip = 1) OVER w AS cumul2
      FROM (SELECT y.document, y.crtd, y.crt, y.codc, g.cod AS grupa, g.tip, y.codd, y.denumired, y.cont, y.valoare,
                   sum(y.valoare) FILTER (WHERE g.tip = 1)
                     OVER (PARTITION BY y.document, y.crtd, y.crt ORDER BY g.tip DESC, y.codc, y.valoare
                           ROWS UNBOUNDED PRECEDING) AS cumul
            FROM ycr y JOIN yc2 s ON s.codc = y.codc JOIN yc1 g ON g.cod = s.cod
            WHERE g.tip IN (0, 1)
              AND y.document IN (SELECT unnest(p_documente))) AS r
      WINDOW w AS (PARTITION BY r.document, r.crtd, r.crt ORDER BY r.tip DESC, r.codc, r.valoare
                   ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)) AS e
CROSS JOIN LATERAL unnest(e.codc2, e.grupa2, e.valoare2, e.cumul2) WITH ORDINALITY AS v (codc, grupa, valoare, cumul, k)
WHERE e.tip = 0
$$;

-- The pairs kept. Made and filled here the first time (a database made before they were kept gets them on its
-- next update); afterwards only the triggers below write them.
DO $$
BEGIN
  IF to_regclass('ycrperechi') IS NULL THEN
    CREATE TABLE ycrperechi (document varchar_20 NOT NULL, crtd int NOT NULL, crt int NOT NULL, codc1 varchar_20,
                             cod1 varchar_20, codc2 varchar_20, cod2 varchar_20, codd varchar_20,
                             denumired varchar_50, cont varchar_20, valoarec numeric(18,4) NOT NULL,
                             valoare numeric NOT NULL);
    CREATE INDEX ix_ycrperechi_document ON ycrperechi (document);
    INSERT INTO ycrperechi SELECT * FROM PerechiCentreCalcul(ARRAY(SELECT DISTINCT document FROM ycr));
    ANALYZE ycrperechi;
  END IF;
END $$;

-- The pairs of the documents named computed again. These and the triggers run in the company's names whoever
-- writes (a session of catastif-db has another search path).
CREATE OR REPLACE FUNCTION RefaPerechiCentre(p_documente varchar_20[]) RETURNS void LANGUAGE sql SET search_path FROM CURRENT AS $$
DELETE FROM ycrperechi WHERE document IN (SELECT unnest(p_documente));
INSERT INTO ycrperechi SELECT * FROM PerechiCentreCalcul(p_documente);
$$;

-- The locks that keep two writers from computing the same pairs from what each other has not committed yet,
-- held to the end of the transaction: a writer of allocation rows holds the company's lock shared and the lock of
-- each of its documents alone (in the order of the documents, a document's key in any case being one document),
-- taken before the pairs are computed again, so that the second writer of a document computes them after the
-- first has committed; a change of the centres or groups (p_documente NULL) holds the company's lock alone, taken
-- before it looks for the documents its change touches, so that it sees every allocation committed before it
-- and no allocation is computed from the catalogs it is changing.
CREATE OR REPLACE FUNCTION BlocheazaPerechi(p_documente varchar_20[]) RETURNS void LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
  d text;
BEGIN
  PERFORM admvarnel.GardaIzolare();
  IF p_documente IS NULL THEN
    PERFORM pg_advisory_xact_lock(4302, hashtext(current_schema()::text COLLATE "C"));
    RETURN;
  END IF;
  PERFORM pg_advisory_xact_lock_shared(4302, hashtext(current_schema()::text COLLATE "C"));
  FOR d IN SELECT DISTINCT lower(x COLLATE "C") FROM unnest(p_documente) AS u (x) ORDER BY 1 LOOP
    PERFORM pg_advisory_xact_lock(hashtextextended(('perechi/' || current_schema()::text || '/' || d) COLLATE "C", 0));
  END LOOP;
END $$;

-- A change of allocation rows (yCR), of centres (yC2) or of groups (yC1): the keys (the trigger's first argument:
-- the rows' documents, the centres, the groups) of the rows written or removed lead to the documents whose pairs
-- may change. An update counts only the rows whose columns that make the pairs changed (the other arguments
-- name those that do not: a centre's name, a row's own mark of side).
CREATE OR REPLACE FUNCTION PerechiCentreDupaSchimbare() RETURNS trigger LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
  cheie text := TG_ARGV[0];
  fara text[] := TG_ARGV[1:];
  chei varchar_20[];
BEGIN
  IF TG_TABLE_NAME <> 'ycr' THEN
    PERFORM BlocheazaPerechi(NULL);
  END IF;
  IF TG_OP = 'INSERT' THEN
    chei := ARRAY(SELECT DISTINCT to_jsonb(n) ->> cheie FROM nou n);
  ELSIF TG_OP = 'DELETE' THEN
    chei := ARRAY(SELECT DISTINCT to_jsonb(v) ->> cheie FROM vechi v);
  ELSE
    chei := ARRAY(SELECT x ->> cheie
                  FROM ((SELECT to_jsonb(n) - fara AS x FROM nou n EXCEPT SELECT to_jsonb(v) - fara FROM vechi v)
                        UNION (SELECT to_jsonb(v) - fara FROM vechi v EXCEPT SELECT to_jsonb(n) - fara FROM nou n)) AS d);
  END IF;
  IF TG_TABLE_NAME = 'yc1' THEN
    chei := ARRAY(SELECT s.codc FROM yc2 s WHERE s.cod IN (SELECT unnest(chei)));
  END IF;
  IF TG_TABLE_NAME <> 'ycr' THEN
    chei := ARRAY(SELECT DISTINCT y.document FROM ycr y WHERE y.codc IN (SELECT unnest(chei)));
  END IF;
  IF cardinality(chei) > 0 THEN
    IF TG_TABLE_NAME = 'ycr' THEN
      PERFORM BlocheazaPerechi(chei);
    END IF;
    PERFORM RefaPerechiCentre(chei);
  END IF;
  RETURN NULL;
END $$;

-- Emptied allocation rows, centres or groups leave no row that pairs: no pair is kept.
CREATE OR REPLACE FUNCTION PerechiCentreGolite() RETURNS trigger LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
  PERFORM BlocheazaPerechi(NULL);
  TRUNCATE ycrperechi;
  RETURN NULL;
END $$;

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['ycr', 'yc2', 'yc1'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS perechi_trunc ON %I', t);
    EXECUTE format('CREATE TRIGGER perechi_trunc AFTER TRUNCATE ON %I FOR EACH STATEMENT EXECUTE FUNCTION PerechiCentreGolite()', t);
  END LOOP;
END $$;
DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('ycr', '''document'', ''tip'''), ('yc2', '''codc'', ''denumire'', ''r'''),
                             ('yc1', '''cod'', ''denumire''')) AS v (tabel, argumente) LOOP
    PERFORM TriggereLaSalvare('perechi', t.tabel, format('PerechiCentreDupaSchimbare(%s)', t.argumente));
  END LOOP;
END $$;

CREATE OR REPLACE FUNCTION PerechiCentreFiltru(p_dela timestamp, p_panala timestamp, p_centre varchar_20[])
RETURNS TABLE (document varchar_20, crtd int, crt int, codc1 varchar_20, cod1 varchar_20, codc2 varchar_20,
               cod2 varchar_20, codd varchar_20, denumired varchar_50, cont varchar_20, valoarec numeric,
               valoare numeric)
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT p.document, p.crtd, p.crt, p.codc1, p.cod1, p.codc2, p.cod2, p.codd, p.denumired, p.cont, p.valoarec, p.valoare
FROM ycrperechi p
WHERE (p_centre IS NULL OR p.codc1 = ANY (p_centre))
  AND (p_dela IS NULL
       OR p.document IN (SELECT h.document FROM yc3 h WHERE h.data >= p_dela AND h.data < p_panala))
$$;

CREATE OR REPLACE FUNCTION PerechiCentrePerioada(p_dela timestamp, p_panala timestamp)
RETURNS TABLE (document varchar_20, crtd int, crt int, codc1 varchar_20, cod1 varchar_20, codc2 varchar_20,
               cod2 varchar_20, codd varchar_20, denumired varchar_50, cont varchar_20, valoarec numeric,
               valoare numeric)
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT * FROM PerechiCentreFiltru(p_dela, p_panala, NULL)
$$;

-- Every pair, for the readers of a whole year or more (the production cost of the centres).
CREATE OR REPLACE VIEW PerechiCentre AS
SELECT document, crtd, crt, codc1, cod1, codc2, cod2, codd, denumired, cont, valoarec::numeric(18,4) AS valoarec, valoare
FROM PerechiCentrePerioada(NULL, NULL);
