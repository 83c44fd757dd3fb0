-- The account movements behind the ledgers: the trial balance, the account sheet, the general ledger, the
-- synthetic journal register and the journal register. Where a corresponding account is printed the amounts
-- come from MiscariConturi, that pairs each entry line with its corresponding account (the rule is in
-- docs/rules/reports.md); where none is, from RulajeConturi, the lines added up without pairing (the same sums).
-- Texts travel as the callers pass them: dates "yyyy-mm-dd", patterns for LIKE, the journal list
-- ",JB,OD," (or a LIKE pattern such as "%"), the currency "%" / "ROL" / a currency code, and the pattern of
-- the accounts left out ("8%" leaves out class 8, "," leaves out nothing).

-- An entry chosen by the journals (",JB,OD," or a LIKE pattern such as "%") and the currency ("%" or a
-- LIKE pattern), and an account chosen by the account, class and subclass patterns, as the functions
-- below take them. Plain expressions: the planner writes them into the callers' statements, where a "%"
-- drops its test.
CREATE OR REPLACE FUNCTION InregistrareAleasa(p_jurnal text, p_tipvaluta text, p_jurnale text, p_valuta text)
RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN strpos(coalesce(p_jurnale, '%'), ',') > 0 THEN strpos(p_jurnale, ',' || (p_jurnal COLLATE "C") || ',') > 0
            WHEN coalesce(p_jurnale, '%') = '%' THEN p_jurnal IS NOT NULL
            ELSE compat.like(p_jurnal, p_jurnale) END
   AND CASE WHEN coalesce(p_valuta, '%') = '%' THEN p_tipvaluta IS NOT NULL ELSE compat.like(p_tipvaluta, p_valuta) END;

-- An account pattern of digits and points ending in "%" ("4111%", "401.%") is a plain prefix: it is
-- tested as such, bytewise (digits and points have no case), sparing the pattern's regular expression.
CREATE OR REPLACE FUNCTION ContAles(p_cont text, p_conturi text, p_clasa text, p_subclasa text)
RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN coalesce(p_conturi, '%') = '%' THEN p_cont IS NOT NULL
            WHEN p_conturi COLLATE "C" ~ '^[0-9.]+%+$' THEN starts_with(p_cont COLLATE "C", rtrim(p_conturi, '%'))
            ELSE compat.like(p_cont, p_conturi) END
   AND CASE WHEN coalesce(p_clasa, '%') = '%' THEN p_cont IS NOT NULL ELSE compat.like(left(p_cont, 1), p_clasa) END
   AND CASE WHEN coalesce(p_subclasa, '%') = '%' THEN p_cont IS NOT NULL ELSE compat.like(left(p_cont, 2), p_subclasa) END;

-- MiscariConturi before it took p_texte (a call with the nine arguments would find two functions).
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'miscariconturi' AND pronamespace = current_schema()::regnamespace
             AND pronargs = 9) THEN
    DROP FUNCTION MiscariConturi(timestamp, timestamp, text, text, text, text, text, text, text);
  END IF;
END
$$;

-- Every movement of the entries dated from p_de to p_la (whole days): one row per account and
-- corresponding account that an entry line meets. Storno entries are negated on the same side; the
-- currency amounts are the lei of each pair over the entry's rate, rounded per pair, but for a pair of a rate
-- difference (665 / 765 on either side), which changes the lei of what is kept in a currency and not the currency. Without p_texte the
-- texts (Jurnal, NrDoc, Explic) are NULL: whoever adds the pairs up spares carrying them through the
-- pairing (at a year of every account they are most of its bytes).
CREATE OR REPLACE FUNCTION MiscariConturi(p_de timestamp, p_la timestamp, p_cont text, p_cc text, p_clasa text,
                                          p_subclasa text, p_jurnale text, p_valuta text, p_exclus text,
                                          p_texte boolean DEFAULT true)
RETURNS TABLE (iddoc int, crt int, datadoc timestamp, jurnal text, nrdoc text, explic text, valuta text, curs numeric,
               cont text, cc text, debit numeric, credit numeric, debitval numeric, creditval numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET plan_cache_mode = force_custom_plan
SET enable_memoize = off AS $$
-- The statement is planned on each call's own values (a period, a journal, an account), so that the
-- pairing joins are planned on real counts. Left to itself, PL/pgSQL would switch to one generic plan
-- after a few calls on a connection, and that plan runs for minutes where a planned one takes a second.
-- Without Memoize: asked for some accounts, the planner would otherwise fetch each line's entry through
-- a cache of the entries (half a million look-ups), where one ordered pass over both tables is twice as
-- fast.
#variable_conflict use_column
BEGIN
RETURN QUERY
WITH h AS (
  SELECT c.iddocument AS id, c.datadocument AS data, CASE WHEN p_texte THEN c.jurnal::text END AS jurnal,
         CASE WHEN p_texte THEN c.numardocument::text END AS nr, c.explicatiedoc::text AS expl,
         c.tipvaluta::text AS valuta, CASE WHEN c.ratacurs > 0 THEN c.ratacurs ELSE 1 END AS curs,
         CASE WHEN c.storno = 1 THEN -1 ELSE 1 END AS semn
  FROM zconta_capinregistrari c
  WHERE c.datadocument >= p_de AND c.datadocument < p_la + interval '1 day'
    AND InregistrareAleasa(c.jurnal::text, c.tipvaluta::text, p_jurnale, p_valuta)
    -- Asked for some accounts, only the entries with a line on one of them are paired (an entry's pairs
    -- depend on its own lines alone).
    AND (coalesce(p_cont, '%') = '%' AND coalesce(p_clasa, '%') = '%' AND coalesce(p_subclasa, '%') = '%'
         OR EXISTS (SELECT 1 FROM zcontalinii_i k
                    WHERE k.document = c.iddocument AND (k.debit <> 0 OR k.credit <> 0)
                      AND ContAles(k.cont::text, p_cont, p_clasa, p_subclasa)))),
-- Every line with an amount, its entry's columns beside it and the storno sign applied (d, c). On each
-- side the lines lie end to end in Crt order: a line's debit stretch ends at dhi and is |d| long, its
-- credit stretch ends at chi. A line with a debit and a credit stands on both sides. Off-balance-sheet
-- accounts (class 8) pair only among themselves. Ales: the line's account is one of those asked for;
-- ultim: the last line, whose dhi and chi are the sides' totals.
iv AS (
  SELECT l.document AS id, l.crt, l.cont::text AS cont,
         CASE WHEN p_texte THEN coalesce(nullif(l.explicatie::text, ''), h.expl) END AS expl,
         h.semn * l.debit AS d, h.semn * l.credit AS c, left(l.cont::text, 1) = '8' AS c8,
         ContAles(l.cont::text, p_cont, p_clasa, p_subclasa) AS ales,
         h.data, h.jurnal, h.nr, h.valuta, h.curs,
         sum(abs(l.debit)) OVER w AS dhi, sum(abs(l.credit)) OVER w AS chi, lead(l.crt) OVER w IS NULL AS ultim
  FROM h JOIN zcontalinii_i l ON l.document = h.id
  WHERE l.debit <> 0 OR l.credit <> 0
  WINDOW w AS (PARTITION BY l.document, left(l.cont::text, 1) = '8' ORDER BY l.crt ROWS UNBOUNDED PRECEDING)),
-- The sides' totals (td, tc) of the unbalanced entries, the only ones with a remainder. Grouped (one row
-- a group already) so that the planner expects a few rows and hashes them, instead of sorting the whole
-- pass twice to merge it with them: a CTE has no statistics, and a grouping is guessed small.
t AS (SELECT id, c8, max(dhi) AS td, max(chi) AS tc FROM iv WHERE ultim AND dhi <> chi GROUP BY id, c8),
-- A pair is the overlap of a debit stretch and a credit stretch; what a side has beyond the other's
-- total pairs with an empty account. Only the pairs that print a chosen account are made.
p AS (
  SELECT d.id, d.crt AS dcrt, d.cont AS dcont, d.expl AS dexpl, sign(d.d) AS dsemn, d.ales AS dales,
         c.crt AS ccrt, c.cont AS ccont, c.expl AS cexpl, sign(c.c) AS csemn, c.ales AS cales,
         least(d.dhi, c.chi) - greatest(d.dhi - abs(d.d), c.chi - abs(c.c)) AS suma,
         d.data, d.jurnal, d.nr, d.valuta, d.curs
  FROM iv d JOIN iv c ON c.id = d.id AND c.c8 = d.c8 AND c.chi - abs(c.c) < d.dhi AND d.dhi - abs(d.d) < c.chi
  WHERE d.d <> 0 AND c.c <> 0 AND (d.ales OR c.ales)
  UNION ALL
  SELECT d.id, d.crt, d.cont, d.expl, sign(d.d), true, NULL, '', NULL, NULL, false,
         d.dhi - greatest(d.dhi - abs(d.d), t.tc), d.data, d.jurnal, d.nr, d.valuta, d.curs
  FROM iv d JOIN t ON t.id = d.id AND t.c8 = d.c8 WHERE d.d <> 0 AND d.dhi > t.tc AND d.ales
  UNION ALL
  SELECT c.id, NULL, '', NULL, NULL, false, c.crt, c.cont, c.expl, sign(c.c), true,
         c.chi - greatest(c.chi - abs(c.c), t.td), c.data, c.jurnal, c.nr, c.valuta, c.curs
  FROM iv c JOIN t ON t.id = c.id AND t.c8 = c.c8 WHERE c.c <> 0 AND c.chi > t.td AND c.ales),
-- Each pair on the side of its chosen account(s), with the other account as the corresponding one.
r AS (
  SELECT id, dcrt AS crt, dcont AS cont, ccont AS cc, dexpl AS expl, dsemn * suma AS debit, 0::numeric AS credit,
         data, jurnal, nr, valuta, curs
  FROM p WHERE dales
  UNION ALL
  SELECT id, ccrt, ccont, dcont, cexpl, 0::numeric, csemn * suma, data, jurnal, nr, valuta, curs FROM p WHERE cales)
SELECT r.id, r.crt, r.data, r.jurnal, r.nr, r.expl, r.valuta, r.curs, r.cont, r.cc, r.debit, r.credit,
       CASE WHEN r.valuta = 'ROL' THEN r.debit WHEN r.lei THEN 0 ELSE round(r.debit / r.curs, 2) END,
       CASE WHEN r.valuta = 'ROL' THEN r.credit WHEN r.lei THEN 0 ELSE round(r.credit / r.curs, 2) END
FROM (SELECT r.*, left(r.cont, 3) IN ('665', '765') OR left(r.cc, 3) IN ('665', '765') AS lei FROM r) r
-- A pattern "%" takes every account: the match is left out then (the statement is planned on the
-- call's values, so the test goes at planning), sparing a pattern match per row.
WHERE CASE WHEN coalesce(p_cc, '%') = '%' THEN r.cc IS NOT NULL ELSE compat.like(r.cc, p_cc) END
  AND CASE WHEN p_exclus = '8%' THEN left(r.cont, 1) <> '8' ELSE NOT compat.like(r.cont, coalesce(p_exclus, ',')) END;
END
$$;

-- The turnovers of every account from p_de to p_la (whole days) in lei, before p_inceput (Inainte) and from
-- it on: the entry lines' amounts added up, storno entries negated on the same side. An account's pairs
-- add up to its lines (a pair keeps its line's side and the whole of a line is paired), so whoever prints
-- no corresponding account reads these instead of pairing. The filters are MiscariConturi's, the
-- corresponding account excepted. Accounts are told apart as written, as the callers tell MiscariConturi's
-- (a function's text is compared bytewise), which also spares a collation key a line.
CREATE OR REPLACE FUNCTION RulajeConturi(p_de timestamp, p_inceput timestamp, p_la timestamp, p_cont text, p_clasa text,
                                         p_subclasa text, p_jurnale text, p_valuta text, p_exclus text)
RETURNS TABLE (cont text, inainte boolean, debit numeric, credit numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET plan_cache_mode = force_custom_plan AS $$
-- Planned on each call's values, as MiscariConturi.
#variable_conflict use_column
BEGIN
RETURN QUERY
SELECT l.cont::text COLLATE "C", c.datadocument < p_inceput,
       sum(CASE WHEN c.storno = 1 THEN -l.debit ELSE l.debit END), sum(CASE WHEN c.storno = 1 THEN -l.credit ELSE l.credit END)
FROM zconta_capinregistrari c
JOIN zcontalinii_i l ON l.document = c.iddocument
WHERE c.datadocument >= p_de AND c.datadocument < p_la + interval '1 day'
  AND InregistrareAleasa(c.jurnal::text, c.tipvaluta::text, p_jurnale, p_valuta)
  -- a line without an amount has no pair: it brings no account
  AND (l.debit <> 0 OR l.credit <> 0)
  AND ContAles(l.cont::text, p_cont, p_clasa, p_subclasa)
  AND CASE WHEN p_exclus = '8%' THEN left(l.cont::text, 1) <> '8' WHEN coalesce(p_exclus, ',') = ',' THEN true
           ELSE NOT compat.like(l.cont::text, p_exclus) END
GROUP BY 1, 2;
END
$$;

-- The trial balance's turnovers in lei: FisaContLei's rows added up per account on either side of the
-- start (Debit, Credit), what lies before dated p_ziua and the period dated p_de (DataDoc dd/mm/yyyy); read
-- from RulajeConturi unless a corresponding account is asked for.
CREATE OR REPLACE FUNCTION RulajeContLei(p_de2 text, p_ziua text, p_de text, p_la text, p_cont text, p_cc text,
                                         p_clasa text, p_subclasa text, p_jurnale text, p_valuta text, p_exclus text)
RETURNS TABLE (cont text, titlucont text, datadoc text, debit numeric, credit numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT r.cont, coalesce(p."titlu cont"::text, ''), to_char(CASE WHEN r.inainte THEN p_ziua::date ELSE p_de::date END, 'DD/MM/YYYY'),
       r.debit, r.credit
FROM (SELECT m.cont, m.inainte, m.debit, m.credit
      FROM RulajeConturi(p_de2::date, p_de::date, p_la::date, p_cont, p_clasa, p_subclasa, p_jurnale, p_valuta, p_exclus) AS m
      WHERE coalesce(p_cc, '%') = '%'
      UNION ALL
      SELECT m.cont, m.datadoc < p_de::date, sum(m.debit), sum(m.credit)
      FROM MiscariConturi(p_de2::date, p_la::date, p_cont, p_cc, p_clasa, p_subclasa, p_jurnale, p_valuta, p_exclus, false) AS m
      WHERE coalesce(p_cc, '%') <> '%' GROUP BY 1, 2) AS r
LEFT JOIN zconta_plan p ON p.cont::text = r.cont
$$;

-- FisaContLei and FisaContVAL before they gave the day (Ziua) beside its text (their row changed).
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'fisacontlei' AND pronamespace = current_schema()::regnamespace
             AND NOT 'ziua' = ANY (coalesce(proargnames, '{}'))) THEN
    DROP FUNCTION FisaContLei(text, text, text, text, text, text, text, text, text, text, text);
  END IF;
  IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'fisacontval' AND pronamespace = current_schema()::regnamespace
             AND NOT 'ziua' = ANY (coalesce(proargnames, '{}'))) THEN
    DROP FUNCTION FisaContVAL(text, text, text, text, text, text, text, text, text, text, text);
  END IF;
END
$$;

-- The account sheet and the trial balance in lei: the movements dated from p_de2 (the start less two
-- years) to p_la; p_ziua (the day before the start) and p_de are taken for their places only, the
-- callers split the rows at the start themselves. Ziua is the day of DataDoc (its midnight), for a
-- caller that splits or sorts by day without reading the text again.
CREATE OR REPLACE FUNCTION FisaContLei(p_de2 text, p_ziua text, p_de text, p_la text, p_cont text, p_cc text,
                                       p_clasa text, p_subclasa text, p_jurnale text, p_valuta text, p_exclus text)
RETURNS TABLE (valuta text, cont text, titlucont text, cc text, debit numeric, credit numeric, curs numeric,
               datadoc text, explic text, nrdocprim text, jurnal text, ziua timestamp)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT m.valuta, m.cont, coalesce(p."titlu cont"::text, ''), m.cc, m.debit, m.credit, m.curs,
       to_char(m.datadoc, 'DD/MM/YYYY'), m.explic, m.nrdoc, m.jurnal, date_trunc('day', m.datadoc)
FROM MiscariConturi(p_de2::date, p_la::date, p_cont, p_cc, p_clasa, p_subclasa, p_jurnale, p_valuta, p_exclus) AS m
LEFT JOIN zconta_plan p ON p.cont::text = m.cont
$$;

-- The same in the entry's currency; ROL is the movement's amount in lei.
CREATE OR REPLACE FUNCTION FisaContVAL(p_de2 text, p_ziua text, p_de text, p_la text, p_cont text, p_cc text,
                                       p_clasa text, p_subclasa text, p_jurnale text, p_valuta text, p_exclus text)
RETURNS TABLE (valuta text, cont text, titlucont text, cc text, debit numeric, credit numeric, curs numeric,
               rol numeric, datadoc text, explic text, nrdocprim text, jurnal text, ziua timestamp)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT m.valuta, m.cont, coalesce(p."titlu cont"::text, ''), m.cc, m.debitval, m.creditval, m.curs,
       m.debit + m.credit, to_char(m.datadoc, 'DD/MM/YYYY'), m.explic, m.nrdoc, m.jurnal, date_trunc('day', m.datadoc)
FROM MiscariConturi(p_de2::date, p_la::date, p_cont, p_cc, p_clasa, p_subclasa, p_jurnale, p_valuta, p_exclus) AS m
LEFT JOIN zconta_plan p ON p.cont::text = m.cont
$$;

-- The corresponding accounts of the chosen accounts' movements from p_de to p_la.
CREATE OR REPLACE FUNCTION ContaDL(p_jurnale text, p_de text, p_la text, p_cont text, p_cc text, p_clasa text,
                                   p_subclasa text, p_valuta text, p_exclus text)
RETURNS TABLE (cc text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT DISTINCT m.cc
FROM MiscariConturi(p_de::date, p_la::date, p_cont, p_cc, p_clasa, p_subclasa, p_jurnale, p_valuta, p_exclus, false) AS m
WHERE m.cc <> ''
$$;

-- The synthetic journal register: after p_ziua to p_la, per side, synthetic account by corresponding
-- synthetic account; Suma is + on the debit side and - on the credit side. Parte ("D", "C") names the side.
-- The movements are paired once for both sides.
CREATE OR REPLACE FUNCTION CrMareLei1(p_ziua text, p_la text, p_cont text, p_cc text, p_clasa text,
                                      p_subclasa text, p_jurnale text, p_valuta text, p_exclus text)
RETURNS TABLE (parte text, cont text, titlucont text, cc text, titlucc text, suma numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT x.parte, x.cont, coalesce(p."titlu cont"::text, 'Cont sintetic inexistent!'), x.cc,
       coalesce(q."titlu cont"::text, ''), x.suma
FROM (WITH m AS (SELECT * FROM MiscariConturi(p_ziua::date + 1, p_la::date, p_cont, p_cc, p_clasa, p_subclasa, p_jurnale,
                                                p_valuta, p_exclus, false))
      SELECT 'D' AS parte, split_part(m.cont, '.', 1) AS cont, split_part(m.cc, '.', 1) AS cc, sum(m.debit) AS suma
      FROM m WHERE m.debit <> 0 GROUP BY 2, 3
      UNION ALL
      SELECT 'C', split_part(m.cont, '.', 1), split_part(m.cc, '.', 1), -sum(m.credit)
      FROM m WHERE m.credit <> 0 GROUP BY 2, 3) AS x
LEFT JOIN zconta_plan p ON p.cont::text = x.cont
LEFT JOIN zconta_plan q ON q.cont::text = x.cc
$$;

-- The same in currency, per currency.
CREATE OR REPLACE FUNCTION CrMareVal1(p_ziua text, p_la text, p_cont text, p_cc text, p_clasa text,
                                      p_subclasa text, p_jurnale text, p_valuta text, p_exclus text)
RETURNS TABLE (valuta text, parte text, cont text, titlucont text, cc text, titlucc text, suma numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT x.valuta, x.parte, x.cont, coalesce(p."titlu cont"::text, 'Cont sintetic inexistent!'), x.cc,
       coalesce(q."titlu cont"::text, ''), x.suma
FROM (WITH m AS (SELECT * FROM MiscariConturi(p_ziua::date + 1, p_la::date, p_cont, p_cc, p_clasa, p_subclasa, p_jurnale,
                                                p_valuta, p_exclus, false))
      SELECT m.valuta, 'D' AS parte, split_part(m.cont, '.', 1) AS cont, split_part(m.cc, '.', 1) AS cc,
             sum(m.debitval) AS suma
      FROM m WHERE m.debit <> 0 GROUP BY 1, 3, 4
      UNION ALL
      SELECT m.valuta, 'C', split_part(m.cont, '.', 1), split_part(m.cc, '.', 1), -sum(m.creditval)
      FROM m WHERE m.credit <> 0 GROUP BY 1, 3, 4) AS x
LEFT JOIN zconta_plan p ON p.cont::text = x.cont
LEFT JOIN zconta_plan q ON q.cont::text = x.cc
$$;

-- The general ledger: per account its balance at the end of p_ziua (SoldD or SoldC, the other 0) and
-- its movements after it, by month (Luna, the month's first day) and corresponding account. An account
-- with a balance and no movement has one row with an empty Luna.
CREATE OR REPLACE FUNCTION CrMareLei(p_ziua text, p_la text, p_cont text, p_cc text, p_clasa text,
                                     p_subclasa text, p_jurnale text, p_valuta text, p_exclus text)
RETURNS TABLE (cont text, titlucont text, soldd numeric, soldc numeric, luna date, cc text, debit numeric, credit numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
-- The balance needs no corresponding account (unless one is asked for): it is read from the lines; only
-- the movements after it are paired. The pairs are added up in one pass (g: per account, month and
-- corresponding account after the balance's day, per account before it), so that they are never kept.
WITH g AS (
  SELECT m.cont, m.datadoc < p_ziua::date + 1 AS inainte,
         CASE WHEN m.datadoc >= p_ziua::date + 1 THEN date_trunc('month', m.datadoc)::date END AS luna,
         CASE WHEN m.datadoc >= p_ziua::date + 1 THEN m.cc END AS cc, sum(m.debit) AS debit, sum(m.credit) AS credit
  FROM MiscariConturi(CASE WHEN coalesce(p_cc, '%') = '%' THEN p_ziua::date + 1 ELSE '-infinity' END, p_la::date,
                      p_cont, p_cc, p_clasa, p_subclasa, p_jurnale, p_valuta, p_exclus, false) AS m
  GROUP BY 1, 2, 3, 4),
s AS (SELECT cont, sum(debit - credit) AS sold FROM g WHERE inainte GROUP BY cont
      UNION ALL
      SELECT cont, sum(debit - credit)
      FROM RulajeConturi('-infinity', p_ziua::date + 1, p_ziua::date, p_cont, p_clasa, p_subclasa, p_jurnale, p_valuta, p_exclus)
      WHERE coalesce(p_cc, '%') = '%' GROUP BY cont),
r AS (SELECT cont, luna, cc, debit, credit FROM g WHERE NOT inainte)
SELECT a.cont, coalesce(p."titlu cont"::text, ''), greatest(coalesce(s.sold, 0), 0), greatest(-coalesce(s.sold, 0), 0),
       r.luna, coalesce(r.cc, ''), coalesce(r.debit, 0), coalesce(r.credit, 0)
FROM (SELECT cont FROM s UNION SELECT cont FROM r) AS a
LEFT JOIN s ON s.cont = a.cont
LEFT JOIN r ON r.cont = a.cont
LEFT JOIN zconta_plan p ON p.cont::text = a.cont
$$;

-- The same in currency, per currency.
CREATE OR REPLACE FUNCTION CrMareVal(p_ziua text, p_la text, p_cont text, p_cc text, p_clasa text,
                                     p_subclasa text, p_jurnale text, p_valuta text, p_exclus text)
RETURNS TABLE (valuta text, cont text, titlucont text, soldd numeric, soldc numeric, luna date, cc text,
               debit numeric, credit numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
-- The pairs added up in one pass, as CrMareLei.
WITH g AS (
  SELECT m.valuta, m.cont, m.datadoc < p_ziua::date + 1 AS inainte,
         CASE WHEN m.datadoc >= p_ziua::date + 1 THEN date_trunc('month', m.datadoc)::date END AS luna,
         CASE WHEN m.datadoc >= p_ziua::date + 1 THEN m.cc END AS cc, sum(m.debitval) AS debit, sum(m.creditval) AS credit
  FROM MiscariConturi('-infinity', p_la::date, p_cont, p_cc, p_clasa, p_subclasa, p_jurnale, p_valuta, p_exclus, false) AS m
  GROUP BY 1, 2, 3, 4, 5),
s AS (SELECT valuta, cont, sum(debit - credit) AS sold FROM g WHERE inainte GROUP BY 1, 2),
r AS (SELECT valuta, cont, luna, cc, debit, credit FROM g WHERE NOT inainte)
SELECT a.valuta, a.cont, coalesce(p."titlu cont"::text, ''), greatest(coalesce(s.sold, 0), 0),
       greatest(-coalesce(s.sold, 0), 0), r.luna, coalesce(r.cc, ''), coalesce(r.debit, 0), coalesce(r.credit, 0)
FROM (SELECT valuta, cont FROM s UNION SELECT valuta, cont FROM r) AS a
LEFT JOIN s ON s.valuta = a.valuta AND s.cont = a.cont
LEFT JOIN r ON r.valuta = a.valuta AND r.cont = a.cont
LEFT JOIN zconta_plan p ON p.cont::text = a.cont
$$;

-- The journal register: every entry line from p_de to p_la as entered (storno entries negated), the
-- accounts LIKE p_exclus left out.
CREATE OR REPLACE FUNCTION RegJ(p_de text, p_la text, p_exclus text)
RETURNS TABLE (datainreg text, iddoc int, crt int, nrdoc text, jurnal text, explicatie text, cont text,
               titlucont text, debit numeric, credit numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT to_char(c.datadocument, 'DD/MM/YYYY'), c.iddocument, l.crt, c.numardocument::text, c.jurnal::text,
       coalesce(nullif(l.explicatie::text, ''), c.explicatiedoc::text), l.cont::text, coalesce(p."titlu cont"::text, ''),
       CASE WHEN c.storno = 1 THEN -l.debit ELSE l.debit END, CASE WHEN c.storno = 1 THEN -l.credit ELSE l.credit END
FROM zconta_capinregistrari c
JOIN zcontalinii_i l ON l.document = c.iddocument
LEFT JOIN zconta_plan p ON p.cont = l.cont
WHERE c.datadocument >= p_de::date AND c.datadocument < p_la::date + 1
  AND NOT compat.like(l.cont::text, coalesce(p_exclus, ','))
$$;
