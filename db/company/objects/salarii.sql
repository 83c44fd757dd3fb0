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

-- A database written before the staff windows held the sex as "M"/"F" and an open-ended contract as
-- "Nedeterminata": brought to the digits the staff windows filter and group by ("0" a man, "1" a woman;
-- "0" months for an open-ended contract). Rows already in digits, and values of any other kind, stay.
UPDATE sal_pers SET sex = CASE WHEN upper(btrim(sex)) = 'M' THEN '0' ELSE '1' END
WHERE upper(btrim(sex)) IN ('M', 'F');
UPDATE sal_pers SET durata = '0' WHERE lower(btrim(durata)) = 'nedeterminata';
