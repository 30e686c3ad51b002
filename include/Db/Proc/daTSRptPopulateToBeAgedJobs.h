// Simulation step after the retention rules of a batch: carries the batch's
// jobs into the run work tables with their prune status and answers how
// many of them would age (o_numJobAged).
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptPopulateToBeAgedJobs_COLUMNS(C) \
    C(o_retVal, i)                             \
    C(o_numJobAged, i)

#define DaTSRptPopulateToBeAgedJobs_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptPopulateToBeAgedJobs, "include/Db/Proc/daTSRptPopulateToBeAgedJobs",
               .object("daTSRptPopulateToBeAgedJobs").version("00010002008600020000").structure("i|i|"))
