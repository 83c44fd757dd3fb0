-- The closing dates of the validated periods: the company's in Societati (Curs ... Sal), the depots' in each
-- company schema's Depozite (Furnizori, Clienti, Altele). A validation moves them forward; they move back only
-- through RedeschidePerioada (company/objects/periods.sql), which records who, when and why in Redeschideri.

-- True inside RedeschidePerioada: it runs as the owner of the tables (SECURITY DEFINER) and marks its
-- transaction; the application's role can set the mark but never be the owner.
CREATE OR REPLACE FUNCTION RedeschidereInCurs(p_tabel oid) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT current_setting('catastif.redeschidere', true) = 'da'
     AND current_user = (SELECT r.rolname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_roles r ON r.oid = c.relowner
                         WHERE c.oid = p_tabel)
$$;

-- The guard of the closing dates (TG_ARGV: the date columns of the table), before each row written or removed
-- and before the table is emptied. A date moved back (to an earlier day, or to none) is refused, and so is the
-- removal of a row that carries one (a depot: one that a stock document names), unless RedeschidePerioada does it. A company that has closed a period, by
-- a date of its own or of a depot in one of its databases, keeps its name; a company or a depot that carries a
-- closing date keeps its Id or number.
CREATE OR REPLACE FUNCTION GardaDateValidare() RETURNS trigger
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
  c text;
  vechi timestamp;
  nou timestamp;
  cine text;
  sters text := CASE TG_TABLE_NAME WHEN 'depozite' THEN 'sters' ELSE 'stearsa' END;
  purtat boolean;
  purtat_text text;
  baza text;
  cheie text := CASE TG_TABLE_NAME WHEN 'depozite' THEN 'depozit' ELSE 'id' END;
BEGIN
  cine := CASE TG_TABLE_NAME WHEN 'depozite' THEN 'Depozitul ' ELSE 'Societatea ' END;
  IF TG_OP = 'TRUNCATE' THEN
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.%I WHERE coalesce(%s) IS NOT NULL)', TG_TABLE_SCHEMA, TG_TABLE_NAME,
                   (SELECT string_agg(quote_ident(a), ', ') FROM unnest(TG_ARGV) AS a))
      INTO purtat;
    IF purtat THEN
      RAISE EXCEPTION 'Tabela % tine date de validare: nu poate fi golita.', TG_TABLE_NAME
        USING ERRCODE = 'check_violation';
    END IF;
    RETURN NULL;
  END IF;
  IF RedeschidereInCurs(TG_RELID) THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  cine := cine || coalesce(to_jsonb(OLD) ->> CASE TG_TABLE_NAME WHEN 'depozite' THEN 'depozit' ELSE 'societate' END, '');
  -- A company's databases are named after it: renamed, it would lose them, and with them what they closed.
  IF TG_TABLE_NAME = 'societati' AND TG_OP = 'UPDATE'
     AND lower(to_jsonb(NEW) ->> 'societate') IS DISTINCT FROM lower(to_jsonb(OLD) ->> 'societate') THEN
    SELECT format('%s pana la %s', initcap(a), to_char((to_jsonb(OLD) ->> a)::timestamp, 'DD/MM/YYYY')) INTO purtat_text
    FROM unnest(TG_ARGV) WITH ORDINALITY AS u (a, k) WHERE to_jsonb(OLD) ->> a IS NOT NULL ORDER BY k LIMIT 1;
    FOR baza IN SELECT n.nspname::text FROM pg_catalog.pg_namespace n
                JOIN pg_catalog.pg_class t ON t.relnamespace = n.oid AND t.relname = 'depozite'
                WHERE n.nspname ~ '_[0-9]{4}$' AND left(n.nspname, -5) = lower(to_jsonb(OLD) ->> 'societate') ORDER BY 1 LOOP
      EXIT WHEN purtat_text IS NOT NULL;
      EXECUTE format('SELECT format(''depozitul %%s in %%s'', z.depozit, %L) FROM %I.depozite z '
                     'WHERE coalesce(z.furnizori, z.clienti, z.altele) IS NOT NULL ORDER BY z.depozit LIMIT 1', baza, baza)
        INTO purtat_text;
    END LOOP;
    IF purtat_text IS NOT NULL THEN
      RAISE EXCEPTION '% are perioade validate (%) si nu poate fi redenumita.', cine, purtat_text
        USING ERRCODE = 'check_violation';
    END IF;
  END IF;
  -- The guard finds the dates by the company's Id and the depot's number: a row that carries one keeps its key.
  IF TG_OP = 'UPDATE' AND to_jsonb(NEW) -> cheie IS DISTINCT FROM to_jsonb(OLD) -> cheie THEN
    SELECT format('%s pana la %s', initcap(a), to_char((to_jsonb(OLD) ->> a)::timestamp, 'DD/MM/YYYY')) INTO purtat_text
    FROM unnest(TG_ARGV) WITH ORDINALITY AS u (a, k) WHERE to_jsonb(OLD) ->> a IS NOT NULL ORDER BY k LIMIT 1;
    IF purtat_text IS NOT NULL THEN
      RAISE EXCEPTION '% are perioade validate (%) si nu isi poate schimba %.', cine, purtat_text,
        CASE TG_TABLE_NAME WHEN 'depozite' THEN 'numarul' ELSE 'Id-ul' END USING ERRCODE = 'check_violation';
    END IF;
  END IF;
  -- A depot that no stock document names closes nothing by its dates (a depot added takes the company's): it goes.
  IF TG_TABLE_NAME = 'depozite' AND TG_OP = 'DELETE' THEN
    EXECUTE format('SELECT %I.DepozitFolosit($1)', TG_TABLE_SCHEMA) INTO purtat USING (to_jsonb(OLD) ->> 'depozit')::int;
    IF NOT purtat THEN
      RETURN OLD;
    END IF;
  END IF;
  FOREACH c IN ARRAY TG_ARGV LOOP
    vechi := (to_jsonb(OLD) ->> c)::timestamp;
    nou := CASE WHEN TG_OP = 'UPDATE' THEN (to_jsonb(NEW) ->> c)::timestamp END;
    IF vechi IS NOT NULL AND TG_OP = 'DELETE' THEN
      RAISE EXCEPTION '% are perioade validate (% pana la %) si nu poate fi %.', cine, initcap(c),
        to_char(vechi, 'DD/MM/YYYY'), sters USING ERRCODE = 'check_violation';
    END IF;
    IF vechi IS NOT NULL AND (nou IS NULL OR nou::date < vechi::date) THEN
      RAISE EXCEPTION '%: data de validare % nu poate fi mutata inapoi (de la % la %). O perioada validata se '
                      'redeschide numai prin RedeschidePerioada, care retine cine, cand si de ce.',
        cine, initcap(c), to_char(vechi, 'DD/MM/YYYY'), coalesce(to_char(nou, 'DD/MM/YYYY'), '-')
        USING ERRCODE = 'check_violation';
    END IF;
  END LOOP;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END $$;

-- The guard on the company's dates (the depots' are put on by each company schema).
CREATE OR REPLACE FUNCTION PuneGardaDateValidare(p_tabel regclass, p_coloane text[]) RETURNS void
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
  argumente text := (SELECT string_agg(quote_literal(c), ', ') FROM unnest(p_coloane) AS c);
BEGIN
  EXECUTE format('DROP TRIGGER IF EXISTS date_validare ON %s', p_tabel);
  EXECUTE format('DROP TRIGGER IF EXISTS date_validare_trunc ON %s', p_tabel);
  EXECUTE format('CREATE TRIGGER date_validare BEFORE UPDATE OR DELETE ON %s FOR EACH ROW '
                 'EXECUTE FUNCTION admvarnel.GardaDateValidare(%s)', p_tabel, argumente);
  EXECUTE format('CREATE TRIGGER date_validare_trunc BEFORE TRUNCATE ON %s FOR EACH STATEMENT '
                 'EXECUTE FUNCTION admvarnel.GardaDateValidare(%s)', p_tabel, argumente);
END $$;

SELECT PuneGardaDateValidare('societati', ARRAY['curs', 'incasari', 'plati', 'corectii', 'jv', 'jc', 'ai', 'ap', 'od', 'sal']);

-- The company's pricing: the method its stock is valued by (ModalitateCalcul: CUMP, also when empty, FIFO or LIFO)
-- and the last month whose prices are calculated (CalculPump), which every month's stock reports, prices and
-- discharge read, and which have no year of their own. A month of the company's year (Exercitiu) whose last day the
-- date of its notes (OD) closes keeps its prices and lots (PreturiStoc, LoturiStoc) and its reports: once there is
-- one, the method is not changed, and CalculPump is not moved back before such a month (its prices would no longer
-- be read), whoever writes (before each row).
CREATE OR REPLACE FUNCTION GardaMetodaCalcul() RETURNS trigger
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
  luni text[] := ARRAY['ianuarie', 'februarie', 'martie', 'aprilie', 'mai', 'iunie', 'iulie', 'august', 'septembrie',
                       'octombrie', 'noiembrie', 'decembrie'];
  od timestamp := greatest(OLD.od, NEW.od);
  an int := coalesce(NEW.exercitiu, OLD.exercitiu, extract(year FROM od)::int);
  sfarsit date := (date_trunc('month', od::date + 1) - interval '1 day')::date;  -- the last day of a month OD closes
  inchisa int;  -- the last month of the year OD closes whole (0: none)
  metoda_veche text := coalesce(nullif(upper(btrim(OLD.modalitatecalcul)), ''), 'CUMP');
  metoda_noua text := coalesce(nullif(upper(btrim(NEW.modalitatecalcul)), ''), 'CUMP');
  veche int := coalesce(array_position(luni, lower(btrim(OLD.calculpump))), 0);
  noua int := coalesce(array_position(luni, lower(btrim(NEW.calculpump))), 0);
BEGIN
  IF od IS NULL OR (metoda_noua = metoda_veche AND noua >= veche) THEN
    RETURN NEW;
  END IF;
  inchisa := CASE WHEN extract(year FROM sfarsit) > an THEN 12 WHEN extract(year FROM sfarsit) < an THEN 0
                  ELSE extract(month FROM sfarsit)::int END;
  IF inchisa > 0 AND metoda_noua <> metoda_veche THEN
    RAISE EXCEPTION 'Metoda de evaluare a stocurilor nu se poate schimba din % in %: luna % % este validata (Operatii Diverse pana la %), iar stocurile ei raman evaluate prin metoda cu care a fost inchisa.',
      metoda_veche, metoda_noua, initcap(luni[inchisa]), an, to_char(od, 'DD/MM/YYYY') USING ERRCODE = 'check_violation';
  END IF;
  IF noua < veche AND noua < inchisa THEN
    RAISE EXCEPTION 'Luna ultimului calcul al preturilor de achizitie nu poate fi mutata inapoi de la % la %: luna % % este validata (Operatii Diverse pana la %), iar preturile ei raman cele calculate.',
      initcap(luni[veche]), coalesce(initcap(luni[noua]), '-'), initcap(luni[noua + 1]), an, to_char(od, 'DD/MM/YYYY')
      USING ERRCODE = 'check_violation';
  END IF;
  RETURN NEW;
END $$;

DROP TRIGGER IF EXISTS metoda_calcul ON societati;
CREATE TRIGGER metoda_calcul BEFORE UPDATE OF modalitatecalcul, calculpump ON societati FOR EACH ROW
  EXECUTE FUNCTION GardaMetodaCalcul();
