// The backup job summary report (7715) over a large generated job history,
// in HTML (format 1), comma-separated text (format 2), both next to the
// sqlite3 shell writing the rows of the same SQLite body with -html and
// -csv, and the XML document (format 12).  Each report run is a child
// process of its own, so that its peak
// resident memory is its own.  Prints rows per second and peak memory for
// each size, and the ratios to the shell.  At the largest size the demo's
// backup job summary tasks run through the host as users' jobs (77151 HTML
// with every section, 77152 comma-separated), each with its wall and
// processor time, peak and private memory next to the report's run of the
// same format; each job's report must hold a line for every generated job
// (its files' lines are counted), and a failed host job ends the bench.
//
//   backup_summary_rows [jobs ...]        (default 10000 1000000)
//
// Needs python3 (demo/gen-jobhistory-large.py makes the history) and the
// sqlite3 shell on PATH.
#include <ftw.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "HostTask.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "rptDemoDatabase.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

namespace {

const int kReportJob = 20799;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// One report run of format `format` in a child process.
bench::ReportFigures runReport(const std::string& folder, int format) {
    return bench::runReportInChild([&] {
        genReportsBackupHistory report(7715, kReportJob);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        if (format == 12) report.setFormatToXML();
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + (format == 2    ? "/BackupJobSummary.csv"
                                           : format == 12 ? "/BackupJobSummary.xml"
                                                          : "/BackupJobSummary.html");
        report.setReportFile(file.c_str());
        return static_cast<int>(report.generateReport());
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "backup_summary_rows [jobs ...]");
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("backupsum");
    if (home.empty()) return 1;
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptBkpHistoryInfo.sql";
    const long largest = *std::max_element(sizes.begin(), sizes.end());
    int rc = 0;
    for (long jobs : sizes) {
        if (!bench::generateJobHistory(home, jobs, kReportJob)) return 1;
        std::printf("7715 over %ld generated jobs\n", jobs);
        bench::ReportFigures report[2];  // HTML and comma-separated text
        for (int format : {1, 2}) {
            report[format - 1] = runReport(folder, format);
            bench::printNextToShell(jobs, format, report[format - 1], db, body, ":jobId", kReportJob);
        }
        // The XML document (format 12): no shell counterpart.
        const bench::ReportFigures xml = runReport(folder, 12);
        bench::printReport("XML ", jobs, xml);
        if (jobs != largest) continue;
        if (!bench::runAndPrintHostJob(home, 77151, "77151 (HTML)", report[0].seconds, report[0].cpuSeconds,
                                       report[0].peakKb, jobs) ||
            !bench::runAndPrintHostJob(home, 77152, "77152 (CSV)", report[1].seconds, report[1].cpuSeconds,
                                       report[1].peakKb, jobs)) {
            rc = 1;
            break;
        }
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return rc;
}
