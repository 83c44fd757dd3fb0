-- Sterge(NumeSoc, what, varInt, varString): deletes one master-data row of the company database NumeSoc
-- ("<Societate>_<an>"): what 5 a bank (code varInt), 6 a cash desk (code varInt), 7 a production
-- centre (code varString), 9 a centre subgroup (code varString). The row is refused, with the reason,
-- while documents, document series, recipes, centre splits or production centres still use it; the
-- schema has no foreign keys to say so itself. The check stands inside the DELETE (NOT EXISTS), so a
-- document saved by another session meanwhile keeps its row. NumeSoc must name the caller's own company
-- (the schema its connection works in); it only ever reaches a statement quoted as an identifier.
-- The function runs on the caller's search_path, to know that company: every name in it is qualified.
-- Receipts and payments keep a bank's or a cash desk's code in the same column Banca; the payment kind
-- tells which: cash receipts are EC 111 and 116, cash payments 101 and 106, other cash receipts and
-- payments Ec 111 and 101.
CREATE OR REPLACE FUNCTION Sterge(numesoc text, what int, varint int, varstring text)
RETURNS int LANGUAGE plpgsql AS $$
DECLARE
  schema_ text := lower(btrim(coalesce(numesoc, '')));
  cod text;
  folosit bigint;
  serii bigint;
  sters bigint;
  -- What uses the row, as conditions on the code $1 (and for banks and cash desks $2: the cash kinds).
  documente text;
BEGIN
  IF schema_ !~ '^[a-z0-9_]+_[0-9]{4}$'
     OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_namespace n WHERE n.nspname = schema_)
     OR NOT EXISTS (SELECT 1 FROM admvarnel.societati s
                    WHERE lower(s.societate::text) = regexp_replace(schema_, '_[0-9]{4}$', '')) THEN
    RAISE EXCEPTION 'Societatea "%" nu exista.', numesoc USING ERRCODE = '22023';
  END IF;
  IF schema_ IS DISTINCT FROM lower(pg_catalog.current_schema()) THEN
    RAISE EXCEPTION 'Societatea "%" nu este societatea deschisa; se pot sterge doar date ale societatii deschise.', numesoc
      USING ERRCODE = '42501';
  END IF;

  IF what IN (5, 6) THEN
    cod := varint::text;
    IF varint IS NULL THEN
      RAISE EXCEPTION 'Codul de sters lipseste.' USING ERRCODE = '22023';
    END IF;
  ELSIF what IN (7, 9) THEN
    cod := btrim(coalesce(varstring, ''));
    IF cod = '' THEN
      RAISE EXCEPTION 'Codul de sters lipseste.' USING ERRCODE = '22023';
    END IF;
  ELSE
    RAISE EXCEPTION 'Nu se poate sterge acest fel de inregistrare (%).', what USING ERRCODE = '22023';
  END IF;

  -- The receipts and payments of the code, of the bank kinds (5) or of the cash kinds (6).
  documente := format('SELECT 1 FROM %1$I.capincasari WHERE btrim(banca::text) = $1 AND (ec IN (111, 116)) = $2'
                      ' UNION ALL SELECT 1 FROM %1$I.capplati WHERE btrim(banca::text) = $1 AND (ec IN (101, 106)) = $2'
                      ' UNION ALL SELECT 1 FROM %1$I.capapi WHERE btrim(banca::text) = $1 AND (ec IN (101, 111)) = $2', schema_);
  IF what = 5 THEN
    EXECUTE format('DELETE FROM %I.banci WHERE btrim("cod banca"::text) = $1 AND NOT EXISTS (%s)', schema_, documente)
      USING cod, false;
  ELSIF what = 6 THEN
    EXECUTE format('DELETE FROM %1$I.casierii WHERE btrim("cod casierie"::text) = $1 AND NOT EXISTS (%2$s)'
                   ' AND NOT EXISTS (SELECT 1 FROM %1$I.seriidocumente WHERE btrim(casierie::text) = $1)', schema_, documente)
      USING cod, true;
  ELSIF what = 7 THEN
    EXECUTE format('DELETE FROM %1$I.poft WHERE cod::text = $1'
                   ' AND NOT EXISTS (SELECT 1 FROM %1$I.precipelines WHERE tip::text = ''O'' AND cod::text = $1)', schema_)
      USING cod;
  ELSE
    EXECUTE format('DELETE FROM %1$I.yc2 WHERE codc::text = $1'
                   ' AND NOT EXISTS (SELECT 1 FROM %1$I.ycr WHERE codc::text = $1)'
                   ' AND NOT EXISTS (SELECT 1 FROM %1$I.poft WHERE codc::text = $1)', schema_)
      USING cod;
  END IF;
  GET DIAGNOSTICS sters = ROW_COUNT;
  IF sters > 0 THEN
    RETURN 0;
  END IF;

  -- Nothing went: say what still uses the row, or that it is gone.
  IF what IN (5, 6) THEN
    EXECUTE format('SELECT count(*) FROM (%s) d', documente) INTO folosit USING cod, what = 6;
    IF folosit > 0 THEN
      RAISE EXCEPTION '% nu poate fi stearsa: o folosesc % documente de incasare sau plata.',
        CASE WHEN what = 5 THEN 'Banca ' ELSE 'Casieria ' END || cod, folosit USING ERRCODE = '23503';
    END IF;
  END IF;
  IF what = 6 THEN
    EXECUTE format('SELECT count(*) FROM %I.seriidocumente WHERE btrim(casierie::text) = $1', schema_) INTO serii USING cod;
    IF serii > 0 THEN
      RAISE EXCEPTION 'Casieria % nu poate fi stearsa: este legata de % serii de documente.', cod, serii
        USING ERRCODE = '23503';
    END IF;
  ELSIF what = 7 THEN
    EXECUTE format('SELECT count(*) FROM %I.precipelines WHERE tip::text = ''O'' AND cod::text = $1', schema_)
      INTO folosit USING cod;
    IF folosit > 0 THEN
      RAISE EXCEPTION 'Centrul de productie % nu poate fi sters: il folosesc % operatii din fisele tehnologice.', cod, folosit
        USING ERRCODE = '23503';
    END IF;
  ELSIF what = 9 THEN
    EXECUTE format('SELECT count(*) FROM %I.ycr WHERE codc::text = $1', schema_) INTO folosit USING cod;
    IF folosit > 0 THEN
      RAISE EXCEPTION 'Centrul % nu poate fi sters: il folosesc % repartizari pe centre.', cod, folosit
        USING ERRCODE = '23503';
    END IF;
    EXECUTE format('SELECT count(*) FROM %I.poft WHERE codc::text = $1', schema_) INTO folosit USING cod;
    IF folosit > 0 THEN
      RAISE EXCEPTION 'Centrul % nu poate fi sters: este centrul de cost a % centre de productie.', cod, folosit
        USING ERRCODE = '23503';
    END IF;
  END IF;
  RAISE EXCEPTION 'Inregistrarea cu codul % nu mai exista.', cod USING ERRCODE = '02000';
END $$;
