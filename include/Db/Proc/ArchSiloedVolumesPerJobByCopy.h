// The silo volumes holding the jobs of a silo copy: one row per job and
// volume, ordered by domain id, then job id.  Inputs: copy id, range start
// and end (seconds; 0 is no bound), order code.
#pragma once

#include "Db/RecordFamily.h"

#define ArchSiloedVolumesPerJobByCopy_COLUMNS(C) \
    C(o_jobId, i)                                \
    C(o_hiveCellId, i)                           \
    C(o_volumeId, i)                             \
    C(o_volumeName, s, 256)

#define ArchSiloedVolumesPerJobByCopy_INPUTS(P) P(copyId, i) P(startTime, i) P(endTime, i) P(orderBy, i)

RF_PROC_FAMILY(ArchSiloedVolumesPerJobByCopy, "include/Db/Proc/ArchSiloedVolumesPerJobByCopy",
               .object("archSiloedVolumesPerJobByCopy")
                   .version("00010003020800020000")
                   .structure("i|i|i|s256|"))
