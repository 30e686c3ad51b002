// The protected pluggable databases of an Oracle job with their tablespaces
// and data files.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetOraContent_COLUMNS(C) \
    C(o_pdbName, s, 257)            \
    C(o_tblSpaceName, s, 257)       \
    C(o_datafileName, s, 2049)

#define RptGetOraContent_INPUTS(P) \
    P(jobId, i)                    \
    P(hivecellId, i)

RF_PROC_FAMILY(RptGetOraContent, "include/Db/Proc/RptGetOraContent",
               .object("RptGetOraContent").version("00010001000200030000").structure("s257|s257|s2049|"))
