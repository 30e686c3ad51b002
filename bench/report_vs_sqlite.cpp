// The report writer against the sqlite3 shell on the same rows.
//
// Builds a ten-column table of job-like rows (ints, 64-bit ints, times,
// bounded text, a note holding , " & < >) in a temporary SQLite file, then,
// several times and alternating the sides, writes it
//   (a) through a record family and the report writer (genReportBase:
//       startRow, insertData, insertTimeBig, endRow) as CSV and as HTML, and
//   (b) with the sqlite3 shell's -csv and -html over the same query.
// Each side is a program started afresh (this program again, or the shell),
// so its peak resident size (VmHWM) is its own; the writer also counts its
// write calls.  Prints rows/s, output bytes and peak memory per run, and the
// ratio of the writer's time to the shell's (median of the runs).
//
//   report_vs_sqlite OUTPUT_FOLDER [rows [runs [csv|html]]] [--summary-jobs=N]
//                    [--pin=CPU [--pinned-only]]
//     (default 1,000,000 rows, 3 runs; with csv or html only the writer's
//     side, once, in this process, for a profiler; 0 rows: only the backup
//     job summary below; --keep-home with csv or html keeps the installation
//     and its database and prints the --writer-side arguments that write
//     from them again, for a profiler of a side started afresh)
//
// Each side's processor time is its user and system time with all its
// threads (the rusage of the ended program), printed beside its wall time.
// With --pin=CPU the writer and the shell run the same series again with
// this program bound to that one processor (sched_setaffinity, which the
// sides inherit), so that the writer cannot hide work on a second
// processor: there it steps its read-ahead batches and writes its file's
// chunks itself, without the read-ahead and file-writer threads it starts
// on several processors; --pinned-only leaves out the series on the
// processors this program was started with.
// The load average is printed at the start and at the end.
//
// A side of this program counts its write calls by the file they go to:
// the report file, SQLite's temporary files, the database with its
// journals, other files (this program's write, pwrite and close stand in
// for the C library's, so the libraries' calls come here).
// Put OUTPUT_FOLDER on tmpfs (/dev/shm/...) to leave the disk out.  The
// outputs of the last run stay there (writer.csv, writer.html, shell.csv,
// shell.html) for comparison.
//
// Then a real report kind side by side: the backup job summary (7715) over
// --summary-jobs=N generated jobs (default 200,000; 0 leaves it out;
// demo/gen-jobhistory-large.py on the demo database, needs python3) in
// HTML and CSV, against the sqlite3 shell running the report's SQLite body
// (RptBkpHistoryInfo) with -html and -csv, alternating, the same number of
// runs.  Every side is a program started afresh (posix_spawn, no fork of
// this process), so its peak memory (VmHWM) is its own; the report side
// reads its own peak and its write calls (syscw of /proc/self/io: every
// write of the process, SQLite's temporary files of the body included) at
// its end, the shell's peak is sampled every 5 ms; the write calls are split
// by file as above.  The installation with the
// generated database lives in OUTPUT_FOLDER/summary-home, so the report's
// files (in its report folder; the text form is several section files, all
// counted) are on the file system of the shell's output.  The outputs of
// the last run stay (summary-report-csv, summary-report-html with the
// report's files, summary-shell.html, summary-shell.csv).
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sched.h>
#include <sys/syscall.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Db/RecordFamily.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "rptDemoDatabase.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

extern char** environ;

#define BenchRptJob_COLUMNS(C) \
    C(id, i)                   \
    C(clientId, i)             \
    C(jobId, b)                \
    C(startTime, x)            \
    C(endTime, x)              \
    C(sizeBytes, b)            \
    C(status, i)               \
    C(name, s, 65)             \
    C(path, s, 256)            \
    C(note, s)

RF_TABLE_FAMILY(BenchRptJob, "bench/BenchRptJob", .object("bench_rpt_job").order("id").serial("id"))

namespace {

// ---- write calls by file ----------------------------------------------------------

enum WriteTarget { kReportFile, kSqliteTemporary, kDatabaseFile, kOtherFile, kWriteTargets };

// The report's file (or folder, ending in '/') and the database file of
// the side; the journals are the database's name and more.
std::string g_reportPlace, g_databasePath;
std::atomic<long long> g_writeCalls[kWriteTargets];
// Per descriptor its target + 1 (0 unknown), learnt at its first write and
// forgotten at its close.
constexpr int kKnownDescriptors = 4096;
std::atomic<unsigned char> g_descriptorTarget[kKnownDescriptors];

bool startsWith(const std::string& text, const std::string& start) {
    return !start.empty() && text.compare(0, start.size(), start) == 0;
}

WriteTarget targetOf(int fd) {
    if (fd < 0 || fd >= kKnownDescriptors) return kOtherFile;
    const unsigned char known = g_descriptorTarget[fd].load(std::memory_order_relaxed);
    if (known) return static_cast<WriteTarget>(known - 1);
    char link[32], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    const std::string file = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
    WriteTarget target = kOtherFile;
    if (file.find("/etilqs_") != std::string::npos)  // SQLite's name for its temporary files
        target = kSqliteTemporary;
    else if (startsWith(file, g_reportPlace))
        target = kReportFile;
    else if (startsWith(file, g_databasePath))
        target = kDatabaseFile;
    g_descriptorTarget[fd].store(static_cast<unsigned char>(target + 1), std::memory_order_relaxed);
    return target;
}

void countWrite(int fd) { g_writeCalls[targetOf(fd)].fetch_add(1, std::memory_order_relaxed); }

// The path a side's counts start from: realpath of the folder, and the
// file's name when given.
std::string placeOf(const std::string& folder, const std::string& name) {
    char real[PATH_MAX];
    const std::string base = ::realpath(folder.c_str(), real) ? std::string(real) : folder;
    return base + "/" + name;
}

}  // namespace

// Stand-ins for the C library's calls (the shared libraries bind to these).
extern "C" ssize_t write(int fd, const void* bytes, size_t n) {
    countWrite(fd);
    return ::syscall(SYS_write, fd, bytes, n);
}
extern "C" ssize_t pwrite(int fd, const void* bytes, size_t n, off_t at) {
    countWrite(fd);
    return ::syscall(SYS_pwrite64, fd, bytes, n, at);
}
extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t n, off_t at) {
    countWrite(fd);
    return ::syscall(SYS_pwrite64, fd, bytes, n, at);
}
extern "C" int close(int fd) {
    if (fd >= 0 && fd < kKnownDescriptors) g_descriptorTarget[fd].store(0, std::memory_order_relaxed);
    return static_cast<int>(::syscall(SYS_close, fd));
}

namespace {

const char* const kQuery =
    "SELECT id, clientId, jobId, startTime, endTime, sizeBytes, status, name, path, note FROM bench_rpt_job ORDER BY "
    "id";

bool build(const std::string& path, long rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    std::string sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE bench_rpt_job (id INTEGER PRIMARY KEY, clientId INTEGER, jobId INTEGER, startTime INTEGER, "
        "endTime INTEGER, sizeBytes INTEGER, status INTEGER, name VARCHAR(64), path VARCHAR(255), note TEXT);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
        std::to_string(rows) +
        ") INSERT INTO bench_rpt_job SELECT x, x % 97, 5000000000 + x, 1700000000 + x, 1700000100 + x, x * 4096, "
        "x % 7, 'client' || (x % 97), '/data/volume' || (x % 13) || '/folder/file' || x || '.dat', "
        "CASE WHEN x % 5 = 0 THEN NULL ELSE 'note, \"quoted\" & <b>' || x || '</b>' END FROM n;";
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) std::fprintf(stderr, "build failed: %s\n", msg ? msg : "?");
    sqlite3_free(msg);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// The writer side, in the child: the whole table through a record family
// and genReportBase into file.
int writeReport(const std::string& home, const std::string& database, const std::string& file, bool csv) {
    YVPI_Focus::setInstanceHome(home);
    DBtran tran(database, false);
    BenchRptJob rec(&tran);
    genReportBase rpt(7715, 1);
    rpt.setReportTime(1700000000);
    rpt.setFormat(csv ? 2 : 1);
    if (csv) rpt.setTextDelim(",");
    if (!rpt.setReportFile(file.c_str())) return 1;
    rpt.startTable();
    for (const char* h : {"ID", "Client", "Job", "Start", "End", "Size", "Status", "Name", "Path", "Note"})
        rpt.insertTableHeader(h);
    rpt.endRow();
    int count = 0, rc;
    while ((rc = rec.getNextRow(rec.getDataPtr(), &count)) == 0) {
        const BenchRptJob_t* r = rec.getDataPtr();
        rpt.startRow();
        rpt.insertData(r->id, "#FFFFFF", "RIGHT");
        rpt.insertData(r->clientId, "#FFFFFF", "RIGHT");
        rpt.insertData(static_cast<long long>(r->jobId), "#FFFFFF", "RIGHT");
        rpt.insertTimeBig(static_cast<long long>(r->startTime), "#FFFFFF", "LEFT");
        rpt.insertTimeBig(static_cast<long long>(r->endTime), "#FFFFFF", "LEFT");
        rpt.insertData(static_cast<long long>(r->sizeBytes), "#FFFFFF", "RIGHT");
        rpt.insertData(r->status, "#FFFFFF", "RIGHT");
        rpt.insertData(r->name, "#FFFFFF", "LEFT");
        rpt.insertData(r->path, "#FFFFFF", "LEFT");
        rpt.insertData(r->note, "#FFFFFF", "LEFT");
        rpt.endRow();
    }
    rpt.endTable();
    rpt.closeOpenTables();
    if (rc != 100) {
        std::fprintf(stderr, "record layer failed: %d\n", rc);
        return 1;
    }
    FILE* f = rpt.getRptFile();
    rpt.setRptFile(nullptr);
    if (rpt.flushFile() != 0 || !f || std::fclose(f) != 0) return 1;
    return rpt.hasWriteError() ? 1 : 0;
}

// The bytes of the plain files directly in folder.
long long folderBytes(const std::string& folder) {
    long long total = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            struct stat st {};
            if (::lstat((folder + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += st.st_size;
        }
        ::closedir(dir);
    }
    return total;
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// ---- the backup job summary side by side ------------------------------------------

const int kSummaryJob = 20799;

// A number of /proc/self/<file> after `key` ("VmHWM:", "syscw:"); -1 when
// missing.
long long procFigure(const char* file, const char* key) {
    FILE* f = std::fopen((std::string("/proc/self/") + file).c_str(), "r");
    if (!f) return -1;
    char line[256];
    long long value = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) value = std::atoll(line + n);
    std::fclose(f);
    return value;
}

// What a side prints on its stdout at its end: its status, its own peak
// memory, all its write calls (syscw of /proc/self/io) and those by file.
void printSideFigures(int status) {
    std::printf("%d %lld %lld %lld %lld %lld %lld\n", status, procFigure("status", "VmHWM:"), procFigure("io", "syscw:"),
                g_writeCalls[kReportFile].load(), g_writeCalls[kSqliteTemporary].load(),
                g_writeCalls[kDatabaseFile].load(), g_writeCalls[kOtherFile].load());
}

// The report side, in a program of its own: the backup job summary of the
// generated history into file.
int summarySide(const std::string& home, const std::string& file, bool csv) {
    YVPI_Focus::setInstanceHome(home);
    g_reportPlace = placeOf(file.substr(0, file.rfind('/')), "");
    g_databasePath = placeOf(home + "/db", "management.db");
    int status = -1;
    {
        genReportsBackupHistory report(7715, kSummaryJob);
        report.setFormat(csv ? 2 : 1);
        if (csv) report.setTextDelim(",");
        const std::string folder = file.substr(0, file.rfind('/'));
        report.setReportDir(folder.c_str(), folder.size());
        if (!report.setReportFile(file.c_str())) return 1;
        status = static_cast<int>(report.generateReport());  // closes the file with the notes
    }
    printSideFigures(status);
    return status == 0 ? 0 : 1;
}

struct Started {
    double seconds = 0;
    double cpuSeconds = 0;  // user + system time of the program, all its threads
    double userSeconds = 0, systemSeconds = 0;
    long peakKb = 0;
    long long writeCalls = -1;  // the report side's own count, every file
    long long writesTo[kWriteTargets] = {-1, -1, -1, -1};  // the same by file
    long long bytes = -1;       // what the side wrote, when not the one output file
    int exitCode = -1;
    std::string out;  // what the program printed (when captured)
};

// Starts args afresh (posix_spawnp) with stdin from `in` (or none) and stdout
// to `outFile` (or a pipe read back when null); its wall time, exit code and
// peak memory (VmHWM sampled every 5 ms).
Started startProgram(const std::vector<std::string>& args, const char* in, const char* outFile) {
    Started s;
    int fds[2] = {-1, -1};
    if (!outFile && ::pipe(fds) != 0) return s;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in) posix_spawn_file_actions_addopen(&actions, 0, in, O_RDONLY, 0);
    if (outFile)
        posix_spawn_file_actions_addopen(&actions, 1, outFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (fds[1] >= 0) ::close(fds[1]);
    if (rc != 0) {
        if (fds[0] >= 0) ::close(fds[0]);
        return s;
    }
    if (fds[0] >= 0) ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    char chunk[256];
    auto drain = [&] {
        ssize_t n;
        while (fds[0] >= 0 && (n = ::read(fds[0], chunk, sizeof chunk)) > 0) s.out.append(chunk, n);
    };
    struct rusage ru {};
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &ru);
        if (done == pid) break;
        if (done < 0) return s;
        if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r")) {
            char line[256];
            long kb = 0;
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1 && kb > s.peakKb) s.peakKb = kb;
            std::fclose(f);
        }
        drain();
        ::usleep(5000);
    }
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    s.userSeconds = static_cast<double>(ru.ru_utime.tv_sec) + static_cast<double>(ru.ru_utime.tv_usec) / 1e6;
    s.systemSeconds = static_cast<double>(ru.ru_stime.tv_sec) + static_cast<double>(ru.ru_stime.tv_usec) / 1e6;
    s.cpuSeconds = s.userSeconds + s.systemSeconds;
    drain();
    if (fds[0] >= 0) ::close(fds[0]);
    s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

// A side of this program (--writer-side, --summary-side) started afresh;
// its own figures read from what it printed.
Started ownSide(const std::vector<std::string>& args) {
    Started run = startProgram(args, nullptr, nullptr);
    int status = -1;
    long long peak = 0, calls = -1, to[kWriteTargets];
    if (std::sscanf(run.out.c_str(), "%d %lld %lld %lld %lld %lld %lld", &status, &peak, &calls, &to[0], &to[1], &to[2],
                    &to[3]) == 7) {
        run.peakKb = static_cast<long>(peak);  // the side's own high-water mark
        run.writeCalls = calls;
        std::copy(to, to + kWriteTargets, run.writesTo);
    }
    return run;
}

// The four sides of a comparison: 0 ours in CSV, 1 the shell's -csv, 2 ours
// in HTML, 3 the shell's -html.
struct Figures {
    std::vector<double> seconds[4], cpu[4], peakKb[4];
    bool ok = true;
};

// Runs the four sides `runs` times, alternating which side of each pair goes
// first; start(side, output) runs one side into the file output (removed
// first: each run writes a new file, as report jobs do).  Prints each run.
Figures alternate(int runs, const char* const labels[4], const std::string& outDir, const char* const outputs[4],
                  long rows, const char* unit, const std::function<Started(int, const std::string&)>& start) {
    Figures f;
    for (int r = 0; r < runs; ++r) {
        for (int k = 0; k < 4; ++k) {
            const int pairStart = (k / 2) * 2;
            const int i = (r % 2 == 0) ? k : pairStart + 1 - (k - pairStart);
            const std::string output = outDir + "/" + outputs[i];
            ::unlink(output.c_str());
            const Started run = start(i, output);
            const bool ok = run.exitCode == 0;
            f.ok = f.ok && ok;
            f.seconds[i].push_back(run.seconds);
            f.cpu[i].push_back(run.cpuSeconds);
            f.peakKb[i].push_back(static_cast<double>(run.peakKb));
            std::printf("run %d  %-14s %7.2f s, cpu %5.2f s (user %5.2f, sys %5.2f)  %9.0f %s/s  %12lld bytes  peak %7ld KB",
                        r + 1, labels[i], run.seconds, run.cpuSeconds, run.userSeconds, run.systemSeconds,
                        rows / run.seconds, unit, run.bytes >= 0 ? run.bytes : fileSize(output), run.peakKb);
            if (i % 2 == 0)
                std::printf("  write calls %lld: report file %lld, SQLite temporary %lld, database %lld, other %lld",
                            run.writeCalls, run.writesTo[kReportFile], run.writesTo[kSqliteTemporary],
                            run.writesTo[kDatabaseFile], run.writesTo[kOtherFile]);
            std::printf("%s\n", ok ? "" : "  FAILED");
        }
    }
    // Processor time is steadier than wall time on a shared machine.
    for (int pair : {0, 2})
        std::printf(
            "median: %s %.2f s (cpu %.2f s), %s %.2f s (cpu %.2f s); ratio %.2f, cpu ratio %.2f; peak %.0f KB vs "
            "%.0f KB\n",
            labels[pair], median(f.seconds[pair]), median(f.cpu[pair]), labels[pair + 1], median(f.seconds[pair + 1]),
            median(f.cpu[pair + 1]), median(f.seconds[pair]) / median(f.seconds[pair + 1]),
            median(f.cpu[pair]) / median(f.cpu[pair + 1]), median(f.peakKb[pair]), median(f.peakKb[pair + 1]));
    // The two sides of a run ran one right after the other: their ratio
    // leaves out most of a drift of the machine's speed between runs.
    for (int pair : {0, 2}) {
        std::vector<double> ratios;
        for (size_t r = 0; r < f.cpu[pair].size() && r < f.cpu[pair + 1].size(); ++r)
            if (f.cpu[pair + 1][r] > 0) ratios.push_back(f.cpu[pair][r] / f.cpu[pair + 1][r]);
        if (ratios.empty()) continue;
        std::sort(ratios.begin(), ratios.end());
        std::printf("run by run: %s to %s, cpu ratio median %.2f (from %.2f to %.2f)\n", labels[pair], labels[pair + 1],
                    median(ratios), ratios.front(), ratios.back());
    }
    return f;
}

// The load average (/proc/loadavg's first three figures).
void printLoad(const char* when) {
    char line[128] = "?";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(line, sizeof line, f)) std::strcpy(line, "?");
        std::fclose(f);
    }
    double one = 0, five = 0, fifteen = 0;
    if (std::sscanf(line, "%lf %lf %lf", &one, &five, &fifteen) == 3)
        std::printf("load average at the %s: %.2f, %.2f, %.2f\n", when, one, five, fifteen);
}

// The backup job summary over `jobs` generated jobs next to the shell, runs
// times alternating; false when a side failed.
bool compareSummary(const std::string& self, const std::string& outDir, long jobs, int runs) {
    // The installation, its database and the report folder in OUTPUT_FOLDER,
    // on the same file system as the shell's output.
    const std::string home = outDir + "/summary-home";
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    std::string error;
    if (!platform::prepareInstallation(home, &error)) {
        std::fprintf(stderr, "installation: %s\n", error.c_str());
        return false;
    }
    const std::string db = home + "/db/management.db";
    if (rptdemo::buildDemoDatabase(db, std::string(RPT_SOURCE_DIR) + "/demo", &error) != 0) {
        std::fprintf(stderr, "demo database: %s\n", error.c_str());
        return false;
    }
    const Started made = startProgram({"python3", std::string(RPT_SOURCE_DIR) + "/demo/gen-jobhistory-large.py", db,
                                       std::to_string(jobs), std::to_string(kSummaryJob)},
                                      nullptr, "/dev/null");
    if (made.exitCode != 0) {
        std::fprintf(stderr, "generating the job history failed\n");
        return false;
    }
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptBkpHistoryInfo.sql";
    std::printf("backup job summary (7715) over %ld generated jobs, %d runs\n", jobs, runs);
    const char* const labels[4] = {"7715 csv", "sqlite3 -csv", "7715 html", "sqlite3 -html"};
    const char* const outputs[4] = {"summary.csv", "summary-shell.csv", "summary.html", "summary-shell.html"};
    const Figures f = alternate(runs, labels, outDir, outputs, jobs, "jobs", [&](int side, const std::string& output) {
        const bool csv = side < 2;
        if (side % 2 == 0) {
            // The report writes into its installation's report folder (the
            // text form is several section files): emptied first, then
            // every file in it counts.
            const std::string reports = home + "/Reports";
            ::nftw(reports.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
            ::mkdir(reports.c_str(), 0700);
            Started run =
                ownSide({self, "--summary-side", home, reports + (csv ? "/summary.csv" : "/summary.html"),
                         csv ? "csv" : "html"});
            run.bytes = folderBytes(reports);
            // Kept for comparison: the last run's files of each form.
            const std::string kept = outDir + (csv ? "/summary-report-csv" : "/summary-report-html");
            ::nftw(kept.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
            ::rename(reports.c_str(), kept.c_str());
            ::mkdir(reports.c_str(), 0700);
            return run;
        }
        return startProgram(
            {"sqlite3", csv ? "-csv" : "-html", "-cmd", ".parameter set :jobId " + std::to_string(kSummaryJob), db},
            body.c_str(), output.c_str());
    });
    const bool allOk = f.ok;
    // The installation stays too (its database serves --summary-side runs
    // under a profiler); the next comparison replaces it.
    return allOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--summary-side")
        return summarySide(argv[2], argv[3], std::string(argv[4]) == "csv");
    if (argc == 6 && std::string(argv[1]) == "--writer-side") {
        const std::string file = argv[4];
        g_reportPlace = placeOf(file.substr(0, file.rfind('/')), file.substr(file.rfind('/') + 1));
        g_databasePath = placeOf(std::string(argv[3]).substr(0, std::string(argv[3]).rfind('/')),
                                 std::string(argv[3]).substr(std::string(argv[3]).rfind('/') + 1));
        const int rc = writeReport(argv[2], argv[3], file, std::string(argv[5]) == "csv");
        printSideFigures(rc);
        return rc;
    }
    // --summary-jobs=N, --pin=CPU and --pinned-only anywhere; the other
    // arguments by position.
    long summaryJobs = 200000;
    int pin = -1;
    bool pinnedOnly = false;
    bool keepHome = false;
    {
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            char* end = nullptr;
            if (a.rfind("--summary-jobs=", 0) == 0) {
                summaryJobs = std::strtol(a.c_str() + 15, &end, 10);
                if (!end || *end || summaryJobs < 0) {
                    std::fprintf(stderr, "bad --summary-jobs\n");
                    return 2;
                }
            } else if (a.rfind("--pin=", 0) == 0) {
                pin = static_cast<int>(std::strtol(a.c_str() + 6, &end, 10));
                if (!end || *end || pin < 0 || pin >= CPU_SETSIZE) {
                    std::fprintf(stderr, "bad --pin\n");
                    return 2;
                }
            } else if (a == "--pinned-only") {
                pinnedOnly = true;
            } else if (a == "--keep-home") {
                keepHome = true;
            } else {
                argv[kept++] = argv[i];
            }
        }
        argc = kept;
    }
    if (argc < 2 || (pinnedOnly && pin < 0)) {
        std::fprintf(stderr,
                     "usage: report_vs_sqlite OUTPUT_FOLDER [rows [runs [csv|html]]] [--summary-jobs=N] "
                     "[--pin=CPU [--pinned-only]] [--keep-home]\n");
        return 2;
    }
    const std::string outDir = argv[1];
    const long rows = argc > 2 ? std::atol(argv[2]) : 1000000;  // 0: only the backup job summary
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    if (rows < 0 || runs <= 0 || (::mkdir(outDir.c_str(), 0700) != 0 && errno != EEXIST)) {
        std::fprintf(stderr, "bad arguments or output folder\n");
        return 2;
    }
    if (rows == 0) return summaryJobs > 0 && !compareSummary("/proc/self/exe", outDir, summaryJobs, runs) ? 1 : 0;
    char tmpl[] = "/tmp/rpt-bench-vs-sqlite-XXXXXX";
    const std::string home = ::mkdtemp(tmpl);
    std::string error;
    if (!platform::prepareInstallation(home, &error)) {
        std::fprintf(stderr, "installation: %s\n", error.c_str());
        return 1;
    }
    const std::string database = home + "/bench.db";
    if (!build(database, rows)) return 1;
    std::printf("%ld rows, %d runs, outputs in %s\n", rows, runs, outDir.c_str());
    if (argc > 4) {
        // One side alone, in this process (for a profiler): "csv" or "html".
        const bool csv = std::string(argv[4]) == "csv";
        auto t0 = std::chrono::steady_clock::now();
        int rc = writeReport(home, database, outDir + (csv ? "/writer.csv" : "/writer.html"), csv);
        std::printf("writer %s alone: %.2f s\n", csv ? "csv" : "html",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (keepHome)
            std::printf("installation kept: --writer-side %s %s FILE csv|html\n", home.c_str(), database.c_str());
        else
            ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        return rc;
    }

    printLoad("start");
    const char* const labels[4] = {"writer csv", "sqlite3 -csv", "writer html", "sqlite3 -html"};
    const char* const outputs[4] = {"writer.csv", "shell.csv", "writer.html", "shell.html"};
    auto series = [&] {
        return alternate(runs, labels, outDir, outputs, rows, "rows", [&](int side, const std::string& output) {
            const bool csv = side < 2;
            if (side % 2 == 0)
                return ownSide({"/proc/self/exe", "--writer-side", home, database, output, csv ? "csv" : "html"});
            return startProgram({"sqlite3", csv ? "-csv" : "-html", database, kQuery}, nullptr, output.c_str());
        });
    };
    bool allOk = true;
    cpu_set_t started;
    CPU_ZERO(&started);
    if (::sched_getaffinity(0, sizeof started, &started) != 0) {
        std::perror("sched_getaffinity");
        return 1;
    }
    if (!pinnedOnly) {
        std::printf("series on %d processors\n", CPU_COUNT(&started));
        allOk = series().ok && allOk;
    }
    if (pin >= 0) {
        // Both sides on one processor: the sides inherit this program's
        // affinity.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(pin, &one);
        if (::sched_setaffinity(0, sizeof one, &one) != 0) {
            std::perror("sched_setaffinity");
            return 1;
        }
        std::printf("series pinned to processor %d\n", pin);
        allOk = series().ok && allOk;
        ::sched_setaffinity(0, sizeof started, &started);
    }
    printLoad("end");
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    if (summaryJobs > 0) {
        if (!compareSummary("/proc/self/exe", outDir, summaryJobs, runs)) allOk = false;
        printLoad("end of the summary");
    }
    return allOk ? 0 : 1;
}
