-- RptGetPrePostInfo(jobId): the pre- and post-commands (RptCsPrePost) of
-- the subclients of the clients of the report job's selection (kind 1, or
-- members of the selected groups, kind 2; none selected: every client); by
-- client, agent, instance, backup set and subclient name.  A phase without a
-- command is the empty text.
WITH chosen(clientId) AS (
  SELECT c.id FROM APP_Client c
   WHERE NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = :jobId AND i.kind IN (1, 2))
      OR c.id IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1)
      OR c.id IN (SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
                    ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId)
)
SELECT a.clientId, coalesce(c.name, ''), a.appTypeId, coalesce(t.name, ''), a.backupSet, coalesce(bs.name, ''),
       a.instance, coalesce(i.name, ''), a.id, a.subclientName,
       coalesce(p.preScan, ''), coalesce(p.postScan, ''), coalesce(p.preBackup, ''), coalesce(p.postBackup, ''),
       coalesce(p.preSnap, ''), coalesce(p.postSnap, ''), coalesce(p.runAs, ''), coalesce(c.displayName, '')
  FROM RptCsPrePost p
  JOIN APP_Application a ON a.id = p.subclientId
  LEFT JOIN APP_Client c ON c.id = a.clientId
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName i ON i.id = a.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = a.backupSet
 WHERE a.clientId IN (SELECT clientId FROM chosen)
 ORDER BY coalesce(c.name, ''), coalesce(t.name, ''), coalesce(i.name, ''), coalesce(bs.name, ''), a.subclientName, a.id;
