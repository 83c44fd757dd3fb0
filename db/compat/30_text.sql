-- Text functions with the original's behaviour: LEN ignores trailing blanks, CHARINDEX ignores case,
-- STR right-aligns, REPLICATE and SPACE give NULL for a negative count, LEFT / RIGHT refuse a negative
-- length; the results compare without regard to case (citext) like the text columns. CONVERT and CAST
-- to a text type go through to_text (style and length).

-- The text CONVERT(nvarchar(len), x, style) gives; len NULL = unbounded. A number that doesn't fit
-- in len characters becomes '*', as the original writes it.
CREATE OR REPLACE FUNCTION compat.fit(t text, len integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (CASE WHEN len IS NOT NULL AND pg_catalog.length(t) > len THEN '*' ELSE t END)::public.citext;

CREATE OR REPLACE FUNCTION compat.to_text(x text, style integer, len integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (CASE WHEN len IS NULL THEN x ELSE pg_catalog.left(x, len) END)::public.citext;
CREATE OR REPLACE FUNCTION compat.to_text(x timestamp, style integer, len integer) RETURNS public.citext
LANGUAGE sql STABLE PARALLEL SAFE
RETURN pg_catalog.left(compat.date_text(x, style), coalesce(len, 2147483647))::public.citext;
CREATE OR REPLACE FUNCTION compat.to_text(x numeric, style integer, len integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat.fit(x::text, len);
CREATE OR REPLACE FUNCTION compat.to_text(x double precision, style integer, len integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN compat.fit(compat.float_text(x, CASE style WHEN 1 THEN 8 WHEN 2 THEN 16 WHEN 3 THEN 17 ELSE 6 END), len);
CREATE OR REPLACE FUNCTION compat.to_text(x integer, style integer, len integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat.fit(x::text, len);
CREATE OR REPLACE FUNCTION compat.to_text(x bigint, style integer, len integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat.fit(x::text, len);
CREATE OR REPLACE FUNCTION compat.to_text(x smallint, style integer, len integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat.fit(x::text, len);
CREATE OR REPLACE FUNCTION compat.to_text(x uuid, style integer, len integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat.to_text(pg_catalog.upper(x::text), 0, len);

-- LEN: characters without the trailing blanks; a number or a date counts the text the original
-- would convert it to.
CREATE OR REPLACE FUNCTION compat.len(s text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.length(pg_catalog.rtrim(s, ' '));
CREATE OR REPLACE FUNCTION compat.len(x integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.length(x::text);
CREATE OR REPLACE FUNCTION compat.len(x bigint) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.length(x::text);
CREATE OR REPLACE FUNCTION compat.len(x numeric) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.length(x::text);
CREATE OR REPLACE FUNCTION compat.len(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.length(compat.float_text(x, 6));
CREATE OR REPLACE FUNCTION compat.len(x timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.length(compat.date_text(x, 0));

-- STR(x, len = 10, dec = 0): x rounded to dec decimals (at most 16), right-aligned in len characters;
-- fewer decimals when that makes it fit; '*' x len when the whole part doesn't fit.
CREATE OR REPLACE FUNCTION compat.str(x numeric, width integer DEFAULT 10, decimals integer DEFAULT 0)
RETURNS public.citext
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  t text;
BEGIN
  IF width <= 0 OR width > 8000 THEN RETURN NULL; END IF;
  FOR d IN REVERSE least(greatest(decimals, 0), 16)..0 LOOP
    t := pg_catalog.round(x, d)::text;
    IF pg_catalog.length(t) <= width THEN RETURN pg_catalog.lpad(t, width)::public.citext; END IF;
  END LOOP;
  RETURN pg_catalog.repeat('*', width)::public.citext;
END $$;
CREATE OR REPLACE FUNCTION compat.str(x double precision, width integer DEFAULT 10, decimals integer DEFAULT 0)
RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN compat.str(x::numeric, width, decimals);

-- CHARINDEX(what, where, start = 1): 1-based position, 0 when missing; case is ignored.
CREATE OR REPLACE FUNCTION compat.charindex(what text, hay text, start integer DEFAULT 1) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE
  WHEN what = '' THEN 0
  WHEN pg_catalog.strpos(pg_catalog.lower(pg_catalog.substr(hay, greatest(start, 1))), pg_catalog.lower(what)) = 0 THEN 0
  ELSE pg_catalog.strpos(pg_catalog.lower(pg_catalog.substr(hay, greatest(start, 1))), pg_catalog.lower(what))
       + greatest(start, 1) - 1
END;

CREATE OR REPLACE FUNCTION compat.replicate(s text, n integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN n < 0 THEN NULL ELSE pg_catalog.repeat(s, n) END::public.citext;
CREATE OR REPLACE FUNCTION compat.space(n integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN n < 0 THEN NULL ELSE pg_catalog.repeat(' ', n) END::public.citext;

CREATE OR REPLACE FUNCTION compat.left(s text, n integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN n < 0 THEN compat.fail('Lungime negativa transmisa functiei LEFT', '22023', NULL::public.citext)
            ELSE pg_catalog.left(s, n)::public.citext END;
CREATE OR REPLACE FUNCTION compat.left(x numeric, n integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN compat.left(x::text, n);
CREATE OR REPLACE FUNCTION compat.right(s text, n integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN n < 0 THEN compat.fail('Lungime negativa transmisa functiei RIGHT', '22023', NULL::public.citext)
            ELSE pg_catalog.right(s, n)::public.citext END;
CREATE OR REPLACE FUNCTION compat.right(x numeric, n integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN compat.right(x::text, n);
CREATE OR REPLACE FUNCTION compat.substring(s text, start integer, len integer) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.substring(s, start, len)::public.citext;
CREATE OR REPLACE FUNCTION compat.ltrim(s text) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.ltrim(s, ' ')::public.citext;
CREATE OR REPLACE FUNCTION compat.rtrim(s text) RETURNS public.citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.rtrim(s, ' ')::public.citext;

-- ISNUMERIC: 1 for a text that reads as a number, else 0 (NULL included).
CREATE OR REPLACE FUNCTION compat.isnumeric(s text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN s ~ '^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$' THEN 1 ELSE 0 END;

-- NEWID: a new identifier, in upper case as the original writes it.
CREATE OR REPLACE FUNCTION compat.newid() RETURNS public.citext
LANGUAGE sql VOLATILE PARALLEL SAFE RETURN pg_catalog.upper(pg_catalog.gen_random_uuid()::text)::public.citext;
