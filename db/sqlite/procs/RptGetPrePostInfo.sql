-- RptGetPrePostInfo(jobId): the pre- and post-commands (RptCsPrePost) of
-- the subclients of the clients of the report job's selection that the
-- job's user may see (view rpt_cs_job_client); by client, agent, instance,
-- backup set and subclient name.  A phase without a
-- command is the empty text.
WITH chosen(clientId) AS (
  SELECT clientId FROM rpt_cs_job_client WHERE reportJobId = :jobId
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
