-- daTSRptGetSqlChainData(agingAsOfDays): the SQL chain check before the SQL
-- data chain.  A log backup (a job of a log subclient, kind 0x10000000)
-- that stays on its copy on the aging-as-of day (the run's moment plus
-- agingAsOfDays days: it ended less than its retention days before, or a manual
-- retention holds) needs the data job whose restore it continues on the
-- same copy ("#DA_LogChainCopies"): that data job goes into
-- "#ArchSQLJobCopyToBeRetained" with file type 1, for the SQL chain rule of
-- its batch.  One row: 0.
DELETE FROM "#ArchSQLJobCopyToBeRetained" WHERE fileType = 1;

INSERT INTO "#ArchSQLJobCopyToBeRetained" (jobId, hiveCellId, copyId, fileType, appId)
SELECT DISTINCT dataJobId, hiveCellId, CopyId, 1, dataAppId FROM "#DA_LogChainCopies"
 WHERE logManualRet = 1 OR logKeptUntil > (SELECT runTime FROM "#DA_RunInfo") + 86400 * :agingAsOfDays;

SELECT 0;
