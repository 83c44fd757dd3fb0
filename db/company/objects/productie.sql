-- Production orders and the month's payroll row of one employee (docs/rules/payroll.md, "Production orders,
-- piecework and medical leave").

-- A text handed to a server object: refused, naming the field, when it is longer than its column or
-- holds a NUL; never cut.
CREATE OR REPLACE FUNCTION VerificaTextCamp(p_text text, p_camp text, p_lungime int) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_text IS NOT NULL AND char_length(p_text) > p_lungime THEN
    RAISE EXCEPTION 'Campul % are % caractere; cel mult % sunt permise.', p_camp, char_length(p_text), p_lungime
      USING ERRCODE = 'string_data_right_truncation';
  END IF;
END;
$$;

-- A new production order: its number is the next of counter "CP" ("CP 00042"), a number already held by
-- an order being passed over. The product must have a technical sheet, the quantity be at least 0.01, the
-- deadline not before the order's day and IdSup, when given, name a client order (CC with Ec 161).
CREATE OR REPLACE FUNCTION pCC(DataDoc timestamp, DataLimita timestamp, Cod text, Denumire text,
                               Cantitate numeric, Intocmit text, IdSup text, OUT Id text)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  n int;
  v_sup text := coalesce(rtrim(pCC.IdSup), '');
BEGIN
  PERFORM VerificaTextCamp(pCC.Cod, 'Cod Produs', 20);
  PERFORM VerificaTextCamp(pCC.Denumire, 'Denumire Produs', 50);
  PERFORM VerificaTextCamp(pCC.Intocmit, 'Intocmit', 50);
  PERFORM VerificaTextCamp(v_sup, 'Comanda', 20);
  IF pCC.DataDoc IS NULL OR pCC.DataLimita IS NULL THEN
    RAISE EXCEPTION 'Data documentului si data limita sunt obligatorii.' USING ERRCODE = 'check_violation';
  END IF;
  IF pCC.DataLimita::date < pCC.DataDoc::date THEN
    RAISE EXCEPTION 'Data limita (%) este inaintea datei documentului (%).',
      to_char(pCC.DataLimita, 'DD/MM/YYYY'), to_char(pCC.DataDoc, 'DD/MM/YYYY') USING ERRCODE = 'check_violation';
  END IF;
  IF pCC.Cantitate IS NULL OR pCC.Cantitate < 0.01 THEN
    RAISE EXCEPTION 'Cantitatea comenzii de productie trebuie sa fie cel putin 0.01.' USING ERRCODE = 'check_violation';
  END IF;
  IF pCC.Cod IS NULL OR NOT EXISTS (SELECT 1 FROM pft f WHERE f.cod = pCC.Cod) THEN
    RAISE EXCEPTION 'Produsul % nu are fisa tehnologica.', coalesce(pCC.Cod, '') USING ERRCODE = 'check_violation';
  END IF;
  IF v_sup <> '' AND NOT EXISTS (SELECT 1 FROM cc c WHERE c.document = v_sup AND c.ec = 161) THEN
    RAISE EXCEPTION 'Comanda % nu este o comanda de client.', v_sup USING ERRCODE = 'check_violation';
  END IF;
  -- A company whose orders were numbered before the counter existed goes on after its highest number.
  INSERT INTO contoaredocumente (contor, ultimul)
  SELECT 'CP', coalesce(max(substring(p.id FROM 4)::int), 0) FROM pc p WHERE p.id::text COLLATE "C" ~ '^CP [0-9]{1,9}$'
  ON CONFLICT DO NOTHING;
  LOOP
    n := UrmatorulNumar('CP');
    Id := 'CP ' || lpad(n::text, 5, '0');
    EXIT WHEN NOT EXISTS (SELECT 1 FROM pc p WHERE p.id = pCC.Id);
  END LOOP;
  INSERT INTO pc (id, cod, denumire, datadoc, datalimita, cantitate, intocmit, idsup)
  VALUES (pCC.Id, pCC.Cod, pCC.Denumire, pCC.DataDoc, pCC.DataLimita, pCC.Cantitate, pCC.Intocmit, v_sup);
END;
$$;

-- The quantity of each product (code LIKE p_model) already put into production for each client order.
CREATE OR REPLACE FUNCTION productiegrcom(p_model text)
RETURNS TABLE (cod text, idsup text, cantitate numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT p.cod::text, p.idsup::text, sum(p.cantitate)
  FROM pc p
  WHERE p.cod LIKE p_model AND p.idsup <> ''
  GROUP BY p.cod, p.idsup
$$;

-- The hours of a working day of an employee: the digits of Sal_Pers.Timp ("6", "4 ore"), 8 when it
-- holds none ("Normal") or more than 24.
CREATE OR REPLACE FUNCTION OreZiSalariat(p_timp text) RETURNS int
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d text := substring(coalesce(p_timp, '')::text COLLATE "C" FROM '[0-9]+');
BEGIN
  IF d IS NULL OR length(d) > 2 OR d::int NOT BETWEEN 1 AND 24 THEN
    RETURN 8;
  END IF;
  RETURN d::int;
END;
$$;

-- The public holidays of a year (Labour Code, Law 53/2003, art. 139 (1)): 1 and 2 January, 6 and 7 January,
-- 24 January, Good Friday, the first and second day of Easter, 1 May, 1 June, the first and second day of
-- Pentecost, 15 August, 30 November, 1 December, 25 and 26 December; Easter and Pentecost by the Orthodox
-- calendar (the Julian reckoning of Easter, 13 days later in the Gregorian calendar of 1900 to 2099).
CREATE OR REPLACE FUNCTION SarbatoriLegale(y int) RETURNS SETOF date LANGUAGE sql IMMUTABLE AS
$$ SELECT make_date($1, m, d) FROM (VALUES (1, 1), (1, 2), (1, 6), (1, 7), (1, 24), (5, 1), (6, 1), (8, 15), (11, 30),
                                           (12, 1), (12, 25), (12, 26)) AS f (m, d)
   UNION
   SELECT p.paste + k FROM (SELECT make_date($1, (x.d + x.e + 114) / 31, (x.d + x.e + 114) % 31 + 1) + 13 AS paste
                            FROM (SELECT z.d, (2 * ($1 % 4) + 4 * ($1 % 7) - z.d + 34) % 7 AS e
                                  FROM (SELECT (19 * ($1 % 19) + 15) % 30 AS d) AS z) AS x) AS p
   CROSS JOIN (VALUES (-2), (0), (1), (49), (50)) AS o (k) $$;

-- The working days (Monday to Friday, not a public holiday) of the month that starts on p_luna before p_angajat, a
-- day within the month or after it (then all of them).
CREATE OR REPLACE FUNCTION ZileLucratoareInainte(p_angajat date, p_luna date) RETURNS int
LANGUAGE sql IMMUTABLE AS
$$ SELECT count(*)::int FROM generate_series($2, least($1, ($2 + interval '1 month')::date) - 1, interval '1 day') AS d
   WHERE extract(isodow FROM d) < 6 AND d::date NOT IN (SELECT SarbatoriLegale(extract(year FROM $2)::int)) $$;

-- The days an employee worked in the month that starts on p_luna: the month's working days p_tll (TLL of the
-- employee's group) less the days of leave and absence p_absente and, for a contract that starts within the month,
-- the working days before its first day; never below 0. Without a query of its own, so that a statement calling it
-- a row at a time takes it in as an expression and counts the days only for a hire after the month's first day.
CREATE OR REPLACE FUNCTION ZileLucrateLuna(p_tll int, p_absente int, p_angajat date, p_luna date) RETURNS int
LANGUAGE sql IMMUTABLE AS
$$ SELECT greatest(0, coalesce($1, 0) - coalesce($2, 0)
                      - CASE WHEN $3 > $4 THEN ZileLucratoareInainte($3, $4) ELSE 0 END) $$;

-- The month's pay row of employee Cod after its leave changed: the days worked are the month's working
-- days (TLL of the employee's group) less leave and absences and, in the month of the hire, the working days
-- before it (ZileLucrateLuna), never below 0. Paid by time: the realised
-- salary is the salary in proportion to the days worked, the hours worked the days by the hours a day
-- (whole hours); paid by the piece (Tip "Acord"): the month's piecework at the norms' rates, never less than
-- the month's minimum wage for the hours of the employee's day and the days worked (Labour Code art. 164). A
-- missing row of the month is made.
CREATE OR REPLACE FUNCTION sal_modi(Cod text, t int) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  p record;
  s record;
  v_tll int;
  v_lucrate int;
  v_realizat numeric;
  v_salmin numeric;
BEGIN
  SELECT sp.cod, sp.tip, sp.salariu, sp.timp, sp.grupamunca, sp.dataangajarii INTO p FROM sal_pers sp WHERE sp.cod = sal_modi.Cod;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Salariatul cu marca % nu exista.', sal_modi.Cod USING ERRCODE = 'no_data_found';
  END IF;
  IF sal_modi.t IS NULL OR sal_modi.t NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'Luna % nu exista.', sal_modi.t USING ERRCODE = 'check_violation';
  END IF;
  INSERT INTO sal_sal (cod, t, grupamunca) VALUES (p.cod, sal_modi.t, p.grupamunca) ON CONFLICT DO NOTHING;
  SELECT * INTO s FROM sal_sal ss WHERE ss.cod = p.cod AND ss.t = sal_modi.t FOR UPDATE;
  SELECT sp.tll, sp.salmin INTO v_tll, v_salmin FROM sal_para sp WHERE sp.t = sal_modi.t AND sp.grupa = coalesce(s.grupamunca, p.grupamunca);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Lipsesc parametrii de salarizare ai lunii % pentru grupa "%".', sal_modi.t,
      coalesce(s.grupamunca, p.grupamunca, '') USING ERRCODE = 'no_data_found';
  END IF;
  v_lucrate := ZileLucrateLuna(v_tll, s.zilecm + s.zilecic + s.zileco + s.absentem + s.absenten, p.dataangajarii::date,
                               make_date((SELECT an FROM an LIMIT 1), sal_modi.t, 1));
  IF p.tip = 'Acord' THEN
    SELECT coalesce(round(sum(a.cant * n.tarif), 2), 0) INTO v_realizat
    FROM sal_acord a JOIN sal_acordcod n ON n.cod = a.cod
    WHERE a.marca = p.cod AND a.data >= make_date((SELECT an FROM an LIMIT 1), sal_modi.t, 1)
      AND a.data < make_date((SELECT an FROM an LIMIT 1), sal_modi.t, 1) + interval '1 month';
    IF coalesce(v_tll, 0) > 0 THEN
      v_realizat := greatest(v_realizat, round(coalesce(v_salmin, 0) * OreZiSalariat(p.timp) / 8.0 * v_lucrate / v_tll, 2));
    END IF;
  ELSIF coalesce(v_tll, 0) = 0 THEN
    v_realizat := 0;
  ELSE
    v_realizat := round(p.salariu * v_lucrate / v_tll, 2);
  END IF;
  UPDATE sal_sal ss SET salariurealizat = v_realizat, orelucrate = v_lucrate * OreZiSalariat(p.timp)
  WHERE ss.cod = p.cod AND ss.t = sal_modi.t;
END;
$$;

-- The ordinary-illness benefit rules by the day a certificate starts (docs/rules/payroll.md, "Production orders, piecework
-- and medical leave"), put in once: a company that changed them keeps its own.
INSERT INTO sal_cmreguli (dela, zileneplatite, zilefirma, procent7, procent14, procent15, procentvechime)
SELECT v.* FROM (VALUES (DATE '1900-01-01', 0, 5, 75, 75, 75, 85), (DATE '2025-08-01', 0, 5, 55, 65, 75, NULL),
                        (DATE '2026-02-01', 1, 5, 55, 65, 75, NULL))
  AS v (dela, zileneplatite, zilefirma, procent7, procent14, procent15, procentvechime)
WHERE NOT EXISTS (SELECT 1 FROM sal_cmreguli);
-- The earlier rule was put in with 7 employer days where the law has always had 5 (GEO 158/2005, art. 12 (1)):
-- a row still holding that first seed is mended.
UPDATE sal_cmreguli SET zilefirma = 5
WHERE dela = DATE '1900-01-01' AND zileneplatite = 0 AND zilefirma = 7 AND procent7 = 75 AND procent14 = 75
  AND procent15 = 75 AND procentvechime = 85;
