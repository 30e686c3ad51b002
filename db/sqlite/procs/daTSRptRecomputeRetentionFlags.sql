-- daTSRptRecomputeRetentionFlags(reserved): after the extended and grace
-- rules of a batch, the jobs they chose ("#DA_ExtKept") are recorded in
-- "#archJobCopyExtendedRpt" with their extended retention word (the period
-- bits of their rules; a grace rule adds 0x80 and 0x2000000), added to a
-- row the job already has there, and keep reason bit 0x80 in the batch;
-- every job copy of the batch that an extended retention rule keeps (0x80)
-- is marked ExtendedJob 1.  The period bits are single bits, so their
-- distinct sum is their union.  One row: the number of job copies of the
-- batch that extended retention rules keep.
DROP TABLE IF EXISTS temp."#DA_ExtWord";
CREATE TEMP TABLE "#DA_ExtWord" AS
SELECT JobId, HiveCellId, AppId, CopyId,
       sum(DISTINCT bits) + CASE WHEN max(grace) = 1 THEN 0x2000080 ELSE 0 END AS word
  FROM "#DA_ExtKept"
 GROUP BY JobId, HiveCellId, AppId, CopyId;
CREATE INDEX "Idx_DA_ExtWord" ON "#DA_ExtWord" (JobId, HiveCellId, CopyId);

UPDATE "#archJobCopyExtendedRpt"
   SET extRetentionFlags = extRetentionFlags
                           | (SELECT w.word FROM "#DA_ExtWord" w
                               WHERE w.JobId = "#archJobCopyExtendedRpt".jobId
                                 AND w.HiveCellId = "#archJobCopyExtendedRpt".hiveCellId
                                 AND w.CopyId = "#archJobCopyExtendedRpt".CopyId)
 WHERE dataType = 1
   AND EXISTS (SELECT 1 FROM "#DA_ExtWord" w
                WHERE w.JobId = "#archJobCopyExtendedRpt".jobId AND w.HiveCellId = "#archJobCopyExtendedRpt".hiveCellId
                  AND w.CopyId = "#archJobCopyExtendedRpt".CopyId);

INSERT INTO "#archJobCopyExtendedRpt" (AppId, CopyId, jobId, dataType, hiveCellId, extRetentionFlags)
SELECT w.AppId, w.CopyId, w.JobId, 1, w.HiveCellId, w.word
  FROM "#DA_ExtWord" w
 WHERE NOT EXISTS (SELECT 1 FROM "#archJobCopyExtendedRpt" x
                    WHERE x.jobId = w.JobId AND x.hiveCellId = w.HiveCellId AND x.CopyId = w.CopyId
                      AND x.dataType = 1);

UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x80
 WHERE EXISTS (SELECT 1 FROM "#DA_ExtWord" w
                WHERE w.JobId = "#DA_JobCopyList".JobId AND w.HiveCellId = "#DA_JobCopyList".HiveCellId
                  AND w.CopyId = "#DA_JobCopyList".CopyId);

DELETE FROM "#DA_ExtKept";
DROP TABLE temp."#DA_ExtWord";

UPDATE "#DA_JobCopyList" SET ExtendedJob = 1 WHERE (jobRetainReason & 0x80) <> 0;

SELECT (SELECT count(*) FROM "#DA_JobCopyList" WHERE (jobRetainReason & 0x80) <> 0);
