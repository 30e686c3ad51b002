-- daTSRptApplyAuxCopyRule(reserved): a job with data (status 1, 3 or 14)
-- keeps reason bit 0x200 and RetainForAuxCopy 1 while a secondary copy fed by
-- the job's copy has not copied it: an active secondary copy (type 2) of the
-- same policy in the local domain, not switched off (RptStCopyDisabled),
-- whose source is the copy (sourceCopyId, or the primary when it is 0),
-- where the job is still to be copied: the rule of the jobs in copies
-- (toCopy of rpt_jc_jobs: waiting, partly copied, being copied or pending
-- there); a job not picked for that copy is not waited for.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x200, RetainForAuxCopy = 1
 WHERE JobStatus IN (1, 3, 14)
   AND EXISTS (SELECT 1
                 FROM archGroupCopy src
                 JOIN archGroupCopy s ON s.archGroupId = src.archGroupId AND s.id <> src.id
                WHERE src.id = "#DA_JobCopyList".CopyId
                  AND s.type = 2 AND s.isActive = 1 AND s.origHChiveCellID = 2
                  AND (s.sourceCopyId = src.id OR (s.sourceCopyId = 0 AND src.copy = 1))
                  AND NOT EXISTS (SELECT 1 FROM RptStCopyDisabled d WHERE d.copyId = s.id)
                  AND EXISTS (SELECT 1 FROM rpt_jc_jobs t
                               WHERE t.jobId = "#DA_JobCopyList".JobId AND t.hiveCellId = "#DA_JobCopyList".HiveCellId
                                 AND t.copyId = s.id AND t.toCopy));

SELECT 0;
