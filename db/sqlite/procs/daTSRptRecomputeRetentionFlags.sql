-- daTSRptRecomputeRetentionFlags(reserved): after the extended and grace
-- rules of a batch, a job copy of the batch that an extended retention rule
-- keeps (reason bit 0x80) is marked ExtendedJob 1.  One row: the number of
-- job copies of the batch that extended retention rules keep.
UPDATE "#DA_JobCopyList" SET ExtendedJob = 1 WHERE (jobRetainReason & 0x80) <> 0;

SELECT (SELECT count(*) FROM "#DA_JobCopyList" WHERE (jobRetainReason & 0x80) <> 0);
