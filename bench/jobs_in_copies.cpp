// The copy job list of the jobs in storage policy copies report (7796)
// against the sqlite3 shell on the same rows.
//
// Builds the demo database in OUTPUT_FOLDER/home, adds `jobs` job-copy rows
// (default 1,000,000) on copy 3, then, alternating the sides, writes them
//   (a) through the database-backed archive manager (getJobListByAGC) and
//       the report's copy list (genJobsInOneCopy), as HTML and as CSV, and
//   (b) with the sqlite3 shell's -html and -csv over the archive manager's
//       select of the copy's jobs on the view rpt_jc_jobs, as the report's
//       run prepares it.
// Every side is a program started afresh, so its peak resident size is its
// own (ru_maxrss of wait4), and so is its processor time (user and system
// time of all its threads).  The sides alternate which goes first.  Prints
// rows/s, wall and processor time and peak memory per run, and the ratios
// of the report's wall and processor time to the shell's (medians of the
// runs), with the load average at the start and the end.  After each form
// the demo's whole job of that form (77961 HTML, 77962 comma-separated: every
// policy, the generated copy among them) runs through the host over the same
// installation, with its wall and processor time, peak and private memory
// next to its report side: the same task's whole report (its job id, options
// and user) in a program of its own, medians of the runs; a failed host job
// ends the bench, and
// so does one after which the generated jobs are gone (the host builds the
// demo database again when the demo files changed since it was built).
//
//   jobs_in_copies OUTPUT_FOLDER [jobs [runs]]
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "HostTask.h"
#include "YVPlatformInfo.h"
#include "report/storage/jobs_in_copies/genReportJobsInAGC.h"
#include "rptDemoDatabase.h"

extern char** environ;

namespace {

// The statement the archive manager prepares for the report's run (copy 3,
// the report's user 1, no other filter), with its two values in place: the
// same columns, the same visibility test and the same order.
const char* const kShellQuery =
    "SELECT jobId, hiveCellId, copyId, clientId, clientName, appTypeId, appTypeName, backupSetName, subclientName, "
    "instanceName, startTime, endTime, opType, bkpLevel, firstCount, secondCount, appSize, compSize, dataState, "
    "verifyStatus, verifyTime, retainTime, agedTime, copyTime, marker, jobFlags, auxCopyState, attributes, note, "
    "sizeOnMedia, transferred FROM rpt_jc_jobs WHERE copyId = 3 AND clientId IN (SELECT clientId FROM "
    "rpt_jc_client_visible WHERE userId = 1) ORDER BY hiveCellId, jobId";

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

bool addJobs(const std::string& db, long jobs) {
    sqlite3* h = nullptr;
    if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) return false;
    const std::string sql =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(jobs) +
        ") INSERT INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState, verifyStatus, verifyTime, retainTime, "
        "copyTime, attributes, note, sizeOnMedia, transferred) SELECT 20000000 + x, 2, 3, CASE x % 3 WHEN 0 THEN 100 "
        "WHEN 1 THEN 1000 ELSE 102 END, x % 7, 1797000000 + x, 1799000000 + x, 1797100000 + x, x % 32, "
        "CASE WHEN x % 50 = 0 THEN 'note, \"quoted\" & <b>' || x || '</b>' ELSE '' END, x * 1024, x * 2048 FROM n;"
        // Their backup jobs: subclient 4 (fileserver01, policy 2).
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(jobs) +
        ") INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, dataArchGrpId, bkpLevel, status, servStartDate, "
        "servEndDate, totalUncompBytes, totalCompBytes, totalNumOfFiles, totalNumOfFolders) SELECT 20000000 + x, 2, 4, "
        "33, 2, CASE x % 4 WHEN 0 THEN 1 ELSE 2 END, 1, 1796000000 + x, 1796000600 + x, x * 4096, x * 3000, x % 1000, "
        "x % 100 FROM n;";
    char* msg = nullptr;
    const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) std::fprintf(stderr, "adding jobs failed: %s\n", msg ? msg : "?");
    sqlite3_free(msg);
    sqlite3_close(h);
    return rc == SQLITE_OK;
}

// The jobs of the generated copy that the database holds (-1 when it cannot
// be read).
long copyJobs(const std::string& db) {
    sqlite3* h = nullptr;
    long count = -1;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT count(*) FROM RptJcJobCopy WHERE copyId = 3 AND jobId > 20000000", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            count = static_cast<long>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return count;
}

// The report side, in a program of its own.
int reportSide(const std::string& home, const std::string& file, bool csv) {
    YVPI_Focus::setInstanceHome(home);
    genReportJobsInAGC report(1);
    CNMessageBase options(12, 262);
    const std::string xml = std::string("<TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7796\" "
                                        "userId=\"1\"><outputOptions format=\"") +
                            (csv ? "2" : "1") +
                            "\"/><locale localeId=\"0\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>";
    if (options.unserialize(xml) != 0) return 1;
    report.setReportOptions(options);
    report.setUserId(1);
    report.setFormat(csv ? 2 : 1);
    if (csv) report.setTextDelim(",");
    report.setReportTime(1797200000);
    if (!report.setReportFile(file.c_str())) return 1;
    std::vector<genReportJobsInAGC::cJobs> copies = {{2, 3}};
    const int rc = report.genJobsInOneCopy(copies);
    report.closeOpenTables();
    FILE* f = report.getRptFile();
    report.setRptFile(nullptr);
    if (report.flushFile() != 0 || !f || std::fclose(f) != 0) return 1;
    return rc == 0 && !report.hasWriteError() ? 0 : 1;
}

// Demo task `task` as the host runs it (its job id, options and user), in a
// program of its own: the report side of the host job.
int taskSide(const std::string& home, const std::string& folder, int task, bool csv) {
    YVPI_Focus::setInstanceHome(home);
    genReportJobsInAGC report(static_cast<unsigned long long>(task));
    if (!bench::asDemoTask(report, task)) return 1;
    report.setFormat(csv ? 2 : 1);
    if (csv) report.setTextDelim(",");
    report.setReportTime(1797200000);
    report.setReportDir(folder.c_str(), folder.size());
    const std::string file = folder + (csv ? "/JobsInCopies.csv" : "/JobsInCopies.html");
    if (!report.setReportFile(file.c_str())) return 1;
    const int rc = static_cast<int>(report.generateReport());
    report.closeOpenTables();
    FILE* f = report.getRptFile();
    report.setRptFile(nullptr);
    if (report.flushFile() != 0 || (f && std::fclose(f) != 0)) return 1;
    return rc == 0 && !report.hasWriteError() ? 0 : 1;
}

struct Started {
    double seconds = 0;
    double cpuSeconds = 0;  // user + system, all threads
    long peakKb = 0;
    int exitCode = -1;
};

Started start(const std::vector<std::string>& argv, const std::string& out) {
    Started s;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) return s;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    s.peakKb = ru.ru_maxrss;
    s.cpuSeconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                   static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void printLoad(const char* when) {
    double one = 0, five = 0, fifteen = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) == 3)
            std::printf("load average at the %s: %.2f, %.2f, %.2f\n", when, one, five, fifteen);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--side") return reportSide(argv[2], argv[3], std::string(argv[4]) == "csv");
    if (argc == 6 && std::string(argv[1]) == "--task-side")
        return taskSide(argv[2], argv[3], std::atoi(argv[4]), std::string(argv[5]) == "csv");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [jobs [runs]]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const long jobs = argc > 2 ? std::atol(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::string home = out + "/home";
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    std::string error;
    if (!platform::prepareInstallation(home, &error)) {
        std::fprintf(stderr, "installation: %s\n", error.c_str());
        return 1;
    }
    const std::string db = home + "/db/management.db";
    if (rptdemo::buildDemoDatabase(db, std::string(RPT_SOURCE_DIR) + "/demo", &error) != 0 || !addJobs(db, jobs)) {
        std::fprintf(stderr, "demo database: %s\n", error.c_str());
        return 1;
    }
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = '\0';
    std::printf("copy list of one copy with %ld jobs, %d runs\n", jobs, runs);
    printLoad("start");
    for (const char* form : {"html", "csv"}) {
        std::vector<double> report, shell, reportCpu, shellCpu;
        long reportPeak = 0;
        for (int i = 0; i < runs; ++i) {
            const std::string file = out + "/report." + form;
            auto reportRun = [&] { return start({self, "--side", home, file, form}, "/dev/null"); };
            auto shellRun = [&] {
                return start({"sqlite3", std::string("-") + form, db, kShellQuery}, out + "/shell." + form);
            };
            Started r, s;
            if (i % 2 == 0) {
                r = reportRun();
                s = shellRun();
            } else {
                s = shellRun();
                r = reportRun();
            }
            if (r.exitCode != 0 || s.exitCode != 0) {
                std::fprintf(stderr, "a side failed (%d, %d)\n", r.exitCode, s.exitCode);
                return 1;
            }
            report.push_back(r.seconds);
            shell.push_back(s.seconds);
            reportCpu.push_back(r.cpuSeconds);
            reportPeak = std::max(reportPeak, r.peakKb);
            shellCpu.push_back(s.cpuSeconds);
            std::printf(
                "%s run %d: report %.0f rows/s, %.2f s, cpu %.2f s, peak %ld KB; sqlite3 %.0f rows/s, %.2f s, cpu %.2f s, "
                "peak %ld KB\n",
                form, i + 1, jobs / r.seconds, r.seconds, r.cpuSeconds, r.peakKb, jobs / s.seconds, s.seconds,
                s.cpuSeconds, s.peakKb);
        }
        std::printf("%s: report / sqlite3 time ratio %.2f, processor time ratio %.2f (medians)\n", form,
                    median(report) / median(shell), median(reportCpu) / median(shellCpu));
        // The demo's whole job of the kind over the same installation (every
        // policy, the generated copy's jobs among them), as a user runs it,
        // next to its report side: the same task's report (its job id,
        // options and user) in a program of its own, medians of the runs.
        const bool html = std::string(form) == "html";
        const int task = html ? 77961 : 77962;
        std::vector<double> taskWall, taskCpu, hostWall, hostCpu;
        long taskPeak = 0;
        bench::HostRun host;  // its statements and status: the last run's; times: the medians
        // One run's pages at a time: at a million jobs a run of the HTML task
        // writes 4.7 GB, and the folder is often a memory file system.  The
        // sides take turns, so that a slow spell of the machine falls on both.
        const std::string folder = out + "/task";
        for (int i = 0; i < runs; ++i) {
            ::nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
            ::mkdir(folder.c_str(), 0700);
            const Started t = start({self, "--task-side", home, folder, std::to_string(task), form}, "/dev/null");
            ::nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
            if (t.exitCode != 0) {
                std::fprintf(stderr, "the report side of task %d failed (%d)\n", task, t.exitCode);
                return 1;
            }
            taskWall.push_back(t.seconds);
            taskCpu.push_back(t.cpuSeconds);
            taskPeak = std::max(taskPeak, t.peakKb);
            const long peakSoFar = host.peakKb, privateSoFar = host.privatePeakKb;
            host = bench::runHostTask(home, task);
            for (const std::string& file : host.reportFiles) std::remove(file.c_str());
            if (host.exit != 0) break;
            hostWall.push_back(host.seconds);
            hostCpu.push_back(host.cpuSeconds);
            host.peakKb = std::max(host.peakKb, peakSoFar);
            host.privatePeakKb = std::max(host.privatePeakKb, privateSoFar);
        }
        std::printf("  report side of task %d: %.2f s, processor %.2f s, peak %ld KB (medians of %d)\n", task,
                    median(taskWall), median(taskCpu), taskPeak, runs);
        if (!hostWall.empty()) {
            std::printf("  host job %d: processor time run by run", task);
            for (size_t i = 0; i < hostCpu.size(); ++i) std::printf(" %.2f s (%.2f)", hostCpu[i], hostCpu[i] / taskCpu[i]);
            std::printf("; medians below\n");
            host.seconds = median(hostWall);
            host.cpuSeconds = median(hostCpu);
        }
        if (!bench::printHostJob(html ? "77961 (HTML)" : "77962 (CSV)", host, median(taskWall), median(taskCpu),
                                 taskPeak))
            return 1;
        // The host builds the demo database again when the demo files it was
        // built from changed meanwhile (an edit in the source tree), and the
        // generated jobs go with it: that job's figures are not of them.
        const long left = copyJobs(db);
        if (left != jobs) {
            std::fprintf(stderr, "the generated copy holds %ld jobs after the host job, not %ld: the host built the "
                                 "demo database again (its demo files changed)\n",
                         left, jobs);
            return 1;
        }
    }
    printLoad("end");
    return 0;
}
