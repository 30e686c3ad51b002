// Writes a 1,000,000-row, ten-column table through the report writer, as
// HTML and as CSV, and prints rows per second and the peak resident memory
// after 10,000, 100,000 and 1,000,000 rows (it should stay flat: rows go to
// the file as they end).
//
//   writer_table [rows]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "YVPlatformInfo.h"
#include "genReportBase.h"

namespace {

// On Linux ru_maxrss is in kilobytes and is the high-water mark of the whole process, so it never
// falls. The CSV run follows the HTML run in the same process, so its figures start from the peak
// HTML reached.
long peakKb() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

void run(const char* label, long format, const char* delimiter, const std::string& path, long rows) {
    genReportBase rpt(7715, 1);
    rpt.setFormat(format);
    if (delimiter) rpt.setTextDelim(delimiter);
    if (!rpt.setReportFile(path.c_str())) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    // Holds the longest name of a default run, "client-1000000 & <sub 27>", with room to spare;
    // snprintf would cut a longer one.
    char name[64];
    auto start = std::chrono::steady_clock::now();
    rpt.startTable();
    // The header cells follow startTable directly, with no startRow; endRow closes their row
    // before the first data row opens.
    for (int c = 0; c < 10; ++c) rpt.insertTableHeader("Column");
    rpt.endRow();
    for (long r = 1; r <= rows; ++r) {
        rpt.startRow(nullptr);
        // The & and < are markup characters in HTML, and the quoted value further down holds the
        // CSV run's comma delimiter and double quotes, so both formats meet text special to them.
        std::snprintf(name, sizeof(name), "client-%ld & <sub %ld>", r, r % 97);
        rpt.insertData(name, "#FFFFFF", "LEFT");
        rpt.insertData("Completed", "#CCFFCC", "CENTER");
        rpt.insertData(r * 1024, "#FFFFFF", "RIGHT");
        rpt.insertData(static_cast<int>(r % 1000), "#FFFFFF", "RIGHT");
        rpt.insertData(static_cast<float>(r) / 7.0f, "#FFFFFF", "RIGHT");
        rpt.insertData("a, \"quoted\" value", "#FFFFFF", "LEFT");
        rpt.insertData("", "#FFFFFF", "LEFT");
        rpt.insertData(-1, "#FFFFFF", "RIGHT");
        rpt.insertData("2026/12/12 10:00:00", "#FFFFFF", "LEFT");
        rpt.insertData("Storage policy with a fairly long name", "#FFFFFF", "LEFT");
        rpt.endRow();
        // A run of 50,000 rows prints at 10,000 and at 50,000; the default run prints three times.
        if (r == 10000 || r == 100000 || r == rows)
            std::printf("  %-5s %8ld rows: peak RSS %ld KB\n", label, r, peakKb());
    }
    rpt.endTable();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The position is the number of bytes written, and can only be asked for while the stream is
    // open.
    long size = std::ftell(rpt.getRptFile());
    std::fclose(rpt.getRptFile());
    // The stream is closed by now, so rpt must not keep the stale pointer until its destructor
    // runs.
    rpt.setRptFile(nullptr);
    std::printf("%-5s %ld rows x 10 columns: %.2f s, %.0f rows/s, %.1f MB written, peak RSS %ld KB\n", label, rows,
                secs, rows / secs, size / 1048576.0, peakKb());
    std::remove(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    // mkdtemp fills in the X characters in place, so this must be a writable array, and dir points
    // into it.
    char tmpl[] = "/tmp/rpt_bench_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return 1;
    std::string home = dir;
    std::FILE* f = std::fopen((home + "/settings.ini").c_str(), "w");
    if (f) {
        std::fputs("[Reports]\nnDebugLevel=1\n", f);
        std::fclose(f);
    }
    YVPI_Focus::setInstanceHome(home);
    run("HTML", 1, nullptr, home + "/table.html", rows);
    run("CSV", 2, ",", home + "/table.csv", rows);
    std::remove((home + "/settings.ini").c_str());
    // rmdir takes only an empty directory, so the tables and the settings file are removed first.
    rmdir(dir);
    return 0;
}
