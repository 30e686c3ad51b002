// Per client of the job's selection: the jobs and data on the primary copy,
// copied and still to copy, and the oldest time that can be restored from
// an auxiliary copy (0: none).  The rows of one client group come together.
#pragma once

#include "Db/RecordFamily.h"

#define RptClientAuxCopySummary_COLUMNS(C) \
    C(ClientGroupId, i)                    \
    C(ClientGroupName, s, 511)             \
    C(ClientId, i)                         \
    C(ClientName, s, 511)                  \
    C(JobsOnPrimary, i)                    \
    C(BytesOnMedia, b)                     \
    C(BytesOfAFs, b)                       \
    C(JobsCopied, i)                       \
    C(BytesCopied, b)                      \
    C(JobsToCopy, i)                       \
    C(BytesToCopy, b)                      \
    C(RestorableFromAuxCopy, i)

#define RptClientAuxCopySummary_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptClientAuxCopySummary, "include/Db/Proc/rptClientAuxCopySummary",
               .object("rptClientAuxCopySummary")
                   .version("v1.7.36.8.20.1")
                   .structure("i|s511|i|s511|i|b|b|i|b|i|b|i|"))
