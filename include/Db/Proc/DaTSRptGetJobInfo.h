// The job rows of one storage-policy copy of a data aging run, in the order
// of the job table: grouped by client (o_OrderByClient 1: rows of one
// client, agent and subclient together) when the report job's selection
// asks for it, else by deduplication store and volume (rows of one store and
// volume together).  The o_Num... columns count the copy's rows of each
// group.  o_retainedByJobIds is unbounded (a long list of retaining jobs is
// never cut).
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptGetJobInfo_COLUMNS(C)       \
    C(o_OrderByClient, i)                  \
    C(o_VolumePruneStatus, i)              \
    C(o_PruneStatus, i)                    \
    C(o_JobId, i)                          \
    C(o_HiveCellId, i)                     \
    C(o_HiveCellName, s, 256)              \
    C(o_AppId, i)                          \
    C(o_AppFlags, b)                       \
    C(o_CopyId, i)                         \
    C(o_VolumeId, i)                       \
    C(o_BarCode, s, 256)                   \
    C(o_MediaTypeId, i)                    \
    C(o_MountPathTypeId, i)                \
    C(o_VolumeEstAgingDate, b)             \
    C(o_VolumeEstAgingDateTZ, s, 511)      \
    C(o_LibraryId, i)                      \
    C(o_LibraryName, s, 256)               \
    C(o_SIDBStoreId, i)                    \
    C(o_SIDBStoreName, s, 256)             \
    C(o_SIDBStatus, i)                     \
    C(o_SIDBFlags, i)                      \
    C(o_StoreEstAgingDate, b)              \
    C(o_StorePruneStatus, i)               \
    C(o_NumJobonVolCopy, i)                \
    C(o_NumJobonStoreCopy, i)              \
    C(o_AppType, i)                        \
    C(o_AppTypeName, s, 256)               \
    C(o_ClientId, i)                       \
    C(o_ClientName, s, 511)                \
    C(o_InstanceName, s, 511)              \
    C(o_BackupSetName, s, 511)             \
    C(o_SubclientName, s, 511)             \
    C(o_PolicyName, s, 256)                \
    C(o_CopyName, s, 256)                  \
    C(o_AgingRuleFlags, i)                 \
    C(o_JobStatus, i)                      \
    C(o_BkpLevel, i)                       \
    C(o_StartTime, i)                      \
    C(o_EndTime, i)                        \
    C(o_TimeZoneToHonor, s, 511)           \
    C(o_LocalStartTime, s, 511)            \
    C(o_LocalEndTime, s, 511)              \
    C(o_DataStatus, i)                     \
    C(o_DataDisabled, i)                   \
    C(o_fullCycleNum, i)                   \
    C(o_cyclesequence, i)                  \
    C(o_CycleId, i)                        \
    C(o_CycleEndTime, i)                   \
    C(o_CycleEndJob, i)                    \
    C(o_EstimatedAgingDate, b)             \
    C(o_LocalEstimatedAgingDate, s, 511)   \
    C(o_ExtRetentionFlags, i)              \
    C(o_JobRetainReason, i)                \
    C(o_BkpAttributes, b)                  \
    C(o_NumJobClientCopy, i)               \
    C(o_NumJobClientAppCopy, i)            \
    C(o_NumJobClientAppSubclientCopy, i)   \
    C(o_JobFlags, i)                       \
    C(o_AppFlagsExt, i)                    \
    C(o_CopyIsActive, i)                   \
    C(o_retainedByJobIds, s)               \
    C(o_ClientDisplayName, s, 511)

#define DaTSRptGetJobInfo_INPUTS(P) \
    P(jobId, i)                     \
    P(copyId, i)

RF_PROC_FAMILY(DaTSRptGetJobInfo, "include/Db/Proc/DaTSRptGetJobInfo",
               .object("DaTSRptGetJobInfo")
                   .version("00010042008800070000")
                   .structure("i|i|i|i|i|s256|i|b|i|i|s256|i|i|b|s511|i|s256|i|s256|i|i|b|i|i|i|i|s256|i|s511|s511|"
                              "s511|s511|s256|s256|i|i|i|i|i|s511|s511|s511|i|i|i|i|i|i|i|b|s511|i|i|b|i|i|i|i|i|i|s|"
                              "s511|"))
