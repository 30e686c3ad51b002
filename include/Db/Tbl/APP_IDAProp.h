// Agent properties: name, type and value per agent (APP_IDAName id); the
// current value has modified = 0.
#pragma once

#include "Db/RecordFamily.h"

#define APP_IDAProp_COLUMNS(C) \
    C(id, i)                   \
    C(componentNameId, i)      \
    C(attrName, s, 2049)       \
    C(attrType, i)             \
    C(attrVal, s)              \
    C(created, x)              \
    C(modified, x)             \
    C(ccpId, i)

RF_TABLE_FAMILY(APP_IDAProp, "include/Db/Tbl/APP_IDAProp",
                .object("APP_IDAProp")
                    .revisionTag("1.10.278.3")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .foreignKey("APP_IDAName", "componentNameId", "id")
                    .structure("i|i|s2049|i|s|x|x|i|"))
