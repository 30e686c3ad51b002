// Client groups: id and name (the description, flags and times are carried,
// not read by the reports).
#pragma once

#include "Db/RecordFamily.h"

#define APP_ClientGroup_COLUMNS(C) \
    C(id, i)                       \
    C(name, s, 1025)               \
    C(description, s)              \
    C(flag, i)                     \
    C(status, i)                   \
    C(userId, i)                   \
    C(refTime, x)                  \
    C(modified, x)                 \
    C(fwPorts, s, 511)             \
    C(origHCId, i)                 \
    C(GUID, s, 65)

RF_TABLE_FAMILY(APP_ClientGroup, "include/Db/Tbl/APP_ClientGroup",
                .object("APP_ClientGroup")
                    .revisionTag("1.12.2.4")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .structure("i|s1025|s|i|i|i|x|x|s511|i|s65|"))
