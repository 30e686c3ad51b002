-- daTSRptApplyCompliancePolicyRule(reserved): on a copy under a compliance
-- lock (DaComplianceLock), a job of the batch that ended less than the
-- lock's days before the run's aging-as-of time ("#DA_RunInfo") keeps
-- reason bit 0x100000.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x100000
 WHERE EndTime + 86400 * (SELECT c.lockDays FROM DaComplianceLock c WHERE c.copyId = "#DA_JobCopyList".CopyId)
       > (SELECT asOfTime FROM "#DA_RunInfo");

SELECT 0;
