// Brands of the installation (the brand line of the licence usage header).
#pragma once

#include "Db/RecordFamily.h"

#define SimMiniBrand_COLUMNS(C) \
    C(MiniBrandId, i)           \
    C(OEMId, i)                 \
    C(name, s, 256)

RF_TABLE_FAMILY(SimMiniBrand, "include/Db/Tbl/SimMiniBrand",
                .object("SimMiniBrand")
                    .revisionTag("1.5.290.2")
                    .order("MiniBrandId")
                    .primaryKey({"MiniBrandId"})
                    .foreignKey("simOEM", "OEMId", "OEMId")
                    .structure("i|i|s256|"))
