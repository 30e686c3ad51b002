-- RptMagReconGetDanglingVol(first, jobId): the dangling volumes of the disk-library
-- reconciliation (kind 2 of rpt_media_recon_volumes) of the report job's
-- copies (rpt_media_job_copies; a job naming no policy or copy: all) and
-- libraries (RptJobSelectionIds kind 6; none listed: all).  The first input
-- is not read.  Ordered by library, mount path, volume id.
SELECT adminJobId, volumeId, mountPathId, copyId, libraryId, dataSize, pruneStatus, pruneDate, reconDate,
       numOfChunks, mountPath, policyName, copyName, libraryName, maNames
  FROM rpt_media_recon_volumes v
 WHERE kind = 2
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind IN (4, 5))
        OR copyId IN (SELECT copyId FROM rpt_media_job_copies WHERE reportJobId = :jobId))
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 6)
        OR libraryId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 6))
 ORDER BY libraryId, mountPathId, volumeId;
