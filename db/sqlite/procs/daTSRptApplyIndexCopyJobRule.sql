-- daTSRptApplyIndexCopyJobRule(reserved): a job with data of the batch that
-- ended after the last copy of its subclient's index (DaIndexCopy) is in no
-- copied index yet and keeps reason bit 0x2000000.  One row: 0.
UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x2000000
 WHERE JobStatus IN (1, 3, 14)
   AND EndTime > (SELECT i.lastCopyTime FROM DaIndexCopy i WHERE i.appId = "#DA_JobCopyList".AppId);

SELECT 0;
