-- daTSRptApplySQLChainRule(reserved): a data job of the batch that a log
-- backup still needs (file type 1 in "#ArchSQLJobCopyToBeRetained", put
-- there by the SQL chain check) keeps reason bit 0x800 on its copy.  One
-- row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x800
 WHERE EXISTS (SELECT 1 FROM "#ArchSQLJobCopyToBeRetained" r
                WHERE r.jobId = "#DA_JobCopyList".JobId AND r.hiveCellId = "#DA_JobCopyList".HiveCellId
                  AND r.copyId = "#DA_JobCopyList".CopyId AND r.fileType = 1);

SELECT 0;
