// Backup job history of one report job: the overall summary row first
// (o_type 2; o_total 0 marks no data), then one group summary row per group
// (o_type 1), then the job rows (o_type 0 or below) ordered so that a
// group's rows are adjacent.  o_jobId 0 stands for a subclient without a
// job.
#pragma once

#include "Db/RecordFamily.h"

// Describes the backup job history to the record family macro, with one row shape of 97 columns
// for the overall summary, the group summaries and the jobs. A reader depends on the row order: it
// takes the overall row first, then the group rows, and can then start a new group whenever the
// group of a job row changes, without sorting. It has to branch on o_type before it uses the other
// columns, because the same columns exist in each kind of row. The list and the structure text
// below must change together, entry for entry.
#define RptBkpHistoryInfo_COLUMNS(C) \
    C(o_type, i)                     \
    C(o_total, i)                    \
    C(o_success, i)                  \
    C(o_partSuc, i)                  \
    C(o_active, i)                   \
    C(o_killed, i)                   \
    C(o_noRun, i)                    \
    C(o_noBkp, i)                    \
    C(o_hivecellId, i)               \
    C(o_clientId, i)                 \
    C(o_clientName, s, 511)          \
    C(o_appType, i)                  \
    C(o_appTypeName, s, 256)         \
    C(o_instance, i)                 \
    C(o_instanceName, s, 511)        \
    C(o_backupSet, i)                \
    C(o_backupSetName, s, 511)       \
    C(o_subClient, i)                \
    C(o_subClientName, s, 511)       \
    C(o_jobId, i)                    \
    C(o_clientGrpId, i)              \
    C(o_cgName, s, 2049)             \
    C(o_bkpLevel, i)                 \
    C(o_status, i)                   \
    C(o_state, i)                    \
    C(o_duration, i)                 \
    C(o_servStartDate, i)            \
    C(o_servEndDate, i)              \
    C(o_currentPhaseName, s, 256)    \
    C(o_objects, b)                  \
    C(o_uncompSize, b)               \
    C(o_bkpTime, i)                  \
    C(o_initFrom, i)                 \
    C(o_scanFileFailures, i)         \
    C(o_scanFolderFailures, i)       \
    C(o_bkpFileFailures, i)          \
    C(o_bkpFolderFailures, i)        \
    C(o_failedFiles, b)              \
    C(o_failedFolders, b)            \
    C(o_options, i)                  \
    C(o_attributes, b)               \
    C(o_userName, s, 511)            \
    C(o_archGroup, i)                \
    C(o_archGroupName, u, 1021)      \
    C(o_logGroup, i)                 \
    C(o_logGroupName, u, 1021)       \
    C(o_currentSize, b)              \
    C(o_currentTime, i)              \
    C(o_MAId, i)                     \
    C(o_MAName, s, 511)              \
    C(o_writeStartTime, i)           \
    C(o_writeEndTime, i)             \
    C(o_opType, i)                   \
    C(o_subOpType, i)                \
    C(o_scanType, i)                 \
    C(o_failureErrorCode, i)         \
    C(o_contentIdx, b)               \
    C(o_compBkpSize, b)              \
    C(o_bkpSize, b)                  \
    C(o_percentageChange, i)         \
    C(o_extRetentionFlags, i)        \
    C(o_retentionDays, i)            \
    C(o_pinJobEndTime, b)            \
    C(o_snapJobId, i)                \
    C(o_snapJobStatus, i)            \
    C(o_dataStatus, i)               \
    C(o_agedTime, i)                 \
    C(o_transferredDataSize, b)      \
    C(o_schedName, s, 511)           \
    C(o_sizeOnMedia, b)              \
    C(o_sysStateSkipReason, i)       \
    C(o_stubSize, b)                 \
    C(o_isCatelogJob, i)             \
    C(o_bkpAttributesEx, b)          \
    C(o_cellName, s, 256)            \
    C(o_failReasonIds, s, 256)       \
    C(o_proxyHostName, s, 511)       \
    C(o_MAList, s)                   \
    C(o_failReason, s)               \
    C(o_scanTypeChangeReason, s)     \
    C(o_xmlJobInfo, s)               \
    C(o_jobDescription, s)           \
    C(o_clientDesc, s)               \
    C(o_idaDesc, s)                  \
    C(o_instanceDesc, s)             \
    C(o_bkpSetDesc, s)               \
    C(o_subclientDesc, s)            \
    C(o_ClientGroups, s)             \
    C(o_referenceCopyCriteria, s)    \
    C(o_referenceCopyAssociation, s) \
    C(o_topNXml, s)                  \
    C(o_clientOwnersList, s)         \
    C(o_clientHostName, s, 511)      \
    C(o_skipped, i)                  \
    C(o_committed, i)                \
    C(o_TrueUp, i)                   \
    C(o_clientDisplayName, s, 511)

// The name is shared in part with a column but the meaning is not: this jobId is the report job
// that selects the data, while o_jobId in a row is a backup job, or 0 for a subclient that has
// none. Passing a value read from o_jobId here would ask for a different report.
#define RptBkpHistoryInfo_INPUTS(P) P(jobId, i)

// Entries pair with columns by position: the twenty-second column, o_cgName, is a text of 2049,
// and the twenty-second entry is s2049. Kinds do not follow from the names, so check each one when
// editing: o_pinJobEndTime is b while o_servEndDate and o_writeEndTime are i, and o_failedFiles is
// b while o_scanFileFailures is i. The fifteen bare s entries in a row are o_MAList to
// o_clientOwnersList; a text added among them needs one more s there, or the columns from
// o_clientHostName on no longer line up.
RF_PROC_FAMILY(RptBkpHistoryInfo, "include/Db/Proc/RptBkpHistoryInfo",
               .object("RptBkpHistoryInfo")
                   .version("00010258000200730000")
                   .structure("i|i|i|i|i|i|i|i|i|i|s511|i|s256|i|s511|i|s511|i|s511|i|i|s2049|i|i|i|i|i|i|s256|b|b|i|i|"
                              "i|i|i|i|b|b|i|b|s511|i|u1021|i|u1021|b|i|i|s511|i|i|i|i|i|i|b|b|b|i|i|i|b|i|i|i|i|b|"
                              "s511|b|i|b|i|b|s256|s256|s511|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s511|i|i|i|s511|"))
