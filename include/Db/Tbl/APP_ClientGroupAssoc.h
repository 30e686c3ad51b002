// Membership of clients in client groups.
#pragma once

#include "Db/RecordFamily.h"

// Declares a link table of two ids, each row pairing one client with one group.
#define APP_ClientGroupAssoc_COLUMNS(C) \
    C(clientGroupId, i)                 \
    C(clientId, i)

// No key, order or serial is declared; a row is identified by its two ids.
RF_TABLE_FAMILY(APP_ClientGroupAssoc, "include/Db/Tbl/APP_ClientGroupAssoc",
                .object("APP_ClientGroupAssoc")
                    .revisionTag("1.6.48.1")
                    .foreignKey("APP_ClientGroup", "clientGroupId", "id")
                    .foreignKey("APP_Client", "clientId", "id")
                    .structure("i|i|"))
