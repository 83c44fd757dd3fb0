-- One setting per company, computer and kind (Configs: IdSoc, CN, TipC), kept by a unique key, so that two
-- saves at once replace each other instead of leaving two rows. An older database may hold such twins (saved
-- before the key): the latest of each stays.
DELETE FROM configs c USING configs d
WHERE c.idsoc = d.idsoc AND c.cn = d.cn AND c.tipc = d.tipc AND c.id < d.id;
DROP INDEX IF EXISTS ix_configs_soc;
CREATE UNIQUE INDEX IF NOT EXISTS ux_configs_soc ON configs (idsoc, cn, tipc);
