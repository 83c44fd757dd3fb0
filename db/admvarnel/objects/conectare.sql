-- Sign-in. The application's role may neither read nor write Utilizatori, Drepturi, Sesiuni and
-- ConectariEsuate: it reaches them only through these functions, which run as the tables' owner.

-- Seconds a sign-in waits after `esecuri` refusals of the same name in the last 15 minutes: none for the
-- first three, then 1, 2, 4 ... up to 30.
CREATE OR REPLACE FUNCTION AsteptareConectare(esecuri int)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN esecuri < 3 THEN 0 ELSE least(30, power(2, esecuri - 3)) END::numeric
$$;

-- Signs a user in: one row (id, jeton) when the name is that of an active user and the password his,
-- none otherwise. The token is what the program shows the server from then on (the session setting
-- catastif.jeton, which Vezi reads); the server keeps only its sha256 digest. A refusal is recorded
-- under the name given, and the refusals of a name slow its next tries down (AsteptareConectare). An
-- unknown name is compared against a hash of the same cost as the users' ones, so that it takes as
-- long as a wrong password. A hash of a lower cost than 12 is made again while the password is at hand.
CREATE OR REPLACE FUNCTION Conectare(p_nume text, p_parola text)
RETURNS TABLE (id int, jeton text) LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = admvarnel, compat, public, pg_temp AS $$
DECLARE
  v_nume text := left(btrim(coalesce(p_nume, '')), 50);
  u record;
  amprenta text;
  esecuri int;
  t text;
BEGIN
  SELECT count(*) INTO esecuri FROM admvarnel.conectariesuate c
  WHERE c.nume = v_nume AND c.moment > localtimestamp - interval '15 minutes';
  PERFORM pg_sleep(AsteptareConectare(esecuri));
  SELECT x.id, x.parola::text AS parola, x.activ INTO u FROM admvarnel.utilizatori x WHERE x.nume = v_nume;
  -- a hash of cost 12 of no one's password stands for the unknown user
  amprenta := coalesce(u.parola, '$2a$12$jhT44w8CSQYr7InLRB86yO8ACPkQknxdEWsN1aDodjt5P7GajKvsS');
  IF crypt(coalesce(p_parola, ''), amprenta) IS DISTINCT FROM amprenta OR u.id IS NULL OR u.activ = 0
     OR coalesce(p_parola, '') = '' OR v_nume = '' THEN
    INSERT INTO admvarnel.conectariesuate (nume) VALUES (v_nume);
    RETURN;
  END IF;
  IF amprenta LIKE '$2_$%' AND split_part(amprenta, '$', 3)::int < 12 THEN
    UPDATE admvarnel.utilizatori x SET parola = crypt(p_parola, gen_salt('bf', 12)) WHERE x.id = u.id;
  END IF;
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
