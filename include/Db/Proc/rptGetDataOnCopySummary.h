// What lies on each storage policy copy of the job's selection and what is
// still to be copied to it: one row per copy, with the auxiliary-copy
// throughput sample and the last auxiliary copy job.  Sizes in bytes, times
// in seconds since 1970.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetDataOnCopySummary_COLUMNS(C) \
    C(ArchGroupId, i)                      \
    C(ArchGroupName, s, 511)               \
    C(CopyId, i)                           \
    C(CopyName, s, 511)                    \
    C(CopyType, i)                         \
    C(JobsOnCopy, i)                       \
    C(BytesOnCopy, b)                      \
    C(BytesOnMedia, b)                     \
    C(JobsToCopy, i)                       \
    C(BytesToCopy, b)                      \
    C(BytesOfThroughput, b)                \
    C(SecondsOfThroughput, i)              \
    C(LastAuxCopyJobId, i)                 \
    C(LastAuxCopyJobStartTime, i)          \
    C(LastAuxCopyJobStatus, i)             \
    C(LastAuxCopyJobState, i)

#define RptGetDataOnCopySummary_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetDataOnCopySummary, "include/Db/Proc/rptGetDataOnCopySummary",
               .object("rptGetDataOnCopySummary")
                   .version("00010007008000080000")
                   .structure("i|s511|i|s511|i|i|b|b|i|b|b|i|i|i|i|i|"))
