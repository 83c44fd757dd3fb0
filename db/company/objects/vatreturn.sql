-- The monthly VAT return: DecontTVA(year, month) sorts the month's accounting entries into the classes of the
-- return, keeps that classification in the session table zconta_rep (IdDocument, TipT, TipC), and its lines in
-- decont_tva_clase for the return on the form's rows, until the next return or the end of the session, and gives
-- the return's amounts in whole lei. The accounts of each list are
-- the month's rows of zConta_DecontTVA, saved by the window just before; a listed account stands for every
-- account that begins with it. The rules are in docs/rules/vat.md ("The VAT return").

-- ClasaLivrare, where a client's supplies go, is in countries.sql with the member states it reads.

-- The share of invoice p_factura in what storno or return p_storno of partner p_tert (a client's when p_parte 'C',
-- else a supplier's) takes off the invoices with VAT on collection it names (RelatedF; ScadeLaIncasare, negative).
-- A document names its invoices without an amount for each: the invoices it names (74 / 84 of that partner, of
-- gross value above 0) take it in the order of their days and numbers, each up to what it has left, its gross value
-- less what the stornos and returns before this one (by day, then number) took off it, and the last one the rest.
-- Null when the document names no such invoice or p_factura is none of them. One named invoice takes the whole.
CREATE OR REPLACE FUNCTION StornoPeFactura(p_parte text, p_storno text, p_tert text, p_factura text) RETURNS numeric
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  s record;
  f record;
  n int;
  k int := 0;
  rest numeric;
  ramas numeric;
BEGIN
  SELECT x.zi, x.suma INTO s
  FROM (SELECT h."data documentului"::date AS zi, ScadeLaIncasare(h.ec, h."valoare neta" + h."valoare tva") AS suma
        FROM cap_iesiri h WHERE p_parte = 'C' AND h.document = p_storno AND h.client = p_tert AND h.ec IN (74, 76)
        UNION ALL
        SELECT h."data documentului"::date, ScadeLaIncasare(h.ec, h."valoare neta" + h."valoare tva")
        FROM capdocint h WHERE p_parte = 'F' AND h.document = p_storno AND h.furnizor = p_tert AND h.ec IN (60, 62, 83, 84, 85, 86)) x;
  IF s.suma IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT count(*) INTO n FROM FacturiLaIncasareNumite(p_parte, p_storno, p_tert);
  rest := s.suma;
  FOR f IN SELECT * FROM FacturiLaIncasareNumite(p_parte, p_storno, p_tert) LOOP
    k := k + 1;
    IF k = n THEN
      RETURN CASE WHEN f.document = p_factura THEN rest END;
    END IF;
    -- what the stornos and returns before this one left of the invoice
    SELECT greatest(f.brut + coalesce(sum(StornoPeFactura(p_parte, e.document, p_tert, f.document)), 0), 0) INTO ramas
    FROM (SELECT x.document::text AS document, x."data documentului"::date AS zi
          FROM relatedf r JOIN cap_iesiri x ON x.document = r.doct
          WHERE p_parte = 'C' AND r.docp = f.document AND x.client = p_tert AND x.ec IN (74, 76)
            AND ScadeLaIncasare(x.ec, x."valoare neta" + x."valoare tva") IS NOT NULL
          UNION
          SELECT x.document::text, x."data documentului"::date
          FROM relatedf r JOIN capdocint x ON x.document = r.doct
          WHERE p_parte = 'F' AND r.docp = f.document AND x.furnizor = p_tert AND x.ec IN (60, 62, 83, 84, 85, 86)
            AND ScadeLaIncasare(x.ec, x."valoare neta" + x."valoare tva") IS NOT NULL) e
    WHERE (e.zi, e.document) < (s.zi, p_storno);
    IF f.document = p_factura THEN
      RETURN greatest(rest, -ramas);
    END IF;
    rest := rest - greatest(rest, -ramas);
  END LOOP;
  RETURN NULL;
END $$;

-- The invoices with VAT on collection that storno or return p_storno of partner p_tert names (RelatedF): a client's
-- 74 when p_parte 'C', a supplier's invoice whose VAT is deductible as it is paid (CapDocInt.TvaLaIncasare) when 'F', of
-- gross value above 0, in the order of their days and numbers.
CREATE OR REPLACE FUNCTION FacturiLaIncasareNumite(p_parte text, p_storno text, p_tert text)
RETURNS TABLE (document text, brut numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT f.document, f.brut
  FROM (SELECT DISTINCT x.document::text AS document, x."data documentului"::date AS zi, x."valoare neta" + x."valoare tva" AS brut
        FROM relatedf r JOIN cap_iesiri x ON x.document = r.docp
        WHERE p_parte = 'C' AND r.doct = p_storno AND x.ec = 74 AND x.client = p_tert
        UNION
        SELECT x.document::text, x."data documentului"::date, x."valoare neta" + x."valoare tva"
        FROM relatedf r JOIN capdocint x ON x.document = r.docp
        WHERE p_parte = 'F' AND r.doct = p_storno AND x.tvalaincasare = 1 AND x.furnizor = p_tert) f
  WHERE f.brut > 0
  ORDER BY f.zi, f.document
$$;

-- The stornos of p_dela to p_la under VAT on collection (a client's 74, a supplier's 84 or 85, of negative value) that name
-- no invoice of their kind and partner (RelatedF): the invoice whose base they lower is not known, so they take none
-- of its VAT back (their own VAT comes off 4428) and the month's run names them, each with its partner.
CREATE OR REPLACE FUNCTION StornariFaraFacturaLaIncasare(p_dela date, p_la date)
RETURNS TABLE (document text, tert text, clienti boolean)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT x.document, x.tert, x.clienti
  FROM (SELECT h.document::text AS document, h.client::text AS tert, true AS clienti, h."data documentului" AS zi
        FROM cap_iesiri h
        WHERE h.ec = 74 AND ScadeLaIncasare(h.ec, h."valoare neta" + h."valoare tva") IS NOT NULL
          AND h."data documentului" >= p_dela AND h."data documentului" < p_la + 1
        UNION ALL
        SELECT h.document::text, h.furnizor::text, false, h."data documentului"
        FROM capdocint h
        WHERE h.tvalaincasare = 1 AND ScadeLaIncasare(h.ec, h."valoare neta" + h."valoare tva") IS NOT NULL
          AND h."data documentului" >= p_dela AND h."data documentului" < p_la + 1) x
  WHERE NOT EXISTS (SELECT 1 FROM FacturiLaIncasareNumite(CASE WHEN x.clienti THEN 'C' ELSE 'F' END, x.document, x.tert))
  ORDER BY x.clienti DESC, x.zi, x.document
$$;

-- What the settlements and the stornos of an invoice whose VAT is due on collection count of it: of a client's
-- invoice 74 (p_parte 'C': receipts 111 to 115 and compensations 201, stornos 74 of negative value and returns of
-- goods 76 naming it in RelatedF, ScadeLaIncasare) or a supplier's invoice whose VAT is deductible as it is paid
-- (CapDocInt.TvaLaIncasare: 84, a company on collection's 61 and 85; 'F': payments 101 to 105 and compensations 202,
-- stornos 84, returns 86, 60, 62 and discount invoices 83 likewise) p_factura of partner p_tert, each document (a
-- settlement's allocations to it together) with its amount and what it counts. In the order of their days, a day's
-- stornos before its settlements, then by number, the settlements count as far as they stay within the invoice's
-- gross value less the stornos so far: what they bring beyond it makes no VAT due. A storno that lowers that value
-- below what the settlements before it counted takes the difference back on its day (a negative count): the VAT the
-- collected share had made due is adjusted in the storno's period, and what the storno takes off the rest is never
-- made due. An invoice of gross value 0 or below is not capped, and its stornos count nothing.
-- DecontariLaIncasare of many invoices at once: invoice p_facturi[n] of partner p_terti[n], each row naming its
-- partner and invoice as they were given. Each invoice's allocations and links are read by their index of the settled
-- document (OFFSET 0: a month's few invoices, not the year's settlements).
CREATE OR REPLACE FUNCTION DecontariLaIncasareFacturi(p_parte text, p_terti text[], p_facturi text[])
RETURNS TABLE (tert text, factura text, document text, zi date, storno boolean, suma numeric, numarat numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  -- (the partners and invoices as written: the arrays take the collation of what the caller gives them)
  WITH k AS MATERIALIZED (SELECT DISTINCT x.tert COLLATE "default" AS tert, x.factura COLLATE "default" AS factura
                          FROM unnest(p_terti, p_facturi) AS x (tert, factura)),
  factura AS (
    SELECT k.tert, k.factura, h.brut, h.zi
    FROM k CROSS JOIN LATERAL (
      SELECT h."valoare neta" + h."valoare tva" AS brut, h."data documentului"::date AS zi FROM cap_iesiri h
      WHERE p_parte = 'C' AND h.document = k.factura AND h.ec = 74
      UNION ALL
      SELECT h."valoare neta" + h."valoare tva", h."data documentului"::date FROM capdocint h
      WHERE p_parte = 'F' AND h.document = k.factura AND h.tvalaincasare = 1
      OFFSET 0) h),
  documente AS (
    SELECT k.tert, k.factura, x.*
    FROM k CROSS JOIN LATERAL (
      SELECT i.datadoc::date AS zi, false AS storno, i.document::text AS document, sum(d.suma) AS suma
      FROM incasaridefalcate d
      JOIN capincasari i ON i.document = d.nrdocumentincasare AND i.tert = d.magazin
      WHERE p_parte = 'C' AND d.nrdocumentincasat = k.factura AND d.magazin = k.tert AND i.ec BETWEEN 111 AND 115
      GROUP BY 1, 2, 3
      UNION ALL
      SELECT p.datadoc::date, false, p.document::text, sum(d.suma)
      FROM platidefalcate d
      JOIN capplati p ON p.document = d.nrdocumentplata AND p.tert = d.furnizor
      WHERE p_parte = 'F' AND d.nrdocumentplatit = k.factura AND d.furnizor = k.tert AND p.ec BETWEEN 101 AND 105
      GROUP BY 1, 2, 3
      -- the partner's compensations allocated to it (a client's 201, a supplier's 202, EsteCompensare): the debts
      -- they extinguish are collected (paid) on their day, in lei at their rate, as by a receipt (payment)
      UNION ALL
      SELECT c.data::date, false, c.document::text, round(sum(d.suma * coalesce(c."curs valutar", 1)), 2)
      FROM (SELECT d.nrdocumentincasare AS plata, d.suma FROM incasaridefalcate d
            WHERE p_parte = 'C' AND d.nrdocumentincasat = k.factura AND d.magazin = k.tert
            UNION ALL
            SELECT d.nrdocumentplata, d.suma FROM platidefalcate d
            WHERE p_parte = 'F' AND d.nrdocumentplatit = k.factura AND d.furnizor = k.tert) d
      JOIN liniicorectii c ON c.document = d.plata AND c."cod tert" = k.tert AND c.ec = CASE p_parte WHEN 'C' THEN 201 ELSE 202 END
      WHERE EsteCompensare(c.tipcorectie, c.ec)
      GROUP BY 1, 2, 3
      -- the partner's stornos and returns of goods, by the links that name the invoice: the whole value of one that
      -- names no other document, else the invoice's share of it (StornoPeFactura)
      UNION ALL
      SELECT s."data documentului"::date, true, s.document::text,
             CASE WHEN NOT EXISTS (SELECT 1 FROM relatedf o WHERE o.doct = s.document AND o.docp <> r.docp)
                  THEN ScadeLaIncasare(s.ec, s."valoare neta" + s."valoare tva")
                  ELSE StornoPeFactura('C', s.document, k.tert, k.factura) END
      FROM relatedf r JOIN cap_iesiri s ON s.document = r.doct
      WHERE p_parte = 'C' AND r.docp = k.factura AND s.client = k.tert AND s.ec IN (74, 76)
        AND ScadeLaIncasare(s.ec, s."valoare neta" + s."valoare tva") IS NOT NULL
      UNION ALL
      SELECT s."data documentului"::date, true, s.document::text,
             CASE WHEN NOT EXISTS (SELECT 1 FROM relatedf o WHERE o.doct = s.document AND o.docp <> r.docp)
                  THEN ScadeLaIncasare(s.ec, s."valoare neta" + s."valoare tva")
                  ELSE StornoPeFactura('F', s.document, k.tert, k.factura) END
      FROM relatedf r JOIN capdocint s ON s.document = r.doct
      WHERE p_parte = 'F' AND r.docp = k.factura AND s.furnizor = k.tert AND s.ec IN (60, 62, 83, 84, 85, 86)
        AND ScadeLaIncasare(s.ec, s."valoare neta" + s."valoare tva") IS NOT NULL
      OFFSET 0) x),
  -- each settlement dated the later of its own day and its invoice's: money received (paid) before the invoice
  -- settles it only from the invoice's day (until then it is an advance), so it makes none of its VAT due earlier
  datate AS (
    SELECT x.tert, x.factura, x.document, CASE WHEN x.storno THEN x.zi ELSE greatest(x.zi, f.zi) END AS zi, x.storno,
           x.suma, f.brut
    FROM documente x JOIN factura f ON f.tert = x.tert AND f.factura = x.factura),
  -- after each document: what the settlements brought (decontat) and the gross value less the stornos (plafon)
  cumulat AS (
    SELECT x.*,
           sum(CASE WHEN x.storno THEN 0 ELSE x.suma END) OVER w AS decontat,
           greatest(x.brut + sum(CASE WHEN x.storno THEN x.suma ELSE 0 END) OVER w, 0) AS plafon
    FROM datate x
    WINDOW w AS (PARTITION BY x.tert, x.factura ORDER BY x.zi, x.storno DESC, x.document ROWS UNBOUNDED PRECEDING))
  SELECT c.tert, c.factura, c.document, c.zi, c.storno, c.suma,
         CASE WHEN c.brut <= 0 THEN CASE WHEN c.storno THEN 0 ELSE c.suma END
              ELSE least(c.decontat, c.plafon)
                   - coalesce(lag(least(c.decontat, c.plafon))
                                OVER (PARTITION BY c.tert, c.factura ORDER BY c.zi, c.storno DESC, c.document), 0) END
  FROM cumulat c
$$;

-- One invoice's (DecontariLaIncasareFacturi).
CREATE OR REPLACE FUNCTION DecontariLaIncasare(p_parte text, p_tert text, p_factura text)
RETURNS TABLE (document text, zi date, storno boolean, suma numeric, numarat numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT x.document, x.zi, x.storno, x.suma, x.numarat
  FROM DecontariLaIncasareFacturi(p_parte, ARRAY[p_tert], ARRAY[p_factura]) x
$$;

-- What a settlement p_plata of partner p_tert counts of invoice p_factura (DecontariLaIncasare): its amount as far
-- as the invoice's settlements stay within its gross value less its stornos. The VAT journals list it and
-- TvaLaIncasareRanduri makes its VAT due.
CREATE OR REPLACE FUNCTION DecontareNumarata(p_parte text, p_plata text, p_tert text, p_factura text) RETURNS numeric
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT x.numarat FROM DecontariLaIncasare(p_parte, p_tert, p_factura) x WHERE NOT x.storno AND x.document = p_plata
$$;

-- What a storno p_storno of partner p_tert takes back of invoice p_factura (DecontariLaIncasare): 0, or the negative
-- part of the settlements counted before it that the lowered invoice no longer holds.
CREATE OR REPLACE FUNCTION StornoNumarat(p_parte text, p_storno text, p_tert text, p_factura text) RETURNS numeric
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT x.numarat FROM DecontariLaIncasare(p_parte, p_tert, p_factura) x WHERE x.storno AND x.document = p_storno
$$;

-- What each settlement or storno of p_dela to p_la (before p_la) counts of the invoice with VAT on collection it names
-- (a client's 74 when p_parte is 'C', else a supplier's invoice of CapDocInt.TvaLaIncasare): p_fel 'I' its receipts 111-115 (payments 101-105), 'K'
-- its compensations (201, 202), 'S' its stornos, returns and discounts (74 / 76, 84 / 86, 60, 62, 83: ScadeLaIncasare), one row per
-- allocation or link (document, partner, invoice) with what DecontareNumarata (StornoNumarat) gives it: the VAT journals
-- join their rows of VAT on collection to it, the invoices' settlements worked out once for all of them, where a call
-- for each row read its invoice's settlements again four times over.
CREATE OR REPLACE FUNCTION DecontariNumarate(p_parte text, p_fel text, p_dela timestamp, p_la timestamp)
RETURNS TABLE (document compat.ntext, tert compat.ntext, factura compat.ntext, numarat numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  -- (the settlements read from the invoices with VAT on collection, few beside all, each invoice's allocations by
  -- its number, OFFSET 0 keeping them so: planned for any period, the period's receipts were taken for a few and
  -- every allocation of the year's was probed for its invoice, 0.8 s of a year's 0.9 s at scale 230)
  WITH a AS MATERIALIZED (
    SELECT d.nrdocumentincasare::text AS document, d.magazin::text AS tert, h.document::text AS factura
    FROM cap_iesiri h
    CROSS JOIN LATERAL (SELECT d.nrdocumentincasare, d.magazin FROM incasaridefalcate d
                        WHERE d.nrdocumentincasat = h.document OFFSET 0) d
    WHERE p_parte = 'C' AND h.ec = 74
      AND EXISTS (SELECT 1 FROM capincasari i WHERE p_fel = 'I' AND i.document = d.nrdocumentincasare
                    AND i.tert = d.magazin AND i.ec BETWEEN 111 AND 115 AND greatest(i.datadoc, h."data documentului") >= p_dela
                    AND greatest(i.datadoc, h."data documentului") < p_la
                  UNION ALL
                  SELECT 1 FROM liniicorectii c WHERE p_fel = 'K' AND c.document = d.nrdocumentincasare
                    AND c."cod tert" = d.magazin AND c.ec = 201 AND greatest(c.data, h."data documentului") >= p_dela
                    AND greatest(c.data, h."data documentului") < p_la)
    UNION ALL
    SELECT d.nrdocumentplata::text, d.furnizor::text, h.document::text
    FROM capdocint h
    CROSS JOIN LATERAL (SELECT d.nrdocumentplata, d.furnizor FROM platidefalcate d
                        WHERE d.nrdocumentplatit = h.document OFFSET 0) d
    WHERE p_parte = 'F' AND h.tvalaincasare = 1
      AND EXISTS (SELECT 1 FROM capplati p WHERE p_fel = 'I' AND p.document = d.nrdocumentplata
                    AND p.tert = d.furnizor AND p.ec BETWEEN 101 AND 105 AND greatest(p.datadoc, h."data documentului") >= p_dela
                    AND greatest(p.datadoc, h."data documentului") < p_la
                  UNION ALL
                  SELECT 1 FROM liniicorectii c WHERE p_fel = 'K' AND c.document = d.nrdocumentplata
                    AND c."cod tert" = d.furnizor AND c.ec = 202 AND greatest(c.data, h."data documentului") >= p_dela
                    AND greatest(c.data, h."data documentului") < p_la)
    UNION ALL
    SELECT s.document::text, s.client::text, r.docp::text
    FROM cap_iesiri s JOIN relatedf r ON r.doct = s.document
    WHERE p_parte = 'C' AND p_fel = 'S' AND s.ec IN (74, 76) AND s."data documentului" >= p_dela
      AND s."data documentului" < p_la AND ScadeLaIncasare(s.ec, s."valoare neta" + s."valoare tva") IS NOT NULL
      AND EXISTS (SELECT 1 FROM cap_iesiri h WHERE h.document = r.docp AND h.ec = 74 AND h.client = s.client)
    UNION ALL
    SELECT s.document::text, s.furnizor::text, r.docp::text
    FROM capdocint s JOIN relatedf r ON r.doct = s.document
    WHERE p_parte = 'F' AND p_fel = 'S' AND (s.ec IN (84, 86) OR s.ec IN (60, 62, 83, 85)) AND s."data documentului" >= p_dela
      AND s."data documentului" < p_la AND ScadeLaIncasare(s.ec, s."valoare neta" + s."valoare tva") IS NOT NULL
      AND EXISTS (SELECT 1 FROM capdocint h WHERE h.document = r.docp AND h.tvalaincasare = 1 AND h.furnizor = s.furnizor)),
  -- (matched as DecontareNumarata and StornoNumarat match them: each text as written; one row of any two alike)
  n AS (
    SELECT DISTINCT ON (x.tert, x.factura, x.document) x.tert, x.factura, x.document, x.numarat
    FROM DecontariLaIncasareFacturi(p_parte, ARRAY(SELECT a.tert FROM a), ARRAY(SELECT a.factura FROM a)) x
    WHERE x.storno = (p_fel = 'S')
    ORDER BY x.tert, x.factura, x.document)
  SELECT DISTINCT ON (a.document, a.tert, a.factura) a.document, a.tert, a.factura, n.numarat
  FROM a LEFT JOIN n ON n.tert = a.tert COLLATE "default" AND n.factura = a.factura COLLATE "default"
                    AND n.document = a.document COLLATE "default"
  ORDER BY a.document, a.tert, a.factura
$$;

-- The VAT on collection made due (or taken back) in p_dela to p_la, one row per settlement's allocation to an
-- invoice (storno false) and per storno that takes some back (storno true): for the clients (invoices 74, their
-- receipts 111 to 115, compensations and stornos) or the suppliers (invoices of CapDocInt.TvaLaIncasare, their payments 101 to 105,
-- compensations and stornos), the amount
-- counted (DecontareNumarata, StornoNumarat) and its VAT, that amount times the invoice's VAT over its gross value
-- rounded to the ban (a storno at the invoice's rate: it adjusts the invoice). The month-end note InchidereRate books
-- them, the VAT return declares their base, the VAT journals list them.
CREATE OR REPLACE FUNCTION TvaLaIncasareRanduri(p_dela date, p_la date, p_clienti boolean)
RETURNS TABLE (document text, factura text, storno boolean, suma numeric, tva numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  -- the settlements of the period, each read by its number and each allocation's invoice by its number among the
  -- invoices of its kind (OFFSET 0 keeping them so: they are few beside all)
  WITH s AS MATERIALIZED (
    SELECT i.document::text AS document, i.tert::text AS tert, d.nrdocumentincasat::text AS numit, h.document::text AS factura,
           h."valoare tva" AS tva, h."valoare neta" + h."valoare tva" AS brut
    FROM capincasari i
    CROSS JOIN LATERAL (SELECT d.nrdocumentincasat FROM incasaridefalcate d
                        WHERE d.nrdocumentincasare = i.document AND d.magazin = i.tert OFFSET 0) d
    CROSS JOIN LATERAL (SELECT h.document, h."valoare tva", h."valoare neta" FROM cap_iesiri h
                        WHERE h.document = d.nrdocumentincasat AND h.ec = 74 AND h."data documentului" < p_la + 1 OFFSET 0) h
    WHERE p_clienti AND i.ec BETWEEN 111 AND 115 AND i.datadoc >= p_dela AND i.datadoc < p_la + 1
      AND h."valoare neta" + h."valoare tva" <> 0
    UNION ALL
    SELECT p.document::text, p.tert::text, d.nrdocumentplatit::text, h.document::text,
           h."valoare tva", h."valoare neta" + h."valoare tva"
    FROM capplati p
    CROSS JOIN LATERAL (SELECT d.nrdocumentplatit FROM platidefalcate d
                        WHERE d.nrdocumentplata = p.document AND d.furnizor = p.tert OFFSET 0) d
    CROSS JOIN LATERAL (SELECT h.document, h."valoare tva", h."valoare neta" FROM capdocint h
                        WHERE h.document = d.nrdocumentplatit AND h.tvalaincasare = 1 AND h."data documentului" < p_la + 1
                        OFFSET 0) h
    WHERE NOT p_clienti AND p.ec BETWEEN 101 AND 105 AND p.datadoc >= p_dela AND p.datadoc < p_la + 1
      AND h."valoare neta" + h."valoare tva" <> 0
    -- the compensations of the period (a client's 201, a supplier's 202, EsteCompensare) allocated to such invoices
    UNION ALL
    SELECT k.document::text, k."cod tert"::text, d.numit::text, h.document::text, h."valoare tva", h."valoare neta" + h."valoare tva"
    FROM liniicorectii k
    CROSS JOIN LATERAL (SELECT d.nrdocumentincasat AS numit FROM incasaridefalcate d
                        WHERE k.ec = 201 AND d.nrdocumentincasare = k.document AND d.magazin = k."cod tert"
                        UNION ALL
                        SELECT d.nrdocumentplatit FROM platidefalcate d
                        WHERE k.ec = 202 AND d.nrdocumentplata = k.document AND d.furnizor = k."cod tert" OFFSET 0) d
    CROSS JOIN LATERAL (SELECT h.document, h."valoare tva", h."valoare neta" FROM cap_iesiri h
                        WHERE p_clienti AND h.document = d.numit AND h.ec = 74 AND h."data documentului" < p_la + 1
                        UNION ALL
                        SELECT h.document, h."valoare tva", h."valoare neta" FROM capdocint h
                        WHERE NOT p_clienti AND h.document = d.numit AND h.tvalaincasare = 1
                          AND h."data documentului" < p_la + 1 OFFSET 0) h
    WHERE k.ec = CASE WHEN p_clienti THEN 201 ELSE 202 END AND k.data >= p_dela AND k.data < p_la + 1
      AND EsteCompensare(k.tipcorectie, k.ec) AND h."valoare neta" + h."valoare tva" <> 0
    -- the settlements before the period of the invoices dated in it: money received (paid) before its invoice
    -- settles it on the invoice's day (DecontariLaIncasareFacturi), its VAT due then and not at the money's day
    UNION ALL
    SELECT d.document, d.tert, h.document::text, h.document::text, h."valoare tva", h."valoare neta" + h."valoare tva"
    FROM (SELECT h.document, h."valoare tva", h."valoare neta" FROM cap_iesiri h
          WHERE p_clienti AND h.ec = 74 AND h."data documentului" >= p_dela AND h."data documentului" < p_la + 1
          UNION ALL
          SELECT h.document, h."valoare tva", h."valoare neta" FROM capdocint h
          WHERE NOT p_clienti AND h.tvalaincasare = 1 AND h."data documentului" >= p_dela AND h."data documentului" < p_la + 1) h
    CROSS JOIN LATERAL (
      SELECT i.document::text AS document, i.tert::text AS tert
      FROM incasaridefalcate d JOIN capincasari i ON i.document = d.nrdocumentincasare AND i.tert = d.magazin
      WHERE p_clienti AND d.nrdocumentincasat = h.document AND i.ec BETWEEN 111 AND 115 AND i.datadoc < p_dela
      UNION ALL
      SELECT p.document::text, p.tert::text
      FROM platidefalcate d JOIN capplati p ON p.document = d.nrdocumentplata AND p.tert = d.furnizor
      WHERE NOT p_clienti AND d.nrdocumentplatit = h.document AND p.ec BETWEEN 101 AND 105 AND p.datadoc < p_dela
      UNION ALL
      SELECT k.document::text, k."cod tert"::text
      FROM incasaridefalcate d JOIN liniicorectii k ON k.document = d.nrdocumentincasare AND k."cod tert" = d.magazin
      WHERE p_clienti AND d.nrdocumentincasat = h.document AND k.ec = 201 AND k.data < p_dela
        AND EsteCompensare(k.tipcorectie, k.ec)
      UNION ALL
      SELECT k.document::text, k."cod tert"::text
      FROM platidefalcate d JOIN liniicorectii k ON k.document = d.nrdocumentplata AND k."cod tert" = d.furnizor
      WHERE NOT p_clienti AND d.nrdocumentplatit = h.document AND k.ec = 202 AND k.data < p_dela
        AND EsteCompensare(k.tipcorectie, k.ec)
      OFFSET 0) d
    WHERE h."valoare neta" + h."valoare tva" <> 0),
  -- what each counts (DecontareNumarata written out), their invoices' settlements and stornos worked out for all of
  -- them at once: a call for each plans and reads the invoice's settlements again each time
  n AS (
    SELECT x.tert, x.factura, x.document, x.numarat
    FROM DecontariLaIncasareFacturi(CASE WHEN p_clienti THEN 'C' ELSE 'F' END,
                                    ARRAY(SELECT s.tert FROM s), ARRAY(SELECT s.numit FROM s)) x
    WHERE NOT x.storno)
  SELECT y.document, y.factura, y.storno, y.suma, round(y.suma * y.tva / y.brut, 2)
  FROM (SELECT s.document, s.factura, false AS storno, n.numarat AS suma, s.tva, s.brut
        FROM s LEFT JOIN n ON n.tert = s.tert COLLATE "default" AND n.factura = s.numit COLLATE "default"
                          AND n.document = s.document COLLATE "default"
        UNION ALL
        -- the stornos of the period (the client's 74, the supplier's 84 of negative value), their returns and discounts
        -- (76, 86, 60, 62, 83: ScadeLaIncasare) and the invoices they name (StornoNumarat written out)
        SELECT s.document, h.document, true,
               (SELECT x.numarat FROM DecontariLaIncasare(s.parte, s.tert, h.document) x
                WHERE x.storno AND x.document = s.document COLLATE "default"), h.tva, h.brut
        FROM (SELECT 'C' AS parte, x.document::text AS document, x.client::text AS tert FROM cap_iesiri x
              WHERE p_clienti AND x.ec IN (74, 76) AND ScadeLaIncasare(x.ec, x."valoare neta" + x."valoare tva") IS NOT NULL
                AND x."data documentului" >= p_dela AND x."data documentului" < p_la + 1
              UNION ALL
              SELECT 'F', x.document::text, x.furnizor::text FROM capdocint x
              WHERE NOT p_clienti AND (x.ec IN (84, 86) OR x.ec IN (60, 62, 83, 85)) AND ScadeLaIncasare(x.ec, x."valoare neta" + x."valoare tva") IS NOT NULL
                AND x."data documentului" >= p_dela AND x."data documentului" < p_la + 1) s
        JOIN relatedf r ON r.doct = s.document
        CROSS JOIN LATERAL (SELECT x.document::text AS document, x."valoare tva" AS tva, x."valoare neta" + x."valoare tva" AS brut
                            FROM cap_iesiri x WHERE s.parte = 'C' AND x.document = r.docp AND x.ec = 74 AND x.client = s.tert
                            UNION ALL
                            SELECT x.document::text, x."valoare tva", x."valoare neta" + x."valoare tva"
                            FROM capdocint x WHERE s.parte = 'F' AND x.document = r.docp AND x.tvalaincasare = 1 AND x.furnizor = s.tert) h
        WHERE h.brut > 0
        -- (what each counts asked only of the rows above, not of every allocation of the period's settlements
        -- before their invoices are known: OFFSET 0 keeps the test below out of the branches)
        OFFSET 0) y
  WHERE y.suma <> 0
$$;

-- The VAT on collection that the settlements and stornos of p_dela to p_la make due, net, with its base (the
-- amounts counted less their VAT): TvaLaIncasareRanduri summed. Null when nothing was counted.
CREATE OR REPLACE FUNCTION TvaLaIncasareExigibila(p_dela date, p_la date, p_clienti boolean, OUT baza numeric, OUT tva numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT sum(x.suma - x.tva), sum(x.tva) FROM TvaLaIncasareRanduri(p_dela, p_la, p_clienti) x
$$;

-- The month whose account lists a return of p_luna reads: p_luna when it has lists of its own (the window saves
-- them before each run), else month 13, the configuration every month starts from. The window shows the same lists.
CREATE OR REPLACE FUNCTION decont_tva_luna_listelor(p_luna int) RETURNS int
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM zconta_deconttva d WHERE d.luna = p_luna) THEN p_luna ELSE 13 END
$$;

-- The entry lines of the return's period (p_luni months from p_luna: the month, or the quarter), with what the
-- classes and the sums test on each of them.
DROP FUNCTION IF EXISTS decont_tva_linii(int, int);
CREATE OR REPLACE FUNCTION decont_tva_linii(p_an int, p_luna int, p_luni int DEFAULT 1)
RETURNS TABLE (iddocument int, jurnal text, semn int, cont text, debit numeric, credit numeric,
               vp boolean, vcd boolean, vfd boolean, ve boolean, vr boolean,
               cp boolean, ccd boolean, cs boolean, cr boolean,
               c4427 boolean, c4426 boolean, c5121 boolean, c442 boolean,
               colectat_tva boolean, colectat_cota numeric, deductibil_tva boolean, deductibil_cota numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  WITH liste AS (
    SELECT d.tipcont::text COLLATE "C" AS tip, d.cont::text COLLATE "C" AS cont
    FROM zconta_deconttva d WHERE d.luna = decont_tva_luna_listelor(p_luna)),
  -- The rates that name an account of VAT: a line counts once however many rates name its account; a rate
  -- divides only when the account names that one rate and it is above 0.
  cote AS (
    SELECT 'C' AS parte, t."cont tva colectat"::text COLLATE "C" AS cont,
           CASE WHEN count(DISTINCT t.tva) = 1 AND max(t.tva) > 0 THEN max(t.tva) END AS cota
    FROM tva t WHERE coalesce(t."cont tva colectat", '') <> '' GROUP BY 2
    UNION ALL
    SELECT 'D', t."cont tva deductibil"::text COLLATE "C",
           CASE WHEN count(DISTINCT t.tva) = 1 AND max(t.tva) > 0 THEN max(t.tva) END
    FROM tva t WHERE coalesce(t."cont tva deductibil", '') <> '' GROUP BY 2),
  linii AS (
    SELECT h.iddocument, h.jurnal::text AS jurnal, CASE WHEN h.storno = 1 THEN -1 ELSE 1 END AS semn,
           l.cont::text COLLATE "C" AS cont, l.debit::numeric AS debit, l.credit::numeric AS credit,
           -- a client's advance with its VAT (AvansuriClienti, 4111 = 419 + 4427): 419 is its taxable base
           h.procedura = 'AvansuriClienti' AND starts_with(l.cont::text COLLATE "C", '419') AS avans
    FROM zconta_capinregistrari h
    JOIN zcontalinii_i l ON l.document = h.iddocument
    WHERE h.datadocument >= make_date(p_an, p_luna, 1)
      AND h.datadocument < make_date(p_an, p_luna, 1) + make_interval(months => p_luni)
      -- the year's closing to 121 moves balances, it supplies nothing: an export account closed is no export
      AND coalesce(h.procedura, '') <> 'Inchidere')
  SELECT l.iddocument, l.jurnal, l.semn, l.cont::text, l.debit, l.credit,
         f.vp OR coalesce(l.avans, false), f.vcd, f.vfd, f.ve, f.vr, f.cp, f.ccd, f.cs, f.cr,
         starts_with(l.cont, '4427'), starts_with(l.cont, '4426'), starts_with(l.cont, '5121'),
         starts_with(l.cont, '442'),
         c.cont IS NOT NULL, c.cota, d.cont IS NOT NULL, d.cota
  FROM linii l
  -- the lists a line's account begins with, in one pass over the month's lists
  CROSS JOIN LATERAL (
    SELECT coalesce(bool_or(x.tip = 'VP'), false) AS vp, coalesce(bool_or(x.tip = 'VCD'), false) AS vcd,
           coalesce(bool_or(x.tip = 'VFD'), false) AS vfd, coalesce(bool_or(x.tip = 'VE'), false) AS ve,
           coalesce(bool_or(x.tip = 'VR'), false) AS vr, coalesce(bool_or(x.tip = 'CP'), false) AS cp,
           coalesce(bool_or(x.tip = 'CCD'), false) AS ccd, coalesce(bool_or(x.tip = 'CS'), false) AS cs,
           coalesce(bool_or(x.tip = 'CR'), false) AS cr
    FROM liste x WHERE starts_with(l.cont, x.cont)) f
  LEFT JOIN cote c ON c.parte = 'C' AND c.cont = l.cont
  LEFT JOIN cote d ON d.parte = 'D' AND d.cont = l.cont
$$;

-- The VAT lines of a class that a rate names, and their base: per entry VAT x 100 / rate when every such line's
-- account names one rate above 0; otherwise (several rates share the account, or its rate is 0) the entry's
-- other lines on the VAT's side, the accounts of VAT (442x) left out, each base net of VAT: where those lines are
-- a partner's or the money's (no account of the lists: an invoice after its receipt on 408, a receipt or payment
-- of VAT on collection), their amount holds the VAT the entry takes off 4428 on the other side, which is taken
-- out of it. Null when the class has no such line.
CREATE OR REPLACE FUNCTION decont_tva_baza(p_tipt text, p_tipc text, OUT baza numeric, OUT tva numeric)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_vanzari boolean := p_tipt = 'VV';
BEGIN
  -- one pass over the class's lines, entry by entry
  SELECT sum(e.tva), sum(CASE WHEN e.prin_cota THEN e.baza_cota
                              ELSE e.listat + CASE WHEN e.nelistat = 0 THEN 0 ELSE e.nelistat - e.opus_4428 END END)
    INTO tva, baza
  FROM (
    SELECT sum(CASE WHEN o.tva_linie THEN o.latura END) AS tva, bool_or(o.tva_linie) AS are_tva,
           bool_and(CASE WHEN o.tva_linie THEN o.cota IS NOT NULL END) AS prin_cota,
           sum(CASE WHEN o.tva_linie THEN o.latura * 100 / o.cota END) AS baza_cota,
           coalesce(sum(CASE WHEN NOT o.c442 AND o.listat THEN o.latura END), 0) AS listat,
           coalesce(sum(CASE WHEN NOT o.c442 AND NOT o.listat THEN o.latura END), 0) AS nelistat,
           coalesce(sum(CASE WHEN starts_with(o.cont, '4428') THEN o.opus END), 0) AS opus_4428
    FROM (SELECT l.iddocument, l.cont, l.c442,
                 l.semn * CASE WHEN v_vanzari THEN l.credit ELSE l.debit END AS latura,
                 l.semn * CASE WHEN v_vanzari THEN l.debit ELSE l.credit END AS opus,
                 CASE WHEN v_vanzari THEN l.vp OR l.ve OR l.vcd OR l.vfd ELSE l.cp OR l.ccd OR l.cs END AS listat,
                 CASE WHEN v_vanzari THEN l.c4427 AND l.colectat_tva ELSE l.c4426 AND l.deductibil_tva END AS tva_linie,
                 CASE WHEN v_vanzari THEN l.colectat_cota ELSE l.deductibil_cota END AS cota
          FROM pg_temp.decont_tva_clase l WHERE l.tipt = p_tipt AND l.tipc = p_tipc) o
    GROUP BY o.iddocument) e
  WHERE e.are_tva;
END
$$;

-- The base of the VAT on collection that a month-end note (InchidereRate) of the class's regularisations makes due:
-- its lines are 4428 and the VAT alone, so the base is the amounts counted less their VAT, in the share of that VAT
-- the note books (TvaLaIncasareRanduri over the note's period: a note in black of the settlements, one in red of the
-- stornos that take some back). 0 when there is no such note.
CREATE OR REPLACE FUNCTION decont_tva_baza_incasare(p_tipt text) RETURNS numeric
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN (SELECT coalesce(sum(CASE WHEN e.tva <> 0 THEN e.baza * n.tva / e.tva END), 0)
  FROM (SELECT h.iddocument, h.perioadadela::date AS dela, h.perioadala::date AS la, h.storno = 1 AS storno,
               sum(CASE WHEN p_tipt = 'VV' AND l.c4427 THEN l.semn * l.credit
                        WHEN p_tipt = 'CX' AND l.c4426 THEN l.semn * l.debit ELSE 0 END) AS tva
        FROM pg_temp.decont_tva_clase l JOIN zconta_capinregistrari h ON h.iddocument = l.iddocument
        WHERE l.tipt = p_tipt AND l.tipc = 'RR' AND h.procedura = 'InchidereRate'
        GROUP BY h.iddocument, h.perioadadela, h.perioadala, h.storno) n
  CROSS JOIN LATERAL (SELECT sum(x.suma - x.tva) AS baza, sum(x.tva) AS tva
                      FROM TvaLaIncasareRanduri(n.dela, n.la, p_tipt = 'VV') x WHERE x.storno = n.storno) e);
END
$$;

-- The return of a month (p_luni 1) or of the calendar quarter beginning in p_luna (p_luni 3), the fiscal period of
-- a taxable person on the quarter (Fiscal Code art. 322 (1)-(2)): the quarter's three months' entries taken as one
-- period, each amount rounded once to whole lei.
DROP FUNCTION IF EXISTS decontTVA(int, int);
CREATE OR REPLACE FUNCTION decontTVA(p_an int, p_luna int, p_luni int DEFAULT 1)
RETURNS TABLE (taxablesalesbase bigint, taxablesalesvat bigint, intracommunitysuppliesbase bigint, exportsbase bigint,
               exemptwithdeductionbase bigint, exemptwithoutdeductionbase bigint,
               collectedregularisationbase bigint, collectedregularisationvat bigint,
               taxablepurchasesbase bigint, taxablepurchasesvat bigint,
               purchasesfordeductiblesalesbase bigint, purchasesfordeductiblesalesvat bigint,
               exemptpurchasesbase bigint, deductibleregularisationbase bigint, deductibleregularisationvat bigint,
               collectedvattotal bigint, deductiblevattotal bigint, vattopay bigint, vattorecover bigint)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET client_min_messages = warning AS $$
DECLARE
  v_are_vp boolean; v_are_vcd boolean; v_are_vfd boolean; v_are_ve boolean;
  v_are_cp boolean; v_are_ccd boolean; v_are_cs boolean; v_are_cr boolean;
  v_baza numeric; v_tva numeric; v_cx_baza numeric; v_cx_tva numeric; v_lipsuri_tva numeric; v_lipsuri_baza numeric; v_nedeductibil_tva numeric;
  v_reg_colectat_baza numeric; v_reg_colectat_tva numeric; v_reg_dedus_baza numeric; v_reg_dedus_tva numeric;
  v_scutite_baza numeric;
BEGIN
  IF p_luna IS NULL OR p_luna NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'Luna decontului trebuie sa fie intre 1 si 12 (s-a primit %).', coalesce(p_luna::text, 'nimic')
      USING ERRCODE = '22023';
  END IF;
  IF p_luni IS NULL OR p_luni NOT IN (1, 3) THEN
    RAISE EXCEPTION 'Decontul se face pe o luna sau pe un trimestru (s-au primit % luni).', coalesce(p_luni::text, 'nicio')
      USING ERRCODE = '22023';
  END IF;
  IF p_luni = 3 AND p_luna NOT IN (1, 4, 7, 10) THEN
    RAISE EXCEPTION 'Trimestrul decontului incepe in ianuarie, aprilie, iulie sau octombrie (s-a primit luna %).', p_luna
      USING ERRCODE = '22023';
  END IF;
  IF p_an IS NULL OR p_an NOT BETWEEN 1900 AND 9999 THEN
    RAISE EXCEPTION 'Anul decontului nu este valid (s-a primit %).', coalesce(p_an::text, 'nimic')
      USING ERRCODE = '22023';
  END IF;
  SELECT bool_or(d.tipcont::text COLLATE "C" = 'VP'), bool_or(d.tipcont::text COLLATE "C" = 'VCD'),
         bool_or(d.tipcont::text COLLATE "C" = 'VFD'), bool_or(d.tipcont::text COLLATE "C" = 'VE'),
         bool_or(d.tipcont::text COLLATE "C" = 'CP'), bool_or(d.tipcont::text COLLATE "C" = 'CCD'),
         bool_or(d.tipcont::text COLLATE "C" = 'CS'), bool_or(d.tipcont::text COLLATE "C" = 'CR')
    INTO v_are_vp, v_are_vcd, v_are_vfd, v_are_ve, v_are_cp, v_are_ccd, v_are_cs, v_are_cr
    FROM zconta_deconttva d WHERE d.luna = decont_tva_luna_listelor(p_luna);

  DROP TABLE IF EXISTS pg_temp.decont_tva_linii;
  CREATE TEMP TABLE decont_tva_linii AS SELECT * FROM decont_tva_linii(p_an, p_luna, p_luni);
  -- Per entry: which kinds of line it has.
  DROP TABLE IF EXISTS pg_temp.decont_tva_note;
  CREATE TEMP TABLE decont_tva_note AS
    SELECT l.iddocument, min(l.jurnal) AS jurnal,
           bool_or(l.c4427) AS c4427, bool_or(l.c4426) AS c4426, bool_or(l.c5121) AS c5121,
           bool_or(l.vp AND NOT (l.vcd OR l.vfd OR l.ve)) AS vp, bool_or(l.ve) AS ve, bool_or(l.vcd) AS vcd,
           bool_or(l.vfd) AS vfd, bool_or(l.vr) AS vr, bool_or(l.cp AND NOT l.cs) AS cp, bool_or(l.ccd) AS ccd,
           bool_or(l.cs) AS cs, bool_or(l.cr) AS cr,
           bool_or(l.c4426 AND l.semn * l.credit > 0) AS credit_4426, bool_or(starts_with(l.cont, '6') AND l.semn * l.debit > 0) AS debit_6
    FROM pg_temp.decont_tva_linii l GROUP BY l.iddocument;

  -- The classification, class by class; "not yet classified" is not in the table under any class. An entry's class
  -- is a pair (TipT, TipC). TipT names the side: 'VV' the collected VAT (sales), 'CX' the deductible VAT
  -- (purchases). TipC names the class within the side:
  --   'RR' regularisations (VR on the collected side, CR on the deductible side: VAT on collection made due, later
  --        discounts, reverse charges, invoices after their receipt);
  --   'VV' taxable supplies (VP), 'E' exports and intra-Community supplies (VE), 'CD' supplies exempt with deduction
  --        (VCD), 'FD' supplies exempt without deduction (VFD), 'L' a client's document without VAT to a client abroad
  --        booked on VP (LivrareInStrainatate);
  --   'CX' purchases with deductible VAT (CP), 'CC' bank-paid purchases no other class took, 'CD' purchases for
  --        supplies with deduction (CCD), 'CS' exempt purchases (CS).
  -- An entry may hold several classes (a sale with an export line is 'VV'/'VV' and 'VV'/'E').
  DROP TABLE IF EXISTS pg_temp.zconta_rep;
  CREATE TEMP TABLE zconta_rep AS
    SELECT n.iddocument, 'VV'::varchar(2) AS tipt, 'RR'::varchar(2) AS tipc
    FROM pg_temp.decont_tva_note n WHERE n.c4427 AND n.vr;
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'VV', 'VV' FROM pg_temp.decont_tva_note n
    WHERE v_are_vp AND n.c4427 AND n.vp AND NOT EXISTS (SELECT 1 FROM pg_temp.zconta_rep r WHERE r.iddocument = n.iddocument);
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'VV', 'E' FROM pg_temp.decont_tva_note n WHERE v_are_ve AND n.ve;
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'VV', 'CD' FROM pg_temp.decont_tva_note n WHERE v_are_vcd AND n.vcd;
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'VV', 'FD' FROM pg_temp.decont_tva_note n WHERE v_are_vfd AND n.vfd;
  -- A client's document without VAT to a client abroad (LivrareInStrainatate), booked on the taxable supplies'
  -- revenue: supplied abroad, by the client's country and the lines' products, whatever kind of invoice bills it.
  -- (each such entry's document read by its number: they are few beside the year's entries)
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'VV', 'L' FROM pg_temp.decont_tva_note n
    WHERE v_are_vp AND n.vp AND NOT (n.c4427 OR n.ve OR n.vcd OR n.vfd)
      AND LivrareInStrainatate((SELECT h.sursa FROM zconta_capinregistrari h WHERE h.iddocument = n.iddocument)) IS NOT NULL;
  -- The deductible classes look at the deductible classes alone: a note that charges VAT in reverse (4426 = 4427) is
  -- collected VAT and deductible VAT at once.
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'CX', 'RR' FROM pg_temp.decont_tva_note n
    WHERE v_are_cr AND n.c4426 AND n.cr AND NOT EXISTS (SELECT 1 FROM pg_temp.zconta_rep r WHERE r.iddocument = n.iddocument AND r.tipt = 'CX');
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'CX', 'CX' FROM pg_temp.decont_tva_note n
    WHERE v_are_cp AND n.c4426 AND n.cp AND NOT EXISTS (SELECT 1 FROM pg_temp.zconta_rep r WHERE r.iddocument = n.iddocument AND r.tipt = 'CX');
  -- A bank-paid purchase that an earlier class took already counts there: the purchases row holds it once.
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'CX', 'CC' FROM pg_temp.decont_tva_note n
    WHERE n.jurnal = 'JB' AND n.c4426 AND n.c5121
      AND NOT EXISTS (SELECT 1 FROM pg_temp.zconta_rep r WHERE r.iddocument = n.iddocument AND r.tipt = 'CX');
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'CX', 'CD' FROM pg_temp.decont_tva_note n WHERE v_are_ccd AND n.c4426 AND n.ccd;
  INSERT INTO pg_temp.zconta_rep SELECT n.iddocument, 'CX', 'CS' FROM pg_temp.decont_tva_note n WHERE v_are_cs AND n.cs;

  -- The later discounts of the period allocated to a client's document supplied abroad (DiscountInStrainatate), by
  -- the entries that book them: each lowers, in the discount's period, the base of the supply it is allocated to, on
  -- that supply's row (Fiscal Code art. 287 c)), not among the taxable supplies where the entry, booked in red for
  -- the share of an invoice with VAT it also lowers, holds it on 709.
  DROP TABLE IF EXISTS pg_temp.decont_tva_discounturi;
  CREATE TEMP TABLE decont_tva_discounturi AS
    SELECT h.iddocument, d.loc, d.clasa, -d.lei AS suma
    FROM zconta_capinregistrari h CROSS JOIN LATERAL DiscountInStrainatate(h.sursa::text) d
    WHERE h.procedura = 'CorectiiNc' AND h.iddocument IN (SELECT n.iddocument FROM pg_temp.decont_tva_note n);

  -- Every line of every classified entry, once for each class of its entry.
  DROP TABLE IF EXISTS pg_temp.decont_tva_clase;
  CREATE TEMP TABLE decont_tva_clase AS
    SELECT r.tipt::text AS tipt, r.tipc::text AS tipc, l.*
    FROM pg_temp.zconta_rep r JOIN pg_temp.decont_tva_linii l ON l.iddocument = r.iddocument;

  -- Regularisations of collected VAT: the VAT lines that a rate names, and their base.
  SELECT v.baza, v.tva INTO v_baza, v_tva FROM decont_tva_baza('VV', 'RR') v;
  v_reg_colectat_tva := v_tva;
  v_reg_colectat_baza := v_baza + decont_tva_baza_incasare('VV');
  collectedregularisationvat := round(v_reg_colectat_tva);
  collectedregularisationbase := round(v_reg_colectat_baza);

  -- The taxable supplies' base is their revenue with the excise the sale charges (446): the excise is part of the
  -- VAT base.
  IF v_are_vp THEN
    SELECT coalesce(sum(CASE WHEN (l.vp AND NOT (l.vcd OR l.vfd OR l.ve)) OR starts_with(l.cont, '446') THEN l.semn * l.credit END), 0),
           coalesce(sum(CASE WHEN l.c4427 THEN l.semn * l.credit END), 0)
      INTO v_baza, v_tva FROM pg_temp.decont_tva_clase l WHERE l.tipt = 'VV' AND l.tipc = 'VV';
    taxablesalesbase := round(v_baza);
    taxablesalesvat := round(v_tva);
  END IF;
  -- The exports' lines apart by their document's client: an intra-Community supply (a client identified for VAT in
  -- another member state, ClasaLivrare) apart from an export outside the Union; a line of no export document is an
  -- export.
  IF v_are_ve THEN
    -- (each client's class read once: the month's export lines are many lines of a few clients)
    WITH e AS (
      SELECT l.semn * l.credit AS suma,
             (SELECT d.furnizor::text FROM capdocinte d WHERE d.document = h.sursa AND d.ec IN (13, 77, 78)) AS client
      FROM pg_temp.decont_tva_clase l
      JOIN zconta_capinregistrari h ON h.iddocument = l.iddocument
      WHERE l.tipt = 'VV' AND l.tipc = 'E' AND l.ve),
    k AS MATERIALIZED (SELECT x.client, coalesce(ClasaLivrare(x.client) = 'intracomunitara', false) AS intra
                     FROM (SELECT DISTINCT e.client FROM e WHERE e.client IS NOT NULL) x)
    SELECT round(coalesce(sum(CASE WHEN coalesce(k.intra, false) THEN e.suma END), 0)),
           round(coalesce(sum(CASE WHEN NOT coalesce(k.intra, false) THEN e.suma END), 0))
      INTO intracommunitysuppliesbase, exportsbase
      FROM e LEFT JOIN k ON k.client = e.client;
  END IF;
  IF v_are_vcd THEN
    exemptwithdeductionbase := round((SELECT coalesce(sum(l.semn * l.credit), 0) FROM pg_temp.decont_tva_clase l WHERE l.tipt = 'VV' AND l.tipc = 'CD' AND l.vcd));
  END IF;
  -- the supplies abroad of a client's document: the goods to a client of another member state among the
  -- intra-Community supplies, the services and the exports among the exempt with deduction
  SELECT sum(CASE WHEN x.loc = 'U' THEN l.semn * l.credit END), sum(CASE WHEN x.loc <> 'U' THEN l.semn * l.credit END)
    INTO v_baza, v_tva
    FROM pg_temp.decont_tva_clase l
    CROSS JOIN LATERAL (SELECT LivrareInStrainatate(h.sursa) AS loc FROM zconta_capinregistrari h WHERE h.iddocument = l.iddocument) x
    WHERE l.tipt = 'VV' AND l.tipc = 'L' AND l.vp;
  -- the later discounts on those supplies, on their rows
  SELECT CASE WHEN bool_or(d.loc = 'U') THEN coalesce(v_baza, 0) + sum(d.suma) FILTER (WHERE d.loc = 'U') ELSE v_baza END,
         CASE WHEN bool_or(d.loc <> 'U') THEN coalesce(v_tva, 0) + sum(d.suma) FILTER (WHERE d.loc <> 'U') ELSE v_tva END
    INTO v_baza, v_tva FROM pg_temp.decont_tva_discounturi d;
  IF v_baza IS NOT NULL THEN intracommunitysuppliesbase := round(coalesce(intracommunitysuppliesbase, 0) + v_baza); END IF;
  IF v_tva IS NOT NULL THEN exemptwithdeductionbase := round(coalesce(exemptwithdeductionbase, 0) + v_tva); END IF;
  IF v_are_vfd THEN
    exemptwithoutdeductionbase := round((SELECT coalesce(sum(l.semn * l.credit), 0) FROM pg_temp.decont_tva_clase l WHERE l.tipt = 'VV' AND l.tipc = 'FD' AND l.vfd));
  END IF;

  SELECT v.baza, v.tva INTO v_baza, v_tva FROM decont_tva_baza('CX', 'RR') v;
  -- The adjustment of the deducted VAT of the goods the month's counts found missing without justification, which
  -- the month's discharge books 635 = 4426 (Fiscal Code art. 304 (1) c)): its VAT as the notes took it off 4426, its
  -- base the goods' value missing (AjustareTvaLipsuri), both negative, among page 1's regularisations of deducted
  -- VAT and on the form's row of the adjustments, rd. 34, not rd. 33.
  SELECT sum(l.semn * (l.debit - l.credit)) INTO v_lipsuri_tva
  FROM pg_temp.decont_tva_linii l JOIN zconta_capinregistrari h ON h.iddocument = l.iddocument
  WHERE h.procedura = 'Descarcare' AND l.c4426;
  IF coalesce(v_lipsuri_tva, 0) <> 0 THEN
    v_lipsuri_baza := -coalesce((SELECT sum(a.baza) FROM generate_series(p_luna, p_luna + p_luni - 1) m,
                                        AjustareTvaLipsuri(m) a), 0);
    v_tva := coalesce(v_tva, 0) + v_lipsuri_tva;
    v_baza := coalesce(v_baza, 0) + v_lipsuri_baza;
  END IF;
  -- The VAT a note takes off 4426 to an expense (635 = 4426: the part of a purchase's VAT not deductible, Fiscal Code
  -- art. 297 (4), 298 (1)), in an entry of no deductible class: it reduces the deducted VAT, among its
  -- regularisations (rd. 33), its base none: the purchase stays whole on the row of its rate, and rd. 35 is what
  -- 4426 holds.
  SELECT sum(l.semn * (l.debit - l.credit)) INTO v_nedeductibil_tva
  FROM pg_temp.decont_tva_note n JOIN pg_temp.decont_tva_linii l ON l.iddocument = n.iddocument AND l.c4426
  JOIN zconta_capinregistrari h ON h.iddocument = n.iddocument
  WHERE n.credit_4426 AND n.debit_6 AND coalesce(h.procedura, '') <> 'Descarcare'
    AND NOT EXISTS (SELECT 1 FROM pg_temp.zconta_rep r WHERE r.iddocument = n.iddocument AND r.tipt = 'CX');
  IF coalesce(v_nedeductibil_tva, 0) <> 0 THEN
    v_tva := coalesce(v_tva, 0) + v_nedeductibil_tva;
    v_baza := coalesce(v_baza, 0);
  END IF;
  v_reg_dedus_tva := v_tva;
  v_reg_dedus_baza := v_baza + decont_tva_baza_incasare('CX');
  deductibleregularisationvat := round(v_reg_dedus_tva);
  deductibleregularisationbase := round(v_reg_dedus_baza);

  -- Purchases with deductible VAT: the bank-paid purchases and the purchases on the CP accounts together.
  v_cx_baza := 0;
  v_cx_tva := 0;
  IF v_are_cp THEN
    SELECT coalesce(sum(CASE WHEN l.cp AND NOT l.cs THEN l.semn * l.debit END), 0),
           coalesce(sum(CASE WHEN l.c4426 THEN l.semn * l.debit END), 0)
      INTO v_cx_baza, v_cx_tva FROM pg_temp.decont_tva_clase l WHERE l.tipt = 'CX' AND l.tipc = 'CX';
  END IF;
  SELECT v.baza, v.tva INTO v_baza, v_tva FROM decont_tva_baza('CX', 'CC') v;
  taxablepurchasesbase := round(coalesce(v_baza, 0) + v_cx_baza);
  taxablepurchasesvat := round(coalesce(v_tva, 0) + v_cx_tva);

  IF v_are_ccd THEN
    SELECT sum(CASE WHEN l.ccd THEN l.semn * l.debit END), sum(CASE WHEN l.c4426 THEN l.semn * l.debit END)
      INTO v_baza, v_tva FROM pg_temp.decont_tva_clase l WHERE l.tipt = 'CX' AND l.tipc = 'CD';
    purchasesfordeductiblesalesbase := round(v_baza);
    purchasesfordeductiblesalesvat := round(v_tva);
  END IF;
  -- The exempt and not taxable purchases (rd. 29): the period's purchases without VAT as the purchase journal lists
  -- them (AchizitiiScutiteDocumente), and what the lines of the company's list of exempt purchases (CS) add; a
  -- document whose entry that class took counts there, once.
  SELECT sum(d.baza) INTO v_scutite_baza
  FROM AchizitiiScutiteDocumente(make_date(p_an, p_luna, 1), make_date(p_an, p_luna, 1) + make_interval(months => p_luni)) d
  WHERE NOT v_are_cs OR d.document NOT IN (
    SELECT h.sursa::text FROM pg_temp.zconta_rep r JOIN zconta_capinregistrari h ON h.iddocument = r.iddocument
    WHERE r.tipt = 'CX' AND r.tipc = 'CS' AND h.sursa IS NOT NULL);
  IF v_are_cs OR v_scutite_baza IS NOT NULL THEN
    exemptpurchasesbase := round(coalesce(v_scutite_baza, 0)
      + coalesce((SELECT sum(l.semn * l.debit) FROM pg_temp.decont_tva_clase l WHERE l.tipt = 'CX' AND l.tipc = 'CS' AND l.cs), 0));
  END IF;

  -- The return on the form's rows (decont_tva_pe_randuri), and the totals and the balance as the form states them:
  -- the sums of the rows' whole lei (rd. 19, 35, 36, 37), so that the return's every page states the same totals.
  -- (the regularisations unrounded: rd. 16 and rd. 33 are what is left of them beside the rows that hold some of
  -- them, rounded once)
  PERFORM decont_tva_pe_randuri(v_reg_colectat_baza, v_reg_colectat_tva, v_reg_dedus_baza, v_reg_dedus_tva, v_lipsuri_baza, v_lipsuri_tva,
                                v_scutite_baza);
  collectedvattotal := (SELECT x.tva FROM pg_temp.decont_tva_randuri x WHERE x.rand = '19');
  deductiblevattotal := (SELECT x.tva FROM pg_temp.decont_tva_randuri x WHERE x.rand = '35');
  vattopay := (SELECT x.tva FROM pg_temp.decont_tva_randuri x WHERE x.rand = '37');
  vattorecover := (SELECT x.tva FROM pg_temp.decont_tva_randuri x WHERE x.rand = '36');
  -- The rows of VAT of page 1 add up to those totals. The taxable supplies are the form's rows of the same
  -- operations, rd. 9 to 11 and the supplies of rd. 16 at the rates it keeps apart; the regularisations of collected
  -- VAT the form's rd. 5 to 7 and the rest of rd. 16: together rd. 19. The regularisations of deductible VAT are rd.
  -- 33's and the adjustments of rd. 34 (rd. 33's purchases at a rate the form has no purchase row for left among the
  -- purchases); the purchases what rd.
  -- 35 leaves beside them and the purchases for supplies with deduction, an invoice after its receipt among them as
  -- on rd. 24 and 25 by its rate (its VAT deductible at the invoice, Fiscal Code art. 299 (1) a)).
  IF taxablesalesvat IS NOT NULL THEN
    SELECT coalesce(sum(x.baza), 0), coalesce(sum(x.tva), 0) INTO taxablesalesbase, taxablesalesvat
    FROM pg_temp.decont_tva_randuri x WHERE x.rand IN ('9', '10', '11') OR (x.rand = '16' AND x.cota IS NOT NULL);
  END IF;
  IF collectedregularisationvat IS NOT NULL THEN
    SELECT CASE WHEN collectedregularisationbase IS NOT NULL THEN coalesce(sum(x.baza), 0) END, coalesce(sum(x.tva), 0)
      INTO collectedregularisationbase, collectedregularisationvat
    FROM pg_temp.decont_tva_randuri x WHERE x.rand IN ('5', '6', '7') OR (x.rand = '16' AND x.cota IS NULL);
  END IF;
  SELECT round(coalesce(sum(x.reg_baza) FILTER (WHERE x.rand = '33' AND x.cota IS NOT NULL), 0))
           + coalesce(sum(x.baza) FILTER (WHERE x.rand IN ('33', '34') AND x.cota IS NULL), 0),
         round(coalesce(sum(x.reg_tva) FILTER (WHERE x.rand = '33' AND x.cota IS NOT NULL), 0))
           + coalesce(sum(x.tva) FILTER (WHERE x.rand IN ('33', '34') AND x.cota IS NULL), 0),
         taxablepurchasesbase + round(coalesce(sum(x.reg_baza) FILTER (WHERE x.rand IN ('24', '25')), 0))
    INTO v_baza, v_tva, taxablepurchasesbase
  FROM pg_temp.decont_tva_randuri x WHERE x.rand IN ('24', '25', '33', '34');
  -- (rows that hold regularisations decontTVA did not count make page 1 show them too: a purchase typed as one note
  -- with its part not deductible on 635 may be the month's only one)
  IF deductibleregularisationvat IS NOT NULL OR v_tva <> 0 THEN
    deductibleregularisationbase := CASE WHEN deductibleregularisationbase IS NOT NULL OR deductibleregularisationvat IS NULL
                                         THEN v_baza END;
    deductibleregularisationvat := v_tva;
  END IF;
  taxablepurchasesvat := deductiblevattotal - coalesce(purchasesfordeductiblesalesvat, 0) - coalesce(deductibleregularisationvat, 0);

  -- the classified lines and the rows stay for the return on the form's rows (DecontTVARanduri) until the next return
  DROP TABLE pg_temp.decont_tva_note;
  DROP TABLE pg_temp.decont_tva_linii;
  RETURN NEXT;
END
$$;

-- The return laid out on the rows of form D300 into the session table decont_tva_randuri (rand, cota, baza, tva, and
-- reg_baza, reg_tva: the part of the row decontTVA counted among its regularisations, unrounded), from the classified
-- lines decontTVA left in decont_tva_clase and its regularisations of each side, unrounded. Each row in whole lei,
-- rounded once (rd. 16 and rd. 33 too: the rest of the regularisations is taken before rounding, never as a
-- difference of rounded amounts); the totals are the sums of the rows.
--
-- Each entry first gives its amounts by section of the form (sectiuni.sectiune):
--   'livrari'    a taxable supply (class VV/VV), later split by the rates of its document's lines: rd. 9 at 21 %,
--                10 at 11 %, 11 at 9 %, any other rate (19 %, 5 %: a storno of an invoice of 2025) among the
--                regularisations, rd. 16, on a row of its own rate;
--   'achizitii'  a purchase with deductible VAT (classes CX/CX, CX/CC, CX/CD, and an invoice after its receipt taken
--                from CX/RR), split likewise: rd. 24 at 21 %, 25 at 11 %, any other rate (9 %, 19 %, 5 %) among the
--                regularisations, rd. 33, on a row of its own rate;
--   '5', '6', '7' and '20', '21', '22'  a reverse charge by the kind of its document: an intra-Community acquisition
--                (87), its return (88), an import under deferment (63), collected (from VV/RR) and deducted; the
--                services of an acquisition and of its return on rd. 7 and 22 (7.1 and 22.1 from a supplier of another
--                member state).
-- din_regularizari marks what decontTVA counted among its regularisations (the reverse charges collected, an invoice
-- after its receipt), so that rd. 16 and rd. 33 hold the rest of them.
-- The base-only rows come from the classes' lines: rd. 1 / 2 the intra-Community supplies / their returns (78), rd.
-- 14 the exports and the other supplies exempt with deduction, rd. 3 / 3.1 a supply exempt with deduction to a
-- client abroad / in another member state (and a client's document of services without VAT to one, class L), rd. 15 the supplies exempt without deduction, rd. 29 the exempt purchases
-- (p_achizitii_scutite: the purchases without VAT of the documents that no entry of the class CS took, decontTVA),
-- and rd. 5.1 / 20.1 the acquisitions from a supplier with a VAT code. The rules are in docs/rules/vat.md ("The VAT
-- return").
DROP FUNCTION IF EXISTS decont_tva_pe_randuri(bigint, bigint, bigint, bigint);
DROP FUNCTION IF EXISTS decont_tva_pe_randuri(numeric, numeric, numeric, numeric);
DROP FUNCTION IF EXISTS decont_tva_pe_randuri(numeric, numeric, numeric, numeric, numeric, numeric);
CREATE OR REPLACE FUNCTION decont_tva_pe_randuri(p_reg_colectat_baza numeric, p_reg_colectat_tva numeric,
                                                 p_reg_dedus_baza numeric, p_reg_dedus_tva numeric,
                                                 p_ajustari_baza numeric, p_ajustari_tva numeric,
                                                 p_achizitii_scutite numeric) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET client_min_messages = warning AS $$
BEGIN
  DROP TABLE IF EXISTS pg_temp.decont_tva_randuri;
  CREATE TEMP TABLE decont_tva_randuri AS
  WITH clase AS (SELECT * FROM pg_temp.decont_tva_clase),
  -- Each classified entry's document: its kind among the reverse-charged purchases and the exports, and its partner.
  sursa AS (
    SELECT h.iddocument, h.sursa::text AS document, d.ec, d.furnizor::text AS partener
    FROM zconta_capinregistrari h LEFT JOIN capdocinte d ON d.document = h.sursa AND d.ec IN (13, 63, 77, 78, 87, 88)
    WHERE h.iddocument IN (SELECT iddocument FROM pg_temp.zconta_rep)),
  -- the reverse-charged ones alone, kept apart: a month's few documents, read once by each of its entries' lines
  sursa_inversa AS MATERIALIZED (SELECT s.iddocument, s.ec FROM sursa s WHERE s.ec IN (63, 87, 88)),
  -- Per entry and section of the form: its base and its VAT, an acquisition's (87) as a whole.
  sectiuni_document AS (
    SELECT c.iddocument, 'livrari' AS sectiune, false AS din_regularizari,
           sum(CASE WHEN (c.vp AND NOT (c.vcd OR c.vfd OR c.ve)) OR starts_with(c.cont, '446') THEN c.semn * c.credit ELSE 0 END)
             - coalesce((SELECT sum(d.suma) FROM pg_temp.decont_tva_discounturi d WHERE d.iddocument = c.iddocument), 0) AS baza,
           sum(CASE WHEN c.c4427 THEN c.semn * c.credit ELSE 0 END) AS tva
    FROM clase c WHERE c.tipt = 'VV' AND c.tipc = 'VV' GROUP BY c.iddocument
    UNION ALL
    SELECT c.iddocument, CASE s.ec WHEN 87 THEN '5' WHEN 88 THEN '6' ELSE '7' END, true,
           sum(CASE WHEN NOT c.c442 THEN c.semn * c.debit ELSE 0 END),
           sum(CASE WHEN c.c4427 THEN c.semn * c.credit ELSE 0 END)
    FROM clase c JOIN sursa_inversa s ON s.iddocument = c.iddocument
    WHERE c.tipt = 'VV' AND c.tipc = 'RR' GROUP BY c.iddocument, s.ec
    UNION ALL
    SELECT c.iddocument,
           CASE WHEN s.ec IN (63, 87, 88) AND bool_or(c.c4427) THEN CASE s.ec WHEN 87 THEN '20' WHEN 88 THEN '21' ELSE '22' END
                ELSE 'achizitii' END, false,
           CASE WHEN s.ec IN (63, 87, 88) AND bool_or(c.c4427) THEN sum(CASE WHEN NOT c.c442 THEN c.semn * c.debit ELSE 0 END)
                ELSE sum(CASE WHEN (c.tipc = 'CX' AND c.cp AND NOT c.cs) OR (c.tipc = 'CD' AND c.ccd)
                                   OR (c.tipc = 'CC' AND NOT c.c442 AND NOT c.c5121) THEN c.semn * c.debit ELSE 0 END) END,
           sum(CASE WHEN c.c4426 THEN c.semn * c.debit ELSE 0 END)
    FROM clase c JOIN sursa s ON s.iddocument = c.iddocument
    WHERE c.tipt = 'CX' AND c.tipc IN ('CX', 'CC', 'CD') GROUP BY c.iddocument, s.ec
    UNION ALL
    -- An invoice after its receipt (its entry takes the receipt's 408 and 4428 to the supplier and the invoice's VAT
    -- to 4426) is a purchase of its month, its VAT deductible at the invoice (Fiscal Code art. 299 (1) a)), not a
    -- regularisation: among the purchases by rate, taken off rd. 33, its base the entry's other lines less the VAT
    -- the receipt held on 4428, so net of VAT.
    SELECT c.iddocument, 'achizitii', true,
           sum(CASE WHEN NOT c.c442 THEN c.semn * c.debit ELSE 0 END)
             - sum(CASE WHEN starts_with(c.cont, '4428') THEN c.semn * c.credit ELSE 0 END),
           sum(CASE WHEN c.c4426 THEN c.semn * c.debit ELSE 0 END)
    FROM clase c JOIN zconta_capinregistrari h ON h.iddocument = c.iddocument
    WHERE c.tipt = 'CX' AND c.tipc = 'RR' AND h.procedura = 'Cumparari' GROUP BY c.iddocument),
  -- An acquisition's (or its return's) share of services (its lines of a product whose type is a service, fel 5, by
  -- their value), and whether its supplier is identified for VAT in another member state (ClasaFurnizor).
  servicii AS (
    SELECT s.iddocument, sum(CASE WHEN t.fel = 5 THEN w.valoare ELSE 0 END) / nullif(sum(w.valoare), 0) AS parte,
           coalesce(ClasaFurnizor(s.partener) = 'intracomunitara', false) AS ue
    FROM sursa s JOIN "linii docinte" l ON l.document = s.document
    LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs" LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
    CROSS JOIN LATERAL (SELECT l.cantitatea * l.pret * (1 - coalesce(l.discount, 0) / 100) + coalesce(l.valoaretaxe, 0) AS valoare) w
    WHERE s.ec IN (87, 88) GROUP BY s.iddocument, s.partener),
  -- The services of an acquisition, bought from a supplier established abroad, are charged in reverse on rd. 7 and 22
  -- (Fiscal Code art. 278 (2), 307 (2)), rd. 7.1 and 22.1 of them from a supplier of another member state; its goods
  -- stay on rd. 5 and 20. An acquisition of both is shared by its lines' values. A return (88) adjusts the rows of what
  -- it returns (art. 287): its goods on rd. 6 and 21, its services back off rd. 7 / 7.1 and 22 / 22.1.
  sectiuni AS (
    SELECT x.iddocument, x.sectiune, x.din_regularizari, x.baza * (1 - coalesce(v.parte, 0)) AS baza,
           x.tva * (1 - coalesce(v.parte, 0)) AS tva, false AS serviciu_ue
    FROM sectiuni_document x LEFT JOIN servicii v ON v.iddocument = x.iddocument AND x.sectiune IN ('5', '6', '20', '21')
    WHERE coalesce(v.parte, 0) < 1
    UNION ALL
    SELECT x.iddocument, CASE WHEN x.sectiune IN ('5', '6') THEN '7' ELSE '22' END, x.din_regularizari, x.baza * v.parte,
           x.tva * v.parte, v.ue
    FROM sectiuni_document x JOIN servicii v ON v.iddocument = x.iddocument AND x.sectiune IN ('5', '6', '20', '21')
    WHERE v.parte > 0),
  -- The rates of an entry's document lines, each weighed by its VAT, for the supplies ('livrari') and the purchases
  -- ('achizitii'). A sale's document is a client's (Linii_IESIRI), a purchase's a supplier's (Linii DocInt); either
  -- may be an export's or an import's (Linii DocIntE).
  -- (each document's lines read by its number, OFFSET 0 keeping it so: the month's documents are few beside all
  -- the lines)
  ponderi AS (
    SELECT s.iddocument, 'livrari' AS sectiune, l.tva AS cota, sum(l."tva linie") AS pondere
    FROM sursa s CROSS JOIN LATERAL (SELECT l.tva, l."tva linie" FROM linii_iesiri l WHERE l.document = s.document AND l.tva > 0 OFFSET 0) l
    GROUP BY 1, 2, 3
    UNION ALL
    SELECT s.iddocument, 'achizitii', l.tva, sum(l."tva linie")
    FROM sursa s CROSS JOIN LATERAL (SELECT l.tva, l."tva linie" FROM "linii docint" l WHERE l.document = s.document AND l.tva > 0 OFFSET 0) l
    GROUP BY 1, 2, 3
    UNION ALL
    SELECT s.iddocument, p.sectiune, l.tva, sum((l.cantitatea * l.pret * (1 - coalesce(l.discount, 0) / 100)
                                       * coalesce(nullif(d."curs valutar", 0), 1) + coalesce(l.valoaretaxe, 0)) * l.tva / 100)
    FROM sursa s JOIN capdocinte d ON d.document = s.document JOIN "linii docinte" l ON l.document = d.document
    CROSS JOIN (VALUES ('livrari'), ('achizitii')) p(sectiune)
    WHERE l.tva > 0 GROUP BY 1, 2, 3),
  ponderate AS (
    SELECT p.*, sum(p.pondere) OVER w AS total, sum(p.pondere / p.cota) OVER w AS total_baza
    FROM ponderi p WINDOW w AS (PARTITION BY p.iddocument, p.sectiune)),
  cote AS (SELECT DISTINCT t.tva AS cota FROM tva t WHERE t.tva > 0),
  -- The VAT a purchase typed as one note books as an expense (635), the part of the invoice's VAT not deductible
  -- (Fiscal Code art. 297 (4), 298 (1); TvaNedeductibilaNota): with the deductible part it is the VAT the invoice
  -- charges, which names its rate.
  nedeductibil AS (
    SELECT l.iddocument, sum(l.semn * l.debit) AS tva FROM pg_temp.decont_tva_linii l
    WHERE starts_with(l.cont, '635') AND l.iddocument IN (SELECT r.iddocument FROM pg_temp.zconta_rep r WHERE r.tipt = 'CX')
      AND TvaNedeductibilaNota(l.iddocument) <> 0
    GROUP BY l.iddocument),
  -- the sections by rate, each entry's amounts shared by its document's rates, or, with no document lines, at the rate
  -- nearest its VAT over its base. A purchase typed as one note with its part not deductible on 635 is the purchase
  -- at the whole VAT, as the invoice booked whole and its note 635 = 4426 are: that part counted among the
  -- regularisations (din_regularizari), so that rd. 33 takes it off again.
  impartite AS (
    SELECT x.sectiune, x.din_regularizari, p.cota, x.baza * (p.pondere / p.cota) / p.total_baza AS baza, x.tva * p.pondere / p.total AS tva
    FROM sectiuni x JOIN ponderate p ON p.iddocument = x.iddocument AND p.sectiune = x.sectiune AND p.total <> 0
    WHERE x.sectiune IN ('livrari', 'achizitii')
    UNION ALL
    SELECT x.sectiune, y.din_regularizari,
           (SELECT c.cota FROM cote c
            ORDER BY CASE WHEN x.baza = 0 THEN -c.cota ELSE abs(c.cota - (x.tva + coalesce(nd.tva, 0)) * 100 / x.baza) END,
                     c.cota DESC LIMIT 1),
           y.baza, y.tva
    FROM sectiuni x LEFT JOIN nedeductibil nd ON nd.iddocument = x.iddocument AND x.sectiune = 'achizitii'
    CROSS JOIN LATERAL (VALUES (false, x.din_regularizari, x.baza, x.tva), (true, true, 0::numeric, nd.tva))
      y (nedeductibil, din_regularizari, baza, tva)
    WHERE x.sectiune IN ('livrari', 'achizitii') AND (NOT y.nedeductibil OR y.tva IS NOT NULL)
      AND NOT EXISTS (SELECT 1 FROM ponderate p WHERE p.iddocument = x.iddocument AND p.sectiune = x.sectiune AND p.total <> 0)),
  -- the supplies and the purchases by rate on their rows; a rate the form has no row for among the regularisations
  pe_cote AS (
    SELECT CASE WHEN i.sectiune = 'livrari' THEN CASE i.cota WHEN 21 THEN '9' WHEN 11 THEN '10' WHEN 9 THEN '11' ELSE '16' END
                ELSE CASE i.cota WHEN 21 THEN '24' WHEN 11 THEN '25' ELSE '33' END END AS rand,
           i.cota, sum(i.baza) AS baza, sum(i.tva) AS tva,
           coalesce(sum(i.baza) FILTER (WHERE i.din_regularizari), 0) AS reg_baza,
           coalesce(sum(i.tva) FILTER (WHERE i.din_regularizari), 0) AS reg_tva
    FROM impartite i GROUP BY 1, 2),
  -- The exports (VE) by their document's client, as decontTVA splits them: rd. 1 the intra-Community supplies, rd. 2
  -- their returns (78), rd. 14 the rest. The supplies exempt with deduction (VCD) by their client: one abroad
  -- (ClasaLivrare 'intracomunitara' or 'export', by the entry's document, an export or a client's invoice) has its
  -- place of supply outside Romania, rd. 3 (3.1 of it in another member state: Fiscal Code art. 278 (2)); with no
  -- document, a line on the foreign analytic ".2" the transfers book exports on (704.2) is abroad. The rest are
  -- exempt with deduction at home, rd. 14 with the exports.
  -- A client's document without VAT to a client abroad (class L, LivrareInStrainatate) on its revenue lines: its
  -- services on rd. 3 (3.1), its goods on rd. 1 or 14 by the client.
  scutite_linii AS (
    SELECT c.tipc, c.ve, c.vcd, c.vfd, c.semn * c.credit AS suma, s.ec, s.document, c.cont,
           coalesce(CASE WHEN s.ec IN (13, 77, 78) THEN s.partener END, f.client::text) AS client
    FROM clase c JOIN sursa s ON s.iddocument = c.iddocument
    LEFT JOIN cap_iesiri f ON f.document = s.document AND s.ec IS NULL AND c.tipc IN ('CD', 'L')
    WHERE c.tipt = 'VV' AND (c.tipc IN ('E', 'CD', 'FD') OR (c.tipc = 'L' AND c.vp))),
  -- (each client's class read once: the month's exempt lines are many lines of a few clients)
  clase_clienti AS MATERIALIZED (
    SELECT x.client, ClasaLivrare(x.client) AS clasa
    FROM (SELECT DISTINCT l.client FROM scutite_linii l WHERE l.client IS NOT NULL) x),
  scutite AS (
    SELECT x.tipc, x.ve, x.vcd, x.vfd, x.suma, x.ec,
           k.clasa, x.cont LIKE '%.2' AS analitic_extern, k.clasa IS NOT NULL OR x.ec IS NOT NULL AS are_client,
           CASE WHEN x.tipc = 'L' THEN LivrareInStrainatate(x.document) END AS strainatate
    FROM scutite_linii x LEFT JOIN clase_clienti k ON k.client = x.client),
  baze AS (
    SELECT '1' AS rand, sum(CASE WHEN x.clasa = 'intracomunitara' AND x.ec IS DISTINCT FROM 78 THEN x.suma END) AS baza
    FROM scutite x WHERE (x.tipc = 'E' AND x.ve) OR x.strainatate = 'U'
    UNION ALL
    SELECT '2', sum(CASE WHEN x.clasa = 'intracomunitara' AND x.ec = 78 THEN x.suma END) FROM scutite x WHERE x.tipc = 'E' AND x.ve
    UNION ALL
    SELECT '3', sum(x.suma) FROM scutite x
    WHERE (x.tipc = 'CD' AND x.vcd AND (x.clasa IN ('intracomunitara', 'export') OR (NOT x.are_client AND x.analitic_extern)))
       OR x.strainatate = 'L'
    UNION ALL
    SELECT '3.1', sum(x.suma) FROM scutite x
    WHERE ((x.tipc = 'CD' AND x.vcd) OR x.strainatate = 'L') AND x.clasa = 'intracomunitara'
    UNION ALL
    SELECT '14', sum(x.suma) FROM scutite x
    WHERE (x.tipc = 'E' AND x.ve AND x.clasa IS DISTINCT FROM 'intracomunitara') OR x.strainatate = 'E'
       OR (x.tipc = 'CD' AND x.vcd AND x.clasa IS DISTINCT FROM 'intracomunitara' AND x.clasa IS DISTINCT FROM 'export'
           AND (x.are_client OR NOT x.analitic_extern))
    UNION ALL
    -- the later discounts on the supplies abroad: goods to a client of another member state among the
    -- regularisations of the intra-Community supplies (rd. 2), services on rd. 3 / 3.1, exports on rd. 14
    SELECT CASE d.loc WHEN 'U' THEN '2' WHEN 'L' THEN '3' ELSE '14' END, d.suma FROM pg_temp.decont_tva_discounturi d
    UNION ALL
    SELECT '3.1', d.suma FROM pg_temp.decont_tva_discounturi d WHERE d.loc = 'L' AND d.clasa = 'intracomunitara'
    UNION ALL
    SELECT '15', sum(x.suma) FROM scutite x WHERE x.tipc = 'FD' AND x.vfd
    UNION ALL
    SELECT '29', sum(c.semn * c.debit) FROM clase c WHERE c.tipt = 'CX' AND c.tipc = 'CS' AND c.cs
    UNION ALL
    -- the purchases without VAT that no entry of the list of exempt purchases took (decontTVA)
    SELECT '29', p_achizitii_scutite),
  -- The acquisitions of rd. 5 / 20 whose supplier has a VAT code (registered for VAT in its member state): rd. 5.1
  -- and 20.1.
  din_care AS (
    SELECT CASE x.sectiune WHEN '5' THEN '5.1' ELSE '20.1' END AS rand, sum(x.baza) AS baza, sum(x.tva) AS tva
    FROM sectiuni x JOIN sursa s ON s.iddocument = x.iddocument
    JOIN furnizori f ON f.furnizor = s.partener
    WHERE x.sectiune IN ('5', '20') AND btrim(coalesce(f."cod fiscal", '')::text) <> ''
    GROUP BY 1
    UNION ALL
    SELECT CASE x.sectiune WHEN '7' THEN '7.1' ELSE '22.1' END, sum(x.baza), sum(x.tva)
    FROM sectiuni x WHERE x.sectiune IN ('7', '22') AND x.serviciu_ue
    GROUP BY 1)
  SELECT y.rand, y.cota, round(y.baza)::bigint AS baza, round(y.tva)::bigint AS tva,
         y.reg_baza::numeric AS reg_baza, y.reg_tva::numeric AS reg_tva
  FROM pe_cote y
  UNION ALL
  SELECT x.sectiune, NULL::numeric, round(sum(x.baza))::bigint, round(sum(x.tva))::bigint,
         CASE WHEN bool_or(x.din_regularizari) THEN sum(x.baza) ELSE 0 END,
         CASE WHEN bool_or(x.din_regularizari) THEN sum(x.tva) ELSE 0 END
  FROM sectiuni x WHERE x.sectiune NOT IN ('livrari', 'achizitii') GROUP BY x.sectiune
  UNION ALL
  SELECT d.rand, NULL, round(d.baza)::bigint, round(d.tva)::bigint, 0::bigint, 0::bigint FROM din_care d
  UNION ALL
  -- (a row without operations, or whose operations come to 0 lei, is left out, printed blank as the other empty rows)
  SELECT b.rand, NULL, round(sum(b.baza))::bigint, NULL::bigint, 0, 0 FROM baze b GROUP BY b.rand HAVING round(sum(b.baza)) <> 0;

  -- The regularisations are what decontTVA counted as regularisations beside the rows it holds among them (the
  -- reverse charges collected, the invoices after their receipts).
  INSERT INTO pg_temp.decont_tva_randuri
    SELECT '16', NULL::numeric,
           round(coalesce(p_reg_colectat_baza, 0) - coalesce((SELECT sum(x.reg_baza) FROM pg_temp.decont_tva_randuri x WHERE x.rand IN ('5', '6', '7')), 0))::bigint,
           round(coalesce(p_reg_colectat_tva, 0) - coalesce((SELECT sum(x.reg_tva) FROM pg_temp.decont_tva_randuri x WHERE x.rand IN ('5', '6', '7')), 0))::bigint,
           0, 0
    UNION ALL
    SELECT '33', NULL::numeric,
           round(coalesce(p_reg_dedus_baza, 0) - coalesce(p_ajustari_baza, 0)
                 - coalesce((SELECT sum(x.reg_baza) FROM pg_temp.decont_tva_randuri x WHERE x.rand IN ('24', '25', '33')), 0))::bigint,
           round(coalesce(p_reg_dedus_tva, 0) - coalesce(p_ajustari_tva, 0)
                 - coalesce((SELECT sum(x.reg_tva) FROM pg_temp.decont_tva_randuri x WHERE x.rand IN ('24', '25', '33')), 0))::bigint,
           0, 0
    UNION ALL
    -- the adjustments of deducted VAT (the goods missing without justification, Fiscal Code art. 304 (1) c)), the
    -- form's rd. 34 "Ajustari conform pro-rata / ajustari de taxa"; no row without them
    SELECT '34', NULL, round(coalesce(p_ajustari_baza, 0))::bigint, round(p_ajustari_tva)::bigint, 0, 0
    WHERE coalesce(p_ajustari_tva, 0) <> 0;

  -- The totals: rd. 19 the rows 1 to 16 without the "din care" rows (3.1, 5.1, 7.1), base and VAT; rd. 30 the rows 20 to 25
  -- (the exempt purchases of rd. 29 have no VAT and stay out of its base); rd. 35 = 30 + 33 + 34; the balance 35 against 19.
  INSERT INTO pg_temp.decont_tva_randuri
    SELECT '19', NULL::numeric, coalesce(sum(x.baza), 0)::bigint, coalesce(sum(x.tva), 0)::bigint, 0::bigint, 0::bigint FROM pg_temp.decont_tva_randuri x
    WHERE x.rand IN ('1', '2', '3', '5', '6', '7', '9', '10', '11', '14', '15', '16')
    UNION ALL
    SELECT '30', NULL, coalesce(sum(x.baza), 0)::bigint, coalesce(sum(x.tva), 0)::bigint, 0, 0 FROM pg_temp.decont_tva_randuri x
    WHERE x.rand IN ('20', '21', '22', '24', '25');
  INSERT INTO pg_temp.decont_tva_randuri
    SELECT '35', NULL::numeric, NULL::bigint, sum(x.tva)::bigint, 0::bigint, 0::bigint FROM pg_temp.decont_tva_randuri x
    WHERE x.rand IN ('30', '33', '34');
  INSERT INTO pg_temp.decont_tva_randuri
    SELECT '36', NULL::numeric, NULL::bigint, greatest(d.tva - c.tva, 0), 0::bigint, 0::bigint
    FROM pg_temp.decont_tva_randuri c, pg_temp.decont_tva_randuri d WHERE c.rand = '19' AND d.rand = '35'
    UNION ALL
    SELECT '37', NULL, NULL, greatest(c.tva - d.tva, 0), 0, 0
    FROM pg_temp.decont_tva_randuri c, pg_temp.decont_tva_randuri d WHERE c.rand = '19' AND d.rand = '35';
END
$$;

-- The return laid out on the rows of form D300: one row per row number (and per rate where the form keeps the rates
-- apart, or where a rate it has no row for goes among the regularisations), its base and its VAT in whole lei, in the
-- form's order; a row with no VAT column has its VAT null. decontTVA computes it (decont_tva_pe_randuri), and its
-- totals and balance are these rows' own. The rules are in docs/rules/vat.md ("The VAT return").
DROP FUNCTION IF EXISTS DecontTVARanduri(int, int);
CREATE OR REPLACE FUNCTION DecontTVARanduri(p_an int, p_luna int, p_luni int DEFAULT 1)
RETURNS TABLE (rand text, cota numeric, baza bigint, tva bigint)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET client_min_messages = warning AS $$
BEGIN
  PERFORM * FROM decontTVA(p_an, p_luna, p_luni);
  RETURN QUERY
    SELECT x.rand, x.cota, x.baza, x.tva FROM pg_temp.decont_tva_randuri x
    ORDER BY string_to_array(x.rand, '.')::int[], x.cota DESC NULLS LAST;
END
$$;
