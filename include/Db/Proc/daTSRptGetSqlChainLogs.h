// Simulation step before the log chain: checks the log chains of the SQL
// subclients; the input is the aging-as-of days.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptGetSqlChainLogs_COLUMNS(C) C(o_retVal, i)

#define DaTSRptGetSqlChainLogs_INPUTS(P) P(agingAsOfDays, i)

RF_PROC_FAMILY(DaTSRptGetSqlChainLogs, "include/Db/Proc/daTSRptGetSqlChainLogs",
               .object("daTSRptGetSqlChainLogs").version("00010004003400030000").structure("i|"))
