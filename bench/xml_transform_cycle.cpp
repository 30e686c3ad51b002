// Runs complete XSL transform cycles (initialise, create, transform, delete,
// terminate) under the transform lock, first on one thread and then on four
// at once, and prints cycles per second and the peak resident memory after
// each batch (it should stay flat: every cycle gives back what it took).
//
//   xml_transform_cycle [cycles]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "EvDebug.h"
#include "genRptXML.h"
#include "genRptXSL.h"
#include "rptTransformLock.h"

namespace {

// The figure is the process's high-water mark, in kilobytes on Linux: from batch to batch it can
// stay or rise but not fall, so memory kept by the cycles shows as growth.
long peakKb() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// Writes a report of `rows` media, bar codes B0 upwards with one side each, and returns its path.
// The table is built as one string and inserted in a single call.
std::string makeData(const std::string& dir, const std::string& sheet, int rows) {
    std::string report = dir + "/data.html";
    genRptXMLBase writer(0, 7767, sheet);
    writer.initialize(report);
    writer.addReportTitle("Media movement");
    std::string table = "<VarnokTrackingTable><QZReportTableTitle>Media</QZReportTableTitle>";
    for (int i = 0; i < rows; ++i)
        table += "<VTMedia barCode=\"B" + std::to_string(i) +
                 "\" dueback=\"0\" policyId=\"1\" policy=\"p\" endTime=\"1\" jobStatus=\"4\">"
                 "<VTMediaSide status=\"1\"/></VTMedia>";
    table += "</VarnokTrackingTable>";
    writer.insertData(table);
    // The transforms open the report by its path, so it has to be complete before that path is
    // returned.
    writer.closeFile();
    return report;
}

// Splits the cycles evenly over the threads: 200 cycles on four threads are 50 each. The threads
// share the input and stylesheet paths, but each has its own log and output file.
void batch(const char* label, const std::string& xml, const std::string& xsl, const std::string& dir, int threads,
           int cycles) {
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while earlier threads run; the other
        // captures are references, which hold because the threads are joined before batch returns.
        pool.emplace_back([&, t] {
            EvDebug log;
            std::string out = dir + "/out" + std::to_string(t) + ".html";
            for (int i = 0; i < cycles / threads; ++i)
                if (rptTransformCycle(xml, xsl, out, log, "bench") != 0) std::fprintf(stderr, "cycle failed\n");
        });
    }
    // Joining before the clock is read makes the time that of the slowest thread.
    for (auto& th : pool) th.join();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-28s %6d cycles  %8.1f cycles/s  peak %ld KB\n", label, cycles, cycles / secs, peakKb());
}

}  // namespace

int main(int argc, char** argv) {
    int cycles = argc > 1 ? std::atoi(argv[1]) : 200;
    char tmpl[] = "/tmp/rpt_bench_xml_XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir) return 1;
    std::string sheet = std::string(dir) + "/media.xsl";
    {
        // The block ends gen's life before makeData is handed the sheet.
        genRptXSL gen(7767, 0);
        gen.initialize(sheet);
        gen.writeMediaMovementSheet();
    }
    std::string xml = makeData(dir, sheet, 100);
    // The batches get data.xsl, which shares the report's base name; media.xsl goes only to
    // makeData.
    std::string copy = std::string(dir) + "/data.xsl";
    // A quarter of the cycles, but at least one: 200 gives 50, and 3 gives 1. One-time allocations
    // fall in this batch, so the later peaks can be compared with its own.
    batch("one thread (warm-up)", xml, copy, dir, 1, cycles / 4 > 0 ? cycles / 4 : 1);
    batch("one thread", xml, copy, dir, 1, cycles);
    batch("four threads", xml, copy, dir, 4, cycles);
    // Repeating the single thread after the four shows whether the peak still climbs once the
    // parallel batch is over.
    batch("one thread again", xml, copy, dir, 1, cycles);
    std::string cmd = std::string("rm -rf '") + dir + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
