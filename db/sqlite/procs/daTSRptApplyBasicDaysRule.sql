-- daTSRptApplyBasicDaysRule(agingAsOfDays): a job of the batch whose copy's
-- retention days are not met on the aging-as-of day (the run's moment plus
-- agingAsOfDays days) keeps reason bit 0x10: it ended less than the copy's days before
-- that day, or its copy keeps its jobs for ever (days -1).  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x10
 WHERE (SELECT c.RetentionDays FROM "#CopyIdInfo" c WHERE c.CopyId = "#DA_JobCopyList".CopyId) < 0
    OR EndTime + 86400 * (SELECT c.RetentionDays FROM "#CopyIdInfo" c WHERE c.CopyId = "#DA_JobCopyList".CopyId)
       > (SELECT runTime FROM "#DA_RunInfo") + 86400 * :agingAsOfDays;

SELECT 0;
