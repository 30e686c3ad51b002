-- RptCanUserSeeNode(userId, clientId, appTypeId, instanceId, backupsetId,
-- subclientId, entityType, entityId): one row whose o_userId is the user's
-- id when the user may see the entity, 0 when not.
--
-- The rights are those of Sec_getUserCredsByType: rows of
-- UMSecurityAssociations of the user itself and of the enabled, not deleted
-- user groups it belongs to (directly or through a mapped directory group).
-- A user that does not exist or is disabled sees nothing.  A member of a
-- group with "all associations" sees everything.
--   (views rpt_user_live_groups and rpt_user_grants,
--   demo/schema/155_security_rights.sql)
--   client tree: the client (entity type 1, id or 0 = every client), or a
--     client group that holds it (28); a subclient alone stands for its
--     client; a backup set alone for a right on it (7) or on a client that
--     uses it; an agent type or instance alone for any visible client that
--     has such an agent.
--   a client group (28): a group that holds a client the user may see, or
--     one the user holds a right on (view rpt_client_group_visible).
--   a media agent (3): a right on it or on every media agent, or the
--     client rule, the media agent being a client (view
--     rpt_media_agent_visible).
--   other entities: a right of that type on the id or on 0; a storage
--     policy (2231) is entity type 5, a library (2049) entity type 4; the
--     whole domain (2018) needs a right on every client.
WITH
me(id) AS (
  SELECT id FROM UMUsers WHERE id = :userId AND enabled <> 0
),
liveGroups(groupId, allAssociations) AS (
  SELECT lg.groupId, lg.allAssociations FROM rpt_user_live_groups lg JOIN me ON lg.userId = me.id
),
grants(entityType, entityId) AS (
  SELECT g.entityType, g.entityId FROM rpt_user_grants g JOIN me ON g.userId = me.id
),
everything(yes) AS (
  SELECT 1 WHERE EXISTS (SELECT 1 FROM liveGroups WHERE allAssociations <> 0)
),
allClients(yes) AS (
  SELECT 1 WHERE EXISTS (SELECT 1 FROM everything)
              OR EXISTS (SELECT 1 FROM grants WHERE entityType = 1 AND entityId = 0)
),
visibleClients(clientId) AS (
  SELECT entityId FROM grants WHERE entityType = 1 AND entityId > 0
  UNION
  SELECT cga.clientId FROM grants gr JOIN APP_ClientGroupAssoc cga ON cga.clientGroupId = gr.entityId
   WHERE gr.entityType = 28
),
target(clientId) AS (
  SELECT CASE WHEN :clientId > 0 THEN :clientId
              WHEN :subclientId > 0 THEN (SELECT clientId FROM APP_Application WHERE id = :subclientId)
              ELSE 0 END
),
verdict(visible) AS (
  SELECT CASE
    WHEN NOT EXISTS (SELECT 1 FROM me) THEN 0
    WHEN EXISTS (SELECT 1 FROM everything) THEN 1
    WHEN :clientId > 0 OR :subclientId > 0 THEN
      CASE WHEN (SELECT clientId FROM target) IS NULL THEN 0
           WHEN EXISTS (SELECT 1 FROM allClients) THEN 1
           WHEN (SELECT clientId FROM target) IN (SELECT clientId FROM visibleClients) THEN 1
           ELSE 0 END
    WHEN :backupsetId > 0 THEN
      CASE WHEN EXISTS (SELECT 1 FROM grants WHERE entityType = 7 AND entityId IN (0, :backupsetId)) THEN 1
           WHEN EXISTS (SELECT 1 FROM APP_Application ap
                         WHERE ap.backupSet = :backupsetId
                           AND (EXISTS (SELECT 1 FROM allClients)
                                OR ap.clientId IN (SELECT clientId FROM visibleClients))) THEN 1
           ELSE 0 END
    WHEN :appTypeId > 0 OR :instanceId > 0 THEN
      CASE WHEN EXISTS (SELECT 1 FROM APP_Application ap
                         WHERE (:appTypeId <= 0 OR ap.appTypeId = :appTypeId)
                           AND (:instanceId <= 0 OR ap.instance = :instanceId)
                           AND (EXISTS (SELECT 1 FROM allClients)
                                OR ap.clientId IN (SELECT clientId FROM visibleClients))) THEN 1
           ELSE 0 END
    WHEN :entityType = 28 THEN
      CASE WHEN EXISTS (SELECT 1 FROM rpt_client_group_visible v
                         WHERE v.userId = :userId AND v.clientGroupId = :entityId) THEN 1 ELSE 0 END
    WHEN :entityType = 3 THEN
      CASE WHEN EXISTS (SELECT 1 FROM rpt_media_agent_visible v
                         WHERE v.userId = :userId AND v.clientId = :entityId) THEN 1 ELSE 0 END
    WHEN :entityType = 2018 THEN
      CASE WHEN EXISTS (SELECT 1 FROM allClients) THEN 1 ELSE 0 END
    WHEN :entityType > 0 THEN
      CASE WHEN EXISTS (SELECT 1 FROM grants
                         WHERE entityType = (CASE WHEN :entityType = 2231 THEN 5
                                                  WHEN :entityType = 2049 THEN 4 ELSE :entityType END)
                           AND entityId IN (0, :entityId)) THEN 1
           ELSE 0 END
    ELSE 0 END
)
SELECT CASE WHEN visible = 1 THEN :userId ELSE 0 END AS o_userId FROM verdict;
