-- Demo company generator, part 6: the accounting entries of every document and of the month ends,
-- the monthly partner statistics and the identity counters.

-- pas: note contabile
-- The notes of the documents (sales, purchases, receipts, payments, balance corrections) are made by the
-- program's transfers (Vanzari, Cumparari, IncasariNc, PlatiNc, CorectiiNc, company/objects/transfernotes.sql),
-- month by month, below. The demo's own entries (src, doc) and their lines, one side each; every entry balances
-- by construction, since its lines are made of the same rounded amounts as what it books. Lines are numbered
-- debits first, then by ord and account: an entry with several lines on both sides is written so that its lines, laid end to end on each side, meet their true corresponding accounts
-- (the pairing rule of the ledgers, docs/rules/reports.md), or is split in entries of one line on one side.
CREATE TEMP TABLE nc (src text, doc text, data timestamp, jurnal text, numar text, expl text, storno int,
                      valuta text DEFAULT 'ROL', curs numeric DEFAULT 1) ON COMMIT DROP;
CREATE TEMP TABLE ncl (src text, doc text, cont text, debit numeric, credit numeric, ord int DEFAULT 0) ON COMMIT DROP;

-- The accounts of each product.
CREATE TEMP TABLE pacc ON COMMIT DROP AS
SELECT p.cod, t.fel, t.cont::text AS st, t."cont cheltuiala"::text AS ch, coalesce(t."cont venit", '707')::text AS venit
FROM prod p JOIN tipuriproduse t ON t."tip produs" = p.tip;

-- The cash desks' and banks' accounts (the opening balances below keep each of them above zero).
CREATE TEMP TABLE trez ON COMMIT DROP AS
SELECT "cod casierie" AS cod, analitic AS cont FROM casierii UNION ALL SELECT "cod banca", cont FROM banci;

-- Month ends: payroll and its payment, depreciation, the production (the discharge is Descarcare's, below).
CREATE TEMP TABLE luni ON COMMIT DROP AS
SELECT m, (make_date(@Y@, m, 1) + interval '1 month' - interval '1 day')::timestamp AS sf FROM generate_series(1, 12) AS m;

-- The payroll notes of every month as the month-end run books them (sal_note_linii: Calculsalarii's month totals,
-- the accounts of the month's sheet): "SAL mm" the gross pay (the health insurance fund's medical-leave
-- indemnities on 4382) against the contributions, the tax and the net pay, "RET mm" the advance and the
-- deductions withheld, "CAM mm" the work insurance contribution, "ANG mm" the CAS and CASS the company bears.
-- `net` is what the notes leave on 421.
CREATE TEMP TABLE sal_linii ON COMMIT DROP AS
SELECT l.m, x.* FROM luni l CROSS JOIN LATERAL sal_note_linii(l.m) AS x;
CREATE TEMP TABLE sal ON COMMIT DROP AS
SELECT m, sum(credit - debit) FILTER (WHERE cont = '421') AS net FROM sal_linii GROUP BY m;

INSERT INTO nc
SELECT CASE x.nota WHEN 'CAM' THEN 'SC' WHEN 'RET' THEN 'SR' WHEN 'ANG' THEN 'SA' ELSE 'S' END, x.nota || ' ' || lpad(x.m::text, 2, '0'), l.sf, 'OD',
       x.nota || ' ' || lpad(x.m::text, 2, '0'),
       CASE x.nota WHEN 'SAL' THEN 'Stat de salarii luna ' WHEN 'RET' THEN 'Avans si retineri din salarii luna '
                   WHEN 'ANG' THEN 'Contributii suportate de angajator luna '
                   ELSE 'Contributie asiguratorie pentru munca luna ' END || x.m, 0
FROM (SELECT DISTINCT m, nota FROM sal_linii) x JOIN luni l ON l.m = x.m;
INSERT INTO ncl
SELECT CASE nota WHEN 'CAM' THEN 'SC' WHEN 'RET' THEN 'SR' WHEN 'ANG' THEN 'SA' ELSE 'S' END, nota || ' ' || lpad(m::text, 2, '0'), cont, debit, credit, ord
FROM sal_linii;
-- The staff is paid from the lei current account by documents of the bank (CapApi), so that the bank's register
-- holds what its account does: the advance on the 15th of the month (425, what the month's "RET" note sets off
-- against the pay), and on the 10th of the next month what the notes leave on 421 and 423 (the rest to pay) and
-- the withholdings owed to third parties on 427, paid to their creditors (the bank's working day before, on a
-- weekend or a public holiday).
-- December's rest is paid in January: it stands on 421, 423 and 427 at 31 December. The guarantees stay on 167
-- until the employment ends.
INSERT INTO tipuriapi (denumireop, cont, conttva, incasare) VALUES
 ('Plata salarii', '421', '', 0), ('Plata avans salarii', '425', '', 0),
 ('Plata indemnizatii concedii medicale', '423', '', 0), ('Plata retineri catre creditori', '427', '', 0);
CREATE TEMP TABLE platisal ON COMMIT DROP AS
SELECT x.m, x.cont, x.suma, z.zi
FROM (SELECT s.m, '425' AS cont, sum(s.credit) FILTER (WHERE s.nota = 'RET' AND s.cont = '425') AS suma, 15 AS zi, 0 AS dupa
      FROM sal_linii s GROUP BY s.m
      UNION ALL
      SELECT s.m, c.cont, sum(s.credit - s.debit) FILTER (WHERE s.cont = c.cont), 10, 1
      FROM sal_linii s CROSS JOIN (VALUES ('421'), ('423'), ('427')) AS c (cont) GROUP BY s.m, c.cont) AS x
CROSS JOIN LATERAL (SELECT make_date(@Y@, 1, x.zi) + make_interval(months => x.m - 1 + x.dupa) AS d) AS d0
CROSS JOIN LATERAL (SELECT pg_temp.bancarpana(d0.d::date)::timestamp AS zi) AS z
WHERE x.suma > 0 AND z.zi <= (SELECT y1 FROM v);
INSERT INTO capapi (document, documenttert, datadoc, ec, banca, denumirebanca, idop, contop, conttva, tipvaluta,
                    cursvalutar, valoare, dincaretva, accize, tert, cf, explicatie, validat)
SELECT 'PLS ' || lpad(p.m::text, 2, '0') || '-' || p.cont, 'OP SAL ' || lpad(p.m::text, 2, '0'), p.zi, 102, '11',
       (SELECT descriere FROM banci WHERE "cod banca" = '11'), t.idop, p.cont, '', 'ROL', 1, p.suma, 0, 0,
       CASE p.cont WHEN '427' THEN 'Creditori ai salariatilor' ELSE 'Personalul societatii' END, '',
       t.denumireop || ' luna ' || p.m, CASE WHEN p.zi < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM platisal p JOIN tipuriapi t ON t.cont = p.cont AND t.denumireop IN ('Plata salarii', 'Plata avans salarii',
                                                                           'Plata indemnizatii concedii medicale',
                                                                           'Plata retineri catre creditori');
-- The health insurance fund pays back its part of the month's medical leave (4382) on the employer's request, here
-- on the 20th of the second month after (the bank's working day before, on a weekend or a public holiday; GEO 158/2005, art. 37-38: the
-- request within 90 days); what it owes for November and December is still on 4382 at 31 December.
INSERT INTO tipuriapi (denumireop, cont, conttva, incasare) VALUES ('Incasare indemnizatii FNUASS', '4382', '', 1);
INSERT INTO capapi (document, documenttert, datadoc, ec, banca, denumirebanca, idop, contop, conttva, tipvaluta,
                    cursvalutar, valoare, dincaretva, accize, tert, cf, explicatie, validat)
SELECT 'FNU ' || lpad(f.m::text, 2, '0'), 'CAS ' || lpad(f.m::text, 2, '0'), z.zi, 112, '11',
       (SELECT descriere FROM banci WHERE "cod banca" = '11'), t.idop, '4382', '', 'ROL', 1, f.suma, 0, 0,
       'Casa de Asigurari de Sanatate Bucuresti', '', t.denumireop || ' luna ' || f.m,
       CASE WHEN z.zi < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM (SELECT m, sum(debit - credit) AS suma FROM sal_linii WHERE cont = '4382' GROUP BY m) AS f
CROSS JOIN LATERAL (SELECT make_date(@Y@, 1, 20) + make_interval(months => f.m + 1) AS d) AS d0
CROSS JOIN LATERAL (SELECT pg_temp.bancarpana(d0.d::date)::timestamp AS zi) AS z
JOIN tipuriapi t ON t.denumireop = 'Incasare indemnizatii FNUASS'
WHERE f.suma > 0 AND z.zi <= (SELECT y1 FROM v);

-- The month's depreciation: each asset's expense account ContC debited, its depreciation account ContAm credited.
INSERT INTO nc SELECT 'M', 'AMO ' || lpad(l.m::text, 2, '0'), l.sf, 'OD', 'AMO ' || lpad(l.m::text, 2, '0'), 'Amortizare luna ' || l.m, 0
FROM luni l WHERE EXISTS (SELECT 1 FROM mf_amortizari a WHERE date_trunc('month', a.data) = date_trunc('month', l.sf));
INSERT INTO ncl
SELECT 'M', 'AMO ' || lpad(l.m::text, 2, '0'), s.cont, s.debit, s.credit
FROM luni l JOIN (SELECT date_trunc('month', a.data) AS luna, c.contc AS cont, sum(a.valoarea) AS debit, 0 AS credit
                  FROM mf_amortizari a JOIN mf_coduri c ON c.cod = a.cod GROUP BY 1, 2
                  UNION ALL
                  SELECT date_trunc('month', a.data), c.contam, 0, sum(a.valoarea)
                  FROM mf_amortizari a JOIN mf_coduri c ON c.cod = a.cod GROUP BY 1, 2) AS s
  ON s.luna = date_trunc('month', l.sf);
-- The assets bought in the year, from sellers outside the supplier list (462), the modernisation done with the
-- company's own means (722), the partial exit (its share of the depreciation out of 2813, the rest a loss on 6583)
-- and the scrapping of a fully depreciated cash register (its exit in the asset records is booked by the note
-- "Casare", 2814 = 214, not as a partial exit).
INSERT INTO nc
SELECT 'MF', 'MFA ' || c.cod, c.dataa, 'OD', c.invoice, 'Achizitie ' || c.descriere, 0
FROM mf_coduri c WHERE c.dataa >= make_date(@Y@, 1, 1)
UNION ALL
SELECT 'MF', 'MFU ' || c.cod, c.dataa, 'OD', c.invoice, 'Dare in folosinta ' || c.descriere, 0
FROM mf_coduri c WHERE c.dataa >= make_date(@Y@, 1, 1) AND c.tipmf = 'Obiect De Inventar'
UNION ALL
SELECT 'MF', 'MFT ' || t.id, t.data, 'OD', left(t.document, 20),
       CASE t.tip WHEN 1 THEN 'Modernizare ' ELSE 'Iesire partiala ' END || c.descriere, 0
FROM mf_tranzactii t JOIN mf_coduri c ON c.cod = t.cod WHERE t.tip IN (0, 1) AND c.stare <> 'Casat'
UNION ALL
SELECT 'MF', 'MFC ' || c.cod, make_date(@Y@, 4, 15), 'OD', 'PV casare ' || c.cod, 'Casare ' || c.descriere, 0
FROM mf_coduri c WHERE c.stare = 'Casat';
INSERT INTO ncl
SELECT 'MF', 'MFA ' || c.cod, c.conta, c.vi, 0 FROM mf_coduri c WHERE c.dataa >= make_date(@Y@, 1, 1)
UNION ALL SELECT 'MF', 'MFA ' || c.cod, '462', 0, c.vi FROM mf_coduri c WHERE c.dataa >= make_date(@Y@, 1, 1)
UNION ALL SELECT 'MF', 'MFU ' || c.cod, c.contc, c.vi, 0 FROM mf_coduri c WHERE c.dataa >= make_date(@Y@, 1, 1) AND c.tipmf = 'Obiect De Inventar'
UNION ALL SELECT 'MF', 'MFU ' || c.cod, c.conta, 0, c.vi FROM mf_coduri c WHERE c.dataa >= make_date(@Y@, 1, 1) AND c.tipmf = 'Obiect De Inventar'
UNION ALL
SELECT 'MF', 'MFT ' || t.id, CASE t.tip WHEN 1 THEN c.conta ELSE '6583' END, t.valoare - coalesce(i.valoare, 0), 0
FROM mf_tranzactii t JOIN mf_coduri c ON c.cod = t.cod
LEFT JOIN AmortizareIesita('%') i ON i.cod = t.cod AND i.data = t.data AND t.tip = 0
WHERE t.tip IN (0, 1) AND c.stare <> 'Casat'
UNION ALL
-- what the partial exit takes of the depreciation so far leaves the depreciation account, the loss is the rest
SELECT 'MF', 'MFT ' || t.id, c.contam, i.valoare, 0
FROM mf_tranzactii t JOIN mf_coduri c ON c.cod = t.cod JOIN AmortizareIesita('%') i ON i.cod = t.cod AND i.data = t.data
WHERE t.tip = 0 AND c.stare <> 'Casat'
UNION ALL
SELECT 'MF', 'MFT ' || t.id, CASE t.tip WHEN 1 THEN '722' ELSE c.conta END, 0, t.valoare
FROM mf_tranzactii t JOIN mf_coduri c ON c.cod = t.cod WHERE t.tip IN (0, 1) AND c.stare <> 'Casat'
UNION ALL SELECT 'MF', 'MFC ' || c.cod, c.contam, c.vi, 0 FROM mf_coduri c WHERE c.stare = 'Casat'
UNION ALL SELECT 'MF', 'MFC ' || c.cod, c.conta, 0, c.vi FROM mf_coduri c WHERE c.stare = 'Casat';

-- The sellers of the assets bought in the year (462) are paid from the lei current account thirty days later (the
-- bank's working day before, on a weekend or a public holiday), by a document of the bank booked by PlatiNc.
INSERT INTO tipuriapi (denumireop, cont, conttva, incasare) VALUES ('Plata furnizor de imobilizari', '462', '', 0);
INSERT INTO capapi (document, documenttert, datadoc, ec, banca, denumirebanca, idop, contop, conttva, tipvaluta,
                    cursvalutar, valoare, dincaretva, accize, tert, cf, explicatie, validat)
SELECT 'PMF ' || c.cod, 'OP ' || c.invoice, z.zi, 102, '11', (SELECT descriere FROM banci WHERE "cod banca" = '11'),
       t.idop, '462', '', 'ROL', 1, c.vi, 0, 0, left(c.furnizor, 50), '', 'Plata ' || c.invoice || ' ' || c.descriere,
       CASE WHEN z.zi < (SELECT vcut FROM v) THEN 1 ELSE 0 END
FROM mf_coduri c
CROSS JOIN LATERAL (SELECT pg_temp.bancarpana(c.dataa::date + 30)::timestamp AS zi) AS z
JOIN tipuriapi t ON t.denumireop = 'Plata furnizor de imobilizari'
WHERE c.dataa >= make_date(@Y@, 1, 1) AND z.zi <= (SELECT y1 FROM v);

-- The products made enter at the production notes' value (345 = 711); the materials they consumed leave with the
-- month's discharge (Descarcare, below: justdesc's "Consum productie" lines, at the month's cost of each depot).
CREATE TEMP TABLE prd ON COMMIT DROP AS
SELECT extract(month FROM n.data)::int AS m, sum(round(n.cantitate * n.pret, 2)) AS obtinut
FROM pnp n GROUP BY 1;
INSERT INTO nc SELECT 'F', 'PROD ' || lpad(l.m::text, 2, '0'), l.sf, 'GP', 'PROD ' || lpad(l.m::text, 2, '0'), 'Productie luna ' || l.m, 0
FROM luni l WHERE EXISTS (SELECT 1 FROM prd p WHERE p.m = l.m);
INSERT INTO ncl
SELECT 'F', 'PROD ' || lpad(m::text, 2, '0'), '345', obtinut, 0 FROM prd
UNION ALL SELECT 'F', 'PROD ' || lpad(m::text, 2, '0'), '711', 0, obtinut FROM prd;

-- >>> The documents' notes, from the transfers: each month's sales, purchases, receipts, payments and balance
-- corrections, as the month-end run books them (T = 1, the whole month), then the month's notes of the month-end
-- run: the discharge of the stock (Descarcare), the parts of the advance invoices (InchidereAvansuri) and the VAT
-- on collection its settlements made due (InchidereRate), dated the month's last day, and the clients' advances
-- moved to 419 at the month's end (AvansuriClienti, taken back on the next month's first day). The bank's salary payments
-- (CapApi "PLS") are payments like the others: PlatiNc books them.
-- After the month's notes, the VAT settlement of the month (IncTva): 4427 = 4426 by the smaller balance, the rest
-- to pay on 4423 or to recover on 4424. VAT to recover is carried and set against the VAT to pay of a later month
-- (the demo's own note "Compensare TVA", 4423 = 4424). What the month owes the state is paid from the lei
-- current account by the 25th of the next month (the bank's working day before, on a weekend or a public holiday: 24
-- December for the 25th): the VAT left to pay
-- (4423), the payroll's contributions and income tax (4315, 4316, 436, 444, as the month's payroll notes book
-- them) and the excise and customs charges (446, the account's balance). December's are paid in January, so
-- they stand on the balance sheet at 31 December. Each payment is a document of the bank (CapApi), booked by
-- the next month's PlatiNc like the other payments (docs/rules/demo.md).
-- The profit tax (Fiscal Code, Law 227/2015, art. 17: 16 % of the taxable profit; art. 41 (1): worked out, declared
-- and paid each quarter by the 25th of the month after quarters I to III, the year's made final by its
-- declaration): at the end of each quarter 691 = 4411 by 16 % of the year's result so far (revenues less expenses
-- of classes 7 and 6, without the tax itself, plus the expenses the code does not deduct: half of the car's costs,
-- art. 25 (3) l), its repairs on 611 and the half of their VAT not deducted on 635, which the limit covers too; the
-- goods found missing without justification, not charged to anyone and not insured, art. 25 (4) c), their cost on
-- 607 and the VAT adjusted for them on 635), in whole lei, less the tax booked in the earlier quarters; the fourth quarter's is the year's regularisation and stands on
-- 4411 at 31 December, the others are paid with the month's other taxes.
INSERT INTO tipuriapi (denumireop, cont, conttva, incasare) VALUES
 ('Plata impozit pe profit', '4411', '', 0),
 ('Plata TVA', '4423', '', 0), ('Plata contributia de asigurari sociale', '4315', '', 0),
 ('Plata contributia de asigurari sociale de sanatate', '4316', '', 0),
 ('Plata contributia asiguratorie pentru munca', '436', '', 0), ('Plata impozit pe salarii', '444', '', 0),
 ('Plata accize si taxe vamale', '446', '', 0);
CREATE TEMP TABLE datorii (m int, cont text, suma numeric) ON COMMIT DROP;
INSERT INTO datorii SELECT m, cont, sum(credit) FROM sal_linii WHERE cont IN ('4315', '4316', '436', '444') GROUP BY 1, 2;
DO $$
DECLARE
  d0 timestamp;
  d1 timestamp;
  plata timestamp;
  recuperat numeric := 0;
  dePlata numeric;
  deRecuperat numeric;
  compensat numeric;
  rezultat numeric;
  nedeductibil numeric;
  impozit numeric := 0;
  impozitDePlata numeric := 0;
  datorat numeric;
  nota text;
BEGIN
  FOR luna IN 1..12 LOOP
    d0 := make_date(@Y@, luna, 1);
    d1 := d0 + interval '1 month' - interval '1 day';
    PERFORM Vanzari(d0, d1, 1, d1);
    PERFORM Cumparari(d0, d1, 1, d1);
    -- The half of the car's VAT that is not deductible (Fiscal Code art. 298 (1)), taken off 4426 by the
    -- accountant's note of the invoice's day, 635 = 4426, before the month's VAT is settled (02_documents).
    WITH n AS (SELECT h.document, h."data documentului" AS data, round(sum(l."tva linie") / 2, 2) AS tva
               FROM capdocint h JOIN "linii docint" l ON l.document = h.document
               JOIN coduriprodus p ON p."cod produs" = l."cod produs"
               WHERE p."tip produs" = 'AUTOTURISM' AND h."data documentului" >= d0 AND h."data documentului" < d1 + interval '1 day'
               GROUP BY h.document, h."data documentului"),
         h AS (INSERT INTO zconta_capinregistrari (numardocument, datadocument, jurnal, explicatiedoc, storno, validat)
               SELECT 'TVA50 ' || document, data, 'OD', 'TVA nedeductibila 50% autoturism, factura ' || document, 0, 0 FROM n
               RETURNING iddocument, numardocument)
    INSERT INTO zcontalinii_i (document, crt, cont, debit, credit)
    SELECT h.iddocument, k.crt, k.cont, k.debit, k.credit
    FROM h JOIN n ON 'TVA50 ' || n.document = h.numardocument
    CROSS JOIN LATERAL (VALUES (1, '635', n.tva, 0::numeric), (2, '4426', 0::numeric, n.tva)) AS k (crt, cont, debit, credit);
    -- The car's upkeep an employee paid from a treasury advance, which the accountant types as one note of the
    -- expense report, 611 + 4426 + 635 = 542: the half of its 21 % VAT not deductible (art. 298 (1) a)) on 635
    -- beside the half deducted, read as an invoice booked whole and its note 635 = 4426 are (docs/rules/vat.md).
    WITH n AS (SELECT 'AUTO ' || lpad(luna::text, 2, '0') AS numar,
                      pg_temp.bdayluna(luna, pg_temp.ri(738, luna, 1, 20)) AS data,
                      round((150 + 350 * pg_temp.r(737, luna))::numeric, 2) AS baza),
         v AS (SELECT n.*, round(n.baza * 21 / 200, 2) AS tva FROM n),
         h AS (INSERT INTO zconta_capinregistrari (numardocument, datadocument, jurnal, explicatiedoc, storno, validat)
               SELECT numar, data, 'OD', 'Decont cheltuieli autoturism, TVA deductibila 50%', 0, 0 FROM v
               RETURNING iddocument)
    INSERT INTO zcontalinii_i (document, crt, cont, debit, credit)
    SELECT h.iddocument, k.crt, k.cont, k.debit, k.credit
    FROM h CROSS JOIN v
    CROSS JOIN LATERAL (VALUES (1, '611', v.baza, 0::numeric), (2, '4426', v.tva, 0::numeric), (3, '635', v.tva, 0::numeric),
                               (4, '542', 0::numeric, v.baza + 2 * v.tva)) AS k (crt, cont, debit, credit);
    PERFORM IncasariNc(d0, d1, 1, d1);
    PERFORM PlatiNc(d0, d1, 1, d1);
    PERFORM CorectiiNc(d0, d1, 1, d1);
    PERFORM Descarcare(d1, luna);
    PERFORM InchidereAvansuri(d1, luna);
    PERFORM InchidereRate(d1, luna);
    PERFORM AvansuriClienti(d1, luna);
    PERFORM IncTva(d0, d1, 1, d1);
    SELECT coalesce(sum(l.credit) FILTER (WHERE l.cont = '4423'), 0), coalesce(sum(l.debit) FILTER (WHERE l.cont = '4424'), 0)
      INTO dePlata, deRecuperat
    FROM zconta_capinregistrari h JOIN zcontalinii_i l ON l.document = h.iddocument
    WHERE h.procedura = 'IncTva' AND h.perioadala::date = d1::date;
    recuperat := recuperat + deRecuperat;
    compensat := least(dePlata, recuperat);
    IF compensat > 0 THEN
      INSERT INTO nc VALUES ('TV', 'CTVA ' || lpad(luna::text, 2, '0'), d1, 'OD', 'CTVA ' || lpad(luna::text, 2, '0'),
                             'Compensare TVA de recuperat cu TVA de plata luna ' || luna, 0);
      INSERT INTO ncl VALUES ('TV', 'CTVA ' || lpad(luna::text, 2, '0'), '4423', compensat, 0, 1),
                             ('TV', 'CTVA ' || lpad(luna::text, 2, '0'), '4424', 0, compensat, 1);
      recuperat := recuperat - compensat;
    END IF;
    INSERT INTO datorii VALUES (luna, '4423', dePlata - compensat);
    -- At the year's end the doubtful clients' invoices of the year before still unpaid, overdue the whole year,
    -- get a value adjustment of their whole open amount (6814 = 491), before the year's result is worked out.
    IF luna = 12 THEN
      SELECT coalesce(sum(h."valoare neta" + h."valoare tva"), 0) - coalesce(sum(i.suma), 0) INTO datorat
      FROM cap_iesiri h JOIN magazine m ON m.magazin = h.client
      LEFT JOIN (SELECT factura, sum(suma) AS suma FROM inc GROUP BY 1) i ON i.factura = h.document
      WHERE m."categorie client" = 'INCERTI' AND h."data documentului" < make_date(@Y@, 1, 1);
      IF datorat > 0 THEN
        INSERT INTO nc VALUES ('AJ', 'AJ 12', d1, 'OD', 'AJ 12', 'Ajustare pentru deprecierea creantelor clienti incerti', 0);
        INSERT INTO ncl VALUES ('AJ', 'AJ 12', '6814', datorat, 0, 1), ('AJ', 'AJ 12', '491', 0, datorat, 1);
      END IF;
    END IF;
    IF luna % 3 = 0 THEN
      SELECT coalesce(sum(CASE WHEN x.storno = 1 THEN -1 ELSE 1 END * (x.credit - x.debit)), 0) INTO rezultat
      FROM (SELECT l.cont, h.storno, l.debit, l.credit FROM zconta_capinregistrari h JOIN zcontalinii_i l ON l.document = h.iddocument
            WHERE h.datadocument < d1 + interval '1 day' AND h.procedura IS DISTINCT FROM 'Inchidere'
            UNION ALL
            SELECT x.cont, n.storno, x.debit, x.credit FROM ncl x JOIN nc n ON n.src = x.src AND n.doc = x.doc
            WHERE n.data < d1 + interval '1 day') x
      WHERE left(x.cont, 1) IN ('6', '7') AND left(x.cont, 3) <> '691';
      -- what the code does not deduct so far, each family at its share: half of the car's costs (its invoices' base
      -- and the half of their VAT the notes TVA50 took to 635), and the whole of the goods the counts found missing
      -- without justification (their value as the discharge took it to the expense and the VAT it adjusted on 635)
      SELECT coalesce(sum(x.parte * x.suma), 0) INTO nedeductibil
      FROM (SELECT 0.5 AS parte, c.baza + c.tva AS suma
            FROM (SELECT sum(round(l.cantitatea * l.pret * (1 - l.discount / 100), 2)) AS baza, round(sum(l."tva linie") / 2, 2) AS tva
                  FROM capdocint h JOIN "linii docint" l ON l.document = h.document
                  JOIN coduriprodus p ON p."cod produs" = l."cod produs"
                  WHERE p."tip produs" = 'AUTOTURISM' AND h.ec IN (59, 84) AND h."data documentului" < d1 + interval '1 day'
                  GROUP BY h.document) c
            UNION ALL
            -- the car's upkeep typed as one note (AUTO mm): its 611 and the half of its VAT on 635
            SELECT 0.5, l.debit FROM zconta_capinregistrari h JOIN zcontalinii_i l ON l.document = h.iddocument
            WHERE h.numardocument LIKE 'AUTO %' AND h.sursa IS NULL AND left(l.cont, 3) IN ('611', '635')
              AND h.datadocument < d1 + interval '1 day'
            UNION ALL
            SELECT 1, -d.valoare FROM generate_series(1, luna) m CROSS JOIN LATERAL DiferenteInventarLuna(m) d WHERE d.nejustificata
            UNION ALL
            SELECT 1, a.tva FROM generate_series(1, luna) m CROSS JOIN LATERAL AjustareTvaLipsuri(m) a) x;
      datorat := round(0.16 * greatest(rezultat + nedeductibil, 0)) - impozit;
      IF datorat <> 0 THEN
        nota := 'IPR ' || lpad(luna::text, 2, '0');
        INSERT INTO nc VALUES ('IP', nota, d1, 'OD', nota, 'Impozit pe profit trimestrul ' || (luna / 3), 0);
        INSERT INTO ncl VALUES ('IP', nota, '691', datorat, 0, 1), ('IP', nota, '4411', 0, datorat, 1);
        impozit := impozit + datorat;
        impozitDePlata := impozitDePlata + datorat;
      END IF;
      IF luna < 12 AND impozitDePlata > 0 THEN
        INSERT INTO datorii VALUES (luna, '4411', impozitDePlata);
        impozitDePlata := 0;
      END IF;
    END IF;
    INSERT INTO datorii
    SELECT luna, '446', -s.sold FROM SolduriConturi('{446}', NULL, d1::date) s WHERE s.sold < 0;
    IF luna < 12 THEN
      plata := make_date(@Y@, luna + 1, 25);
      plata := pg_temp.bancarpana(plata::date);
      INSERT INTO capapi (document, documenttert, datadoc, ec, banca, denumirebanca, idop, contop, conttva, tipvaluta,
                          cursvalutar, valoare, dincaretva, accize, tert, cf, explicatie, validat)
      SELECT 'PB ' || lpad(luna::text, 2, '0') || '-' || d.cont, 'OP BUGET ' || lpad(luna::text, 2, '0'), plata, 102, '11',
             (SELECT descriere FROM banci WHERE "cod banca" = '11'), t.idop, d.cont, '', 'ROL', 1, d.suma, 0, 0,
             'Bugetul de stat', '', t.denumireop || ' luna ' || luna, CASE WHEN plata < (SELECT vcut FROM v) THEN 1 ELSE 0 END
      FROM datorii d JOIN tipuriapi t ON t.cont = d.cont AND t.denumireop LIKE 'Plata %' AND t.denumireop <> 'Plata salarii'
      WHERE d.m = luna AND d.suma > 0;
    END IF;
  END LOOP;
END $$;
-- The partners raise the share capital by 20.000,00 lei on 15 June and pay it into the bank 12 (5121.2), the
-- accountant's own notes (OMFP 1802/2014: 456 = 1011 the capital subscribed, 5121 = 456 its payment, 1011 = 1012 the
-- capital paid in): the bank's register lists the payment as a row of its day, where its ledger has it.
INSERT INTO nc VALUES ('CAP', 'CAP 1', make_date(@Y@, 6, 15), 'OD', 'CAP 1', 'Majorarea capitalului social subscris', 0),
                      ('CAP', 'CAP 2', make_date(@Y@, 6, 15), 'OD', 'CAP 2', 'Capital varsat de asociati in banca', 0),
                      ('CAP', 'CAP 3', make_date(@Y@, 6, 15), 'OD', 'CAP 3', 'Capital subscris varsat', 0);
INSERT INTO ncl (src, doc, cont, debit, credit) VALUES
  ('CAP', 'CAP 1', '456', 20000, 0), ('CAP', 'CAP 1', '1011', 0, 20000),
  ('CAP', 'CAP 2', '5121.2', 20000, 0), ('CAP', 'CAP 2', '456', 0, 20000),
  ('CAP', 'CAP 3', '1011', 20000, 0), ('CAP', 'CAP 3', '1012', 0, 20000);

-- Every movement, the functions' notes and the demo's own entries: the opening balances and the check of the
-- stock accounts below read them.
CREATE OR REPLACE TEMP VIEW mvnc AS
SELECT l.cont::text AS cont, h.tipvaluta::text AS valuta, h.ratacurs::numeric AS curs, h.datadocument AS data,
       h.storno::int AS storno, l.debit::numeric AS debit, l.credit::numeric AS credit
FROM zconta_capinregistrari h JOIN zcontalinii_i l ON l.document = h.iddocument
UNION ALL
SELECT x.cont, n.valuta, n.curs, n.data, n.storno, x.debit, x.credit FROM ncl x JOIN nc n ON n.src = x.src AND n.doc = x.doc;
-- <<< The documents' notes, from the transfers

-- Opening balances at 31 December of the year before, through 891: the fixed assets in use and their
-- depreciation so far, the opening stock as the stock balance values it, the banks and cash desks, the share capital
-- and reserves, the partners' documents of the year before still open; the retained result balances them. Each bank
-- and cash desk opens with what keeps it above zero at
-- the end of every day of the year (the lowest balance its movements reach, and a margin, in round thousands),
-- the currency account in each of its currencies at the rate of 1 January.
CREATE TEMP TABLE tz ON COMMIT DROP AS
SELECT n.cont, n.valuta, n.data::date AS d,
       sum(CASE WHEN n.storno = 1 THEN -1 ELSE 1 END * (n.debit - n.credit) / CASE WHEN n.valuta = 'ROL' THEN 1 ELSE n.curs END) AS m
FROM mvnc n
WHERE n.cont IN (SELECT cont FROM trez)
GROUP BY 1, 2, 3;
CREATE TEMP TABLE tzs ON COMMIT DROP AS
SELECT z.cont, z.valuta,
       ceil((greatest(0, -min(z.bal)) + CASE WHEN z.valuta <> 'ROL' THEN 2000 WHEN left(z.cont, 3) = '531' THEN 5000 ELSE 20000 END) / 1000) * 1000 AS si
FROM (SELECT cont, valuta, sum(m) OVER (PARTITION BY cont, valuta ORDER BY d) AS bal FROM tz
      UNION ALL SELECT cont, 'ROL', 0 FROM trez WHERE left(cont, 4) <> '5124') AS z
GROUP BY 1, 2;
CREATE TEMP TABLE sil (cont text, debit numeric, credit numeric) ON COMMIT DROP;
INSERT INTO sil
SELECT c.conta, sum(coalesce(f.valoare, c.vi)), 0
FROM mf_coduri c LEFT JOIN MFPlamAm(0, '%', '%', '%', '%', '%', '%', '%') f ON f.cod = c.cod
WHERE coalesce(c.dataa, c.dataint) < make_date(@Y@, 1, 1) AND c.tipmf <> 'Obiect De Inventar' GROUP BY c.conta
UNION ALL
-- the opening stock, each stock account at what January's stock balance shows as its opening ("Stoc initial")
SELECT b.tipraport, sum(b.sival), 0
FROM balantastocuri(1, '%', -1, '%', '%', '%', '%', -1, 0, 1) AS b WHERE left(b.tipraport, 1) = '3' GROUP BY b.tipraport
UNION ALL SELECT cont, si, 0 FROM tzs WHERE valuta = 'ROL'
UNION ALL
-- each depreciation account with what the plan shows before the year (the schedule, or the booked months)
SELECT c.contam, 0, sum(a.amc)
FROM mf_coduri c JOIN AmortizariPlan(0) a ON a.cod = c.cod
WHERE coalesce(c.dataa, c.dataint) < make_date(@Y@, 1, 1) AND c.tipmf <> 'Obiect De Inventar' GROUP BY c.contam
UNION ALL SELECT '1012', 0, 50000
UNION ALL SELECT '1061', 0, 10000;
CREATE TEMP TABLE siv ON COMMIT DROP AS
SELECT z.cont, z.valuta, r.curs, round(z.si * r.curs, 2) AS lei
FROM tzs z JOIN (SELECT 'EUR' AS valuta, eur::numeric AS curs FROM "curs valutar" WHERE data = make_date(@Y@, 1, 1)
                 UNION ALL SELECT 'USD', usd::numeric FROM "curs valutar" WHERE data = make_date(@Y@, 1, 1)) AS r ON r.valuta = z.valuta
WHERE z.valuta <> 'ROL';
-- The partners' documents of the year before still open at its end (04_treasury, "facturi din anul precedent"):
-- those in lei on their categories' accounts, those in a currency each in a note of its currency and rate (sit).
-- Nothing settled them in that year, so their value is what the open items hold at 31 December.
INSERT INTO sil
SELECT k.cont, sum(h."valoare neta" + h."valoare tva"), 0
FROM cap_iesiri h JOIN magazine m ON m.magazin = h.client JOIN "categorie client" k ON k."categorie client" = m."categorie client"
WHERE h."data documentului" < make_date(@Y@, 1, 1) GROUP BY k.cont
UNION ALL
SELECT k.cont, 0, sum(h."valoare neta" + h."valoare tva")
FROM capdocint h JOIN furnizori f ON f.furnizor = h.furnizor JOIN "categorie furnizor" k ON k."categorie furnizor" = f."categorie furnizor"
WHERE h."data documentului" < make_date(@Y@, 1, 1) GROUP BY k.cont;
CREATE TEMP TABLE sit ON COMMIT DROP AS
SELECT k.cont, h."tip valuta" AS valuta, h."curs valutar"::numeric AS curs, sum(h."valoare neta") AS lei
FROM capdocinte h JOIN magazine m ON m.magazin = h.furnizor JOIN "categorie client" k ON k."categorie client" = m."categorie client"
WHERE h.ec IN (13, 77) AND h."data documentului" < make_date(@Y@, 1, 1) GROUP BY 1, 2, 3;
INSERT INTO sil
SELECT '117', greatest(0, c - d), greatest(0, d - c)
FROM (SELECT sum(debit) AS d, sum(credit) AS c FROM sil) AS t;
DELETE FROM sil WHERE debit = 0 AND credit = 0;
INSERT INTO nc VALUES ('SI', 'SI A', make_date(@Y@ - 1, 12, 31), 'OD', 'SI ' || (@Y@ - 1), 'Solduri initiale - active', 0),
                      ('SI', 'SI P', make_date(@Y@ - 1, 12, 31), 'OD', 'SI ' || (@Y@ - 1), 'Solduri initiale - pasive', 0);
INSERT INTO nc SELECT 'SI', 'SI ' || valuta, make_date(@Y@ - 1, 12, 31), 'OD', 'SI ' || (@Y@ - 1),
                      'Solduri initiale - ' || cont || ' ' || valuta, 0, valuta, curs
FROM siv;
INSERT INTO ncl (src, doc, cont, debit, credit, ord)
SELECT 'SI', 'SI A', cont, debit, 0, 0 FROM sil WHERE debit > 0
UNION ALL SELECT 'SI', 'SI A', '891', 0, sum(debit), 0 FROM sil
UNION ALL SELECT 'SI', 'SI P', '891', sum(credit), 0, 0 FROM sil
UNION ALL SELECT 'SI', 'SI P', cont, 0, credit, 0 FROM sil WHERE credit > 0
UNION ALL SELECT 'SI', 'SI ' || valuta, cont, lei, 0, 0 FROM siv
UNION ALL SELECT 'SI', 'SI ' || valuta, '891', 0, lei, 0 FROM siv
-- the currency's own share of the retained result, so that 891 closes in every currency
UNION ALL SELECT 'SI', 'SI ' || valuta, '891', lei, 0, 1 FROM siv
UNION ALL SELECT 'SI', 'SI ' || valuta, '117', 0, lei, 1 FROM siv;
INSERT INTO nc SELECT 'SI', 'SI ' || cont || ' ' || valuta, make_date(@Y@ - 1, 12, 31), 'OD', 'SI ' || (@Y@ - 1),
                      'Solduri initiale - ' || cont || ' ' || valuta, 0, valuta, curs
FROM sit;
INSERT INTO ncl (src, doc, cont, debit, credit, ord)
SELECT 'SI', 'SI ' || cont || ' ' || valuta, cont, lei, 0, 0 FROM sit
UNION ALL SELECT 'SI', 'SI ' || cont || ' ' || valuta, '891', 0, lei, 0 FROM sit
UNION ALL SELECT 'SI', 'SI ' || cont || ' ' || valuta, '891', lei, 0, 1 FROM sit
UNION ALL SELECT 'SI', 'SI ' || cont || ' ' || valuta, '117', 0, lei, 1 FROM sit;

-- The stock accounts hold the stock balance's value at each month's end (balantastocuri, each depot's stock at its
-- weighted average cost, grouped by stock account), to the ban: the documents' notes and the discharge make it.
-- A difference means a rule books a movement wrongly: it stops the demo, naming the month, the account and both
-- figures (docs/rules/demo.md).
DO $$
DECLARE
  dif text;
BEGIN
  WITH stv AS (
    SELECT l.m, b.tipraport::text AS st, sum(b.sfval) AS v
    FROM luni l CROSS JOIN LATERAL balantastocuri(l.m, '%', -1, '%', '%', '%', '%', -1, 0, 1) AS b
    WHERE left(b.tipraport, 1) = '3' GROUP BY 1, 2),
  stl AS (
    SELECT l.m, a.st, coalesce(sum(CASE WHEN n.storno = 1 THEN -1 ELSE 1 END * (n.debit - n.credit)), 0) AS v
    FROM luni l CROSS JOIN (SELECT DISTINCT st FROM stv UNION SELECT DISTINCT cont::text FROM tipuriproduse
                            WHERE left(cont, 1) = '3') AS a
    LEFT JOIN mvnc n ON n.cont = a.st AND n.data <= l.sf
    GROUP BY 1, 2)
  SELECT string_agg(format('luna %s, contul %s: sold %s, balanta stocurilor %s', l.m, l.st, round(l.v, 2), round(coalesce(s.v, 0), 2)), '; '
                    ORDER BY l.m, l.st)
    INTO dif
  FROM stl l LEFT JOIN stv s ON s.m = l.m AND s.st = l.st
  WHERE l.v <> coalesce(s.v, 0);
  IF dif IS NOT NULL THEN
    RAISE EXCEPTION 'Conturile de stoc difera de balanta stocurilor: %.', left(dif, 2000) USING ERRCODE = 'check_violation';
  END IF;
END $$;
-- The adjustment at 31 December covers what the doubtful clients (4118) still owe of the invoices due before the
-- year: 491's balance is that open amount.
DO $$
DECLARE
  ajustare numeric;
  deschis numeric;
BEGIN
  SELECT coalesce(sum(CASE WHEN n.storno = 1 THEN -1 ELSE 1 END * (n.credit - n.debit)), 0) INTO ajustare
  FROM mvnc n WHERE n.cont = '491' AND n.data <= make_date(@Y@, 12, 31);
  SELECT coalesce(sum(h."valoare neta" + h."valoare tva"), 0) - coalesce(sum(i.suma), 0) INTO deschis
  FROM cap_iesiri h JOIN magazine m ON m.magazin = h.client
  LEFT JOIN (SELECT factura, sum(suma) AS suma FROM inc GROUP BY 1) i ON i.factura = h.document
  WHERE m."categorie client" = 'INCERTI' AND h."data documentului" < make_date(@Y@, 1, 1);
  IF ajustare <> deschis THEN
    RAISE EXCEPTION 'Ajustarea 491 (%) difera de creantele clientilor incerti restante (%).', ajustare, deschis
      USING ERRCODE = 'check_violation';
  END IF;
END $$;

-- The month-end notes name the procedure that books them and cover the month (the functions called above mark
-- their notes themselves), with the moment they were written, after the depreciation and the pay rows they are made
-- of, as a run's (a validation sets later saves against it); the opening balances and the production are the
-- accountant's own notes, unmarked.
ALTER TABLE nc ADD COLUMN procedura text, ADD COLUMN sursa text, ADD COLUMN dela timestamp, ADD COLUMN la timestamp;
UPDATE nc SET procedura = CASE src WHEN 'M' THEN 'mf_nc' ELSE 'sal_note' END,
              dela = date_trunc('month', data), la = date_trunc('day', data)
WHERE src IN ('M', 'S', 'SC', 'SR', 'SA');

-- Numbering: entries in date order after the transfers' notes, lines with the debits first; the notes dated
-- before the validation cut are validated, the transfers' too.
DROP VIEW mvnc;
UPDATE zconta_capinregistrari SET validat = 1 WHERE datadocument < (SELECT vcut FROM v);
ANALYZE nc, ncl;
DELETE FROM ncl WHERE debit = 0 AND credit = 0;
DELETE FROM nc WHERE NOT EXISTS (SELECT 1 FROM ncl WHERE ncl.src = nc.src AND ncl.doc = nc.doc);
CREATE TEMP TABLE nci ON COMMIT DROP AS
SELECT (SELECT coalesce(max(iddocument), 0) FROM zconta_capinregistrari) + row_number() OVER (ORDER BY data, jurnal, src, doc)::int AS id,
       * FROM nc;
ANALYZE nci;

INSERT INTO zconta_capinregistrari (iddocument, numardocument, datadocument, jurnal, explicatiedoc, storno, validat, tipvaluta, ratacurs,
                                    procedura, perioadadela, perioadala, sursa, generata)
SELECT id, left(numar, 20), data, jurnal, expl, storno, CASE WHEN data < (SELECT vcut FROM v) THEN 1 ELSE 0 END, valuta, curs,
       procedura, dela, la, left(sursa, 20), CASE WHEN procedura IS NOT NULL THEN clock_timestamp()::timestamp END FROM nci;

INSERT INTO zcontalinii_i (document, crt, cont, debit, credit)
SELECT n.id, row_number() OVER (PARTITION BY n.id ORDER BY (l.debit = 0), l.ord, l.cont), l.cont, l.debit, l.credit
FROM ncl l JOIN nci n ON n.src = l.src AND n.doc = l.doc;
-- The ledgers' functions join the entries with their lines and with themselves: plan them on real counts.
ANALYZE zconta_capinregistrari, zcontalinii_i;

-- >>> Accounting notes allocated to cost and revenue centres (the allocations of the documents are in
-- 04_treasury.sql): salary and depreciation notes as expense notes (yC3.Ec 150, the line of 641, of 6811),
-- the storno notes of purchases that take back a cost (a supplier's credit note) as reversed expense notes (151,
-- their expense line), rate gains as income notes (152, the line of 765), and one storno note of a sales return
-- in four as an income note of kind 153 (its revenue line). yC3.Document is
-- the note's IdDocument, CrtD its line.
CREATE TEMP TABLE cnote ON COMMIT DROP AS
SELECT DISTINCT ON (h.iddocument) h.iddocument, h.datadocument, left(h.explicatiedoc, 50) AS expl, l.crt, l.cont,
       abs(l.debit - l.credit) AS val, k.ec
FROM zconta_capinregistrari h
JOIN zcontalinii_i l ON l.document = h.iddocument
LEFT JOIN nci n ON n.id = h.iddocument
CROSS JOIN LATERAL (SELECT CASE WHEN n.src = 'S' AND l.cont = '641' THEN 150
                                WHEN n.src = 'M' AND l.cont LIKE '681%' THEN 150
                                WHEN h.procedura = 'Cumparari' AND h.storno = 1 AND l.cont LIKE '6%' AND l.debit <> 0 THEN 151
                                WHEN h.procedura = 'CorectiiNc' AND l.cont = '765' THEN 152
                                WHEN h.procedura = 'Vanzari' AND h.storno = 1 AND l.cont LIKE '70%'
                                     AND pg_temp.r(480, h.iddocument) < 0.25 THEN 153 END AS ec) AS k
WHERE k.ec IS NOT NULL
ORDER BY h.iddocument, l.crt;
INSERT INTO yc3 (document, data, cod, denumire, ec, cont)
SELECT iddocument::text, datadocument, '', expl, ec, cont FROM cnote;
-- The month's depreciation goes to the centres that use the assets and its payroll to those its staff work for,
-- each by its share (the last share takes the bani left): the vehicles to transport, the production section's
-- machines to both production lines, a shop's equipment to logistics against that shop's sales, the rest of the
-- head office to administration; the staff by department. A centre of the whole company's costs is matched with
-- every revenue centre in equal parts. The other notes go to one cost and one revenue centre.
CREATE TEMP TABLE cparti ON COMMIT DROP AS
WITH w AS (
  SELECT c.iddocument, k.cost, k.venit, sum(a.valoarea * k.parte)::numeric AS w
  FROM cnote c
  JOIN mf_amortizari a ON date_trunc('month', a.data) = date_trunc('month', c.datadocument)
  JOIN mf_coduri f ON f.cod = a.cod
  CROSS JOIN LATERAL (
    SELECT x.cost, x.venit, x.parte FROM (VALUES
      ('DESF-TRA', 'TOATE', 1.0, f.grupa LIKE '2.3.2%'),
      ('PROD-BRUT', 'TOATE', 0.5, f.grupa NOT LIKE '2.3.2%' AND f.sectie = 'PROD'),
      ('PROD-PAT', 'TOATE', 0.5, f.grupa NOT LIKE '2.3.2%' AND f.sectie = 'PROD'),
      ('DESF-LOG', 'VMAG-UNI', 1.0, f.grupa NOT LIKE '2.3.2%' AND f.sectie = 'MAG1'),
      ('DESF-LOG', 'VMAG-MIL', 1.0, f.grupa NOT LIKE '2.3.2%' AND f.sectie = 'MAG2'),
      ('ADM-SED', 'TOATE', 1.0, f.grupa NOT LIKE '2.3.2%' AND f.sectie NOT IN ('PROD', 'MAG1', 'MAG2'))) AS x (cost, venit, parte, e)
    WHERE x.e) AS k
  WHERE c.ec = 150 AND c.cont LIKE '681%'
  GROUP BY 1, 2, 3
  UNION ALL
  SELECT c.iddocument, k.cost, k.venit, sum(s.salariurealizat * k.parte)::numeric
  FROM cnote c
  JOIN sal_sal s ON s.t = extract(month FROM c.datadocument)::int
  JOIN sal_pers p ON p.cod = s.cod
  CROSS JOIN LATERAL (
    SELECT x.cost, x.venit, x.parte FROM (VALUES
      ('ADM-SED', 'TOATE', 1.0, 'Administratie'), ('PROD-BRUT', 'TOATE', 0.5, 'Productie'),
      ('PROD-PAT', 'TOATE', 0.5, 'Productie'), ('DESF-LOG', 'TOATE', 1.0, 'Logistica'),
      ('DESF-TRA', 'TOATE', 1.0, 'Transport'), ('DESF-LOG', 'MAGAZINE', 1.0, 'Vanzari')) AS x (cost, venit, parte, dep)
    WHERE x.dep = coalesce(p.departament, 'Administratie')) AS k
  WHERE c.ec = 150 AND c.cont = '641'
  GROUP BY 1, 2, 3
), n AS (
  SELECT w.*, row_number() OVER (PARTITION BY w.iddocument ORDER BY w.cost, w.venit) AS k,
         count(*) OVER (PARTITION BY w.iddocument) AS n, sum(w.w) OVER (PARTITION BY w.iddocument) AS tw
  FROM w WHERE w.w > 0
), r AS (
  SELECT n.*, round(c.val * n.w / n.tw, 2) AS v, c.val FROM n JOIN cnote c ON c.iddocument = n.iddocument
)
SELECT r.iddocument, r.k::int AS k, r.cost, r.venit,
       CASE WHEN r.k = r.n THEN r.val - coalesce(sum(r.v) OVER (PARTITION BY r.iddocument ORDER BY r.k
                                                                ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            ELSE r.v END AS v
FROM r;
INSERT INTO ycr (document, crtd, crt, tip, codc, codd, denumired, cont, valoare)
SELECT c.iddocument::text, c.crt, 1, t.tip,
       CASE WHEN t.tip = 0
            THEN pg_temp.pick(ARRAY['ADM-SED', 'ADM-IT', 'DESF-LOG', 'DESF-TRA', 'PROD-BRUT', 'PROD-PAT'], pg_temp.r(481, c.iddocument))
            ELSE pg_temp.pick(ARRAY['VMAG-UNI', 'VMAG-MIL', 'VANG-BUC', 'VANG-TAR'], pg_temp.r(482, c.iddocument)) END,
       c.cont, c.expl, c.cont, c.val
FROM cnote c CROSS JOIN (VALUES (0), (1)) AS t (tip)
WHERE NOT EXISTS (SELECT 1 FROM cparti p WHERE p.iddocument = c.iddocument)
UNION ALL
SELECT c.iddocument::text, c.crt, p.k, 0, p.cost, c.cont, c.expl, c.cont, p.v
FROM cnote c JOIN cparti p ON p.iddocument = c.iddocument
UNION ALL
SELECT c.iddocument::text, c.crt, p.k, 1, v.codc, c.cont, c.expl, c.cont, p.v
FROM cnote c JOIN cparti p ON p.iddocument = c.iddocument
JOIN (VALUES ('VMAG-UNI', 'TOATE'), ('VMAG-MIL', 'TOATE'), ('VANG-BUC', 'TOATE'), ('VANG-TAR', 'TOATE'),
             ('VMAG-UNI', 'VMAG-UNI'), ('VMAG-MIL', 'VMAG-MIL'), ('VMAG-UNI', 'MAGAZINE'), ('VMAG-MIL', 'MAGAZINE'))
     AS v (codc, venit) ON v.venit = p.venit;
ANALYZE yc1, yc2, yc3, ycr, ycrperechi;  -- the groups and centres too: a few rows that autovacuum never analyses
-- <<< Accounting notes allocated to cost and revenue centres

-- pas: statistica terti
-- The partner statistics, from every partner document, by the refresh the documents' saves run.
SELECT set_config('catastif.statisticiterti', '', true);
SELECT RefaStatisticaTerti('C');
SELECT RefaStatisticaTerti('F');

-- pas: finalizare
-- Each depot's documents are closed up to the last validated day (suppliers, clients and the others).
UPDATE depozite SET furnizori = (SELECT vcut FROM v) - 1, clienti = (SELECT vcut FROM v) - 1, altele = (SELECT vcut FROM v) - 1
WHERE (SELECT vcut FROM v) > (SELECT y0 FROM v);

-- The identity counters continue after the numbers given here.
DO $$
DECLARE r record;
BEGIN
  FOR r IN SELECT * FROM (VALUES ('zconta_capinregistrari', 'iddocument'), ('"cap intrari"', 'iddocument'),
                                 ('capinventar', 'idinventar'), ('pnp', 'id'), ('depozite', 'depozit')) AS x (t, c) LOOP
    EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), greatest(coalesce((SELECT max(%I) FROM %s), 0), 1))',
                   r.t, r.c, r.c, r.t);
  END LOOP;
END $$;

-- The year's closing (OMFP 1802/2014, accounts 121 "Profit sau pierdere" and classes 6 and 7: at the end of the
-- financial year the expenses and revenues are closed to 121), by the month-end run's own procedure at 31
-- December, after every note of the year (numbered after the counters): 121 holds the year's result, classes 6
-- and 7 end without a balance.
SELECT Inchidere(make_date(@Y@, 1, 1), make_date(@Y@, 12, 31), 1, make_date(@Y@, 12, 31));
