-- The VAT journals' columns (reports/taxbooks/journal.cpp): what the union of a journal's documents cannot tell from
-- a document's header alone. The rules are in docs/rules/vat.md ("The VAT journals").

-- The rate a document without lines of its own (an accounting note, another receipt or payment) is listed at: the
-- company's rate above 0 nearest its VAT over its base, the higher of two as near. Null without VAT.
CREATE OR REPLACE FUNCTION CotaJurnal(p_baza numeric, p_tva numeric) RETURNS numeric
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT t.tva FROM tva t
  WHERE t.tva > 0 AND coalesce(p_tva, 0) <> 0
  ORDER BY CASE WHEN coalesce(p_baza, 0) = 0 THEN -t.tva ELSE abs(t.tva - p_tva * 100 / p_baza) END, t.tva DESC
  LIMIT 1
$$;

-- Where a client's document that charges no VAT (cap_iesiri, its header's VAT 0 and its value not) to a client abroad
-- (ClasaLivrare other than 'interna') is supplied: 'L' when every line is a service (a product whose type is of
-- fel 5), supplied where the client is established, outside Romania (Fiscal Code art. 278 (2)): rd. 3 of the return,
-- 3.1 for a client in another member state; else goods, 'U' an intra-Community supply to a client identified for VAT
-- in another member state (art. 294 (2) a), rd. 1), 'E' an export (art. 294 (1) a), rd. 14). Null for any other
-- document. The sales journal's columns and the return's rows both read it.
CREATE OR REPLACE FUNCTION LivrareInStrainatate(p_document text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT CASE
           WHEN NOT EXISTS (SELECT 1 FROM linii_iesiri l
                            LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs"
                            LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
                            WHERE l.document = h.document AND t.fel IS DISTINCT FROM 5) THEN 'L'
           WHEN k.clasa = 'intracomunitara' THEN 'U'
           ELSE 'E'
         END
  FROM cap_iesiri h CROSS JOIN LATERAL (SELECT ClasaLivrare(h.client::text) AS clasa) k
  WHERE h.document = p_document AND h."valoare tva" = 0 AND h."valoare neta" <> 0 AND k.clasa <> 'interna'
$$;

-- The column of a client's document that charges no VAT: 'L', 'U' or 'E' a supply to a client abroad
-- (LivrareInStrainatate); 'F' a supply exempt without the right of deduction, one whose entry credits an account of
-- the return's list VFD (its month's lists, else those every month starts from, 13); 'D' any other, exempt with the
-- right of deduction.
CREATE OR REPLACE FUNCTION ScutireJurnal(p_document text, p_client text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT CASE
           WHEN LivrareInStrainatate(p_document) IS NOT NULL THEN LivrareInStrainatate(p_document)
           WHEN EXISTS (
             SELECT 1
             FROM zconta_capinregistrari h
             JOIN zcontalinii_i l ON l.document = h.iddocument
             JOIN zconta_deconttva d ON d.tipcont::text COLLATE "C" = 'VFD'
                                    AND starts_with(l.cont::text COLLATE "C", btrim(d.cont::text) COLLATE "C")
             WHERE h.sursa = p_document AND l.credit <> 0
               AND d.luna = CASE WHEN EXISTS (SELECT 1 FROM zconta_deconttva m
                                              WHERE m.luna = extract(month FROM h.datadocument)::int)
                                 THEN extract(month FROM h.datadocument)::int ELSE 13 END)
             THEN 'F'
           ELSE 'D'
         END
$$;
