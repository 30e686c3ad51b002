// Service packs and updates of the clients a report job selects, grouped by
// client, release and operating-system type; each row carries the sizes of
// its groups (o_totRowCount rows of the client, o_OSPacCount of the release
// within it, o_pacCount of the system type within the release).  o_SP and
// o_patch are owned by the row.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetPatchCacheInfo_COLUMNS(C) \
    C(o_relId, i)                       \
    C(o_clientId, i)                    \
    C(o_clientName, s, 511)             \
    C(o_release, s, 65)                 \
    C(o_OSPacCount, i)                  \
    C(o_OSType, i)                      \
    C(o_pacCount, i)                    \
    C(o_totRowCount, i)                 \
    C(o_package, s, 65)                 \
    C(o_SP, s)                          \
    C(o_patch, s)                       \
    C(o_clientDisplayName, s, 511)

#define RptGetPatchCacheInfo_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetPatchCacheInfo, "include/Db/Proc/RptGetPatchCacheInfo",
               .object("RptGetPatchCacheInfo")
                   .version("00010010001200070000")
                   .structure("i|i|s511|s65|i|i|i|i|s65|s|s|s511|"))
