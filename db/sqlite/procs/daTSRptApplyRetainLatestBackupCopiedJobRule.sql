-- daTSRptApplyRetainLatestBackupCopiedJobRule(reserved): on a copy that
-- feeds active secondary copies (type 2, not switched off), the newest job
-- with data of each subclient of the batch that every one of them has
-- copied (RptStJobCopy 100) keeps reason bit 0x40000, so that the source
-- keeps the last backup they share.  One row: 0.
DROP TABLE IF EXISTS temp."#DA_CopiedJobs";
CREATE TEMP TABLE "#DA_CopiedJobs" AS
SELECT j.JobId, j.HiveCellId, j.AppId, j.CopyId, j.StartTime
  FROM "#DA_JobCopyList" j
 WHERE j.JobStatus IN (1, 2, 5)
   AND EXISTS (SELECT 1 FROM archGroupCopy src
                 JOIN archGroupCopy s ON s.archGroupId = src.archGroupId AND s.id <> src.id
                WHERE src.id = j.CopyId AND s.type = 2 AND s.isActive = 1 AND s.origHChiveCellID = 2
                  AND (s.sourceCopyId = src.id OR (s.sourceCopyId = 0 AND src.copy = 1))
                  AND NOT EXISTS (SELECT 1 FROM RptStCopyDisabled d WHERE d.copyId = s.id))
   AND NOT EXISTS (SELECT 1 FROM archGroupCopy src
                     JOIN archGroupCopy s ON s.archGroupId = src.archGroupId AND s.id <> src.id
                    WHERE src.id = j.CopyId AND s.type = 2 AND s.isActive = 1 AND s.origHChiveCellID = 2
                      AND (s.sourceCopyId = src.id OR (s.sourceCopyId = 0 AND src.copy = 1))
                      AND NOT EXISTS (SELECT 1 FROM RptStCopyDisabled d WHERE d.copyId = s.id)
                      AND NOT EXISTS (SELECT 1 FROM RptStJobCopy x
                                       WHERE x.jobId = j.JobId AND x.copyId = s.id AND x.copyStatus = 100));

UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x40000
 WHERE EXISTS (SELECT 1 FROM "#DA_CopiedJobs" c
                WHERE c.JobId = "#DA_JobCopyList".JobId AND c.HiveCellId = "#DA_JobCopyList".HiveCellId
                  AND c.CopyId = "#DA_JobCopyList".CopyId
                  AND NOT EXISTS (SELECT 1 FROM "#DA_CopiedJobs" n
                                   WHERE n.AppId = c.AppId AND n.CopyId = c.CopyId
                                     AND (n.StartTime > c.StartTime OR (n.StartTime = c.StartTime AND n.JobId > c.JobId))));

DROP TABLE temp."#DA_CopiedJobs";

SELECT 0;
