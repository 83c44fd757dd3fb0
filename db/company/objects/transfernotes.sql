-- The notes made from the documents (the transfers): sales (Vanzari), purchases (Cumparari), receipts
-- (IncasariNc), payments (PlatiNc) and balance corrections (CorectiiNc). One note per document, at the document's
-- day and in its journal, numbered as the document, marked with the procedure, the document (Sursa) and its day as
-- the period. A run takes the steps of every note run (closingnotes.sql, IncepeRulareNote): T = 1 removes the
-- procedure's notes of the period and books every document anew, T = 0 books only the documents that have no note
-- of the procedure and removes the notes whose document is gone (StergeNoteFaraDocument). Rules in docs/rules/stock.md, "Notes made from the documents".
--
-- Each procedure fills two lists of the transaction (nd_cap: the notes, nd_lin: their lines, keyed by k; nd_bani
-- holds the receipts' or payments' money documents on the way) and hands them to ScrieNoteDocumente, which checks
-- and writes them.

-- The accounts of the notes, by document kind (ConturiDocumente, db/company/02_accounting.sql): put in once, the
-- rules a company starts from (docs/rules/stock.md, "The account rules of the notes"); a company that changed them keeps
-- its own. Sales: the client (418 for delivery notes, else its category's account, else 4111), the lines on their
-- product type's revenue account (an advance invoice's net on 472; an export's on the export analytic ".2" of that
-- account), the VAT (4427: a delivery note's too, due at the delivery; 4428 not yet due on collection), the excise
-- (446). Purchases: the supplier (408 for delivery
-- notes, else its category's, else 401), the lines on their type's stock account or else its expense account (a
-- credit note 83 on the expense account, an advance invoice's net on 471, an invoice whose goods have not arrived
-- on the stock account's in-transit account 32x), the VAT (4428 not yet due, else 4426); an import's duty on 446,
-- its VAT paid at the customs (446) or charged in reverse (4427). Receipts, payments and corrections: the partner
-- by its category.
INSERT INTO conturidocumente (ec, rol, cont, sursa, analitic, descriere)
SELECT r.ec, r.rol, r.cont, r.sursa, r.analitic, r.descriere
FROM (
  SELECT k.ec, x.rol, x.cont, x.sursa, x.analitic, k.descriere
  FROM (VALUES (5, 'Aviz'), (6, 'Aviz retur'), (7, 'Aviz'), (8, 'Aviz retur')) AS k (ec, descriere)
  CROSS JOIN (VALUES ('Tert', '418', NULL, NULL), ('Linii', NULL, 'Cont Venit', NULL), ('TVA', '4427', NULL, NULL),
                     ('Accize', '446', NULL, NULL)) AS x (rol, cont, sursa, analitic)
  UNION ALL
  SELECT k.ec, x.rol, CASE WHEN x.rol = 'TVA' AND k.ec = 74 THEN '4428' WHEN x.rol = 'Linii' AND k.ec = 75 THEN '472' ELSE x.cont END,
         CASE WHEN x.rol = 'Linii' AND k.ec = 75 THEN NULL ELSE x.sursa END,
         x.analitic, k.descriere
  FROM (VALUES (9, 'Factura'), (10, 'Factura retur'), (11, 'Factura'), (12, 'Factura retur'), (72, 'Factura'),
               (73, 'Factura retur'), (74, 'Factura cu TVA la incasare'), (75, 'Factura de avans'),
               (76, 'Factura retur')) AS k (ec, descriere)
  CROSS JOIN (VALUES ('Tert', '4111', 'Categorie', NULL), ('Linii', NULL, 'Cont Venit', NULL), ('TVA', '4427', NULL, NULL),
                     ('Accize', '446', NULL, NULL)) AS x (rol, cont, sursa, analitic)
  UNION ALL
  SELECT k.ec, x.rol, x.cont, x.sursa, x.analitic, k.descriere
  FROM (VALUES (13, 'Export'), (77, 'Export'), (78, 'Export retur')) AS k (ec, descriere)
  CROSS JOIN (VALUES ('Tert', '4111', 'Categorie', NULL), ('Linii', NULL, 'Cont Venit', '.2'),
                     ('TVA', '4427', NULL, NULL)) AS x (rol, cont, sursa, analitic)
  UNION ALL
  SELECT k.ec, x.rol, CASE WHEN x.rol = 'TVA' AND k.ec = 84 THEN '4428' ELSE x.cont END,
         CASE WHEN x.rol = 'Tert' AND k.aviz THEN NULL WHEN x.rol = 'Linii' AND k.ec = 85 THEN NULL
              WHEN x.rol = 'Linii' AND k.ec = 83 THEN 'Cont Cheltuiala' ELSE x.sursa END,
         x.analitic, k.descriere
  FROM (VALUES (55, 'Aviz furnizor', true), (56, 'Aviz furnizor retur', true), (57, 'Aviz furnizor', true),
               (58, 'Aviz furnizor retur', true), (80, 'Aviz de consignatie', true), (81, 'Aviz de consignatie retur', true),
               (59, 'Factura furnizor', false), (60, 'Factura furnizor retur', false), (61, 'Factura furnizor', false),
               (62, 'Factura furnizor retur', false), (82, 'Factura furnizor', false), (83, 'Factura de reducere', false),
               (84, 'Factura cu TVA la incasare', false), (85, 'Factura de avans', false),
               (86, 'Factura furnizor retur', false)) AS k (ec, descriere, aviz)
  CROSS JOIN LATERAL (VALUES ('Tert', CASE WHEN k.aviz THEN '408' ELSE '401' END, 'Categorie', NULL::text),
                             ('Linii', CASE WHEN k.ec = 85 THEN '471' END, 'Stoc', NULL),
                             ('TVA', CASE WHEN k.aviz THEN '4428' ELSE '4426' END, NULL, NULL),
                             ('Tranzit', NULL, 'Tranzit', NULL)) AS x (rol, cont, sursa, analitic)
  WHERE x.rol <> 'Tranzit' OR k.ec IN (59, 61, 82, 84)
  UNION ALL
  -- the return of an intra-Community acquisition (88) leaves the depot through the discharge (justdesc, "Retur
  -- import", expense = stock at the month's cost): its own note takes the net off the expense, not the stock
  SELECT k.ec, x.rol, x.cont, CASE WHEN k.ec = 88 AND x.rol = 'Linii' THEN 'Cont Cheltuiala' ELSE x.sursa END, x.analitic, k.descriere
  FROM (VALUES (63, 'Import'), (87, 'Achizitie intracomunitara'), (88, 'Achizitie intracomunitara retur')) AS k (ec, descriere)
  CROSS JOIN (VALUES ('Tert', '401', 'Categorie', NULL), ('Linii', NULL, 'Stoc', NULL), ('TVA', '4426', NULL, NULL),
                     ('Taxe', '446', NULL, NULL), ('TVAVama', '446', NULL, NULL), ('TVAInvers', '4427', NULL, NULL)) AS x (rol, cont, sursa, analitic)
  WHERE x.rol <> 'TVAVama' OR k.ec = 63
  UNION ALL
  SELECT k.ec, 'Tert', k.cont, 'Categorie', NULL, k.descriere
  FROM (VALUES (101, 'Plata', '401'), (102, 'Plata', '401'), (103, 'Plata', '401'), (104, 'Plata', '401'), (105, 'Plata', '401'),
               (111, 'Incasare', '4111'), (112, 'Incasare', '4111'), (113, 'Incasare', '4111'), (114, 'Incasare', '4111'),
               (115, 'Incasare', '4111'), (200, 'Corectie debit client', '4111'), (201, 'Corectie credit client', '4111'),
               (202, 'Corectie debit furnizor', '401'), (203, 'Corectie credit furnizor', '401')) AS k (ec, descriere, cont)
) AS r
WHERE NOT EXISTS (SELECT 1 FROM conturidocumente);

-- Rules come since, put in where their kind and role have none (a company that changed one keeps its own): the
-- receipt note (64) of goods whose invoice has not come, its lines on their stock account against 408 and their VAT
-- not yet due on 4428 (the accounts an invoice that comes after it clears); the stornos of invoices whose goods have
-- not arrived (60, 62, 86) in transit as those invoices; the invoices of delivery notes (11, their returns 12; from
-- suppliers 61, 62), which move the notes' 418 to the client (408 from the supplier: Aviz), a client's invoice
-- leaving on 4427 (TVAAviz) only the bani between its own VAT and the notes' (due at the delivery), a supplier's
-- moving the notes' VAT from 4428 (TVAAviz) to 4426; the returns to suppliers whose goods are not in transit (56, 58, 60, 81, 86: Retur),
-- whose lines go on their type's expense account, since the stock account moves only with the stock: the month's
-- discharge takes the goods a return moves out of the depot at the cost the stock gives them (justdesc, "Retururi
-- la furnizori"), and a return that moves none (86, or one without a depot) leaves the stock account as it is; the
-- expense keeps the difference from their price.
INSERT INTO conturidocumente (ec, rol, cont, sursa, analitic, descriere)
VALUES (64, 'Tert', '408', NULL, NULL, 'Nota de receptie'), (64, 'Linii', NULL, 'Stoc', NULL, 'Nota de receptie'),
       (64, 'TVA', '4428', NULL, NULL, 'Nota de receptie'),
       (60, 'Tranzit', NULL, 'Tranzit', NULL, 'Factura furnizor retur'),
       (62, 'Tranzit', NULL, 'Tranzit', NULL, 'Factura furnizor retur'),
       (86, 'Tranzit', NULL, 'Tranzit', NULL, 'Factura furnizor retur'),
       (11, 'Aviz', '418', NULL, NULL, 'Factura'), (11, 'TVAAviz', '4427', NULL, NULL, 'Factura'),
       (12, 'Aviz', '418', NULL, NULL, 'Factura retur'), (12, 'TVAAviz', '4427', NULL, NULL, 'Factura retur'),
       (61, 'Aviz', '408', NULL, NULL, 'Factura furnizor'), (61, 'TVAAviz', '4428', NULL, NULL, 'Factura furnizor'),
       (62, 'Aviz', '408', NULL, NULL, 'Factura furnizor retur'), (62, 'TVAAviz', '4428', NULL, NULL, 'Factura furnizor retur'),
       (56, 'Retur', NULL, 'Cont Cheltuiala', NULL, 'Aviz furnizor retur'),
       (58, 'Retur', NULL, 'Cont Cheltuiala', NULL, 'Aviz furnizor retur'),
       (60, 'Retur', NULL, 'Cont Cheltuiala', NULL, 'Factura furnizor retur'),
       (81, 'Retur', NULL, 'Cont Cheltuiala', NULL, 'Aviz de consignatie retur'),
       (86, 'Retur', NULL, 'Cont Cheltuiala', NULL, 'Factura furnizor retur')
ON CONFLICT (ec, rol) DO NOTHING;

-- A supplier's document that buys a fixed asset (a line of a product type of Fel 7) is owed on 404 "Furnizori de
-- imobilizari" (OMFP 1802/2014), whatever the supplier's category (ContDocumentImobilizari, openitems.sql): the
-- purchase invoices, their returns and credit notes, the imports; the payments and corrections that settle such a
-- document clear it there.
INSERT INTO conturidocumente (ec, rol, cont, sursa, analitic, descriere)
SELECT k.ec, 'Imobilizari', '404', NULL, NULL, k.descriere
FROM (VALUES (59, 'Factura furnizor'), (60, 'Factura furnizor retur'), (82, 'Factura furnizor'),
             (83, 'Factura de reducere'), (84, 'Factura cu TVA la incasare'), (86, 'Factura furnizor retur'),
             (63, 'Import'), (87, 'Achizitie intracomunitara'), (88, 'Achizitie intracomunitara retur')) AS k (ec, descriere)
ON CONFLICT (ec, rol) DO NOTHING;

-- A delivery note's VAT is due at the delivery (Fiscal Code art. 281 (1), 282 (1)-(2)), not at its invoice: a company
-- whose rules still hold it on 4428 until the invoice (the rule of earlier versions) takes it on 4427 at the note,
-- and its invoice of delivery notes then clears it from 4427.
UPDATE conturidocumente SET cont = '4427'
WHERE ((ec BETWEEN 5 AND 8 AND rol = 'TVA') OR (ec IN (11, 12) AND rol = 'TVAAviz')) AND btrim(cont) = '4428';

-- The in-transit account of a stock account (OMFP 1802/2014, group 32 "Stocuri in curs de aprovizionare"): 301 ->
-- 321, 302 -> 322, 303 -> 323, 361 -> 326, 371 -> 327, 381 -> 328; none for another account.
CREATE OR REPLACE FUNCTION ContTranzit(p_stoc text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN (btrim(p_stoc) COLLATE "C") ~ '^30[1-3]' THEN '32' || substr(btrim(p_stoc), 3, 1)
              WHEN (btrim(p_stoc) COLLATE "C") ~ '^3[678]1' THEN '32' || substr(btrim(p_stoc), 2, 1) END
$$;

-- An account of class 8 (OMFP 1802/2014, "Conturi speciale"): kept off the balance sheet, in single entry, so
-- never on a line of a note. Goods received on consignment stand on one (8033 "Valori materiale primite in
-- pastrare sau custodie"): they stay the consignor's until the company sells them.
CREATE OR REPLACE FUNCTION ContInAfaraBilantului(p_cont text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT coalesce(left(btrim(p_cont), 1) = '8', false)
$$;

-- The account a rule of ConturiDocumente gives (p_cont, p_sursa, p_analitic of the rule; null: no rule), for a
-- partner of category account p_categorie and a line of product kind p_fel whose type has the accounts p_stoc,
-- p_cheltuiala and p_venit. Null when there is none. A stocked line whose stock account is off the balance sheet
-- (goods received on consignment, bought by the consignor's invoice only when sold) goes on the expense account.
CREATE OR REPLACE FUNCTION ContRegula(p_cont text, p_sursa text, p_analitic text, p_categorie text, p_fel int,
                                      p_stoc text, p_cheltuiala text, p_venit text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE coalesce(p_sursa, '')
           WHEN '' THEN nullif(btrim(p_cont), '')
           WHEN 'Categorie' THEN coalesce(nullif(btrim(p_categorie), ''), nullif(btrim(p_cont), '')) || coalesce(btrim(p_analitic), '')
           WHEN 'Cont Venit' THEN nullif(btrim(p_venit), '') || coalesce(btrim(p_analitic), '')
           WHEN 'Cont Cheltuiala' THEN nullif(btrim(p_cheltuiala), '') || coalesce(btrim(p_analitic), '')
           WHEN 'Stoc' THEN CASE WHEN p_fel IN (0, 1, 3, 4, 7) AND NOT ContInAfaraBilantului(p_stoc) THEN nullif(btrim(p_stoc), '')
                                 ELSE nullif(btrim(p_cheltuiala), '') END || coalesce(btrim(p_analitic), '')
           WHEN 'Tranzit' THEN ContTranzit(CASE WHEN p_fel IN (0, 1, 3, 4, 7) THEN p_stoc END)
         END
$$;

-- Why a line has no account p_cont (null when it has one): its rule missing, or its product without the type's
-- account the rule names, in the words of the message that stops the run; p_ec and p_rol name the rule, p_sursa its
-- source, p_produs and p_tip the line's product and type. Stable as format() is, so that the planner writes it into
-- the statement that asks it of every line (an immutable one with a stable body is called line by line).
CREATE OR REPLACE FUNCTION LipsaRegula(p_cont text, p_ec int, p_rol text, p_sursa text, p_produs text, p_tip text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_cont IS NOT NULL THEN NULL
              WHEN p_sursa IN ('Cont Venit', 'Cont Cheltuiala', 'Stoc', 'Tranzit') AND p_tip IS NULL
              THEN format('produsul %s nu are tip de produs', p_produs)
              WHEN p_sursa IN ('Cont Venit', 'Cont Cheltuiala', 'Stoc', 'Tranzit')
              THEN format('tipul de produs %s nu are contul %s cerut de felul de document %s', p_tip,
                          CASE p_sursa WHEN 'Stoc' THEN 'de stoc sau de cheltuiala' WHEN 'Tranzit' THEN 'de stoc in curs de aprovizionare'
                                       ELSE '"' || p_sursa || '"' END, p_ec)
              ELSE format('felul de document %s nu are contul %s in ConturiDocumente', p_ec, p_rol) END
$$;

-- The rules of ConturiDocumente of the kinds p_ec for the roles p_roluri, each with the role as asked (r.rol matches
-- it as the table's names match) and the rule's columns of their own types: a run joins its many lines to these few
-- rows on their kind and the role's plain text, not each line to the table in its collation.
CREATE OR REPLACE FUNCTION RegulileFelurilor(p_ec int[], p_roluri text[])
RETURNS TABLE (ec int, rol text, cont compat.varchar_20, sursa compat.varchar_20, analitic compat.varchar_10)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT r.ec, x.rol, r.cont, r.sursa, r.analitic
  FROM unnest(p_roluri) AS x (rol) JOIN conturidocumente r ON r.ec = ANY (p_ec) AND r.rol = x.rol
$$;

-- Whether settled document p_document is in a currency (an export or import, a correction in a currency): an
-- allocation row that settles it without its rate (CursF, which another writer than the allocation lists may leave
-- out) settles it at the document's own rate as the open items take it, and books its rate difference
-- (LiniiDiferenteCurs) as a row with the rate does. An allocation at a rate other than 1 settles at a rate, whatever
-- the document: coalesce(cursf <> 1, DocumentInValuta(document)).
CREATE OR REPLACE FUNCTION DocumentInValuta(p_document text) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT EXISTS (SELECT 1 FROM capdocinte d WHERE d.document = p_document AND coalesce(nullif(d."tip valuta", ''), 'ROL') <> 'ROL')
      OR EXISTS (SELECT 1 FROM liniicorectii d WHERE d.document = p_document AND coalesce(nullif(d."tip valuta", ''), 'ROL') <> 'ROL')
$$;

-- The notes of the transfers dated in [p_dela, p_la] (of procedure p_procedura; null: of every transfer) whose document
-- is gone: a document removed by any writer (an import, a tool, plain SQL) leaves its note naming it (Sursa), which
-- no run of the document books again. One row per transfer and the documents its notes name: sales (Cap_IESIRI but
-- the custody moves, the exports 13, 77 and 78 of CapDocIntE), purchases (CapDocInt, the imports 63, 87 and 88, the
-- receipt notes by their key SursaReceptie), receipts (CapIncasari, the other receipts of CapApi), payments (CapPlati,
-- the other payments) and balance corrections (LiniiCorectii); a note of a rate difference names the return, receipt
-- or payment that settles (NoteDiferenteCurs), among the same documents. Each note asks its document by its key:
-- first among the keys spelt byte for byte as its own (COLLATE "C", a set hashed once as bytes), and only a key none
-- spells so, in the keys' own collation, which ignores case, through the document's index (OFFSET 0: one probe a note,
-- never a hash of every document's key in that collation, which had cost the year's validation 1.3 s at scale 230).
CREATE OR REPLACE FUNCTION NoteFaraDocument(p_dela date, p_la date, p_procedura text DEFAULT NULL)
RETURNS TABLE (iddocument int, procedura text, numar text, sursa text, data timestamp, validat boolean)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT h.iddocument, h.procedura::text, coalesce(h.numardocument, h.iddocument::text)::text, h.sursa::text, h.datadocument,
         h.validat = 1
  FROM zconta_capinregistrari h
  WHERE h.procedura IN ('Vanzari', 'Cumparari', 'IncasariNc', 'PlatiNc', 'CorectiiNc')
    AND (p_procedura IS NULL OR h.procedura = p_procedura)
    AND h.perioadadela >= p_dela AND h.perioadadela < p_la + 1
    AND NOT CASE h.procedura
      WHEN 'Vanzari' THEN (h.sursa::text COLLATE "C") IN (SELECT d.document::text COLLATE "C" FROM cap_iesiri d WHERE d.ec NOT IN (70, 71))
                       OR (h.sursa::text COLLATE "C") IN (SELECT d.document::text COLLATE "C" FROM capdocinte d WHERE d.ec IN (13, 77, 78))
                       OR EXISTS (SELECT 1 FROM cap_iesiri d WHERE d.document = h.sursa AND d.ec NOT IN (70, 71) OFFSET 0)
                       OR EXISTS (SELECT 1 FROM capdocinte d WHERE d.document = h.sursa AND d.ec IN (13, 77, 78) OFFSET 0)
      WHEN 'Cumparari' THEN (h.sursa::text COLLATE "C") IN (SELECT d.document::text COLLATE "C" FROM capdocint d)
                         OR (h.sursa::text COLLATE "C") IN (SELECT d.document::text COLLATE "C" FROM capdocinte d WHERE d.ec IN (63, 87, 88))
                         OR EXISTS (SELECT 1 FROM capdocint d WHERE d.document = h.sursa OFFSET 0)
                         OR EXISTS (SELECT 1 FROM capdocinte d WHERE d.document = h.sursa AND d.ec IN (63, 87, 88) OFFSET 0)
                         OR EXISTS (SELECT 1 FROM "cap intrari" d
                                    WHERE (h.sursa::text COLLATE "C") ~ '^NIR:[0-9]{1,9}$' AND d.iddocument = substr(h.sursa::text, 5)::int)
      WHEN 'IncasariNc' THEN (h.sursa::text COLLATE "C") IN (SELECT d.document::text COLLATE "C" FROM capincasari d WHERE d.ec BETWEEN 111 AND 115)
                          OR (h.sursa::text COLLATE "C") IN (SELECT d.document::text COLLATE "C" FROM capapi d WHERE d.ec >= 111)
                          OR EXISTS (SELECT 1 FROM capincasari d WHERE d.document = h.sursa AND d.ec BETWEEN 111 AND 115 OFFSET 0)
                          OR EXISTS (SELECT 1 FROM capapi d WHERE d.document = h.sursa AND d.ec >= 111 OFFSET 0)
      WHEN 'PlatiNc' THEN (h.sursa::text COLLATE "C") IN (SELECT d.document::text COLLATE "C" FROM capplati d WHERE d.ec BETWEEN 101 AND 105)
                       OR (h.sursa::text COLLATE "C") IN (SELECT d.document::text COLLATE "C" FROM capapi d WHERE d.ec < 111)
                       OR EXISTS (SELECT 1 FROM capplati d WHERE d.document = h.sursa AND d.ec BETWEEN 101 AND 105 OFFSET 0)
                       OR EXISTS (SELECT 1 FROM capapi d WHERE d.document = h.sursa AND d.ec < 111 OFFSET 0)
      WHEN 'CorectiiNc' THEN (h.sursa::text COLLATE "C") IN (SELECT d.document::text COLLATE "C" FROM liniicorectii d WHERE d.ec BETWEEN 200 AND 203)
                          OR EXISTS (SELECT 1 FROM liniicorectii d WHERE d.document = h.sursa AND d.ec BETWEEN 200 AND 203 OFFSET 0)
    END
$$;

-- The notes of procedure p_procedura of [p_dela, p_la] whose document is gone (NoteFaraDocument) removed, as a run that
-- books anew removes them: the start of a run that books only what is missing (T = 0). A validated note, or one of a
-- day journal OD closed, stays; the validation names it.
CREATE OR REPLACE FUNCTION StergeNoteFaraDocument(p_procedura text, p_dela date, p_la date) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  od date := DataInchisa('OD')::date;
  ids int[];
BEGIN
  SELECT array_agg(n.iddocument) INTO ids FROM NoteFaraDocument(p_dela, p_la, p_procedura) n
  WHERE NOT n.validat AND (od IS NULL OR n.data::date > od);
  IF ids IS NOT NULL THEN
    PERFORM StergeNote(ids);
  END IF;
END $$;

-- Empties (or makes) the lists a transfer fills.
CREATE OR REPLACE FUNCTION PregatesteNoteDocumente() RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF to_regclass('pg_temp.nd_cap') IS NULL THEN
    -- nume: the document as a refusal names it, when its key (sursa) is not its number
    CREATE TEMP TABLE nd_cap (k text PRIMARY KEY, sursa text NOT NULL, data timestamp NOT NULL, jurnal text NOT NULL,
                              numar text, expl text, storno int NOT NULL DEFAULT 0, valuta text NOT NULL DEFAULT 'ROL',
                              curs numeric NOT NULL DEFAULT 1, nume text) ON COMMIT DROP;
    CREATE TEMP TABLE nd_lin (k text NOT NULL, cont text, debit numeric NOT NULL DEFAULT 0,
                              credit numeric NOT NULL DEFAULT 0, ord int NOT NULL DEFAULT 0, lipsa text) ON COMMIT DROP;
    -- a receipt or payment as the side's run reads it once: its partner, day and currency too
    CREATE TEMP TABLE nd_bani (k text PRIMARY KEY, document text NOT NULL, cont text, banca text, valoare numeric, ec int,
                               tert text, zi date, valuta text) ON COMMIT DROP;
    -- what a payment settles of documents owed on another account than its own (a fixed asset's 404): the lei it
    -- brought for them, by account (their rate difference goes there too, LiniiDiferenteCurs)
    CREATE TEMP TABLE nd_alt (k text NOT NULL, cont text NOT NULL, lei numeric NOT NULL) ON COMMIT DROP;
  ELSE
    -- emptied anew, not of their rows: a month-end's runs of a year, one transaction, would else read every run's
    -- rows before again (the removed rows stay until the transaction ends)
    TRUNCATE pg_temp.nd_cap, pg_temp.nd_lin, pg_temp.nd_bani, pg_temp.nd_alt;
  END IF;
END $$;

-- The account of each cash desk (numerar) and bank (CapIncasari, CapPlati and CapApi name them by code in Banca; a
-- desk's code may be a bank's too: a row of the cash kinds, 101 / 111, is booked on the desk's account).
DROP FUNCTION IF EXISTS ConturiTrezorerie();
CREATE FUNCTION ConturiTrezorerie() RETURNS TABLE (cod text, cont text, numerar boolean)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT "cod casierie"::text, nullif(btrim(analitic), '')::text, true FROM casierii
  UNION ALL
  SELECT "cod banca"::text, nullif(btrim(cont), '')::text, false FROM banci
$$;

-- Writes the notes of the lists for procedure p_procedura: with p_reface false the documents that already have a
-- note of the procedure are left out. Lines without an amount are dropped, and a note left without lines. Refused,
-- naming them, when a line has no account or one the chart lacks, or when a note does not balance. The lines go
-- debits first, then by their order and account, so that a note with several lines on both sides pairs as its
-- lines were laid down (docs/rules/reports.md, "The ledgers' movements"). Returns the number of notes written.
-- The lines find their note's number by its key in a hash of the notes: the planner, knowing neither list's size,
-- would sort both by their keys to merge them, and then sort the lines again by their notes' numbers.
CREATE OR REPLACE FUNCTION ScrieNoteDocumente(p_procedura text, p_reface boolean) RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET enable_mergejoin = off AS $$
DECLARE
  n int;
  faracont text;
  lipsa text;
  dezechilibru text;
  -- taken once for the notes, not row by row: the notes' sequence and the run's moment (Generata)
  secventa regclass := pg_get_serial_sequence('zconta_capinregistrari', 'iddocument')::regclass;
  moment timestamp := MomentRulare();
BEGIN
  IF NOT p_reface THEN
    DELETE FROM pg_temp.nd_cap c
    WHERE EXISTS (SELECT 1 FROM zconta_capinregistrari h
                  WHERE h.procedura = p_procedura AND h.sursa = left(c.sursa, 20)
                    AND h.perioadadela = date_trunc('day', c.data));
  END IF;
  DELETE FROM pg_temp.nd_lin l
  WHERE (l.debit = 0 AND l.credit = 0) OR NOT EXISTS (SELECT 1 FROM pg_temp.nd_cap c WHERE c.k = l.k);
  DELETE FROM pg_temp.nd_cap c WHERE NOT EXISTS (SELECT 1 FROM pg_temp.nd_lin l WHERE l.k = c.k);

  SELECT (SELECT count(*) FROM pg_temp.nd_cap),
         (SELECT left(string_agg(DISTINCT coalesce(c.nume, c.sursa), ', '), 100) || coalesce('. Cauza: ' || left(string_agg(DISTINCT l.lipsa, '; '), 300), '')
          FROM pg_temp.nd_lin l JOIN pg_temp.nd_cap c ON c.k = l.k WHERE l.cont IS NULL),
         -- each account once against the chart, each note's sums by its key alone (the few unbalanced named after)
         (SELECT string_agg(x.cont, ', ' ORDER BY x.cont)
          FROM (SELECT DISTINCT l.cont FROM pg_temp.nd_lin l WHERE l.cont IS NOT NULL) x
          WHERE NOT EXISTS (SELECT 1 FROM zconta_plan p WHERE p.cont = x.cont)),
         (SELECT string_agg(x.sursa || ' (debit ' || SumaRo(x.debit) || ', credit ' || SumaRo(x.credit) || ')', ', ' ORDER BY x.sursa)
          FROM (SELECT coalesce(c.nume, c.sursa) AS sursa, u.debit, u.credit
                FROM (SELECT l.k, sum(l.debit) AS debit, sum(l.credit) AS credit FROM pg_temp.nd_lin l GROUP BY l.k
                      HAVING sum(l.debit - l.credit) <> 0) u
                JOIN pg_temp.nd_cap c ON c.k = u.k) x)
    INTO n, faracont, lipsa, dezechilibru;
  IF faracont IS NOT NULL THEN
    RAISE EXCEPTION 'Nu se poate stabili contul unor linii ale notelor (%), documentele: %.', p_procedura, faracont
      USING ERRCODE = 'check_violation';
  END IF;
  IF lipsa IS NOT NULL THEN
    RAISE EXCEPTION 'Contul % nu exista in planul de conturi (notele %).', left(lipsa, 100), p_procedura
      USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF dezechilibru IS NOT NULL THEN
    RAISE EXCEPTION 'Notele % nu sunt echilibrate (debit diferit de credit) pentru documentele: %.', p_procedura,
      left(dezechilibru, 400) USING ERRCODE = 'check_violation';
  END IF;

  -- the notes numbered in date order, then their lines
  WITH ids AS MATERIALIZED (
    SELECT x.k, nextval(secventa)::int AS id
    FROM (SELECT k FROM pg_temp.nd_cap ORDER BY data, jurnal, k) x),
  cap AS (
    INSERT INTO zconta_capinregistrari (iddocument, numardocument, datadocument, jurnal, explicatiedoc, storno, tipvaluta,
                                        ratacurs, procedura, perioadadela, perioadala, sursa, generata)
    SELECT i.id, left(c.numar, 20), c.data, c.jurnal, left(c.expl, 100), c.storno, c.valuta, c.curs, p_procedura,
           date_trunc('day', c.data), date_trunc('day', c.data), left(c.sursa, 20), moment
    FROM pg_temp.nd_cap c JOIN ids i ON i.k = c.k)
  INSERT INTO zcontalinii_i (document, crt, cont, debit, credit)
  SELECT i.id, row_number() OVER (PARTITION BY i.id ORDER BY (l.debit = 0), l.ord, l.cont), l.cont, l.debit, l.credit
  FROM pg_temp.nd_lin l JOIN ids i ON i.k = l.k;
  RETURN n;
END $$;

-- Sales: the invoices, delivery notes and returns of Cap_IESIRI (not the custody moves, 70 and 71) and the exports
-- of CapDocIntE (13, 77, 78; not the temporary ones, 79), each line on the account its kind's rules give
-- (ConturiDocumente): the client against the revenue of the lines (by their product type; an export's on the
-- export analytic of it), the excise and the VAT. A kind whose rule of lines names an account (an advance invoice,
-- 75: 472) books the document's net on it. Returns (6, 8, 10, 12, 73, 76, 78) and an advance invoice's storno are
-- storno notes of positive amounts. Exports are booked in their currency and rate (amounts in lei).
-- What the delivery notes an invoice names (RelatedF) put on 4428: their VAT, each note's own (a storno of a note
-- taken off), NULL when it names none; signed in the sense of the notes' whole value, as the invoice is booked (its
-- total positive): notes at one rate and returns at another may leave a positive net with a negative VAT. The
-- invoice states its own VAT, that of its lines at each rate rounded once; the bani by which the notes' VAT differs
-- from it move with the partner, so 4428 and 418 (408) are cleared exactly and the VAT due (deductible) is the
-- invoice's. Each note is found by its key from the invoice's links, so that an invoice costs the same however
-- many documents the year holds.
-- (TvaAvizeFacturilor: of the invoices p_facturi at once, a row for each that names a note, as it was given; each
-- invoice's notes found by its links all the same)
CREATE OR REPLACE FUNCTION TvaAvizeFacturilor(p_facturi text[], p_vanzare boolean) RETURNS TABLE (factura text, tva numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT f.factura, CASE WHEN sum(n.semn * (n.net + n.tva)) < 0 THEN -1 ELSE 1 END * sum(n.semn * n.tva)
  FROM (SELECT DISTINCT unnest(p_facturi)) AS f (factura)
  CROSS JOIN LATERAL (
    SELECT CASE WHEN n.ec IN (6, 8) THEN -1 ELSE 1 END AS semn, abs(n."valoare neta") AS net, abs(n."valoare tva") AS tva
    FROM relatedf r JOIN cap_iesiri n ON n.document = r.docp
    WHERE p_vanzare AND r.doct = f.factura AND n.ec BETWEEN 5 AND 8
    UNION ALL
    SELECT CASE WHEN n.ec IN (56, 58, 81) THEN -1 ELSE 1 END, abs(n."valoare neta"), abs(n."valoare tva")
    FROM relatedf r JOIN capdocint n ON n.document = r.docp
    WHERE NOT p_vanzare AND r.doct = f.factura AND n.ec IN (55, 56, 57, 58, 80, 81)) n
  GROUP BY f.factura
$$;

CREATE OR REPLACE FUNCTION TvaAvizeFacturate(p_factura text, p_vanzare boolean) RETURNS numeric
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT t.tva FROM TvaAvizeFacturilor(ARRAY[p_factura], p_vanzare) t
$$;

CREATE OR REPLACE FUNCTION Vanzari(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  d0 date := $1::date;
  d1 date := $2::date;
BEGIN
  PERFORM IncepeRulareNote('Vanzari', d0, d1, coalesce($4, $2), coalesce($3, 0) <> 0);
  PERFORM StergeNoteFaraDocument('Vanzari', d0, d1);
  PERFORM PregatesteNoteDocumente();
  -- the month's headers, read once: the notes (nd_cap) and their lines; exports' lines are in lei and carry no
  -- excise
  -- (the notes' keys in the plain collation: each names one header, so they group the lines as the documents do,
  -- without the names' collation over every line)
  WITH sc AS MATERIALIZED (
    SELECT s.idserie, nullif(btrim(k.analitic), '') AS analitic
    FROM seriidocumente s JOIN casierii k ON k."cod casierie" = s.casierie),
  -- the clients' categories, numbered once a run (nk; 0: a document without one)
  ka AS MATERIALIZED (
    SELECT row_number() OVER () AS nk, k."categorie client" AS categorie, k.cont FROM "categorie client" k),
  h AS MATERIALIZED (
    SELECT h.*, a.aviz, s.semn,
           -- a return of an invoice with VAT on collection (86, or 60 naming it): its VAT by the invoice's rule
           -- (ReturLaIncasare), off 4428
           CASE WHEN h.ec = 76 AND ReturLaIncasare(true, h.ec, h.document, h.client) THEN 74 ELSE h.ec END AS ectva,
           coalesce(h.nume, m."denumire magazin", h.client, '') || '*' || coalesce(m."cod fiscal", '') AS expl,
           coalesce(kc.nk, 0) AS nk
    FROM (SELECT ('V:' || h.document) COLLATE "C" AS k, h.document, h.ec, h.client, h."valoare neta" AS net, h."valoare tva" AS tva, h.accize,
                 false AS export, k.casa, h."data documentului" AS data, h."denumire client" AS nume, 'ROL' AS valuta,
                 1::numeric AS curs
          FROM cap_iesiri h
          -- a sale (9) or return (10) of a cash-desk series that no receipt settles was paid at the till: the desk's
          -- account takes its whole value off the client's, as the cash register counts it (the receipts looked for
          -- only for a document of such a series, so that a month without one reads none of the year's)
          -- (the series of a cash desk found among the few that have one, not each document's series looked up)
          LEFT JOIN LATERAL (SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM incasaridefalcate d
                                                          JOIN capincasari r ON r.document = d.nrdocumentincasare
                                                          WHERE d.nrdocumentincasat = h.document AND r.ec BETWEEN 111 AND 115)
                                         THEN k.analitic END AS casa
                             FROM sc k WHERE h.ec IN (9, 10) AND k.idserie = h.idserie) k ON true
          WHERE h.ec NOT IN (70, 71) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1
          UNION ALL
          SELECT ('E:' || h.document) COLLATE "C", h.document, h.ec, h.furnizor, h."valoare neta", h."valoare tva", 0, true, NULL,
                 h."data documentului", h."denumire furnizor", coalesce(nullif(h."tip valuta", ''), 'ROL'),
                 coalesce(h."curs valutar", 1)
          FROM capdocinte h WHERE h.ec IN (13, 77, 78) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1) h
    LEFT JOIN magazine m ON m.magazin = h.client
    LEFT JOIN ka kc ON kc.categorie = m."categorie client"
    CROSS JOIN LATERAL (SELECT EXISTS (SELECT 1 FROM conturidocumente z WHERE z.ec = h.ec AND z.rol = 'Aviz') AS aviz) a
    -- a document is booked with its total positive (a return as a storno of positive amounts); its net, VAT and the
    -- notes' VAT keep their signs against it
    CROSS JOIN LATERAL (SELECT CASE WHEN h.net + h.tva < 0 THEN -1 ELSE 1 END AS semn) s),
  cap AS (
    INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, storno, valuta, curs)
    SELECT h.k, h.document, h.data, CASE WHEN NOT h.export AND h.ec BETWEEN 5 AND 8 THEN 'GV' ELSE 'JV' END, h.document,
           h.expl, CASE WHEN h.export THEN CASE WHEN h.ec = 78 THEN 1 ELSE 0 END
                        WHEN h.ec IN (6, 8, 10, 12, 73, 76) OR (h.ec = 75 AND h.net < 0) OR (h.ec = 74 AND h.net + h.tva < 0)
                        THEN 1 ELSE 0 END, h.valuta, h.curs
    FROM h),
  -- the types of product, numbered once a run, and each product with the number of its type (0: none, or one
  -- the table lacks); a line finds its product by its code as written, and only a code written otherwise than the
  -- product's (another case) looks it up as the names compare
  tp AS MATERIALIZED (
    SELECT row_number() OVER () AS nt, t."tip produs" AS tip, t.fel, t.cont, t."cont cheltuiala" AS cheltuiala,
           t."cont venit" AS venit
    FROM tipuriproduse t),
  pt AS MATERIALIZED (
    SELECT p."cod produs"::text COLLATE "C" AS cod, coalesce(t.nt, 0) AS nt
    FROM coduriprodus p LEFT JOIN tp t ON t.tip = p."tip produs"),
  -- the account of the lines of each kind that books them by product type, for each type (nt 0: a product without
  -- one), worked out once a run, not line by line. The accounts that compare equal as the names compare are
  -- numbered alike (nc) and written as one of them (contul), so that the lines are summed by account without
  -- comparing the names of every line
  ra AS MATERIALIZED (
    SELECT x.*, dense_rank() OVER w AS nc, (last_value(x.cont) OVER w)::text COLLATE "C" AS contul
    FROM (SELECT r.ec, t.nt, t.tip, r.sursa,
                 ContRegula(r.cont, r.sursa, r.analitic, NULL, t.fel, t.cont, t.cheltuiala, t.venit) AS cont
          FROM conturidocumente r
          CROSS JOIN (SELECT * FROM tp UNION ALL SELECT 0, NULL, NULL, NULL, NULL, NULL) t
          WHERE r.rol = 'Linii' AND r.sursa IS NOT NULL) x
    WINDOW w AS (ORDER BY x.cont)),
  -- the rules of the month's kinds for the roles below, looked up once (RegulileFelurilor)
  regula AS MATERIALIZED (
    SELECT * FROM RegulileFelurilor(ARRAY(SELECT DISTINCT h.ec FROM h UNION SELECT h.ectva FROM h), '{Tert,Accize,TVA,Aviz,TVAAviz}')),
  -- the accounts of those roles for each kind, kind of its VAT and client category the month's documents have,
  -- worked out once, not document by document
  ja AS MATERIALIZED (
    SELECT j.ec, j.ectva, j.nk,
           ContRegula(t.cont, t.sursa, t.analitic, k.cont, NULL, NULL, NULL, NULL) AS tert,
           ContRegula(e.cont, e.sursa, e.analitic, k.cont, NULL, NULL, NULL, NULL) AS accize,
           ContRegula(v.cont, v.sursa, v.analitic, k.cont, NULL, NULL, NULL, NULL) AS tva,
           ContRegula(a.cont, a.sursa, a.analitic, k.cont, NULL, NULL, NULL, NULL) AS aviz,
           ContRegula(w.cont, w.sursa, w.analitic, k.cont, NULL, NULL, NULL, NULL) AS tvaaviz
    FROM (SELECT DISTINCT h.ec, h.ectva, h.nk FROM h) j
    LEFT JOIN ka k ON k.nk = j.nk
    LEFT JOIN regula t ON t.ec = j.ec AND t.rol = 'Tert'
    LEFT JOIN regula e ON e.ec = j.ec AND e.rol = 'Accize'
    LEFT JOIN regula v ON v.ec = j.ectva AND v.rol = 'TVA'
    LEFT JOIN regula a ON a.ec = j.ec AND a.rol = 'Aviz'
    LEFT JOIN regula w ON w.ec = j.ec AND w.rol = 'TVAAviz'),
  -- what the notes the month's invoices of delivery notes name put on 4428, for all of them at once
  -- (TvaAvizeFacturate)
  ta AS MATERIALIZED (
    SELECT t.factura COLLATE "C" AS factura, t.tva FROM TvaAvizeFacturilor(ARRAY(SELECT h.document::text FROM h WHERE h.aviz), true) t)
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit, lipsa)
  SELECT h.k, x.cont, x.debit, x.credit, CASE WHEN x.cont IS NULL THEN LipsaRegula(x.cont, h.ec, x.rol, NULL, NULL, NULL) END
  FROM h JOIN ja j ON j.ec = h.ec AND j.ectva = h.ectva AND j.nk = h.nk
  LEFT JOIN ta ON h.aviz AND ta.factura = h.document::text COLLATE "C"
  CROSS JOIN LATERAL (SELECT CASE WHEN h.aviz THEN coalesce(ta.tva, h.semn * h.tva) END AS tvaavize) v
  -- an invoice of delivery notes (a kind with the rule Aviz): the notes' whole value moves from their account to the
  -- client, and their VAT from not yet due (TVAAviz) to due at the invoice's own VAT (TvaAvizeFacturate); it books no
  -- revenue nor excise (the notes did). An invoice of notes and returns at other rates: net and VAT signed apart.
  CROSS JOIN LATERAL (VALUES ('Tert', j.tert, h.semn * (h.net + h.tva), 0::numeric),
                             (CASE WHEN h.casa IS NOT NULL THEN 'Tert' END, j.tert, 0, h.semn * (h.net + h.tva)),
                             (CASE WHEN NOT h.aviz THEN 'Accize' END, j.accize, 0, h.accize),
                             ('TVA', j.tva, 0, h.semn * h.tva),
                             (CASE WHEN h.aviz THEN 'Aviz' END, j.aviz, 0, h.semn * h.net + v.tvaavize),
                             (CASE WHEN h.aviz THEN 'TVAAviz' END, j.tvaaviz, v.tvaavize, 0))
    AS x (rol, cont, debit, credit)
  WHERE x.rol IS NOT NULL
  UNION ALL
  SELECT h.k, h.casa, h.semn * (h.net + h.tva), 0, NULL FROM h WHERE h.casa IS NOT NULL
  UNION ALL
  -- a kind whose lines go on one account: the document's net less its excise
  SELECT h.k, nullif(btrim(r.cont), ''), 0, abs(h.net - h.accize),
         LipsaRegula(nullif(btrim(r.cont), ''), h.ec, 'Linii', NULL, NULL, NULL)
  FROM h LEFT JOIN conturidocumente r ON r.ec = h.ec AND r.rol = 'Linii'
  WHERE r.sursa IS NULL AND NOT h.aviz
  UNION ALL
  -- (a storno of an invoice with VAT on collection, of negative lines, booked in red as its total: its lines too)
  SELECT l.k, a.contul, 0, sum(CASE WHEN l.ec = 74 THEN l.semn ELSE 1 END
                               * (round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2) - round(l.accize * l.cantitatea, 2))),
         CASE WHEN a.cont IS NULL THEN LipsaRegula(a.cont, l.ec, 'Linii', a.sursa, l."cod produs", a.tip) END
  -- each line with the number of its product's type, worked out before the kinds' accounts are joined to it (OFFSET
  -- 0): with the type's lookup in the join to the accounts, the planner joined the accounts to each document's lines
  -- and read every product anew for each document of the month
  FROM (SELECT h.k, h.ec, h.semn, l."cod produs", l.pret, l.discount, l.cantitatea, l.accize,
               -- a code written otherwise than its product's (another case): the product as the names compare, looked
               -- up only for such a line
               coalesce(pt.nt, (SELECT q.nt FROM coduriprodus p JOIN pt q ON q.cod = p."cod produs"::text COLLATE "C"
                                WHERE p."cod produs" = l."cod produs"), 0) AS nt
        FROM h
        -- each document's own lines, by its key: the month's notes read the month's lines, not the year's
        CROSS JOIN LATERAL (SELECT x."cod produs", x.pret, x.discount, x.cantitatea, x.accize FROM linii_iesiri x
                            WHERE NOT h.export AND x.document = h.document
                            UNION ALL
                            SELECT x."cod produs", x.pret, x.discount, x.cantitatea, 0 FROM "linii docinte" x
                            WHERE h.export AND x.document = h.document) l
        LEFT JOIN pt ON pt.cod = l."cod produs"::text COLLATE "C"
        WHERE NOT h.aviz
        OFFSET 0) l
  JOIN ra a ON a.ec = l.ec AND a.nt = l.nt
  GROUP BY l.k, a.nc, a.contul, 5;
  -- the rate difference of what an export return (78) settles by its allocation rows, on the settlement's day
  PERFORM NoteDiferenteCurs('C', false, d0, d1);
  NrNote := ScrieNoteDocumente('Vanzari', coalesce($3, 0) <> 0);
END $$;

-- The key (Sursa) of the note of receipt note p_id, and of its saves (DocumenteSalvate): "NIR:" and its IdDocument.
-- Its number alone is no key: a receipt may carry the number of another supplier's invoice or delivery note, whose
-- note is keyed by that number in the same procedure; its note keeps the receipt's number (NumarDocument).
CREATE OR REPLACE FUNCTION SursaReceptie(p_id int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT 'NIR:' || p_id
$$;

-- Whether a purchase invoice of kind p_ec, Transferat p_transferat, is one whose goods may come apart from it: a kind
-- with a rule Tranzit, not an invoice of delivery notes, not a return, not marked in transit ('N').
CREATE OR REPLACE FUNCTION FacturaCuTranzit(p_ec int, p_transferat text) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT coalesce(p_transferat, '') <> 'N' AND p_ec NOT IN (56, 58, 60, 62, 81, 83, 86)
     AND EXISTS (SELECT 1 FROM conturidocumente z WHERE z.ec = p_ec AND z.rol = 'Tranzit')
     AND NOT EXISTS (SELECT 1 FROM conturidocumente z WHERE z.ec = p_ec AND z.rol = 'Aviz')
$$;

-- Whether purchase invoice p_document (of kind p_ec, dated p_data, Transferat p_transferat) came before all of its
-- goods: an invoice whose goods may come apart from it (FacturaCuTranzit) that no receipt note dated on or before its
-- day names. Its goods enter the depot only with a receipt after it, so it books as an invoice in transit: its
-- stocked lines wait on the in-transit account of their stock account (the kind's rule Tranzit; on the expense
-- account for a stock account that has none) and each receipt after it ends the transit of its goods; the answer
-- stands from the invoice's day on.
CREATE OR REPLACE FUNCTION FacturaInainteaMarfii(p_document text, p_ec int, p_data timestamp, p_transferat text) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT FacturaCuTranzit(p_ec, p_transferat)
     AND NOT EXISTS (SELECT 1 FROM "cap intrari" e
                     WHERE e.factura = p_document AND e."data intrare gestiune"::date <= p_data::date)
$$;

DROP FUNCTION IF EXISTS RestDeReceptionat(text, timestamp);

-- The receipt notes (Cap INTRARI) of [p_dela, p_la] that a note books, by the invoice they name (Factura): none
-- named, one not typed yet, or one of a kind that may come apart from its goods (a kind with the rule Tranzit)
-- dated after the receipt: the goods are here, their invoice is not (EcTranzit null: 371 = 408, the receipt kind's
-- rules); such an invoice dated on or before the receipt whose goods had not arrived (Transferat 'N'): the receipt
-- ends their transit (EcTranzit that invoice's kind), and so does a receipt of an invoice that came before all of
-- its goods (Inainte: FacturaInainteaMarfii). A receipt of goods its invoice, delivery note or import brought in (the
-- document named dated on or before it, entered) books nothing: that document booked them; nor does one without a
-- supplier (the opening stock, booked with the opening balances), which owes nobody. But such an invoice whose goods
-- came in part before it (a receipt of it dated before it) booked its stocked lines on their expense account less
-- those receipts: a later receipt of the rest brings its goods from the expense onto the stock account
-- (Cheltuiala); so does a negative receipt (goods sent back) of an invoice that booked them, taking them off the
-- stock account onto the expense, where the supplier's return takes its price off.
DROP FUNCTION IF EXISTS ReceptiiContate(date, date);
CREATE OR REPLACE FUNCTION ReceptiiContate(p_dela date, p_la date)
RETURNS TABLE (iddocument int, document text, data timestamp, furnizor text, ectranzit int, cheltuiala boolean, inainte boolean,
               peste boolean)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT h.iddocument, coalesce(nullif(btrim(h.document), ''), 'NIR ' || h.iddocument)::text, h."data intrare gestiune",
         h.furnizor::text, CASE WHEN f."data documentului"::date <= h."data intrare gestiune"::date THEN f.ec END, x.cheltuiala,
         x.inainte, x.peste
  FROM "cap intrari" h
  -- each receipt's invoice by its key (OFFSET 0), not the year's invoices hashed by their names; f only of a kind
  -- with the rule Tranzit (the kinds read once)
  LEFT JOIN LATERAL (SELECT d.* FROM capdocint d WHERE d.document = h.factura OFFSET 0) d ON true
  LEFT JOIN LATERAL (SELECT d.* WHERE d.ec = ANY (ARRAY(SELECT z.ec FROM conturidocumente z WHERE z.rol = 'Tranzit'))) f ON true
  CROSS JOIN LATERAL (SELECT (SELECT sum(l.cantitatea * l."pret achizitie") FROM "linii intrari" l
                              WHERE l.iddocument = h.iddocument) < 0 IS TRUE AS negativa OFFSET 0) g
  CROSS JOIN LATERAL (
    SELECT coalesce(f.transferat, '') <> 'N' AND f."data documentului"::date <= h."data intrare gestiune"::date
           AND (g.negativa
                OR (f."data documentului"::date = h."data intrare gestiune"::date
                    AND EXISTS (SELECT 1 FROM "cap intrari" e WHERE e.factura = f.document
                                  AND e."data intrare gestiune"::date < f."data documentului"::date)))
           IS TRUE AS cheltuiala,
           (NOT g.negativa AND f."data documentului"::date < h."data intrare gestiune"::date
            AND FacturaCuTranzit(f.ec, f.transferat)) IS TRUE AS inainte,
           -- of its invoice's day, bringing goods beyond what the invoice bills (the mark the saves keep, PesteFactura)
           (h.pestefactura AND f."data documentului"::date = h."data intrare gestiune"::date) IS TRUE AS peste) x
  WHERE h."data intrare gestiune" >= p_dela AND h."data intrare gestiune" < p_la + 1 AND nullif(btrim(h.furnizor), '') IS NOT NULL
    AND ((d.document IS NULL AND NOT EXISTS (SELECT 1 FROM capdocinte d WHERE d.document = h.factura))
         OR f."data documentului"::date > h."data intrare gestiune"::date
         OR f.transferat = 'N' OR x.cheltuiala OR x.inainte OR x.peste)
$$;

-- The value each receipt note of p_ids receives on each stock account (the receipt kind's Linii rule), each line to
-- the ban, with the product type's accounts (for the transit a line ends); the VAT of the note is that of each rate
-- rounded once (ValoriReceptiiTva). Goods received on consignment (a stock account off the balance sheet) stay the
-- consignor's: a receipt books none of them. With each line its quantity (the transit it ends is at its invoice's
-- price) and its number in the receipt (crt).
DROP FUNCTION IF EXISTS ValoriReceptii(int[]);
CREATE OR REPLACE FUNCTION ValoriReceptii(p_ids int[])
RETURNS TABLE (iddocument int, cont text, valoare numeric, tva numeric, codprodus text, tipprodus text, fel int, contstoc text,
               contcheltuiala text, contvenit text, cantitate numeric, crt int)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT l.iddocument, ContRegula(r.cont, r.sursa, r.analitic, NULL, t.fel, t.cont, t."cont cheltuiala", t."cont venit"),
         round(l.cantitatea * l."pret achizitie", 2), l.tva, l."cod produs"::text, t."tip produs"::text, t.fel,
         t.cont::text, t."cont cheltuiala"::text, t."cont venit"::text, l.cantitatea, l.crt
  FROM "linii intrari" l
  LEFT JOIN conturidocumente r ON r.ec = 64 AND r.rol = 'Linii'
  LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs" LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
  WHERE l.iddocument = ANY (p_ids) AND NOT ContInAfaraBilantului(t.cont)
$$;

-- The VAT of each receipt note of p_ids: each rate's rounded once (its goods received on consignment left out).
CREATE OR REPLACE FUNCTION ValoriReceptiiTva(p_ids int[]) RETURNS TABLE (iddocument int, tva numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT x.iddocument, sum(x.t)
  FROM (SELECT l.iddocument, round(sum(l.cantitatea * l."pret achizitie") * l.tva / 100, 2) AS t
        FROM "linii intrari" l
        LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs" LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
        WHERE l.iddocument = ANY (p_ids) AND NOT ContInAfaraBilantului(t.cont) GROUP BY l.iddocument, l.tva) x
  GROUP BY x.iddocument
$$;

-- The steps of Cumparari, each on the run's lists (PregatesteNoteDocumente) for the documents of [d0, d1].
-- The notes' heads: the purchases, the imports and the receipt notes that book (nd_receptii, ReceptiiContate).
CREATE OR REPLACE FUNCTION CumparariAntete(d0 date, d1 date) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  DROP TABLE IF EXISTS pg_temp.nd_receptii;
  CREATE TEMP TABLE nd_receptii ON COMMIT DROP AS SELECT * FROM ReceptiiContate(d0, d1);
  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, storno)
  SELECT 'A:' || h.document, h.document, h."data documentului",
         CASE WHEN h.ec IN (55, 56, 57, 58, 80, 81) THEN 'GI' ELSE 'JC' END, h.document,
         coalesce(h."denumire furnizor", f."denumire furnizor", h.furnizor, '') || '*' || coalesce(f."cod fiscal", ''),
         CASE WHEN h.ec IN (56, 58, 60, 62, 81, 83, 86) OR (h.ec = 85 AND h."valoare neta" < 0) THEN 1 ELSE 0 END
  FROM capdocint h LEFT JOIN furnizori f ON f.furnizor = h.furnizor
  WHERE h."data documentului" >= d0 AND h."data documentului" < d1 + 1;
  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, storno, valuta, curs)
  SELECT 'E:' || h.document, h.document, h."data documentului", 'JC', h.document,
         coalesce(h."denumire furnizor", f."denumire furnizor", h.furnizor, '') || '*' || coalesce(f."cod fiscal", ''),
         CASE WHEN h.ec = 88 THEN 1 ELSE 0 END, coalesce(nullif(h."tip valuta", ''), 'ROL'), coalesce(h."curs valutar", 1)
  FROM capdocinte h LEFT JOIN furnizori f ON f.furnizor = h.furnizor
  WHERE h.ec IN (63, 87, 88) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1;

  -- the documents with their amounts as booked (an advance invoice's storno, of negative values, as positive ones)
  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, nume)
  SELECT 'R:' || r.iddocument, SursaReceptie(r.iddocument), r.data, 'GI', r.document,
         coalesce(h."denumire furnizor", f."denumire furnizor", h.furnizor, '') || '*' || coalesce(f."cod fiscal", ''),
         r.document
  FROM pg_temp.nd_receptii r JOIN "cap intrari" h ON h.iddocument = r.iddocument
  LEFT JOIN furnizori f ON f.furnizor = h.furnizor;
END $$;

-- The receipts whose 408 and 4428 an invoice of [d0, d1] clears (nd_primite): those that brought its goods in before
-- it; a storno of an invoice that brings no goods back (Transferat 'N'), those of the invoice it names (RelatedF) up
-- to its day, so that its note is the invoice's own, stornoed, and the goods stand on 408 again. Only kinds that may
-- come apart from their goods (a rule Tranzit).
CREATE OR REPLACE FUNCTION CumparariReceptiiFacturate(d0 date, d1 date) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  CREATE TEMP TABLE IF NOT EXISTS nd_primite (document text, iddocument int) ON COMMIT DROP;
  TRUNCATE pg_temp.nd_primite;
  INSERT INTO pg_temp.nd_primite
  -- (each receipt once, however many times a storno names its invoice)
  SELECT DISTINCT h.document, n.iddocument
  FROM capdocint h
  -- each invoice's links and receipts read by their indexes (OFFSET 0), not the year's hashed by the names
  LEFT JOIN LATERAL (SELECT x.docp FROM relatedf x
                     WHERE h.ec IN (56, 58, 60, 62, 81, 83, 86) AND h.transferat = 'N' AND x.doct = h.document OFFSET 0) x ON true
  JOIN LATERAL (SELECT n.iddocument, n."data intrare gestiune" FROM "cap intrari" n
                WHERE n.factura = CASE WHEN h.ec IN (56, 58, 60, 62, 81, 83, 86) THEN x.docp ELSE h.document END OFFSET 0) n ON true
  WHERE h."data documentului" >= d0 AND h."data documentului" < d1 + 1
    AND (n."data intrare gestiune"::date < h."data documentului"::date
         OR (x.docp IS NOT NULL AND n."data intrare gestiune"::date = h."data documentului"::date))
    AND EXISTS (SELECT 1 FROM conturidocumente z WHERE z.ec = h.ec AND z.rol = 'Tranzit');
END $$;

-- The lines of the purchases and imports of [d0, d1]: their goods, the VAT and the supplier.
CREATE OR REPLACE FUNCTION CumparariLiniiDocumente(d0 date, d1 date) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  -- the documents with their amounts as booked (an advance invoice's storno, of negative values, as positive ones)
  WITH
  -- the rules Tranzit and Aviz of each kind, read once (FacturaCuTranzit), not document by document
  fel AS MATERIALIZED (
    SELECT z.ec, bool_or(z.rol = 'Tranzit') AS tranzit, bool_or(z.rol = 'Aviz') AS aviz FROM conturidocumente z GROUP BY z.ec),
  h AS MATERIALIZED (
    SELECT h.*, coalesce(h.transferat, '') = 'N' AND NOT h.primit AND NOT h.aviz AS nesosit,
           -- an invoice whose VAT is deductible as it is paid (CapDocInt.TvaLaIncasare: 84, and a company on
           -- collection's 61 and 85) and a return or discount of one (86, or 60, 62, 83 naming it: ReturLaIncasare):
           -- the VAT by the rule of the invoice with VAT on collection, on 4428
           CASE WHEN NOT h.import AND h.lincasare THEN 84
                WHEN h.ec IN (60, 62, 83, 86) AND NOT h.import AND ReturLaIncasare(false, h.ec, h.document, h.furnizor) THEN 84
                ELSE h.ec END AS ectva,
           CASE WHEN h.aviz THEN coalesce(TvaAvizeFacturate(h.document, false),
                                          CASE WHEN h.net + h.tva < 0 THEN -1 ELSE 1 END * h.tva) END AS tvaavize,
           CASE WHEN h.net + h.tva < 0 THEN -1 ELSE 1 END AS semn
    FROM (SELECT 'A:' || h.document AS k, h.document, h.ec, h.furnizor, false AS import, h.tvalaincasare = 1 AS lincasare, h.transferat,
                 -- a return whose goods are not in transit: booked by its kind's rule Retur, whether the stock
                 -- movements take its goods out of the depot (the discharge credits the stock account) or not
                 coalesce(h.transferat, '') <> 'N' AS retur,
                 CASE WHEN h.ec = 85 THEN abs(h."valoare neta") ELSE h."valoare neta" END AS net,
                 CASE WHEN h.ec = 85 THEN abs(h."valoare tva") ELSE h."valoare tva" END AS tva, 0::numeric AS taxe,
                 NULL::text AS rol_tva,
                 EXISTS (SELECT 1 FROM pg_temp.nd_primite p WHERE p.document = h.document) AS primit,
                 coalesce(z.aviz, false) AS aviz,
                 -- FacturaInainteaMarfii
                 c.tranzit AND NOT EXISTS (SELECT 1 FROM "cap intrari" e WHERE e.factura = h.document
                                             AND e."data intrare gestiune"::date <= h."data documentului"::date) AS inainte,
                 h."data documentului" AS zi, c.tranzit AS cutranzit
          FROM capdocint h LEFT JOIN fel z ON z.ec = h.ec
          CROSS JOIN LATERAL (SELECT coalesce(h.transferat, '') <> 'N' AND h.ec NOT IN (56, 58, 60, 62, 81, 83, 86)
                                     AND coalesce(z.tranzit, false) AND NOT coalesce(z.aviz, false) AS tranzit) c
          WHERE h."data documentului" >= d0 AND h."data documentului" < d1 + 1
          UNION ALL
          SELECT 'E:' || h.document, h.document, h.ec, h.furnizor, true, false, h.transferat, false, h."valoare neta", h."valoare tva",
                 h."valoare taxe",
                 -- paid at the customs unless a deferment certificate puts it off to a later day (DinData); an
                 -- import typed without that day is paid at the customs
                 CASE WHEN (h.dindata IS NULL OR h.dindata::date <= h."data documentului"::date)
                           AND EXISTS (SELECT 1 FROM conturidocumente r WHERE r.ec = h.ec AND r.rol = 'TVAVama')
                      THEN 'TVAVama' ELSE 'TVAInvers' END, false, false, false, h."data documentului", false
          FROM capdocinte h WHERE h.ec IN (63, 87, 88) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1) h),
  -- the values of the receipts the invoices clear, read once for all of them; their VAT by invoice
  -- a storno restores only what it takes back: of each product its receipts' value in the share of their quantity
  -- its own lines return (the whole when they return all of it, none of a product they do not name)
  pv0 AS MATERIALIZED (
    SELECT p.document, v.*, row_number() OVER () AS nr FROM pg_temp.nd_primite p
    JOIN ValoriReceptii(ARRAY(SELECT iddocument FROM pg_temp.nd_primite)) v ON v.iddocument = p.iddocument),
  -- an invoice that is no return clears of each product what the receipts before it brought up to what it bills,
  -- the receipts by day and then number: the goods beyond (the third 10 of an invoice of 20, a product it does not
  -- bill) are goods without their invoice and stay owed on 408 with their VAT on 4428, never credited to the expense
  pq AS MATERIALIZED (
    SELECT v.document, v.nr, v.cantitate,
           greatest(least(v.cantitate, coalesce(b.q, 0)
                                       - coalesce(sum(v.cantitate) OVER (PARTITION BY v.document, v.codprodus
                                                                         ORDER BY n."data intrare gestiune", v.iddocument, v.nr
                                                                         ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)),
                    0) AS q
    FROM pv0 v JOIN capdocint h ON h.document = v.document AND h.ec NOT IN (56, 58, 60, 62, 81, 83, 86)
    JOIN "cap intrari" n ON n.iddocument = v.iddocument
    LEFT JOIN LATERAL (SELECT sum(x.cantitatea) AS q FROM "linii docint" x
                       WHERE x.document = v.document AND x."cod produs" = v.codprodus) b ON true
    WHERE v.cantitate > 0),
  -- (only the invoices billing less than came: the others clear their receipts whole, as their VAT rounded by receipt)
  pd AS MATERIALIZED (SELECT DISTINCT q.document FROM pq q WHERE q.q < q.cantitate),
  ps AS MATERIALIZED (
    SELECT r.document, r.codprodus, least(coalesce(s.q, 0) / nullif(r.q, 0), 1) AS parte
    FROM (SELECT v.document, v.codprodus, sum(v.cantitate) AS q FROM pv0 v GROUP BY 1, 2) r
    JOIN capdocint h ON h.document = r.document AND h.ec IN (56, 58, 60, 62, 81, 83, 86)
    LEFT JOIN (SELECT x.document::text AS document, x."cod produs"::text AS codprodus, sum(abs(x.cantitatea)) AS q
               FROM "linii docint" x WHERE x.document IN (SELECT p.document FROM pg_temp.nd_primite p) GROUP BY 1, 2) s
      ON s.document = r.document AND s.codprodus = r.codprodus),
  pv AS MATERIALIZED (
    SELECT v.document, v.iddocument, v.cont,
           CASE WHEN d.document IS NOT NULL AND q.nr IS NOT NULL THEN round(v.valoare * q.q / q.cantitate, 2)
                ELSE coalesce(round(v.valoare * s.parte, 2), v.valoare) END AS valoare, v.tva, v.codprodus,
           v.tipprodus, v.fel, v.contstoc, v.contcheltuiala, v.contvenit, v.cantitate,
           s.parte IS NOT NULL OR d.document IS NOT NULL AS parte
    FROM pv0 v LEFT JOIN ps s ON s.document = v.document AND s.codprodus = v.codprodus
    LEFT JOIN pd d ON d.document = v.document LEFT JOIN pq q ON q.document = v.document AND q.nr = v.nr),
  -- their VAT by invoice: each receipt's at each rate rounded once (ValoriReceptiiTva), a storno's of the values it restores
  pt AS (
    SELECT p.document, sum(w.tva) AS tva FROM pg_temp.nd_primite p
    JOIN ValoriReceptiiTva(ARRAY(SELECT iddocument FROM pg_temp.nd_primite)) w ON w.iddocument = p.iddocument
    WHERE NOT EXISTS (SELECT 1 FROM ps WHERE ps.document = p.document) AND NOT EXISTS (SELECT 1 FROM pd WHERE pd.document = p.document)
    GROUP BY p.document
    UNION ALL
    SELECT x.document, sum(x.tva)
    FROM (SELECT v.document, round(sum(v.valoare) * v.tva / 100, 2) AS tva FROM pv v WHERE v.parte
          GROUP BY v.document, v.iddocument, v.tva) x
    GROUP BY x.document),
  -- the settlements between a document owed on 404 (a fixed asset's) and one on another account: a return or credit
  -- note settling such a document dated on or before it puts what it settles on that account; a document whose
  -- payment or correction came before it takes that off the account it was booked on (DecontariAltCont). Its part
  -- of the supplier's line (mutat) goes there, in lei at the settled document's rate.
  alt AS MATERIALIZED (
    SELECT h.k, d.lei + d.difcurs AS v, CASE WHEN d.plata = h.document THEN d.cont END AS cont
    FROM (SELECT DISTINCT h.furnizor FROM h WHERE h.furnizor IN (SELECT x.furnizor FROM FurnizoriImobilizari() x)) u
    CROSS JOIN LATERAL DecontariAltCont(u.furnizor) d
    JOIN h ON h.furnizor = u.furnizor
          AND ((d.plata = h.document AND d.ecp = h.ec AND NOT d.inainte) OR (d.platit = h.document AND d.ecf = h.ec AND d.inainte))),
  -- the documents that buy a fixed asset, with their kind's account for it (ContDocumentImobilizari), found for the
  -- month's documents at once, from the few lines of the asset products (by the lines' index of the product)
  ia AS MATERIALIZED (
    SELECT DISTINCT false AS import, l.document::text AS document
    FROM tipuriproduse t JOIN coduriprodus p ON p."tip produs" = t."tip produs" JOIN "linii docint" l ON l."cod produs" = p."cod produs"
    WHERE t.fel = 7
    UNION ALL
    SELECT DISTINCT true, l.document::text
    FROM tipuriproduse t JOIN coduriprodus p ON p."tip produs" = t."tip produs" JOIN "linii docinte" l ON l."cod produs" = p."cod produs"
    WHERE t.fel = 7),
  im AS MATERIALIZED (
    SELECT DISTINCT h.k, nullif(btrim(r.cont), '') AS cont
    FROM h JOIN conturidocumente r ON r.ec = h.ec AND r.rol = 'Imobilizari'
    JOIN ia a ON a.import = (h.ec IN (63, 87, 88)) AND a.document = h.document),
  -- the supplier's account of each document: 404 for one that buys a fixed asset, else its category's
  ht AS (
    SELECT h.k, h.ec, h.semn, coalesce(i.cont, ContRegula(r.cont, r.sursa, r.analitic, kf.cont, NULL, NULL, NULL, NULL)) AS cont,
           ContRegula(r.cont, r.sursa, r.analitic, kf.cont, NULL, NULL, NULL, NULL) AS categorie,
           coalesce((SELECT sum(a.v) FROM alt a WHERE a.k = h.k), 0) AS mutat
    FROM h LEFT JOIN im i ON i.k = h.k LEFT JOIN furnizori f ON f.furnizor = h.furnizor
    LEFT JOIN "categorie furnizor" kf ON kf."categorie furnizor" = f."categorie furnizor"
    LEFT JOIN conturidocumente r ON r.ec = h.ec AND r.rol = 'Tert'),
  -- what the invoices whose goods may come apart from them did not receive by their day, by product: the quantity
  -- still to come at the invoice's price (its lines' value a unit of the product, to the ban, as a receipt after it
  -- ends the transit), worked out for all of them at once before they meet the products and the rules; products
  -- fully received are left out
  -- (each invoice grouped by its number in the list, n, so that only the products are grouped by their names)
  rh AS MATERIALIZED (
    SELECT row_number() OVER () AS n, h.k, h.ec, h.primit, h.document, h.zi FROM h
    WHERE NOT h.import AND NOT h.aviz AND NOT h.inainte AND NOT h.nesosit AND h.cutranzit),
  -- (only the products that can wait in transit: of a type with a stock account, not a material stocked without
  -- receipt, Fel 1; the services and expenses an invoice bills are never received)
  sp AS MATERIALIZED (
    SELECT p."cod produs" AS codprodus FROM coduriprodus p JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
    WHERE t.fel IS DISTINCT FROM 1 AND nullif(btrim(t.cont), '') IS NOT NULL),
  rest AS MATERIALIZED (
    SELECT h.k, h.ec, h.primit, l.p AS codprodus, round((l.q - coalesce(r.q, 0)) * l.v / l.q, 2) AS valoare
    FROM (SELECT h.n, x."cod produs"::text AS p, sum(x.cantitatea) AS q,
                 sum(round(x.pret * (1 - x.discount / 100) * x.cantitatea, 2)) AS v
          FROM rh h JOIN "linii docint" x ON x.document = h.document
          WHERE x."cod produs" IN (SELECT sp.codprodus FROM sp) GROUP BY 1, 2) l
    JOIN rh h ON h.n = l.n
    LEFT JOIN (SELECT h.n, e."cod produs"::text AS p, sum(e.cantitatea) AS q
               FROM rh h JOIN "cap intrari" n ON n.factura = h.document AND n."data intrare gestiune"::date <= h.zi::date
               JOIN "linii intrari" e ON e.iddocument = n.iddocument
               WHERE e."cod produs" IN (SELECT sp.codprodus FROM sp) GROUP BY 1, 2) r ON r.n = l.n AND r.p = l.p
    WHERE l.q > 0 AND l.q > coalesce(r.q, 0)),
  regula AS MATERIALIZED (
    SELECT * FROM RegulileFelurilor(ARRAY(SELECT DISTINCT h.ec FROM h UNION SELECT h.ectva FROM h),
                                    '{TVA,Taxe,Tert,TVAVama,TVAInvers,Aviz,TVAAviz}')),
  -- each document with its supplier's account, joined once (not document by document under the lines below)
  hs AS MATERIALIZED (SELECT ht.cont AS contht, ht.mutat, h.* FROM h JOIN ht ON ht.k = h.k)
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit, ord, lipsa)
  SELECT h.k, a.cont, x.debit, x.credit, x.ord, LipsaRegula(a.cont, h.ec, x.rol, NULL, NULL, NULL)
  FROM hs h LEFT JOIN furnizori f ON f.furnizor = h.furnizor
  LEFT JOIN "categorie furnizor" kf ON kf."categorie furnizor" = f."categorie furnizor"
  -- an invoice of delivery notes (a kind with the rule Aviz): the notes' whole value from their account to the
  -- supplier, and their VAT from not yet deductible (TVAAviz) to deductible at the invoice's own VAT
  -- (TvaAvizeFacturate); no lines (the notes booked them)
  -- (an import's VAT after its lines on the debit, as its other side after the duty and the supplier on the credit,
  -- so that the ledger pairs the lines with the duty and the supplier, the VAT with the customs or 4427, whatever
  -- the lines' accounts: a service's 628 sorted after 4426 had paired the VAT with the supplier)
  CROSS JOIN LATERAL (VALUES ('TVA', h.tva, 0::numeric, CASE WHEN h.import THEN 1 ELSE 0 END), ('Taxe', 0, h.taxe, -1),
                             ('Tert', 0, h.net + CASE WHEN h.import THEN 0 ELSE h.tva END - h.semn * h.mutat, 0),
                             (h.rol_tva, 0, CASE WHEN h.import THEN h.tva ELSE 0 END, 1),
                             (CASE WHEN h.aviz THEN 'Aviz' END, h.net + h.semn * h.tvaavize, 0, 0),
                             (CASE WHEN h.aviz THEN 'TVAAviz' END, 0, h.semn * h.tvaavize, 0)) AS x (rol, debit, credit, ord)
  LEFT JOIN regula r ON r.ec = CASE WHEN x.rol = 'TVA' THEN h.ectva ELSE h.ec END AND r.rol = x.rol
  CROSS JOIN LATERAL (SELECT CASE WHEN x.rol = 'Tert' THEN h.contht
                                  ELSE ContRegula(r.cont, r.sursa, r.analitic, kf.cont, NULL, NULL, NULL, NULL) END AS cont) a
  WHERE x.rol IS NOT NULL
  UNION ALL
  -- the supplier's part on another account (alt): the settled fixed asset's account, or the one an earlier payment
  -- was booked on
  SELECT ht.k, coalesce(a.cont, ht.categorie), 0, ht.semn * sum(a.v), 0, LipsaRegula(coalesce(a.cont, ht.categorie), ht.ec, 'Tert', NULL, NULL, NULL)
  FROM ht JOIN alt a ON a.k = ht.k
  GROUP BY ht.k, ht.ec, ht.semn, coalesce(a.cont, ht.categorie)
  UNION ALL
  -- a kind whose lines go on one account: the document's net
  SELECT h.k, nullif(btrim(r.cont), ''), h.net, 0, 0, LipsaRegula(nullif(btrim(r.cont), ''), h.ec, 'Linii', NULL, NULL, NULL)
  FROM h LEFT JOIN conturidocumente r ON r.ec = h.ec AND r.rol = 'Linii'
  WHERE r.sursa IS NULL AND NOT h.aviz
  UNION ALL
  -- the lines by their product type (an import's with their duty); those of goods not arrived on the way; those of
  -- a return whose goods are not in transit by the rule Retur (the discharge takes off the stock account what the
  -- stock moves); an invoice whose goods came before it leaves the stock accounts at the receipts' values, the
  -- stock's cost: its lines and the receipts' values on the type's expense account (what is left is the difference
  -- of price), and it clears the receipts' 408 and 4428 (the receipt kind's Tert and TVA)
  SELECT y.k, y.cont, greatest(sum(y.v), 0), greatest(-sum(y.v), 0), 0, max(y.lipsa)
  FROM (SELECT h.k, a.cont, round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2) + l.taxe AS v,
               LipsaRegula(a.cont, h.ec, coalesce(q.rol, 'Linii'), coalesce(q.sursa, r.sursa), l."cod produs", t."tip produs") AS lipsa
        FROM h JOIN conturidocumente r ON r.ec = h.ec AND r.rol = 'Linii' AND r.sursa IS NOT NULL AND NOT h.aviz
        -- each document's own lines, by its key
        CROSS JOIN LATERAL (SELECT x."cod produs", x.pret, x.discount, x.cantitatea, 0::numeric AS taxe FROM "linii docint" x
                            WHERE NOT h.import AND x.document = h.document
                            UNION ALL
                            SELECT x."cod produs", x.pret, x.discount, x.cantitatea, x.valoaretaxe FROM "linii docinte" x
                            WHERE h.import AND x.document = h.document) l
        LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs" LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
        -- in transit: an invoice marked so, and the lines an invoice that came before all of its goods does not bring
        -- into the depot itself (a material stocked without receipt, Fel 1, enters with the invoice)
        LEFT JOIN conturidocumente z ON (h.nesosit OR (h.inainte AND t.fel IS DISTINCT FROM 1)) AND z.ec = h.ec AND z.rol = 'Tranzit'
        LEFT JOIN conturidocumente q ON h.retur AND q.ec = h.ec AND q.rol = 'Retur'
        CROSS JOIN LATERAL (SELECT CASE WHEN q.rol IS NOT NULL
                                        THEN ContRegula(q.cont, q.sursa, q.analitic, NULL, t.fel, t.cont, t."cont cheltuiala", t."cont venit")
                                        ELSE coalesce(ContRegula(z.cont, z.sursa, z.analitic, NULL, t.fel, t.cont, t."cont cheltuiala", t."cont venit"),
                                                      ContRegula(r.cont, r.sursa, r.analitic, NULL, t.fel, t.cont, t."cont cheltuiala", t."cont venit")) END AS cont) a0
        -- an invoice whose goods came before it: a line on a stock account its receipt filled (not a material stocked
        -- without receipt, Fel 1, which the invoice itself brings in) goes on the type's expense account; so does
        -- one of an invoice that came before all of its goods on a stock account (class 3) with no in-transit account,
        -- until their receipt
        CROSS JOIN LATERAL (SELECT CASE WHEN (h.primit OR (h.inainte AND left(btrim(t.cont), 1) = '3'))
                                             AND t.fel IS DISTINCT FROM 1 AND a0.cont = btrim(t.cont)
                                        THEN nullif(btrim(t."cont cheltuiala"), '') ELSE a0.cont END AS cont) a
        UNION ALL
        -- an invoice whose goods came before it: the receipts' values off the accounts its lines took (the expense
        -- for the stocked ones: what is left there is the difference of price), their 408 and 4428 cleared
        SELECT h.k, x.cont, -v.valoare, LipsaRegula(x.cont, 64, 'Linii', 'Stoc', v.codprodus, v.tipprodus)
        FROM h JOIN pv v ON v.document = h.document
        CROSS JOIN LATERAL (SELECT CASE WHEN v.cont = btrim(v.contstoc) THEN nullif(btrim(v.contcheltuiala), '')
                                        ELSE v.cont END AS cont) x
        WHERE h.primit AND NOT h.aviz
        UNION ALL
        SELECT h.k, ContRegula(x.cont, x.sursa, x.analitic, NULL, NULL, NULL, NULL, NULL),
               CASE v.rol WHEN 'Tert' THEN s.valoare + coalesce(u.tva, 0) ELSE -coalesce(u.tva, 0) END,
               LipsaRegula(ContRegula(x.cont, x.sursa, x.analitic, NULL, NULL, NULL, NULL, NULL), 64, v.rol, NULL, NULL, NULL)
        FROM h
        LEFT JOIN (SELECT v.document, sum(v.valoare) AS valoare FROM pv v GROUP BY v.document) s ON s.document = h.document
        LEFT JOIN pt u ON u.document = h.document
        CROSS JOIN (VALUES ('Tert'), ('TVA')) AS v (rol)
        LEFT JOIN conturidocumente x ON x.ec = 64 AND x.rol = v.rol
        WHERE h.primit AND NOT h.aviz
        UNION ALL
        -- an invoice whose goods came in part by its day (a receipt of it dated before it or on it): what it invoiced
        -- beyond them waits in transit at its price (RestDeReceptionat), off the account its line took (the expense
        -- when receipts came before it, else the stock account), as the goods of an invoice before all of them; a
        -- stock account of class 3 with no in-transit account waits on the type's expense; each receipt after it ends
        -- the transit (ReceptiiContate, Inainte)
        SELECT w.k, u.cont, u.v, NULL
        FROM rest w
        JOIN coduriprodus p ON p."cod produs" = w.codprodus JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
        JOIN conturidocumente r ON r.ec = w.ec AND r.rol = 'Linii' AND r.sursa IS NOT NULL
        LEFT JOIN conturidocumente z ON z.ec = w.ec AND z.rol = 'Tranzit'
        CROSS JOIN LATERAL (SELECT ContRegula(r.cont, r.sursa, r.analitic, NULL, t.fel, t.cont, t."cont cheltuiala", t."cont venit") AS linie,
                                   ContRegula(z.cont, z.sursa, z.analitic, NULL, t.fel, t.cont, t."cont cheltuiala", t."cont venit") AS tranzit) c
        CROSS JOIN LATERAL (SELECT CASE WHEN w.primit THEN nullif(btrim(t."cont cheltuiala"), '') ELSE c.linie END AS din,
                                   CASE WHEN c.tranzit IS NOT NULL THEN c.tranzit
                                        WHEN left(btrim(t.cont), 1) = '3' THEN nullif(btrim(t."cont cheltuiala"), '') END AS spre) a
        CROSS JOIN LATERAL (VALUES (a.spre, w.valoare), (a.din, -w.valoare)) AS u (cont, v)
        WHERE t.fel IS DISTINCT FROM 1 AND c.linie = btrim(t.cont) AND a.spre IS DISTINCT FROM a.din) y
  GROUP BY y.k, y.cont;
END $$;

-- The lines of the receipt notes that book (nd_receptii).
CREATE OR REPLACE FUNCTION CumparariLiniiReceptii() RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  -- the receipt notes: their lines on their stock accounts, against the transit the receipt ends (the rule Tranzit
  -- of its invoice's kind; a line its invoice booked on its stock account moves nothing), or against the supplier on
  -- 408 with their VAT not yet due on 4428 (the receipt kind's Tert and TVA); a line that an invoice which came
  -- before all of its goods put on the expense (its stock account has no in-transit one) comes off that expense. The
  -- transit ends at the price the invoice put it there (its lines' value a unit of the product), the stock takes the
  -- receipt's value, and a difference of price between them goes to the type's expense account, as when the invoice
  -- comes after its receipt: nothing is left on the in-transit account once the goods are in
  WITH r AS MATERIALIZED (SELECT 'R:' || r.iddocument AS k, r.iddocument, r.ectranzit, r.cheltuiala, r.inainte, r.peste AS pezi
                          FROM pg_temp.nd_receptii r),
  v0 AS (
    SELECT r.k, r.ectranzit, r.pezi,
           r.cheltuiala OR (r.inainte AND w.tranzit IS NULL AND v.fel IS DISTINCT FROM 1 AND left(btrim(v.contstoc), 1) = '3'
                            AND v.cont = btrim(v.contstoc)) AS cheltuiala,
           v.*, w.tranzit
    FROM r JOIN ValoriReceptii(ARRAY(SELECT iddocument FROM r)) v ON v.iddocument = r.iddocument
    LEFT JOIN conturidocumente z ON z.ec = r.ectranzit AND z.rol = 'Tranzit'
    CROSS JOIN LATERAL (SELECT CASE WHEN NOT (r.inainte AND v.fel = 1)
                                    THEN ContRegula(z.cont, z.sursa, z.analitic, NULL, v.fel, v.contstoc, v.contcheltuiala, v.contvenit)
                               END AS tranzit) w),
  -- (the transit a receipt ends is what its invoice bills of the product less what the receipts of that invoice
  -- before it brought, by day and then by number: goods beyond it, the third 10 of an invoice of 20 or a product it
  -- does not bill, are goods without their invoice, owed on 408 with their VAT on 4428, at the receipt's value: peste;
  -- a receipt of its invoice's day bringing more than it bills (pezi) books those alone, the invoice booked the rest;
  -- a receipt's lines of one product take what is left of it in their order, each after the lines before it: 5 + 5
  -- of an invoice of 8 are 5 and 3 billed, 2 beyond)
  v1 AS (
    SELECT v.*, f.pret,
           CASE WHEN v.cantitate > 0 AND NOT (v.pezi AND v.fel IS NOT DISTINCT FROM 1)
                THEN least(v.cantitate, greatest(coalesce(f.q, 0) - coalesce(p.q, 0)
                                                 - coalesce(sum(greatest(v.cantitate, 0))
                                                              OVER (PARTITION BY v.iddocument, v.codprodus ORDER BY v.crt
                                                                    ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0),
                                                 0))
                ELSE v.cantitate END AS qtranzit
    FROM v0 v JOIN "cap intrari" e ON e.iddocument = v.iddocument
    LEFT JOIN LATERAL (SELECT sum(round(x.pret * (1 - x.discount / 100) * x.cantitatea, 2)) / nullif(sum(x.cantitatea), 0) AS pret,
                              sum(x.cantitatea) AS q
                       FROM "linii docint" x
                       WHERE v.ectranzit IS NOT NULL AND (NOT v.cheltuiala OR v.pezi) AND x.document = e.factura
                         AND x."cod produs" = v.codprodus) f ON true
    LEFT JOIN LATERAL (SELECT sum(y.cantitatea) AS q
                       FROM "cap intrari" n JOIN "linii intrari" y ON y.iddocument = n.iddocument
                       WHERE v.ectranzit IS NOT NULL AND (NOT v.cheltuiala OR v.pezi) AND n.factura = e.factura
                         AND n.iddocument <> e.iddocument
                         AND (n."data intrare gestiune"::date < e."data intrare gestiune"::date
                              OR (n."data intrare gestiune"::date = e."data intrare gestiune"::date AND n.iddocument < e.iddocument))
                         AND y."cod produs" = v.codprodus AND y.cantitatea > 0) p ON true),
  v2 AS (
    SELECT v.*, CASE WHEN v.ectranzit IS NOT NULL AND (NOT v.cheltuiala OR v.pezi) AND v.cantitate > 0
                     THEN v.valoare - round(v.valoare * v.qtranzit / v.cantitate, 2) ELSE 0 END AS peste
    FROM v1 v
    WHERE v.ectranzit IS NULL OR v.cheltuiala OR v.tranzit IS NOT NULL OR v.pezi),
  v AS (
    SELECT v.*, CASE WHEN v.pezi AND NOT v.cheltuiala THEN v.valoare - v.peste
                     WHEN v.ectranzit IS NOT NULL AND NOT v.cheltuiala THEN coalesce(round(v.qtranzit * v.pret, 2), 0)
                     ELSE v.valoare END AS valoaretranzit
    FROM v2 v)
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit, ord, lipsa)
  SELECT v.k, v.cont,
         CASE WHEN v.cheltuiala THEN greatest(sum(v.valoare), 0) ELSE sum(CASE WHEN v.pezi THEN v.peste ELSE v.valoare END) END,
         CASE WHEN v.cheltuiala THEN greatest(-sum(v.valoare), 0) ELSE 0 END, 0,
         max(LipsaRegula(v.cont, 64, 'Linii', 'Stoc', v.codprodus, v.tipprodus))
  FROM v GROUP BY v.k, v.cont, v.cheltuiala
  UNION ALL
  -- the rest of an invoice's goods received after it (or goods sent back after it): stock = expense, no VAT (the
  -- invoice deducted it); the difference between a transit's price and the receipt's value
  SELECT y.k, y.cont, greatest(-sum(y.valoare), 0), greatest(sum(y.valoare), 0), 1,
         max(LipsaRegula(y.cont, 64, 'Linii', 'Stoc', y.codprodus, y.tipprodus))
  FROM (SELECT v.k, nullif(btrim(v.contcheltuiala), '') AS cont,
               CASE WHEN v.cheltuiala THEN v.valoare - v.peste ELSE v.valoare - v.peste - v.valoaretranzit END AS valoare, v.codprodus,
               v.tipprodus
        FROM v WHERE v.cheltuiala OR v.valoare - v.peste <> v.valoaretranzit) y
  GROUP BY y.k, y.cont
  UNION ALL
  SELECT v.k, v.tranzit, 0, sum(v.valoaretranzit), 0, NULL FROM v WHERE v.ectranzit IS NOT NULL AND NOT v.cheltuiala AND NOT v.pezi
  GROUP BY v.k, v.tranzit
  UNION ALL
  SELECT r.k, ContRegula(x.cont, x.sursa, x.analitic, NULL, NULL, NULL, NULL, NULL),
         CASE WHEN x.rol = 'TVA' THEN t.tva ELSE 0 END, CASE WHEN x.rol = 'Tert' THEN s.valoare + t.tva ELSE 0 END, 0,
         LipsaRegula(ContRegula(x.cont, x.sursa, x.analitic, NULL, NULL, NULL, NULL, NULL), 64, w.rol, NULL, NULL, NULL)
  FROM r JOIN ValoriReceptiiTva(ARRAY(SELECT iddocument FROM r)) t ON t.iddocument = r.iddocument
  CROSS JOIN LATERAL (SELECT sum(v.valoare) AS valoare FROM v WHERE v.k = r.k) s
  CROSS JOIN (VALUES ('Tert'), ('TVA')) AS w (rol)
  LEFT JOIN conturidocumente x ON x.ec = 64 AND x.rol = w.rol
  WHERE r.ectranzit IS NULL AND NOT r.cheltuiala
  UNION ALL
  -- the goods beyond the transit their invoice left: owed on 408, their VAT (each rate's rounded once) on 4428
  SELECT p.k, ContRegula(x.cont, x.sursa, x.analitic, NULL, NULL, NULL, NULL, NULL),
         CASE WHEN x.rol = 'TVA' THEN p.tva ELSE 0 END, CASE WHEN x.rol = 'Tert' THEN p.peste + p.tva ELSE 0 END, 0,
         LipsaRegula(ContRegula(x.cont, x.sursa, x.analitic, NULL, NULL, NULL, NULL, NULL), 64, w.rol, NULL, NULL, NULL)
  FROM (SELECT q.k, sum(q.peste) AS peste, sum(q.tva) AS tva
        FROM (SELECT v.k, sum(v.peste) AS peste, round(sum(v.peste) * v.tva / 100, 2) AS tva FROM v WHERE v.peste <> 0
              GROUP BY v.k, v.tva) q
        GROUP BY q.k) p
  CROSS JOIN (VALUES ('Tert'), ('TVA')) AS w (rol)
  LEFT JOIN conturidocumente x ON x.ec = 64 AND x.rol = w.rol;
END $$;

-- Purchases: the invoices, delivery notes and returns of CapDocInt and the imports of CapDocIntE (63, 87, 88; not
-- the temporary ones, 89), each line on the account its kind's rules give (ConturiDocumente): the lines (by their
-- product type: a stocked one on its stock account, else on its expense account; a kind whose rule names an account,
-- an advance invoice 85 on 471, takes the document's net there) and the VAT against the supplier. An invoice whose
-- goods have not arrived (Transferat 'N') puts its stocked lines on the in-transit account of their stock account
-- (the kind's rule Tranzit) until the receipt. Returns (56, 58, 60, 62, 81, 83, 86, 88) and an advance invoice's
-- storno are storno notes of positive amounts. An import: its lines with their duty (as a purchase's, so that a
-- stock account holds what the receipt note brings into the depot) and its VAT against the duty (first), the
-- supplier for the net and the VAT's other side: paid at the customs (63, TVAVama) or, under a deferment (DinData
-- after the document's day) and for an intra-Community acquisition (87, 88), charged in reverse (TVAInvers), so that
-- the supplier is never owed Romanian VAT.
CREATE OR REPLACE FUNCTION Cumparari(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET client_min_messages = warning AS $$
DECLARE
  d0 date := $1::date;
  d1 date := $2::date;
BEGIN
  PERFORM IncepeRulareNote('Cumparari', d0, d1, coalesce($4, $2), coalesce($3, 0) <> 0);
  PERFORM StergeNoteFaraDocument('Cumparari', d0, d1);
  PERFORM PregatesteNoteDocumente();
  PERFORM CumparariAntete(d0, d1);
  PERFORM CumparariReceptiiFacturate(d0, d1);
  PERFORM CumparariLiniiDocumente(d0, d1);
  PERFORM CumparariLiniiReceptii();
  -- the rate difference of what an import return (88) settles by its allocation rows, on the settlement's day
  PERFORM NoteDiferenteCurs('F', false, d0, d1);
  NrNote := ScrieNoteDocumente('Cumparari', coalesce($3, 0) <> 0);
END $$;

-- The rate difference (OMFP 1802/2014, 665 "Cheltuieli din diferente de curs valutar" / 765 "Venituri din diferente
-- de curs valutar") that the settlements of settling document p_plata of partner p_tert (side p_parte: a receipt,
-- payment or return) leave, as the lines that book it against the partner's account p_cont: the settled documents' lei
-- at their own rates less the lei the settling document brought for them (the open items' difcurs). A loss (a
-- client's receipt or return that brought less than its invoices' lei, a supplier's payment that took more) is
-- 665 = the partner, a gain the partner = 765, so the partner's account keeps the open items' lei. With p_dela, by
-- the day of each settlement from p_dela to p_la (zi: the later of its two documents' days, when the open items count
-- it); without, all of them at once (zi null). None where a balance correction names the document (RelatedF): that
-- correction ("Diferente de curs") books the difference itself. The difference of a supplier's document owed on a
-- fixed asset's account (ContDocumentImobilizari: 404) settled on or after its day is booked on that account, as
-- the settlement itself (DecontariAltCont). Nr numbers the differences (by day, then the partner's account), both
-- lines of one alike: a note puts each difference's two lines at the same place on their sides (its lines' ord), so
-- that the ledger pairs 665 with the partner it was lost on, and the partner with 765, where a payment books a loss
-- on one account and a gain on another.
DROP FUNCTION IF EXISTS LiniiDiferenteCurs(text, text, text, text, date, date);
CREATE FUNCTION LiniiDiferenteCurs(p_parte text, p_tert text, p_plata text, p_cont text, p_dela date, p_la date)
RETURNS TABLE (zi date, cont text, debit numeric, credit numeric, nr int)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT s.zi, x.cont, CASE WHEN x.debit THEN abs(s.dif) ELSE 0 END, CASE WHEN x.debit THEN 0 ELSE abs(s.dif) END,
         (dense_rank() OVER (ORDER BY s.zi, s.cont))::int
  FROM (SELECT CASE WHEN p_dela IS NOT NULL THEN greatest(d.datap, d.dataf)::date END AS zi,
               coalesce(CASE WHEN ParteTerti(p_parte) = 'F' AND d.datap::date >= d.dataf::date
                             THEN ContDocumentImobilizari(d.ecf, d.platit) END, p_cont) AS cont,
               round(sum(d.difcurs), 2) AS dif
        FROM DecontariTerti(p_parte, NULL, NULL, p_tert) d
        WHERE d.plata = p_plata AND NOT d.previziune
          AND (p_dela IS NULL OR (greatest(d.datap, d.dataf) >= p_dela AND greatest(d.datap, d.dataf) < p_la + 1))
        GROUP BY 1, 2) s
  -- a loss for the company: a client's settling document that brought less than its invoices' lei, a supplier's
  -- that took more
  CROSS JOIN LATERAL (SELECT (s.dif > 0) = (ParteTerti(p_parte) = 'C') AS pierdere) z
  CROSS JOIN LATERAL (VALUES (CASE WHEN z.pierdere THEN '665' ELSE s.cont END, true),
                             (CASE WHEN z.pierdere THEN s.cont ELSE '765' END, false)) AS x (cont, debit)
  WHERE s.dif <> 0
    AND NOT EXISTS (SELECT 1 FROM relatedf r JOIN liniicorectii c ON c.document = r.doct WHERE r.docp = p_plata)
$$;

-- The notes of the rate differences that settlements by allocation rows leave on a day other than their settling
-- document's own, booked through LiniiDiferenteCurs on the day of each settlement of [p_dela, p_la] (the later of the
-- two documents' days, when the open items count it), so that the partner's account is the open items' lei at every
-- month's end: with p_bani false, those of the returns in a currency, an export return (78, side 'C') or an import
-- return (88, side 'F'), all of them (a return's own note is a storno); with p_bani, those of the receipts (111-115)
-- or payments (101-105) settling documents dated after them (their own note books those of their day). Each a note
-- of its own: journal OD, in lei, keyed by the settling document (Sursa), "Diferente de curs " and the document and
-- partner, against the partner's account of the settling document (its kind's rule Tert, its partner's category;
-- a return that buys a fixed asset: 404). Only documents that carry a currency, or allocation rows at a rate, are
-- read; the lists are the caller's (PregatesteNoteDocumente).
CREATE OR REPLACE FUNCTION NoteDiferenteCurs(p_parte text, p_bani boolean, p_dela date, p_la date) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  esteclient boolean := ParteTerti(p_parte) = 'C';
BEGIN
  WITH
  -- the settling documents that can leave a difference, up to p_la: the returns of the side; the receipts or payments
  -- in a currency (a scan of the year's few, a lei one left out by its bytes before the currency is compared as the
  -- names are), and the lei ones with an allocation row at a rate (the few such rows, each document then by its key,
  -- OFFSET 0), never the month's documents each asked of its allocations
  h AS MATERIALIZED (
    SELECT h.document::text AS document, h.furnizor::text AS tert, h."data documentului"::date AS zi, h.ec,
           coalesce(nullif(h."tip valuta", ''), 'ROL') AS valuta, h."denumire furnizor"::text AS denumire
    FROM capdocinte h
    WHERE NOT p_bani AND h.ec = CASE WHEN esteclient THEN 78 ELSE 88 END AND h."data documentului" < p_la + 1
    UNION ALL
    SELECT i.document, i.tert, i.datadoc::date, i.ec, coalesce(nullif(i.valutaini, ''), 'ROL'), NULL
    FROM capincasari i
    WHERE esteclient AND p_bani AND i.ec BETWEEN 111 AND 115 AND i.datadoc < p_la + 1
      AND coalesce(i.valutaini::text, '') COLLATE "C" NOT IN ('', 'ROL') AND coalesce(nullif(i.valutaini, ''), 'ROL') <> 'ROL'
    UNION ALL
    SELECT i.document, i.tert, i.datadoc::date, i.ec, 'ROL', NULL
    FROM (SELECT DISTINCT x.nrdocumentincasare, x.magazin FROM incasaridefalcate x WHERE esteclient AND p_bani AND coalesce(x.cursf <> 1, DocumentInValuta(x.nrdocumentincasat))) x
    CROSS JOIN LATERAL (SELECT i.* FROM capincasari i WHERE i.document = x.nrdocumentincasare AND i.tert = x.magazin OFFSET 0) i
    WHERE i.ec BETWEEN 111 AND 115 AND i.datadoc < p_la + 1 AND coalesce(nullif(i.valutaini, ''), 'ROL') = 'ROL'
    UNION ALL
    SELECT i.document, i.tert, i.datadoc::date, i.ec, coalesce(nullif(i.valutaini, ''), 'ROL'), NULL
    FROM capplati i
    WHERE NOT esteclient AND p_bani AND i.ec BETWEEN 101 AND 105 AND i.datadoc < p_la + 1
      AND coalesce(i.valutaini::text, '') COLLATE "C" NOT IN ('', 'ROL') AND coalesce(nullif(i.valutaini, ''), 'ROL') <> 'ROL'
    UNION ALL
    SELECT i.document, i.tert, i.datadoc::date, i.ec, 'ROL', NULL
    FROM (SELECT DISTINCT x.nrdocumentplata, x.furnizor FROM platidefalcate x WHERE NOT esteclient AND p_bani AND coalesce(x.cursf <> 1, DocumentInValuta(x.nrdocumentplatit))) x
    CROSS JOIN LATERAL (SELECT i.* FROM capplati i WHERE i.document = x.nrdocumentplata AND i.tert = x.furnizor OFFSET 0) i
    WHERE i.ec BETWEEN 101 AND 105 AND i.datadoc < p_la + 1 AND coalesce(nullif(i.valutaini, ''), 'ROL') = 'ROL'),
  -- those that carry a currency, or settle at a rate (a lei document set against one in a currency), with a
  -- settlement of the period: a return of the period, or a document it is set against; a receipt's or payment's, a
  -- document of the period dated after it. Each document's allocation rows by their key, with the settled
  -- document's day.
  r AS MATERIALIZED (
    SELECT h.* FROM h
    WHERE (h.valuta <> 'ROL' OR p_bani
           OR EXISTS (SELECT 1 FROM incasaridefalcate x WHERE esteclient AND x.nrdocumentincasare = h.document
                        AND x.magazin = h.tert AND coalesce(x.cursf <> 1, DocumentInValuta(x.nrdocumentincasat)))
           OR EXISTS (SELECT 1 FROM platidefalcate x WHERE NOT esteclient AND x.nrdocumentplata = h.document
                        AND x.furnizor = h.tert AND coalesce(x.cursf <> 1, DocumentInValuta(x.nrdocumentplatit))))
      AND EXISTS (
        SELECT 1
        FROM (SELECT x.nrdocumentincasat AS platit FROM incasaridefalcate x
              WHERE esteclient AND x.nrdocumentincasare = h.document AND x.magazin = h.tert AND x.suma > 0
              UNION ALL
              SELECT x.nrdocumentplatit FROM platidefalcate x
              WHERE NOT esteclient AND x.nrdocumentplata = h.document AND x.furnizor = h.tert AND x.suma > 0) x
        LEFT JOIN LATERAL (SELECT f."data documentului"::date AS zi FROM capdocinte f WHERE f.document = x.platit
                           UNION ALL SELECT f."data documentului"::date FROM cap_iesiri f WHERE esteclient AND f.document = x.platit
                           UNION ALL SELECT f."data documentului"::date FROM capdocint f WHERE NOT esteclient AND f.document = x.platit
                           UNION ALL SELECT f.data::date FROM liniicorectii f WHERE f.document = x.platit) f ON true
        WHERE (NOT p_bani AND h.zi >= p_dela) OR (f.zi >= p_dela AND f.zi < p_la + 1 AND (NOT p_bani OR f.zi > h.zi)))),
  -- the few with their partner's name and account
  v AS (
    SELECT r.document, r.tert, r.zi, r.ec, coalesce(r.denumire, m."denumire magazin", f."denumire furnizor", r.tert, '') AS nume,
           coalesce(CASE WHEN NOT esteclient AND NOT p_bani THEN ContDocumentImobilizari(r.ec, r.document) END,
                    ContRegula(z.cont, z.sursa, z.analitic, coalesce(kc.cont, kf.cont), NULL, NULL, NULL, NULL)) AS cont
    FROM r
    LEFT JOIN magazine m ON esteclient AND m.magazin = r.tert
    LEFT JOIN "categorie client" kc ON kc."categorie client" = m."categorie client"
    LEFT JOIN furnizori f ON NOT esteclient AND f.furnizor = r.tert
    LEFT JOIN "categorie furnizor" kf ON kf."categorie furnizor" = f."categorie furnizor"
    LEFT JOIN conturidocumente z ON z.ec = r.ec AND z.rol = 'Tert'),
  l AS MATERIALIZED (
    SELECT 'D:' || v.document || ':' || x.zi AS k, v.document, v.ec, v.nume, x.zi, x.cont, x.debit, x.credit, x.nr FROM v
    CROSS JOIN LATERAL LiniiDiferenteCurs(p_parte, v.tert, v.document, v.cont, p_dela, p_la) x
    WHERE NOT p_bani OR x.zi > v.zi),
  c AS (
    INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl)
    SELECT DISTINCT l.k, l.document, l.zi, 'OD', l.document, 'Diferente de curs ' || l.document || ' ' || l.nume
    FROM l)
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit, ord, lipsa)
  SELECT l.k, l.cont, l.debit, l.credit, l.nr, CASE WHEN l.cont IS NULL THEN LipsaRegula(NULL, l.ec, 'Tert', NULL, NULL, NULL) END
  FROM l;
END $$;

-- Receipts and payments, one side the mirror of the other. Receipts: CapIncasari (111 to 115) and the receipts of
-- CapApi (111 and over), at the cash desk (RC, 111) or the bank (JB): the cash desk's or bank's account against the
-- client (the kind's rule Tert: its category's account, else 4111), or against the operation's account and its VAT
-- for CapApi. Payments: CapPlati (101 to 105) and the payments of CapApi (under 111), from the cash desk (RC, 101) or
-- the bank (JB): the supplier (the kind's rule: its category's account, else 401), or the operation's account and its
-- VAT, against the cash desk's or bank's account. The VAT share that a receipt (payment) makes due of invoices with VAT on collection (74, 84) is
-- not in its note: the month's InchidereRate books it (monthnotes.sql), once. A receipt or payment in a currency
-- (CapIncasari, CapPlati, CapApi) is booked in it at the rate of its day (amounts in lei).
CREATE OR REPLACE FUNCTION NoteTrezorerie(p_incasari boolean, p_dela date, p_la date, p_reface boolean) RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  proc text := CASE WHEN p_incasari THEN 'IncasariNc' ELSE 'PlatiNc' END;
  casa int := CASE WHEN p_incasari THEN 111 ELSE 101 END;
BEGIN
  PERFORM IncepeRulareNote(proc, p_dela, p_la, p_la, p_reface);
  PERFORM StergeNoteFaraDocument(proc, p_dela, p_la);
  PERFORM PregatesteNoteDocumente();
  -- the money documents of the side, read once: (key, document, partner's account, cash desk or bank, amount, kind,
  -- partner, day, currency) and their notes' headers
  WITH x AS MATERIALIZED (
    SELECT 'I:' || i.document AS k, i.document, i.tert, i.ec, i.banca, i.valoare, i.datadoc, i.documenttert, i.explicatie,
           i.tipvaluta, i.cursvalutar, i.valutaini
    FROM capincasari i
    WHERE p_incasari AND i.ec BETWEEN 111 AND 115 AND i.datadoc >= p_dela AND i.datadoc < p_la + 1
    UNION ALL
    SELECT 'P:' || p.document, p.document, p.tert, p.ec, p.banca, p.valoare, p.datadoc, p.documenttert, p.explicatie,
           p.tipvaluta, p.cursvalutar, p.valutaini
    FROM capplati p
    WHERE NOT p_incasari AND p.ec BETWEEN 101 AND 105 AND p.datadoc >= p_dela AND p.datadoc < p_la + 1),
  b AS (
    INSERT INTO pg_temp.nd_bani (k, document, cont, banca, valoare, ec, tert, zi, valuta)
    SELECT x.k, x.document,
           ContRegula(r.cont, r.sursa, r.analitic, CASE WHEN p_incasari THEN kc.cont ELSE kf.cont END, NULL, NULL, NULL, NULL),
           x.banca, round(x.valoare, 2), x.ec, x.tert, x.datadoc::date, x.valutaini
    FROM x LEFT JOIN magazine m ON p_incasari AND m.magazin = x.tert
    LEFT JOIN "categorie client" kc ON kc."categorie client" = m."categorie client"
    LEFT JOIN furnizori f ON NOT p_incasari AND f.furnizor = x.tert
    LEFT JOIN "categorie furnizor" kf ON kf."categorie furnizor" = f."categorie furnizor"
    LEFT JOIN conturidocumente r ON r.ec = x.ec AND r.rol = 'Tert')
  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, valuta, curs)
  SELECT x.k, x.document, x.datadoc, CASE WHEN x.ec = casa THEN 'RC' ELSE 'JB' END, x.documenttert,
         x.explicatie, coalesce(nullif(x.tipvaluta, ''), 'ROL'), coalesce(x.cursvalutar, 1)
  FROM x;

  -- a payment clears each document on the account it is owed on: what it settles of a fixed asset's document (404,
  -- whatever the supplier's category) there, dated on or after it (one dated after the payment moves it itself,
  -- Cumparari), the rest and what it leaves unallocated on the supplier's account (DecontariAltCont)
  INSERT INTO pg_temp.nd_alt (k, cont, lei)
  SELECT b.k, d.cont, sum(d.lei)
  -- (each payment's supplier as the list holds it, compared as the names are)
  FROM (SELECT DISTINCT b.tert COLLATE compat.ro_ci AS tert FROM pg_temp.nd_bani b
        WHERE NOT p_incasari AND b.tert COLLATE compat.ro_ci IN (SELECT x.furnizor FROM FurnizoriImobilizari() x)) u
  CROSS JOIN LATERAL DecontariAltCont(u.tert) d
  JOIN pg_temp.nd_bani b ON b.document = d.plata AND b.ec = d.ecp
  WHERE NOT d.inainte
  GROUP BY b.k, d.cont;

  -- each line as (account, amount, on the money's side, why it has no account), then put on its side; the other
  -- receipts or payments (CapApi) read once, for their notes' headers and their lines; why a line has no account
  -- worked out only for one without (each branch computes its own, the outer test does not reach into them)
  WITH a AS MATERIALIZED (
    SELECT a.* FROM capapi a WHERE (a.ec >= 111) = p_incasari AND a.datadoc >= p_dela AND a.datadoc < p_la + 1),
  c AS (
    INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, valuta, curs)
    SELECT 'O:' || a.document, a.document, a.datadoc, CASE WHEN a.ec = casa THEN 'RC' ELSE 'JB' END, a.documenttert,
           coalesce(a.tert, '') || '*' || coalesce(a.cf, ''), coalesce(nullif(a.tipvaluta, ''), 'ROL'), coalesce(a.cursvalutar, 1)
    FROM a)
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit, ord, lipsa)
  SELECT y.k, y.cont, CASE WHEN y.bani = p_incasari THEN y.suma ELSE 0 END, CASE WHEN y.bani = p_incasari THEN 0 ELSE y.suma END,
         y.ord, CASE WHEN y.cont IS NULL THEN y.lipsa END
  FROM (SELECT b.k, z.cont, b.valoare AS suma, true AS bani, 0 AS ord,
               CASE WHEN z.cont IS NULL THEN format('casieria sau banca %s nu are cont', coalesce(b.banca, '-')) END AS lipsa
        FROM pg_temp.nd_bani b LEFT JOIN ConturiTrezorerie() z ON z.cod = b.banca AND z.numerar = (b.ec IN (101, 111))
        UNION ALL
        -- (what a payment settles on another account, nd_alt, summed once for all of them)
        SELECT b.k, b.cont, b.valoare - coalesce(t.lei, 0), false, 0,
               CASE WHEN b.cont IS NULL THEN LipsaRegula(b.cont, b.ec, 'Tert', NULL, NULL, NULL) END
        FROM pg_temp.nd_bani b LEFT JOIN (SELECT t.k, sum(t.lei) AS lei FROM pg_temp.nd_alt t GROUP BY t.k) t ON t.k = b.k
        UNION ALL
        SELECT t.k, t.cont, t.lei, false, 0, NULL FROM pg_temp.nd_alt t
        UNION ALL
        SELECT 'O:' || a.document, x.cont, x.suma, x.bani, 0,
               CASE WHEN x.cont IS NULL THEN format(x.mesaj, CASE WHEN x.bani THEN coalesce(a.banca, '-') ELSE a.document END) END
        FROM a LEFT JOIN ConturiTrezorerie() z ON z.cod = a.banca AND z.numerar = (a.ec IN (101, 111))
        CROSS JOIN LATERAL (VALUES (z.cont, a.valoare, true, 'casieria sau banca %s nu are cont'),
                                   (nullif(btrim(a.contop), ''), a.valoare - a.dincaretva, false,
                                    'operatia documentului %s nu are cont'),
                                   (nullif(btrim(a.conttva), ''), CASE WHEN btrim(a.conttva) <> '' THEN a.dincaretva ELSE 0 END,
                                    false, NULL)) AS x (cont, suma, bani, mesaj)) y;
  -- The rate difference of what a receipt or payment settles of documents in a currency, booked at the settlement
  -- (LiniiDiferenteCurs: 665 = the partner for a loss, the partner = 765 for a gain), so the partner's account keeps
  -- the open items' lei at every month's end: in the receipt's or payment's note what it settles on its own day (of
  -- the documents dated on or before it), in a note of its own on the later day of a document dated after it
  -- (NoteDiferenteCurs, below).
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit, ord, lipsa)
  -- the money documents in a currency or with an allocation at a rate, each asked of its allocations by its key (a
  -- month's few, not the year's allocations)
  WITH v AS MATERIALIZED (
    SELECT b.* FROM pg_temp.nd_bani b
    LEFT JOIN LATERAL (SELECT 1 AS da FROM incasaridefalcate d
                       WHERE p_incasari AND d.nrdocumentincasare = b.document AND coalesce(d.cursf <> 1, DocumentInValuta(d.nrdocumentincasat))
                       UNION ALL
                       SELECT 1 FROM platidefalcate d WHERE NOT p_incasari AND d.nrdocumentplata = b.document AND coalesce(d.cursf <> 1, DocumentInValuta(d.nrdocumentplatit))
                       LIMIT 1) a ON true
    WHERE coalesce(b.valuta, 'ROL') <> 'ROL' OR a.da IS NOT NULL),
  -- none where a balance correction names the document: that correction books the difference
  -- (LiniiDiferenteCurs), so its partner's open items are not worked out for it; asked of those few alone, each by
  -- its links (not the year's links joined to every correction)
  w AS (
    SELECT v.* FROM v
    WHERE (SELECT r.docp FROM relatedf r JOIN liniicorectii c ON c.document = r.doct WHERE r.docp = v.document LIMIT 1) IS NULL)
  SELECT b.k, l.cont, l.debit, l.credit, l.nr, CASE WHEN l.cont IS NULL THEN LipsaRegula(b.cont, b.ec, 'Tert', NULL, NULL, NULL) END
  FROM w b
  CROSS JOIN LATERAL LiniiDiferenteCurs(CASE WHEN p_incasari THEN 'C' ELSE 'F' END, b.tert, b.document, b.cont, b.zi, b.zi) l;
  PERFORM NoteDiferenteCurs(CASE WHEN p_incasari THEN 'C' ELSE 'F' END, true, p_dela, p_la);
  RETURN ScrieNoteDocumente(proc, p_reface);
END $$;

CREATE OR REPLACE FUNCTION IncasariNc(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE sql VOLATILE SET search_path FROM CURRENT AS $$
  SELECT NoteTrezorerie(true, $1::date, $2::date, coalesce($3, 0) <> 0)
$$;

CREATE OR REPLACE FUNCTION PlatiNc(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE sql VOLATILE SET search_path FROM CURRENT AS $$
  SELECT NoteTrezorerie(false, $1::date, $2::date, coalesce($3, 0) <> 0)
$$;

-- The allocations of the later discounts (client 201: IncasariDefalcate, sales 9, 11, 72, 74, 75; supplier 202:
-- PlatiDefalcate, purchases 59, 61, 82, 84, 85) to the invoices they lower, each with its invoice's kind, net and VAT,
-- and its amount in lei at the correction's rate. p_document null: every correction of p_dela to p_la.
CREATE OR REPLACE FUNCTION DiscountAlocari(p_document text, p_dela date, p_la date)
RETURNS TABLE (document text, ec int, factura text, ecf int, lei numeric, neta numeric, tva numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT l.document::text, l.ec, d.factura::text, h.ec, round(d.suma::numeric * l."curs valutar", 2), h.neta, h.tva
  FROM liniicorectii l
  CROSS JOIN LATERAL (
    SELECT d.nrdocumentincasat AS factura, d.suma, d.ecf FROM incasaridefalcate d
    WHERE l.ec = 201 AND d.nrdocumentincasare = l.document AND d.magazin = l."cod tert"
    UNION ALL
    SELECT d.nrdocumentplatit, d.suma, d.ecf FROM platidefalcate d
    WHERE l.ec = 202 AND d.nrdocumentplata = l.document AND d.furnizor = l."cod tert") d
  CROSS JOIN LATERAL (
    SELECT h.ec, h."valoare neta" AS neta, h."valoare tva" AS tva FROM cap_iesiri h
    WHERE l.ec = 201 AND h.document = d.factura AND h.client = l."cod tert" AND h.ec IN (9, 11, 72, 74, 75)
    UNION ALL
    SELECT h.ec, h."valoare neta", h."valoare tva" FROM capdocint h
    WHERE l.ec = 202 AND h.document = d.factura AND h.furnizor = l."cod tert" AND h.ec IN (59, 61, 82, 84, 85)) h
  WHERE l.ec IN (201, 202) AND (d.ecf IS NULL OR d.ecf = h.ec)
    AND (p_document IS NULL OR l.document = p_document)
    AND (p_document IS NOT NULL OR (l.data >= p_dela AND l.data < p_la + 1))
$$;

-- The lei of later discount p_document (EsteDiscountUlterior) that no invoice it lowers takes: its amount less what
-- it is allocated to such invoices (DiscountAlocari); all of a withdrawal (200, 203), which lowers no invoice.
CREATE OR REPLACE FUNCTION DiscountNealocat(p_document text) RETURNS numeric
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT greatest(l.valoare - coalesce((SELECT sum(a.lei) FROM DiscountAlocari(l.document, NULL, NULL) a), 0), 0)
  FROM liniicorectii l WHERE l.document = p_document
$$;

-- The VAT a later discount takes back, or its withdrawal charges again (Fiscal Code art. 287 c): a price reduction
-- after the supply lowers its base, and art. 304 (1) a): the buyer adjusts the VAT it deducted by it): a client's credit correction
-- (201) whose type credits the client against 709 lowers the base and the VAT of the sales it is allocated to; a
-- supplier's debit correction (202) whose type debits the supplier against 609 lowers those of the purchase
-- invoices it is allocated to (DiscountAlocari). Each allocated amount takes its share of its invoice's VAT (amount
-- x VAT / (net + VAT), in lei at the correction's rate, rounded to the ban), on the account that invoice's kind booked
-- its VAT on (its rule TVA in ConturiDocumente: 4427 or 4426, 4428 for VAT on collection, which thus never falls
-- due). The part no invoice takes (DiscountNealocat), and the whole of a withdrawn discount (200 against 709, 203
-- against 609), carries the rate the correction names (CotaTVA): amount x rate / (100 + rate), on the account of an
-- invoice's VAT (the rule TVA of a sale, 9, or of a purchase, 59); the save refuses such a part without its rate. One
-- row per correction of p_dela to p_la and account; cont null when the kind has no rule TVA.
CREATE OR REPLACE FUNCTION TvaDiscountUlterior(p_dela date, p_la date)
RETURNS TABLE (document text, ec int, cont text, tva numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT x.document, min(x.ec)::int, x.cont, sum(x.tva)
  FROM (
    SELECT a.document, a.ecf AS ec, ContRegula(r.cont, r.sursa, r.analitic, NULL, NULL, NULL, NULL, NULL) AS cont,
           round(a.lei * a.tva / (a.neta + a.tva), 2) AS tva
    FROM DiscountAlocari(NULL, p_dela, p_la) a
    JOIN liniicorectii l ON l.document = a.document
    -- (an invoice whose VAT is deductible as it is paid by the rule of the invoice with VAT on collection, 4428)
    LEFT JOIN conturidocumente r
      ON r.ec = CASE WHEN a.ec = 202 AND EXISTS (SELECT 1 FROM capdocint f WHERE f.document = a.factura AND f.tvalaincasare = 1)
                     THEN 84 ELSE a.ecf END
     AND r.rol = 'TVA'
    WHERE EsteDiscountUlterior(l.tipcorectie, l.ec) AND a.neta + a.tva <> 0
    UNION ALL
    SELECT l.document::text, f.ec, ContRegula(r.cont, r.sursa, r.analitic, NULL, NULL, NULL, NULL, NULL),
           round(DiscountNealocat(l.document) * l.cotatva / (100 + l.cotatva), 2)
    FROM liniicorectii l
    CROSS JOIN LATERAL (SELECT CASE WHEN l.ec IN (200, 201) THEN 9 ELSE 59 END AS ec) f
    LEFT JOIN conturidocumente r ON r.ec = f.ec AND r.rol = 'TVA'
    WHERE l.ec BETWEEN 200 AND 203 AND l.data >= p_dela AND l.data < p_la + 1 AND coalesce(l.cotatva, 0) > 0
      AND EsteDiscountUlterior(l.tipcorectie, l.ec)) x
  GROUP BY x.document, x.cont
  HAVING sum(x.tva) <> 0
$$;

-- Balance corrections (LiniiCorectii, amounts in lei), journal OD: the partner's account (the kind's rule Tert: its
-- category's account, else 4111 or 401) against the account its correction type (TipCorectie) gives for the kind: a
-- client's debit correction (200) raises its debt (client = type's account), a credit one (201) lowers it (type's
-- account = client); a supplier's debit correction (202) lowers the debt (supplier = type's account), a credit one
-- (203) raises it (type's account = supplier). An exchange difference goes to 765 / 665, a later discount to 709 /
-- 609, a penalty to 7581 / 6581, a compensation to the other partner account (docs/rules/stock.md).
-- A later discount that takes VAT back (TvaDiscountUlterior) is booked as the storno of the sale (purchase) it
-- lowers: the partner's account for the whole, 709 (609) for the amount less the VAT, the VAT accounts for the VAT,
-- all in red (Storno 1), so that 709 (609) takes the net, the VAT account the VAT and the partner the whole. Its
-- withdrawal (200, 203) is booked in black the same way: 4111 = 709 + 4427, 609 + 4426 = 401.
CREATE OR REPLACE FUNCTION CorectiiNc(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET client_min_messages = warning AS $$
DECLARE
  d0 date := $1::date;
  d1 date := $2::date;
BEGIN
  PERFORM IncepeRulareNote('CorectiiNc', d0, d1, coalesce($4, $2), coalesce($3, 0) <> 0);
  PERFORM StergeNoteFaraDocument('CorectiiNc', d0, d1);
  PERFORM PregatesteNoteDocumente();
  -- (made once a transaction and emptied anew, as the lists are: a table made and dropped at every run of a year's
  -- month-end leaves its catalog rows to the transaction's end)
  IF to_regclass('pg_temp.nd_tva_discount') IS NULL THEN
    CREATE TEMP TABLE nd_tva_discount (document text, ec int, cont text, tva numeric) ON COMMIT DROP;
  ELSE
    TRUNCATE pg_temp.nd_tva_discount;
  END IF;
  INSERT INTO pg_temp.nd_tva_discount (document, ec, cont, tva) SELECT * FROM TvaDiscountUlterior(d0, d1);
  -- in its currency and rate, as a receipt's or payment's note (amounts in lei)
  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, storno, valuta, curs)
  SELECT 'C:' || l.document, l.document, l.data, 'OD', l.document,
         coalesce(l.denumiretert, m."denumire magazin", f."denumire furnizor", l."cod tert", '') || '*' || coalesce(l.observatii, ''),
         CASE WHEN l.ec IN (201, 202) AND EXISTS (SELECT 1 FROM pg_temp.nd_tva_discount v WHERE v.document = l.document)
              THEN 1 ELSE 0 END,
         coalesce(nullif(l."tip valuta", ''), 'ROL'), coalesce(l."curs valutar", 1)
  FROM liniicorectii l
  LEFT JOIN magazine m ON l.ec IN (200, 201) AND m.magazin = l."cod tert"
  LEFT JOIN furnizori f ON l.ec IN (202, 203) AND f.furnizor = l."cod tert"
  WHERE l.ec BETWEEN 200 AND 203 AND l.data >= d0 AND l.data < d1 + 1;
  WITH x AS (
    SELECT c.k, l.ec, l.valoare, c.storno = 1 AS storno, l.document, l."cod tert" AS codtert, l.data::date AS zi,
           coalesce(nullif(l."tip valuta", ''), 'ROL') AS valuta,
           ContRegula(r.cont, r.sursa, r.analitic, coalesce(kc.cont, kf.cont), NULL, NULL, NULL, NULL) AS tert,
           nullif(btrim(CASE l.ec WHEN 200 THEN tc."cont debit client" WHEN 201 THEN tc."cont credit client"
                                  WHEN 202 THEN tc."cont debit furnizor" ELSE tc."cont credit furnizor" END), '') AS contra,
           tc.idtipcorectie, tc.descriere,
           coalesce((SELECT sum(v.tva) FROM pg_temp.nd_tva_discount v WHERE v.document = l.document), 0) AS tva
    FROM liniicorectii l JOIN pg_temp.nd_cap c ON c.k = 'C:' || l.document
    LEFT JOIN magazine m ON l.ec IN (200, 201) AND m.magazin = l."cod tert"
    LEFT JOIN "categorie client" kc ON kc."categorie client" = m."categorie client"
    LEFT JOIN furnizori f ON l.ec IN (202, 203) AND f.furnizor = l."cod tert"
    LEFT JOIN "categorie furnizor" kf ON kf."categorie furnizor" = f."categorie furnizor"
    LEFT JOIN conturidocumente r ON r.ec = l.ec AND r.rol = 'Tert'
    LEFT JOIN tipcorectie tc ON tc.idtipcorectie = l.tipcorectie
    WHERE l.data >= d0 AND l.data < d1 + 1),
  -- what a supplier's debit correction settles of documents owed on another account (a fixed asset's 404) dated on
  -- or before it is taken off there, the lei it brought (DecontariAltCont; one dated after it moves it itself,
  -- Cumparari), its rate difference booked there too (below), as a payment's
  alt AS (
    SELECT c.k, d.cont, sum(d.lei) AS v
    FROM (SELECT DISTINCT l."cod tert" AS tert FROM liniicorectii l
          WHERE l.ec = 202 AND l.data >= d0 AND l.data < d1 + 1
            AND l."cod tert" IN (SELECT x.furnizor FROM FurnizoriImobilizari() x)) u
    CROSS JOIN LATERAL DecontariAltCont(u.tert) d
    JOIN pg_temp.nd_cap c ON c.k = 'C:' || d.plata
    WHERE d.ecp = 202 AND NOT d.inainte
    GROUP BY c.k, d.cont),
  -- a storno note keeps the sides of the sale it lowers
  y AS (
    SELECT x.k, x.tert AS cont, (x.ec IN (200, 202)) <> x.storno AS debit,
           x.valoare - coalesce((SELECT sum(a.v) FROM alt a WHERE a.k = x.k), 0) AS valoare, 0 AS ord,
           LipsaRegula(x.tert, x.ec, 'Tert', NULL, NULL, NULL) AS lipsa FROM x
    UNION ALL
    SELECT x.k, a.cont, (x.ec IN (200, 202)) <> x.storno, a.v, 0, NULL FROM x JOIN alt a ON a.k = x.k
    UNION ALL
    SELECT x.k, x.contra, (x.ec IN (201, 203)) <> x.storno, x.valoare - x.tva, 1,
           CASE WHEN x.contra IS NOT NULL THEN NULL
                WHEN x.idtipcorectie IS NULL THEN 'corectia nu are tipul de corectie'
                ELSE format('tipul de corectie "%s" nu are contul pentru felul %s in TipCorectie', x.descriere, x.ec) END
    FROM x
    UNION ALL
    -- the VAT on the side of the sale's (purchase's) VAT: a discount's in red, a withdrawal's in black
    SELECT x.k, v.cont, x.ec IN (202, 203), v.tva, 2, LipsaRegula(v.cont, v.ec, 'TVA', NULL, NULL, NULL)
    FROM pg_temp.nd_tva_discount v JOIN x ON x.k = 'C:' || v.document
    UNION ALL
    -- a correction that settles documents (201, 202) in a currency, or at a rate, settles them as a receipt or payment
    -- does: the rate difference of what it settles of those dated on or before it (LiniiDiferenteCurs: 665 = the
    -- partner for a loss, the partner = 765 for a gain), so the partner's account keeps the open items' lei; in a storno
    -- note, which negates its lines, on the other side
    SELECT x.k, d.cont, (d.debit <> 0) <> x.storno, d.debit + d.credit, 2 + d.nr,
           CASE WHEN d.cont IS NULL THEN LipsaRegula(x.tert, x.ec, 'Tert', NULL, NULL, NULL) END
    FROM x CROSS JOIN LATERAL LiniiDiferenteCurs(CASE WHEN x.ec = 201 THEN 'C' ELSE 'F' END, x.codtert, x.document, x.tert, x.zi, x.zi) d
    WHERE x.ec IN (201, 202)
      AND (x.valuta <> 'ROL'
           OR EXISTS (SELECT 1 FROM incasaridefalcate a WHERE x.ec = 201 AND a.nrdocumentincasare = x.document AND coalesce(a.cursf <> 1, DocumentInValuta(a.nrdocumentincasat)))
           OR EXISTS (SELECT 1 FROM platidefalcate a WHERE x.ec = 202 AND a.nrdocumentplata = x.document AND coalesce(a.cursf <> 1, DocumentInValuta(a.nrdocumentplatit)))))
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit, ord, lipsa)
  SELECT y.k, y.cont, CASE WHEN y.debit THEN y.valoare ELSE 0 END, CASE WHEN y.debit THEN 0 ELSE y.valoare END, y.ord, y.lipsa
  FROM y;
  NrNote := ScrieNoteDocumente('CorectiiNc', coalesce($3, 0) <> 0);
END $$;

-- The key of a document's saves for a month-end run of its month (DocumenteSalvate under the run's procedure,
-- RulariLunii): the month and the document's name, 'YYYY-MM|name', so that a document moved to another month stamps
-- both.
CREATE OR REPLACE FUNCTION CheieLuna(p_data timestamp, p_nume text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(p_data, 'YYYY-MM') || '|' || p_nume $$;

-- Whether product p_produs is kept in stock (its type's Fel one the stock movements count): a sale or purchase of it
-- moves the stock the month's discharge books.
CREATE OR REPLACE FUNCTION ProdusStocat(p_produs text) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT EXISTS (SELECT 1 FROM coduriprodus p JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
                 WHERE p."cod produs" = p_produs AND t.fel IN (0, 1, 3, 4, 7, 8))
$$;

-- The months an advance invoice's saves change the parts of (InchidereAvansuri, Avans): those of its schedule, NrEx
-- months from its day; a storno, which follows the schedule of the invoice it names, every month to the year's end.
CREATE OR REPLACE FUNCTION LuniAvans(p_data timestamp, p_nrex int, p_net numeric) RETURNS SETOF timestamp
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_data + make_interval(months => k)
  FROM generate_series(0, CASE WHEN p_net < 0 THEN 12 - extract(month FROM p_data)::int ELSE greatest(p_nrex, 1) - 1 END) AS k
$$;

-- The months whose clients' advances (AvansuriClienti) a receipt's save on day p_data changes: its own and every
-- month after it to the year's end (what a receipt leaves unallocated is an advance at each of those month ends).
CREATE OR REPLACE FUNCTION LuniDeLa(p_data timestamp) RETURNS SETOF timestamp
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_data + make_interval(months => k) FROM generate_series(0, 12 - extract(month FROM p_data)::int) AS k
$$;

-- The last save of each document a transfer books (DocumenteSalvate, by the procedure that books it): every insert,
-- change or removal of a header or of its lines stamps the document, so that a validation can tell a note older than
-- its document (Validari). Raising the mark Validat alone is no save. TG_ARGV[0] gives (procedure, document) for the
-- rows in x. As the owner: the program's role only reads the stamps; in the server's time zone, whatever the session's.
CREATE OR REPLACE FUNCTION DocumentSalvat() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT SET TimeZone FROM CURRENT AS $$
DECLARE
  sursa text;
BEGIN
  IF TG_OP = 'UPDATE' THEN
    -- only the rows it changed (RanduriSchimbate): raising the mark alone is no save
    sursa := RanduriSchimbate(TG_RELID);
  ELSIF TG_OP = 'INSERT' THEN
    sursa := 'SELECT * FROM nou';
  ELSE
    sursa := 'SELECT * FROM vechi';
  END IF;
  EXECUTE 'WITH x AS (' || sursa || ') INSERT INTO documentesalvate (procedura, document, salvat) '
          'SELECT u.p, u.d, clock_timestamp()::timestamp FROM (SELECT DISTINCT r.p, r.d FROM (' || TG_ARGV[0] || ') AS r (p, d) '
          'WHERE r.d IS NOT NULL) u '
          'ON CONFLICT (procedura, document) DO UPDATE SET salvat = excluded.salvat';
  RETURN NULL;
END $$;

-- A save's stamp is the moment of its commit: the rows of DocumenteSalvate it wrote, stamped at each statement, are
-- stamped again as it commits (a constraint trigger put off to the commit), under the company's lock of the saves'
-- stamps, taken shared until the commit ends. A run takes that lock alone for an instant before its moment
-- (MarcheazaMomentRulare, closingnotes.sql): a save stamped before a run's moment had committed before the run read
-- anything, and a save the run could not read is later than it. A transaction that ran a run itself holds the
-- company's lock of note runs to its commit, so no other run starts between: its saves before its first run, which
-- that run read, take that run's moment, the later ones keep their statement's. Both moments, the first run's and the
-- commit's once taken, are the owner's (MomenteTranzactie), never a session setting: the program's role could set one
-- to an older moment. The maintenance may keep the statements' stamps (catastif.stampile = 'salvare' as the row is
-- written: the demo's generator, which writes the notes with the documents; the program's role can set any session
-- setting, so for it that does not count: the rows are written as the owner, so it is the session's user that is
-- asked, Intretinere with session_user). As the owner, as they are; in the server's time zone, whatever the session's.
CREATE OR REPLACE FUNCTION StampilaLaCommit() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT SET TimeZone FROM CURRENT AS $$
DECLARE
  t momentetranzactie;
  m timestamp;
BEGIN
  SELECT * INTO t FROM momentetranzactie WHERE pid = pg_backend_pid() AND tranzactie = pg_current_xact_id();
  IF t.prima_rulare IS NOT NULL THEN
    UPDATE documentesalvate SET salvat = t.prima_rulare
    WHERE procedura = NEW.procedura AND document = NEW.document AND salvat < t.prima_rulare;
    RETURN NULL;
  END IF;
  m := t.stampila;
  IF m IS NULL THEN
    PERFORM admvarnel.GardaIzolare();
    PERFORM pg_advisory_xact_lock_shared(4303, coalesce(SocietateCurenta(), 0));
    m := clock_timestamp()::timestamp;
    INSERT INTO momentetranzactie (pid, tranzactie, stampila) VALUES (pg_backend_pid(), pg_current_xact_id(), m)
    ON CONFLICT (pid) DO UPDATE SET tranzactie = excluded.tranzactie, prima_rulare = NULL, stampila = excluded.stampila;
  END IF;
  -- the row stamped again fires this once more, and finds it done
  IF NEW.salvat IS DISTINCT FROM m THEN
    UPDATE documentesalvate SET salvat = m
    WHERE procedura = NEW.procedura AND document = NEW.document AND salvat IS DISTINCT FROM m;
  END IF;
  RETURN NULL;
END $$;

DROP TRIGGER IF EXISTS stampila_la_commit ON documentesalvate;
CREATE CONSTRAINT TRIGGER stampila_la_commit AFTER INSERT OR UPDATE ON documentesalvate
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW
  WHEN (current_setting('catastif.stampile', true) IS DISTINCT FROM 'salvare' OR NOT Intretinere('documentesalvate'::regclass, session_user))
  EXECUTE FUNCTION StampilaLaCommit();

-- The notes an allocation of settling document p_plata to supplier's document p_platit changes when p_platit is
-- owed on a fixed asset's account (ContDocumentImobilizari) and p_plata on another: the payment's (PlatiNc), the
-- correction's (CorectiiNc) or the return's (Cumparari), which clear it there; the settled document's own
-- (Cumparari) when the settling one is dated before it.
CREATE OR REPLACE FUNCTION SalvariAltCont(p_plata text, p_platit text) RETURNS TABLE (procedura text, document text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
WITH f AS (
  SELECT h.ec, h.document::text, h."data documentului" AS data FROM capdocint h WHERE h.document = p_platit
  UNION ALL
  SELECT h.ec, h.document::text, h."data documentului" FROM capdocinte h WHERE h.document = p_platit AND h.ec IN (63, 87)),
s AS (
  SELECT 'PlatiNc' AS p, x.document::text, x.datadoc AS data FROM capplati x WHERE x.document = p_plata AND x.ec BETWEEN 101 AND 105
  UNION ALL
  SELECT 'CorectiiNc', x.document::text, x.data FROM liniicorectii x WHERE x.document = p_plata AND x.ec = 202
  UNION ALL
  SELECT 'Cumparari', x.document::text, x."data documentului" FROM capdocint x WHERE x.document = p_plata)
SELECT CASE WHEN s.data::date < f.data::date THEN 'Cumparari' ELSE s.p END,
       CASE WHEN s.data::date < f.data::date THEN f.document ELSE s.document END
FROM f CROSS JOIN s
WHERE ContDocumentImobilizari(f.ec, f.document) IS NOT NULL
$$;

-- The notes of the documents that settle supplier's document p_platit by its allocations (PlatiDefalcate): a
-- payment's (PlatiNc), a debit correction's (CorectiiNc), a return's (Cumparari). A line of a fixed asset added to or
-- taken off a document already settled changes the account they clear it on (ContDocumentImobilizari).
CREATE OR REPLACE FUNCTION SalvariPlatitori(p_platit text) RETURNS TABLE (procedura text, document text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT CASE WHEN p.document IS NOT NULL THEN 'PlatiNc' WHEN c.document IS NOT NULL THEN 'CorectiiNc' ELSE 'Cumparari' END,
         d.nrdocumentplata::text
  FROM platidefalcate d
  LEFT JOIN capplati p ON p.document = d.nrdocumentplata AND p.ec BETWEEN 101 AND 105
  LEFT JOIN liniicorectii c ON c.document = d.nrdocumentplata AND c.ec = 202
  LEFT JOIN capdocint r ON r.document = d.nrdocumentplata
  WHERE d.nrdocumentplatit = p_platit AND coalesce(p.document, c.document, r.document) IS NOT NULL
$$;

-- What a storno or a return of goods of kind p_ec and gross value p_brut takes off the invoice with VAT on collection
-- it names (RelatedF), negative: a storno 74 / 84 / 85 (of negative value) its value, a return 76 / 86, or a supplier's
-- return of goods 60, return of an invoice of delivery notes 62 or discount invoice 83 naming such an invoice (its
-- values positive, its kind giving the sign), its value negated; null for any other document. A return or discount
-- of such an invoice adjusts its base as its storno does (DecontariLaIncasare, TvaLaIncasareRanduri), and its VAT is
-- the invoice's, not yet due (ReturLaIncasare).
CREATE OR REPLACE FUNCTION ScadeLaIncasare(p_ec int, p_brut numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_ec IN (74, 84, 85) AND p_brut < 0 THEN p_brut WHEN p_ec IN (60, 62, 76, 83, 86) AND p_brut > 0 THEN -p_brut END
$$;

-- Whether return p_document of kind p_ec (a client's 76 when p_client, a supplier's 86, 60, 62 or discount invoice 83)
-- of partner p_tert names an invoice with VAT on collection of that partner (74, CapDocInt.TvaLaIncasare): its VAT then
-- comes off what is not yet due (4428), by the invoice's rule TVA, not its own kind's.
CREATE OR REPLACE FUNCTION ReturLaIncasare(p_client boolean, p_ec int, p_document text, p_tert text) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT p_ec = ANY (CASE WHEN p_client THEN '{76}'::int[] ELSE '{60,62,83,86}' END)
     AND EXISTS (SELECT 1 FROM relatedf r
                 WHERE r.doct = p_document
                   AND (EXISTS (SELECT 1 FROM cap_iesiri f WHERE p_client AND f.document = r.docp AND f.ec = 74 AND f.client = p_tert)
                        OR EXISTS (SELECT 1 FROM capdocint f WHERE NOT p_client AND f.document = r.docp AND f.tvalaincasare = 1
                                   AND f.furnizor = p_tert)))
$$;

-- The settlements of invoice p_factura with VAT on collection (a client's 74 when p_client, else a supplier's 84),
-- each with its day: its receipts 111-115 (payments 101-105) and its compensations (a client's 201, a supplier's 202,
-- EsteCompensare), which make its VAT due in their months, or in the invoice's when they come before it
-- (DecontariLaIncasare).
CREATE OR REPLACE FUNCTION DecontariFacturiiLaIncasare(p_client boolean, p_factura text)
RETURNS TABLE (document text, zi timestamp)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT i.document::text, i.datadoc FROM incasaridefalcate d
  JOIN capincasari i ON i.document = d.nrdocumentincasare AND i.ec BETWEEN 111 AND 115
  WHERE p_client AND d.nrdocumentincasat = p_factura
  UNION ALL
  SELECT p.document::text, p.datadoc FROM platidefalcate d
  JOIN capplati p ON p.document = d.nrdocumentplata AND p.ec BETWEEN 101 AND 105
  WHERE NOT p_client AND d.nrdocumentplatit = p_factura
  UNION ALL
  SELECT c.document::text, c.data FROM incasaridefalcate d
  JOIN liniicorectii c ON c.document = d.nrdocumentincasare AND c."cod tert" = d.magazin AND c.ec = 201
  WHERE p_client AND d.nrdocumentincasat = p_factura AND EsteCompensare(c.tipcorectie, c.ec)
  UNION ALL
  SELECT c.document::text, c.data FROM platidefalcate d
  JOIN liniicorectii c ON c.document = d.nrdocumentplata AND c."cod tert" = d.furnizor AND c.ec = 202
  WHERE NOT p_client AND d.nrdocumentplatit = p_factura AND EsteCompensare(c.tipcorectie, c.ec)
$$;

-- What a storno or return p_storno of day p_data of an invoice with VAT on collection p_factura (a client's 74 when
-- p_client, else a supplier's 84) changes in the VAT on collection (InchidereRate, TvaLaIncasareRanduri): what it takes back,
-- in its own month, and what the invoice's settlements from its day on count, in each of their months; and, as it
-- changes what the invoice has left for a later storno or return that names it with other invoices (StornoPeFactura),
-- what that one takes back of them, in its month, and what their settlements from its day on count. Keyed by the
-- storno's name, which the validation names.
CREATE OR REPLACE FUNCTION SalvariStornoLaIncasare(p_client boolean, p_storno text, p_data timestamp, p_factura text)
RETURNS TABLE (procedura text, document text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  WITH facturi AS (
    SELECT p_factura AS factura, p_data AS zi
    UNION
    -- the other invoices of a later storno or return that names this one too, from its day
    SELECT o.docp::text, s."data documentului"
    FROM relatedf r
    JOIN (SELECT x.document, x."data documentului" FROM cap_iesiri x WHERE p_client AND x.ec IN (74, 76)
          UNION ALL
          SELECT x.document, x."data documentului" FROM capdocint x WHERE NOT p_client AND x.ec IN (60, 62, 83, 84, 85, 86)) s
      ON s.document = r.doct AND s."data documentului" >= p_data::date AND s.document <> p_storno
    JOIN relatedf o ON o.doct = s.document AND o.docp <> p_factura
    WHERE r.docp = p_factura)
  SELECT 'InchidereRate', CheieLuna(m.zi, p_storno)
  FROM (SELECT f.zi FROM facturi f
        UNION ALL
        SELECT greatest(z.zi, d.zi) FROM facturi f CROSS JOIN LATERAL DecontariFacturiiLaIncasare(p_client, f.factura) z
        LEFT JOIN LATERAL (SELECT x."data documentului" AS zi FROM cap_iesiri x WHERE p_client AND x.document = f.factura
                           UNION ALL
                           SELECT x."data documentului" FROM capdocint x WHERE NOT p_client AND x.document = f.factura) d ON true
        WHERE greatest(z.zi, d.zi) >= f.zi::date) m
  WHERE EXISTS (SELECT 1 FROM cap_iesiri h WHERE p_client AND h.document = p_factura AND h.ec = 74)
     OR EXISTS (SELECT 1 FROM capdocint h WHERE NOT p_client AND h.document = p_factura AND h.tvalaincasare = 1)
$$;

-- The month-end runs that read settled document p_document (of kind p_ec and day p_data; a client's when p_client)
-- through its settlements, each in the months it changes them when the document changes (its value, kind, day, or
-- the document removed): the VAT on collection (InchidereRate) of an invoice 74 or 84 (a supplier's invoice whose VAT
-- is deductible as it is paid, CapDocInt.TvaLaIncasare, is read as 84 by its save) in the month of each receipt
-- 111-115, payment 101-105 or compensation that settles it, or the invoice's month when that one comes before the
-- invoice (the settled amount's share of the invoice's VAT,
-- DecontariFacturiiLaIncasare), and the clients'
-- advances (AvansuriClienti) from the later of each receipt's month and the document's to the year's end (a receipt's
-- rest is what the documents it settles leave of it). Keyed by the document's name, which the validation names.
CREATE OR REPLACE FUNCTION SalvariDecontate(p_client boolean, p_document text, p_ec int, p_data timestamp)
RETURNS TABLE (procedura text, document text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT 'InchidereRate', CheieLuna(greatest(z.zi, p_data), p_document)
  FROM DecontariFacturiiLaIncasare(p_client, p_document) z
  WHERE p_ec = CASE WHEN p_client THEN 74 ELSE 84 END
  UNION ALL
  SELECT 'AvansuriClienti', CheieLuna(m, p_document)
  FROM incasaridefalcate d
  JOIN capincasari i ON i.document = d.nrdocumentincasare AND i.ec BETWEEN 111 AND 115
  CROSS JOIN LATERAL LuniDeLa(greatest(i.datadoc, p_data)) m
  WHERE p_client AND d.nrdocumentincasat = p_document
  UNION ALL
  -- a storno or return of such an invoice, by the invoice it names
  SELECT s.procedura, s.document
  FROM relatedf r CROSS JOIN LATERAL SalvariStornoLaIncasare(p_client, p_document, p_data, r.docp::text) s
  WHERE p_ec = ANY (CASE WHEN p_client THEN '{74,76}'::int[] ELSE '{60,62,83,84,85,86}' END) AND r.doct = p_document
$$;

-- The notes of what settles document p_document whose rate difference (665/765) its rate or currency changes: a
-- receipt's (IncasariNc), an export return's (Vanzari) or a client's credit correction's (CorectiiNc) by its
-- allocations (IncasariDefalcate), a payment's (PlatiNc), an import return's (Cumparari) or a supplier's debit
-- correction's (CorectiiNc) by theirs (PlatiDefalcate).
CREATE OR REPLACE FUNCTION SalvariCurs(p_document text) RETURNS TABLE (procedura text, document text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT CASE WHEN i.document IS NOT NULL THEN 'IncasariNc' WHEN c.document IS NOT NULL THEN 'CorectiiNc' ELSE 'Vanzari' END,
         d.nrdocumentincasare::text
  FROM incasaridefalcate d
  LEFT JOIN capincasari i ON i.document = d.nrdocumentincasare AND i.ec BETWEEN 111 AND 115
  LEFT JOIN liniicorectii c ON c.document = d.nrdocumentincasare AND c.ec = 201
  LEFT JOIN capdocinte r ON r.document = d.nrdocumentincasare AND r.ec = 78
  WHERE d.nrdocumentincasat = p_document AND coalesce(i.document, c.document, r.document) IS NOT NULL
  UNION ALL
  SELECT CASE WHEN p.document IS NOT NULL THEN 'PlatiNc' WHEN c.document IS NOT NULL THEN 'CorectiiNc' ELSE 'Cumparari' END,
         d.nrdocumentplata::text
  FROM platidefalcate d
  LEFT JOIN capplati p ON p.document = d.nrdocumentplata AND p.ec BETWEEN 101 AND 105
  LEFT JOIN liniicorectii c ON c.document = d.nrdocumentplata AND c.ec = 202
  LEFT JOIN capdocinte r ON r.document = d.nrdocumentplata AND r.ec = 88
  WHERE d.nrdocumentplatit = p_document AND coalesce(p.document, c.document, r.document) IS NOT NULL
$$;

DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES
      -- a sale or purchase moves the stock the month's discharge books (Descarcare); an advance invoice's parts are the
      -- months' InchidereAvansuri; an invoice changed after its settlements changes what the runs read through them
      -- (SalvariDecontate: the VAT on collection, the clients' advances); the header of a supplier's document owed on
      -- a fixed asset's account changed (its kind, supplier, value or day), the notes of what settles it there
      -- (SalvariPlatitori), as a line of a fixed asset does
      ('cap_iesiri', 'SELECT ''Vanzari'', document FROM x '
                     'UNION ALL SELECT ''Descarcare'', CheieLuna("data documentului", document) FROM x WHERE EXISTS (SELECT 1 '
                     'FROM linii_iesiri l WHERE l.document = x.document AND ProdusStocat(l."cod produs")) '
                     'UNION ALL SELECT ''InchidereAvansuri'', CheieLuna(m, document) FROM x '
                     'CROSS JOIN LATERAL LuniAvans("data documentului", nrex, "valoare neta") m WHERE ec = 75 '
                     'UNION ALL SELECT s.procedura, s.document FROM x '
                     'CROSS JOIN LATERAL SalvariDecontate(true, x.document, x.ec, x."data documentului") s'),
      ('linii_iesiri', 'SELECT ''Vanzari'', document FROM x '
                       'UNION ALL SELECT ''Descarcare'', CheieLuna(h."data documentului", h.document) '
                       'FROM x JOIN cap_iesiri h ON h.document = x.document WHERE ProdusStocat(x."cod produs") '
                       'UNION ALL SELECT ''InchidereAvansuri'', CheieLuna(m, h.document) FROM x JOIN cap_iesiri h ON h.document = x.document '
                       'CROSS JOIN LATERAL LuniAvans(h."data documentului", h.nrex, h."valoare neta") m WHERE h.ec = 75'),
      ('capdocint', 'SELECT ''Cumparari'', document FROM x '
                    'UNION ALL SELECT ''Descarcare'', CheieLuna("data documentului", document) FROM x WHERE EXISTS (SELECT 1 '
                    'FROM "linii docint" l WHERE l.document = x.document AND ProdusStocat(l."cod produs")) '
                    'UNION ALL SELECT ''InchidereAvansuri'', CheieLuna(m, document) FROM x '
                    'CROSS JOIN LATERAL LuniAvans("data documentului", nrex, "valoare neta") m WHERE ec = 85 '
                    'UNION ALL SELECT s.procedura, s.document FROM x '
                    'CROSS JOIN LATERAL SalvariDecontate(false, x.document, CASE WHEN x.tvalaincasare = 1 THEN 84 ELSE x.ec END, '
                    'x."data documentului") s '
                    'UNION ALL SELECT s.procedura, s.document FROM x CROSS JOIN LATERAL SalvariPlatitori(x.document) s '
                    'WHERE ContDocumentImobilizari(x.ec, x.document) IS NOT NULL'),
      -- a receipt note, and the invoice it names (which books the receipt's 408 when it came before it); and the
      -- month's discharge, which the stock it brings changes
      ('cap intrari', 'SELECT ''Cumparari'', SursaReceptie(iddocument) FROM x UNION ALL SELECT ''Cumparari'', factura FROM x '
                      'UNION ALL SELECT ''Descarcare'', CheieLuna("data intrare gestiune", coalesce(nullif(btrim(document), ''''), '
                      '''NIR '' || iddocument)) FROM x'),
      ('linii intrari', 'SELECT ''Cumparari'', SursaReceptie(iddocument) FROM x UNION ALL '
                        'SELECT ''Descarcare'', CheieLuna(h."data intrare gestiune", '
                        'coalesce(nullif(btrim(h.document), ''''), ''NIR '' || h.iddocument)) '
                        'FROM x JOIN "cap intrari" h ON h.iddocument = x.iddocument'),
      -- the stock documents no transfer books: the month's discharge (Descarcare) books what they move
      ('capbonconsum', 'SELECT ''Descarcare'', CheieLuna(data, idbonconsum) FROM x'),
      ('liniibonc', 'SELECT ''Descarcare'', CheieLuna(h.data, x.document) FROM x JOIN capbonconsum h ON h.idbonconsum = x.document'),
      ('captransf', 'SELECT ''Descarcare'', CheieLuna(data, idtransfer) FROM x'),
      ('liniitransfer', 'SELECT ''Descarcare'', CheieLuna(h.data, x.document) FROM x JOIN captransf h ON h.idtransfer = x.document'),
      ('capinventar', 'SELECT ''Descarcare'', CheieLuna("data inventar", ''inventarul '' || idinventar) FROM x'),
      ('liniiinv', 'SELECT ''Descarcare'', CheieLuna(h."data inventar", ''inventarul '' || x.document) '
                   'FROM x JOIN capinventar h ON h.idinventar = x.document'),
      ('pnp', 'SELECT ''Descarcare'', CheieLuna(data, ''nota de predare '' || id) FROM x'),
      ('pnpl', 'SELECT ''Descarcare'', CheieLuna(h.data, ''nota de predare '' || x.id) FROM x JOIN pnp h ON h.id = x.id'),
      ('linii docint', 'SELECT ''Cumparari'', document FROM x '
                       'UNION ALL SELECT ''Descarcare'', CheieLuna(h."data documentului", h.document) '
                       'FROM x JOIN capdocint h ON h.document = x.document WHERE ProdusStocat(x."cod produs") '
                       'UNION ALL SELECT ''InchidereAvansuri'', CheieLuna(m, h.document) FROM x JOIN capdocint h ON h.document = x.document '
                       'CROSS JOIN LATERAL LuniAvans(h."data documentului", h.nrex, h."valoare neta") m WHERE h.ec = 85 '
                       'UNION ALL SELECT s.procedura, s.document FROM x CROSS JOIN LATERAL SalvariPlatitori(x.document) s '
                       'WHERE EXISTS (SELECT 1 FROM coduriprodus p JOIN tipuriproduse t ON t."tip produs" = p."tip produs" '
                       'WHERE p."cod produs" = x."cod produs" AND t.fel = 7)'),
      ('capdocinte', 'SELECT CASE WHEN ec IN (13, 77, 78, 79) THEN ''Vanzari'' ELSE ''Cumparari'' END, document FROM x '
                     'UNION ALL SELECT ''Descarcare'', CheieLuna("data documentului", document) FROM x WHERE EXISTS (SELECT 1 '
                     'FROM "linii docinte" l WHERE l.document = x.document AND ProdusStocat(l."cod produs")) '
                     'UNION ALL SELECT s.procedura, s.document FROM x '
                     'CROSS JOIN LATERAL SalvariDecontate(true, x.document, x.ec, x."data documentului") s WHERE x.ec IN (13, 77) '
                     'UNION ALL SELECT s.procedura, s.document FROM x CROSS JOIN LATERAL SalvariPlatitori(x.document) s '
                     'WHERE ContDocumentImobilizari(x.ec, x.document) IS NOT NULL '
                     -- a document in a currency (before or after the save): its rate or currency changes the rate
                     -- difference the notes of what settles it book (SalvariCurs)
                     'UNION ALL SELECT s.procedura, s.document FROM x CROSS JOIN LATERAL SalvariCurs(x.document) s '
                     'WHERE coalesce(nullif(x."tip valuta", ''''), ''ROL'') <> ''ROL'''),
      ('linii docinte', 'SELECT CASE WHEN h.ec IN (13, 77, 78, 79) THEN ''Vanzari'' ELSE ''Cumparari'' END, x.document '
                        'FROM x LEFT JOIN capdocinte h ON h.document = x.document '
                        'UNION ALL SELECT ''Descarcare'', CheieLuna(h."data documentului", h.document) '
                        'FROM x JOIN capdocinte h ON h.document = x.document WHERE ProdusStocat(x."cod produs") '
                        'UNION ALL SELECT s.procedura, s.document FROM x CROSS JOIN LATERAL SalvariPlatitori(x.document) s '
                        'WHERE EXISTS (SELECT 1 FROM coduriprodus p JOIN tipuriproduse t ON t."tip produs" = p."tip produs" '
                        'WHERE p."cod produs" = x."cod produs" AND t.fel = 7)'),
      -- a receipt or payment that settles an invoice with VAT on collection (74, 84) makes its VAT due in the month
      -- of its day (InchidereRate); a receipt and its allocations change the clients' advances at the month ends from
      -- its day (of an allocation: from the later of the receipt's day and the document's) on (AvansuriClienti); an
      -- allocation that clears a fixed asset's 404 changes the notes SalvariAltCont names
      ('capincasari', 'SELECT ''IncasariNc'', document FROM x '
                      'UNION ALL SELECT ''InchidereRate'', CheieLuna(greatest(x.datadoc, f."data documentului"), x.document) FROM x '
                      'JOIN incasaridefalcate d ON d.nrdocumentincasare = x.document JOIN cap_iesiri f ON f.document = d.nrdocumentincasat '
                      'AND f.ec = 74 WHERE x.ec BETWEEN 111 AND 115 '
                      'UNION ALL SELECT ''AvansuriClienti'', CheieLuna(m, x.document) FROM x '
                      'CROSS JOIN LATERAL LuniDeLa(x.datadoc) m WHERE x.ec BETWEEN 111 AND 115'),
      ('incasaridefalcate', 'SELECT ''InchidereRate'', CheieLuna(greatest(i.datadoc, f."data documentului"), i.document) FROM x '
                            'JOIN capincasari i ON i.document = x.nrdocumentincasare AND i.ec BETWEEN 111 AND 115 '
                            'JOIN cap_iesiri f ON f.document = x.nrdocumentincasat AND f.ec = 74 '
                            -- an export return's allocation: the rate difference its sales note books on the day of
                            -- the settlement, the return's or the invoice's, whichever is later (Vanzari)
                            'UNION ALL SELECT ''Vanzari'', d.document FROM x '
                            'JOIN capdocinte h ON h.document = x.nrdocumentincasare AND h.ec = 78 '
                            'CROSS JOIN LATERAL (VALUES (x.nrdocumentincasare), (x.nrdocumentincasat)) AS d (document) '
                            'UNION ALL SELECT ''AvansuriClienti'', CheieLuna(m, i.document) FROM x '
                            'JOIN capincasari i ON i.document = x.nrdocumentincasare AND i.ec BETWEEN 111 AND 115 '
                            'CROSS JOIN LATERAL LuniDeLa(greatest(i.datadoc, coalesce(x.dataf, i.datadoc))) m '
                            -- a receipt in a currency, or an allocation at a rate: the rate difference its note books
                            -- (IncasariNc, LiniiDiferenteCurs)
                            'UNION ALL SELECT ''IncasariNc'', i.document FROM x '
                            'JOIN capincasari i ON i.document = x.nrdocumentincasare AND i.ec BETWEEN 111 AND 115 '
                            'WHERE coalesce(nullif(i.valutaini, ''''), ''ROL'') <> ''ROL'' OR coalesce(x.cursf <> 1, DocumentInValuta(x.nrdocumentincasat)) '
                            -- a client's credit correction's, likewise (CorectiiNc)
                            'UNION ALL SELECT ''CorectiiNc'', c.document FROM x '
                            'JOIN liniicorectii c ON c.document = x.nrdocumentincasare AND c.ec = 201 '
                            'WHERE coalesce(nullif(c."tip valuta", ''''), ''ROL'') <> ''ROL'' OR coalesce(x.cursf <> 1, DocumentInValuta(x.nrdocumentincasat)) '
                            -- a compensation's allocation to an invoice 74: its VAT due in the compensation's month
                            'UNION ALL SELECT ''InchidereRate'', CheieLuna(greatest(c.data, f."data documentului"), c.document) FROM x '
                            'JOIN liniicorectii c ON c.document = x.nrdocumentincasare AND c.ec = 201 '
                            'JOIN cap_iesiri f ON f.document = x.nrdocumentincasat AND f.ec = 74 '
                            'WHERE EsteCompensare(c.tipcorectie, c.ec)'),
      ('capplati', 'SELECT ''PlatiNc'', document FROM x '
                   'UNION ALL SELECT ''InchidereRate'', CheieLuna(greatest(x.datadoc, f."data documentului"), x.document) FROM x '
                   'JOIN platidefalcate d ON d.nrdocumentplata = x.document JOIN capdocint f ON f.document = d.nrdocumentplatit '
                   'AND f.tvalaincasare = 1 WHERE x.ec BETWEEN 101 AND 105'),
      ('platidefalcate', 'SELECT ''InchidereRate'', CheieLuna(greatest(p.datadoc, f."data documentului"), p.document) FROM x '
                         'JOIN capplati p ON p.document = x.nrdocumentplata AND p.ec BETWEEN 101 AND 105 '
                         'JOIN capdocint f ON f.document = x.nrdocumentplatit AND f.tvalaincasare = 1 '
                         'UNION ALL SELECT s.procedura, s.document FROM x '
                         'CROSS JOIN LATERAL SalvariAltCont(x.nrdocumentplata, x.nrdocumentplatit) s '
                         -- a payment in a currency, or an allocation at a rate: the rate difference its note books
                         -- (PlatiNc, LiniiDiferenteCurs)
                         'UNION ALL SELECT ''PlatiNc'', p.document FROM x '
                         'JOIN capplati p ON p.document = x.nrdocumentplata AND p.ec BETWEEN 101 AND 105 '
                         'WHERE coalesce(nullif(p.valutaini, ''''), ''ROL'') <> ''ROL'' OR coalesce(x.cursf <> 1, DocumentInValuta(x.nrdocumentplatit)) '
                         -- a supplier's debit correction's, likewise (CorectiiNc)
                         'UNION ALL SELECT ''CorectiiNc'', c.document FROM x '
                         'JOIN liniicorectii c ON c.document = x.nrdocumentplata AND c.ec = 202 '
                         'WHERE coalesce(nullif(c."tip valuta", ''''), ''ROL'') <> ''ROL'' OR coalesce(x.cursf <> 1, DocumentInValuta(x.nrdocumentplatit)) '
                         -- a compensation's allocation to an invoice 84, likewise its VAT deductible (InchidereRate)
                         'UNION ALL SELECT ''InchidereRate'', CheieLuna(greatest(c.data, f."data documentului"), c.document) FROM x '
                         'JOIN liniicorectii c ON c.document = x.nrdocumentplata AND c.ec = 202 '
                         'JOIN capdocint f ON f.document = x.nrdocumentplatit AND f.tvalaincasare = 1 '
                         'WHERE EsteCompensare(c.tipcorectie, c.ec) '
                         -- an import return's allocation: the rate difference its purchases' note books on the day
                         -- of the settlement (Cumparari), as an export return's
                         'UNION ALL SELECT ''Cumparari'', d.document FROM x '
                         'JOIN capdocinte h ON h.document = x.nrdocumentplata AND h.ec = 88 '
                         'CROSS JOIN LATERAL (VALUES (x.nrdocumentplata), (x.nrdocumentplatit)) AS d (document)'),
      ('capapi', 'SELECT CASE WHEN ec >= 111 THEN ''IncasariNc'' ELSE ''PlatiNc'' END, document FROM x'),
      -- a storno or return of an invoice with VAT on collection linked to it (or unlinked) afterwards
      ('relatedf', 'SELECT s.procedura, s.document FROM x '
                   'JOIN cap_iesiri h ON h.document = x.doct AND h.ec IN (74, 76) '
                   'CROSS JOIN LATERAL SalvariStornoLaIncasare(true, h.document, h."data documentului", x.docp) s '
                   'UNION ALL SELECT s.procedura, s.document FROM x '
                   'JOIN capdocint h ON h.document = x.doct AND h.ec IN (60, 62, 83, 84, 85, 86) '
                   'CROSS JOIN LATERAL SalvariStornoLaIncasare(false, h.document, h."data documentului", x.docp) s'),
      -- a compensation settling an invoice with VAT on collection (74, 84) makes its VAT due in its month, as a
      -- receipt or payment does (InchidereRate)
      ('liniicorectii', 'SELECT ''CorectiiNc'', document FROM x '
                        'UNION ALL SELECT ''InchidereRate'', CheieLuna(x.data, x.document) FROM x '
                        'WHERE x.ec IN (201, 202) AND EsteCompensare(x.tipcorectie, x.ec) '
                        'AND (EXISTS (SELECT 1 FROM incasaridefalcate d JOIN cap_iesiri f ON f.document = d.nrdocumentincasat '
                        'AND f.ec = 74 WHERE x.ec = 201 AND d.nrdocumentincasare = x.document) '
                        'OR EXISTS (SELECT 1 FROM platidefalcate d JOIN capdocint f ON f.document = d.nrdocumentplatit '
                        'AND f.tvalaincasare = 1 WHERE x.ec = 202 AND d.nrdocumentplata = x.document))'),
      -- the month's depreciation (mf_nc): its rows, and a value change of an asset (an entry, Tip 1, or an exit, Tip 0,
      -- of mf_tranzactii), which the month's rows were worked from; the month's pay rows (sal_note)
      ('mf_amortizari', 'SELECT ''mf_nc'', CheieLuna(data, cod) FROM x'),
      ('mf_tranzactii', 'SELECT ''mf_nc'', CheieLuna(data, cod) FROM x WHERE tip IN (0, 1)'),
      ('sal_sal', 'SELECT ''sal_note'', CheieLuna(make_date(a.an, x.t, 1), ''marca '' || x.cod) FROM x '
                  'CROSS JOIN (SELECT min(an) AS an FROM an) a WHERE x.t BETWEEN 1 AND 12 AND a.an IS NOT NULL')) AS v (tabel, documente)
  LOOP
    PERFORM TriggereLaSalvare('salvare', t.tabel, format('DocumentSalvat(%L)', t.documente));
  END LOOP;
END $$;

-- An allocation row written (IncasariDefalcate, PlatiDefalcate, TG_ARGV[0] its settled document's column) waits for a
-- save of its settled document's header (Cap_IESIRI, CapDocInt, CapDocIntE) that has not committed, and keeps that
-- header from being saved until it commits: so the stamps of a header's change through its settlements (SalvariCurs,
-- SalvariDecontate, SalvariPlatitori) see every settlement committed before it, and a note or run made with a
-- settlement after it reads the header it committed, never the one it replaced unstamped.
CREATE OR REPLACE FUNCTION BlocheazaDecontat() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['cap_iesiri', 'capdocint', 'capdocinte'] LOOP
    EXECUTE format('SELECT 1 FROM %I h WHERE h.document IN (SELECT x.%I FROM nou x) FOR SHARE OF h', t, TG_ARGV[0]);
  END LOOP;
  RETURN NULL;
END $$;

DO $$
BEGIN
  PERFORM TriggereLaSalvare('blocare_decontat', 'incasaridefalcate', 'BlocheazaDecontat(''nrdocumentincasat'')', false);
  PERFORM TriggereLaSalvare('blocare_decontat', 'platidefalcate', 'BlocheazaDecontat(''nrdocumentplatit'')', false);
  -- the currency documents' lock alone, of before
  DROP TRIGGER IF EXISTS curs_decontat_ins ON incasaridefalcate;
  DROP TRIGGER IF EXISTS curs_decontat_upd ON incasaridefalcate;
  DROP TRIGGER IF EXISTS curs_decontat_ins ON platidefalcate;
  DROP TRIGGER IF EXISTS curs_decontat_upd ON platidefalcate;
  DROP FUNCTION IF EXISTS BlocheazaDecontatValuta();
END $$;

-- A database whose receipt notes' notes and saves were keyed by the receipt's number: each takes its receipt's key
-- (SursaReceptie). A note is a receipt's when it is a purchases' note in the receipts' journal (GI) of the day, number
-- (a receipt without one: "NIR " and its IdDocument) and supplier (its explanation) of a receipt that books one, the
-- notes and receipts alike paired in the order they were made; unless a supplier's delivery note of that number, day
-- and supplier (booked in GI too) may be it: that day booked anew (T = 1) keys both. A save is the receipts' of that number when no purchase document bears it. Returns the notes rekeyed.
CREATE OR REPLACE FUNCTION CheiReceptii() RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  n int;
BEGIN
  UPDATE zconta_capinregistrari h SET sursa = SursaReceptie(x.iddocument)
  FROM (SELECT n.nota, r.iddocument
        FROM (SELECT h.iddocument AS nota, h.sursa, h.perioadadela AS zi, h.explicatiedoc AS expl,
                     row_number() OVER (PARTITION BY h.sursa, h.perioadadela, h.explicatiedoc ORDER BY h.iddocument) AS i
              FROM zconta_capinregistrari h WHERE h.procedura = 'Cumparari' AND h.jurnal = 'GI') n
        JOIN (SELECT r.iddocument, left(r.document, 20) AS sursa, date_trunc('day', r.data) AS zi, r.furnizor,
                     left(coalesce(h."denumire furnizor", f."denumire furnizor", h.furnizor, '') || '*' ||
                          coalesce(f."cod fiscal", ''), 100) AS expl,
                     row_number() OVER (PARTITION BY left(r.document, 20), date_trunc('day', r.data), h."denumire furnizor",
                                                     f."denumire furnizor", h.furnizor, f."cod fiscal" ORDER BY r.iddocument) AS i
              FROM ReceptiiContate('1900-01-01', '2999-12-31') r JOIN "cap intrari" h ON h.iddocument = r.iddocument
              LEFT JOIN furnizori f ON f.furnizor = h.furnizor) r
          ON r.sursa = n.sursa AND r.zi = n.zi AND r.expl = n.expl AND r.i = n.i
        WHERE NOT EXISTS (SELECT 1 FROM capdocint d WHERE d.document = n.sursa AND d.furnizor = r.furnizor
                            AND date_trunc('day', d."data documentului") = n.zi AND d.ec IN (55, 56, 57, 58, 80, 81))) x
  WHERE h.iddocument = x.nota;
  GET DIAGNOSTICS n = ROW_COUNT;
  -- the saves keep their stamps under their new keys (the install is the maintenance, StampilaLaCommit)
  PERFORM set_config('catastif.stampile', 'salvare', true);
  WITH mutat AS (
    DELETE FROM documentesalvate s
    WHERE s.procedura = 'Cumparari'
      AND EXISTS (SELECT 1 FROM "cap intrari" r WHERE s.document = coalesce(nullif(btrim(r.document), ''), 'NIR ' || r.iddocument))
      AND NOT EXISTS (SELECT 1 FROM capdocint d WHERE d.document = s.document)
      AND NOT EXISTS (SELECT 1 FROM capdocinte d WHERE d.document = s.document)
    RETURNING s.document, s.salvat)
  INSERT INTO documentesalvate (procedura, document, salvat)
  SELECT 'Cumparari', SursaReceptie(r.iddocument), max(m.salvat)
  FROM mutat m JOIN "cap intrari" r ON m.document = coalesce(nullif(btrim(r.document), ''), 'NIR ' || r.iddocument)
  GROUP BY r.iddocument
  ON CONFLICT (procedura, document) DO UPDATE SET salvat = greatest(documentesalvate.salvat, excluded.salvat);
  PERFORM set_config('catastif.stampile', '', true);
  RETURN n;
END $$;

-- Only the key is written: the guards of validated periods stay out of it, the note being the same.
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM zconta_capinregistrari h JOIN "cap intrari" r
               ON h.sursa = left(coalesce(nullif(btrim(r.document), ''), 'NIR ' || r.iddocument), 20)
             WHERE h.procedura = 'Cumparari' AND h.jurnal = 'GI') THEN
    ALTER TABLE zconta_capinregistrari DISABLE TRIGGER USER;
    PERFORM CheiReceptii();
    ALTER TABLE zconta_capinregistrari ENABLE TRIGGER USER;
  ELSE
    PERFORM CheiReceptii();
  END IF;
END $$;

-- The documents of the families p_familii ('iesiri', 'export', 'docint', 'import', 'incasari', 'alteincasari', 'plati',
-- 'alteplati', 'corectii'), in the depots p_depozite (null: every depot; the families of money and corrections have
-- none), that the validation of [p_dela, p_la] cannot close: those of the period that a transfer books but that have
-- no note of its procedure dated in it (a document of no amount has none to have), and those of any day with a note
-- of the period written before their last save; and the notes of the period whose document is gone (NoteFaraDocument,
-- named by the document they name and their number, when no depot is asked). Each note of the period is set against the saves of its document,
-- also a note dated away from the document's own month (a rate difference booked on the settlement's day): (procedure,
-- document, why). Keys are compared as the text type compares them (a key whose case changed is the same document);
-- as written first, which most are, so that the year's notes are matched once cheaply and compared by the text type
-- only where the spelling differs.
DROP FUNCTION IF EXISTS DocumenteNecontate(date, date, int[], text[]);
CREATE OR REPLACE FUNCTION DocumenteNecontate(p_dela date, p_la date, p_depozite int[], p_familii text[])
RETURNS TABLE (procedura text, document text, motiv text)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET plan_cache_mode = force_custom_plan
-- (hashed: the keys are sorted by the text type only where a spelling differs)
SET enable_mergejoin = off AS $$
BEGIN
  RETURN QUERY
  WITH n AS MATERIALIZED (
    SELECT h.procedura::text AS p, h.sursa::text AS sursa, h.generata
    FROM zconta_capinregistrari h
    WHERE h.procedura IN ('Vanzari', 'Cumparari', 'IncasariNc', 'PlatiNc', 'CorectiiNc') AND h.sursa IS NOT NULL
      AND h.perioadadela >= p_dela AND h.perioadadela < p_la + 1),
  -- the saves that may be later than a note of the period: those after its oldest note
  s AS MATERIALIZED (
    SELECT s.procedura::text AS p, s.document::text AS cheie, s.salvat FROM documentesalvate s
    WHERE s.procedura IN ('Vanzari', 'Cumparari', 'IncasariNc', 'PlatiNc', 'CorectiiNc')
      AND s.salvat > (SELECT min(n.generata) FROM n)),
  -- each of them against the notes spelt as its key: whether one is older (vechi), whether there is any (scrisa)
  c AS MATERIALIZED (
    SELECT s.p, s.cheie, s.salvat, coalesce(bool_or(n.generata < s.salvat), false) AS vechi, count(n.p) > 0 AS scrisa
    FROM s LEFT JOIN n ON n.p COLLATE "C" = s.p COLLATE "C" AND n.sursa COLLATE "C" = left(s.cheie, 20) COLLATE "C"
    GROUP BY s.p, s.cheie, s.salvat),
  -- the keys of the documents with a note of the period older than their last save
  v AS MATERIALIZED (
    SELECT c.p, c.cheie FROM c WHERE c.vechi
    UNION
    SELECT c.p, c.cheie FROM c JOIN n ON n.p = c.p AND n.sursa = left(c.cheie, 20) AND n.generata < c.salvat
    WHERE NOT c.scrisa),
  r AS MATERIALIZED (SELECT * FROM ReceptiiContate(p_dela, p_la) WHERE 'docint' = ANY (p_familii)),
  -- the documents of the families and depots asked, of the period or with a key in v: doc, the document as the list
  -- names it; cheie, the key of its notes and saves (its number, but for a receipt note); v, its amount; perioada,
  -- whether it is one of the period's that a transfer books
  d AS MATERIALIZED (
    SELECT 'Vanzari' AS p, h.document::text AS doc, h.document::text AS cheie, h."data documentului" AS data,
           abs(h."valoare neta") + abs(h."valoare tva") + abs(h.accize) AS v,
           h."data documentului"::date BETWEEN p_dela AND p_la AS perioada
    FROM cap_iesiri h
    WHERE 'iesiri' = ANY (p_familii) AND h.ec NOT IN (70, 71) AND (p_depozite IS NULL OR h.depozit = ANY (p_depozite))
      AND (h."data documentului"::date BETWEEN p_dela AND p_la OR h.document::text IN (SELECT v.cheie FROM v WHERE v.p = 'Vanzari'))
    UNION ALL
    SELECT x.p, h.document, h.document, h."data documentului", abs(h."valoare neta") + abs(h."valoare tva") + abs(h."valoare taxe"),
           h."data documentului"::date BETWEEN p_dela AND p_la
    FROM capdocinte h CROSS JOIN LATERAL (SELECT CASE WHEN h.ec IN (13, 77, 78) THEN 'Vanzari' ELSE 'Cumparari' END AS p) x
    WHERE ((h.ec IN (13, 77, 78) AND 'export' = ANY (p_familii)) OR (h.ec IN (63, 87, 88) AND 'import' = ANY (p_familii)))
      AND (p_depozite IS NULL OR h.depozit = ANY (p_depozite))
      AND (h."data documentului"::date BETWEEN p_dela AND p_la OR (x.p, h.document::text) IN (SELECT v.p, v.cheie FROM v))
    UNION ALL
    SELECT 'Cumparari', h.document, h.document, h."data documentului", abs(h."valoare neta") + abs(h."valoare tva"),
           h."data documentului"::date BETWEEN p_dela AND p_la
    FROM capdocint h
    WHERE 'docint' = ANY (p_familii) AND (p_depozite IS NULL OR h.depozit = ANY (p_depozite))
      AND (h."data documentului"::date BETWEEN p_dela AND p_la OR h.document::text IN (SELECT v.cheie FROM v WHERE v.p = 'Cumparari'))
    UNION ALL
    -- the receipt notes of the period that book (ReceptiiContate), with what they book, and any with a key in v
    SELECT 'Cumparari', coalesce(nullif(btrim(h.document), ''), 'NIR ' || h.iddocument), SursaReceptie(h.iddocument),
           h."data intrare gestiune", coalesce(w.valoare, 0), r.iddocument IS NOT NULL
    FROM "cap intrari" h
    LEFT JOIN r ON r.iddocument = h.iddocument
    LEFT JOIN (SELECT w.iddocument, sum(abs(w.valoare)) AS valoare FROM ValoriReceptii(ARRAY(SELECT r.iddocument FROM r)) w
               GROUP BY w.iddocument) w ON w.iddocument = r.iddocument
    WHERE 'docint' = ANY (p_familii) AND (p_depozite IS NULL OR h.depozit = ANY (p_depozite))
      AND (r.iddocument IS NOT NULL OR SursaReceptie(h.iddocument) IN (SELECT v.cheie FROM v WHERE v.p = 'Cumparari'))
    UNION ALL
    SELECT 'IncasariNc', h.document, h.document, h.datadoc, abs(h.valoare), h.datadoc::date BETWEEN p_dela AND p_la
    FROM capincasari h
    WHERE 'incasari' = ANY (p_familii) AND h.ec BETWEEN 111 AND 115
      AND (h.datadoc::date BETWEEN p_dela AND p_la OR h.document::text IN (SELECT v.cheie FROM v WHERE v.p = 'IncasariNc'))
    UNION ALL
    SELECT 'PlatiNc', h.document, h.document, h.datadoc, abs(h.valoare), h.datadoc::date BETWEEN p_dela AND p_la
    FROM capplati h
    WHERE 'plati' = ANY (p_familii) AND h.ec BETWEEN 101 AND 105
      AND (h.datadoc::date BETWEEN p_dela AND p_la OR h.document::text IN (SELECT v.cheie FROM v WHERE v.p = 'PlatiNc'))
    UNION ALL
    SELECT x.p, h.document, h.document, h.datadoc, abs(h.valoare), h.datadoc::date BETWEEN p_dela AND p_la
    FROM capapi h CROSS JOIN LATERAL (SELECT CASE WHEN h.ec >= 111 THEN 'IncasariNc' ELSE 'PlatiNc' END AS p) x
    WHERE ((h.ec >= 111 AND 'alteincasari' = ANY (p_familii)) OR (h.ec < 111 AND 'alteplati' = ANY (p_familii)))
      AND (h.datadoc::date BETWEEN p_dela AND p_la OR (x.p, h.document::text) IN (SELECT v.p, v.cheie FROM v))
    UNION ALL
    SELECT 'CorectiiNc', h.document, h.document, h.data, abs(h.valoare), h.data::date BETWEEN p_dela AND p_la
    FROM liniicorectii h
    WHERE 'corectii' = ANY (p_familii) AND h.ec BETWEEN 200 AND 203
      AND (h.data::date BETWEEN p_dela AND p_la OR h.document::text IN (SELECT v.cheie FROM v WHERE v.p = 'CorectiiNc'))),
  -- the period's documents without a note spelt as their key
  f AS MATERIALIZED (
    SELECT d.* FROM d
    WHERE d.perioada AND d.v <> 0
      AND NOT EXISTS (SELECT 1 FROM n WHERE n.p COLLATE "C" = d.p COLLATE "C" AND n.sursa COLLATE "C" = left(d.cheie, 20) COLLATE "C"))
  SELECT x.p, x.doc, x.motiv FROM (
    SELECT f.p, f.doc, 'fara nota' AS motiv, f.data FROM f
    WHERE NOT EXISTS (SELECT 1 FROM n WHERE n.p = f.p AND n.sursa = left(f.cheie, 20))
    UNION ALL
    SELECT d.p, d.doc, 'nota mai veche decat documentul', d.data FROM d WHERE (d.p, d.cheie) IN (SELECT v.p, v.cheie FROM v)
    UNION ALL
    -- a note of the period whose document is gone, of the families asked (no depot: it names none); a receipt's
    -- note by the receipt's number its note carries, where its source is the receipt's inner key (NIR:<id>)
    SELECT o.procedura, CASE WHEN o.sursa LIKE 'NIR:%' THEN o.numar ELSE o.sursa END,
           CASE WHEN o.sursa LIKE 'NIR:%' THEN 'nota unui document sters' ELSE format('nota %s a unui document sters', o.numar) END,
           o.data
    FROM NoteFaraDocument(p_dela, p_la) o
    WHERE p_depozite IS NULL
      AND p_familii && CASE o.procedura WHEN 'Vanzari' THEN '{iesiri,export}'::text[] WHEN 'Cumparari' THEN '{docint,import}'
                                        WHEN 'IncasariNc' THEN '{incasari,alteincasari}' WHEN 'PlatiNc' THEN '{plati,alteplati}'
                                        ELSE '{corectii}' END) x
  ORDER BY x.data, x.doc;
END $$;
