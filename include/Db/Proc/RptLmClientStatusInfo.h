// The clients of one log-monitoring job: each client's monitoring status,
// the reason it gives and the number of log lines that matched.
#pragma once

#include "Db/RecordFamily.h"

#define RptLmClientStatusInfo_COLUMNS(C) \
    C(o_ClientName, s, 511)              \
    C(o_Status, i)                       \
    C(o_Reason, i)                       \
    C(o_NoOfLineMatch, i)

#define RptLmClientStatusInfo_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptLmClientStatusInfo, "include/Db/Proc/RptLmClientStatusInfo",
               .object("RptLmClientStatusInfo").version("00010001000200040000").structure("s511|i|i|i|"))
