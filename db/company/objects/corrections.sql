-- Balance corrections and the document locks of their window (docs/rules/cash.md, "Balance corrections and
-- document locks").

-- The key class of the document locks of this company: the advisory locks of a window's token are taken
-- as (class, token), so two companies of one database never meet.
CREATE OR REPLACE FUNCTION ClasaBlocari() RETURNS int
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT hashtext('Lockup:' || current_schema())
$$;

CREATE SEQUENCE IF NOT EXISTS jeton_blocare AS int CYCLE;

-- A new token for a window that may lock documents; drawn once, when the window opens.
CREATE OR REPLACE FUNCTION JetonBlocare() RETURNS int
LANGUAGE sql VOLATILE SET search_path FROM CURRENT AS $$
  SELECT nextval('jeton_blocare')::int
$$;

-- A lock row is live while some connection holds the advisory lock of its token.
CREATE OR REPLACE FUNCTION JetonViu(p_token int) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT p_token IS NOT NULL AND EXISTS (
    SELECT 1 FROM pg_locks l
    WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2
      AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())
      AND l.classid = ClasaBlocari()::oid AND l.objid = p_token::oid)
$$;

-- Asks for the lock of document p_document of partner p_tert for the window of token p_token on station
-- p_name: 1 refused (a live lock of another window holds the partner or the document), 0 granted. Dead rows
-- (their window's connection is gone) are removed first; a window holds one lock at a time, so its earlier
-- rows go too. A grant writes the row, takes the token's advisory lock on this connection (once) and
-- refreshes the station's row of Crashed.
CREATE OR REPLACE FUNCTION AlteDoc(name text, document text, tert text, token int) RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_clasa int := ClasaBlocari();
BEGIN
  IF token IS NULL OR btrim(coalesce(document, '')) = '' OR btrim(coalesce(tert, '')) = '' THEN
    RAISE EXCEPTION 'Cererea de blocare nu precizeaza fereastra, documentul sau tertul.' USING ERRCODE = '22023';
  END IF;
  IF length(coalesce(name, '')) > 50 OR length(document) > 50 OR length(tert) > 12 THEN
    RAISE EXCEPTION 'Statia, documentul sau tertul cererii de blocare sunt prea lungi.' USING ERRCODE = '22001';
  END IF;
  -- Requests for one partner (and one document) wait for each other.
  PERFORM admvarnel.GardaIzolare();
  PERFORM pg_advisory_xact_lock(v_clasa, hashtext('T:' || tert));
  PERFORM pg_advisory_xact_lock(v_clasa, hashtext('D:' || document));

  DELETE FROM lockup l WHERE NOT JetonViu(l.token) OR l.token = altedoc.token;
  IF EXISTS (SELECT 1 FROM lockup l WHERE l.tert = altedoc.tert OR l.document = altedoc.document) THEN
    RETURN 1;
  END IF;

  IF NOT EXISTS (SELECT 1 FROM pg_locks l
                 WHERE l.locktype = 'advisory' AND l.pid = pg_backend_pid() AND l.objsubid = 2
                   AND l.classid = v_clasa::oid AND l.objid = token::oid) THEN
    PERFORM pg_advisory_lock(v_clasa, token);
  END IF;
  INSERT INTO lockup (document, name, tert, data, token) VALUES (document, name, tert, localtimestamp(0), token);
  INSERT INTO crashed (computername, data) VALUES (coalesce(name, ''), localtimestamp(0))
  ON CONFLICT (computername) DO UPDATE SET data = excluded.data;
  RETURN 0;
END;
$$;

-- Who holds the lock that refuses a request for p_document or p_tert: "station (since dd/mm/yyyy hh:mm)",
-- the last heartbeat of the station when it has one; null when nothing live holds them.
CREATE OR REPLACE FUNCTION DetinatorBlocare(p_document text, p_tert text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT coalesce(nullif(l.name, ''), '?') || ' (din ' || to_char(l.data, 'DD/MM/YYYY HH24:MI')
         || coalesce(', ultimul semnal ' || to_char(c.data, 'DD/MM/YYYY HH24:MI'), '') || ')'
  FROM lockup l LEFT JOIN crashed c ON c.computername = l.name
  WHERE (l.tert = p_tert OR l.document = p_document) AND JetonViu(l.token)
  ORDER BY l.data LIMIT 1
$$;

-- Releases the locks of the window of token p_token: its rows of Lockup, the station's row of Crashed and
-- the token's advisory lock of this connection.
CREATE OR REPLACE FUNCTION DeblocheazaDocument(p_name text, p_token int) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_clasa int := ClasaBlocari();
BEGIN
  DELETE FROM lockup WHERE token = p_token;
  DELETE FROM crashed WHERE computername = p_name;
  WHILE EXISTS (SELECT 1 FROM pg_locks l
                WHERE l.locktype = 'advisory' AND l.pid = pg_backend_pid() AND l.objsubid = 2
                  AND l.classid = v_clasa::oid AND l.objid = p_token::oid) LOOP
    PERFORM pg_advisory_unlock(v_clasa, p_token);
  END LOOP;
END;
$$;

-- A company made before the rate of a later discount's unallocated part was kept takes its column.
ALTER TABLE liniicorectii ADD COLUMN IF NOT EXISTS cotatva numeric(5, 2) NULL;

-- Whether a correction of kind p_ec and type p_tipcorectie is a later discount or its withdrawal: its type's account
-- for the kind is 709 (a client's, 200 withdrawn, 201 granted) or 609 (a supplier's, 203 withdrawn, 202 received).
-- Its VAT is adjusted with its base (Fiscal Code art. 287 c)); docs/rules/stock.md ("Notes made from the documents").
CREATE OR REPLACE FUNCTION EsteDiscountUlterior(p_tipcorectie int, p_ec int) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT coalesce((SELECT starts_with(btrim(CASE p_ec WHEN 200 THEN t."cont debit client" WHEN 201 THEN t."cont credit client"
                                                      WHEN 202 THEN t."cont debit furnizor" WHEN 203 THEN t."cont credit furnizor" END)::text
                                      COLLATE "C", CASE WHEN p_ec IN (200, 201) THEN '709' ELSE '609' END)
                   FROM tipcorectie t WHERE t.idtipcorectie = p_tipcorectie), false)
$$;

-- Whether a correction of kind p_ec and type p_tipcorectie is a compensation: its type's account for the kind is 473
-- (CompensariFaraPereche pairs its two sides). A client's 201 or a supplier's 202 allocated to an invoice with VAT
-- on collection settles it on its day as a receipt or payment does (Fiscal Code art. 282 (3)-(8); DecontariLaIncasare).
CREATE OR REPLACE FUNCTION EsteCompensare(p_tipcorectie int, p_ec int) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT coalesce((SELECT btrim(CASE p_ec WHEN 200 THEN t."cont debit client" WHEN 201 THEN t."cont credit client"
                                          WHEN 202 THEN t."cont debit furnizor" WHEN 203 THEN t."cont credit furnizor" END) = '473'
                   FROM tipcorectie t WHERE t.idtipcorectie = p_tipcorectie), false)
$$;

DROP FUNCTION IF EXISTS ScrieCorectie(boolean, text, int, double precision, text, timestamp, text, text, text,
                                      double precision, int);
DROP FUNCTION IF EXISTS Corectii(int, double precision, text, timestamp, text, text, text, double precision, int);
DROP FUNCTION IF EXISTS CorectiiUP(text, int, text, text, double precision, timestamp, text, double precision, text, int);

-- The checks and the writes Corectii and CorectiiUP share: p_document is the correction's number. A later discount
-- (EsteDiscountUlterior) lowers, or its withdrawal raises, the VAT of the supplies it changes (Fiscal Code art. 287
-- c)): the part of it that is not allocated to the invoices it lowers (all of a withdrawal, which has no allocation)
-- must carry the rate of VAT it bears (p_cotatva, one of the rates of TVA), or it is refused, so that its VAT is
-- never lost (DiscountNealocat, TvaDiscountUlterior).
CREATE OR REPLACE FUNCTION ScrieCorectie(p_nou boolean, p_document text, p_ec int, p_valoare double precision,
  p_tert text, p_datadoc timestamp, p_denumiretert text, p_observatii text, p_tipvaluta text,
  p_cursvalutar double precision, p_tipcorectie int, p_cotatva double precision) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_curs numeric := round(coalesce(p_cursvalutar, 0)::numeric, 4);
  v_valuta text := btrim(coalesce(p_tipvaluta, ''));
  v_text record;
  v_vechi record;
  v_rand record;
  v_sold numeric;
  v_alocare boolean;
  -- 0 is a rate of the table (exports, exempt supplies): only a rate not given is none
  v_cota numeric := round(p_cotatva::numeric, 2);
  v_nealocat numeric;
BEGIN
  FOR v_text IN SELECT * FROM (VALUES
      ('Codul tertului', p_tert, 12), ('Denumirea tertului', p_denumiretert, 50), ('Campul Observatii', p_observatii, 50),
      ('Valuta', v_valuta, 5)) AS t (camp, valoarea, lungime)
  LOOP
    IF length(coalesce(v_text.valoarea, '')) > v_text.lungime THEN
      RAISE EXCEPTION '% are mai mult de % de caractere.', v_text.camp, v_text.lungime USING ERRCODE = '22001';
    END IF;
  END LOOP;
  IF p_ec IS NULL OR p_ec NOT BETWEEN 200 AND 203 THEN
    RAISE EXCEPTION 'Felul corectiei (%) nu este 200, 201, 202 sau 203.', coalesce(p_ec::text, 'lipsa') USING ERRCODE = '22023';
  END IF;
  IF btrim(coalesce(p_tert, '')) = '' THEN
    RAISE EXCEPTION 'Tertul corectiei lipseste.' USING ERRCODE = '22023';
  END IF;
  IF p_datadoc IS NULL THEN
    RAISE EXCEPTION 'Data documentului lipseste.' USING ERRCODE = '22023';
  END IF;
  PERFORM VerificaAnDocument(p_datadoc, 'Data');  -- entries.sql
  IF v_valuta = '' THEN
    RAISE EXCEPTION 'Valuta documentului lipseste.' USING ERRCODE = '22023';
  END IF;
  IF v_curs <= 0 THEN
    RAISE EXCEPTION 'Cursul valutar trebuie sa fie mai mare decat 0.' USING ERRCODE = '22023';
  END IF;
  IF coalesce(p_valoare, 0) <= 0 THEN
    RAISE EXCEPTION 'Valoarea corectiei trebuie sa fie mai mare decat 0.' USING ERRCODE = '22023';
  END IF;

  IF v_cota IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tva t WHERE t.tva = v_cota) THEN
    RAISE EXCEPTION 'Cota de TVA % nu este una dintre cotele de TVA.', v_cota USING ERRCODE = '22023';
  END IF;

  -- Two saves for one partner wait for each other, so the second sees what the first settled.
  PERFORM admvarnel.GardaIzolare();
  PERFORM pg_advisory_xact_lock(ClasaBlocari(), hashtext('T:' || p_tert));

  IF NOT p_nou THEN
    SELECT * INTO v_vechi FROM liniicorectii WHERE document = p_document FOR UPDATE;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'Corectia % nu mai exista.', p_document USING ERRCODE = 'P0002';
    END IF;
    IF coalesce(v_vechi.validat::int, 0) <> 0 THEN
      RAISE EXCEPTION 'Corectia % este validata si nu mai poate fi modificata.', p_document USING ERRCODE = '55000';
    END IF;
    DELETE FROM incasaridefalcate WHERE nrdocumentincasare = p_document;
    DELETE FROM platidefalcate WHERE nrdocumentplata = p_document;
    UPDATE liniicorectii SET data = p_datadoc, "cod tert" = p_tert, denumiretert = p_denumiretert,
           observatii = p_observatii, valoare = round(p_valoare::numeric * v_curs, 2), ec = p_ec,
           "tip valuta" = v_valuta, "curs valutar" = v_curs, tipcorectie = p_tipcorectie, cotatva = v_cota
    WHERE document = p_document;
  ELSE
    INSERT INTO liniicorectii (document, data, "cod tert", denumiretert, observatii, valoare, ec, "tip valuta",
                               "curs valutar", tipcorectie, cotatva)
    VALUES (p_document, p_datadoc, p_tert, p_denumiretert, p_observatii, round(p_valoare::numeric * v_curs, 2),
            p_ec, v_valuta, v_curs, p_tipcorectie, v_cota);
  END IF;

  -- The allocation of a credit correction of a client (201) or a debit correction of a supplier (202).
  v_alocare := p_ec IN (201, 202) AND to_regclass('pg_temp.corectiidefalcate') IS NOT NULL;
  IF v_alocare THEN
  FOR v_rand IN EXECUTE
      'SELECT btrim(documentincasat) AS doc, max(dataf) AS dataf, max(ecf) AS ecf, max(valinif) AS valinif,
              max(cursf) AS cursf, sum(suma) AS suma
       FROM pg_temp.corectiidefalcate WHERE coalesce(suma, 0) <> 0 GROUP BY btrim(documentincasat) ORDER BY 1'
  LOOP
    IF length(v_rand.doc) > 20 THEN
      RAISE EXCEPTION 'Documentul alocat % are mai mult de 20 de caractere.', v_rand.doc USING ERRCODE = '22001';
    END IF;
    IF v_rand.doc <> 'NEREPARTIZAT' THEN
      SELECT d.sold INTO v_sold
      FROM DeAlocatTerti(CASE WHEN p_ec = 201 THEN 'C' ELSE 'F' END, p_tert, extract(year FROM p_datadoc)::int,
                         p_document, v_valuta) d
      WHERE d.document = v_rand.doc AND d.ec IS NOT DISTINCT FROM v_rand.ecf;
      IF round(v_rand.suma::numeric, 2) > coalesce(v_sold, 0) THEN
        RAISE EXCEPTION 'Documentul % mai are de incasat sau de platit % (% in valuta %): nu i se pot aloca %.',
          v_rand.doc, coalesce(v_sold, 0), v_valuta, v_valuta, round(v_rand.suma::numeric, 2)
          USING ERRCODE = '23514';
      END IF;
    END IF;
    IF p_ec = 201 THEN
      INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma, dataf, ecf, valinif, cursf)
      VALUES (p_document, p_tert, v_rand.doc, v_rand.suma, v_rand.dataf, v_rand.ecf, v_rand.valinif, v_rand.cursf);
    ELSE
      INSERT INTO platidefalcate (nrdocumentplata, furnizor, nrdocumentplatit, suma, dataf, ecf, valinif, cursf)
      VALUES (p_document, p_tert, v_rand.doc, v_rand.suma, v_rand.dataf, v_rand.ecf, v_rand.valinif, v_rand.cursf);
    END IF;
  END LOOP;
  END IF;

  -- A later discount's part left off the invoices it lowers keeps its VAT only with its rate.
  IF v_cota IS NULL AND EsteDiscountUlterior(p_tipcorectie, p_ec) THEN
    v_nealocat := DiscountNealocat(p_document);
    IF v_nealocat >= 0.01 THEN
      RAISE EXCEPTION '%', CASE WHEN p_ec IN (200, 203)
        THEN format('Retragerea discountului ulterior (%s lei) nu are cota de TVA: alegeti cota de TVA pe care o poarta, '
                    'ca TVA-ul sa fie ajustat odata cu baza (Codul fiscal art. 287 lit. c)).', SumaRo(v_nealocat))
        ELSE format('Discountul ulterior are %s lei nealocati facturilor pe care le reduce: alocati-i facturilor sau alegeti '
                    'cota de TVA pe care o poarta, ca TVA-ul sa fie ajustat odata cu baza (Codul fiscal art. 287 lit. c)).',
                    SumaRo(v_nealocat)) END
        USING ERRCODE = '23514';
    END IF;
  END IF;
END;
$$;

-- A new balance correction: number "COR 00012" from the counter 'COR', amount in lei (typed x rate, to the
-- ban); its allocation, for 201 and 202, from #CorectiiDefalcate of the caller's transaction. Returns the number.
CREATE OR REPLACE FUNCTION Corectii(ec int, valoare double precision, tert text, datadoc timestamp,
  denumiretert text, observatii text, tipvaluta text, cursvalutar double precision, tipcorectie int,
  cotatva double precision DEFAULT NULL) RETURNS text
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_document text := 'COR ' || lpad(UrmatorulNumar('COR')::text, 5, '0');
BEGIN
  PERFORM ScrieCorectie(true, v_document, ec, valoare, tert, datadoc, denumiretert, observatii, tipvaluta,
                        cursvalutar, tipcorectie, cotatva);
  RETURN v_document;
END;
$$;

-- A changed balance correction: its row and its settlements are replaced (a validated one is refused).
CREATE OR REPLACE FUNCTION CorectiiUP(document text, ec int, tert text, denumiretert text, valoare double precision,
  datadoc timestamp, observatii text, cursvalutar double precision, tipvaluta text, tipcorectie int,
  cotatva double precision DEFAULT NULL) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  PERFORM ScrieCorectie(false, document, ec, valoare, tert, datadoc, denumiretert, observatii, tipvaluta,
                        cursvalutar, tipcorectie, cotatva);
END;
$$;

-- The compensations of [p_dela, p_la] that no other side matches: a compensation clears a client's balance and a
-- supplier's through 473 (a correction whose type's account for its kind is 473), typed as two corrections, one of
-- the client and one of the supplier, of the same amount (in lei) and day, 473 on opposite sides: 201 (473 =
-- 4111) with 202 (401 = 473), 200 (4111 = 473) with 203 (473 = 401). Corrections of one day and amount pair in the
-- order of their numbers; what is left over leaves 473 with a balance and is listed.
CREATE OR REPLACE FUNCTION CompensariFaraPereche(p_dela date, p_la date)
RETURNS TABLE (document text, data timestamp, valoare numeric, tert text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  WITH k AS (
    SELECT c.document::text AS document, c.data, c.valoare, c."cod tert"::text AS tert,
           c.ec IN (200, 201) AS client, c.ec IN (201, 202) AS pereche
    FROM liniicorectii c
    WHERE c.data >= p_dela AND c.data < p_la + 1 AND EsteCompensare(c.tipcorectie, c.ec)),
  n AS (
    SELECT k.*, row_number() OVER (PARTITION BY k.data::date, k.valoare, k.pereche, k.client ORDER BY k.document) AS r
    FROM k)
  SELECT n.document, n.data, n.valoare, n.tert FROM n
  WHERE NOT EXISTS (SELECT 1 FROM n m WHERE m.data::date = n.data::date AND m.valoare = n.valoare
                      AND m.pereche = n.pereche AND m.client <> n.client AND m.r = n.r)
  ORDER BY n.data, n.document
$$;
