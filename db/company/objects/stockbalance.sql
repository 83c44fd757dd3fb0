-- The month-end stock reports: the stock balance of a month (balantastocuri), the justification of the month's
-- stock discharge (justdesc) and the products received on consignment (RaportConsignatie, RaportConsignatieIesiri,
-- Consign). They read the stock movements of MiscariStoc and the monthly statistics of StatisticaProduse
-- (stockmoves.sql); the rules are in docs/rules/stock.md.

-- The dates of month p_luna of the financial year, as the statistics count them. The documents dated before the
-- year are the opening stock (January's opening, not its movements). Raises a Romanian error for a month outside 1
-- to 12.
CREATE OR REPLACE FUNCTION PerioadaLuniiStoc(p_luna int, OUT de timestamp, OUT pana timestamp)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  y int;
BEGIN
  IF p_luna IS NULL OR p_luna NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'Luna % nu este o luna a anului financiar (1 - 12).', coalesce(p_luna::text, '(nespecificata)');
  END IF;
  SELECT a.an INTO y FROM an a LIMIT 1;
  IF y IS NULL THEN y := extract(year FROM current_date)::int; END IF;
  de := make_date(y, p_luna, 1)::timestamp;
  pana := make_date(y, p_luna, 1) + interval '1 month';
END $$;

-- The name of a product kind (Fel), as the stock windows list it.
CREATE OR REPLACE FUNCTION DenumireFelProdus(p_fel int) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE p_fel WHEN 0 THEN 'Materiale Stocate cu NIR' WHEN 1 THEN 'Materiale Stocate fara NIR'
                  WHEN 2 THEN 'Materiale Nestocate' WHEN 3 THEN 'Produse Finite' WHEN 4 THEN 'Produse Finite in Consignatie'
                  WHEN 5 THEN 'Servicii' WHEN 6 THEN 'Alte Cheltuieli' WHEN 7 THEN 'Mijloace Fixe'
                  WHEN 8 THEN 'Produse in Lohn' ELSE 'Fel ' || p_fel END
$$;

-- The stock balance of month p_luna: one row per product (of a stocked kind) and grouping value, over the chosen
-- depots. Opening (SI) and closing (SF) stock come from the month's StatisticaProduse rows, receipts and issues from
-- the month's movements in MiscariStoc (transfers between depots only when p_transferuri is 1), valued per depot as
-- the weighted average cost counts them (EvaluareMiscare): the opening at last month's PUMP (January's, the documents
-- dated before the year, as they count in its average: at cost, the rest at its PUMP), the entries at cost at
-- their own value, the goods from another depot at that depot's PUMP, the rest and the closing at the month's PUMP.
-- The texts '%' and the numbers -1 select everything. Grouping (Tipraport): 0 none (''), 1 the type's stock account,
-- 2 the kind's name, 3 the type, 4 the group, 5 the subgroup. Rows with eight zeros are left out. Each depot's
-- figures are valued to the ban, then added: every stock report rounds a stock the same way.
CREATE OR REPLACE FUNCTION balantastocuri(p_luna int, p_producator text, p_fel int, p_tip text, p_grupa text,
                                          p_subgrupa text, p_produs text, p_depozit int, p_transferuri int,
                                          p_grupare int)
RETURNS TABLE (tipraport text, produs text, denumire text, um text,
               sicant numeric, intraricant numeric, iesiricant numeric, sfcant numeric,
               sival numeric, intrarival numeric, iesirival numeric, sfval numeric)
-- Each call is planned for its own month and filters: after five calls in a session the server would
-- otherwise keep a plan made for any values, three to four times slower on a year of movements.
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
  per record;
BEGIN
  IF p_grupare IS NULL OR p_grupare NOT BETWEEN 0 AND 5 THEN
    RAISE EXCEPTION 'Gruparea % nu exista (0 - 5).', coalesce(p_grupare::text, '(nespecificata)');
  END IF;
  SELECT * INTO per FROM PerioadaLuniiStoc(p_luna);
  RETURN QUERY
  WITH p AS (
    SELECT c."cod produs"::text AS cod, c."denumire produs"::text AS den, c."unitate de vanzare"::text AS um,
           CASE p_grupare WHEN 1 THEN coalesce(t.cont::text, '') WHEN 2 THEN DenumireFelProdus(t.fel)
                          WHEN 3 THEN coalesce(c."tip produs"::text, '') WHEN 4 THEN coalesce(sg."grupa produs"::text, '')
                          WHEN 5 THEN coalesce(c."subgrupa produs"::text, '') ELSE '' END AS grp
    FROM coduriprodus c JOIN tipuriproduse t ON t."tip produs" = c."tip produs"
    LEFT JOIN subgrupeprodus sg ON sg."subgrupa produs" = c."subgrupa produs"
    WHERE t.fel IN (0, 1, 3, 4, 7, 8)
      AND (p_fel IS NULL OR p_fel = -1 OR t.fel = p_fel)
      AND (coalesce(p_producator, '%') = '%' OR c.p = p_producator)
      AND (coalesce(p_tip, '%') = '%' OR c."tip produs" = p_tip)
      AND (coalesce(p_grupa, '%') = '%' OR sg."grupa produs" = p_grupa)
      AND (coalesce(p_subgrupa, '%') = '%' OR c."subgrupa produs" = p_subgrupa)
      AND (coalesce(p_produs, '%') = '%' OR c."cod produs" = p_produs)),
  s AS (
    SELECT sp."cod produs"::text AS cod, sp.iddepozit AS dep, sp."si luna cantitativ" AS si,
           sp."stoc cantitativ" AS sf, sp.pump, coalesce(sa.pump, 0) AS pumpsi,
           -- a month priced FIFO or LIFO: its entries and issues at the values of its lots (stockprices.sql),
           -- without the transfers between depots when they are left out, as the quantities are
           pr."intrari valorice" - CASE WHEN p_transferuri = 1 THEN 0 ELSE pr."intrari transferuri" END AS vinlot,
           pr."iesiri valorice" - CASE WHEN p_transferuri = 1 THEN 0 ELSE pr."iesiri transferuri" END AS voutlot
    FROM statisticaproduse sp
    LEFT JOIN preturistoc pr ON pr.luna = sp.luna AND pr."cod produs" = sp."cod produs" AND pr.iddepozit = sp.iddepozit
                            AND pr.luna <= LunaPreturi(SocietateCurenta())
    LEFT JOIN statisticaproduse sa ON sa."cod produs" = sp."cod produs" AND sa.iddepozit = sp.iddepozit
                                  AND sa.luna = p_luna - 1
    WHERE sp.luna = p_luna AND (p_depozit IS NULL OR p_depozit = -1 OR sp.iddepozit = p_depozit)
      AND sp."cod produs" IN (SELECT cod FROM p)),
  -- The month's lines by how they are valued: the entries at cost carry their own value, the goods from
  -- another depot that depot's PUMP; the rest is valued below at the depot's own PUMP.
  ml AS (
    SELECT m.codprodus AS cod, m.depozit AS dep,
           CASE WHEN x.fel = 't' AND m.contradepozit <> m.depozit THEN m.contradepozit END AS de,
           coalesce(sum(m.miscare) FILTER (WHERE m.intrare = 1), 0) AS qin,
           coalesce(sum(-m.miscare) FILTER (WHERE m.intrare = 0), 0) AS qout,
           coalesce(sum(m.miscare) FILTER (WHERE x.fel = 'c' OR (x.fel = 't' AND m.contradepozit <> m.depozit)), 0) AS qv,
           coalesce(sum(m.miscare * m.pret) FILTER (WHERE x.fel = 'c'), 0) AS vc
    FROM miscaristoc m
    CROSS JOIN LATERAL (SELECT EvaluareMiscare(m.ramura, m.pret, m.intrare) AS fel) AS x
    WHERE m.data >= per.de AND m.data < per.pana AND m.semn <> 0
      AND (p_transferuri = 1 OR m.ramura <> 'transfer')
      AND (p_depozit IS NULL OR p_depozit = -1 OR m.depozit = p_depozit)
      AND m.codprodus IN (SELECT cod FROM p)
    GROUP BY 1, 2, 3, x.fel = 'c'),
  mv AS (
    SELECT ml.cod, ml.dep, sum(ml.qin) AS qin, sum(ml.qout) AS qout,
           sum(CASE WHEN ml.de IS NULL OR d.pump IS NOT NULL THEN ml.qv ELSE 0 END) AS qv,
           sum(ml.vc + CASE WHEN d.pump IS NOT NULL THEN ml.qv * d.pump ELSE 0 END) AS vv
    FROM ml LEFT JOIN statisticaproduse d ON d."cod produs" = ml.cod AND d.iddepozit = ml.de AND d.luna = p_luna
    GROUP BY ml.cod, ml.dep),
  -- January's opening: the documents dated before the year, the entries at cost at their own value, the rest at
  -- the month's PUMP (they count in January's average as entries do)
  o AS (
    SELECT m.codprodus AS cod, m.depozit AS dep, sum(m.miscare) AS q,
           coalesce(sum(m.miscare) FILTER (WHERE x.fel = 'c'), 0) AS qc,
           coalesce(sum(m.miscare * m.pret) FILTER (WHERE x.fel = 'c'), 0) AS vc
    FROM miscaristoc m
    CROSS JOIN LATERAL (SELECT EvaluareMiscare(m.ramura, m.pret, m.intrare) AS fel) AS x
    WHERE p_luna = 1 AND m.data < per.de AND m.semn <> 0
      AND (p_depozit IS NULL OR p_depozit = -1 OR m.depozit = p_depozit)
      AND m.codprodus IN (SELECT cod FROM p)
    GROUP BY 1, 2),
  r AS (
    SELECT coalesce(s.cod, mv.cod) AS cod, coalesce(s.si, 0) AS si, coalesce(mv.qin, 0) AS qin,
           coalesce(mv.qout, 0) AS qout, coalesce(s.sf, 0) AS sf, coalesce(s.pump, 0) AS pump,
           CASE WHEN p_luna = 1 THEN round(coalesce(o.vc + (o.q - o.qc) * s.pump, 0), 2)
                ELSE round(coalesce(s.si, 0) * coalesce(s.pumpsi, 0), 2) END AS sival,
           coalesce(mv.qv, 0) AS qv, coalesce(mv.vv, 0) AS vv, s.vinlot, s.voutlot
    FROM s FULL JOIN mv ON mv.cod = s.cod AND mv.dep = s.dep
    LEFT JOIN o ON o.cod = s.cod AND o.dep = s.dep)
  SELECT p.grp, p.cod, p.den, p.um,
         sum(r.si), sum(r.qin), sum(r.qout), sum(r.sf),
         sum(r.sival), sum(coalesce(r.vinlot, round(r.vv + (r.qin - r.qv) * r.pump, 2))),
         sum(coalesce(r.voutlot, round(r.qout * r.pump, 2))), sum(round(r.sf * r.pump, 2))
  FROM r JOIN p ON p.cod = r.cod
  GROUP BY p.grp, p.cod, p.den, p.um
  HAVING sum(abs(r.si)) + sum(abs(r.qin)) + sum(abs(r.qout)) + sum(abs(r.sf)) <> 0
  ORDER BY p.grp, p.cod;
END $$;

-- The lines that the month-end stock discharge note of month p_luna covers: the stocked products leaving by sales
-- and delivery notes (returns with a negative quantity), exports (an export return negative), returns to suppliers
-- whose goods leave the depot, vouchers of other issues (EC 3) and production notes (materials consumed; returned
-- ones negative). Each is discharged at the PretDescarcare of its depot in the month's statistics, but for a line
-- the stock takes at its own price (EvaluareMiscare 'c': a storno of a return to a supplier or of an issue voucher,
-- whose negative quantity brings the goods back), discharged at that price; FaraPret is 1 when
-- the line has no price (no row, or 0), and the line is then valued at 0. Conturi is "debit = credit": the
-- voucher kind's account (or else the product type's expense account) against the type's stock account; where the
-- kind's account is the expense of another stock family (601 raw materials, 602 consumables, 603, 604, 606, 607
-- goods, 608 packaging) than the type's own, the type's expense account (raw materials consumed on a "Consum
-- materiale" voucher of 602: 601).
-- Then, per product type whose stock account is a stock (class 3), the rounding ("Rotunjire"): what left the stock in the month is what
-- the stock balance counts, its opening value + the entries at cost (at the value their notes book: a receipt line
-- and a production note at quantity x price to the ban, an invoice line that enters by itself at its value) - its
-- closing value, less what the inventory differences and other receipts book (Descarcare); the lines at the
-- discharge price make it but for the rounding of the weighted average cost and of each line to the ban, which is
-- this line. So the stock account comes to the stock balance's value to the ban every month, and the rounding never
-- adds up from one month to the next. A type with a line without a discharge price has none; one beyond what
-- rounding can explain (statistics out of step with the documents) has FaraPret 1, and the discharge refuses it.
CREATE OR REPLACE FUNCTION justdesc(p_luna int)
RETURNS TABLE (tip text, tipdoc text, conturi text, data timestamp, document text, depozit int, produs text,
               cant numeric, pretu numeric, valoare numeric, farapret int)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
#variable_conflict use_column
DECLARE
  per record;
BEGIN
  SELECT * INTO per FROM PerioadaLuniiStoc(p_luna);
  RETURN QUERY
  WITH t AS (
    SELECT t."tip produs"::text AS tipprodus, t.fel, btrim(t.cont::text) AS stoc, btrim(t."cont cheltuiala"::text) AS cheltuiala
    FROM tipuriproduse t WHERE t.fel IN (0, 1, 3, 4, 7, 8)),
  m AS (
    SELECT m.*, t.tipprodus, t.stoc, t.cheltuiala FROM miscaristoc m
    JOIN coduriprodus c ON c."cod produs" = m.codprodus JOIN t ON t.tipprodus = c."tip produs"
    WHERE m.data >= per.de AND m.data < per.pana AND m.semn <> 0),
  linii AS (
    -- the return of an intra-Community acquisition (88) sends goods back to their supplier: no sale
    SELECT CASE WHEN m.ramura = 'iesiri' THEN 'Vanzari' WHEN m.ramura = 'valuta' AND m.ec = 88 THEN 'Retururi la furnizori'
                WHEN m.ramura = 'valuta' THEN 'Vanzari la export'
                WHEN m.ramura = 'achizitii' THEN 'Retururi la furnizori' WHEN m.ramura = 'bonuri' THEN 'Alte iesiri'
                ELSE 'Consum productie' END AS tip,
           CASE WHEN m.ramura = 'iesiri' THEN
                  CASE WHEN m.semn > 0 THEN 'Retur ' ELSE '' END
                  || CASE WHEN m.ec BETWEEN 5 AND 8 THEN 'Aviz' ELSE 'Factura' END
                WHEN m.ramura = 'valuta' THEN CASE m.ec WHEN 78 THEN 'Retur export' WHEN 88 THEN 'Retur import' ELSE 'Export' END
                WHEN m.ramura = 'achizitii' THEN CASE WHEN m.ec = 60 THEN 'Retur factura' ELSE 'Retur aviz' END
                WHEN m.ramura = 'bonuri' THEN coalesce(nullif(k.descriere::text, ''), 'Bon de consum')
                ELSE CASE WHEN m.semn > 0 THEN 'Retur materiale' ELSE 'Consum materiale' END END AS tipdoc,
           coalesce(CASE WHEN NOT ((btrim(k.cont::text) COLLATE "C") ~ '^60[1-8]'
                                   AND (m.cheltuiala COLLATE "C") ~ '^60[1-8]'
                                   AND left(btrim(k.cont::text), 3) <> left(m.cheltuiala, 3))
                         THEN nullif(btrim(k.cont::text), '') END,
                    m.cheltuiala, '') || ' = ' || coalesce(m.stoc, '') AS conturi,
           m.data, m.numardocument, m.depozit, m.codprodus, -m.miscare AS cant,
           v.pret AS pretu, round(-m.miscare * v.pret, 2) AS valoare, CASE WHEN v.pret = 0 THEN 1 ELSE 0 END AS farapret,
           m.tipprodus
    FROM m
    LEFT JOIN capbonconsum b ON m.ramura = 'bonuri' AND b.idbonconsum = m.document
    LEFT JOIN tipuribonconsum k ON k.numarbonconsum = b."tip bon consum"
    LEFT JOIN statisticaproduse sp ON sp."cod produs" = m.codprodus AND sp.iddepozit = m.depozit AND sp.luna = p_luna
    -- at the value the stock gives the line: a storno of a return to a supplier or of an issue voucher (a negative
    -- quantity, among the receipts) brings its goods back at its own price, the rest moves at the discharge price
    CROSS JOIN LATERAL (SELECT CASE WHEN EvaluareMiscare(m.ramura, m.pret, m.intrare) = 'c' THEN m.pret
                                    ELSE coalesce(sp.pretdescarcare, 0) END AS pret) v
    WHERE m.ramura IN ('iesiri', 'valuta', 'consum') OR (m.ramura = 'bonuri' AND m.ec = 3)
       OR (m.ramura = 'achizitii' AND m.semn < 0)),
  -- per type: the stock balance's opening and closing value, the entries at cost as booked, what the inventory's
  -- note books (a surplus or other receipt at its price, else at the discharge price; a shortage at that price)
  -- and the lines above
  b AS (
    SELECT x.tipraport AS tipprodus, sum(x.sival) - sum(x.sfval) AS v
    FROM balantastocuri(p_luna, '%', -1, '%', '%', '%', '%', -1, 0, 3) x GROUP BY 1),
  -- the product and depot rows of the type's statistics in the month (each opening and closing to the ban)
  s AS (
    SELECT c."tip produs"::text AS tipprodus, count(*) AS n
    FROM statisticaproduse sp JOIN coduriprodus c ON c."cod produs" = sp."cod produs"
    WHERE sp.luna = p_luna GROUP BY 1),
  e AS (
    SELECT m.tipprodus, count(*) AS n,
           -- an invoice line that enters by itself: booked at its value, counted at its unit price to the ban
           coalesce(sum(abs(m.miscare)) FILTER (WHERE m.ramura = 'achizitii'), 0) AS bucati,
           sum(CASE WHEN m.ramura = 'achizitii' THEN round(l.pret * (1 - l.discount / 100) * l.cantitatea, 2)
                    WHEN m.ramura IN ('inventar', 'bonuri') AND EvaluareMiscare(m.ramura, m.pret, m.intrare) <> 'c'
                    THEN round(m.miscare * coalesce(sp.pretdescarcare, 0), 2)
                    ELSE round(m.miscare * m.pret, 2) END) AS v
    FROM m
    LEFT JOIN "linii docint" l ON m.ramura = 'achizitii' AND l.document = m.document AND l.crt = m.crt
    LEFT JOIN statisticaproduse sp ON sp."cod produs" = m.codprodus AND sp.iddepozit = m.depozit AND sp.luna = p_luna
    WHERE (m.ramura IN ('nir', 'productie') AND EvaluareMiscare(m.ramura, m.pret, m.intrare) = 'c')
       OR (m.ramura = 'achizitii' AND m.semn > 0 AND EvaluareMiscare(m.ramura, m.pret, m.intrare) = 'c')
       OR m.ramura = 'inventar' OR (m.ramura = 'bonuri' AND m.ec = 2)
    GROUP BY 1),
  d AS (SELECT linii.tipprodus, sum(linii.valoare) AS v, count(*) AS n, max(linii.farapret) AS farapret
        FROM linii GROUP BY 1),
  -- what rounding can explain: half a ban on each line's value and on each depot's opening and closing, half a ban a
  -- piece entered by an invoice line, and a ban for the average cost's six decimals
  r AS (
    SELECT t.tipprodus, t.cheltuiala || ' = ' || t.stoc AS conturi,
           coalesce(b.v, 0) + coalesce(e.v, 0) - coalesce(d.v, 0) AS v,
           0.005 * (coalesce(d.n, 0) + coalesce(e.n, 0) + 2 * coalesce(s.n, 0) + coalesce(e.bucati, 0)) + 0.01 AS limita
    FROM t LEFT JOIN b ON b.tipprodus = t.tipprodus LEFT JOIN e ON e.tipprodus = t.tipprodus
    LEFT JOIN d ON d.tipprodus = t.tipprodus LEFT JOIN s ON s.tipprodus = t.tipprodus
    WHERE left(t.stoc, 1) = '3' AND coalesce(t.cheltuiala, '') <> '' AND coalesce(d.farapret, 0) = 0)
  SELECT linii.tip, linii.tipdoc, linii.conturi, linii.data, linii.numardocument, linii.depozit, linii.codprodus,
         linii.cant, linii.pretu, linii.valoare, linii.farapret
  FROM linii
  UNION ALL
  SELECT 'Rotunjire', 'Diferenta de rotunjire', r.conturi, per.pana - interval '1 day', '', NULL::int, r.tipprodus,
         0::numeric, 0::numeric, r.v, CASE WHEN abs(r.v) > r.limita THEN 1 ELSE 0 END
  FROM r WHERE r.v <> 0;
END $$;

-- Consignment (products of Fel 4 received from a consignor): received by receipt notes, returned to the consignor
-- (purchase returns that left the depot), invoiced by the consignor (purchase invoices and delivery notes, EC 55,
-- 57, 59, 80, 84, entered or not) and sold (sales and exports less their returns). Each line counts up to the end
-- of the given day, written as the windows pass it ('yyyy-mm-dd').
CREATE OR REPLACE FUNCTION DataConsignatie(p_data text) RETURNS date
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_data IS NULL OR p_data !~ '^\d{4}-\d{2}-\d{2}$' THEN
    RAISE EXCEPTION 'Data raportului de consignatie (%) nu este o data de forma an-luna-zi.', coalesce(p_data, 'lipsa');
  END IF;
  RETURN p_data::date;
EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format THEN
  RAISE EXCEPTION 'Data raportului de consignatie (%) nu este o data de forma an-luna-zi.', p_data;
END $$;

CREATE OR REPLACE FUNCTION RaportConsignatie(p_text text)
RETURNS TABLE ("cod produs" text, achizitii numeric, retururi numeric, facturat numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  p_data date := DataConsignatie(p_text);
BEGIN
  RETURN QUERY
  WITH x AS (
    SELECT l."cod produs"::text AS cod, l.cantitatea AS a, 0::numeric AS r, 0::numeric AS f
    FROM "cap intrari" h JOIN "linii intrari" l ON l.iddocument = h.iddocument
    WHERE h."data intrare gestiune" < p_data + 1
    UNION ALL
    SELECT m.codprodus, 0, -m.miscare, 0 FROM miscaristoc m
    WHERE m.ramura = 'achizitii' AND m.semn < 0 AND m.data < p_data + 1
    UNION ALL
    SELECT l."cod produs"::text, 0, 0, l.cantitatea
    FROM capdocint h JOIN "linii docint" l ON l.document = h.document
    WHERE h.ec IN (55, 57, 59, 80, 84) AND h."data documentului" < p_data + 1)
  SELECT x.cod, sum(x.a), sum(x.r), sum(x.f)
  FROM x JOIN coduriprodus c ON c."cod produs" = x.cod JOIN tipuriproduse t ON t."tip produs" = c."tip produs"
  WHERE t.fel = 4
  GROUP BY x.cod;
END $$;

CREATE OR REPLACE FUNCTION RaportConsignatieIesiri(p_text text)
RETURNS TABLE ("cod produs" text, vanzari numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  p_data date := DataConsignatie(p_text);
BEGIN
  RETURN QUERY
  SELECT m.codprodus, sum(-m.miscare)
  FROM miscaristoc m JOIN coduriprodus c ON c."cod produs" = m.codprodus
  JOIN tipuriproduse t ON t."tip produs" = c."tip produs"
  WHERE t.fel = 4 AND m.ramura IN ('iesiri', 'valuta') AND m.semn <> 0 AND m.data < p_data + 1
  GROUP BY m.codprodus;
END $$;

-- The consignment receipt lines still to invoice: per consignor and product, what it invoiced and what went
-- back to it settle the receipt lines first in, first out (by entry date, note and line); [Ramas de Facturat1]
-- is what is left of each line.
CREATE OR REPLACE VIEW Consign AS
WITH r AS (
  SELECT h.iddocument, l.crt, h.document::text AS document, h."data intrare gestiune" AS data, h.depozit,
         h.furnizor::text AS furnizor, l."cod produs"::text AS codprodus, l.cantitatea, l."pret achizitie" AS pret,
         l.tva, 0::numeric AS discount,
         sum(l.cantitatea) OVER (PARTITION BY h.furnizor, l."cod produs"
                                 ORDER BY h."data intrare gestiune", h.iddocument, l.crt) AS cumulat
  FROM "cap intrari" h JOIN "linii intrari" l ON l.iddocument = h.iddocument
  JOIN coduriprodus c ON c."cod produs" = l."cod produs" JOIN tipuriproduse t ON t."tip produs" = c."tip produs"
  WHERE t.fel = 4),
d AS (
  SELECT h.furnizor::text AS furnizor, l."cod produs"::text AS codprodus, sum(l.cantitatea) AS q
  FROM capdocint h JOIN "linii docint" l ON l.document = h.document
  WHERE h.ec IN (55, 57, 59, 80, 84) OR (h.ec IN (56, 58, 60, 81) AND h.transferat <> 'N')
  GROUP BY h.furnizor, l."cod produs")
SELECT r.iddocument AS "iddocument", r.crt AS "crt", r.document AS "document", r.data AS "data",
       r.depozit AS "depozit", r.furnizor AS "furnizor", r.codprodus AS "cod produs", r.cantitatea AS "cantitate",
       r.pret AS "pret", r.tva AS "tva", r.discount AS "discount",
       least(r.cantitatea, greatest(0, r.cumulat - coalesce(d.q, 0))) AS "ramas de facturat1"
FROM r LEFT JOIN d ON d.furnizor = r.furnizor AND d.codprodus = r.codprodus;
