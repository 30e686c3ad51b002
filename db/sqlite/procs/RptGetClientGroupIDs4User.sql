-- RptGetClientGroupIDs4User(userId): the client groups a user may see, one
-- row each in id order; a single row 0 when the user may see every group (a
-- member of an "all associations" group, a right on every client or on
-- client group 0).  The rule is that of every place that names a client
-- group (view rpt_client_group_visible): a group that holds a client the
-- user may see, or one the user holds a right on (entity type 28).  A user
-- that does not exist or is disabled gets no rows.
-- Rights: views rpt_user_live_groups, rpt_user_grants and
-- rpt_client_group_visible.
WITH
me(id) AS (
  SELECT id FROM UMUsers WHERE id = :userId AND enabled <> 0
),
allGroups(yes) AS (
  SELECT 1 WHERE EXISTS (SELECT 1 FROM rpt_user_live_groups lg JOIN me ON lg.userId = me.id
                          WHERE lg.allAssociations <> 0)
              OR EXISTS (SELECT 1 FROM rpt_user_grants g JOIN me ON g.userId = me.id
                          WHERE (g.entityType = 28 OR g.entityType = 1) AND g.entityId = 0)
)
SELECT 0 AS clientGroupId FROM allGroups
UNION
SELECT v.clientGroupId FROM rpt_client_group_visible v JOIN me ON v.userId = me.id
 WHERE NOT EXISTS (SELECT 1 FROM allGroups)
ORDER BY 1;
