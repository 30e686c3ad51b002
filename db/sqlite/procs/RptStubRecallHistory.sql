-- RptStubRecallHistory(jobId): the stub recalls of one report job.
--
-- The selection is the report job's row of RptJobSelection and its ids in
-- RptJobSelectionIds: period (recalls started from fromTime to toTime;
-- running recalls that started by toTime), clients (kind 1) and client
-- groups (kind 2: their members) matched against the source or the
-- destination client, agent types (kind 3).  A report job without a
-- selection row selects nothing.
--
-- Rows in the order of the report's groups: by the key the flag word
-- (RptJobSelection.flags, with the group-by bits of the options) groups by,
-- 0x20 source client, 0x40 destination client, 0x80 agent type, as the
-- report tests them; then source client, destination client and start
-- time.  The report breaks its table where the key changes, so the rows of
-- one key must be adjacent.  The client groups of both clients as one text
-- each, NULL when the client is in no group.
--
-- Rights: a recall is the row of both its clients, as the selection takes
-- it by either: the report job's user (RptJobSelection.userId) sees a
-- recall when it may see its source or its destination client (view
-- rpt_job_visible), or when the recall names no client that still exists.
-- The name of a client the user may not see is left out (''), with its
-- client groups (NULL); the report writes it as hidden and its groups as
-- the user may read them.
DROP TABLE IF EXISTS temp.srh_sel;
CREATE TEMP TABLE srh_sel AS
SELECT s.fromTime, s.toTime, s.flags,
       EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = s.reportJobId AND i.kind IN (1, 2)) AS someClients,
       EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = s.reportJobId AND i.kind = 3) AS someAgents
  FROM RptJobSelection s WHERE s.reportJobId = :jobId;

DROP TABLE IF EXISTS temp.srh_clients;
CREATE TEMP TABLE srh_clients (clientId INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO srh_clients (clientId)
SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1
UNION
SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
    ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId;

DROP TABLE IF EXISTS temp.srh_seen;
CREATE TEMP TABLE srh_seen (clientId INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO srh_seen SELECT entityId FROM rpt_job_visible WHERE reportJobId = :jobId AND entityType = 1;

SELECT r.recallId, r.srcClientId, CASE WHEN ss.clientId IS NULL THEN '' ELSE sc.name END,
       r.destClientId, CASE WHEN ds.clientId IS NULL THEN '' ELSE dc.name END,
       r.appTypeId, coalesce(t.name, ''), r.instance, coalesce(inst.name, ''), r.backupSet,
       coalesce(bs.name, ''), r.size, r.userName, r.startTime, r.endTime, r.status, r.objectName,
       CASE WHEN ss.clientId IS NOT NULL THEN
       (SELECT group_concat(g.name, ', ') FROM APP_ClientGroupAssoc a JOIN APP_ClientGroup g
            ON g.id = a.clientGroupId WHERE a.clientId = r.srcClientId) END,
       CASE WHEN ds.clientId IS NOT NULL THEN
       (SELECT group_concat(g.name, ', ') FROM APP_ClientGroupAssoc a JOIN APP_ClientGroup g
            ON g.id = a.clientGroupId WHERE a.clientId = r.destClientId) END
  FROM srh_sel s
  JOIN RptSrRecall r
    ON r.startTime <= s.toTime AND (r.startTime >= s.fromTime OR r.status = 0)
  LEFT JOIN APP_Client sc ON sc.id = r.srcClientId
  LEFT JOIN APP_Client dc ON dc.id = r.destClientId
  LEFT JOIN srh_seen ss ON ss.clientId = sc.id
  LEFT JOIN srh_seen ds ON ds.clientId = dc.id
  LEFT JOIN APP_iDAType t ON t.type = r.appTypeId
  LEFT JOIN APP_InstanceName inst ON inst.id = r.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = r.backupSet
 WHERE (ss.clientId IS NOT NULL OR ds.clientId IS NOT NULL OR (sc.id IS NULL AND dc.id IS NULL))
   AND (s.someClients = 0 OR r.srcClientId IN (SELECT clientId FROM srh_clients)
                          OR r.destClientId IN (SELECT clientId FROM srh_clients))
   AND (s.someAgents = 0 OR r.appTypeId IN
          (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 3))
 ORDER BY CASE WHEN s.flags & 32 THEN r.srcClientId WHEN s.flags & 64 THEN r.destClientId
               WHEN s.flags & 128 THEN r.appTypeId ELSE 0 END,
          r.srcClientId, r.destClientId, r.startTime, r.recallId;
