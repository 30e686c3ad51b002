// Retention rule step of the data aging simulation: the hourly full extended retention rule keeps the
// batch's jobs it selects; the first input is the aging-as-of days.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyExtendedHourlyFullRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyExtendedHourlyFullRule_INPUTS(P) \
    P(agingAsOfDays, i)                              \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyExtendedHourlyFullRule, "include/Db/Proc/daTSRptApplyExtendedHourlyFullRule",
               .object("daTSRptApplyExtendedHourlyFullRule").version("00010001020000030000").structure("i|"))
