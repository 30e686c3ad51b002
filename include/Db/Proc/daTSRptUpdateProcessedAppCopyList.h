// Records the subclients on copy of the current batch as processed, so that
// the next batch of the chain takes others.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptUpdateProcessedAppCopyList_COLUMNS(C) C(o_retVal, i)

#define DaTSRptUpdateProcessedAppCopyList_INPUTS(P) \
    P(flag, i)                                      \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptUpdateProcessedAppCopyList, "include/Db/Proc/daTSRptUpdateProcessedAppCopyList",
               .object("daTSRptUpdateProcessedAppCopyList").version("00010003005600020000").structure("i|"))
