-- The balance sheet: its rows as data (BilantRanduri, BilantTermeni) and dbo.bilant, which gives every row
-- with its balance before the start and at the end of a period. The rows follow the abridged balance sheet
-- of OMFP 1802/2014; which accounts make each row, and why, is in docs/rules/reports.md.

-- The form's rows, put in once: a company that changed its rows keeps them.
INSERT INTO bilantranduri (ordine, rand, cod, denumire)
SELECT r.ordine, r.rand, r.cod, r.denumire FROM (VALUES
  (10, NULL, 'A', 'A. ACTIVE IMOBILIZATE'),
  (20, 1, 'A.I', 'I. IMOBILIZARI NECORPORALE'),
  (30, 2, 'A.II', 'II. IMOBILIZARI CORPORALE'),
  (40, 3, 'A.III', 'III. IMOBILIZARI FINANCIARE'),
  (50, 4, 'A', 'ACTIVE IMOBILIZATE - TOTAL'),
  (60, NULL, 'B', 'B. ACTIVE CIRCULANTE'),
  (70, 5, 'B.I', 'I. STOCURI'),
  (80, 6, 'B.II', 'II. CREANTE'),
  (90, 7, 'B.III', 'III. INVESTITII PE TERMEN SCURT'),
  (100, 8, 'B.IV', 'IV. CASA SI CONTURI LA BANCI'),
  (110, 9, 'B', 'ACTIVE CIRCULANTE - TOTAL'),
  (120, 10, 'C', 'C. CHELTUIELI IN AVANS'),
  (130, 11, 'D', 'D. DATORII CE TREBUIE PLATITE INTR-O PERIOADA DE PANA LA UN AN'),
  (140, 12, 'E', 'E. ACTIVE CIRCULANTE NETE / DATORII CURENTE NETE'),
  (150, 13, 'F', 'F. TOTAL ACTIVE MINUS DATORII CURENTE'),
  (160, 14, 'G', 'G. DATORII CE TREBUIE PLATITE INTR-O PERIOADA MAI MARE DE UN AN'),
  (170, 15, 'H', 'H. PROVIZIOANE'),
  (180, 16, 'I', 'I. VENITURI IN AVANS'),
  (190, NULL, 'J', 'J. CAPITAL SI REZERVE'),
  (200, 17, 'J.I', 'I. CAPITAL'),
  (210, 18, 'J.II', 'II. PRIME DE CAPITAL'),
  (220, 19, 'J.III', 'III. REZERVE DIN REEVALUARE'),
  (230, 20, 'J.IV', 'IV. REZERVE'),
  (240, 21, NULL, 'Actiuni proprii'),
  (250, 22, NULL, 'Castiguri si pierderi legate de instrumentele de capitaluri proprii'),
  (260, 23, 'J.V', 'V. PROFITUL SAU PIERDEREA REPORTAT(A)'),
  (270, 24, 'J.VI', 'VI. PROFITUL SAU PIERDEREA EXERCITIULUI FINANCIAR'),
  (280, 25, NULL, 'Repartizarea profitului'),
  (290, 26, 'J', 'CAPITALURI PROPRII - TOTAL'),
  (300, 27, 'K1', 'Control: total active (rd. 4+9+10) - datorii, provizioane, venituri in avans si capitaluri'),
  (310, 28, 'K2', 'Control: F - G - H - capitaluri proprii (rd. 13-14-15-26)')
) AS r (ordine, rand, cod, denumire)
WHERE NOT EXISTS (SELECT 1 FROM bilantranduri);

INSERT INTO bilanttermeni (ordine, crt, tip, cont, randsursa, semn)
SELECT t.ordine, row_number() OVER (PARTITION BY t.ordine ORDER BY t.n), t.tip, t.cont, t.randsursa, t.semn
FROM (VALUES
  -- A.I: 20x, their amortisation 280 and depreciation 290, advances 4094
  (20, 1, 'N', '20', NULL::int, 1), (20, 2, 'N', '280', NULL, 1), (20, 3, 'N', '290', NULL, 1), (20, 4, 'D', '4094', NULL, 1),
  -- A.II: the rest of class 2 but financial assets, advances 4093
  (30, 1, 'N', '2', NULL, 1), (30, 2, 'N', '20', NULL, -1), (30, 3, 'N', '26', NULL, -1), (30, 4, 'N', '280', NULL, -1),
  (30, 5, 'N', '290', NULL, -1), (30, 6, 'N', '296', NULL, -1), (30, 7, 'D', '4093', NULL, 1),
  (40, 1, 'N', '26', NULL, 1), (40, 2, 'N', '296', NULL, 1),
  (50, 1, 'R', NULL, 1, 1), (50, 2, 'R', NULL, 2, 1), (50, 3, 'R', NULL, 3, 1),
  -- B.I: class 3 (its price differences and depreciation at their net), advances 4091
  (70, 1, 'N', '3', NULL, 1), (70, 2, 'D', '4091', NULL, 1),
  -- B.II: every debit balance of class 4 but advances and prepaid expenses, less its depreciation 49x
  (80, 1, 'D', '4', NULL, 1), (80, 2, 'D', '4091', NULL, -1), (80, 3, 'D', '4093', NULL, -1), (80, 4, 'D', '4094', NULL, -1),
  (80, 5, 'D', '471', NULL, -1), (80, 6, 'C', '49', NULL, -1),
  (90, 1, 'N', '50', NULL, 1), (90, 2, 'N', '59', NULL, 1),
  (100, 1, 'D', '5', NULL, 1), (100, 2, 'D', '50', NULL, -1), (100, 3, 'D', '59', NULL, -1),
  (110, 1, 'R', NULL, 5, 1), (110, 2, 'R', NULL, 6, 1), (110, 3, 'R', NULL, 7, 1), (110, 4, 'R', NULL, 8, 1),
  (120, 1, 'D', '471', NULL, 1),
  -- D: every credit balance of classes 4 and 5 but depreciation, deferred income and short-term investments
  (130, 1, 'C', '4', NULL, 1), (130, 2, 'C', '49', NULL, -1), (130, 3, 'C', '472', NULL, -1), (130, 4, 'C', '475', NULL, -1),
  (130, 5, 'C', '5', NULL, 1), (130, 6, 'C', '50', NULL, -1), (130, 7, 'C', '59', NULL, -1),
  (140, 1, 'R', NULL, 9, 1), (140, 2, 'R', NULL, 10, 1), (140, 3, 'R', NULL, 11, -1), (140, 4, 'R', NULL, 16, -1),
  (150, 1, 'R', NULL, 4, 1), (150, 2, 'R', NULL, 12, 1),
  (160, 1, 'N', '16', NULL, -1), (160, 2, 'N', '17', NULL, -1), (160, 3, 'N', '18', NULL, -1), (160, 4, 'N', '19', NULL, -1),
  (170, 1, 'N', '15', NULL, -1),
  (180, 1, 'C', '472', NULL, 1), (180, 2, 'C', '475', NULL, 1), (180, 3, 'N', '13', NULL, -1),
  -- J.I: class 10 but what has a row of its own
  (200, 1, 'N', '10', NULL, -1), (200, 2, 'N', '104', NULL, 1), (200, 3, 'N', '105', NULL, 1), (200, 4, 'N', '106', NULL, 1),
  (200, 5, 'N', '109', NULL, 1),
  (210, 1, 'N', '104', NULL, -1), (220, 1, 'N', '105', NULL, -1), (230, 1, 'N', '106', NULL, -1),
  (240, 1, 'N', '109', NULL, 1),
  (250, 1, 'N', '14', NULL, -1),
  (260, 1, 'N', '11', NULL, -1),
  -- J.VI: 121 and, while they are open, classes 6 and 7 (revenue less expenses)
  (270, 1, 'N', '12', NULL, -1), (270, 2, 'N', '129', NULL, 1), (270, 3, 'N', '6', NULL, -1), (270, 4, 'N', '7', NULL, -1),
  (280, 1, 'N', '129', NULL, 1),
  (290, 1, 'R', NULL, 17, 1), (290, 2, 'R', NULL, 18, 1), (290, 3, 'R', NULL, 19, 1), (290, 4, 'R', NULL, 20, 1),
  (290, 5, 'R', NULL, 21, -1), (290, 6, 'R', NULL, 22, 1), (290, 7, 'R', NULL, 23, 1), (290, 8, 'R', NULL, 24, 1),
  (290, 9, 'R', NULL, 25, -1),
  (300, 1, 'R', NULL, 4, 1), (300, 2, 'R', NULL, 9, 1), (300, 3, 'R', NULL, 10, 1), (300, 4, 'R', NULL, 11, -1),
  (300, 5, 'R', NULL, 14, -1), (300, 6, 'R', NULL, 15, -1), (300, 7, 'R', NULL, 16, -1), (300, 8, 'R', NULL, 26, -1),
  (310, 1, 'R', NULL, 13, 1), (310, 2, 'R', NULL, 14, -1), (310, 3, 'R', NULL, 15, -1), (310, 4, 'R', NULL, 26, -1)
) AS t (ordine, n, tip, cont, randsursa, semn)
WHERE NOT EXISTS (SELECT 1 FROM bilanttermeni);

-- Every row of the balance sheet in order, with its balance before p_de and at the end of p_la (whole days),
-- in lei divided by p_curs, in whole units. Balances are taken per synthetic account (the code before its
-- first "."), Storno entries negated, and each is rounded to the unit, halves away from zero: the same rule
-- as the profit and loss account, whose result is therefore row 24's figure. What rounding takes from the
-- ledger's balance is given back to balance-sheet accounts of classes 1 to 5, a unit each (below). A row of account terms adds
-- the rounded debit balances (D), credit balances (C) or net balances (N) of the synthetic accounts that
-- begin with its prefixes; a row of row terms adds the values of other rows, so a total is the sum of the
-- figures printed above it. A heading (a row without terms) has no figures.
CREATE OR REPLACE FUNCTION bilant(p_de text, p_la text, p_curs numeric)
RETURNS TABLE (ordine int, rand int, cod text, denumire text, soldinceput numeric, soldsfarsit numeric)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
#variable_conflict use_column
DECLARE
  v_de timestamp;
  v_la timestamp;
BEGIN
  IF p_curs IS NULL OR p_curs <= 0 THEN
    RAISE EXCEPTION 'Cursul valutar trebuie sa fie mai mare decat 0 (s-a primit %).', coalesce(p_curs::text, 'nimic')
      USING ERRCODE = '22023';
  END IF;
  BEGIN
    v_de := p_de::date;
    v_la := p_la::date + 1;
  EXCEPTION WHEN others THEN
    RAISE EXCEPTION 'Perioada bilantului nu este o data valida: "%" - "%".', p_de, p_la USING ERRCODE = '22007';
  END;
  IF v_de IS NULL OR v_la IS NULL OR v_la <= v_de THEN
    RAISE EXCEPTION 'Perioada bilantului se termina inainte de a incepe: % - %.', p_de, p_la USING ERRCODE = '22023';
  END IF;
  RETURN QUERY
  WITH RECURSIVE
  -- Balances of the synthetic accounts before the start and at the end, without the year's closing notes
  -- (Inchidere): they only move the result from classes 6 and 7 to 121, which row 24 reads together, and left
  -- out they let each expense and revenue account be rounded on its own as the profit and loss account rounds it.
  sold AS (
    SELECT split_part(l.cont::text COLLATE "C", '.', 1) AS sintetic,
           sum(CASE WHEN h.datadocument < v_de THEN s.semn * (l.debit - l.credit) ELSE 0 END) AS b0,
           sum(s.semn * (l.debit - l.credit)) AS b1
    FROM zconta_capinregistrari h
    JOIN zcontalinii_i l ON l.document = h.iddocument
    CROSS JOIN LATERAL (SELECT CASE WHEN h.storno = 1 THEN -1 ELSE 1 END AS semn) s
    WHERE h.datadocument < v_la AND coalesce(h.procedura, '') <> 'Inchidere'
    GROUP BY 1),
  -- The synthetic accounts' balances in the sheet's currency, each rounded to the unit (classes 1 to 7; the
  -- off-balance-sheet class 8 enters no row).
  exact AS (
    SELECT sold.sintetic, sold.b0 / p_curs AS x0, sold.b1 / p_curs AS x1, round(sold.b0 / p_curs, 0) AS r0,
           round(sold.b1 / p_curs, 0) AS r1,
           left(sold.sintetic, 1) BETWEEN '1' AND '5' AND left(sold.sintetic, 2) <> '12' AS ajustabil
    FROM sold WHERE left(sold.sintetic, 1) BETWEEN '1' AND '7'),
  -- Rounded one by one, the balances may no longer add up to the rounded total of the ledger (0 when it
  -- balances): the difference, a few units, goes one unit at a time to the balance-sheet accounts that
  -- rounding moved furthest the other way (never to classes 6 and 7 or to the result 12x, so that row 24
  -- stays the profit and loss account's result), and the sheet's checks stay 0.
  rest AS (SELECT round(sum(x0), 0) - sum(r0) AS d0, round(sum(x1), 0) - sum(r1) AS d1 FROM exact),
  ordine AS (
    SELECT e.sintetic,
           row_number() OVER (ORDER BY (e.x0 - e.r0) * sign(rest.d0) DESC, e.sintetic) AS n0,
           row_number() OVER (ORDER BY (e.x1 - e.r1) * sign(rest.d1) DESC, e.sintetic) AS n1
    FROM exact e CROSS JOIN rest WHERE e.ajustabil),
  rotunjit AS (
    SELECT e.sintetic,
           e.r0 + CASE WHEN o.n0 <= abs(rest.d0) THEN sign(rest.d0) ELSE 0 END AS b0,
           e.r1 + CASE WHEN o.n1 <= abs(rest.d1) THEN sign(rest.d1) ELSE 0 END AS b1
    FROM exact e CROSS JOIN rest LEFT JOIN ordine o ON o.sintetic = e.sintetic),
  -- Rows of account terms: the sums of their accounts' rounded balances.
  conturi AS (
    SELECT t.ordine,
           coalesce(sum(t.semn * CASE t.tip WHEN 'D' THEN greatest(s.b0, 0) WHEN 'C' THEN greatest(-s.b0, 0) ELSE s.b0 END), 0) AS v0,
           coalesce(sum(t.semn * CASE t.tip WHEN 'D' THEN greatest(s.b1, 0) WHEN 'C' THEN greatest(-s.b1, 0) ELSE s.b1 END), 0) AS v1
    FROM bilanttermeni t
    LEFT JOIN rotunjit s ON t.tip <> 'R' AND starts_with(s.sintetic COLLATE "C", t.cont::text COLLATE "C")
    WHERE t.ordine NOT IN (SELECT x.ordine FROM bilanttermeni x WHERE x.tip = 'R')
    GROUP BY t.ordine),
  -- Rows of row terms, unfolded down to rows of account terms with the product of the signs.
  desfacut AS (
    SELECT t.ordine AS radacina, r.ordine AS tinta, t.semn AS semn, 1 AS adancime
    FROM bilanttermeni t JOIN bilantranduri r ON r.rand = t.randsursa
    WHERE t.tip = 'R'
    UNION ALL
    SELECT d.radacina, r.ordine, d.semn * t.semn, d.adancime + 1
    FROM desfacut d
    JOIN bilanttermeni t ON t.ordine = d.tinta AND t.tip = 'R'
    JOIN bilantranduri r ON r.rand = t.randsursa
    WHERE d.adancime < 20),
  sume AS (
    SELECT d.radacina AS ordine, sum(d.semn * coalesce(c.v0, 0)) AS v0, sum(d.semn * coalesce(c.v1, 0)) AS v1
    FROM desfacut d LEFT JOIN conturi c ON c.ordine = d.tinta
    GROUP BY d.radacina)
  SELECT b.ordine, b.rand, b.cod::text, b.denumire::text,
         coalesce(c.v0, m.v0, CASE WHEN EXISTS (SELECT 1 FROM bilanttermeni x WHERE x.ordine = b.ordine) THEN 0 END),
         coalesce(c.v1, m.v1, CASE WHEN EXISTS (SELECT 1 FROM bilanttermeni x WHERE x.ordine = b.ordine) THEN 0 END)
  FROM bilantranduri b
  LEFT JOIN conturi c ON c.ordine = b.ordine
  LEFT JOIN sume m ON m.ordine = b.ordine
  ORDER BY b.ordine;
END
$$;
