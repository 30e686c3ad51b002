// The administrative job history (7741, auxiliary copies: every cell is one
// of the job's own columns) over a large generated history, in HTML (format
// 1) and comma-separated text (format 2), next to the sqlite3 shell writing
// the rows of the same SQLite body with -html and -csv.  Each report run is
// a child process of its own, so that its peak resident memory is its own.
//
//   admin_history_rows [jobs ...]        (default 10000 1000000)
//
// Needs the sqlite3 shell on PATH.
#include <ftw.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../report/history/genReportsAdminHistory.h"
#include "BenchProcess.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "rptDemoDatabase.h"

namespace {

const int kReportJob = 20798;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// One report run of format `format` in a child process.
bench::ReportFigures runReport(const std::string& folder, int format) {
    return bench::runReportInChild([&] {
        genReportsAdminHistory report(7741, kReportJob);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + (format == 2 ? "/AuxCopy.csv" : "/AuxCopy.html");
        report.setReportFile(file.c_str());
        return static_cast<int>(report.generateReport());
    });
}

// `jobs` auxiliary copies of the demo domain, selected by report job
// kReportJob (every period, every status).
bool generateAdminJobs(const std::string& home, long jobs) {
    const std::string sql = home + "/admin_jobs.sql";
    FILE* out = std::fopen(sql.c_str(), "w");
    if (!out) return false;
    std::fprintf(out,
                 "DELETE FROM RptJhAdminJob WHERE jobId >= 40000000;\n"
                 "DELETE FROM RptJobSelection WHERE reportJobId = %d;\n"
                 "INSERT INTO RptJobSelection (reportJobId, fromTime, toTime, flags, groupBy, jobStatusBits, "
                 "singleJob) VALUES (%d, 0, 2147483647, 0, 0, 0, 0);\n"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %ld)\n"
                 "INSERT INTO RptJhAdminJob (jobId, hiveCellId, opType, status, state, startTime, endTime, "
                 "phaseName, writeTime, userName, agId, agcId, libraryId, mediaAgentId, totalSize)\n"
                 "SELECT 40000000 + i, 2, 31, 1 + i %% 4, 0, 1700000000 + i, 1700000600 + i, '', 300 + i %% 60, "
                 "'admin', 1 + i %% 3, 2, 1, 8, i * 1048576 FROM n;\n",
                 kReportJob, kReportJob, jobs);
    std::fclose(out);
    return bench::run({"sqlite3", home + "/db/management.db"}, sql.c_str(), nullptr, true) == 0;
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
        if (!generateAdminJobs(home, jobs)) {
            std::fprintf(stderr, "generating the administrative jobs failed\n");
            return 1;
        }
        std::printf("7741 over %ld generated jobs\n", jobs);
        for (int format : {1, 2}) {
            bench::printNextToShell(jobs, format, runReport(folder, format), db, body, ":reportJobId", kReportJob);
        }
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
