-- Text functions with the original's behaviour: LEN ignores trailing blanks, CHARINDEX ignores case,
-- STR right-aligns, REPLICATE and SPACE give NULL for a negative count, LEFT / RIGHT refuse a negative
-- length, REPLACE ignores case; the results keep the collation of their text arguments, so they compare
-- as the stored texts do. CONVERT and CAST to a text type go through to_text (style and length). Text
-- searches (strpos, regular expressions) run in the collation "C": the collation of the stored texts
-- refuses them.

-- The text CONVERT(nvarchar(len), x, style) gives; len NULL = unbounded. A number that doesn't fit
-- in len characters becomes '*', as the original writes it.
CREATE OR REPLACE FUNCTION compat.fit(t text, len integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN len IS NOT NULL AND pg_catalog.length(t) > len THEN '*' ELSE t END;

CREATE OR REPLACE FUNCTION compat.to_text(x text, style integer, len integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN len IS NULL THEN x ELSE pg_catalog.left(x, len) END;
CREATE OR REPLACE FUNCTION compat.to_text(x timestamp, style integer, len integer) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN pg_catalog.left(compat.date_text(x, style), coalesce(len, 2147483647));
CREATE OR REPLACE FUNCTION compat.to_text(x numeric, style integer, len integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat.fit(x::text, len);
CREATE OR REPLACE FUNCTION compat.to_text(x double precision, style integer, len integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN compat.fit(compat.float_text(x, CASE style WHEN 1 THEN 8 WHEN 2 THEN 16 WHEN 3 THEN 17 ELSE 6 END), len);
CREATE OR REPLACE FUNCTION compat.to_text(x integer, style integer, len integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat.fit(x::text, len);
CREATE OR REPLACE FUNCTION compat.to_text(x bigint, style integer, len integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat.fit(x::text, len);
CREATE OR REPLACE FUNCTION compat.to_text(x smallint, style integer, len integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat.fit(x::text, len);
-- Money: two decimals for style 0, two decimals and thousands separators for style 1, four for style 2.
CREATE OR REPLACE FUNCTION compat.to_text(x compat.money, style integer, len integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN compat.fit(CASE coalesce(style, 0)
  WHEN 1 THEN pg_catalog.regexp_replace(pg_catalog.round(x, 2)::text COLLATE "C", '(\d)(?=(\d{3})+\.)', '\1,', 'g')
  WHEN 2 THEN pg_catalog.round(x, 4)::text
  WHEN 126 THEN pg_catalog.round(x, 4)::text
  ELSE pg_catalog.round(x, 2)::text END, len);
CREATE OR REPLACE FUNCTION compat.to_text(x uuid, style integer, len integer) RETURNS text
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
RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  t text;
BEGIN
  IF width <= 0 OR width > 8000 THEN RETURN NULL; END IF;
  FOR d IN REVERSE least(greatest(decimals, 0), 16)..0 LOOP
    t := pg_catalog.round(x, d)::text;
    IF pg_catalog.length(t) <= width THEN RETURN pg_catalog.lpad(t, width); END IF;
  END LOOP;
  RETURN pg_catalog.repeat('*', width);
END $$;
CREATE OR REPLACE FUNCTION compat.str(x double precision, width integer DEFAULT 10, decimals integer DEFAULT 0)
RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN compat.str(x::numeric, width, decimals);
-- STR of a text: the text read as a number first, as the original converts it.
CREATE OR REPLACE FUNCTION compat.str(x text, width integer DEFAULT 10, decimals integer DEFAULT 0)
RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN compat.str(pg_catalog.btrim(x)::numeric, width, decimals);

-- CHARINDEX(what, where, start = 1): 1-based position, 0 when missing; case is ignored; NULL when an
-- argument is NULL. The NULLs are told in the body rather than by STRICT: a strict function whose body is
-- not strict (CASE) is called once a row, this one the planner writes into the statement.
CREATE OR REPLACE FUNCTION compat.charindex(what text, hay text, start integer DEFAULT 1) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE
  WHEN what IS NULL OR hay IS NULL OR start IS NULL THEN NULL
  WHEN what = '' THEN 0
  ELSE coalesce(nullif(pg_catalog.strpos(pg_catalog.lower(pg_catalog.substr(hay, greatest(start, 1))) COLLATE "C",
                                          pg_catalog.lower(what) COLLATE "C"), 0)
                + greatest(start, 1) - 1, 0)
END;

CREATE OR REPLACE FUNCTION compat.replicate(s text, n integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN n < 0 THEN NULL ELSE pg_catalog.repeat(s, n) END;
CREATE OR REPLACE FUNCTION compat.space(n integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN n < 0 THEN NULL ELSE pg_catalog.repeat(' ', n) END;

-- LEFT and RIGHT refuse a negative length. The length is checked by a strict function of its own, so
-- that LEFT stays a strict expression the planner writes into the statement, and a constant length is
-- checked once, when the statement is planned.
CREATE OR REPLACE FUNCTION compat.checked_length(fn text, n integer) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
  IF n < 0 THEN
    RAISE EXCEPTION USING MESSAGE = 'Lungime negativa transmisa functiei ' || fn, ERRCODE = '22023';
  END IF;
  RETURN n;
END $$;
CREATE OR REPLACE FUNCTION compat.left(s text, n integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.left(s, compat.checked_length('LEFT', n));
CREATE OR REPLACE FUNCTION compat.left(x numeric, n integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN compat.left(x::text, n);
CREATE OR REPLACE FUNCTION compat.right(s text, n integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.right(s, compat.checked_length('RIGHT', n));
CREATE OR REPLACE FUNCTION compat.right(x numeric, n integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN compat.right(x::text, n);
CREATE OR REPLACE FUNCTION compat.substring(s text, start integer, len integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.substring(s, start, len);
CREATE OR REPLACE FUNCTION compat.ltrim(s text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.ltrim(s, ' ');
CREATE OR REPLACE FUNCTION compat.rtrim(s text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.rtrim(s, ' ');

-- REPLACE: every occurrence, found without regard to case as the original finds it.
CREATE OR REPLACE FUNCTION compat.replace(s text, what text, repl text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN what COLLATE "C" = '' THEN s
            ELSE pg_catalog.regexp_replace(s COLLATE "und-x-icu",
                                           pg_catalog.regexp_replace(what COLLATE "und-x-icu", '([][.^$*+?(){}|\\/-])', '\\\1', 'g'),
                                           pg_catalog.replace(repl COLLATE "und-x-icu", '\', '\\'), 'gi') END;

-- ISNUMERIC: 1 for a text that reads as a number, else 0 (NULL included).
CREATE OR REPLACE FUNCTION compat.isnumeric(s text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN s COLLATE "C" ~ '^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$' THEN 1 ELSE 0 END;

-- NEWID: a new identifier, in upper case as the original writes it.
CREATE OR REPLACE FUNCTION compat.newid() RETURNS text
LANGUAGE sql VOLATILE PARALLEL SAFE RETURN pg_catalog.upper(pg_catalog.gen_random_uuid()::text);
