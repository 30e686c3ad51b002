// The agents configured on each client, one row per client and agent
// (application) type.
#pragma once

#include "Db/RecordFamily.h"

// Joins a client to an agent type and gives the pair an id of its own, which the properties in
// APP_IDAProp refer to through componentNameId.
#define APP_IDAName_COLUMNS(C) \
    C(id, i)                   \
    C(clientId, i)             \
    C(appTypeId, i)            \
    C(status, i)               \
    C(refTime, x)              \
    C(modified, x)             \
    C(ccpId, i)                \
    C(ccpTime, x)

// The agent type is matched on the column type, because APP_iDAType has no id column; the client
// is matched on id.
RF_TABLE_FAMILY(APP_IDAName, "include/Db/Tbl/APP_IDAName",
                .object("APP_IDAName")
                    .revisionTag("1.8.278.2")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .foreignKey("APP_iDAType", "appTypeId", "type")
                    .foreignKey("APP_Client", "clientId", "id")
                    .structure("i|i|i|i|x|x|i|x|"))
