-- The accounting entries' guards: the next number of a counter, taken under the counter row's lock,
-- and the refusal of an unbalanced entry when its transaction commits (db/README.md, "Accounting notes").

-- The next number of counter p_contor (a counter not yet known starts at 1). The row stays locked
-- until the caller's transaction ends, so two saves get distinct numbers and a save rolled back
-- gives its number back.
CREATE OR REPLACE FUNCTION UrmatorulNumar(p_contor text) RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  n int;
BEGIN
  IF p_contor IS NULL OR btrim(p_contor) = '' THEN
    RAISE EXCEPTION 'Contorul de numere nu este precizat.';
  END IF;
  INSERT INTO contoaredocumente (contor, ultimul) VALUES (p_contor, 0) ON CONFLICT DO NOTHING;
  UPDATE contoaredocumente SET ultimul = ultimul + 1 WHERE contor = p_contor RETURNING ultimul INTO n;
  RETURN n;
END;
$$;

-- The debit and credit of entry p_document differ (by a ban or more); every line counts, a line with
-- both amounts on both sides.
CREATE OR REPLACE FUNCTION InregistrareNeechilibrata(p_document int) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT round(coalesce(sum(debit), 0) - coalesce(sum(credit), 0), 2) <> 0
  FROM zcontalinii_i WHERE document = p_document
$$;

-- Checked when the transaction that wrote the entry's header commits, after all its lines are in:
-- the header and its lines are saved together, so an unbalanced entry is refused whole.
CREATE OR REPLACE FUNCTION VerificaEchilibru() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM zconta_capinregistrari WHERE iddocument = NEW.iddocument)
     AND InregistrareNeechilibrata(NEW.iddocument) THEN
    RAISE EXCEPTION 'Inregistrare Neechilibrata !'
      USING ERRCODE = 'check_violation',
            DETAIL = format('Nota %s (document %s): debitul nu este egal cu creditul.', NEW.numardocument, NEW.iddocument);
  END IF;
  RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS echilibru ON zconta_capinregistrari;
CREATE CONSTRAINT TRIGGER echilibru
  AFTER INSERT OR UPDATE OF numardocument, datadocument, jurnal, explicatiedoc ON zconta_capinregistrari
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION VerificaEchilibru();

-- The last day of the company's closed period of journal p_jurnal (a date column of AdmVarnel's
-- Societati: 'OD', 'JV', ...); null when the journal is not closed. The company is the one whose
-- schema this is ("<societate>_<an>").
CREATE OR REPLACE FUNCTION DataInchisa(p_jurnal text) RETURNS timestamp
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  d timestamp;
BEGIN
  IF p_jurnal NOT IN ('Curs', 'Incasari', 'Plati', 'Corectii', 'JV', 'JC', 'AI', 'AP', 'OD', 'Sal') THEN
    RAISE EXCEPTION 'Jurnalul % nu are o data de inchidere.', p_jurnal;
  END IF;
  EXECUTE format('SELECT %I FROM admvarnel.societati WHERE lower(societate) = $1', lower(p_jurnal))
    INTO d USING regexp_replace(current_schema(), '_[0-9]{4}$', '');
  RETURN d;
END;
$$;
