-- Helpers the other object files use (this file's name sorts first, so it is read before them).

-- Puts on table p_tabel the three statement triggers p_nume_ins, p_nume_upd and p_nume_del, run after every
-- insert, update and delete with the statement's rows as transition tables (nou: the rows written, vechi: the
-- rows as they were), each calling p_apel (a trigger function with its arguments, written by the caller).
-- Whatever triggers of those names the table had are dropped first, so a run over an existing database
-- replaces them.
CREATE OR REPLACE FUNCTION TriggereLaSalvare(p_nume text, p_tabel text, p_apel text)
RETURNS void LANGUAGE plpgsql AS $$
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
