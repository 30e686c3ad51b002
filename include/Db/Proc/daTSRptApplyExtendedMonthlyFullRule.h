// Retention rule step of the data aging simulation: the monthly full extended retention rule keeps the
// batch's jobs it selects; the first input is the aging-as-of days.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyExtendedMonthlyFullRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyExtendedMonthlyFullRule_INPUTS(P) \
    P(agingAsOfDays, i)                               \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyExtendedMonthlyFullRule, "include/Db/Proc/daTSRptApplyExtendedMonthlyFullRule",
               .object("daTSRptApplyExtendedMonthlyFullRule").version("00010002027800030000").structure("i|"))
