-- RptGetRegistryKeyInfo(jobId): the additional settings (RptCsRegistryKey)
-- of the clients of the report job's selection (kind 1, or members of the
-- selected groups, kind 2; none selected: every client) and of the client
-- groups that hold one of those clients (or are selected themselves);
-- client groups first, then clients, each by name, then by setting name.
WITH chosen(clientId) AS (
  SELECT c.id FROM APP_Client c
   WHERE NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = :jobId AND i.kind IN (1, 2))
      OR c.id IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1)
      OR c.id IN (SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
                    ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId)
)
SELECT k.id, k.clientId, k.clientGroupId,
       coalesce(g.name, c.name, ''), k.keyName, k.type, k.relativePath, k.enabled, k.value,
       coalesce(g.name, nullif(c.displayName, ''), c.name, '')
  FROM RptCsRegistryKey k
  LEFT JOIN APP_Client c ON k.clientGroupId = 0 AND c.id = k.clientId
  LEFT JOIN APP_ClientGroup g ON k.clientGroupId <> 0 AND g.id = k.clientGroupId
 WHERE (k.clientGroupId = 0 AND k.clientId IN (SELECT clientId FROM chosen))
    OR (k.clientGroupId <> 0 AND (k.clientGroupId IN (SELECT id FROM RptJobSelectionIds
                                                       WHERE reportJobId = :jobId AND kind = 2)
                                  OR k.clientGroupId IN (SELECT a.clientGroupId FROM APP_ClientGroupAssoc a
                                                          JOIN chosen ch ON ch.clientId = a.clientId)))
 ORDER BY k.clientGroupId = 0, coalesce(g.name, c.name), k.keyName, k.id;
