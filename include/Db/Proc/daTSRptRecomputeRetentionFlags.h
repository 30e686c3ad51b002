// Retention step of the data aging simulation, after the extended and grace
// rules of a batch: recomputes the batch's retention flags and answers the
// number of jobs that extended retention rules keep (below 0: failure).
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptRecomputeRetentionFlags_COLUMNS(C) C(o_numJobRetained, i)

#define DaTSRptRecomputeRetentionFlags_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptRecomputeRetentionFlags, "include/Db/Proc/daTSRptRecomputeRetentionFlags",
               .object("daTSRptRecomputeRetentionFlags").version("00010003008800020000").structure("i|"))
