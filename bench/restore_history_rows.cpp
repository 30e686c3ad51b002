// The restore history report (7720) over a large generated restore history,
// in HTML (format 1), comma-separated text (format 2) and XML (format 12),
// next to the sqlite3 shell writing the rows of the same SQLite body with
// -html and -csv.  Each report run is a child process of its own, so that
// its peak resident memory is its own.  Prints rows per second and peak
// memory for each size, and the ratios to the shell.
//
//   restore_history_rows [jobs ...]        (default 10000 1000000)
//
// Needs the sqlite3 shell on PATH (it also writes the generated history).
#include <ftw.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../report/history/genReportsRestoreHistory.h"
#include "BenchProcess.h"
#include "genReportBase.h"

namespace {

const int kReportJob = 20798;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// `jobs` restore jobs (ids from 20,000,000) over the 400 days before the
// seed time, between the demo clients, with the demo's mix of states; a
// selection of report job kReportJob that lists all of them, grouped by
// destination client.
bool generateRestoreHistory(const std::string& home, const std::string& db, long jobs) {
    const std::string sql =
        "DELETE FROM RptJhRestoreJob WHERE jobId >= 20000000;"
        "DELETE FROM RptJobSelection WHERE reportJobId = " +
        std::to_string(kReportJob) +
        ";"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(jobs) +
        ") "
        "INSERT INTO RptJhRestoreJob (jobId, hiveCellId, srcClientId, destClientId, appTypeId, status, "
        "startTime, endTime, duration, rstSize, objects, totSuc, totSkipped, totFailed, userName, "
        "mediaList) "
        "SELECT 20000000 + i, 2, 3 + i % 5, 3 + (i / 7) % 5, CASE i % 3 WHEN 0 THEN 33 WHEN 1 THEN 29 "
        "ELSE 22 END, CASE WHEN i % 50 = 0 THEN 3 WHEN i % 20 = 0 THEN 2 ELSE 1 END, "
        "t - (i % 400) * 86400 - i % 86400, t - (i % 400) * 86400 - i % 86400 + 600, 600, i * 4096, "
        "i % 1000, i % 1000, 0, 0, 'jsmith', 'TP0001L6, DISK_V01' FROM n, RptJhSeedTime;"
        "INSERT INTO RptJobSelection (reportJobId, fromTime, toTime, flags, groupBy, jobStatusBits, "
        "singleJob) SELECT " +
        std::to_string(kReportJob) + ", 0, 2147483647, 0, 8, 0, 0;";
    const std::string script = home + "/restore-history.sql";
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs(sql.c_str(), f);
        std::fclose(f);
    }
    if (bench::run({"sqlite3", db}, script.c_str(), nullptr, true) == 0) return true;
    std::fprintf(stderr, "generating the restore history failed (sqlite3 shell)\n");
    return false;
}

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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "restore_history_rows [jobs ...]");
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("restorehist");
    if (home.empty()) return 1;
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptRstHistoryInfo.sql";
    for (long jobs : sizes) {
        if (!generateRestoreHistory(home, db, jobs)) return 1;
        std::printf("7720 over %ld generated restore jobs\n", jobs);
        for (int format : {1, 2, 12}) {
            const bench::ReportFigures r = runReport(folder, format);
            if (format == 12) {
                std::printf("  XML  report: status %d, %.2f s, %.0f jobs/s, peak %ld KB\n", r.status, r.seconds,
                            jobs / r.seconds, r.peakKb);
                continue;
            }
            bench::printNextToShell(jobs, format, r, db, body, ":jobId", kReportJob);
        }
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
