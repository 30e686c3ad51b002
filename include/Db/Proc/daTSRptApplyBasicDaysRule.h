// Retention rule step of the data aging simulation: keeps the jobs of the
// batch whose copy's retention days are not met at the aging-as-of day (the
// input: days from now). It works on the batch work tables of the report's
// transaction and answers one row, o_retVal 0 when the rule was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyBasicDaysRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyBasicDaysRule_INPUTS(P) P(agingAsOfDays, i)

RF_PROC_FAMILY(DaTSRptApplyBasicDaysRule, "include/Db/Proc/daTSRptApplyBasicDaysRule",
               .object("daTSRptApplyBasicDaysRule").version("00010001016400020000").structure("i|"))
