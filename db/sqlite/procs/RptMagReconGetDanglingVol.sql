-- RptMagReconGetDanglingVol(first, jobId): the dangling volumes of the disk-library
-- reconciliation (kind 2 of rpt_media_recon_volumes) of the report job's
-- copies (rpt_media_job_copies; a job naming no policy or copy: all) and
-- libraries (RptJobSelectionIds kind 6; none listed: all).  The first input
-- is not read.  The report job's user (rpt_job_visible) sees the volumes of
-- the libraries and storage policies it may see, with the names of the
-- library's media agents it may see (rpt_media_job_ma_names).  Ordered by
-- library, mount path, volume id.
SELECT adminJobId, volumeId, mountPathId, copyId, libraryId, dataSize, pruneStatus, pruneDate, reconDate,
       numOfChunks, mountPath, policyName, copyName, libraryName,
       coalesce((SELECT n.maNames FROM rpt_media_job_ma_names n
                  WHERE n.reportJobId = :jobId AND n.libraryId = v.libraryId), maNames)
  FROM rpt_media_recon_volumes v
 WHERE kind = 2
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind IN (4, 5))
        OR copyId IN (SELECT copyId FROM rpt_media_job_copies WHERE reportJobId = :jobId))
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 6)
        OR libraryId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 6))
   AND EXISTS (SELECT 1 FROM rpt_job_visible s
                WHERE s.reportJobId = :jobId AND s.entityType = 4 AND s.entityId = v.libraryId)
   AND (NOT EXISTS (SELECT 1 FROM archGroupCopy c WHERE c.id = v.copyId)
        OR EXISTS (SELECT 1 FROM archGroupCopy c JOIN rpt_job_visible s ON s.entityType = 5 AND s.entityId = c.archGroupId
                    WHERE c.id = v.copyId AND s.reportJobId = :jobId))
 ORDER BY libraryId, mountPathId, volumeId;
