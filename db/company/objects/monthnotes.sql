-- The month's closing notes booked from the documents of a month: the discharge of the stock (Descarcare), the
-- parts of the advance invoices that fall in the month (InchidereAvansuri) and the VAT on collection that the
-- month's settlements make due (InchidereRate). Each takes (DataDocument, luna, OUT NrNote), runs on the shared
-- steps of closingnotes.sql (one transaction, the company's lock of note runs) and always books the month anew.
-- Rules in docs/rules/stock.md, "Generated closing notes".

-- The start of a month's run: month luna (1 to 12) of the financial year checked, its first and last day, then the
-- shared start of every run (the company's lock of note runs taken, the procedure's notes of the month removed), and
-- the moment of the run recorded (RulariLunare), whatever it books: a validation sets the saves after it against it.
-- Only the owner runs it (and InregistreazaRulareLuna): the month's runs, which the program's role calls, run as the
-- owner (Descarcare, InchidereAvansuri, InchidereRate, AvansuriClienti, mf_nc, sal_note), so that a run is recorded
-- only by the run that books the month; called alone it would remove the month's notes and record a run that booked
-- nothing. The owner's writes skip no guard the notes keep from the program's role: the closed periods' (GardaValidare)
-- holds for every writer, the year of a note's day is asked by ScrieNotaGenerata.
CREATE OR REPLACE FUNCTION IncepeRulareLuna(p_procedura text, p_luna int, p_data timestamp, OUT dela date, OUT la date)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  y int;
BEGIN
  IF p_luna IS NULL OR p_luna NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'Luna % nu este o luna a anului (1 - 12).', coalesce(p_luna::text, '-') USING ERRCODE = 'invalid_parameter_value';
  END IF;
  SELECT a.an INTO y FROM an a LIMIT 1;
  IF y IS NULL THEN
    RAISE EXCEPTION 'Societatea nu are anul financiar (tabela An este goala).';
  END IF;
  dela := make_date(y, p_luna, 1);
  la := (dela + interval '1 month' - interval '1 day')::date;
  PERFORM IncepeRulareNote(p_procedura, dela, la, p_data, true);
  PERFORM InregistreazaRulareLuna(p_procedura, dela);
END $$;

-- The moment of the run of procedure p_procedura for the month starting p_luna recorded (RulariLunare), as the owner:
-- the program's role only reads the runs and does not run this. The run's moment (MomentRulare), never later than
-- now, whatever the session's settings say.
CREATE OR REPLACE FUNCTION InregistreazaRulareLuna(p_procedura text, p_luna date) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT SET TimeZone FROM CURRENT AS $$
BEGIN
  INSERT INTO rularilunare (procedura, luna, rulata)
  VALUES (p_procedura, p_luna, least(MomentRulare(), clock_timestamp()::timestamp))
  ON CONFLICT (procedura, luna) DO UPDATE SET rulata = excluded.rulata;
END $$;

-- Books account p_unu against each of p_conturi at the amounts p_sume (summed per account): the positive amounts
-- in one note with p_unu on its side (debit when p_unu_debit) against the others, the negative ones in another
-- with the sides swapped; each note one line against many. Returns the number of notes booked.
CREATE OR REPLACE FUNCTION ScrieNoteUnuContraMulte(p_procedura text, p_dela date, p_la date, p_data timestamp,
                                                   p_explicatie text, p_unu text, p_unu_debit boolean,
                                                   p_conturi text[], p_sume numeric[])
RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  n int := 0;
  semn int;
  c text[];
  s numeric[];
  total numeric;
BEGIN
  FOREACH semn IN ARRAY ARRAY[1, -1] LOOP
    SELECT array_agg(x.cont ORDER BY x.cont), array_agg(semn * x.suma ORDER BY x.cont), sum(semn * x.suma)
      INTO c, s, total
    FROM (SELECT u.cont, sum(u.suma) AS suma FROM unnest(p_conturi, p_sume) AS u(cont, suma) GROUP BY u.cont) x
    WHERE sign(x.suma) = semn;
    CONTINUE WHEN total IS NULL;
    IF p_unu_debit = (semn = 1) THEN
      n := n + ScrieNotaGenerata(p_procedura, p_dela, p_la, p_data, p_explicatie, ARRAY[p_unu] || c,
                                 ARRAY[total] || array_fill(0::numeric, ARRAY[cardinality(c)]), ARRAY[0::numeric] || s);
    ELSE
      n := n + ScrieNotaGenerata(p_procedura, p_dela, p_la, p_data, p_explicatie, c || ARRAY[p_unu],
                                 s || ARRAY[0::numeric], array_fill(0::numeric, ARRAY[cardinality(c)]) || ARRAY[total]);
    END IF;
  END LOOP;
  RETURN n;
END $$;

-- The discharge's notes: per stock account of p_stocuri, against the accounts p_contra at the amounts p_valori
-- (the three arrays side by side), the stock account debited when p_stoc_debit (ScrieNoteUnuContraMulte): one note
-- of the positive amounts and one of the negative ones, an account that has both keeping both (never netted).
CREATE OR REPLACE FUNCTION ScrieNotePeStocuri(p_dela date, p_la date, p_data timestamp, p_explicatie text,
                                              p_stoc_debit boolean, p_stocuri text[], p_contra text[], p_valori numeric[])
RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  n int := 0;
  stoc text;
  semn int;
BEGIN
  FOR stoc IN SELECT DISTINCT x FROM unnest(p_stocuri) AS x ORDER BY 1 LOOP
    FOREACH semn IN ARRAY ARRAY[1, -1] LOOP
      n := n + ScrieNoteUnuContraMulte('Descarcare', p_dela, p_la, p_data, p_explicatie, stoc, p_stoc_debit,
        ARRAY(SELECT u.c FROM unnest(p_stocuri, p_contra, p_valori) AS u(s, c, v) WHERE u.s = stoc AND sign(u.v) = semn),
        ARRAY(SELECT u.v FROM unnest(p_stocuri, p_valori) AS u(s, v) WHERE u.s = stoc AND sign(u.v) = semn));
    END LOOP;
  END LOOP;
  RETURN n;
END $$;

-- Whether a count's shortage is justified (LiniiInv.Justificat): goods destroyed, lost or stolen by causes proven
-- or confirmed, natural losses within their norms, keep the deduction of their VAT; a shortage not justified has it
-- adjusted (Fiscal Code, Law 227/2015, art. 304; docs/rules/stock.md); 1 justified, 0 not. The counts of a company made before the mark keep
-- what they booked (their lines justified); a line written since is not justified unless its writer says so, as
-- the law presumes.
ALTER TABLE liniiinv ADD COLUMN IF NOT EXISTS justificat smallint NOT NULL DEFAULT 1;
ALTER TABLE liniiinv ALTER COLUMN justificat SET DEFAULT 0;

-- The inventory differences (counts) and other receipts (vouchers 2) of month luna of the stock accounts on the
-- balance sheet, a row per movement: the stock account, the account against it (the voucher kind's account when it
-- is not a stock account, else the product type's expense account), the signed value the stock gives it (an entry
-- with a price at it, else at the month's discharge price), the product and its VAT rate, and whether it is a
-- count's shortage not justified.
CREATE OR REPLACE FUNCTION DiferenteInventarLuna(p_luna int)
RETURNS TABLE (stoc text, contra text, valoare numeric, produs text, cota numeric, nejustificata boolean)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY
  SELECT nullif(btrim(t.cont), '')::text,
         (CASE WHEN mv.ramura = 'bonuri' AND left(btrim(k.cont), 1) NOT IN ('', '3') THEN btrim(k.cont)
               ELSE nullif(btrim(t."cont cheltuiala"), '') END)::text,
         round(mv.miscare * CASE WHEN EvaluareMiscare(mv.ramura, mv.pret, mv.intrare) = 'c' THEN mv.pret
                                 ELSE coalesce(sp.pretdescarcare, 0) END, 2),
         mv.codprodus::text, c.tva::numeric,
         mv.ramura = 'inventar' AND mv.miscare < 0 AND coalesce(li.justificat, 1) = 0
  FROM PerioadaLuniiStoc(p_luna) ps
  JOIN miscaristoc mv ON mv.data >= ps.de AND mv.data < ps.pana
  JOIN coduriprodus c ON c."cod produs" = mv.codprodus
  JOIN tipuriproduse t ON t."tip produs" = c."tip produs"
  LEFT JOIN capbonconsum b ON mv.ramura = 'bonuri' AND b.idbonconsum = mv.document
  LEFT JOIN tipuribonconsum k ON k.numarbonconsum = b."tip bon consum"
  LEFT JOIN liniiinv li ON mv.ramura = 'inventar' AND li.document::text = mv.document AND li.crt = mv.crt
  LEFT JOIN statisticaproduse sp ON sp."cod produs" = mv.codprodus AND sp.iddepozit = mv.depozit AND sp.luna = p_luna
  WHERE t.fel IN (0, 1, 3, 4, 7, 8) AND NOT ContInAfaraBilantului(t.cont)
    AND (mv.ramura = 'inventar' OR (mv.ramura = 'bonuri' AND mv.ec = 2));
END $$;

-- The adjustment of the deducted VAT of the goods month luna's counts found missing without justification, per
-- rate of the goods: the value missing (as the discharge books it, 607 = 371) and its VAT, rounded once per rate.
CREATE OR REPLACE FUNCTION AjustareTvaLipsuri(p_luna int)
RETURNS TABLE (cota numeric, baza numeric, tva numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT d.cota, -sum(d.valoare), round(-sum(d.valoare) * d.cota / 100, 2)
  FROM DiferenteInventarLuna(p_luna) d
  WHERE d.nejustificata AND d.cota > 0
  GROUP BY d.cota
$$;

-- The discharge of the stock of month luna: the lines of justdesc(luna) summed by their accounts ("expense =
-- stock"), the expenses debited and the stock account credited at the lines' value (a month whose returns
-- outweigh its issues for a pair books it the other way), one note per stock account; a stock account off the
-- balance sheet (goods received on consignment, whose cost the consignor's invoice books) gets none. Refused for a company
-- priced FIFO or LIFO whose month is not priced yet, for lines without a discharge price (products named) and for a
-- rounding line beyond what rounding explains (justdesc: the statistics out of step with the documents).
CREATE OR REPLACE FUNCTION Descarcare(DataDocument timestamp, luna int, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
  zi timestamp := $1;
  m int := $2;
  per record;
  soc int := SocietateCurenta();
  metoda text;
  faraPret text;
  rotunjire text;
  faraCont text;
  stocuri text[];
  cheltuieli text[];
  valori numeric[];
  ajustare numeric;
BEGIN
  SELECT * INTO per FROM IncepeRulareLuna('Descarcare', m, zi);
  SELECT upper(btrim(s.modalitatecalcul)) INTO metoda FROM admvarnel.societati s WHERE s.id = soc;
  IF metoda IN ('FIFO', 'LIFO') AND m > LunaPreturi(soc) THEN
    RAISE EXCEPTION 'Preturile de achizitie (%) ale lunii % nu sunt calculate: calculati-le inainte de descarcarea gestiunii.',
      metoda, initcap(NumeLuna(m)) USING ERRCODE = 'check_violation';
  END IF;
  WITH j AS MATERIALIZED (
         SELECT btrim(split_part(d.conturi, '=', 1)) AS cheltuiala, btrim(split_part(d.conturi, '=', 2)) AS stoc,
                d.valoare, d.farapret, d.produs, d.tip = 'Rotunjire' AS rotunjire
         FROM justdesc(m) d
         WHERE NOT ContInAfaraBilantului(split_part(d.conturi, '=', 2))),
       g AS (SELECT j.stoc, j.cheltuiala, sum(j.valoare) AS v FROM j GROUP BY 1, 2)
  SELECT (SELECT string_agg(x.nume, ', ' ORDER BY x.nume)
          FROM (SELECT DISTINCT j.produs || ' ' || coalesce(c."denumire produs", '') AS nume
                FROM j LEFT JOIN coduriprodus c ON c."cod produs" = j.produs WHERE j.farapret = 1 AND NOT j.rotunjire) x),
         (SELECT string_agg(format('tipul %s, contul %s: %s lei', j.produs, j.stoc, SumaRo(j.valoare)), '; ' ORDER BY j.produs)
          FROM j WHERE j.farapret = 1 AND j.rotunjire),
         (SELECT string_agg(DISTINCT j.produs, ', ') FROM j WHERE j.cheltuiala = '' OR j.stoc = ''),
         (SELECT array_agg(g.stoc ORDER BY g.stoc, g.cheltuiala) FROM g),
         (SELECT array_agg(g.cheltuiala ORDER BY g.stoc, g.cheltuiala) FROM g),
         (SELECT array_agg(g.v ORDER BY g.stoc, g.cheltuiala) FROM g)
    INTO faraPret, rotunjire, faraCont, stocuri, cheltuieli, valori;
  IF rotunjire IS NOT NULL THEN
    RAISE EXCEPTION 'Descarcarea lunii %: balanta stocurilor difera de liniile descarcarii mai mult decat rotunjirea (%); statistica produselor nu este la zi cu documentele.',
      initcap(NumeLuna(m)), left(rotunjire, 300) USING ERRCODE = 'check_violation';
  END IF;
  IF faraPret IS NOT NULL THEN
    RAISE EXCEPTION 'Produse fara pret de descarcare in luna %: %.', initcap(NumeLuna(m)), left(faraPret, 300)
      USING ERRCODE = 'check_violation';
  END IF;
  IF faraCont IS NOT NULL THEN
    RAISE EXCEPTION 'Tipul produselor % nu are contul de stoc sau de cheltuiala; descarcarea nu se poate genera.', left(faraCont, 300)
      USING ERRCODE = 'check_violation';
  END IF;
  NrNote := 0;
  NrNote := NrNote + ScrieNotePeStocuri(per.dela, per.la, zi, 'Descarcare gestiune ' || to_char(per.dela, 'MM/YYYY'),
                                       false, stocuri, cheltuieli, valori);

  -- The month's inventory differences and other receipts (vouchers 2), at the value the stock gives them
  -- (DiferenteInventarLuna): the stock account against the voucher kind's account when it is not a stock account,
  -- else against the type's expense account (a surplus lowers it, a shortage adds to it). The surpluses and the
  -- shortages are summed apart, never set against each other (the program keeps no list of the sorts that may be
  -- confused, the one case where a count may net them): one note of the entries and one of the exits per stock
  -- account.
  SELECT array_agg(g.stoc ORDER BY g.stoc, g.contra) FILTER (WHERE g.v <> 0),
         array_agg(g.contra ORDER BY g.stoc, g.contra) FILTER (WHERE g.v <> 0),
         array_agg(g.v ORDER BY g.stoc, g.contra) FILTER (WHERE g.v <> 0),
         string_agg(g.produse, ', ') FILTER (WHERE g.stoc IS NULL OR g.contra IS NULL)
    INTO stocuri, cheltuieli, valori, faraCont
  FROM (SELECT x.stoc, x.contra, sign(x.valoare) AS semn, sum(x.valoare) AS v, string_agg(DISTINCT x.produs, ', ') AS produse
        FROM DiferenteInventarLuna($2) x
        GROUP BY 1, 2, 3) g;
  IF faraCont IS NOT NULL THEN
    RAISE EXCEPTION 'Tipul produselor % nu are contul de stoc sau de cheltuiala; descarcarea nu se poate genera.', left(faraCont, 300)
      USING ERRCODE = 'check_violation';
  END IF;
  NrNote := NrNote + ScrieNotePeStocuri(per.dela, per.la, zi,
                                       'Diferente inventar si alte intrari ' || to_char(per.dela, 'MM/YYYY'),
                                       true, stocuri, cheltuieli, valori);
  -- The deducted VAT of the goods the month's counts found missing without justification is adjusted: 635 = 4426
  -- at the goods' rates (AjustareTvaLipsuri), in one note.
  SELECT sum(a.tva) INTO ajustare FROM AjustareTvaLipsuri($2) a;
  IF coalesce(ajustare, 0) <> 0 THEN
    NrNote := NrNote + ScrieNotaGenerata('Descarcare', per.dela, per.la, zi,
                                         'Ajustare TVA dedusa lipsuri nejustificate ' || to_char(per.dela, 'MM/YYYY'),
                                         ARRAY['635', '4426'], ARRAY[ajustare, 0], ARRAY[0, ajustare]);
  END IF;
END $$;

-- The parts of the advance invoices (Avans: p_parte 0 sales 75, 1 purchases 85) dated from p_dela to p_la, each
-- part's net spread over the accounts of its invoice's lines by their net (the revenue account of the line's
-- product type for a sale, its expense account for a purchase; null when the type has none), the last account
-- taking what the rounding left. An invoice without lines of any net gives one row without an account.
CREATE OR REPLACE FUNCTION AvansuriPeConturi(p_dela date, p_la date, p_parte int)
RETURNS TABLE (numar text, cont text, suma numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY
  WITH parti AS (SELECT a.numar, a.net FROM Avans(p_dela, p_la, p_parte) a WHERE a.net <> 0),
  linii AS (
    SELECT l.document::text AS numar, nullif(btrim(t."cont venit"), '')::text AS cont,
           sum(round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2) - round(l.accize * l.cantitatea, 2)) AS g
    FROM linii_iesiri l JOIN coduriprodus p ON p."cod produs" = l."cod produs"
    JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
    WHERE p_parte = 0 AND l.document IN (SELECT x.numar FROM parti x)
    GROUP BY 1, 2
    UNION ALL
    SELECT l.document, nullif(btrim(t."cont cheltuiala"), ''), sum(round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2))
    FROM "linii docint" l JOIN coduriprodus p ON p."cod produs" = l."cod produs"
    JOIN tipuriproduse t ON t."tip produs" = p."tip produs"
    WHERE p_parte = 1 AND l.document IN (SELECT x.numar FROM parti x)
    GROUP BY 1, 2),
  totaluri AS (SELECT l.numar, sum(l.g) AS g FROM linii l GROUP BY 1),
  impartit AS (
    SELECT a.numar, l.cont, a.net, round(a.net * l.g / t.g, 2) AS s,
           row_number() OVER (PARTITION BY a.numar, a.net ORDER BY l.cont) AS k,
           count(*) OVER (PARTITION BY a.numar, a.net) AS n
    FROM parti a JOIN linii l ON l.numar = a.numar JOIN totaluri t ON t.numar = a.numar
    WHERE t.g <> 0 AND l.g <> 0)
  SELECT i.numar, i.cont,
         CASE WHEN i.k = i.n THEN i.net - coalesce(sum(i.s) OVER (PARTITION BY i.numar, i.net ORDER BY i.cont
                                                                 ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
              ELSE i.s END
  FROM impartit i
  UNION ALL
  SELECT a.numar, NULL, a.net FROM parti a
  WHERE NOT EXISTS (SELECT 1 FROM totaluri t WHERE t.numar = a.numar AND t.g <> 0);
END $$;

-- The parts of month luna of the advance invoices, by the accounts of AvansuriPeConturi: 472 = 7xx for the sales,
-- 6xx = 471 for the purchases. An invoice whose lines give no account refuses the run, named.
CREATE OR REPLACE FUNCTION InchidereAvansuri(DataDocument timestamp, luna int, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
  zi timestamp := $1;
  per record;
  v record;
  c record;
BEGIN
  SELECT * INTO per FROM IncepeRulareLuna('InchidereAvansuri', $2, zi);
  NrNote := 0;
  FOR v IN SELECT * FROM (VALUES (0, '472', true, 'Venituri in avans ', 'venit'),
                                 (1, '471', false, 'Cheltuieli in avans ', 'cheltuiala')) AS x (parte, cont, debit, text, fel)
  LOOP
    SELECT array_agg(a.cont) AS conturi, array_agg(a.suma) AS sume,
           string_agg(DISTINCT a.numar, ', ') FILTER (WHERE a.cont IS NULL) AS lipsa
      INTO c FROM AvansuriPeConturi(per.dela, per.la, v.parte) a;
    IF c.lipsa IS NOT NULL THEN
      RAISE EXCEPTION 'Facturile de avans % nu au linii cu contul de % al tipului produsului.', left(c.lipsa, 300), v.fel
        USING ERRCODE = 'check_violation';
    END IF;
    IF c.conturi IS NOT NULL THEN
      NrNote := NrNote + ScrieNoteUnuContraMulte('InchidereAvansuri', per.dela, per.la, zi,
        v.text || to_char(per.dela, 'MM/YYYY'), v.cont, v.debit, c.conturi, c.sume);
    END IF;
  END LOOP;
END $$;

-- The VAT on collection made due in month luna: each settlement of the month (by its day) of a sales invoice 74
-- or a purchase invoice 84, its VAT share being the amount counted times the invoice's VAT over its gross value,
-- rounded per settlement line as the VAT journals show it; 4428 = 4427 for the clients, 4426 = 4428 for the
-- suppliers. What the month's stornos of such invoices take back of the VAT their settlements had made due
-- (TvaLaIncasareRanduri) is a note of its own in red on the same accounts, so that the VAT due falls by it in the
-- storno's month.
CREATE OR REPLACE FUNCTION InchidereRate(DataDocument timestamp, luna int, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
  zi timestamp := $1;
  per record;
  parte record;
  text_nota text;
BEGIN
  SELECT * INTO per FROM IncepeRulareLuna('InchidereRate', $2, zi);
  NrNote := 0;
  FOR parte IN
    SELECT p.clienti, p.text, coalesce(sum(r.tva) FILTER (WHERE NOT r.storno), 0) AS decontat,
           -coalesce(sum(r.tva) FILTER (WHERE r.storno), 0) AS stornat
    FROM (VALUES (true, 'TVA la incasare exigibila '), (false, 'TVA la plata exigibila ')) AS p (clienti, text)
    LEFT JOIN LATERAL TvaLaIncasareRanduri(per.dela, per.la, p.clienti) r ON true
    GROUP BY p.clienti, p.text ORDER BY p.clienti DESC
  LOOP
    text_nota := parte.text || to_char(per.dela, 'MM/YYYY');
    NrNote := NrNote + ScrieNoteUnuContraMulte('InchidereRate', per.dela, per.la, zi, text_nota, '4428', parte.clienti,
                                               CASE WHEN parte.clienti THEN '{4427}'::text[] ELSE '{4426}' END,
                                               ARRAY[parte.decontat]);
    IF parte.stornat <> 0 THEN
      text_nota := parte.text || 'stornata ' || to_char(per.dela, 'MM/YYYY');
      NrNote := NrNote + ScrieNotaGenerata('InchidereRate', per.dela, per.la, zi, text_nota,
                                           CASE WHEN parte.clienti THEN ARRAY['4428', '4427'] ELSE ARRAY['4426', '4428'] END,
                                           ARRAY[parte.stornat, 0], ARRAY[0, parte.stornat]);
      UPDATE zconta_capinregistrari SET storno = 1
      WHERE iddocument = (SELECT max(h.iddocument) FROM zconta_capinregistrari h
                          WHERE h.procedura = 'InchidereRate' AND h.perioadadela = per.dela AND h.explicatiedoc = text_nota);
    END IF;
  END LOOP;
END $$;

-- What the clients have paid beyond what their receipts settle at the end of day p_la: the unallocated rests of the
-- receipts (111-115) in the open items, per client, the client's account of the receipts' notes (the kind's rule
-- Tert: its category's account, as IncasariNc books it), the currency and the rate of VAT of the advance the receipt
-- says the rest is (CapIncasari.CotaTVAAvans; null: money beyond what is owed, without VAT); in the currency and in
-- lei at the receipts' rates. The program books no advance invoice on 419, so nothing of it is there already.
DROP FUNCTION IF EXISTS AvansuriClientiLa(date);
CREATE OR REPLACE FUNCTION AvansuriClientiLa(p_la date)
RETURNS TABLE (tert text, cont text, valuta text, cota numeric, suma numeric, lei numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY
  SELECT s.tert, ContRegula(r.cont, r.sursa, r.analitic, kc.cont, NULL, NULL, NULL, NULL), s.valuta, i.cotatvaavans::numeric,
         -sum(s.rest), -round(sum(s.restlei), 2)
  FROM SolduriTerti('C', p_la::timestamp) s
  LEFT JOIN magazine m ON m.magazin = s.tert
  LEFT JOIN "categorie client" kc ON kc."categorie client" = m."categorie client"
  LEFT JOIN conturidocumente r ON r.ec = s.ec AND r.rol = 'Tert'
  LEFT JOIN capincasari i ON i.document = s.document
  WHERE s.clasa = 'I' AND s.ec BETWEEN 111 AND 115 AND s.rest < 0
  GROUP BY 1, 2, 3, 4;
END $$;

-- The clients' advances at the end of month luna (AvansuriClientiLa) moved from the client's account to 419
-- "Clienti - creditori": one note per client, account, currency and rate, 4111.x = 419, dated the month's last day,
-- in the currency at the rate its lei give; and its reversal, 419 = 4111.x, on the first day of the next month, so
-- that the next month's receipts and allocations run on the client's account as before. December's stays: its
-- reversal would fall in the next year's books. Both notes carry the month as their period, so the run made again
-- replaces both. A receipt whose kind gives no client account refuses the run, named.
-- An advance for a supply still to come makes its VAT due at its collection (Fiscal Code art. 282 (2) b)): its note
-- is 4111.x = 419 + 4427, the VAT lei x rate / (100 + rate) to the ban (the advance holds it, art. 286 (4) a)), in
-- the sales journal and on the return's row of its rate (rd. 9, 10) in its month. Its reversal is the same note in
-- red on the next month's first day, so the invoice of the supply that the advance settles, charging its whole VAT,
-- is regularised by it on the same rows (art. 287; the form's instructions on rd. 9-11), and an advance still open
-- is booked again at that month's end: over the months the VAT of an advance is due once.
CREATE OR REPLACE FUNCTION AvansuriClienti(DataDocument timestamp, luna int, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT SET client_min_messages = warning AS $$
DECLARE
  zi timestamp := $1;
  per record;
  a record;
  faraCont text;
  expl text;
  k int;
  tva numeric;
BEGIN
  SELECT * INTO per FROM IncepeRulareLuna('AvansuriClienti', $2, zi);
  DROP TABLE IF EXISTS pg_temp.avansuri_clienti;
  CREATE TEMP TABLE avansuri_clienti ON COMMIT DROP AS
  SELECT x.*, m."denumire magazin" AS nume FROM AvansuriClientiLa(per.la) x LEFT JOIN magazine m ON m.magazin = x.tert
  WHERE x.lei <> 0;
  SELECT string_agg(DISTINCT x.tert, ', ') INTO faraCont FROM pg_temp.avansuri_clienti x WHERE x.cont IS NULL;
  IF faraCont IS NOT NULL THEN
    RAISE EXCEPTION 'Incasarile clientilor % nu au contul clientului (regula Tert a felului lor in ConturiDocumente); avansurile nu se pot trece in 419.',
      left(faraCont, 300) USING ERRCODE = 'check_violation';
  END IF;
  NrNote := 0;
  FOR a IN SELECT * FROM pg_temp.avansuri_clienti x ORDER BY x.cont, x.valuta, x.tert, x.cota NULLS FIRST LOOP
    expl := to_char(per.dela, 'MM/YYYY') || ' ' || a.tert || ' ' || coalesce(a.nume, '');
    tva := CASE WHEN a.cota > 0 THEN round(a.lei * a.cota / (100 + a.cota), 2) ELSE 0 END;
    FOR k IN 0 .. CASE WHEN $2 < 12 THEN 1 ELSE 0 END LOOP
      IF tva <> 0 THEN
        NrNote := NrNote + ScrieNotaGenerata('AvansuriClienti', per.dela, per.la, per.la + k,
          CASE k WHEN 0 THEN 'Avans incasat ' ELSE 'Reluare avans incasat ' END || 'TVA ' || CantitateRo(a.cota) || '% ' || expl,
          ARRAY[a.cont, '419', '4427'], ARRAY[a.lei, 0, 0], ARRAY[0, a.lei - tva, tva]);
        IF k = 1 THEN
          UPDATE zconta_capinregistrari SET storno = 1
          WHERE iddocument = currval(pg_get_serial_sequence('zconta_capinregistrari', 'iddocument'));
        END IF;
      ELSE
        NrNote := NrNote + ScrieNotaGenerata('AvansuriClienti', per.dela, per.la, per.la + k,
          CASE k WHEN 0 THEN 'Avans incasat ' ELSE 'Reluare avans incasat ' END || expl,
          CASE k WHEN 0 THEN ARRAY[a.cont, '419'] ELSE ARRAY['419', a.cont] END, ARRAY[a.lei, 0], ARRAY[0, a.lei]);
      END IF;
      IF a.valuta <> 'ROL' AND a.suma <> 0 THEN
        UPDATE zconta_capinregistrari SET tipvaluta = a.valuta, ratacurs = round(a.lei / a.suma, 4)
        WHERE iddocument = currval(pg_get_serial_sequence('zconta_capinregistrari', 'iddocument'));
      END IF;
    END LOOP;
  END LOOP;
END $$;

-- The month-end runs whose notes are made from the month's saves, one row each: the procedure, how the validation
-- names it, and the validation codes that close its notes (journal OD; the discharge also with the depots' other
-- stock operations). What each one depends on is stamped by the saves under its procedure (DocumenteSalvate,
-- CheieLuna: the month and the document; the triggers in transfernotes.sql):
--   Descarcare         every stock document: sales, purchases, imports and exports, receipts, vouchers, transfers,
--                      counts, production notes (their headers and lines)
--   InchidereRate      the receipts 111-115 and payments 101-105 that settle an invoice with VAT on collection (74,
--                      84), and their allocations, in the month of their day; a storno or return of such an invoice
--                      and its link, in its month and in those of the invoice's settlements from its day on
--   InchidereAvansuri  the advance invoices (75, 85) and their lines, in each month of their parts (LuniAvans)
--   AvansuriClienti    the receipts 111-115 and their allocations, in the month of the receipt (of an allocation: of
--                      the later of the receipt and the document it settles) and every month after it to the year's end
--   mf_nc              the month's depreciation rows (mf_amortizari) and the assets' value changes of the month
--                      (mf_tranzactii, Tip 1 and 0)
--   sal_note           the month's pay rows (sal_sal)
-- and what the month must hold for the run to be due (RulareDatorata).
CREATE OR REPLACE FUNCTION RulariLunii() RETURNS TABLE (procedura text, denumire text, coduri text[])
LANGUAGE sql IMMUTABLE AS $$
  VALUES ('Descarcare', 'descarcarea gestiunii', '{glo,vod,vos}'::text[]),
         ('InchidereRate', 'nota TVA la incasare', '{glo,vod}'),
         ('InchidereAvansuri', 'nota veniturilor si cheltuielilor in avans', '{glo,vod}'),
         ('AvansuriClienti', 'nota avansurilor incasate de la clienti', '{glo,vod}'),
         ('mf_nc', 'nota de amortizare', '{glo,vod}'),
         ('sal_note', 'nota de salarii', '{glo,vod}')
$$;

-- Whether month p_luna (its first day) holds what run p_procedura books: stock movements, settlements of invoices with
-- VAT on collection, parts of advance invoices, clients' advances at the month's end, depreciation, pay rows.
CREATE OR REPLACE FUNCTION RulareDatorata(p_procedura text, p_luna date) RETURNS boolean
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  d1 date := (p_luna + interval '1 month' - interval '1 day')::date;
BEGIN
  RETURN CASE p_procedura
    WHEN 'Descarcare' THEN EXISTS (SELECT 1 FROM miscaristoc m WHERE m.data >= p_luna AND m.data < d1 + 1)
    WHEN 'InchidereRate' THEN EXISTS (SELECT 1 FROM TvaLaIncasareRanduri(p_luna, d1, true) r WHERE r.tva <> 0)
                           OR EXISTS (SELECT 1 FROM TvaLaIncasareRanduri(p_luna, d1, false) r WHERE r.tva <> 0)
    WHEN 'InchidereAvansuri' THEN EXISTS (SELECT 1 FROM Avans(p_luna, d1, 0) a WHERE a.net <> 0)
                               OR EXISTS (SELECT 1 FROM Avans(p_luna, d1, 1) a WHERE a.net <> 0)
    WHEN 'AvansuriClienti' THEN EXISTS (SELECT 1 FROM AvansuriClientiLa(d1) a WHERE a.lei <> 0)
    WHEN 'mf_nc' THEN EXISTS (SELECT 1 FROM mf_amortizari a WHERE a.data >= p_luna AND a.data < d1 + 1 AND a.valoarea <> 0)
    WHEN 'sal_note' THEN EXISTS (SELECT 1 FROM sal_sal s WHERE s.t = extract(month FROM p_luna)::int)
    ELSE false END;
END $$;

-- The month-end runs that the validation of [p_dela, p_la] by code p_cod wants made again: for each month of the
-- period and each run of RulariLunii that the code closes, the documents saved, changed or removed after its last run
-- (RulariLunare, or its notes' Generata: a run that booked nothing counts), named, and, for a month wholly inside
-- the period that never had the run while it holds what the run books, the run itself (document null); for the codes
-- of journal OD also the period's settlements of VAT and closings to 121 that a later note left open
-- (NoteInchidereNeinchise, closingnotes.sql).
CREATE OR REPLACE FUNCTION RulariNeactualizate(p_dela date, p_la date, p_cod text)
RETURNS TABLE (procedura text, luna date, document text, motiv text)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  y int;
BEGIN
  SELECT a.an INTO y FROM an a LIMIT 1;
  RETURN QUERY
  WITH r AS MATERIALIZED (
    SELECT x.procedura, x.denumire, l.luna,
           greatest((SELECT max(h.generata) FROM zconta_capinregistrari h
                     WHERE h.procedura = x.procedura AND h.perioadadela >= l.luna AND h.perioadadela < l.luna + 1),
                    (SELECT u.rulata FROM rularilunare u WHERE u.procedura = x.procedura AND u.luna = l.luna)) AS rulata,
           EXISTS (SELECT 1 FROM zconta_capinregistrari h
                   WHERE h.procedura = x.procedura AND h.perioadadela >= l.luna AND h.perioadadela < l.luna + 1) AS note
    FROM RulariLunii() x
    CROSS JOIN (SELECT g::date AS luna FROM generate_series(date_trunc('month', p_dela), p_la, interval '1 month') g) l
    WHERE p_cod = ANY (x.coduri))
  SELECT r.procedura, r.luna, split_part(s.document COLLATE "C", '|', 2), 'salvat dupa ' || r.denumire || ' a lunii'
  FROM r JOIN documentesalvate s ON s.procedura = r.procedura
   AND left(s.document COLLATE "C", 8) = to_char(r.luna, 'YYYY-MM') || '|'
  -- (only a save after the earliest of the runs can be after its own: the year's stamps are passed over by their moment)
  WHERE s.salvat > r.rulata AND s.salvat > (SELECT min(x.rulata) FROM r x)
  UNION ALL
  SELECT r.procedura, r.luna, NULL::text,
         upper(left(r.denumire, 1)) || substr(r.denumire, 2) || ' a lunii ' || initcap(NumeLuna(extract(month FROM r.luna)::int))
         || ' nu a fost generata'
  FROM r
  WHERE r.rulata IS NULL AND NOT r.note AND extract(year FROM r.luna) = y
    AND (r.luna + interval '1 month' - interval '1 day')::date <= p_la AND RulareDatorata(r.procedura, r.luna)
  ORDER BY 2, 1, 3;
  -- after them, as they are made after the runs: the period's settlement of VAT and closing to 121 (journal OD), when a
  -- note after them left what they closed open
  IF p_cod IN ('glo', 'vod') THEN
    RETURN QUERY SELECT k.procedura, k.luna, k.document, k.motiv FROM NoteInchidereNeinchise(p_dela, p_la) k ORDER BY 2, 1;
  END IF;
END $$;
