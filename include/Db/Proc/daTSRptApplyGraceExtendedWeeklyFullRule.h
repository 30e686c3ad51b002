// Retention rule step of the data aging simulation: the grace period of
// the weekly full extended retention rule; the first input is the aging-as-of days.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyGraceExtendedWeeklyFullRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyGraceExtendedWeeklyFullRule_INPUTS(P) \
    P(agingAsOfDays, i)                                   \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyGraceExtendedWeeklyFullRule, "include/Db/Proc/daTSRptApplyGraceExtendedWeeklyFullRule",
               .object("daTSRptApplyGraceExtendedWeeklyFullRule").version("00010004008600020000").structure("i|"))
