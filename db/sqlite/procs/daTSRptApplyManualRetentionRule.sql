-- daTSRptApplyManualRetentionRule(reserved): jobs of the batch that a user
-- retains by hand keep reason bit 0x2 (ManualRet, set while the retention of
-- DaManualRetention holds at the run's aging-as-of time, "#DA_RunInfo"); a
-- retention that has run out by then is listed in
-- "#ExpiredManualRetainedJob" once.  See "Data aging model" in
-- db/sqlite/README.md.  One row: 0.
INSERT INTO "#ExpiredManualRetainedJob" (CopyId, JobId, HiveCellId)
SELECT l.CopyId, l.JobId, l.HiveCellId
  FROM "#DA_JobCopyList" l
  JOIN DaManualRetention m ON m.jobId = l.JobId AND m.hiveCellId = l.HiveCellId AND m.copyId = l.CopyId
 WHERE m.retainUntil > 0 AND m.retainUntil <= (SELECT asOfTime FROM "#DA_RunInfo")
   AND NOT EXISTS (SELECT 1 FROM "#ExpiredManualRetainedJob" e
                    WHERE e.CopyId = l.CopyId AND e.JobId = l.JobId AND e.HiveCellId = l.HiveCellId);

UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x2 WHERE ManualRet <> 0;

SELECT 0;
