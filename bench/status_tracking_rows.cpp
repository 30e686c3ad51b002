// The backup status tracking grid (7714) over many procedure rows and a
// 31-day range, in HTML (format 1) and comma-separated text (format 2):
// rows per second and peak memory.  The rows are generated backup jobs of
// one subclient whose storage policy has two copies (two rows per job),
// spread evenly over the range, the 31 days before the demo's clock.  Each
// report run is a child process of its own, so that its peak resident
// memory is its own.  At the largest size the demo's tasks run through the
// host as users' whole jobs over the same rows: 77141 (HTML, the last 31
// days: every generated job) and 77142 (comma-separated, the last 7 days:
// the newest quarter of them), each with its wall and processor time, peak
// and private memory next to the report side's in its format.  The grid
// has a cell per day whatever the jobs, so what shows that a host job read
// the rows is the work SQLite did (its virtual machine steps), against the
// same task's job before any row was made: a failed host job, or one that
// did not take at least one step more for each row it should have read
// (every generated row for 77141, the 7 days' for 77142), ends the bench
// non-zero.
//
//   status_tracking_rows [rows ...]        (default 100000)
//
// Needs the sqlite3 shell on PATH.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../report/history/genReportsStatusTracking.h"
#include "BenchProcess.h"
#include "CNMessageBase.h"
#include "HostTask.h"

namespace {

const int kReportJob = 29299;
const long long kDays = 31;
// The 31 days before the demo's clock (13 December 2026, 12:00 UTC), the
// range of the demo's tasks.
const long long kFrom = 1797163200 - kDays * 86400;

// A report run in a child process: its figures and processor time.
bench::ReportFigures runReport(const std::string& folder, int format) {
    return bench::runReportInChild([&] {
        genReportsStatusTracking report(7714, kReportJob);
        CNMessageBase job("TMMsg::JobOption");
        CNMessageBase* range = job.object("reportJobOption")->object("reportOption")->object("timeRange");
        range->setInt64("kind", 0);
        range->setInt64("fromTime", kFrom);
        range->setInt64("toTime", kFrom + kDays * 86400 - 1);
        report.setReportOptions(job);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + (format == 2 ? "/StatusTracking.csv" : "/StatusTracking.html");
        report.setReportFile(file.c_str());
        return report.generateReport();
    });
}

// rows / 2 jobs of subclient 3 (policy 1: two copies) over the range, and
// the report job's selection.
bool generateRows(const std::string& home, long rows) {
    const long jobs = rows / 2;
    const long long step = kDays * 86400 / (jobs > 0 ? jobs : 1);
    std::ostringstream sql;
    sql << "DELETE FROM JMBkpStats WHERE jobId >= 90000000;\n"
        << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " << jobs - 1 << ")\n"
        << "INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, dataArchGrpId, bkpLevel, status, "
           "servStartDate, servEndDate)\n"
        << "SELECT 90000000 + i, 2, 3, 33, 1, CASE WHEN i % 7 = 0 THEN 1 ELSE 2 END, "
           "CASE WHEN i % 13 = 5 THEN 3 ELSE 1 END, "
        << kFrom << " + i * " << step << ", " << kFrom << " + i * " << step << " + 600 FROM n;\n"
        << "INSERT OR REPLACE INTO RptJobSelection (reportJobId, fromTime, toTime) VALUES (" << kReportJob << ", "
        << kFrom << ", " << kFrom + kDays * 86400 - 1 << ");\n";
    return bench::runSql(home, "status_rows.sql", sql.str());
}

}  // namespace

int main(int argc, char** argv) {
    static const char* const usage = "status_tracking_rows [rows ...]";
    const std::vector<long> sizes = bench::jobCounts(argc, argv, usage, {100000});
    if (sizes.empty()) return 2;
    for (long n : sizes)
        if (n <= 1) {
            std::fprintf(stderr, "usage: %s\n", usage);
            return 2;
        }
    const std::string home = bench::demoHome("statustrack");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    const std::string folder = home + "/Reports";
    const long largest = *std::max_element(sizes.begin(), sizes.end());
    // The demo tasks' work before any row is made.
    const int tasks[2] = {77141, 77142};
    long long stepsBefore[2];
    for (int i : {0, 1}) {
        const bench::HostRun before = bench::runHostTask(home, tasks[i]);
        if (before.exit != 0 || before.vmSteps < 0) {
            std::fprintf(stderr, "host job %d before the rows failed (exit %d)\n", tasks[i], before.exit);
            return 1;
        }
        stepsBefore[i] = before.vmSteps;
    }
    for (long rows : sizes) {
        if (!generateRows(home, rows)) return 1;
        std::printf("7714 over about %ld procedure rows, %lld days\n", rows, kDays);
        bench::ReportFigures sides[2];
        for (int format : {1, 2}) {
            sides[format - 1] = runReport(folder, format);
            bench::printReport(format == 1 ? "HTML" : "CSV ", rows, sides[format - 1], "rows");
        }
        if (rows != largest) continue;
        for (int format : {1, 2}) {
            const bench::ReportFigures& side = sides[format - 1];
            const char* label = format == 1 ? "77141 (HTML, 31 days)" : "77142 (CSV, 7 days)";
            const bench::HostRun host = bench::runHostTask(home, tasks[format - 1]);
            if (!bench::printHostJob(label, host, side.seconds, side.cpuSeconds, side.peakKb)) return 1;
            const long long more = host.vmSteps - stepsBefore[format - 1];
            const long read = format == 1 ? rows : rows * 7 / kDays;
            std::printf("    vm steps %lld, %lld before the rows were made: %.1f more per row read\n", host.vmSteps,
                        stepsBefore[format - 1], static_cast<double>(more) / read);
            if (more < read) {
                std::fprintf(stderr, "host job %s did not read the generated rows\n", label);
                return 1;
            }
        }
    }
    return 0;
}
