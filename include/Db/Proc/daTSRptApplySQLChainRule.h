// Retention rule step of the SQL data chain: keeps the jobs a kept SQL
// restore chain needs.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplySQLChainRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplySQLChainRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplySQLChainRule, "include/Db/Proc/daTSRptApplySQLChainRule",
               .object("daTSRptApplySQLChainRule").version("00010004003400020000").structure("i|"))
