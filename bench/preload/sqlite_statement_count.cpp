// Preloaded into a process a bench starts (LD_PRELOAD) to count the SQLite
// statements it runs: a statement counts each time it starts, that is at
// its first step after being prepared or reset.  At exit the counts go to
// the file named by RPT_BENCH_STATEMENTS (appended):
//
//   statements N
//   compiled N          (statements prepared: a statement run again from
//                        the connection's kept ones is not prepared again)
//   body reads N        (texts read from the SQLite body table)
//   version checks N    ("PRAGMA main.data_version": is a kept body text
//                        still that of the table?  run before a body when no
//                        read of the connection is open)
//   vm steps N          (the virtual machine's steps of every run of every
//                        statement: the work SQLite did, the same from run
//                        to run of the same report on the same data, where
//                        time is not; taken when a statement starts again,
//                        is reset or finalized)
//
// With RPT_BENCH_STATEMENTS_BY_SQL set, then one line per statement text:
// its count, a tab and the text on one line.
#include <dlfcn.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

std::atomic<unsigned long long> g_runs{0};
std::atomic<unsigned long long> g_compiled{0};
std::atomic<unsigned long long> g_bodyReads{0};
std::atomic<unsigned long long> g_versionChecks{0};
std::atomic<unsigned long long> g_vmSteps{0};

// The steps st made since they were last taken.
void takeSteps(sqlite3_stmt* st) {
    if (st) g_vmSteps.fetch_add(static_cast<unsigned>(sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1)),
                                std::memory_order_relaxed);
}
std::mutex g_lock;
std::map<std::string, unsigned long long>* g_bySql = nullptr;  // left to the exit

const bool g_listBySql = std::getenv("RPT_BENCH_STATEMENTS_BY_SQL") != nullptr;

struct Report {
    ~Report() {
        const char* path = std::getenv("RPT_BENCH_STATEMENTS");
        if (!path || !*path) return;
        FILE* f = std::fopen(path, "a");
        if (!f) return;
        std::fprintf(f, "statements %llu\ncompiled %llu\nbody reads %llu\nversion checks %llu\nvm steps %llu\n",
                     g_runs.load(), g_compiled.load(), g_bodyReads.load(), g_versionChecks.load(), g_vmSteps.load());
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_bySql)
            for (const auto& e : *g_bySql) std::fprintf(f, "%llu\t%s\n", e.second, e.first.c_str());
        std::fclose(f);
    }
} g_report;

}  // namespace

extern "C" int sqlite3_step(sqlite3_stmt* st) {
    using Step = int (*)(sqlite3_stmt*);
    static const Step real = reinterpret_cast<Step>(dlsym(RTLD_NEXT, "sqlite3_step"));
    if (st && !sqlite3_stmt_busy(st)) {
        takeSteps(st);  // of its last run, when it ran to its end without a reset
        g_runs.fetch_add(1, std::memory_order_relaxed);
        const char* sql = sqlite3_sql(st);
        static const char kBodyRead[] = "SELECT body FROM rpt_sqlite_bodies ";
        if (sql && std::strncmp(sql, kBodyRead, sizeof kBodyRead - 1) == 0)
            g_bodyReads.fetch_add(1, std::memory_order_relaxed);
        if (sql && std::strcmp(sql, "PRAGMA main.data_version") == 0)
            g_versionChecks.fetch_add(1, std::memory_order_relaxed);
        if (g_listBySql) {
            std::string text = sql ? sql : "";
            for (char& ch : text)
                if (ch == '\n' || ch == '\t' || ch == '\r') ch = ' ';
            std::lock_guard<std::mutex> guard(g_lock);
            if (!g_bySql) g_bySql = new std::map<std::string, unsigned long long>;
            ++(*g_bySql)[text];
        }
    }
    return real(st);
}

extern "C" int sqlite3_reset(sqlite3_stmt* st) {
    using Reset = int (*)(sqlite3_stmt*);
    static const Reset real = reinterpret_cast<Reset>(dlsym(RTLD_NEXT, "sqlite3_reset"));
    takeSteps(st);
    return real(st);
}

extern "C" int sqlite3_finalize(sqlite3_stmt* st) {
    using Finalize = int (*)(sqlite3_stmt*);
    static const Finalize real = reinterpret_cast<Finalize>(dlsym(RTLD_NEXT, "sqlite3_finalize"));
    takeSteps(st);
    return real(st);
}

extern "C" int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** st, const char** tail) {
    using Prepare = int (*)(sqlite3*, const char*, int, sqlite3_stmt**, const char**);
    static const Prepare real = reinterpret_cast<Prepare>(dlsym(RTLD_NEXT, "sqlite3_prepare_v2"));
    g_compiled.fetch_add(1, std::memory_order_relaxed);
    return real(db, sql, bytes, st, tail);
}

extern "C" int sqlite3_prepare_v3(sqlite3* db, const char* sql, int bytes, unsigned flags, sqlite3_stmt** st,
                                  const char** tail) {
    using Prepare = int (*)(sqlite3*, const char*, int, unsigned, sqlite3_stmt**, const char**);
    static const Prepare real = reinterpret_cast<Prepare>(dlsym(RTLD_NEXT, "sqlite3_prepare_v3"));
    g_compiled.fetch_add(1, std::memory_order_relaxed);
    return real(db, sql, bytes, flags, st, tail);
}
