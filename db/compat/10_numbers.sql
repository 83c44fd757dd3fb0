-- Numbers: ROUND on every numeric type, conversions that truncate as the original truncates
-- (CONVERT(int, 3.7) is 3, where a cast of PostgreSQL rounds to 4), and the text of a float.

CREATE OR REPLACE FUNCTION compat.round(x numeric, n integer) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.round(x, n);
CREATE OR REPLACE FUNCTION compat.round(x double precision, n integer) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.round(x::numeric, n)::double precision;
CREATE OR REPLACE FUNCTION compat.round(x integer, n integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.round(x::numeric, n)::integer;
CREATE OR REPLACE FUNCTION compat.round(x bigint, n integer) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.round(x::numeric, n)::bigint;
-- ROUND(x, n, f): f other than 0 truncates instead.
CREATE OR REPLACE FUNCTION compat.round(x numeric, n integer, f integer) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN coalesce(f, 0) = 0 THEN pg_catalog.round(x, n) ELSE pg_catalog.trunc(x, n) END;
CREATE OR REPLACE FUNCTION compat.round(x double precision, n integer, f integer) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (CASE WHEN coalesce(f, 0) = 0 THEN pg_catalog.round(x::numeric, n) ELSE pg_catalog.trunc(x::numeric, n) END)::double precision;

-- CONVERT(int, x) and CAST(x AS int): toward zero; an empty text is 0, as on the original.
CREATE OR REPLACE FUNCTION compat.to_int(x numeric) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.trunc(x)::integer;
CREATE OR REPLACE FUNCTION compat.to_int(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.trunc(x)::integer;
CREATE OR REPLACE FUNCTION compat.to_int(x integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN x;
CREATE OR REPLACE FUNCTION compat.to_int(x bigint) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN x::integer;
CREATE OR REPLACE FUNCTION compat.to_int(x text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN pg_catalog.btrim(x) = '' THEN 0 ELSE pg_catalog.btrim(x)::integer END;

CREATE OR REPLACE FUNCTION compat.to_bigint(x numeric) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.trunc(x)::bigint;
CREATE OR REPLACE FUNCTION compat.to_bigint(x double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.trunc(x)::bigint;
CREATE OR REPLACE FUNCTION compat.to_bigint(x bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN x;
CREATE OR REPLACE FUNCTION compat.to_bigint(x text) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN pg_catalog.btrim(x) = '' THEN 0 ELSE pg_catalog.btrim(x)::bigint END;

CREATE OR REPLACE FUNCTION compat.to_smallint(x numeric) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.trunc(x)::smallint;
CREATE OR REPLACE FUNCTION compat.to_smallint(x double precision) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.trunc(x)::smallint;
CREATE OR REPLACE FUNCTION compat.to_smallint(x bigint) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN x::smallint;
CREATE OR REPLACE FUNCTION compat.to_smallint(x text) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN pg_catalog.btrim(x) = '' THEN 0 ELSE pg_catalog.btrim(x)::smallint END;

-- CONVERT(bit, x): 1 for anything but zero; 'true' and 'false' as words.
CREATE OR REPLACE FUNCTION compat.to_bit(x numeric) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN CASE WHEN x <> 0 THEN 1 ELSE 0 END::smallint;
CREATE OR REPLACE FUNCTION compat.to_bit(x double precision) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN CASE WHEN x <> 0 THEN 1 ELSE 0 END::smallint;
CREATE OR REPLACE FUNCTION compat.to_bit(x text) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE pg_catalog.lower(pg_catalog.btrim(x)) WHEN 'true' THEN 1 WHEN 'false' THEN 0
            ELSE compat.to_bit(pg_catalog.btrim(x)::numeric) END::smallint;

-- A float as the original writes it in text: `digits` significant digits at most (6 for style 0),
-- scientific notation with a three-digit exponent outside 1e-4 .. 10^digits (1.23457e+008).
CREATE OR REPLACE FUNCTION compat.float_text(x double precision, digits integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  v numeric;
  e integer;
  mant numeric;
  s text;
BEGIN
  IF x = 0 THEN RETURN '0'; END IF;
  IF x = 'NaN'::double precision OR x IN ('Infinity'::double precision, '-Infinity'::double precision) THEN
    RETURN x::text;
  END IF;
  v := x::numeric;
  e := pg_catalog.floor(pg_catalog.log(pg_catalog.abs(v)))::integer;
  v := pg_catalog.round(v, digits - 1 - e);
  IF v <> 0 THEN e := pg_catalog.floor(pg_catalog.log(pg_catalog.abs(v)))::integer; END IF;
  IF e < -4 OR e >= digits THEN
    mant := pg_catalog.round(x::numeric / (10::numeric ^ e), digits - 1);
    IF pg_catalog.abs(mant) >= 10 THEN
      mant := pg_catalog.round(mant / 10, digits - 1);
      e := e + 1;
    END IF;
    s := mant::text;
    IF pg_catalog.strpos(s, '.') > 0 THEN s := pg_catalog.rtrim(pg_catalog.rtrim(s, '0'), '.'); END IF;
    RETURN s || 'e' || CASE WHEN e < 0 THEN '-' ELSE '+' END || pg_catalog.lpad(pg_catalog.abs(e)::text, 3, '0');
  END IF;
  s := v::text;
  IF pg_catalog.strpos(s, '.') > 0 THEN s := pg_catalog.rtrim(pg_catalog.rtrim(s, '0'), '.'); END IF;
  RETURN s;
END $$;
