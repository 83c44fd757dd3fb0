-- The notes made from the documents (the transfers): sales (Vanzari), purchases (Cumparari), receipts
-- (IncasariNc), payments (PlatiNc) and balance corrections (CorectiiNc). One note per document, at the document's
-- day and in its journal, numbered as the document, marked with the procedure, the document (Sursa) and its day as
-- the period. A run takes the steps of every note run (closingnotes.sql, IncepeRulareNote): T = 1 removes the
-- procedure's notes of the period and books every document anew, T = 0 books only the documents that have no note
-- of the procedure. Rules in db/README.md, "Notes made from the documents".
--
-- Each procedure fills two lists of the transaction (nd_cap: the notes, nd_lin: their lines, keyed by k; nd_bani
-- holds the receipts' or payments' money documents on the way) and hands them to ScrieNoteDocumente, which checks
-- and writes them.

-- Empties (or makes) the lists a transfer fills.
CREATE OR REPLACE FUNCTION PregatesteNoteDocumente() RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF to_regclass('pg_temp.nd_cap') IS NULL THEN
    CREATE TEMP TABLE nd_cap (k text PRIMARY KEY, sursa text NOT NULL, data timestamp NOT NULL, jurnal text NOT NULL,
                              numar text, expl text, storno int NOT NULL DEFAULT 0, valuta text NOT NULL DEFAULT 'ROL',
                              curs numeric NOT NULL DEFAULT 1) ON COMMIT DROP;
    CREATE TEMP TABLE nd_lin (k text NOT NULL, cont text, debit numeric NOT NULL DEFAULT 0,
                              credit numeric NOT NULL DEFAULT 0, ord int NOT NULL DEFAULT 0) ON COMMIT DROP;
    CREATE TEMP TABLE nd_bani (k text PRIMARY KEY, document text NOT NULL, cont text, banca text, valoare numeric)
      ON COMMIT DROP;
  ELSE
    DELETE FROM pg_temp.nd_cap;
    DELETE FROM pg_temp.nd_lin;
    DELETE FROM pg_temp.nd_bani;
  END IF;
END $$;

-- The account of each cash desk and bank (CapIncasari, CapPlati and CapApi name them by code in Banca).
CREATE OR REPLACE FUNCTION ConturiTrezorerie() RETURNS TABLE (cod text, cont text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT "cod casierie"::text, nullif(btrim(analitic), '')::text FROM casierii
  UNION ALL
  SELECT "cod banca"::text, nullif(btrim(cont), '')::text FROM banci
$$;

-- Writes the notes of the lists for procedure p_procedura: with p_reface false the documents that already have a
-- note of the procedure are left out. Lines without an amount are dropped, and a note left without lines. Refused,
-- naming them, when a line has no account or one the chart lacks, or when a note does not balance. The lines go
-- debits first, then by their order and account, so that a note with several lines on both sides pairs as its
-- lines were laid down (db/README.md, "The ledgers' movements"). Returns the number of notes written.
CREATE OR REPLACE FUNCTION ScrieNoteDocumente(p_procedura text, p_reface boolean) RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  n int;
  faracont text;
  lipsa text;
  dezechilibru text;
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
         (SELECT string_agg(DISTINCT c.sursa, ', ') FROM pg_temp.nd_lin l JOIN pg_temp.nd_cap c ON c.k = l.k
          WHERE l.cont IS NULL),
         (SELECT string_agg(x.cont, ', ' ORDER BY x.cont)
          FROM (SELECT DISTINCT l.cont FROM pg_temp.nd_lin l
                WHERE l.cont IS NOT NULL AND NOT EXISTS (SELECT 1 FROM zconta_plan p WHERE p.cont = l.cont)) x),
         (SELECT string_agg(x.sursa, ', ' ORDER BY x.sursa)
          FROM (SELECT c.sursa FROM pg_temp.nd_lin l JOIN pg_temp.nd_cap c ON c.k = l.k
                GROUP BY c.k, c.sursa HAVING sum(l.debit) <> sum(l.credit)) x)
    INTO n, faracont, lipsa, dezechilibru;
  IF faracont IS NOT NULL THEN
    RAISE EXCEPTION 'Nu se poate stabili contul unor linii ale notelor (%), documentele: %.', p_procedura, left(faracont, 100)
      USING ERRCODE = 'check_violation';
  END IF;
  IF lipsa IS NOT NULL THEN
    RAISE EXCEPTION 'Contul % nu exista in planul de conturi (notele %).', left(lipsa, 100), p_procedura
      USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF dezechilibru IS NOT NULL THEN
    RAISE EXCEPTION 'Notele % nu sunt echilibrate (debit diferit de credit) pentru documentele: %.', p_procedura,
      left(dezechilibru, 100) USING ERRCODE = 'check_violation';
  END IF;

  -- the notes numbered in date order, then their lines
  WITH ids AS MATERIALIZED (
    SELECT x.k, nextval(pg_get_serial_sequence('zconta_capinregistrari', 'iddocument'))::int AS id
    FROM (SELECT k FROM pg_temp.nd_cap ORDER BY data, jurnal, k) x),
  cap AS (
    INSERT INTO zconta_capinregistrari (iddocument, numardocument, datadocument, jurnal, explicatiedoc, storno, tipvaluta,
                                        ratacurs, procedura, perioadadela, perioadala, sursa)
    SELECT i.id, left(c.numar, 20), c.data, c.jurnal, left(c.expl, 100), c.storno, c.valuta, c.curs, p_procedura,
           date_trunc('day', c.data), date_trunc('day', c.data), left(c.sursa, 20)
    FROM pg_temp.nd_cap c JOIN ids i ON i.k = c.k)
  INSERT INTO zcontalinii_i (document, crt, cont, debit, credit)
  SELECT i.id, row_number() OVER (PARTITION BY i.id ORDER BY (l.debit = 0), l.ord, l.cont), l.cont, l.debit, l.credit
  FROM pg_temp.nd_lin l JOIN ids i ON i.k = l.k;
  RETURN n;
END $$;

-- Sales: the invoices, delivery notes and returns of Cap_IESIRI (not the custody moves, 70 and 71) and the exports
-- of CapDocIntE (13, 77, 78; not the temporary ones, 79). The client (418 for delivery notes, 5 to 8) against the
-- revenue of the lines by their product type's account, the excise (446) and the VAT (4428 while not yet due:
-- delivery notes and invoices with VAT on collection, 74; else 4427). An advance invoice (75) defers its revenue on
-- 472. Returns (6, 8, 10, 12, 73, 76, 78) and an advance invoice's storno are storno notes of positive amounts.
-- Exports are booked in their currency and rate (amounts in lei).
CREATE OR REPLACE FUNCTION Vanzari(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  d0 date := $1::date;
  d1 date := $2::date;
BEGIN
  PERFORM IncepeRulareNote('Vanzari', d0, d1, coalesce($4, $2), coalesce($3, 0) <> 0);
  PERFORM PregatesteNoteDocumente();
  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, storno)
  SELECT 'V:' || h.document, h.document, h."data documentului", CASE WHEN h.ec BETWEEN 5 AND 8 THEN 'GV' ELSE 'JV' END, h.document,
         coalesce(h."denumire client", m."denumire magazin", h.client, '') || '*' || coalesce(m."cod fiscal", ''),
         CASE WHEN h.ec IN (6, 8, 10, 12, 73, 76) OR (h.ec = 75 AND h."valoare neta" < 0) THEN 1 ELSE 0 END
  FROM cap_iesiri h LEFT JOIN magazine m ON m.magazin = h.client
  WHERE h.ec NOT IN (70, 71) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1;
  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, storno, valuta, curs)
  SELECT 'E:' || h.document, h.document, h."data documentului", 'JV', h.document,
         coalesce(h."denumire furnizor", m."denumire magazin", h.furnizor, '') || '*' || coalesce(m."cod fiscal", ''),
         CASE WHEN h.ec = 78 THEN 1 ELSE 0 END, coalesce(nullif(h."tip valuta", ''), 'ROL'), coalesce(h."curs valutar", 1)
  FROM capdocinte h LEFT JOIN magazine m ON m.magazin = h.furnizor
  WHERE h.ec IN (13, 77, 78) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1;

  -- the lines from the month's headers once more (the writer keeps those of the notes it books)
  WITH h AS MATERIALIZED (
    SELECT 'V:' || h.document AS k, h.document, h.ec, h.client, h."valoare neta" AS net, h."valoare tva" AS tva, h.accize
    FROM cap_iesiri h WHERE h.ec NOT IN (70, 71) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1)
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit)
  SELECT h.k, x.cont, x.debit, x.credit
  FROM h LEFT JOIN magazine m ON m.magazin = h.client
  LEFT JOIN "categorie client" kc ON kc."categorie client" = m."categorie client"
  CROSS JOIN LATERAL (VALUES
    (CASE WHEN h.ec BETWEEN 5 AND 8 THEN '418' ELSE coalesce(nullif(btrim(kc.cont), ''), '4111') END, abs(h.net + h.tva), 0::numeric),
    ('446', 0, h.accize),
    (CASE WHEN h.ec BETWEEN 5 AND 8 OR h.ec = 74 THEN '4428' ELSE '4427' END, 0, abs(h.tva)),
    ('472', 0, CASE WHEN h.ec = 75 THEN abs(h.net) ELSE 0 END)) AS x (cont, debit, credit)
  UNION ALL
  SELECT h.k, coalesce(nullif(btrim(t."cont venit"), ''), '707'), 0,
         sum(round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2) - round(l.accize * l.cantitatea, 2))
  FROM h JOIN linii_iesiri l ON l.document = h.document
  LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs" LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
  WHERE h.ec <> 75
  GROUP BY 1, 2
  UNION ALL
  SELECT 'E:' || h.document, x.cont, x.debit, x.credit
  FROM capdocinte h
  CROSS JOIN LATERAL (VALUES ('4111', h."valoare neta" + h."valoare tva", 0::numeric), ('707', 0, h."valoare neta"),
                             ('4427', 0, h."valoare tva")) AS x (cont, debit, credit)
  WHERE h.ec IN (13, 77, 78) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1;
  NrNote := ScrieNoteDocumente('Vanzari', coalesce($3, 0) <> 0);
END $$;

-- Purchases: the invoices, delivery notes and returns of CapDocInt and the imports of CapDocIntE (63, 87, 88; not
-- the temporary ones, 89). The stock account of the lines' product type (kinds 0, 1, 3, 4, 7), else its expense
-- account (a credit note 83 moves no goods, so its lines lower the type's expense account, never the stock's), and
-- the VAT (4428 for delivery notes, 55 to 58, 80, 81, and invoices with VAT on collection, 84; else 4426)
-- against the supplier (408 for delivery notes); an advance invoice (85) defers its cost on 471. Returns (56, 58, 60,
-- 62, 81, 83, 86, 88) and an advance invoice's storno are storno notes of positive amounts. An import: its lines
-- with their duty on their type's account (as a purchase's, so that a stock account holds what the receipt note
-- brings into the depot) and 4426 against the customs duty (446, first), the supplier (401) and, for one from outside
-- the Union (63), its VAT paid at the customs (446) or, under a deferment (DinData after the document's day),
-- charged in reverse (4427).
CREATE OR REPLACE FUNCTION Cumparari(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  d0 date := $1::date;
  d1 date := $2::date;
BEGIN
  PERFORM IncepeRulareNote('Cumparari', d0, d1, coalesce($4, $2), coalesce($3, 0) <> 0);
  PERFORM PregatesteNoteDocumente();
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

  WITH h AS MATERIALIZED (
    SELECT 'A:' || h.document AS k, h.document, h.ec, h.furnizor, h."valoare neta" AS net, h."valoare tva" AS tva
    FROM capdocint h WHERE h."data documentului" >= d0 AND h."data documentului" < d1 + 1)
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit, ord)
  SELECT h.k, CASE WHEN t.fel IN (0, 1, 3, 4, 7) AND h.ec <> 83 THEN t.cont ELSE t."cont cheltuiala" END::text,
         sum(round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2)), 0, 0
  FROM h JOIN "linii docint" l ON l.document = h.document
  LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs" LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
  WHERE h.ec <> 85
  GROUP BY 1, 2
  UNION ALL
  SELECT h.k, x.cont, x.debit, x.credit, 0
  FROM h LEFT JOIN furnizori f ON f.furnizor = h.furnizor
  LEFT JOIN "categorie furnizor" kf ON kf."categorie furnizor" = f."categorie furnizor"
  CROSS JOIN LATERAL (VALUES
    ('471', CASE WHEN h.ec = 85 THEN abs(h.net) ELSE 0 END, 0::numeric),
    (CASE WHEN h.ec IN (55, 56, 57, 58, 80, 81, 84) THEN '4428' ELSE '4426' END,
     CASE WHEN h.ec = 85 THEN abs(h.tva) ELSE h.tva END, 0),
    (CASE WHEN h.ec IN (55, 56, 57, 58, 80, 81) THEN '408' ELSE coalesce(nullif(btrim(kf.cont), ''), '401') END, 0,
     CASE WHEN h.ec = 85 THEN abs(h.net + h.tva) ELSE h.net + h.tva END)) AS x (cont, debit, credit)
  UNION ALL
  -- an import's lines with their duty, on their product type's account as a purchase's
  SELECT 'E:' || h.document, CASE WHEN t.fel IN (0, 1, 3, 4, 7) THEN t.cont ELSE t."cont cheltuiala" END::text,
         sum(round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2) + l.valoaretaxe), 0, 0
  FROM capdocinte h JOIN "linii docinte" l ON l.document = h.document
  LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs" LEFT JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
  WHERE h.ec IN (63, 87, 88) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1
  GROUP BY 1, 2
  UNION ALL
  SELECT 'E:' || h.document, x.cont, x.debit, x.credit, x.ord
  FROM capdocinte h
  CROSS JOIN LATERAL (VALUES ('4426', h."valoare tva", 0::numeric, 0),
                             ('446', 0, h."valoare taxe", -1),
                             ('401', 0, h."valoare neta" + CASE WHEN h.ec = 63 THEN 0 ELSE h."valoare tva" END, 0),
                             (CASE WHEN h.dindata::date = h."data documentului"::date THEN '446' ELSE '4427' END, 0,
                              CASE WHEN h.ec = 63 THEN h."valoare tva" ELSE 0 END, 1)) AS x (cont, debit, credit, ord)
  WHERE h.ec IN (63, 87, 88) AND h."data documentului" >= d0 AND h."data documentului" < d1 + 1;
  NrNote := ScrieNoteDocumente('Cumparari', coalesce($3, 0) <> 0);
END $$;

-- Receipts and payments, one side the mirror of the other. Receipts: CapIncasari (111 to 115) and the receipts of
-- CapApi (111 and over), at the cash desk (RC, 111) or the bank (JB): the cash desk's or bank's account against the
-- client (its category's account, else 4111), or against the operation's account and its VAT for CapApi. Payments:
-- CapPlati (101 to 105) and the payments of CapApi (under 111), from the cash desk (RC, 101) or the bank (JB): the
-- supplier (its category's account, else 401), or the operation's account and its VAT, against the cash desk's or
-- bank's account. The VAT share that a receipt (payment) makes due of invoices with VAT on collection (74, 84) is
-- not in its note: the month's InchidereRate books it (monthnotes.sql), once. A receipt or payment in a currency
-- is booked in it at the rate of its day (amounts in lei).
CREATE OR REPLACE FUNCTION NoteTrezorerie(p_incasari boolean, p_dela date, p_la date, p_reface boolean) RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  proc text := CASE WHEN p_incasari THEN 'IncasariNc' ELSE 'PlatiNc' END;
  casa int := CASE WHEN p_incasari THEN 111 ELSE 101 END;
BEGIN
  PERFORM IncepeRulareNote(proc, p_dela, p_la, p_la, p_reface);
  PERFORM PregatesteNoteDocumente();
  -- the money documents of the side: (key, document, partner's account, cash desk or bank, amount)
  INSERT INTO pg_temp.nd_bani
  SELECT 'I:' || i.document, i.document, coalesce(nullif(btrim(kc.cont), ''), '4111'), i.banca, round(i.valoare, 2)
  FROM capincasari i LEFT JOIN magazine m ON m.magazin = i.tert
  LEFT JOIN "categorie client" kc ON kc."categorie client" = m."categorie client"
  WHERE p_incasari AND i.ec BETWEEN 111 AND 115 AND i.datadoc >= p_dela AND i.datadoc < p_la + 1
  UNION ALL
  SELECT 'P:' || p.document, p.document, coalesce(nullif(btrim(kf.cont), ''), '401'), p.banca, round(p.valoare, 2)
  FROM capplati p LEFT JOIN furnizori f ON f.furnizor = p.tert
  LEFT JOIN "categorie furnizor" kf ON kf."categorie furnizor" = f."categorie furnizor"
  WHERE NOT p_incasari AND p.ec BETWEEN 101 AND 105 AND p.datadoc >= p_dela AND p.datadoc < p_la + 1;

  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl, valuta, curs)
  SELECT 'I:' || x.document, x.document, x.datadoc, CASE WHEN x.ec = casa THEN 'RC' ELSE 'JB' END, x.documenttert,
         x.explicatie, coalesce(nullif(x.tipvaluta, ''), 'ROL'), coalesce(x.cursvalutar, 1)
  FROM capincasari x
  WHERE p_incasari AND x.ec BETWEEN 111 AND 115 AND x.datadoc >= p_dela AND x.datadoc < p_la + 1
  UNION ALL
  SELECT 'P:' || x.document, x.document, x.datadoc, CASE WHEN x.ec = casa THEN 'RC' ELSE 'JB' END, x.documenttert,
         x.explicatie, coalesce(nullif(x.tipvaluta, ''), 'ROL'), coalesce(x.cursvalutar, 1)
  FROM capplati x
  WHERE NOT p_incasari AND x.ec BETWEEN 101 AND 105 AND x.datadoc >= p_dela AND x.datadoc < p_la + 1;
  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl)
  SELECT 'O:' || a.document, a.document, a.datadoc, CASE WHEN a.ec = casa THEN 'RC' ELSE 'JB' END, a.documenttert,
         coalesce(a.tert, '') || '*' || coalesce(a.cf, '')
  FROM capapi a
  WHERE (a.ec >= 111) = p_incasari AND a.datadoc >= p_dela AND a.datadoc < p_la + 1;

  -- each line as (account, amount, on the money's side), then put on its side
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit, ord)
  SELECT y.k, y.cont, CASE WHEN y.bani = p_incasari THEN y.suma ELSE 0 END, CASE WHEN y.bani = p_incasari THEN 0 ELSE y.suma END,
         y.ord
  FROM (SELECT b.k, z.cont, b.valoare AS suma, true AS bani, 0 AS ord
        FROM pg_temp.nd_bani b LEFT JOIN ConturiTrezorerie() z ON z.cod = b.banca
        UNION ALL
        SELECT b.k, b.cont, b.valoare, false, 0 FROM pg_temp.nd_bani b
        UNION ALL
        SELECT 'O:' || a.document, x.cont, x.suma, x.bani, 0
        FROM capapi a LEFT JOIN ConturiTrezorerie() z ON z.cod = a.banca
        CROSS JOIN LATERAL (VALUES (z.cont, a.valoare, true), (nullif(btrim(a.contop), ''), a.valoare - a.dincaretva, false),
                                   (nullif(btrim(a.conttva), ''), CASE WHEN btrim(a.conttva) <> '' THEN a.dincaretva ELSE 0 END,
                                    false)) AS x (cont, suma, bani)
        WHERE (a.ec >= 111) = p_incasari AND a.datadoc >= p_dela AND a.datadoc < p_la + 1) y;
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

-- Balance corrections (LiniiCorectii, amounts in lei), journal OD: a client's debit correction (200) raises its
-- debt (4111 = 765), a credit one (201) lowers it (665 = 4111); a supplier's debit correction (202) lowers the debt
-- (401 = 765), a credit one (203) raises it (665 = 401); the partner's account is its category's.
CREATE OR REPLACE FUNCTION CorectiiNc(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  d0 date := $1::date;
  d1 date := $2::date;
BEGIN
  PERFORM IncepeRulareNote('CorectiiNc', d0, d1, coalesce($4, $2), coalesce($3, 0) <> 0);
  PERFORM PregatesteNoteDocumente();
  INSERT INTO pg_temp.nd_cap (k, sursa, data, jurnal, numar, expl)
  SELECT 'C:' || l.document, l.document, l.data, 'OD', l.document,
         coalesce(l.denumiretert, m."denumire magazin", f."denumire furnizor", l."cod tert", '') || '*' || coalesce(l.observatii, '')
  FROM liniicorectii l
  LEFT JOIN magazine m ON l.ec IN (200, 201) AND m.magazin = l."cod tert"
  LEFT JOIN furnizori f ON l.ec IN (202, 203) AND f.furnizor = l."cod tert"
  WHERE l.ec BETWEEN 200 AND 203 AND l.data >= d0 AND l.data < d1 + 1;
  WITH x AS (
    SELECT c.k, l.ec, l.valoare,
           CASE WHEN l.ec IN (200, 201) THEN coalesce(nullif(btrim(kc.cont), ''), '4111')
                ELSE coalesce(nullif(btrim(kf.cont), ''), '401') END AS cont
    FROM liniicorectii l JOIN pg_temp.nd_cap c ON c.k = 'C:' || l.document
    LEFT JOIN magazine m ON l.ec IN (200, 201) AND m.magazin = l."cod tert"
    LEFT JOIN "categorie client" kc ON kc."categorie client" = m."categorie client"
    LEFT JOIN furnizori f ON l.ec IN (202, 203) AND f.furnizor = l."cod tert"
    LEFT JOIN "categorie furnizor" kf ON kf."categorie furnizor" = f."categorie furnizor"
    WHERE l.data >= d0 AND l.data < d1 + 1)
  INSERT INTO pg_temp.nd_lin (k, cont, debit, credit)
  SELECT x.k, CASE WHEN x.ec IN (200, 202) THEN x.cont ELSE '665' END, x.valoare, 0 FROM x
  UNION ALL
  SELECT x.k, CASE WHEN x.ec IN (200, 202) THEN '765' ELSE x.cont END, 0, x.valoare FROM x;
  NrNote := ScrieNoteDocumente('CorectiiNc', coalesce($3, 0) <> 0);
END $$;
