// The scratch pools of a report job's libraries: one row per pool, or, with
// the job's media option, one row per medium of the pool (bar code,
// location and mounts filled); the rows of a pool come together, and media
// in plus media out is the pool's number of rows then.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetScratchPoolMedia_COLUMNS(C) \
    C(o_spId, i)                          \
    C(o_scratchPool, u, 1021)             \
    C(o_spareGroupType, i)                \
    C(o_libId, i)                         \
    C(o_library, u, 1021)                 \
    C(o_libType, i)                       \
    C(o_lowWatermark, i)                  \
    C(o_highWatermark, i)                 \
    C(o_spAttributes, i)                  \
    C(o_mediaTypeName, s, 256)            \
    C(o_mediaInNum, i)                    \
    C(o_mediaOutNum, i)                   \
    C(o_barCode, s, 256)                  \
    C(o_location, u, 1021)                \
    C(o_numberOfMounts, i)

#define RptGetScratchPoolMedia_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetScratchPoolMedia, "include/Db/Proc/RptGetScratchPoolMedia",
               .object("RptGetScratchPoolMedia")
                   .version("00010028020000040000")
                   .structure("i|u1021|i|i|u1021|i|i|i|i|s256|i|i|s256|u1021|i|"))
