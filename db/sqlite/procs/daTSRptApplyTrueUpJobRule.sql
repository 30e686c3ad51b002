-- daTSRptApplyTrueUpJobRule(reserved): the newest true-up job (DaTrueUpJob)
-- of each subclient of the batch keeps reason bit 0x1000000 on its copy:
-- the index of the later jobs was brought in line by it.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x1000000
 WHERE EXISTS (SELECT 1 FROM DaTrueUpJob t
                WHERE t.jobId = "#DA_JobCopyList".JobId AND t.hiveCellId = "#DA_JobCopyList".HiveCellId)
   AND NOT EXISTS (SELECT 1 FROM "#DA_JobCopyList" n
                     JOIN DaTrueUpJob t ON t.jobId = n.JobId AND t.hiveCellId = n.HiveCellId
                    WHERE n.AppId = "#DA_JobCopyList".AppId AND n.CopyId = "#DA_JobCopyList".CopyId
                      AND (n.StartTime > "#DA_JobCopyList".StartTime
                           OR (n.StartTime = "#DA_JobCopyList".StartTime AND n.JobId > "#DA_JobCopyList".JobId)));

SELECT 0;
