// The settings of one escalation level of an alert (the summary asks for
// level 2, the escalation): notification channels, reporting options and
// their times.  At most one row.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetAlertById_COLUMNS(C) \
    C(o_id, i)                     \
    C(o_notifType, i)              \
    C(o_reportingOptions, i)       \
    C(o_delayTimeSeconds, i)       \
    C(o_persistTimeSeconds, i)

#define RptGetAlertById_INPUTS(P) \
    P(alertId, i)                 \
    P(escalationLevel, i)

RF_PROC_FAMILY(RptGetAlertById, "include/Db/Proc/RptGetAlertById",
               .object("RptGetAlertById").version("00010002030400010000").structure("i|i|i|i|i|"))
