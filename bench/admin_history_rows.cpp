// The administrative job history over a large generated history, each
// report run a child process of its own, so that its peak resident memory
// is its own:
//  - 7741 (auxiliary copies: every cell is one of the job's own columns) in
//    HTML (format 1) and comma-separated text (format 2), next to the
//    sqlite3 shell writing the rows of the same SQLite body with -html and
//    -csv, and as the XML document (format 12, its job fragments counted);
//  - 7724 (software updates) in HTML and comma-separated text: every job
//    also reads its client rows (0-3 generated per job) and its other cells
//    span them.
// At the largest size the demo's tasks of both kinds then run through the
// host as users' whole jobs over the same generated jobs (a demo task lists
// the jobs its task names, so the bench names them for it):
// 77411 (7741 HTML) and 77241, 77242 (7724 HTML and comma-separated), each
// with its wall and processor time, peak and private memory next to its
// report side's (the same task's report, with its job id, options and user,
// in a child process) and its report's size; a failed host job, or one whose
// report is less than half the size of the report side's, ends the bench
// non-zero.
//
//   admin_history_rows [jobs ...]        (default 10000 1000000)
//
// Needs the sqlite3 shell on PATH.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "report/history/admin_history/genReportsAdminHistory.h"
#include "BenchProcess.h"
#include "HostTask.h"
#include "genReportBase.h"

namespace {

const int kReportJob = 20798;

// A report side's run: its figures (processor time among them) and report size.
struct Side {
    bench::ReportFigures figures;
    long long bytes = 0;
};

long long fileBytes(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::string reportFile(const std::string& folder, int format) {
    return folder + "/AdminJobs" + (format == 2 ? ".csv" : format == 12 ? ".xml" : ".html");
}

// The bytes of the files in the report folder `folder` (a comma-separated
// report writes a file per section beside the one it is given), which are
// removed instead when `clear` is set.
long long reportBytes(const std::string& folder, bool clear) {
    long long bytes = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string path = folder + "/" + entry->d_name;
            struct stat st;
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            if (clear)
                std::remove(path.c_str());
            else
                bytes += st.st_size;
        }
        ::closedir(dir);
    }
    return bytes;
}

// One report run of type `type` and format `format` in a child process.
Side runReport(const std::string& folder, unsigned long type, int format) {
    Side side;
    reportBytes(folder, true);
    side.figures = bench::runReportInChild([&] {
        genReportsAdminHistory report(type, kReportJob);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        if (format == 12) report.setFormatToXML();
        report.setReportDir(folder.c_str(), folder.size());
        report.setReportFile(reportFile(folder, format).c_str());
        return static_cast<int>(report.generateReport());
    });
    side.bytes = reportBytes(folder, false);
    return side;
}

// The generated jobs named as the jobs of demo task `task` (a demo task of
// the administrative history lists the jobs its task names; the rest of a
// job's row is read from the job history).
bool nameForTask(const std::string& home, int task) {
    const std::string t = std::to_string(task);
    return bench::runSql(home, "task-jobs.sql",
                         "INSERT OR IGNORE INTO RptAhAdminJob (jobId) SELECT jobId FROM RptJhAdminJob WHERE jobId >= "
                         "40000000;\nINSERT OR IGNORE INTO RptAhTaskJob (taskId, jobId) SELECT " +
                             t + ", jobId FROM RptJhAdminJob WHERE jobId >= 40000000;\n");
}

// Demo task `task` (report type `type`, format `format`) as the host runs it
// (its job id, options and user), in a child process: the host job's report
// side.
Side runTask(const std::string& folder, unsigned long type, int task, int format) {
    Side side;
    reportBytes(folder, true);
    side.figures = bench::runReportInChild([&] {
        genReportsAdminHistory report(type, static_cast<unsigned long>(task));
        if (!bench::asDemoTask(report, task)) return -1;
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        report.setReportDir(folder.c_str(), folder.size());
        report.setReportFile(reportFile(folder, format).c_str());
        return static_cast<int>(report.generateReport());
    });
    side.bytes = reportBytes(folder, false);
    return side;
}

// Demo task `task` through the host next to its report side (runTask);
// false when either failed or the host's report does not hold the generated
// jobs.
bool hostJob(const std::string& home, const std::string& folder, unsigned long type, int format, int task,
             const char* label) {
    const Side side = runTask(folder, type, task, format);
    std::printf("  report side of %s: status %d, %.2f s, processor %.2f s, peak %ld KB, %lld bytes\n", label,
                side.figures.status, side.figures.seconds, side.figures.cpuSeconds, side.figures.peakKb, side.bytes);
    if (side.figures.status != 0) return false;
    const bench::HostRun host = bench::runHostTask(home, task);
    if (!bench::printHostJob(label, host, side.figures.seconds, side.figures.cpuSeconds, side.figures.peakKb)) return false;
    long long bytes = 0;
    for (const std::string& file : host.reportFiles) bytes += fileBytes(file);
    std::printf("    report %zu file(s), %lld bytes (the report side's %lld)\n", host.reportFiles.size(), bytes,
                side.bytes);
    if (bytes * 2 < side.bytes) {
        std::fprintf(stderr, "host job %s: its report does not hold the generated jobs\n", label);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "admin_history_rows [jobs ...]");
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("adminhist");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptAdminHistoryInfo.sql";
    const long hostSize = *std::max_element(sizes.begin(), sizes.end());
    const std::string unname =
        "DELETE FROM RptAhTaskJob WHERE jobId >= 40000000;\nDELETE FROM RptAhAdminJob WHERE jobId >= 40000000;\n";
    for (long jobs : sizes) {
        // Auxiliary copies (operation type 31).
        if (!bench::runSql(home, "untask-jobs.sql", unname) ||
            !bench::generateAdminJobs(home, jobs, kReportJob, 31, false))
            return 1;
        std::printf("7741 over %ld generated jobs\n", jobs);
        for (int format : {1, 2}) {
            const Side side = runReport(folder, 7741, format);
            bench::printNextToShell(jobs, format, side.figures, db, body, ":reportJobId", kReportJob);
        }
        if (jobs == hostSize &&
            (!nameForTask(home, 77411) || !hostJob(home, folder, 7741, 1, 77411, "77411 (7741 HTML)")))
            return 1;
        bench::printReport("XML ", jobs, runReport(folder, 7741, 12).figures);
        const bench::DocumentLines d = bench::countLines(folder + "/AdminJobs.xml", {"<Rpt_AdminJobSummary"});
        if (d.bytes < 0) return 1;
        std::printf("  document: %lld bytes, %ld job fragments\n", d.bytes, d.lines[0]);
        // Software updates (operation type 66) with their client rows.
        if (!bench::runSql(home, "untask-jobs.sql", unname) ||
            !bench::generateAdminJobs(home, jobs, kReportJob, 66, true))
            return 1;
        // Job i has i % 4 client rows: 6 per four jobs.
        const long rest = jobs % 4;
        std::printf("7724 over %ld generated jobs (%ld client rows)\n", jobs, jobs / 4 * 6 + rest * (rest + 1) / 2);
        for (int format : {1, 2}) {
            const Side side = runReport(folder, 7724, format);
            bench::printReport(format == 1 ? "HTML" : "CSV ", jobs, side.figures);
            if (jobs != hostSize) continue;
            const int task = format == 1 ? 77241 : 77242;
            const char* label = format == 1 ? "77241 (7724 HTML)" : "77242 (7724 CSV)";
            if (!nameForTask(home, task) || !hostJob(home, folder, 7724, format, task, label)) return 1;
        }
    }
    return 0;
}
