-- daTSRptApplyDDBBackupRetentionRule(reserved): of the deduplication-database
-- backup subclients (kind bit 0x4000000) the two newest jobs with data
-- (status 1, 3 or 14) of each subclient and copy keep reason bit 0x1000: the
-- store can only be rebuilt from them.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x1000
 WHERE (AppFlags & 0x4000000) <> 0 AND JobStatus IN (1, 3, 14)
   AND (SELECT count(*) FROM "#DA_JobCopyList" k
         WHERE k.AppId = "#DA_JobCopyList".AppId AND k.CopyId = "#DA_JobCopyList".CopyId
           AND k.JobStatus IN (1, 3, 14)
           AND (k.StartTime > "#DA_JobCopyList".StartTime
                OR (k.StartTime = "#DA_JobCopyList".StartTime AND k.JobId > "#DA_JobCopyList".JobId))) < 2;

SELECT 0;
