// Helpers of the benchmarks that run other programs: the peak resident
// memory of this process, and a program run with its own peak memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// Runs a program (argument vector, no shell) with stdin from `in` (or none)
// and stdout to /dev/null when quiet; its exit status and its peak memory in
// KB (sampled every 5 ms).
inline int run(const std::vector<std::string>& args, const char* in, long* peak, bool quiet) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in) posix_spawn_file_actions_addopen(&actions, 0, in, O_RDONLY, 0);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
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
    long high = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r")) {
            char line[256];
            long kb = 0;
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1 && kb > high) high = kb;
            std::fclose(f);
        }
        usleep(5000);
    }
    if (peak) *peak = high;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
        return "";
    }
    YVPI_Focus::setInstanceHome(home);
    if (rptdemo::buildDemoDatabase(home + "/db/management.db", std::string(RPT_SOURCE_DIR) + "/demo", &error) != 0) {
        std::fprintf(stderr, "demo database: %s\n", error.c_str());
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

// One report run in a child process of its own (so that its peak memory is
// its own): `generate` makes, runs and deletes the report and gives its
// status; the run's time, peak memory and status come back through a pipe.
struct ReportFigures {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

inline ReportFigures runReportInChild(const std::function<int()>& generate) {
    int fds[2];
    ReportFigures f;
    if (::pipe(fds) != 0) return f;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ReportFigures c;
        const auto start = std::chrono::steady_clock::now();
        c.status = generate();
        c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

// The job counts of a benchmark's arguments (default 10,000 and 1,000,000);
// empty, with the usage line on stderr, when one is not a count.
inline std::vector<long> jobCounts(int argc, char** argv, const char* usage) {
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
    if (sizes.empty()) sizes = {10000, 1000000};
    return sizes;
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
    std::printf("  %s report: status %d, %.2f s, %.0f jobs/s, peak %ld KB\n", format == 1 ? "HTML" : "CSV ", r.status,
                r.seconds, jobs / r.seconds, r.peakKb);
    if (shell == 0)
        std::printf(
            "  sqlite3 %s: %.2f s, %.0f jobs/s, peak %ld KB; ratio (report jobs/s to shell): %.2f, memory %.2f\n",
            format == 1 ? "-html" : "-csv ", shellSecs, jobs / shellSecs, shellPeak, shellSecs / r.seconds,
            shellPeak ? static_cast<double>(r.peakKb) / shellPeak : 0.0);
    else
        std::printf("  sqlite3 shell not run (exit %d)\n", shell);
}

}  // namespace bench
