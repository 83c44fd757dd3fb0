-- The month's payroll of the employees the staff filters select: one row per employee with a pay row
-- (sal_sal) of the month, the gross pay, the employee's contributions, the personal deduction, the income
-- tax, the net pay, the advance and the rest to pay, then the company's contributions and their total, and the untaxed
-- sum of a minimum-wage contract.
-- Nothing is written; being STABLE the whole run reads one snapshot, so a pay row or a certificate saved
-- meanwhile counts wholly or not at all. The rules and their legal basis are in docs/rules/payroll.md ("The
-- month's payroll").
--
-- Text filters pass "%" and number filters -1 for "all"; a date bound left NULL is open, and a range with
-- both bounds NULL does not filter at all (employees without that date pass too). Working time and
-- contract duration are kept as text of digits: a stored text that is not a number matches no number.
-- The last argument (the company's name) changes no figure.
--
-- The statement is put together from fixed pieces for the filters that are set, the grouping and the order,
-- and planned for this call: a statement that tested every filter's argument row by row was planned for the
-- worst case (a handful of employees) and ran the month's thousands of rows through probes one by one. Values
-- travel only as parameters ($1 to $26 the arguments in order, $27 the month's number, $28 its name).
-- The untaxed sum of a minimum-wage contract is a column of its own (Neimpozabil), so the slip shows every
-- figure its taxable income is made of; BazaMinima is the base the employer's CAS and CASS of the minimum base are
-- worked on; IndNeimpozabil the indemnities that are no taxable income (maternity, child care) and CASIndNeimpozabil
-- the CAS on them, which the taxable income does not take off; a company made before them has the function without
-- them.
DROP FUNCTION IF EXISTS Calculsalarii(text, int, text, timestamp, timestamp, text, text, text, text, text, numeric,
  numeric, text, numeric, timestamp, timestamp, numeric, text, timestamp, timestamp, text, int, text, text, text, text);
CREATE OR REPLACE FUNCTION Calculsalarii(
  p_luna text, p_grupare int, p_ordine text,
  p_angajat_de timestamp, p_angajat_la timestamp,
  p_departament text, p_functie text, p_meserie text, p_grupa text, p_tip text,
  p_salariu_de numeric, p_salariu_la numeric, p_valuta text, p_timp numeric,
  p_contract_de timestamp, p_contract_la timestamp, p_durata numeric, p_invaliditate text,
  p_nascut_de timestamp, p_nascut_la timestamp, p_localitate text, p_sex int,
  p_cod text, p_cod_2 text, p_cod_3 text, p_societate text)
RETURNS TABLE (
  grup text, cod text, nume text, functie text, luna text,
  OreLucrate numeric, OreS numeric, OreN numeric, ZileCM int, ZileCIC int, ZileCO int, AbsenteM int, AbsenteN int,
  SN numeric, SOS numeric, SV numeric, AlteSporuri numeric, Stimulente numeric,
  IndCO numeric, IndCMS numeric, IndCMF numeric, IndCIC numeric, Garantii numeric,
  SOM numeric, CASS numeric, Pens numeric, P int, DPB numeric, CoefSup numeric, CP numeric, Impozit numeric,
  Retineri numeric, salariuRealizat numeric, SI numeric, VenitBrut numeric, SalariuNet numeric, Avans numeric,
  RestdePlata numeric,
  CASF numeric, SOMF numeric, SANAF numeric, HANF numeric, FHANF numeric, INVF numeric, CM numeric, F1 numeric,
  TotalFirma numeric, Neimpozabil numeric, BazaMinima numeric, IndNeimpozabil numeric, CASIndNeimpozabil numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  v_t int;
  v_luna text;
  -- The conditions of the filters that are set, on the employee e.
  v_filtre text := '';
  v_grup text;
  v_ordine text;
  -- A text filter's column by its argument's number.
  texte constant text[][] := ARRAY[['6', 'departament'], ['7', 'functie'], ['8', 'meserie'], ['9', 'grupamunca'],
                                   ['10', 'tip'], ['13', 'valuta'], ['18', 'invaliditate'], ['21', 'localitate'],
                                   ['23', 'cod'], ['24', 'cod'], ['25', 'cod']];
  v_texte text[] := ARRAY[p_departament, p_functie, p_meserie, p_grupa, p_tip, p_valuta, p_invaliditate, p_localitate,
                          p_cod, p_cod_2, p_cod_3];
  -- A date range's column and its two arguments' numbers, with its bounds.
  datele constant text[][] := ARRAY[['dataangajarii', '4', '5'], ['datac', '15', '16'], ['datanasterii', '19', '20']];
  v_datele timestamp[][] := ARRAY[[p_angajat_de, p_angajat_la], [p_contract_de, p_contract_la],
                                  [p_nascut_de, p_nascut_la]];
BEGIN
  v_t := nullif(NumarLuna(p_luna), 0);  -- stockprices.sql
  IF v_t IS NULL THEN
    RAISE EXCEPTION 'Luna "%" nu exista (Ianuarie - Decembrie).', coalesce(p_luna, '') USING ERRCODE = 'check_violation';
  END IF;
  v_luna := initcap(NumeLuna(v_t));

  -- The filters that are set.
  FOR i IN 1 .. array_length(texte, 1) LOOP
    IF coalesce(v_texte[i], '%') <> '%' THEN
      v_filtre := v_filtre || format(' AND e.%s = $%s', texte[i][2], texte[i][1]);
    END IF;
  END LOOP;
  FOR i IN 1 .. array_length(datele, 1) LOOP
    IF v_datele[i][1] IS NOT NULL OR v_datele[i][2] IS NOT NULL THEN
      v_filtre := v_filtre || format(' AND e.%1$s >= coalesce($%2$s::date, ''-infinity''::date)'
                               ' AND e.%1$s < coalesce($%3$s::date + 1, ''infinity''::date)',
                               datele[i][1], datele[i][2], datele[i][3]);
    END IF;
  END LOOP;
  IF p_salariu_de IS NOT NULL THEN v_filtre := v_filtre || ' AND e.salariu >= $11'; END IF;
  IF p_salariu_la IS NOT NULL THEN v_filtre := v_filtre || ' AND e.salariu <= $12'; END IF;
  -- The text is read as a number only when it is one (the test comes first, whatever order the plan picks).
  IF coalesce(p_timp, -1) <> -1 THEN
    v_filtre := v_filtre || ' AND CASE WHEN trim(e.timp) COLLATE "C" ~ ''^[0-9]{1,9}$'' THEN trim(e.timp)::numeric = $14 END';
  END IF;
  IF coalesce(p_durata, -1) <> -1 THEN
    v_filtre := v_filtre || ' AND CASE WHEN trim(e.durata) COLLATE "C" ~ ''^[0-9]{1,9}$'' THEN trim(e.durata)::numeric = $17 END';
  END IF;
  IF coalesce(p_sex, -1) <> -1 THEN v_filtre := v_filtre || ' AND e.sex = $22::text'; END IF;

  -- The group of a row (as the staff list groups) and the order: by group (hire dates by the date), then by
  -- code or by name, first name and code. Without a grouping the empty group is left out of the order.
  v_grup := CASE p_grupare
              WHEN 1 THEN 'e.departament' WHEN 2 THEN 'e.functie' WHEN 3 THEN 'e.grupamunca' WHEN 4 THEN 'e.meserie'
              WHEN 5 THEN 'e.tip' WHEN 6 THEN 'e.valuta' WHEN 7 THEN 'e.timp'
              WHEN 8 THEN 'to_char(e.dataangajarii, ''DD/MM/YYYY'')'
              WHEN 9 THEN 'CASE e.sex WHEN ''0'' THEN ''Barbat'' WHEN ''1'' THEN ''Femeie'' END'
            END;
  v_ordine := CASE WHEN p_ordine = 'Marca' THEN 'x.cod, ' ELSE '' END || 'x.nume, x.prenume, x.cod';
  IF p_grupare = 8 THEN
    v_ordine := 'coalesce(to_char(x.dataangajarii, ''YYYYMMDD''), ''''), ' || v_ordine;
  ELSIF v_grup IS NOT NULL THEN
    v_ordine := 'x.grup, ' || v_ordine;
  END IF;

  -- The figures in stages, each worked out once a row (OFFSET 0 keeps a stage from being folded into the
  -- next, which would repeat its arithmetic wherever the next one names it).
  RETURN QUERY EXECUTE
  'WITH grila AS MATERIALIZED (
     SELECT g.dela, g.panala, g.const, g.pr,
            coalesce(lag(g.panala) OVER (ORDER BY g.dela, g.id), 0) AS anterior,
            -- The highest upper bound of the brackets before it: the bracket SI falls in is the first whose
            -- upper bound reaches SI, or the last one above the grid.
            max(g.panala) OVER (ORDER BY g.dela, g.id ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS sub,
            row_number() OVER (ORDER BY g.dela DESC, g.id DESC) = 1 AS ultima
     FROM sal_imp g WHERE g.t = $27 AND g.tip = 0),
   -- The first day of the month.
   luna AS MATERIALIZED (SELECT make_date((SELECT a.an FROM an a LIMIT 1), $27, 1) AS ziua1),
   -- The untaxed sum of minimum-wage contracts in force on the first day of the month, and its ceiling.
   neimpozabil AS MATERIALIZED (
     SELECT n.suma, n.plafon FROM sal_minimneimpozabil n
     WHERE n.dela <= (SELECT ziua1 FROM luna) ORDER BY n.dela DESC LIMIT 1),
   -- The persons in care of the month, counted once for everybody.
   persoane AS MATERIALIZED (
     SELECT i.cod, count(*)::int AS p FROM sal_intrluna i WHERE i.luna = $28 GROUP BY i.cod),
   -- The month rows of the selected employees with their sheet (none: `foaie` NULL), the persons in care and
   -- the gross pay, read once for the refusals and for the figures.
   -- The main job (functia de baza) of each person, where the personal deduction and the untaxed sum are given: of
   -- the contracts of employment of one CNP not marked otherwise (FunctieBaza 0 marks a contract held beside the main
   -- job), the first hired; a contract without a CNP stands for a person of its own.
   principale AS MATERIALIZED (
     SELECT DISTINCT ON (p.cnp) p.cnp, p.cod FROM sal_pers p
     WHERE btrim(coalesce(p.cnp, '''')) <> '''' AND p.functiebaza <> 0 AND coalesce(p.tip, '''') <> ''Colaborator''
     ORDER BY p.cnp, coalesce(p.dataangajarii, ''-infinity''), p.cod),
   randuri AS MATERIALIZED (
     SELECT coalesce(' || coalesce(v_grup, 'NULL') || ', '''')::text AS grup, coalesce(s.grupamunca, e.grupamunca) AS grupa,
            e.cod, e.nume, e.prenume, e.functie, e.tip, e.salariu, e.dataangajarii, e.timp,
            s.orelucrate, s.ores, s.oren, s.zilecm, s.zilecic, s.zileco, s.absentem, s.absenten,
            s.sn, s.sos, s.sv, s.altesporuri, s.stimulente, s.indco, s.indcms, s.indcmf, s.indcic,
            s.garantii, s.retineri, s.salariurealizat,
            s.salariurealizat + s.sn + s.sos + s.sv + s.altesporuri + s.stimulente + s.indco + s.indcmf + s.indcms
              + s.indcic AS brut,
            s.indcms + s.indcmf + s.indcic AS ind, least(s.indcmfaracass, s.indcms + s.indcmf + s.indcic) AS ind_fara_cass,
            least(s.indcmneimpozabil, s.indcms + s.indcmf + s.indcic) AS ind_neimpozabil,
            nm.suma AS nm_suma, nm.plafon AS nm_plafon, r.tll, r.salmin,
            ZileLucrateLuna(r.tll, s.zilecm + s.zilecic + s.zileco + s.absentem + s.absenten, e.dataangajarii::date,
                            l.ziua1) AS lucrate, l.ziua1,
            -- The exception from the minimum base set on the contract, where it holds in the month: a pupil or
            -- student under 26 and an apprentice under 18 on the first day of the month (by the birth date, when known).
            CASE e.exceptiebazaminima
              WHEN 1 THEN e.datanasterii IS NULL OR e.datanasterii > l.ziua1 - interval ''26 years''
              WHEN 2 THEN e.datanasterii IS NULL OR e.datanasterii > l.ziua1 - interval ''18 years''
              WHEN 3 THEN true WHEN 4 THEN true WHEN 5 THEN true
              ELSE false
            END AS exceptat,
            coalesce(ps.p, 0) AS p,
            coalesce(e.tip, '''') <> ''Colaborator'' AND e.functiebaza <> 0 AND (pr.cod IS NULL OR pr.cod = e.cod) AS principal,
            r.t AS foaie, r.pens AS r_pens, r.penssb, r.cass AS r_cass, r.casssb, r.somp, r.sompsb, r.soms, r.somcsb,
            r.avans AS r_avans, r.casf AS r_casf, r.cassi, r.somf AS r_somf, r.somsi, r.sanaf AS r_sanaf,
            r.sanasi, r.hanf AS r_hanf, r.hansi, r.fhanf AS r_fhanf, r.fhansi, r.invf AS r_invf, r.invsi,
            r.cm AS r_cm, r.cmsi, r.f1 AS r_f1, r.f1si
     FROM luna l
     CROSS JOIN sal_sal s
     JOIN sal_pers e ON e.cod = s.cod
     LEFT JOIN sal_para r ON r.t = $27 AND r.grupa = coalesce(s.grupamunca, e.grupamunca)
     LEFT JOIN persoane ps ON ps.cod = e.cod
     LEFT JOIN principale pr ON pr.cnp = e.cnp
     LEFT JOIN neimpozabil nm ON true
     WHERE s.t = $27' || v_filtre || '),
   -- Every group of the selected rows needs its rate sheet (the first one missing is named); the month needs
   -- its tax grid and its table of personal deductions. A selection without rows asks for nothing.
   refuz AS (
     SELECT CASE
              WHEN count(*) = 0 THEN true
              WHEN count(*) FILTER (WHERE l.foaie IS NULL) > 0 THEN compat.fail(
                format(''Lipsesc parametrii de salarizare ai lunii %s pentru grupa "%s".'', $28,
                       min(coalesce(l.grupa, '''')) FILTER (WHERE l.foaie IS NULL)), ''no_data_found'', true)
              WHEN NOT EXISTS (SELECT 1 FROM sal_imp g WHERE g.t = $27 AND g.tip = 0) THEN compat.fail(
                format(''Lipseste grila de impozit a lunii %s.'', $28), ''no_data_found'', true)
              WHEN NOT EXISTS (SELECT 1 FROM sal_deduceri d WHERE d.t = $27) THEN compat.fail(
                format(''Lipseste tabelul deducerilor personale al lunii %s.'', $28), ''no_data_found'', true)
              ELSE true
            END AS bun
     FROM randuri l)
   SELECT x.grup, x.cod::text, trim(coalesce(x.nume, '''') || '' '' || coalesce(x.prenume, '''')), x.functie::text, $28,
          x.orelucrate::numeric, x.ores::numeric, x.oren::numeric, x.zilecm, x.zilecic, x.zileco, x.absentem, x.absenten,
          x.sn::numeric, x.sos::numeric, x.sv::numeric, x.altesporuri::numeric, x.stimulente::numeric,
          x.indco::numeric, x.indcms::numeric, x.indcmf::numeric, x.indcic::numeric, x.garantii::numeric,
          x.som, x.cass, x.pens, x.p, x.dpb, 0::numeric, 0::numeric, x.impozit,
          x.retineri::numeric, x.salariurealizat::numeric, x.si, x.brut, x.net, x.avans,
          x.net - x.avans - x.retineri - x.garantii,
          x.casf, x.somf, x.sanaf, x.hanf, x.fhanf, x.invf, x.cm, x.f1,
          x.casf + x.somf + x.sanaf + x.hanf + x.fhanf + x.invf + x.cm + x.f1, x.neimpozabil, x.bazaminima,
          x.ind_neimpozabil::numeric, x.pens - x.pens_impozabil
   FROM (
     -- Tax, net pay and advance (never above the net nor below 0).
     SELECT y.*, y.brut - y.pens - y.cass - y.som - y.impozit AS net,
            greatest(0, least(round(y.r_avans / 100 * y.salariu, 0), y.brut - y.pens - y.cass - y.som - y.impozit)) AS avans
     FROM (
       SELECT z.*, coalesce(round(k.const + k.pr / 100 * greatest(0, z.si - k.anterior), 0), 0)::numeric AS impozit
       FROM (
         -- Taxable income after the personal deduction of the band the gross falls in, to the ban as the statement
         -- and the slip print it: the gross less the untaxed indemnities (maternity, child care) and less the
         -- contributions on the rest (CAS on the taxable part only).
         SELECT w.*, greatest(0, w.baza - w.ind_neimpozabil - w.pens_impozabil - w.cass - w.som - round(coalesce(d.suma, 0), 2)) AS si,
                round(coalesce(d.suma, 0), 2)::numeric AS dpb
         FROM (
           -- The contributions, on the gross less the untaxed sum; the medical-leave indemnities are the base of
           -- one only where its "Din SI" is ticked, and of CASS only those of the kinds that owe it. The CAS and CASS
           -- of the employer hold, beside the rates of the sheet, what the CAS and CASS of the employee on the pay of the
           -- days worked leave short of the same rates on the minimum base.
           SELECT v.*,
             round(v.r_pens / 100 * (v.baza - CASE WHEN v.penssb <> 0 THEN 0 ELSE v.ind END), 0) AS pens,
             round(v.r_pens / 100 * (v.baza - CASE WHEN v.penssb <> 0 THEN v.ind_neimpozabil ELSE v.ind END), 0) AS pens_impozabil,
             round(v.r_cass / 100 * (v.baza - CASE WHEN v.casssb <> 0 THEN v.ind_fara_cass ELSE v.ind END), 0) AS cass,
             CASE WHEN v.tip = ''Colaborator''
               THEN round(v.soms / 100 * (v.baza - CASE WHEN v.somcsb <> 0 THEN 0 ELSE v.ind END), 0)
               ELSE round(v.somp / 100 * (v.baza - CASE WHEN v.sompsb <> 0 THEN 0 ELSE v.ind END), 0)
             END AS som,
             round(v.r_casf / 100 * (v.baza - CASE WHEN v.cassi <> 0 THEN 0 ELSE v.ind END), 0)
               + CASE WHEN v.bazaminima > 0
                   THEN round(v.r_pens / 100 * v.minim, 0) - round(v.r_pens / 100 * (v.baza - v.ind), 0) ELSE 0 END AS casf,
             round(v.r_somf / 100 * (v.baza - CASE WHEN v.somsi <> 0 THEN 0 ELSE v.ind END), 0) AS somf,
             round(v.r_sanaf / 100 * (v.baza - CASE WHEN v.sanasi <> 0 THEN 0 ELSE v.ind END), 0)
               + CASE WHEN v.bazaminima > 0
                   THEN round(v.r_cass / 100 * v.minim, 0) - round(v.r_cass / 100 * (v.baza - v.ind), 0) ELSE 0 END AS sanaf,
             round(v.r_hanf / 100 * (v.baza - CASE WHEN v.hansi <> 0 THEN 0 ELSE v.ind END), 0) AS hanf,
             round(v.r_fhanf / 100 * (v.baza - CASE WHEN v.fhansi <> 0 THEN 0 ELSE v.ind END), 0) AS fhanf,
             round(v.r_invf / 100 * (v.baza - CASE WHEN v.invsi <> 0 THEN 0 ELSE v.ind END), 0) AS invf,
             round(v.r_cm / 100 * (v.baza - CASE WHEN v.cmsi <> 0 THEN 0 ELSE v.ind END), 0) AS cm,
             -- CAM (F1) is owed on the days of an indemnity the employer pays, not on what the fund pays.
             round(v.r_f1 / 100 * (v.baza - CASE WHEN v.f1si <> 0 THEN 0 ELSE v.ind - v.indcmf END), 0) AS f1
           FROM (
             -- The untaxed sum of a minimum-wage contract, out of every base: paid by time at the main job (never a
             -- collaborator nor piecework), full time, its salary of the month the minimum wage of the month for the days
             -- worked (as sal_modi pays it), the gross within the ceiling; the sum in proportion to the days worked.
             -- The minimum base of a contract of employment (never of a collaborator) without an exception that holds: the
             -- minimum wage of the month for the working days it was active, less its untaxed sum; the employer bears the
             -- contributions on what the pay of those days (the gross less the untaxed sum and the indemnities, which
             -- are a base of their own) leaves short of it.
             SELECT t.*, greatest(0, t.minim - (t.baza - t.ind)) AS bazaminima
             FROM (
             SELECT u.*, u.brut - u.neimpozabil AS baza,
                    CASE WHEN coalesce(u.tip, '''') <> ''Colaborator'' AND NOT u.exceptat AND u.tll > 0 AND u.salmin > 0
                              AND u.brut - u.neimpozabil - u.ind < u.salmin  -- (a pay of the whole minimum wage needs nothing)
                         THEN greatest(0, round(u.salmin * u.zileactive / u.tll, 2) - u.neimpozabil) ELSE 0 END AS minim
             FROM (
               -- The working days the contract was active: not suspended by medical or child-care leave nor by an
               -- absence, from the hire; annual leave keeps it active (the days worked and those of annual leave, counted
               -- again only for a month without a day worked).
               SELECT r.*, CASE WHEN r.lucrate > 0 THEN r.lucrate + r.zileco
                                ELSE ZileLucrateLuna(r.tll, r.zilecm + r.zilecic + r.absentem + r.absenten, r.dataangajarii::date,
                                                     r.ziua1) END AS zileactive,
                      CASE WHEN r.principal AND coalesce(r.tip, '''') <> ''Acord''
                                     AND r.tll > 0 AND r.salmin > 0
                                     AND r.salariurealizat = round(r.salmin * r.lucrate / r.tll, 2)
                                     AND r.brut <= coalesce(r.nm_plafon, 0) AND OreZiSalariat(r.timp) = 8
                                THEN round(coalesce(r.nm_suma, 0) * r.lucrate / r.tll, 2) ELSE 0 END::numeric AS neimpozabil
               FROM randuri r
               WHERE (SELECT bun FROM refuz)
               OFFSET 0) u
             OFFSET 0) t
             OFFSET 0) v
           OFFSET 0) w
         -- The personal deduction of the band the gross falls in, only at the main job (never for a collaborator nor
         -- a contract held beside the main job).
         LEFT JOIN LATERAL (
           SELECT b.suma FROM sal_deduceri b
           WHERE b.t = $27 AND b.persoane = least(w.p, 4) AND b.panala >= w.brut AND w.principal
           ORDER BY b.panala LIMIT 1) d ON true
         OFFSET 0) z
       LEFT JOIN grila k ON (k.sub IS NULL OR z.si > k.sub) AND (k.panala >= z.si OR k.ultima)
       OFFSET 0) y
     OFFSET 0) x
   ORDER BY ' || v_ordine
    USING p_luna, p_grupare, p_ordine, p_angajat_de, p_angajat_la, p_departament, p_functie, p_meserie, p_grupa, p_tip,
          p_salariu_de, p_salariu_la, p_valuta, p_timp, p_contract_de, p_contract_la, p_durata, p_invaliditate,
          p_nascut_de, p_nascut_la, p_localitate, p_sex, p_cod, p_cod_2, p_cod_3, p_societate, v_t, v_luna;
END
$$;

-- The untaxed sums of minimum-wage contracts held by the law (GEO 89/2025 for 2026; docs/rules/payroll.md, "The month's
-- payroll"), put in once: a company that changed them keeps its own.
INSERT INTO sal_minimneimpozabil (dela, suma, plafon)
SELECT v.dela, v.suma, v.plafon
FROM (VALUES (DATE '2026-01-01', 300, 4300), (DATE '2026-07-01', 200, 4600), (DATE '2027-01-01', 0, 0)) AS v (dela, suma, plafon)
WHERE NOT EXISTS (SELECT 1 FROM sal_minimneimpozabil);

-- The month's payroll notes as lines, from the month's totals of Calculsalarii (every employee with a month row;
-- each row's accounts from the sheet of its month row's group):
--  "SAL" the gross pay: the part the company bears on 641 (the gross less the medical-leave indemnities the
--        health insurance fund bears), the fund's part as a receivable from the fund on 4382; against the
--        employees' contributions (CAS, CASS, unemployment), the income tax and the net pay, which is owed on
--        423 as far as the fund's indemnity covers the employee's rest to pay, the rest of it on 421;
--  "RET" what is withheld from the net pay on 421: the advance paid during the month (to the sheet's advance
--        account, AVANSCH), the deductions owed to third parties (427) and the guarantees (167);
--  "CAM" the work insurance contribution ("Alte Fonduri:", F1) from its debit account to its credit account;
--  "ANG" the CAS and CASS the employer bears (CASF, SANAF: those of a contract paid below its minimum base), each
--        from its debit account to its credit account.
-- So 421 and 423 together are left holding the month's rest to pay, neither of them ever on its debit side.
-- Lines in booking order (`ord`), without zero amounts. An amount whose sheet names no account refuses the month.
CREATE OR REPLACE FUNCTION sal_note_linii(p_luna int)
RETURNS TABLE (nota text, cont text, debit numeric, credit numeric, ord int)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  g record;
  x record;
  n text[] := '{}';
  c text[] := '{}';
  d numeric[] := '{}';
  k numeric[] := '{}';
  o int[] := '{}';
BEGIN
  IF p_luna IS NULL OR p_luna NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'Luna % nu este o luna a anului (1 - 12).', coalesce(p_luna::text, '-') USING ERRCODE = 'invalid_parameter_value';
  END IF;
  FOR g IN
    SELECT m.*, p.pensct, p.cassct, p.sompct, p.impct, p.f1ch, p.f1ct, p.avansch, p.casfch, p.casfct, p.sanafch, p.sanafct
    FROM (SELECT s.grupamunca::text AS grupa, sum(r.VenitBrut) AS brut, sum(r.Pens) AS pens, sum(r.CASS) AS cass,
                 sum(r.SOM) AS som, sum(r.Impozit) AS impozit, sum(r.SalariuNet) AS net, sum(r.F1) AS f1,
                 sum(r.CASF) AS casf, sum(r.SANAF) AS sanaf,
                 sum(r.IndCMS) AS cms, sum(greatest(0, least(r.IndCMS, r.RestdePlata))) AS cms_rest,
                 sum(r.Avans) AS avans, sum(r.Retineri) AS retineri, sum(r.Garantii) AS garantii
          FROM Calculsalarii(initcap(NumeLuna(p_luna)), 0, 'Marca', NULL, NULL, '%', '%', '%', '%', '%', NULL, NULL, '%', -1, NULL, NULL,
                             -1, '%', NULL, NULL, '%', -1, '%', '%', '%', '') r
          JOIN sal_sal s ON s.cod = r.cod AND s.t = p_luna
          GROUP BY s.grupamunca) m
    JOIN sal_para p ON p.t = p_luna AND p.grupa = m.grupa
    ORDER BY m.grupa
  LOOP
    FOR x IN
      SELECT * FROM (VALUES ('SAL', NULL, '641', g.brut - g.cms, 0::numeric, 1), ('SAL', NULL, '4382', g.cms, 0, 2),
                            ('SAL', 'PENSCT', g.pensct, 0, g.pens, 3), ('SAL', 'CASSCT', g.cassct, 0, g.cass, 4),
                            ('SAL', 'SOMPCT', g.sompct, 0, g.som, 5), ('SAL', 'IMPCT', g.impct, 0, g.impozit, 6),
                            ('SAL', NULL, '421', 0, g.net - g.cms_rest, 7), ('SAL', NULL, '423', 0, g.cms_rest, 8),
                            ('RET', NULL, '421', g.avans + g.retineri + g.garantii, 0, 1),
                            ('RET', 'AVANSCH', g.avansch, 0, g.avans, 2), ('RET', NULL, '427', 0, g.retineri, 3),
                            ('RET', NULL, '167', 0, g.garantii, 4),
                            ('CAM', 'F1CH', g.f1ch, g.f1, 0, 1), ('CAM', 'F1CT', g.f1ct, 0, g.f1, 2),
                            ('ANG', 'CASFCH', g.casfch, g.casf, 0, 1), ('ANG', 'CASFCT', g.casfct, 0, g.casf, 2),
                            ('ANG', 'SANAFCH', g.sanafch, g.sanaf, 0, 3), ('ANG', 'SANAFCT', g.sanafct, 0, g.sanaf, 4))
        AS v(nota, camp, cont, debit, credit, ord)
      WHERE v.debit <> 0 OR v.credit <> 0
    LOOP
      IF btrim(coalesce(x.cont, '')) = '' THEN
        RAISE EXCEPTION 'Nota de salarii a lunii % nu se poate genera: lipseste contul % din parametrii grupei "%".',
          initcap(NumeLuna(p_luna)), x.camp, g.grupa USING ERRCODE = 'check_violation';
      END IF;
      n := n || x.nota; c := c || btrim(x.cont); d := d || x.debit; k := k || x.credit; o := o || x.ord;
    END LOOP;
  END LOOP;
  RETURN QUERY
  SELECT u.nota, u.cont, sum(u.debit), sum(u.credit), min(u.ord)
  FROM unnest(n, c, d, k, o) AS u(nota, cont, debit, credit, ord)
  GROUP BY u.nota, u.cont
  HAVING sum(u.debit) <> 0 OR sum(u.credit) <> 0
  ORDER BY u.nota DESC, min(u.ord), u.cont;
END
$$;

-- The month-end payroll notes of month `luna` (1 to 12) of the financial year, dated DataDocument: the notes
-- of sal_note_linii in their order ("SAL", "RET", "CAM", "ANG"), booked anew over the month (rules in docs/rules/stock.md,
-- "Generated closing notes").
CREATE OR REPLACE FUNCTION sal_note(DataDocument timestamp, luna int, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
  zi timestamp := $1;
  d0 date;
  d1 date;
  n record;
BEGIN
  SELECT r.dela, r.la INTO d0, d1 FROM IncepeRulareLuna('sal_note', $2, zi) r;  -- monthnotes.sql
  NrNote := 0;
  FOR n IN
    SELECT l.nota, array_agg(l.cont ORDER BY l.ord, l.cont) AS cont, array_agg(l.debit ORDER BY l.ord, l.cont) AS debit,
           array_agg(l.credit ORDER BY l.ord, l.cont) AS credit
    FROM sal_note_linii($2) l GROUP BY l.nota ORDER BY l.nota DESC
  LOOP
    NrNote := NrNote + ScrieNotaGenerata('sal_note', d0, d1, zi,
      CASE n.nota WHEN 'SAL' THEN 'Stat de salarii luna ' WHEN 'RET' THEN 'Avans si retineri din salarii luna '
                  WHEN 'ANG' THEN 'Contributii suportate de angajator luna '
                  ELSE 'Contributia asiguratorie pentru munca luna ' END
        || to_char(d0, 'MM/YYYY'),
      n.cont, n.debit, n.credit);
  END LOOP;
END $$;
