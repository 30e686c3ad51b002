// The search-engine (content-index) clouds of the domain with their state,
// index type, whether they have several nodes and their engine type.  Three
// int inputs; the configuration summary passes 0, 0, 0 and reads every row.
#pragma once

#include "Db/RecordFamily.h"

#define AppGetCloudListWithStatus_COLUMNS(C) \
    C(cloudId, i)                            \
    C(cloudName, s, 511)                     \
    C(status, i)                             \
    C(indexType, i)                          \
    C(isMultiNode, i)                        \
    C(engineType, i)

#define AppGetCloudListWithStatus_INPUTS(P) \
    P(first, i)                             \
    P(second, i)                            \
    P(third, i)

RF_PROC_FAMILY(AppGetCloudListWithStatus, "include/Db/Proc/AppGetCloudListWithStatus",
               .object("AppGetCloudListWithStatus").version("00d:0000000000000000").structure("i|s511|i|i|i|i|"))
