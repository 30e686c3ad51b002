-- daTSRptApplyReferenceCopyRule(reserved): a job of the batch that a
-- reference copy points to on its copy (DaReferenceCopy: for as long as the
-- reference stands, or until a time after the run's aging-as-of time in
-- "#DA_RunInfo") keeps reason bit 0x200000.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x200000
 WHERE EXISTS (SELECT 1 FROM DaReferenceCopy r
                WHERE r.jobId = "#DA_JobCopyList".JobId AND r.hiveCellId = "#DA_JobCopyList".HiveCellId
                  AND r.copyId = "#DA_JobCopyList".CopyId
                  AND (r.referencedUntil = 0
                       OR r.referencedUntil > (SELECT asOfTime FROM "#DA_RunInfo")));

SELECT 0;
