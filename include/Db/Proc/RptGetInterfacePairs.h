// Data interface pairs that a report job's user may see: source and
// destination client with their interfaces and display names, and whether
// the pair is active.  srcInterface "N/A" marks a pair whose source cell the
// summary marks.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetInterfacePairs_COLUMNS(C) \
    C(srcClient, s, 511)                \
    C(srcInterface, s, 256)             \
    C(destClient, s, 511)               \
    C(destInterface, s, 256)            \
    C(isActive, i)                      \
    C(o_srcClientDisplayName, s, 511)   \
    C(o_destClientDisplayName, s, 511)

#define RptGetInterfacePairs_INPUTS(P) P(jobId, i) P(userId, i)

RF_PROC_FAMILY(RptGetInterfacePairs, "include/Db/Proc/RptGetInterfacePairs",
               .object("RptGetInterfacePairs")
                   .version("00010001000200050000")
                   .selectList("srcClient, srcInterface, destClient, destInterface, isActive, "
                               "o_srcClientDisplayName, o_destClientDisplayName")
                   .valuesFormat("%d,%d")
                   .structure("s511|s256|s511|s256|i|s511|s511|"))
