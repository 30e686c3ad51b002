// Retention rule step of the data aging simulation: the all-full extended retention rule keeps the
// batch's jobs it selects; the first input is the aging-as-of days.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyExtendedAllFullRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyExtendedAllFullRule_INPUTS(P) \
    P(agingAsOfDays, i)                           \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyExtendedAllFullRule, "include/Db/Proc/daTSRptApplyExtendedAllFullRule",
               .object("daTSRptApplyExtendedAllFullRule").version("00010002027800020000").structure("i|"))
