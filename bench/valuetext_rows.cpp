// Per-row cost of the value texts a report writes in every row: a size, a
// count, a local time in the user's patterns, a duration, the client's time
// zone from the one-entry cache, and one zone conversion through ICU.
// Prints calls per second for each.
//
//   valuetext_rows [calls]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "genReportBase.h"
#include "rptValueText.h"

namespace {

void measure(const char* label, long calls, const std::function<void(long)>& fn) {
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) fn(i);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-28s %10ld calls  %12.0f calls/s\n", label, calls, s > 0 ? calls / s : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    long calls = argc > 1 ? std::atol(argv[1]) : 1000000;
    genReportBase rpt(7705, 1);
    rpt.setFormat(1);
    rptvt::DateTimeOptions o;
    o.modeSet = true;
    o.mode = 3;
    o.datePattern = "dd/mm/yyyy";
    o.timePattern = "HH:MM:SS am/pm";
    rpt.setDateTimeOptions(o);
    char buf[1024];
    measure("getSizeStr (automatic)", calls, [&](long i) { rpt.getSizeStr(buf, 123456789LL * i, 0); });
    measure("getNumStr (grouped)", calls, [&](long i) { rpt.getNumStr(buf, 1234567LL + i); });
    measure("getTimeStr (12-hour)", calls, [&](long i) { rpt.getTimeStr(buf, 1709647629L + i); });
    measure("getDurationStr", calls, [&](long i) { rpt.getDurationStr(buf, i); });
    measure("getTimeZone (cache hit)", calls, [&](long) { rpt.getTimeZone(0); });
    measure("zoneAt (ICU)", calls / 10, [&](long i) { rptvt::zoneAt(1709647629LL + i, "Eastern Standard Time"); });
    return 0;
}
