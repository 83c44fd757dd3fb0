-- The VAT return's accounts: month 13 is the configuration every month starts from. Put in once, for the
-- chart the demo keeps: revenue from supplies (VP; 472 too, the revenue an advance invoice defers, whose VAT
-- is due when it is invoiced), what is bought with deductible VAT (CP; 357 too, goods bought straight into the
-- keeping of third parties; 471 too, the cost an advance invoice defers, whose VAT is deductible when it is
-- invoiced; 601, 607, 608 too, the cost a supplier's credit note 83 of stock goods lowers; 602, the consumables
-- a purchase books straight to expense; group 32, the goods bought that have not entered the depot; 345, products
-- of the company's own kinds bought in, an import among them; 711 too, what the return to its supplier of such
-- products lowers, so that the storno of an import of them takes its reverse-charged VAT off the deductible
-- VAT as it takes it off the collected one), and 4428 as the
-- regularisation of collected and deductible VAT (VR, CR): VAT on collection made exigible at a receipt
-- (4428 = 4427) or a payment (4426 = 4428) is declared in the month it becomes exigible; the export analytics of
-- the revenue accounts (VE: 701.2, 707.2, where the transfers book an export's goods), so that the row of exports
-- carries every export of goods, and a service supplied abroad (704.2) among the supplies exempt with deduction (VCD),
-- never among the exports of goods; and 4426 among the regularisations of collected VAT (VR): a note with collected VAT
-- beside deductible VAT charges it in reverse (4426 = 4427: an intra-Community acquisition, an import under
-- deferment), so its VAT is declared collected there and deductible among the purchases; and 709 among them too: a
-- later discount granted to a client takes back the VAT of the invoices it lowers (CorectiiNc), a regularisation of
-- the collected VAT with its base; and 609 among the regularisations of deductible VAT (CR): a later discount
-- received from a supplier takes back the VAT deducted on the invoices it lowers (CorectiiNc), a regularisation of
-- the deducted VAT with its base. A company that changed it keeps its own.
INSERT INTO zconta_deconttva (luna, tipcont, cont)
SELECT 13, v.tipcont, v.cont FROM (VALUES
  ('VP', '472'), ('VP', '701'), ('VP', '704'), ('VP', '707'), ('VP', '708'), ('VP', '7583'),
  ('VE', '701.2'), ('VE', '707.2'), ('VCD', '704.2'),
  ('CP', '2131'), ('CP', '2133'), ('CP', '214'), ('CP', '301'), ('CP', '302'), ('CP', '357'), ('CP', '371'), ('CP', '381'), ('CP', '471'),
  ('CP', '605'), ('CP', '611'), ('CP', '612'), ('CP', '613'), ('CP', '622'), ('CP', '623'), ('CP', '624'),
  ('CP', '626'), ('CP', '628'),
  ('CP', '601'), ('CP', '607'), ('CP', '608'), ('CP', '602'), ('CP', '32'), ('CP', '345'), ('CP', '711'),
  ('VR', '4428'), ('VR', '4426'), ('VR', '709'), ('CR', '4428'), ('CR', '609')
) AS v (tipcont, cont)
WHERE NOT EXISTS (SELECT 1 FROM zconta_deconttva WHERE luna = 13);
-- A company whose default regularisations of collected VAT are still those of earlier versions (4428 and 4426
-- alone) takes 709 with them at its upgrade; months already saved keep their lists.
INSERT INTO zconta_deconttva (luna, tipcont, cont)
SELECT 13, 'VR', '709'
WHERE (SELECT array_agg(btrim(cont::text) ORDER BY btrim(cont::text)) FROM zconta_deconttva WHERE luna = 13 AND tipcont = 'VR')
      = ARRAY['4426', '4428']::text[];
-- Likewise a company whose default regularisations of deductible VAT are still 4428 alone takes 609 with it.
INSERT INTO zconta_deconttva (luna, tipcont, cont)
SELECT 13, 'CR', '609'
WHERE (SELECT array_agg(btrim(cont::text)) FROM zconta_deconttva WHERE luna = 13 AND tipcont = 'CR') = ARRAY['4428']::text[];

-- A company applying VAT on collection (AdmVarnel's Societati: PlatitorTva and TvaLaIncasare) has its right to
-- deduct the VAT of its purchases deferred to their payment (Fiscal Code art. 297 (2)), as a buyer from a supplier
-- applying the system has (art. 297 (3)): a supplier's invoice it saves (59, 82) is an invoice with VAT on
-- collection (84), whatever writer saves it (a window, a headless run, plain SQL), so its VAT waits on 4428 and the
-- month's InchidereRate makes deductible (4426 = 4428) the share of it each payment settles, in the payment's month.
-- The purchases whose VAT the buyer itself owes (an intra-Community acquisition, an import, 63, 87) keep their
-- kinds; so do its invoices of goods received earlier on delivery notes (61) and its advance invoices (85), whose VAT
-- is deferred alike (an advance invoice of negative values being the storno of the one it names).
-- Which invoices defer their VAT is written once, at the save, on the invoice's header: CapDocInt.TvaLaIncasare, 1
-- for an 84 and for a 61 or 85 saved while the company is on the system, which every reader of the deferred VAT
-- takes (the notes' 4428, InchidereRate and the settlements it counts, the stamps of a save, the purchase journal,
-- the VAT return); a writer cannot set it by hand, and a company leaving the system keeps what its invoices were.
-- The company is on the system from the day it is registered (TvaLaIncasareDeLa) to the last day it applies it
-- (TvaLaIncasarePanaLa: the end of the fiscal period after the one in which its turnover passed the ceiling, art. 282
-- (3) b)), each open when null; SocietateLaIncasare(d) says whether it applies the system on day d, which every
-- reader takes at the document's date.
CREATE OR REPLACE FUNCTION SocietateLaIncasare(p_data date) RETURNS boolean
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT coalesce((SELECT s.platitortva::int = 1 AND s.tvalaincasare::int = 1
                          AND (s.tvalaincasaredela IS NULL OR p_data >= s.tvalaincasaredela::date)
                          AND (s.tvalaincasarepanala IS NULL OR p_data <= s.tvalaincasarepanala::date)
                   FROM admvarnel.societati s WHERE s.id = SocietateCurenta()), false)
$$;
DROP FUNCTION IF EXISTS SocietateLaIncasare();

CREATE OR REPLACE FUNCTION AchizitieLaIncasare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF TG_OP = 'INSERT' OR NEW.ec IS DISTINCT FROM OLD.ec THEN
    IF NEW.ec IN (59, 82) AND SocietateLaIncasare(NEW."data documentului"::date) THEN
      NEW.ec := 84;
    END IF;
    NEW.tvalaincasare := CASE WHEN NEW.ec = 84 OR (NEW.ec IN (61, 85) AND SocietateLaIncasare(NEW."data documentului"::date))
                              THEN 1 ELSE 0 END;
  ELSE
    NEW.tvalaincasare := OLD.tvalaincasare;
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS achizitie_la_incasare ON capdocint;
CREATE TRIGGER achizitie_la_incasare BEFORE INSERT OR UPDATE OF ec, tvalaincasare ON capdocint
  FOR EACH ROW EXECUTE FUNCTION AchizitieLaIncasare();
-- Its own invoices likewise (Fiscal Code art. 282 (3)-(5)): a company on the system at the invoice's date issues
-- its supplies with VAT on collection, so an invoice 9 it saves for a client in Romania is stored as an invoice 74,
-- whatever writer saves it, and its VAT waits on 4428 until collected. A supply outside the system (art. 282 (6)),
-- an invoice to a client identified for VAT in another member state (an intra-Community supply) or outside the EU
-- (ClasaLivrare), is an ordinary invoice 9 even when written as a 74, for any company; an export (13, 77) keeps its
-- kind; so is an invoice 74 of a company that is no VAT payer (only a person registered under art. 316 applies
-- the system, art. 282 (3)). The status is read at the invoice's date, at the insert and when its kind, client or date change, so an
-- invoice issued while on the system keeps its VAT on collection after the company leaves it (art. 282 (8)-(9)).
-- Only a company in the register applies the system (art. 282 (3)-(5)): an invoice written as a 74 on a day the
-- company is not on it, or changed to a 74 from another kind, is stored as the ordinary invoice 9 it is, its VAT due
-- at once, as a 9 is stored as a 74 inside the period; a stored 74 keeps its kind when only its date or its client
-- in Romania changes, and so does a storno written as a 74 (its values negative), which adjusts an invoice issued
-- on the system (art. 287, 282 (8)-(9); the month's VAT-on-collection note names one that names no invoice). A
-- client not in the catalogue counts as one in Romania.
-- A company that is no VAT payer (Societati.PlatitorTva 0): not registered for VAT (Fiscal Code art. 316), a small
-- enterprise under the special exemption (art. 310 (1): a yearly turnover up to 395.000 lei) charges no VAT on what
-- it supplies. The status holds no dates: it is read as it stands. The function names the company's schema in its
-- text instead of setting the search path: the sales lines' triggers ask it for each row written, and a function
-- that sets a parameter costs a change of the configuration at each call (20.000 lines at 21 % in one statement:
-- 4,9-5,8 s so, against 3,9-4,4 s without the triggers; written as here, 3,8-4,0 s against 3,5-3,7 s).
DO $do$
BEGIN
  EXECUTE format($f$CREATE OR REPLACE FUNCTION SocietatePlatitoareTva() RETURNS boolean
LANGUAGE sql STABLE AS $b$
  SELECT coalesce((SELECT s.platitortva::int = 1 FROM admvarnel.societati s
                   WHERE s.id = (SELECT min(i.idsoc) FROM %I.idsocietate i)), true)
$b$ $f$, current_schema());
END $do$;

CREATE OR REPLACE FUNCTION VanzareLaIncasare() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  IF TG_OP = 'INSERT' OR NEW.ec IS DISTINCT FROM OLD.ec OR NEW.client IS DISTINCT FROM OLD.client
     OR NEW."data documentului" IS DISTINCT FROM OLD."data documentului" THEN
    IF NEW.ec = 74 THEN
      IF NOT (TG_OP = 'UPDATE' AND OLD.ec = 74) AND coalesce(NEW."valoare neta", 0) >= 0
         AND NOT SocietateLaIncasare(NEW."data documentului"::date) THEN
        NEW.ec := 9;
      ELSIF coalesce(ClasaLivrare(NEW.client), 'interna') <> 'interna' OR NOT SocietatePlatitoareTva() THEN
        NEW.ec := 9;
      END IF;
    ELSIF SocietateLaIncasare(NEW."data documentului"::date) AND coalesce(ClasaLivrare(NEW.client), 'interna') = 'interna' THEN
      NEW.ec := 74;
    END IF;
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS vanzare_la_incasare ON cap_iesiri;
CREATE TRIGGER vanzare_la_incasare BEFORE INSERT OR UPDATE OF ec, client, "data documentului" ON cap_iesiri
  FOR EACH ROW WHEN (NEW.ec IN (9, 74)) EXECUTE FUNCTION VanzareLaIncasare();
-- The invoices 84 written before the header said so: a repair of what was stored, to what their notes already
-- booked, so no guard or stamp of a save runs for it; the 61 and 85 saved before were booked as ordinary and stay so.
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM capdocint WHERE ec = 84 AND tvalaincasare <> 1) THEN
    ALTER TABLE capdocint DISABLE TRIGGER USER;
    UPDATE capdocint SET tvalaincasare = 1 WHERE ec = 84 AND tvalaincasare <> 1;
    ALTER TABLE capdocint ENABLE TRIGGER USER;
    -- the column's figures for the planner, which the server gathers by itself only after a tenth of the table changed:
    -- without them it takes the invoices on collection for a handful and reads their payments' settlements again
    -- for each of them (the purchase journal)
    ANALYZE capdocint;
  END IF;
END $$;
DROP INDEX IF EXISTS ix_capdocint_laincasare;
CREATE INDEX IF NOT EXISTS ix_capdocint_facturilaincasare ON capdocint (document) WHERE tvalaincasare = 1;

-- A return of goods of an ordinary kind (60, 62) or a discount invoice (83) that names an invoice whose VAT is
-- deductible as it is paid (TvaLaIncasare) is a return of that
-- invoice (ReturLaIncasare, ScadeLaIncasare): its VAT comes off the VAT not yet deductible, 4428, and it takes back
-- what the invoice's payments had made deductible beyond the lowered invoice, as a return 86 does (Fiscal Code art.
-- 287 b), 297 (2)). The month's returns and discount invoices are read by their day beside the invoices' own
-- stornos and returns (IX_CapDocInt_StornoLaIncasare, 84 and 86).
DROP INDEX IF EXISTS ix_capdocint_returfactura;
CREATE INDEX IF NOT EXISTS ix_capdocint_returfacturi ON capdocint ("data documentului") WHERE ec IN (60, 62, 83, 85);

-- What a company that is no VAT payer sells carries no VAT (SocietatePlatitoareTva; Fiscal Code art. 310 (1), 316):
-- a sales document (Cap_IESIRI: invoices, delivery notes, the cash desks' sales, their stornos) or an export
-- (CapDocIntE 13, 77, 78, 79) of such a company whose line bears a VAT rate above 0, or whose header states VAT, is
-- refused when its transaction commits, naming the setting, for every writer but the maintenance. It is refused
-- rather than stored at 0 %: the writer's totals and the client's debt would change without its knowing. A storno
-- or a return that names (RelatedF) a document carrying the product at that rate keeps it: it corrects a supply
-- made while the company was a payer, at that supply's rate (art. 282 (9), 287).
CREATE OR REPLACE FUNCTION VerificaVanzareFaraTva(p_document text) RETURNS void
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  r record;
  v_tva numeric;
BEGIN
  IF SocietatePlatitoareTva() THEN RETURN; END IF;
  SELECT x.crt, x.cod, x.den, x.tva INTO r FROM (
    SELECT l.crt, btrim(l."cod produs") AS cod, nullif(btrim(l."denumire produs"), '') AS den, l.tva, l."cod produs" AS produs
    FROM linii_iesiri l WHERE l.document = p_document AND l.tva <> 0
    UNION ALL
    SELECT l.crt, btrim(l."cod produs"), nullif(btrim(l."denumire produs"), ''), l.tva, l."cod produs"
    FROM "linii docinte" l JOIN capdocinte h ON h.document = l.document
    WHERE l.document = p_document AND l.tva <> 0 AND h.ec IN (13, 77, 78, 79)) x
  WHERE NOT EXISTS (SELECT 1 FROM relatedf n
                    WHERE n.doct = p_document
                      AND (EXISTS (SELECT 1 FROM linii_iesiri o WHERE o.document = n.docp AND o."cod produs" = x.produs AND o.tva = x.tva)
                           OR EXISTS (SELECT 1 FROM "linii docinte" o WHERE o.document = n.docp AND o."cod produs" = x.produs AND o.tva = x.tva)))
  ORDER BY x.crt LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Societatea nu este plătitoare de TVA (Parametrii societate): documentul %, linia % (% „%”), nu poate purta TVA % %%. O societate neînregistrată în scopuri de TVA (Codul fiscal, art. 316; regimul special de scutire, art. 310) nu colectează TVA: scrieți linia cu 0 %%, sau bifați „Platitor de TVA” în „Setari” → „Societate si salarii” → „Parametrii societate” dacă societatea s-a înregistrat.',
      btrim(p_document), r.crt, coalesce(r.cod, ''),
      coalesce(r.den, (SELECT btrim(p."denumire produs") FROM coduriprodus p WHERE p."cod produs" = r.cod), ''), CantitateRo(r.tva)
      USING ERRCODE = 'check_violation';
  END IF;
  SELECT v.tva INTO v_tva FROM (
    SELECT h."valoare tva" AS tva FROM cap_iesiri h WHERE h.document = p_document
    UNION ALL
    SELECT h."valoare tva" FROM capdocinte h WHERE h.document = p_document AND h.ec IN (13, 77, 78, 79)) v
  WHERE v.tva <> 0
    AND NOT EXISTS (SELECT 1 FROM relatedf n WHERE n.doct = p_document
                      AND (EXISTS (SELECT 1 FROM cap_iesiri o WHERE o.document = n.docp AND o."valoare tva" <> 0)
                           OR EXISTS (SELECT 1 FROM capdocinte o WHERE o.document = n.docp AND o."valoare tva" <> 0)))
  LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Societatea nu este plătitoare de TVA (Parametrii societate): documentul % nu poate purta TVA (% lei). O societate neînregistrată în scopuri de TVA (Codul fiscal, art. 316; regimul special de scutire, art. 310) nu colectează TVA: scrieți documentul fără TVA.',
      btrim(p_document), SumaRo(v_tva)
      USING ERRCODE = 'check_violation';
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION VanzareFaraTvaLaSalvare() RETURNS trigger
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  IF Intretinere(TG_RELID) THEN RETURN NULL; END IF;
  IF TG_TABLE_NAME = 'relatedf' THEN
    PERFORM VerificaVanzareFaraTva(OLD.doct);
  ELSE
    PERFORM VerificaVanzareFaraTva(NEW.document);
  END IF;
  RETURN NULL;
END;
$$;
-- Queued only for a company that is no payer and a row that bears VAT, so a payer's saves pay one look at its status;
-- a row saved again with the VAT it had (a document of the days the company was a payer) is not held again. On the
-- lines their rate, on the headers their VAT (an export's kind too).
DO $do$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('linii_iesiri', 'tva', ''), ('cap_iesiri', 'valoare tva', ''),
                                 ('linii docinte', 'tva', ''), ('capdocinte', 'valoare tva', 'ec')) v (tabel, coloana, fel)
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS vanzare_fara_tva ON %I', t.tabel);
    EXECUTE format('CREATE CONSTRAINT TRIGGER vanzare_fara_tva AFTER INSERT ON %1$I DEFERRABLE INITIALLY DEFERRED FOR EACH ROW '
                   'WHEN (NEW.%2$I <> 0 AND NOT SocietatePlatitoareTva()) EXECUTE FUNCTION VanzareFaraTvaLaSalvare()',
                   t.tabel, t.coloana);
    EXECUTE format('DROP TRIGGER IF EXISTS vanzare_fara_tva_modificare ON %I', t.tabel);
    EXECUTE format('CREATE CONSTRAINT TRIGGER vanzare_fara_tva_modificare AFTER UPDATE OF document, %2$I%3$s ON %1$I '
                   'DEFERRABLE INITIALLY DEFERRED FOR EACH ROW '
                   'WHEN (NEW.%2$I <> 0 AND (NEW.%2$I IS DISTINCT FROM OLD.%2$I OR NEW.document IS DISTINCT FROM OLD.document%4$s) '
                   'AND NOT SocietatePlatitoareTva()) EXECUTE FUNCTION VanzareFaraTvaLaSalvare()',
                   t.tabel, t.coloana, CASE WHEN t.fel <> '' THEN ', ' || t.fel END,
                   CASE WHEN t.fel <> '' THEN format(' OR NEW.%1$I IS DISTINCT FROM OLD.%1$I', t.fel) END);
  END LOOP;
END $do$;
-- a storno's link removed or moved: its lines no longer correct what they named
DROP TRIGGER IF EXISTS vanzare_fara_tva ON relatedf;
CREATE CONSTRAINT TRIGGER vanzare_fara_tva AFTER DELETE OR UPDATE ON relatedf
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NOT SocietatePlatitoareTva())
  EXECUTE FUNCTION VanzareFaraTvaLaSalvare();

-- The same for the VAT it would collect elsewhere: a receipt's rest left as an advance with VAT (CapIncasari.
-- CotaTVAAvans above 0, VAT due at the collection, art. 282 (2) b)) and a later discount granted to a client or its
-- withdrawal (LiniiCorectii 201, 200) at a rate above 0 are refused for a company that is no payer; a discount
-- allocated (IncasariDefalcate) to an invoice that bore VAT keeps its rate: it adjusts a supply of the payer days
-- (art. 287 c)). Read when the transaction commits, as the allocation is written after the discount.
CREATE OR REPLACE FUNCTION IncasareFaraTvaLaSalvare() RETURNS trigger
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  v_cota numeric;
BEGIN
  IF Intretinere(TG_RELID) OR SocietatePlatitoareTva() THEN RETURN NULL; END IF;
  IF TG_TABLE_NAME = 'capincasari' THEN
    SELECT i.cotatvaavans INTO v_cota FROM capincasari i WHERE i.document = NEW.document AND i.cotatvaavans > 0;
    IF FOUND THEN
      RAISE EXCEPTION 'Societatea nu este plătitoare de TVA (Parametrii societate): încasarea % nu poate lăsa un avans cu TVA % %%. O societate neînregistrată în scopuri de TVA (Codul fiscal, art. 316; regimul special de scutire, art. 310) nu colectează TVA: lăsați restul fără TVA.',
        btrim(NEW.document), CantitateRo(v_cota)
        USING ERRCODE = 'check_violation';
    END IF;
  ELSE
    SELECT c.cotatva INTO v_cota FROM liniicorectii c
    WHERE c.document = NEW.document AND c.ec IN (200, 201) AND c.cotatva > 0
      AND NOT EXISTS (SELECT 1 FROM incasaridefalcate d JOIN cap_iesiri h ON h.document = d.nrdocumentincasat
                      WHERE d.nrdocumentincasare = c.document AND h."valoare tva" <> 0);
    IF FOUND THEN
      RAISE EXCEPTION 'Societatea nu este plătitoare de TVA (Parametrii societate): corecția % nu poate purta TVA % %%. O societate neînregistrată în scopuri de TVA (Codul fiscal, art. 316; regimul special de scutire, art. 310) nu colectează TVA: scrieți corecția fără TVA, sau alocați-o facturii cu TVA pe care o corectează.',
        btrim(NEW.document), CantitateRo(v_cota)
        USING ERRCODE = 'check_violation';
    END IF;
  END IF;
  RETURN NULL;
END;
$$;
-- a receipt or a correction saved again with the rate it had is not held again
DROP TRIGGER IF EXISTS incasare_fara_tva ON capincasari;
CREATE CONSTRAINT TRIGGER incasare_fara_tva AFTER INSERT ON capincasari
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.cotatvaavans > 0) EXECUTE FUNCTION IncasareFaraTvaLaSalvare();
DROP TRIGGER IF EXISTS incasare_fara_tva_modificare ON capincasari;
CREATE CONSTRAINT TRIGGER incasare_fara_tva_modificare AFTER UPDATE OF document, cotatvaavans ON capincasari
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW
  WHEN (NEW.cotatvaavans > 0 AND (NEW.cotatvaavans IS DISTINCT FROM OLD.cotatvaavans OR NEW.document IS DISTINCT FROM OLD.document))
  EXECUTE FUNCTION IncasareFaraTvaLaSalvare();
DROP TRIGGER IF EXISTS incasare_fara_tva ON liniicorectii;
CREATE CONSTRAINT TRIGGER incasare_fara_tva AFTER INSERT ON liniicorectii
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.cotatva > 0 AND NEW.ec IN (200, 201)) EXECUTE FUNCTION IncasareFaraTvaLaSalvare();
DROP TRIGGER IF EXISTS incasare_fara_tva_modificare ON liniicorectii;
CREATE CONSTRAINT TRIGGER incasare_fara_tva_modificare AFTER UPDATE OF document, ec, cotatva ON liniicorectii
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW
  WHEN (NEW.cotatva > 0 AND NEW.ec IN (200, 201) AND (NEW.cotatva IS DISTINCT FROM OLD.cotatva OR NEW.ec IS DISTINCT FROM OLD.ec
                                                      OR NEW.document IS DISTINCT FROM OLD.document))
  EXECUTE FUNCTION IncasareFaraTvaLaSalvare();
