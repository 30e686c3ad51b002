-- RptGetReplicaStats(jobId): the replication pairs of the report job's
-- selection (RptJobSelection, RptJobSelectionIds): pairs that started in
-- the period, of the selected source clients (kind 1, or members of the
-- selected client groups, kind 2; none selected: every client), or the
-- pairs of the single job when one is selected; in pair order.  No
-- selection row: no pairs.
--
-- Rights: a pair is the row of both its ends, as the interface pairs and
-- the restores are.  The report job's user (RptJobSelection.userId) sees a
-- pair when it may see its source or its destination (view
-- rpt_job_visible): an end by the client rule, an end that is a media agent
-- (MMHost) also by a grant on that media agent.  The name, host name and
-- display name of an end the user may not see are left out (''), its id
-- kept (the attempts are read by the source's id); the report writes it as
-- hidden.  A pair that names no client that still exists is every user's.
DROP TABLE IF EXISTS temp.rrs_seen;
CREATE TEMP TABLE rrs_seen (clientId INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO rrs_seen
SELECT c.id FROM APP_Client c
 WHERE (1, c.id) IN (SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId)
    OR (c.id IN (SELECT ClientId FROM MMHost)
        AND (3, c.id) IN (SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId));

SELECT p.jobId, p.pairId, p.srcClientId, CASE WHEN ss.clientId IS NULL THEN '' ELSE s.name END,
       CASE WHEN ss.clientId IS NULL THEN '' ELSE coalesce(s.net_hostname, '') END, p.destClientId,
       CASE WHEN ds.clientId IS NULL THEN '' ELSE d.name END,
       CASE WHEN ds.clientId IS NULL THEN '' ELSE coalesce(d.net_hostname, '') END, p.replicaSetId,
       p.replicaSetName, p.sourcePath, p.destPath, p.appList, p.lastError, p.lastFileSent, p.lastFileRecvd,
       p.pairState, p.pairRequestState, p.dataXferTotal, p.startTime, p.fileXferedCount,
       CASE WHEN ss.clientId IS NULL THEN '' ELSE coalesce(nullif(s.displayName, ''), s.name) END
  FROM RptBsReplicaPair p
  JOIN RptJobSelection sel ON sel.reportJobId = :jobId
  LEFT JOIN APP_Client s ON s.id = p.srcClientId
  LEFT JOIN APP_Client d ON d.id = p.destClientId
  LEFT JOIN rrs_seen ss ON ss.clientId = s.id
  LEFT JOIN rrs_seen ds ON ds.clientId = d.id
 WHERE (ss.clientId IS NOT NULL OR ds.clientId IS NOT NULL OR (s.id IS NULL AND d.id IS NULL))
   AND ((sel.singleJob > 0 AND p.jobId = sel.singleJob)
    OR (sel.singleJob <= 0
        AND p.startTime BETWEEN sel.fromTime AND sel.toTime
        AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = :jobId AND i.kind IN (1, 2))
             OR p.srcClientId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1)
             OR p.srcClientId IN (SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
                                      ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId))))
 ORDER BY p.pairId;
