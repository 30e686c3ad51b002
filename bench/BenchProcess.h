// Helpers of the benchmarks that run other programs: the peak resident
// memory of this process, and a program run with its own peak memory.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "YVPlatformInfo.h"
#include "rptDemoDatabase.h"

extern char** environ;

namespace bench {

inline long peakKb() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// This process's processor time so far (user and system, all its threads).
inline double selfCpuSeconds() {
    struct rusage use;
    if (::getrusage(RUSAGE_SELF, &use) != 0) return 0;
    return use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec / 1e6;
}

// The processor time (user and system) of the children waited for so far.
inline double childCpuSeconds() {
    struct rusage use;
    if (::getrusage(RUSAGE_CHILDREN, &use) != 0) return 0;
    return use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec / 1e6;
}

// The median of the values (0 for none).
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs a program (argument vector, no shell) with stdin from `in` (or none)
// and stdout to /dev/null when quiet, or to the new file `out` when given;
// its exit status and its peak memory in KB (sampled every 5 ms), and when
// asked its private peak: the highest anonymous resident size (RssAnon) seen,
// the memory that is the process's own and not mapped from a file.
inline int run(const std::vector<std::string>& args, const char* in, long* peak, bool quiet,
               const char* out = nullptr, long* privatePeak = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in) posix_spawn_file_actions_addopen(&actions, 0, in, O_RDONLY, 0);
    if (out)
        posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    else if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    // The child's own high-water mark (VmHWM), sampled while it runs: its
    // rusage would start from this process's peak.
    int status = 0;
    long high = 0, anonHigh = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r")) {
            char line[256];
            long kb = 0;
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1 && kb > high)
                    high = kb;
                else if (std::sscanf(line, "RssAnon: %ld kB", &kb) == 1 && kb > anonHigh)
                    anonHigh = kb;
            std::fclose(f);
        }
        usleep(5000);
    }
    if (peak) *peak = high;
    if (privatePeak) *privatePeak = anonHigh;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole content of a file ("" when it cannot be read).
inline std::string readFile(const std::string& path) {
    std::string text;
    platform::readWholeFile(path, text);
    return text;
}

// How often `what` stands in `text` (occurrences that do not overlap).
inline size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Removes a folder with everything below it (links are removed, not
// followed).
inline void removeTree(const std::string& path) {
    ::nftw(
        path.c_str(), [](const char* entry, const struct stat*, int, struct FTW*) { return ::remove(entry); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// A folder a bench made, removed with everything below it when this goes
// out of scope in the process that made it (not in a child that leaves
// through _exit or exit): a bench leaves nothing behind.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(std::string path) : m_path(std::move(path)), m_pid(::getpid()) {}
    ~RemovedAtEnd() {
        if (!m_path.empty() && ::getpid() == m_pid) removeTree(m_path);
    }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    std::string m_path;
    pid_t m_pid;
};

// A throw-away installation under /tmp/rpt-bench-<tag>-XXXXXX with the demo
// database, focused for this process; "" (and a line on stderr) when it
// cannot be made.
inline std::string demoHome(const char* tag) {
    std::string pattern = std::string("/tmp/rpt-bench-") + tag + "-XXXXXX";
    std::vector<char> dir(pattern.begin(), pattern.end());
    dir.push_back('\0');
    if (!::mkdtemp(dir.data())) {
        std::perror("mkdtemp");
        return "";
    }
    const std::string home = dir.data();
    std::string error;
    if (!platform::prepareInstallation(home, &error)) {
        std::fprintf(stderr, "installation: %s\n", error.c_str());
        removeTree(home);
        return "";
    }
    YVPI_Focus::setInstanceHome(home);
    if (rptdemo::buildDemoDatabase(home + "/db/management.db", std::string(RPT_SOURCE_DIR) + "/demo", &error) != 0) {
        std::fprintf(stderr, "demo database: %s\n", error.c_str());
        removeTree(home);
        return "";
    }
    return home;
}

// Adds `jobs` generated backup jobs to the demo database of `home`, listed
// by report job `reportJob` (demo/gen-jobhistory-large.py).
inline bool generateJobHistory(const std::string& home, long jobs, int reportJob) {
    if (run({"python3", std::string(RPT_SOURCE_DIR) + "/demo/gen-jobhistory-large.py", home + "/db/management.db",
             std::to_string(jobs), std::to_string(reportJob)},
            nullptr, nullptr, true) == 0)
        return true;
    std::fprintf(stderr, "generating the job history failed\n");
    return false;
}

// Runs an SQL script on the database of `home` with the sqlite3 shell (the
// script is written to <home>/<name> first); false, with a line on stderr,
// when it fails.
inline bool runSql(const std::string& home, const std::string& name, const std::string& sql) {
    const std::string script = home + "/" + name;
    FILE* f = std::fopen(script.c_str(), "w");
    if (!f) {
        std::perror(script.c_str());
        return false;
    }
    std::fputs(sql.c_str(), f);
    std::fclose(f);
    if (run({"sqlite3", home + "/db/management.db"}, script.c_str(), nullptr, true) == 0) return true;
    std::fprintf(stderr, "%s failed (sqlite3 shell)\n", name.c_str());
    return false;
}

// The selection of report job `reportJob`: every period and status, rows
// grouped by `groupBy` (the selection rows of the generators are replaced).
inline std::string selectEverything(int reportJob, int groupBy) {
    const std::string job = std::to_string(reportJob);
    return "DELETE FROM RptJobSelection WHERE reportJobId = " + job +
           ";\nDELETE FROM RptJobSelectionIds WHERE reportJobId = " + job +
           ";\nINSERT INTO RptJobSelection (reportJobId, fromTime, toTime, flags, groupBy, jobStatusBits, "
           "singleJob) VALUES (" +
           job + ", 0, 2147483647, 0, " + std::to_string(groupBy) + ", 0, 0);\n";
}

// `jobs` administrative jobs (ids from 40,000,000) of operation type
// `opType` in RptJhAdminJob, listed by report job `reportJob`, with the mix
// of states 1-4.  With `updateClients` every job also gets 0-3 client rows
// in JMMorvaneUpdateStatus (job i: i % 4 of them; the statuses and
// categories cycle), as the software-update jobs have.
inline bool generateAdminJobs(const std::string& home, long jobs, int reportJob, int opType, bool updateClients) {
    std::string sql =
        "DELETE FROM RptJhAdminJob WHERE jobId >= 40000000;\n"
        "DELETE FROM JMMorvaneUpdateStatus WHERE jobId >= 40000000;\n" +
        selectEverything(reportJob, 0) + "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(jobs) +
        ")\n"
        "INSERT INTO RptJhAdminJob (jobId, hiveCellId, opType, status, state, startTime, endTime, "
        "phaseName, writeTime, userName, agId, agcId, libraryId, mediaAgentId, totalSize)\n"
        "SELECT 40000000 + i, 2, " +
        std::to_string(opType) +
        ", 1 + i % 4, 0, 1700000000 + i, 1700000600 + i, '', 300 + i % 60, "
        "'admin', 1 + i % 3, 2, 1, 8, i * 1048576 FROM n;\n";
    if (updateClients)
        sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(jobs) +
               "), c(k) AS (VALUES (0), (1), (2))\n"
               "INSERT INTO JMMorvaneUpdateStatus (jobId, hiveCellId, clientId, clientName, status, category, "
               "ostype, discoverPhaseStatus, foreignHiveCellName, clientRegistry, installedUpdates, statusMessage, "
               "transferStatus)\n"
               "SELECT 40000000 + i, 2, 3 + k, 'client' || k, 1 + (i + k) % 3, k + 1, 1, 0, '', NULL, NULL, '', 0 "
               "FROM n JOIN c ON k < i % 4 ORDER BY i, k;\n";
    return runSql(home, "admin-jobs.sql", sql);
}

// `jobs` restore jobs (ids from 20,000,000) over the 400 days before the
// seed time, between the demo clients, with the demo's mix of states,
// listed by report job `reportJob` grouped by destination client.
inline bool generateRestoreJobs(const std::string& home, long jobs, int reportJob) {
    const std::string sql =
        "DELETE FROM RptJhRestoreJob WHERE jobId >= 20000000;\n" + selectEverything(reportJob, 8) +
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(jobs) +
        ")\n"
        "INSERT INTO RptJhRestoreJob (jobId, hiveCellId, srcClientId, destClientId, appTypeId, status, "
        "startTime, endTime, duration, rstSize, objects, totSuc, totSkipped, totFailed, userName, "
        "mediaList)\n"
        "SELECT 20000000 + i, 2, 3 + i % 5, 3 + (i / 7) % 5, CASE i % 3 WHEN 0 THEN 33 WHEN 1 THEN 29 "
        "ELSE 22 END, CASE WHEN i % 50 = 0 THEN 3 WHEN i % 20 = 0 THEN 2 ELSE 1 END, "
        "t - (i % 400) * 86400 - i % 86400, t - (i % 400) * 86400 - i % 86400 + 600, 600, i * 4096, "
        "i % 1000, i % 1000, 0, 0, 'jsmith', 'TP0001L6, DISK_V01' FROM n, RptJhSeedTime;\n";
    return runSql(home, "restore-jobs.sql", sql);
}

// Runs `work` in a child process of its own (so that its peak memory is its
// own): work fills a figures record F (plain data, sent back through a
// pipe), and peakKb is the child's peak memory; F as default-made when the
// child cannot be started.
template <class F, class Work>
F runInChild(Work work) {
    int fds[2];
    F f;
    if (::pipe(fds) != 0) return f;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        F c;
        work(c);
        c.peakKb = peakKb();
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

// One report run in a child process of its own: `generate` makes, runs and
// deletes the report and gives its status; the run's time, peak memory and
// status come back, and its processor time (user and system, the whole
// child).
struct ReportFigures {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
    double cpuSeconds = 0;
};

inline ReportFigures runReportInChild(const std::function<int()>& generate) {
    return runInChild<ReportFigures>([&](ReportFigures& c) {
        const auto start = std::chrono::steady_clock::now();
        c.status = generate();
        c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        c.cpuSeconds = selfCpuSeconds();
    });
}

// The arguments without the options: "--runs=N" (into runs, which keeps
// its value without one) and "--keep" (into *keep, when asked for).
inline std::vector<char*> takeOptions(int argc, char** argv, int& runs, bool* keep = nullptr) {
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::atoi(argv[i] + 7);
        else if (keep && std::strcmp(argv[i], "--keep") == 0)
            *keep = true;
        else
            args.push_back(argv[i]);
    }
    return args;
}

// The job counts of a benchmark's arguments (`defaults` without any);
// empty, with the usage line on stderr, when one is not a count.
inline std::vector<long> jobCounts(int argc, char** argv, const char* usage,
                                   const std::vector<long>& defaults = {10000, 1000000}) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end || n <= 0 || n > 100000000) {
            std::fprintf(stderr, "usage: %s\n", usage);
            return {};
        }
        sizes.push_back(n);
    }
    if (sizes.empty()) sizes = defaults;
    return sizes;
}

// The size of a written document and how many of its lines start with each
// of the given prefixes (a fragment of the XML documents is one line);
// bytes -1 when it cannot be read.
struct DocumentLines {
    long long bytes = -1;
    std::vector<long> lines;
};
inline DocumentLines countLines(const std::string& path, const std::vector<std::string>& prefixes) {
    DocumentLines d;
    FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return d;
    d.bytes = 0;
    d.lines.assign(prefixes.size(), 0);
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t n = 0;
    while ((n = ::getline(&line, &capacity, in)) > 0) {
        d.bytes += n;
        for (size_t i = 0; i < prefixes.size(); ++i)
            if (std::strncmp(line, prefixes[i].c_str(), prefixes[i].size()) == 0) ++d.lines[i];
    }
    std::free(line);
    std::fclose(in);
    return d;
}

// Prints one report run of `jobs` rows: status, time, rows per second
// (counted in `unit`) and peak memory.
inline void printReport(const char* label, long jobs, const ReportFigures& r, const char* unit = "jobs") {
    std::printf("  %s report: status %d, %.2f s, %.0f %s/s, peak %ld KB\n", label, r.status, r.seconds,
                jobs / r.seconds, unit, r.peakKb);
}

// Prints a report run of `jobs` rows in format 1 (HTML) or 2 (CSV) next to
// the sqlite3 shell writing the same body (-html, -csv) with the report job
// bound to `parameter`: jobs per second, peak memory and their ratios.
inline void printNextToShell(long jobs, int format, const ReportFigures& r, const std::string& db,
                             const std::string& body, const std::string& parameter, int reportJob) {
    long shellPeak = 0;
    const auto start = std::chrono::steady_clock::now();
    const int shell = run({"sqlite3", format == 1 ? "-html" : "-csv", "-cmd",
                           ".parameter set " + parameter + " " + std::to_string(reportJob), db},
                          body.c_str(), &shellPeak, true);
    const double shellSecs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printReport(format == 1 ? "HTML" : "CSV ", jobs, r);
    if (shell == 0)
        std::printf(
            "  sqlite3 %s: %.2f s, %.0f jobs/s, peak %ld KB; ratio (report jobs/s to shell): %.2f, memory %.2f\n",
            format == 1 ? "-html" : "-csv ", shellSecs, jobs / shellSecs, shellPeak, shellSecs / r.seconds,
            shellPeak ? static_cast<double>(r.peakKb) / shellPeak : 0.0);
    else
        std::printf("  sqlite3 shell not run (exit %d)\n", shell);
}

}  // namespace bench
