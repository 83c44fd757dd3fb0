-- Start: adds (15), changes (13) or deletes (14) an outgoing document series of SeriiDocumente. Its
-- parameters carry the names of a document header's fields; the series window fills them so:
--   document Descriere, dep NrLinFactura, idtop the series changed or deleted, agent FirstDoc,
--   denumireagent Serie, client Casierie (the cash desk's code, '0' for none), tipvaluta Tip ('A' or
--   'F'), cursv NumarCopii, doctransferat TipFactura, tipbon LastDoc, descrieredepozit TipHartie,
--   catredep NrLinAmbalaje, primitor the series text stored before a change.
-- The others (name, ec, datadoc, dataplatii, denumireclient, debitmaxim, soldtotal, desdepozit) are
-- sent empty and not read.
-- return_value 10 refuses the operation and changes nothing:
--   - an addition or a change whose series text and range [FirstDoc, LastDoc] overlap another series
--     or a document already issued under the same series text by another series (a document number
--     leads to one series and is issued once);
--   - a change of the kind, the series text or the first number, or a deletion, while documents of
--     the series exist (Cap_IESIRI.IdSerie, or transfers numbered under its text) or its CurrentDoc is set.
-- return_value 11 refuses a change whose LastDoc is below the highest number the series has issued
-- (its CurrentDoc, its documents or the transfers numbered under its text): intoarcedocument then holds
-- that number. The transfers (CapTransF) carry no series id: a transfer "TR 7" is number 7 of the text "TR".
-- Otherwise return_value is 0 and intoarcedocument holds the series' IdSerie (the new one after an
-- addition). A deletion takes the series' packaging accounts with it. Bad values raise an error
-- with the reason. Every call takes one lock for all series until its transaction ends, so two
-- additions of the same series one after the other see each other: the second is refused.
-- The number of an issued document under a series text: the digits after the text (a blank between
-- them or not, letters compared without case), null when the document is not of that text.
CREATE OR REPLACE FUNCTION serii_numar_document(document text, serie text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN upper(left(btrim(document), length(btrim(serie)))) = upper(btrim(serie))
                   AND btrim(substr(btrim(document), length(btrim(serie)) + 1)) COLLATE "C" ~ '^[0-9]{1,18}$'
              THEN btrim(substr(btrim(document), length(btrim(serie)) + 1))::numeric END
$$;

CREATE OR REPLACE FUNCTION Start(
  name text, document text, dep int, operatiune smallint, ec smallint, idtop int, datadoc timestamp,
  dataplatii timestamp, agent int, denumireagent text, client text, denumireclient text, debitmaxim numeric,
  soldtotal numeric, tipvaluta text, cursv smallint, doctransferat text, tipbon int, descrieredepozit text,
  catredep int, desdepozit text, primitor text, INOUT intoarcedocument text, OUT return_value int)
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
  v_serie text := btrim(coalesce(denumireagent, ''));
  v_tip text := upper(btrim(coalesce(tipvaluta, '')));
  v_desc text := coalesce(document, '');
  v_casa text := coalesce(nullif(btrim(coalesce(client, '')), ''), '0');
  vechi seriidocumente%ROWTYPE;
  nou int;
  emis numeric;
BEGIN
  return_value := 0;
  intoarcedocument := '';
  IF operatiune IS NULL OR operatiune NOT IN (13, 14, 15) THEN
    RAISE EXCEPTION 'Operatie necunoscuta asupra seriilor de documente (%).', operatiune USING ERRCODE = '22023';
  END IF;
  PERFORM admvarnel.GardaIzolare();
  PERFORM pg_advisory_xact_lock(hashtext('catastif.seriidocumente'));

  IF operatiune IN (13, 14) THEN
    SELECT * INTO vechi FROM seriidocumente s WHERE s.idserie = idtop FOR UPDATE;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'Seria de documente % nu mai exista in baza de date.', idtop USING ERRCODE = 'P0002';
    END IF;
  END IF;

  IF operatiune IN (13, 15) THEN
    IF btrim(v_desc) = '' THEN
      RAISE EXCEPTION 'Descriere obligatorie !' USING ERRCODE = '22023';
    END IF;
    IF v_serie = '' THEN
      RAISE EXCEPTION 'Serie document obligatorie !' USING ERRCODE = '22023';
    END IF;
    IF v_tip NOT IN ('A', 'F') THEN
      RAISE EXCEPTION 'Alegeti un tip de document !' USING ERRCODE = '22023';
    END IF;
    IF agent IS NULL OR agent < 1 THEN
      RAISE EXCEPTION 'Primul numar document obligatoriu si >=1 !' USING ERRCODE = '22023';
    END IF;
    IF tipbon IS NULL OR tipbon <= agent THEN
      RAISE EXCEPTION 'Primul numar document trebuie sa fie mai mare ca ultimul document!' USING ERRCODE = '22023';
    END IF;
    IF length(v_desc) > 50 OR length(v_serie) > 50 OR length(v_casa) > 50
       OR length(coalesce(doctransferat, '')) > 50 OR length(coalesce(descrieredepozit, '')) > 50 THEN
      RAISE EXCEPTION 'Un text al seriei are mai mult de 50 de caractere.' USING ERRCODE = '22001';
    END IF;
    IF EXISTS (SELECT 1 FROM seriidocumente s
               WHERE upper(btrim(s.serie::text)) = upper(v_serie)
                 AND s.firstdoc <= tipbon AND s.lastdoc >= agent
                 AND (operatiune = 15 OR s.idserie <> idtop)) THEN
      return_value := 10;
      RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM cap_iesiri c
               WHERE serii_numar_document(c.document::text, v_serie) BETWEEN start.agent AND start.tipbon
                 AND (operatiune = 15 OR c.idserie IS DISTINCT FROM idtop)) THEN
      return_value := 10;
      RETURN;
    END IF;
    -- the transfers numbered under the series text (they carry no series id: those under the text of the
    -- series being changed are its own)
    IF (operatiune = 15 OR upper(btrim(vechi.serie::text)) IS DISTINCT FROM upper(v_serie))
       AND EXISTS (SELECT 1 FROM captransf t
                   WHERE serii_numar_document(t.idtransfer::text, v_serie) BETWEEN start.agent AND start.tipbon) THEN
      return_value := 10;
      RETURN;
    END IF;
  END IF;

  IF operatiune = 13 THEN
    SELECT greatest(vechi.currentdoc,
                    (SELECT max(serii_numar_document(c.document::text, vechi.serie::text)) FROM cap_iesiri c
                     WHERE c.idserie = idtop),
                    (SELECT max(serii_numar_document(t.idtransfer::text, vechi.serie::text)) FROM captransf t))
      INTO emis;
    IF emis > tipbon THEN
      return_value := 11;
      intoarcedocument := emis::text;
      RETURN;
    END IF;
  END IF;

  IF operatiune IN (13, 14) THEN
    IF (operatiune = 14
        OR vechi.tip::text IS DISTINCT FROM v_tip
        OR upper(btrim(vechi.serie::text)) IS DISTINCT FROM upper(v_serie)
        OR vechi.firstdoc IS DISTINCT FROM agent)
       AND (vechi.currentdoc IS NOT NULL OR EXISTS (SELECT 1 FROM cap_iesiri c WHERE c.idserie = idtop)
            OR EXISTS (SELECT 1 FROM captransf t WHERE serii_numar_document(t.idtransfer::text, vechi.serie::text) IS NOT NULL)) THEN
      return_value := 10;
      RETURN;
    END IF;
  END IF;

  IF operatiune = 15 THEN
    INSERT INTO seriidocumente (descriere, tip, serie, firstdoc, lastdoc, tipfactura, tiphartie, numarcopii,
                                nrlinfactura, nrlinambalaje, casierie)
    VALUES (v_desc, v_tip, v_serie, agent, tipbon, nullif(doctransferat, ''), nullif(descrieredepozit, ''), cursv,
            coalesce(dep, 20), coalesce(catredep, 0), v_casa)
    RETURNING idserie INTO nou;
    intoarcedocument := nou::text;
  ELSIF operatiune = 13 THEN
    UPDATE seriidocumente s
       SET descriere = v_desc, tip = v_tip, serie = v_serie, firstdoc = agent, lastdoc = tipbon,
           tipfactura = nullif(doctransferat, ''), tiphartie = nullif(descrieredepozit, ''), numarcopii = cursv,
           nrlinfactura = coalesce(dep, s.nrlinfactura), nrlinambalaje = coalesce(catredep, 0), casierie = v_casa
     WHERE s.idserie = idtop;
    intoarcedocument := idtop::text;
  ELSE
    DELETE FROM conturiambalaje a WHERE a.idseriid = idtop;
    DELETE FROM seriidocumente s WHERE s.idserie = idtop;
    intoarcedocument := idtop::text;
  END IF;
END $$;
