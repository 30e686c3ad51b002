// Last step of the data aging simulation: works out the estimated aging
// dates of the jobs and media in the run work tables.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptEstAgingDate_COLUMNS(C) C(o_retVal, i)

#define DaTSRptEstAgingDate_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptEstAgingDate, "include/Db/Proc/daTSRptEstAgingDate",
               .object("daTSRptEstAgingDate").version("00010021008000070000").structure("i|"))
