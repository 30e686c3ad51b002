-- RptMagReconGetOrphanJob(first, jobId): the orphan jobs of the disk-library
-- reconciliation (RptMdReconOrphanJob) in the report job's selection
-- (rpt_media_job_copies: a listed copy, or every copy of a listed policy none
-- of whose copies is listed; RptJobSelectionIds kind 6: the listed libraries).
-- No row of a kind selects all.  The first input is not read.  The report
-- job's user (rpt_job_visible) sees the jobs of the clients, libraries and
-- storage policies it may see, with the names of the library's media agents
-- it may see (rpt_media_job_ma_names).  Ordered by reconciliation time, job
-- id.
SELECT o.jobId, o.adminJobId, o.clientId, o.appTypeId, o.copyId, o.libraryId, o.reconDate,
       coalesce(c.name, ''), coalesce(t.name, ''), coalesce(g.name, ''), coalesce(cp.name, ''),
       coalesce(lib.AliasName, ''), coalesce(n.maNames, l.maNames, '')
  FROM RptMdReconOrphanJob o
  LEFT JOIN APP_Client c ON c.id = o.clientId
  LEFT JOIN APP_iDAType t ON t.type = o.appTypeId
  LEFT JOIN archGroupCopy cp ON cp.id = o.copyId
  LEFT JOIN archGroup g ON g.id = cp.archGroupId
  LEFT JOIN MMLibrary lib ON lib.LibraryId = o.libraryId
  LEFT JOIN RptMdLibrary l ON l.libraryId = o.libraryId
  LEFT JOIN rpt_media_job_ma_names n ON n.reportJobId = :jobId AND n.libraryId = o.libraryId
 WHERE (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind IN (4, 5))
        OR o.copyId IN (SELECT copyId FROM rpt_media_job_copies WHERE reportJobId = :jobId))
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 6)
        OR o.libraryId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 6))
   AND EXISTS (SELECT 1 FROM rpt_job_visible s WHERE s.reportJobId = :jobId AND s.entityType = 1 AND s.entityId = o.clientId)
   AND EXISTS (SELECT 1 FROM rpt_job_visible s WHERE s.reportJobId = :jobId AND s.entityType = 4 AND s.entityId = o.libraryId)
   AND (g.id IS NULL
        OR EXISTS (SELECT 1 FROM rpt_job_visible s WHERE s.reportJobId = :jobId AND s.entityType = 5 AND s.entityId = g.id))
 ORDER BY o.reconDate, o.jobId;
