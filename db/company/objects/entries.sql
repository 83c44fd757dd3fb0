-- The accounting entries' guards: the next number of a counter, taken under the counter row's lock,
-- and the refusal of an unbalanced entry when its transaction commits (docs/rules/stock.md, "Accounting notes").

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

-- Checked when the transaction that wrote the entry's header commits, after all its lines are in:
-- the header and its lines are saved together, so an unbalanced entry is refused whole. Unbalanced: its debit and
-- credit differ (by a ban or more); every line counts, a line with both amounts on both sides. It runs for every note a
-- transaction writes (a month's run writes thousands), so in one statement and with its lines summed first: a balanced
-- entry (one removed before the commit too, with no lines left) needs no look at its header.
DROP FUNCTION IF EXISTS InregistrareNeechilibrata(int);
CREATE OR REPLACE FUNCTION VerificaEchilibru() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF (SELECT round(coalesce(sum(l.debit), 0) - coalesce(sum(l.credit), 0), 2) <> 0 FROM zcontalinii_i l
      WHERE l.document = NEW.iddocument)
     AND EXISTS (SELECT 1 FROM zconta_capinregistrari WHERE iddocument = NEW.iddocument) THEN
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

-- The books of a company are kept by year, one schema each ("demo_2026"): a document dated in another year belongs to
-- that year's books. The refusal of a document whose field p_camp holds day p_data of another year than the schema's
-- (An), or null when the day is in it (or either is missing). Every writer of the year's documents asks it at its
-- save: the document windows and the receipts and payments of the host, the balance corrections (ScrieCorectie) and
-- the other receipts and payments (AlteIncasari), through VerificaAnDocument; and the server's own trigger
-- (GardaAnDocument, below) for every writer of the documents, receipts, payments, other receipts and payments,
-- corrections and notes.
CREATE OR REPLACE FUNCTION MesajAnDocument(p_data timestamp, p_camp text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT format('%s %s nu este în anul %s al societății: un document al altui an se introduce în societatea acelui an.',
                coalesce(p_camp, 'Data'), to_char(p_data, 'DD/MM/YYYY'), a.an)
  FROM (SELECT min(an) AS an FROM an) a
  WHERE a.an IS NOT NULL AND p_data IS NOT NULL AND extract(year FROM p_data) <> a.an
$$;

CREATE OR REPLACE FUNCTION VerificaAnDocument(p_data timestamp, p_camp text) RETURNS void
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  m text := MesajAnDocument(p_data, p_camp);
BEGIN
  IF m IS NOT NULL THEN
    RAISE EXCEPTION '%', m USING ERRCODE = '22023';
  END IF;
END $$;

-- The year of a document's, a receipt's, a payment's, an other receipt's or payment's, a balance correction's and a
-- note's day holds in the server for every writer, a plain INSERT or UPDATE of the program's role too: a statement
-- that writes a row whose day (column TG_ARGV[0]) is in another year than the schema's, as it adds the row or changes
-- its day or its key (TG_ARGV[1]), is refused with the message of every other writer (MesajAnDocument, for the
-- earliest such day), naming the field as the windows do, "Data". A note's line takes the day of its note: the
-- table TG_ARGV[2] holds the day, found by its key TG_ARGV[3] from the line's TG_ARGV[1]. The rule is asked once per
-- year the statement's days fall in. The maintenance (Intretinere: the owner, as the demo generator writes the year's
-- opening entries and the partners' documents of the year before still open, and the server's superuser) writes
-- what it needs; a row it wrote in the year before is changed in its other columns by every writer (an invoice of
-- the year before is settled and validated in this year's books), never moved. With TG_ARGV[4] 'inchidere' (the
-- exchange rates) the last day of the year before is the year's too: its rate is the closing rate the year's currency
-- balances open at (they were revalued at it), and the rate the year's first days take (1 and 2 January fix none).
-- With TG_ARGV[4] 'anteriori' (the asset register) every day of the years before is the year's too: the register
-- carries the assets that entered in earlier years, and only a day after the year's end is refused.
CREATE OR REPLACE FUNCTION GardaAnDocument() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  m text;
  zile text;
BEGIN
  IF Intretinere(TG_RELID) THEN
    RETURN NULL;
  END IF;
  -- (zi, cheie) of the rows of a transition table; a line's day looked up by its header's key, once for each key the
  -- lines name (a note's lines share it), since the planner, not knowing how few lines a statement writes, would read
  -- every header of the year to join them; the days worked out once (OFFSET 0), not again for each use of them below
  zile := CASE WHEN TG_NARGS > 2 AND TG_ARGV[2] <> ''
               THEN format('(SELECT (SELECT h.%1$I FROM %3$I h WHERE h.%4$I = d.cheie) AS zi, d.cheie '
                           'FROM (SELECT DISTINCT x.%2$I AS cheie FROM %%1$s x) d OFFSET 0)',
                           TG_ARGV[0], TG_ARGV[1], TG_ARGV[2], TG_ARGV[3])
               ELSE format('(SELECT x.%1$I AS zi, x.%2$I AS cheie FROM %%1$s x)', TG_ARGV[0], TG_ARGV[1]) END;
  EXECUTE format('SELECT y.m FROM (SELECT min(n.zi) AS zi, MesajAnDocument(min(n.zi), ''Data'') AS m FROM %s n WHERE %s AND %s '
                 'GROUP BY extract(year FROM n.zi)) y WHERE y.m IS NOT NULL ORDER BY y.zi LIMIT 1',
                 format(zile, 'nou'),
                 CASE WHEN TG_OP = 'UPDATE' THEN format('NOT EXISTS (SELECT 1 FROM %s o WHERE o.cheie = n.cheie '
                                                        'AND o.zi IS NOT DISTINCT FROM n.zi)', format(zile, 'vechi'))
                      ELSE 'true' END,
                 CASE WHEN TG_NARGS > 4 AND TG_ARGV[4] = 'inchidere'
                      THEN 'n.zi::date IS DISTINCT FROM (SELECT make_date(min(an) - 1, 12, 31) FROM an)'
                      WHEN TG_NARGS > 4 AND TG_ARGV[4] = 'anteriori'
                      THEN 'NOT n.zi < (SELECT make_date(min(an), 1, 1) FROM an)' ELSE 'true' END)
    INTO m;
  IF m IS NOT NULL THEN
    RAISE EXCEPTION '%', m USING ERRCODE = '22023', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
  END IF;
  RETURN NULL;
END $$;

DO $$
DECLARE
  t record;
BEGIN
  -- (table, its day, its key[, the table of its day, that table's key[, the days of the year before it takes]]); an
  -- asset's value changes and exits (mf_tranzactii) too: a scrapping moved into the next year would leave this year's
  -- register for books that never show it; an asset's depreciation rows, the medical certificates (the payroll reads
  -- them by their month alone: one of November next would take its unpaid days out of this November's base) and the
  -- piecework rows, which are the year's pay; the stock documents (counts, vouchers, transfers, production notes), which
  -- move the year's stock; the orders, by their issue (a delivery may fall in the next year); the centre splits of the
  -- year's documents; and the exchange rates, which take the closing rate of the year before (above). The documents
  -- take the day their windows ask for ("Data").
  FOR t IN SELECT * FROM (VALUES ('capincasari', 'datadoc', 'document', NULL, NULL, NULL), ('capplati', 'datadoc', 'document', NULL, NULL, NULL),
                                 ('capapi', 'datadoc', 'document', NULL, NULL, NULL), ('liniicorectii', 'data', 'document', NULL, NULL, NULL),
                                 ('mf_tranzactii', 'data', 'id', NULL, NULL, NULL),
                                 ('mf_amortizari', 'data', 'cod', NULL, NULL, NULL),
                                 ('sal_cmsal', 'data', 'idsal', NULL, NULL, NULL), ('sal_acord', 'data', 'ida', NULL, NULL, NULL),
                                 ('cap_iesiri', 'data documentului', 'document', NULL, NULL, NULL),
                                 ('cap intrari', 'data document', 'iddocument', NULL, NULL, NULL),
                                 ('capdocint', 'data documentului', 'document', NULL, NULL, NULL),
                                 ('capdocinte', 'data documentului', 'document', NULL, NULL, NULL),
                                 ('capinventar', 'data inventar', 'idinventar', NULL, NULL, NULL),
                                 ('capbonconsum', 'data', 'idbonconsum', NULL, NULL, NULL),
                                 ('captransf', 'data', 'idtransfer', NULL, NULL, NULL),
                                 ('pnp', 'data', 'id', NULL, NULL, NULL), ('cc', 'data', 'document', NULL, NULL, NULL),
                                 ('yc3', 'data', 'document', NULL, NULL, NULL),
                                 ('curs valutar', 'data', 'data', '', '', 'inchidere'),
                                 ('zconta_capinregistrari', 'datadocument', 'iddocument', NULL, NULL, NULL),
                                 ('zcontalinii_i', 'datadocument', 'document', 'zconta_capinregistrari', 'iddocument', NULL))
                         AS v (tabel, zi, cheie, antet, cheie_antet, anterior) LOOP
    PERFORM TriggereLaSalvare('an_document', t.tabel,
                              format('GardaAnDocument(%s)', concat_ws(', ', quote_literal(t.zi), quote_literal(t.cheie),
                                                                      quote_literal(t.antet), quote_literal(t.cheie_antet),
                                                                      quote_literal(t.anterior))),
                              false);
  END LOOP;
  -- A receipt note holds two days: its own (the day its window asks for, above) and the day its goods entered the
  -- depot, which the stock, its note and the validation book it by: that one is in the year too.
  PERFORM TriggereLaSalvare('an_intrare', 'cap intrari', 'GardaAnDocument(''data intrare gestiune'', ''iddocument'')', false);
  -- An asset enters the register by its day of entry into use (dataint) or, without one, of its acquisition (dataa):
  -- neither is after the year's end (the days of the years before are the register's own, above).
  PERFORM TriggereLaSalvare('an_document', 'mf_coduri', 'GardaAnDocument(''dataint'', ''cod'', '''', '''', ''anteriori'')', false);
  PERFORM TriggereLaSalvare('an_achizitie', 'mf_coduri', 'GardaAnDocument(''dataa'', ''cod'', '''', '''', ''anteriori'')', false);
END $$;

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

-- A cash desk's and a bank's registers list documents and, on their account, every note typed by hand (no
-- Procedura), as the ledger holds it. Money moves by a document, so such a note is one that opens a balance (a line
-- on 891, or 456 / 1012 for the capital the partners paid in) or revalues a currency account (every line on 665,
-- 765, 5124 or 5314). Any other note typed by hand with a line on a register's account, on the synthetic account
-- above it or an analytic below it, is a movement without its document: the host's note window refuses it before
-- saving, and the server refuses it from any other writer of the program's role when its transaction commits (the
-- maintenance, Intretinere, writes what it needs). The refusal names the line and the register.
CREATE OR REPLACE FUNCTION VerificaRegistreNota() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  r record;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM zconta_capinregistrari h WHERE h.iddocument = NEW.document AND h.procedura IS NULL)
     OR Intretinere('zcontalinii_i'::regclass)
     OR EXISTS (SELECT 1 FROM zcontalinii_i l WHERE l.document = NEW.document AND (l.cont COLLATE "C" LIKE '891%' OR l.cont COLLATE "C" LIKE '456%'
                                                                                   OR l.cont COLLATE "C" LIKE '1012%'))
     OR NOT EXISTS (SELECT 1 FROM zcontalinii_i l WHERE l.document = NEW.document
                    AND NOT (l.cont COLLATE "C" LIKE '665%' OR l.cont COLLATE "C" LIKE '765%' OR l.cont COLLATE "C" LIKE '5124%' OR l.cont COLLATE "C" LIKE '5314%')) THEN
    RETURN NULL;
  END IF;
  SELECT l.crt, btrim(l.cont) AS cont, g.nume, g.casa INTO r
  FROM zcontalinii_i l
  JOIN (SELECT btrim(analitic) AS cont, btrim("denumire casierie") AS nume, true AS casa FROM casierii
        UNION ALL
        SELECT btrim(cont), btrim(descriere), false FROM banci) g
    ON g.cont <> '' AND (left(g.cont, length(btrim(l.cont))) = btrim(l.cont)
                         OR left(btrim(l.cont), length(g.cont) + 1) = g.cont || '.')
  WHERE l.document = NEW.document
  ORDER BY l.crt, g.casa DESC, g.cont LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Contul % (linia %) este contul %: registrul % arată numai documentele, nu și notele contabile. O încasare sau o plată se introduce în „Incasari Diverse” sau „Plati Diverse”; banii duși între casă și bancă trec prin 581 „Viramente interne”: o plată din % pe 581 și o încasare pe 581 în %. Soldul de deschidere al unei bănci sau case se introduce printr-o notă cu 891 „Bilant de deschidere” (sau 456 ori 1012, pentru capitalul vărsat de asociați), pe care registrul o citește la data ei.',
      r.cont, r.crt, CASE WHEN r.casa THEN 'casieriei „' ELSE 'băncii „' END || r.nume || '”',
      CASE WHEN r.casa THEN 'de casă' ELSE 'de bancă' END, CASE WHEN r.casa THEN 'casă' ELSE 'bancă' END,
      CASE WHEN r.casa THEN 'bancă' ELSE 'casă' END
      USING ERRCODE = 'check_violation';
  END IF;
  RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS registre ON zcontalinii_i;
CREATE CONSTRAINT TRIGGER registre
  AFTER INSERT OR UPDATE OF cont, document ON zcontalinii_i
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.cont COLLATE "C" LIKE '5%') EXECUTE FUNCTION VerificaRegistreNota();
