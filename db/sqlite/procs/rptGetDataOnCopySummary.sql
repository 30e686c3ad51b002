-- rptGetDataOnCopySummary(jobId): one row per copy (type 5 left out) of the
-- policies of the job's selection (kind 4 a policy, kind 5 a copy standing
-- for its policy; none: every policy), in policy and copy order.  On the
-- primary copy: its job-copy rows of RptJcJobCopy in state 100 or above.  On
-- a secondary copy: the jobs copied to it (a copy time), as its job list
-- counts them in its totals; to copy: its other jobs, those its job list
-- shows as not copied yet, so that the jobs on and to copy are the rows of
-- the copy's job list.  The throughput sample and the last auxiliary copy
-- job come from RptJcAuxCopy.
WITH picked(id) AS (
  SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 4
  UNION
  SELECT c.archGroupId FROM RptJobSelectionIds s JOIN archGroupCopy c ON c.id = s.id
   WHERE s.reportJobId = :jobId AND s.kind = 5
),
chosen(id) AS (
  SELECT id FROM archGroup WHERE NOT EXISTS (SELECT 1 FROM picked) OR id IN (SELECT id FROM picked)
)
SELECT a.id, a.name, c.id, c.name, CASE WHEN c.id = a.defaultCopy THEN 0 ELSE c.type END,
       (SELECT count(*) FROM rpt_jc_jobs j WHERE j.copyId = c.id AND
               CASE WHEN c.id = a.defaultCopy THEN j.dataState >= 100 ELSE j.copyTime > 0 END),
       COALESCE((SELECT sum(j.appSize) FROM rpt_jc_jobs j WHERE j.copyId = c.id AND
                        CASE WHEN c.id = a.defaultCopy THEN j.dataState >= 100 ELSE j.copyTime > 0 END), 0),
       COALESCE((SELECT sum(j.sizeOnMedia) FROM rpt_jc_jobs j WHERE j.copyId = c.id AND
                        CASE WHEN c.id = a.defaultCopy THEN j.dataState >= 100 ELSE j.copyTime > 0 END), 0),
       (SELECT count(*) FROM rpt_jc_jobs j WHERE j.copyId = c.id AND
               CASE WHEN c.id = a.defaultCopy THEN j.dataState < 100 ELSE j.copyTime <= 0 END),
       COALESCE((SELECT sum(j.appSize) FROM rpt_jc_jobs j WHERE j.copyId = c.id AND
                        CASE WHEN c.id = a.defaultCopy THEN j.dataState < 100 ELSE j.copyTime <= 0 END), 0),
       COALESCE(x.bytesSample, 0), COALESCE(x.secondsSample, 0), COALESCE(x.lastJobId, 0),
       COALESCE(x.lastStartTime, 0), COALESCE(x.lastStatus, 0), COALESCE(x.lastState, 0)
  FROM archGroup a
  JOIN chosen ch ON ch.id = a.id
  JOIN archGroupCopy c ON c.archGroupId = a.id AND c.type <> 5
  LEFT JOIN RptJcAuxCopy x ON x.copyId = c.id
 ORDER BY a.id, c.id;
