// Retention rule step of the data aging simulation: keeps the true-up jobs.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyTrueUpJobRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyTrueUpJobRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyTrueUpJobRule, "include/Db/Proc/daTSRptApplyTrueUpJobRule",
               .object("daTSRptApplyTrueUpJobRule").version("00010001000200050000").structure("i|"))
