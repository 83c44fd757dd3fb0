-- Schema compat: what statements written in SQL Server's dialect need and PostgreSQL lacks.
-- Every file of this folder runs again on every install: CREATE OR REPLACE and IF NOT EXISTS only.
-- Text columns are of the domains compat.ntext and compat.varchar_<n> (below): Romanian order, case
-- ignored in comparisons, blanks counted (the data layer writes no trailing blanks). citext (in public) remains for the spelling dictionary.

CREATE EXTENSION IF NOT EXISTS citext WITH SCHEMA public;
CREATE SCHEMA IF NOT EXISTS compat;

-- How the schema's designers spelled the names that the server keeps in lower case
-- ("cod produs" -> "Cod Produs"): filled from the DDL files, read by every connection for field names.
CREATE TABLE IF NOT EXISTS compat.spelling (
  lname public.citext PRIMARY KEY,
  spelled text NOT NULL
);

-- Raises an error from an expression; `sample` gives the type the expression needs. Volatile, so
-- that the planner never evaluates it ahead of the CASE branch it stands in.
CREATE OR REPLACE FUNCTION compat.fail(message text, state text, sample anyelement) RETURNS anyelement
LANGUAGE plpgsql VOLATILE PARALLEL SAFE AS $$
BEGIN
  RAISE EXCEPTION USING MESSAGE = message, ERRCODE = state;
  RETURN sample;
END $$;

-- The collation of every text of the database: Romanian order (a ă â b ... s ș t ț ... z), letter
-- case ignored, ș/ş and ț/ţ alike; a blank is a character like any other, so 'DMF1' is not 'DMF 1'.
-- Trailing blanks do not reach the tables (the data layer drops them from the values it sends), so
-- 'DMF ' typed finds and groups with 'DMF'. ICU gives it on any cluster, whatever locale the cluster was
-- made with. Databases made when blanks were ignored are brought to it by catastif-db (dbtool.cpp).
CREATE COLLATION IF NOT EXISTS compat.ro_ci
  (provider = icu, locale = 'ro-u-ks-level2', deterministic = false);

-- Text without a declared length (nvarchar(max), ntext) and the money type, which converts to text
-- with two decimals.
DO $$
BEGIN
  IF to_regtype('compat.ntext') IS NULL THEN
    CREATE DOMAIN compat.ntext AS text COLLATE compat.ro_ci;
  END IF;
  IF to_regtype('compat.money') IS NULL THEN
    CREATE DOMAIN compat.money AS numeric(19,4);
  END IF;
END $$;

-- Functions that once gave citext give text now (the collation of their arguments): the old ones go,
-- with the operators made over them, and are made again by the files that follow.
DO $$
DECLARE
  f text;
BEGIN
  FOR f IN SELECT p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
           WHERE n.nspname = 'compat' AND p.prorettype = 'public.citext'::regtype
             AND p.proname <> 'citext_plus' LOOP
    EXECUTE format('DROP FUNCTION IF EXISTS %s CASCADE', f);  -- one may have gone with another
  END LOOP;
END $$;

-- The text type of a declared length n: a domain over text in the collation compat.ro_ci, made on first
-- use. The length is checked as the original checks it: a longer text is refused, never cut. LIKE on
-- the domain works in hand-written statements too (compat.like, the original's patterns).
CREATE OR REPLACE FUNCTION compat.ensure_varchar(n integer) RETURNS void
LANGUAGE plpgsql SET search_path = compat, public, pg_temp AS $$
DECLARE
  dom text := 'compat.varchar_' || n;
BEGIN
  IF n IS NULL OR n < 1 OR n > 10485760 THEN
    RAISE EXCEPTION 'Lungime de text invalida: %', n USING ERRCODE = '22023';
  END IF;
  IF to_regtype(dom) IS NULL THEN
    BEGIN
      EXECUTE format('CREATE DOMAIN compat.%I AS text COLLATE compat.ro_ci CHECK (pg_catalog.length(VALUE) <= %s)',
                     'varchar_' || n, n);
    EXCEPTION WHEN duplicate_object OR unique_violation THEN
      NULL;  -- made meanwhile by another session
    END;
  END IF;
  PERFORM compat.ensure_like(to_regtype(dom));
END $$;

-- The LIKE operators of a text domain (the original's patterns, without regard to case), for the
-- statements written by hand: `column LIKE 'x%'` (the pattern read as the domain) and `column LIKE
-- text`. Statements of the data layer name the operator over text themselves.
CREATE OR REPLACE FUNCTION compat.ensure_like(dom regtype) RETURNS void
LANGUAGE plpgsql SET search_path = compat, public, pg_temp AS $$
DECLARE
  pat text;
BEGIN
  IF (SELECT typbasetype FROM pg_type WHERE oid = dom) <> 'text'::regtype
     OR to_regprocedure('compat.like(text, text)') IS NULL THEN
    RETURN;
  END IF;
  FOREACH pat IN ARRAY ARRAY[dom::text, 'text'] LOOP
    IF EXISTS (SELECT 1 FROM pg_operator o WHERE o.oprname = '~~' AND o.oprleft = dom AND o.oprright = pat::regtype
               AND o.oprcode <> 0) THEN
      CONTINUE;
    END IF;
    BEGIN
      EXECUTE format('CREATE OR REPLACE FUNCTION compat.like(a %s, p %s) RETURNS boolean LANGUAGE sql IMMUTABLE '
                     'PARALLEL SAFE RETURN compat.like(a::text, p::text)', dom, pat);
      EXECUTE format('CREATE OR REPLACE FUNCTION compat.not_like(a %s, p %s) RETURNS boolean LANGUAGE sql '
                     'IMMUTABLE PARALLEL SAFE RETURN compat.not_like(a::text, p::text)', dom, pat);
      EXECUTE format('CREATE OPERATOR compat.~~ (LEFTARG = %s, RIGHTARG = %s, FUNCTION = compat.like, '
                     'NEGATOR = OPERATOR(compat.!~~))', dom, pat);
      EXECUTE format('CREATE OPERATOR compat.!~~ (LEFTARG = %s, RIGHTARG = %s, FUNCTION = compat.not_like, '
                     'NEGATOR = OPERATOR(compat.~~))', dom, pat);
    EXCEPTION WHEN duplicate_object OR duplicate_function OR unique_violation THEN
      NULL;  -- made meanwhile by another session
    END;
  END LOOP;
END $$;

-- `+` on text: concatenation that gives NULL when either side is NULL, as the original's does. The
-- result keeps the collation of its sides, so a stored text joined to a literal still compares as
-- the stored text does. Numbers keep the server's own `+` (a number and an untyped literal add up as
-- numbers, as on the original).
CREATE OR REPLACE FUNCTION compat.text_plus(a text, b text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN a OPERATOR(pg_catalog.||) b;

CREATE OR REPLACE FUNCTION compat.citext_plus(a public.citext, b public.citext) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN (a::text OPERATOR(pg_catalog.||) b::text)::public.citext;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                 WHERE n.nspname = 'compat' AND o.oprname = '+'
                   AND o.oprleft = 'text'::regtype AND o.oprright = 'text'::regtype) THEN
    CREATE OPERATOR compat.+ (LEFTARG = text, RIGHTARG = text, FUNCTION = compat.text_plus);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                 WHERE n.nspname = 'compat' AND o.oprname = '+'
                   AND o.oprleft = 'public.citext'::regtype AND o.oprright = 'public.citext'::regtype) THEN
    CREATE OPERATOR compat.+ (LEFTARG = public.citext, RIGHTARG = public.citext, FUNCTION = compat.citext_plus);
  END IF;
END $$;
