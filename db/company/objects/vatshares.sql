-- Each line of a domestic sale or purchase keeps its share of its document's VAT at its rate ([TVA Linie]):
-- the VAT of a rate is the rate's base (the excise in it) times the rate, rounded once, as the invoice states it
-- (docs/rules/reports.md, "Accounting rules"); the lines of a rate, in the order of Crt, take the bani their running
-- total adds, so a document's lines add up to its VAT whatever a report groups them by (a product, a
-- client, a day). Made on every save by the trigger below, whoever writes the lines (the document windows,
-- imports, the month-end runs, the demo): a line written, changed or deleted makes the shares of its whole
-- document again, since a line changed moves the bani of the lines after it.

-- The statement that makes the shares of the lines of the documents `docs` (a select of one column of
-- document numbers) of `tabel` again, writing them where they differ from what the lines hold. Run by the
-- trigger itself, which alone sees the rows of the statement that fired it. `fara_accize`: the shares of lines
-- saved when the excise was left out of the VAT base, which their documents' stored VAT still is.
DROP FUNCTION IF EXISTS TvaLiniiDeRefacut(text, text);
CREATE OR REPLACE FUNCTION TvaLiniiDeRefacut(tabel text, docs text, fara_accize boolean DEFAULT false) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
SELECT format(
  'UPDATE %1$I AS l SET "tva linie" = s.cota '
  'FROM (SELECT document, crt, round(sum(v) OVER w, 2) - round(sum(v) OVER w - v, 2) AS cota '
  '      FROM (SELECT document, crt, tva, (pret * (1 - discount / 100.0) - %3$s) * tva / 100.0 * cantitatea AS v '
  '            FROM %1$I WHERE document IN (%2$s)) AS q '
  '      WINDOW w AS (PARTITION BY document, tva ORDER BY crt)) AS s '
  'WHERE l.document = s.document AND l.crt = s.crt AND l."tva linie" IS DISTINCT FROM s.cota',
  tabel, docs, CASE WHEN fara_accize THEN 'accize' ELSE '0' END)
$$;

CREATE OR REPLACE FUNCTION TvaLiniiDupaSalvare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  -- The update below fires this trigger again, one level deeper, where it has nothing to do. No other trigger
  -- writes the lines, so a writer who sets the mark himself makes no difference to his own statements.
  IF pg_trigger_depth() > 1 AND current_setting('catastif.tva_linii', true) = 'refac' THEN RETURN NULL; END IF;
  PERFORM set_config('catastif.tva_linii', 'refac', true);
  EXECUTE TvaLiniiDeRefacut(TG_TABLE_NAME, CASE TG_OP
    WHEN 'INSERT' THEN 'SELECT document FROM nou'
    WHEN 'DELETE' THEN 'SELECT document FROM vechi'
    ELSE 'SELECT document FROM nou UNION SELECT document FROM vechi' END);
  PERFORM set_config('catastif.tva_linii', '', true);
  RETURN NULL;
END $$;

DO $$
DECLARE
  t text;
  lipsa boolean;
BEGIN
  FOREACH t IN ARRAY ARRAY['linii_iesiri', 'linii docint'] LOOP
    PERFORM TriggereLaSalvare('tva_linii', t, 'TvaLiniiDupaSalvare()');
    -- A database made before the column was added: its lines take their shares once, of the VAT their
    -- documents stored then, the excise left out of its base. Only the new column is written, so the other
    -- triggers of the lines (the guard of validated periods, the product statistics) stay out of it.
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE "tva linie" IS NULL)', t) INTO lipsa;
    IF lipsa THEN
      EXECUTE format('ALTER TABLE %I DISABLE TRIGGER USER', t);
      EXECUTE TvaLiniiDeRefacut(t, format('SELECT document FROM %I WHERE "tva linie" IS NULL', t), true);
      EXECUTE format('ALTER TABLE %I ENABLE TRIGGER USER', t);
    END IF;
  END LOOP;
END $$;
