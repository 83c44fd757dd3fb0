-- AlteIncasari: writes one other receipt or payment (CapApi) and returns its number "AP 000123" in
-- IntoarceDocument. The amounts come in the document's currency and are stored in lei: typed x rate,
-- rounded to the ban; the rate is kept to 4 decimals. The number is the next of the counter 'AP'
-- (UrmatorulNumar, entries.sql), taken inside the caller's transaction: a save rolled back gives its
-- number back, so the numbers have no gaps. The bank or cash desk code is text (digits kept as text).
-- Explicatie is the operation's name, as on the demo's documents.
-- A text longer than its column, a rate not above 0 or a negative amount is refused whole, with a
-- message naming the field (docs/rules/cash.md, "Other receipts and payments").
CREATE OR REPLACE FUNCTION AlteIncasari(
  doctert text, ec int, tva double precision, valoare double precision, banca text, idop bigint,
  datadoc timestamp, denumirebanca text, tipvaluta text, cursvalutar double precision, cont text,
  conttva text, tert text, cf text, accize double precision, OUT intoarcedocument text)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_curs numeric := round(coalesce(cursvalutar, 0)::numeric, 4);
  v_valuta text := btrim(coalesce(tipvaluta, ''));
  v_text record;
BEGIN
  FOR v_text IN SELECT * FROM (VALUES
      ('Numarul documentului tertului', doctert, 20), ('Codul bancii sau casieriei', banca, 10),
      ('Denumirea bancii sau casieriei', denumirebanca, 50), ('Valuta', v_valuta, 5),
      ('Contul', cont, 20), ('Contul de TVA', conttva, 20), ('Denumirea tertului', tert, 50),
      ('Codul fiscal', cf, 20)) AS t (camp, valoarea, lungime)
  LOOP
    IF length(coalesce(v_text.valoarea, '')) > v_text.lungime THEN
      RAISE EXCEPTION '% are mai mult de % de caractere.', v_text.camp, v_text.lungime USING ERRCODE = '22001';
    END IF;
  END LOOP;
  IF datadoc IS NULL THEN
    RAISE EXCEPTION 'Data documentului lipseste.' USING ERRCODE = '22023';
  END IF;
  PERFORM VerificaAnDocument(datadoc, 'Data');  -- entries.sql
  IF v_valuta = '' THEN
    RAISE EXCEPTION 'Valuta documentului lipseste.' USING ERRCODE = '22023';
  END IF;
  IF v_curs <= 0 THEN
    RAISE EXCEPTION 'Cursul valutar trebuie sa fie mai mare decat 0.' USING ERRCODE = '22023';
  END IF;
  IF coalesce(valoare, 0) < 0 OR coalesce(tva, 0) < 0 OR coalesce(accize, 0) < 0 THEN
    RAISE EXCEPTION 'Valoarea, TVA-ul si accizele nu pot fi negative.' USING ERRCODE = '22023';
  END IF;

  intoarcedocument := 'AP ' || lpad(UrmatorulNumar('AP')::text, 6, '0');
  INSERT INTO capapi (document, documenttert, datadoc, ec, banca, denumirebanca, idop, contop, conttva, tipvaluta,
                      cursvalutar, valoare, dincaretva, accize, tert, cf, explicatie)
  VALUES (intoarcedocument, doctert, datadoc, coalesce(ec, 0), btrim(coalesce(banca, '')), denumirebanca, idop,
          cont, coalesce(btrim(conttva), ''), v_valuta, v_curs,
          round(coalesce(valoare, 0)::numeric * v_curs, 2), round(coalesce(tva, 0)::numeric * v_curs, 2),
          round(coalesce(accize, 0)::numeric * v_curs, 2), tert, cf,
          (SELECT t.denumireop FROM tipuriapi t WHERE t.idop = alteincasari.idop));
END;
$$;
