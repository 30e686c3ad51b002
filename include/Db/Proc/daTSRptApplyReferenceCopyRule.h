// Retention rule step of the data aging simulation: keeps the jobs a reference copy needs.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyReferenceCopyRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyReferenceCopyRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyReferenceCopyRule, "include/Db/Proc/daTSRptApplyReferenceCopyRule",
               .object("daTSRptApplyReferenceCopyRule").version("00010001000200030000").structure("i|"))
