// Disk-library reconciliation: jobs whose data the reconciliation found on
// no volume (orphan jobs), with the administrative job that found them.
// Inputs: 0 and the report job's id (its selection of libraries, storage
// policies and copies).
#pragma once

#include "Db/RecordFamily.h"

#define RptMagReconGetOrphanJob_COLUMNS(C) \
    C(o_JobId, i)                          \
    C(o_AdminJobId, i)                     \
    C(o_ClientId, i)                       \
    C(o_AppTypeId, i)                      \
    C(o_CopyId, i)                         \
    C(o_LibraryId, i)                      \
    C(o_ReconDate, i)                      \
    C(o_ClientName, u, 1021)               \
    C(o_iDaName, u, 1021)                  \
    C(o_SPName, u, 1021)                   \
    C(o_CopyName, u, 1021)                 \
    C(o_LibraryName, u, 1021)              \
    C(o_maNames, u, 1021)

#define RptMagReconGetOrphanJob_INPUTS(P) P(first, i) P(jobId, i)

RF_PROC_FAMILY(RptMagReconGetOrphanJob, "include/Db/Proc/RptMagReconGetOrphanJob",
               .object("RptMagReconGetOrphanJob")
                   .version("00010003008600050000")
                   .structure("i|i|i|i|i|i|i|u1021|u1021|u1021|u1021|u1021|u1021|"))
