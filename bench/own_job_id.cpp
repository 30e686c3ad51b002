// The host's own job id over many recorded jobs.
//
// While another host runs job 1, a host that runs without --job takes the
// next job id that no job is recorded under, no options are kept under and
// no host has claimed (EvAdmTask::claimOwnJobRun).  The bench records jobs
// 1 to N in a new installation's database, claims job 1 for another
// machine, and then times the search and claim of the free id (N + 1) five
// times, each claim released again; it prints each run's wall and processor
// time and ends non-zero when a run finds another id.
//
//   own_job_id [jobs]        (default 2,000,000)
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "EvAdmTask.h"
#include "YVPlatformInfo.h"

namespace {

double processorSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool exec(sqlite3* db, const std::string& sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) std::fprintf(stderr, "own_job_id: %s\n", msg ? msg : "?");
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

}  // namespace

int main(int argc, char** argv) {
    const long long jobs = argc > 1 ? std::atoll(argv[1]) : 2000000;
    if (jobs < 1) {
        std::fprintf(stderr, "usage: own_job_id [jobs]\n");
        return 2;
    }
    char tmpl[] = "/tmp/rpt-own-job-id-XXXXXX";
    if (!::mkdtemp(tmpl)) return 1;
    const std::string home = tmpl;
    std::string error, schema;
    if (!platform::prepareInstallation(home, &error) ||
        !platform::readWholeFile(std::string(RPT_SOURCE_DIR) + "/demo/schema/060_tasks.sql", schema)) {
        std::fprintf(stderr, "own_job_id: cannot prepare %s: %s\n", home.c_str(), error.c_str());
        return 1;
    }
    platform::makeFolders(home + "/db");
    sqlite3* db = nullptr;
    const std::string now = std::to_string(static_cast<long long>(std::time(nullptr)));
    const bool built =
        sqlite3_open((home + "/db/management.db").c_str(), &db) == SQLITE_OK &&
        exec(db, "PRAGMA journal_mode=WAL;" + schema) &&
        exec(db, "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(jobs) +
                     ") INSERT INTO TM_JobTask (jobId, taskId) SELECT x, 1 FROM n;"
                     "INSERT INTO TM_JobRun VALUES (1, 1, 'elsewhere.example boot pid:[1]', 42, 7, " +
                     now + ", " + now + ");");
    sqlite3_close(db);
    if (!built) return 1;
    YVPI_Focus::setInstanceHome(home);

    std::printf("own_job_id: %lld jobs recorded, job 1 held by another host\n", jobs);
    int failed = 0;
    for (int run = 1; run <= 5; ++run) {
        uint64_t job = 1;
        const auto start = std::chrono::steady_clock::now();
        const double cpu = processorSeconds();
        const int rc = EvAdmTask::claimOwnJobRun(job, 1, &error);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("run %d: job %llu, %.3f s wall, %.3f s processor\n", run, static_cast<unsigned long long>(job),
                    wall, processorSeconds() - cpu);
        if (rc != 0 || job != static_cast<uint64_t>(jobs) + 1) {
            std::fprintf(stderr, "own_job_id: run %d found job %llu (code %d: %s)\n", run,
                         static_cast<unsigned long long>(job), rc, error.c_str());
            ++failed;
        }
        if (rc == 0) EvAdmTask::releaseJobRun(job);
    }
    std::filesystem::remove_all(home);
    return failed ? 1 : 0;
}
