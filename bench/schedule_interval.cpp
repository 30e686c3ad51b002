// The schedule interval report (7710) at two sizes of a domain's schedules:
// the demo database plus `tasks` generated tasks (ScheduleDomain.h: three
// sub-tasks and five associations each), the demo's tasks 77101 (HTML, the
// next 7 days, with the job-option summaries) and 77102 (the same,
// comma-separated) run through the host, each a process of its own,
// alternating, `runs` times each (default 3).  Each run prints its wall and
// processor time, peak memory, the rows it wrote (the generated subclient
// cells, "sub <j>") and the SQLite statements it ran, in all and per row;
// then the medians.  Equal statements per row at both sizes show that
// nothing the report runs per task or row grows with the domain.
//
//   schedule_interval [tasks ...] [--runs=N]     (default 2000 10000, 3 runs)
#include <ftw.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "HostTask.h"
#include "ScheduleDomain.h"

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

struct Side {
    const char* name;
    int task;
    const char* rowMark;  // stands once in each generated row
    std::vector<double> wall, cpu, perRow;
    long peakKb = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<char*> args = bench::takeOptions(argc, argv, runs);
    const std::vector<long> sizes = bench::jobCounts(static_cast<int>(args.size()), args.data(),
                                                     "schedule_interval [tasks ...] [--runs=N]", {2000, 10000});
    if (sizes.empty() || runs < 1) return 2;
    const std::string home = bench::demoHome("schedule-interval");
    if (home.empty()) return 1;
    for (long tasks : sizes) {
        if (!bench::generateScheduleTasks(home, tasks)) return 1;
        std::printf("7710 over %ld generated tasks, 3 sub-tasks and 5 associations each\n", tasks);
        Side sides[] = {{"HTML", 77101, "sub &lt;", {}, {}, {}}, {"CSV ", 77102, "sub <", {}, {}, {}}};
        for (int round = 0; round < runs; ++round) {
            for (Side& side : sides) {
                const bench::HostRun r = bench::runHostTask(home, side.task);
                const size_t rows = bench::occurrences(bench::readFile(r.reportFile), side.rowMark);
                std::printf("  %s (task %d): exit %d, %s, %zu rows, %.2f s, processor %.2f s, peak %ld KB, "
                            "statements %lld (%.3f per row; %lld body text checks), body texts read %lld\n",
                            side.name, side.task, r.exit, r.status.c_str(), rows, r.seconds, r.cpuSeconds, r.peakKb,
                            r.statements, rows ? static_cast<double>(r.statements) / rows : 0.0, r.versionChecks,
                            r.bodyReads);
                if (r.exit != 0 || rows == 0) {
                    std::fprintf(stderr, "the report wrote no generated row\n");
                    return 1;
                }
                side.wall.push_back(r.seconds);
                side.cpu.push_back(r.cpuSeconds);
                side.perRow.push_back(static_cast<double>(r.statements) / rows);
                if (r.peakKb > side.peakKb) side.peakKb = r.peakKb;
            }
        }
        for (const Side& side : sides)
            std::printf("  %s median of %d: %.2f s, processor %.2f s, %.3f statements per row; peak %ld KB\n",
                        side.name, runs, bench::median(side.wall), bench::median(side.cpu),
                        bench::median(side.perRow), side.peakKb);
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
