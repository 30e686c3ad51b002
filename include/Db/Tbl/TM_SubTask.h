// Sub-tasks of a stored task (schedules of a report task): the schedule name
// of a report is the name of its task's one sub-task.
#pragma once

#include "Db/RecordFamily.h"

#define TM_SubTask_COLUMNS(C) \
    C(subTaskId, i)           \
    C(subTaskName, s, 511)    \
    C(taskId, i)              \
    C(subTaskType, i)         \
    C(operationType, i)       \
    C(flags, i)               \
    C(subTaskOrder, i)        \
    C(deleted, i)             \
    C(uninstalled, i)         \
    C(defaultTask, i)         \
    C(subOperationType, s)

RF_TABLE_FAMILY(TM_SubTask, "include/Db/Tbl/TM_SubTask",
                .object("TM_SubTask")
                    .revisionTag("1.9.278.2")
                    .order("subTaskId")
                    .key("subTaskId")
                    .serial("subTaskId")
                    .primaryKey({"subTaskId"})
                    .foreignKey("TM_Task", "taskId", "taskId")
                    .structure("i|s511|i|i|i|i|i|i|i|i|s|"))
