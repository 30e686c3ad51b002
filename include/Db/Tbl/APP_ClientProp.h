// Named properties of a client; the current value has modified = 0.
#pragma once

#include "Db/RecordFamily.h"

// Declares a name and value table in which attrVal is bounded text whatever attrType holds.
#define APP_ClientProp_COLUMNS(C) \
    C(id, i)                      \
    C(componentNameId, i)         \
    C(attrName, s, 2049)          \
    C(attrType, i)                \
    C(attrVal, s, 2049)           \
    C(created, x)                 \
    C(modified, x)                \
    C(ccpId, i)

// componentNameId refers to a client here, but to an agent in APP_IDAProp, so the ids of the two
// tables must not be mixed.
RF_TABLE_FAMILY(APP_ClientProp, "include/Db/Tbl/APP_ClientProp",
                .object("APP_ClientProp")
                    .revisionTag("1.11.278.10")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .foreignKey("APP_Client", "componentNameId", "id")
                    .structure("i|i|s2049|i|s2049|x|x|i|"))
