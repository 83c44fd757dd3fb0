-- The month's payroll of the employees the staff filters select: one row per employee with a pay row
-- (sal_sal) of the month, the gross pay, the employee's contributions, the personal deduction, the income
-- tax, the net pay, the advance and the rest to pay, then the company's contributions and their total.
-- Nothing is written; being STABLE the whole run reads one snapshot, so a pay row or a certificate saved
-- meanwhile counts wholly or not at all. The rules and their legal basis are in db/README.md ("The
-- month's payroll").
--
-- Text filters pass "%" and number filters -1 for "all"; a date bound left NULL is open, and a range with
-- both bounds NULL does not filter at all (employees without that date pass too). Working time and
-- contract duration are kept as text of digits: a stored text that is not a number matches no number.
-- The last argument (the company's name) changes no figure.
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
  TotalFirma numeric)
-- Planning the month's statement costs more than running it for a few thousand employees, so its plan is made
-- once a session and kept (a generic plan: the filters test their arguments, not constants).
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET plan_cache_mode = force_generic_plan AS $$
#variable_conflict use_column
DECLARE
  luni constant text[] := ARRAY['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie', 'Iulie', 'August',
                                'Septembrie', 'Octombrie', 'Noiembrie', 'Decembrie'];
  v_t int;
  v_luna text;
  v_coduri text[];
  v_lipsa text;
BEGIN
  SELECT k, luni[k] INTO v_t, v_luna
  FROM generate_subscripts(luni, 1) AS k WHERE lower(luni[k]) = lower(trim(p_luna));
  IF v_t IS NULL THEN
    RAISE EXCEPTION 'Luna "%" nu exista (Ianuarie - Decembrie).', coalesce(p_luna, '') USING ERRCODE = 'check_violation';
  END IF;

  -- The employees the filters select who have a pay row of the month.
  SELECT array_agg(e.cod::text) INTO v_coduri
  FROM sal_pers e JOIN sal_sal s ON s.cod = e.cod AND s.t = v_t
  WHERE (coalesce(p_departament, '%') = '%' OR e.departament = p_departament)
    AND (coalesce(p_functie, '%') = '%' OR e.functie = p_functie)
    AND (coalesce(p_meserie, '%') = '%' OR e.meserie = p_meserie)
    AND (coalesce(p_grupa, '%') = '%' OR e.grupamunca = p_grupa)
    AND (coalesce(p_tip, '%') = '%' OR e.tip = p_tip)
    AND (coalesce(p_valuta, '%') = '%' OR e.valuta = p_valuta)
    AND (coalesce(p_invaliditate, '%') = '%' OR e.invaliditate = p_invaliditate)
    AND (coalesce(p_localitate, '%') = '%' OR e.localitate = p_localitate)
    AND (coalesce(p_cod, '%') = '%' OR e.cod = p_cod)
    AND (coalesce(p_cod_2, '%') = '%' OR e.cod = p_cod_2)
    AND (coalesce(p_cod_3, '%') = '%' OR e.cod = p_cod_3)
    AND (p_salariu_de IS NULL OR e.salariu >= p_salariu_de)
    AND (p_salariu_la IS NULL OR e.salariu <= p_salariu_la)
    AND (coalesce(p_timp, -1) = -1 OR (trim(e.timp) COLLATE "C" ~ '^[0-9]{1,9}$' AND trim(e.timp)::numeric = p_timp))
    AND (coalesce(p_durata, -1) = -1 OR (trim(e.durata) COLLATE "C" ~ '^[0-9]{1,9}$' AND trim(e.durata)::numeric = p_durata))
    AND (coalesce(p_sex, -1) = -1 OR e.sex = p_sex::text)
    AND (p_angajat_de IS NULL AND p_angajat_la IS NULL
         OR e.dataangajarii >= coalesce(p_angajat_de::date, '-infinity'::date)
            AND e.dataangajarii < coalesce(p_angajat_la::date + 1, 'infinity'::date))
    AND (p_contract_de IS NULL AND p_contract_la IS NULL
         OR e.datac >= coalesce(p_contract_de::date, '-infinity'::date)
            AND e.datac < coalesce(p_contract_la::date + 1, 'infinity'::date))
    AND (p_nascut_de IS NULL AND p_nascut_la IS NULL
         OR e.datanasterii >= coalesce(p_nascut_de::date, '-infinity'::date)
            AND e.datanasterii < coalesce(p_nascut_la::date + 1, 'infinity'::date));
  IF v_coduri IS NULL THEN
    RETURN;
  END IF;

  -- Every group of the selected month rows needs its rate sheet; the month needs its tax grid and its table
  -- of personal deductions.
  SELECT coalesce(s.grupamunca, e.grupamunca, '') INTO v_lipsa
  FROM unnest(v_coduri) AS c(cod)
  JOIN sal_pers e ON e.cod = c.cod
  JOIN sal_sal s ON s.cod = c.cod AND s.t = v_t
  WHERE NOT EXISTS (SELECT 1 FROM sal_para r WHERE r.t = v_t AND r.grupa = coalesce(s.grupamunca, e.grupamunca))
  ORDER BY 1 LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Lipsesc parametrii de salarizare ai lunii % pentru grupa "%".', v_luna, v_lipsa
      USING ERRCODE = 'no_data_found';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM sal_imp g WHERE g.t = v_t AND g.tip = 0) THEN
    RAISE EXCEPTION 'Lipseste grila de impozit a lunii %.', v_luna USING ERRCODE = 'no_data_found';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM sal_deduceri d WHERE d.t = v_t) THEN
    RAISE EXCEPTION 'Lipseste tabelul deducerilor personale al lunii %.', v_luna USING ERRCODE = 'no_data_found';
  END IF;

  RETURN QUERY
  WITH grila AS MATERIALIZED (
    SELECT g.dela, g.panala, g.const, g.pr,
           coalesce(lag(g.panala) OVER (ORDER BY g.dela, g.id), 0) AS anterior,
           row_number() OVER (ORDER BY g.dela DESC, g.id DESC) = 1 AS ultima
    FROM sal_imp g WHERE g.t = v_t AND g.tip = 0),
  -- The persons in care of the month, counted once for everybody (a count per employee would read the whole
  -- table for each: the month's name is compared without regard to case, which no index serves).
  persoane AS MATERIALIZED (
    SELECT i.cod, count(*)::int AS p FROM sal_intrluna i WHERE lower(i.luna) = lower(v_luna) GROUP BY i.cod)
  SELECT gr.grup, e.cod::text, trim(coalesce(e.nume, '') || ' ' || coalesce(e.prenume, '')), e.functie::text, v_luna,
         s.orelucrate::numeric, s.ores::numeric, s.oren::numeric, s.zilecm, s.zilecic, s.zileco, s.absentem, s.absenten,
         s.sn::numeric, s.sos::numeric, s.sv::numeric, s.altesporuri::numeric, s.stimulente::numeric,
         s.indco::numeric, s.indcms::numeric, s.indcmf::numeric, s.indcic::numeric, s.garantii::numeric,
         a.som, a.cass, a.pens, pc.p, d.dpb, 0::numeric, 0::numeric, t.impozit,
         s.retineri::numeric, s.salariurealizat::numeric, b.si, v.brut, n.net, n.avans,
         n.net - n.avans - s.retineri - s.garantii,
         f.casf, f.somf, f.sanaf, f.hanf, f.fhanf, f.invf, f.cm, f.f1,
         f.casf + f.somf + f.sanaf + f.hanf + f.fhanf + f.invf + f.cm + f.f1
  FROM unnest(v_coduri) AS c(cod)
  JOIN sal_pers e ON e.cod = c.cod
  JOIN sal_sal s ON s.cod = c.cod AND s.t = v_t
  JOIN sal_para r ON r.t = v_t AND r.grupa = coalesce(s.grupamunca, e.grupamunca)
  LEFT JOIN persoane ps ON ps.cod = e.cod
  CROSS JOIN LATERAL (
    SELECT CASE p_grupare
             WHEN 1 THEN e.departament WHEN 2 THEN e.functie WHEN 3 THEN e.grupamunca WHEN 4 THEN e.meserie
             WHEN 5 THEN e.tip WHEN 6 THEN e.valuta WHEN 7 THEN e.timp
             WHEN 8 THEN to_char(e.dataangajarii, 'DD/MM/YYYY')
             WHEN 9 THEN CASE e.sex WHEN '0' THEN 'Barbat' WHEN '1' THEN 'Femeie' END
           END::text AS valoare,
           CASE WHEN p_grupare = 8 THEN to_char(e.dataangajarii, 'YYYYMMDD') END AS dupadata) g0
  CROSS JOIN LATERAL (SELECT coalesce(g0.valoare, '') AS grup) gr
  -- Gross pay; the medical-leave indemnities are the base of a contribution only where its "Din SI" is ticked.
  CROSS JOIN LATERAL (
    SELECT s.salariurealizat + s.sn + s.sos + s.sv + s.altesporuri + s.stimulente + s.indco + s.indcmf + s.indcms
             + s.indcic AS brut,
           s.indcms + s.indcmf + s.indcic AS indemnizatii) v
  CROSS JOIN LATERAL (
    SELECT round(r.pens / 100 * (v.brut - CASE WHEN r.penssb <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS pens,
           round(r.cass / 100 * (v.brut - CASE WHEN r.casssb <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS cass,
           CASE WHEN e.tip = 'Colaborator'
             THEN round(r.soms / 100 * (v.brut - CASE WHEN r.somcsb <> 0 THEN 0 ELSE v.indemnizatii END), 0)
             ELSE round(r.somp / 100 * (v.brut - CASE WHEN r.sompsb <> 0 THEN 0 ELSE v.indemnizatii END), 0)
           END AS som) a
  CROSS JOIN LATERAL (SELECT coalesce(ps.p, 0) AS p) pc
  CROSS JOIN LATERAL (
    SELECT coalesce((SELECT x.suma FROM sal_deduceri x
                     WHERE x.t = v_t AND x.persoane = least(pc.p, 4) AND x.panala >= v.brut
                     ORDER BY x.panala LIMIT 1), 0)::numeric AS dpb) d
  CROSS JOIN LATERAL (SELECT greatest(0, v.brut - a.pens - a.cass - a.som - d.dpb) AS si) b
  -- The bracket SI falls in (above the grid: its last bracket).
  CROSS JOIN LATERAL (
    SELECT coalesce((SELECT round(k.const + k.pr / 100 * greatest(0, b.si - k.anterior), 0) FROM grila k
                     WHERE k.panala >= b.si OR k.ultima ORDER BY k.dela, k.ultima LIMIT 1), 0)::numeric AS impozit) t
  CROSS JOIN LATERAL (
    SELECT v.brut - a.pens - a.cass - a.som - t.impozit AS net) n0
  CROSS JOIN LATERAL (
    SELECT n0.net, greatest(0, least(round(r.avans / 100 * e.salariu, 0), n0.net)) AS avans) n
  CROSS JOIN LATERAL (
    SELECT round(r.casf / 100 * (v.brut - CASE WHEN r.cassi <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS casf,
           round(r.somf / 100 * (v.brut - CASE WHEN r.somsi <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS somf,
           round(r.sanaf / 100 * (v.brut - CASE WHEN r.sanasi <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS sanaf,
           round(r.hanf / 100 * (v.brut - CASE WHEN r.hansi <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS hanf,
           round(r.fhanf / 100 * (v.brut - CASE WHEN r.fhansi <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS fhanf,
           round(r.invf / 100 * (v.brut - CASE WHEN r.invsi <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS invf,
           round(r.cm / 100 * (v.brut - CASE WHEN r.cmsi <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS cm,
           round(r.f1 / 100 * (v.brut - CASE WHEN r.f1si <> 0 THEN 0 ELSE v.indemnizatii END), 0) AS f1) f
  ORDER BY coalesce(g0.dupadata, gr.grup),
           CASE WHEN p_ordine = 'Marca' THEN e.cod::text END,
           e.nume, e.prenume, e.cod;
END
$$;

-- The month's payroll notes as lines, from the month's totals of Calculsalarii (every employee with a month row;
-- each row's accounts from the sheet of its month row's group): note "SAL", the gross pay on 641 against the
-- employee's contributions (CAS, CASS, unemployment), the income tax and the net pay on 421; note "CAM", the work
-- insurance contribution ("Alte Fonduri:", F1) from its debit account to its credit account. Lines in booking
-- order (`ord`), without zero amounts. An amount whose sheet names no account refuses the month.
CREATE OR REPLACE FUNCTION sal_note_linii(p_luna int)
RETURNS TABLE (nota text, cont text, debit numeric, credit numeric, ord int)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  luni constant text[] := ARRAY['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie', 'Iulie', 'August',
                                'Septembrie', 'Octombrie', 'Noiembrie', 'Decembrie'];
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
    SELECT m.*, p.pensct, p.cassct, p.sompct, p.impct, p.f1ch, p.f1ct
    FROM (SELECT s.grupamunca::text AS grupa, sum(r.VenitBrut) AS brut, sum(r.Pens) AS pens, sum(r.CASS) AS cass,
                 sum(r.SOM) AS som, sum(r.Impozit) AS impozit, sum(r.SalariuNet) AS net, sum(r.F1) AS f1
          FROM Calculsalarii(luni[p_luna], 0, 'Marca', NULL, NULL, '%', '%', '%', '%', '%', NULL, NULL, '%', -1, NULL, NULL,
                             -1, '%', NULL, NULL, '%', -1, '%', '%', '%', '') r
          JOIN sal_sal s ON s.cod = r.cod AND s.t = p_luna
          GROUP BY s.grupamunca) m
    JOIN sal_para p ON p.t = p_luna AND p.grupa = m.grupa
    ORDER BY m.grupa
  LOOP
    FOR x IN
      SELECT * FROM (VALUES ('SAL', 'PENSCT', g.pensct, 0::numeric, g.pens, 2), ('SAL', 'CASSCT', g.cassct, 0, g.cass, 3),
                            ('SAL', 'SOMPCT', g.sompct, 0, g.som, 4), ('SAL', 'IMPCT', g.impct, 0, g.impozit, 5),
                            ('CAM', 'F1CH', g.f1ch, g.f1, 0, 1), ('CAM', 'F1CT', g.f1ct, 0, g.f1, 2))
        AS v(nota, camp, cont, debit, credit, ord)
      WHERE v.debit <> 0 OR v.credit <> 0
    LOOP
      IF btrim(coalesce(x.cont, '')) = '' THEN
        RAISE EXCEPTION 'Nota de salarii a lunii % nu se poate genera: lipseste contul % din parametrii grupei "%".',
          luni[p_luna], x.camp, g.grupa USING ERRCODE = 'check_violation';
      END IF;
      n := n || x.nota; c := c || btrim(x.cont); d := d || x.debit; k := k || x.credit; o := o || x.ord;
    END LOOP;
    n := n || ARRAY['SAL', 'SAL']; c := c || ARRAY['641', '421']; d := d || ARRAY[g.brut, 0]; k := k || ARRAY[0, g.net];
    o := o || ARRAY[1, 6];
  END LOOP;
  RETURN QUERY
  SELECT u.nota, u.cont, sum(u.debit), sum(u.credit), min(u.ord)
  FROM unnest(n, c, d, k, o) AS u(nota, cont, debit, credit, ord)
  GROUP BY u.nota, u.cont
  HAVING sum(u.debit) <> 0 OR sum(u.credit) <> 0
  ORDER BY u.nota DESC, min(u.ord), u.cont;
END
$$;

-- The month-end payroll notes of month `luna` (1 to 12) of the financial year, dated DataDocument: "SAL" and "CAM"
-- of sal_note_linii, booked anew over the month (rules in db/README.md, "Generated closing notes").
CREATE OR REPLACE FUNCTION sal_note(DataDocument timestamp, luna int, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  zi timestamp := $1;
  y int;
  d0 date;
  d1 date;
  n record;
BEGIN
  IF $2 IS NULL OR $2 NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'Luna % nu este o luna a anului (1 - 12).', coalesce($2::text, '-') USING ERRCODE = 'invalid_parameter_value';
  END IF;
  SELECT a.an INTO y FROM an a LIMIT 1;
  IF y IS NULL THEN
    RAISE EXCEPTION 'Societatea nu are anul financiar (tabela An este goala).';
  END IF;
  d0 := make_date(y, $2, 1);
  d1 := (d0 + interval '1 month' - interval '1 day')::date;
  PERFORM IncepeRulareNote('sal_note', d0, d1, zi, true);
  NrNote := 0;
  FOR n IN
    SELECT l.nota, array_agg(l.cont ORDER BY l.ord, l.cont) AS cont, array_agg(l.debit ORDER BY l.ord, l.cont) AS debit,
           array_agg(l.credit ORDER BY l.ord, l.cont) AS credit
    FROM sal_note_linii($2) l GROUP BY l.nota ORDER BY l.nota DESC
  LOOP
    NrNote := NrNote + ScrieNotaGenerata('sal_note', d0, d1, zi,
      CASE n.nota WHEN 'SAL' THEN 'Stat de salarii luna ' ELSE 'Contributia asiguratorie pentru munca luna ' END
        || to_char(d0, 'MM/YYYY'),
      n.cont, n.debit, n.credit);
  END LOOP;
END $$;
