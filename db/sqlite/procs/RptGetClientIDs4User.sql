-- RptGetClientIDs4User(userId): the clients a user may see, one row each in
-- id order; a single row 0 when the user may see every client (a member of
-- an "all associations" group, or a right on client 0).  Rights as in
-- RptCanUserSeeNode: on a client (entity type 1) or on a client group that
-- holds it (28).  A user that does not exist or is disabled gets no rows.
-- Rights: views rpt_user_live_groups and rpt_user_grants.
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
allClients(yes) AS (
  SELECT 1 WHERE EXISTS (SELECT 1 FROM liveGroups WHERE allAssociations <> 0)
              OR EXISTS (SELECT 1 FROM grants WHERE entityType = 1 AND entityId = 0)
)
SELECT 0 AS clientId FROM allClients
UNION
SELECT id FROM (
  SELECT entityId AS id FROM grants WHERE entityType = 1 AND entityId > 0
  UNION
  SELECT cga.clientId FROM grants gr JOIN APP_ClientGroupAssoc cga ON cga.clientGroupId = gr.entityId
   WHERE gr.entityType = 28
) WHERE NOT EXISTS (SELECT 1 FROM allClients)
ORDER BY 1;
