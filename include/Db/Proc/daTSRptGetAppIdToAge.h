// The subclients and copies that the data aging simulation works on: fills
// the run's work table of (subclient, copy) pairs from the storage policies
// and copies that the report job selected and answers five counts: pairs
// found, pairs with jobs to process, pairs whose SQL restore chain is to be
// checked, pairs on copies with extended retention rules, pairs of an agent
// type the system does not know.  A found count below 0 is a failure of the
// procedure.  The request narrows the selection to the storage policies it
// lists (a comma-separated list of policy ids in decimal; empty, as for the
// report run: every policy); a request of another form gives a found count
// of -1 (docs/DATA_FREED_UP_PREDICTION.md).
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptGetAppIdToAge_COLUMNS(C) \
    C(o_totalAppIdFound, i)             \
    C(o_totalAppIdToBeAged, i)          \
    C(o_totalAppIdSqlChain, i)          \
    C(o_totalAppIdExtRet, i)            \
    C(o_totalAppIdUnknown, i)

#define DaTSRptGetAppIdToAge_INPUTS(P) \
    P(jobId, i)                        \
    P(request, s)

RF_PROC_FAMILY(DaTSRptGetAppIdToAge, "include/Db/Proc/daTSRptGetAppIdToAge",
               .object("daTSRptGetAppIdToAge").version("00010023000200090000").structure("i|i|i|i|i|"))
