-- The fixed assets' depreciation: the schedule of every asset month by month (CalculAmortizare for one
-- asset, GraficAmortizare for the assets of mf_coduri), the value of an asset after its entries and exits
-- (MFPlamAm) and the depreciation of a plan period, booked months first (AmortizariPlan). The rules and
-- their sources are in docs/rules/assets.md ("Fixed assets and their depreciation").

-- The kind, state and method of an asset hold the window's texts ("In curs de amortizare" has 21 characters):
-- a company made when they held 20 gets 30.
DO $$
DECLARE
  col text;
BEGIN
  PERFORM compat.ensure_varchar(30);
  FOREACH col IN ARRAY ARRAY['tipmf', 'stare', 'tipamo'] LOOP
    IF EXISTS (SELECT 1 FROM information_schema.columns
               WHERE table_schema = current_schema() AND table_name = 'mf_coduri' AND column_name = col
                 AND domain_name = 'varchar_20') THEN
      EXECUTE format('ALTER TABLE mf_coduri ALTER COLUMN %I TYPE compat.varchar_30', col);
    END IF;
  END LOOP;
END $$;

-- The coefficient of the declining method by the normal life in years: 1.5 for 2 to 5 years, 2 for 6 to 10,
-- 2.5 over 10; a life of one year has none (1: the method is then the straight line).
CREATE OR REPLACE FUNCTION CoeficientDegresiv(p_ani int) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN p_ani > 10 THEN 2.5 WHEN p_ani >= 6 THEN 2.0 WHEN p_ani >= 2 THEN 1.5 ELSE 1.0 END::numeric
$$;

-- The depreciation an exit takes with it (a change below 0 of an asset of value p_v with the depreciation p_d so
-- far): its share p_d x exit / p_v, rounded to the ban, all of p_d when the exit leaves nothing; 0 for an entry.
CREATE OR REPLACE FUNCTION CalculAmortizareIesire(p_v numeric, p_d numeric, p_schimbare numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN p_schimbare >= 0 OR p_d <= 0 THEN 0
            WHEN p_v + p_schimbare <= 0 OR p_v <= 0 THEN p_d
            ELSE least(p_d, round(p_d * -p_schimbare / p_v, 2)) END
$$;

-- The schedule of one asset: one row per month with an amount, dated on the month's last day, from the
-- month p_inceput (its first day: the month after the asset entered use) over p_ani years, for the methods
-- "Liniara", "Degresiva fara uzura" and "Accelerata". p_date and p_valori are the asset's value changes in
-- date order (an entry positive, an exit negative); a change counts from the month after its date. Amounts
-- are in bani; the last month of the life takes the rest, so the months add up to the value; no amount is
-- below 0. Any other method, a life of 0 years or no start give no rows. p_pana stops the schedule after
-- that day's month; the months of p_omise (their first days, in order) are computed but not returned.
-- An exit takes its share of the depreciation so far out with it: the depreciation times the exit over the
-- value just before it (all of it when nothing is left), in a row of its own on the exit's day with the amount
-- in iesita (valoare 0); the months after it depreciate what is left. The exits up to p_pana's day count, those
-- after the life's last month too; the depreciation rows have iesita 0.
DROP FUNCTION IF EXISTS CalculAmortizare(text, numeric, int, date, timestamp[], numeric[], date);
DROP FUNCTION IF EXISTS CalculAmortizare(text, numeric, int, date, timestamp[], numeric[], date, date[]);
CREATE FUNCTION CalculAmortizare(p_metoda text, p_vi numeric, p_ani int, p_inceput date,
                                 p_date timestamp[], p_valori numeric[], p_pana date DEFAULT NULL,
                                 p_omise date[] DEFAULT NULL)
RETURNS TABLE (data timestamp, valoare numeric, iesita numeric)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  n int := coalesce(p_ani, 0) * 12;
  schimbari int := coalesce(array_length(p_date, 1), 0);
  urm int := 1;        -- the next value change not yet counted
  luna date;           -- the first day of month k
  poz int;             -- month k's place in its year of use, 0 to 11
  v numeric;           -- the value in month k
  d numeric := 0;      -- the depreciation before month k
  r numeric;           -- what is left to depreciate in month k
  q int;               -- the months of the period that starts in month k (up to the year of use's end)
  ramase int;          -- the months of life left, month k included
  p numeric;           -- the amount of the period (declining and accelerated), NULL for a monthly rate
  rata numeric;        -- the monthly amount of the period
  luat numeric := 0;   -- the amount taken so far in the period
  suma numeric;
  schimbat boolean;
  gata boolean;        -- past the last month: only the exits left
  omise int := coalesce(array_length(p_omise, 1), 0);
  urmo int := 1;       -- the next month of p_omise not yet passed
BEGIN
  IF n <= 0 OR p_inceput IS NULL OR p_metoda IS NULL
     OR p_metoda NOT IN ('Liniara', 'Degresiva fara uzura', 'Accelerata') THEN
    RETURN;
  END IF;
  v := coalesce(p_vi, 0);
  -- one turn more after the last month computed, for the exits after it up to p_pana's day
  FOR k IN 1..n + 1 LOOP
    luna := (date_trunc('month', p_inceput) + make_interval(months => k - 1))::date;
    gata := k > n OR (p_pana IS NOT NULL AND luna > p_pana);
    schimbat := false;
    WHILE urm <= schimbari
          AND p_date[urm] < CASE WHEN NOT gata THEN luna WHEN p_pana IS NULL THEN 'infinity' ELSE p_pana + 1 END LOOP
      iesita := CalculAmortizareIesire(v, d, coalesce(p_valori[urm], 0));
      v := v + coalesce(p_valori[urm], 0);
      d := d - iesita;
      IF iesita <> 0 THEN
        data := p_date[urm];
        valoare := 0;
        RETURN NEXT;
      END IF;
      urm := urm + 1;
      schimbat := k > 1;
    END LOOP;
    EXIT WHEN gata;
    poz := (k - 1) % 12;
    r := v - d;
    -- a new period: the first month, a value change, a year of use of the declining method, the end of the
    -- accelerated method's first year
    IF k = 1 OR schimbat OR (poz = 0 AND (p_metoda = 'Degresiva fara uzura' OR (p_metoda = 'Accelerata' AND k = 13))) THEN
      ramase := n - k + 1;
      q := least(12 - poz, ramase);
      luat := 0;
      IF p_metoda = 'Liniara' OR (p_metoda = 'Accelerata' AND k > 12) THEN
        p := NULL;
        rata := round(r / ramase, 2);
      ELSIF p_metoda = 'Accelerata' THEN
        -- the first year of use takes half of the value at most (all of it when the life ends within it)
        p := CASE WHEN ramase <= q THEN r ELSE greatest(0, round(0.5 * v - d, 2)) END;
        rata := round(p / q, 2);
      ELSE
        -- the remaining value times the linear rate times the coefficient, or the remaining value over the
        -- remaining life once that gives more; for the months of the year of use the period covers
        p := round(greatest(r * CoeficientDegresiv(p_ani) / p_ani, r * 12 / ramase) * q / 12, 2);
        rata := round(p / q, 2);
      END IF;
    END IF;
    IF k = n THEN
      suma := r;
    ELSIF p IS NOT NULL AND poz = 11 THEN
      suma := p - luat;
    ELSE
      suma := rata;
    END IF;
    suma := greatest(0, least(suma, r));
    luat := luat + suma;
    d := d + suma;
    WHILE urmo <= omise AND p_omise[urmo] < luna LOOP
      urmo := urmo + 1;
    END LOOP;
    IF suma <> 0 AND NOT (urmo <= omise AND p_omise[urmo] = luna) THEN
      data := (luna + interval '1 month' - interval '1 day')::timestamp;
      valoare := suma;
      iesita := 0;
      RETURN NEXT;
    END IF;
  END LOOP;
END $$;

-- The exits of the assets whose depreciation the program does not compute (a method other than those of
-- CalculAmortizare: the months are the accountant's own, booked in mf_amortizari): each exit takes its share of the
-- depreciation booked so far, by the same rule as the computed methods (CalculAmortizareIesire), the booked months
-- up to the exit's month counted, the earlier exits' shares taken off. One row per exit with a share, on its day.
CREATE OR REPLACE FUNCTION IesiriLuniInregistrate(p_cod text DEFAULT '%')
RETURNS TABLE (cod text, data timestamp, iesita numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
#variable_conflict use_column
DECLARE
  c record;
  t record;
  v numeric;
  luat numeric;
  cota numeric;
BEGIN
  FOR c IN SELECT m.cod::text AS cod, coalesce(m.vi, 0)::numeric AS vi FROM mf_coduri m
           WHERE (coalesce(p_cod, '%') = '%' OR m.cod = p_cod)
             AND coalesce(m.tipamo, '') NOT IN ('Liniara', 'Degresiva fara uzura', 'Accelerata')
             AND EXISTS (SELECT 1 FROM mf_tranzactii x WHERE x.cod = m.cod AND x.tip = 0) LOOP
    v := c.vi;
    luat := 0;
    FOR t IN SELECT x.data::timestamp AS data, CASE x.tip WHEN 1 THEN x.valoare ELSE -x.valoare END::numeric AS schimbare
             FROM mf_tranzactii x WHERE x.cod = c.cod AND x.tip IN (0, 1) ORDER BY x.data, x.id LOOP
      IF t.schimbare < 0 THEN
        cota := CalculAmortizareIesire(v, coalesce((SELECT sum(a.valoarea) FROM mf_amortizari a
                                                    WHERE a.cod = c.cod AND date_trunc('month', a.data) <= t.data), 0) - luat,
                                       t.schimbare);
        IF cota <> 0 THEN
          cod := c.cod;
          data := t.data;
          iesita := cota;
          RETURN NEXT;
          luat := luat + cota;
        END IF;
      END IF;
      v := v + t.schimbare;
    END LOOP;
  END LOOP;
END $$;

-- The schedule of the assets of mf_coduri (p_cod one asset, '%' every one), up to the month of p_pana when
-- given: from the month after the asset entered use (dataint, else dataa), by its method TipAmo, over Ani
-- years, its value VI changed by the entries (Tip 1) and exits (Tip 0) of mf_tranzactii; its months and (iesita)
-- what its exits took with them.
CREATE OR REPLACE FUNCTION CalculAmortizareMF(p_cod text, p_pana timestamp)
RETURNS TABLE (cod text, data timestamp, valoare numeric, iesita numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT c.cod::text, g.data, g.valoare, g.iesita
FROM mf_coduri c
CROSS JOIN LATERAL (SELECT array_agg(t.data::timestamp ORDER BY t.data, t.id) AS d,
                           array_agg(CASE t.tip WHEN 1 THEN t.valoare ELSE -t.valoare END::numeric ORDER BY t.data, t.id) AS v
                    FROM mf_tranzactii t WHERE t.cod = c.cod AND t.tip IN (0, 1)) t
CROSS JOIN LATERAL CalculAmortizare(c.tipamo::text, c.vi::numeric, c.ani,
                                    (date_trunc('month', coalesce(c.dataint, c.dataa)) + interval '1 month')::date,
                                    t.d, t.v, p_pana::date) g
WHERE coalesce(p_cod, '%') = '%' OR c.cod = p_cod
UNION ALL
SELECT i.cod, i.data, 0, i.iesita FROM IesiriLuniInregistrate(p_cod) i WHERE p_pana IS NULL OR i.data < p_pana::date + 1
$$;

-- The schedule's months (GraficAmortizare) and the depreciation each exit took out with it, on its day: what the
-- exit's note debits to the depreciation account (AmortizareIesita).
CREATE OR REPLACE FUNCTION GraficAmortizare(p_cod text DEFAULT '%', p_pana timestamp DEFAULT NULL)
RETURNS TABLE (cod text, data timestamp, valoare numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT g.cod, g.data, g.valoare FROM CalculAmortizareMF(p_cod, p_pana) g WHERE g.iesita = 0
$$;
CREATE OR REPLACE FUNCTION AmortizareIesita(p_cod text DEFAULT '%')
RETURNS TABLE (cod text, data timestamp, valoare numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
SELECT g.cod, g.data, g.iesita FROM CalculAmortizareMF(p_cod, NULL) g WHERE g.iesita <> 0
$$;

-- The value of the assets whose value changed: VI plus the entries and less the exits of mf_tranzactii dated
-- up to the end of month p_luna of the financial year (0: before the year began), one row per asset that has
-- such a change. The filters are the kind, account, state, asset, method, section and group as texts, '%'
-- (or NULL) for every one.
CREATE OR REPLACE FUNCTION MFPlamAm(p_luna int, p_tip text, p_cont text, p_stare text, p_cod text, p_metoda text,
                                    p_sectie text, p_grupa text)
RETURNS TABLE (cod text, valoare numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
#variable_conflict use_column
DECLARE
  pana date;
BEGIN
  IF p_luna IS NULL OR p_luna NOT BETWEEN 0 AND 12 THEN
    RAISE EXCEPTION 'Luna % nu este o luna a anului financiar (0 - 12).', coalesce(p_luna::text, '(nespecificata)');
  END IF;
  SELECT make_date(a.an, 1, 1) + make_interval(months => p_luna) INTO pana FROM an a LIMIT 1;
  IF pana IS NULL THEN
    RAISE EXCEPTION 'Societatea nu are anul financiar (tabela An este goala).';
  END IF;
  RETURN QUERY
  SELECT c.cod::text, (c.vi + sum(CASE t.tip WHEN 1 THEN t.valoare ELSE -t.valoare END))::numeric
  FROM mf_coduri c JOIN mf_tranzactii t ON t.cod = c.cod AND t.tip IN (0, 1)
  WHERE t.data < pana
    AND (coalesce(p_tip, '%') = '%' OR c.tipmf = p_tip)
    AND (coalesce(p_cont, '%') = '%' OR c.conta = p_cont)
    AND (coalesce(p_stare, '%') = '%' OR c.stare = p_stare)
    AND (coalesce(p_cod, '%') = '%' OR c.cod = p_cod)
    AND (coalesce(p_metoda, '%') = '%' OR c.tipamo = p_metoda)
    AND (coalesce(p_sectie, '%') = '%' OR c.sectie = p_sectie)
    AND (coalesce(p_grupa, '%') = '%' OR c.grupa = p_grupa)
  GROUP BY c.cod, c.vi;
END $$;

-- The depreciation of the plan of month p_luna of the financial year (0: the whole year), per asset: AmC before
-- the period, AmL within it, AmI what its exits within the period took out (AmC is net of the earlier exits'). A
-- month of an asset counts its booked rows of mf_amortizari when it has any, else its schedule; months after the
-- period are not read.
DROP FUNCTION IF EXISTS AmortizariPlan(int);
CREATE FUNCTION AmortizariPlan(p_luna int)
RETURNS TABLE (cod text, amc numeric, aml numeric, ami numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
#variable_conflict use_column
DECLARE
  y int;
  de date;
  pana date;
BEGIN
  IF p_luna IS NULL OR p_luna NOT BETWEEN 0 AND 12 THEN
    RAISE EXCEPTION 'Luna % nu este o luna a anului financiar (0 - 12).', coalesce(p_luna::text, '(nespecificata)');
  END IF;
  SELECT a.an INTO y FROM an a LIMIT 1;
  IF y IS NULL THEN
    RAISE EXCEPTION 'Societatea nu are anul financiar (tabela An este goala).';
  END IF;
  de := make_date(y, greatest(p_luna, 1), 1);
  pana := CASE WHEN p_luna = 0 THEN make_date(y + 1, 1, 1) ELSE (de + interval '1 month')::date END;
  RETURN QUERY
  WITH b AS (
    SELECT a.cod::text AS cod, date_trunc('month', a.data)::date AS luna, sum(a.valoarea)::numeric AS v
    FROM mf_amortizari a WHERE a.data < pana GROUP BY 1, 2
  ), bc AS (
    -- the booked months of each asset, which its schedule leaves out
    SELECT b.cod, array_agg(b.luna ORDER BY b.luna) AS luni, coalesce(sum(b.v) FILTER (WHERE b.luna < de), 0) AS amc,
           coalesce(sum(b.v) FILTER (WHERE b.luna >= de), 0) AS aml
    FROM b GROUP BY b.cod
  ), s AS (
    SELECT c.cod::text AS cod, coalesce(sum(g.valoare - g.iesita) FILTER (WHERE g.data < de), 0) AS amc,
           coalesce(sum(g.valoare) FILTER (WHERE g.data >= de), 0) AS aml,
           coalesce(sum(g.iesita) FILTER (WHERE g.data >= de), 0) AS ami
    FROM mf_coduri c
    LEFT JOIN bc ON bc.cod = c.cod::text
    CROSS JOIN LATERAL (SELECT array_agg(t.data::timestamp ORDER BY t.data, t.id) AS d,
                               array_agg(CASE t.tip WHEN 1 THEN t.valoare ELSE -t.valoare END::numeric ORDER BY t.data, t.id) AS v
                        FROM mf_tranzactii t WHERE t.cod = c.cod AND t.tip IN (0, 1)) t
    CROSS JOIN LATERAL (SELECT x.data, x.valoare, x.iesita FROM CalculAmortizare(c.tipamo::text, c.vi::numeric, c.ani,
                                        (date_trunc('month', coalesce(c.dataint, c.dataa)) + interval '1 month')::date,
                                        t.d, t.v, pana - 1, bc.luni) x
                        UNION ALL
                        SELECT i.data, 0, i.iesita FROM IesiriLuniInregistrate(c.cod::text) i WHERE i.data < pana) g
    GROUP BY c.cod
  )
  SELECT coalesce(bc.cod, s.cod), coalesce(bc.amc, 0) + coalesce(s.amc, 0), coalesce(bc.aml, 0) + coalesce(s.aml, 0),
         coalesce(s.ami, 0)
  FROM bc FULL JOIN s ON s.cod = bc.cod;
END $$;

-- The assets that left the records: an exit (Tip 0 of mf_tranzactii) that brings the value (VI and the changes
-- so far, in date order) to 0 or below, with no later change that gives it a value again. One row per such
-- asset: the day of that exit and the value the asset had just before it.
CREATE OR REPLACE FUNCTION MFIesite()
RETURNS TABLE (cod text, data timestamp, valoare numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
WITH t AS (
  SELECT c.cod::text AS cod, t.data::timestamp AS data, t.id, t.tip,
         CASE t.tip WHEN 1 THEN t.valoare ELSE -t.valoare END::numeric AS schimbare,
         (c.vi + sum(CASE t.tip WHEN 1 THEN t.valoare ELSE -t.valoare END)
                   OVER (PARTITION BY c.cod ORDER BY t.data, t.id))::numeric AS dupa
  FROM mf_coduri c JOIN mf_tranzactii t ON t.cod = c.cod AND t.tip IN (0, 1)
)
SELECT DISTINCT ON (t.cod) t.cod, t.data, t.dupa - t.schimbare
FROM t
WHERE t.tip = 0 AND t.dupa <= 0
  AND NOT EXISTS (SELECT 1 FROM t u WHERE u.cod = t.cod AND u.dupa > 0 AND (u.data, u.id) > (t.data, t.id))
ORDER BY t.cod, t.data, t.id
$$;

-- An asset saved as scrapped ("Casat") leaves the records by its exit: without one it would go on being
-- depreciated. Checked when the transaction that saved it commits, so that the asset and its exit may be saved
-- together in either order; and at every save of the asset's transactions too, so that deleting or lowering the
-- exit of a scrapped asset is refused as well. The asset's row is locked first: a save of the state and a save of
-- its transactions made at once by two connections are checked one after the other, the second seeing the first.
CREATE OR REPLACE FUNCTION VerificaCasare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_cod text;
BEGIN
  FOR v_cod IN
    SELECT DISTINCT x FROM unnest(CASE TG_OP WHEN 'DELETE' THEN ARRAY[OLD.cod::text]
                                             WHEN 'INSERT' THEN ARRAY[NEW.cod::text]
                                             ELSE ARRAY[OLD.cod::text, NEW.cod::text] END) x
    WHERE x IS NOT NULL
  LOOP
    PERFORM 1 FROM mf_coduri c WHERE c.cod = v_cod FOR UPDATE;
    IF EXISTS (SELECT 1 FROM mf_coduri c WHERE c.cod = v_cod AND c.stare = 'Casat')
       AND NOT EXISTS (SELECT 1 FROM MFIesite() i WHERE i.cod = v_cod) THEN
      RAISE EXCEPTION 'Mijlocul fix % are starea Casat, dar iesirea lui din evidenta nu este inregistrata!', v_cod
        USING ERRCODE = 'check_violation',
              HINT = 'Inregistrati iesirea (casarea) intregii valori in tranzactiile mijlocului fix, in aceeasi salvare.';
    END IF;
  END LOOP;
  RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS casare_inregistrata ON mf_coduri;
-- Any change of a scrapped asset's row (its state, its value, its code) is checked: a value raised above its exit
-- would give it back a value the exit no longer takes out.
CREATE CONSTRAINT TRIGGER casare_inregistrata
  AFTER INSERT OR UPDATE ON mf_coduri
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.stare = 'Casat') EXECUTE FUNCTION VerificaCasare();
DROP TRIGGER IF EXISTS casare_iesire ON mf_tranzactii;
CREATE CONSTRAINT TRIGGER casare_iesire
  AFTER INSERT OR UPDATE OR DELETE ON mf_tranzactii
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION VerificaCasare();

-- An asset's value changes and exits are documents of the year's books: the server refuses a day of another year to
-- every writer of the program's role (GardaAnDocument, entries.sql). The trigger that held it here before:
DROP TRIGGER IF EXISTS an_iesire ON mf_tranzactii;
DROP FUNCTION IF EXISTS VerificaAnIesire();
