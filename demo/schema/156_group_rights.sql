-- rpt_group_rights: the entities each user group holds rights on, by name:
-- the grants (UMSecurityAssociations) of the groups that are enabled (flag
-- 0x1) and not deleted (flag 0x2).  Entity id 0 is every entity of its
-- type.  What a storage policy (the body RptGetArchGroupList), a library,
-- a media agent or an agent names as its user groups
-- (seed/999_entity_user_groups.sql).  listName is the name as a list of
-- names joined by ", " writes it: in double quotes when it holds a comma
-- ("Help Desk, First Line"), so that a reader tells its entries apart.
CREATE VIEW IF NOT EXISTS rpt_group_rights (entityType, entityId, groupId, name, listName) AS
SELECT DISTINCT s.entityType, s.entityId, g.id, g.name,
       CASE WHEN instr(g.name, ',') > 0 THEN '"' || g.name || '"' ELSE g.name END
  FROM UMSecurityAssociations s
  JOIN UMGroups g ON g.id = s.userGroupId
 WHERE s.userGroupId > 0 AND (g.groupFlags & 1) <> 0 AND (g.groupFlags & 2) = 0;
