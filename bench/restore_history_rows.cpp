// The restore history report (7720) over a large generated restore history,
// in HTML (format 1), comma-separated text (format 2) and XML (format 12),
// next to the sqlite3 shell writing the rows of the same SQLite body with
// -html and -csv.  Each report run is a child process of its own, so that
// its peak resident memory is its own.  Prints rows per second and peak
// memory for each size, and the ratios to the shell.  At the largest size
// the demo's restore history tasks run through the host as users' jobs
// (77201 HTML, 77202 comma-separated: every period, the generated jobs
// among them), each with its wall and processor time, peak and private
// memory next to its report side: the same task's report (its job id,
// options and user) run in a child process of the bench; each job's report
// must hold a line for every generated job, and a failed host job ends the
// bench.
//
//   restore_history_rows [jobs ...]        (default 10000 1000000)
//
// Needs the sqlite3 shell on PATH (it also writes the generated history).
#include <ftw.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report/history/restore_history/genReportsRestoreHistory.h"
#include "BenchProcess.h"
#include "HostTask.h"
#include "genReportBase.h"

namespace {

const int kReportJob = 20798;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

bench::ReportFigures runReport(const std::string& folder, int format) {
    return bench::runReportInChild([&] {
        genReportsRestoreHistory report(7720, kReportJob);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        if (format == 12) report.setFormatToXML();
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + (format == 2    ? "/RestoreJobSummary.csv"
                                           : format == 12 ? "/RestoreJobSummary.xml"
                                                          : "/RestoreJobSummary.html");
        report.setReportFile(file.c_str());
        return static_cast<int>(report.generateReport());
    });
}

// Demo task `task` run as the host runs it (its job id, options and user)
// in format `format`, in a child process: the report side of the host job.
bench::ReportFigures runTask(const std::string& folder, int task, int format) {
    return bench::runReportInChild([&] {
        genReportsRestoreHistory report(7720, task);
        if (!bench::asDemoTask(report, task)) return -1;
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + (format == 2 ? "/RestoreJobSummary.csv" : "/RestoreJobSummary.html");
        report.setReportFile(file.c_str());
        return static_cast<int>(report.generateReport());
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "restore_history_rows [jobs ...]");
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("restorehist");
    if (home.empty()) return 1;
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptRstHistoryInfo.sql";
    const long largest = *std::max_element(sizes.begin(), sizes.end());
    int rc = 0;
    for (long jobs : sizes) {
        if (!bench::generateRestoreJobs(home, jobs, kReportJob)) return 1;
        std::printf("7720 over %ld generated restore jobs\n", jobs);
        for (int format : {1, 2, 12}) {
            const bench::ReportFigures r = runReport(folder, format);
            if (format == 12) {
                bench::printReport("XML ", jobs, r);
                continue;
            }
            bench::printNextToShell(jobs, format, r, db, body, ":jobId", kReportJob);
        }
        if (jobs != largest) continue;
        // Each host job next to its report side: the task's own report (its
        // options, file lists and columns among them, and its user).
        for (const int task : {77201, 77202}) {
            const int format = task == 77201 ? 1 : 2;
            const bench::ReportFigures side = runTask(folder, task, format);
            const char* label = format == 1 ? "77201 (HTML)" : "77202 (CSV)";
            std::printf("  report side of %s: status %d, %.2f s, processor %.2f s, peak %ld KB\n", label, side.status,
                        side.seconds, side.cpuSeconds, side.peakKb);
            if (side.status != 0 ||
                !bench::runAndPrintHostJob(home, task, label, side.seconds, side.cpuSeconds, side.peakKb, jobs)) {
                rc = 1;
                break;
            }
        }
        if (rc) break;
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return rc;
}
