-- RptGetClientGroupIDs4User(userId): the client groups a user may see, one
-- row each in id order; a single row 0 when the user may see every group (a
-- member of an "all associations" group, or a right on client group 0).
-- A right on a client group is entity type 28.  A user that does not exist
-- or is disabled gets no rows.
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
allGroups(yes) AS (
  SELECT 1 WHERE EXISTS (SELECT 1 FROM liveGroups WHERE allAssociations <> 0)
              OR EXISTS (SELECT 1 FROM grants WHERE entityType = 28 AND entityId = 0)
)
SELECT 0 AS clientGroupId FROM allGroups
UNION
SELECT entityId FROM grants
 WHERE entityType = 28 AND entityId > 0 AND NOT EXISTS (SELECT 1 FROM allGroups)
ORDER BY 1;
