-- daTSRptDisableToBeCopiedJobs(reserved): the last rule of a batch.  A job
-- of the batch that "#ArchJobCopy" shows as to be aged is not aged after
-- all when a rule kept it after the jobs to be aged were chosen (the second
-- pass of the cycle and job-based rules: its reason word in the batch is
-- set), or while it still waits to be copied: it has data (status 1, 3 or 14)
-- and an active secondary copy (type 2, not switched off) fed by its copy
-- is still to copy it, by the rule of daTSRptApplyAuxCopyRule (reason bit
-- 0x200, RetainForAuxCopy 1).  One row: 0.
UPDATE "#ArchJobCopy"
   SET pruneStatus = 0,
       jobRetainReason = (SELECT b.jobRetainReason FROM "#DA_JobCopyList" b
                           WHERE b.JobId = "#ArchJobCopy".JobId AND b.HiveCellId = "#ArchJobCopy".HiveCellId
                             AND b.CopyId = "#ArchJobCopy".CopyId AND b.AppId = "#ArchJobCopy".AppId)
 WHERE pruneStatus = 1
   AND (JobId, HiveCellId, CopyId) IN (SELECT JobId, HiveCellId, CopyId FROM "#DA_JobCopyList"
                                        WHERE jobRetainReason <> 0);

UPDATE "#ArchJobCopy"
   SET pruneStatus = 0, jobRetainReason = jobRetainReason | 0x200, RetainForAuxCopy = 1
 WHERE pruneStatus = 1 AND JobStatus IN (1, 3, 14)
   AND (JobId, HiveCellId, CopyId) IN (SELECT JobId, HiveCellId, CopyId FROM "#DA_JobCopyList")
   AND EXISTS (SELECT 1
                 FROM archGroupCopy src
                 JOIN archGroupCopy s ON s.archGroupId = src.archGroupId AND s.id <> src.id
                WHERE src.id = "#ArchJobCopy".CopyId
                  AND s.type = 2 AND s.isActive = 1 AND s.origHChiveCellID = 2
                  AND (s.sourceCopyId = src.id OR (s.sourceCopyId = 0 AND src.copy = 1))
                  AND NOT EXISTS (SELECT 1 FROM RptStCopyDisabled d WHERE d.copyId = s.id)
                  AND EXISTS (SELECT 1 FROM rpt_jc_jobs t
                               WHERE t.jobId = "#ArchJobCopy".JobId AND t.hiveCellId = "#ArchJobCopy".HiveCellId
                                 AND t.copyId = s.id AND t.toCopy));

SELECT 0;
