// Reads RptBkpHistoryInfo over a large generated job history through the
// record family, as the history reports do, and runs the same SQLite body in
// the sqlite3 shell for comparison.  Prints rows per second and peak memory
// of both, and their ratio.
//
//   jobhistory_fetch [jobs]        (default 1000000)
//
// Needs python3 (demo/gen-jobhistory-large.py makes the history) and the
// sqlite3 shell on PATH.
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DBtable.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "YVPlatformInfo.h"
#include "rptDemoDatabase.h"

extern char** environ;

namespace {

const int kReportJob = 20799;

long peakKb() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Runs a program (argument vector, no shell) with stdin from `in` (or none)
// and stdout to /dev/null; its exit status and its peak memory in KB.
// (sampled every 5 ms).
int run(const std::vector<std::string>& args, const char* in, long* peak, bool quiet) {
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

}  // namespace

int main(int argc, char** argv) {
    const long jobs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    if (jobs <= 0 || jobs > 100000000) {
        std::fprintf(stderr, "usage: jobhistory_fetch [jobs]\n");
        return 2;
    }
    char dir[] = "/tmp/rpt-bench-jobhistory-XXXXXX";
    if (!::mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string home = dir;
    const std::string db = home + "/db/management.db";
    std::string error;
    if (!platform::prepareInstallation(home, &error)) {
        std::fprintf(stderr, "installation: %s\n", error.c_str());
        return 1;
    }
    YVPI_Focus::setInstanceHome(home);
    if (rptdemo::buildDemoDatabase(db, std::string(RPT_SOURCE_DIR) + "/demo", &error) != 0) {
        std::fprintf(stderr, "demo database: %s\n", error.c_str());
        return 1;
    }
    if (run({"python3", std::string(RPT_SOURCE_DIR) + "/demo/gen-jobhistory-large.py", db, std::to_string(jobs),
             std::to_string(kReportJob)},
            nullptr, nullptr, true) != 0) {
        std::fprintf(stderr, "generating the job history failed\n");
        return 1;
    }

    // Through the record family, every row fetched into the row record.
    const long memoryBefore = peakKb();
    long rows = 0;
    long long bytes = 0;
    auto start = std::chrono::steady_clock::now();
    {
        RptBkpHistoryInfo rec(nullptr);
        rec.setIsolationType(4);
        rec.setValues(kReportJob);
        RptBkpHistoryInfo_t* row = rec.getDataPtr();
        const int rc = yvdbrow::forEachRow(rec, row, [&] {
            ++rows;
            bytes += row->o_uncompSize;
        });
        if (rc != 0) {
            std::fprintf(stderr, "fetch failed: %d %s\n", rc, rec.getErrorStr(rc));
            return 1;
        }
    }
    const double familySecs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long familyPeak = peakKb();

    // The same body in the sqlite3 shell, rows written as CSV.
    long shellPeak = 0;
    start = std::chrono::steady_clock::now();
    const int shell = run({"sqlite3", "-csv", "-cmd", ".parameter set :jobId " + std::to_string(kReportJob), db},
                          (std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptBkpHistoryInfo.sql").c_str(),
                          &shellPeak, true);
    const double shellSecs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("RptBkpHistoryInfo over %ld generated jobs (%ld rows with summaries and placeholders)\n", jobs, rows);
    std::printf("record family: %.2f s, %.0f rows/s, peak resident memory %ld KB (%ld KB before the fetch)\n",
                familySecs, rows / familySecs, familyPeak, memoryBefore);
    if (shell == 0) {
        std::printf("sqlite3 -csv:  %.2f s, %.0f rows/s, peak resident memory %ld KB\n", shellSecs,
                    rows / shellSecs, shellPeak);
        std::printf("ratio (family rows/s to sqlite3 rows/s): %.2f\n", shellSecs / familySecs);
    } else {
        std::printf("sqlite3 shell not run (exit %d)\n", shell);
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return bytes > 0 ? 0 : 1;
}
