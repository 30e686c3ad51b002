// Stub recalls of one report job: one row per recall that the job's
// selection picks (period on the recall's start, clients and client groups
// on the source or the destination client, agent types), with the names
// the stub recall history prints and the client groups of both clients.
// The three unbounded texts are null when the recall has none.
#pragma once

#include "Db/RecordFamily.h"

#define RptStubRecallHistory_COLUMNS(C) \
    C(o_recallId, i)                    \
    C(o_srcClientId, i)                 \
    C(o_srcClientName, s, 511)          \
    C(o_destClientId, i)                \
    C(o_destClientName, s, 511)         \
    C(o_appType, i)                     \
    C(o_appTypeName, s, 256)            \
    C(o_instance, i)                    \
    C(o_instanceName, s, 511)           \
    C(o_backupSet, i)                   \
    C(o_backupSetName, s, 511)          \
    C(o_size, b)                        \
    C(o_userName, s, 511)               \
    C(o_startTime, i)                   \
    C(o_endTime, i)                     \
    C(o_status, i)                      \
    C(o_objectName, s)                  \
    C(o_srcClientGrp, s)                \
    C(o_destClientGrp, s)

#define RptStubRecallHistory_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptStubRecallHistory, "include/Db/Proc/RptStubRecallHistory",
               .object("RptStubRecallHistory")
                   .version("00010031001200050000")
                   .selectList("o_recallId, o_srcClientId, o_srcClientName, o_destClientId, o_destClientName, "
                               "o_appType, o_appTypeName, o_instance, o_instanceName, o_backupSet, "
                               "o_backupSetName, o_size, o_userName, o_startTime, o_endTime, o_status, "
                               "o_objectName, o_srcClientGrp, o_destClientGrp")
                   .structure("i|i|s511|i|s511|i|s256|i|s511|i|s511|b|s511|i|i|i|s|s|s|"))
