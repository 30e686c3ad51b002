// The agent types that a report job's options select, one row each.
#pragma once

#include "Db/RecordFamily.h"

#define RptOptGetAppTypes_COLUMNS(C) C(o_appTypeId, i)

#define RptOptGetAppTypes_INPUTS(P) \
    P(jobId, i)                     \
    P(second, i)

RF_PROC_FAMILY(RptOptGetAppTypes, "include/Db/Proc/RptOptGetAppTypes",
               .object("RptOptGetAppTypes").version("00010017027800010000").structure("i|"))
