// Retention rule step of the data aging simulation: keeps the jobs of copies
// that age by jobs whose own retention days are not met; the first input is
// the pass (0 among the retention rules, 1 after the jobs to be aged were
// chosen). It works on the batch work tables of the report's transaction and
// answers one row, o_retVal 0 when the rule was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyJobBasedRetentionRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyJobBasedRetentionRule_INPUTS(P) \
    P(pass, i)                                      \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyJobBasedRetentionRule, "include/Db/Proc/daTSRptApplyJobBasedRetentionRule",
               .object("daTSRptApplyJobBasedRetentionRule").version("00010004005000020000").structure("i|"))
