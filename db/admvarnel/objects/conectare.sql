-- Sign-in. The application's role may neither read nor write Utilizatori, Drepturi, Sesiuni and
-- ConectariEsuate: it reaches them only through these functions, which run as the tables' owner.

-- Seconds that must pass after the last refusal of a name before it is checked again, for `esecuri` refusals
-- of that name in the last 15 minutes: none for the first three, then 1, 2, 4 ... up to 60.
CREATE OR REPLACE FUNCTION AsteptareConectare(esecuri int)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN esecuri < 3 THEN 0 ELSE least(60, power(2, least(esecuri, 30) - 3)) END::numeric
$$;

-- Signs a user in: one row (id, jeton) when the name is that of an active user and the password his,
-- none otherwise. The token is what the program shows the server from then on (the session setting
-- catastif.jeton, which Vezi reads); the server keeps only its sha256 digest. A refusal is recorded
-- under the name given. The tries of one name are checked one at a time, each after the wait its name's
-- refusals ask (AsteptareConectare) from the last of them: on every connection alike, so that tries sent at
-- once are slowed as tries sent one after the other. A try waits at most 4 seconds for that (and 5 for the
-- try of the same name being checked): one that would wait longer is refused unchecked with "Prea multe
-- incercari nereusite: asteptati N minute", so that a sign-in always ends well within the program's
-- command timeout, and the right password gets in once the wait is over (and clears the name's refusals). An unknown name is compared against
-- a hash of the same cost as the users' ones, so that it takes as long as a wrong password. A hash of a
-- lower cost than 12 is made again while the password is at hand. Refusals older than a day are removed.
CREATE OR REPLACE FUNCTION Conectare(p_nume text, p_parola text)
RETURNS TABLE (id int, jeton text) LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = admvarnel, compat, public, pg_temp SET lock_timeout = '5s' AS $$
DECLARE
  v_nume text := left(btrim(coalesce(p_nume, '')), 50);
  u record;
  amprenta text;
  esecuri int;
  ultima timestamp;
  ramas numeric;
  t text;
BEGIN
  BEGIN
    PERFORM pg_advisory_xact_lock(4320, hashtext(lower(v_nume)));
  EXCEPTION WHEN lock_not_available THEN
    RAISE EXCEPTION 'Prea multe incercari nereusite: asteptati 1 minut' USING ERRCODE = 'P0001';
  END;
  DELETE FROM admvarnel.conectariesuate c WHERE c.id IN (
    SELECT o.id FROM admvarnel.conectariesuate o WHERE o.moment < localtimestamp - interval '1 day' FOR UPDATE SKIP LOCKED);
  SELECT count(*), max(c.moment) INTO esecuri, ultima FROM admvarnel.conectariesuate c
  WHERE c.nume = v_nume AND c.moment > localtimestamp - interval '15 minutes';
  ramas := greatest(0, extract(epoch FROM ultima - clock_timestamp()::timestamp) + AsteptareConectare(esecuri));
  IF ramas > 4 THEN
    RAISE EXCEPTION 'Prea multe incercari nereusite: asteptati %', CASE WHEN ceil(ramas / 60) = 1 THEN '1 minut' ELSE ceil(ramas / 60) || ' minute' END USING ERRCODE = 'P0001';
  END IF;
  PERFORM pg_sleep(coalesce(ramas, 0));
  SELECT x.id, x.parola::text AS parola, x.activ INTO u FROM admvarnel.utilizatori x WHERE x.nume = v_nume;
  -- a hash of cost 12 of no one's password stands for the unknown user
  amprenta := coalesce(u.parola, '$2a$12$jhT44w8CSQYr7InLRB86yO8ACPkQknxdEWsN1aDodjt5P7GajKvsS');
  IF crypt(coalesce(p_parola, ''), amprenta) IS DISTINCT FROM amprenta OR u.id IS NULL OR u.activ = 0
     OR coalesce(p_parola, '') = '' OR v_nume = '' THEN
    INSERT INTO admvarnel.conectariesuate (nume, moment) VALUES (v_nume, clock_timestamp());
    RETURN;
  END IF;
  IF amprenta LIKE '$2_$%' AND split_part(amprenta, '$', 3)::int < 12 THEN
    UPDATE admvarnel.utilizatori x SET parola = crypt(p_parola, gen_salt('bf', 12)) WHERE x.id = u.id;
  END IF;
  DELETE FROM admvarnel.conectariesuate c WHERE c.nume = v_nume;
  DELETE FROM admvarnel.sesiuni s WHERE s.deschisa < localtimestamp - interval '30 days';
  t := encode(gen_random_bytes(32), 'hex');
  INSERT INTO admvarnel.sesiuni (jeton, idutilizator) VALUES (encode(digest(t, 'sha256'), 'hex'), u.id);
  id := u.id;
  jeton := t;
  RETURN NEXT;
END $$;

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
