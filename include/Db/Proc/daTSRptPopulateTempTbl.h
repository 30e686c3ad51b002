// The batch filler of the aging chains: takes up to batchSize subclients of
// the kind that kindSelector names (0: the subclients of no other kind) that
// earlier batches of the run have not taken, and fills the batch work tables
// with them and their job copies.  o_numAppIdAged is the number of
// subclients taken (0 when none of the kind is left), o_numJobCopy the
// number of job copies in the batch.  The version tag is a dotted one.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptPopulateTempTbl_COLUMNS(C) \
    C(o_retVal, i)                        \
    C(o_numAppIdAged, i)                  \
    C(o_numJobCopy, i)

#define DaTSRptPopulateTempTbl_INPUTS(P) \
    P(batchSize, i)                      \
    P(kindSelector, b)                   \
    P(flag, i)

RF_PROC_FAMILY(DaTSRptPopulateTempTbl, "include/Db/Proc/daTSRptPopulateTempTbl",
               .object("daTSRptPopulateTempTbl").version("v1.4.208.4.54.1").structure("i|i|i|"))
