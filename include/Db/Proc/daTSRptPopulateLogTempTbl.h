// The batch filler of the log chain: takes up to batchSize log subclients on
// copy not handed out yet into the batch work tables; o_numAppIdAged
// subclients taken (0 once none is left), o_numJobCopy their job copies.
// The version tag is a dotted one.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptPopulateLogTempTbl_COLUMNS(C) \
    C(o_retVal, i)                           \
    C(o_numAppIdAged, i)                     \
    C(o_numJobCopy, i)

#define DaTSRptPopulateLogTempTbl_INPUTS(P) \
    P(batchSize, i)                         \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptPopulateLogTempTbl, "include/Db/Proc/daTSRptPopulateLogTempTbl",
               .object("daTSRptPopulateLogTempTbl").version("v1.5.2.2.54.1").structure("i|i|i|"))
