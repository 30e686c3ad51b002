// Retention rule step of the data aging simulation: keeps the jobs that a
// retained job of the same copy depends on. It works on the batch work tables
// of the report's transaction and answers one row, o_retVal 0 when the rule
// was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyJobDependencyRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyJobDependencyRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyJobDependencyRule, "include/Db/Proc/daTSRptApplyJobDependencyRule",
               .object("daTSRptApplyJobDependencyRule").version("00010003019600020000").structure("i|"))
