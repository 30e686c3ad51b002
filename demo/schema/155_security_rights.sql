-- The rights rule of the security procedures, written once and read by the
-- bodies of Sec_getUserCredsByType, RptCanUserSeeNode, RptGetClientIDs4User
-- and RptGetClientGroupIDs4User.  The bodies join these views with the user
-- they are asked about, when that user exists and is enabled (UMUsers).
--
-- rpt_user_live_groups: the user groups each user belongs to, directly or
-- through a directory group mapped to the group, that are enabled (flag
-- 0x1) and not deleted (flag 0x2).
CREATE VIEW IF NOT EXISTS rpt_user_live_groups (userId, groupId, allAssociations) AS
SELECT mg.userId, g.id, g.allAssociations
  FROM (SELECT ug.userId, ug.groupId FROM UMUserGroup ug
        UNION
        SELECT dug.userId, m.umgroupId FROM UMDSUserGroup dug
          JOIN UMDSGroupMaps m ON m.umDSgroupId = dug.groupId) mg
  JOIN UMGroups g ON g.id = mg.groupId
 WHERE (g.groupFlags & 1) <> 0 AND (g.groupFlags & 2) = 0;

-- rpt_user_grants: the rows of UMSecurityAssociations that give each user
-- rights: its own, then those of its live groups.
CREATE VIEW IF NOT EXISTS rpt_user_grants (userId, entityType, entityId, capabilities) AS
SELECT a.userId, a.entityType, a.entityId, a.capabilities
  FROM UMSecurityAssociations a
UNION ALL
SELECT lg.userId, a.entityType, a.entityId, a.capabilities
  FROM UMSecurityAssociations a
  JOIN rpt_user_live_groups lg ON lg.groupId = a.userGroupId
 WHERE a.userGroupId > 0;

-- rpt_client_group_visible: the client groups each enabled user may see,
-- the one rule of every place that names a client group (criteria, job
-- options, rows, registry keys, capabilities): a group that holds a client
-- the user may see (rpt_jc_client_visible), or one the user holds a right
-- on (entity type 28, the group or 0 for every group); every group for a
-- user who may see every client (a live group with all associations, or a
-- right on client 0).
CREATE VIEW IF NOT EXISTS rpt_client_group_visible (userId, clientGroupId) AS
SELECT u.id, g.id FROM UMUsers u, APP_ClientGroup g
 WHERE u.enabled <> 0 AND (
   EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = u.id AND lg.allAssociations <> 0)
   OR EXISTS (SELECT 1 FROM rpt_user_grants r
               WHERE r.userId = u.id AND ((r.entityType = 1 AND r.entityId = 0)
                                          OR (r.entityType = 28 AND r.entityId IN (0, g.id))))
   OR EXISTS (SELECT 1 FROM APP_ClientGroupAssoc a JOIN rpt_jc_client_visible v ON v.clientId = a.clientId
               WHERE a.clientGroupId = g.id AND v.userId = u.id));

-- rpt_media_agent_visible: the machines each enabled user may see as media
-- agents, the one rule of every place that lists or names a media agent
-- (the configuration summary's media-agent list and index caches, the
-- readiness checks, the libraries and drives, a job's media agent): a live
-- group with all associations, a right on the media agent or on every one
-- (entity type 3, the client id or 0), or the client rule, the media agent
-- being a client (a right on it or on every client, or on a client group
-- that holds it, such as a group of the domain's media agents).
CREATE VIEW IF NOT EXISTS rpt_media_agent_visible (userId, clientId) AS
SELECT u.id, c.id FROM UMUsers u, APP_Client c
 WHERE u.enabled <> 0 AND (
   EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = u.id AND lg.allAssociations <> 0)
   OR EXISTS (SELECT 1 FROM rpt_user_grants g
               WHERE g.userId = u.id AND g.entityType IN (1, 3) AND g.entityId IN (0, c.id))
   OR EXISTS (SELECT 1 FROM rpt_user_grants g JOIN APP_ClientGroupAssoc a ON a.clientGroupId = g.entityId
               WHERE g.userId = u.id AND g.entityType = 28 AND a.clientId = c.id));
