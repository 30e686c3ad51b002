// Disk-library reconciliation: volumes the reconciliation pruned, with
// their mount path, size, chunks and prune state.  Inputs: 0 and the report
// job's id (its selection of libraries, storage policies and copies).
#pragma once

#include "Db/RecordFamily.h"

#define RptMagReconGetPrunedVol_COLUMNS(C) \
    C(o_AdminJobId, i)                    \
    C(o_VolumeId, i)                      \
    C(o_MountPathId, i)                   \
    C(o_CopyId, i)                        \
    C(o_LibraryId, i)                     \
    C(o_DataSize, b)                      \
    C(o_PruneStatus, i)                   \
    C(o_PruneDate, i)                     \
    C(o_ReconDate, i)                     \
    C(o_NumOfChunks, i)                   \
    C(o_MountPath, u, 1021)               \
    C(o_SPName, u, 1021)                  \
    C(o_CopyName, u, 1021)                \
    C(o_LibraryName, u, 1021)             \
    C(o_maNames, u, 1021)

#define RptMagReconGetPrunedVol_INPUTS(P) P(first, i) P(jobId, i)

RF_PROC_FAMILY(RptMagReconGetPrunedVol, "include/Db/Proc/RptMagReconGetPrunedVol",
               .object("RptMagReconGetPrunedVol")
                   .version("00010008008600040000")
                   .structure("i|i|i|i|i|b|i|i|i|i|u1021|u1021|u1021|u1021|u1021|"))
