-- Comparisons as the original makes them: LIKE with its own patterns, a text compared with a number,
-- and the check before dropping a table.

-- The pattern of LIKE as a regular expression: % any characters, _ one character, [abc], [a-f] and
-- [^0-9] sets; every other character, the backslash included, stands for itself. A '[' that opens no
-- set is itself too. Letter case is ignored ((?i)), as in every comparison of text.
CREATE OR REPLACE FUNCTION compat.like_regex_sets(p text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  src text COLLATE "C" := p;
  n integer := pg_catalog.length(p);
  i integer := 1;
  c text COLLATE "C";
  close integer;
  body text COLLATE "C";
  j integer;
  out text COLLATE "C" := '(?i)^';
BEGIN
  WHILE i <= n LOOP
    c := pg_catalog.substr(src, i, 1);
    IF c = '%' THEN
      out := out || '.*';
    ELSIF c = '_' THEN
      out := out || '.';
    ELSIF c = '[' AND pg_catalog.strpos(pg_catalog.substr(src, i + 2), ']') > 0 THEN
      -- the set runs to the first ']' after its first character ("[]]" holds ']')
      close := i + 1 + pg_catalog.strpos(pg_catalog.substr(src, i + 2), ']');
      body := pg_catalog.substr(src, i + 1, close - i - 1);
      out := out || '[';
      j := 1;
      IF pg_catalog.left(body, 1) = '^' AND pg_catalog.length(body) > 1 THEN
        out := out || '^';
        j := 2;
      END IF;
      WHILE j <= pg_catalog.length(body) LOOP
        c := pg_catalog.substr(body, j, 1);
        IF c = '-' AND j > 1 AND j < pg_catalog.length(body) AND NOT (j = 2 AND pg_catalog.left(body, 1) = '^') THEN
          out := out || '-';
        ELSIF c IN ('\', ']', '[', '^', '-') THEN
          out := out || '\' || c;
        ELSE
          out := out || c;
        END IF;
        j := j + 1;
      END LOOP;
      out := out || ']';
      i := close;
    ELSIF c ~ '[[:alnum:]]' OR pg_catalog.ascii(c) > 127 OR c IN (' ', '''', '"', ',', ';', ':', '<', '>', '=', '!', '@', '#', '%', '&', '~', '`') THEN
      out := out || c;
    ELSE
      out := out || '\' || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out || '$';
END $$;

-- A pattern without sets by the server's own functions (cheap enough to run per row where the pattern
-- isn't a constant), one with sets by like_regex_sets.
CREATE OR REPLACE FUNCTION compat.like_regex(p text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.strpos(p COLLATE "C", '[') = 0
  THEN '(?i)^' || pg_catalog.replace(pg_catalog.replace(
         pg_catalog.regexp_replace(p COLLATE "C", '([].^$*+?(){}|\\/-])', '\\\1', 'g'), '%', '.*'), '_', '.') || '$'
  ELSE compat.like_regex_sets(p) END;

-- LIKE ... ESCAPE e: the escaped characters written as one-character sets, so that like_regex reads
-- them as themselves.
CREATE OR REPLACE FUNCTION compat.like_escape(p text, e text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  src text COLLATE "C" := p;
  esc text COLLATE "C" := e;
  out text COLLATE "C" := '';
  i integer := 1;
  c text COLLATE "C";
BEGIN
  IF pg_catalog.length(esc) <> 1 THEN
    RAISE EXCEPTION 'Caracterul de escape al lui LIKE trebuie sa fie un singur caracter' USING ERRCODE = '22019';
  END IF;
  WHILE i <= pg_catalog.length(src) LOOP
    c := pg_catalog.substr(src, i, 1);
    IF c = esc AND i < pg_catalog.length(src) THEN
      i := i + 1;
      c := pg_catalog.substr(src, i, 1);
      out := out || CASE WHEN c IN ('%', '_', '[') THEN '[' || c || ']' ELSE c END;
    ELSE
      out := out || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out;
END $$;

-- a LIKE p, written OPERATOR(compat.~~) by the translator. A number or a date is matched by the text
-- the original converts it to.
CREATE OR REPLACE FUNCTION compat.like(a text, p text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (a COLLATE "und-x-icu") OPERATOR(pg_catalog.~) compat.like_regex(p);
CREATE OR REPLACE FUNCTION compat.not_like(a text, p text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN NOT ((a COLLATE "und-x-icu") OPERATOR(pg_catalog.~) compat.like_regex(p));

DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('integer', 'a::text'), ('bigint', 'a::text'), ('smallint', 'a::text'),
                                 ('numeric', 'a::text'), ('double precision', 'compat.float_text(a, 6)'),
                                 ('timestamp', 'compat.date_text(a, 0)')) v(typ, txt) LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION compat.like(a %s, p text) RETURNS boolean LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN compat.like(%s, p)', t.typ, t.txt);
    EXECUTE format('CREATE OR REPLACE FUNCTION compat.not_like(a %s, p text) RETURNS boolean LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN compat.not_like(%s, p)', t.typ, t.txt);
  END LOOP;
  FOR t IN SELECT * FROM (VALUES ('text'), ('integer'), ('bigint'), ('smallint'), ('numeric'), ('double precision'),
                                 ('timestamp')) v(typ) LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                   WHERE n.nspname = 'compat' AND o.oprname = '~~' AND o.oprleft = t.typ::regtype
                     AND o.oprright = 'text'::regtype AND o.oprcode <> 0) THEN
      EXECUTE format('CREATE OPERATOR compat.~~ (LEFTARG = %s, RIGHTARG = text, FUNCTION = compat.like, '
                     'NEGATOR = OPERATOR(compat.!~~))', t.typ);
      EXECUTE format('CREATE OPERATOR compat.!~~ (LEFTARG = %s, RIGHTARG = text, FUNCTION = compat.not_like, '
                     'NEGATOR = OPERATOR(compat.~~))', t.typ);
    END IF;
  END LOOP;
  -- the text domains made before these functions existed
  PERFORM compat.ensure_like('compat.ntext'::regtype);
  PERFORM compat.ensure_like(t2.oid::regtype) FROM pg_type t2 JOIN pg_namespace n ON n.oid = t2.typnamespace
    WHERE n.nspname = 'compat' AND t2.typname ~ '^varchar_\d+$';
END $$;

-- A text compared with a number: the text converts to the number's type, as on the original (an empty
-- text is 0; a text that is no number is an error).
CREATE OR REPLACE FUNCTION compat.to_numeric(x text) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN pg_catalog.btrim(x) COLLATE "C" = '' THEN 0 ELSE pg_catalog.btrim(x)::numeric END;
CREATE OR REPLACE FUNCTION compat.to_float(x text) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN pg_catalog.btrim(x) COLLATE "C" = '' THEN 0 ELSE pg_catalog.btrim(x)::double precision END;

DO $$
DECLARE
  t record;
  o record;
  fn text;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('smallint', 'compat.to_int', 'int2'), ('integer', 'compat.to_int', 'int4'),
                                 ('bigint', 'compat.to_bigint', 'int8'), ('numeric', 'compat.to_numeric', 'num'),
                                 ('double precision', 'compat.to_float', 'flt')) v(typ, conv, tag) LOOP
    FOR o IN SELECT * FROM (VALUES ('=', 'eq', '=', '<>', 'eqsel', 'eqjoinsel'), ('<>', 'ne', '<>', '=', 'neqsel', 'neqjoinsel'),
                                   ('<', 'lt', '>', '>=', 'scalarltsel', 'scalarltjoinsel'),
                                   ('>', 'gt', '<', '<=', 'scalargtsel', 'scalargtjoinsel'),
                                   ('<=', 'le', '>=', '>', 'scalarlesel', 'scalarlejoinsel'),
                                   ('>=', 'ge', '<=', '<', 'scalargesel', 'scalargejoinsel')) v(op, name, com, neg, rs, js) LOOP
      fn := format('compat.text_%s_%s', o.name, t.tag);
      EXECUTE format('CREATE OR REPLACE FUNCTION %s(a text, b %s) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT '
                     'PARALLEL SAFE RETURN %s(a) OPERATOR(pg_catalog.%s) b', fn, t.typ, t.conv, o.op);
      EXECUTE format('CREATE OR REPLACE FUNCTION compat.%s_%s_text(a %s, b text) RETURNS boolean LANGUAGE sql '
                     'IMMUTABLE STRICT PARALLEL SAFE RETURN a OPERATOR(pg_catalog.%s) %s(b)',
                     t.tag, o.name, t.typ, o.op, t.conv);
      IF NOT EXISTS (SELECT 1 FROM pg_operator p JOIN pg_namespace n ON n.oid = p.oprnamespace
                     WHERE n.nspname = 'compat' AND p.oprname = o.op AND p.oprleft = 'text'::regtype
                       AND p.oprright = t.typ::regtype AND p.oprcode <> 0) THEN
        EXECUTE format('CREATE OPERATOR compat.%s (LEFTARG = text, RIGHTARG = %s, FUNCTION = %s, '
                       'COMMUTATOR = OPERATOR(compat.%s), NEGATOR = OPERATOR(compat.%s), RESTRICT = %s, JOIN = %s)',
                       o.op, t.typ, fn, o.com, o.neg, o.rs, o.js);
      END IF;
      IF NOT EXISTS (SELECT 1 FROM pg_operator p JOIN pg_namespace n ON n.oid = p.oprnamespace
                     WHERE n.nspname = 'compat' AND p.oprname = o.op AND p.oprleft = t.typ::regtype
                       AND p.oprright = 'text'::regtype AND p.oprcode <> 0) THEN
        EXECUTE format('CREATE OPERATOR compat.%s (LEFTARG = %s, RIGHTARG = text, FUNCTION = compat.%s_%s_text, '
                       'COMMUTATOR = OPERATOR(compat.%s), NEGATOR = OPERATOR(compat.%s), RESTRICT = %s, JOIN = %s)',
                       o.op, t.typ, t.tag, o.name, o.com, o.neg, o.rs, o.js);
      END IF;
    END LOOP;
  END LOOP;
END $$;

-- A text added to a number (a document number kept as text, plus one): the text converts to the
-- number's type and the two add up, as on the original; text + text stays a concatenation (00_base.sql).
DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('smallint', 'compat.to_int', 'int2'), ('integer', 'compat.to_int', 'int4'),
                                 ('bigint', 'compat.to_bigint', 'int8'), ('numeric', 'compat.to_numeric', 'num'),
                                 ('double precision', 'compat.to_float', 'flt')) v(typ, conv, tag) LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION compat.text_plus_%s(a text, b %s) RETURNS %s LANGUAGE sql IMMUTABLE '
                   'STRICT PARALLEL SAFE RETURN %s(a) OPERATOR(pg_catalog.+) b', t.tag, t.typ, t.typ, t.conv);
    EXECUTE format('CREATE OR REPLACE FUNCTION compat.%s_plus_text(a %s, b text) RETURNS %s LANGUAGE sql IMMUTABLE '
                   'STRICT PARALLEL SAFE RETURN a OPERATOR(pg_catalog.+) %s(b)', t.tag, t.typ, t.typ, t.conv);
    IF NOT EXISTS (SELECT 1 FROM pg_operator p JOIN pg_namespace n ON n.oid = p.oprnamespace
                   WHERE n.nspname = 'compat' AND p.oprname = '+' AND p.oprleft = 'text'::regtype
                     AND p.oprright = t.typ::regtype AND p.oprcode <> 0) THEN
      EXECUTE format('CREATE OPERATOR compat.+ (LEFTARG = text, RIGHTARG = %s, FUNCTION = compat.text_plus_%s, '
                     'COMMUTATOR = OPERATOR(compat.+))', t.typ, t.tag);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_operator p JOIN pg_namespace n ON n.oid = p.oprnamespace
                   WHERE n.nspname = 'compat' AND p.oprname = '+' AND p.oprleft = t.typ::regtype
                     AND p.oprright = 'text'::regtype AND p.oprcode <> 0) THEN
      EXECUTE format('CREATE OPERATOR compat.+ (LEFTARG = %s, RIGHTARG = text, FUNCTION = compat.%s_plus_text, '
                     'COMMUTATOR = OPERATOR(compat.+))', t.typ, t.tag);
    END IF;
  END LOOP;
END $$;

-- DROP TABLE of a table that isn't there: the original's message rather than the server's (which,
-- for a temporary table before the session made one, names the temporary schema).
CREATE OR REPLACE FUNCTION compat.check_drop(qualified text, written text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF pg_catalog.to_regclass(qualified) IS NULL THEN
    RAISE EXCEPTION 'Tabelul ''%'' nu poate fi sters: nu exista sau nu aveti dreptul.', written
      USING ERRCODE = '42P01';
  END IF;
EXCEPTION WHEN invalid_schema_name THEN
  RAISE EXCEPTION 'Tabelul ''%'' nu poate fi sters: nu exista sau nu aveti dreptul.', written USING ERRCODE = '42P01';
END $$;
