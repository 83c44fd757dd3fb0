-- The catalogues the documents and the reports read (clients, suppliers, products, employees), checked by the server
-- for every writer (the windows of Setari, a headless run, plain SQL as the program's role): a code (once by the
-- table's key, whose collation ignores case), a partner's and a product's name, a partner of another member state
-- with that state's prefix (the VAT return classes a partner by it), a term, a price, a salary in their range,
-- a personal numeric code with its control digit and a contract the payroll knows when given, and a partner or a
-- product that a document names (an invoice, a purchase, a receipt note, a transfer, a consumption,
-- an inventory, an order; a receipt or a payment, a correction for a partner) not deleted. A refusal names the window that adds or mends the row.

-- A personal numeric code: 13 digits, the first 1 to 8, the last the remainder by 11 of the first twelve weighted by
-- 2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9 (10 gives 1).
CREATE OR REPLACE FUNCTION CnpValid(p_cnp text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_cnp::text COLLATE "C" ~ '^[1-8][0-9]{12}$'
     AND substr(p_cnp, 13, 1)::int = (SELECT CASE WHEN s % 11 = 10 THEN 1 ELSE s % 11 END
                                      FROM (SELECT sum(substr(p_cnp, i, 1)::int * substr('279146358279', i, 1)::int) AS s
                                            FROM generate_series(1, 12) AS i) AS x)
$$;

-- What names p_cod first, of p_folosiri (each "table.column.what"): its "what", or null when none does.
CREATE OR REPLACE FUNCTION FolosireCatalog(p_cod text, p_folosiri text[]) RETURNS text
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  f text;
  gasit boolean;
BEGIN
  FOREACH f IN ARRAY p_folosiri LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1)', split_part(f, '.', 1), split_part(f, '.', 2))
      INTO gasit USING p_cod;
    IF gasit THEN RETURN split_part(f, '.', 3); END IF;
  END LOOP;
  RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION GardaCatalog() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  tabel text := lower(TG_TABLE_NAME);
  client boolean := tabel = 'magazine';
  partener boolean := tabel IN ('magazine', 'furnizori');
  produs boolean := tabel = 'coduriprodus';
  cheie text := CASE tabel WHEN 'magazine' THEN 'magazin' WHEN 'furnizori' THEN 'furnizor' WHEN 'coduriprodus' THEN 'cod produs'
                           ELSE 'cod' END;
  ce text := CASE tabel WHEN 'magazine' THEN 'clientul' WHEN 'furnizori' THEN 'furnizorul' WHEN 'coduriprodus' THEN 'produsul'
                        ELSE 'salariatul' END;
  fereastra text := CASE tabel WHEN 'magazine' THEN '„Setari” → „Parteneri” → „Clienti”'
                               WHEN 'furnizori' THEN '„Setari” → „Parteneri” → „Furnizori”'
                               WHEN 'coduriprodus' THEN '„Setari” → „Produse” → „Produse”'
                               ELSE '„Setari” → „Societate si salarii” → „Salariati”' END;
  gen text := CASE tabel WHEN 'magazine' THEN 'clientului' WHEN 'furnizori' THEN 'furnizorului' WHEN 'coduriprodus' THEN 'produsului'
                         ELSE 'salariatului' END;
  r jsonb;
  cod text;
  folosit text;
  prefix text;
BEGIN
  IF TG_OP = 'DELETE' THEN
    IF partener OR produs THEN
      folosit := FolosireCatalog((to_jsonb(OLD) ->> cheie), CASE tabel
        WHEN 'magazine' THEN ARRAY['cap_iesiri.client.facturi', 'capdocinte.furnizor.documente', 'capincasari.tert.incasari',
                                   'cc.tert.comenzi', 'liniicorectii.cod tert.corectii']
        WHEN 'furnizori' THEN ARRAY['capdocint.furnizor.facturi de achizitie', 'capdocinte.furnizor.documente',
                                    'cap intrari.furnizor.note de receptie', 'capplati.tert.plati', 'liniicorectii.cod tert.corectii']
        ELSE ARRAY['linii_iesiri.cod produs.facturi', 'linii docint.cod produs.facturi de achizitie',
                   'linii docinte.cod produs.documente', 'linii intrari.cod produs.note de receptie',
                   'liniitransfer.cod produs.transferuri', 'liniibonc.cod produs.bonuri de consum', 'liniiinv.cod produs.inventare',
                   'cl.cod.comenzi'] END);
      IF folosit IS NOT NULL THEN
        RAISE EXCEPTION '%', format('%s %s nu poate fi sters: il folosesc %s.', initcap(ce), (to_jsonb(OLD) ->> cheie), folosit)
          USING ERRCODE = 'foreign_key_violation', DETAIL = format('Tabela %s.', TG_TABLE_NAME);
      END IF;
    END IF;
    RETURN OLD;
  END IF;

  r := to_jsonb(NEW);
  cod := btrim(coalesce(r ->> cheie, ''));
  IF cod = '' THEN
    RAISE EXCEPTION '%', format('Codul %s este obligatoriu (%s).', gen, fereastra) USING ERRCODE = 'check_violation';
  END IF;
  IF tabel <> 'sal_pers' AND btrim(coalesce(r ->> CASE tabel WHEN 'magazine' THEN 'denumire magazin'
                                                WHEN 'furnizori' THEN 'denumire furnizor' ELSE 'denumire produs' END, '')) = '' THEN
    RAISE EXCEPTION '%', format('%s %s nu are denumire: documentele si rapoartele il tiparesc (%s).', initcap(ce), cod, fereastra)
      USING ERRCODE = 'check_violation';
  END IF;

  IF partener THEN
    SELECT s.prefix INTO prefix FROM statemembre s
    WHERE lower(s.tara) = lower(btrim(coalesce(r ->> 'tara', ''))) AND s.prefix <> 'RO';
    IF prefix IS NOT NULL AND NOT CodTVANormalizat(r ->> 'cod fiscal') LIKE prefix || '%' THEN
      RAISE EXCEPTION '%', format('Codul de TVA al %s %s, din %s, incepe cu %s (de exemplu %s123456789): declaratia de TVA '
                                  'clasifica partenerul dupa el.', gen,
                                  cod, btrim(r ->> 'tara'), prefix, prefix)
        USING ERRCODE = 'check_violation';
    END IF;
    IF (r ->> 'termen de plata')::int < 0 THEN
      RAISE EXCEPTION '%', format('Termenul de plata al %s %s este un numar de zile de cel putin 0.', gen, cod)
        USING ERRCODE = 'check_violation';
    END IF;
  ELSIF produs THEN
    IF (r ->> 'pret vanzare')::numeric < 0 THEN
      RAISE EXCEPTION '%', format('Pretul de vanzare al produsului %s este un numar de cel putin 0.', cod) USING ERRCODE = 'check_violation';
    END IF;
  ELSE
    IF btrim(coalesce(r ->> 'cnp', '')) <> '' AND NOT CnpValid(btrim(r ->> 'cnp')) THEN
      RAISE EXCEPTION '%', format('CNP-ul salariatului %s are 13 cifre si cifra de control a lor.', cod) USING ERRCODE = 'check_violation';
    END IF;
    IF btrim(coalesce(r ->> 'tip', '')) <> '' AND btrim(r ->> 'tip') NOT IN ('Permanent', 'Colaborator', 'Acord') THEN
      RAISE EXCEPTION '%', format('Contractul salariatului %s este Permanent, Colaborator sau Acord.', cod) USING ERRCODE = 'check_violation';
    END IF;
    IF (r ->> 'salariu')::numeric < 0 THEN
      RAISE EXCEPTION '%', format('Salariul de baza al salariatului %s este un numar de cel putin 0.', cod) USING ERRCODE = 'check_violation';
    END IF;
  END IF;
  RETURN NEW;
END $$;

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['magazine', 'furnizori', 'coduriprodus', 'sal_pers'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS verifica_catalog ON %I', t);
    EXECUTE format('CREATE TRIGGER verifica_catalog BEFORE INSERT OR UPDATE OR DELETE ON %I FOR EACH ROW EXECUTE FUNCTION GardaCatalog()', t);
  END LOOP;
END $$;
