-- The VAT return's accounts: month 13 is the configuration every month starts from. Put in once, for the
-- chart the demo keeps: revenue from supplies (VP) and what is bought with deductible VAT (CP). A company that
-- changed it keeps its own.
INSERT INTO zconta_deconttva (luna, tipcont, cont)
SELECT 13, v.tipcont, v.cont FROM (VALUES
  ('VP', '701'), ('VP', '704'), ('VP', '707'), ('VP', '708'), ('VP', '7583'),
  ('CP', '2131'), ('CP', '2133'), ('CP', '214'), ('CP', '301'), ('CP', '302'), ('CP', '371'), ('CP', '381'),
  ('CP', '605'), ('CP', '611'), ('CP', '612'), ('CP', '613'), ('CP', '622'), ('CP', '623'), ('CP', '624'),
  ('CP', '626'), ('CP', '628')
) AS v (tipcont, cont)
WHERE NOT EXISTS (SELECT 1 FROM zconta_deconttva WHERE luna = 13);
