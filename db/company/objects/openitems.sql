-- The open items of the partners: what each client owes and what is owed to each supplier, document by
-- document. The partner card, the balances, the overdue and ageing reports, the settlement lists and the
-- allocation lists all read these functions, so that they agree (the rules are in docs/rules/cash.md, "Open items").
--
-- A side is 'C' (clients) or 'F' (suppliers); only the first letter counts ("Clienti", "Furnizori").
-- A document is of one of three classes:
--   'F' a document that is settled: invoices, advance invoices, exports and imports, debit corrections
--       (client 200, supplier 203);
--   'I' a document that settles: receipts and payments, returns, credit corrections (client 201, supplier 202);
--   'P' a forecast of a receipt or a payment: listed apart, it never settles anything.
-- Amounts are stored in lei; a document's amount in its currency is its lei over its rate, to the cent.
-- A settled document of a negative value (a storno of an invoice, an advance invoice or an export) is read
-- as a settling document: it settles the invoice it cancels (see DecontariTerti).

-- The signatures before the partner argument came (one partner's items: the allocation lists).
DROP FUNCTION IF EXISTS DocumenteTerti(text);
-- DocumenteTerti before it told the stornos apart (its row changed).
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'documenteterti' AND pronamespace = current_schema()::regnamespace
             AND NOT 'storno' = ANY (coalesce(proargnames, '{}'))) THEN
    DROP FUNCTION DocumenteTerti(text, text);
  END IF;
END
$$;
-- DocumenteTertiDirect and DocumenteTerti before they told the sales collected at the till apart (their row changed).
DO $$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['documentetertidirect', 'documenteterti'] LOOP
    IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = f AND pronamespace = current_schema()::regnamespace
               AND pronargs = 2 AND NOT 'casa' = ANY (coalesce(proargnames, '{}'))) THEN
      EXECUTE format('DROP FUNCTION %I(text, text)', f);
    END IF;
  END LOOP;
END
$$;

-- A currency document whose rate is 0 (or less, or none) cannot be read in its currency: reading it stops
-- on the server's division-by-zero state (22012), which the report windows tell as the zero-rate message,
-- instead of counting its lei as currency. p_document names the document in the message.
-- A partner report that lists such documents as error lines and goes on for the other partners sets
-- catastif.curs_zero to 'linie' for its statement: the readers then leave out every document of a
-- partner that has one (DocumenteCursZero) and CursZero gives no amount instead of stopping. The refresh
-- of the kept open items (RefaPozitiiTerti) sets it to 'fara': such a document alone is left out, and kept apart.
CREATE OR REPLACE FUNCTION CursZero(p_document text) RETURNS numeric
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  IF current_setting('catastif.curs_zero', true) IN ('linie', 'fara') THEN
    RETURN NULL;
  END IF;
  RAISE EXCEPTION 'Valoarea cursului valutar = 0 Lei. Modificati cursul valutar !! (documentul %)', p_document
    USING ERRCODE = '22012';
END
$$;
DROP FUNCTION IF EXISTS DecontariTerti(text, timestamp, text);
DROP FUNCTION IF EXISTS SolduriTerti(text, timestamp, text);

-- The side as 'C' or 'F'.
CREATE OR REPLACE FUNCTION ParteTerti(p_parte text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN upper(left(coalesce(p_parte, ''), 1)) = 'F' THEN 'F' ELSE 'C' END
$$;

-- Every document of one side: kind, dates, currency and rate, its amount in lei (vallei, unsigned) and in
-- its currency (valval), and the debit and credit that the partner card shows for it, in lei and in the
-- document's currency. Forecasts come with class 'P' and no debit or credit. A storno (storno true) comes
-- as a settling document ('I') with its amounts and VAT unsigned; its debit and credit stay those of the
-- card (a negative debit of a client, a negative credit of a supplier). A currency document with a rate
-- of 0 or less has no amounts in its currency (NULL) and its rate as stored: the model's readers stop on
-- it (CursZero). p_tert: one partner's only. p_fel 'P': the forecasts alone; 'V': the documents that carry a
-- currency and rate alone (exports, imports, balance corrections, receipts and payments: the readers of the
-- zero-rate documents), so that a reader of a few kinds never reads the year's sales and purchases.
-- DocumenteTertiDirect is the statement itself: it has no settings of its own, so the planner writes it
-- into the statement that reads it, where that statement's filters (a period, a partner) reach every table
-- of it (the partner card and the balances at a date read it so, three to five times faster than through a
-- function planned apart). Its names are then read on the caller's search_path: the company's, for the
-- program's sessions and for the functions of this schema. DocumenteTerti is the same rows as a function
-- planned apart, for the settlements below.
-- DocumenteTertiDirect before it read a few kinds alone (p_fel).
DROP FUNCTION IF EXISTS DocumenteTertiDirect(text, text);
CREATE OR REPLACE FUNCTION DocumenteTertiDirect(p_parte text, p_tert text DEFAULT NULL, p_fel text DEFAULT NULL)
RETURNS TABLE (tert text, ec int, document text, documenttert text, clasa text, data timestamp,
               datascadenta timestamp, valuta text, curs numeric, vallei numeric, valval numeric, tva numeric,
               debit numeric, credit numeric, debitval numeric, creditval numeric, agent int, storno boolean,
               casa boolean)
LANGUAGE sql STABLE AS $$
WITH cs AS (
  -- a sale (9) or return (10) of a cash-desk series (its desk with an account) that no receipt (111-115) settles:
  -- paid at the till (its note books the desk's account against the client's); the allocations are read once for
  -- all, not once a document (they have no index by the settled document), and only those naming such a sale are
  -- matched with their receipts
  SELECT h.document FROM cap_iesiri h JOIN seriidocumente s ON s.idserie = h.idserie
  JOIN casierii k ON k."cod casierie" = s.casierie AND nullif(btrim(k.analitic), '') IS NOT NULL
  WHERE ParteTerti(p_parte) = 'C' AND h.ec IN (9, 10) AND (p_tert IS NULL OR h.client = p_tert)),
ca AS (
  SELECT cs.document FROM cs
  EXCEPT
  SELECT d.nrdocumentincasat FROM incasaridefalcate d JOIN capincasari r ON r.document = d.nrdocumentincasare
  WHERE d.nrdocumentincasat IN (SELECT cs.document FROM cs) AND r.ec BETWEEN 111 AND 115),
v AS (
  -- clients: sales invoices and their returns (lei); casa: collected at the till
  SELECT h.*, h.document IN (SELECT ca.document FROM ca) AS casa
  FROM cap_iesiri h
  WHERE ParteTerti(p_parte) = 'C' AND p_fel IS NULL AND h.ec IN (9, 10, 11, 12, 72, 73, 74, 75, 76)
    AND (p_tert IS NULL OR h.client = p_tert)),
x AS (
  SELECT v.client::text AS tert, v.ec, v.document::text AS document, v.document::text AS documenttert,
         CASE WHEN v.ec IN (10, 12, 73, 76) THEN 'I' ELSE 'F' END AS clasa, v."data documentului" AS data,
         coalesce(v."data platii", v."data documentului") AS datascadenta, 'ROL'::text AS valuta, 1::numeric AS curs,
         v."valoare neta" + v."valoare tva" AS vallei, v."valoare tva" AS tva,
         CASE WHEN v.ec IN (10, 12, 73, 76) THEN -1 ELSE 1 END AS sd, 0 AS sc, v.agent, v.casa
  FROM v
  UNION ALL
  -- the collection at the till of such a sale, a cash receipt (111) of its number and day (a return: the money
  -- given back, a receipt of the negative amount)
  SELECT v.client, 111, v.document, v.document, 'I', v."data documentului", v."data documentului", 'ROL', 1,
         CASE WHEN v.ec = 10 THEN -1 ELSE 1 END * (v."valoare neta" + v."valoare tva"), 0, 0, 1, v.agent, true
  FROM v WHERE v.casa
  UNION ALL
  -- clients: exports (13 net alone, 77 and the return 78 net and VAT)
  SELECT h.furnizor, h.ec, h.document, h.document, CASE WHEN h.ec = 78 THEN 'I' ELSE 'F' END, h."data documentului",
         coalesce(h."data platii", h."data documentului"), h."tip valuta", h."curs valutar",
         CASE WHEN h.ec = 13 THEN h."valoare neta" ELSE h."valoare neta" + h."valoare tva" END,
         CASE WHEN h.ec = 13 THEN 0 ELSE h."valoare tva" END,
         CASE WHEN h.ec = 78 THEN 0 ELSE 1 END, CASE WHEN h.ec = 78 THEN 1 ELSE 0 END, h.agent, false
  FROM capdocinte h
  WHERE ParteTerti(p_parte) = 'C' AND coalesce(p_fel, 'V') = 'V' AND h.ec IN (13, 77, 78)
    AND (p_tert IS NULL OR h.furnizor = p_tert)
  UNION ALL
  -- suppliers: purchase invoices and their returns (lei)
  SELECT h.furnizor, h.ec, h.document, h.document, CASE WHEN h.ec IN (60, 62, 83, 86) THEN 'I' ELSE 'F' END,
         h."data documentului", coalesce(h."data platii", h."data documentului"), 'ROL', 1,
         h."valoare neta" + h."valoare tva", h."valoare tva",
         0, CASE WHEN h.ec IN (60, 62, 83, 86) THEN -1 ELSE 1 END, h.agent, false
  FROM capdocint h
  WHERE ParteTerti(p_parte) = 'F' AND p_fel IS NULL AND h.ec IN (59, 60, 61, 62, 82, 83, 84, 85, 86)
    AND (p_tert IS NULL OR h.furnizor = p_tert)
  UNION ALL
  -- suppliers: imports (63) and intra-Community acquisitions (87, the return 88), the net alone: their VAT is paid at
  -- the customs or charged in reverse, never owed to the supplier
  SELECT h.furnizor, h.ec, h.document, h.document, CASE WHEN h.ec = 88 THEN 'I' ELSE 'F' END, h."data documentului",
         coalesce(h."data platii", h."data documentului"), h."tip valuta", h."curs valutar",
         h."valoare neta", 0::numeric,
         CASE WHEN h.ec = 88 THEN 1 ELSE 0 END, CASE WHEN h.ec = 88 THEN 0 ELSE 1 END, h.agent, false
  FROM capdocinte h
  WHERE ParteTerti(p_parte) = 'F' AND coalesce(p_fel, 'V') = 'V' AND h.ec IN (63, 87, 88)
    AND (p_tert IS NULL OR h.furnizor = p_tert)
  UNION ALL
  -- balance corrections: 200 debits a client, 201 credits it; 202 debits a supplier, 203 credits it
  SELECT k."cod tert", k.ec, k.document, k.document, CASE WHEN k.ec IN (200, 203) THEN 'F' ELSE 'I' END, k.data, k.data,
         k."tip valuta", k."curs valutar", k.valoare, 0,
         CASE WHEN k.ec IN (200, 202) THEN 1 ELSE 0 END, CASE WHEN k.ec IN (201, 203) THEN 1 ELSE 0 END, NULL::int, false
  FROM liniicorectii k
  WHERE ((ParteTerti(p_parte) = 'C' AND k.ec IN (200, 201)) OR (ParteTerti(p_parte) = 'F' AND k.ec IN (202, 203)))
    AND coalesce(p_fel, 'V') = 'V' AND (p_tert IS NULL OR k."cod tert" = p_tert)
  UNION ALL
  -- receipts and their forecasts
  SELECT r.tert, r.ec, r.document, coalesce(r.documenttert, r.document), CASE WHEN r.ec <= 115 THEN 'I' ELSE 'P' END,
         r.datadoc, r.datadoc, r.tipvaluta, r.cursvalutar, r.valoare, 0, 0, CASE WHEN r.ec <= 115 THEN 1 ELSE 0 END, r.agent, false
  FROM capincasari r
  WHERE ParteTerti(p_parte) = 'C' AND r.ec IN (111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 122)
    AND (p_fel IS DISTINCT FROM 'P' OR r.ec > 115) AND (p_tert IS NULL OR r.tert = p_tert)
  UNION ALL
  -- payments and their forecasts
  SELECT r.tert, r.ec, r.document, coalesce(r.documenttert, r.document), CASE WHEN r.ec <= 105 THEN 'I' ELSE 'P' END,
         r.datadoc, r.datadoc, r.tipvaluta, r.cursvalutar, r.valoare, 0, CASE WHEN r.ec <= 105 THEN 1 ELSE 0 END, 0, r.agent, false
  FROM capplati r
  WHERE ParteTerti(p_parte) = 'F' AND r.ec IN (101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 121)
    AND (p_fel IS DISTINCT FROM 'P' OR r.ec > 105) AND (p_tert IS NULL OR r.tert = p_tert)),
y AS (
  -- a rate of 0 or less (or none) of a currency document gives no currency amounts, never lei as currency
  SELECT x.*, CASE WHEN x.valuta = 'ROL' THEN 1 WHEN x.curs > 0 THEN x.curs END AS r,
         x.clasa = 'F' AND x.vallei < 0 AS st, CASE WHEN x.clasa = 'F' AND x.vallei < 0 THEN -1 ELSE 1 END AS z
  FROM x)
SELECT y.tert, y.ec, y.document, y.documenttert, CASE WHEN y.st THEN 'I' ELSE y.clasa END, y.data, y.datascadenta,
       y.valuta, coalesce(y.r, y.curs, 0),
       y.z * y.vallei, y.z * CASE WHEN y.r = 1 THEN y.vallei ELSE round(y.vallei / y.r, 2) END, y.z * y.tva,
       y.sd * y.vallei, y.sc * y.vallei,
       y.sd * y.vallei / y.r, y.sc * y.vallei / y.r, y.agent, y.st, y.casa
FROM y
$$;

-- The currency documents of one side (one partner's only with p_tert) whose rate is 0 or less, or none: they
-- have no amount in their currency (valval NULL). The partner reports list them as error lines. Only the
-- documents that carry a currency are read: the sales and purchases are in lei, of amounts never NULL.
CREATE OR REPLACE FUNCTION DocumenteCursZero(p_parte text, p_tert text DEFAULT NULL)
RETURNS TABLE (tert text, ec int, document text, documenttert text, data timestamp, valuta text, agent int)
LANGUAGE sql STABLE AS $$
SELECT t.tert, t.ec, t.document, t.documenttert, t.data, t.valuta, t.agent
FROM DocumenteTertiDirect(p_parte, p_tert, 'V') t
WHERE t.valval IS NULL
$$;

CREATE OR REPLACE FUNCTION DocumenteTerti(p_parte text, p_tert text DEFAULT NULL)
RETURNS TABLE (tert text, ec int, document text, documenttert text, clasa text, data timestamp,
               datascadenta timestamp, valuta text, curs numeric, vallei numeric, valval numeric, tva numeric,
               debit numeric, credit numeric, debitval numeric, creditval numeric, agent int, storno boolean,
               casa boolean)
-- The planner is told of many rows (it assumes 1,000 of a function): with fewer it joins the documents
-- to the settlements row by row, 30 times slower on a year of documents.
LANGUAGE sql STABLE ROWS 20000 SET search_path FROM CURRENT AS $$
SELECT * FROM DocumenteTertiDirect(p_parte, p_tert)
$$;

-- The documents the settlements and the open items are made of (the first step of DecontariSiSolduriTerti, and
-- what the kept open items keep of each document): those of DocumenteTertiDirect, with their amount in their
-- currency and, with p_solduri, dc: a balance correction that books a receipt's or payment's rate difference;
-- debit, credit and casa as DocumenteTertiDirect gives them, for the readers in lei of the kept rows
-- (DocumenteTertiLei). A sale collected at the till and its collection (casa) settle each other at once: neither
-- is an open item, and the open items leave them out. A document of rate 0 stops the reader (CursZero), unless the
-- statement lists such documents as lines (catastif.curs_zero 'linie': the partners that have one dated up to
-- p_data are left out) or refreshes the kept rows ('fara': the document alone is left out). Its names are read on
-- the caller's search_path, as those of DocumenteTertiDirect.
-- DocumenteDecontariTerti before it gave the sales collected at the till (its row changed).
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'documentedecontariterti' AND pronamespace = current_schema()::regnamespace
             AND NOT 'casa' = ANY (coalesce(proargnames, '{}'))) THEN
    DROP FUNCTION DocumenteDecontariTerti(text, text, timestamp, boolean);
  END IF;
END
$$;
CREATE OR REPLACE FUNCTION DocumenteDecontariTerti(p_parte text, p_tert text, p_data timestamp, p_solduri boolean)
RETURNS TABLE (tert text, ec int, document text, documenttert text, clasa text, data timestamp,
               datascadenta timestamp, valuta text, curs numeric, vallei numeric, storno boolean, valval numeric,
               tva numeric, agent int, dc boolean, debit numeric, credit numeric, casa boolean)
LANGUAGE sql STABLE AS $$
SELECT t.tert, t.ec, t.document, t.documenttert, t.clasa, t.data, t.datascadenta, t.valuta, t.curs, t.vallei,
       t.storno, coalesce(t.valval, CursZero(t.document)) AS valval, t.tva, t.agent,
       -- a balance correction that names (RelatedF) a receipt or payment of the partner books that
       -- document's rate difference: it is that difference, never an open document
       p_solduri AND t.ec BETWEEN 200 AND 203 AND EXISTS (
         SELECT 1 FROM relatedf r
         WHERE r.doct = t.document
           AND (EXISTS (SELECT 1 FROM capincasari i WHERE i.document = r.docp AND i.tert = t.tert AND i.ec BETWEEN 111 AND 115)
                OR EXISTS (SELECT 1 FROM capplati i WHERE i.document = r.docp AND i.tert = t.tert AND i.ec BETWEEN 101 AND 105)))
         AS dc,
       t.debit, t.credit, t.casa
FROM DocumenteTertiDirect(p_parte, p_tert) t
-- a report that lists zero-rate documents as error lines leaves out the partners that have one dated up to
-- p_data (CursZero); one dated after it counts for nothing at p_data and is left out alone
WHERE (coalesce(current_setting('catastif.curs_zero', true), '') NOT IN ('linie', 'fara')
   OR (t.valval IS NOT NULL
       AND (current_setting('catastif.curs_zero', true) = 'fara'
            OR t.tert NOT IN (SELECT z.tert FROM DocumenteCursZero(p_parte, p_tert) z
                              WHERE p_data IS NULL OR z.data < p_data::date + 1))))
$$;

-- The settlements in force at p_data (NULL: all): one row per allocation row of a settling document or a
-- forecast to a settled document, both dated on or before p_data. The allocation names the settled
-- document by its number, its kind (EcF, when given) and the partner; Suma is in the settled document's
-- currency. Allocated beyond what the document holds, a settlement takes only what is left (in the order
-- of the settling documents' dates and numbers): the excess stays with the settling document, unallocated.
-- A storno with no allocation rows of its own settles the document it cancels: the one it names
-- (RelatedF, in its currency); else a document of its own kind (the kind it returns: an invoice for an
-- invoice's storno, an advance invoice for an advance's) and of its amount, nothing of it allocated yet
-- (the stornos and such documents paired in the order of their dates); or else the oldest documents of
-- the partner in its currency not yet allocated in full (the stornos in the order of their dates take the
-- documents in the order of theirs). A client's return with no allocation rows settles the invoice it names
-- (RelatedF), else (in lei) the oldest documents of the client in lei not yet allocated in full, in the
-- order of the stornos' and returns' dates.
-- Settlements of the document p_exclus are left out (an allocation list shows the balances without the
-- split of the document being changed). leif: the settled amount in lei at the settled document's rate, the
-- settlement that clears the document taking what its lei have left (so that its settlements add up to its lei);
-- leip: the lei the settling document brought for it: at its own rate when both are in one currency;
-- across currencies (a lei receipt for a EUR invoice) the settling document's lei left after its
-- allocations in its own currency and its row "NEREPARTIZAT", shared among its other-currency allocations
-- by their lei at the settled documents' rates; difcurs = leif - leip, the rate difference (665/765).
-- sumap: the settlement in the settling document's currency. p_tert: one partner's only.
--
-- DecontariSiSolduriTerti computes the settlements and, from them, the open items (SolduriTerti below) in one
-- statement over one read of the documents. A settlement comes as a row with sold false (its columns from
-- tert to previziune, as DecontariTerti), an open item with sold true (tert, difcurs and the columns from ec
-- on, as SolduriTerti); p_decontari and p_solduri say which are wanted, p_deschise (open items) only those with
-- a rest. The documents are read by the statement itself (DocumenteTertiDirect), not copied from a function.
-- (The open items were made before from settlements handed over as an array.)
-- Without p_exclus it reads the kept rows of the last commit (DocumenteTertiPastrate, DecontariTertiPastrate, kept
-- by the saves: partnerpositions.sql) instead of working the settlements out again, when PozitiiPastrate allows:
-- the same rows, the settlements in force and the documents dated up to p_data taken from them.
DROP FUNCTION IF EXISTS SolduriTertiDin(text, timestamp, text, decontare_terti[]);
DROP TYPE IF EXISTS decontare_terti;
CREATE OR REPLACE FUNCTION DecontariSiSolduriTerti(p_parte text, p_data timestamp, p_exclus text, p_tert text,
                                                   p_decontari boolean, p_solduri boolean, p_deschise boolean)
RETURNS TABLE (sold boolean, tert text, plata text, ecp int, documenttertp text, datap timestamp, valutap text,
               cursp numeric, platit text, ecf int, dataf timestamp, valutaf text, cursf numeric, valinif numeric,
               suma numeric, sumaefectiva numeric, sumap numeric, leif numeric, leip numeric, difcurs numeric,
               previziune boolean, ec int, document text, documenttert text, clasa text, data timestamp,
               datascadenta timestamp, valuta text, curs numeric, tva numeric, valini numeric, valinilei numeric,
               achitat numeric, achitatlei numeric, rest numeric, restlei numeric, previziuni numeric,
               ultimadecontare timestamp, agent int)
-- The planner's guesses of the rows of these steps are far too low (a few rows for 100,000 settlements): left
-- to them, it joins the open items to the settlements row by row, for hours on a year of documents (and hashes
-- them, whatever its caller plans by: DiferenteCursTerti). The sums per document of a year's settlements (about
-- 130 MB for 130,000 documents) are kept in memory, not spilled.
LANGUAGE plpgsql STABLE ROWS 20000 SET search_path FROM CURRENT SET plan_cache_mode = force_custom_plan
SET enable_nestloop = off SET enable_hashjoin = on SET work_mem = '128MB' AS $$
#variable_conflict use_column
DECLARE
  -- read from the kept rows, or worked out again from the documents (PozitiiPastrate)
  v_pastrat boolean := p_exclus IS NULL AND PozitiiPastrate(p_parte, p_tert);
BEGIN
RETURN QUERY
WITH d AS MATERIALIZED (
  SELECT x.tert, x.ec, x.document, x.documenttert, x.clasa, x.data, x.datascadenta, x.valuta, x.curs, x.vallei, x.storno,
         x.valval, x.tva, x.agent, x.dc
  FROM DocumenteDecontariTerti(p_parte, p_tert, p_data, p_solduri) x WHERE NOT v_pastrat AND NOT x.casa),
a0 AS (
  SELECT x.nrdocumentincasare::text AS plata, x.magazin::text AS tert, x.nrdocumentincasat::text AS platit, x.ecf,
         x.suma
  FROM incasaridefalcate x WHERE ParteTerti(p_parte) = 'C' AND (p_tert IS NULL OR x.magazin = p_tert)
  UNION ALL
  SELECT x.nrdocumentplata::text, x.furnizor::text, x.nrdocumentplatit::text, x.ecf, x.suma
  FROM platidefalcate x WHERE ParteTerti(p_parte) = 'F' AND (p_tert IS NULL OR x.furnizor = p_tert)),
-- the stornos and the client's returns without allocation rows of their own (a return names (RelatedF) the
-- document it corrects, a storno invoice typed against its invoice, or, in lei, nothing: a return in a currency
-- that names nothing waits for its allocation rows, whose rate difference the sales notes book at the settlement)
sn AS (
  SELECT d.* FROM d
  WHERE (d.storno OR (d.clasa = 'I' AND d.ec IN (6, 8, 10, 12, 73, 76, 78) AND d.valval > 0
                      AND (d.valuta = 'ROL' OR EXISTS (SELECT 1 FROM relatedf r WHERE r.doct = d.document))))
    AND NOT EXISTS (SELECT 1 FROM a0 WHERE a0.tert = d.tert AND a0.plata = d.document)),
-- those naming the document they cancel
sl AS (
  SELECT DISTINCT ON (sn.tert, sn.document) sn.document AS plata, sn.tert, f.document AS platit, f.ec AS ecf,
         sn.valval AS suma
  FROM sn JOIN relatedf r ON r.doct = sn.document
  JOIN d f ON f.tert = sn.tert AND f.document = r.docp AND f.clasa = 'F' AND f.valuta = sn.valuta
  ORDER BY sn.tert, sn.document, r.idrelatie),
-- those naming none (or a document of the partner's they cannot settle), each with the kind it returns and,
-- a storno, its place among the stornos of its partner, currency, amount and kind
su AS (
  SELECT sn.tert, sn.document, sn.valuta, sn.valval, sn.data, k.ecf, sn.storno,
         row_number() OVER (PARTITION BY sn.storno, sn.tert, sn.valuta, sn.valval, k.ecf ORDER BY sn.data, sn.document) AS n
  FROM sn CROSS JOIN LATERAL (SELECT CASE sn.ec WHEN 6 THEN 5 WHEN 8 THEN 7 WHEN 10 THEN 9 WHEN 12 THEN 11
                                                 WHEN 73 THEN 72 WHEN 76 THEN 74 WHEN 78 THEN 77 ELSE sn.ec END AS ecf) k
  WHERE NOT EXISTS (SELECT 1 FROM sl WHERE sl.tert = sn.tert AND sl.plata = sn.document)),
-- the documents of those partners that nothing settles yet, in their order among those of their kind and amount
fu AS (
  SELECT f.tert, f.document, f.ec, f.valuta, f.valval,
         row_number() OVER (PARTITION BY f.tert, f.valuta, f.valval, f.ec ORDER BY f.data, f.document) AS n
  FROM d f
  WHERE f.clasa = 'F' AND EXISTS (SELECT 1 FROM su WHERE su.tert = f.tert)
    AND NOT EXISTS (SELECT 1 FROM a0 WHERE a0.tert = f.tert AND a0.platit = f.document AND a0.suma > 0)
    AND NOT EXISTS (SELECT 1 FROM sl WHERE sl.tert = f.tert AND sl.platit = f.document)),
-- a storno and a document of its kind and amount, paired
sm AS (
  SELECT su.document AS plata, su.tert, fu.document AS platit, fu.ec AS ecf, su.valval AS suma
  FROM su JOIN fu ON fu.tert = su.tert AND fu.valuta = su.valuta AND fu.valval = su.valval AND fu.ec = su.ecf
                 AND fu.n = su.n
  WHERE su.storno),
-- the others (the returns among them), in order, against what each document of the partner and currency has not
-- yet allocated: the oldest first
sq AS (
  SELECT su.tert, su.document, su.valuta, su.valval AS suma,
         sum(su.valval) OVER (PARTITION BY su.tert, su.valuta ORDER BY su.data, su.document) AS cum
  FROM su WHERE NOT EXISTS (SELECT 1 FROM sm WHERE sm.tert = su.tert AND sm.plata = su.document)),
-- what is allocated to each document of the partners with a storno to place (no other partner's is needed:
-- their allocations and settling documents are picked first, a few rows, then matched)
aq AS MATERIALIZED (
  SELECT a0.tert, a0.plata, a0.platit, a0.suma FROM a0 WHERE a0.suma > 0 AND a0.tert IN (SELECT sq.tert FROM sq)),
dq AS MATERIALIZED (
  SELECT d.tert, d.document FROM d WHERE d.clasa = 'I' AND EXISTS (SELECT 1 FROM aq WHERE aq.tert = d.tert)),
al AS (
  SELECT x.tert, x.platit, sum(x.suma) AS suma
  FROM (SELECT aq.tert, aq.platit, aq.suma FROM aq
        WHERE EXISTS (SELECT 1 FROM dq WHERE dq.tert = aq.tert AND dq.document = aq.plata)
        UNION ALL SELECT sl.tert, sl.platit, sl.suma FROM sl
        UNION ALL SELECT sm.tert, sm.platit, sm.suma FROM sm) x
  GROUP BY x.tert, x.platit),
fq AS (
  SELECT f.tert, f.document, f.ec, f.valuta, o.deschis,
         sum(o.deschis) OVER (PARTITION BY f.tert, f.valuta ORDER BY f.data, f.document, f.ec) AS cum
  FROM d f LEFT JOIN al ON al.tert = f.tert AND al.platit = f.document
  CROSS JOIN LATERAL (SELECT greatest(f.valval - coalesce(al.suma, 0), 0) AS deschis) o
  WHERE f.clasa = 'F' AND EXISTS (SELECT 1 FROM sq WHERE sq.tert = f.tert AND sq.valuta = f.valuta)),
sa AS (
  SELECT sq.document AS plata, sq.tert, fq.document AS platit, fq.ec AS ecf,
         least(sq.cum, fq.cum) - greatest(sq.cum - sq.suma, fq.cum - fq.deschis) AS suma
  FROM sq JOIN fq ON fq.tert = sq.tert AND fq.valuta = sq.valuta
  WHERE least(sq.cum, fq.cum) > greatest(sq.cum - sq.suma, fq.cum - fq.deschis)),
a AS (
  SELECT * FROM a0 UNION ALL SELECT * FROM sl UNION ALL SELECT * FROM sm UNION ALL SELECT * FROM sa),
-- the settling document of each allocation row: one per partner and number (a payment before a forecast)
-- (the documents' numbers sorted as written: the same rows as in the documents' own order, sooner)
p AS (
  SELECT DISTINCT ON (d.tert COLLATE "C", d.document COLLATE "C") d.*
  FROM d WHERE d.clasa IN ('I', 'P')
  ORDER BY d.tert COLLATE "C", d.document COLLATE "C", d.clasa, d.ec),
f AS (SELECT d.* FROM d WHERE d.clasa = 'F'),
s AS (
  SELECT DISTINCT ON (a.plata, a.tert, a.platit, a.ecf)
         a.*, p.ec AS ecp, p.documenttert AS documenttertp, p.data AS datap, p.valuta AS valutap, p.curs AS cursp,
         p.vallei AS leiplata, p.clasa = 'P' AS previziune,
         f.ec AS ecf2, f.data AS dataf, f.valuta AS valutaf, f.curs AS cursf, f.valval AS valinif, f.vallei AS valileif
  FROM a
  JOIN p ON p.tert = a.tert AND p.document = a.plata
  JOIN f ON f.tert = a.tert AND f.document = a.platit AND (a.ecf IS NULL OR f.ec = a.ecf)
  WHERE a.suma > 0 AND a.platit <> 'NEREPARTIZAT' AND (p_exclus IS NULL OR a.plata <> p_exclus)
  ORDER BY a.plata, a.tert, a.platit, a.ecf, f.ec),
-- per settling document, whatever the date: the lei left for its allocations in other currencies and their
-- weight (their lei at the settled documents' rates); made once (a few rows, joined to every settlement), over
-- the settlements of the settling documents that have one in another currency
k AS MATERIALIZED (
  SELECT s.tert, s.plata,
         max(s.leiplata) - coalesce(sum(s.suma) FILTER (WHERE s.valutap = s.valutaf), 0) * max(s.cursp)
           - coalesce(max(n.suma), 0) * max(s.cursp) AS rest,
         sum(s.suma * s.cursf) FILTER (WHERE s.valutap <> s.valutaf) AS w
  FROM s
  LEFT JOIN (SELECT a0.tert, a0.plata, sum(a0.suma) AS suma FROM a0 WHERE a0.platit = 'NEREPARTIZAT' AND a0.suma > 0
             GROUP BY a0.tert, a0.plata) n ON n.tert = s.tert AND n.plata = s.plata
  WHERE NOT s.previziune
    AND EXISTS (SELECT 1 FROM s x
                WHERE NOT x.previziune AND x.valutap <> x.valutaf AND x.tert = s.tert AND x.plata = s.plata)
  GROUP BY s.tert, s.plata
  HAVING bool_or(s.valutap <> s.valutaf)),
-- (each settlement takes what the earlier ones left, so those dated after p_data, the last ones of their
-- document, or those of a document dated after it, change nothing of the others: they are left out at the end)
c AS (
  SELECT s.*, sum(s.suma) OVER (PARTITION BY s.tert, s.platit, s.ecf2, s.previziune
                                ORDER BY s.datap, s.plata ROWS UNBOUNDED PRECEDING) AS cum
  FROM s),
e AS (
  SELECT c.*,
         CASE WHEN c.previziune THEN c.suma
              ELSE greatest(least(c.cum, c.valinif) - least(c.cum - c.suma, c.valinif), 0) END AS ef,
         -- the settlement that clears the document takes what its lei have left: its share at its rate and the
         -- bani its lei differ from its amount at its rate (an export priced in lei, its EUR rounded to the cent)
         CASE WHEN NOT c.previziune AND c.cum >= c.valinif AND c.cum - c.suma < c.valinif
              THEN c.valileif - c.valinif * c.cursf ELSE 0 END AS restlei
  FROM c),
g AS (
  SELECT e.*,
         CASE WHEN e.valutap = e.valutaf THEN e.ef * e.cursp
              WHEN NOT e.previziune AND k.w > 0 AND k.rest > 0 THEN round(k.rest * e.ef * e.cursf / k.w, 4)
              ELSE e.ef * e.cursf END AS lp
  FROM e LEFT JOIN k ON k.tert = e.tert AND k.plata = e.plata),
-- the partners of the kept rows left out at p_data: those with a document of rate 0 dated up to it, when the
-- statement lists such documents as lines (else none is in the kept rows read: PozitiiPastrate)
zk AS (
  SELECT k.tert FROM DocumenteTertiPastrate k
  WHERE v_pastrat AND k.parte = ParteTerti(p_parte) AND k.clasa = 'Z' AND (p_tert IS NULL OR k.tert = p_tert)
    AND (p_data IS NULL OR k.data < p_data::date + 1)),
-- the settlements, as DecontariTerti returns them: worked out, or kept
r AS (
  SELECT g.tert, g.plata, g.ecp, g.documenttertp, g.datap, g.valutap, g.cursp, g.platit, g.ecf2 AS ecf, g.dataf,
         g.valutaf, g.cursf, g.valinif, g.suma, g.ef AS sumaefectiva,
         CASE WHEN g.valutap = g.valutaf THEN g.ef ELSE round(g.lp / g.cursp, 4) END AS sumap,
         g.ef * g.cursf + g.restlei AS leif, g.lp AS leip, g.ef * g.cursf + g.restlei - g.lp AS difcurs, g.previziune
  FROM g
  WHERE p_data IS NULL OR (g.datap < p_data::date + 1 AND g.dataf < p_data::date + 1)
  UNION ALL
  SELECT k.tert, k.plata, k.ecp, k.documenttertp, k.datap, k.valutap, k.cursp, k.platit, k.ecf, k.dataf, k.valutaf,
         k.cursf, k.valinif, k.suma, k.sumaefectiva, k.sumap, k.leif, k.leip, k.difcurs, k.previziune
  FROM DecontariTertiPastrate k
  WHERE v_pastrat AND k.parte = ParteTerti(p_parte) AND (p_tert IS NULL OR k.tert = p_tert)
    AND (p_data IS NULL OR (k.datap < p_data::date + 1 AND k.dataf < p_data::date + 1))
    AND k.tert NOT IN (SELECT zk.tert FROM zk)),
-- the open items: the documents dated up to p_data and what their settlements add up to (a settlement meets
-- its documents by the numbers and partner as it gives them, bytewise)
od AS (
  SELECT d.* FROM d WHERE p_solduri AND d.clasa <> 'P' AND (p_data IS NULL OR d.data < p_data::date + 1)
  UNION ALL
  SELECT k.tert, k.ec, k.document, k.documenttert, k.clasa, k.data, k.datascadenta, k.valuta, k.curs, k.vallei,
         k.storno, k.valval, k.tva, k.agent, k.dc
  FROM DocumenteTertiPastrate k
  WHERE v_pastrat AND p_solduri AND k.parte = ParteTerti(p_parte) AND k.clasa <> 'Z' AND NOT k.casa
    AND (p_tert IS NULL OR k.tert = p_tert)
    AND (p_data IS NULL OR k.data < p_data::date + 1) AND k.tert NOT IN (SELECT zk.tert FROM zk)),
sf AS (
  SELECT r.tert COLLATE "C" AS tert, r.platit COLLATE "C" AS platit, r.ecf,
         coalesce(sum(r.sumaefectiva) FILTER (WHERE NOT r.previziune), 0) AS achitat,
         coalesce(sum(r.leif) FILTER (WHERE NOT r.previziune), 0) AS leif,
         coalesce(sum(r.leip) FILTER (WHERE NOT r.previziune), 0) AS leip,
         coalesce(sum(r.sumaefectiva) FILTER (WHERE r.previziune), 0) AS previziuni,
         max(r.datap) FILTER (WHERE NOT r.previziune) AS ultima
  FROM r WHERE p_solduri GROUP BY 1, 2, 3),
sp AS (
  SELECT r.tert COLLATE "C" AS tert, r.plata COLLATE "C" AS plata, r.ecp, round(sum(r.sumap), 4) AS achitat,
         sum(r.leip) AS leip, max(r.dataf) AS ultima
  FROM r WHERE p_solduri AND NOT r.previziune GROUP BY 1, 2, 3),
o AS (
  SELECT od.*, 1 AS semn, coalesce(sf.achitat, 0) AS achitat, coalesce(sf.leif, 0) AS leiachitat,
         coalesce(sf.leif - sf.leip, 0) AS dif, coalesce(sf.previziuni, 0) AS previziuni, sf.ultima
  FROM od LEFT JOIN sf ON sf.tert = od.tert AND sf.platit = od.document AND sf.ecf = od.ec
  WHERE od.clasa = 'F'
  UNION ALL
  SELECT od.*, -1, coalesce(sp.achitat, 0), coalesce(sp.leip, 0), 0, 0, sp.ultima
  FROM od LEFT JOIN sp ON sp.tert = od.tert AND sp.plata = od.document AND sp.ecp = od.ec
  WHERE od.clasa = 'I')
SELECT false, r.tert, r.plata, r.ecp, r.documenttertp, r.datap, r.valutap, r.cursp, r.platit, r.ecf, r.dataf, r.valutaf,
       r.cursf, r.valinif, r.suma, r.sumaefectiva, r.sumap, r.leif, r.leip, r.difcurs, r.previziune,
       NULL::int, NULL::text, NULL::text, NULL::text, NULL::timestamp, NULL::timestamp, NULL::text, NULL::numeric,
       NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric,
       NULL::numeric, NULL::timestamp, NULL::int
FROM r WHERE p_decontari
UNION ALL
SELECT true, o.tert, NULL::text, NULL::int, NULL::text, NULL::timestamp, NULL::text, NULL::numeric, NULL::text, NULL::int,
       NULL::timestamp, NULL::text, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric,
       NULL::numeric, NULL::numeric,
       CASE WHEN o.dc THEN o.semn * o.vallei
            ELSE round(o.dif, 4) END,
       NULL::boolean,
       o.ec, o.document, o.documenttert, o.clasa, o.data, o.datascadenta, o.valuta, o.curs, o.tva,
       o.semn * o.valval, o.semn * o.vallei,
       CASE WHEN o.dc THEN o.semn * o.valval ELSE o.semn * o.achitat END,
       CASE WHEN o.dc THEN o.semn * o.vallei ELSE o.semn * round(o.leiachitat, 4) END,
       CASE WHEN o.dc THEN 0 ELSE o.semn * (o.valval - o.achitat) END,
       CASE WHEN o.dc OR o.valval = o.achitat THEN 0 ELSE o.semn * round(o.vallei - o.leiachitat, 4) END,
       o.previziuni, CASE WHEN o.dc THEN coalesce(o.ultima, o.data) ELSE o.ultima END, o.agent
FROM o
WHERE NOT p_deschise OR NOT o.dc AND o.valval <> o.achitat;
END
$$;

CREATE OR REPLACE FUNCTION DecontariTerti(p_parte text, p_data timestamp, p_exclus text DEFAULT NULL,
                                          p_tert text DEFAULT NULL)
RETURNS TABLE (tert text, plata text, ecp int, documenttertp text, datap timestamp, valutap text, cursp numeric,
               platit text, ecf int, dataf timestamp, valutaf text, cursf numeric, valinif numeric,
               suma numeric, sumaefectiva numeric, sumap numeric, leif numeric, leip numeric, difcurs numeric,
               previziune boolean)
LANGUAGE sql STABLE ROWS 20000 SET search_path FROM CURRENT AS $$
SELECT x.tert, x.plata, x.ecp, x.documenttertp, x.datap, x.valutap, x.cursp, x.platit, x.ecf, x.dataf, x.valutaf,
       x.cursf, x.valinif, x.suma, x.sumaefectiva, x.sumap, x.leif, x.leip, x.difcurs, x.previziune
FROM DecontariSiSolduriTerti(p_parte, p_data, p_exclus, p_tert, true, false, false) x
$$;

-- The open items at p_data (NULL: every document and settlement): one row per settled document ('F') and
-- per settling document ('I') dated on or before p_data, with its initial, settled and open amounts in its
-- currency and in lei at its own rate. Settling documents carry their unallocated rest as a negative
-- open amount (a credit of the partner: an advance, a return or a correction not yet set against an
-- invoice). difcurs: the rate differences of the document's settlements (its lei they take less the lei the
-- settling documents brought), which the settlements book (665 / 765) as they are made: for every partner the
-- sum of restlei is the balance of its account in lei (debit less credit for clients, credit less debit for
-- suppliers), and the card's once the differences are booked. previziuni: the forecasts allocated to the document, in
-- its currency; ultimadecontare: the date of its last settlement. p_tert: one partner's only; p_exclus as for DecontariTerti.
CREATE OR REPLACE FUNCTION SolduriTerti(p_parte text, p_data timestamp, p_exclus text DEFAULT NULL,
                                        p_tert text DEFAULT NULL)
RETURNS TABLE (tert text, ec int, document text, documenttert text, clasa text, data timestamp,
               datascadenta timestamp, valuta text, curs numeric, tva numeric, valini numeric, valinilei numeric,
               achitat numeric, achitatlei numeric, rest numeric, restlei numeric, difcurs numeric,
               previziuni numeric, ultimadecontare timestamp, agent int)
LANGUAGE sql STABLE ROWS 20000 SET search_path FROM CURRENT AS $$
SELECT x.tert, x.ec, x.document, x.documenttert, x.clasa, x.data, x.datascadenta, x.valuta, x.curs, x.tva, x.valini,
       x.valinilei, x.achitat, x.achitatlei, x.rest, x.restlei, x.difcurs, x.previziuni, x.ultimadecontare, x.agent
FROM DecontariSiSolduriTerti(p_parte, p_data, p_exclus, p_tert, false, true, false) x
$$;

-- The partners of one side that pass the report windows' filters, with the texts the windows pass:
-- type, category and account are LIKE patterns, partner and agent a code or "%" (every one). The agent
-- is the partner's own (Magazine.Agent, Furnizori.Agent); a partner whose agent is not among the agents
-- still passes "%".
CREATE OR REPLACE FUNCTION TertiFiltrati(p_parte text, p_tip text, p_cat text, p_cod text, p_agent text,
                                         p_cont text)
RETURNS TABLE (tert text, denumire text, tip text, categorie text, cont text, agent int, termen int)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT m.magazin::text, m."denumire magazin"::text, m."tip client"::text, m."categorie client"::text, k.cont::text,
       m.agent, m."termen de plata"
FROM magazine m LEFT JOIN "categorie client" k ON k."categorie client" = m."categorie client"
WHERE ParteTerti(p_parte) = 'C'
  AND compat.like(coalesce(m."tip client"::text, ''), coalesce(p_tip, '%'))
  AND compat.like(coalesce(m."categorie client"::text, ''), coalesce(p_cat, '%'))
  AND compat.like(coalesce(k.cont::text, ''), coalesce(p_cont, '%'))
  AND (coalesce(p_cod, '%') = '%' OR m.magazin::text = p_cod)
  AND (coalesce(p_agent, '%') = '%' OR m.agent::text = trim(p_agent))
UNION ALL
SELECT f.furnizor::text, f."denumire furnizor"::text, f."tip furnizor"::text, f."categorie furnizor"::text,
       k.cont::text, f.agent, f."termen de plata"
FROM furnizori f LEFT JOIN "categorie furnizor" k ON k."categorie furnizor" = f."categorie furnizor"
WHERE ParteTerti(p_parte) = 'F'
  AND compat.like(coalesce(f."tip furnizor"::text, ''), coalesce(p_tip, '%'))
  AND compat.like(coalesce(f."categorie furnizor"::text, ''), coalesce(p_cat, '%'))
  AND compat.like(coalesce(k.cont::text, ''), coalesce(p_cont, '%'))
  AND (coalesce(p_cod, '%') = '%' OR f.furnizor::text = p_cod)
  AND (coalesce(p_agent, '%') = '%' OR f.agent::text = trim(p_agent))
$$;

-- The account a supplier's document of kind p_ec is owed on when it buys a fixed asset (a line of a product type
-- of Fel 7): its kind's rule Imobilizari (ConturiDocumente: 404 "Furnizori de imobilizari"), whatever the
-- supplier's category; null for a document that buys none, or a kind without the rule (its partner's category
-- account holds it). The whole document is owed there, the other lines it bills with the asset too: one debt, one
-- due date, settled as one (docs/rules/stock.md, "The account rules of the notes").
CREATE OR REPLACE FUNCTION ContDocumentImobilizari(p_ec int, p_document text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT nullif(btrim(r.cont), '') FROM conturidocumente r
WHERE r.ec = p_ec AND r.rol = 'Imobilizari'
  AND EXISTS (SELECT 1 FROM "linii docint" l JOIN coduriprodus p ON p."cod produs" = l."cod produs"
              JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
              WHERE p_ec NOT IN (63, 87, 88) AND l.document = p_document AND t.fel = 7
              UNION ALL
              SELECT 1 FROM "linii docinte" l JOIN coduriprodus p ON p."cod produs" = l."cod produs"
              JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
              WHERE p_ec IN (63, 87, 88) AND l.document = p_document AND t.fel = 7)
$$;

-- The account a partner's document is owed on: a supplier's document that buys a fixed asset on its kind's rule
-- Imobilizari (ContDocumentImobilizari), every other on its partner's category account p_categorie ('' when none,
-- as the report windows' filters take it). What the partner reports filter by account (p_cont) reads.
CREATE OR REPLACE FUNCTION ContDocumentTert(p_parte text, p_ec int, p_document text, p_categorie text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT coalesce(CASE WHEN ParteTerti(p_parte) = 'F' THEN ContDocumentImobilizari(p_ec, p_document) END,
                btrim(p_categorie), '')
$$;

-- The suppliers with a document that buys a fixed asset (a line of a product type of Fel 7), found from the asset
-- products' lines: the only ones DecontariAltCont gives anything for, so that a run over many suppliers asks it of
-- these alone.
CREATE OR REPLACE FUNCTION FurnizoriImobilizari() RETURNS TABLE (furnizor text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT h.furnizor::text FROM tipuriproduse t JOIN coduriprodus c ON c."tip produs" = t."tip produs"
JOIN "linii docint" l ON l."cod produs" = c."cod produs" JOIN capdocint h ON h.document = l.document
WHERE t.fel = 7
UNION
SELECT h.furnizor::text FROM tipuriproduse t JOIN coduriprodus c ON c."tip produs" = t."tip produs"
JOIN "linii docinte" l ON l."cod produs" = c."cod produs" JOIN capdocinte h ON h.document = l.document
WHERE t.fel = 7
$$;

-- What supplier p_tert's settling documents (payments, corrections, returns) settle of its documents owed on
-- another account than theirs (ContDocumentImobilizari: a fixed asset bought from a supplier of a category on
-- 401), settlement by settlement: the settling document, the settled one and its account, the lei the settlement
-- brought (leip) and its rate difference (difcurs), and whether the settling document is dated before the settled
-- one (inainte: its note could not know the account; the settled document's note moves it). The notes book these
-- on the settled document's account, so the accounts hold what the open items leave there. Nothing (and nothing
-- read) for a supplier that buys no fixed asset of such a kind.
CREATE OR REPLACE FUNCTION DecontariAltCont(p_tert text)
RETURNS TABLE (plata text, ecp int, platit text, ecf int, cont text, contplata text, lei numeric, difcurs numeric,
               inainte boolean)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT d.plata, d.ecp, d.platit, d.ecf, a.cont, p.cont, d.leip, d.difcurs, d.datap::date < d.dataf::date
FROM DecontariTerti('F', NULL, NULL, p_tert) d
LEFT JOIN furnizori f ON f.furnizor = p_tert
LEFT JOIN "categorie furnizor" k ON k."categorie furnizor" = f."categorie furnizor"
CROSS JOIN LATERAL (SELECT ContDocumentImobilizari(d.ecf, d.platit) AS cont) a
CROSS JOIN LATERAL (SELECT ContDocumentTert('F', d.ecp, d.plata, k.cont) AS cont) p
WHERE NOT d.previziune AND d.sumaefectiva > 0 AND a.cont IS NOT NULL AND a.cont <> p.cont
  AND EXISTS (SELECT 1 FROM capdocint h JOIN "linii docint" l ON l.document = h.document
              JOIN coduriprodus c ON c."cod produs" = l."cod produs" JOIN tipuriproduse t ON t."tip produs" = c."tip produs"
              WHERE h.furnizor = p_tert AND t.fel = 7
              UNION ALL
              SELECT 1 FROM capdocinte h JOIN "linii docinte" l ON l.document = h.document
              JOIN coduriprodus c ON c."cod produs" = l."cod produs" JOIN tipuriproduse t ON t."tip produs" = c."tip produs"
              WHERE h.furnizor = p_tert AND t.fel = 7)
$$;

-- A row of a partner's documents in lei as DocumenteTertiDirect gives it (the type of the functions below).
DO $$
BEGIN
  IF to_regtype('documentterti') IS NULL THEN
    CREATE TYPE documentterti AS (tert text, ec int, document text, documenttert text, clasa text, data timestamp,
      datascadenta timestamp, valuta text, curs numeric, vallei numeric, valval numeric, tva numeric, debit numeric,
      credit numeric, debitval numeric, creditval numeric, agent int, storno boolean, casa boolean);
  END IF;
END $$;

-- The rate differences the settlements book against the partner (LiniiDiferenteCurs, transfernotes.sql: 665 / 765),
-- as lines of the partner's documents in lei (the shape of DocumenteTertiDirect): one per settling document and day
-- of settlement (the later of its two documents' days, the day its note books it), "Diferente de curs " and the
-- settling document, a debit (client 200, supplier 202) or a credit (client 201, supplier 203) of the partner by
-- the difference. None where a balance correction names the settling document (RelatedF): that correction is the
-- difference, a document itself. The open items hold the difference already (difcurs); the reports in lei that
-- list documents (the card in lei, the balances at a date, the statistics) read these lines with them, so that
-- they agree with the partner's account. p_tert: one partner's only.
CREATE OR REPLACE FUNCTION DiferenteCursTerti(p_parte text, p_tert text DEFAULT NULL)
RETURNS SETOF documentterti
-- a document of rate 0 is left out alone (its partner's reports list it as an error line, or stop on it, by the
-- documents themselves), never stopping a save's statistics at its commit; the settling documents a correction
-- names are found by the links' and the corrections' indexes (hashing every link's number in compat.ro_ci took
-- longer than all the rest at scale 230)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET catastif.curs_zero = 'fara' SET enable_hashjoin = off
SET plan_cache_mode = force_custom_plan AS $$
DECLARE
  -- The kept settlements are made as this reads them (RefaPozitiiTerti, a document of rate 0 left out alone):
  -- read them, unless this transaction saved documents of the side that its commit has not kept yet. A settlement
  -- without a difference adds none to its day's sum.
  pastrate boolean := PozitiiPastrateLaZi(p_parte);
BEGIN
RETURN QUERY
SELECT s.tert, CASE WHEN c.debit THEN s.ecd ELSE s.ecc END, s.plata, 'Diferente de curs ' || s.plata,
       CASE WHEN c.debit = (ParteTerti(p_parte) = 'C') THEN 'F' ELSE 'I' END,
       s.zi, s.zi, 'ROL', 1::numeric, abs(s.dif), abs(s.dif), 0::numeric,
       CASE WHEN c.debit THEN abs(s.dif) ELSE 0 END, CASE WHEN c.debit THEN 0 ELSE abs(s.dif) END,
       CASE WHEN c.debit THEN abs(s.dif) ELSE 0 END, CASE WHEN c.debit THEN 0 ELSE abs(s.dif) END,
       NULL::int, false, false
FROM (SELECT d.tert, d.plata, greatest(d.datap, d.dataf)::date::timestamp AS zi, round(sum(d.difcurs), 2) AS dif,
             CASE WHEN ParteTerti(p_parte) = 'C' THEN 200 ELSE 202 END AS ecd,
             CASE WHEN ParteTerti(p_parte) = 'C' THEN 201 ELSE 203 END AS ecc
      FROM (SELECT k.tert, k.plata, k.datap, k.dataf, k.difcurs, k.previziune FROM decontaritertipastrate k
            WHERE pastrate AND k.parte = ParteTerti(p_parte) AND (p_tert IS NULL OR k.tert = p_tert) AND k.difcurs <> 0
            UNION ALL
            SELECT k.tert, k.plata, k.datap, k.dataf, k.difcurs, k.previziune FROM DecontariTerti(p_parte, NULL, NULL, p_tert) k
            WHERE NOT pastrate AND k.difcurs <> 0) d
      WHERE NOT d.previziune
        AND NOT EXISTS (SELECT 1 FROM relatedf r JOIN liniicorectii c ON c.document = r.doct WHERE r.docp = d.plata)
      GROUP BY 1, 2, 3) s
-- the partner's balance falls by the difference (a client's gain, difcurs < 0, debits it: 4111 = 765; a supplier's
-- gain, difcurs > 0, debits it too: 401 = 765)
CROSS JOIN LATERAL (SELECT (s.dif < 0) = (ParteTerti(p_parte) = 'C') AS debit) c
WHERE s.dif <> 0;
END $$;

-- The partner's documents in lei, the forecasts left out (they move no balance), with the rate differences of its
-- settlements (DiferenteCursTerti): what the reports in lei read (the card in lei, the statistics), never the open
-- items, which hold the differences in difcurs. The documents are the kept ones (DocumenteTertiPastrate: the rows
-- of DocumenteTertiDirect, the sales collected at the till with their collections among them), unless this
-- transaction saved documents of the side that its commit has not kept yet (PozitiiPastrateLaZi), or a document of
-- rate 0 is among them (kept apart, without its amounts): then they are worked out again from the documents.
-- DocumenteTertiLei before it read the kept documents (a statement, not a function that chooses).
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'documentetertilei' AND pronamespace = current_schema()::regnamespace
             AND prolang = (SELECT oid FROM pg_language WHERE lanname = 'sql')) THEN
    DROP FUNCTION DocumenteTertiLei(text, text);
  END IF;
END
$$;
CREATE OR REPLACE FUNCTION DocumenteTertiLei(p_parte text, p_tert text DEFAULT NULL)
RETURNS SETOF documentterti
LANGUAGE plpgsql STABLE ROWS 20000 SET search_path FROM CURRENT SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  IF PozitiiPastrateLaZi(p_parte)
     AND NOT EXISTS (SELECT 1 FROM documentetertipastrate k
                     WHERE k.parte = ParteTerti(p_parte) AND k.clasa = 'Z' AND (p_tert IS NULL OR k.tert = p_tert)) THEN
    -- (the amounts in the document's currency are its lei over its rate, as DocumenteTertiDirect makes them)
    RETURN QUERY
    SELECT k.tert, k.ec, k.document, k.documenttert, k.clasa, k.data, k.datascadenta, k.valuta, k.curs, k.vallei, k.valval,
           k.tva, k.debit, k.credit, k.debit / k.curs, k.credit / k.curs, k.agent, k.storno, k.casa
    FROM documentetertipastrate k
    WHERE k.parte = ParteTerti(p_parte) AND (p_tert IS NULL OR k.tert = p_tert);
  ELSE
    RETURN QUERY SELECT * FROM DocumenteTertiDirect(p_parte, p_tert) t WHERE t.clasa <> 'P';
  END IF;
  RETURN QUERY SELECT * FROM DiferenteCursTerti(p_parte, p_tert);
END $$;

-- The rows of DocumenteTertiLei in the order of their partners' codes (compat.ro_ci, the collation of the codes): a
-- statement that joins them to the partners by code (the card in lei) merges the two in that order and sorts each
-- partner's documents alone, instead of hashing every document's partner code and sorting the year's documents by
-- it (a third of the card of all clients at scale 230). Written into the statement that reads it (no settings of its
-- own), as DocumenteTertiDirect, so that its planner sees the order.
CREATE OR REPLACE FUNCTION DocumenteTertiLeiOrdonate(p_parte text, p_tert text DEFAULT NULL)
RETURNS SETOF documentterti
LANGUAGE sql STABLE AS $$
SELECT * FROM DocumenteTertiLei(p_parte, p_tert) t ORDER BY t.tert COLLATE compat.ro_ci
$$;

