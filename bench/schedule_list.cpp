// The schedule list report (7711) on a large task list, against the sqlite3
// shell on a flat join of the same rows.
//
// Adds `tasks` scheduled tasks (default 10,000) to the demo database, each
// with three sub-tasks and five associations, then runs the report's
// schedule table (insertScheduleInfo) in a child process of its own as HTML
// and as comma-separated text, and `sqlite3 -csv` over the join of tasks,
// associations and sub-tasks.  The report chooses every client, so that it
// writes the generated tasks' rows: a comma-separated run that writes fewer
// lines than the join's rows ends the bench.  Prints rows per second and peak memory of
// each side and the ratio of the report's time to the shell's.  The sides
// run in turn, N times each (default 3), with wall and processor time; the
// medians and their ratios to the shell's close each size.  At the largest
// size the demo's schedule list tasks run through the host as users' jobs
// (77111 HTML, 77112 comma-separated: their own selections, notes, delivery
// and clean-up), each with its wall and processor time, peak and private
// memory next to the report side's medians; a failed host job ends the bench.
//
//   schedule_list [tasks ...] [--runs=N]
#include <cstdio>
#include <string>

#include <algorithm>

#include "BenchProcess.h"
#include "HostTask.h"
#include "ScheduleDomain.h"
#include "CNMessageBase.h"
#include "report/activity/schedule_list/genReportsSchedSum.h"
#include "rptCriteria.h"

namespace {

const char* const kFlatJoin =
    "SELECT t.taskId, t.name, s.name, s.opType, a.clientName, a.clientGroupName, a.appName, a.instanceName, "
    "a.backupsetName, a.subclientName, a.storagePolicyName, a.copyName, p.name, p.timeZoneId, s.nextRunTime "
    "FROM RptSchedTask t JOIN RptSchedAssoc a ON a.taskId = t.taskId JOIN RptSchedSubTask s ON s.taskId = t.taskId "
    "LEFT JOIN TM_Pattern p ON p.patternId = s.patternId WHERE t.taskId >= 1000000 ORDER BY t.taskId, a.seq, s.seq";

int runReport(const std::string& file, bool csv) {
    rptcrit::TaskOptionSource source;
    source.bitOptions = [](long, uint64_t& bits) {
        bits = 0x700;
        return true;
    };
    rptcrit::setTaskOptionSource(source);
    genReportsSchedSum report(1);
    CNMessageBase options(12, 262);
    const std::string xml = std::string(
                                "<TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7711\" "
                                "userId=\"1\"><outputOptions format=\"") +
                            (csv ? "2" : "1") +
                            "\"/><locale localeId=\"0\"/></commonOpt><entitySelection "
                            "allClients=\"1\"/><scheduleOptions><taskOptions flag1=\"1\"/>"
                            "</scheduleOptions></reportOption></reportJobOption></TMMsg_JobOption>";
    if (options.unserialize(xml) != 0) return 1;
    report.setReportOptions(options);
    report.setUserId(1);
    report.setFormat(csv ? 2 : 1);
    if (csv) report.setTextDelim(",");
    report.setReportTime(1765000000);
    if (!report.setReportFile(file.c_str())) return 1;
    report.insertRptHeader();
    const int rc = report.insertScheduleInfo(14, false);
    report.closeOpenTables();
    return rc == 0 && !report.hasWriteError() ? 0 : 1;
}

// The lines of a file.
double lineCount(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return 0;
    double lines = 0;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        for (size_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
    std::fclose(f);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<char*> args = bench::takeOptions(argc, argv, runs);
    const std::vector<long> sizes = bench::jobCounts(static_cast<int>(args.size()), args.data(),
                                                     "schedule_list [tasks ...] [--runs=N]", {10000});
    if (sizes.empty() || runs < 1) return 2;
    const std::string home = bench::demoHome("schedule-list");
    if (home.empty()) return 1;
    // The installation with its generated tasks and reports (about 300 MB
    // at 10,000 tasks) goes on every way out.
    const bench::RemovedAtEnd removed(home);
    for (long tasks : sizes) {
        if (!bench::generateScheduleTasks(home, tasks)) return 1;
        // Every generated task writes three sub-task rows for each of its
        // five associations (an excluded one included).
        const double rows = static_cast<double>(tasks) * 15;
        std::printf("%ld tasks, 3 sub-tasks and 5 associations each (%.0f rows)\n", tasks, rows);
        // The sides in turn, `runs` times: the shell, the report in HTML and
        // in comma-separated text, each with its wall and processor time.
        struct Side {
            const char* name;
            std::vector<double> wall, cpu;
            long peakKb = 0;
        } sides[] = {{"sqlite3 -csv", {}, {}}, {"report HTML", {}, {}}, {"report CSV", {}, {}}};
        for (int round = 0; round < runs; ++round) {
            for (int side = 0; side < 3; ++side) {
                long peak = 0;
                int status = 0;
                const double cpuBefore = bench::childCpuSeconds();
                const auto t0 = std::chrono::steady_clock::now();
                if (side == 0) {
                    status = bench::run({"sqlite3", "-csv", home + "/db/management.db", kFlatJoin}, nullptr, &peak,
                                        true);
                } else {
                    const bool csv = side == 2;
                    const std::string file = home + (csv ? "/schedules.csv" : "/schedules.html");
                    const bench::ReportFigures f = bench::runReportInChild([&] { return runReport(file, csv); });
                    status = f.status;
                    peak = f.peakKb;
                    if (status == 0 && csv && lineCount(file) < rows) {
                        std::fprintf(stderr, "report CSV wrote %.0f lines, fewer than the %.0f rows\n",
                                     lineCount(file), rows);
                        return 1;
                    }
                }
                const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                const double cpu = bench::childCpuSeconds() - cpuBefore;
                if (status != 0) {
                    std::fprintf(stderr, "%s failed (%d)\n", sides[side].name, status);
                    return 1;
                }
                std::printf("  %s: %.2f s, processor %.2f s, %.0f rows/s, peak %ld KB\n", sides[side].name, wall,
                            cpu, rows / wall, peak);
                sides[side].wall.push_back(wall);
                sides[side].cpu.push_back(cpu);
                if (peak > sides[side].peakKb) sides[side].peakKb = peak;
            }
        }
        const double shellWall = bench::median(sides[0].wall), shellCpu = bench::median(sides[0].cpu);
        for (const auto& side : sides)
            std::printf("  %s median of %d: %.2f s, processor %.2f s, peak %ld KB; to the shell: wall %.2f, "
                        "processor %.2f\n",
                        side.name, runs, bench::median(side.wall), bench::median(side.cpu), side.peakKb,
                        bench::median(side.wall) / shellWall, bench::median(side.cpu) / shellCpu);
        if (tasks != *std::max_element(sizes.begin(), sizes.end())) continue;
        for (int side : {1, 2}) {
            const bench::HostRun host = bench::runHostTask(home, side == 1 ? 77111 : 77112);
            if (!bench::printHostJob(side == 1 ? "77111 (HTML)" : "77112 (CSV)", host,
                                     bench::median(sides[side].wall), bench::median(sides[side].cpu),
                                     sides[side].peakKb))
                return 1;
        }
    }
    return 0;
}
