// Last rule step of every batch of the data aging simulation: jobs still
// waiting to be copied to another copy are not aged.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptDisableToBeCopiedJobs_COLUMNS(C) C(o_retVal, i)

#define DaTSRptDisableToBeCopiedJobs_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptDisableToBeCopiedJobs, "include/Db/Proc/daTSRptDisableToBeCopiedJobs",
               .object("daTSRptDisableToBeCopiedJobs").version("00010001007800020000").structure("i|"))
