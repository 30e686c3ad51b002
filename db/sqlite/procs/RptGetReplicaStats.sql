-- RptGetReplicaStats(jobId): the replication pairs of the report job's
-- selection (RptJobSelection, RptJobSelectionIds): pairs that started in
-- the period, of the selected source clients (kind 1, or members of the
-- selected client groups, kind 2; none selected: every client), or the
-- pairs of the single job when one is selected; in pair order.  No
-- selection row: no pairs.  The report job's user (RptJobSelection.userId)
-- sees a pair when it may see both its ends (view rpt_job_visible): an end
-- by the client rule, an end that is a media agent (MMHost) also by a grant
-- on that media agent, as the configuration summary's interface pairs.
SELECT p.jobId, p.pairId, p.srcClientId, coalesce(s.name, ''), coalesce(s.net_hostname, ''), p.destClientId,
       coalesce(d.name, ''), coalesce(d.net_hostname, ''), p.replicaSetId, p.replicaSetName, p.sourcePath,
       p.destPath, p.appList, p.lastError, p.lastFileSent, p.lastFileRecvd, p.pairState, p.pairRequestState,
       p.dataXferTotal, p.startTime, p.fileXferedCount, coalesce(nullif(s.displayName, ''), s.name, '')
  FROM RptBsReplicaPair p
  JOIN RptJobSelection sel ON sel.reportJobId = :jobId
  LEFT JOIN APP_Client s ON s.id = p.srcClientId
  LEFT JOIN APP_Client d ON d.id = p.destClientId
 WHERE (s.id IS NULL OR (1, s.id) IN (SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId)
        OR (s.id IN (SELECT ClientId FROM MMHost)
            AND (3, s.id) IN (SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId)))
   AND (d.id IS NULL OR (1, d.id) IN (SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId)
        OR (d.id IN (SELECT ClientId FROM MMHost)
            AND (3, d.id) IN (SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId)))
   AND ((sel.singleJob > 0 AND p.jobId = sel.singleJob)
    OR (sel.singleJob <= 0
        AND p.startTime BETWEEN sel.fromTime AND sel.toTime
        AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = :jobId AND i.kind IN (1, 2))
             OR p.srcClientId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1)
             OR p.srcClientId IN (SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
                                      ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId))))
 ORDER BY p.pairId;
