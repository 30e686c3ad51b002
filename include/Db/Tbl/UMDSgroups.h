// External (directory) groups: enabled state, name and the group's own
// mail address.
#pragma once

#include "Db/RecordFamily.h"

// Defines the record for directory groups, whose umdsProviderId column has no foreign key declared
// in the family call.
#define UMDSgroups_COLUMNS(C) \
    C(id, i)                  \
    C(umdsProviderId, i)      \
    C(enabled, i)             \
    C(name, s, 511)           \
    C(description, s, 6145)   \
    C(email, s, 511)          \
    C(lastCredSetTime, x)     \
    C(oldId, i)

// id is the key and primary key but not a serial, unlike in UMGroups, where it is declared as one
// too.
RF_TABLE_FAMILY(UMDSgroups, "include/Db/Tbl/UMDSgroups",
                .object("UMDSgroups")
                    .revisionTag("1.6.66.2")
                    .order("id")
                    .key("id")
                    .primaryKey({"id"})
                    .structure("i|i|i|s511|s6145|s511|x|i|"))
