// Retention rule step of the log chain: keeps the log jobs linked to kept
// data jobs.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyLogLinkRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyLogLinkRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyLogLinkRule, "include/Db/Proc/daTSRptApplyLogLinkRule",
               .object("daTSRptApplyLogLinkRule").version("00010004003400020000").structure("i|"))
