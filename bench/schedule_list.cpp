// The schedule list report (7711) on a large task list, against the sqlite3
// shell on a flat join of the same rows.
//
// Adds `tasks` scheduled tasks (default 10,000) to the demo database, each
// with three sub-tasks and five associations, then runs the report's
// schedule table (insertScheduleInfo) in a child process of its own as HTML
// and as comma-separated text, and `sqlite3 -csv` over the join of tasks,
// associations and sub-tasks.  Prints rows per second and peak memory of
// each side and the ratio of the report's time to the shell's.
//
//   schedule_list [tasks ...]
#include <cstdio>
#include <string>

#include "BenchProcess.h"
#include "CNMessageBase.h"
#include "report/activity/schedule_list/genReportsSchedSum.h"
#include "rptCriteria.h"

namespace {

const char* const kFlatJoin =
    "SELECT t.taskId, t.name, s.name, s.opType, a.clientName, a.clientGroupName, a.appName, a.instanceName, "
    "a.backupsetName, a.subclientName, a.storagePolicyName, a.copyName, p.name, p.timeZoneId, s.nextRunTime "
    "FROM RptSchedTask t JOIN RptSchedAssoc a ON a.taskId = t.taskId JOIN RptSchedSubTask s ON s.taskId = t.taskId "
    "LEFT JOIN TM_Pattern p ON p.patternId = s.patternId WHERE t.taskId >= 1000000 ORDER BY t.taskId, a.seq, s.seq";

std::string generate(long tasks) {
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

int runReport(const std::string& file, bool csv) {
    rptcrit::TaskOptionSource source;
    source.bitOptions = [](long, uint64_t& bits) {
        bits = 0x700;
        return true;
    };
    rptcrit::setTaskOptionSource(source);
    genReportsSchedSum report(1);
    CNMessageBase options(12, 262);
    const std::string xml = std::string(
                                "<TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7711\" "
                                "userId=\"1\"><outputOptions format=\"") +
                            (csv ? "2" : "1") +
                            "\"/><locale localeId=\"0\"/></commonOpt><scheduleOptions><taskOptions flag1=\"1\"/>"
                            "</scheduleOptions></reportOption></reportJobOption></TMMsg_JobOption>";
    if (options.unserialize(xml) != 0) return 1;
    report.setReportOptions(options);
    report.setUserId(1);
    report.setFormat(csv ? 2 : 1);
    if (csv) report.setTextDelim(",");
    report.setReportTime(1765000000);
    if (!report.setReportFile(file.c_str())) return 1;
    report.insertRptHeader();
    const int rc = report.insertScheduleInfo(14, false);
    report.closeOpenTables();
    return rc == 0 && !report.hasWriteError() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "schedule_list [tasks ...]", {10000});
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("schedule-list");
    if (home.empty()) return 1;
    for (long tasks : sizes) {
        if (!bench::runSql(home, "clear.sql",
                           "DELETE FROM RptSchedTask WHERE taskId >= 1000000; DELETE FROM RptSchedAssoc WHERE "
                           "taskId >= 1000000; DELETE FROM RptSchedSubTask WHERE taskId >= 1000000;") ||
            !bench::runSql(home, "tasks.sql", generate(tasks)))
            return 1;
        // Every generated task writes three sub-task rows for each of its
        // five associations (an excluded one included).
        const double rows = static_cast<double>(tasks) * 15;
        std::printf("%ld tasks, 3 sub-tasks and 5 associations each (%.0f rows)\n", tasks, rows);
        long shellPeak = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const int shell = bench::run({"sqlite3", "-csv", home + "/db/management.db", kFlatJoin}, nullptr, &shellPeak,
                                     true);
        const double shellSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (shell != 0) {
            std::fprintf(stderr, "sqlite3 failed\n");
            return 1;
        }
        std::printf("  sqlite3 -csv: %.0f rows/s, peak %ld KB\n", rows / shellSeconds, shellPeak);
        for (bool csv : {false, true}) {
            const std::string file = home + (csv ? "/schedules.csv" : "/schedules.html");
            const bench::ReportFigures f = bench::runReportInChild([&] { return runReport(file, csv); });
            if (f.status != 0) {
                std::fprintf(stderr, "report failed (%d)\n", f.status);
                return 1;
            }
            std::printf("  report %s: %.0f rows/s, peak %ld KB, time ratio to sqlite3 %.2f\n", csv ? "CSV" : "HTML",
                        rows / f.seconds, f.peakKb, f.seconds / shellSeconds);
        }
    }
    return 0;
}
