-- daTSRptPopulateToBeAgedJobs(reserved): carries the outcome of the batch's
-- retention rules into the run work tables: every job copy of the batch
-- ("#DA_JobCopyList") gets its reason word, aux-copy and extended marks (and
-- the extended retention word of a job kept with 0x80) in
-- "#ArchJobCopy", and its prune status: 1 (would be aged) when no rule kept
-- it, else 0.  One row: 0, the number of job copies of the batch that would
-- be aged.
UPDATE "#ArchJobCopy"
   SET (jobRetainReason, RetainForAuxCopy, ExtendedJob, pruneStatus, extRetentionFlags) =
       (SELECT b.jobRetainReason, b.RetainForAuxCopy, b.ExtendedJob, CASE WHEN b.jobRetainReason = 0 THEN 1 ELSE 0 END,
               CASE WHEN (b.jobRetainReason & 0x80) = 0 THEN 0
                    ELSE coalesce((SELECT x.extRetentionFlags FROM "#archJobCopyExtendedRpt" x
                                    WHERE x.jobId = b.JobId AND x.hiveCellId = b.HiveCellId AND x.CopyId = b.CopyId
                                      AND x.dataType = 1), 0) END
          FROM "#DA_JobCopyList" b
         WHERE b.JobId = "#ArchJobCopy".JobId AND b.HiveCellId = "#ArchJobCopy".HiveCellId
           AND b.CopyId = "#ArchJobCopy".CopyId AND b.AppId = "#ArchJobCopy".AppId)
 WHERE (JobId, HiveCellId, CopyId) IN (SELECT JobId, HiveCellId, CopyId FROM "#DA_JobCopyList");

SELECT 0, (SELECT count(*) FROM "#DA_JobCopyList" WHERE jobRetainReason = 0);
