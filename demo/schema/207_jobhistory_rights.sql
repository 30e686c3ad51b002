-- What the user of a report job may see of what the job history names, by
-- the one rights rule of the security procedures.  The user is the one of
-- the job's selection (RptJobSelection.userId, written by the report server
-- before the report runs); user 0 is the server's own and sees everything.
-- One row per report job and per entity its user may see:
--   entityType 1     a client (rpt_jc_client_visible)
--   entityType 3     a media agent, by its client id (rpt_readiness_visible)
--   entityType 4     a library (rpt_readiness_visible)
--   entityType 5     a storage policy (rpt_policy_visible)
--   entityType 2018  the whole domain (entity id 2): a group with all
--                    associations or a right on every client, as
--                    RptCanUserSeeNode answers it
-- The history procedures list a job only when its user may see the clients
-- it belongs to; an administrative job when the user may see the storage
-- policy, library, media agent and client it names (the client of the task
-- it runs, a recovery of that client), or, when it names none of them, a
-- client it updated or monitored, else the whole domain.  The name of a storage
-- policy, copy, library or media agent the user may not see is left out of
-- a row the user may see.
CREATE VIEW IF NOT EXISTS rpt_job_visible (reportJobId, entityType, entityId) AS
SELECT s.reportJobId, 1, c.id FROM RptJobSelection s, APP_Client c
 WHERE s.userId = 0
    OR EXISTS (SELECT 1 FROM rpt_jc_client_visible v WHERE v.userId = s.userId AND v.clientId = c.id)
UNION ALL
SELECT s.reportJobId, 3, c.id FROM RptJobSelection s, APP_Client c
 WHERE s.userId = 0
    OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                WHERE v.userId = s.userId AND v.entityType = 3 AND v.entityId = c.id)
UNION ALL
SELECT s.reportJobId, 4, l.LibraryId FROM RptJobSelection s, MMLibrary l
 WHERE s.userId = 0
    OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                WHERE v.userId = s.userId AND v.entityType = 4 AND v.entityId = l.LibraryId)
UNION ALL
SELECT s.reportJobId, 5, p.id FROM RptJobSelection s, archGroup p
 WHERE s.userId = 0
    OR EXISTS (SELECT 1 FROM rpt_policy_visible v WHERE v.userId = s.userId AND v.policyId = p.id)
UNION ALL
SELECT s.reportJobId, 2018, 2 FROM RptJobSelection s
 WHERE s.userId = 0
    OR EXISTS (SELECT 1 FROM UMUsers u WHERE u.id = s.userId AND u.enabled <> 0
                  AND (EXISTS (SELECT 1 FROM rpt_user_live_groups lg
                                WHERE lg.userId = u.id AND lg.allAssociations <> 0)
                       OR EXISTS (SELECT 1 FROM rpt_user_grants g
                                   WHERE g.userId = u.id AND g.entityType = 1 AND g.entityId = 0)));
