// The storage-policy copies of a data aging run, one row per copy in the
// order in which the job table lists them.  The first input is always 0.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptOptGetSPCopy_COLUMNS(C) \
    C(o_PolicyId, i)                   \
    C(o_CopyId, i)                     \
    C(o_PolicyName, s, 256)            \
    C(o_CopyName, s, 256)

#define DaTSRptOptGetSPCopy_INPUTS(P) \
    P(reserved, i)                    \
    P(jobId, i)

RF_PROC_FAMILY(DaTSRptOptGetSPCopy, "include/Db/Proc/daTSRptOptGetSPCopy",
               .object("daTSRptOptGetSPCopy").version("00010016020800020000").structure("i|i|s256|s256|"))
