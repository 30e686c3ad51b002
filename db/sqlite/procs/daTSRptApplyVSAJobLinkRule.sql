-- daTSRptApplyVSAJobLinkRule(reserved): a virtual-server parent job of the
-- batch keeps reason bit 0x20000 while one of its virtual machines' child
-- jobs (DaVSAJobLink) lives ("#DA_LiveJobs": kept in the batch, not to be
-- aged in the run, or not aged outside it).  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x20000
 WHERE EXISTS (SELECT 1 FROM DaVSAJobLink v
                 JOIN "#DA_LiveJobs" l ON l.JobId = v.childJobId AND l.HiveCellId = v.hiveCellId
                WHERE v.parentJobId = "#DA_JobCopyList".JobId AND v.hiveCellId = "#DA_JobCopyList".HiveCellId);

SELECT 0;
