// Fetch speed of the record layer against a plain sqlite3 loop.
//
// Builds a ten-column table of 1,000,000 rows in a temporary SQLite file,
// then reads all rows (a) through a generated table family with getNextRow
// and (b) with the sqlite3 C API over the same query, copying the same
// fields.  Prints rows per second, the ratio, and the peak resident size
// after the first tenth and after all rows (flat memory: the two agree).
//
//   db_fetch [rows]
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Db/RecordFamily.h"
#include "YVPlatformInfo.h"

#include <fstream>

// Column order matters beyond this list: runPlainLoop reads the same query by position, 0 for id
// to 9 for note, so a column added or moved here must also move in build's table and in those
// indexes. The 65 and 256 match the name and path arrays of PlainRow, one byte more than the
// VARCHAR lengths for the terminator.
#define BenchJob_COLUMNS(C) \
    C(id, i)                \
    C(clientId, i)          \
    C(jobId, b)             \
    C(startTime, x)         \
    C(endTime, x)           \
    C(sizeBytes, b)         \
    C(ratio, f)             \
    C(name, s, 65)          \
    C(path, s, 256)         \
    C(note, s)

RF_TABLE_FAMILY(BenchJob, "bench/BenchJob", .object("bench_job").order("id").serial("id"))

namespace {

// Reads the process's high-water mark, in kilobytes on Linux. It never falls, so a later reading
// includes whatever ran before it.
long peakRssKb() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// One recursive query generates the table, so every run has the same content. Row 5, for example,
// gets clientId 5, jobId 5000000005 and a NULL note, as each fifth row does. The recursion yields
// its first row before testing the limit, so rows = 0 still inserts one row.
bool build(const std::string& path, long rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    std::string sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE bench_job (id INTEGER PRIMARY KEY, clientId INTEGER, jobId INTEGER, startTime INTEGER, "
        "endTime INTEGER, sizeBytes INTEGER, ratio REAL, name VARCHAR(64), path VARCHAR(255), note TEXT);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
        std::to_string(rows) +
        ") INSERT INTO bench_job SELECT x, x % 97, 5000000000 + x, 1700000000 + x, 1700000100 + x, x * 4096, "
        "x / 7.0, 'client' || (x % 97), '/data/volume' || (x % 13) || '/folder/file' || x || '.dat', "
        "CASE WHEN x % 5 = 0 THEN NULL ELSE 'note for job ' || x END FROM n;";
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) fprintf(stderr, "build failed: %s\n", msg ? msg : "?");
    sqlite3_free(msg);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

struct PlainRow {
    int id, clientId;
    long long jobId, startTime, endTime, sizeBytes;
    float ratio;
    char name[65];
    char path[256];
    // The one column without a fixed size, so it lives on the heap; runPlainLoop replaces it on
    // each row and frees the last one.
    char* note = nullptr;
};

// Cuts to size - 1 bytes and terminates: 70 bytes into name[65] keep the first 64. size must be at
// least 1. A NULL column arrives as a null src with len 0, which skips the memcpy and leaves an
// empty string.
void copyText(char* dst, size_t size, const unsigned char* src, int len) {
    size_t n = std::min(static_cast<size_t>(len), size - 1);
    if (n) memcpy(dst, src, n);
    dst[n] = '\0';
}

struct RunResult {
    double seconds = 0;
    long rows = 0;
    long long sum = 0;
    long rssTenth = 0;
};

bool runRecordLayer(const std::string& path, long rows, RunResult& out) {
    // The clock starts before the transaction and record are set up, so their cost counts, as
    // opening and preparing do in runPlainLoop.
    auto t0 = std::chrono::steady_clock::now();
    DBtran tran(path, false);
    BenchJob rec(&tran);
    int count = 0, rc;
    while ((rc = rec.getNextRow(rec.getDataPtr(), &count)) == 0) {
        const BenchJob_t* r = rec.getDataPtr();
        // Uses fields from both ends of the row, and must stay the same formula as in runPlainLoop
        // or the checksums differ. Row 1 adds 5000000001 + 1 + 30 (path length) + 110 ('n') =
        // 5000000142; a null note adds 0.
        out.sum += r->jobId + r->clientId + static_cast<long long>(strlen(r->path)) + (r->note ? r->note[0] : 0);
        // With 1,000,000 rows the sample falls on row 100,000. Below ten rows the quotient is 0,
        // which the counter never equals, so rssTenth stays 0.
        if (++out.rows == rows / 10) out.rssTenth = peakRssKb();
    }
    out.seconds = seconds(t0, std::chrono::steady_clock::now());
    // 100 is the normal end of the rows; any other non-zero code ended the loop early.
    if (rc != 100) {
        fprintf(stderr, "record layer failed: %d %s\n", rc, rec.getErrorStr(rc));
        return false;
    }
    return true;
}

// The record layer through unixODBC and SQLite's ODBC driver (the
// production road's code path), with a private ODBC configuration.
bool runOdbc(const std::string& dir, const std::string& path, long rows, RunResult& out) {
    const char* driver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
    // Without the driver the measurement is skipped silently, as main prints the ODBC line only on
    // true.
    if (access(driver, R_OK) != 0) return false;
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the driver manager reads them.
    std::ofstream(dir + "/odbcinst.ini") << "[BenchSQLite3]\nDriver=" << driver << "\n";
    std::ofstream(dir + "/odbc.ini") << "[benchdsn]\nDriver=BenchSQLite3\nStepAPI=1\nDatabase=" << path << "\n";
    std::ofstream(dir + "/settings.ini")
        << "[Database]\nsBackend=odbc\nsOdbcConnectString=DSN=benchdsn;Timeout=10000\n";
    // The environment and the instance home are process-wide and must be set before the record
    // below connects. They stay changed afterwards, which is why this reader runs last.
    setenv("ODBCSYSINI", dir.c_str(), 1);
    setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);
    YVPI_Focus::setInstanceHome(dir);
    auto t0 = std::chrono::steady_clock::now();
    BenchJob rec(nullptr);
    int count = 0, rc;
    while ((rc = rec.getNextRow(rec.getDataPtr(), &count)) == 0) {
        const BenchJob_t* r = rec.getDataPtr();
        out.sum += r->jobId + r->clientId + static_cast<long long>(strlen(r->path)) + (r->note ? r->note[0] : 0);
        ++out.rows;
    }
    out.seconds = seconds(t0, std::chrono::steady_clock::now());
    // Resets the connection before the configuration files it was made from are removed.
    dbconfig::resetThreadConnection();
    for (const char* f : {"/odbcinst.ini", "/odbc.ini", "/settings.ini"}) unlink((dir + f).c_str());
    if (rc != 100) fprintf(stderr, "ODBC road failed: %d %s\n", rc, rec.getErrorStr(rc));
    return rc == 100 && out.rows == rows;
}

void runPlainLoop(const std::string& path, const std::string& query, RunResult& out) {
    auto t0 = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr);
    PlainRow r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        r.id = sqlite3_column_int(st, 0);
        r.clientId = sqlite3_column_int(st, 1);
        r.jobId = sqlite3_column_int64(st, 2);
        r.startTime = sqlite3_column_int64(st, 3);
        r.endTime = sqlite3_column_int64(st, 4);
        r.sizeBytes = sqlite3_column_int64(st, 5);
        r.ratio = static_cast<float>(sqlite3_column_double(st, 6));
        copyText(r.name, sizeof r.name, sqlite3_column_text(st, 7), sqlite3_column_bytes(st, 7));
        copyText(r.path, sizeof r.path, sqlite3_column_text(st, 8), sqlite3_column_bytes(st, 8));
        const unsigned char* note = sqlite3_column_text(st, 9);
        int len = sqlite3_column_bytes(st, 9);
        // Null on the first row, where delete[] does nothing.
        delete[] r.note;
        r.note = new char[len + 1];
        // A NULL note becomes an empty string whose first byte adds 0 to the sum, matching the
        // record layer's null check.
        copyText(r.note, len + 1, note ? note : reinterpret_cast<const unsigned char*>(""), len);
        out.sum += r.jobId + r.clientId + static_cast<long long>(strlen(r.path)) + r.note[0];
        ++out.rows;
    }
    delete[] r.note;
    sqlite3_finalize(st);
    sqlite3_close(db);
    out.seconds = seconds(t0, std::chrono::steady_clock::now());
}

}  // namespace

int main(int argc, char** argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    // A writable array, since mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/rpt-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string path = dir + "/bench.db";
    printf("building %ld rows of a ten-column table...\n", rows);
    if (!build(path, rows)) return 1;
    // Taking the column list from the family gives both readers the same fields, in the order the
    // plain loop's indexes expect.
    const std::string query = "SELECT " + BenchJob::desc().columnList + " FROM bench_job ORDER BY id";

    // Alternate the two readers (three rounds each, the first plain round
    // warms the page cache) and keep the best time of each.
    RunResult bestA, bestB;
    long rssTenthA = 0;
    for (int round = 0; round < 3; ++round) {
        RunResult ra, rb;
        runPlainLoop(path, query, rb);
        if (!runRecordLayer(path, rows, ra)) return 1;
        // Only the first round's sample is useful: in later rounds the peak already covers a full
        // read.
        if (round == 0) rssTenthA = ra.rssTenth;
        if (round == 0 || ra.seconds < bestA.seconds) bestA = ra;
        if (round == 0 || rb.seconds < bestB.seconds) bestB = rb;
    }
    // Taken before runOdbc, so the ODBC libraries' memory cannot blur the comparison with the
    // first tenth.
    long rssAllA = peakRssKb();
    long countA = bestA.rows, countB = bestB.rows;
    long long sumA = bestA.sum, sumB = bestB.sum;
    double a = bestA.seconds, b = bestB.seconds;
    printf("record layer (BenchJob, getNextRow): %ld rows in %.3f s = %.0f rows/s\n", countA, a, countA / a);
    printf("plain sqlite3 loop:                  %ld rows in %.3f s = %.0f rows/s\n", countB, b, countB / b);
    printf("ratio record layer / plain loop:     %.2fx\n", a / b);
    RunResult odbc;
    if (runOdbc(dir, path, rows, odbc))
        printf(
            "record layer through ODBC (SQLite ODBC driver): %ld rows in %.3f s = %.0f rows/s (%.2fx the plain loop)\n",
            odbc.rows, odbc.seconds, odbc.rows / odbc.seconds, odbc.seconds / b);
    printf("peak RSS after %ld rows: %ld kB; after all rows: %ld kB; at the end (ODBC road included): %ld kB\n",
           rows / 10, rssTenthA, rssAllA, peakRssKb());
    printf("checksums %s\n", sumA == sumB && countA == countB ? "agree" : "DIFFER");
    // rmdir removes only an empty directory, so the database and its write-ahead log companions go
    // first; runOdbc removes its own files.
    unlink(path.c_str());
    unlink((path + "-wal").c_str());
    unlink((path + "-shm").c_str());
    rmdir(dir.c_str());
    return sumA == sumB ? 0 : 1;
}
