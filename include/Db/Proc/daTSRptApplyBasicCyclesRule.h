// Retention rule step of the data aging simulation: keeps the jobs of the
// newest full-backup cycles that the copy's retention cycles keep; the first
// input is the pass (0 among the retention rules, 1 after the jobs to be aged
// were chosen). It works on the batch work tables of the report's transaction
// and answers one row, o_retVal 0 when the rule was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyBasicCyclesRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyBasicCyclesRule_INPUTS(P) \
    P(pass, i)                                \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyBasicCyclesRule, "include/Db/Proc/daTSRptApplyBasicCyclesRule",
               .object("daTSRptApplyBasicCyclesRule").version("00010002007800020000").structure("i|"))
