-- The price lists as the offer reads them: LP, one row per list with its validity (a missing date is no
-- limit at that end), and LpL, one row per product price of a list with its currency.
CREATE OR REPLACE VIEW LP AS
SELECT l.lp, l.denumire, coalesce(l.vdl, timestamp '1900-01-01') AS vdl, coalesce(l.vpl, timestamp '9999-12-31') AS vpl
FROM listepret l;

CREATE OR REPLACE VIEW LpL AS
SELECT l.lp, l."cod produs" AS cod, l.pret, l.valuta
FROM liniilistepret l;
