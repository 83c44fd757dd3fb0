-- The report and allocation functions over the open items (openitems.sql), with the arguments the windows
-- pass, all texts: partner type, category, partner code, agent code, partner account, the currency
-- (a LIKE pattern: the windows pass "%"), and the date as "yyyy-mm-dd". Each is a thin selection of
-- SolduriTerti and DecontariTerti; the rules are in docs/rules/cash.md, "Open items". The account is the one each
-- document is owed on (ContDocumentTert: a fixed asset's 404, else the partner's category account; a
-- settlement that of the document it settles).


-- The rows of the functions below, one type per kind of report (made once; a new column needs a new type).
DO $$
BEGIN
  IF to_regtype('rand_restante') IS NULL THEN
    CREATE TYPE rand_restante AS (valuta text, cod text, denumire text, data timestamp, datascadenta timestamp, document text,
  ec int, curs numeric, valoareinitiala numeric, achitat numeric, rest numeric, tva numeric, previziuni numeric, zile int);
  END IF;
  IF to_regtype('rand_detalii') IS NULL THEN
    CREATE TYPE rand_detalii AS (valuta text, cod text, denumire text, document text, ec int, datad timestamp,
  datascadenta timestamp, valoareinitiala numeric, documenti text, eci int, datai timestamp, suma numeric,
  difcurs numeric, rest numeric, curs numeric, cursi numeric);
  END IF;
  IF to_regtype('rand_decontari') IS NULL THEN
    CREATE TYPE rand_decontari AS (ecd int, cod text, denumire text, valuta text, document text, documenttert text,
  datad timestamp, factura text, ecf int, datai timestamp, suma numeric, difcurs numeric, curs numeric, cursf numeric,
  valoarefactura numeric);
  END IF;
  IF to_regtype('rand_expirare') IS NULL THEN
    CREATE TYPE rand_expirare AS (valuta text, client text, denclient text, document text, ec int, datadoc timestamp,
  dataplatii timestamp, valoareinitiala numeric, restplata numeric, curs numeric, restplatalei numeric);
  END IF;
  IF to_regtype('rand_dealocat') IS NULL THEN
    CREATE TYPE rand_dealocat AS ("data document" text, document text, ec int, valini numeric, achitat numeric,
  sold numeric, alocat numeric, curs numeric);
  END IF;
END
$$;

-- The open documents at a date, one row each, in the document's currency (p_lei false) or in lei at its
-- rate (p_lei true): invoices still unpaid and, as negative rests, the partner's credits not yet set
-- against an invoice (receipts or payments in advance, returns, stornos, credit corrections). The VAT within
-- a rest is the document's share of VAT with the sign of the rest. (The open rows of SolduriTerti, kept by the
-- function that makes them: a year's open items are not handed over before the few open ones are kept.)
CREATE OR REPLACE FUNCTION RestanteTerti(p_parte text, p_tip text, p_cat text, p_cod text, p_agent text,
                                         p_cont text, p_valuta text, p_data text, p_lei boolean)
RETURNS SETOF rand_restante
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT s.valuta, t.tert, t.denumire, s.data, s.datascadenta, s.documenttert, s.ec, s.curs,
       CASE WHEN p_lei THEN s.valinilei ELSE s.valini END,
       CASE WHEN p_lei THEN s.achitatlei ELSE s.achitat END,
       CASE WHEN p_lei THEN s.restlei ELSE s.rest END,
       CASE WHEN s.valinilei = 0 THEN 0
            ELSE round(abs(s.tva / s.valinilei) * CASE WHEN p_lei THEN s.restlei ELSE s.rest END, 2) END,
       CASE WHEN p_lei THEN s.previziuni * s.curs ELSE s.previziuni END,
       (p_data::date - s.datascadenta::date)
FROM TertiFiltrati(p_parte, p_tip, p_cat, p_cod, p_agent, '%') t
JOIN DecontariSiSolduriTerti(p_parte, p_data::timestamp, NULL, nullif(p_cod, '%'), false, true, true) s ON s.tert = t.tert
WHERE s.rest <> 0 AND compat.like(s.valuta, coalesce(p_valuta, '%'))
  AND (coalesce(p_cont, '%') = '%' OR compat.like(ContDocumentTert(p_parte, s.ec, s.document, t.cont), p_cont))
$$;

-- The overdue invoices report: clients or suppliers, in the document's currency (MD) or in lei (ROL).
CREATE OR REPLACE FUNCTION FacturiRestanteCMD(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                             p_valuta text, p_data text)
RETURNS SETOF rand_restante
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM RestanteTerti('C', p_tip, p_cat, p_cod, p_agent, p_cont, p_valuta, p_data, false)
$$;
CREATE OR REPLACE FUNCTION FacturiRestanteCROL(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                              p_valuta text, p_data text)
RETURNS SETOF rand_restante
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM RestanteTerti('C', p_tip, p_cat, p_cod, p_agent, p_cont, p_valuta, p_data, true)
$$;
CREATE OR REPLACE FUNCTION FacturiRestanteFMD(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                             p_valuta text, p_data text)
RETURNS SETOF rand_restante
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM RestanteTerti('F', p_tip, p_cat, p_cod, p_agent, p_cont, p_valuta, p_data, false)
$$;
CREATE OR REPLACE FUNCTION FacturiRestanteFROL(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                              p_valuta text, p_data text)
RETURNS SETOF rand_restante
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM RestanteTerti('F', p_tip, p_cat, p_cod, p_agent, p_cont, p_valuta, p_data, true)
$$;

-- Every document at a date with its settlements, one row per settlement (a document without any has one
-- row with no settlement): DataD is the document's date, DataI the settling document's. In lei (p_lei)
-- Suma is what the settlement brought in lei at its own rate and DifCurs the rate difference, so that
-- ValoareInitiala less the sums and differences of a document is its Rest. The partner's credits not yet
-- set against a document follow as negative rests. A correction that books a rate difference (nothing open,
-- no settlement: "Open items" in docs/rules/cash.md) is no document of the report.
CREATE OR REPLACE FUNCTION DetaliiTerti(p_parte text, p_tip text, p_cat text, p_cod text, p_agent text,
                                        p_cont text, p_valuta text, p_data text, p_lei boolean)
RETURNS SETOF rand_detalii
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
-- the open items and the settlements they are made of, computed once
WITH x AS MATERIALIZED (
  SELECT * FROM DecontariSiSolduriTerti(p_parte, p_data::timestamp, NULL, nullif(p_cod, '%'), true, true, false))
SELECT s.valuta, t.tert, t.denumire, s.documenttert, s.ec, s.data, s.datascadenta,
       CASE WHEN p_lei THEN s.valinilei ELSE s.valini END,
       d.documenttertp, d.ecp, d.datap,
       CASE WHEN d.plata IS NULL THEN 0 WHEN p_lei THEN d.leip ELSE d.sumaefectiva END,
       CASE WHEN p_lei AND d.plata IS NOT NULL THEN d.difcurs ELSE 0 END,
       CASE WHEN p_lei THEN s.restlei ELSE s.rest END, s.curs, d.cursp
FROM TertiFiltrati(p_parte, p_tip, p_cat, p_cod, p_agent, '%') t
JOIN x s ON s.sold AND s.tert = t.tert
LEFT JOIN x d
  ON NOT d.sold AND s.clasa = 'F' AND NOT d.previziune AND d.sumaefectiva > 0 AND d.tert = s.tert
     AND d.platit = s.document AND d.ecf = s.ec
WHERE (s.clasa = 'F' OR s.rest <> 0) AND compat.like(s.valuta, coalesce(p_valuta, '%'))
  AND NOT (s.ec BETWEEN 200 AND 203 AND s.rest = 0 AND s.valini <> 0 AND d.plata IS NULL)
  AND (coalesce(p_cont, '%') = '%' OR compat.like(ContDocumentTert(p_parte, s.ec, s.document, t.cont), p_cont))
$$;

-- The invoice balance report: clients (C) or suppliers (F), in the document's currency (V) or in lei (ROL).
CREATE OR REPLACE FUNCTION FacDetCV(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                   p_valuta text, p_data text)
RETURNS SETOF rand_detalii
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DetaliiTerti('C', p_tip, p_cat, p_cod, p_agent, p_cont, p_valuta, p_data, false)
$$;
CREATE OR REPLACE FUNCTION FacDetCROL(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                     p_valuta text, p_data text)
RETURNS SETOF rand_detalii
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DetaliiTerti('C', p_tip, p_cat, p_cod, p_agent, p_cont, p_valuta, p_data, true)
$$;
CREATE OR REPLACE FUNCTION FacDetFV(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                   p_valuta text, p_data text)
RETURNS SETOF rand_detalii
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DetaliiTerti('F', p_tip, p_cat, p_cod, p_agent, p_cont, p_valuta, p_data, false)
$$;
CREATE OR REPLACE FUNCTION FacDetFROL(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                     p_valuta text, p_data text)
RETURNS SETOF rand_detalii
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DetaliiTerti('F', p_tip, p_cat, p_cod, p_agent, p_cont, p_valuta, p_data, true)
$$;

-- The settlements at a date, one row per settling document (ecd its kind: receipts or payments, returns,
-- corrections, forecasts) and settled document (Factura, ecf, DataI); DataD is the settling document's
-- date, so DataD before DataI is a receipt or payment in advance. A settling document's rest not set
-- against any document follows as the row "NEREPARTIZAT". In lei (p_lei) Suma is at the settling
-- document's rate and DifCurs is the rate difference against the settled document's rate; in the
-- documents' currencies a settlement across currencies (a lei receipt for a EUR invoice) is in the
-- settling document's currency and amount (Valuta, Suma), its lei at its rate (Curs). The sixth
-- argument is a pattern of the settling document's number (the windows pass "%").
-- (The sixth argument was the currency before: functions made under the old name are made again.)
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'decontariraport' AND pronamespace = current_schema()::regnamespace
             AND 'p_valuta' = ANY (proargnames)) THEN
    DROP FUNCTION IF EXISTS IncDetCV(text, text, text, text, text, text, text);
    DROP FUNCTION IF EXISTS IncDetCROL(text, text, text, text, text, text, text);
    DROP FUNCTION IF EXISTS IncDetFV(text, text, text, text, text, text, text);
    DROP FUNCTION IF EXISTS IncDetFROL(text, text, text, text, text, text, text);
    DROP FUNCTION DecontariRaport(text, text, text, text, text, text, text, text, boolean);
  END IF;
END
$$;
CREATE OR REPLACE FUNCTION DecontariRaport(p_parte text, p_tip text, p_cat text, p_cod text, p_agent text,
                                           p_cont text, p_document text, p_data text, p_lei boolean)
RETURNS SETOF rand_decontari
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
-- the settlements and the settling documents' rests, computed once
WITH y AS MATERIALIZED (
  SELECT * FROM DecontariSiSolduriTerti(p_parte, p_data::timestamp, NULL, nullif(p_cod, '%'), true, true, false))
SELECT x.ecd, t.tert, t.denumire, x.valuta, x.document, x.documenttert, x.datad, x.factura, x.ecf, x.datai, x.suma,
       x.difcurs, x.curs, x.cursf, x.valoarefactura
FROM TertiFiltrati(p_parte, p_tip, p_cat, p_cod, p_agent, '%') t
JOIN (SELECT d.tert, d.ecp AS ecd, CASE WHEN p_lei THEN d.valutaf ELSE d.valutap END AS valuta, d.plata AS document,
             d.documenttertp AS documenttert, d.datap AS datad, d.platit AS factura, d.ecf, d.dataf AS datai,
             CASE WHEN p_lei THEN d.leip WHEN d.valutap <> d.valutaf THEN d.sumap ELSE d.sumaefectiva END AS suma,
             CASE WHEN p_lei THEN d.difcurs ELSE 0 END AS difcurs, d.cursp AS curs, d.cursf,
             CASE WHEN p_lei THEN d.valinif * d.cursf ELSE d.valinif END AS valoarefactura
      FROM y d
      WHERE NOT d.sold AND d.sumaefectiva > 0
      UNION ALL
      SELECT s.tert, s.ec, s.valuta, s.document, s.documenttert, s.data, 'NEREPARTIZAT', NULL, NULL,
             CASE WHEN p_lei THEN -s.restlei ELSE -s.rest END, 0, s.curs, NULL, NULL
      FROM y s
      WHERE s.sold AND s.clasa = 'I' AND s.rest <> 0) AS x ON x.tert = t.tert
WHERE compat.like(x.document, coalesce(p_document, '%'))
  AND (coalesce(p_cont, '%') = '%'
       OR compat.like(CASE WHEN x.factura = 'NEREPARTIZAT' THEN ContDocumentTert(p_parte, x.ecd, x.document, t.cont)
                           ELSE ContDocumentTert(p_parte, x.ecf, x.factura, t.cont) END, p_cont))
$$;

-- The settlement report: client receipts (C) or supplier payments (F), in the document's currency (V) or in lei (ROL).
CREATE OR REPLACE FUNCTION IncDetCV(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                   p_document text, p_data text)
RETURNS SETOF rand_decontari
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DecontariRaport('C', p_tip, p_cat, p_cod, p_agent, p_cont, p_document, p_data, false)
$$;
CREATE OR REPLACE FUNCTION IncDetCROL(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                     p_document text, p_data text)
RETURNS SETOF rand_decontari
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DecontariRaport('C', p_tip, p_cat, p_cod, p_agent, p_cont, p_document, p_data, true)
$$;
CREATE OR REPLACE FUNCTION IncDetFV(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                   p_document text, p_data text)
RETURNS SETOF rand_decontari
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DecontariRaport('F', p_tip, p_cat, p_cod, p_agent, p_cont, p_document, p_data, false)
$$;
CREATE OR REPLACE FUNCTION IncDetFROL(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                     p_document text, p_data text)
RETURNS SETOF rand_decontari
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DecontariRaport('F', p_tip, p_cat, p_cod, p_agent, p_cont, p_document, p_data, true)
$$;

-- The ageing and due balances reports: the documents open at the working date p_data ("yyyy-mm-dd", the
-- host's date; NULL: the server's day) — those dated up to it, with the settlements dated up to it: the
-- overdue invoices of that day — their rest in their currency (RESTPLATA) and their rate; dataplatii is
-- the due date (the document's own date when it has none).
-- (The functions had no date before: those are made again.)
DROP FUNCTION IF EXISTS ExpSolduriClienti(text, text, text, text, text);
DROP FUNCTION IF EXISTS ExpSolduriFurnizori(text, text, text, text, text);
DROP FUNCTION IF EXISTS ExpirareTerti(text, text, text, text, text, text);
CREATE OR REPLACE FUNCTION ExpirareTerti(p_parte text, p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                         p_data text DEFAULT NULL)
RETURNS SETOF rand_expirare
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT s.valuta, t.tert, t.denumire, s.documenttert, s.ec, s.data, s.datascadenta, s.valini, s.rest, s.curs, s.restlei
FROM TertiFiltrati(p_parte, p_tip, p_cat, p_cod, p_agent, '%') t
JOIN SolduriTerti(p_parte, coalesce(nullif(p_data, '')::date, current_date)::timestamp, NULL, nullif(p_cod, '%')) s
  ON s.tert = t.tert
WHERE s.rest <> 0
  AND (coalesce(p_cont, '%') = '%' OR compat.like(ContDocumentTert(p_parte, s.ec, s.document, t.cont), p_cont))
$$;

CREATE OR REPLACE FUNCTION ExpSolduriClienti(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                             p_data text DEFAULT NULL)
RETURNS SETOF rand_expirare
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM ExpirareTerti('C', p_tip, p_cat, p_cod, p_agent, p_cont, p_data)
$$;

CREATE OR REPLACE FUNCTION ExpSolduriFurnizori(p_tip text, p_cat text, p_cod text, p_agent text, p_cont text,
                                               p_data text DEFAULT NULL)
RETURNS SETOF rand_expirare
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM ExpirareTerti('F', p_tip, p_cat, p_cod, p_agent, p_cont, p_data)
$$;

-- The advance invoices (sales 75, purchases 85; p_parte 0 sales, 1 purchases) become chargeable over NrEx
-- months in equal parts, the first on the document's date and each next one a month later; the last
-- part takes what the rounding left. NrEx 0 or 1: the whole document on its date. A storno (a negative
-- advance) that names its advance invoice (RelatedF) follows that invoice's schedule instead of its own:
-- the parts falling up to the end of the storno's month are taken back on the storno's day, the later ones
-- reduce the invoice's parts of their months (a full storno leaves them nil, and they are left out). The
-- rows whose date Me falls from p_de to p_la (whole days). Net is without excise, TotalFactura is net,
-- excise and VAT.
CREATE OR REPLACE FUNCTION Avans(p_de timestamp, p_la timestamp, p_parte int)
RETURNS TABLE (numar text, me timestamp, net numeric, accize numeric, tva numeric, totalfactura numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
WITH d AS (
  SELECT c.document::text AS numar, c."data documentului" AS data, greatest(c.nrex, 1) AS n,
         c."valoare neta" - c.accize AS net, c.accize AS acc, c."valoare tva" AS tva
  FROM cap_iesiri c WHERE p_parte = 0 AND c.ec = 75
  UNION ALL
  SELECT c.document, c."data documentului", greatest(c.nrex, 1), c."valoare neta" - c.accize, c.accize, c."valoare tva"
  FROM capdocint c WHERE p_parte = 1 AND c.ec = 85),
h AS (
  SELECT d.numar, d.net, d.acc, d.tva, d.data AS ziua, f.numar AS factura,
         coalesce(f.data, d.data) AS data, coalesce(f.n, d.n) AS n
  FROM d LEFT JOIN LATERAL (
    SELECT x.numar, x.data, x.n FROM RelatedF r JOIN d x ON x.numar = r.docp::text
    WHERE r.doct::text = d.numar AND d.net < 0 AND x.net > 0 ORDER BY x.data LIMIT 1) f ON true),
p AS (
  SELECT h.numar, h.ziua, h.factura, h.data + make_interval(months => k - 1) AS me,
         CASE WHEN k < h.n THEN round(h.net / h.n, 2) ELSE h.net - round(h.net / h.n, 2) * (h.n - 1) END AS net,
         CASE WHEN k < h.n THEN round(h.acc / h.n, 2) ELSE h.acc - round(h.acc / h.n, 2) * (h.n - 1) END AS acc,
         CASE WHEN k < h.n THEN round(h.tva / h.n, 2) ELSE h.tva - round(h.tva / h.n, 2) * (h.n - 1) END AS tva
  FROM h CROSS JOIN LATERAL generate_series(1, h.n) AS k),
q AS (
  SELECT CASE WHEN p.factura IS NULL OR p.me < date_trunc('month', p.ziua) + interval '1 month' THEN p.numar
              ELSE p.factura END AS numar,
         CASE WHEN p.factura IS NOT NULL AND p.me < date_trunc('month', p.ziua) + interval '1 month' THEN p.ziua
              ELSE p.me END AS me,
         sum(p.net) AS net, sum(p.acc) AS acc, sum(p.tva) AS tva, count(*) > 1 AS redusa
  FROM p GROUP BY 1, 2)
SELECT q.numar, q.me, q.net, q.acc, q.tva, q.net + q.acc + q.tva
FROM q
WHERE q.me >= p_de::date AND q.me < p_la::date + 1
  AND (NOT q.redusa OR q.net <> 0 OR q.acc <> 0 OR q.tva <> 0)
$$;

-- The allocation lists: the partner's open documents in one currency, dated up to the end of the year
-- p_an, with their balances as they stand without the split of the document p_iddoc (the one being
-- allocated or changed). Columns in the list's order: the date as dd/mm/yyyy, the number, the kind, the
-- initial value, what is settled, the balance, the amount allocated (0) and the rate. Only documents
-- with a balance above 0 are offered.
CREATE OR REPLACE FUNCTION DeAlocatTerti(p_parte text, p_cod text, p_an int, p_iddoc text, p_valuta text)
RETURNS SETOF rand_dealocat
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT to_char(s.data, 'DD/MM/YYYY'), s.document, s.ec, round(s.valini, 2), round(s.achitat, 2), round(s.rest, 2),
       0::numeric, s.curs
FROM SolduriTerti(p_parte, make_date(p_an, 12, 31)::timestamp, nullif(p_iddoc, ''), p_cod) s
WHERE s.clasa = 'F' AND s.tert = p_cod AND s.valuta = p_valuta AND round(s.rest, 2) > 0
$$;

CREATE OR REPLACE FUNCTION repRetCust(p_cod text, p_an int, p_iddoc text)
RETURNS SETOF rand_dealocat
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DeAlocatTerti('C', p_cod, p_an, p_iddoc, 'ROL')
$$;

CREATE OR REPLACE FUNCTION repRetSup(p_cod text, p_an int, p_iddoc text)
RETURNS SETOF rand_dealocat
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DeAlocatTerti('F', p_cod, p_an, p_iddoc, 'ROL')
$$;

CREATE OR REPLACE FUNCTION IncasariValuta(p_cod text, p_an int, p_iddoc text, p_valuta text)
RETURNS SETOF rand_dealocat
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DeAlocatTerti('C', p_cod, p_an, p_iddoc, p_valuta)
$$;

CREATE OR REPLACE FUNCTION PlatiValuta(p_cod text, p_an int, p_iddoc text, p_valuta text)
RETURNS SETOF rand_dealocat
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT * FROM DeAlocatTerti('F', p_cod, p_an, p_iddoc, p_valuta)
$$;
