// Retention rule step of the data aging simulation: the retention days set
// on the subclient itself; the first input is the aging-as-of days.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplySubclientDaysRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplySubclientDaysRule_INPUTS(P) \
    P(agingAsOfDays, i)                         \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplySubclientDaysRule, "include/Db/Proc/daTSRptApplySubclientDaysRule",
               .object("daTSRptApplySubclientDaysRule").version("00010001000200040000").structure("i|"))
