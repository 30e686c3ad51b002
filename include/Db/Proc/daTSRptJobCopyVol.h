// Prepares the job table of the data aging troubleshooting report: the job,
// copy and volume rows of the run (every job copy of the run with its
// volume, library and deduplication store, the estimated aging of each
// volume and store, and the row counts of each volume and store on its
// copy).  One row: o_error, 0 when the rows are ready.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptJobCopyVol_COLUMNS(C) C(o_error, i)

#define DaTSRptJobCopyVol_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(DaTSRptJobCopyVol, "include/Db/Proc/daTSRptJobCopyVol",
               .object("daTSRptJobCopyVol").version("00010033003600100000").structure("i|"))
