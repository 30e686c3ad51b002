-- rptClientAuxCopySummary(jobId): one row per client with jobs on the
-- copies of the policies of the job's selection (as rptGetDataOnCopySummary),
-- grouped by the client's first client group (0: none), the rows of a group
-- together.  Primary: the policy's default copy; copied and to copy: the
-- job-copy rows of the secondary copies on the copy and still to copy there,
-- by the rule of rpt_jc_jobs (onCopy, toCopy) that rptGetDataOnCopySummary
-- counts by.  Restorable: the earliest start of a job copied to a secondary
-- copy.  A report job of a user (the
-- selection's userId above 0) counts the jobs on the policies that user may
-- see alone (rpt_policy_visible), as its job lists list them.
WITH picked(id) AS (
  SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 4
  UNION
  SELECT c.archGroupId FROM RptJobSelectionIds s JOIN archGroupCopy c ON c.id = s.id
   WHERE s.reportJobId = :jobId AND s.kind = 5
),
chosen(id) AS (
  SELECT a.id FROM archGroup a
   WHERE (NOT EXISTS (SELECT 1 FROM picked) OR a.id IN (SELECT id FROM picked))
     AND NOT EXISTS (SELECT 1 FROM RptJobSelection s
                      WHERE s.reportJobId = :jobId AND s.userId > 0
                        AND NOT EXISTS (SELECT 1 FROM rpt_policy_visible v
                                         WHERE v.userId = s.userId AND v.policyId = a.id))
),
jobs AS (
  SELECT j.*, (j.copyId = a.defaultCopy) AS onPrimary,
         COALESCE((SELECT min(g.clientGroupId) FROM APP_ClientGroupAssoc g WHERE g.clientId = j.clientId), 0) AS groupId
    FROM rpt_jc_jobs j
    JOIN chosen ch ON ch.id = j.policyId
    JOIN archGroup a ON a.id = j.policyId
    JOIN archGroupCopy c ON c.id = j.copyId AND c.type <> 5
   WHERE j.clientId > 0
)
SELECT j.groupId, COALESCE(g.name, ''), j.clientId, j.clientName,
       sum(j.onPrimary), sum(CASE WHEN j.onPrimary THEN j.sizeOnMedia ELSE 0 END),
       sum(CASE WHEN j.onPrimary THEN j.appSize ELSE 0 END),
       sum(NOT j.onPrimary AND j.onCopy),
       sum(CASE WHEN NOT j.onPrimary AND j.onCopy THEN j.appSize ELSE 0 END),
       sum(j.toCopy),
       sum(CASE WHEN j.toCopy THEN j.appSize ELSE 0 END),
       COALESCE(min(CASE WHEN NOT j.onPrimary AND j.onCopy THEN j.startTime END), 0)
  FROM jobs j
  LEFT JOIN APP_ClientGroup g ON g.id = j.groupId
 GROUP BY j.groupId, j.clientId
 ORDER BY j.groupId, j.clientName, j.clientId;
