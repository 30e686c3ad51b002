// Bar codes of the media a subclient's job wrote to: inputs the job's
// domain, the subclient and the job.  "YV_MAGNETIC" stands for disk media.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetMediaForSubclient_COLUMNS(C) C(mediaBarCode, s, 256)

#define RptGetMediaForSubclient_INPUTS(P) \
    P(hiveCellId, i)                      \
    P(subclientId, i)                     \
    P(jobId, i)

RF_PROC_FAMILY(RptGetMediaForSubclient, "include/Db/Proc/RptGetMediaForSubclient",
               .object("RptGetMediaForSubclient").version("00010012021000020000").structure("s256|"))
