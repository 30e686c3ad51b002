-- Configuration summary (7731): the clients a report job may show, read by
-- every body of the summary that lists clients or what belongs to them
-- (client table, service packs, update caches, registry keys, pre/post
-- commands, data-loss prevention).  The job's user is the one stored with
-- its selection (RptJobSelection.userId); a user may see the clients of the
-- rights view rpt_jc_client_visible (the rule of the security procedures),
-- and user 0 is no user to apply (every client).  A job without a stored
-- selection shows no client.
--
-- rpt_cs_job_visible: the clients the job's user may see, whatever the job
-- selected (names shown beside a selected client: its update cache, the
-- clients an update cache serves).
CREATE VIEW IF NOT EXISTS rpt_cs_job_visible (reportJobId, clientId) AS
SELECT s.reportJobId, c.id
  FROM RptJobSelection s, APP_Client c
 WHERE s.userId = 0
    OR EXISTS (SELECT 1 FROM rpt_jc_client_visible v WHERE v.userId = s.userId AND v.clientId = c.id);

-- rpt_cs_job_client: of those, the clients of the job's selection
-- (RptJobSelectionIds kind 1, or members of the selected client groups,
-- kind 2; none selected: every client).
CREATE VIEW IF NOT EXISTS rpt_cs_job_client (reportJobId, clientId) AS
SELECT v.reportJobId, v.clientId
  FROM rpt_cs_job_visible v
 WHERE NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = v.reportJobId AND i.kind IN (1, 2))
    OR EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = v.reportJobId AND i.kind = 1 AND i.id = v.clientId)
    OR EXISTS (SELECT 1 FROM APP_ClientGroupAssoc a
                 JOIN RptJobSelectionIds i ON i.reportJobId = v.reportJobId AND i.kind = 2 AND i.id = a.clientGroupId
                WHERE a.clientId = v.clientId);
