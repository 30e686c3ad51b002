// Retention rules of storage-policy copies: one copy (copy id given, the
// other ids 0), or every copy of the storage policy of a subclient (copy 0).
// The first row of a copy carries its basic retention; every row whose
// o_extRuleId is above 0 carries one extended rule.  Rows of one copy come
// one after another.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetCopyRetention_COLUMNS(C) \
    C(o_copyId, i)                     \
    C(o_copyName, u, 1021)             \
    C(o_retentionDays, i)              \
    C(o_retentionCycles, i)            \
    C(o_flags, i)                      \
    C(o_weekStart, i)                  \
    C(o_monthStart, i)                 \
    C(o_yearStart, i)                  \
    C(o_archiverRetDays, i)            \
    C(o_extDays, i)                    \
    C(o_extRuleId, i)                  \
    C(o_TimeZoneType, i)               \
    C(o_GraceDays, i)                  \
    C(o_retentionJobs, i)              \
    C(o_dayStart, s, 11)               \
    C(o_EveryXHours, i)                \
    C(o_calendarName, u, 1021)

#define RptGetCopyRetention_INPUTS(P) \
    P(clientId, i)                    \
    P(appTypeId, i)                   \
    P(instanceId, i)                  \
    P(backupSetId, i)                 \
    P(subClientId, i)                 \
    P(copyId, i)

RF_PROC_FAMILY(RptGetCopyRetention, "include/Db/Proc/RptGetCopyRetention",
               .object("RptGetCopyRetention")
                   .version("00010014008600020000")
                   .structure("i|u1021|i|i|i|i|i|i|i|i|i|i|i|i|s11|i|u1021|"))
