-- daTSRptGetSqlChainLogs(agingAsOfDays): the SQL logs chain check before
-- the log chain.  A data job that its chain retained for a reason of its
-- own (any bit but 0x800, which the logs themselves gave it) keeps the log
-- backups that continue it on the same copy ("#DA_LogChainCopies"): they go
-- into "#ArchSQLJobCopyToBeRetained" with file type 2, for the log link
-- rule.  The data jobs' outcome already holds the aging-as-of day.  One
-- row: 0.
DELETE FROM "#ArchSQLJobCopyToBeRetained" WHERE fileType = 2;

INSERT INTO "#ArchSQLJobCopyToBeRetained" (jobId, hiveCellId, copyId, fileType, appId)
SELECT DISTINCT logJobId, hiveCellId, CopyId, 2, logAppId FROM "#DA_LogChainCopies" WHERE (dataReason & ~0x800) <> 0;

SELECT 0;
