// Growth of the managed domain over a report job's time range.  The first
// row is the time row (r_count1 the start of the range, r_count2 its end, in
// seconds since 1970); every later row is one entity kind (r_type) with its
// count or size at the start (r_count1) and at the end (r_count2) of the
// range, in the order the report prints them.
#pragma once

#include "Db/RecordFamily.h"

#define RptHivecellGrowth_COLUMNS(C) \
    C(r_type, i)                     \
    C(r_count1, b)                   \
    C(r_count2, b)

#define RptHivecellGrowth_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptHivecellGrowth, "include/Db/Proc/RptHivecellGrowth",
               .object("RptHivecellGrowth")
                   .version("00010036004000030000")
                   .selectList("r_type, r_count1, r_count2")
                   .structure("i|b|b|"))
