// Retention rule step of the data aging simulation: keeps the earlier jobs of
// a cycle that a retained later job of the same cycle needs. It works on the
// batch work tables of the report's transaction and answers one row, o_retVal
// 0 when the rule was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyCycleDependencyRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyCycleDependencyRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyCycleDependencyRule, "include/Db/Proc/daTSRptApplyCycleDependencyRule",
               .object("daTSRptApplyCycleDependencyRule").version("00010002011600030000").structure("i|"))
