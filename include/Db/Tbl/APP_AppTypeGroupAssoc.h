// Which agent types belong to which agent-type group.
#pragma once

#include "Db/RecordFamily.h"

// Declares a plain link table of three integers, without an id of its own, that joins agent types
// to groups.
#define APP_AppTypeGroupAssoc_COLUMNS(C) \
    C(typeOfGroup, i)                    \
    C(appGroupId, i)                     \
    C(appTypeId, i)

// Two of the foreign keys lead to APP_AppTypeGroup through different columns. No order is set, so
// a reader can't count on one.
RF_TABLE_FAMILY(APP_AppTypeGroupAssoc, "include/Db/Tbl/APP_AppTypeGroupAssoc",
                .object("APP_AppTypeGroupAssoc")
                    .revisionTag("1.4.48.2")
                    .foreignKey("APP_AppTypeGroup", "typeOfGroup", "typeOfGroup")
                    .foreignKey("APP_AppTypeGroup", "appGroupId", "appTypeGroupId")
                    .foreignKey("APP_IDAType", "appTypeId", "type")
                    .structure("i|i|i|"))
