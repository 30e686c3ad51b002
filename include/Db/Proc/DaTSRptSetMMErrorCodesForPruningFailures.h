// Records, in the run work tables of a data aging run, the media-management
// error codes of the physical pruning that failed on each volume of the run,
// so that the disk media rows (DaTSRptGetMediaInfo) carry them.  One row:
// o_errorCode, 0 when the codes are recorded.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptSetMMErrorCodesForPruningFailures_COLUMNS(C) C(o_errorCode, i)

#define DaTSRptSetMMErrorCodesForPruningFailures_INPUTS(P) \
    P(jobId, i)                                            \
    P(reserved, i)

RF_PROC_FAMILY(DaTSRptSetMMErrorCodesForPruningFailures, "include/Db/Proc/DaTSRptSetMMErrorCodesForPruningFailures",
               .object("DaTSRptSetMMErrorCodesForPruningFailures").version("00010002018600020000").structure("i|"))
