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
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

struct Figures {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

Figures runReport(const std::string& folder, int format) {
    int fds[2];
    Figures f;
    if (::pipe(fds) != 0) return f;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Figures c;
        const auto start = std::chrono::steady_clock::now();
        {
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
            c.status = report.generateReport();
        }
        c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        c.peakKb = bench::peakKb();
        (void)!::write(fds[1], &c, sizeof c);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid > 0) {
        (void)!::read(fds[0], &f, sizeof f);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(fds[0]);
    return f;
}

// rows / 2 jobs of subclient 3 (policy 1: two copies) over the range, and
// the report job's selection.
bool generateRows(const std::string& home, long rows) {
    const long jobs = rows / 2;
    const long long step = kDays * 86400 / (jobs > 0 ? jobs : 1);
    const std::string sqlPath = home + "/status_rows.sql";
    std::ofstream sql(sqlPath);
    sql << "DELETE FROM JMBkpStats WHERE jobId >= 90000000;\n"
        << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " << jobs - 1 << ")\n"
        << "INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, dataArchGrpId, bkpLevel, status, "
           "servStartDate, servEndDate)\n"
        << "SELECT 90000000 + i, 2, 3, 33, 1, CASE WHEN i % 7 = 0 THEN 1 ELSE 2 END, "
           "CASE WHEN i % 13 = 5 THEN 3 ELSE 1 END, "
        << kFrom << " + i * " << step << ", " << kFrom << " + i * " << step << " + 600 FROM n;\n"
        << "INSERT OR REPLACE INTO RptJobSelection (reportJobId, fromTime, toTime) VALUES (" << kReportJob << ", "
        << kFrom << ", " << kFrom + kDays * 86400 - 1 << ");\n";
    sql.close();
    if (bench::run({"sqlite3", home + "/db/management.db"}, sqlPath.c_str(), nullptr, true) == 0) return true;
    std::fprintf(stderr, "generating the rows failed\n");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtol(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {100000};
    for (long n : sizes)
        if (n <= 1 || n > 100000000) {
            std::fprintf(stderr, "usage: status_tracking_rows [rows ...]\n");
            return 2;
        }
    const std::string home = bench::demoHome("statustrack");
    if (home.empty()) return 1;
    const std::string folder = home + "/Reports";
    for (long rows : sizes) {
        if (!generateRows(home, rows)) return 1;
        std::printf("7714 over about %ld procedure rows, %lld days\n", rows, kDays);
        for (int format : {1, 2}) {
            const Figures r = runReport(folder, format);
            std::printf("  %s report: status %d, %.2f s, %.0f rows/s, peak %ld KB\n", format == 1 ? "HTML" : "CSV ",
                        r.status, r.seconds, rows / r.seconds, r.peakKb);
        }
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
