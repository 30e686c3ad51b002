-- daTSRptApplyCycleDependencyRule(reserved): a job not retained otherwise
-- keeps reason bit 0x100 when a later incremental or differential job of the
-- same cycle (subclient, copy, CycleId) is retained: that job needs the
-- cycle's earlier jobs to be restored.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x100
 WHERE jobRetainReason = 0
   AND EXISTS (SELECT 1 FROM "#DA_JobCopyList" k
                WHERE k.AppId = "#DA_JobCopyList".AppId AND k.CopyId = "#DA_JobCopyList".CopyId
                  AND k.CycleId = "#DA_JobCopyList".CycleId AND k.StartTime > "#DA_JobCopyList".StartTime
                  AND k.BkpLevel <> 1 AND k.jobRetainReason <> 0);

SELECT 0;
