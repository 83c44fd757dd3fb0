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

CREATE OR REPLACE FUNCTION compat.document_key(document text) RETURNS compat.document_key
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (SELECT ROW(pg_catalog.upper(pg_catalog.btrim(CASE WHEN m IS NULL THEN document ELSE m[1] END)),
                   m[2]::numeric,
                   pg_catalog.upper(pg_catalog.btrim(coalesce(m[3], ''))))::compat.document_key
        FROM (SELECT pg_catalog.regexp_match(document, '^(\D*)(\d+)(.*)$') AS m) AS parts);
