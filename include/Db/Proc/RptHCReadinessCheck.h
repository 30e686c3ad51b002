// Registers a readiness request for a report job: job id, 0, the report's
// user id and a text (empty today).  One row: the id of the new request.
#pragma once

#include "Db/RecordFamily.h"

#define RptHCReadinessCheck_COLUMNS(C) C(o_HCRId, i)

#define RptHCReadinessCheck_INPUTS(P) \
    P(jobId, i)                       \
    P(zero, i)                        \
    P(userId, i)                      \
    P(text, s)

RF_PROC_FAMILY(RptHCReadinessCheck, "include/Db/Proc/RptHCReadinessCheck",
               .object("RptHCReadinessCheck")
                   .version("v1.40.14.21.8.1")
                   .selectList("o_HCRId")
                   .valuesFormat("%d,%d,%d,'%s'")
                   .structure("i|"))
