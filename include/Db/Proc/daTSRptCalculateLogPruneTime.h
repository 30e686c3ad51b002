// Simulation step before the log chain: works out when the log subclients
// on copy may be pruned; o_numAppIdToAge is how many are to be aged.  The
// second input is the aging-as-of days.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptCalculateLogPruneTime_COLUMNS(C) \
    C(o_retVal, i)                              \
    C(o_numAppIdToAge, i)

#define DaTSRptCalculateLogPruneTime_INPUTS(P) \
    P(reserved, i)                             \
    P(agingAsOfDays, i)

RF_PROC_FAMILY(DaTSRptCalculateLogPruneTime, "include/Db/Proc/daTSRptCalculateLogPruneTime",
               .object("daTSRptCalculateLogPruneTime").version("00010002027600020000").structure("i|i|"))
