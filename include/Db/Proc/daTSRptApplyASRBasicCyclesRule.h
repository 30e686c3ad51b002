// Retention rule step of the ASR chain: the basic cycles rule of ASR data;
// the first input is the pass (0 among the rules, 1 after the jobs to be
// aged were chosen).
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyASRBasicCyclesRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyASRBasicCyclesRule_INPUTS(P) \
    P(pass, i)                                   \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyASRBasicCyclesRule, "include/Db/Proc/daTSRptApplyASRBasicCyclesRule",
               .object("daTSRptApplyASRBasicCyclesRule").version("00010002007800020000").structure("i|"))
