// Fills the run work tables of the data aging simulation from the pairs that
// daTSRptGetAppIdToAge chose: the subclients, the copies with their
// retention, and one row per job and copy.  o_retVal 0 when they were filled.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptPopulateRptTempTbl_COLUMNS(C) C(o_retVal, i)

#define DaTSRptPopulateRptTempTbl_INPUTS(P) P(agingAsOfDays, i)

RF_PROC_FAMILY(DaTSRptPopulateRptTempTbl, "include/Db/Proc/daTSRptPopulateRptTempTbl",
               .object("daTSRptPopulateRptTempTbl").version("00010024001400040000").structure("i|"))
