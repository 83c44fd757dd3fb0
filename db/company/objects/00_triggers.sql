-- Helpers the other object files use (this file's name sorts first, so it is read before them).

-- Puts on table p_tabel the three statement triggers p_nume_ins, p_nume_upd and p_nume_del, run after every
-- insert, update and delete with the statement's rows as transition tables (nou: the rows written, vechi: the
-- rows as they were), each calling p_apel (a trigger function with its arguments, written by the caller).
-- Whatever triggers of those names the table had are dropped first, so a run over an existing database
-- replaces them.
CREATE OR REPLACE FUNCTION TriggereLaSalvare(p_nume text, p_tabel text, p_apel text)
RETURNS void LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
  EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', p_nume || '_ins', p_tabel);
  EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', p_nume || '_upd', p_tabel);
  EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', p_nume || '_del', p_tabel);
  EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I REFERENCING NEW TABLE AS nou '
                 'FOR EACH STATEMENT EXECUTE FUNCTION %s', p_nume || '_ins', p_tabel, p_apel);
  EXECUTE format('CREATE TRIGGER %I AFTER UPDATE ON %I REFERENCING OLD TABLE AS vechi NEW TABLE AS nou '
                 'FOR EACH STATEMENT EXECUTE FUNCTION %s', p_nume || '_upd', p_tabel, p_apel);
  EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON %I REFERENCING OLD TABLE AS vechi '
                 'FOR EACH STATEMENT EXECUTE FUNCTION %s', p_nume || '_del', p_tabel, p_apel);
END
$$;

-- Whether the session works as the maintenance of table p_tabel: its owner, or the server's superuser (as
-- catastif-db runs). Only the maintenance may put off the work a save derives (the statistics, through the
-- session settings catastif.statistici and catastif.statisticiterti): the program's role can set any session
-- setting, so for it they do not count.
CREATE OR REPLACE FUNCTION Intretinere(p_tabel oid) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = current_user AND r.rolsuper)
      OR current_user = (SELECT r.rolname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_roles r ON r.oid = c.relowner
                         WHERE c.oid = p_tabel)
$$;
