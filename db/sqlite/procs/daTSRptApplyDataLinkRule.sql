-- daTSRptApplyDataLinkRule(reserved): a job of the batch whose data another
-- job refers to (DaDataLink) keeps reason bit 0x10000 while that job lives
-- ("#DA_LiveJobs": kept in the batch, not to be aged in the run, or not
-- aged outside it).  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x10000
 WHERE EXISTS (SELECT 1 FROM DaDataLink d
                 JOIN "#DA_LiveJobs" l ON l.JobId = d.linkedJobId AND l.HiveCellId = d.hiveCellId
                WHERE d.jobId = "#DA_JobCopyList".JobId AND d.hiveCellId = "#DA_JobCopyList".HiveCellId);

SELECT 0;
