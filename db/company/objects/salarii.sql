-- The bracket rows of the salary tax and seniority grids are written one by one from the grid of the
-- salary settings window; each write stamps the row with its time, so the last change of a grid can
-- be told when a payroll run disagrees with it.
CREATE OR REPLACE FUNCTION sal_imp_modificat() RETURNS trigger
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
  NEW.modificat := localtimestamp;
  RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS sal_imp_modificat ON sal_imp;
CREATE TRIGGER sal_imp_modificat BEFORE INSERT OR UPDATE ON sal_imp
  FOR EACH ROW EXECUTE FUNCTION sal_imp_modificat();

-- A database written before the staff windows held the sex as "M"/"F" and an open-ended contract as
-- "Nedeterminata": brought to the digits the staff windows filter and group by ("0" a man, "1" a woman;
-- "0" months for an open-ended contract). Rows already in digits, and values of any other kind, stay.
UPDATE sal_pers SET sex = CASE WHEN upper(btrim(sex)) = 'M' THEN '0' ELSE '1' END
WHERE upper(btrim(sex)) IN ('M', 'F');
UPDATE sal_pers SET durata = '0' WHERE lower(btrim(durata)) = 'nedeterminata';

-- A rate sheet written before the company came to bear the CAS and CASS of a contract paid below its minimum base
-- names no account for them, so the month's payroll note could not be made: it takes the accounts a new company's
-- sheet starts with (db/standard/02_payroll.sql: 6451 / 4315 and 6453 / 4316). An account the user set stays.
UPDATE sal_para SET casfch = coalesce(casfch, '6451'), casfct = coalesce(casfct, '4315'),
                    sanafch = coalesce(sanafch, '6453'), sanafct = coalesce(sanafct, '4316')
WHERE casfch IS NULL OR casfct IS NULL OR sanafch IS NULL OR sanafct IS NULL;
-- A chart made before the standard chart held the accounts of the CAS and CASS the company bears takes those its
-- rate sheets name and it lacks, with the standard chart's titles (db/standard/01_chart.sql), in their group; a
-- company without a chart (made empty) or without the group is left to its own plan.
INSERT INTO zconta_plan (cont, "titlu cont", subgrupa, data)
SELECT v.cont, v.titlu, left(v.cont, 2), (SELECT min(p.data) FROM zconta_plan p)
FROM (VALUES ('6451', 'Cheltuieli privind contributia unitatii la asigurarile sociale'),
             ('6453', 'Cheltuieli privind contributia angajatorului pentru asigurarile sociale de sanatate'),
             ('4315', 'Contributia de asigurari sociale'),
             ('4316', 'Contributia de asigurari sociale de sanatate')) AS v (cont, titlu)
WHERE EXISTS (SELECT 1 FROM sal_para s WHERE v.cont IN (s.casfch, s.casfct, s.sanafch, s.sanafct))
  AND EXISTS (SELECT 1 FROM zconta_plan p WHERE left(p.cont, 2) = left(v.cont, 2))
  AND NOT EXISTS (SELECT 1 FROM zconta_plan p WHERE p.cont = v.cont);

-- The dated rules of the payroll, the untaxed sum of minimum-wage contracts (sal_minimneimpozabil) and the
-- ordinary-illness benefit (sal_cmreguli), held for every writer of the program's role as the settings window
-- "Reguli salariale" holds them: a rule in force (from today or before) is neither changed nor deleted, since the
-- months paid under it keep it; a new rule, or one not yet in force moved to another day, starts after every other
-- rule. Writers of a new date wait for each other (a transaction lock on the table), so a rule another user has just
-- added counts. The maintenance (Intretinere: catastif-db's set-up and upgrades) writes what it needs. docs/rules/payroll.md,
-- "The month's payroll".
CREATE OR REPLACE FUNCTION VerificaRegulaDatata() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_ultima timestamp;
BEGIN
  PERFORM admvarnel.GardaIzolare();
  IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.dela IS DISTINCT FROM OLD.dela) THEN
    PERFORM pg_advisory_xact_lock(hashtext(TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME));
  END IF;
  IF Intretinere(TG_RELID) THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'DELETE' THEN
    IF OLD.dela::date <= current_date THEN
      RAISE EXCEPTION 'Regula de la % este in vigoare si nu se sterge: lunile platite dupa ea o pastreaza.',
        to_char(OLD.dela, 'DD/MM/YYYY');
    END IF;
    RETURN OLD;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    IF NEW IS NOT DISTINCT FROM OLD THEN RETURN NEW; END IF;
    IF OLD.dela::date <= current_date THEN
      RAISE EXCEPTION 'Regula de la % este in vigoare si nu se mai modifica: adaugati o regula noua de la data schimbarii.',
        to_char(OLD.dela, 'DD/MM/YYYY');
    END IF;
    IF NEW.dela = OLD.dela THEN RETURN NEW; END IF;
  END IF;
  -- The other rules as they stand now, those committed while this one waited for the lock among them; a day already
  -- held is left to the key (whose state the window names).
  EXECUTE format('SELECT max(dela) FROM %I.%I WHERE dela IS DISTINCT FROM $1', TG_TABLE_SCHEMA, TG_TABLE_NAME)
    INTO v_ultima USING CASE WHEN TG_OP = 'UPDATE' THEN OLD.dela END;
  IF v_ultima > NEW.dela THEN
    RAISE EXCEPTION 'Regula noua trebuie sa inceapa dupa ultima regula tinuta, cea de la %.', to_char(v_ultima, 'DD/MM/YYYY');
  END IF;
  RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS regula_datata ON sal_minimneimpozabil;
CREATE TRIGGER regula_datata BEFORE INSERT OR UPDATE OR DELETE ON sal_minimneimpozabil
  FOR EACH ROW EXECUTE FUNCTION VerificaRegulaDatata();
DROP TRIGGER IF EXISTS regula_datata ON sal_cmreguli;
CREATE TRIGGER regula_datata BEFORE INSERT OR UPDATE OR DELETE ON sal_cmreguli
  FOR EACH ROW EXECUTE FUNCTION VerificaRegulaDatata();

-- A medical certificate's span (sal_CMsal): its last day (DataSfarsit) is not before its first (Data), and its
-- working days (ZileCM) are no more than its days of incapacity, the first to the last counted, as the medical-leave
-- window holds it, for every writer. A certificate written before the last day was kept (DataSfarsit NULL) is
-- counted by its working days and passes; a write that leaves the three columns alone is not checked.
CREATE OR REPLACE FUNCTION VerificaZileCertificat() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  v_zile int;
BEGIN
  IF NEW.datasfarsit IS NULL THEN RETURN NEW; END IF;
  v_zile := NEW.datasfarsit::date - NEW.data::date + 1;
  IF v_zile < 1 THEN
    RAISE EXCEPTION 'Certificatul %de la % se termina la %, inainte de prima lui zi.',
      coalesce(nullif(btrim(NEW.document), '') || ' ', ''), to_char(NEW.data, 'DD/MM/YYYY'), to_char(NEW.datasfarsit, 'DD/MM/YYYY');
  END IF;
  IF NEW.zilecm > v_zile THEN
    RAISE EXCEPTION 'Certificatul %de la % pana la % are % zile: mai putine decat zilele lucratoare (%).',
      coalesce(nullif(btrim(NEW.document), '') || ' ', ''), to_char(NEW.data, 'DD/MM/YYYY'), to_char(NEW.datasfarsit, 'DD/MM/YYYY'),
      v_zile, CantitateRo(NEW.zilecm);
  END IF;
  RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS zile_certificat ON sal_cmsal;
CREATE TRIGGER zile_certificat BEFORE INSERT OR UPDATE OF data, datasfarsit, zilecm ON sal_cmsal
  FOR EACH ROW EXECUTE FUNCTION VerificaZileCertificat();

-- A certificate's episode of illness (sal_CMsal), held for every writer as the medical-leave window holds it: its
-- days of incapacity in the month are split whole (the unpaid, employer's, fund's and child-care days add up to its
-- working days); a continuation (Continua) names another certificate of the same employee that ends the day before it
-- starts (one of a last day not kept passes on its employee), and no certificate is continued twice; a certificate
-- continued stays while its continuation stands (not deleted, nor moved to another employee, nor ended on another day
-- than the one before its continuation). The certificate continued is locked for the check, so that two continuations
-- of it, or a continuation and the removal of what it continues, saved at once, wait for each other; a transaction
-- that would not see what the other committed (not READ COMMITTED) writes no certificate.
CREATE OR REPLACE FUNCTION VerificaEpisodCertificat() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  c record;
  v_doc text;
BEGIN
  PERFORM admvarnel.GardaIzolare();
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    -- The continuations of this certificate, as they stand now.
    FOR c IN SELECT k.idsal, k.document, k.cod, k.data FROM sal_cmsal k WHERE k.continua = OLD.idsal AND k.idsal <> OLD.idsal
    LOOP
      IF TG_OP = 'DELETE' OR NEW.idsal <> OLD.idsal OR NEW.cod <> c.cod
         OR (NEW.datasfarsit IS NOT NULL AND NEW.datasfarsit::date + 1 <> c.data::date) THEN
        RAISE EXCEPTION 'Certificatul %este continuat de certificatul %de la %: se % numai dupa ce continuarea este stearsa.',
          coalesce(nullif(btrim(OLD.document), '') || ' ', ''), coalesce(nullif(btrim(c.document), '') || ' ', ''),
          to_char(c.data, 'DD/MM/YYYY'), CASE WHEN TG_OP = 'DELETE' THEN 'sterge' ELSE 'schimba' END
          USING ERRCODE = 'check_violation';
      END IF;
    END LOOP;
    IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;
  END IF;
  v_doc := coalesce(nullif(btrim(NEW.document), '') || ' ', '');
  IF NEW.neplatite + NEW.platitefirma + NEW.platitestat + NEW.zilecic <> NEW.zilecm THEN
    RAISE EXCEPTION 'Certificatul %de la %: zilele neplatite (%), platite de firma (%), de fond (%) si de ingrijire copil (%) nu dau zilele lucratoare (%).',
      v_doc, to_char(NEW.data, 'DD/MM/YYYY'), CantitateRo(NEW.neplatite), CantitateRo(NEW.platitefirma),
      CantitateRo(NEW.platitestat), CantitateRo(NEW.zilecic), CantitateRo(NEW.zilecm) USING ERRCODE = 'check_violation';
  END IF;
  IF NEW.continua IS NULL THEN RETURN NEW; END IF;
  SELECT k.idsal, k.cod, k.document, k.data, k.datasfarsit INTO c FROM sal_cmsal k WHERE k.idsal = NEW.continua FOR NO KEY UPDATE;
  IF NOT FOUND OR NEW.continua = NEW.idsal THEN
    RAISE EXCEPTION 'Certificatul %de la % continua un certificat care nu exista (IdSal %).', v_doc,
      to_char(NEW.data, 'DD/MM/YYYY'), NEW.continua USING ERRCODE = 'check_violation';
  END IF;
  IF c.cod <> NEW.cod THEN
    RAISE EXCEPTION 'Certificatul %de la % al marcii % continua certificatul %al marcii %: o continuare este a aceluiasi salariat.',
      v_doc, to_char(NEW.data, 'DD/MM/YYYY'), NEW.cod, coalesce(nullif(btrim(c.document), '') || ' ', ''), c.cod
      USING ERRCODE = 'check_violation';
  END IF;
  IF c.datasfarsit IS NOT NULL AND c.datasfarsit::date + 1 <> NEW.data::date THEN
    RAISE EXCEPTION 'Continuarea %incepe la %, dar certificatul continuat %se termina la %: o continuare incepe a doua zi.',
      v_doc, to_char(NEW.data, 'DD/MM/YYYY'), coalesce(nullif(btrim(c.document), '') || ' ', ''),
      to_char(c.datasfarsit, 'DD/MM/YYYY') USING ERRCODE = 'check_violation';
  END IF;
  IF EXISTS (SELECT 1 FROM sal_cmsal k WHERE k.continua = NEW.continua AND k.idsal <> NEW.idsal) THEN
    RAISE EXCEPTION 'Certificatul %este continuat deja de alt certificat: un certificat are o singura continuare.',
      coalesce(nullif(btrim(c.document), '') || ' ', '') USING ERRCODE = 'check_violation';
  END IF;
  RETURN NEW;
END
$$;

-- Named to run after zile_certificat (triggers run in the order of their names), whose refusal of a span comes first.
DROP TRIGGER IF EXISTS zile_episod_certificat ON sal_cmsal;
CREATE TRIGGER zile_episod_certificat BEFORE INSERT OR UPDATE OR DELETE ON sal_cmsal
  FOR EACH ROW EXECUTE FUNCTION VerificaEpisodCertificat();

-- The exception of a contract from the minimum base of CAS and CASS (Sal_Pers.ExceptieBazaMinima, docs/rules/payroll.md,
-- "The month's payroll") is one of the law's (1 to 5, 0 none) and names the document that proves it, for every writer.
CREATE OR REPLACE FUNCTION VerificaExceptieBazaMinima() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF NEW.exceptiebazaminima NOT BETWEEN 0 AND 5 THEN
    RAISE EXCEPTION 'Exceptia de la baza minima a CAS si CASS % a marcii % nu exista: 0 niciuna, 1 elev sau student pana la 26 de ani, 2 ucenic pana la 18 ani, 3 persoana cu dizabilitati, 4 pensionar pentru limita de varsta, 5 mai multe contracte care ating impreuna salariul minim.',
      NEW.exceptiebazaminima, NEW.cod USING ERRCODE = 'check_violation';
  END IF;
  IF NEW.exceptiebazaminima <> 0 AND btrim(coalesce(NEW.documentexceptie, '')) = '' THEN
    RAISE EXCEPTION 'Exceptia de la baza minima a CAS si CASS a marcii % cere documentul care o dovedeste (DocumentExceptie).',
      NEW.cod USING ERRCODE = 'check_violation';
  END IF;
  RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS exceptie_baza_minima ON sal_pers;
CREATE TRIGGER exceptie_baza_minima BEFORE INSERT OR UPDATE OF exceptiebazaminima, documentexceptie ON sal_pers
  FOR EACH ROW EXECUTE FUNCTION VerificaExceptieBazaMinima();

-- The open months of a work group's year: those of its rate sheet not closed (sal_para.V) and after the payroll's
-- validated day (Societati.Sal), which a company made from empty closes by its validation alone (its sheet's months
-- stay V = 0). A paid month is never among them.
CREATE OR REPLACE FUNCTION LuniDeschiseGrupa(p_grupa text) RETURNS TABLE (t int)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT sp.t::int
  FROM sal_para sp
  CROSS JOIN (SELECT min(a.an) AS an FROM an a) y
  LEFT JOIN DateValidare(SocietateCurenta()) d ON true
  WHERE sp.grupa = p_grupa AND sp.v = 0 AND sp.t BETWEEN 1 AND 12
    AND (d.sal IS NULL OR (make_date(y.an, sp.t, 1) + interval '1 month' - interval '1 day')::date > d.sal::date)
  ORDER BY sp.t
$$;

-- The open months of an employee's year, from the month of his hire (none without a hire day): the open months of his
-- group (LuniDeschiseGrupa). The months his pay rows are made and made again in, by the trigger below.
CREATE OR REPLACE FUNCTION LuniDeschiseSalariat(p_cod text) RETURNS TABLE (t int)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT o.t
  FROM sal_pers p
  CROSS JOIN LATERAL LuniDeschiseGrupa(p.grupamunca) o
  CROSS JOIN (SELECT min(a.an) AS an FROM an a) y
  WHERE p.cod = p_cod AND p.dataangajarii IS NOT NULL
    AND make_date(y.an, o.t, 1) + interval '1 month' > date_trunc('month', p.dataangajarii)
  ORDER BY o.t
$$;

-- An employee's pay rows, for every writer (the window of Setari -> Societate si salarii -> Salariati, a headless run,
-- plain SQL as the program's role): once his record holds a hire day and a work group, each of his open months
-- (LuniDeschiseSalariat) without a row of his gets one, a month worked whole until a leave says otherwise (sal_modi),
-- so that nobody hired is left out of the payroll unseen. A change of what his months are paid by (p_schimbat: his
-- hire, group, contract, hours or salary) pays again, by sal_modi, his rows of the months open in his group and in the
-- row's own (leave and piecework kept), each taking his group, and takes away those before the month of his hire (a
-- hire moved later) that hold nothing but that pay. Run at the commit, on the record as it then is.
CREATE OR REPLACE FUNCTION RanduriLunareSalariat(p_cod text, p_schimbat boolean) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  e record;
  m int;
BEGIN
  SELECT p.cod, p.grupamunca INTO e FROM sal_pers p WHERE p.cod = p_cod;
  IF NOT FOUND THEN RETURN; END IF;
  FOR m IN
    SELECT o.t FROM LuniDeschiseSalariat(e.cod) o
    WHERE NOT EXISTS (SELECT 1 FROM sal_sal s WHERE s.cod = e.cod AND s.t = o.t)
    UNION
    SELECT s.t FROM sal_sal s
    WHERE p_schimbat AND s.cod = e.cod AND s.t IN (SELECT o.t FROM LuniDeschiseGrupa(e.grupamunca) o)
      AND (s.grupamunca IS NOT DISTINCT FROM e.grupamunca OR s.t IN (SELECT o.t FROM LuniDeschiseGrupa(s.grupamunca) o))
    ORDER BY 1
  LOOP
    IF p_schimbat AND EXISTS (SELECT 1 FROM sal_sal s WHERE s.cod = e.cod AND s.t = m
                                AND s.grupamunca IS DISTINCT FROM e.grupamunca) THEN
      UPDATE sal_sal s SET grupamunca = e.grupamunca WHERE s.cod = e.cod AND s.t = m;
    END IF;
    PERFORM sal_modi(e.cod, m);
    IF p_schimbat AND m NOT IN (SELECT o.t FROM LuniDeschiseSalariat(e.cod) o) THEN
      DELETE FROM sal_sal s
      WHERE s.cod = e.cod AND s.t = m
        AND NOT EXISTS (SELECT 1 FROM jsonb_each(to_jsonb(s) - ARRAY['cod', 't', 'grupamunca']) j WHERE j.value <> '0'::jsonb);
    END IF;
  END LOOP;
END
$$;

-- At the commit (a constraint trigger, deferred) after an employee is added or what his months are paid by is written,
-- so that a writer that writes a month's row itself in the same transaction as the employee (the row with its leave
-- or its hours) keeps its own; a group renamed (its sheets gone with the old name) moves its rows itself. The
-- maintenance (catastif-db, the demo's generator, the tests' fixtures as the owner) writes what it needs.
CREATE OR REPLACE FUNCTION RanduriLunareSalariatScrise() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  IF TG_OP = 'UPDATE' AND OLD.grupamunca IS DISTINCT FROM NEW.grupamunca
     AND NOT EXISTS (SELECT 1 FROM sal_para p WHERE p.grupa = OLD.grupamunca)
     AND (OLD.dataangajarii, OLD.tip, OLD.timp, OLD.salariu) IS NOT DISTINCT FROM (NEW.dataangajarii, NEW.tip, NEW.timp, NEW.salariu) THEN
    RETURN NULL;
  END IF;
  PERFORM RanduriLunareSalariat(NEW.cod, TG_OP = 'UPDATE');
  RETURN NULL;
END
$$;

DROP FUNCTION IF EXISTS RanduriLunareSalariat() CASCADE;
DROP TRIGGER IF EXISTS randuri_lunare ON sal_pers;
CREATE CONSTRAINT TRIGGER randuri_lunare AFTER INSERT OR UPDATE OF dataangajarii, grupamunca, tip, timp, salariu ON sal_pers
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION RanduriLunareSalariatScrise();

-- The month's leave of an employee (sal_sal) is the sum of his certificates of that month (sal_CMsal, the month of
-- Data), for every writer: the days of leave without the child-care ones (ZileCm), the child-care days (ZileCIC),
-- the fund's, the employer's and the child-care indemnities (INDCMS, INDCMF, INDCIC), those of the kinds that owe no
-- CASS (INDCMFaraCASS: every kind but the ordinary illness, 4 and 5, art. 155 (1) i) of the Fiscal Code) and those
-- that are no taxable income (INDCMNeimpozabil: maternity and child care, 2 and 3, art. 62 c)), the kinds' table of
-- docs/rules/payroll.md ("Production orders, piecework and medical leave"; the window's entry/sickleave/leave.h
-- holds the same); then sal_modi pays the days left. A missing pay row is made with the employee's group.
CREATE OR REPLACE FUNCTION LunaCertificate(p_cod text, p_t int) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  INSERT INTO sal_sal (cod, t, grupamunca)
    SELECT p.cod, p_t, p.grupamunca FROM sal_pers p WHERE p.cod = p_cod
  ON CONFLICT DO NOTHING;
  UPDATE sal_sal s SET zilecm = m.zilecm, zilecic = m.zilecic, indcms = m.sumas, indcmf = m.sumaf, indcic = m.sumacic,
         indcmfaracass = m.faracass, indcmneimpozabil = m.neimpozabil
    FROM (SELECT coalesce(sum(k.zilecm - k.zilecic), 0) AS zilecm, coalesce(sum(k.zilecic), 0) AS zilecic,
                 coalesce(sum(k.sumas), 0) AS sumas, coalesce(sum(k.sumaf), 0) AS sumaf, coalesce(sum(k.sumacic), 0) AS sumacic,
                 coalesce(sum(k.sumaf + k.sumas + k.sumacic) FILTER (WHERE k.tip NOT IN (4, 5)), 0) AS faracass,
                 coalesce(sum(k.sumaf + k.sumas + k.sumacic) FILTER (WHERE k.tip IN (2, 3)), 0) AS neimpozabil
            FROM sal_cmsal k WHERE k.cod = p_cod AND extract(month FROM k.data) = p_t) m
   WHERE s.cod = p_cod AND s.t = p_t;
  IF FOUND THEN PERFORM sal_modi(p_cod, p_t); END IF;
END
$$;

-- After every statement that writes certificates, each employee's month it touched (before and after the change) is
-- summed again, under the window's locks (the month's, then the employee's), so two writers of one month sum after
-- each other. The maintenance (catastif-db, the demo's generator) writes its month rows itself.
CREATE OR REPLACE FUNCTION LunaCertificateScrise() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  r record;
BEGIN
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  FOR r IN EXECUTE CASE TG_OP
      WHEN 'INSERT' THEN 'SELECT DISTINCT cod, extract(month FROM data)::int AS t FROM nou'
      WHEN 'DELETE' THEN 'SELECT DISTINCT cod, extract(month FROM data)::int AS t FROM vechi'
      ELSE 'SELECT cod, extract(month FROM data)::int AS t FROM nou UNION SELECT cod, extract(month FROM data)::int FROM vechi' END
      || ' ORDER BY 1, 2'
  LOOP
    PERFORM pg_advisory_xact_lock(hashtext('sal_CMsal/' || r.cod || '/' || r.t));
    PERFORM pg_advisory_xact_lock(hashtext('sal_CMsal/' || r.cod));
    PERFORM LunaCertificate(r.cod, r.t);
  END LOOP;
  RETURN NULL;
END
$$;

-- Named to run after the closed months' guard (validare_*), whose refusal comes first.
DROP TRIGGER IF EXISTS zile_luna_ins ON sal_cmsal;
CREATE TRIGGER zile_luna_ins AFTER INSERT ON sal_cmsal REFERENCING NEW TABLE AS nou
  FOR EACH STATEMENT EXECUTE FUNCTION LunaCertificateScrise();
DROP TRIGGER IF EXISTS zile_luna_upd ON sal_cmsal;
CREATE TRIGGER zile_luna_upd AFTER UPDATE ON sal_cmsal REFERENCING OLD TABLE AS vechi NEW TABLE AS nou
  FOR EACH STATEMENT EXECUTE FUNCTION LunaCertificateScrise();
DROP TRIGGER IF EXISTS zile_luna_del ON sal_cmsal;
CREATE TRIGGER zile_luna_del AFTER DELETE ON sal_cmsal REFERENCING OLD TABLE AS vechi
  FOR EACH STATEMENT EXECUTE FUNCTION LunaCertificateScrise();

-- The base of a medical certificate of employee p_cod (work group p_grupa) in month p_t, read alike by the
-- medical-leave window and the demo: the NrLuniCm months before p_t (the last months of the previous year's company
-- schema, "<name>_<year - 1>", when they fall before January and that schema exists). Each month that holds a pay
-- row gives its gross with the indemnities of its own certificates (salary, bonuses, incentives, leave pay and the
-- medical-leave indemnities of the employer, of the fund and for child care), at most 12 minimum wages of its sheet
-- (no ceiling without one), and its days of contribution: its sheet's working days less its unpaid absences and the
-- unpaid days of its certificates and, in the month of the hire, the working days before it (ZileLucrateLuna). The
-- days of leave with an indemnity are days of contribution. `suma` S the gross sum, `medie` S / months found,
-- `zilemedii` the days / months found, `pezi` S / the days, each to the ban; `lipsa` the months asked for that hold
-- no pay row ("11/2025, 12/2025"); `eroare` what is missing, named (the rest is then not computed). Rules and legal
-- basis in docs/rules/payroll.md ("Production orders, piecework and medical leave").
CREATE OR REPLACE FUNCTION BazaCalculCM(p_cod text, p_grupa text, p_t int,
  OUT eroare text, OUT luni int, OUT gasite int, OUT suma numeric, OUT zile int, OUT medie numeric, OUT zilemedii numeric,
  OUT pezi numeric, OUT lipsa text)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  v_tll int;
  v_an int;
  v_prim int;
  v_prev text;
  v_luni int[] := '{}';
  v_lipsa text[] := '{}';
  s record;
  m record;
BEGIN
  gasite := 0; suma := 0; zile := 0; luni := 0; medie := 0; zilemedii := 0; pezi := 0; lipsa := '';
  SELECT p.nrlunicm, p.tll INTO m FROM sal_para p WHERE p.t = p_t AND p.grupa = p_grupa;
  IF NOT FOUND THEN
    eroare := format('Lipsesc parametrii de salarizare ai lunii %s pentru grupa "%s" (sal_para).', p_t, p_grupa);
    RETURN;
  END IF;
  IF m.nrlunicm IS NULL OR m.tll IS NULL THEN
    eroare := format('Parametrii de salarizare ai lunii %s pentru grupa "%s" nu au %s.', p_t, p_grupa,
                     CASE WHEN m.nrlunicm IS NULL THEN 'numarul de luni (NrLuniCm)' ELSE 'zilele lucratoare (TLL)' END);
    RETURN;
  END IF;
  luni := m.nrlunicm;
  IF luni <= 0 THEN RETURN; END IF;
  v_an := coalesce((SELECT a.an FROM an a LIMIT 1), extract(year FROM current_date)::int);
  v_prim := p_t - luni;
  IF v_prim < 1 AND current_schema()::text COLLATE "C" ~ '^[a-z0-9_]+_[0-9]{4}$' THEN
    v_prev := regexp_replace(current_schema()::text COLLATE "C", '_[0-9]{4}$', '') || '_' || (v_an - 1);
    IF to_regclass(format('%I.sal_sal', v_prev)) IS NULL THEN v_prev := NULL; END IF;
  END IF;
  FOR s IN
    SELECT x.schema, x.an, x.dela, x.panala
    FROM (VALUES (v_prev, v_an - 1, greatest(12 + v_prim, 1), 12), (current_schema(), v_an, greatest(v_prim, 1), p_t - 1))
      AS x (schema, an, dela, panala)
    WHERE x.schema IS NOT NULL AND x.dela <= x.panala
  LOOP
    FOR m IN EXECUTE format(
      'SELECT r.t, r.salariurealizat + r.sn + r.sos + r.sv + r.altesporuri + r.stimulente + r.indco + r.indcms + r.indcmf
                + r.indcic AS brut, p.salmin, p.t IS NOT NULL AS foaie,
              ZileLucrateLuna(p.tll, r.absenten + coalesce((SELECT sum(k.neplatite) FROM %1$I.sal_cmsal k
                                                             WHERE k.cod = r.cod AND extract(month FROM k.data) = r.t), 0)::int,
                              e.dataangajarii::date, make_date($1, r.t, 1)) AS zile
       FROM %1$I.sal_sal r
       LEFT JOIN %1$I.sal_para p ON p.t = r.t AND p.grupa = coalesce(r.grupamunca, $2)
       LEFT JOIN %1$I.sal_pers e ON e.cod = r.cod
       WHERE r.cod = $3 AND r.t BETWEEN $4 AND $5 ORDER BY r.t', s.schema)
      USING s.an, p_grupa, p_cod, s.dela, s.panala
    LOOP
      IF NOT m.foaie THEN
        eroare := format('Luna %s/%s din baza de calcul nu are parametrii de salarizare (zilele lucratoare, sal_para).',
                         lpad(m.t::text, 2, '0'), s.an);
        RETURN;
      END IF;
      suma := suma + CASE WHEN coalesce(m.salmin, 0) > 0 THEN least(m.brut, 12 * m.salmin) ELSE m.brut END;
      zile := zile + greatest(0, m.zile);
      gasite := gasite + 1;
      v_luni := v_luni || (s.an * 100 + m.t);
    END LOOP;
  END LOOP;
  FOR k IN v_prim .. p_t - 1 LOOP
    IF NOT (CASE WHEN k < 1 THEN (v_an - 1) * 100 + k + 12 ELSE v_an * 100 + k END) = ANY (v_luni) THEN
      v_lipsa := v_lipsa || (lpad((CASE WHEN k < 1 THEN k + 12 ELSE k END)::text, 2, '0') || '/'
                             || CASE WHEN k < 1 THEN v_an - 1 ELSE v_an END);
    END IF;
  END LOOP;
  lipsa := array_to_string(v_lipsa, ', ');
  suma := round(suma, 2);
  IF gasite > 0 THEN
    medie := round(suma / gasite, 2);
    zilemedii := round(zile::numeric / gasite, 2);
  END IF;
  IF zile > 0 THEN pezi := round(suma / zile, 2); END IF;
END
$$;
