// Usage of the libraries and drives of a report job over the last hour and
// day: one row per library and drive, every figure already display text
// (an empty text: no figure).  The restore figures are not shown.
#pragma once

#include "Db/RecordFamily.h"

#define RptLibNDrivePerformance_COLUMNS(C) \
    C(o_libId, i)                          \
    C(o_drivrId, i)                        \
    C(o_libName, s, 256)                   \
    C(o_driveName, s, 256)                 \
    C(o_UsageHr, s, 256)                   \
    C(o_UsageDay, s, 256)                  \
    C(o_throughputGBHr, s, 256)            \
    C(o_throughputGBDay, s, 256)           \
    C(o_totBkpHr, s, 256)                  \
    C(o_totBkpDay, s, 256)                 \
    C(o_totRstHr, s, 256)                  \
    C(o_totRstDay, s, 256)                 \
    C(o_totErrHr, s, 256)                  \
    C(o_totErrDay, s, 256)

#define RptLibNDrivePerformance_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptLibNDrivePerformance, "include/Db/Proc/RptLibNDrivePerformance",
               .object("RptLibNDrivePerformance")
                   .version("00010012004000060000")
                   .structure("i|i|s256|s256|s256|s256|s256|s256|s256|s256|s256|s256|s256|s256|"))
