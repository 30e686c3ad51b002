// Disk-library reconciliation: volumes holding no job the database knows
// (dangling volumes), with their mount path, size, chunks and prune state.
// Inputs: 0 and the report job's id (its selection of libraries, storage
// policies and copies).
#pragma once

#include "Db/Proc/RptMagReconGetPrunedVol.h"
#include "Db/RecordFamily.h"

// The columns of the pruned volumes: the two families are twins.
#define RptMagReconGetDanglingVol_COLUMNS(C) RptMagReconGetPrunedVol_COLUMNS(C)

#define RptMagReconGetDanglingVol_INPUTS(P) P(first, i) P(jobId, i)

RF_PROC_FAMILY(RptMagReconGetDanglingVol, "include/Db/Proc/RptMagReconGetDanglingVol",
               .object("RptMagReconGetDanglingVol")
                   .version("00010007008600040000")
                   .structure("i|i|i|i|i|b|i|i|i|i|u1021|u1021|u1021|u1021|u1021|"))
