-- RptGetClientGroupIDs4User(userId): the client groups a user may see, one
-- row each in id order; a single row 0 when the user may see every group (a
-- member of an "all associations" group, or a right on client group 0).
-- A right on a client group is entity type 28.  A user that does not exist
-- or is disabled gets no rows.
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
allGroups(yes) AS (
  SELECT 1 WHERE EXISTS (SELECT 1 FROM liveGroups WHERE allAssociations <> 0)
              OR EXISTS (SELECT 1 FROM grants WHERE entityType = 28 AND entityId = 0)
)
SELECT 0 AS clientGroupId FROM allGroups
UNION
SELECT entityId FROM grants
 WHERE entityType = 28 AND entityId > 0 AND NOT EXISTS (SELECT 1 FROM allGroups)
ORDER BY 1;
