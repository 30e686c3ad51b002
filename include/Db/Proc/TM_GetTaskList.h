// The task manager's task list for a serialised task-list request
// (TMMsg::GetTaskListReq), answered as one XML text, a serialised
// TMMsg::GetTaskListResp; read with SprocWrapper.  No columns.
// Inputs in order: the user the list is for, a locale for the task texts
// (0: their own texts), the request, a report job whose stored task
// selection narrows the list (0: none).  The configuration summary passes
// its user, 0, its request, 0.  The SQLite body is the one of the schedule
// list's RptGetTaskList (db/sqlite/procs/TM_GetTaskList.sql is a link to
// it): the same inputs by name, over the same schedule tables.
#pragma once

#include "Db/RecordFamily.h"

#define TM_GetTaskList_COLUMNS(C)

#define TM_GetTaskList_INPUTS(P) \
    P(userId, i)                 \
    P(localeId, i)               \
    P(request, s)                \
    P(jobId, i)

RF_PROC_FAMILY(TM_GetTaskList, "include/Db/Proc/TM_GetTaskList",
               .object("TM_GetTaskList").version("00010176004800130000").structure(""))
