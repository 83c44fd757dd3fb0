-- Production reports' server side (docs/rules/production.md, "Production structure and reports"): the exploded
-- structure of the technical sheets kept by the server, the items of the chosen orders with the days
-- they need, the production of a period and the production cost per minute of a pair of centres.

-- The exploded structure of products p_coduri and of every product whose sheet reaches them through
-- its "P" lines, at any depth (NULL: every sheet), rebuilt from pft and pRecipeLines. A sheet holding
-- itself is refused naming the loop; with p_refuza false (the upgrade's refresh of a whole database)
-- such a product is left without structure and named in a warning, the rest is rebuilt.
CREATE OR REPLACE FUNCTION RefaStructuraFiselor(p_coduri text[], p_refuza boolean DEFAULT true) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET client_min_messages = warning AS $$
DECLARE
  v_bucla text[];
  v_zero text;
BEGIN
  -- One save at a time: a sheet saved meanwhile by another user is seen whole by the next one's checks.
  PERFORM admvarnel.GardaIzolare();
  PERFORM pg_advisory_xact_lock(hashtext('pstrfisat:' || current_schema()));
  CREATE TEMP TABLE IF NOT EXISTS structura_atinse (cod text PRIMARY KEY) ON COMMIT DROP;
  TRUNCATE structura_atinse;
  IF p_coduri IS NULL THEN
    INSERT INTO structura_atinse SELECT f.cod FROM pft f UNION SELECT s.codpf FROM pstrfisat s;
  ELSE
    INSERT INTO structura_atinse
    WITH RECURSIVE sus(cod, drum) AS (
      SELECT DISTINCT c COLLATE compat.ro_ci, ARRAY[c COLLATE compat.ro_ci]
      FROM unnest(p_coduri) AS c WHERE c IS NOT NULL
      UNION ALL
      SELECT r.codp::text, sus.drum || r.codp::text
      FROM sus JOIN precipelines r ON r.cod = sus.cod AND r.tip = 'P'
      WHERE NOT r.codp::text = ANY (sus.drum))
    SELECT DISTINCT cod FROM sus;
  END IF;

  -- A sheet of quantity 0 cannot give its lines per unit.
  SELECT f.cod INTO v_zero FROM pft f JOIN structura_atinse a ON a.cod = f.cod WHERE f.cantitate = 0 LIMIT 1;
  IF v_zero IS NOT NULL THEN
    RAISE EXCEPTION 'Fisa tehnologica a produsului % are cantitatea 0.', v_zero USING ERRCODE = 'check_violation';
  END IF;

  -- Loops: a "P" line naming a product already on the way down from the sheet.
  CREATE TEMP TABLE IF NOT EXISTS structura_bucle (cod text, drum text[]) ON COMMIT DROP;
  TRUNCATE structura_bucle;
  INSERT INTO structura_bucle
  WITH RECURSIVE jos(radacina, cod, drum, bucla) AS (
    SELECT f.cod::text, f.cod::text, ARRAY[f.cod::text], false FROM pft f JOIN structura_atinse a ON a.cod = f.cod
    UNION ALL
    SELECT jos.radacina, r.cod::text, jos.drum || r.cod::text, r.cod::text = ANY (jos.drum)
    FROM jos JOIN pft f ON f.cod = jos.cod JOIN precipelines r ON r.codp = f.cod AND r.tip = 'P'
    WHERE NOT jos.bucla)
  SELECT radacina, drum FROM jos WHERE bucla;
  IF p_refuza THEN
    -- The loop itself, from the product met twice to its return.
    SELECT b.drum[array_position(b.drum, b.drum[cardinality(b.drum)]):] INTO v_bucla
    FROM structura_bucle b
    ORDER BY b.cod = ANY (coalesce(p_coduri, '{}')) DESC, cardinality(b.drum), b.cod LIMIT 1;
    IF v_bucla IS NOT NULL THEN
      RAISE EXCEPTION 'Fisa tehnologica a produsului % se contine pe sine: %', v_bucla[1],
        array_to_string(v_bucla, ' > ')
        USING ERRCODE = 'check_violation';
    END IF;
  ELSE
    PERFORM 1 FROM structura_bucle;
    IF FOUND THEN
      RAISE WARNING 'Fisele tehnologice ale produselor % se contin pe sine; structura lor ramane goala.',
        (SELECT string_agg(DISTINCT b.cod, ', ') FROM structura_bucle b);
      DELETE FROM structura_atinse a WHERE a.cod IN (SELECT b.cod FROM structura_bucle b);
      DELETE FROM pstrfisat s WHERE s.codpf IN (SELECT b.cod FROM structura_bucle b);
    END IF;
  END IF;

  DELETE FROM pstrfisat s USING structura_atinse a WHERE s.codpf = a.cod;
  INSERT INTO pstrfisat (codpf, denumirepf, nivel, cods, cants, tips)
  WITH RECURSIVE jos(codpf, nivel, cods, cants, tips) AS (
    SELECT f.cod::text, 0, f.cod::text, 1::numeric, 'P'::text COLLATE compat.ro_ci
    FROM pft f JOIN structura_atinse a ON a.cod = f.cod
    UNION ALL
    SELECT jos.codpf, jos.nivel + 1, r.cod::text, jos.cants * r.cantitate / f.cantitate, r.tip::text
    FROM jos JOIN pft f ON f.cod = jos.cods JOIN precipelines r ON r.codp = f.cod
    WHERE jos.tips = 'P')
  SELECT jos.codpf, f.denumire, jos.nivel, jos.cods, round(sum(jos.cants), 12), min(jos.tips)
  FROM jos JOIN pft f ON f.cod = jos.codpf
  GROUP BY jos.codpf, f.denumire, jos.nivel, jos.cods;
END;
$$;

-- The sheets' tables keep the structure in the save's own transaction.
CREATE OR REPLACE FUNCTION pstrfisat_dupa_fisa() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_coduri text[];
  v_coloana text;
BEGIN
  -- The product of a sheet's header is its Cod, that of a line its CodP.
  v_coloana := CASE TG_TABLE_NAME WHEN 'pft' THEN 'cod' ELSE 'codp' END;
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(DISTINCT to_jsonb(n) ->> v_coloana) INTO v_coduri FROM noi n;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(DISTINCT to_jsonb(v) ->> v_coloana) INTO v_coduri FROM vechi v;
  ELSE
    SELECT array_agg(DISTINCT c) INTO v_coduri
    FROM (SELECT to_jsonb(n) ->> v_coloana AS c FROM noi n UNION SELECT to_jsonb(v) ->> v_coloana FROM vechi v) AS x;
  END IF;
  IF v_coduri IS NOT NULL THEN
    PERFORM RefaStructuraFiselor(v_coduri);
  END IF;
  RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS pstrfisat_pft_ins ON pft;
DROP TRIGGER IF EXISTS pstrfisat_pft_upd ON pft;
DROP TRIGGER IF EXISTS pstrfisat_pft_del ON pft;
DROP TRIGGER IF EXISTS pstrfisat_linii_ins ON precipelines;
DROP TRIGGER IF EXISTS pstrfisat_linii_upd ON precipelines;
DROP TRIGGER IF EXISTS pstrfisat_linii_del ON precipelines;
CREATE TRIGGER pstrfisat_pft_ins AFTER INSERT ON pft REFERENCING NEW TABLE AS noi
  FOR EACH STATEMENT EXECUTE FUNCTION pstrfisat_dupa_fisa();
CREATE TRIGGER pstrfisat_pft_upd AFTER UPDATE ON pft REFERENCING OLD TABLE AS vechi NEW TABLE AS noi
  FOR EACH STATEMENT EXECUTE FUNCTION pstrfisat_dupa_fisa();
CREATE TRIGGER pstrfisat_pft_del AFTER DELETE ON pft REFERENCING OLD TABLE AS vechi
  FOR EACH STATEMENT EXECUTE FUNCTION pstrfisat_dupa_fisa();
CREATE TRIGGER pstrfisat_linii_ins AFTER INSERT ON precipelines REFERENCING NEW TABLE AS noi
  FOR EACH STATEMENT EXECUTE FUNCTION pstrfisat_dupa_fisa();
CREATE TRIGGER pstrfisat_linii_upd AFTER UPDATE ON precipelines REFERENCING OLD TABLE AS vechi NEW TABLE AS noi
  FOR EACH STATEMENT EXECUTE FUNCTION pstrfisat_dupa_fisa();
CREATE TRIGGER pstrfisat_linii_del AFTER DELETE ON precipelines REFERENCING OLD TABLE AS vechi
  FOR EACH STATEMENT EXECUTE FUNCTION pstrfisat_dupa_fisa();

-- The quantity of an item per unit of the product keeps 12 decimals, so that a few grams of a sheet written for
-- 10,000 pieces are not rounded away (a database written with 6 gets 12, then its structure again).
DO $$
BEGIN
  IF (SELECT numeric_scale FROM information_schema.columns
      WHERE table_schema = current_schema() AND table_name = 'pstrfisat' AND column_name = 'cants') < 12 THEN
    ALTER TABLE pstrfisat ALTER COLUMN cants TYPE numeric(30, 12);
  END IF;
END $$;

-- An upgrade brings the structure of a database written before to what its sheets hold.
SELECT RefaStructuraFiselor(NULL, false);

-- The days of centre p_cod, doing p_tzi hours a day, that p_ore hours take; a centre at 0 a day is named, or with
-- p_zero 1 takes 0 days (its caller names it and goes on).
DROP FUNCTION IF EXISTS ZileCentruProductie(text, numeric, numeric);
CREATE OR REPLACE FUNCTION ZileCentruProductie(p_cod text, p_ore numeric, p_tzi numeric, p_zero numeric DEFAULT 0)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF coalesce(p_tzi, 0) = 0 AND p_zero = 1 THEN
    RETURN 0;
  END IF;
  IF coalesce(p_tzi, 0) = 0 THEN
    RAISE EXCEPTION 'Centrul de productie % are capacitatea 0 pe zi!', p_cod USING ERRCODE = 'division_by_zero';
  END IF;
  RETURN p_ore / p_tzi;
END;
$$;

-- The items of the chosen orders' structure: per item CodS its quantity over every path (CantS), its
-- level (0 without sheet lines, else the depth of its own structure), the days its sheet's operations
-- take (Durata: the days of its busiest centre for the quantity, and the time the other centres add to the
-- flow, what one batch of the sheet takes at all its centres less its busiest one; the node's own execution
-- days) and the lowest ordered product it serves (codpf).
-- Client orders (Ec 161): per order and product what is still open by the reservation switches (1, 1 all
-- lines; 1, 0 the reserved lines; 0, 1 the lines without reservation), the production already allocated to
-- the order charged to its reserved lines first: all lines less the allocation; the reserved lines less it;
-- without reservation, the unreserved lines while the reserved ones cover the allocation, else all lines
-- less it (the rule of the client-order lookups and of the network's analyses). Production orders: what is
-- not yet handed over, by kind (0 all, 1 allocated to a client order of the filters still open for its
-- product, 2 allocated to none).
-- A picked code (client, product) or a type, category, group or subgroup is a value, compared whole; order
-- numbers typed are patterns in which only "/" stands for any characters ("%", "_" and "[" are themselves);
-- an order number picked from a list (ComandaClientAleasa, ComandaProductieAleasa 1) is a value, compared whole
-- whatever it holds; "%" is the filter left open, "F" selects no order of that kind. A centre at 0 hours a day
-- is named by an error, or with CentreFaraCapacitate 1 takes 0 days (the network names it and shows the rest). Dates are 'yyyy-mm-dd' texts, an order
-- without the date is not left out by its range; an agent or depot of -1 any.
-- A filter of "%" is not matched row by row (its condition folds away when the statement is planned), and the
-- codes keep their columns' type up to the result, so the structure is joined by its key. Its statement is
-- planned for the values of each call: a plan kept for any values (which the server would otherwise settle on
-- after a few calls in a session) keeps every filter, and the report grew half again slower from its sixth run.
DROP FUNCTION IF EXISTS OPComenzi(numeric, numeric, numeric, text, text, text, text, text, text, text, text, text,
                                  text, text, text, text, numeric, numeric, text, text, text, text);
DROP FUNCTION IF EXISTS OPComenzi(numeric, numeric, numeric, text, text, text, text, text, text, text, text, text,
                                  text, text, text, text, numeric, numeric, text, text, text, text, numeric, numeric);
CREATE OR REPLACE FUNCTION OPComenzi(TipCP numeric, RezervareCu numeric, RezervareFara numeric, ComandaClient text,
                                     EmisaDe text, EmisaPana text, LivrareDe text, LivrarePana text,
                                     ComandaProductie text, LansataDe text, LansataPana text, LimitaDe text,
                                     LimitaPana text, TipClient text, CategorieClient text, Client text,
                                     Agent numeric, Depozit numeric, TipProdus text, GrupaProdus text,
                                     SubgrupaProdus text, Produs text, ComandaClientAleasa numeric DEFAULT 0,
                                     ComandaProductieAleasa numeric DEFAULT 0, CentreFaraCapacitate numeric DEFAULT 0)
RETURNS TABLE (CodS text, CantS numeric, Nivel int, Durata numeric, codpf text)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  WITH clienti AS (
    SELECT c.document, c.data, c.data2, c.tert, c.agent, c.depozit,
           coalesce(m."tip client", '') AS tip, coalesce(m."categorie client", '') AS categorie
    FROM cc c LEFT JOIN magazine m ON m.magazin = c.tert
    WHERE c.ec = 161),
  produse AS (
    SELECT p."cod produs" AS cod, coalesce(p."tip produs", '') AS tip, coalesce(s."grupa produs", '') AS grupa,
           coalesce(p."subgrupa produs", '') AS subgrupa
    FROM coduriprodus p LEFT JOIN subgrupeprodus s ON s."subgrupa produs" = p."subgrupa produs"),
  liniiclient AS (
    SELECT c.document, l.cod, sum(l.cantitate) AS toate,
           sum(CASE WHEN l.c = 1 THEN l.cantitate ELSE 0 END) AS rezervate,
           sum(CASE WHEN l.c = 0 THEN l.cantitate ELSE 0 END) AS nerezervate
    FROM clienti c JOIN cl l ON l.document = c.document
    WHERE (CASE WHEN OPComenzi.ComandaClientAleasa = 1 THEN c.document::text = OPComenzi.ComandaClient
                WHEN OPComenzi.ComandaClient IN ('%', 'F') THEN true
                ELSE compat.like(c.document::text,
                                 replace(regexp_replace(OPComenzi.ComandaClient, '([%_[])', '[\1]', 'g'), '/', '%')) END)
      AND (c.data IS NULL OR c.data::date BETWEEN OPComenzi.EmisaDe::date AND OPComenzi.EmisaPana::date)
      AND (c.data2 IS NULL OR c.data2::date BETWEEN OPComenzi.LivrareDe::date AND OPComenzi.LivrarePana::date)
    GROUP BY c.document, l.cod),
  deschise AS (
    SELECT l.document, l.cod,
           CASE WHEN OPComenzi.RezervareCu = 1 AND OPComenzi.RezervareFara = 1 THEN l.toate - a.cant
                WHEN OPComenzi.RezervareCu = 1 THEN l.rezervate - a.cant
                WHEN OPComenzi.RezervareFara = 1 THEN
                  CASE WHEN l.rezervate - a.cant < 0 THEN l.toate - a.cant ELSE l.nerezervate END
                ELSE 0 END AS cant
    FROM liniiclient l LEFT JOIN productiegrcom('%') g ON g.cod = l.cod AND g.idsup = l.document
    CROSS JOIN LATERAL (SELECT coalesce(g.cantitate, 0) AS cant) AS a),
  comenzi AS (
    SELECT d.cod AS produs, d.document AS comanda, d.cant
    FROM deschise d
    WHERE OPComenzi.ComandaClient <> 'F'
    UNION ALL
    SELECT o.cod, nullif(o.idsup, ''), o.cantitate - coalesce(n.predat, 0)
    FROM pc o
    LEFT JOIN (SELECT x.pc, sum(x.cantitate) AS predat FROM pnp x WHERE x.pc IS NOT NULL GROUP BY x.pc) AS n
      ON n.pc = o.id
    WHERE OPComenzi.ComandaProductie <> 'F'
      AND (CASE WHEN OPComenzi.ComandaProductieAleasa = 1 THEN o.id::text = OPComenzi.ComandaProductie
                WHEN OPComenzi.ComandaProductie = '%' THEN true
                ELSE compat.like(o.id::text,
                                 replace(regexp_replace(OPComenzi.ComandaProductie, '([%_[])', '[\1]', 'g'), '/', '%')) END)
      AND (OPComenzi.TipCP = 0
           OR (OPComenzi.TipCP = 1 AND o.idsup <> ''
               AND EXISTS (SELECT 1 FROM deschise d WHERE d.document = o.idsup AND d.cod = o.cod AND d.cant > 0))
           OR (OPComenzi.TipCP = 2 AND o.idsup = ''))
      AND o.cantitate - coalesce(n.predat, 0) > 0
      AND (o.datadoc IS NULL OR o.datadoc::date BETWEEN OPComenzi.LansataDe::date AND OPComenzi.LansataPana::date)
      AND (o.datalimita IS NULL OR o.datalimita::date BETWEEN OPComenzi.LimitaDe::date AND OPComenzi.LimitaPana::date)),
  alese AS (
    SELECT k.produs, k.cant
    FROM comenzi k
    LEFT JOIN clienti c ON c.document = k.comanda
    LEFT JOIN produse p ON p.cod = k.produs
    WHERE k.cant > 0
      AND (OPComenzi.TipClient = '%' OR coalesce(c.tip, '')::text = OPComenzi.TipClient)
      AND (OPComenzi.CategorieClient = '%' OR coalesce(c.categorie, '')::text = OPComenzi.CategorieClient)
      AND (OPComenzi.Client = '%' OR coalesce(c.tert, '')::text = OPComenzi.Client)
      AND (OPComenzi.Agent = -1 OR c.agent = OPComenzi.Agent)
      AND (OPComenzi.Depozit = -1 OR c.depozit = OPComenzi.Depozit)
      AND (OPComenzi.TipProdus = '%' OR coalesce(p.tip, '')::text = OPComenzi.TipProdus)
      AND (OPComenzi.GrupaProdus = '%' OR coalesce(p.grupa, '')::text = OPComenzi.GrupaProdus)
      AND (OPComenzi.SubgrupaProdus = '%' OR coalesce(p.subgrupa, '')::text = OPComenzi.SubgrupaProdus)
      AND (OPComenzi.Produs = '%' OR k.produs::text = OPComenzi.Produs)),
  articole AS (
    SELECT coalesce(s.cods, a.produs) AS cod, sum(a.cant * coalesce(s.cants, 1)) AS cant, min(a.produs) AS pentru
    FROM alese a LEFT JOIN pstrfisat s ON s.codpf = a.produs
    GROUP BY coalesce(s.cods, a.produs))
  SELECT a.cod::text, a.cant,
         coalesce((SELECT max(s.nivel) FROM pstrfisat s WHERE s.codpf = a.cod), 0),
         coalesce((SELECT max(ZileCentruProductie(o.cod, a.cant * s.cants, o.tzi, OPComenzi.CentreFaraCapacitate))
                          + sum(ZileCentruProductie(o.cod, s.cants * f.cantitate, o.tzi, OPComenzi.CentreFaraCapacitate))
                          - max(ZileCentruProductie(o.cod, s.cants * f.cantitate, o.tzi, OPComenzi.CentreFaraCapacitate))
                   FROM pstrfisat s JOIN poft o ON o.cod = s.cods JOIN pft f ON f.cod = s.codpf
                   WHERE s.codpf = a.cod AND s.nivel = 1 AND s.tips = 'O'), 0),
         a.pentru::text
  FROM articole a;
END;
$$;

-- The finished products (type of Fel 3) handed over by the production notes of the period, totalled by
-- criterion p_criteriu: 0 product type, 1 group, 2 subgroup, 3 product, 4 depot, 5 day, 6 production
-- order. Cod is written so that the report orders it: "<depot> <name>" (4), dd/mm/yyyy (5), "Comanda nr"
-- with the digits of the order's number, a blank and a comma before the order (6; 0 for a note without
-- order). Depots as ",1,5," or "%"; the type, group, subgroup and product are values compared whole ("%":
-- any). Valoare at the notes' prices.
CREATE OR REPLACE FUNCTION ProductieS(p_start timestamp, p_end timestamp, p_tip text, p_grupa text, p_subgrupa text,
                                      p_produs text, p_depozite text, p_criteriu numeric)
RETURNS TABLE (Sort int, Tip text, Cod text, Denumire text, Cantitate numeric, Valoare numeric)
-- Planned for the call's values (a plain SQL function is planned for any): the criterion picks its one key
-- and the "%" filters drop out before the notes are read.
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
RETURN QUERY
  WITH note AS (
    SELECT n.cantitate, n.cantitate * n.pret AS valoare, n.dep, n.data, n.pc, p."cod produs" AS cod,
           p."denumire produs" AS denumire, t."tip produs" AS tip, t.descrire AS tipden, g."grupa produs" AS grupa,
           g.descriere AS grupaden, s."subgrupa produs" AS subgrupa, s.descriere AS subgrupaden,
           d."denumire depozit" AS depden
    FROM pnp n
    JOIN coduriprodus p ON p."cod produs" = n.cod
    JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
    LEFT JOIN subgrupeprodus s ON s."subgrupa produs" = p."subgrupa produs"
    LEFT JOIN grupeprodus g ON g."grupa produs" = s."grupa produs"
    LEFT JOIN depozite d ON d.depozit = n.dep
    WHERE t.fel = 3 AND n.data >= p_start::date AND n.data < p_end::date + 1
      AND (p_tip = '%' OR t."tip produs"::text = p_tip)
      AND (p_grupa = '%' OR coalesce(g."grupa produs", '')::text = p_grupa)
      AND (p_subgrupa = '%' OR coalesce(s."subgrupa produs", '')::text = p_subgrupa)
      AND (p_produs = '%' OR p."cod produs"::text = p_produs)
      AND (p_depozite = '%' OR compat.like(p_depozite, '%,' || coalesce(n.dep, 0)::text || ',%'))),
  chei AS (
    SELECT CASE p_criteriu::int
             WHEN 0 THEN n.tip::text
             WHEN 1 THEN coalesce(n.grupa, '')::text
             WHEN 2 THEN coalesce(n.subgrupa, '')::text
             WHEN 3 THEN n.cod::text
             WHEN 4 THEN coalesce(n.dep, 0)::text || ' ' || coalesce(n.depden, '')
             WHEN 5 THEN to_char(n.data, 'DD/MM/YYYY')
             ELSE 'Comanda nr'
                  || coalesce(substring(coalesce(n.pc, '')::text COLLATE "C" FROM '[0-9]{1,18}'), '0')::bigint::text
                  || ' , ' || coalesce(n.pc, '')
           END AS cod,
           CASE p_criteriu::int
             WHEN 0 THEN n.tipden::text
             WHEN 1 THEN n.grupaden::text
             WHEN 2 THEN n.subgrupaden::text
             WHEN 3 THEN n.denumire::text
             WHEN 4 THEN n.depden::text
             WHEN 5 THEN to_char(n.data, 'DD/MM/YYYY')
             ELSE (SELECT c.denumire::text FROM pc c WHERE c.id = n.pc)
           END AS denumire,
           n.cantitate, n.valoare
    FROM note n)
  SELECT 1, CASE p_criteriu::int WHEN 0 THEN 'Tipuri de produse' WHEN 1 THEN 'Grupe de produse'
                 WHEN 2 THEN 'Subgrupe de produse' WHEN 3 THEN 'Produse' WHEN 4 THEN 'Depozite' WHEN 5 THEN 'Zi'
                 ELSE 'Comenzi de productie' END,
         k.cod, min(k.denumire), sum(k.cantitate), round(sum(k.valoare), 2)
  FROM chei k
  GROUP BY k.cod;
END
$$;

-- The production cost per minute of each pair of a cost centre that production centres name (pOft.CodC)
-- and a revenue centre: the financial year's allocated costs on the pair, with the sign of their document's
-- kind as the centre reports give it, over the minutes the production centres of that cost centre worked
-- in the year (the "O" lines of the production notes, hours x 60). Pairs without minutes are left out.
--
-- The pairs are those of PerechiCentreFiltru (centres.sql) narrowed to those cost centres and to the documents
-- allocated in the year, read from the pairs kept beside the allocation rows.
CREATE OR REPLACE FUNCTION ProdCostCentre()
RETURNS TABLE (Tip1 text, Tip2 text, Valoare numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET plan_cache_mode = force_custom_plan AS $$
DECLARE
  de date;
  pana date;
  centre varchar_20[];
  minute_c numeric[];
BEGIN
  SELECT make_date(min(a.an), 1, 1), make_date(min(a.an) + 1, 1, 1) INTO de, pana FROM an a;
  SELECT array_agg(x.codc), array_agg(x.minute) INTO centre, minute_c
  FROM (SELECT o.codc, sum(l.cantitate * 60) AS minute
        FROM pnp n JOIN pnpl l ON l.id = n.id AND l.tip = 'O' JOIN poft o ON o.cod = l.cod
        WHERE n.data >= de AND n.data < pana AND o.codc IS NOT NULL
        GROUP BY o.codc) AS x;
  IF centre IS NULL THEN RETURN; END IF;
  -- The pairs of those centres only (their shares as every report has them), of the documents of the cost kinds
  -- allocated in the year: supplier invoices and imports (59-63, 82-89), expense notes (150, 151) and other
  -- payments (101-105); a cost counts positive, a return or a cost reversed (60, 62, 83, 86, 88, 151) negative.
  RETURN QUERY
  WITH costuri AS (
    SELECT p.codc1, p.codc2,
           sum(p.valoare * CASE WHEN y.ec IN (60, 62, 83, 86, 88, 151) THEN -1 ELSE 1 END) AS valoare
    FROM PerechiCentreFiltru(de, pana, centre) p
    -- the document's headers of the year read once
    JOIN (SELECT h.document, min(h.ec) AS ec FROM yc3 h WHERE h.data >= de AND h.data < pana GROUP BY h.document) y
      ON y.document = p.document
    WHERE (y.ec BETWEEN 59 AND 63 OR y.ec BETWEEN 82 AND 89 OR y.ec IN (150, 151) OR y.ec BETWEEN 101 AND 105)
    GROUP BY p.codc1, p.codc2)
  SELECT c.codc1::text, c.codc2::text, round(c.valoare / m.minute, 4)
  FROM costuri c JOIN unnest(centre, minute_c) AS m(codc, minute) ON m.codc = c.codc1
  WHERE m.minute <> 0
  ORDER BY 1, 2;
END
$$;

-- The technical sheet of a product fully exploded, per unit of the product: every line below the product
-- itself at every level (codS, its kind TipS and cants), codpf the product; read from pstrfisat so the
-- network's analyses and the structure agree.
CREATE OR REPLACE FUNCTION fisatdetaliat(p_cod text)
RETURNS TABLE (codS text, codpf text, cants numeric, TipS text, Nivel int)
LANGUAGE sql STABLE AS $$
  SELECT s.cods::text, s.codpf::text, s.cants, s.tips::text, s.nivel
  FROM pstrfisat s
  WHERE s.codpf = p_cod AND s.nivel >= 1
$$;
