// Reads RptBkpHistoryInfo over a large generated job history through the
// record family, as the history reports do, and runs the same SQLite body in
// the sqlite3 shell for comparison.  Prints rows per second, wall and
// processor time and peak memory of both, and their ratio.  Before them,
// right after the history is made, the demo's job history of all jobs in
// HTML (task 77951, the generated jobs among them) runs through the host
// over the same installation as a user's whole job: its wall and processor time, peak (VmHWM) and private memory next to
// the record family's, with the ratios; a failed host job ends the bench
// non-zero, and so does one after which the generated jobs are gone.
//
//   jobhistory_fetch [jobs]        (default 1000000)
//
// Needs python3 (demo/gen-jobhistory-large.py makes the history) and the
// sqlite3 shell on PATH.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "DBtable.h"
#include "HostTask.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "YVPlatformInfo.h"
#include "rptDemoDatabase.h"

using bench::peakKb;
using bench::run;

namespace {

const int kReportJob = 20799;

}  // namespace

int main(int argc, char** argv) {
    const long jobs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    if (jobs <= 0 || jobs > 100000000) {
        std::fprintf(stderr, "usage: jobhistory_fetch [jobs]\n");
        return 2;
    }
    const std::string home = bench::demoHome("jobhistory");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removeHome(home);
    if (!bench::generateJobHistory(home, jobs, kReportJob)) return 1;
    const std::string db = home + "/db/management.db";

    // First, right after the history is made, the job history of all jobs
    // in HTML (every period, the generated jobs among them) as a user's
    // whole job.  The host builds the demo database again when the demo
    // files changed since it was built: then it listed the demo's jobs alone.
    const bench::HostRun host = bench::runHostTask(home, 77951);
    const std::string left = home + "/generated-left.txt";
    if (run({"sqlite3", db, "SELECT count(*) FROM JMBkpStats WHERE jobId >= 10000000"}, nullptr, nullptr, false,
            left.c_str()) != 0 ||
        std::atol(bench::readFile(left).c_str()) != jobs) {
        std::fprintf(stderr, "the generated jobs are gone after the host job: the host built the demo database "
                             "again (its demo files changed)\n");
        return 1;
    }

    // Through the record family, every row fetched into the row record.
    const long memoryBefore = peakKb();
    long rows = 0;
    long long bytes = 0;
    const double cpuBefore = bench::selfCpuSeconds();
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
    const double familyCpu = bench::selfCpuSeconds() - cpuBefore;
    const long familyPeak = peakKb();

    // The same body in the sqlite3 shell, rows written as CSV.
    long shellPeak = 0;
    const double shellCpuBefore = bench::childCpuSeconds();
    start = std::chrono::steady_clock::now();
    const int shell =
        run({"sqlite3", "-csv", "-cmd", ".parameter set :jobId " + std::to_string(kReportJob), db},
            (std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptBkpHistoryInfo.sql").c_str(), &shellPeak, true);
    const double shellSecs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double shellCpu = bench::childCpuSeconds() - shellCpuBefore;

    std::printf("RptBkpHistoryInfo over %ld generated jobs (%ld rows with summaries and placeholders)\n", jobs, rows);
    std::printf("record family: %.2f s, processor %.2f s, %.0f rows/s, peak resident memory %ld KB (%ld KB before the "
                "fetch)\n",
                familySecs, familyCpu, rows / familySecs, familyPeak, memoryBefore);
    if (shell == 0) {
        std::printf("sqlite3 -csv:  %.2f s, processor %.2f s, %.0f rows/s, peak resident memory %ld KB\n", shellSecs,
                    shellCpu, rows / shellSecs, shellPeak);
        std::printf("ratio (family rows/s to sqlite3 rows/s): %.2f\n", shellSecs / familySecs);
    } else {
        std::printf("sqlite3 shell not run (exit %d)\n", shell);
    }
    if (bytes <= 0) return 1;

    std::printf("the job history of all jobs in HTML through the host; the report side is the record family's fetch\n");
    return bench::printHostJob("77951 (HTML)", host, familySecs, familyCpu, familyPeak) ? 0 : 1;
}
