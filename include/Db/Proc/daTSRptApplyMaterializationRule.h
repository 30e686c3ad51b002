// Retention rule step of the data aging simulation: keeps the jobs whose
// materialization on the copy is still pending. It works on the batch work
// tables of the report's transaction and answers one row, o_retVal 0 when the
// rule was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyMaterializationRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyMaterializationRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyMaterializationRule, "include/Db/Proc/daTSRptApplyMaterializationRule",
               .object("daTSRptApplyMaterializationRule").version("00010001029400020000").structure("i|"))
