// The replication pairs of a report job's replication jobs: source and
// destination, paths, state, last error, start time and data transferred.
// Input: the report job.
#pragma once

#include "Db/RecordFamily.h"

// Describes the result row and the input as two macro lists named after the family; the
// RF_PROC_FAMILY line takes only that name, so a rename has to reach all three.
#define RptGetReplicaStats_COLUMNS(C) \
    C(o_jobId, i)                     \
    C(o_pairId, i)                    \
    C(o_clientId, i)                  \
    C(o_clientName, s, 511)           \
    C(o_clientNetHostName, s, 511)    \
    C(o_destHostId, i)                \
    C(o_destHostName, s, 511)         \
    C(o_destNetHostName, s, 511)      \
    C(o_replicaSetId, i)              \
    C(o_replicaSetName, s, 511)       \
    C(o_sourcePath, s, 511)           \
    C(o_destPath, s, 511)             \
    C(o_appList, s, 511)              \
    C(o_lastError, s, 511)            \
    C(o_lastFileNameSent, s, 511)     \
    C(o_lastFileNameRecvd, s, 511)    \
    C(o_pairState, i)                 \
    C(o_pairRequestState, i)          \
    C(o_dataXferTotal, b)             \
    C(o_startTime, i)                 \
    C(o_fileXferedCount, b)           \
    C(o_clientDisplayName, s, 511)

#define RptGetReplicaStats_INPUTS(P) P(jobId, i)

// The structure text repeats the column list in the same order, one entry per column:
// C(o_clientName, s, 511) is s511| and C(o_dataXferTotal, b) is b|. Adding, moving or resizing a
// column means changing both.
RF_PROC_FAMILY(RptGetReplicaStats, "include/Db/Proc/RptGetReplicaStats",
               .object("RptGetReplicaStats")
                   .version("00010016020800060000")
                   .structure("i|i|i|s511|s511|i|s511|s511|i|s511|s511|s511|s511|s511|s511|s511|i|i|b|i|b|s511|"))
