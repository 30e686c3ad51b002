-- daTSRptApplyMaterializationRule(reserved): a job whose materialization on
-- its copy is still pending (DaMaterializationPending) keeps reason bit
-- 0x400.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x400
 WHERE EXISTS (SELECT 1 FROM DaMaterializationPending m
                WHERE m.jobId = "#DA_JobCopyList".JobId AND m.hiveCellId = "#DA_JobCopyList".HiveCellId
                  AND m.copyId = "#DA_JobCopyList".CopyId);

SELECT 0;
