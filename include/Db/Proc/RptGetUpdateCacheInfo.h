// Remote update caches of the clients a report job selects: the cache's
// client, its system and version, the enabled and self-synchronising flags,
// the state bits (0x1, 0x2, 0x4, 0x8; 0 idle), the path and the associated
// clients as one text.  The column o_atuoSyncWithHS is spelt as the
// procedure spells it.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetUpdateCacheInfo_COLUMNS(C) \
    C(o_updCachename, s, 511)            \
    C(o_nethostname, s, 511)             \
    C(o_OSId, i)                         \
    C(o_OSName, s, 256)                  \
    C(o_hwName, s, 256)                  \
    C(o_release, s, 256)                 \
    C(o_buildId, s, 256)                 \
    C(o_isEnabled, i)                    \
    C(o_atuoSyncWithHS, i)               \
    C(o_cacheStatus, i)                  \
    C(o_CachePath, s, 256)               \
    C(o_clientList, s, 511)              \
    C(o_updCacheDisplayName, s, 511)

#define RptGetUpdateCacheInfo_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetUpdateCacheInfo, "include/Db/Proc/RptGetUpdateCacheInfo",
               .object("RptGetUpdateCacheInfo")
                   .version("00010003020800080000")
                   .structure("s511|s511|i|s256|s256|s256|s256|i|i|i|s256|s511|s511|"))
