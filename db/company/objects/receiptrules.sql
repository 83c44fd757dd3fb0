-- Rules of the receipt notes (Cap INTRARI, Linii Intrari) held for every writer of the program's role when its
-- transaction commits; the maintenance (Intretinere) writes what it needs. docs/rules/stock.md, "Goods received after
-- their invoice".

-- A unit price as the messages write it: 10,00, 9,7485.
CREATE OR REPLACE FUNCTION PretRo(p numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN round(p, 2) = round(p, 4) THEN SumaRo(p)
              ELSE translate(rtrim(to_char(round(p, 4), 'FM999,999,999,990.0000'), '0'), ',.', '.,') END
$$;

-- Goods whose invoice came before them (a purchase invoice of a kind with a rule Tranzit marked in transit, 'N',
-- dated on or before the receipt; or one whose goods may come apart from it, FacturaCuTranzit, dated before the
-- receipt) enter the stock at their cost of acquisition, the price their invoice states (OMFP 1802/2014): each line
-- of a receipt naming such an invoice (Factura) that brings goods in takes the invoice's price of its product, a
-- line's value after discount a unit (or all its lines' together; to half a ban). A difference with the supplier is
-- the supplier's to correct by an invoice of its own (a storno or a further invoice), not the receipt's. Checked for
-- the receipt p_iddocument, or for every receipt naming invoice p_factura (a change of the invoice).
CREATE OR REPLACE FUNCTION VerificaPretReceptie(p_iddocument int, p_factura text) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  r record;
BEGIN
  PERFORM admvarnel.GardaIzolare();
  FOR r IN
    SELECT DISTINCT btrim(f.document) AS factura FROM capdocint f
    WHERE f.document = p_factura OR f.document IN (SELECT h.factura FROM "cap intrari" h WHERE h.iddocument = p_iddocument)
    ORDER BY 1
  LOOP
    -- one check of an invoice's receipts at a time: the second reads what the first committed
    PERFORM pg_advisory_xact_lock(hashtext((current_schema() || '.receptie ' || r.factura) COLLATE "C"));
  END LOOP;
  FOR r IN
    SELECT coalesce(nullif(btrim(h.document), ''), 'NIR ' || h.iddocument) AS receptie, l.crt, btrim(l."cod produs") AS cod,
           coalesce(btrim(p."denumire produs"), '') AS den, l."pret achizitie" AS pret, btrim(f.document) AS factura,
           f."data documentului" AS zi, v.text AS pretf
    FROM "cap intrari" h
    JOIN capdocint f ON f.document = h.factura
    JOIN "linii intrari" l ON l.iddocument = h.iddocument AND l.cantitatea > 0
    CROSS JOIN LATERAL (SELECT sum(round(x.pret * (1 - x.discount / 100) * x.cantitatea, 2)) / sum(x.cantitatea) AS pret,
                               array_agg(round(x.pret * (1 - x.discount / 100) * x.cantitatea, 2) / x.cantitatea) AS preturi,
                               string_agg(DISTINCT PretRo(round(x.pret * (1 - x.discount / 100) * x.cantitatea, 2) / x.cantitatea),
                                          ' și ') AS text
                        FROM "linii docint" x WHERE x.document = f.document AND x."cod produs" = l."cod produs"
                          AND x.cantitatea > 0) v
    LEFT JOIN coduriprodus p ON p."cod produs" = l."cod produs"
    WHERE (h.iddocument = p_iddocument OR (p_factura IS NOT NULL AND h.factura = p_factura))
      AND v.pret IS NOT NULL AND abs(l."pret achizitie" - v.pret) > 0.005
      AND NOT EXISTS (SELECT 1 FROM unnest(v.preturi) AS u (pret) WHERE abs(l."pret achizitie" - u.pret) <= 0.005)
      AND EXISTS (SELECT 1 FROM conturidocumente z WHERE z.ec = f.ec AND z.rol = 'Tranzit')
      AND ((f.transferat = 'N' AND f."data documentului"::date <= h."data intrare gestiune"::date)
           OR (f."data documentului"::date < h."data intrare gestiune"::date AND FacturaCuTranzit(f.ec, f.transferat)))
    ORDER BY h.iddocument, l.crt
  LOOP
    RAISE EXCEPTION 'Recepția %, linia % (% „%”): prețul %, dar factura % din % are produsul la %. Marfa facturată înainte de a sosi intră în stoc la costul de achiziție, prețul facturii (OMFP 1802/2014): recepționați-o la %; o diferență de preț se corectează prin factura furnizorului.',
      r.receptie, r.crt, r.cod, r.den, PretRo(r.pret), r.factura, to_char(r.zi, 'DD/MM/YYYY'), r.pretf, r.pretf;
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION PretReceptieLaSalvare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  IF TG_TABLE_NAME IN ('cap intrari', 'linii intrari') THEN
    PERFORM VerificaPretReceptie(NEW.iddocument, NULL);
  ELSE
    PERFORM VerificaPretReceptie(NULL, NEW.document);
  END IF;
  RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS pret_receptie ON "cap intrari";
CREATE CONSTRAINT TRIGGER pret_receptie AFTER INSERT OR UPDATE OF factura, "data intrare gestiune" ON "cap intrari"
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION PretReceptieLaSalvare();
DROP TRIGGER IF EXISTS pret_receptie ON "linii intrari";
CREATE CONSTRAINT TRIGGER pret_receptie AFTER INSERT OR UPDATE ON "linii intrari"
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION PretReceptieLaSalvare();
DROP TRIGGER IF EXISTS pret_receptie ON "linii docint";
CREATE CONSTRAINT TRIGGER pret_receptie AFTER INSERT OR UPDATE ON "linii docint"
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION PretReceptieLaSalvare();
DROP TRIGGER IF EXISTS pret_receptie ON capdocint;
CREATE CONSTRAINT TRIGGER pret_receptie AFTER UPDATE OF ec, transferat, "data documentului" ON capdocint
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION PretReceptieLaSalvare();

-- What receipt note p_id brings beyond its invoice (Factura): of each product, what exceeds what the invoice bills
-- less what the receipts of that invoice before this one brought (by day, then number; goods sent back left out),
-- when the invoice's goods may come apart from it (a purchase invoice of a kind with a rule Tranzit marked in
-- transit, 'N', dated on or before the receipt, or one whose goods may come apart from it dated before the receipt):
-- the receipt's note books it on 408 with its VAT on 4428, goods without their invoice (Cumparari). The receipt
-- window says it when the receipt is saved; null when nothing is beyond the invoice.
CREATE OR REPLACE FUNCTION ReceptiePesteFactura(p_id int) RETURNS text
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN (WITH e AS (
    SELECT h.iddocument, coalesce(nullif(btrim(h.document), ''), 'NIR ' || h.iddocument) AS receptie,
           h."data intrare gestiune"::date AS zi, f.document AS factura
    FROM "cap intrari" h JOIN capdocint f ON f.document = h.factura
    WHERE h.iddocument = p_id
      AND EXISTS (SELECT 1 FROM conturidocumente z WHERE z.ec = f.ec AND z.rol = 'Tranzit')
      AND ((coalesce(f.transferat, '') = 'N' AND f."data documentului"::date <= h."data intrare gestiune"::date)
           OR (f."data documentului"::date < h."data intrare gestiune"::date AND FacturaCuTranzit(f.ec, f.transferat)))),
  -- the products of the invoice and of the receipt: billed, brought by its receipts before this one, brought by it
  p AS (
    SELECT x.cod, sum(x.facturat) AS facturat, sum(x.inainte) AS inainte, sum(x.acum) AS acum
    FROM e CROSS JOIN LATERAL (
      SELECT btrim(l."cod produs") AS cod, l.cantitatea AS facturat, 0 AS inainte, 0 AS acum
      FROM "linii docint" l WHERE l.document = e.factura
      UNION ALL
      SELECT btrim(y."cod produs"), 0, CASE WHEN n.iddocument <> e.iddocument THEN y.cantitatea ELSE 0 END,
             CASE WHEN n.iddocument = e.iddocument THEN y.cantitatea ELSE 0 END
      FROM "cap intrari" n JOIN "linii intrari" y ON y.iddocument = n.iddocument AND y.cantitatea > 0
      WHERE n.factura = e.factura
        AND (n.iddocument = e.iddocument OR n."data intrare gestiune"::date < e.zi
             OR (n."data intrare gestiune"::date = e.zi AND n.iddocument < e.iddocument))) x
    LEFT JOIN coduriprodus c ON c."cod produs" = x.cod LEFT JOIN tipuriproduse t ON t."tip produs" = c."tip produs"
    WHERE t.fel IS DISTINCT FROM 1 AND NOT ContInAfaraBilantului(t.cont)
    GROUP BY x.cod)
  SELECT format('Recepția %s aduce peste factura %s: %s. %sCe trece peste factură este marfă fără factură: nota ei o '
                'înregistrează pe 408 „Furnizori - facturi nesosite”, cu TVA-ul pe 4428, până vine factura acelei mărfi.',
                e.receptie, btrim(e.factura),
                string_agg(format('%s %s (facturat %s, recepționat înainte %s)', p.cod,
                                  CantitateRo(p.acum - least(p.acum, greatest(p.facturat - p.inainte, 0))),
                                  CantitateRo(p.facturat), CantitateRo(p.inainte)), '; ' ORDER BY p.cod)
                  FILTER (WHERE p.acum > greatest(p.facturat - p.inainte, 0)),
                CASE WHEN bool_and(p.inainte >= p.facturat) FILTER (WHERE p.facturat > 0)
                     THEN format('Factura %s este deja recepționată în întregime. ', btrim(e.factura)) END)
  FROM e CROSS JOIN p
  GROUP BY e.receptie, e.factura
  HAVING bool_or(p.acum > greatest(p.facturat - p.inainte, 0)));
END $$;
