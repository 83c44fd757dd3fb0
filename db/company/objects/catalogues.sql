-- The catalogues the documents, the payroll and the reports read (clients, suppliers, products, employees, the chart
-- of accounts), checked by the server for every writer (the windows of Setari, a headless run, plain SQL as the
-- program's role): a partner's name, which every document and report prints; a partner, a product, an employee or an
-- account that the books name kept (not deleted, its code not changed under them, as the windows of Setari keep
-- them); a product's unit and a VAT rate of the table "Rate TVA", which the invoices price
-- with; an employee's contract one the payroll knows when given. A refusal names the window that mends the row.
-- Two writers at once: a document names its partner under FOR KEY SHARE of the partner's row (GardaPartenerDocument),
-- so that a delete or a recoding of the partner waits for the document's transaction and then, its check reading
-- afresh, sees the document; a document naming a partner the catalogue lacks (never added, or deleted first) is
-- refused.

-- The first kind of document of p_uses (each "table.column.what", or "table.column.what.kinds": only the rows of
-- those kinds, EC, name it; "!kinds": of every other kind) that names p_code, or null when none does.
CREATE OR REPLACE FUNCTION FolosireCatalog(p_code text, p_uses text[]) RETURNS text
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  f text;
  found boolean;
BEGIN
  FOREACH f IN ARRAY p_uses LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1%s)', split_part(f, '.', 1), split_part(f, '.', 2),
                   CASE WHEN split_part(f, '.', 4) LIKE '!%' THEN ' AND NOT (ec = ANY ($2))'
                        WHEN split_part(f, '.', 4) <> '' THEN ' AND ec = ANY ($2)' ELSE '' END)
      INTO found USING p_code, nullif(ltrim(split_part(f, '.', 4), '!'), '')::int[];
    IF found THEN RETURN split_part(f, '.', 3); END IF;
  END LOOP;
  RETURN NULL;
END $$;

-- A row the books name, deleted or given another code, is refused naming what names it (trigger verifica_folosire,
-- before the delete, or the update that changes the row's code).
CREATE OR REPLACE FUNCTION GardaFolosireCatalog() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  tabel text := lower(TG_TABLE_NAME);
  vechi text := to_jsonb(OLD) ->> CASE tabel WHEN 'magazine' THEN 'magazin' WHEN 'furnizori' THEN 'furnizor'
                                             WHEN 'coduriprodus' THEN 'cod produs' WHEN 'zconta_plan' THEN 'cont'
                                             WHEN 'casierii' THEN 'cod casierie' WHEN 'banci' THEN 'cod banca'
                                             WHEN 'tipuriproduse' THEN 'tip produs' ELSE 'cod' END;
  folosit text;
BEGIN
  -- What names the row in the books, as the windows of Setari count it (settings/setupdesk/catalogs.cpp; a product's
  -- price lists and technical sheets, which are no books, only the window counts); an employee by his pay rows, his
  -- medical leaves and his piecework, which the months paid keep; a cash desk by the cash receipts and payments (111,
  -- 101) and the series that sell through it, a bank by the others, which share the column (Banca); a type of product
  -- by the products of that type, whose notes take its accounts.
  folosit := FolosireCatalog(vechi, CASE tabel
    WHEN 'casierii' THEN ARRAY['capincasari.banca.incasari.{111}', 'capplati.banca.plati.{101}',
                               'capapi.banca.alte incasari si plati.{101,111}', 'seriidocumente.casierie.serii de documente']
    WHEN 'banci' THEN ARRAY['capincasari.banca.incasari.!{111}', 'capplati.banca.plati.!{101}',
                            'capapi.banca.alte incasari si plati.!{101,111}']
    WHEN 'tipuriproduse' THEN ARRAY['coduriprodus.tip produs.produse']
    WHEN 'magazine' THEN ARRAY['cap_iesiri.client.facturi', 'capdocinte.furnizor.documente', 'capincasari.tert.incasari',
                               'cc.tert.comenzi', 'liniicorectii.cod tert.corectii']
    WHEN 'furnizori' THEN ARRAY['capdocint.furnizor.facturi de achizitie', 'capdocinte.furnizor.documente',
                                'cap intrari.furnizor.note de receptie', 'capplati.tert.plati', 'cc.tert.comenzi',
                                'liniicorectii.cod tert.corectii']
    WHEN 'coduriprodus' THEN ARRAY['linii_iesiri.cod produs.facturi', 'linii docint.cod produs.facturi de achizitie',
                                   'linii docinte.cod produs.documente in valuta', 'linii intrari.cod produs.note de receptie',
                                   'liniitransfer.cod produs.transferuri', 'liniibonc.cod produs.bonuri de consum',
                                   'liniiinv.cod produs.inventare', 'statisticaproduse.cod produs.stocuri', 'cl.cod.comenzi']
    WHEN 'zconta_plan' THEN ARRAY['zcontalinii_i.cont.note contabile', 'casierii.analitic.casierii', 'banci.cont.banci',
                                  'tva.cont tva deductibil.cote de TVA', 'tva.cont tva colectat.cote de TVA',
                                  'tipuriproduse.cont.tipuri de produse', 'tipuriproduse.cont cheltuiala.tipuri de produse',
                                  'tipuriproduse.cont venit.tipuri de produse', 'categorie client.cont.categorii de clienti',
                                  'categorie furnizor.cont.categorii de furnizori',
                                  'tipuriapi.cont.operatii de incasari si plati', 'tipuribonconsum.cont.tipuri de bonuri',
                                  'conturidocumente.cont.regulile notelor']
    ELSE ARRAY['sal_sal.cod.state de plata', 'sal_cmsal.cod.concedii medicale', 'sal_acord.marca.lucrari in acord'] END);
  IF folosit IS NOT NULL THEN
    RAISE EXCEPTION '%', format('%s %s nu poate fi %s: %s folosesc %s.',
                                CASE tabel WHEN 'magazine' THEN 'Clientul' WHEN 'furnizori' THEN 'Furnizorul'
                                           WHEN 'coduriprodus' THEN 'Produsul' WHEN 'zconta_plan' THEN 'Contul'
                                           WHEN 'casierii' THEN 'Casieria' WHEN 'banci' THEN 'Banca'
                                           WHEN 'tipuriproduse' THEN 'Tipul de produs' ELSE 'Salariatul' END, vechi,
                                CASE WHEN tabel IN ('casierii', 'banci') THEN CASE TG_OP WHEN 'DELETE' THEN 'stearsa' ELSE 'recodificata' END
                                     ELSE CASE TG_OP WHEN 'DELETE' THEN 'sters' ELSE 'recodificat' END END,
                                CASE WHEN tabel IN ('casierii', 'banci') THEN 'o' ELSE 'il' END, folosit)
      USING ERRCODE = 'foreign_key_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
  END IF;
  IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;
  RETURN NEW;
END $$;

CREATE OR REPLACE FUNCTION GardaCatalog() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  tabel text := lower(TG_TABLE_NAME);
  partner boolean := tabel IN ('magazine', 'furnizori');
  cheie text := CASE tabel WHEN 'magazine' THEN 'magazin' WHEN 'furnizori' THEN 'furnizor'
                           WHEN 'coduriprodus' THEN 'cod produs' ELSE 'cod' END;
  ce text := CASE tabel WHEN 'magazine' THEN 'Clientul' WHEN 'furnizori' THEN 'Furnizorul'
                        WHEN 'coduriprodus' THEN 'Produsul' ELSE 'Salariatul' END;
  fereastra text := CASE tabel WHEN 'magazine' THEN '„Setari” → „Parteneri” → „Clienti”'
                               WHEN 'furnizori' THEN '„Setari” → „Parteneri” → „Furnizori”'
                               WHEN 'coduriprodus' THEN '„Setari” → „Produse” → „Produse”'
                               ELSE '„Setari” → „Societate si salarii” → „Salariati”' END;
  r jsonb;
  cod text;
BEGIN
  r := to_jsonb(NEW);
  cod := r ->> cheie;
  IF partner AND btrim(coalesce(r ->> CASE tabel WHEN 'magazine' THEN 'denumire magazin' ELSE 'denumire furnizor' END, '')) = '' THEN
    RAISE EXCEPTION '%', format('%s %s nu are denumire: documentele si rapoartele o tiparesc (%s).', ce, cod, fereastra)
      USING ERRCODE = 'check_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
  ELSIF tabel = 'coduriprodus' THEN
    IF btrim(coalesce(r ->> 'unitate de vanzare', '')) = '' THEN
      RAISE EXCEPTION '%', format('Produsul %s nu are unitate de vanzare (%s).', cod, fereastra)
        USING ERRCODE = 'check_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
    END IF;
    -- The subgroup, through which the reports read a product (the sales by groups, the export register, the stock
    -- sheets join it): one of the catalogue, for the program's role (the maintenance writes what it needs).
    IF TG_OP = 'INSERT' OR NEW."subgrupa produs" IS DISTINCT FROM OLD."subgrupa produs" THEN
      IF NOT EXISTS (SELECT 1 FROM subgrupeprodus g WHERE g."subgrupa produs" = NEW."subgrupa produs")
         AND NOT Intretinere(TG_RELID) THEN
        RAISE EXCEPTION '%', format('Subgrupa „%s” a produsului %s nu exista: rapoartele citesc produsul prin ea. O adaugati '
                                    'din „Setari” → „Produse” → „Subgrupe de produse” (%s).',
                                    coalesce(NEW."subgrupa produs", ''), cod, fereastra)
          USING ERRCODE = 'check_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
      END IF;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tva t WHERE t.tva = (r ->> 'tva')::numeric) THEN
      RAISE EXCEPTION '%', format('Cota de TVA %s%% a produsului %s nu este in „Setari” → „Produse” → „Rate TVA” (%s).',
                                  coalesce(replace(r ->> 'tva', '.', ','), '-'), cod, fereastra)
        USING ERRCODE = 'check_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
    END IF;
  ELSIF tabel = 'sal_pers' AND btrim(coalesce(r ->> 'tip', '')) <> ''
        AND btrim(r ->> 'tip') NOT IN ('Permanent', 'Colaborator', 'Acord') THEN
    RAISE EXCEPTION '%', format('Contractul salariatului %s, „%s”, nu este unul al salarizarii: Permanent, Colaborator '
                                'sau Acord (%s).', cod, btrim(r ->> 'tip'), fereastra)
      USING ERRCODE = 'check_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
  END IF;
  RETURN NEW;
END $$;

DO $$
DECLARE
  t text;
  c text[];
BEGIN
  FOREACH t IN ARRAY ARRAY['magazine', 'furnizori', 'coduriprodus', 'sal_pers'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS verifica_catalog ON %I', t);
    EXECUTE format('CREATE TRIGGER verifica_catalog BEFORE INSERT OR UPDATE ON %I FOR EACH ROW '
                   'EXECUTE FUNCTION GardaCatalog()', t);
  END LOOP;
  -- What the books name: the delete of a row, and an update only when it changes the row's code (the trigger's WHEN,
  -- so that the other changes cost nothing), the chart's accounts among them.
  FOREACH c SLICE 1 IN ARRAY ARRAY[['magazine', 'magazin'], ['furnizori', 'furnizor'], ['coduriprodus', 'cod produs'],
                                   ['sal_pers', 'cod'], ['zconta_plan', 'cont'], ['casierii', 'cod casierie'],
                                   ['banci', 'cod banca'], ['tipuriproduse', 'tip produs']] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS verifica_folosire ON %I', c[1]);
    EXECUTE format('DROP TRIGGER IF EXISTS verifica_folosire_cod ON %I', c[1]);
    EXECUTE format('CREATE TRIGGER verifica_folosire BEFORE DELETE ON %I FOR EACH ROW '
                   'EXECUTE FUNCTION GardaFolosireCatalog()', c[1]);
    EXECUTE format('CREATE TRIGGER verifica_folosire_cod BEFORE UPDATE OF %I ON %I FOR EACH ROW '
                   'WHEN (OLD.%I IS DISTINCT FROM NEW.%I) EXECUTE FUNCTION GardaFolosireCatalog()', c[2], c[1], c[2], c[2]);
  END LOOP;
  DROP TRIGGER IF EXISTS verifica_catalog ON zconta_plan;
END $$;

-- The partner a document names, kept while the document's transaction lasts: its row in Magazine or Furnizori is
-- taken FOR KEY SHARE (one probe of the catalogue's key), which a delete or a change of its code waits for; a code
-- the catalogue lacks (never added, or deleted before the document or while the lock waited) is refused. TG_ARGV:
-- the document's partner column, then 'magazine', 'furnizori', or the kinds (EC) whose partner is a client, every
-- other kind naming a supplier.
CREATE OR REPLACE FUNCTION GardaPartenerDocument() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  r jsonb := to_jsonb(NEW);
  cod text := r ->> TG_ARGV[0];
  client boolean;
BEGIN
  IF cod IS NULL OR (TG_OP = 'UPDATE' AND cod IS NOT DISTINCT FROM to_jsonb(OLD) ->> TG_ARGV[0]) THEN
    RETURN NEW;
  END IF;
  client := CASE TG_ARGV[1] WHEN 'magazine' THEN true WHEN 'furnizori' THEN false
                            ELSE (r ->> 'ec')::int = ANY (TG_ARGV[1]::int[]) END;
  IF client THEN
    PERFORM 1 FROM magazine m WHERE m.magazin = cod FOR KEY SHARE;
  ELSE
    PERFORM 1 FROM furnizori f WHERE f.furnizor = cod FOR KEY SHARE;
  END IF;
  -- A partner deleted before the document, or while the lock waited for its delete, is not there to name.
  IF NOT FOUND THEN
    RAISE EXCEPTION '%', format('%s %s nu exista: documentul %s nu il poate numi. Se adauga din „Setari” → „Parteneri” → „%s”.',
                                CASE WHEN client THEN 'Clientul' ELSE 'Furnizorul' END, cod, r ->> 'document',
                                CASE WHEN client THEN 'Clienti' ELSE 'Furnizori' END)
      USING ERRCODE = 'foreign_key_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
  END IF;
  RETURN NEW;
END $$;

-- The documents whose partner the delete check of GardaCatalog looks for, each with its partner column: an
-- export's partner (EC 13, 77, 78, 79), a client's order (161) and a client's correction (200, 201) are clients.
DO $$
DECLARE
  d text[];
BEGIN
  FOREACH d SLICE 1 IN ARRAY ARRAY[['cap_iesiri', 'client', 'magazine'], ['capincasari', 'tert', 'magazine'],
                                   ['cc', 'tert', '{161}'], ['capdocint', 'furnizor', 'furnizori'],
                                   ['cap intrari', 'furnizor', 'furnizori'], ['capplati', 'tert', 'furnizori'],
                                   ['capdocinte', 'furnizor', '{13,77,78,79}'], ['liniicorectii', 'cod tert', '{200,201}']] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS verifica_partener ON %I', d[1]);
    EXECUTE format('CREATE TRIGGER verifica_partener BEFORE INSERT OR UPDATE OF %I ON %I FOR EACH ROW '
                   'EXECUTE FUNCTION GardaPartenerDocument(%L, %L)', d[2], d[1], d[2], d[3]);
  END LOOP;
END $$;

-- The products a statement of document lines names, kept while the lines' transaction lasts: their rows are taken
-- FOR KEY SHARE (one pass of the statement's new rows), which a delete or a change of a product's code waits for, its
-- check then reading afresh and seeing the lines. TG_ARGV[0]: the lines' product column.
CREATE OR REPLACE FUNCTION GardaProdusLinii() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  EXECUTE format('SELECT count(*) FROM (SELECT 1 FROM coduriprodus p WHERE p."cod produs" IN (SELECT n.%I FROM nou n) '
                 'FOR KEY SHARE OF p) x', TG_ARGV[0]);
  RETURN NULL;
END $$;

DO $$
DECLARE
  d text[];
BEGIN
  FOREACH d SLICE 1 IN ARRAY ARRAY[['linii_iesiri', 'cod produs'], ['linii docint', 'cod produs'],
                                   ['linii docinte', 'cod produs'], ['linii intrari', 'cod produs'],
                                   ['liniitransfer', 'cod produs'], ['liniibonc', 'cod produs'],
                                   ['liniiinv', 'cod produs'], ['cl', 'cod']] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS verifica_produs_ins ON %I', d[1]);
    EXECUTE format('DROP TRIGGER IF EXISTS verifica_produs_upd ON %I', d[1]);
    EXECUTE format('CREATE TRIGGER verifica_produs_ins AFTER INSERT ON %I REFERENCING NEW TABLE AS nou '
                   'FOR EACH STATEMENT EXECUTE FUNCTION GardaProdusLinii(%L)', d[1], d[2]);
    EXECUTE format('CREATE TRIGGER verifica_produs_upd AFTER UPDATE ON %I REFERENCING NEW TABLE AS nou '
                   'FOR EACH STATEMENT EXECUTE FUNCTION GardaProdusLinii(%L)', d[1], d[2]);
  END LOOP;
END $$;

-- A product written without its VAT rate takes the standard rate in force, 21 % from 1 August 2025 (Fiscal Code art.
-- 291 (1), as amended by Law 141/2025), not the 19 % ended on 31 July 2025; a company made earlier takes it too.
ALTER TABLE coduriprodus ALTER COLUMN tva SET DEFAULT 21;
