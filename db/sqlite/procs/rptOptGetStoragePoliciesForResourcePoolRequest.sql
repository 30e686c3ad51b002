-- rptOptGetStoragePoliciesForResourcePoolRequest(jobId, second): the copies
-- of the report job's selection (rpt_media_job_copies; a job naming no
-- policy or copy: all) whose storage has a storage-manager relation
-- (RptMdPoolRelation), with the copy type (archGroupCopy.type), the control
-- host, its storage-manager server (RptMdDfmLogin; '' when it has no login)
-- and the relation and node, of the storage policies the report job's user
-- may see (rpt_job_visible; a job without a stored selection: none).  The
-- second input is not read.  Ordered by
-- control host, policy and copy, so that the copies of one control host
-- come together.
SELECT g.id, g.name, c.id, c.name, c.type, r.controlHostId, coalesce(l.serverName, ''), r.extRelationId, r.nodeId
  FROM RptMdPoolRelation r
  JOIN archGroupCopy c ON c.id = r.copyId
  JOIN archGroup g ON g.id = c.archGroupId
  LEFT JOIN RptMdDfmLogin l ON l.controlHostId = r.controlHostId
 WHERE (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind IN (4, 5))
        OR c.id IN (SELECT copyId FROM rpt_media_job_copies WHERE reportJobId = :jobId))
   AND EXISTS (SELECT 1 FROM rpt_job_visible v
                WHERE v.reportJobId = :jobId AND v.entityType = 5 AND v.entityId = g.id)
 ORDER BY r.controlHostId, g.id, c.id;
