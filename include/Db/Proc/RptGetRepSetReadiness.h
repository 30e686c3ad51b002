// Replication sets of a readiness job: names, the error codes of the six
// connection checks, the data interface pairs ("name*code*code,...") and
// one bit per failed check (0: all passed).
#pragma once

#include "Db/RecordFamily.h"

#define RptGetRepSetReadiness_COLUMNS(C) \
    C(o_repSetName, s, 256)              \
    C(o_sourceClientName, s, 511)        \
    C(o_destClientName, s, 511)          \
    C(o_HStoSourceErr, i)                \
    C(o_SourceToHSErr, i)                \
    C(o_HSToDestErr, i)                  \
    C(o_DestToHSErr, i)                  \
    C(o_SourceToDestErr, i)              \
    C(o_DestToSourceErr, i)              \
    C(o_DIPErrorCodes, s, 256)           \
    C(o_resultFlag, i)

#define RptGetRepSetReadiness_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(
    RptGetRepSetReadiness, "include/Db/Proc/RptGetRepSetReadiness",
    .object("RptGetRepSetReadiness")
        .version("00010011008800070000")
        .selectList("o_repSetName, o_sourceClientName, o_destClientName, o_HStoSourceErr, o_SourceToHSErr, "
                    "o_HSToDestErr, o_DestToHSErr, o_SourceToDestErr, o_DestToSourceErr, o_DIPErrorCodes, o_resultFlag")
        .structure("s256|s511|s511|i|i|i|i|i|i|s256|i|"))
