-- The order of document numbers as people read them: by series, then by number, then by what
-- follows the number ("DMA 2" before "DMA 10", "FV-0012/A" after "FV-9"). A number is the first run
-- of digits; the series is the text before it (blanks around it and letter case ignored), the rest
-- the text after it. A document without digits is all series and comes after the numbered ones of
-- the same series. Statements order by the key: ORDER BY compat.document_key(CC.Document).
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace
                 WHERE n.nspname = 'compat' AND t.typname = 'document_key') THEN
    CREATE TYPE compat.document_key AS (series text, number numeric, rest text);
  END IF;
END $$;

-- One expression without a subquery, so that the server writes it into the statement instead of calling
-- a function: called as a function from the output of a grouping (a detailed report's rows), its body was
-- planned again for every row, 120 s for 300,000 rows against 8 s now. The number and the text around it
-- are read on the bytes ("C"); the series and the rest are upper-cased in Unicode. Each piece is one
-- substring() match: the leading non-digits are the series (the whole text when it has no digit), and
-- substring() builds no array as regexp_match() does (a million keys in about half the time).
CREATE OR REPLACE FUNCTION compat.document_key(document text) RETURNS compat.document_key
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN ROW(pg_catalog.upper(pg_catalog.btrim(pg_catalog.substring(document COLLATE "C", '^\D*')) COLLATE "und-x-icu"),
           pg_catalog.substring(document COLLATE "C", '\d+')::numeric,
           pg_catalog.upper(pg_catalog.btrim(coalesce(pg_catalog.substring(document COLLATE "C", '^\D*\d+(.*)$'),
                                                      '')) COLLATE "und-x-icu"))::compat.document_key;
