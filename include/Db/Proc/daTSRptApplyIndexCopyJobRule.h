// Retention rule step of the data aging simulation: keeps the jobs an index copy needs.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyIndexCopyJobRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyIndexCopyJobRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyIndexCopyJobRule, "include/Db/Proc/daTSRptApplyIndexCopyJobRule",
               .object("daTSRptApplyIndexCopyJobRule").version("00010001000200020000").structure("i|"))
