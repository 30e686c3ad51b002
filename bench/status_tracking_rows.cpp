// The backup status tracking grid (7714) over many procedure rows and a
// 31-day range, in HTML (format 1) and comma-separated text (format 2):
// rows per second and peak memory.  The rows are generated backup jobs of
// one subclient whose storage policy has two copies (two rows per job),
// spread evenly over the range.  Each report run is a child process of its
// own, so that its peak resident memory is its own.
//
//   status_tracking_rows [rows ...]        (default 100000)
//
// Needs the sqlite3 shell on PATH.
#include <ftw.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../report/history/genReportsStatusTracking.h"
#include "BenchProcess.h"
#include "CNMessageBase.h"

namespace {

const int kReportJob = 29299;
const long long kFrom = 1790000000;
const long long kDays = 31;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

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
    const std::string folder = home + "/Reports";
    for (long rows : sizes) {
        if (!generateRows(home, rows)) return 1;
        std::printf("7714 over about %ld procedure rows, %lld days\n", rows, kDays);
        for (int format : {1, 2})
            bench::printReport(format == 1 ? "HTML" : "CSV ", rows, runReport(folder, format), "rows");
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
