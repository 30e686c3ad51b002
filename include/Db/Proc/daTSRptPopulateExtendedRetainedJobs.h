// Retention rule step of the data aging simulation: keeps the jobs that
// extended retention rules keep on the copy (copied into the run's extended-
// job table). It works on the batch work tables of the report's transaction
// and answers one row, o_retVal 0 when the rule was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptPopulateExtendedRetainedJobs_COLUMNS(C) C(o_retVal, i)

#define DaTSRptPopulateExtendedRetainedJobs_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptPopulateExtendedRetainedJobs, "include/Db/Proc/daTSRptPopulateExtendedRetainedJobs",
               .object("daTSRptPopulateExtendedRetainedJobs").version("00010007001200020000").structure("i|"))
