// The alerts a console user may see, one row per alert and criterion; the
// rows of one alert follow one another.  Input: the user's id.  The six
// texts are owned by the row; a NULL text stays a null pointer.
// Who may see an alert: a member of a live user group with all associations
// every alert; any other enabled user the alerts he created or receives (as
// a recipient user or through a recipient user group of his); a disabled or
// unknown user none (the procedure's body, db/sqlite/procs/rptGetAlerts.sql,
// and docs/ARCHITECTURE.md, "Who may see what").
#pragma once

#include "Db/RecordFamily.h"

#define RptGetAlerts_COLUMNS(C)  \
    C(alertId, i)                \
    C(alertNotifType, i)         \
    C(reportingOptions, i)       \
    C(delayTimeSeconds, i)       \
    C(persistTimeSeconds, i)     \
    C(alertCategoryNameId, i)    \
    C(alertTypeNameId, i)        \
    C(alertCriteriaNameId, i)    \
    C(criteriaParamType, i)      \
    C(criteriaParamValue, i)     \
    C(criteriaParamUnit, i)      \
    C(status, i)                 \
    C(xmlEntityList, s)          \
    C(alertName, s)              \
    C(alertCreator, s)           \
    C(alertCategoryName, s)      \
    C(alertType, s)              \
    C(alertCriteria, s)

#define RptGetAlerts_INPUTS(P) P(userId, i)

RF_PROC_FAMILY(RptGetAlerts, "include/Db/Proc/RptGetAlerts",
               .object("rptGetAlerts")
                   .version("00010003001400020000")
                   .structure("i|i|i|i|i|i|i|i|i|i|i|i|s|s|s|s|s|s|"))
