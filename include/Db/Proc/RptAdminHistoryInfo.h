// Administrative job history of one report job: summary rows first
// (o_rowType above 0, one per operation type, counts in columns 2 to 9),
// then one row per administrative job.
#pragma once

#include "Db/RecordFamily.h"

// Describes the administrative job history to the record family macro: the shape of a result row,
// the one input, and the procedure's name, version and structure. Summary and job records share a
// single row shape, so a reader tests o_rowType before it takes a row as either kind. The column
// list and the structure text below describe the same 70 positions, and a column added, moved or
// resized in one needs the same change in the other. The backslashes make the list one logical
// line, so a line comment between two entries would swallow the entries after it.
#define RptAdminHistoryInfo_COLUMNS(C) \
    C(o_rowType, i)                    \
    C(o_total, i)                      \
    C(o_completed, i)                  \
    C(o_cwe, i)                        \
    C(o_cww, i)                        \
    C(o_killed, i)                     \
    C(o_failed, i)                     \
    C(o_running, i)                    \
    C(o_delayed, i)                    \
    C(o_jobId, i)                      \
    C(o_opType, i)                     \
    C(o_status, i)                     \
    C(o_state, i)                      \
    C(o_startTime, i)                  \
    C(o_endTime, i)                    \
    C(o_currentPhaseName, s, 256)      \
    C(o_totalWriteTime, i)             \
    C(o_userName, s, 511)              \
    C(o_auxCopySize, b)                \
    C(o_agId, i)                       \
    C(o_agName, u, 1021)               \
    C(o_agcId, i)                      \
    C(o_agcName, u, 1021)              \
    C(o_AP_NumDays, i)                 \
    C(o_AP_IsForecast, i)              \
    C(o_AC_NewMediaFlag, i)            \
    C(o_ER_BkpLevel, i)                \
    C(o_EX_TotalMedia, b)              \
    C(o_EX_TotalSuccess, b)            \
    C(o_EX_TotalFailures, b)           \
    C(o_libraryId, i)                  \
    C(o_libName, u, 1021)              \
    C(o_InvenType, i)                  \
    C(o_initFrom, i)                   \
    C(o_totalSize, b)                  \
    C(o_totalBackupSize, b)            \
    C(o_nwTransBytes, b)               \
    C(o_applicationSize, b)            \
    C(o_dataWritten, b)                \
    C(o_indexedItems, b)               \
    C(o_searchEngine, u, 1021)         \
    C(o_embeddedObjects, b)            \
    C(o_skippedItems, b)               \
    C(o_jobFlags, i)                   \
    C(o_taskOption, i)                 \
    C(o_taskStatus, i)                 \
    C(o_hivecellId, i)                 \
    C(o_mediaCreationTime, i)          \
    C(o_lastChunkWrittenTime, i)       \
    C(o_cellName, s, 256)              \
    C(o_failReasonIds, s, 256)         \
    C(o_failureReason, s)              \
    C(o_ER_DbName, s)                  \
    C(o_ER_Destination, s)             \
    C(o_MediaUsed, s)                  \
    C(o_jobDescription, s)             \
    C(o_mountPathName, s)              \
    C(o_MAName, s)                     \
    C(o_parentJobid, s)                \
    C(o_reportName, s)                 \
    C(o_srmAgentName, s)               \
    C(o_bkpjobIdXml, s)                \
    C(o_jobInfo, s)                    \
    C(o_sidbStore, s)                  \
    C(o_barcode, s)                    \
    C(o_catalogJobInfoXml, s)          \
    C(o_libraryName, s)                \
    C(o_DedupReconRestoreJobs, s)      \
    C(o_cloudId, i)                    \
    C(o_monitorPolicy, s)

// This is the id of the report job, not of the jobs reported: o_jobId in the rows names an
// administrative job. Nothing else is passed, so the procedure has to find the report's selection
// from this id.
#define RptAdminHistoryInfo_INPUTS(P) P(reportJobId, i)

// The structure has one entry per column, in column order: o_currentPhaseName is the sixteenth
// column and s256 the sixteenth entry. A bare s is a text without a declared size, such as
// o_failureReason. The literals are joined without a separator, so each must keep its closing bar.
// o_libName (u1021) and o_libraryName (bare s) differ in kind and cannot be swapped.
RF_PROC_FAMILY(RptAdminHistoryInfo, "include/Db/Proc/RptAdminHistoryInfo",
               .object("RptAdminHistoryInfo")
                   .version("00010150003200340000")
                   .structure("i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|s256|i|s511|b|i|u1021|i|u1021|i|i|i|i|b|b|b|i|u1021|i|i|b|"
                              "b|b|b|b|b|u1021|b|b|i|i|i|i|i|i|s256|s256|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|i|s|"))
