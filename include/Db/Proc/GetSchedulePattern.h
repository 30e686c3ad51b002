// The sentence of a schedule pattern in a language.
#pragma once

#include "Db/RecordFamily.h"

#define GetSchedulePattern_COLUMNS(C) C(o_pattern, s, 2049)

#define GetSchedulePattern_INPUTS(P) \
    P(patternId, i)                  \
    P(localeId, i)                   \
    P(flags, i)

RF_PROC_FAMILY(GetSchedulePattern, "include/Db/Proc/GetSchedulePattern",
               .object("GetSchedulePattern").version("00010016008800020000").structure("s2049|"))
