// The backup job summary report (7715) over a large generated job history,
// in HTML (format 1), comma-separated text (format 2) and the XML document
// (format 12), the first two next to the sqlite3 shell writing the rows of
// the same SQLite body with -html and -csv.  Each report run is a child process of its own, so that its peak
// resident memory is its own.  Prints rows per second and peak memory for
// each size, and the ratios to the shell.
//
//   backup_summary_rows [jobs ...]        (default 10000 1000000)
//
// Needs python3 (demo/gen-jobhistory-large.py makes the history) and the
// sqlite3 shell on PATH.
#include <ftw.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "rptDemoDatabase.h"
#include "../report/history/genReportsBackupHistory.h"

namespace {

const int kReportJob = 20799;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

struct Figures {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// One report run in a child process; its time, peak memory and status come
// back through a pipe.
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
            genReportsBackupHistory report(7715, kReportJob);
            report.setFormat(format);
            if (format == 2) report.setTextDelim(",");
            if (format == 12) report.setFormatToXML();
            report.setReportDir(folder.c_str(), folder.size());
            const std::string file = folder + (format == 2    ? "/BackupJobSummary.csv"
                                               : format == 12 ? "/BackupJobSummary.xml"
                                                              : "/BackupJobSummary.html");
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtol(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {10000, 1000000};
    for (long n : sizes)
        if (n <= 0 || n > 100000000) {
            std::fprintf(stderr, "usage: backup_summary_rows [jobs ...]\n");
            return 2;
        }
    const std::string home = bench::demoHome("backupsum");
    if (home.empty()) return 1;
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptBkpHistoryInfo.sql";
    for (long jobs : sizes) {
        if (!bench::generateJobHistory(home, jobs, kReportJob)) return 1;
        std::printf("7715 over %ld generated jobs\n", jobs);
        for (int format : {1, 2, 12}) {
            const Figures r = runReport(folder, format);
            if (format == 12) {
                std::printf("  XML report: status %d, %.2f s, %.0f jobs/s, peak %ld KB\n", r.status, r.seconds,
                            jobs / r.seconds, r.peakKb);
                continue;
            }
            long shellPeak = 0;
            const auto start = std::chrono::steady_clock::now();
            const int shell = bench::run({"sqlite3", format == 1 ? "-html" : "-csv", "-cmd",
                                          ".parameter set :jobId " + std::to_string(kReportJob), db},
                                         body.c_str(), &shellPeak, true);
            const double shellSecs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("  %s report: status %d, %.2f s, %.0f jobs/s, peak %ld KB\n", format == 1 ? "HTML" : "CSV ",
                        r.status, r.seconds, jobs / r.seconds, r.peakKb);
            if (shell == 0)
                std::printf(
                    "  sqlite3 %s: %.2f s, %.0f jobs/s, peak %ld KB; ratio (report jobs/s to shell): %.2f, "
                    "memory %.2f\n",
                    format == 1 ? "-html" : "-csv ", shellSecs, jobs / shellSecs, shellPeak, shellSecs / r.seconds,
                    shellPeak ? static_cast<double>(r.peakKb) / shellPeak : 0.0);
            else
                std::printf("  sqlite3 shell not run (exit %d)\n", shell);
        }
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
