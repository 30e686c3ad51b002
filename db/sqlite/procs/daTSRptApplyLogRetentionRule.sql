-- daTSRptApplyLogRetentionRule(reserved): logs are restored in sequence, so
-- a log backup of the batch that no rule kept keeps reason bit 0x400000
-- while a later log of the same chain (DaLogChain: the same data job) is
-- kept on the same copy.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x400000
 WHERE jobRetainReason = 0 AND (AppFlags & 0x10000000) <> 0
   AND EXISTS (SELECT 1
                 FROM DaLogChain c
                 JOIN DaLogChain n ON n.dataJobId = c.dataJobId AND n.hiveCellId = c.hiveCellId
                 JOIN "#DA_JobCopyList" k ON k.JobId = n.logJobId AND k.HiveCellId = n.hiveCellId
                WHERE c.logJobId = "#DA_JobCopyList".JobId AND c.hiveCellId = "#DA_JobCopyList".HiveCellId
                  AND k.CopyId = "#DA_JobCopyList".CopyId AND k.StartTime > "#DA_JobCopyList".StartTime
                  AND k.jobRetainReason <> 0);

SELECT 0;
