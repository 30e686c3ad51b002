// Backup job attempts: one row per attempt of a backup job and copy, with
// its phase, times, byte and object counts, failure reason, throughput
// figures and media agent.  Keyed by jobId, number, phase, hiveCellId and
// copyId; a reader selects the rows of one job with the where-clause
// "jobId = %d ".
#pragma once

#include "Db/RecordFamily.h"

#define JMBkpAtmptStats_COLUMNS(C)      \
    C(jobId, i)                         \
    C(number, i)                        \
    C(phase, i)                         \
    C(elapsedTime, x)                   \
    C(servStartDate, x)                 \
    C(servEndDate, x)                   \
    C(unCompBytes, b)                   \
    C(compBytes, b)                     \
    C(numObjects, b)                    \
    C(status, i)                        \
    C(failureReason, s, 257)            \
    C(writeTime, i)                     \
    C(restartString, s, 1025)           \
    C(attributes, i)                    \
    C(hiveCellId, i)                    \
    C(numFolders, b)                    \
    C(archGrpId, i)                     \
    C(copyId, i)                        \
    C(maxStreamsUsed, i)                \
    C(modifiedTime, x)                  \
    C(nwTransBytes, b)                  \
    C(totalAllocationTime, i)           \
    C(totalWaitTimeBeforeAllocation, i) \
    C(readThroughput, f)                \
    C(writeThroughput, f)               \
    C(networkThroughput, f)             \
    C(sidbLookups, f)                   \
    C(mediaAgent, s)

RF_TABLE_FAMILY(JMBkpAtmptStats, "include/Db/Tbl/JMBkpAtmptStats",
                .object("JMBkpAtmptStats")
                    .revisionTag("1.39.12.6")
                    .order("jobId, number, phase, hiveCellId, copyId")
                    .primaryKey({"jobId", "number", "phase", "hiveCellId", "copyId"})
                    .foreignKey("JMBkpStats", "jobId", "jobId")
                    .foreignKey("JMBkpStats", "hiveCellId", "hiveCellId")
                    .structure("i|i|i|x|x|x|b|b|b|i|s257|i|s1025|i|i|b|i|i|i|x|b|i|i|f|f|f|f|s|"))
