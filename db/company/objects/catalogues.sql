-- The catalogues the documents, the payroll and the reports read (clients, suppliers, products, employees), checked
-- by the server for every writer (the windows of Setari, a headless run, plain SQL as the program's role): a partner's
-- name, which every document and report prints; a partner that a document names kept (not deleted, its code not
-- changed under the documents); a product's unit and a VAT rate of the table "Rate TVA", which the invoices price
-- with; an employee's contract one the payroll knows when given. A refusal names the window that mends the row.

-- The first kind of document of p_uses (each "table.column.what") that names p_code, or null when none does.
CREATE OR REPLACE FUNCTION FolosireCatalog(p_code text, p_uses text[]) RETURNS text
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  f text;
  found boolean;
BEGIN
  FOREACH f IN ARRAY p_uses LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1)', split_part(f, '.', 1), split_part(f, '.', 2))
      INTO found USING p_code;
    IF found THEN RETURN split_part(f, '.', 3); END IF;
  END LOOP;
  RETURN NULL;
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
  vechi text;
  cod text;
  folosit text;
BEGIN
  IF TG_OP <> 'INSERT' AND partner THEN
    vechi := to_jsonb(OLD) ->> cheie;
    IF TG_OP = 'DELETE' OR (to_jsonb(NEW) ->> cheie) IS DISTINCT FROM vechi THEN
      folosit := FolosireCatalog(vechi, CASE tabel
        WHEN 'magazine' THEN ARRAY['cap_iesiri.client.facturi', 'capdocinte.furnizor.documente', 'capincasari.tert.incasari',
                                   'cc.tert.comenzi', 'liniicorectii.cod tert.corectii']
        ELSE ARRAY['capdocint.furnizor.facturi de achizitie', 'capdocinte.furnizor.documente',
                   'cap intrari.furnizor.note de receptie', 'capplati.tert.plati', 'liniicorectii.cod tert.corectii'] END);
      IF folosit IS NOT NULL THEN
        RAISE EXCEPTION '%', format('%s %s nu poate fi %s: il folosesc %s.', ce, vechi,
                                    CASE TG_OP WHEN 'DELETE' THEN 'sters' ELSE 'recodificat' END, folosit)
          USING ERRCODE = 'foreign_key_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
      END IF;
    END IF;
  END IF;
  IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;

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
BEGIN
  FOREACH t IN ARRAY ARRAY['magazine', 'furnizori', 'coduriprodus', 'sal_pers'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS verifica_catalog ON %I', t);
    EXECUTE format('CREATE TRIGGER verifica_catalog BEFORE INSERT OR UPDATE OR DELETE ON %I FOR EACH ROW '
                   'EXECUTE FUNCTION GardaCatalog()', t);
  END LOOP;
END $$;
