-- Sterge(NumeSoc, what, varInt, varString): deletes one master-data row of the company database NumeSoc
-- ("<Societate>_<an>"): what 5 a bank (code varInt), 6 a cash desk (code varInt), 7 a production
-- centre (code varString), 9 a centre subgroup (code varString). The row is refused, with the reason,
-- while documents, document series, recipes or centre splits still use it; the schema has no foreign
-- keys to say so itself. NumeSoc must name an existing company schema; it only ever reaches a
-- statement quoted as an identifier.
-- Receipts and payments keep a bank's or a cash desk's code in the same column Banca; the payment kind
-- tells which: cash receipts are EC 111 and 116, cash payments 101 and 106, other cash receipts and
-- payments Ec 111 and 101.
CREATE OR REPLACE FUNCTION Sterge(numesoc text, what int, varint int, varstring text)
RETURNS int LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
  schema_ text := lower(btrim(coalesce(numesoc, '')));
  cod text;
  folosit bigint;
  sters bigint;
BEGIN
  IF schema_ !~ '^[a-z0-9_]+_[0-9]{4}$'
     OR NOT EXISTS (SELECT 1 FROM pg_namespace n WHERE n.nspname = schema_)
     OR NOT EXISTS (SELECT 1 FROM admvarnel.societati s
                    WHERE lower(s.societate::text) = regexp_replace(schema_, '_[0-9]{4}$', '')) THEN
    RAISE EXCEPTION 'Societatea "%" nu exista.', numesoc USING ERRCODE = '22023';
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

  IF what IN (5, 6) THEN
    -- The receipts and payments of the code, of the bank kinds (5) or of the cash kinds (6).
    EXECUTE format('SELECT (SELECT count(*) FROM %1$I.capincasari WHERE btrim(banca::text) = $1 AND (ec IN (111, 116)) = $2)'
                   ' + (SELECT count(*) FROM %1$I.capplati WHERE btrim(banca::text) = $1 AND (ec IN (101, 106)) = $2)'
                   ' + (SELECT count(*) FROM %1$I.capapi WHERE btrim(banca::text) = $1 AND (ec IN (101, 111)) = $2)', schema_)
      INTO folosit USING cod, what = 6;
    IF folosit > 0 THEN
      RAISE EXCEPTION '% nu poate fi stearsa: o folosesc % documente de incasare sau plata.',
        CASE WHEN what = 5 THEN 'Banca ' ELSE 'Casieria ' END || cod, folosit USING ERRCODE = '23503';
    END IF;
  END IF;

  IF what = 5 THEN
    EXECUTE format('DELETE FROM %I.banci WHERE btrim("cod banca"::text) = $1', schema_) USING cod;
  ELSIF what = 6 THEN
    EXECUTE format('SELECT count(*) FROM %I.seriidocumente WHERE btrim(casierie::text) = $1', schema_) INTO folosit USING cod;
    IF folosit > 0 THEN
      RAISE EXCEPTION 'Casieria % nu poate fi stearsa: este legata de % serii de documente.', cod, folosit
        USING ERRCODE = '23503';
    END IF;
    EXECUTE format('DELETE FROM %I.casierii WHERE btrim("cod casierie"::text) = $1', schema_) USING cod;
  ELSIF what = 7 THEN
    EXECUTE format('SELECT count(*) FROM %I.precipelines WHERE tip::text = ''O'' AND cod::text = $1', schema_)
      INTO folosit USING cod;
    IF folosit > 0 THEN
      RAISE EXCEPTION 'Centrul de productie % nu poate fi sters: il folosesc % operatii din fisele tehnologice.', cod, folosit
        USING ERRCODE = '23503';
    END IF;
    EXECUTE format('DELETE FROM %I.poft WHERE cod::text = $1', schema_) USING cod;
  ELSE
    EXECUTE format('SELECT count(*) FROM %I.ycr WHERE codc::text = $1', schema_) INTO folosit USING cod;
    IF folosit > 0 THEN
      RAISE EXCEPTION 'Centrul % nu poate fi sters: il folosesc % repartizari pe centre.', cod, folosit
        USING ERRCODE = '23503';
    END IF;
    EXECUTE format('DELETE FROM %I.yc2 WHERE codc::text = $1', schema_) USING cod;
  END IF;
  GET DIAGNOSTICS sters = ROW_COUNT;
  IF sters = 0 THEN
    RAISE EXCEPTION 'Inregistrarea cu codul % nu mai exista.', cod USING ERRCODE = '02000';
  END IF;
  RETURN 0;
END $$;
