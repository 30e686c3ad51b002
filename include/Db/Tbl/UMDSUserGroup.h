// Membership of users in directory groups: one row per user and directory
// group.  UMDSGroupMaps maps directory groups to user groups; the
// configuration summary asks for the directory groups mapped to group 1.
#pragma once

#include "Db/RecordFamily.h"

#define UMDSUserGroup_COLUMNS(C) \
    C(userId, i)                 \
    C(groupId, i)                \
    C(flag, i)                   \
    C(umdsUserGroupId, i)

RF_TABLE_FAMILY(UMDSUserGroup, "include/Db/Tbl/UMDSUserGroup",
                .object("UMDSUserGroup")
                    .revisionTag("1.4.48.5")
                    .order("umdsUserGroupId")
                    .serial("umdsUserGroupId")
                    .primaryKey({"umdsUserGroupId"})
                    .foreignKey("UMUsers", "userId", "id")
                    .foreignKey("Umgroups", "groupId", "id")
                    .selectList("userId, groupId, flag, umdsUserGroupId")
                    .structure("i|i|i|i|"))
