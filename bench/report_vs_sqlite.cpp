// The report writer against the sqlite3 shell on the same rows.
//
// Builds a ten-column table of job-like rows (ints, 64-bit ints, times,
// bounded text, a note holding , " & < >) in a temporary SQLite file, then,
// several times and alternating the sides, writes it
//   (a) through a record family and the report writer (genReportBase:
//       startRow, insertData, insertTimeBig, endRow) as CSV and as HTML, and
//   (b) with the sqlite3 shell's -csv and -html over the same query.
// Each side runs in a process of its own, so its peak resident size is its
// own.  Prints rows/s, output bytes and peak memory per run, and the ratio
// of the writer's time to the shell's (median of the runs).
//
//   report_vs_sqlite OUTPUT_FOLDER [rows [runs [csv|html]]]
//     (default 1,000,000 rows, 3 runs; with csv or html only the writer's
//     side, once, in this process, for a profiler)
//
// Put OUTPUT_FOLDER on tmpfs (/dev/shm/...) to leave the disk out.  The
// outputs of the last run stay there (writer.csv, writer.html, shell.csv,
// shell.html) for comparison.
#include <ftw.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Db/RecordFamily.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"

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

struct Run {
    double seconds = 0;
    double cpuSeconds = 0;  // user + system time of the side's process
    long long bytes = 0;
    long peakKb = 0;
    bool ok = false;
};

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Runs body in a child process (or execs argv when given) and measures it.
template <typename Body>
Run measure(const std::string& output, Body body) {
    Run run;
    // Each side writes a new file, as a report job does (report file names
    // are unique); rewriting the last run's file would add the file
    // system's work of replacing its blocks to the side that comes next.
    ::unlink(output.c_str());
    std::fflush(nullptr);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) std::_Exit(body());
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.ok = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKb = ru.ru_maxrss;
    run.cpuSeconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                     static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    run.bytes = fileSize(output);
    return run;
}

int shell(const std::string& database, const std::string& output, const char* mode) {
    FILE* out = std::freopen(output.c_str(), "wb", stdout);
    if (!out) return 1;
    ::execlp("sqlite3", "sqlite3", mode, database.c_str(), kQuery, static_cast<char*>(nullptr));
    return 127;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_vs_sqlite OUTPUT_FOLDER [rows [runs]]\n");
        return 2;
    }
    const std::string outDir = argv[1];
    const long rows = argc > 2 ? std::atol(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    if (rows <= 0 || runs <= 0 || (::mkdir(outDir.c_str(), 0700) != 0 && errno != EEXIST)) {
        std::fprintf(stderr, "bad arguments or output folder\n");
        return 2;
    }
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
        ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        return rc;
    }

    struct Side {
        const char* label;
        bool csv;
        bool writer;
    };
    const Side sides[] = {{"writer csv", true, true},
                          {"sqlite3 -csv", true, false},
                          {"writer html", false, true},
                          {"sqlite3 -html", false, false}};
    std::vector<double> times[4], cpu[4];
    bool allOk = true;
    for (int r = 0; r < runs; ++r) {
        // Alternate which side goes first.
        for (int k = 0; k < 4; ++k) {
            const int pairStart = (k / 2) * 2;
            const int i = (r % 2 == 0) ? k : pairStart + 1 - (k - pairStart);
            const Side& s = sides[i];
            const std::string output = outDir + "/" + (s.writer ? "writer" : "shell") + (s.csv ? ".csv" : ".html");
            Run run = measure(output, [&]() {
                return s.writer ? writeReport(home, database, output, s.csv)
                                : shell(database, output, s.csv ? "-csv" : "-html");
            });
            allOk = allOk && run.ok;
            times[i].push_back(run.seconds);
            cpu[i].push_back(run.cpuSeconds);
            std::printf("run %d  %-14s %7.2f s (cpu %5.2f s)  %9.0f rows/s  %12lld bytes  peak %7ld KB%s\n", r + 1,
                        s.label, run.seconds, run.cpuSeconds, rows / run.seconds, run.bytes, run.peakKb,
                        run.ok ? "" : "  FAILED");
        }
    }
    const double csvRatio = median(times[0]) / median(times[1]);
    const double htmlRatio = median(times[2]) / median(times[3]);
    std::printf("median: writer csv %.2f s, sqlite3 -csv %.2f s, ratio %.2f\n", median(times[0]), median(times[1]),
                csvRatio);
    std::printf("median: writer html %.2f s, sqlite3 -html %.2f s, ratio %.2f\n", median(times[2]), median(times[3]),
                htmlRatio);
    // Processor time is steadier than wall time on a shared machine.
    std::printf(
        "median cpu: writer csv %.2f s, sqlite3 -csv %.2f s, ratio %.2f; writer html %.2f s, sqlite3 -html "
        "%.2f s, ratio %.2f\n",
        median(cpu[0]), median(cpu[1]), median(cpu[0]) / median(cpu[1]), median(cpu[2]), median(cpu[3]),
        median(cpu[2]) / median(cpu[3]));
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return allOk ? 0 : 1;
}
