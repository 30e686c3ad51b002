// An alert defined on a saved web-console report: the user it runs for,
// the web server whose consoles render it, its display name and the
// relative URL of the report.  One row.
#pragma once

#include "Db/RecordFamily.h"

#define AlrmGetAlarmProps_COLUMNS(C) \
    C(o_userId, i)                   \
    C(o_webSvrClId, i)               \
    C(o_displayName, s, 513)         \
    C(o_relURL, s)

#define AlrmGetAlarmProps_INPUTS(P) P(alarmId, i)

RF_PROC_FAMILY(AlrmGetAlarmProps, "include/Db/Proc/AlrmGetAlarmProps",
               .object("AlrmGetAlarmProps")
                   .version("00010003000200030000")
                   .selectList("o_userId, o_webSvrClId, o_displayName, o_relURL")
                   .structure("i|i|s513|s|"))
