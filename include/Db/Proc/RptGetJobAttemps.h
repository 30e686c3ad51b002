// The attempts of one job, one row per attempt and phase, with what each
// attempt transferred and on which media agent, library and drive.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetJobAttemps_COLUMNS(C) \
    C(o_attemptNum, i)              \
    C(o_phaseNum, i)                \
    C(o_phaseName, s, 256)          \
    C(o_status, i)                  \
    C(o_startTime, i)               \
    C(o_endTime, i)                 \
    C(o_elapsedTime, i)             \
    C(o_writeTime, i)               \
    C(o_dataSize, b)                \
    C(o_objectNum, b)               \
    C(o_driveName, u)               \
    C(o_MAName, s)                  \
    C(o_libraryName, u)             \
    C(o_drivePoolName, u)

// successfulJob: 1 for a completed job; allPhases: every phase instead of
// the data phases only.
#define RptGetJobAttemps_INPUTS(P) \
    P(successfulJob, i)            \
    P(hiveCellId, i)               \
    P(jobId, i)                    \
    P(clientId, i)                 \
    P(allPhases, i)

RF_PROC_FAMILY(RptGetJobAttemps, "include/Db/Proc/RptGetJobAttemps",
               .object("RptGetJobAttemps").version("00010003027800020000").structure("i|i|s256|i|i|i|i|i|b|b|u|s|u|u|"))
