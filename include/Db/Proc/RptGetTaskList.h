// The scheduled tasks for a serialised task-list request (TMMsg::GetTaskListReq)
// as one XML text, a serialised TMMsg::GetTaskListResp.  The procedure
// declares no columns: the text is read with SprocWrapper.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetTaskList_COLUMNS(C)

#define RptGetTaskList_INPUTS(P) \
    P(userId, i)                 \
    P(localeId, i)               \
    P(jobId, i)                  \
    P(request, s)

RF_PROC_FAMILY(RptGetTaskList, "include/Db/Proc/RptGetTaskList",
               .object("RptGetTaskList").version("v1.27.2.14.4.1").structure(""))
