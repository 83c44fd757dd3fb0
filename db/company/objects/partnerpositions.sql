-- The partners' positions: the balances at a date per partner and currency, read from the open items
-- (DecontariSiSolduriTerti, openitems.sql), and the monthly partner statistics [Statistica Terti] and
-- [Statistica Furnizori], read from the open items' signed movements (DocumenteTerti), so that the balance
-- reports, the overdue list, the partner card and the statistics agree.
-- The rules are in docs/rules/cash.md, "Partner balances and statistics".

-- Every open document of one side at p_data (whole days; NULL: all), in its own currency, as the open items
-- leave it: sold is its rest (what the client owes or what is owed to the supplier, +; a credit not yet set
-- against a document, -), so that a lei receipt allocated to a EUR invoice lowers the invoice's EUR and
-- leaves the lei (a balance correction that books a receipt's or payment's rate difference is that difference,
-- no open document: the invoice it belongs to is settled in lei too, 665/765 against the partner);
-- and every forecast receipt or payment dated up to p_data, previziuni its amount in its currency (its sold
-- is 0). sfa is the balance once the forecasts are paid (sold less previziuni). A document
-- in lei is in "ROL". The agent is the document's, except for the balance corrections, which carry none: the
-- partner's own. Its names are read on the caller's search_path, the company's.
CREATE OR REPLACE FUNCTION PozitiiTerti(p_parte text, p_data timestamp)
RETURNS TABLE (tert text, ec int, document text, data timestamp, valuta text, sold numeric, previziuni numeric,
               sfa numeric, agent int)
LANGUAGE sql STABLE ROWS 20000 AS $$
SELECT x.tert, x.ec, x.document, x.data, coalesce(nullif(x.valuta, ''), 'ROL'), x.sold, x.prev, x.sold - x.prev,
       CASE WHEN x.ec BETWEEN 200 AND 203 THEN coalesce(m.agent, f.agent) ELSE x.agent END
FROM (
  SELECT o.tert, o.ec, o.document, o.data, o.valuta, o.rest AS sold, 0::numeric AS prev, o.agent
  FROM DecontariSiSolduriTerti(p_parte, p_data, NULL, NULL, false, true, true) o
  UNION ALL
  -- the forecasts (a balance correction that books a receipt's or payment's rate difference, RelatedF, is no
  -- open document: the open items hold it as that difference, so the settled invoice owes nothing in lei either)
  SELECT d.tert, d.ec, d.document, d.data, d.valuta, 0,
         coalesce(d.vallei / nullif(d.curs, 0), CursZero(d.document)), d.agent
  FROM DocumenteTertiDirect(p_parte, NULL, 'P') d
  WHERE d.clasa = 'P'
    AND (p_data IS NULL OR d.data < p_data::date + 1)
    -- a report that lists zero-rate documents as error lines leaves their partners out (CursZero)
    AND (coalesce(current_setting('catastif.curs_zero', true), '') <> 'linie'
         OR d.tert NOT IN (SELECT z.tert FROM DocumenteCursZero(p_parte) z WHERE p_data IS NULL OR z.data < p_data::date + 1))
) x
LEFT JOIN magazine m ON ParteTerti(p_parte) = 'C' AND m.magazin = x.tert
LEFT JOIN furnizori f ON ParteTerti(p_parte) = 'F' AND f.furnizor = x.tert
$$;

-- The statistics of one side for the given partners (all with NULL), as RefaStatisticaTerti writes them: per
-- partner of the side's master, twelve months of the financial year and the current state (Luna 13), in lei. Per month: the
-- balance at its start (Sold Initial), the invoices (Vanzari, Achizitii), the returns (Retururi), the balance
-- corrections (AT, + for what raises the balance), the receipts or payments (Incasari, Plati), the balance at
-- its end (Sold), and the numbers of invoices and of receipt or payment documents. Documents dated before the
-- financial year make the opening of January; documents after it count only in Luna 13, whose opening is
-- that of January and whose sums cover the year and after, so that its Sold is the balance of every document.
-- Forecasts change nothing. For every month Sold = Sold Initial + invoices - returns + AT - receipts.
CREATE OR REPLACE FUNCTION CalculStatisticaTerti(p_parte text, p_coduri text[] DEFAULT NULL)
RETURNS TABLE (tert text, luna int, si numeric, fact numeric, ret numeric, at numeric, inc numeric, sold numeric,
               nf int, ni int)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
WITH y AS (SELECT coalesce((SELECT a.an FROM an a LIMIT 1), extract(year FROM current_date)::int) AS an),
p AS (
  SELECT m.magazin::text AS tert FROM magazine m
  WHERE ParteTerti(p_parte) = 'C' AND (p_coduri IS NULL OR m.magazin = ANY (p_coduri))
  UNION ALL
  SELECT f.furnizor::text FROM furnizori f
  WHERE ParteTerti(p_parte) = 'F' AND (p_coduri IS NULL OR f.furnizor = ANY (p_coduri))),
-- One call for every partner, or one per partner when only a few changed.
d AS (
  SELECT t.* FROM DocumenteTertiLei(p_parte) t
  WHERE p_coduri IS NULL OR (cardinality(p_coduri) > 50 AND t.tert = ANY (p_coduri))
  UNION ALL
  SELECT t.* FROM unnest(p_coduri) AS c (tert) CROSS JOIN LATERAL DocumenteTertiLei(p_parte, c.tert) t
  WHERE cardinality(p_coduri) <= 50),
-- Each document's part of the balance (debit less credit for clients, credit less debit for suppliers),
-- in the month it falls in (0: before the financial year, 13: after it).
x AS (
  SELECT d.tert,
         CASE WHEN d.data < make_date(y.an, 1, 1) THEN 0 WHEN d.data >= make_date(y.an + 1, 1, 1) THEN 13
              ELSE extract(month FROM d.data)::int END AS b,
         CASE WHEN ParteTerti(p_parte) = 'C' THEN d.debit - d.credit ELSE d.credit - d.debit END AS delta,
         d.ec, CASE WHEN d.storno THEN 'F' ELSE d.clasa END AS clasa
  FROM d CROSS JOIN y WHERE d.clasa <> 'P'),
k AS (
  SELECT x.tert, x.b,
         sum(x.delta) AS delta,
         coalesce(sum(x.delta) FILTER (WHERE x.clasa = 'F' AND x.ec NOT BETWEEN 200 AND 203), 0) AS fact,
         coalesce(-sum(x.delta) FILTER (WHERE x.ec IN (10, 12, 73, 76, 78, 60, 62, 83, 86, 88)), 0) AS ret,
         coalesce(sum(x.delta) FILTER (WHERE x.ec BETWEEN 200 AND 203), 0) AS at,
         coalesce(-sum(x.delta) FILTER (WHERE x.ec BETWEEN 101 AND 115), 0) AS inc,
         count(*) FILTER (WHERE x.clasa = 'F' AND x.ec NOT BETWEEN 200 AND 203)::int AS nf,
         count(*) FILTER (WHERE x.ec BETWEEN 101 AND 115)::int AS ni
  FROM x GROUP BY x.tert, x.b),
o AS (SELECT k.tert, k.delta FROM k WHERE k.b = 0),
g AS (
  SELECT p.tert, l.luna, coalesce(o.delta, 0) AS deschidere,
         coalesce(k.delta, 0) AS delta, coalesce(k.fact, 0) AS fact, coalesce(k.ret, 0) AS ret,
         coalesce(k.at, 0) AS at, coalesce(k.inc, 0) AS inc, coalesce(k.nf, 0) AS nf, coalesce(k.ni, 0) AS ni
  FROM p CROSS JOIN generate_series(1, 12) AS l (luna)
  LEFT JOIN k ON k.tert = p.tert AND k.b = l.luna
  LEFT JOIN o ON o.tert = p.tert)
SELECT g.tert, g.luna, g.deschidere + sum(g.delta) OVER w - g.delta, g.fact, g.ret, g.at, g.inc,
       g.deschidere + sum(g.delta) OVER w, g.nf, g.ni
FROM g WINDOW w AS (PARTITION BY g.tert ORDER BY g.luna)
UNION ALL
SELECT p.tert, 13, coalesce(o.delta, 0), coalesce(sum(k.fact), 0), coalesce(sum(k.ret), 0), coalesce(sum(k.at), 0),
       coalesce(sum(k.inc), 0), coalesce(o.delta, 0) + coalesce(sum(k.delta), 0), coalesce(sum(k.nf), 0)::int,
       coalesce(sum(k.ni), 0)::int
FROM p LEFT JOIN k ON k.tert = p.tert AND k.b > 0 LEFT JOIN o ON o.tert = p.tert
GROUP BY p.tert, o.delta
$$;

-- The statistics of products and partners are made again once per transaction, when it commits: the saves
-- put the codes they touched in a queue of the transaction (StatisticiDeRefacut), and the deferred trigger
-- statistici_la_commit makes them all at the end (StatisticiLaCommit), taking the locks of the products, then
-- of the clients, then of the suppliers, each in the order of its lock key. Two transactions that save
-- documents of the same products or partners in any order thus never wait for each other in a circle, and the
-- second makes the rows again from what the first committed. Inside the transaction the statistics are those
-- of the last commit.

-- The transaction-scoped locks of the statistics of one kind (1 products, 2 clients, 3 suppliers) of the codes,
-- in the order of their keys (two codes of one hash share a lock), after the company's lock of the whole kind
-- taken shared. A refresh of the whole table (p_coduri NULL) takes that lock alone: the saves wait for it to
-- commit and then make their rows again from what it wrote, and it waits for the saves under way. No code (an
-- empty list) takes nothing.
CREATE OR REPLACE FUNCTION BlocheazaStatistici(p_fel int, p_coduri text[]) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  PERFORM admvarnel.GardaIzolare();
  IF p_coduri IS NULL THEN
    PERFORM pg_advisory_xact_lock(4310 + p_fel, hashtext(current_schema()::text COLLATE "C"));
  ELSIF cardinality(p_coduri) > 0 THEN
    PERFORM pg_advisory_xact_lock_shared(4310 + p_fel, hashtext(current_schema()::text COLLATE "C"));
    PERFORM count(pg_advisory_xact_lock(p_fel, k))
    FROM (SELECT DISTINCT hashtext(c) AS k FROM unnest(p_coduri) AS u (c) WHERE c IS NOT NULL ORDER BY 1) AS x;
  END IF;
END $$;

-- The queue of what the commit makes again: per transaction (its id, pg_current_xact_id), the products ('P'), the
-- clients' and suppliers' statistics ('C', 'F') and the partners whose kept open items alone are made again ('OC',
-- 'OF'; '*' every partner of the side). Only the owner writes it, through the functions below: the program's role
-- can neither read nor change it, so nothing it does takes off what its saves queued but the making again itself.
-- A transaction sees only its own rows (and none of another's, which it never sees uncommitted); rolled back,
-- its rows go with it; committed, the commit has drained them. Unlogged: nothing of it outlives a transaction.
DO $$
BEGIN
  IF to_regclass('coadarefacere') IS NULL THEN
    CREATE UNLOGGED TABLE coadarefacere (tranzactie xid8 NOT NULL, fel text NOT NULL, cod text NOT NULL,
                                         PRIMARY KEY (tranzactie, fel, cod));
  END IF;
END $$;

-- What this transaction has queued and not yet made again.
CREATE OR REPLACE FUNCTION CoadaRefacere() RETURNS TABLE (fel text, cod text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path FROM CURRENT AS $$
SELECT q.fel, q.cod FROM coadarefacere q WHERE q.tranzactie = pg_current_xact_id_if_assigned()
$$;

-- Adds codes to the transaction's queue of one kind: 'P' products, 'C' clients, 'F' suppliers.
CREATE OR REPLACE FUNCTION StatisticiDeRefacut(p_fel text, p_coduri text[]) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
  IF cardinality(p_coduri) > 0 AND upper(p_fel) IN ('P', 'C', 'F') THEN
    INSERT INTO coadarefacere (tranzactie, fel, cod)
    SELECT DISTINCT pg_current_xact_id(), upper(p_fel), c FROM unnest(p_coduri) AS u (c) WHERE c IS NOT NULL
    ON CONFLICT DO NOTHING;
  END IF;
END $$;

-- Adds partners of one side ('C', 'F') to the transaction's queue of the kept open items alone (a save of an
-- allocation or of a link between documents, which changes no statistics); NULL: every partner of the side (a
-- maintenance that put off the statistics, or a change of what every client's documents are read by).
CREATE OR REPLACE FUNCTION PozitiiDeRefacut(p_parte text, p_coduri text[]) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
  v text := 'O' || ParteTerti(p_parte);
BEGIN
  IF p_coduri IS NOT NULL AND cardinality(p_coduri) = 0 THEN RETURN; END IF;
  IF EXISTS (SELECT 1 FROM coadarefacere q WHERE q.tranzactie = pg_current_xact_id() AND q.fel = v AND q.cod = '*') THEN
    RETURN;
  END IF;
  INSERT INTO coadarefacere (tranzactie, fel, cod)
  SELECT DISTINCT pg_current_xact_id(), v, c FROM unnest(coalesce(p_coduri, '{*}')) AS u (c) WHERE c IS NOT NULL
  ON CONFLICT DO NOTHING;
END $$;

-- The queued products and partners, made again in the one order of their locks, and the queues emptied: at the
-- commit, or before it by a transaction that wants its own statistics (its locks are then held from there on).
-- The partners of a side: their statistics (queued by the saves of documents) and their kept open items (those
-- and the partners queued by PozitiiDeRefacut; '*' every partner of the side, under the lock of the whole side).
-- As the owner: the queue is emptied only here, in the statement that makes again what it held.
CREATE OR REPLACE FUNCTION RefaStatisticiDinCoada() RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
  p text[];
  c text[];
  f text[];
  pc text[];
  pf text[];
  oc text[];
  of text[];
BEGIN
  IF pg_current_xact_id_if_assigned() IS NULL THEN RETURN; END IF;
  WITH d AS (DELETE FROM coadarefacere q WHERE q.tranzactie = pg_current_xact_id_if_assigned() RETURNING q.fel, q.cod)
  SELECT array_agg(d.cod) FILTER (WHERE d.fel = 'P'), array_agg(d.cod) FILTER (WHERE d.fel = 'C'),
         array_agg(d.cod) FILTER (WHERE d.fel = 'F'), array_agg(d.cod) FILTER (WHERE d.fel = 'OC'),
         array_agg(d.cod) FILTER (WHERE d.fel = 'OF')
  INTO p, c, f, pc, pf FROM d;
  IF p IS NULL AND c IS NULL AND f IS NULL AND pc IS NULL AND pf IS NULL THEN RETURN; END IF;
  -- the partners whose kept open items are made again (NULL: all of the side)
  oc := CASE WHEN '*' = ANY (pc) THEN NULL ELSE ARRAY(SELECT DISTINCT u FROM unnest(coalesce(c, '{}') || coalesce(pc, '{}')) AS u) END;
  of := CASE WHEN '*' = ANY (pf) THEN NULL ELSE ARRAY(SELECT DISTINCT u FROM unnest(coalesce(f, '{}') || coalesce(pf, '{}')) AS u) END;
  PERFORM BlocheazaStatistici(1, coalesce(p, '{}')), BlocheazaStatistici(2, oc), BlocheazaStatistici(3, of);
  IF cardinality(p) > 0 THEN PERFORM RefaStatisticaProduse(p); END IF;
  -- the kept open items first: the statistics read the documents and the settlements' rate differences from them
  -- (DocumenteTertiLei)
  IF oc IS NULL OR cardinality(oc) > 0 THEN PERFORM RefaPozitiiTerti('C', oc); END IF;
  IF of IS NULL OR cardinality(of) > 0 THEN PERFORM RefaPozitiiTerti('F', of); END IF;
  IF cardinality(c) > 0 THEN PERFORM RefaStatisticaTerti('C', c); END IF;
  IF cardinality(f) > 0 THEN PERFORM RefaStatisticaTerti('F', f); END IF;
END $$;

-- The deferred row trigger of the commit: the first one empties the queues, the others find nothing to do.
CREATE OR REPLACE FUNCTION StatisticiLaCommit() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  PERFORM RefaStatisticiDinCoada();
  RETURN NULL;
END $$;

-- The deferred trigger on a table whose saves queue statistics.
CREATE OR REPLACE FUNCTION StatisticiLaCommitPe(p_tabel text) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  EXECUTE format('DROP TRIGGER IF EXISTS statistici_la_commit ON %I', p_tabel);
  EXECUTE format('CREATE CONSTRAINT TRIGGER statistici_la_commit AFTER INSERT OR UPDATE OR DELETE ON %I '
                 'DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION StatisticiLaCommit()', p_tabel);
END $$;

-- The statistics of one side made again from the documents, for the given partners (all with NULL). As the owner:
-- the program's role only reads the statistics.
CREATE OR REPLACE FUNCTION RefaStatisticaTerti(p_parte text, p_coduri text[] DEFAULT NULL) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
  -- Two saves of one partner's documents at once make its rows one after the other, each from what the other
  -- committed (BlocheazaStatistici: one order of the locks, so that two saves never wait for each other).
  PERFORM BlocheazaStatistici(CASE WHEN ParteTerti(p_parte) = 'C' THEN 2 ELSE 3 END, p_coduri);
  IF ParteTerti(p_parte) = 'C' THEN
    DELETE FROM "statistica terti" s WHERE p_coduri IS NULL OR s.magazin = ANY (p_coduri);
    INSERT INTO "statistica terti" (magazin, luna, "sold initial", vanzari, retururi, at, incasari, sold,
                                    "nr de facturi", "nr documente incasare")
    SELECT t.tert, t.luna, t.si, t.fact, t.ret, t.at, t.inc, t.sold, t.nf, t.ni FROM CalculStatisticaTerti('C', p_coduri) t;
  ELSE
    DELETE FROM "statistica furnizori" s WHERE p_coduri IS NULL OR s.furnizor = ANY (p_coduri);
    INSERT INTO "statistica furnizori" (furnizor, luna, "sold initial", achizitii, retururi, at, plati, sold,
                                        "nr de facturi", "nr documente platite")
    SELECT t.tert, t.luna, t.si, t.fact, t.ret, t.at, t.inc, t.sold, t.nf, t.ni FROM CalculStatisticaTerti('F', p_coduri) t;
  END IF;
END $$;

-- After a save of a partner's document (header of a sale, purchase, export or import, receipt, payment or
-- balance correction): the partners the statement touched, before and after it, on both sides, are queued
-- to be made again when the transaction commits (an export and an import share a table, and so do the corrections). TG_ARGV[0] selects the
-- partners' codes from the rows in x. The maintenance (Intretinere) that sets catastif.statisticiterti to
-- 'amanate' (the demo's generator) refreshes them itself once at the end; the program's role cannot put them off.
-- With TG_ARGV[2] 'pozitii' (an allocation, a link between documents) only the kept open items are queued; the
-- maintenance that puts off the statistics has them all made again at its commit (PozitiiDeRefacut).
CREATE OR REPLACE FUNCTION TertiDupaSalvare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  vechi_c text[];
  noi_c text[];
BEGIN
  IF current_setting('catastif.statisticiterti', true) = 'amanate' AND Intretinere(TG_RELID) THEN
    IF TG_ARGV[1] <> 'F' THEN PERFORM PozitiiDeRefacut('C', NULL); END IF;
    IF TG_ARGV[1] <> 'C' THEN PERFORM PozitiiDeRefacut('F', NULL); END IF;
    RETURN NULL;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    -- only the rows it changed, before and after (RanduriSchimbate): a row written again as it was, or whose mark
    -- Validat alone was raised, moves nothing the statistics count; none changed, nothing more is read
    EXECUTE 'WITH x AS MATERIALIZED (' || RanduriSchimbate(TG_RELID) || ') SELECT array_agg(DISTINCT c::text) FROM ('
            || TG_ARGV[0] || ') AS s (c) WHERE EXISTS (SELECT 1 FROM x)'
      INTO vechi_c;
  ELSIF TG_OP = 'DELETE' THEN
    EXECUTE 'WITH x AS (SELECT * FROM vechi) SELECT array_agg(DISTINCT c::text) FROM (' || TG_ARGV[0] || ') AS s (c)' INTO vechi_c;
  ELSE
    EXECUTE 'WITH x AS (SELECT * FROM nou) SELECT array_agg(DISTINCT c::text) FROM (' || TG_ARGV[0] || ') AS s (c)' INTO noi_c;
  END IF;
  noi_c := ARRAY(SELECT DISTINCT c FROM unnest(coalesce(vechi_c, '{}') || coalesce(noi_c, '{}')) AS u (c) WHERE c IS NOT NULL);
  IF cardinality(noi_c) > 0 AND TG_NARGS > 2 AND TG_ARGV[2] = 'pozitii' THEN
    IF TG_ARGV[1] <> 'F' THEN PERFORM PozitiiDeRefacut('C', noi_c); END IF;
    IF TG_ARGV[1] <> 'C' THEN PERFORM PozitiiDeRefacut('F', noi_c); END IF;
  ELSIF cardinality(noi_c) > 0 THEN
    IF TG_ARGV[1] <> 'F' THEN PERFORM StatisticiDeRefacut('C', noi_c); END IF;
    IF TG_ARGV[1] <> 'C' THEN PERFORM StatisticiDeRefacut('F', noi_c); END IF;
  END IF;
  RETURN NULL;
END $$;

-- After a save of an allocation or of a link between documents (a storno or a return naming its invoice, a
-- correction naming its receipt): the partners of the documents it names are queued for their kept open items.
-- A change of a cash desk's account or of a series' desk changes which sales are collected at the till: every
-- client's are made again.
CREATE OR REPLACE FUNCTION PozitiiClientiDupaSalvare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  PERFORM PozitiiDeRefacut('C', NULL);
  RETURN NULL;
END $$;

DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES
      ('statistici_terti', 'cap_iesiri', 'SELECT client FROM x', 'C', ''),
      ('statistici_terti', 'capdocint', 'SELECT furnizor FROM x', 'F', ''),
      ('statistici_terti', 'capdocinte', 'SELECT furnizor FROM x', 'CF', ''),
      ('statistici_terti', 'capincasari', 'SELECT tert FROM x', 'C', ''),
      ('statistici_terti', 'capplati', 'SELECT tert FROM x', 'F', ''),
      ('statistici_terti', 'liniicorectii', 'SELECT "cod tert" FROM x', 'CF', ''),
      -- whether a sale of a till's series was collected there is whether a receipt settles it, whoever's receipt
      -- or allocation row it is: a save of either queues the sale's own client (its kept rows and its statistics,
      -- which count the till's collection)
      ('statistici_casa', 'incasaridefalcate',
       'SELECT h.client FROM x JOIN cap_iesiri h ON h.document = x.nrdocumentincasat AND h.ec IN (9, 10) '
       'JOIN seriidocumente s ON s.idserie = h.idserie JOIN casierii k ON k."cod casierie" = s.casierie', 'C', ''),
      ('statistici_casa', 'capincasari',
       'SELECT h.client FROM x JOIN incasaridefalcate d ON d.nrdocumentincasare = x.document '
       'JOIN cap_iesiri h ON h.document = d.nrdocumentincasat AND h.ec IN (9, 10) '
       'JOIN seriidocumente s ON s.idserie = h.idserie JOIN casierii k ON k."cod casierie" = s.casierie', 'C', ''),
      -- the allocations and the links between documents: the kept open items alone (PozitiiClientiDupaSalvare)
      ('pozitii_terti', 'incasaridefalcate', 'SELECT magazin FROM x', 'C', 'pozitii'),
      ('pozitii_terti', 'platidefalcate', 'SELECT furnizor FROM x', 'F', 'pozitii'),
      ('pozitii_clienti', 'relatedf',
       'SELECT h.client FROM x JOIN cap_iesiri h ON h.document = x.doct OR h.document = x.docp '
       'UNION SELECT h.furnizor FROM x JOIN capdocinte h ON h.document = x.doct OR h.document = x.docp '
       'UNION SELECT h."cod tert" FROM x JOIN liniicorectii h ON h.document = x.doct OR h.document = x.docp '
       'UNION SELECT h.tert FROM x JOIN capincasari h ON h.document = x.doct OR h.document = x.docp', 'C', 'pozitii'),
      ('pozitii_furnizori', 'relatedf',
       'SELECT h.furnizor FROM x JOIN capdocint h ON h.document = x.doct OR h.document = x.docp '
       'UNION SELECT h.furnizor FROM x JOIN capdocinte h ON h.document = x.doct OR h.document = x.docp '
       'UNION SELECT h."cod tert" FROM x JOIN liniicorectii h ON h.document = x.doct OR h.document = x.docp '
       'UNION SELECT h.tert FROM x JOIN capplati h ON h.document = x.doct OR h.document = x.docp', 'F', 'pozitii'))
      AS v (nume, tabel, coduri, parte, fel)
  LOOP
    PERFORM TriggereLaSalvare(t.nume, t.tabel, format('TertiDupaSalvare(%L, %L, %L)', t.coduri, t.parte, t.fel));
    PERFORM StatisticiLaCommitPe(t.tabel);
  END LOOP;
  FOR t IN SELECT * FROM (VALUES ('casierii'), ('seriidocumente')) AS v (tabel) LOOP
    PERFORM TriggereLaSalvare('pozitii_clienti', t.tabel, 'PozitiiClientiDupaSalvare()');
    PERFORM StatisticiLaCommitPe(t.tabel);
  END LOOP;
END $$;

-- The kept open items: for each side, every document of the open items as DocumenteDecontariTerti gives it
-- (the forecasts but in their settlements; a document of rate 0 as a row of class 'Z' alone; the sales collected at
-- the till and their collections, casa, which the open items leave out and the readers in lei read) and every
-- settlement as DecontariTerti gives it with no date, both as the last commit left them. A settlement takes what
-- the earlier ones of its document left, so the settlements in force at a date are the kept ones dated up to it,
-- each with its figures: DecontariSiSolduriTerti reads the open items at any date from these rows instead of
-- working out the year again. The saves keep them (RefaPozitiiTerti at the commit, through the queue of the
-- statistics); PozitiiTertiStare holds, per side, the signature of the functions that made them. Only their
-- functions write them (catastif-db gives the program's role the reading alone).
DO $$
BEGIN
  IF to_regclass('documentetertipastrate') IS NULL THEN
    CREATE TABLE documentetertipastrate (parte text NOT NULL, tert text NOT NULL, ec int, document text,
                                         documenttert text, clasa text NOT NULL, data timestamp,
                                         datascadenta timestamp, valuta text, curs numeric, vallei numeric,
                                         storno boolean, valval numeric, tva numeric, agent int, dc boolean);
    CREATE INDEX ix_documentetertipastrate_tert ON documentetertipastrate (parte, tert);
  END IF;
  -- (kept before the readers in lei read them; made again below, their functions having changed)
  ALTER TABLE documentetertipastrate ADD COLUMN IF NOT EXISTS debit numeric, ADD COLUMN IF NOT EXISTS credit numeric,
    ADD COLUMN IF NOT EXISTS casa boolean NOT NULL DEFAULT false;
  -- the documents of rate 0, which every reader asks after
  CREATE INDEX IF NOT EXISTS ix_documentetertipastrate_z ON documentetertipastrate (parte, tert) WHERE clasa = 'Z';
  IF to_regclass('decontaritertipastrate') IS NULL THEN
    CREATE TABLE decontaritertipastrate (parte text NOT NULL, tert text NOT NULL, plata text, ecp int,
                                         documenttertp text, datap timestamp, valutap text, cursp numeric,
                                         platit text, ecf int, dataf timestamp, valutaf text, cursf numeric,
                                         valinif numeric, suma numeric, sumaefectiva numeric, sumap numeric,
                                         leif numeric, leip numeric, difcurs numeric, previziune boolean);
    CREATE INDEX ix_decontaritertipastrate_tert ON decontaritertipastrate (parte, tert);
  END IF;
  -- the settlements with a rate difference (DiferenteCursTerti)
  CREATE INDEX IF NOT EXISTS ix_decontaritertipastrate_dif ON decontaritertipastrate (parte, tert) WHERE difcurs <> 0;
  IF to_regclass('pozitiitertistare') IS NULL THEN
    CREATE TABLE pozitiitertistare (parte text PRIMARY KEY, semnatura text NOT NULL);
  END IF;
END $$;

-- Whether the kept rows of one side are what this transaction's documents give: they are made (PozitiiTertiStare)
-- and the transaction has saved no document of the side that its commit has not yet kept (its queues are empty:
-- inside it, the saves it made are worked out again; so too while a maintenance puts them off).
CREATE OR REPLACE FUNCTION PozitiiPastrateLaZi(p_parte text) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT NOT EXISTS (SELECT 1 FROM CoadaRefacere() q WHERE q.fel IN (ParteTerti(p_parte), 'O' || ParteTerti(p_parte)))
   AND EXISTS (SELECT 1 FROM pozitiitertistare s WHERE s.parte = ParteTerti(p_parte))
$$;

-- Whether a reader of the open items of one side (one partner's, p_tert) reads the kept rows: they are those of
-- the transaction's documents (PozitiiPastrateLaZi), and no document of rate 0 would stop the reader (unless the
-- statement lists those as lines, 'linie').
CREATE OR REPLACE FUNCTION PozitiiPastrate(p_parte text, p_tert text) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT coalesce(current_setting('catastif.curs_zero', true), '') <> 'fara'
   AND PozitiiPastrateLaZi(p_parte)
   AND (current_setting('catastif.curs_zero', true) = 'linie'
        OR NOT EXISTS (SELECT 1 FROM documentetertipastrate k
                       WHERE k.parte = ParteTerti(p_parte) AND k.clasa = 'Z' AND (p_tert IS NULL OR k.tert = p_tert)))
$$;

-- The signature of what the kept rows are made by: a change of those functions (an update of the program) makes
-- them again when catastif-db installs it.
CREATE OR REPLACE FUNCTION SemnaturaPozitiiTerti() RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT md5(string_agg(p.proname || ':' || p.prosrc, '|' ORDER BY p.proname, p.oid::regprocedure::text))
FROM pg_catalog.pg_proc p
WHERE p.pronamespace = current_schema()::regnamespace
  AND p.proname IN ('decontarisisolduriterti', 'documentedecontariterti', 'documentetertidirect', 'documentecurszero',
                    'curszero', 'parteterti', 'refapozitiiterti')
$$;

-- The kept open items of the partners p_coduri of one side made again from their documents (NULL: the whole side,
-- and the side's signature written). Run at the commit of a save (RefaStatisticiDinCoada, under the locks of the
-- partners' statistics: a second save of one partner makes its rows from what the first committed), or by
-- catastif-db. As the owner of the tables, whoever saves.
CREATE OR REPLACE FUNCTION RefaPozitiiTerti(p_parte text, p_coduri text[] DEFAULT NULL) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT SET catastif.curs_zero = 'fara'
SET plan_cache_mode = force_custom_plan AS $$
DECLARE
  v text := ParteTerti(p_parte);
  toti boolean := p_coduri IS NULL OR cardinality(p_coduri) > 50;
  cod text;
BEGIN
  PERFORM BlocheazaStatistici(CASE WHEN v = 'C' THEN 2 ELSE 3 END, p_coduri);
  IF p_coduri IS NULL THEN
    DELETE FROM documentetertipastrate k WHERE k.parte = v;
    DELETE FROM decontaritertipastrate k WHERE k.parte = v;
  ELSE
    -- (by the partners' index)
    DELETE FROM documentetertipastrate k WHERE k.parte = v AND k.tert = ANY (p_coduri);
    DELETE FROM decontaritertipastrate k WHERE k.parte = v AND k.tert = ANY (p_coduri);
  END IF;
  IF toti THEN
    -- one reading for every partner
    INSERT INTO documentetertipastrate (parte, tert, ec, document, documenttert, clasa, data, datascadenta, valuta, curs,
                                        vallei, storno, valval, tva, agent, dc, debit, credit, casa)
    SELECT v, d.* FROM DocumenteDecontariTerti(v, NULL, NULL, true) d
    WHERE d.clasa <> 'P' AND (p_coduri IS NULL OR d.tert = ANY (p_coduri))
    UNION ALL
    SELECT v, z.tert, z.ec, z.document, z.documenttert, 'Z', z.data, NULL, z.valuta, NULL, NULL, NULL, NULL, NULL, z.agent, NULL,
           NULL, NULL, false
    FROM DocumenteCursZero(v) z WHERE p_coduri IS NULL OR z.tert = ANY (p_coduri);
    INSERT INTO decontaritertipastrate
    SELECT v, x.tert, x.plata, x.ecp, x.documenttertp, x.datap, x.valutap, x.cursp, x.platit, x.ecf, x.dataf, x.valutaf,
           x.cursf, x.valinif, x.suma, x.sumaefectiva, x.sumap, x.leif, x.leip, x.difcurs, x.previziune
    FROM DecontariSiSolduriTerti(v, NULL, NULL, NULL, true, false, false) x
    WHERE p_coduri IS NULL OR x.tert = ANY (p_coduri);
  ELSE
    -- one reading per partner, by the partners' indexes (the code a constant of each statement's plan)
    FOREACH cod IN ARRAY p_coduri LOOP
      INSERT INTO documentetertipastrate (parte, tert, ec, document, documenttert, clasa, data, datascadenta, valuta, curs,
                                          vallei, storno, valval, tva, agent, dc, debit, credit, casa)
      SELECT v, d.* FROM DocumenteDecontariTerti(v, cod, NULL, true) d WHERE d.clasa <> 'P'
      UNION ALL
      SELECT v, z.tert, z.ec, z.document, z.documenttert, 'Z', z.data, NULL, z.valuta, NULL, NULL, NULL, NULL, NULL, z.agent, NULL,
             NULL, NULL, false
      FROM DocumenteCursZero(v, cod) z;
      INSERT INTO decontaritertipastrate
      SELECT v, x.tert, x.plata, x.ecp, x.documenttertp, x.datap, x.valutap, x.cursp, x.platit, x.ecf, x.dataf, x.valutaf,
             x.cursf, x.valinif, x.suma, x.sumaefectiva, x.sumap, x.leif, x.leip, x.difcurs, x.previziune
      FROM DecontariSiSolduriTerti(v, NULL, NULL, cod, true, false, false) x;
    END LOOP;
  END IF;
  IF p_coduri IS NULL THEN
    INSERT INTO pozitiitertistare (parte, semnatura) VALUES (v, SemnaturaPozitiiTerti())
    ON CONFLICT (parte) DO UPDATE SET semnatura = excluded.semnatura;
  END IF;
END $$;

-- A company whose kept open items were made by other functions (or never) has them made here from its documents.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pozitiitertistare s WHERE s.parte = 'C' AND s.semnatura = SemnaturaPozitiiTerti()) THEN
    PERFORM RefaPozitiiTerti('C');
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pozitiitertistare s WHERE s.parte = 'F' AND s.semnatura = SemnaturaPozitiiTerti()) THEN
    PERFORM RefaPozitiiTerti('F');
  END IF;
  ANALYZE documentetertipastrate;
  ANALYZE decontaritertipastrate;
END $$;
