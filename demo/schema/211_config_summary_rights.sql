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

-- rpt_cs_job_selected: the clients of the job's selection, whoever may see
-- them (RptJobSelectionIds kind 1, or members of the selected client
-- groups, kind 2; none selected: every client).
CREATE VIEW IF NOT EXISTS rpt_cs_job_selected (reportJobId, clientId) AS
SELECT s.reportJobId, c.id
  FROM RptJobSelection s, APP_Client c
 WHERE NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = s.reportJobId AND i.kind IN (1, 2))
    OR EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = s.reportJobId AND i.kind = 1 AND i.id = c.id)
    OR EXISTS (SELECT 1 FROM APP_ClientGroupAssoc a
                 JOIN RptJobSelectionIds i ON i.reportJobId = s.reportJobId AND i.kind = 2 AND i.id = a.clientGroupId
                WHERE a.clientId = c.id);

-- rpt_cs_job_client: the clients of the job's selection its user may see.
CREATE VIEW IF NOT EXISTS rpt_cs_job_client (reportJobId, clientId) AS
SELECT v.reportJobId, v.clientId
  FROM rpt_cs_job_visible v
  JOIN rpt_cs_job_selected s ON s.reportJobId = v.reportJobId AND s.clientId = v.clientId;

-- rpt_cs_job_ma_visible: the machines the job's user may see as media
-- agents, whatever the job selected: by the media agent rule
-- (rpt_readiness_visible entity type 3: the client rule, or a grant on the
-- media agent); user 0 sees every one.  Read where the summary names a
-- machine in that role (an update cache, the one a client takes its
-- updates from).
CREATE VIEW IF NOT EXISTS rpt_cs_job_ma_visible (reportJobId, clientId) AS
SELECT s.reportJobId, c.id
  FROM RptJobSelection s, APP_Client c
 WHERE s.userId = 0
    OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                WHERE v.userId = s.userId AND v.entityType = 3 AND v.entityId = c.id);

-- rpt_cs_job_media_agent: the machines of the job's selection its user may
-- see as media agents.
CREATE VIEW IF NOT EXISTS rpt_cs_job_media_agent (reportJobId, clientId) AS
SELECT v.reportJobId, v.clientId
  FROM rpt_cs_job_ma_visible v
  JOIN rpt_cs_job_selected s ON s.reportJobId = v.reportJobId AND s.clientId = v.clientId;

-- rpt_cs_user_owner: the user groups (kind 1) and users (kind 2) each user
-- may see, read wherever the summary names a group or user (the users
-- section, agents' user groups, alert creators and recipients, compliance
-- owners).  A user sees himself, the groups he belongs to (directly or
-- through a mapped directory group), a group or user without any
-- association, and one with an association on something he may see
-- (rpt_cs_user_seen): a client or media agent, a library, a storage policy,
-- a backup set by a client of its subclients or by his own grant on it, a
-- client group by the client-group rule (rpt_client_group_visible), a
-- deduplication store by its copy's storage policy, and id 0
-- ("All") of a kind when he may see one of that kind.  User 0 and a user
-- who may see the whole domain (a live group with all associations, or the
-- right on every client) see every group and user.
CREATE VIEW IF NOT EXISTS rpt_cs_user_seen (userId, entityType, entityId) AS
SELECT v.userId, 1, v.clientId FROM rpt_jc_client_visible v
UNION SELECT v.userId, v.entityType, v.entityId FROM rpt_readiness_visible v WHERE v.entityType IN (1, 3, 4)
UNION SELECT v.userId, 5, v.policyId FROM rpt_policy_visible v
UNION SELECT v.userId, 7, b.backupSet FROM rpt_jc_client_visible v JOIN APP_Application b ON b.clientId = v.clientId
UNION SELECT v.userId, 28, v.clientGroupId FROM rpt_client_group_visible v
UNION SELECT v.userId, 9649, d.storeId FROM rpt_policy_visible v
  JOIN archGroupCopy g ON g.archGroupId = v.policyId JOIN RptSpStore d ON d.copyId = g.id
UNION SELECT r.userId, r.entityType, r.entityId FROM rpt_user_grants r JOIN UMUsers u ON u.id = r.userId
 WHERE u.enabled <> 0 AND r.entityType = 7 AND r.entityId > 0;

CREATE VIEW IF NOT EXISTS rpt_cs_user_owner (userId, kind, ownerId) AS
WITH readers (id, everything) AS (
  SELECT 0, 1
  UNION ALL
  SELECT x.id, x.enabled <> 0 AND (
           EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = x.id AND lg.allAssociations <> 0)
           OR EXISTS (SELECT 1 FROM rpt_user_grants r WHERE r.userId = x.id AND r.entityType = 1 AND r.entityId = 0))
    FROM UMUsers x)
SELECT r.id, 1, g.id FROM readers r, UMGroups g
 WHERE r.everything
    OR EXISTS (SELECT 1 FROM UMUserGroup m WHERE m.userId = r.id AND m.groupId = g.id)
    OR EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = r.id AND lg.groupId = g.id)
    OR NOT EXISTS (SELECT 1 FROM UMSecurityAssociations a WHERE a.userGroupId = g.id)
    OR EXISTS (SELECT 1 FROM UMSecurityAssociations a JOIN rpt_cs_user_seen n
                 ON n.userId = r.id AND n.entityType = a.entityType AND (a.entityId = 0 OR n.entityId = a.entityId)
                WHERE a.userGroupId = g.id)
UNION ALL
SELECT r.id, 2, u.id FROM readers r, UMUsers u
 WHERE r.everything OR u.id = r.id
    OR NOT EXISTS (SELECT 1 FROM UMSecurityAssociations a WHERE a.userId = u.id)
    OR EXISTS (SELECT 1 FROM UMSecurityAssociations a JOIN rpt_cs_user_seen n
                 ON n.userId = r.id AND n.entityType = a.entityType AND (a.entityId = 0 OR n.entityId = a.entityId)
                WHERE a.userId = u.id);
