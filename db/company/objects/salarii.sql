-- The bracket rows of the salary tax and seniority grids are written one by one from the grid of the
-- salary settings window; each write stamps the row with its time, so the last change of a grid can
-- be told when a payroll run disagrees with it.
CREATE OR REPLACE FUNCTION sal_imp_modificat() RETURNS trigger
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
  NEW.modificat := localtimestamp;
  RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS sal_imp_modificat ON sal_imp;
CREATE TRIGGER sal_imp_modificat BEFORE INSERT OR UPDATE ON sal_imp
  FOR EACH ROW EXECUTE FUNCTION sal_imp_modificat();
