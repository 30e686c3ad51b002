// A demo task run through the host program, as a report job runs: a
// process of its own started afresh, with its wall and processor time, its
// peak memory and the SQLite statements it ran, counted by a library
// preloaded into it (preload/sqlite_statement_count.cpp).  A bench using it
// depends on rpthost and sqlite_statement_count and defines
// RPT_STATEMENT_COUNT_PATH (bench/CMakeLists.txt).
//
//   const bench::HostRun r = bench::runHostTask(home, 77102);
//   ... r.seconds, r.cpuSeconds, r.statements, bench::readFile(r.reportFile) ...
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "CNMessageBase.h"
#include "EvAdmTask.h"
#include "genReportBase.h"

namespace bench {

struct HostRun {
    int exit = -1;
    double seconds = 0;
    double cpuSeconds = 0;  // user and system
    long peakKb = 0;                            // VmHWM
    long privatePeakKb = 0;                     // the highest anonymous resident size seen (RssAnon)
    long long statements = -1, bodyReads = -1;  // -1: not counted
    long long compiled = -1;                    // statements prepared (-1: not counted)
    long long versionChecks = 0;                // of the statements: the kept body texts' checks
    long long vmSteps = -1;                     // SQLite's virtual machine steps (-1: not counted)
    std::string status;                         // the printout's "Status: " line
    std::string reportFile;                     // the first file of the report folder ("" none)
    std::vector<std::string> reportFiles;       // every file of the report folder
    std::string printout;                       // what the host printed
};

// "statements N", "compiled N", "body reads N", "version checks N" and
// "vm steps N" of the counting preload's file.
inline void readStatementCounts(const std::string& path, HostRun& r) {
    std::istringstream counts(readFile(path));
    std::string line;
    while (std::getline(counts, line)) {
        if (line.compare(0, 11, "statements ") == 0) r.statements = std::atoll(line.c_str() + 11);
        if (line.compare(0, 11, "body reads ") == 0) r.bodyReads = std::atoll(line.c_str() + 11);
        if (line.compare(0, 9, "compiled ") == 0) r.compiled = std::atoll(line.c_str() + 9);
        if (line.compare(0, 15, "version checks ") == 0) r.versionChecks = std::atoll(line.c_str() + 15);
        if (line.compare(0, 9, "vm steps ") == 0) r.vmSteps = std::atoll(line.c_str() + 9);
    }
}

// Sets `report`, made with job id `task`, up as demo task `task` runs
// through the host: the task's stored options, its user and the job's stored
// selection (its bit options the report reads by its job id), so that a
// bench's report side writes what the host job writes.  The caller sets the
// format, the folder and the file.
// False, with the reason on stderr, when the task cannot be read.
inline bool asDemoTask(genReportBase& report, int task) {
    std::string error, xml;
    EvAdmTask job(static_cast<uint64_t>(task), 0, nullptr);
    CNMessageBase options(12, 262);
    if (EvAdmTask::startJobForTask(static_cast<uint64_t>(task), task, -1, 0, &error) != 0 || job.load(nullptr) != 0 ||
        job.getXMLOptions(xml, nullptr) != 0 || options.unserialize(xml) != 0 || !report.setReportOptions(options)) {
        std::fprintf(stderr, "task %d: its options cannot be read %s\n", task, error.c_str());
        return false;
    }
    report.setUserId(static_cast<long>(job.getUserId()));
    // The job's selection, which the SQLite bodies read, as the host stores
    // it before the report runs.
    if (const int rc = report.storeJobSelection()) {
        std::fprintf(stderr, "task %d: its selection cannot be stored (%d)\n", task, rc);
        return false;
    }
    return true;
}

// Runs demo task `task` of the installation `home` as job `task`.
inline HostRun runHostTask(const std::string& home, int task) {
    HostRun r;
    const std::string out = home + "/host-" + std::to_string(task) + ".txt";
    const std::string counts = home + "/statements-" + std::to_string(task) + ".txt";
    std::remove(counts.c_str());
    ::setenv("LD_PRELOAD", RPT_STATEMENT_COUNT_PATH, 1);
    ::setenv("RPT_BENCH_STATEMENTS", counts.c_str(), 1);
    const double cpuBefore = childCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    r.exit = run({RPT_HOST_PATH, "run", "--home", home, "--task", std::to_string(task), "--job", std::to_string(task),
                  "--timeout", "7200"},
                 nullptr, &r.peakKb, false, out.c_str(), &r.privatePeakKb);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpuSeconds = childCpuSeconds() - cpuBefore;
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("RPT_BENCH_STATEMENTS");
    readStatementCounts(counts, r);
    r.printout = readFile(out);
    const size_t status = r.printout.find("Status: ");
    if (status != std::string::npos) r.status = r.printout.substr(status, r.printout.find('\n', status) - status);
    // The folder's files, a line each ("  /...") after "Report folder:".
    const size_t folder = r.printout.find("Report folder:");
    if (folder != std::string::npos) {
        for (size_t line = r.printout.find('\n', folder);
             line != std::string::npos && r.printout.compare(line, 4, "\n  /") == 0;
             line = r.printout.find('\n', line + 1))
            r.reportFiles.push_back(r.printout.substr(line + 3, r.printout.find('\n', line + 3) - line - 3));
        if (!r.reportFiles.empty()) r.reportFile = r.reportFiles.front();
    }
    return r;
}

// The whole host job next to the report side measured in the bench's own
// process or child: wall and processor time, peak (VmHWM) and private peak,
// and the ratios host / report.  False, with the reason on stderr, when the
// host job failed.
inline bool printHostJob(const char* label, const HostRun& r, double reportSeconds, double reportCpu,
                         long reportPeakKb) {
    std::printf("  host job %s: exit %d, %s, %.2f s, processor %.2f s, peak %ld KB, private %ld KB\n", label, r.exit,
                r.status.c_str(), r.seconds, r.cpuSeconds, r.peakKb, r.privatePeakKb);
    if (r.statements >= 0 && r.compiled >= 0)
        std::printf("    SQLite statements: %lld compiled, %lld run\n", r.compiled, r.statements);
    if (reportSeconds > 0 && reportCpu > 0 && reportPeakKb > 0)
        std::printf("    to the report side (%.4f s, processor %.4f s, peak %ld KB): wall %.2f, processor %.2f, "
                    "peak %.2f\n",
                    reportSeconds, reportCpu, reportPeakKb, r.seconds / reportSeconds, r.cpuSeconds / reportCpu,
                    static_cast<double>(r.peakKb) / reportPeakKb);
    if (r.exit != 0 || r.status.compare(0, 9, "Status: 0") != 0) {
        std::fprintf(stderr, "host job %s failed (exit %d, %s)\n", label, r.exit, r.status.c_str());
        return false;
    }
    return true;
}

// Runs demo task `task` of `home` through the host and prints it next to
// the report side (printHostJob), with the bytes and lines of its report
// files, which show that the job read the bench's rows.  False when the
// host job failed, or when its files hold fewer than `atLeastLines` lines
// (a bench that generated that many rows: the task no longer selects them,
// or the host built the demo database again and the rows went with it).
inline bool runAndPrintHostJob(const std::string& home, int task, const char* label, double reportSeconds,
                               double reportCpu, long reportPeakKb, long atLeastLines = 0) {
    const HostRun host = runHostTask(home, task);
    long long bytes = 0;
    long lines = 0;
    for (const std::string& file : host.reportFiles) {
        const DocumentLines d = countLines(file, {""});
        bytes += d.bytes;
        lines += d.lines.empty() ? 0 : d.lines[0];
    }
    std::printf("  host job %s report: %zu file(s), %lld bytes, %ld lines\n", label, host.reportFiles.size(), bytes,
                lines);
    if (!printHostJob(label, host, reportSeconds, reportCpu, reportPeakKb)) return false;
    if (lines < atLeastLines) {
        std::fprintf(stderr, "host job %s wrote %ld lines, fewer than the %ld generated rows\n", label, lines,
                     atLeastLines);
        return false;
    }
    return true;
}

}  // namespace bench
