-- The notes the program generates at the end of a period: the profit-and-loss closing (Inchidere), the VAT
-- settlement (IncTva) and the month's depreciation (mf_nc). Rules in docs/rules/stock.md, "Generated closing notes".
-- Every run is one transaction (the caller's) under the company's lock of note runs: it removes the notes of its
-- procedure whose period overlaps its own and books anew; a removed note must be neither validated nor in the
-- closed period of journal OD. The notes carry Procedura, PerioadaDeLa and PerioadaLa.

-- Takes the company's lock of note runs: a second run waits for the first and then reads what it left.
CREATE OR REPLACE FUNCTION BlocheazaNotele() RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  PERFORM admvarnel.GardaIzolare();
  PERFORM pg_advisory_xact_lock(4302, coalesce(SocietateCurenta(), 0));
END $$;

-- What a transaction's saves are stamped with at its commit (StampilaLaCommit, transfernotes.sql), one row per
-- server process, of its transaction in progress (tranzactie, pg_current_xact_id; a row of an earlier transaction
-- counts for nothing): the moment of its first run (prima_rulare, MarcheazaMomentRulare), and the moment of its
-- commit once taken (stampila). Only the owner writes and reads it, through those two: a session setting, which the
-- program's role sets as it likes, would let it stamp its saves older than a run that never read them. Unlogged:
-- nothing of it outlives a transaction.
DO $$
BEGIN
  IF to_regclass('momentetranzactie') IS NULL THEN
    CREATE UNLOGGED TABLE momentetranzactie (pid int PRIMARY KEY, tranzactie xid8 NOT NULL, prima_rulare timestamp,
                                             stampila timestamp);
  END IF;
END $$;

-- The moment of a run, which its notes (Generata) and its month (RulariLunare) carry and the saves it reads are set
-- against (a save's stamp is the moment of its commit, StampilaLaCommit, transfernotes.sql): taken under the company's
-- lock of the saves' stamps, held alone for an instant (the block's subtransaction, rolled back, gives it back), so
-- that every save stamped before it has committed and is read by the run's statements after it, each of which reads
-- anew, and every save stamped after it is later than it. Kept for the transaction (catastif.rulare, MomentRulare);
-- the first one, which the transaction's own saves before it take, as the owner (MomenteTranzactie): it holds only
-- because the company's lock of note runs is held from before it to the commit, so that no other run starts between,
-- and it takes that lock itself, whoever calls it. In the server's time zone, whatever the session's.
CREATE OR REPLACE FUNCTION MarcheazaMomentRulare() RETURNS timestamp
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT SET TimeZone FROM CURRENT AS $$
DECLARE
  m timestamp;
BEGIN
  PERFORM BlocheazaNotele();
  BEGIN
    PERFORM pg_advisory_xact_lock(4303, coalesce(SocietateCurenta(), 0));
    m := clock_timestamp()::timestamp;
    RAISE EXCEPTION USING ERRCODE = 'CTS01';
  EXCEPTION WHEN SQLSTATE 'CTS01' THEN
    NULL;
  END;
  PERFORM set_config('catastif.rulare', to_char(m, 'YYYY-MM-DD HH24:MI:SS.US'), true);
  INSERT INTO momentetranzactie (pid, tranzactie, prima_rulare) VALUES (pg_backend_pid(), pg_current_xact_id(), m)
  ON CONFLICT (pid) DO UPDATE
    SET prima_rulare = CASE WHEN momentetranzactie.tranzactie = excluded.tranzactie
                            THEN coalesce(momentetranzactie.prima_rulare, excluded.prima_rulare) ELSE excluded.prima_rulare END,
        stampila = CASE WHEN momentetranzactie.tranzactie = excluded.tranzactie THEN momentetranzactie.stampila END,
        tranzactie = excluded.tranzactie;
  RETURN m;
END $$;

-- The moment of the run in progress (MarcheazaMomentRulare); outside a run, now.
CREATE OR REPLACE FUNCTION MomentRulare() RETURNS timestamp
LANGUAGE sql VOLATILE SET search_path FROM CURRENT AS $$
  SELECT coalesce(nullif(current_setting('catastif.rulare', true), '')::timestamp, clock_timestamp()::timestamp)
$$;

-- Removes the notes p_ids and their lines, each found through its key. A month's notes are a twentieth of the year's
-- lines, which the planner would read whole (its estimate of the rows per note is low): a month-end run then read
-- every line of the year once for each procedure it books again.
CREATE OR REPLACE FUNCTION StergeNote(p_ids int[]) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET enable_seqscan = off AS $$
BEGIN
  DELETE FROM zcontalinii_i WHERE document = ANY (p_ids);
  DELETE FROM zconta_capinregistrari WHERE iddocument = ANY (p_ids);
END $$;

-- Removes the notes of procedure p_procedura whose period lies within [p_dela, p_la] (a run has refused before
-- over one that reaches outside it, RefuzaNoteMaiLargi; one committed since by a writer that takes no lock of note
-- runs is kept, never cut); refused, naming them, when one of them is validated or dated on or before the closing day of journal OD. The notes are found through the
-- procedure's index of their periods: a month of sales is a twentieth of the year's notes, which the planner would
-- read whole (more so after a month-end's runs have rewritten them), once for every run of the month.
CREATE OR REPLACE FUNCTION StergeNoteGenerate(p_procedura text, p_dela date, p_la date) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET enable_seqscan = off AS $$
DECLARE
  od date := DataInchisa('OD')::date;
  inchise text;
  ids int[];
BEGIN
  SELECT array_agg(h.iddocument),
         string_agg(format('%s din %s', coalesce(h.numardocument, h.iddocument::text), to_char(h.datadocument, 'DD/MM/YYYY')),
                    ', ' ORDER BY h.datadocument, h.iddocument) FILTER (WHERE h.validat = 1 OR h.datadocument::date <= od)
    INTO ids, inchise
  FROM zconta_capinregistrari h
  WHERE h.procedura = p_procedura AND h.perioadadela >= p_dela AND h.perioadala < p_la + 1;
  IF inchise IS NOT NULL THEN
    RAISE EXCEPTION 'Notele % generate pentru aceasta perioada sunt validate sau inchise (OD %): %.', p_procedura,
      coalesce(to_char(od, 'DD/MM/YYYY'), '-'), left(inchise, 100)
      USING ERRCODE = 'check_violation';
  END IF;
  IF ids IS NOT NULL THEN
    PERFORM StergeNote(ids);
  END IF;
END $$;

-- Books one note of journal OD dated p_data, with the lines (account, debit, credit) in the order given, lines
-- without an amount left out; marked with the procedure and its period. An account the chart lacks is refused by
-- name, and so is a day of another year than the schema's but to the maintenance (VerificaAnDocument: the month's
-- runs write as the owner, whom the trigger of the year's days lets write what it needs). Returns 1 when a note was
-- booked, 0 when nothing had an amount.
CREATE OR REPLACE FUNCTION ScrieNotaGenerata(p_procedura text, p_dela date, p_la date, p_data timestamp,
                                             p_explicatie text, p_cont text[], p_debit numeric[], p_credit numeric[])
RETURNS int
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  lipsa text;
  id int;
  conturi text[];
  debite numeric[];
  credite numeric[];
BEGIN
  SELECT array_agg(u.cont ORDER BY u.n), array_agg(coalesce(u.debit, 0) ORDER BY u.n),
         array_agg(coalesce(u.credit, 0) ORDER BY u.n)
    INTO conturi, debite, credite
  FROM unnest(p_cont, p_debit, p_credit) WITH ORDINALITY AS u(cont, debit, credit, n)
  WHERE coalesce(u.debit, 0) <> 0 OR coalesce(u.credit, 0) <> 0;
  IF conturi IS NULL THEN
    RETURN 0;
  END IF;
  IF NOT Intretinere('zconta_capinregistrari'::regclass, session_user) THEN
    PERFORM VerificaAnDocument(p_data, 'Data');
  END IF;
  SELECT string_agg(DISTINCT x.cont, ', ') INTO lipsa
  FROM unnest(conturi) AS x(cont) WHERE NOT EXISTS (SELECT 1 FROM zconta_plan p WHERE p.cont = x.cont);
  IF lipsa IS NOT NULL THEN
    RAISE EXCEPTION 'Contul % nu exista in planul de conturi (nota "%").', lipsa, p_explicatie
      USING ERRCODE = 'foreign_key_violation';
  END IF;
  -- Generata: the moment of the run, which a document saved later than it is set against (DocumenteNecontate)
  INSERT INTO zconta_capinregistrari (numardocument, datadocument, jurnal, explicatiedoc, procedura, perioadadela, perioadala,
                                      generata)
  VALUES (UrmatorulNumar('OD')::text, p_data, 'OD', left(p_explicatie, 100), p_procedura, p_dela, p_la,
          MomentRulare())
  RETURNING iddocument INTO id;
  INSERT INTO zcontalinii_i (document, crt, cont, debit, credit, explicatie)
  SELECT id, u.n, u.cont, u.debit, u.credit, left(p_explicatie, 100)
  FROM unnest(conturi, debite, credite) WITH ORDINALITY AS u(cont, debit, credit, n);
  RETURN 1;
END $$;

-- A note's Generata is the moment of the run that wrote it (MomentRulare, never later than the note is written), which
-- the validation sets the saves after it against (DocumenteNecontate, RulariNeactualizate): the program's role writes
-- no later one into a note it adds, and changes none, whatever the note (a later one would count the month's saves as
-- read by a run that never read them). The maintenance (Intretinere: the demo's generator, the owner's month-end runs)
-- writes what it needs. In the server's time zone, as the moments are taken.
CREATE OR REPLACE FUNCTION GardaGenerata() RETURNS trigger
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT SET TimeZone FROM CURRENT AS $$
DECLARE
  r record;
BEGIN
  IF Intretinere(TG_RELID) THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' THEN
    SELECT n.numardocument, n.iddocument, n.generata INTO r FROM nou n
    WHERE n.generata > clock_timestamp()::timestamp ORDER BY n.generata DESC LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION 'Nota % are momentul generarii (Generata) %, dupa momentul in care este scrisa: il pune rularea care o scrie.',
        coalesce(r.numardocument, r.iddocument::text), to_char(r.generata, 'DD/MM/YYYY HH24:MI:SS')
        USING ERRCODE = 'check_violation';
    END IF;
    RETURN NULL;
  END IF;
  RAISE EXCEPTION 'Momentul generarii notei % (Generata) nu se schimba: il pune rularea care a scris-o.',
    coalesce(OLD.numardocument, OLD.iddocument::text) USING ERRCODE = 'check_violation';
END $$;

DROP TRIGGER IF EXISTS generata_ins ON zconta_capinregistrari;
CREATE TRIGGER generata_ins AFTER INSERT ON zconta_capinregistrari REFERENCING NEW TABLE AS nou
  FOR EACH STATEMENT EXECUTE FUNCTION GardaGenerata();
DROP TRIGGER IF EXISTS generata_upd ON zconta_capinregistrari;
CREATE TRIGGER generata_upd BEFORE UPDATE ON zconta_capinregistrari
  FOR EACH ROW WHEN (OLD.generata IS DISTINCT FROM NEW.generata) EXECUTE FUNCTION GardaGenerata();

-- The checks every run of a period makes before it writes.
CREATE OR REPLACE FUNCTION VerificaPerioadaNote(p_dela date, p_la date, p_data timestamp) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_dela IS NULL OR p_la IS NULL OR p_dela > p_la THEN
    RAISE EXCEPTION 'Perioada notelor nu este corecta (de la % la %).',
      coalesce(to_char(p_dela, 'DD/MM/YYYY'), '-'), coalesce(to_char(p_la, 'DD/MM/YYYY'), '-')
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF p_data IS NULL THEN
    RAISE EXCEPTION 'Data notei contabile nu este precizata.' USING ERRCODE = 'invalid_parameter_value';
  END IF;
END $$;

-- The name of the window that runs procedure p_procedura over a period the user chooses, as its menu shows it; NULL
-- for the month's runs, which take a month alone.
CREATE OR REPLACE FUNCTION FereastraRulare(p_procedura text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_procedura = 'Inchidere' THEN 'Nota Contabila Profit-Pierdere' WHEN p_procedura = 'IncTva' THEN 'Nota Contabila TVA'
              WHEN p_procedura IN ('Vanzari', 'Cumparari', 'IncasariNc', 'PlatiNc', 'CorectiiNc') THEN 'Note Contabile de Inchidere' END
$$;
DROP FUNCTION IF EXISTS FereastraRulareSolduri(text);

-- A run of procedure p_procedura as its refusals name it: the procedure and the window that runs it, when there is one.
CREATE OR REPLACE FUNCTION NumeRulare(p_procedura text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT 'rularea ' || p_procedura || coalesce(' («' || FereastraRulare(p_procedura) || '»)', '')
$$;

-- Refuses a run of p_procedura for [p_dela, p_la] when a note of the procedure overlapping that period reaches
-- outside it, naming the notes, their period and the period to run: a run neither removes such a note (booking
-- anew, only the part inside its period would be booked again and the rest lost) nor books beside it (the
-- documents of its period would be booked twice). Read under the company's lock of note runs, so that no other run
-- changes the notes meanwhile. The notes are found through the procedure's index of their periods, as their removal.
CREATE OR REPLACE FUNCTION RefuzaNoteMaiLargi(p_procedura text, p_dela date, p_la date) RETURNS void
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT SET enable_seqscan = off AS $$
DECLARE
  r record;
BEGIN
  SELECT string_agg(coalesce(h.numardocument, h.iddocument::text), ', ' ORDER BY h.iddocument) AS note, count(*) AS n,
         min(h.perioadadela)::date AS dela, max(h.perioadala)::date AS la
    INTO r
  FROM zconta_capinregistrari h
  WHERE h.procedura = p_procedura AND h.perioadala >= p_dela AND h.perioadadela < p_la + 1
    AND (h.perioadadela < p_dela OR h.perioadala >= p_la + 1);
  IF r.n > 0 THEN
    RAISE EXCEPTION '% % (%) acopera perioada % - %, mai larga decat % - %: o rulare nu sterge si nu scrie peste nota unei perioade mai largi.%',
      CASE WHEN r.n > 1 THEN 'Notele' ELSE 'Nota' END, left(r.note, 100), p_procedura, to_char(r.dela, 'DD/MM/YYYY'),
      to_char(r.la, 'DD/MM/YYYY'), to_char(p_dela, 'DD/MM/YYYY'), to_char(p_la, 'DD/MM/YYYY'),
      coalesce(' Generati din nou «' || FereastraRulare(p_procedura) || '» pentru ' || to_char(least(p_dela, r.dela), 'DD/MM/YYYY')
               || ' - ' || to_char(greatest(p_la, r.la), 'DD/MM/YYYY') || '.', '')
      USING ERRCODE = 'check_violation';
  END IF;
END $$;

-- The start of every run: its period checked, the company's lock of note runs taken, refused over a note of its
-- procedure of a wider period (RefuzaNoteMaiLargi), its moment (before it reads anything, MarcheazaMomentRulare),
-- and, when it books anew (p_reface), its procedure's notes overlapping the period removed.
CREATE OR REPLACE FUNCTION IncepeRulareNote(p_procedura text, p_dela date, p_la date, p_data timestamp, p_reface boolean)
RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
BEGIN
  PERFORM admvarnel.GardaIzolareRulare(NumeRulare(p_procedura));
  PERFORM VerificaPerioadaNote(p_dela, p_la, p_data);
  PERFORM BlocheazaNotele();
  PERFORM RefuzaNoteMaiLargi(p_procedura, p_dela, p_la);
  PERFORM MarcheazaMomentRulare();
  IF p_reface THEN
    PERFORM StergeNoteGenerate(p_procedura, p_dela, p_la);
  END IF;
END $$;

-- The period a run of p_procedura for [p_dela, p_la] covers, for the runs that book a period's balances (Inchidere,
-- IncTva): never narrower than a note of the procedure it overlaps, so that it neither removes (T = 1) nor books
-- against (T = 0, SolduriConturi) a note of a wider period. A note overlapping the period that ends on or before
-- p_la and starts before p_dela moves its start back to that note's; one that ends after p_la cannot be covered, and
-- is named in mai_larga (the run refuses, RefuzaNoteMaiLargi). A closing to 121 also covers what the closings before it
-- left open: it starts no later than the day after the last period a closing ends before it (the financial year's
-- first day when there is none), so that classes 6 and 7 are without a balance at its end (a December's closing in a
-- company that closes the year once covers the year; OMFP 1802/2014, account 121).
DROP FUNCTION IF EXISTS PerioadaRulareSolduri(text, date, date);
CREATE FUNCTION PerioadaRulareSolduri(p_procedura text, p_dela date, p_la date, OUT dela date, OUT mai_larga text)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  SELECT least(p_dela, min(h.perioadadela::date) FILTER (WHERE h.perioadala::date <= p_la)),
         string_agg(coalesce(h.numardocument, h.iddocument::text), ', ' ORDER BY h.iddocument) FILTER (WHERE h.perioadala::date > p_la)
    INTO dela, mai_larga
  FROM zconta_capinregistrari h
  WHERE h.procedura = p_procedura AND h.perioadala >= p_dela AND h.perioadadela < p_la + 1
    AND (h.perioadadela < p_dela OR h.perioadala >= p_la + 1);
  IF p_procedura = 'Inchidere' THEN
    dela := least(dela, coalesce((SELECT max(h.perioadala)::date + 1 FROM zconta_capinregistrari h
                                  WHERE h.procedura = 'Inchidere' AND h.perioadala < dela),
                                 (SELECT make_date(min(a.an), 1, 1) FROM an a)));
  END IF;
END $$;

-- The start of a run that books a period's balances: as every run's (IncepeRulareNote, which refuses over a note of
-- a wider period that the run cannot cover), over the period it covers (PerioadaRulareSolduri, read under the
-- company's lock of note runs, so that no other run changes it meanwhile), which it returns.
CREATE OR REPLACE FUNCTION IncepeRulareSolduri(p_procedura text, p_dela date, p_la date, p_data timestamp, p_reface boolean)
RETURNS date
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  d date;
BEGIN
  PERFORM admvarnel.GardaIzolareRulare(NumeRulare(p_procedura));
  PERFORM VerificaPerioadaNote(p_dela, p_la, p_data);
  PERFORM BlocheazaNotele();
  d := (SELECT p.dela FROM PerioadaRulareSolduri(p_procedura, p_dela, p_la) p);
  PERFORM IncepeRulareNote(p_procedura, d, p_la, p_data, p_reface);
  RETURN d;
END $$;

-- The balance (debit less credit, storno notes negated) of each account LIKE one of p_modele over the notes dated
-- from p_dela (null: from the first) to p_la, whole days. The notes of procedure p_procedura count by their period
-- instead (its end within the range), wherever they are dated, so that a run finds what its own notes closed.
CREATE OR REPLACE FUNCTION SolduriConturi(p_modele text[], p_dela date, p_la date, p_procedura text DEFAULT NULL)
RETURNS TABLE (cont text, sold numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  SELECT l.cont::text, sum(CASE WHEN h.storno = 1 THEN -1 ELSE 1 END * (l.debit - l.credit))
  FROM zcontalinii_i l JOIN zconta_capinregistrari h ON h.iddocument = l.document
  WHERE (l.cont::text COLLATE "C") LIKE ANY (p_modele)
    AND CASE WHEN h.procedura IS NOT DISTINCT FROM p_procedura AND p_procedura IS NOT NULL
             THEN h.perioadala::date <= p_la AND (p_dela IS NULL OR h.perioadala::date >= p_dela)
             ELSE (p_dela IS NULL OR h.datadocument::date >= p_dela) AND h.datadocument::date <= p_la END
  GROUP BY l.cont
  HAVING sum(CASE WHEN h.storno = 1 THEN -1 ELSE 1 END * (l.debit - l.credit)) <> 0
$$;

-- Profit and loss: every class 6 and 7 account with a balance over [Dela, La] closed against 121 at DataDocument.
-- The accounts with a debit balance make one note (121 = accounts), those with a credit balance another
-- (accounts = 121), so that each note pairs one line against many. T = 1 books anew; T = 0 keeps the notes
-- already made and closes what they left open.
CREATE OR REPLACE FUNCTION Inchidere(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  d0 date := $1::date;
  d1 date := $2::date;
  deb record;
  cre record;
BEGIN
  d0 := IncepeRulareSolduri('Inchidere', d0, d1, $4, coalesce($3, 0) <> 0);
  SELECT array_agg(s.cont ORDER BY s.cont) AS cont, array_agg(s.sold ORDER BY s.cont) AS sold, sum(s.sold) AS total
    INTO deb FROM SolduriConturi('{6%,7%}', d0, d1, 'Inchidere') s WHERE s.sold > 0;
  SELECT array_agg(s.cont ORDER BY s.cont) AS cont, array_agg(-s.sold ORDER BY s.cont) AS sold, -sum(s.sold) AS total
    INTO cre FROM SolduriConturi('{6%,7%}', d0, d1, 'Inchidere') s WHERE s.sold < 0;
  NrNote := 0;
  IF deb.total IS NOT NULL THEN
    NrNote := NrNote + ScrieNotaGenerata('Inchidere', d0, d1, $4, 'Inchiderea conturilor de cheltuieli',
      '{121}'::text[] || deb.cont, ARRAY[deb.total] || array_fill(0::numeric, ARRAY[cardinality(deb.cont)]),
      ARRAY[0::numeric] || deb.sold);
  END IF;
  IF cre.total IS NOT NULL THEN
    NrNote := NrNote + ScrieNotaGenerata('Inchidere', d0, d1, $4, 'Inchiderea conturilor de venituri',
      cre.cont || '{121}'::text[], cre.sold || ARRAY[0::numeric],
      array_fill(0::numeric, ARRAY[cardinality(cre.cont)]) || ARRAY[cre.total]);
  END IF;
END $$;

-- VAT settlement at La: 4427 = 4426 by the smaller of the two balances, the rest 4427 = 4423 (VAT to pay) or
-- 4424 = 4426 (VAT to recover). 4428 is left alone. The analytics of 4426 and 4427 (4427.19) are settled with them,
-- each by its own balance; one left on its opposite side refuses the run, named. The VAT of each period stays in that
-- period: a period settled again under a later settlement already booked is settled by its own balances (a later
-- settlement's notes count from its period's end on), and then the next later settlement that no longer closes 4426
-- and 4427 at its end is made again (T = 1, at its own period and day), which does the same for the next one; a
-- later settlement validated or in the closed period of journal OD refuses the run, naming it. One note at
-- DataDocument, the collected VAT's lines first, then the deductible's and the rest in their counterparts' order; T as
-- for Inchidere.
CREATE OR REPLACE FUNCTION IncTva(Dela timestamp, La timestamp, T int, DataDocument timestamp, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SET search_path FROM CURRENT AS $$
DECLARE
  d0 date := $1::date;
  d1 date := $2::date;
  ulterioara text;
  urmatoare record;
  opus record;
  ded record;
  col record;
  deductibil numeric;
  colectat numeric;
  platit numeric;
  recuperat numeric;
  rest numeric;
BEGIN
  d0 := IncepeRulareSolduri('IncTva', d0, d1, $4, coalesce($3, 0) <> 0);
  -- the later settlements this one may change, refused when one of them can no longer be made again
  SELECT string_agg(format('%s din %s (perioada %s - %s)', coalesce(h.numardocument, h.iddocument::text),
                           to_char(h.datadocument, 'DD/MM/YYYY'), to_char(h.perioadadela, 'DD/MM/YYYY'),
                           to_char(h.perioadala, 'DD/MM/YYYY')), ', ' ORDER BY h.perioadala, h.iddocument)
    INTO ulterioara
  FROM zconta_capinregistrari h
  WHERE h.procedura = 'IncTva' AND h.perioadala::date > d1
    AND (h.validat = 1 OR h.datadocument::date <= DataInchisa('OD')::date);
  IF ulterioara IS NOT NULL THEN
    RAISE EXCEPTION 'TVA este deja regularizata pentru o perioada care se incheie dupa %: nota %. Regularizarea unei perioade anterioare nu se mai poate genera.',
      to_char(d1, 'DD/MM/YYYY'), left(ulterioara, 200)
      USING ERRCODE = 'check_violation';
  END IF;
  SELECT s.cont, s.sold INTO opus
  FROM SolduriConturi('{4426,4426.%,4427,4427.%}', NULL, d1, 'IncTva') s
  WHERE (s.cont LIKE '4426%' AND s.sold < 0) OR (s.cont LIKE '4427%' AND s.sold > 0)
  ORDER BY s.cont LIMIT 1;
  -- Kept notes (T = 0) and a balance on its opposite side: a document booked after the period's note (a late
  -- storno) moved it; the period's note made anew with the documents' notes of the period settles it whole.
  IF opus.cont IS NOT NULL THEN
    RAISE EXCEPTION 'Soldul contului % la % este pe partea opusa (%); nota de TVA nu se poate genera.%',
      opus.cont, to_char(d1, 'DD/MM/YYYY'), SumaRo(opus.sold),
      CASE WHEN coalesce($3, 0) = 0
           THEN ' Un document inregistrat dupa nota de TVA a perioadei a mutat soldul: bifati „Inclusiv Cele Transferate” si generati din nou nota perioadei.'
           ELSE '' END
      USING ERRCODE = 'check_violation';
  END IF;
  SELECT array_agg(s.cont ORDER BY s.cont) AS cont, array_agg(s.sold ORDER BY s.cont) AS sold, coalesce(sum(s.sold), 0) AS total
    INTO ded FROM SolduriConturi('{4426,4426.%}', NULL, d1, 'IncTva') s;
  SELECT array_agg(s.cont ORDER BY s.cont) AS cont, array_agg(-s.sold ORDER BY s.cont) AS sold, coalesce(-sum(s.sold), 0) AS total
    INTO col FROM SolduriConturi('{4427,4427.%}', NULL, d1, 'IncTva') s;
  deductibil := ded.total;
  colectat := col.total;
  -- what the period's own settlements kept (T = 0) put on 4423 (credit, to pay) and 4424 (debit, to recover): the
  -- rest settles against them first, so that the period ends with one of the two, its return's (a month to recover
  -- whose later sale leaves less to recover takes it off 4424, not onto 4423)
  SELECT coalesce(sum(CASE WHEN l.cont = '4423' THEN l.credit - l.debit END), 0),
         coalesce(sum(CASE WHEN l.cont = '4424' THEN l.debit - l.credit END), 0)
    INTO platit, recuperat
  FROM zconta_capinregistrari h JOIN zcontalinii_i l ON l.document = h.iddocument
  WHERE h.procedura = 'IncTva' AND h.perioadala::date = d1 AND h.perioadadela::date >= d0 AND h.storno = 0
    AND l.cont IN ('4423', '4424');
  rest := colectat - deductibil;
  -- debits: the collected VAT (and 4424 for what is to recover, 4423 for what a kept settlement left to pay beyond
  -- it); credits: the deductible VAT (and 4424 for what a kept settlement left to recover beyond it, 4423 for what is
  -- to pay), so that each collected line stands against the deductible ones and the rest
  NrNote := ScrieNotaGenerata('IncTva', d0, d1, $4, 'Regularizarea TVA',
    coalesce(col.cont, '{}') || '{4424,4423}'::text[] || coalesce(ded.cont, '{}') || '{4424,4423}'::text[],
    coalesce(col.sold, '{}')
      || ARRAY[greatest(-rest - least(greatest(-rest, 0), greatest(platit, 0)), 0), least(greatest(-rest, 0), greatest(platit, 0))]
      || array_fill(0::numeric, ARRAY[coalesce(cardinality(ded.cont), 0) + 2]),
    array_fill(0::numeric, ARRAY[coalesce(cardinality(col.cont), 0) + 2]) || coalesce(ded.sold, '{}')
      || ARRAY[least(greatest(rest, 0), greatest(recuperat, 0)), greatest(rest - least(greatest(rest, 0), greatest(recuperat, 0)), 0)]);
  -- the next later settlement, when this one changed what it closed: made again at its own period and day (it makes
  -- the one after it again in turn)
  SELECT min(h.perioadadela)::date AS dela, h.perioadala::date AS la, max(h.datadocument) AS zi INTO urmatoare
  FROM zconta_capinregistrari h
  WHERE h.procedura = 'IncTva' AND h.perioadala::date > d1
  GROUP BY h.perioadala ORDER BY h.perioadala LIMIT 1;
  IF urmatoare.la IS NOT NULL
     AND EXISTS (SELECT 1 FROM SolduriConturi('{4426,4426.%,4427,4427.%}', NULL, urmatoare.la, 'IncTva') x
                 WHERE round(x.sold, 2) <> 0) THEN
    PERFORM IncTva(urmatoare.dela, urmatoare.la, 1, urmatoare.zi);
  END IF;
END $$;

-- A count with its noun as Romanian says it: "1 cont", "5 conturi", "20 de conturi" (and "de" wherever the last two
-- digits are 00 or from 20 up: 100, 120, but 101).
CREATE OR REPLACE FUNCTION NumarCu(p_n bigint, p_unu text, p_multe text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_n = 1 THEN '1 ' || p_unu
              WHEN p_n <> 0 AND (p_n % 100 = 0 OR p_n % 100 >= 20) THEN p_n || ' de ' || p_multe
              ELSE p_n || ' ' || p_multe END
$$;

-- The items p_elemente of a refusal joined by commas, whole: as many as fit in p_lungime characters (the first
-- always), then how many more follow ("... si inca 12 documente"); null when there is none.
CREATE OR REPLACE FUNCTION ListaPrescurtata(p_elemente text[], p_lungime int, p_unu text, p_multe text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  WITH e AS (SELECT u.x, u.n, sum(length(u.x) + 2) OVER (ORDER BY u.n) - 2 AS pana
             FROM unnest(p_elemente) WITH ORDINALITY AS u(x, n)),
       k AS (SELECT count(*) FILTER (WHERE e.n = 1 OR e.pana <= p_lungime) AS luate, count(*) AS toate FROM e)
  SELECT (SELECT string_agg(e.x, ', ' ORDER BY e.n) FROM e WHERE e.n <= k.luate)
         || CASE WHEN k.toate > k.luate THEN ' si inca ' || NumarCu(k.toate - k.luate, p_unu, p_multe) ELSE '' END
  FROM k
$$;

-- The settlements of VAT (IncTva) and the closings to 121 (Inchidere) dated from p_dela to p_la that no longer close
-- what they closed: a note booked, changed or removed after them left a balance at their period's end on 4426 or
-- 4427 (or an analytic of them), or on an account of classes 6 and 7 since the last closing before them (the
-- financial year's first day when there is none: a closing of December alone in a year closed once leaves the year
-- open). Every settlement of VAT counts, each at its own period's end (the later settlements' notes count from their
-- ends on): an earlier period's VAT is never left to a later settlement. One row per period's end, naming the note,
-- the first accounts and their balances, and the window and the period to run again (the period the run covers,
-- PerioadaRulareSolduri); made again, the run closes them (and the later settlements it changes). The validation of
-- journal OD refuses while one is listed (RulariNeactualizate, monthnotes.sql).
CREATE OR REPLACE FUNCTION NoteInchidereNeinchise(p_dela date, p_la date)
RETURNS TABLE (procedura text, luna date, document text, motiv text)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
  WITH n0 AS (
    SELECT h.procedura::text AS procedura, h.perioadala::date AS la, min(h.perioadadela::date) AS dela,
           string_agg(DISTINCT coalesce(h.numardocument, h.iddocument::text), ', ') AS nr
    FROM zconta_capinregistrari h
    WHERE h.procedura IN ('IncTva', 'Inchidere') AND h.datadocument::date BETWEEN p_dela AND p_la
    GROUP BY 1, 2),
  -- the period the run made again covers: a closing's from the day after the last closing before it
  -- (PerioadaRulareSolduri), so that what an earlier closing removed or never closed is seen at its end; a settlement
  -- of VAT's, its notes' (it settles from the first day whatever its start)
  n AS MATERIALIZED (
    SELECT n0.procedura, n0.la,
           CASE WHEN n0.procedura = 'Inchidere'
                THEN coalesce((SELECT p.dela FROM PerioadaRulareSolduri(n0.procedura, n0.dela, n0.la) p), n0.dela)
                ELSE n0.dela END AS dela,
           n0.nr
    FROM n0),
  -- the accounts each kind closes (as SolduriConturi reads them), their movements summed by the day they count on: a
  -- note of the kind's own procedure by its period's end, wherever it is dated, any other by its day; the ledger read
  -- once, not once a note, its accounts summed as spelt before they are summed as the text type compares them
  m AS MATERIALIZED (
    SELECT CASE WHEN x.tva THEN 'IncTva' ELSE 'Inchidere' END AS procedura, x.cont::text AS cont, x.zi, sum(x.sold) AS sold
    FROM (SELECT k.procedura = 'IncTva' AS tva, l.cont::text COLLATE "C" AS cont,
                 CASE WHEN h.procedura IS NOT DISTINCT FROM k.procedura THEN h.perioadala::date ELSE h.datadocument::date END AS zi,
                 sum(CASE WHEN h.storno = 1 THEN -1 ELSE 1 END * (l.debit - l.credit)) AS sold
          FROM (SELECT DISTINCT n.procedura,
                       CASE n.procedura WHEN 'IncTva' THEN '{4426,4426.%,4427,4427.%}'::text[] ELSE '{6%,7%}' END AS modele
                FROM n) k
          JOIN zcontalinii_i l ON (l.cont::text COLLATE "C") LIKE ANY (k.modele)
          JOIN zconta_capinregistrari h ON h.iddocument = l.document
          GROUP BY 1, 2, 3) x
    GROUP BY 1, 2, 3),
  -- each note's accounts left with a balance at its period's end (a settlement of VAT from the first day; a closing
  -- since the last closing before it), the first five named and the others counted
  b AS (
    SELECT n.procedura, n.la, m.cont, sum(m.sold) AS sold,
           row_number() OVER (PARTITION BY n.procedura, n.la ORDER BY m.cont) AS i
    FROM n JOIN m ON m.procedura = n.procedura AND m.zi <= n.la AND (n.procedura = 'IncTva' OR m.zi >= n.dela)
    GROUP BY n.procedura, n.la, m.cont
    HAVING round(sum(m.sold), 2) <> 0)
  SELECT n.procedura, date_trunc('month', n.la)::date, 'nota ' || n.nr,
         CASE n.procedura WHEN 'IncTva' THEN 'nota de regularizare a TVA' ELSE 'nota de inchidere a conturilor de venituri si cheltuieli' END
         || ' nu mai inchide la ' || to_char(n.la, 'DD/MM/YYYY') || ' ' || s.conturi || '; generati din nou «'
         || FereastraRulare(n.procedura) || '» pentru ' || to_char(n.dela, 'DD/MM/YYYY') || ' - ' || to_char(n.la, 'DD/MM/YYYY')
  FROM n JOIN (
    SELECT b.procedura, b.la,
           string_agg(format('contul %s (sold %s)', b.cont, SumaRo(b.sold)), ', '
                      ORDER BY b.cont) FILTER (WHERE b.i <= 5)
           || CASE WHEN count(*) > 5 THEN ' si inca ' || NumarCu(count(*) - 5, 'cont', 'conturi') ELSE '' END AS conturi
    FROM b GROUP BY b.procedura, b.la) s ON s.procedura = n.procedura AND s.la = n.la
$$;

-- The month's depreciation (mf_amortizari of month luna of the financial year): 6811 = 28xx, the depreciation
-- account being "28" and the 2nd-3rd characters of the asset's account (2131 -> 2813, 214 -> 2814). One note at
-- DataDocument; a rerun replaces it.
CREATE OR REPLACE FUNCTION mf_nc(DataDocument timestamp, luna int, OUT NrNote int)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
  zi timestamp := $1;
  d0 date;
  d1 date;
  faracont text;
  n_cont text[];
  n_v numeric[];
  n_total numeric;
BEGIN
  SELECT r.dela, r.la INTO d0, d1 FROM IncepeRulareLuna('mf_nc', $2, zi) r;  -- monthnotes.sql
  -- The month's depreciation of each asset as its plan has it (AmortizariPlan): what the accountant booked for the
  -- month (mf_amortizari), else its schedule's month (Fiscal Code art. 28: from the month after the one it was put
  -- into use), so that a company whose assets nobody books month by month is depreciated by the month's end too.
  WITH p AS (SELECT p.cod, p.aml FROM AmortizariPlan($2) p WHERE p.aml <> 0),
  x AS (SELECT '28' || substr(btrim(c.conta), 2, 2) AS cont, sum(p.aml) AS v
        FROM p JOIN mf_coduri c ON c.cod = p.cod WHERE length(btrim(coalesce(c.conta, ''))) >= 3
        GROUP BY 1 HAVING sum(p.aml) <> 0)
  SELECT (SELECT string_agg(DISTINCT p.cod, ', ') FROM p LEFT JOIN mf_coduri c ON c.cod = p.cod
          WHERE length(btrim(coalesce(c.conta, ''))) < 3),
         (SELECT array_agg(x.cont ORDER BY x.cont) FROM x), (SELECT array_agg(x.v ORDER BY x.cont) FROM x),
         (SELECT sum(x.v) FROM x)
    INTO faracont, n_cont, n_v, n_total;
  IF faracont IS NOT NULL THEN
    RAISE EXCEPTION 'Mijlocul fix % nu are contul de imobilizare; nota de amortizare nu se poate genera.', left(faracont, 100)
      USING ERRCODE = 'check_violation';
  END IF;
  NrNote := 0;
  IF n_total IS NOT NULL THEN
    NrNote := ScrieNotaGenerata('mf_nc', d0, d1, zi, 'Amortizarea imobilizarilor ' || to_char(d0, 'MM/YYYY'),
      '{6811}'::text[] || n_cont, ARRAY[n_total] || array_fill(0::numeric, ARRAY[cardinality(n_cont)]),
      ARRAY[0::numeric] || n_v);
  END IF;
END $$;
