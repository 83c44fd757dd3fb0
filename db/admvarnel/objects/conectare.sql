-- Sign-in. The application's role may neither read nor write Utilizatori, Drepturi, Sesiuni and
-- ConectariEsuate: it reaches them only through these functions, which run as the tables' owner.

-- Seconds that must pass after the last refusal of a name before it is checked again, for `esecuri` refusals
-- of that name in the last 15 minutes: none for the first three, then 1, 2, 4 ... up to 60.
CREATE OR REPLACE FUNCTION AsteptareConectare(esecuri int)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN esecuri < 3 THEN 0 ELSE least(60, power(2, least(esecuri, 30) - 3)) END::numeric
$$;

-- A user name as one name: without the characters that show nothing (controls, soft hyphen, zero-width and
-- direction marks, variation selectors and the other default-ignorable code points), in Unicode NFKC (a
-- full-width or compatibility letter is its plain letter), without blanks around it, in small letters (the
-- program compares names without regard to case). Two names of one key are one name: a user is found, and the
-- refusals of a name are counted and its tries checked one at a time, by it.
CREATE OR REPLACE FUNCTION CheieNume(p_nume text)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT lower(btrim(normalize(regexp_replace(coalesce(p_nume, '') COLLATE "C",
    '[\u0000-\u001f\u007f-\u009f\u00ad\u034f\u061c\u115f\u1160\u17b4\u17b5\u180b-\u180f\u200b-\u200f\u202a-\u202e\u2060-\u206f\u3164\ufe00-\ufe0f\ufeff\uffa0\ufff0-\ufff8\U0001bca0-\U0001bca3\U0001d173-\U0001d17a\U000e0000-\U000e0fff]',
    '', 'g'), NFKC))) COLLATE "C"
$$;

-- Whether a name is written as itself: none of the characters CheieNume drops, and no letter that NFKC would
-- change beyond NFC (full-width or compatibility forms). Only such a name is a user's at creation, and only such a
-- name signs in; another spelling of a user's name counts against that name and signs nobody in.
CREATE OR REPLACE FUNCTION NumeCurat(p_nume text)
RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT btrim(coalesce(p_nume, '')) <> ''
     AND CheieNume(p_nume) = lower(btrim(normalize(coalesce(p_nume, '') COLLATE "C", NFC))) COLLATE "C"
$$;

-- Users' names: written as themselves, one user per key (whoever writes the row: catastif-db adduser, a tool).
CREATE OR REPLACE FUNCTION GardaNumeUtilizator() RETURNS trigger
LANGUAGE plpgsql SET search_path = admvarnel, compat, public, pg_temp AS $$
DECLARE
  alt text;
BEGIN
  IF NOT NumeCurat(NEW.nume) THEN
    RAISE EXCEPTION 'Numele de utilizator "%" are caractere de control, invizibile sau de latime dubla: scrieti-l cu litere obisnuite.',
      regexp_replace(NEW.nume COLLATE "C", '[\u0000-\u001f\u007f-\u009f]', '?', 'g') USING ERRCODE = 'check_violation';
  END IF;
  PERFORM GardaIzolare();
  PERFORM pg_advisory_xact_lock(4321, hashtext(CheieNume(NEW.nume)));
  SELECT x.nume INTO alt FROM admvarnel.utilizatori x
  WHERE CheieNume(x.nume) = CheieNume(NEW.nume) AND x.id IS DISTINCT FROM NEW.id LIMIT 1;
  IF alt IS NOT NULL THEN
    RAISE EXCEPTION 'Numele de utilizator "%" este acelasi cu al utilizatorului "%".', NEW.nume, alt USING ERRCODE = 'unique_violation';
  END IF;
  RETURN NEW;
END $$;

DROP TRIGGER IF EXISTS nume_utilizator ON admvarnel.utilizatori;
CREATE TRIGGER nume_utilizator BEFORE INSERT OR UPDATE OF nume ON admvarnel.utilizatori
  FOR EACH ROW EXECUTE FUNCTION GardaNumeUtilizator();

-- Users made before the names had keys: two of one key would be one name, and a name not written as itself
-- would sign in no more; the upgrade stops naming them, for the administrator to rename.
DO $$
DECLARE
  doi text;
BEGIN
  SELECT string_agg(format('"%s"', regexp_replace(u.nume COLLATE "C", '[\u0000-\u001f\u007f-\u009f]', '?', 'g')), ', ')
    INTO doi
  FROM admvarnel.utilizatori u WHERE NOT NumeCurat(u.nume);
  IF doi IS NOT NULL THEN
    RAISE EXCEPTION 'Utilizatorii % au in nume caractere de control, invizibile sau de latime dubla: redenumiti-i (UPDATE AdmVarnel.dbo.Utilizatori SET Nume = ...) si rulati din nou catastif-db init.', doi
      USING ERRCODE = 'check_violation';
  END IF;
  SELECT string_agg(format('"%s" si "%s"', a.nume, b.nume), ', ') INTO doi
  FROM admvarnel.utilizatori a JOIN admvarnel.utilizatori b ON a.id < b.id AND CheieNume(a.nume) = CheieNume(b.nume);
  IF doi IS NOT NULL THEN
    RAISE EXCEPTION 'Utilizatorii % au acelasi nume scris altfel: redenumiti unul dintre ei (UPDATE AdmVarnel.dbo.Utilizatori SET Nume = ...) si rulati din nou catastif-db init.', doi
      USING ERRCODE = 'unique_violation';
  END IF;
END $$;

-- Signs a user in: one row (id, jeton, dispozitiv) when the name is that of an active user, written as itself
-- (NumeCurat), and the password his; none otherwise. The token is what the program shows the server from then on
-- (the session setting catastif.jeton, which Vezi reads); the server keeps only its sha256 digest. A refusal is
-- recorded under the user's own name (an unknown name: under its key). The tries of one name are checked one at a
-- time, each after the wait its name's refusals ask (AsteptareConectare) from the last of them: on every connection
-- alike, so that tries sent at once under any spellings are slowed as tries sent one after the other. A try waits at
-- most 4 seconds for that (and 5 for the try of the same name being checked): one that would wait longer is refused
-- unchecked with "Prea multe incercari nereusite: asteptati N minute", so that a sign-in always ends well within the
-- program's command timeout. The lock of a name is keyed by what only the owner reads (the user's hash); a
-- connection that keeps a try's transaction open still holds it (and pg_locks shows its key): a try that finds it
-- held for 5 seconds is turned away unchecked and recorded with Motiv 'blocat' (one row without an id comes back).
-- p_dispozitiv: the device's mark the program kept from an earlier sign-in of this user ('' for none; NULL: the
-- program keeps none). With a mark of this user the try is neither slowed nor turned away by the name's refusals,
-- so someone guessing the name keeps its owner out nowhere he signed in before; a wrong password is still a refusal.
-- A sign-in hands back the mark to keep (the same, or a new one; the server keeps its digest, the 20 latest of a
-- user, used in the last 180 days). An unknown name is compared against a hash of the same cost as the users'
-- ones, so that it takes as long as a wrong password. A hash of a lower cost than 12 is made again while the
-- password is at hand. Refusals older than a day are removed.
CREATE OR REPLACE FUNCTION Conectare(p_nume text, p_parola text, p_dispozitiv text)
RETURNS TABLE (id int, jeton text, dispozitiv text) LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = admvarnel, compat, public, pg_temp SET lock_timeout = '5s' AS $$
DECLARE
  v_nume text := btrim(coalesce(p_nume, ''));
  -- a name is at most 50 characters: a longer one is nobody's (never cut to a user's name)
  v_cheie text := CASE WHEN length(btrim(coalesce(p_nume, ''))) <= 50 THEN CheieNume(btrim(coalesce(p_nume, ''))) ELSE '' END;
  u record;
  cunoscut boolean := false;
  v_amprenta text;
  inregistrat text;
  esecuri int;
  ultima timestamp;
  ramas numeric;
  t text;
BEGIN
  SELECT x.id, x.nume::text AS nume, x.parola::text AS parola, x.activ INTO u FROM admvarnel.utilizatori x
  WHERE CheieNume(x.nume) = v_cheie AND v_cheie <> '' ORDER BY x.id LIMIT 1;
  -- a hash of cost 12 of no one's password stands for the unknown user
  v_amprenta := coalesce(u.parola, '$2a$12$jhT44w8CSQYr7InLRB86yO8ACPkQknxdEWsN1aDodjt5P7GajKvsS');
  -- a refusal of a name longer than 50 characters is counted against the name it begins with, as its own are
  inregistrat := left(coalesce(u.nume, nullif(v_cheie, ''), CheieNume(left(v_nume, 50))), 50);
  cunoscut := u.id IS NOT NULL AND coalesce(p_dispozitiv, '') <> '' AND EXISTS (
    SELECT 1 FROM admvarnel.dispozitiveconectare d
    WHERE d.amprenta = encode(digest(p_dispozitiv, 'sha256'), 'hex') AND d.idutilizator = u.id);
  IF NOT cunoscut THEN
    BEGIN
      PERFORM GardaIzolare();
      PERFORM pg_advisory_xact_lock(4320, hashtext(v_amprenta || coalesce(u.id::text, v_cheie)));
    EXCEPTION WHEN lock_not_available THEN
      -- Another connection holds the name's tries (its own transaction kept open): the try is turned away unchecked,
      -- but recorded, so that the administrator sees it; it slows no later try. A row without an id says so.
      INSERT INTO admvarnel.conectariesuate (nume, moment, motiv) VALUES (inregistrat, clock_timestamp(), 'blocat');
      id := NULL;
      jeton := NULL;
      dispozitiv := NULL;
      RETURN NEXT;
      RETURN;
    END;
  END IF;
  DELETE FROM admvarnel.conectariesuate c WHERE c.id IN (
    SELECT o.id FROM admvarnel.conectariesuate o WHERE o.moment < localtimestamp - interval '1 day' FOR UPDATE SKIP LOCKED);
  IF NOT cunoscut THEN
    SELECT count(*), max(c.moment) INTO esecuri, ultima FROM admvarnel.conectariesuate c
    WHERE c.nume = inregistrat AND c.motiv IS NULL AND c.moment > localtimestamp - interval '15 minutes';
    ramas := greatest(0, extract(epoch FROM ultima - clock_timestamp()::timestamp) + AsteptareConectare(esecuri));
    IF ramas > 4 THEN
      RAISE EXCEPTION 'Prea multe incercari nereusite: asteptati %', CASE WHEN ceil(ramas / 60) = 1 THEN '1 minut' ELSE ceil(ramas / 60) || ' minute' END USING ERRCODE = 'P0001';
    END IF;
    PERFORM pg_sleep(coalesce(ramas, 0));
  END IF;
  IF crypt(coalesce(p_parola, ''), v_amprenta) IS DISTINCT FROM v_amprenta OR u.id IS NULL OR u.activ = 0
     OR coalesce(p_parola, '') = '' OR v_cheie = '' OR NOT NumeCurat(v_nume) THEN
    INSERT INTO admvarnel.conectariesuate (nume, moment) VALUES (inregistrat, clock_timestamp());
    RETURN;
  END IF;
  IF v_amprenta LIKE '$2_$%' AND split_part(v_amprenta, '$', 3)::int < 12 THEN
    UPDATE admvarnel.utilizatori x SET parola = crypt(p_parola, gen_salt('bf', 12)) WHERE x.id = u.id;
  END IF;
  -- a sign-in that waited for the name's refusals clears them; one let through by its station's mark never waited for
  -- them, so they keep slowing the other stations
  IF NOT cunoscut THEN
    DELETE FROM admvarnel.conectariesuate c WHERE c.nume = inregistrat AND c.motiv IS NULL;
  END IF;
  DELETE FROM admvarnel.sesiuni s WHERE s.deschisa < localtimestamp - interval '30 days';
  t := encode(gen_random_bytes(32), 'hex');
  INSERT INTO admvarnel.sesiuni (jeton, idutilizator) VALUES (encode(digest(t, 'sha256'), 'hex'), u.id);
  id := u.id;
  jeton := t;
  IF p_dispozitiv IS NOT NULL THEN
    dispozitiv := CASE WHEN cunoscut THEN p_dispozitiv ELSE encode(gen_random_bytes(32), 'hex') END;
    INSERT INTO admvarnel.dispozitiveconectare AS d (amprenta, idutilizator, folosit)
    VALUES (encode(digest(dispozitiv, 'sha256'), 'hex'), u.id, clock_timestamp())
    ON CONFLICT ON CONSTRAINT dispozitiveconectare_pkey DO UPDATE SET folosit = excluded.folosit WHERE d.idutilizator = excluded.idutilizator;
    DELETE FROM admvarnel.dispozitiveconectare d
    WHERE d.folosit < localtimestamp - interval '180 days'
       OR (d.idutilizator = u.id AND d.amprenta NOT IN (SELECT o.amprenta FROM admvarnel.dispozitiveconectare o
                                                       WHERE o.idutilizator = u.id ORDER BY o.folosit DESC LIMIT 20));
  END IF;
  RETURN NEXT;
END $$;

-- The same without a device's mark (a program that keeps none): (id, jeton).
CREATE OR REPLACE FUNCTION Conectare(p_nume text, p_parola text)
RETURNS TABLE (id int, jeton text) LANGUAGE sql VOLATILE SECURITY DEFINER
SET search_path = admvarnel, compat, public, pg_temp AS $$
  SELECT c.id, c.jeton FROM admvarnel.Conectare(p_nume, p_parola, NULL::text) c
$$;

-- Ends the session of the token on this connection (the program at its end).
CREATE OR REPLACE FUNCTION Deconectare()
RETURNS int LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = admvarnel, compat, public, pg_temp AS $$
  WITH sterse AS (
    DELETE FROM admvarnel.sesiuni s
    WHERE s.jeton = encode(digest(coalesce(nullif(current_setting('catastif.jeton', true), ''), ''), 'sha256'), 'hex')
    RETURNING 1)
  SELECT count(*)::int FROM sterse
$$;

-- The user signed in on this connection (the token of the setting catastif.jeton), NULL when none.
CREATE OR REPLACE FUNCTION UtilizatorConectat()
RETURNS int LANGUAGE sql STABLE SECURITY DEFINER SET search_path = admvarnel, compat, public, pg_temp AS $$
  SELECT s.idutilizator FROM admvarnel.sesiuni s
  WHERE s.jeton = encode(digest(coalesce(nullif(current_setting('catastif.jeton', true), ''), ''), 'sha256'), 'hex')
$$;
