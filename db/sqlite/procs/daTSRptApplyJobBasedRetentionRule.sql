-- daTSRptApplyJobBasedRetentionRule(pass, reserved): on the pairs of copies
-- that age by jobs (kind bit 0x2000000) a job whose own retention days
-- (DaJobRetentionDays, else the copy's; -1 for ever) are not met at the
-- run's aging-as-of time ("#DA_RunInfo") keeps reason bit 0x2000.
-- Pass 1 (after the jobs to be aged were chosen) also keeps the newest job
-- with data (status 1, 3 or 14) of each subclient and copy, so that job-based
-- retention never ages the last backup.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x2000
 WHERE (AppFlags & 0x2000000) <> 0
   AND ((SELECT c.RetentionDays FROM "#CopyIdInfo" c WHERE c.CopyId = "#DA_JobCopyList".CopyId) < 0
          AND NOT EXISTS (SELECT 1 FROM DaJobRetentionDays d
                           WHERE d.jobId = "#DA_JobCopyList".JobId AND d.hiveCellId = "#DA_JobCopyList".HiveCellId
                             AND d.copyId = "#DA_JobCopyList".CopyId)
        OR EndTime + 86400 * coalesce(
          (SELECT d.retentionDays FROM DaJobRetentionDays d
            WHERE d.jobId = "#DA_JobCopyList".JobId AND d.hiveCellId = "#DA_JobCopyList".HiveCellId
              AND d.copyId = "#DA_JobCopyList".CopyId),
          (SELECT c.RetentionDays FROM "#CopyIdInfo" c WHERE c.CopyId = "#DA_JobCopyList".CopyId))
          > (SELECT asOfTime FROM "#DA_RunInfo")
        OR (:pass = 1 AND JobStatus IN (1, 3, 14)
            AND NOT EXISTS (SELECT 1 FROM "#DA_JobCopyList" k
                             WHERE k.AppId = "#DA_JobCopyList".AppId AND k.CopyId = "#DA_JobCopyList".CopyId
                               AND k.JobStatus IN (1, 3, 14)
                               AND (k.StartTime > "#DA_JobCopyList".StartTime
                                    OR (k.StartTime = "#DA_JobCopyList".StartTime
                                        AND k.JobId > "#DA_JobCopyList".JobId)))));

SELECT 0;
