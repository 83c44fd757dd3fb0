-- Cash as the law allows it, held for every writer of the program's role when its transaction commits: the
-- receipts and payments (CapIncasari 111, CapPlati 101), the other receipts and payments (CapApi 111 / 101) and
-- the sales of a series that names a cash desk (Cap_IESIRI 9, their returns 10). The maintenance (Intretinere)
-- writes what it needs. Rules in docs/rules/cash.md, "Cash as the law allows it".

-- Romanian figures of the messages: 4.998,00.
CREATE OR REPLACE FUNCTION SumaRo(p numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT translate(to_char(round(p, 2), 'FM999,999,999,990.00'), ',.', '.,')
$$;

-- Every movement of a cash desk's register, in the register's currency, by day: what the cash desk's register
-- (reports/cashbankbook) lists and its opening counts, and what the treasury notes book on its account
-- (NoteTrezorerie): an other receipt or payment by its desk and direction, whether or not it names an operation;
-- the lines on its account of the notes typed by hand (an opening balance against 891, 456, 1012 or any account,
-- whatever its day), but a revaluation (journal OD in lei, its lines on 665, 765, 5124 or 5314).
CREATE OR REPLACE FUNCTION MiscariCasierie(p_casa text, p_valuta text)
RETURNS TABLE (zi date, suma numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT i.datadoc::date, i.valini FROM capincasari i
  WHERE i.banca = p_casa AND i.valutaini = p_valuta AND i.ec = 111
  UNION ALL
  SELECT p.datadoc::date, -p.valini FROM capplati p
  WHERE p.banca = p_casa AND p.valutaini = p_valuta AND p.ec = 101
  UNION ALL
  SELECT a.datadoc::date, CASE WHEN a.ec = 111 THEN 1 ELSE -1 END
                          * CASE WHEN p_valuta = 'ROL' THEN a.valoare ELSE a.valoare / nullif(a.cursvalutar, 0) END
  FROM capapi a
  WHERE a.banca = p_casa AND a.tipvaluta = p_valuta AND a.ec IN (101, 111)
  UNION ALL
  SELECT h.datadocument::date, CASE WHEN h.storno = 0 THEN l.debit - l.credit ELSE l.credit - l.debit END
                               / CASE WHEN p_valuta = 'ROL' THEN 1 ELSE nullif(h.ratacurs, 0) END
  FROM casierii k JOIN zcontalinii_i l ON l.cont = k.analitic
  JOIN zconta_capinregistrari h ON h.iddocument = l.document
  WHERE k."cod casierie" = p_casa AND h.tipvaluta = p_valuta AND h.procedura IS NULL
    AND NOT (h.jurnal = 'OD' AND h.tipvaluta = 'ROL'
             AND EXISTS (SELECT 1 FROM zcontalinii_i v WHERE v.document = h.iddocument
                         AND (v.cont COLLATE "C" LIKE '665%' OR v.cont COLLATE "C" LIKE '765%'))
             AND NOT EXISTS (SELECT 1 FROM zcontalinii_i o WHERE o.document = h.iddocument
                             AND NOT (o.cont COLLATE "C" LIKE '665%' OR o.cont COLLATE "C" LIKE '765%'
                                      OR o.cont COLLATE "C" LIKE '5124%' OR o.cont COLLATE "C" LIKE '5314%')))
  UNION ALL
  SELECT c."data documentului"::date, CASE WHEN c.ec = 10 THEN -1 ELSE 1 END * (c."valoare neta" + c."valoare tva")
  FROM cap_iesiri c JOIN seriidocumente s ON s.idserie = c.idserie
  WHERE p_valuta = 'ROL' AND s.casierie = p_casa AND c.ec IN (9, 10)
    AND NOT EXISTS (SELECT 1 FROM incasaridefalcate d JOIN capincasari r ON r.document = d.nrdocumentincasare
                    WHERE d.nrdocumentincasat = c.document AND r.ec BETWEEN 111 AND 115)
$$;

-- A fiscal code as the partner it names: as CodTVANormalizat reads it (without blanks, dots, commas, dashes, slashes,
-- underscores or case), and a Romanian code without the VAT prefix RO or the zeros before its number ("RO-90000017",
-- "RO 90.000.017", "ro90000017", "RO/90000017", "RO090000017", "090000017" and 90000017 are one company); another
-- member state's code keeps its prefix and its digits as written.
CREATE OR REPLACE FUNCTION CheieCodFiscal(p_cod text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT regexp_replace(CodTVANormalizat(p_cod) COLLATE "C", '^(RO)?0*([1-9][0-9]*)$', '\2')
$$;

-- A natural person (Law 70/2015, art. 4: 10,000 lei a day): a partner whose code is a personal numeric code (13
-- digits, the first not 0: a company's code has at most 10), whatever its kind; else a partner of the natural
-- persons' kind with or without a code, unless it holds a company's code (a Romanian one, 2 to 10 digits with or
-- without RO, or a VAT code of letters and digits), which makes it a company whatever its kind. The kind is read as
-- its user may write it: "PERSOANA FIZICA", "Persoană fizică", "PERSOANE FIZICE" (case, the diacritics and the blanks
-- aside). A partner of no kind (an other receipt or payment names its partner in words) by its code alone.
CREATE OR REPLACE FUNCTION PersoanaFizica(p_tip text, p_cod text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN c.cheie ~ '^[1-9][0-9]{12}$' THEN true
              WHEN c.cheie ~ '^([0-9]{2,10}|[A-Z]{2}[0-9A-Z]{2,13})$' THEN false
              ELSE coalesce(btrim(regexp_replace(upper(translate(p_tip::text COLLATE "C", 'ăâîșşțţĂÂÎȘŞȚŢ', 'aaissttAAISSTT')), '\s+', ' ', 'g'))
                              ~ '^PERSOAN[AE] FIZIC[AE]$', false) END
  FROM (SELECT CheieCodFiscal(p_cod) COLLATE "C" AS cheie) c
$$;

-- A partner without a fiscal code, by its name without blanks around or between words, or case.
CREATE OR REPLACE FUNCTION CheieNume(p_nume text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT 'N ' || btrim(regexp_replace(upper(coalesce(p_nume, '')) COLLATE "C", '\s+', ' ', 'g'))
$$;

-- The cash a day moves between the company and each partner, in lei (a document in a currency at the day's rate,
-- LeiPlafonNumerar): receipts (sens 'I') and payments ('P'), the
-- partner known by its fiscal code, else by its name (CheieNume: a client without a fiscal code is one partner for
-- its receipts and for the other receipts that name it), natural person or not; numar is the document as its user
-- knows it (the number typed, else "încasarea nouă" / "plata nouă": the number the program gives a new receipt, or an
-- other receipt or payment, and copies as its number when none is typed, is given back when its save is refused). The other receipts and payments count unless their account is one the law leaves
-- out of the limits (Law 70/2015's exceptions: wages and staff, taxes and contributions, money carried to the bank)
-- or an advance to settle (its own limit).
-- What a cash receipt or payment in a currency counts against the limits of Law 70/2015: its amount at the National
-- Bank's rate of its day (art. 1 (3)), the company's rate of that day, else the last one before it, whatever rate the
-- document was typed at; in lei, or in a currency the rates do not hold, its lei.
CREATE OR REPLACE FUNCTION LeiPlafonNumerar(p_valuta text, p_suma numeric, p_lei numeric, p_zi date) RETURNS numeric
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT coalesce(
    (SELECT round(p_suma * x.curs::numeric, 2)
     FROM (SELECT CASE upper(btrim(p_valuta)) WHEN 'EUR' THEN c.eur WHEN 'USD' THEN c.usd END AS curs, c.data
           FROM "curs valutar" c WHERE c.data < p_zi + 1) x
     WHERE x.curs > 0 ORDER BY x.data DESC LIMIT 1),
    p_lei)
$$;

DROP FUNCTION IF EXISTS NumerarParteneri(date);
CREATE FUNCTION NumerarParteneri(p_zi date)
RETURNS TABLE (tabel text, document text, sens text, cheie text, nume text, fizica boolean, suma numeric, numar text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT 'capincasari', i.document::text, 'I',
         coalesce(nullif(CheieCodFiscal(m."cod fiscal"), ''), CheieNume(coalesce(m."denumire magazin", i.denumiretert, i.tert))),
         coalesce(m."denumire magazin", i.denumiretert, i.tert),
         PersoanaFizica(m."tip client", m."cod fiscal"), LeiPlafonNumerar(coalesce(i.valutaini, i.tipvaluta), i.valini, i.valoare, p_zi),
         coalesce(nullif(nullif(btrim(i.documenttert), ''), btrim(i.document)), 'încasarea nouă')
  FROM capincasari i LEFT JOIN magazine m ON m.magazin = i.tert
  WHERE i.ec = 111 AND i.datadoc >= p_zi AND i.datadoc < p_zi + 1
  UNION ALL
  SELECT 'cap_iesiri', c.document::text, CASE WHEN c.ec = 10 THEN 'P' ELSE 'I' END,
         coalesce(nullif(CheieCodFiscal(m."cod fiscal"), ''), CheieNume(coalesce(m."denumire magazin", c."denumire client", c.client))),
         coalesce(m."denumire magazin", c."denumire client"),
         PersoanaFizica(m."tip client", m."cod fiscal"),
         abs(c."valoare neta" + c."valoare tva"), btrim(c.document)
  FROM cap_iesiri c JOIN seriidocumente s ON s.idserie = c.idserie JOIN casierii k ON k."cod casierie" = s.casierie
  LEFT JOIN magazine m ON m.magazin = c.client
  WHERE c.ec IN (9, 10) AND c."data documentului" >= p_zi AND c."data documentului" < p_zi + 1
    AND NOT EXISTS (SELECT 1 FROM incasaridefalcate d JOIN capincasari r ON r.document = d.nrdocumentincasare
                    WHERE d.nrdocumentincasat = c.document AND r.ec BETWEEN 111 AND 115)
  UNION ALL
  SELECT 'capplati', p.document::text, 'P',
         coalesce(nullif(CheieCodFiscal(f."cod fiscal"), ''), CheieNume(coalesce(f."denumire furnizor", p.denumiretert, p.tert))),
         coalesce(f."denumire furnizor", p.denumiretert, p.tert),
         PersoanaFizica(f."tip furnizor", f."cod fiscal"), LeiPlafonNumerar(coalesce(p.valutaini, p.tipvaluta), p.valini, p.valoare, p_zi),
         coalesce(nullif(nullif(btrim(p.documenttert), ''), btrim(p.document)), 'plata nouă')
  FROM capplati p LEFT JOIN furnizori f ON f.furnizor = p.tert
  WHERE p.ec = 101 AND p.datadoc >= p_zi AND p.datadoc < p_zi + 1
  UNION ALL
  SELECT 'capapi', a.document::text, CASE WHEN a.ec = 111 THEN 'I' ELSE 'P' END,
         coalesce(nullif(CheieCodFiscal(a.cf), ''), CheieNume(a.tert)), a.tert, PersoanaFizica(NULL, a.cf),
         LeiPlafonNumerar(a.tipvaluta, a.valoare / nullif(a.cursvalutar, 0), a.valoare, p_zi), coalesce(nullif(nullif(btrim(a.documenttert), ''), btrim(a.document)), CASE WHEN a.ec = 111 THEN 'încasarea nouă' ELSE 'plata nouă' END)
  FROM capapi a
  WHERE a.ec IN (101, 111) AND a.datadoc >= p_zi AND a.datadoc < p_zi + 1
    AND coalesce(btrim(a.cf), '') || coalesce(btrim(a.tert), '') <> ''
    AND NOT (a.contop COLLATE "C" LIKE '42%' OR a.contop COLLATE "C" LIKE '43%' OR a.contop COLLATE "C" LIKE '44%'
             OR a.contop COLLATE "C" LIKE '542%' OR a.contop COLLATE "C" LIKE '581%')
$$;

-- The cash desk's register may never close a day below zero: from the day of the document on, its lowest
-- closing balance. p_document names the document as its user knows it (NumerarRand's numar); p_suma is what the
-- document moved (to tell the balance without it; null: not told).
CREATE OR REPLACE FUNCTION VerificaSoldCasa(p_casa text, p_valuta text, p_zi date, p_document text, p_suma numeric)
RETURNS void LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  r record;
  v_nume text;
  v_valuta text := CASE WHEN p_valuta = 'ROL' THEN 'lei' ELSE p_valuta END;
BEGIN
  SELECT d.zi, d.sold INTO r
  FROM (SELECT x.zi, sum(x.s) OVER (ORDER BY x.zi) AS sold
        FROM (SELECT m.zi, sum(m.suma) AS s FROM MiscariCasierie(p_casa, p_valuta) m GROUP BY m.zi) x) d
  WHERE d.zi >= p_zi ORDER BY d.sold, d.zi LIMIT 1;
  IF FOUND AND r.sold < -0.005 THEN
    SELECT btrim(k."denumire casierie") INTO v_nume FROM casierii k WHERE k."cod casierie" = p_casa;
    RAISE EXCEPTION 'Casieria „%” (%) nu are destui bani pentru %: soldul ei din % ar fi % %. Casa nu poate avea sold negativ: plătiți mai puțin sau prin bancă.',
      coalesce(v_nume, p_casa), p_casa, p_document, to_char(r.zi, 'DD/MM/YYYY'), SumaRo(r.sold), v_valuta ||
      CASE WHEN p_suma IS NULL THEN '' ELSE format(' (fără document, %s %s)', SumaRo(r.sold - p_suma), v_valuta) END;
  END IF;
END;
$$;

-- The day's cash with one partner within the limits of Law 70/2015: 5,000 lei a day from or to one legal person
-- or authorised natural person (art. 3 (1) a) and c)), 10,000 lei a day from or to one natural person (art. 4 (1)
-- and (4)); the company's cash payments to legal persons at most 10,000 lei a day in all (art. 3 (1) c)).
CREATE OR REPLACE FUNCTION VerificaPlafonNumerar(p_tabel text, p_document text, p_zi date)
RETURNS void LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  d record;
  v_zi numeric;
  v_plafon numeric;
  v_toate numeric;
BEGIN
  FOR d IN SELECT n.* FROM NumerarParteneri(p_zi) n WHERE n.tabel = p_tabel AND n.document = p_document AND n.suma > 0 LOOP
    SELECT coalesce(sum(n.suma), 0) INTO v_zi FROM NumerarParteneri(p_zi) n WHERE n.cheie = d.cheie AND n.sens = d.sens;
    v_plafon := CASE WHEN d.fizica THEN 10000 ELSE 5000 END;
    IF v_zi > v_plafon + 0.005 THEN
      RAISE EXCEPTION '% în numerar peste plafonul legal: % „%” în ziua % s-au % deja % lei în numerar; cu încă % lei (%) s-ar ajunge la % lei, peste plafonul de % lei pe zi (Legea 70/2015). Restul se % prin bancă.%',
        CASE d.sens WHEN 'I' THEN 'Încasare' ELSE 'Plată' END,
        CASE d.sens WHEN 'I' THEN 'de la' ELSE 'către' END, btrim(d.nume), to_char(p_zi, 'DD/MM/YYYY'),
        CASE d.sens WHEN 'I' THEN 'încasat' ELSE 'plătit' END, SumaRo(v_zi - d.suma), SumaRo(d.suma), d.numar,
        SumaRo(v_zi), SumaRo(v_plafon), CASE d.sens WHEN 'I' THEN 'încasează' ELSE 'plătește' END,
        -- people known by one partner without a personal code cannot be told apart: one person for the limit
        CASE WHEN d.fizica AND d.cheie LIKE 'N %' THEN ' Partenerul nu are cod numeric personal: numerarul zilei al tuturor persoanelor înregistrate sub el se socotește ca al unei singure persoane. Pentru o persoană care plătește sau încasează separat, folosiți un partener al ei, cu CNP-ul ei.' ELSE '' END;
    END IF;
    IF d.sens = 'P' AND NOT d.fizica THEN
      SELECT coalesce(sum(n.suma), 0) INTO v_toate FROM NumerarParteneri(p_zi) n WHERE n.sens = 'P' AND NOT n.fizica;
      IF v_toate > 10000.005 THEN
        RAISE EXCEPTION 'Plată în numerar peste plafonul legal: în ziua % societatea a plătit deja % lei în numerar către persoane juridice; cu încă % lei (%, către „%”) s-ar ajunge la % lei, peste plafonul de 10.000,00 lei pe zi (Legea 70/2015). Restul se plătește prin bancă.',
          to_char(p_zi, 'DD/MM/YYYY'), SumaRo(v_toate - d.suma), SumaRo(d.suma), d.numar, btrim(d.nume), SumaRo(v_toate);
      END IF;
    END IF;
  END LOOP;
END;
$$;

-- The cash set against one invoice over all its days: no cash receipts in parts for an invoice above the limit, nor cash
-- payments in parts to a supplier (Law 70/2015, art. 3 (2) and (3): of an invoice above 5,000 lei that much may be
-- paid in cash, the rest by the bank's instruments; art. 4 (1) as amended by GEO 98/2023, in force from 11/11/2023:
-- receipts in parts from a natural person above 10,000 lei are forbidden; art. 4 (4): 10,000 lei paid to one). The cash receipts
-- 111 (p_parte 'C', IncasariDefalcate) or payments 101 ('F', PlatiDefalcate) allocated to invoice p_factura, each
-- allocation in lei: its Suma, in the invoice's currency, for an export or import in EUR or USD at the rate of the
-- money's day (LeiPlafonNumerar), as the day's limit counts it.
CREATE OR REPLACE FUNCTION NumerarFactura(p_parte text, p_factura text)
RETURNS TABLE (document text, numar text, nume text, fizica boolean, lei numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT x.document, x.numar, x.nume, x.fizica,
         CASE WHEN upper(btrim(e."tip valuta")) IN ('EUR', 'USD')
              THEN LeiPlafonNumerar(e."tip valuta", x.suma, round(x.suma * e."curs valutar", 2), x.zi) ELSE x.suma END
  FROM (SELECT r.document::text AS document,
               CASE WHEN p_parte = 'C' THEN 'încasarea ' ELSE 'plata ' END
                 || coalesce(nullif(nullif(btrim(r.documenttert), ''), btrim(r.document)), 'nouă') || ' din ' || to_char(r.datadoc, 'DD/MM/YYYY') AS numar,
               coalesce(m."denumire magazin", r.denumiretert, r.tert) AS nume,
               PersoanaFizica(m."tip client", m."cod fiscal") AS fizica, d.suma, r.datadoc::date AS zi
        FROM incasaridefalcate d JOIN capincasari r ON r.document = d.nrdocumentincasare AND r.ec = 111
        LEFT JOIN magazine m ON m.magazin = r.tert
        WHERE p_parte = 'C' AND d.nrdocumentincasat = p_factura
        UNION ALL
        SELECT r.document::text,
               'plata ' || coalesce(nullif(nullif(btrim(r.documenttert), ''), btrim(r.document)), 'nouă') || ' din ' || to_char(r.datadoc, 'DD/MM/YYYY'),
               coalesce(f."denumire furnizor", r.denumiretert, r.tert),
               PersoanaFizica(f."tip furnizor", f."cod fiscal"), d.suma, r.datadoc::date
        FROM platidefalcate d JOIN capplati r ON r.document = d.nrdocumentplata AND r.ec = 101
        LEFT JOIN furnizori f ON f.furnizor = r.tert
        WHERE p_parte = 'F' AND d.nrdocumentplatit = p_factura) x
  LEFT JOIN capdocinte e ON e.document = p_factura
$$;

-- The invoices a cash receipt (p_parte 'C') or payment ('F') p_document is set against, each within the limit over
-- all its cash.
CREATE OR REPLACE FUNCTION VerificaNumerarFacturi(p_parte text, p_document text)
RETURNS void LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  v_parte text := p_parte;
  v_factura text;
  v_toate numeric;
  v_plafon numeric;
  d record;
BEGIN
  IF v_parte IS NULL THEN RETURN; END IF;
  FOR v_factura IN
    SELECT DISTINCT btrim(x.f) FROM (SELECT i.nrdocumentincasat AS f FROM incasaridefalcate i WHERE v_parte = 'C' AND i.nrdocumentincasare = p_document
                                     UNION ALL
                                     SELECT p.nrdocumentplatit FROM platidefalcate p WHERE v_parte = 'F' AND p.nrdocumentplata = p_document) x
    WHERE btrim(x.f) <> 'NEREPARTIZAT'
  LOOP
    SELECT n.numar, n.nume, n.fizica, n.lei INTO d FROM NumerarFactura(v_parte, v_factura) n WHERE n.document = p_document;
    IF NOT FOUND OR d.lei <= 0 THEN CONTINUE; END IF;
    SELECT coalesce(sum(n.lei), 0) INTO v_toate FROM NumerarFactura(v_parte, v_factura) n;
    v_plafon := CASE WHEN d.fizica THEN 10000 ELSE 5000 END;
    IF v_toate > v_plafon + 0.005 THEN
      RAISE EXCEPTION '% în numerar peste plafonul legal pe factură: pe factura % („%”) s-au % deja % lei în numerar; cu încă % lei (%) s-ar ajunge la % lei, peste plafonul de % lei pe factură. % în numerar pe bucăți ale unei facturi sunt interzise peste plafon (Legea 70/2015, art. %): restul facturii se % prin bancă.',
        CASE v_parte WHEN 'C' THEN 'Încasare' ELSE 'Plată' END, v_factura, btrim(d.nume),
        CASE v_parte WHEN 'C' THEN 'încasat' ELSE 'plătit' END, SumaRo(v_toate - d.lei), SumaRo(d.lei), d.numar,
        SumaRo(v_toate), SumaRo(v_plafon), CASE v_parte WHEN 'C' THEN 'Încasările' ELSE 'Plățile' END,
        CASE WHEN d.fizica AND v_parte = 'C' THEN '4 (1)' WHEN d.fizica THEN '4 (4)' WHEN v_parte = 'C' THEN '3 (2)' ELSE '3 (3)' END,
        CASE v_parte WHEN 'C' THEN 'încasează' ELSE 'plătește' END;
    END IF;
  END LOOP;
END;
$$;

-- An allocation row of a cash receipt or payment, added or changed, checks the invoices of its document, one cash
-- check at a time; the allocations of the other settling documents take no cash lock (nor wait for one).
CREATE OR REPLACE FUNCTION NumerarFacturaLaSalvare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  PERFORM admvarnel.GardaIzolare();
  IF TG_TABLE_NAME = 'incasaridefalcate' THEN
    IF NOT EXISTS (SELECT 1 FROM capincasari r WHERE r.document = NEW.nrdocumentincasare AND r.ec = 111) THEN RETURN NULL; END IF;
    PERFORM pg_advisory_xact_lock(hashtext(current_schema() || '.numerar'));
    PERFORM VerificaNumerarFacturi('C', NEW.nrdocumentincasare);
  ELSE
    IF NOT EXISTS (SELECT 1 FROM capplati r WHERE r.document = NEW.nrdocumentplata AND r.ec = 101) THEN RETURN NULL; END IF;
    PERFORM pg_advisory_xact_lock(hashtext(current_schema() || '.numerar'));
    PERFORM VerificaNumerarFacturi('F', NEW.nrdocumentplata);
  END IF;
  RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS numerar_factura ON incasaridefalcate;
CREATE CONSTRAINT TRIGGER numerar_factura AFTER INSERT OR UPDATE ON incasaridefalcate
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION NumerarFacturaLaSalvare();
DROP TRIGGER IF EXISTS numerar_factura ON platidefalcate;
CREATE CONSTRAINT TRIGGER numerar_factura AFTER INSERT OR UPDATE ON platidefalcate
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION NumerarFacturaLaSalvare();

-- The cash desk, currency, day and amount a row moves (none when it moves no cash).
-- numar: the document as its user knows it, by its number typed and its date ("plata OP 17 din 20/11/2026"; without a
-- number typed, or with the program's own copied for it, "plata nouă din ..." when the row is inserted, else "plata
-- fără număr din ...": the program's number of a new one is given back when its save is refused); a cash sale or its
-- return by its number in its series.
DROP FUNCTION IF EXISTS NumerarRand(text, jsonb);
CREATE OR REPLACE FUNCTION NumerarRand(p_tabel text, r jsonb, p_nou boolean, OUT casa text, OUT valuta text, OUT zi date,
                            OUT document text, OUT suma numeric, OUT numar text)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  v_fel text;
BEGIN
  IF r IS NULL THEN RETURN; END IF;
  IF p_tabel = 'cap_iesiri' THEN
    IF (r->>'ec')::int NOT IN (9, 10) THEN RETURN; END IF;
    SELECT s.casierie INTO casa FROM seriidocumente s JOIN casierii k ON k."cod casierie" = s.casierie
    WHERE s.idserie = (r->>'idserie')::int;
    IF casa IS NULL THEN RETURN; END IF;
    valuta := 'ROL';
    zi := (r->>'data documentului')::timestamp::date;
    suma := coalesce((r->>'valoare neta')::numeric, 0) + coalesce((r->>'valoare tva')::numeric, 0);
    IF (r->>'ec')::int = 10 THEN suma := -suma; END IF;
  ELSE
    IF (r->>'ec')::int NOT IN (101, 111) THEN RETURN; END IF;
    casa := r->>'banca';
    IF p_tabel = 'capapi' THEN
      valuta := r->>'tipvaluta';
      suma := coalesce((r->>'valoare')::numeric, 0);
      IF valuta <> 'ROL' THEN suma := suma / nullif((r->>'cursvalutar')::numeric, 0); END IF;
    ELSE
      valuta := r->>'valutaini';
      suma := coalesce((r->>'valini')::numeric, 0);
    END IF;
    IF (r->>'ec')::int = 101 THEN suma := -suma; END IF;
    zi := (r->>'datadoc')::timestamp::date;
  END IF;
  document := r->>'document';
  IF p_tabel = 'cap_iesiri' THEN
    numar := CASE WHEN (r->>'ec')::int = 10 THEN 'returul ' ELSE 'vânzarea ' END || btrim(document);
  ELSE
    v_fel := CASE WHEN (r->>'ec')::int = 111 THEN 'încasarea' ELSE 'plata' END;
    numar := v_fel || coalesce(' ' || nullif(nullif(btrim(r->>'documenttert'), ''), btrim(document)),
                               CASE WHEN p_nou THEN ' nouă' ELSE ' fără număr' END);
  END IF;
  numar := numar || ' din ' || to_char(zi, 'DD/MM/YYYY');
END;
$$;

CREATE OR REPLACE FUNCTION NumerarLaSalvare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_nou record;
  v_vechi record;
BEGIN
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  SELECT * INTO v_nou FROM NumerarRand(TG_TABLE_NAME, CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END, TG_OP = 'INSERT');
  SELECT * INTO v_vechi FROM NumerarRand(TG_TABLE_NAME, CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END, false);
  IF v_nou.casa IS NULL AND v_vechi.casa IS NULL THEN RETURN NULL; END IF;
  -- One cash check at a time in the company: a check that waited reads what the one before it committed.
  PERFORM admvarnel.GardaIzolare();
  PERFORM pg_advisory_xact_lock(hashtext(current_schema() || '.numerar'));
  IF v_nou.casa IS NOT NULL AND (v_nou.suma < 0 OR v_vechi.casa IS NOT NULL)
     AND EXISTS (SELECT 1 FROM casierii k WHERE k."cod casierie" = v_nou.casa) THEN
    PERFORM VerificaSoldCasa(v_nou.casa, v_nou.valuta, v_nou.zi, v_nou.numar, v_nou.suma);
  END IF;
  -- what a row took away from where it was: another desk or currency, a later day, less money
  IF v_vechi.casa IS NOT NULL AND v_vechi.suma > 0
     AND (v_nou.casa IS DISTINCT FROM v_vechi.casa OR v_nou.valuta IS DISTINCT FROM v_vechi.valuta OR v_nou.zi > v_vechi.zi
          OR v_nou.suma < v_vechi.suma)
     AND EXISTS (SELECT 1 FROM casierii k WHERE k."cod casierie" = v_vechi.casa) THEN
    PERFORM VerificaSoldCasa(v_vechi.casa, v_vechi.valuta, v_vechi.zi, v_vechi.numar, NULL);
  END IF;
  IF v_nou.casa IS NOT NULL THEN
    PERFORM VerificaPlafonNumerar(TG_TABLE_NAME::text, v_nou.document, v_nou.zi);
    PERFORM VerificaNumerarFacturi(CASE TG_TABLE_NAME WHEN 'capincasari' THEN 'C' WHEN 'capplati' THEN 'F' END, v_nou.document);
  END IF;
  RETURN NULL;
END;
$$;

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['capincasari', 'capplati', 'capapi', 'cap_iesiri'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS numerar ON %I', t);
    EXECUTE format('CREATE CONSTRAINT TRIGGER numerar AFTER INSERT OR UPDATE OR DELETE ON %I '
                   'DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION NumerarLaSalvare()', t);
  END LOOP;
END;
$$;

-- A note typed by hand is a movement of the cash desk whose account it has a line on (MiscariCasierie), so the desk
-- never closes a day below zero after one is removed, lowered, moved to a later day or to another account either: a
-- line on a desk's account inserted with its credit, changed or deleted, and a note's header changed (its day, its
-- currency or rate, its reversal), are checked from the note's day when the transaction commits, one cash check at a
-- time as the documents' (NumerarLaSalvare). A note removed whole is known by its header, kept for the transaction's
-- checks when it goes (NotaStearsaNumerar). The notes generated from documents are their documents' and checked as
-- them.
CREATE OR REPLACE FUNCTION NotaStearsaNumerar() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  -- (a note typed by hand: the trigger's WHEN)
  IF NOT Intretinere(TG_RELID) THEN
    PERFORM NoteSterseNumerar();
    INSERT INTO pg_temp.note_sterse_numerar VALUES (OLD.iddocument, OLD.numardocument, OLD.datadocument, OLD.tipvaluta);
  END IF;
  RETURN NULL;
END;
$$;

-- The session's list of the notes typed by hand removed in its transaction (emptied at each commit).
CREATE OR REPLACE FUNCTION NoteSterseNumerar() RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF to_regclass('pg_temp.note_sterse_numerar') IS NULL THEN
    CREATE TEMP TABLE note_sterse_numerar (iddocument int, numardocument text, datadocument timestamp, tipvaluta text)
      ON COMMIT DELETE ROWS;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION NumerarNotaLaSalvare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  -- the lines that may have taken money (a new line's credit, an old line changed or gone, every line of a changed
  -- header) and the day their check starts from (null: the note's)
  v_note int[] := '{}';
  v_conturi text[] := '{}';
  v_dela timestamp;
  v_valute text[] := '{}';
  x record;
BEGIN
  IF TG_TABLE_NAME = 'zcontalinii_i' THEN
    -- a line of a note generated from a document (its document's check), or of a note gone that was no hand note's:
    -- nothing more to read (one look-up, as the month's runs write and remove many)
    v_dela := NULL;
    IF TG_OP = 'DELETE' THEN
      SELECT h.procedura IS NULL AS mana, h.storno <> 0 AS storno INTO x FROM zconta_capinregistrari h WHERE h.iddocument = OLD.document;
    ELSIF TG_OP = 'INSERT' OR NEW.document = OLD.document THEN
      SELECT h.procedura IS NULL AS mana, h.storno <> 0 AS storno INTO x FROM zconta_capinregistrari h WHERE h.iddocument = NEW.document;
    ELSE
      SELECT true AS mana, true AS storno INTO x;
    END IF;
    IF FOUND AND NOT x.mana THEN RETURN NULL; END IF;
    IF NOT FOUND AND to_regclass('pg_temp.note_sterse_numerar') IS NULL THEN RETURN NULL; END IF;
    IF TG_OP = 'INSERT' THEN
      IF NEW.credit <= NEW.debit AND NOT coalesce(x.storno, false) THEN RETURN NULL; END IF;
    END IF;
  END IF;
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  IF TG_TABLE_NAME = 'zconta_capinregistrari' THEN
    IF NEW.procedura IS NOT NULL AND OLD.procedura IS NOT NULL THEN RETURN NULL; END IF;
    SELECT array_agg(l.document), array_agg(l.cont::text) INTO v_note, v_conturi FROM zcontalinii_i l WHERE l.document = NEW.iddocument;
    v_dela := least(OLD.datadocument, NEW.datadocument);
    v_valute := ARRAY[OLD.tipvaluta::text];
  ELSE
    IF TG_OP <> 'DELETE' THEN
      v_note := v_note || NEW.document;
      v_conturi := v_conturi || NEW.cont::text;
    END IF;
    IF TG_OP <> 'INSERT' THEN
      v_note := v_note || OLD.document;
      v_conturi := v_conturi || OLD.cont::text;
    END IF;
  END IF;
  IF v_note IS NULL OR cardinality(v_note) = 0 THEN RETURN NULL; END IF;
  PERFORM NoteSterseNumerar();
  FOR x IN
    WITH linii AS (SELECT * FROM unnest(v_note, v_conturi) AS u(document, cont)),
    note AS (
      SELECT h.iddocument, h.numardocument::text AS numardocument, h.datadocument, h.tipvaluta::text AS tipvaluta,
             h.procedura, false AS stearsa
      FROM zconta_capinregistrari h WHERE h.iddocument IN (SELECT document FROM linii)
      UNION ALL
      SELECT s.iddocument, s.numardocument, s.datadocument, s.tipvaluta, NULL, true
      FROM pg_temp.note_sterse_numerar s
      WHERE s.iddocument IN (SELECT document FROM linii)
        AND NOT EXISTS (SELECT 1 FROM zconta_capinregistrari h WHERE h.iddocument = s.iddocument))
    SELECT DISTINCT k."cod casierie"::text AS casa, v.valuta, least(coalesce(v_dela, n.datadocument), n.datadocument)::date AS zi,
           CASE WHEN n.stearsa THEN 'ștergerea notei contabile ' ELSE 'nota contabilă ' END
             || coalesce(nullif(btrim(n.numardocument), ''), n.iddocument::text) || ' din ' || to_char(n.datadocument, 'DD/MM/YYYY') AS numar
    FROM linii l JOIN note n ON n.iddocument = l.document AND n.procedura IS NULL
    JOIN casierii k ON btrim(k.analitic) = btrim(l.cont)
    CROSS JOIN LATERAL (SELECT n.tipvaluta AS valuta UNION SELECT unnest(v_valute)) v
  LOOP
    PERFORM admvarnel.GardaIzolare();
    PERFORM pg_advisory_xact_lock(hashtext(current_schema() || '.numerar'));
    PERFORM VerificaSoldCasa(x.casa, x.valuta, x.zi, x.numar, NULL);
  END LOOP;
  RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS numerar_sterse ON zconta_capinregistrari;
-- (the notes typed by hand told in the triggers' WHEN, so that the month's runs, which remove and write again
-- hundreds of thousands of their own notes, call no function for them)
CREATE TRIGGER numerar_sterse AFTER DELETE ON zconta_capinregistrari FOR EACH ROW WHEN (OLD.procedura IS NULL)
  EXECUTE FUNCTION NotaStearsaNumerar();
DROP TRIGGER IF EXISTS numerar ON zconta_capinregistrari;
CREATE CONSTRAINT TRIGGER numerar AFTER UPDATE OF datadocument, tipvaluta, ratacurs, storno, procedura ON zconta_capinregistrari
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (OLD.procedura IS NULL OR NEW.procedura IS NULL)
  EXECUTE FUNCTION NumerarNotaLaSalvare();
DROP TRIGGER IF EXISTS numerar ON zcontalinii_i;
CREATE CONSTRAINT TRIGGER numerar AFTER INSERT ON zcontalinii_i
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.cont COLLATE "C" LIKE '53%') EXECUTE FUNCTION NumerarNotaLaSalvare();
DROP TRIGGER IF EXISTS numerar_schimbat ON zcontalinii_i;
CREATE CONSTRAINT TRIGGER numerar_schimbat AFTER UPDATE ON zcontalinii_i
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.cont COLLATE "C" LIKE '53%' OR OLD.cont COLLATE "C" LIKE '53%')
  EXECUTE FUNCTION NumerarNotaLaSalvare();
DROP TRIGGER IF EXISTS numerar_sters ON zcontalinii_i;
CREATE CONSTRAINT TRIGGER numerar_sters AFTER DELETE ON zcontalinii_i
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (OLD.cont COLLATE "C" LIKE '53%') EXECUTE FUNCTION NumerarNotaLaSalvare();

-- An other receipt or payment (CapApi) moves the money of what its kind names: a cash desk's for the cash kinds (101,
-- 111), a bank's for the others; its note books it on that desk's or bank's account (NoteTrezorerie). A code of the
-- other kind is refused, naming the document as its user knows it, from any writer of the program's role, read as
-- the row stands when the transaction commits.
CREATE OR REPLACE FUNCTION TrezorerieDupaFel() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  r record;
  v_numerar boolean;
  v_fel text;
  v_nume text;
BEGIN
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  SELECT a.document, a.documenttert, a.datadoc, a.ec, btrim(a.banca) AS banca INTO r FROM capapi a WHERE a.document = NEW.document;
  IF NOT FOUND OR coalesce(r.banca, '') = '' OR r.ec IS NULL THEN RETURN NULL; END IF;
  v_numerar := r.ec IN (101, 111);
  IF v_numerar AND EXISTS (SELECT 1 FROM casierii k WHERE k."cod casierie" = r.banca)
     OR NOT v_numerar AND EXISTS (SELECT 1 FROM banci b WHERE b."cod banca" = r.banca) THEN
    RETURN NULL;
  END IF;
  v_fel := CASE WHEN r.ec >= 111 THEN 'încasarea' ELSE 'plata' END;
  v_nume := v_fel || coalesce(' ' || nullif(nullif(btrim(r.documenttert), ''), btrim(r.document)), '') || ' din '
            || to_char(r.datadoc, 'DD/MM/YYYY');
  IF v_numerar THEN
    RAISE EXCEPTION 'Operațiunea (%) este în numerar, dar „%” nu este o casierie a societății: alegeți casieria prin care trec banii, sau felul prin bancă pentru o bancă.',
      v_nume, r.banca USING ERRCODE = 'check_violation';
  END IF;
  RAISE EXCEPTION 'Operațiunea (%) este prin bancă, dar „%” nu este o bancă a societății: alegeți banca prin care trec banii, sau felul în numerar pentru o casierie.',
    v_nume, r.banca USING ERRCODE = 'check_violation';
END;
$$;

DROP TRIGGER IF EXISTS trezorerie_fel ON capapi;
CREATE CONSTRAINT TRIGGER trezorerie_fel
  AFTER INSERT OR UPDATE OF banca, ec ON capapi
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION TrezorerieDupaFel();

-- Whether the money of currency p_valuta may go through the account p_cont of a bank or cash desk: a lei account
-- (5121, 5311) takes lei alone, a currency account (5124, 5314) takes a currency alone; an account of neither kind
-- takes either. The settlement windows offer the banks and desks it lets through, the server refuses the others.
-- 1 when it may, else 0 (an int, as the windows' statements compare it).
CREATE OR REPLACE FUNCTION ValutaContTrezorerie(p_cont text, p_valuta text) RETURNS int
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN c.cont ~ '^(5124|5314)' THEN (c.valuta <> 'ROL')::int
              WHEN c.cont ~ '^(5121|5311)' THEN (c.valuta = 'ROL')::int
              ELSE 1 END
  FROM (SELECT btrim(coalesce(p_cont, '')::text) COLLATE "C" AS cont,
               upper(btrim(coalesce(nullif(btrim(p_valuta::text), ''), 'ROL'))) COLLATE "C" AS valuta) c
$$;

-- A receipt or payment (CapIncasari 111 to 115, CapPlati 101 to 105) or an other receipt or payment (CapApi) in a
-- currency goes through a bank or cash desk whose account is of that currency, and one in lei through a lei one
-- (ValutaContTrezorerie): its register lists it under its currency (ValutaIni; TipValuta for CapApi) and its note books
-- it on the account, so one of the other currency would leave the register short of its account. Refused, naming the
-- document, from any writer of the program's role, read as the row stands when the transaction commits.
CREATE OR REPLACE FUNCTION ValutaTrezorerie() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  r record;
  v_cont text;
  v_nume text;
  v_numerar boolean;
  v_lei boolean;
BEGIN
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  IF TG_TABLE_NAME = 'capapi' THEN
    SELECT a.documenttert, a.document, a.datadoc, a.ec, btrim(a.banca) AS banca, a.tipvaluta AS valuta INTO r
    FROM capapi a WHERE a.document = NEW.document;
  ELSIF TG_TABLE_NAME = 'capincasari' THEN
    SELECT i.documenttert, i.document, i.datadoc, i.ec, btrim(i.banca) AS banca, i.valutaini AS valuta INTO r
    FROM capincasari i WHERE i.document = NEW.document AND i.ec BETWEEN 111 AND 115;
  ELSE
    SELECT p.documenttert, p.document, p.datadoc, p.ec, btrim(p.banca) AS banca, p.valutaini AS valuta INTO r
    FROM capplati p WHERE p.document = NEW.document AND p.ec BETWEEN 101 AND 105;
  END IF;
  IF NOT FOUND OR coalesce(r.banca, '') = '' THEN RETURN NULL; END IF;
  v_numerar := r.ec IN (101, 111);
  IF v_numerar THEN
    SELECT btrim(k.analitic), btrim(k."denumire casierie") INTO v_cont, v_nume FROM casierii k WHERE k."cod casierie" = r.banca;
  ELSE
    SELECT btrim(b.cont), btrim(b.descriere) INTO v_cont, v_nume FROM banci b WHERE b."cod banca" = r.banca;
  END IF;
  IF ValutaContTrezorerie(v_cont, r.valuta) = 1 THEN RETURN NULL; END IF;
  v_lei := upper(btrim(coalesce(nullif(btrim(r.valuta), ''), 'ROL'))) = 'ROL';
  RAISE EXCEPTION '% %din % este în %, dar % „%” (%) are contul %, un cont în %: alegeți % cu cont în % (%).',
    CASE WHEN r.ec >= 111 THEN 'Încasarea' ELSE 'Plata' END,
    coalesce(nullif(nullif(btrim(r.documenttert), ''), btrim(r.document)) || ' ', ''), to_char(r.datadoc, 'DD/MM/YYYY'),
    CASE WHEN v_lei THEN 'lei' ELSE upper(btrim(r.valuta)) END,
    CASE WHEN v_numerar THEN 'casieria' ELSE 'banca' END, coalesce(v_nume, r.banca), r.banca, v_cont,
    CASE WHEN v_lei THEN 'valută' ELSE 'lei' END, CASE WHEN v_numerar THEN 'o casierie' ELSE 'o bancă' END,
    CASE WHEN v_lei THEN 'lei' ELSE 'valută' END,
    CASE WHEN v_numerar THEN CASE WHEN v_lei THEN '5311' ELSE '5314' END ELSE CASE WHEN v_lei THEN '5121' ELSE '5124' END END
    USING ERRCODE = 'check_violation';
END;
$$;

DROP TRIGGER IF EXISTS valuta_trezorerie ON capincasari;
CREATE CONSTRAINT TRIGGER valuta_trezorerie
  AFTER INSERT OR UPDATE OF banca, ec, valutaini, tipvaluta ON capincasari
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION ValutaTrezorerie();
DROP TRIGGER IF EXISTS valuta_trezorerie ON capplati;
CREATE CONSTRAINT TRIGGER valuta_trezorerie
  AFTER INSERT OR UPDATE OF banca, ec, valutaini, tipvaluta ON capplati
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION ValutaTrezorerie();
DROP TRIGGER IF EXISTS valuta_trezorerie ON capapi;
CREATE CONSTRAINT TRIGGER valuta_trezorerie
  AFTER INSERT OR UPDATE OF banca, ec, tipvaluta ON capapi
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION ValutaTrezorerie();

-- A cash receipt (111) the company issues is numbered in the order of its dates within its series, as the sales
-- documents are (VerificaOrdineNumar, salesrules.sql): the number its paper prints, read from the row as it stands
-- when the transaction commits (a save writes the header, then its number). A sundry cash receipt (CapApi 111) by
-- the number typed for it, when that number is in a series of the clients' cash receipts (DocumenteSerie).
CREATE OR REPLACE FUNCTION OrdineChitanta() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  r record;
  v_serie text;
BEGIN
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  IF TG_TABLE_NAME = 'capapi' THEN
    SELECT a.document, btrim(a.documenttert) AS numar, a.datadoc, a.ec INTO r
    FROM capapi a WHERE a.document = NEW.document AND btrim(coalesce(a.documenttert, '')) <> '';
  ELSE
    SELECT i.document, NumarChitanta(i.documenttert, i.document) AS numar, i.datadoc, i.ec INTO r
    FROM capincasari i WHERE i.document = NEW.document;
  END IF;
  IF NOT FOUND OR r.ec <> 111 THEN RETURN NULL; END IF;
  v_serie := SerieNumar(r.numar);
  PERFORM VerificaOrdineNumar('C', v_serie, r.document, r.numar, serii_numar_document(r.numar, v_serie), r.datadoc);
  RETURN NULL;
END;
$$;

-- The series of the company's cash receipts: that of its latest receipt whose number was typed (not the program's
-- own), else "CH".
CREATE OR REPLACE FUNCTION SerieChitante() RETURNS text
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN coalesce((SELECT SerieNumar(i.documenttert) FROM capincasari i
                   WHERE i.ec = 111 AND nullif(nullif(btrim(i.documenttert), ''), btrim(i.document)) IS NOT NULL
                     AND SerieNumar(i.documenttert) <> ''
                   ORDER BY i.datadoc DESC, i.document DESC LIMIT 1), 'CH');
END;
$$;

-- The number a cash receipt saved without one typed takes in the receipts' series (its paper prints it): the next
-- of the series ("CH 1087" after "CH 1086"). The series is held until the transaction ends, as its order check holds
-- it (VerificaOrdineNumar), so two saves at once take two numbers.
CREATE OR REPLACE FUNCTION UrmatorulNumarChitanta() RETURNS text
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_serie text := SerieChitante();
BEGIN
  PERFORM admvarnel.GardaIzolare();
  PERFORM pg_advisory_xact_lock(hashtext((current_schema() || '.serie C') COLLATE "C"), hashtext(v_serie COLLATE "C"));
  RETURN v_serie || ' ' || (coalesce((SELECT max(d.nr) FROM DocumenteSerie('C', v_serie) d), 0) + 1)::text;
END;
$$;

DROP TRIGGER IF EXISTS ordine_chitanta ON capincasari;
CREATE CONSTRAINT TRIGGER ordine_chitanta
  AFTER INSERT OR UPDATE OF document, documenttert, datadoc, ec ON capincasari
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION OrdineChitanta();
DROP TRIGGER IF EXISTS ordine_chitanta ON capapi;
CREATE CONSTRAINT TRIGGER ordine_chitanta
  AFTER INSERT OR UPDATE OF document, documenttert, datadoc, ec ON capapi
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION OrdineChitanta();

-- A receipt's and a payment's ValutaIni is the currency of the sum paid (ValIni), the one its registers list it
-- under; its note reads TipValuta. A row written without it (a plain INSERT names no ValutaIni, and the column has
-- no default) was booked on its account and missing from its register: the server fills it from TipValuta, and
-- the install mends the rows written before.
CREATE OR REPLACE FUNCTION ValutaIniDinTip() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  NEW.valutaini := coalesce(nullif(btrim(NEW.valutaini), ''), NEW.tipvaluta);
  RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS valuta_ini ON capincasari;
CREATE TRIGGER valuta_ini BEFORE INSERT OR UPDATE OF valutaini, tipvaluta ON capincasari
  FOR EACH ROW EXECUTE FUNCTION ValutaIniDinTip();
DROP TRIGGER IF EXISTS valuta_ini ON capplati;
CREATE TRIGGER valuta_ini BEFORE INSERT OR UPDATE OF valutaini, tipvaluta ON capplati
  FOR EACH ROW EXECUTE FUNCTION ValutaIniDinTip();
-- The rows written before: a repair of what was stored, to what their notes already booked, so no guard or stamp of
-- a save runs for it (a closed month's row is mended too); read first, so an install over rows that all have it
-- writes nothing.
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['capincasari', 'capplati'] LOOP
    CONTINUE WHEN NOT EXISTS (SELECT 1 FROM capincasari WHERE t = 'capincasari' AND (valutaini IS NULL OR btrim(valutaini) = '')
                              UNION ALL
                              SELECT 1 FROM capplati WHERE t = 'capplati' AND (valutaini IS NULL OR btrim(valutaini) = ''));
    EXECUTE format('ALTER TABLE %I DISABLE TRIGGER USER', t);
    EXECUTE format('UPDATE %I SET valutaini = tipvaluta WHERE valutaini IS NULL OR btrim(valutaini) = ''''', t);
    EXECUTE format('ALTER TABLE %I ENABLE TRIGGER USER', t);
  END LOOP;
END $$;
