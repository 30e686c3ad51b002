// The date and time patterns that the user of a report job chose.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetDateTimeFormatOptions_COLUMNS(C) \
    C(DateTimeFormat, i)                       \
    C(DateFormat, s)                           \
    C(TimeFormat, s)

// The job id is passed whole (64-bit).
#define RptGetDateTimeFormatOptions_INPUTS(P) P(jobId, b)

RF_PROC_FAMILY(RptGetDateTimeFormatOptions, "include/Db/Proc/RptGetDateTimeFormatOptions",
               .object("RptGetDateTimeFormatOptions").version("00010001000200060000").structure("i|s|s|"))
