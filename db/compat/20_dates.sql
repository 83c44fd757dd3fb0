-- Dates: GETDATE, YEAR / MONTH / DAY, DATEADD / DATEDIFF / DATEPART with the part as text
-- ('day', 'month', ...: the translator writes the original's keyword as its canonical name), and the
-- text of a date in the styles of CONVERT, both ways. Weeks start on Sunday (the server's default).

CREATE OR REPLACE FUNCTION compat.getdate() RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE RETURN pg_catalog.statement_timestamp()::timestamp(3);
CREATE OR REPLACE FUNCTION compat.getutcdate() RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE RETURN (pg_catalog.statement_timestamp() AT TIME ZONE 'UTC')::timestamp(3);

CREATE OR REPLACE FUNCTION compat.year(d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.date_part('year', d)::integer;
CREATE OR REPLACE FUNCTION compat.month(d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.date_part('month', d)::integer;
CREATE OR REPLACE FUNCTION compat.day(d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN pg_catalog.date_part('day', d)::integer;

-- DATEADD(part, n, d): n is cut to a whole number; a month added to the 31st ends on the month's last day.
CREATE OR REPLACE FUNCTION compat.dateadd(part text, n double precision, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN d + CASE part
  WHEN 'year' THEN pg_catalog.make_interval(years => pg_catalog.trunc(n)::integer)
  WHEN 'quarter' THEN pg_catalog.make_interval(months => 3 * pg_catalog.trunc(n)::integer)
  WHEN 'month' THEN pg_catalog.make_interval(months => pg_catalog.trunc(n)::integer)
  WHEN 'day' THEN pg_catalog.make_interval(days => pg_catalog.trunc(n)::integer)
  WHEN 'dayofyear' THEN pg_catalog.make_interval(days => pg_catalog.trunc(n)::integer)
  WHEN 'weekday' THEN pg_catalog.make_interval(days => pg_catalog.trunc(n)::integer)
  WHEN 'week' THEN pg_catalog.make_interval(weeks => pg_catalog.trunc(n)::integer)
  WHEN 'hour' THEN pg_catalog.make_interval(hours => pg_catalog.trunc(n)::integer)
  WHEN 'minute' THEN pg_catalog.make_interval(mins => pg_catalog.trunc(n)::integer)
  WHEN 'second' THEN pg_catalog.make_interval(secs => pg_catalog.trunc(n))
  WHEN 'millisecond' THEN pg_catalog.make_interval(secs => pg_catalog.trunc(n) / 1000)
  ELSE compat.fail('Parte de data necunoscuta in DATEADD: ' || part, '22023', NULL::interval)
END;

-- Number of the Sunday-started week a day falls in, counted from 31 December 1899 (a Sunday).
CREATE OR REPLACE FUNCTION compat.week_number(d timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN pg_catalog.floor((d::date - date '1899-12-31') / 7.0)::bigint;

-- DATEDIFF(part, a, b): how many boundaries of the part lie between a and b (not whole periods):
-- DATEDIFF(year, '2025-12-31', '2026-01-01') is 1.
CREATE OR REPLACE FUNCTION compat.datediff(part text, a timestamp, b timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN (CASE part
  WHEN 'year' THEN pg_catalog.date_part('year', b) - pg_catalog.date_part('year', a)
  WHEN 'quarter' THEN (pg_catalog.date_part('year', b) * 4 + pg_catalog.date_part('quarter', b))
                    - (pg_catalog.date_part('year', a) * 4 + pg_catalog.date_part('quarter', a))
  WHEN 'month' THEN (pg_catalog.date_part('year', b) * 12 + pg_catalog.date_part('month', b))
                  - (pg_catalog.date_part('year', a) * 12 + pg_catalog.date_part('month', a))
  WHEN 'day' THEN b::date - a::date
  WHEN 'dayofyear' THEN b::date - a::date
  WHEN 'weekday' THEN b::date - a::date
  WHEN 'week' THEN compat.week_number(b) - compat.week_number(a)
  WHEN 'hour' THEN pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.date_trunc('hour', b)) / 3600)
                 - pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.date_trunc('hour', a)) / 3600)
  WHEN 'minute' THEN pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.date_trunc('minute', b)) / 60)
                   - pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.date_trunc('minute', a)) / 60)
  WHEN 'second' THEN pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.date_trunc('second', b)))
                   - pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.date_trunc('second', a)))
  WHEN 'millisecond' THEN pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.date_trunc('milliseconds', b)) * 1000)
                        - pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.date_trunc('milliseconds', a)) * 1000)
  ELSE compat.fail('Parte de data necunoscuta in DATEDIFF: ' || part, '22023', NULL::double precision)
END)::integer;

-- DATEPART(part, d). The week of the year counts from the week of 1 January (week 1), weeks starting
-- on Sunday; the weekday is 1 for Sunday ... 7 for Saturday.
CREATE OR REPLACE FUNCTION compat.datepart(part text, d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN (CASE part
  WHEN 'year' THEN pg_catalog.date_part('year', d)
  WHEN 'quarter' THEN pg_catalog.date_part('quarter', d)
  WHEN 'month' THEN pg_catalog.date_part('month', d)
  WHEN 'dayofyear' THEN pg_catalog.date_part('doy', d)
  WHEN 'day' THEN pg_catalog.date_part('day', d)
  WHEN 'week' THEN compat.week_number(d) - compat.week_number(pg_catalog.date_trunc('year', d)) + 1
  WHEN 'weekday' THEN pg_catalog.date_part('dow', d) + 1
  WHEN 'hour' THEN pg_catalog.date_part('hour', d)
  WHEN 'minute' THEN pg_catalog.date_part('minute', d)
  WHEN 'second' THEN pg_catalog.floor(pg_catalog.date_part('second', d))
  WHEN 'millisecond' THEN pg_catalog.floor(pg_catalog.date_part('milliseconds', d))::integer % 1000
  WHEN 'iso_week' THEN pg_catalog.date_part('week', d)
  ELSE compat.fail('Parte de data necunoscuta in DATEPART: ' || part, '22023', NULL::double precision)
END)::integer;

-- A date as text in a style of CONVERT: 0/100 "Jan  5 2026 12:00AM", 1/101 mm/dd/yy(yy),
-- 3/103 dd/mm/yy(yy), 4/104 dd.mm.yy(yy), 5/105 dd-mm-yy(yy), 11/111 yy(yy)/mm/dd, 12/112 yy(yy)mmdd,
-- 8/108 hh:mi:ss, 20/120 yyyy-mm-dd hh:mi:ss, 21/121 with milliseconds, 23 yyyy-mm-dd, 126 ISO 8601.
-- Stable like to_char, and without a volatile call of its own, so that the planner writes it into the
-- statement: a CONVERT of a date over a million rows then costs a to_char each, not a function call.
CREATE OR REPLACE FUNCTION compat.date_style_error(style integer) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN compat.fail('Stil de conversie necunoscut: ' || style, '22023', NULL::text);

CREATE OR REPLACE FUNCTION compat.date_text(d timestamp, style integer) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE
  WHEN d IS NULL THEN NULL
  WHEN coalesce(style, 0) IN (0, 100) THEN
    pg_catalog.to_char(d, 'Mon') || ' ' || pg_catalog.lpad(pg_catalog.to_char(d, 'FMDD'), 2) || ' '
    || pg_catalog.to_char(d, 'YYYY') || ' ' || pg_catalog.lpad(pg_catalog.to_char(d, 'FMHH12'), 2) || ':'
    || pg_catalog.to_char(d, 'MIAM')
  WHEN style = 1 THEN pg_catalog.to_char(d, 'MM/DD/YY')
  WHEN style = 101 THEN pg_catalog.to_char(d, 'MM/DD/YYYY')
  WHEN style = 3 THEN pg_catalog.to_char(d, 'DD/MM/YY')
  WHEN style = 103 THEN pg_catalog.to_char(d, 'DD/MM/YYYY')
  WHEN style = 4 THEN pg_catalog.to_char(d, 'DD.MM.YY')
  WHEN style = 104 THEN pg_catalog.to_char(d, 'DD.MM.YYYY')
  WHEN style = 5 THEN pg_catalog.to_char(d, 'DD-MM-YY')
  WHEN style = 105 THEN pg_catalog.to_char(d, 'DD-MM-YYYY')
  WHEN style = 11 THEN pg_catalog.to_char(d, 'YY/MM/DD')
  WHEN style = 111 THEN pg_catalog.to_char(d, 'YYYY/MM/DD')
  WHEN style = 12 THEN pg_catalog.to_char(d, 'YYMMDD')
  WHEN style = 112 THEN pg_catalog.to_char(d, 'YYYYMMDD')
  WHEN style IN (8, 108) THEN pg_catalog.to_char(d, 'HH24:MI:SS')
  WHEN style IN (20, 120) THEN pg_catalog.to_char(d, 'YYYY-MM-DD HH24:MI:SS')
  WHEN style IN (21, 121) THEN pg_catalog.to_char(d, 'YYYY-MM-DD HH24:MI:SS.MS')
  WHEN style = 23 THEN pg_catalog.to_char(d, 'YYYY-MM-DD')
  WHEN style = 126 THEN pg_catalog.to_char(d, 'YYYY-MM-DD"T"HH24:MI:SS.MS')
  ELSE compat.date_style_error(style)
END;

-- A text read as a date in a style of CONVERT (the day-month-year styles take '/', '.' or '-'; a
-- time may follow). Style 0 takes yyyy-mm-dd, yyyymmdd and dd/mm/yyyy (the day first, as in
-- Romania) and the text of style 0 itself. An empty text is 1 January 1900, as on the original;
-- anything else that is not a date is an error, never a guess.
CREATE OR REPLACE FUNCTION compat.to_datetime(s text, style integer) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  t text COLLATE "C" := pg_catalog.btrim(s);
  st integer := coalesce(style, 0);
  kind text;
  m text[];
  y integer;
  mo integer;
  d integer;
  rest text COLLATE "C" := '';
  h integer := 0;
  mi integer := 0;
  sec numeric := 0;
BEGIN
  IF s IS NULL THEN RETURN NULL; END IF;
  IF t = '' THEN RETURN timestamp '1900-01-01'; END IF;
  kind := CASE
    WHEN st IN (1, 101, 10, 110) THEN 'mdy'
    WHEN st IN (3, 103, 4, 104, 5, 105) THEN 'dmy'
    WHEN st IN (11, 111, 20, 120, 21, 121, 23, 126) THEN 'ymd'
    WHEN st IN (12, 112) THEN 'compact'
    WHEN st IN (0, 100) THEN 'any'
  END;
  IF kind IS NULL THEN
    RAISE EXCEPTION 'Stil de conversie necunoscut: %', st USING ERRCODE = '22023';
  END IF;
  IF kind IN ('ymd', 'any') THEN
    m := pg_catalog.regexp_match(t, CASE WHEN kind = 'any' THEN '^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(.*)$'
                                         ELSE '^(\d{4}|\d{2})[-/.](\d{1,2})[-/.](\d{1,2})(.*)$' END);
    IF m IS NOT NULL THEN y := m[1]; mo := m[2]; d := m[3]; rest := m[4];
      IF pg_catalog.length(m[1]) = 2 THEN y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END; END IF;
    END IF;
  END IF;
  IF y IS NULL AND kind IN ('compact', 'any') THEN
    m := pg_catalog.regexp_match(t, CASE WHEN kind = 'any' THEN '^(\d{4})(\d{2})(\d{2})(.*)$'
                                         ELSE '^(\d{4}|\d{2})(\d{2})(\d{2})(.*)$' END);
    IF m IS NOT NULL AND (kind = 'any' OR pg_catalog.length(t) - pg_catalog.length(m[4]) IN (6, 8)) THEN
      y := m[1]; mo := m[2]; d := m[3]; rest := m[4];
      IF pg_catalog.length(m[1]) = 2 THEN y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END; END IF;
    END IF;
  END IF;
  IF y IS NULL AND kind IN ('dmy', 'mdy', 'any') THEN
    m := pg_catalog.regexp_match(t, '^(\d{1,2})[-/.](\d{1,2})[-/.](\d{4}|\d{2})(.*)$');
    IF m IS NOT NULL THEN
      IF kind = 'mdy' THEN mo := m[1]; d := m[2]; ELSE d := m[1]; mo := m[2]; END IF;
      y := m[3]; rest := m[4];
      IF pg_catalog.length(m[3]) = 2 THEN y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END; END IF;
    END IF;
  END IF;
  IF y IS NULL AND t ~ '^\d{1,2}:\d{2}' THEN  -- a time alone: 1 January 1900 at that time
    y := 1900; mo := 1; d := 1; rest := t;
  END IF;
  IF y IS NULL AND kind = 'any' THEN
    -- "Jan  5 2026 12:00AM" and the like, as the server's own reader takes them
    BEGIN
      RETURN t::timestamp;
    EXCEPTION WHEN others THEN
      NULL;
    END;
  END IF;
  IF y IS NOT NULL AND pg_catalog.btrim(rest) <> '' THEN
    m := pg_catalog.regexp_match(rest, '^\s*T?(\d{1,2}):(\d{2})(?::(\d{2})(?:([.:])(\d{1,9}))?)?\s*([AaPp][Mm])?$');
    IF m IS NULL THEN
      y := NULL;
    ELSE
      h := m[1]; mi := m[2];
      sec := coalesce(m[3], '0')::numeric;
      IF m[5] IS NOT NULL THEN
        sec := sec + CASE WHEN m[4] = '.' THEN ('0.' || m[5])::numeric ELSE m[5]::numeric / 1000 END;
      END IF;
      IF m[6] IS NOT NULL THEN
        IF h < 1 OR h > 12 THEN y := NULL; END IF;
        IF pg_catalog.upper(m[6]) = 'PM' AND h < 12 THEN h := h + 12; END IF;
        IF pg_catalog.upper(m[6]) = 'AM' AND h = 12 THEN h := 0; END IF;
      END IF;
    END IF;
  END IF;
  IF y IS NULL OR y < 1 OR mo < 1 OR mo > 12 OR d < 1 OR h > 23 OR mi > 59 OR sec >= 60
     OR d > pg_catalog.date_part('day', pg_catalog.make_date(y, mo, 1) + interval '1 month - 1 day') THEN
    RAISE EXCEPTION 'Conversie esuata: textul "%" nu este o data valida (stilul %)', s, st USING ERRCODE = '22007';
  END IF;
  RETURN pg_catalog.make_timestamp(y, mo, d, h, mi, sec::double precision);
END $$;

CREATE OR REPLACE FUNCTION compat.to_datetime(d timestamp, style integer) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN d;
-- A number as a date: days since 1 January 1900, the fraction being the time of day.
CREATE OR REPLACE FUNCTION compat.to_datetime(n double precision, style integer) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN timestamp '1900-01-01' + pg_catalog.make_interval(secs => n * 86400);
