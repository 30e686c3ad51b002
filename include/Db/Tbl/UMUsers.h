// Console users.  password and salt are carried, never logged.
#pragma once

#include "Db/RecordFamily.h"

// Describes the console user row, whose id is the target of the foreign keys in UMUserGroup,
// UMDSUserGroup and RA2DocTags. The date columns differ in type: datePasswordSet and dateExpires
// are i, while modified, lastLogInTime and credSetTime are x.
#define UMUsers_COLUMNS(C)  \
    C(id, i)                \
    C(name, u, 1021)        \
    C(description, u)       \
    C(login, u, 1021)       \
    C(password, s, 801)     \
    C(email, u, 1021)       \
    C(datePasswordSet, i)   \
    C(dateExpires, i)       \
    C(policy, i)            \
    C(enabled, i)           \
    C(flags, i)             \
    C(modified, x)          \
    C(pVer, i)              \
    C(Pager, s, 256)        \
    C(lastLogInTime, x)     \
    C(credSetTime, x)       \
    C(umDSproviderId, i)    \
    C(userGuid, s, 513)     \
    C(origUserGuid, s, 513) \
    C(origHCId, i)          \
    C(salt, s, 801)         \
    C(companyId, i)

// password and salt are both s801, so a slip in their positions would not show in the entry
// itself.
RF_TABLE_FAMILY(UMUsers, "include/Db/Tbl/UMUsers",
                .object("UMUsers")
                    .revisionTag("1.29.210.11")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|u1021|u|u1021|s801|u1021|i|i|i|i|i|x|i|s256|x|x|i|s513|s513|i|s801|i|"))
