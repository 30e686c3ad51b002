// The administrative job history over a large generated history, each
// report run a child process of its own, so that its peak resident memory
// is its own:
//  - 7741 (auxiliary copies: every cell is one of the job's own columns) in
//    HTML (format 1) and comma-separated text (format 2), next to the
//    sqlite3 shell writing the rows of the same SQLite body with -html and
//    -csv, and as the XML document (format 12, its job fragments counted);
//  - 7724 (software updates) in HTML: every job also reads its client rows
//    (0-3 generated per job) and its other cells span them.
//
//   admin_history_rows [jobs ...]        (default 10000 1000000)
//
// Needs the sqlite3 shell on PATH.
#include <ftw.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report/history/admin_history/genReportsAdminHistory.h"
#include "BenchProcess.h"
#include "genReportBase.h"

namespace {

const int kReportJob = 20798;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// One report run of type `type` and format `format` in a child process.
bench::ReportFigures runReport(const std::string& folder, unsigned long type, int format) {
    return bench::runReportInChild([&] {
        genReportsAdminHistory report(type, kReportJob);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        if (format == 12) report.setFormatToXML();
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + "/AdminJobs" + (format == 2 ? ".csv" : format == 12 ? ".xml" : ".html");
        report.setReportFile(file.c_str());
        return static_cast<int>(report.generateReport());
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "admin_history_rows [jobs ...]");
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("adminhist");
    if (home.empty()) return 1;
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptAdminHistoryInfo.sql";
    for (long jobs : sizes) {
        // Auxiliary copies (operation type 31).
        if (!bench::generateAdminJobs(home, jobs, kReportJob, 31, false)) return 1;
        std::printf("7741 over %ld generated jobs\n", jobs);
        for (int format : {1, 2}) {
            bench::printNextToShell(jobs, format, runReport(folder, 7741, format), db, body, ":reportJobId",
                                    kReportJob);
        }
        bench::printReport("XML ", jobs, runReport(folder, 7741, 12));
        const bench::DocumentLines d = bench::countLines(folder + "/AdminJobs.xml", {"<Rpt_AdminJobSummary"});
        if (d.bytes < 0) return 1;
        std::printf("  document: %lld bytes, %ld job fragments\n", d.bytes, d.lines[0]);
        // Software updates (operation type 66) with their client rows.
        if (!bench::generateAdminJobs(home, jobs, kReportJob, 66, true)) return 1;
        // Job i has i % 4 client rows: 6 per four jobs.
        const long rest = jobs % 4;
        std::printf("7724 over %ld generated jobs (%ld client rows)\n", jobs, jobs / 4 * 6 + rest * (rest + 1) / 2);
        bench::printReport("HTML", jobs, runReport(folder, 7724, 1));
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
