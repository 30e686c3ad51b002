-- RptMAPerformance(jobId): one row per media agent (APP_platform type 2)
-- that the report job's user may see (rpt_lb_job_media_agent), in name
-- order, with its load of the last hour and day (RptLbMediaAgentLoad) as
-- display text: averages "%.2f", counts as integers.  A figure without
-- value is an empty text.
SELECT c.id,
       CASE WHEN g.avgMountsHr IS NULL THEN '' ELSE printf('%.2f', g.avgMountsHr) END,
       CASE WHEN g.avgMountsDay IS NULL THEN '' ELSE printf('%.2f', g.avgMountsDay) END,
       COALESCE(CAST(g.maxStreamsHr AS TEXT), ''), COALESCE(CAST(g.maxStreamsDay AS TEXT), ''),
       COALESCE(CAST(g.reservationsHr AS TEXT), ''), COALESCE(CAST(g.reservationsDay AS TEXT), ''),
       CASE WHEN g.avgJobsHr IS NULL THEN '' ELSE printf('%.2f', g.avgJobsHr) END,
       CASE WHEN g.avgJobsDay IS NULL THEN '' ELSE printf('%.2f', g.avgJobsDay) END,
       COALESCE(CAST(g.backupsHr AS TEXT), ''), COALESCE(CAST(g.backupsDay AS TEXT), ''),
       COALESCE(c.name, ''), COALESCE(c.displayName, '')
  FROM rpt_lb_job_media_agent v
  JOIN APP_Client c ON c.id = v.clientId
  LEFT JOIN RptLbMediaAgentLoad g ON g.clientId = c.id
 WHERE v.reportJobId = :jobId
 ORDER BY c.name, c.id;
