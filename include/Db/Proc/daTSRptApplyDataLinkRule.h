// Retention rule step of the data aging simulation: keeps the jobs linked to kept data jobs.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyDataLinkRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyDataLinkRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyDataLinkRule, "include/Db/Proc/daTSRptApplyDataLinkRule",
               .object("daTSRptApplyDataLinkRule").version("00010005003600030000").structure("i|"))
