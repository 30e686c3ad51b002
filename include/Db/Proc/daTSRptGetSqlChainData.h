// Simulation step before the SQL data chain: checks the restore chains of
// the SQL subclients; the input is the aging-as-of days.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptGetSqlChainData_COLUMNS(C) C(o_retVal, i)

#define DaTSRptGetSqlChainData_INPUTS(P) P(agingAsOfDays, i)

RF_PROC_FAMILY(DaTSRptGetSqlChainData, "include/Db/Proc/daTSRptGetSqlChainData",
               .object("daTSRptGetSqlChainData").version("00010004003600040000").structure("i|"))
