// Membership of users in user groups: one row per user and group.  The
// configuration summary asks whether the report's user is in group 1 (the
// group with master rights); the recipient reads and the rights views of
// the demo read the same rows.
#pragma once

#include "Db/RecordFamily.h"

#define UMUserGroup_COLUMNS(C) \
    C(userId, i)               \
    C(groupId, i)              \
    C(flag, i)                 \
    C(umUserGroupId, i)

RF_TABLE_FAMILY(UMUserGroup, "include/Db/Tbl/UMUserGroup",
                .object("UMUserGroup")
                    .revisionTag("1.8.48.5")
                    .order("umUserGroupId")
                    .serial("umUserGroupId")
                    .primaryKey({"umUserGroupId"})
                    .foreignKey("UMUsers", "userId", "id")
                    .foreignKey("UMGroups", "groupId", "id")
                    .selectList("userId, groupId, flag, umUserGroupId")
                    .structure("i|i|i|i|"))
