-- RptGetClientIDs4User(userId): the clients a user may see, one row each in
-- id order; a single row 0 when the user may see every client (a member of
-- an "all associations" group, or a right on client 0).  Rights as in
-- RptCanUserSeeNode: on a client (entity type 1) or on a client group that
-- holds it (28).  A user that does not exist or is disabled gets no rows.
WITH RECURSIVE
me(id) AS (
  SELECT id FROM UMUsers WHERE id = :userId AND enabled <> 0
),
myGroups(groupId) AS (
  SELECT ug.groupId FROM UMUserGroup ug JOIN me ON ug.userId = me.id
  UNION
  SELECT m.umgroupId FROM UMDSUserGroup dug
    JOIN me ON dug.userId = me.id
    JOIN UMDSGroupMaps m ON m.umDSgroupId = dug.groupId
),
liveGroups(groupId, allAssociations) AS (
  SELECT g.id, g.allAssociations FROM UMGroups g JOIN myGroups mg ON mg.groupId = g.id
   WHERE (g.groupFlags & 1) <> 0 AND (g.groupFlags & 2) = 0
),
grants(entityType, entityId) AS (
  SELECT a.entityType, a.entityId FROM UMSecurityAssociations a JOIN me ON a.userId = me.id
  UNION ALL
  SELECT a.entityType, a.entityId FROM UMSecurityAssociations a
    JOIN liveGroups lg ON lg.groupId = a.userGroupId
   WHERE a.userGroupId > 0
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
