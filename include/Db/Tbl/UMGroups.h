// User groups.
#pragma once

#include "Db/RecordFamily.h"

// Defines the user group record, whose id is what UMUserGroup rows refer to through groupId.
#define UMGroups_COLUMNS(C)  \
    C(id, i)                 \
    C(groupFlags, i)         \
    C(allCapabilities, i)    \
    C(allAssociations, i)    \
    C(selfAssociation, i)    \
    C(name, u, 1021)         \
    C(description, u, 12289) \
    C(origHCId, i)           \
    C(GUID, s, 65)           \
    C(umdsProviderId, i)     \
    C(email, s, 511)         \
    C(lastCredSetTime, i)

// lastCredSetTime is the closing i here but an x in UMDSgroups, so the two columns do not share a
// type.
RF_TABLE_FAMILY(UMGroups, "include/Db/Tbl/UMGroups",
                .object("UMGroups")
                    .revisionTag("1.32.2.7")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|i|i|i|i|u1021|u12289|i|s65|i|s511|i|"))
