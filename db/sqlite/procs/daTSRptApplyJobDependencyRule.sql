-- daTSRptApplyJobDependencyRule(reserved): a job that a retained job of the
-- same copy needs (DaJobDependency, followed through chains of needs) keeps
-- reason bit 0x4000.  The jobs needed are gathered first, so the result does
-- not hang on the order of the rows.  One row: 0.
DROP TABLE IF EXISTS temp."#DA_JobsNeeded";
CREATE TEMP TABLE "#DA_JobsNeeded" AS
WITH RECURSIVE needed(jobId, hiveCellId, copyId) AS (
  SELECT d.dependsOnJobId, d.hiveCellId, k.CopyId
    FROM DaJobDependency d
    JOIN "#DA_JobCopyList" k ON k.JobId = d.jobId AND k.HiveCellId = d.hiveCellId
   WHERE k.jobRetainReason <> 0
  UNION
  SELECT d.dependsOnJobId, d.hiveCellId, n.copyId
    FROM DaJobDependency d
    JOIN needed n ON n.jobId = d.jobId AND n.hiveCellId = d.hiveCellId
)
SELECT jobId, hiveCellId, copyId FROM needed;

UPDATE "#DA_JobCopyList" SET jobRetainReason = jobRetainReason | 0x4000
 WHERE EXISTS (SELECT 1 FROM "#DA_JobsNeeded" n
                WHERE n.jobId = "#DA_JobCopyList".JobId AND n.hiveCellId = "#DA_JobCopyList".HiveCellId
                  AND n.copyId = "#DA_JobCopyList".CopyId);

DROP TABLE temp."#DA_JobsNeeded";

SELECT 0;
