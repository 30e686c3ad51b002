// The generated schedules of the schedule benches: `tasks` scheduled tasks
// (ids from 1,000,000) added to the demo database, each with three
// sub-tasks (two backups, one administrative job) on the demo's patterns and
// five associations (client, agent, instance, backup set, subclient
// "sub <j>", storage policy and copy; every tenth task's fifth one
// excluded), replacing those of an earlier call.
#pragma once

#include <string>

#include "BenchProcess.h"

namespace bench {

inline std::string scheduleTasksSql(long tasks) {
    const std::string n = std::to_string(tasks);
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
           ")\nINSERT INTO RptSchedTask (taskId, name, description, runCount, disabled, hiveCellId, isPolicy, "
           "ownerUserId) SELECT 1000000 + i, 'Task ' || i, 'generated', i % 50, i % 20 = 0, 2, 0, 1 FROM n;\n"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
           "), k(j) AS (VALUES (1), (2), (3), (4), (5))\n"
           "INSERT INTO RptSchedAssoc (taskId, seq, clientId, clientName, appTypeId, appName, instanceId, "
           "instanceName, backupsetId, backupsetName, subclientId, subclientName, storagePolicyId, "
           "storagePolicyName, copyId, copyName, excluded) SELECT 1000000 + i, j, 2 + (i + j) % 8, "
           "'client' || ((i + j) % 8), 33, 'Windows File System', 2, 'inst' || j, 2, 'Daily Set', 3 + j, "
           "'sub <' || j || '>', 1, 'Server Plan', 1, 'Primary', j = 5 AND i % 10 = 0 FROM n, k;\n"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
           "), k(j) AS (VALUES (1), (2), (3))\n"
           "INSERT INTO RptSchedSubTask (taskId, seq, subTaskId, name, subTaskType, opType, patternId, nextRunTime, "
           "backupLevel) SELECT 1000000 + i, j, (1000000 + i) * 10 + j, 'Sub ' || j, 2, CASE j WHEN 3 THEN 2000 "
           "ELSE 1 END, 1 + (i + j) % 7, 1765407600 + i, j FROM n, k;\n";
}

inline bool generateScheduleTasks(const std::string& home, long tasks) {
    return runSql(home, "clear.sql",
                  "DELETE FROM RptSchedTask WHERE taskId >= 1000000; DELETE FROM RptSchedAssoc WHERE "
                  "taskId >= 1000000; DELETE FROM RptSchedSubTask WHERE taskId >= 1000000;") &&
           runSql(home, "tasks.sql", scheduleTasksSql(tasks));
}

}  // namespace bench
