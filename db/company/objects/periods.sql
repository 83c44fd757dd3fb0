-- Closed periods: the validation of a period (Validari) and the guard that keeps every writer out of what
-- it closed. What each validation code closes, and by which date, is the table "Validated periods" of
-- docs/rules/guard.md; CoduriValidare below and the guard's list of tables at the end are that table.

-- The company whose schema this is: its Id in AdmVarnel's Societati as catastif-db wrote it into IdSocietate
-- when it made the schema (the program's role may only read it, so neither a name it writes nor a table of its
-- own changes the answer), or null.
CREATE OR REPLACE FUNCTION SocietateCurenta() RETURNS int
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT min(i.idsoc) FROM idsocietate i
$$;

-- The validation codes: what each one closes ('depozit': a column of Depozite, per depot; 'societate': a
-- column of Societati, for the company).
CREATE OR REPLACE FUNCTION CoduriValidare() RETURNS TABLE (cod text, nivel text, coloana text)
LANGUAGE sql IMMUTABLE AS $$
  VALUES ('vac', 'depozit', 'furnizori'), ('vdf', 'depozit', 'furnizori'), ('vdc', 'depozit', 'clienti'),
         ('vos', 'depozit', 'altele'), ('vif', 'societate', 'plati'), ('vic', 'societate', 'incasari'),
         ('vot', 'societate', 'corectii'), ('vcv', 'societate', 'curs'), ('vrc', 'societate', 'ap'),
         ('vjb', 'societate', 'ai'), ('vjv', 'societate', 'jv'), ('vjc', 'societate', 'jc'),
         ('vod', 'societate', 'od'), ('vsa', 'societate', 'sal')
$$;

-- The lock a validation takes alone and every guarded write takes shared: a write either ends before a
-- validation of its company starts or reads the dates that validation left.
CREATE OR REPLACE FUNCTION BlocheazaValidarea(p_idsoc int, p_exclusiv boolean) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  PERFORM admvarnel.GardaIzolare();
  IF p_exclusiv THEN
    PERFORM pg_advisory_xact_lock(4301, coalesce(p_idsoc, 0));
  ELSE
    PERFORM pg_advisory_xact_lock_shared(4301, coalesce(p_idsoc, 0));
  END IF;
END $$;

-- The company's validation dates, as one row (all null when it has none or is not known).
CREATE OR REPLACE FUNCTION DateValidare(p_idsoc int)
RETURNS TABLE (curs timestamp, incasari timestamp, plati timestamp, corectii timestamp, jv timestamp,
               jc timestamp, ai timestamp, ap timestamp, od timestamp, sal timestamp)
LANGUAGE sql STABLE AS $$
  SELECT x.curs, x.incasari, x.plati, x.corectii, x.jv, x.jc, x.ai, x.ap, x.od, x.sal
  FROM (SELECT 1) AS u LEFT JOIN admvarnel.societati x ON x.id = p_idsoc
$$;

-- The message a refused write shows (the dates as dd/mm/yyyy; a row without its date: "-").
CREATE OR REPLACE FUNCTION MesajPerioadaValidata(p_inchis timestamp, p_data timestamp) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT 'Data documentului introdus nu poate fi mai mica decit data ultimei validari ' || chr(10) ||
         'Data ultimei validari : ' || to_char(p_inchis, 'DD/MM/YYYY') || chr(10) ||
         'Data document introdus : ' || coalesce(to_char(p_data, 'DD/MM/YYYY'), '-') || chr(10) || 'Alegeti alta data !'
$$;

-- The guard: after a statement on a closed table, the rows it wrote or removed (x: the old rows, then the
-- new ones) that are dated on or before their closing date, compared as days, refuse the statement. TG_ARGV[0]
-- gives, for the rows in x, their date d and their closing date inchis (s: the company's dates). An update
-- that changes nothing of a row but raises its mark Validat (0 to 1) passes. A row without a date passes.
CREATE OR REPLACE FUNCTION GardaValidare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  soc int := SocietateCurenta();
  d timestamp;
  inchis timestamp;
  sursa text;
  gata int;
  luna int;
  y int;
BEGIN
  PERFORM BlocheazaValidarea(soc, false);
  IF TG_OP = 'TRUNCATE' THEN
    -- Emptying the table removes every row: refused while one of them is of a closed day.
    sursa := format('SELECT * FROM %I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME);
  ELSIF TG_OP = 'UPDATE' THEN
    -- Only the rows the statement changed, on each side; raising the mark alone is no change.
    sursa := 'SELECT n.* FROM nou n WHERE NOT EXISTS (SELECT 1 FROM vechi o WHERE (to_jsonb(o) - ''validat'') = '
             '(to_jsonb(n) - ''validat'') AND coalesce(to_jsonb(o) ->> ''validat'', '''') <= '
             'coalesce(to_jsonb(n) ->> ''validat'', ''''))'
             ' UNION ALL '
             'SELECT o.* FROM vechi o WHERE NOT EXISTS (SELECT 1 FROM nou n WHERE (to_jsonb(o) - ''validat'') = '
             '(to_jsonb(n) - ''validat'') AND coalesce(to_jsonb(o) ->> ''validat'', '''') <= '
             'coalesce(to_jsonb(n) ->> ''validat'', ''''))';
  ELSIF TG_OP = 'INSERT' THEN
    sursa := 'SELECT * FROM nou';
  ELSE
    sursa := 'SELECT * FROM vechi';
  END IF;
  -- Refused when a row is of a closed day (nothing closed anywhere: nothing to look at).
  IF EXISTS (SELECT 1 FROM DateValidare(soc) s
             WHERE coalesce(s.curs, s.incasari, s.plati, s.corectii, s.jv, s.jc, s.ai, s.ap, s.od, s.sal) IS NOT NULL)
     OR EXISTS (SELECT 1 FROM depozite z WHERE coalesce(z.furnizori, z.clienti, z.altele) IS NOT NULL) THEN
    EXECUTE 'WITH x AS (' || sursa || '), s AS (SELECT * FROM DateValidare($1)) '
            'SELECT r.d, r.inchis FROM (' || TG_ARGV[0] || ') AS r (d, inchis) '
            'WHERE r.d::date <= r.inchis::date ORDER BY r.d LIMIT 1'
      INTO d, inchis USING soc;
    IF d IS NOT NULL THEN
      RAISE EXCEPTION '%', MesajPerioadaValidata(inchis, d)
        USING ERRCODE = 'check_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
    END IF;
  END IF;
  -- A stock document saved in a month priced FIFO or LIFO: that month and the ones after it are to be priced again
  -- (after the check above: a closed month keeps its prices).
  IF TG_NARGS > 1 AND TG_OP <> 'TRUNCATE' AND EXISTS (SELECT 1 FROM preturistoc) THEN
    gata := LunaPreturi(soc);
    IF gata > 0 THEN
      EXECUTE 'WITH x AS (' || sursa || '), s AS (SELECT * FROM DateValidare($1)) '
              'SELECT min(r.d) FROM (' || TG_ARGV[0] || ') AS r (d, inchis)'
        INTO d USING soc;
      SELECT a.an INTO y FROM an a LIMIT 1;
      IF d IS NOT NULL AND extract(year FROM d) <= coalesce(y, extract(year FROM d)) THEN
        luna := CASE WHEN extract(year FROM d) < y THEN 1 ELSE extract(month FROM d)::int END;
        IF luna <= gata THEN
          UPDATE admvarnel.societati SET calculpump = CASE WHEN luna > 1 THEN NumeLuna(luna - 1) END WHERE id = soc;
        END IF;
      END IF;
    END IF;
  END IF;
  RETURN NULL;
END $$;

-- The rows each closing date marks Validat (payroll months carry no mark: the date closes them): for the column of
-- Depozite or Societati, the table, its day and which of its rows ($3: the depots).
CREATE OR REPLACE FUNCTION TabeleMarcate() RETURNS TABLE (coloana text, tabel text, zi text, randuri text)
LANGUAGE sql IMMUTABLE AS $$
  VALUES ('furnizori', 'capdocint', '"data documentului"', 'depozit = ANY ($3)'),
         ('furnizori', 'capdocinte', '"data documentului"', 'ec NOT IN (13, 77, 78, 79) AND depozit = ANY ($3)'),
         ('furnizori', 'cap intrari', '"data intrare gestiune"', 'depozit = ANY ($3)'),
         ('clienti', 'cap_iesiri', '"data documentului"', 'depozit = ANY ($3)'),
         ('clienti', 'capdocinte', '"data documentului"', 'ec IN (13, 77, 78, 79) AND depozit = ANY ($3)'),
         ('altele', 'captransf', 'data', '(depozit = ANY ($3) OR catredepozit = ANY ($3))'),
         ('altele', 'capbonconsum', 'data', 'depozit = ANY ($3)'),
         ('altele', 'capinventar', '"data inventar"', 'depozit = ANY ($3)'),
         ('plati', 'capplati', 'datadoc', 'true'),
         ('incasari', 'capincasari', 'datadoc', 'true'),
         ('corectii', 'liniicorectii', 'data', 'true'),
         ('curs', 'curs valutar', 'data', 'true'),
         ('ap', 'capapi', 'datadoc', 'NOT EsteAltaIncasare(ec)'),
         ('ai', 'capapi', 'datadoc', 'EsteAltaIncasare(ec)'),
         ('jv', 'zconta_capinregistrari', 'datadocument', 'upper(jurnal) = ''JV'''),
         ('jc', 'zconta_capinregistrari', 'datadocument', 'upper(jurnal) = ''JC'''),
         ('od', 'zconta_capinregistrari', 'datadocument', 'true')
$$;

-- Sets the mark Validat (p_validat 1 or 0) of the rows that closing date p_coloana marks (TabeleMarcate), in the
-- depots p_deps, dated p_dela to p_la (days). A mark is lowered only on a row that no closing date closes any more
-- (the guard's own sources, SurseGardaValidare): what a reopening opened, never what another date keeps closed.
CREATE OR REPLACE FUNCTION MarcheazaPerioada(p_coloana text, p_deps int[], p_dela date, p_la date, p_validat int)
RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  m record;
BEGIN
  FOR m IN SELECT x.tabel, x.zi, x.randuri, g.sursa FROM TabeleMarcate() x JOIN SurseGardaValidare() g ON g.tabel = x.tabel
           WHERE x.coloana = p_coloana LOOP
    EXECUTE format('UPDATE %I t SET validat = $5 WHERE validat <> $5 AND %s AND %s::date BETWEEN $1 AND $2', m.tabel, m.randuri, m.zi)
      || CASE WHEN p_validat = 0
              THEN format(' AND NOT EXISTS (WITH x AS (SELECT t.*), s AS (SELECT * FROM DateValidare($4)) '
                          'SELECT 1 FROM (%s) AS r (d, inchis) WHERE r.d::date <= r.inchis::date)', m.sursa)
              ELSE '' END
      USING p_dela, p_la, p_deps, SocietateCurenta(), p_validat;
  END LOOP;
END $$;

-- The first day a validation from p_dela by code p_tip (and depot p_dep for the stock codes; 'glo': every code and
-- depot) checks, marks and closes: the closing date moves forward to its last day whatever its first says, so the
-- days between the first open day of what the code closes (the day after its closing date, or the year's first) and
-- p_dela are closed with it. The validation window names this day in its question.
CREATE OR REPLACE FUNCTION InceputulValidarii(p_dela timestamp, p_tip text, p_dep int) RETURNS date
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  WITH c AS (SELECT v.nivel, v.coloana FROM CoduriValidare() v
             WHERE lower(btrim(coalesce(p_tip, ''))) IN ('glo', v.cod))
  SELECT CASE WHEN a.an IS NULL THEN p_dela::date
              ELSE least(p_dela::date, min(greatest(make_date(a.an, 1, 1),
                                                    coalesce((o.inchis::timestamp + interval '1 day')::date, make_date(a.an, 1, 1)))))
         END
  FROM (SELECT min(an) AS an FROM an) a
  LEFT JOIN (SELECT to_jsonb(s) ->> c.coloana AS inchis FROM c CROSS JOIN DateValidare(SocietateCurenta()) s
             WHERE c.nivel = 'societate'
             UNION ALL
             SELECT to_jsonb(z) ->> c.coloana FROM c JOIN depozite z
               ON lower(btrim(coalesce(p_tip, ''))) = 'glo' OR z.depozit = p_dep
             WHERE c.nivel = 'depozit') o ON true
  GROUP BY a.an
$$;

-- Validari(Dela, La, dep, tip, IdSoc): validates the period Dela to La (days) for the code tip: marks the
-- period's rows of what the code closes Validat = 1 and moves the closing date forward to La, never back,
-- for the depot dep (the stock codes) or the company (the others); 'glo' does every code and every depot.
-- Refused, naming them, while a document the code closes has no note of its transfer or one older than its last
-- save, and while a month-end run whose notes it closes never ran or ran before a save it depends on.
-- One transaction (the caller's); two validations of one company run one after the other.
CREATE OR REPLACE FUNCTION Validari(dela timestamp, la timestamp, dep int, tip text, idsoc int) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  t text := lower(btrim(coalesce(tip, '')));
  d0 date := dela::date;
  d1 date := la::date;
  c record;
  deps int[];
  necontate text;
  n int;
  rulari text;
  nr int;
  inlocuite boolean;  -- a document named whose note is older than its last save
BEGIN
  IF t <> 'glo' AND NOT EXISTS (SELECT 1 FROM CoduriValidare() v WHERE v.cod = t) THEN
    RAISE EXCEPTION 'Codul de validare "%" nu este cunoscut.', tip USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF d0 IS NULL OR d1 IS NULL OR d0 > d1 THEN
    RAISE EXCEPTION 'Perioada de validat nu este corecta (de la % la %).',
      coalesce(to_char(d0, 'DD/MM/YYYY'), '-'), coalesce(to_char(d1, 'DD/MM/YYYY'), '-')
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF idsoc IS NULL OR idsoc IS DISTINCT FROM SocietateCurenta() THEN
    RAISE EXCEPTION 'Societatea % nu este societatea acestei baze de date.', coalesce(idsoc::text, '-')
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  PERFORM admvarnel.GardaIzolareRulare('validarea perioadei');
  PERFORM BlocheazaValidarea(idsoc, true);
  IF t = 'glo' THEN
    deps := ARRAY(SELECT z.depozit FROM depozite z ORDER BY z.depozit);
  ELSIF (SELECT v.nivel FROM CoduriValidare() v WHERE v.cod = t) = 'depozit' THEN
    IF NOT EXISTS (SELECT 1 FROM depozite z WHERE z.depozit = dep) THEN
      RAISE EXCEPTION 'Depozitul % nu exista.', coalesce(dep::text, '-') USING ERRCODE = 'invalid_parameter_value';
    END IF;
    deps := ARRAY[dep];
  END IF;
  d0 := InceputulValidarii(dela, t, dep);

  -- The documents the period closes must carry their notes, made after their last save: once the period is closed
  -- no note of theirs can be booked or booked again (DocumenteNecontate, transfernotes.sql).
  SELECT ListaPrescurtata(array_agg(format('%s (%s, %s)', x.document, x.procedura, x.motiv)), 400, 'document', 'documente'),
         count(*), coalesce(bool_or(x.motiv = 'nota mai veche decat documentul'), false)
    INTO necontate, n, inlocuite
  FROM DocumenteNecontate(d0, d1, CASE WHEN t IN ('vac', 'vdf', 'vdc') THEN deps END,
                          CASE t WHEN 'vac' THEN '{docint,import}'::text[] WHEN 'vdf' THEN '{docint,import}'
                                 WHEN 'vdc' THEN '{iesiri,export}' WHEN 'vjv' THEN '{iesiri,export}'
                                 WHEN 'vjc' THEN '{docint,import}' WHEN 'vic' THEN '{incasari}' WHEN 'vjb' THEN '{alteincasari}'
                                 WHEN 'vif' THEN '{plati}' WHEN 'vrc' THEN '{alteplati}' WHEN 'vot' THEN '{corectii}'
                                 WHEN 'vod' THEN '{iesiri,export,docint,import,incasari,alteincasari,plati,alteplati,corectii}'
                                 WHEN 'glo' THEN '{iesiri,export,docint,import,incasari,alteincasari,plati,alteplati,corectii}'
                                 ELSE '{}' END) x;
  -- Likewise the month-end runs whose notes the period closes: each must have run, and after every save it reads
  -- (RulariNeactualizate, monthnotes.sql); both named in one refusal.
  SELECT ListaPrescurtata(array_agg(CASE WHEN x.document IS NULL THEN format('%s (%s)', x.motiv, x.procedura)
                                          ELSE format('%s (%s, %s)', x.document, x.procedura, x.motiv) END),
                          400, 'rulare sau document', 'rulari sau documente'),
         count(*)
    INTO rulari, nr
  FROM RulariNeactualizate(d0, d1, t) x;
  IF necontate IS NOT NULL OR rulari IS NOT NULL THEN
    -- a note older than its document is made again only by a run that replaces the notes already booked (a run
    -- that books only what is missing leaves it): the refusal says so where it names one
    RAISE EXCEPTION 'Perioada % - % nu se poate valida: %. Generati intai notele contabile ale perioadei%.',
      to_char(d0, 'DD/MM/YYYY'), to_char(d1, 'DD/MM/YYYY'),
      concat_ws('; ',
        CASE WHEN necontate IS NOT NULL THEN format('%s document(e) nu au nota contabila sau au nota mai veche decat ultima lor salvare: %s',
                                                    n, necontate) END,
        CASE WHEN rulari IS NOT NULL THEN format('notele de sfarsit de luna nu sunt la zi (%s rulare(i) sau document(e) salvat(e) dupa ele): %s',
                                                 nr, rulari) END),
      CASE WHEN inlocuite
           THEN ' (pentru notele mai vechi decat documentul bifati „Inclusiv Cele Transferate”)'
           ELSE '' END
      USING ERRCODE = 'check_violation';
  END IF;

  -- A period that ends the company's VAT period (each month; for PerioadaTva 'T' the quarter's last month) closes with
  -- its VAT settled: 4426 and 4427 nil at its end (Fiscal Code art. 316-323; OMFP 1802/2014, 4423 / 4424), the
  -- settlement «Nota Contabila TVA» (IncTva) of that period named.
  IF t IN ('vod', 'glo') AND d1 = (date_trunc('month', d1) + interval '1 month' - interval '1 day')::date
     AND (coalesce((SELECT s.perioadatva FROM admvarnel.societati s WHERE s.id = idsoc), 'L') <> 'T'
          OR extract(month FROM d1)::int % 3 = 0) THEN
    SELECT string_agg(format('%s (sold %s)', x.cont, SumaRo(x.sold)), ', ' ORDER BY x.cont)
      INTO necontate
    FROM (SELECT left(s.cont, 4) AS cont, sum(s.sold) AS sold FROM SolduriConturi(ARRAY['4426%', '4427%'], NULL, d1) s
          GROUP BY 1) x
    WHERE x.sold <> 0;
    IF necontate IS NOT NULL THEN
      RAISE EXCEPTION 'Perioada % - % nu se poate valida: TVA nu este regularizata la %, conturile raman cu sold: %. Generati «Nota Contabila TVA» pentru % - %.',
        to_char(d0, 'DD/MM/YYYY'), to_char(d1, 'DD/MM/YYYY'), to_char(d1, 'DD/MM/YYYY'), necontate,
        to_char(CASE WHEN coalesce((SELECT s.perioadatva FROM admvarnel.societati s WHERE s.id = idsoc), 'L') = 'T'
                     THEN date_trunc('quarter', d1) ELSE date_trunc('month', d1) END, 'DD/MM/YYYY'),
        to_char(d1, 'DD/MM/YYYY')
        USING ERRCODE = 'check_violation';
    END IF;
  END IF;

  -- The financial year's last day closes with its expenses and revenues in 121 (OMFP 1802/2014, account 121 "Profit
  -- sau pierdere": classes 6 and 7 closed at the end of the financial year): no account of classes 6 and 7 keeps a
  -- balance at 31/12, else the refusal names them and the closing «Nota Contabila Profit-Pierdere» (Inchidere) from
  -- the day after the last closing before it (the year's first day when there is none). Validated without it, the
  -- period would leave the year's result off 121 and refuse the closing's notes of its last day.
  IF t IN ('vod', 'glo') AND extract(month FROM d1) = 12 AND extract(day FROM d1) = 31 THEN
    SELECT string_agg(format('%s (sold %s)', x.cont, SumaRo(x.sold)), ', ' ORDER BY x.cont) FILTER (WHERE x.i <= 5)
           || CASE WHEN count(*) > 5 THEN ' si inca ' || NumarCu(count(*) - 5, 'cont', 'conturi') ELSE '' END
      INTO necontate
    FROM (SELECT s.cont, s.sold, row_number() OVER (ORDER BY s.cont) AS i
          FROM SolduriConturi(ARRAY['6%', '7%'], make_date(extract(year FROM d1)::int, 1, 1), d1) s
          WHERE round(s.sold, 2) <> 0) x;
    IF necontate IS NOT NULL THEN
      RAISE EXCEPTION 'Perioada % - % nu se poate valida: conturile de cheltuieli si venituri nu sunt inchise la %, raman cu sold: %. Generati «%» pentru % - %.',
        to_char(d0, 'DD/MM/YYYY'), to_char(d1, 'DD/MM/YYYY'), to_char(d1, 'DD/MM/YYYY'), necontate, FereastraRulare('Inchidere'),
        to_char(coalesce((SELECT max(h.perioadala)::date + 1 FROM zconta_capinregistrari h
                          WHERE h.procedura = 'Inchidere' AND h.perioadala::date < d1
                            AND h.perioadala::date >= make_date(extract(year FROM d1)::int, 1, 1)),
                         make_date(extract(year FROM d1)::int, 1, 1)), 'DD/MM/YYYY'),
        to_char(d1, 'DD/MM/YYYY')
        USING ERRCODE = 'check_violation';
    END IF;
  END IF;

  -- The compensations the period closes must each have their other side, else 473 keeps a balance the period
  -- would close with it (CompensariFaraPereche, corrections.sql).
  IF t IN ('vot', 'vod', 'glo') THEN
    SELECT ListaPrescurtata(array_agg(format('%s (%s, %s, %s lei)', x.document, to_char(x.data, 'DD/MM/YYYY'), x.tert,
                                             SumaRo(x.valoare))), 400, 'compensare', 'compensari'),
           count(*)
      INTO necontate, n
    FROM CompensariFaraPereche(d0, d1) x;
    IF necontate IS NOT NULL THEN
      RAISE EXCEPTION 'Perioada % - % nu se poate valida: % compensare(i) nu au cealalta parte (o corectie a unui client si una a unui furnizor, de aceeasi valoare, din aceeasi zi), iar contul 473 ramane cu sold: %. Introduceti corectia pereche sau stergeti compensarea.',
        to_char(d0, 'DD/MM/YYYY'), to_char(d1, 'DD/MM/YYYY'), n, necontate
        USING ERRCODE = 'check_violation';
    END IF;
  END IF;

  -- The marks of the period's rows first; the dates after, so that the marks are no change of a closed row. Journal OD
  -- marks every note of the period, so with it the notes of journals JV and JC are not gone over again.
  FOR c IN SELECT DISTINCT v.coloana FROM CoduriValidare() v
           WHERE (t = 'glo' OR v.cod = t) AND NOT (t = 'glo' AND v.coloana IN ('jv', 'jc')) ORDER BY 1 LOOP
    PERFORM MarcheazaPerioada(c.coloana, deps, d0, d1, 1);
  END LOOP;

  FOR c IN SELECT v.cod, v.nivel, v.coloana FROM CoduriValidare() v WHERE t = 'glo' OR v.cod = t LOOP
    IF c.nivel = 'depozit' THEN
      EXECUTE format('UPDATE depozite SET %1$I = greatest(%1$I, $1) WHERE depozit = ANY ($2)', c.coloana)
        USING d1::timestamp, deps;
    ELSE
      EXECUTE format('UPDATE admvarnel.societati SET %1$I = greatest(%1$I, $1) WHERE id = $2', c.coloana)
        USING d1::timestamp, idsoc;
    END IF;
  END LOOP;
END $$;

-- RedeschidePerioada(cod, dep, data, motiv): the one way a closing date moves back. For the validation code
-- `cod` ('glo': every code), and for the depot `dep` of the stock codes (NULL: every depot), the closing dates
-- later than `data` (NULL: none) become `data`; an earlier one stays (this never closes anything). Each date
-- moved is written into AdmVarnel's Redeschideri with the reason `motiv` (required), who (the user signed in on
-- the connection and the server's role, "ana (catastif_app)", or the superuser's role alone), the program's name and
-- address, and the moment. It asks the right "Validare Perioada" of kind M of the user signed in on the
-- connection (AreDreptul): a connection of the program's role where nobody signed in reopens nothing, so every
-- row of the log names a user or the administrator. The rows of the year that the moved dates opened lose their marks
-- Validat (MarcheazaPerioada). Returns the number of dates moved. It runs as the owner of the
-- tables, and only its writes may move a date back (admvarnel.GardaDateValidare); it waits for the guarded
-- writes of the company under way, as a validation does.
CREATE OR REPLACE FUNCTION RedeschidePerioada(p_cod text, p_dep int, p_data timestamp, p_motiv text) RETURNS int
LANGUAGE plpgsql VOLATILE SECURITY DEFINER AS $$
DECLARE
  t text := lower(btrim(coalesce(p_cod, '')));
  motiv text := btrim(coalesce(p_motiv, ''));
  soc int := SocietateCurenta();
  c record;
  r record;
  n int := 0;
  pana date;  -- the latest day a moved date closed
BEGIN
  IF t <> 'glo' AND NOT EXISTS (SELECT 1 FROM CoduriValidare() v WHERE v.cod = t) THEN
    RAISE EXCEPTION 'Codul de validare "%" nu este cunoscut.', p_cod USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF motiv = '' THEN
    RAISE EXCEPTION 'Scrieti motivul redeschiderii perioadei.' USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF length(motiv) > 250 THEN
    RAISE EXCEPTION 'Motivul redeschiderii are % de caractere; cel mult 250.', length(motiv)
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF soc IS NULL THEN
    RAISE EXCEPTION 'Baza de date % nu este a unei societati din AdmVarnel.', current_schema()
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF p_dep IS NOT NULL AND NOT EXISTS (SELECT 1 FROM depozite z WHERE z.depozit = p_dep) THEN
    RAISE EXCEPTION 'Depozitul % nu exista.', p_dep USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF NOT admvarnel.AreDreptul('Validare Perioada', 'M', soc) THEN
    RAISE EXCEPTION 'Redeschiderea unei perioade validate cere un utilizator conectat cu dreptul "Validare Perioada" (M) in aceasta societate.'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  PERFORM admvarnel.GardaIzolareRulare('redeschiderea perioadei');
  PERFORM BlocheazaValidarea(soc, true);
  PERFORM set_config('catastif.redeschidere', 'da', true);
  FOR c IN SELECT DISTINCT v.nivel, v.coloana FROM CoduriValidare() v WHERE t = 'glo' OR v.cod = t ORDER BY 1, 2 LOOP
    FOR r IN EXECUTE format(CASE c.nivel
                              WHEN 'depozit' THEN 'SELECT z.depozit AS dep, z.%1$I AS vechi FROM depozite z '
                                                  'WHERE ($2 IS NULL OR z.depozit = $2) '
                              ELSE 'SELECT NULL::int AS dep, z.%1$I AS vechi FROM admvarnel.societati z WHERE z.id = $3 ' END ||
                            'AND z.%1$I IS NOT NULL AND ($1 IS NULL OR z.%1$I::date > $1::date) ORDER BY 1 FOR UPDATE',
                            c.coloana)
             USING p_data, p_dep, soc LOOP
      IF r.dep IS NULL THEN
        EXECUTE format('UPDATE admvarnel.societati SET %I = $1 WHERE id = $2', c.coloana) USING p_data, soc;
      ELSE
        EXECUTE format('UPDATE depozite SET %I = $1 WHERE depozit = $2', c.coloana) USING p_data, r.dep;
      END IF;
      INSERT INTO admvarnel.redeschideri (idsoc, baza, depozit, coloana, dataveche, datanoua, motiv, utilizator, aplicatie,
                                          adresa, moment)
      VALUES (soc, current_schema(), r.dep, c.coloana, r.vechi, p_data, motiv,
              coalesce((SELECT u.nume || ' (' || session_user || ')' FROM admvarnel.utilizatori u
                        WHERE u.id = admvarnel.UtilizatorConectat()), session_user),
              nullif(current_setting('application_name'), ''), host(inet_client_addr()), clock_timestamp());
      n := n + 1;
      pana := greatest(pana, r.vechi::date);
    END LOOP;
  END LOOP;
  -- What the moved dates opened is no longer validated: its rows of the year lose their marks, so that the month-end
  -- runs book it again and a validation closes it again. A row another date still closes keeps its mark (a sale while
  -- journal OD closes it, a transfer while either depot closes it), and so does a document of the year before that the
  -- year carries (its year's books closed it).
  IF pana IS NOT NULL THEN
    FOR c IN SELECT DISTINCT x.coloana FROM TabeleMarcate() x ORDER BY 1 LOOP
      PERFORM MarcheazaPerioada(c.coloana, ARRAY(SELECT z.depozit FROM depozite z),
                                greatest(coalesce(p_data::date + 1, '-infinity'::date), (SELECT make_date(min(a.an), 1, 1) FROM an a)),
                                pana, 0);
    END LOOP;
  END IF;
  PERFORM set_config('catastif.redeschidere', '', true);
  RETURN n;
END $$;

-- It runs as the owner: its names are the company's, whatever the caller's search path (temporary tables last).
DO $$
BEGIN
  EXECUTE format('ALTER FUNCTION RedeschidePerioada(text, int, timestamp, text) SET search_path = %I, compat, public, pg_temp',
                 current_schema());
END $$;

-- The depots' closing dates: moved back only by RedeschidePerioada; a depot that carries one and that a stock
-- document names is not deleted.
SELECT admvarnel.PuneGardaDateValidare('depozite', ARRAY['furnizori', 'clienti', 'altele']);

-- Whether a stock document names the depot (the guard of the dates lets a depot that no document names go).
CREATE OR REPLACE FUNCTION DepozitFolosit(p_dep int) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT EXISTS (SELECT 1 FROM cap_iesiri WHERE depozit = p_dep) OR EXISTS (SELECT 1 FROM capdocint WHERE depozit = p_dep)
      OR EXISTS (SELECT 1 FROM capdocinte WHERE depozit = p_dep) OR EXISTS (SELECT 1 FROM "cap intrari" WHERE depozit = p_dep)
      OR EXISTS (SELECT 1 FROM captransf WHERE depozit = p_dep OR catredepozit = p_dep)
      OR EXISTS (SELECT 1 FROM capbonconsum WHERE depozit = p_dep) OR EXISTS (SELECT 1 FROM capinventar WHERE depozit = p_dep)
      OR EXISTS (SELECT 1 FROM pnp WHERE dep = p_dep)
$$;

-- A depot added starts closed where the company is: each of its dates left empty takes the latest of that date
-- of the company's other depots and the company's date of those documents' notes (OD and JC for the purchases,
-- OD and JV for the sales, OD for the other stock documents), so a new depot opens no closed month; added while
-- a validation runs, it waits for it.
CREATE OR REPLACE FUNCTION DateDepozitNou() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  s record;
BEGIN
  -- after a validation under way: the dates it leaves
  PERFORM BlocheazaValidarea(SocietateCurenta(), false);
  SELECT * INTO s FROM DateValidare(SocietateCurenta());
  NEW.furnizori := coalesce(NEW.furnizori, greatest((SELECT max(z.furnizori) FROM depozite z), s.od, s.jc));
  NEW.clienti := coalesce(NEW.clienti, greatest((SELECT max(z.clienti) FROM depozite z), s.od, s.jv));
  NEW.altele := coalesce(NEW.altele, greatest((SELECT max(z.altele) FROM depozite z), s.od));
  RETURN NEW;
END $$;

DROP TRIGGER IF EXISTS date_depozit_nou ON depozite;
CREATE TRIGGER date_depozit_nou BEFORE INSERT ON depozite FOR EACH ROW EXECUTE FUNCTION DateDepozitNou();

-- A stock document names a depot of Depozite, or none (a document of services; the company's dates close it): its
-- depot's closing dates are among what closes it. A number of no depot is refused when a document is added or its
-- depot changed (a document saved before in a depot removed since keeps it). TG_ARGV: the document's key column,
-- then its depot columns.
CREATE OR REPLACE FUNCTION GardaDepozitDocument() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  doc text;
  dep int;
BEGIN
  FOR i IN 1 .. TG_NARGS - 1 LOOP
    EXECUTE format('SELECT n.%1$I::text, n.%2$I FROM nou n WHERE n.%2$I IS NOT NULL '
                   'AND NOT EXISTS (SELECT 1 FROM depozite z WHERE z.depozit = n.%2$I) %3$s ORDER BY 1 LIMIT 1',
                   TG_ARGV[0], TG_ARGV[i],
                   CASE WHEN TG_OP = 'UPDATE' THEN format('AND NOT EXISTS (SELECT 1 FROM vechi o WHERE o.%1$I = n.%1$I '
                                                          'AND o.%2$I IS NOT DISTINCT FROM n.%2$I)', TG_ARGV[0], TG_ARGV[i])
                        ELSE '' END)
      INTO doc, dep;
    IF doc IS NOT NULL THEN
      RAISE EXCEPTION 'Depozitul % al documentului % nu exista: alegeti un depozit din lista Depozite.', dep, doc
        USING ERRCODE = 'check_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
    END IF;
  END LOOP;
  RETURN NULL;
END $$;

DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('cap_iesiri', 'document', 'depozit', NULL), ('capdocint', 'document', 'depozit', NULL),
                                 ('capdocinte', 'document', 'depozit', NULL), ('cap intrari', 'iddocument', 'depozit', NULL),
                                 ('captransf', 'idtransfer', 'depozit', 'catredepozit'),
                                 ('capbonconsum', 'idbonconsum', 'depozit', NULL), ('capinventar', 'idinventar', 'depozit', NULL),
                                 ('pnp', 'id', 'dep', NULL)) AS v (tabel, cheie, dep1, dep2) LOOP
    PERFORM TriggereLaSalvare('depozit', t.tabel,
                              format('GardaDepozitDocument(%L, %L%s)', t.cheie, t.dep1,
                                     CASE WHEN t.dep2 IS NOT NULL THEN format(', %L', t.dep2) ELSE '' END),
                              false);
  END LOOP;
END $$;

-- The kind of an other receipt or payment (CapApi: 101 to 105 the payments, 111 to 115 the receipts, by their
-- instrument); a split over centres of such a kind belongs to that document even while the document itself is
-- being written again.
CREATE OR REPLACE FUNCTION EsteAltaIncasareSauPlata(p_ec int) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT coalesce(p_ec BETWEEN 101 AND 120, false)
$$;

-- An other receipt (its kind among the receipts' codes, 111 and up) rather than an other payment.
CREATE OR REPLACE FUNCTION EsteAltaIncasare(p_ec int) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT p_ec >= 110
$$;

-- The guard on every table a validation closes: the date of each row and the closing date that applies
-- to it (a stock document the later of its depot's date and the company's date of its notes, OD and the journal
-- of its sales (JV) or purchases (JC), whatever its depot says; a line takes its header's; a transfer the later of
-- its two depots' and OD; a note the later of OD and its journal's; a link of RelatedF its naming document's; a payroll month, and a certificate or piecework of that month, the month's last day; a split
-- over centres its header's day, closed by AI or AP when it splits an other receipt or payment and by OD
-- otherwise; depreciation and asset value changes by OD, and so a month's stock prices and lots). Emptying a table (TRUNCATE) is refused while it
-- holds a row of a closed day. Each source reads the rows x and the company's dates s, and gives each row's day and
-- its closing date, as (d, inchis).
CREATE OR REPLACE FUNCTION SurseGardaValidare() RETURNS TABLE (tabel text, sursa text)
LANGUAGE sql IMMUTABLE AS $$
  VALUES
      ('capdocint', 'SELECT x."data documentului", greatest(z.furnizori, s.od, s.jc) FROM x LEFT JOIN depozite z ON z.depozit = x.depozit, s'),
      ('linii docint', 'SELECT h."data documentului", greatest(z.furnizori, s.od, s.jc) FROM x JOIN capdocint h ON h.document = x.document '
                       'LEFT JOIN depozite z ON z.depozit = h.depozit, s'),
      ('capdocinte', 'SELECT x."data documentului", CASE WHEN x.ec IN (13, 77, 78, 79) THEN greatest(z.clienti, s.od, s.jv) '
                     'ELSE greatest(z.furnizori, s.od, s.jc) END FROM x LEFT JOIN depozite z ON z.depozit = x.depozit, s'),
      ('linii docinte', 'SELECT h."data documentului", CASE WHEN h.ec IN (13, 77, 78, 79) THEN greatest(z.clienti, s.od, s.jv) '
                        'ELSE greatest(z.furnizori, s.od, s.jc) END '
                        'FROM x JOIN capdocinte h ON h.document = x.document LEFT JOIN depozite z ON z.depozit = h.depozit, s'),
      ('cap intrari', 'SELECT x."data intrare gestiune", greatest(z.furnizori, s.od, s.jc) FROM x LEFT JOIN depozite z ON z.depozit = x.depozit, s'),
      ('linii intrari', 'SELECT h."data intrare gestiune", greatest(z.furnizori, s.od, s.jc) FROM x JOIN "cap intrari" h '
                        'ON h.iddocument = x.iddocument LEFT JOIN depozite z ON z.depozit = h.depozit, s'),
      ('cap_iesiri', 'SELECT x."data documentului", greatest(z.clienti, s.od, s.jv) FROM x LEFT JOIN depozite z ON z.depozit = x.depozit, s'),
      ('linii_iesiri', 'SELECT h."data documentului", greatest(z.clienti, s.od, s.jv) FROM x JOIN cap_iesiri h ON h.document = x.document '
                       'LEFT JOIN depozite z ON z.depozit = h.depozit, s'),
      ('captransf', 'SELECT x.data, greatest(z1.altele, z2.altele, s.od) FROM x LEFT JOIN depozite z1 ON z1.depozit = x.depozit '
                    'LEFT JOIN depozite z2 ON z2.depozit = x.catredepozit, s'),
      ('liniitransfer', 'SELECT h.data, greatest(z1.altele, z2.altele, s.od) FROM x JOIN captransf h ON h.idtransfer = x.document '
                        'LEFT JOIN depozite z1 ON z1.depozit = h.depozit LEFT JOIN depozite z2 ON z2.depozit = h.catredepozit, s'),
      ('capbonconsum', 'SELECT x.data, greatest(z.altele, s.od) FROM x LEFT JOIN depozite z ON z.depozit = x.depozit, s'),
      ('liniibonc', 'SELECT h.data, greatest(z.altele, s.od) FROM x JOIN capbonconsum h ON h.idbonconsum = x.document '
                    'LEFT JOIN depozite z ON z.depozit = h.depozit, s'),
      ('capinventar', 'SELECT x."data inventar", greatest(z.altele, s.od) FROM x LEFT JOIN depozite z ON z.depozit = x.depozit, s'),
      ('liniiinv', 'SELECT h."data inventar", greatest(z.altele, s.od) FROM x JOIN capinventar h ON h.idinventar = x.document '
                   'LEFT JOIN depozite z ON z.depozit = h.depozit, s'),
      ('pnp', 'SELECT x.data, greatest(z.altele, s.od) FROM x LEFT JOIN depozite z ON z.depozit = x.dep, s'),
      ('pnpl', 'SELECT h.data, greatest(z.altele, s.od) FROM x JOIN pnp h ON h.id = x.id LEFT JOIN depozite z ON z.depozit = h.dep, s'),
      -- A link between two documents (an invoice and the delivery notes it names, a return and its invoice, a
      -- correction and the receipt it books the difference of) belongs to the document that names, DocT: what its
      -- month prints is read through it. A number of two tables: closed when either of them is.
      ('relatedf', 'SELECT d.zi, d.inchis FROM x CROSS JOIN s CROSS JOIN LATERAL ('
                   'SELECT h."data documentului", greatest(z.clienti, s.od, s.jv) FROM cap_iesiri h '
                   'LEFT JOIN depozite z ON z.depozit = h.depozit WHERE h.document = x.doct '
                   'UNION ALL SELECT h."data documentului", greatest(z.furnizori, s.od, s.jc) FROM capdocint h '
                   'LEFT JOIN depozite z ON z.depozit = h.depozit WHERE h.document = x.doct '
                   'UNION ALL SELECT h."data documentului", CASE WHEN h.ec IN (13, 77, 78, 79) THEN greatest(z.clienti, s.od, s.jv) '
                   'ELSE greatest(z.furnizori, s.od, s.jc) END FROM capdocinte h LEFT JOIN depozite z ON z.depozit = h.depozit '
                   'WHERE h.document = x.doct '
                   'UNION ALL SELECT h.data, s.corectii FROM liniicorectii h WHERE h.document = x.doct) AS d (zi, inchis)'),
      ('capplati', 'SELECT x.datadoc, s.plati FROM x, s'),
      -- An allocation row belongs to its settling document, whose day its settlement (on the later of the two
      -- documents' days) never precedes: a receipt or payment, a return, a credit correction.
      ('platidefalcate', 'SELECT d.zi, d.inchis FROM x CROSS JOIN s CROSS JOIN LATERAL ('
                         'SELECT h.datadoc, s.plati FROM capplati h WHERE h.document = x.nrdocumentplata '
                         'UNION ALL SELECT h."data documentului", greatest(z.furnizori, s.od, s.jc) FROM capdocinte h '
                         'LEFT JOIN depozite z ON z.depozit = h.depozit WHERE h.document = x.nrdocumentplata AND h.ec = 88 '
                         'UNION ALL SELECT h."data documentului", greatest(z.furnizori, s.od, s.jc) FROM capdocint h '
                         'LEFT JOIN depozite z ON z.depozit = h.depozit WHERE h.document = x.nrdocumentplata AND h.ec IN (60, 62, 83, 86) '
                         'UNION ALL SELECT h.data, s.corectii FROM liniicorectii h WHERE h.document = x.nrdocumentplata AND h.ec = 202'
                         ') AS d (zi, inchis)'),
      ('capincasari', 'SELECT x.datadoc, s.incasari FROM x, s'),
      ('incasaridefalcate', 'SELECT d.zi, d.inchis FROM x CROSS JOIN s CROSS JOIN LATERAL ('
                            'SELECT h.datadoc, s.incasari FROM capincasari h WHERE h.document = x.nrdocumentincasare '
                            'UNION ALL SELECT h."data documentului", greatest(z.clienti, s.od, s.jv) FROM capdocinte h '
                            'LEFT JOIN depozite z ON z.depozit = h.depozit WHERE h.document = x.nrdocumentincasare AND h.ec = 78 '
                            'UNION ALL SELECT h."data documentului", greatest(z.clienti, s.od, s.jv) FROM cap_iesiri h '
                            'LEFT JOIN depozite z ON z.depozit = h.depozit WHERE h.document = x.nrdocumentincasare '
                            'AND h.ec IN (10, 12, 73, 76) '
                            'UNION ALL SELECT h.data, s.corectii FROM liniicorectii h WHERE h.document = x.nrdocumentincasare AND h.ec = 201'
                            ') AS d (zi, inchis)'),
      ('liniicorectii', 'SELECT x.data, s.corectii FROM x, s'),
      ('curs valutar', 'SELECT x.data, s.curs FROM x, s'),
      ('capapi', 'SELECT x.datadoc, CASE WHEN EsteAltaIncasare(x.ec) THEN s.ai ELSE s.ap END FROM x, s'),
      ('yc3', 'SELECT coalesce(x.data, h.datadoc), CASE WHEN h.document IS NULL AND NOT EsteAltaIncasareSauPlata(x.ec) THEN s.od '
              'WHEN EsteAltaIncasare(coalesce(h.ec, x.ec)) THEN s.ai ELSE s.ap END '
              'FROM x LEFT JOIN capapi h ON h.document = x.document, s'),
      ('ycr', 'SELECT coalesce(g.data, h.datadoc), CASE WHEN h.document IS NULL AND NOT EsteAltaIncasareSauPlata(g.ec) THEN s.od '
              'WHEN EsteAltaIncasare(coalesce(h.ec, g.ec)) THEN s.ai ELSE s.ap END FROM x LEFT JOIN yc3 g ON g.document = x.document '
              'LEFT JOIN capapi h ON h.document = x.document, s'),
      ('zconta_capinregistrari', 'SELECT x.datadocument, greatest(s.od, CASE upper(x.jurnal) WHEN ''JV'' THEN s.jv '
                                 'WHEN ''JC'' THEN s.jc END) FROM x, s'),
      ('zcontalinii_i', 'SELECT h.datadocument, greatest(s.od, CASE upper(h.jurnal) WHEN ''JV'' THEN s.jv '
                        'WHEN ''JC'' THEN s.jc END) FROM x JOIN zconta_capinregistrari h ON h.iddocument = x.document, s'),
      ('sal_sal', 'SELECT (make_date(a.an, x.t, 1) + interval ''1 month'' - interval ''1 day'')::timestamp, s.sal '
                  'FROM x, s, (SELECT an FROM an LIMIT 1) AS a WHERE x.t BETWEEN 1 AND 12'),
      ('sal_cmsal', 'SELECT (date_trunc(''month'', x.data) + interval ''1 month'' - interval ''1 day'')::timestamp, s.sal FROM x, s'),
      ('sal_acord', 'SELECT (date_trunc(''month'', x.data) + interval ''1 month'' - interval ''1 day'')::timestamp, s.sal FROM x, s'),
      ('mf_amortizari', 'SELECT x.data, s.od FROM x, s'),
      ('mf_tranzactii', 'SELECT x.data, s.od FROM x, s')
  UNION ALL
  -- A month's FIFO or LIFO prices (PFL), which its stock reports and its discharge read, and the lots left at its end,
  -- which the later months are priced from: they close with the month's notes (OD), by the month's last day.
  SELECT t, 'SELECT (make_date(a.an, x.luna, 1) + interval ''1 month'' - interval ''1 day'')::timestamp, s.od '
            'FROM x, s, (SELECT an FROM an LIMIT 1) AS a WHERE x.luna BETWEEN 1 AND 12'
  FROM unnest(ARRAY['preturistoc', 'loturistoc']) AS t
$$;

DO $$
DECLARE
  t record;
  argumente text;
BEGIN
  FOR t IN SELECT * FROM SurseGardaValidare()
  LOOP
    -- The stock tables also tell the stock prices (second argument) of a save in a priced month.
    argumente := format('%L', t.sursa) || CASE WHEN t.tabel IN ('capdocint', 'linii docint', 'capdocinte', 'linii docinte',
      'cap intrari', 'linii intrari', 'cap_iesiri', 'linii_iesiri', 'captransf', 'liniitransfer', 'capbonconsum', 'liniibonc',
      'capinventar', 'liniiinv', 'pnp', 'pnpl') THEN ', ''stoc''' ELSE '' END;
    PERFORM TriggereLaSalvare('validare', t.tabel, format('GardaValidare(%s)', argumente));
    EXECUTE format('DROP TRIGGER IF EXISTS validare_trunc ON %I', t.tabel);
    EXECUTE format('CREATE TRIGGER validare_trunc BEFORE TRUNCATE ON %I FOR EACH STATEMENT EXECUTE FUNCTION GardaValidare(%s)',
                   t.tabel, argumente);
  END LOOP;
END $$;

-- The asset register: every month's register and plan read an asset's entry value, its accumulated depreciation at
-- entry, its years, method and dates. An asset that entered (dataint, else dataa) on or before the date that
-- closes the notes (OD) keeps them, and is neither added nor removed there: a change of its value goes through its
-- value changes (mf_tranzactii), dated in an open month. Its name, place, state and accounts stay free. An asset
-- without either date is listed in every month's register: while OD closes a month it is neither added, changed in
-- those figures nor removed, and no asset loses its dates.
CREATE OR REPLACE FUNCTION GardaMijlocFix() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  soc int := SocietateCurenta();
  od timestamp;
  cifre text[] := ARRAY['vi', 'va', 'ani', 'tipamo', 'dataa', 'dataint'];
  schimbat boolean;
  zi timestamp;
BEGIN
  PERFORM BlocheazaValidarea(soc, false);
  SELECT s.od INTO od FROM DateValidare(soc) s;
  IF od IS NULL THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  schimbat := TG_OP <> 'UPDATE' OR EXISTS (SELECT 1 FROM unnest(cifre) AS c
                                            WHERE to_jsonb(OLD) -> c IS DISTINCT FROM to_jsonb(NEW) -> c);
  -- an asset without either date is in the register of every month, the closed ones too
  IF schimbat AND TG_OP <> 'INSERT' THEN
    zi := coalesce(OLD.dataint, OLD.dataa);
    IF zi IS NULL OR zi::date <= od::date THEN
      RAISE EXCEPTION '%', MesajPerioadaValidata(od, zi) USING ERRCODE = 'check_violation', DETAIL = 'Tabela mf_coduri.';
    END IF;
  END IF;
  IF schimbat AND TG_OP <> 'DELETE' THEN
    zi := coalesce(NEW.dataint, NEW.dataa);
    IF zi IS NULL OR zi::date <= od::date THEN
      RAISE EXCEPTION '%', MesajPerioadaValidata(od, zi) USING ERRCODE = 'check_violation', DETAIL = 'Tabela mf_coduri.';
    END IF;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END $$;

DROP TRIGGER IF EXISTS validare_mf ON mf_coduri;
CREATE TRIGGER validare_mf BEFORE INSERT OR UPDATE OR DELETE ON mf_coduri FOR EACH ROW EXECUTE FUNCTION GardaMijlocFix();

-- The first document of a partner dated on or before the date that closes it, closed the way the guard closes the
-- document (a sale, a purchase, an import or export by its depot and its journal, a receipt, a payment, a correction
-- by their own date): of the client (p_client) or supplier p_tert, or of any partner of the category p_categorie.
CREATE OR REPLACE FUNCTION DocumentInchisAlTertului(p_client boolean, p_tert text, p_categorie text)
RETURNS TABLE (document text, zi timestamp, inchis timestamp)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  WITH s AS (SELECT * FROM DateValidare(SocietateCurenta())),
  t AS (SELECT m.magazin AS tert FROM magazine m
        WHERE p_client AND (m.magazin = p_tert OR m."categorie client" = p_categorie)
        UNION SELECT f.furnizor FROM furnizori f
        WHERE NOT p_client AND (f.furnizor = p_tert OR f."categorie furnizor" = p_categorie)),
  d AS (SELECT h.document::text AS document, h."data documentului" AS zi, greatest(z.clienti, s.od, s.jv) AS inchis
        FROM cap_iesiri h JOIN t ON t.tert = h.client LEFT JOIN depozite z ON z.depozit = h.depozit, s WHERE p_client
        UNION ALL
        SELECT h.document::text, h."data documentului", greatest(z.furnizori, s.od, s.jc)
        FROM capdocint h JOIN t ON t.tert = h.furnizor LEFT JOIN depozite z ON z.depozit = h.depozit, s WHERE NOT p_client
        UNION ALL
        SELECT h.document::text, h."data documentului", CASE WHEN h.ec IN (13, 77, 78, 79) THEN greatest(z.clienti, s.od, s.jv)
                                                             ELSE greatest(z.furnizori, s.od, s.jc) END
        FROM capdocinte h JOIN t ON t.tert = h.furnizor LEFT JOIN depozite z ON z.depozit = h.depozit, s
        WHERE (h.ec IN (13, 77, 78, 79)) = p_client
        UNION ALL
        SELECT h.document::text, h.datadoc, s.incasari FROM capincasari h JOIN t ON t.tert = h.tert, s WHERE p_client
        UNION ALL
        SELECT h.document::text, h.datadoc, s.plati FROM capplati h JOIN t ON t.tert = h.tert, s WHERE NOT p_client
        UNION ALL
        SELECT h.document::text, h.data, s.corectii FROM liniicorectii h JOIN t ON t.tert = h."cod tert", s
        WHERE (h.ec IN (200, 201)) = p_client)
  SELECT d.document, d.zi, d.inchis FROM d WHERE d.zi::date <= d.inchis::date ORDER BY d.zi, d.document LIMIT 1
$$;

-- A closed month's journals and notes read a partner's account through its category, and its documents through
-- its code: a category (TG_ARGV[0] 'client' or 'furnizor') keeps its account and its name, and is not removed,
-- while a partner of it has a closed document; such a partner keeps its code and its category and is not removed
-- (TG_ARGV[1] 'tert': the trigger is on the partners). What else they carry stays free.
CREATE OR REPLACE FUNCTION GardaTertInchis() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  client boolean := TG_ARGV[0] = 'client';
  pe_terti boolean := TG_NARGS > 1;
  cheie text := CASE WHEN pe_terti THEN CASE WHEN client THEN 'magazin' ELSE 'furnizor' END
                     ELSE CASE WHEN client THEN 'categorie client' ELSE 'categorie furnizor' END END;
  vechi jsonb := to_jsonb(OLD);
  nou jsonb := CASE WHEN TG_OP = 'UPDATE' THEN to_jsonb(NEW) END;
  fapta text;
  r record;
BEGIN
  IF TG_OP = 'DELETE' THEN
    fapta := CASE WHEN pe_terti THEN 'nu poate fi sters' ELSE 'nu poate fi stearsa' END;
  ELSIF (nou ->> cheie) IS DISTINCT FROM (vechi ->> cheie) THEN
    fapta := CASE WHEN pe_terti THEN 'nu isi poate schimba codul' ELSE 'nu poate fi redenumita' END;
  ELSIF NOT pe_terti AND (nou ->> 'cont') IS DISTINCT FROM (vechi ->> 'cont') THEN
    fapta := 'nu isi poate schimba contul';
  ELSIF pe_terti AND (nou ->> CASE WHEN client THEN 'categorie client' ELSE 'categorie furnizor' END)
                     IS DISTINCT FROM (vechi ->> CASE WHEN client THEN 'categorie client' ELSE 'categorie furnizor' END) THEN
    fapta := 'nu isi poate schimba categoria';
  ELSE
    RETURN NEW;
  END IF;
  PERFORM BlocheazaValidarea(SocietateCurenta(), false);
  SELECT * INTO r FROM DocumentInchisAlTertului(client, CASE WHEN pe_terti THEN vechi ->> cheie END,
                                                CASE WHEN NOT pe_terti THEN vechi ->> cheie END);
  IF r.document IS NOT NULL THEN
    RAISE EXCEPTION '%', format(E'%s %s are documente in perioada validata: %s.\nData ultimei validari : %s\nDocumentul %s din %s',
      CASE WHEN pe_terti THEN CASE WHEN client THEN 'Clientul' ELSE 'Furnizorul' END
           ELSE CASE WHEN client THEN 'Categoria de clienti' ELSE 'Categoria de furnizori' END END,
      vechi ->> cheie, fapta, to_char(r.inchis, 'DD/MM/YYYY'), r.document, to_char(r.zi, 'DD/MM/YYYY'))
      USING ERRCODE = 'check_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END $$;

DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('categorie client', '''client'''), ('categorie furnizor', '''furnizor'''),
                                 ('magazine', '''client'', ''tert'''), ('furnizori', '''furnizor'', ''tert''')) AS v (tabel, argumente) LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS validare_tert ON %I', t.tabel);
    EXECUTE format('CREATE TRIGGER validare_tert BEFORE UPDATE OR DELETE ON %I FOR EACH ROW EXECUTE FUNCTION GardaTertInchis(%s)',
                   t.tabel, t.argumente);
  END LOOP;
END $$;
