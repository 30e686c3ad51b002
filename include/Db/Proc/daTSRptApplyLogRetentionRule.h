// Retention rule step of the log chain: the retention of log jobs.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyLogRetentionRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyLogRetentionRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyLogRetentionRule, "include/Db/Proc/daTSRptApplyLogRetentionRule",
               .object("daTSRptApplyLogRetentionRule").version("00010004003400020000").structure("i|"))
