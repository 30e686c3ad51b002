// Retention rule step of the data aging simulation: keeps the jobs that a
// secondary copy fed by the job's copy has not copied yet. It works on the
// batch work tables of the report's transaction and answers one row, o_retVal
// 0 when the rule was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyAuxCopyRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyAuxCopyRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyAuxCopyRule, "include/Db/Proc/daTSRptApplyAuxCopyRule",
               .object("daTSRptApplyAuxCopyRule").version("00010001024800020000").structure("i|"))
