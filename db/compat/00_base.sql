-- Schema compat: what statements written in SQL Server's dialect need and PostgreSQL lacks.
-- Every file of this folder runs again on every install: CREATE OR REPLACE and IF NOT EXISTS only.
-- Text columns are citext (comparisons and LIKE without regard to case); citext lives in public.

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

-- The text type of a declared length n: a domain over citext, made on first use. The length is
-- checked as the original checks it: a longer text is refused, never cut.
CREATE OR REPLACE FUNCTION compat.ensure_varchar(n integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF n IS NULL OR n < 1 OR n > 10485760 THEN
    RAISE EXCEPTION 'Lungime de text invalida: %', n USING ERRCODE = '22023';
  END IF;
  IF to_regtype('compat.varchar_' || n) IS NULL THEN
    BEGIN
      EXECUTE format('CREATE DOMAIN compat.%I AS public.citext CHECK (pg_catalog.length(VALUE) <= %s)',
                     'varchar_' || n, n);
    EXCEPTION WHEN duplicate_object OR unique_violation THEN
      NULL;  -- made meanwhile by another session
    END;
  END IF;
END $$;

-- `+` on text: concatenation that gives NULL when either side is NULL, as the original's does. The
-- result compares without regard to case like every text of the database. Numbers keep the
-- server's own `+` (a number and an untyped literal add up as numbers, as on the original).
CREATE OR REPLACE FUNCTION compat.text_plus(a text, b text) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN (a OPERATOR(pg_catalog.||) b)::public.citext;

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
