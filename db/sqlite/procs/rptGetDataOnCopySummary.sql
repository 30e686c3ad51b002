-- rptGetDataOnCopySummary(jobId): one row per copy (type 5 left out) of the
-- policies of the job's selection (kind 4 a policy, kind 5 a copy standing
-- for its policy; none: every policy), in policy and copy order.  The jobs
-- on a copy and still to copy are those of the one rule of the view
-- rpt_jc_jobs (onCopy, toCopy): on the primary copy its job-copy rows in
-- state 100 or above; on a secondary copy the jobs copied to it (a copy
-- time), as its job list counts them in its totals, and to copy the jobs
-- its job list shows waiting or being copied.  The throughput sample comes
-- from RptJcAuxCopy, the last auxiliary copy job from the job history
-- (rpt_jc_last_aux_copy).
WITH picked(id) AS (
  SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 4
  UNION
  SELECT c.archGroupId FROM RptJobSelectionIds s JOIN archGroupCopy c ON c.id = s.id
   WHERE s.reportJobId = :jobId AND s.kind = 5
),
chosen(id) AS (
  SELECT id FROM archGroup WHERE NOT EXISTS (SELECT 1 FROM picked) OR id IN (SELECT id FROM picked)
),
sums(copyId, jobsOn, bytesOn, mediaOn, jobsTo, bytesTo) AS (
  SELECT j.copyId, sum(j.onCopy), sum(CASE WHEN j.onCopy THEN j.appSize ELSE 0 END),
         sum(CASE WHEN j.onCopy THEN j.sizeOnMedia ELSE 0 END), sum(j.toCopy),
         sum(CASE WHEN j.toCopy THEN j.appSize ELSE 0 END)
    FROM rpt_jc_jobs j JOIN chosen ch ON ch.id = j.policyId
   GROUP BY j.copyId
)
SELECT a.id, a.name, c.id, c.name, CASE WHEN c.id = a.defaultCopy THEN 0 ELSE c.type END,
       COALESCE(s.jobsOn, 0), COALESCE(s.bytesOn, 0), COALESCE(s.mediaOn, 0),
       COALESCE(s.jobsTo, 0), COALESCE(s.bytesTo, 0),
       COALESCE(x.bytesSample, 0), COALESCE(x.secondsSample, 0), COALESCE(l.jobId, 0),
       COALESCE(l.startTime, 0), COALESCE(l.status, 0), COALESCE(l.state, 0)
  FROM archGroup a
  JOIN chosen ch ON ch.id = a.id
  JOIN archGroupCopy c ON c.archGroupId = a.id AND c.type <> 5
  LEFT JOIN sums s ON s.copyId = c.id
  LEFT JOIN RptJcAuxCopy x ON x.copyId = c.id
  LEFT JOIN rpt_jc_last_aux_copy l ON l.copyId = c.id
 ORDER BY a.id, c.id;
