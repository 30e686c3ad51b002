// Retention rule step of the data aging simulation: keeps the jobs of the
// batch that a user retains by hand (manual retention that has not expired).
// It works on the batch work tables of the report's transaction and answers
// one row, o_retVal 0 when the rule was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyManualRetentionRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyManualRetentionRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyManualRetentionRule, "include/Db/Proc/daTSRptApplyManualRetentionRule",
               .object("daTSRptApplyManualRetentionRule").version("00010001030400030000").structure("i|"))
