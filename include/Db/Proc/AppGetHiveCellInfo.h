// A managed domain and its management server: the server's client id, the
// domain id, the server's address, name and display name.
#pragma once

#include "Db/RecordFamily.h"

#define AppGetHiveCellInfo_COLUMNS(C) \
    C(o_clientId, i)                  \
    C(o_hiveCellId, i)                \
    C(o_ipAddress, s, 513)            \
    C(o_name, s, 511)                 \
    C(o_displayName, s, 511)

#define AppGetHiveCellInfo_INPUTS(P) P(hiveCellId, i)

RF_PROC_FAMILY(AppGetHiveCellInfo, "include/Db/Proc/AppGetHiveCellInfo",
               .object("AppGetHiveCellInfo")
                   .version("00d:0000000000000000")
                   .selectList("o_clientId, o_hiveCellId, o_ipAddress, o_name, o_displayName")
                   .structure("i|i|s513|s511|s511|"))
