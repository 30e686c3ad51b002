-- A policy's content-indexing server (RptSpContentIndex.serverClientId of
-- 216_storage_policy.sql) is a client of the domain: the storage policy
-- report names it by the client's name (APP_Client).
UPDATE RptSpContentIndex SET serverName = coalesce((
  SELECT c.name FROM APP_Client c WHERE c.id = RptSpContentIndex.serverClientId), '');
