// The client of each job of a silo copy (0 when the job's client is not
// known), so that the silo list can show only the jobs of clients the user
// may see.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetSiloJobClients_COLUMNS(C) \
    C(o_jobId, i)                       \
    C(o_hiveCellId, i)                  \
    C(o_clientId, i)

#define RptGetSiloJobClients_INPUTS(P) P(copyId, i)

RF_PROC_FAMILY(RptGetSiloJobClients, "include/Db/Proc/RptGetSiloJobClients",
               .object("RptGetSiloJobClients")
                   .version("00010000000000000000")
                   .structure("i|i|i|"))
