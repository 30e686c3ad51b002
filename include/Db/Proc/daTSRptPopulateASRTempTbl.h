// The batch filler of the ASR chain: takes every ASR subclient on copy not
// handed out yet (one call per run, no batch size) into the batch work
// tables; o_numAppIdAged subclients taken, o_numJobCopy their job copies.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptPopulateASRTempTbl_COLUMNS(C) \
    C(o_retVal, i)                           \
    C(o_numAppIdAged, i)                     \
    C(o_numJobCopy, i)

#define DaTSRptPopulateASRTempTbl_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptPopulateASRTempTbl, "include/Db/Proc/daTSRptPopulateASRTempTbl",
               .object("daTSRptPopulateASRTempTbl").version("00010003020800020000").structure("i|i|i|"))
