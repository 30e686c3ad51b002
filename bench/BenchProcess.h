// Helpers of the benchmarks that run other programs: the peak resident
// memory of this process, and a program run with its own peak memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

}  // namespace bench

namespace bench {

// Time, peak memory and result of a piece of work run in a child process of
// its own (so that its peak resident memory is its own).
struct ChildFigures {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

template <class Work>
inline ChildFigures runInChild(Work work) {
    int fds[2];
    ChildFigures f;
    if (::pipe(fds) != 0) return f;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ChildFigures c;
        struct timespec a, b;
        clock_gettime(CLOCK_MONOTONIC, &a);
        c.status = work();
        clock_gettime(CLOCK_MONOTONIC, &b);
        c.seconds = static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e9;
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

}  // namespace bench

namespace bench {

// The job counts of a benchmark's argument line (default 10000 and
// 1000000); empty, with the usage line on stderr, when one is not a whole
// number from 1 to 100000000.
inline std::vector<long> sizesFromArgs(int argc, char** argv, const char* usage) {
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

}  // namespace bench
