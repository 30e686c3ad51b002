// Operation windows: per rule id one row per time interval (seconds after
// midnight) on the days of daysOfWeek, for the operations of opType, of a
// client and agent type (0: every agent), a client group (clientId 0) or
// the management server (appTypeId 1000).  No key, no default order and no
// serial column: callers give the where clause and, where rows of one rule
// must come together, the order "id".
#pragma once

#include "Db/RecordFamily.h"

#define APP_OpWindowRule_COLUMNS(C) \
    C(id, i)                        \
    C(clientId, i)                  \
    C(appTypeId, i)                 \
    C(opType, i)                    \
    C(daysOfWeek, i)                \
    C(startTime, i)                 \
    C(endTime, i)                   \
    C(enable, i)                    \
    C(description, s, 2049)         \
    C(utilization, i)               \
    C(clientGroupId, i)             \
    C(instanceId, i)                \
    C(backupsetId, i)               \
    C(subclientId, i)               \
    C(startDate, i)                 \
    C(endDate, i)                   \
    C(schedulePolicyId, i)          \
    C(weekOfTheMonth, i)            \
    C(doNotSubmitJob, i)

RF_TABLE_FAMILY(APP_OpWindowRule, "include/Db/Tbl/APP_OpWindowRule",
                .object("APP_OpWindowRule")
                    .revisionTag("1.10.294.8")
                    .structure("i|i|i|i|i|i|i|i|s2049|i|i|i|i|i|i|i|i|i|i|"))
