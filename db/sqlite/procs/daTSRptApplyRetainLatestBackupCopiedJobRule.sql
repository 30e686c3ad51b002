-- daTSRptApplyRetainLatestBackupCopiedJobRule(reserved): on a copy that
-- feeds active secondary copies (type 2, not switched off), the newest job
-- with data of each subclient of the batch that every one of them has
-- copied (RptStJobCopy 100) keeps reason bit 0x40000, so that the source
-- keeps the last backup they share.  One row: 0.
DROP TABLE IF EXISTS temp."#DA_FedCopies";
CREATE TEMP TABLE "#DA_FedCopies" AS
SELECT DISTINCT src.id AS sourceId, s.id AS copyId
  FROM archGroupCopy src
  JOIN archGroupCopy s ON s.archGroupId = src.archGroupId AND s.id <> src.id
 WHERE src.id IN (SELECT CopyId FROM "#DA_AppCopyList")
   AND s.type = 2 AND s.isActive = 1 AND s.origHChiveCellID = 2
   AND (s.sourceCopyId = src.id OR (s.sourceCopyId = 0 AND src.copy = 1))
   AND NOT EXISTS (SELECT 1 FROM RptStCopyDisabled d WHERE d.copyId = s.id);

DROP TABLE IF EXISTS temp."#DA_CopiedJobs";
CREATE TEMP TABLE "#DA_CopiedJobs" AS
SELECT JobId, HiveCellId, CopyId
  FROM (SELECT j.JobId, j.HiveCellId, j.CopyId,
               row_number() OVER (PARTITION BY j.AppId, j.CopyId ORDER BY j.StartTime DESC, j.JobId DESC) AS n
          FROM "#DA_JobCopyList" j
         WHERE j.JobStatus IN (1, 3, 14)
           AND j.CopyId IN (SELECT sourceId FROM "#DA_FedCopies")
           AND NOT EXISTS (SELECT 1 FROM "#DA_FedCopies" f
                            WHERE f.sourceId = j.CopyId
                              AND NOT EXISTS (SELECT 1 FROM RptStJobCopy x
                                               WHERE x.jobId = j.JobId AND x.copyId = f.copyId
                                                 AND x.copyStatus = 100)))
 WHERE n = 1;

UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x40000
 WHERE (JobId, HiveCellId, CopyId) IN (SELECT JobId, HiveCellId, CopyId FROM "#DA_CopiedJobs");

DROP TABLE temp."#DA_CopiedJobs";
DROP TABLE temp."#DA_FedCopies";

SELECT 0;
