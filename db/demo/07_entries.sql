-- Demo company generator, part 7: the counters the entry windows number their documents from.

-- pas: contoare documente
-- Other receipts and payments continue the demo's own "AP 000123" numbers (AlteIncasari).
INSERT INTO contoaredocumente (contor, ultimul)
SELECT 'AP', coalesce(max(substr(document COLLATE "C", 4)::int), 0) FROM capapi WHERE document COLLATE "C" ~ '^AP [0-9]{6}$'
ON CONFLICT (contor) DO UPDATE SET ultimul = greatest(contoaredocumente.ultimul, excluded.ultimul);
