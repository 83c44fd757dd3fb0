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

-- The part of a purchase's VAT not deductible that a purchase typed as one accounting note books on 635 (611 1000 +
-- 4426 105 + 635 105 = 401 1210: a car's repair at 21 %, half not deductible, Fiscal Code art. 297 (4), 298 (1) a)):
-- its 635 when 4426 and 635 together are a rate of the table times the note's other debits (its base), within a leu;
-- else 0 (a 635 that is another tax, a note without 4426). The amount as the note's lines hold it, without the
-- storno's sign. The VAT return (rd. 24 / 25 at the whole VAT, rd. 33 the part taken off) and the purchase journal
-- both read it.
CREATE OR REPLACE FUNCTION TvaNedeductibilaNota(p_iddocument int) RETURNS numeric
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT CASE WHEN s.tva > 0 AND s.nedeductibil > 0 AND s.baza > 0
                   AND EXISTS (SELECT 1 FROM tva t WHERE t.tva > 0 AND abs(s.tva + s.nedeductibil - s.baza * t.tva / 100) <= 1)
              THEN s.nedeductibil ELSE 0 END
  FROM (SELECT coalesce(sum(l.debit) FILTER (WHERE left(l.cont, 4) = '4426'), 0) AS tva,
               coalesce(sum(l.debit) FILTER (WHERE left(l.cont, 3) = '635'), 0) AS nedeductibil,
               coalesce(sum(l.debit) FILTER (WHERE left(l.cont, 2) <> '44' AND left(l.cont, 3) <> '635'), 0) AS baza
        FROM zcontalinii_i l WHERE l.document = p_iddocument) s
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

-- A later discount granted to a client (a correction 201 whose type credits the client against 709,
-- EsteDiscountUlterior) lowers the base of the supplies it is allocated to, in the discount's own period (Fiscal Code
-- art. 287 c)): of its allocations (DiscountAlocari), those to a client's document supplied abroad
-- (LivrareInStrainatate 'L', 'U' or 'E'), each in lei with that document's place and its client's ClasaLivrare. The
-- return takes each off the row of the supply it lowers (rd. 3 / 3.1, rd. 2, rd. 14), the sales journal lists it in
-- that supply's column; an allocation to a supply with VAT stays among the regularisations with its VAT.
CREATE OR REPLACE FUNCTION DiscountInStrainatate(p_document text)
RETURNS TABLE (factura text, loc text, clasa text, lei numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT a.factura, x.loc, ClasaLivrare(c."cod tert"::text), a.lei
  FROM liniicorectii c
  CROSS JOIN LATERAL DiscountAlocari(c.document::text, NULL, NULL) a
  CROSS JOIN LATERAL (SELECT LivrareInStrainatate(a.factura) AS loc) x
  WHERE c.document = p_document AND c.ec = 201 AND EsteDiscountUlterior(c.tipcorectie, c.ec) AND x.loc IS NOT NULL
$$;

-- The same for an export document (CapDocIntE 13, 77, its return 78) that charges no VAT: 'L' when every line is a
-- service (fel 5; the transfer books it on the type's revenue's foreign analytic, 704.2, which the return puts on rd.
-- 3 / 3.1, Fiscal Code art. 278 (2)), else 'U' an intra-Community supply of goods to a client identified for VAT in
-- another member state (art. 294 (2) a), rd. 1 / 2), 'E' an export (art. 294 (1) a), rd. 14). Null for any other
-- document. The sales journal's columns and the export register's rows read it.
CREATE OR REPLACE FUNCTION LivrareExportInStrainatate(p_document text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT CASE
           WHEN EXISTS (SELECT 1 FROM "linii docinte" l WHERE l.document = h.document)
                AND NOT EXISTS (SELECT 1 FROM "linii docinte" l
                                LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs"
                                LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
                                WHERE l.document = h.document AND t.fel IS DISTINCT FROM 5) THEN 'L'
           WHEN ClasaLivrare(h.furnizor::text) = 'intracomunitara' THEN 'U'
           ELSE 'E'
         END
  FROM capdocinte h
  WHERE h.document = p_document AND h.ec IN (13, 77, 78) AND h."valoare tva" = 0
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

-- The purchases without VAT of p_dela to p_la (p_la excluded), each with its base in lei, a return or a discount
-- negative: the documents the purchase journal lists as exempt or not taxable (its column "Achizitii scutite sau
-- neimpozabile", parts P1 and P2 of reports/taxbooks/journal.cpp), read the same way: a supplier's invoice, its
-- return or discount (59 to 62, 82, 83, 85, 86) of a supplier whose category is not on 408, whose VAT is not on
-- payment, and an import (63) whose VAT is not deferred, each with no VAT and a value. The VAT return declares them
-- on rd. 29 "Achizitii de bunuri si servicii scutite de taxa sau neimpozabile" (Fiscal Code art. 292 exemptions;
-- a purchase outside the scope of the tax), beside what the company's list of exempt purchases (CS) adds.
CREATE OR REPLACE FUNCTION AchizitiiScutiteDocumente(p_dela timestamp, p_la timestamp)
RETURNS TABLE (document text, baza numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT d.document::text, CASE WHEN d.ec IN (60, 62, 83, 86) THEN -1 ELSE 1 END * d."valoare neta"
  FROM capdocint d
  JOIN furnizori f ON f.furnizor = d.furnizor
  JOIN "categorie furnizor" c ON c."categorie furnizor" = f."categorie furnizor"
  WHERE d."data documentului" >= p_dela AND d."data documentului" < p_la
    AND d.ec IN (59, 60, 61, 62, 82, 83, 85, 86) AND c.cont NOT LIKE '408%'
    AND d."valoare tva" = 0 AND d."valoare neta" <> 0
    AND d.tvalaincasare <> 1 AND NOT coalesce(ReturLaIncasare(false, d.ec, d.document, d.furnizor), false)
  UNION ALL
  SELECT e.document::text, e."valoare neta" + e."valoare taxe"
  FROM capdocinte e
  JOIN furnizori f ON f.furnizor = e.furnizor
  JOIN "categorie furnizor" c ON c."categorie furnizor" = f."categorie furnizor"
  WHERE e."data documentului" >= p_dela AND e."data documentului" < p_la
    AND e.ec = 63 AND c.cont NOT LIKE '408%'
    AND e."valoare tva" = 0 AND e."valoare neta" <> 0
    AND NOT coalesce(e."data documentului" <> e.dindata OR e.nrex = 1, false)
$$;

-- What the purchase invoice window says when it saves a supplier's invoice (59, 61, 82, 84, 85) without VAT from a
-- supplier established abroad (ClasaFurnizor 'intracomunitara' or 'export') that bills services (products of a type
-- of fel 5): a service to a taxable person is supplied where the buyer is established (Fiscal Code art. 278 (2)),
-- and then the buyer owes its VAT (art. 307 (2)), which the program charges in reverse on an intra-Community
-- acquisition (87, rd. 7 / 7.1 and 22 / 22.1 of the return). The invoice is saved as typed: the return declares
-- it, as the purchase journal lists it, among the purchases exempt or not taxable (rd. 29), since a service
-- whose place the other rules of art. 278 put abroad bears no VAT here. Null for any other document.
CREATE OR REPLACE FUNCTION ServiciiDinStrainatateFaraTva(p_document text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT format('Factura %s a furnizorului %s, stabilit %s, are servicii fără TVA (%s lei). Un serviciu prestat unei '
                'persoane impozabile are locul unde este stabilit beneficiarul (Codul fiscal art. 278 alin. (2)), iar '
                'atunci TVA-ul îl datorează cumpărătorul, prin taxare inversă (art. 307 alin. (2)): introduceți-l ca '
                'achiziție intracomunitară (87), cu TVA-ul taxat invers. Salvată așa, factura intră în decontul de TVA '
                'la rd. 29 (achiziții scutite sau neimpozabile), fără TVA.',
                btrim(d.document), btrim(coalesce(nullif(btrim(f."denumire furnizor"), ''), d.furnizor)),
                CASE ClasaFurnizor(d.furnizor) WHEN 'intracomunitara' THEN 'în alt stat membru al Uniunii Europene'
                     ELSE 'în afara Uniunii Europene' END,
                SumaRo(s.valoare))
  FROM capdocint d
  JOIN furnizori f ON f.furnizor = d.furnizor
  CROSS JOIN LATERAL (
    SELECT sum(l.cantitatea * l.pret * (1 - coalesce(l.discount, 0) / 100)) AS valoare
    FROM "linii docint" l JOIN coduriprodus p ON p."cod produs" = l."cod produs"
    JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
    WHERE l.document = d.document AND t.fel = 5) s
  WHERE d.document = p_document AND d.ec IN (59, 61, 82, 84, 85) AND d."valoare tva" = 0
    AND ClasaFurnizor(d.furnizor) IN ('intracomunitara', 'export') AND s.valoare > 0
$$;
