// Job statistics: one row per backup job and managed domain (subclient,
// agent type, level, status, times, sizes, counts, failure figures and
// options).  Keyed by jobId and hiveCellId; setPrimaryWhere() selects the
// row whose key fields the current row holds.
#pragma once

#include "Db/RecordFamily.h"

// Describes the statistics row of a backup job, which several domains may hold under the same
// jobId, so a row is found by jobId and hiveCellId together. Byte and object totals have kind b,
// while durations and failure counts have kind i. Times come in both forms: servStartDate and
// modifiedTime have kind x, but fromTime, toTime, lastIncrJobTime and jobReferenceTime are plain
// integers, so the two sorts can't be compared directly.
#define JMBkpStats_COLUMNS(C)      \
    C(jobId, i)                    \
    C(hiveCellId, i)               \
    C(appId, i)                    \
    C(appType, i)                  \
    C(numAttempts, i)              \
    C(dataArchGrpId, i)            \
    C(copyID, i)                   \
    C(bkpLevel, i)                 \
    C(indexOverride, i)            \
    C(status, i)                   \
    C(duration, i)                 \
    C(numStreams, i)               \
    C(servStartDate, x)            \
    C(servEndDate, x)              \
    C(opType, i)                   \
    C(fullCycleNum, i)             \
    C(initFrom, i)                 \
    C(failureReason, s, 257)       \
    C(bkpOptions, i)               \
    C(scanFileFailures, i)         \
    C(scanFolderFailures, i)       \
    C(backupFileFailures, i)       \
    C(backupFolderFailures, i)     \
    C(oraSubLevel, i)              \
    C(username, s, 511)            \
    C(totalWriteTime, i)           \
    C(priority, i)                 \
    C(totalCompBytes, b)           \
    C(totalUncompBytes, b)         \
    C(totalNumOfFiles, b)          \
    C(bkpattributes, b)            \
    C(logArchGrpId, i)             \
    C(totalNumOfFolders, b)        \
    C(failureErrorCode, i)         \
    C(lastIncrJobTime, i)          \
    C(scanType, i)                 \
    C(scanTypeChangeReason, s, 25) \
    C(numStreamsRequested, i)      \
    C(dataStatus, i)               \
    C(agedTime, x)                 \
    C(mediaDeletedTime, x)         \
    C(modifiedTime, x)             \
    C(version, i)                  \
    C(idaVersion, i)               \
    C(cIndexTime, x)               \
    C(cycleSequence, i)            \
    C(filesToXfer, b)              \
    C(cloudId, i)                  \
    C(diffArchGrpId, i)            \
    C(totalBackupSize, b)          \
    C(percentageChange, i)         \
    C(targetClientId, i)           \
    C(totalUncompBytesToXfer, b)   \
    C(displayStatus, i)            \
    C(dataBackedUp, i)             \
    C(logsBackedUp, i)             \
    C(openChain, i)                \
    C(secondaryBkpLevel, i)        \
    C(jobIdPrepared, i)            \
    C(jobIdActedOn, i)             \
    C(fromTime, i)                 \
    C(toTime, i)                   \
    C(subTaskId, i)                \
    C(nwTransBytes, b)             \
    C(totSkippedObjects, b)        \
    C(bkpAttributesEx, b)          \
    C(jobReferenceTime, i)

// The structure text is split into two literals that the compiler joins. The first covers 39
// columns, jobId to dataStatus, and the second 28, agedTime to jobReferenceTime, which makes the
// 67 of the list. The first must keep its closing bar, or the fields on either side would run
// together as ix. The comma in the primaryKey() list doesn't split the macro argument, because it
// stands inside the call's parentheses.
RF_TABLE_FAMILY(JMBkpStats, "include/Db/Tbl/JMBkpStats",
                .object("JMBkpStats")
                    .revisionTag("1.76.48.16.4.1")
                    .order("jobId, hiveCellId")
                    .primaryKey({"jobId", "hiveCellId"})
                    .foreignKey("JMJobStats", "jobId", "jobId")
                    .foreignKey("JMJobStats", "hiveCellId", "hiveCellId")
                    .structure("i|i|i|i|i|i|i|i|i|i|i|i|x|x|i|i|i|s257|i|i|i|i|i|i|s511|i|i|b|b|b|b|i|b|i|i|i|s25|i|i|"
                               "x|x|x|i|i|x|i|b|i|i|b|i|i|b|i|i|i|i|i|i|i|i|i|i|b|b|b|i|"))
