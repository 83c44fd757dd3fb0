-- The member states of the Union by the prefix of their VAT codes, and what a partner's record says of its country:
-- one table and one reading of a code for the VAT return, the journals and the papers. The rules are in docs/rules/vat.md
-- ("The VAT return", ClasaLivrare).

-- The member states, Romania among them; a company keeps what it changed (a state that joins is added here).
INSERT INTO statemembre (prefix, tara)
SELECT v.prefix, v.tara FROM (VALUES
  ('AT', 'Austria'), ('BE', 'Belgia'), ('BG', 'Bulgaria'), ('CY', 'Cipru'), ('CZ', 'Cehia'), ('DE', 'Germania'),
  ('DK', 'Danemarca'), ('EE', 'Estonia'), ('EL', 'Grecia'), ('ES', 'Spania'), ('FI', 'Finlanda'), ('FR', 'Franta'),
  ('HR', 'Croatia'), ('HU', 'Ungaria'), ('IE', 'Irlanda'), ('IT', 'Italia'), ('LT', 'Lituania'), ('LU', 'Luxemburg'),
  ('LV', 'Letonia'), ('MT', 'Malta'), ('NL', 'Olanda'), ('PL', 'Polonia'), ('PT', 'Portugalia'), ('RO', 'Romania'),
  ('SE', 'Suedia'), ('SI', 'Slovenia'), ('SK', 'Slovacia'), ('XI', 'Irlanda de Nord')
) AS v (prefix, tara)
WHERE NOT EXISTS (SELECT 1 FROM statemembre s WHERE s.prefix = v.prefix);

-- A partner abroad by its record: its county "Strainatate", or a country other than Romania.
CREATE OR REPLACE FUNCTION PartenerStrain(p_judet text, p_tara text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT lower(btrim(coalesce(p_judet, '')::text COLLATE "C")) IN ('strainatate', 'străinătate')
         OR lower(btrim(coalesce(p_tara, '')::text COLLATE "C")) NOT IN ('', 'romania', 'românia')
$$;

-- Where a partner is by its record (ClasaLivrare a client's, ClasaFurnizor a supplier's): 'intracomunitara' for one
-- identified for VAT in another member state (a VAT code that begins with that state's prefix in StateMembre: a
-- client's supplies exempt with deduction as an intra-Community supply), 'export' for any other partner outside
-- Romania (a foreign county, "Strainatate", a country other than Romania, or a code with a prefix that is neither
-- Romanian nor of a member state: a client's supplies exempt with deduction as an export), 'interna' for the rest (a
-- Romanian code, with or without RO, or none). A Greek code typed with the country's letters GR is read with
-- Greece's VAT prefix EL (CodTVAStat): Greece is a member state, its partner no export.
CREATE OR REPLACE FUNCTION CodTVAStat(p_cod text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN c.cod ~ '^GR[0-9]' THEN 'EL' || substr(c.cod, 3) ELSE c.cod END
  FROM (SELECT CodTVANormalizat(p_cod) COLLATE "C" AS cod) c
$$;

CREATE OR REPLACE FUNCTION ClasaPartener(p_cod text, p_judet text, p_tara text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT CASE
           WHEN c.cod ~ '^[A-Z]{2}[0-9A-Z]{2,13}$'
                AND EXISTS (SELECT 1 FROM statemembre s WHERE s.prefix::text COLLATE "C" = left(c.cod, 2) AND s.prefix <> 'RO')
             THEN 'intracomunitara'
           WHEN c.cod ~ '^[A-Z]{2}' AND c.cod !~ '^RO[0-9]' THEN 'export'
           WHEN c.strain THEN 'export'
           ELSE 'interna'
         END
  FROM (SELECT CodTVAStat(p_cod) COLLATE "C" AS cod, PartenerStrain(p_judet, p_tara) AS strain) c
$$;

-- Where a client's supplies go in the VAT return and what the invoice says of their VAT; null for a client not in the
-- catalogue.
CREATE OR REPLACE FUNCTION ClasaLivrare(p_client text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT ClasaPartener(m."cod fiscal", m.judet, m.tara) FROM magazine m WHERE m.magazin = p_client
$$;

-- A supplier's (Furnizori): a service bought from one 'intracomunitara' is an intra-Community service.
CREATE OR REPLACE FUNCTION ClasaFurnizor(p_furnizor text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT ClasaPartener(f."cod fiscal", f.judet, f.tara) FROM furnizori f WHERE f.furnizor = p_furnizor
$$;

-- The country a paper prints for a partner: the one its record names; else Romania for a partner of a Romanian
-- county; else the member state its VAT code begins with; else nothing.
CREATE OR REPLACE FUNCTION TaraPartener(p_tara text, p_judet text, p_cod text) RETURNS text
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT coalesce(
           nullif(btrim(coalesce(p_tara, '')::text), ''),
           CASE WHEN btrim(coalesce(p_judet, '')::text) <> '' AND NOT PartenerStrain(p_judet, NULL) THEN 'Romania' END,
           (SELECT s.tara::text FROM statemembre s WHERE s.prefix::text COLLATE "C" = left(CodTVAStat(p_cod) COLLATE "C", 2)),
           '')
$$;
