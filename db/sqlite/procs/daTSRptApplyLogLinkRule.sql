-- daTSRptApplyLogLinkRule(reserved): a log backup of the batch that a
-- retained data job needs (file type 2 in "#ArchSQLJobCopyToBeRetained",
-- put there by the SQL logs chain check) keeps reason bit 0x800000 on its
-- copy.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x800000
 WHERE EXISTS (SELECT 1 FROM "#ArchSQLJobCopyToBeRetained" r
                WHERE r.jobId = "#DA_JobCopyList".JobId AND r.hiveCellId = "#DA_JobCopyList".HiveCellId
                  AND r.copyId = "#DA_JobCopyList".CopyId AND r.fileType = 2);

SELECT 0;
