// The storage-policy data-freed-up prediction: run on the transaction of a
// data aging simulation while its work tables still exist, it answers how
// many bytes the next data aging pass would free on each storage policy and
// copy that the simulation worked on, as one XML document
// (docs/DATA_FREED_UP_PREDICTION.md).
//
// Inputs: the request (a comma-separated list of storage-policy ids in
// decimal, the empty text for every policy; bound, never part of the SQL)
// and a reserved number that must be 0.  One row: o_retCode 0 and the
// document in o_outputXml, or a failure code with its text in o_errStr (1 a
// request that is not such a list, 2 a reserved number other than 0) and no
// document.  o_outputXml is unbounded and owned by the row.
#pragma once

#include "Db/RecordFamily.h"

#define MMRptGetSPDataFreedUpPrediction_COLUMNS(C) \
    C(o_retCode, i)                                \
    C(o_errStr, s, 1025)                           \
    C(o_outputXml, s)

#define MMRptGetSPDataFreedUpPrediction_INPUTS(P) \
    P(request, s)                                 \
    P(reserved, i)

RF_PROC_FAMILY(MMRptGetSPDataFreedUpPrediction, "include/Db/Proc/MMRptGetSPDataFreedUpPrediction",
               .object("MMRptGetSPDataFreedUpPrediction").version("00010007019200020000").structure("i|s1025|s|"))
