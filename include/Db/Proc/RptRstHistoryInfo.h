// Restore job history of one report job: the overall summary row first
// (o_type 2; o_total 0 marks no data), then one group summary row per group
// (o_type 1), then the job rows (o_type 0, o_total 0) ordered so that a
// group's rows are adjacent.
#pragma once

#include "Db/RecordFamily.h"

// Describes one row shape shared by the summary, group and job rows, so a reader has to look at
// o_type before it gives the other columns a meaning. The list is a macro that takes another
// macro, C, and applies it to each column in turn, so whoever expands it decides what a column
// becomes. Order matters: the entries run in step with the type codes of the structure text below,
// and a column added, moved or resized here needs the same change there.
#define RptRstHistoryInfo_COLUMNS(C) \
    C(o_type, i)                     \
    C(o_total, i)                    \
    C(o_success, i)                  \
    C(o_active, i)                   \
    C(o_partSuc, i)                  \
    C(o_killed, i)                   \
    C(o_hivecellId, i)               \
    C(o_srcClientId, i)              \
    C(o_srcClientName, s, 511)       \
    C(o_destClientId, i)             \
    C(o_destClientName, s, 511)      \
    C(o_appType, i)                  \
    C(o_appTypeName, s, 256)         \
    C(o_instance, i)                 \
    C(o_instanceName, s, 511)        \
    C(o_backupSet, i)                \
    C(o_backupSetName, s, 511)       \
    C(o_jobId, i)                    \
    C(o_status, i)                   \
    C(o_state, i)                    \
    C(o_startTime, i)                \
    C(o_endTime, i)                  \
    C(o_duration, i)                 \
    C(o_currentPhaseName, s, 256)    \
    C(o_rstSize, b)                  \
    C(o_object, b)                   \
    C(o_totSuc, b)                   \
    C(o_totSkipped, b)               \
    C(o_totFailed, b)                \
    C(o_initFrom, i)                 \
    C(o_userName, s, 511)            \
    C(o_optype, i)                   \
    C(o_cellName, s, 256)            \
    C(o_path, s, 2049)               \
    C(o_mediaList, s, 1025)          \
    C(o_failReasonIds, s, 256)       \
    C(o_failReason, s)               \
    C(o_jobDescription, s)           \
    C(o_clientDesc, s)               \
    C(o_idaDesc, s)                  \
    C(o_instanceDesc, s)             \
    C(o_bkpSetDesc, s)               \
    C(o_MediaDesc, s)                \
    C(o_srcClientGrp, s)             \
    C(o_destClientGrp, s)

#define RptRstHistoryInfo_INPUTS(P) P(jobId, i)

// Each column gives one code and a bar, with the size after the letter where one is set:
// o_srcClientName, s, 511 becomes s511|, while o_failReason, without a size, becomes s|. The two
// literals join into one text, so the bar that ends the first keeps o_optype's i apart from
// o_cellName's s256.
RF_PROC_FAMILY(RptRstHistoryInfo, "include/Db/Proc/RptRstHistoryInfo",
               .object("RptRstHistoryInfo")
                   .version("00010089003600100000")
                   .structure("i|i|i|i|i|i|i|i|s511|i|s511|i|s256|i|s511|i|s511|i|i|i|i|i|i|s256|b|b|b|b|b|i|s511|i|"
                              "s256|s2049|s1025|s256|s|s|s|s|s|s|s|s|s|"))
