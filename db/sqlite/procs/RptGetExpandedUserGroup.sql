-- RptGetExpandedUserGroup(userGroupId): the users of a user group, one row
-- each: its own members (UMUserGroup) and the users of the directory groups
-- mapped to it that have no address of their own (a directory group with an
-- address is mailed as a group).  The same membership rule as the recipient
-- checks.  An unknown group gives no row.
SELECT u.id AS o_userId
  FROM UMUsers u
 WHERE u.id IN (SELECT ug.userId FROM UMUserGroup ug WHERE ug.groupId = :userGroupId)
    OR u.id IN (SELECT dug.userId FROM UMDSUserGroup dug
                 WHERE dug.groupId IN (SELECT ugm.umDSgroupId
                                         FROM UMDSGroupMaps ugm
                                         JOIN UMDSgroups dg ON dg.id = ugm.umDSgroupId
                                        WHERE ugm.umgroupId = :userGroupId AND dg.email = ''))
 ORDER BY u.id;
