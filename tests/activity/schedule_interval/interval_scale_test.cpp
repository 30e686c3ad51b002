// The schedule interval report over more schedules than one message document
// may hold: the task manager's calendar of a large domain is read entry by
// entry.
#include <gtest/gtest.h>

#include <string>

#include "IntervalTestSupport.h"

using namespace intervaltest;

// 2,600 nightly sub-tasks run 7 times in the week: a calendar of more than
// 20,000 elements (an entry and its run times), past the element cap of one
// document.
TEST(ScheduleIntervalScale, CalendarLargerThanOneDocumentIsReadEntryByEntry) {
    installation();
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2600) "
         "INSERT INTO RptSchedTask (taskId, name, hiveCellId, isPolicy, ownerUserId) "
         "SELECT 900000 + i, 'Bulk ' || i, 2, 0, 1 FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2600) "
         "INSERT INTO RptSchedAssoc (taskId, seq, clientId, clientName, appTypeId, appName) "
         "SELECT 900000 + i, 1, 3, 'fileserver01', 33, 'Windows File System' FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2600) "
         "INSERT INTO RptSchedSubTask (taskId, seq, subTaskId, name, subTaskType, opType, patternId) "
         "SELECT 900000 + i, 1, 9000000 + i, 'Bulk nightly', 0, 1, 1 FROM n;");
    RunSetup setup;
    setup.format = 2;
    const ReportRun run = runReport(setup);
    exec("DELETE FROM RptSchedTask WHERE taskId > 900000; DELETE FROM RptSchedAssoc WHERE taskId > 900000;"
         "DELETE FROM RptSchedSubTask WHERE taskId > 900000;");
    ASSERT_EQ(run.status, 0);
    size_t rows = 0, withRuns = 0;
    for (size_t at = run.output.find("Bulk nightly"); at != std::string::npos;
         at = run.output.find("Bulk nightly", at + 1)) {
        ++rows;
        // Seven run times, one a day, before the row's task name.
        const std::string row = run.output.substr(run.output.rfind('\n', at) + 1, at - run.output.rfind('\n', at));
        size_t times = 0;
        for (size_t t = row.find(":00:00"); t != std::string::npos; t = row.find(":00:00", t + 1)) ++times;
        if (times == 7) ++withRuns;
    }
    EXPECT_EQ(rows, 2600u);
    EXPECT_EQ(withRuns, 2600u);
}
