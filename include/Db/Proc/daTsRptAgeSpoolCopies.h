// Simulation step run once before the aging chains: processes the jobs of
// spool copies in the run work tables.  Its one column is retVal (0 done);
// the object is spelt with "Ts".
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTsRptAgeSpoolCopies_COLUMNS(C) C(retVal, i)

#define DaTsRptAgeSpoolCopies_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTsRptAgeSpoolCopies, "include/Db/Proc/daTsRptAgeSpoolCopies",
               .object("daTsRptAgeSpoolCopies").version("00010002030400020000").structure("i|"))
