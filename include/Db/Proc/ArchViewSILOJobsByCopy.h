// The jobs of a silo copy: one row per job with its status on the copy, its
// times, sizes and deduplication store.  Inputs: copy id, range start and
// end (seconds; 0 is no bound), aged-jobs choice (0 not aged, 1 aged only,
// 2 both), copy filter, order code (1 by client, 2 by start time, 0 by job).
#pragma once

#include "Db/RecordFamily.h"

#define ArchViewSILOJobsByCopy_COLUMNS(C) \
    C(o_jobId, i)                         \
    C(o_hiveCellId, i)                    \
    C(o_jobStatus, i)                     \
    C(o_SIDBStoreName, u, 1021)           \
    C(o_startTime, i)                     \
    C(o_endTime, i)                       \
    C(o_totalCompBytes, b)                \
    C(o_totalUncompBytes, b)              \
    C(o_sizeOfBackup, b)                  \
    C(o_userName, u, 1021)                \
    C(o_jobCopyAttributes, i)             \
    C(o_sizeOnMedia, b)

#define ArchViewSILOJobsByCopy_INPUTS(P) \
    P(copyId, i) P(startTime, i) P(endTime, i) P(agedOption, i) P(copyFilter, i) P(orderBy, i)

RF_PROC_FAMILY(ArchViewSILOJobsByCopy, "include/Db/Proc/ArchViewSILOJobsByCopy",
               .object("archViewSILOJobsByCopy")
                   .version("v1.10.194.2.68.1")
                   .structure("i|i|i|u1021|i|i|b|b|b|u1021|i|b|"))
