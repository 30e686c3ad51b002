-- RptGetRegistryKeyInfo(jobId): the additional settings (RptCsRegistryKey)
-- of the clients of the report job's selection that the job's user may see
-- (view rpt_cs_job_client; the management server is one of the clients) and
-- of the client groups that hold one of those clients, or are selected
-- themselves and the user may see them (user 0, or the client-group rule,
-- view rpt_client_group_visible); client groups first, then clients, each
-- by name, then by setting name.
WITH chosen(clientId) AS (
  SELECT clientId FROM rpt_cs_job_client WHERE reportJobId = :jobId
),
jobUser(userId) AS (
  SELECT userId FROM RptJobSelection WHERE reportJobId = :jobId
),
selectedGroups(groupId) AS (
  SELECT i.id FROM RptJobSelectionIds i, jobUser u
   WHERE i.reportJobId = :jobId AND i.kind = 2
     AND (u.userId = 0
          OR EXISTS (SELECT 1 FROM rpt_client_group_visible v WHERE v.userId = u.userId AND v.clientGroupId = i.id))
)
SELECT k.id, k.clientId, k.clientGroupId,
       coalesce(g.name, c.name, ''), k.keyName, k.type, k.relativePath, k.enabled, k.value,
       coalesce(g.name, nullif(c.displayName, ''), c.name, '')
  FROM RptCsRegistryKey k
  LEFT JOIN APP_Client c ON k.clientGroupId = 0 AND c.id = k.clientId
  LEFT JOIN APP_ClientGroup g ON k.clientGroupId <> 0 AND g.id = k.clientGroupId
 WHERE (k.clientGroupId = 0 AND k.clientId IN (SELECT clientId FROM chosen))
    OR (k.clientGroupId <> 0 AND (k.clientGroupId IN (SELECT groupId FROM selectedGroups)
                                  OR k.clientGroupId IN (SELECT a.clientGroupId FROM APP_ClientGroupAssoc a
                                                          JOIN chosen ch ON ch.clientId = a.clientId)))
 ORDER BY k.clientGroupId = 0, coalesce(g.name, c.name), k.keyName, k.id;
