// Advanced settings: key name, relative path, type and text value per entity.
#pragma once

#include "Db/RecordFamily.h"

// Declares the settings table as one column list, each entry a name, a kind letter and, for
// bounded text, a size; value has no size, unlike keyName, type and relativePath.
#define APP_AdvanceSettings_COLUMNS(C) \
    C(id, i)                           \
    C(entityId, i)                     \
    C(keyName, s, 513)                 \
    C(type, s, 81)                     \
    C(relativePath, s, 4097)           \
    C(value, s)                        \
    C(enabled, i)                      \
    C(deleted, i)                      \
    C(entityType, i)                   \
    C(sourceId, i)                     \
    C(sourceEntityType, i)

// id serves as order, key, serial and primary key at once; entityId and sourceId have no foreign
// key here.
RF_TABLE_FAMILY(APP_AdvanceSettings, "include/Db/Tbl/APP_AdvanceSettings",
                .object("APP_AdvanceSettings")
                    .revisionTag("1.2.192.5")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|i|s513|s81|s4097|s|i|i|i|i|i|"))
