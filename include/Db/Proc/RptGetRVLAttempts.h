// The attempts of one replication pair's job, phase by phase: state, times,
// files and data to transfer and transferred, failure reason.  Inputs: the
// report job, the pair's replication job, its source client and whether
// every attempt is wanted (1) or the last one of each phase (0).
#pragma once

#include "Db/RecordFamily.h"

#define RptGetRVLAttempts_COLUMNS(C) \
    C(o_phaseNum, i)                 \
    C(o_AttemptNum, i)               \
    C(o_status, i)                   \
    C(o_startTime, i)                \
    C(o_endTime, i)                  \
    C(o_elapsedTime, i)              \
    C(o_filesToTransfer, b)          \
    C(o_filesTransfered, b)          \
    C(o_dataToTransfer, b)           \
    C(o_dataTransfered, b)           \
    C(o_failureReason, s, 256)

#define RptGetRVLAttempts_INPUTS(P) \
    P(jobId, i)                     \
    P(pairJobId, i)                 \
    P(clientId, i)                  \
    P(allAttempts, i)

RF_PROC_FAMILY(RptGetRVLAttempts, "include/Db/Proc/RptGetRVLAttempts",
               .object("RptGetRVLAttempts").version("00010004027800020000").structure("i|i|i|i|i|i|b|b|b|b|s256|"))
