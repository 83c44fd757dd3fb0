-- Demo company generator, part 7: the counters the entry windows number their documents from.

-- pas: contoare documente
-- Other receipts and payments continue the demo's own "AP 000123" numbers (AlteIncasari).
INSERT INTO contoaredocumente (contor, ultimul)
SELECT 'AP', coalesce(max(substr(document COLLATE "C", 4)::int), 0) FROM capapi WHERE document COLLATE "C" ~ '^AP [0-9]{6}$'
ON CONFLICT (contor) DO UPDATE SET ultimul = greatest(contoaredocumente.ultimul, excluded.ultimul);

-- Balance corrections continue the demo's own "COR 00012" numbers (Corectii).
INSERT INTO contoaredocumente (contor, ultimul)
SELECT 'COR', coalesce(max(substr(document COLLATE "C", 5)::int), 0) FROM liniicorectii WHERE document COLLATE "C" ~ '^COR [0-9]{5}$'
ON CONFLICT (contor) DO UPDATE SET ultimul = greatest(contoaredocumente.ultimul, excluded.ultimul);

-- Receipts and payments against invoices continue the demo's own "IN 000123" and "PL 000123" numbers (the host's
-- receipt and payment windows).
INSERT INTO contoaredocumente (contor, ultimul)
SELECT 'IN', coalesce(max(substr(document COLLATE "C", 4)::int), 0) FROM capincasari WHERE document COLLATE "C" ~ '^IN [0-9]{6}$'
ON CONFLICT (contor) DO UPDATE SET ultimul = greatest(contoaredocumente.ultimul, excluded.ultimul);
INSERT INTO contoaredocumente (contor, ultimul)
SELECT 'PL', coalesce(max(substr(document COLLATE "C", 4)::int), 0) FROM capplati WHERE document COLLATE "C" ~ '^PL [0-9]{6}$'
ON CONFLICT (contor) DO UPDATE SET ultimul = greatest(contoaredocumente.ultimul, excluded.ultimul);

-- Client orders continue the demo's own "CC 00012" numbers (the order window), production orders its "CP 00012"
-- ones (pCC): a document typed into the demo takes a number after every number it holds.
INSERT INTO contoaredocumente (contor, ultimul)
SELECT 'CC', coalesce(max(substr(document COLLATE "C", 4)::int), 0) FROM cc WHERE document COLLATE "C" ~ '^CC [0-9]{5}$'
ON CONFLICT (contor) DO UPDATE SET ultimul = greatest(contoaredocumente.ultimul, excluded.ultimul);
INSERT INTO contoaredocumente (contor, ultimul)
SELECT 'CP', coalesce(max(substr(id COLLATE "C", 4)::int), 0) FROM pc WHERE id COLLATE "C" ~ '^CP [0-9]{5}$'
ON CONFLICT (contor) DO UPDATE SET ultimul = greatest(contoaredocumente.ultimul, excluded.ultimul);
