// A demo task run through the host over rows a bench generated, with the
// check that its report holds them: at least a line of its report files for
// each generated row.
#pragma once

#include <cstdio>
#include <string>

#include "BenchProcess.h"
#include "HostTask.h"

namespace bench {

// Runs demo task `task` of `home` through the host (runHostTask) and prints
// its report files' bytes and lines and the job next to the report side
// (printHostJob).  False when the job failed, or when its files hold fewer
// lines than the `rows` generated rows: the task no longer selects them, or
// the host built the demo database again (its demo files changed) and the
// generated rows went with it.
inline bool runHostJobOverRows(const std::string& home, int task, const char* label, long rows, double reportSeconds,
                               double reportCpu, long reportPeakKb) {
    const HostRun host = runHostTask(home, task);
    long long bytes = 0;
    long lines = 0;
    for (const std::string& file : host.reportFiles) {
        const DocumentLines d = countLines(file, {""});
        bytes += d.bytes;
        lines += d.lines.empty() ? 0 : d.lines[0];
    }
    std::printf("  host job %s: %zu report file(s), %lld bytes, %ld lines\n", label, host.reportFiles.size(), bytes,
                lines);
    if (!printHostJob(label, host, reportSeconds, reportCpu, reportPeakKb)) return false;
    if (lines < rows) {
        std::fprintf(stderr, "host job %s wrote %ld lines, fewer than the %ld generated rows\n", label, lines, rows);
        return false;
    }
    return true;
}

}  // namespace bench
