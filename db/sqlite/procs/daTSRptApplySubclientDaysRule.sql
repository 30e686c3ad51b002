-- daTSRptApplySubclientDaysRule(agingAsOfDays, reserved): a job of the batch
-- whose subclient has retention days of its own (DaSubclientRetention) and
-- that ended less than those days before the aging-as-of day (the run's
-- moment plus agingAsOfDays days) keeps reason bit 0x8000000.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x8000000
 WHERE EndTime + 86400 * (SELECT s.retentionDays FROM DaSubclientRetention s WHERE s.appId = "#DA_JobCopyList".AppId)
       > (SELECT runTime FROM "#DA_RunInfo") + 86400 * :agingAsOfDays;

SELECT 0;
