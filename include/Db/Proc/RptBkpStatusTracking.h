// Backup status tracking of one report job: one row per backup job and
// storage policy copy of the job's subclient, the rows of one subclient and
// storage policy adjacent, the rows of one copy adjacent, the primary copy's
// rows first.  o_copyStatus is the job's state on the copy (0 none, 100
// copied, other values not yet copied); o_endTime 0 while the job runs.
#pragma once

#include "Db/RecordFamily.h"

#define RptBkpStatusTracking_COLUMNS(C) \
    C(o_subClient, i)                   \
    C(o_clientId, i)                    \
    C(o_appType, i)                     \
    C(o_instance, i)                    \
    C(o_backupSet, i)                   \
    C(o_subClientName, s, 511)          \
    C(o_libraryId, i)                   \
    C(o_AGId, i)                        \
    C(o_AGName, u, 1021)                \
    C(o_AGCId, i)                       \
    C(o_AGCName, u, 1021)               \
    C(o_copyNum, i)                     \
    C(o_isSecCopy, i)                   \
    C(o_startTime, i)                   \
    C(o_endTime, i)                     \
    C(o_jobId, i)                       \
    C(o_status, i)                      \
    C(o_state, i)                       \
    C(o_bkpLevel, i)                    \
    C(o_copyStatus, i)                  \
    C(o_copyDisabled, i)                \
    C(o_hcId, i)                        \
    C(o_clientName, s, 511)             \
    C(o_appTypeName, s, 256)            \
    C(o_instanceName, s, 511)           \
    C(o_backupSetName, s, 511)          \
    C(o_libraryName, u, 1021)

#define RptBkpStatusTracking_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptBkpStatusTracking, "include/Db/Proc/RptBkpStatusTracking",
               .object("RptBkpStatusTracking")
                   .version("00010039000200100000")
                   .selectList("o_subClient, o_clientId, o_appType, o_instance, o_backupSet, o_subClientName, "
                               "o_libraryId, o_AGId, o_AGName, o_AGCId, o_AGCName, o_copyNum, o_isSecCopy, "
                               "o_startTime, o_endTime, o_jobId, o_status, o_state, o_bkpLevel, o_copyStatus, "
                               "o_copyDisabled, o_hcId, o_clientName, o_appTypeName, o_instanceName, "
                               "o_backupSetName, o_libraryName")
                   .structure("i|i|i|i|i|s511|i|i|u1021|i|u1021|i|i|i|i|i|i|i|i|i|i|i|s511|s256|s511|s511|u1021|"))
