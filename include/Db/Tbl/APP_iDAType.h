// The catalogue of agent (application) types.
#pragma once

#include "Db/RecordFamily.h"

// Describes the agent types, identified by the number in type. Several settings that read like
// numbers, such as priority, chunkSizeMB and updateIntervalSec, are text of size 256 and need
// converting before any arithmetic or numeric comparison.
#define APP_iDAType_COLUMNS(C)   \
    C(type, i)                   \
    C(name, s, 256)              \
    C(treeType, i)               \
    C(AppGroup1, i)              \
    C(priority, s, 256)          \
    C(caseSensitivity, s, 256)   \
    C(dirOrder, s, 256)          \
    C(dirDelim, s, 256)          \
    C(updateRecoSec, s, 256)     \
    C(chunkSizeMB, s, 256)       \
    C(updateIntervalSec, s, 256) \
    C(ccpType, i)                \
    C(isCWEjobValid, i)          \
    C(displayName, s, 256)       \
    C(indexSpaceSaver, i)

// type is order, key and primary key, but no serial column is declared for this table.
RF_TABLE_FAMILY(APP_iDAType, "include/Db/Tbl/APP_iDAType",
                .object("APP_iDAType")
                    .revisionTag("1.121.2.4")
                    .order("type")
                    .key("type")
                    .primaryKey({"type"})
                    .structure("i|s256|i|i|s256|s256|s256|s256|s256|s256|s256|i|i|s256|i|"))
