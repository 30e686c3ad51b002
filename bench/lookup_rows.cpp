// Per-row cost of the lookups that reports call for every printed row: an
// other-domain test (one single-row query each call, nothing cached) and a
// client's group list, on the demo database in a temporary installation.
// Prints calls per second and the peak resident size after each run.
//
//   lookup_rows [calls]
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "DBtable.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "rptDemoDatabase.h"

namespace {

// ru_maxrss is the high-water mark of the whole process, in kilobytes on Linux. It never falls, so
// each printed peak also covers the setup and the runs before it.
long peakRssKb() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Passes the call index to fn so that a run can vary its argument. The indirect call through
// std::function is part of every timing. With zero calls the loop is skipped and the rate prints
// as 0.
void measure(const char* label, long calls, const std::function<void(long)>& fn) {
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) fn(i);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-36s %8ld calls  %10.0f calls/s  peak %ld kB\n", label, calls, s > 0 ? calls / s : 0.0, peakRssKb());
}

}  // namespace

int main(int argc, char** argv) {
    const long calls = argc > 1 ? std::atol(argv[1]) : 100000;
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char dirTemplate[] = "/tmp/rpt-bench-lookups-XXXXXX";
    const char* made = mkdtemp(dirTemplate);
    if (!made) return 1;
    const std::string dir = made;
    ::mkdir((dir + "/db").c_str(), 0700);
    // The temporary stream closes at the end of the statement, so the settings are on disk before
    // the instance home is set.
    std::ofstream(dir + "/settings.ini") << "[Database]\nsBackend=sqlite\n";
    YVPI_Focus::setInstanceHome(dir);
    std::string error;
    if (rptdemo::buildDemoDatabase(dir + "/db/management.db", rptdemo::defaultDemoDir(), &error) != 0) {
        std::fprintf(stderr, "demo database: %s\n", error.c_str());
        return 1;
    }
    dbconfig::resetThreadConnection();

    genReportBase html(7713, 1);
    genReportBase text(7713, 1);
    text.setFormat(2);
    long external = 0;
    // Even indexes ask for client 3 and odd ones for client 15, so 100000 calls make 50000 of
    // each. The summed answers are printed at the end, which keeps the results in use.
    measure("isExternalHivecellByClientId", calls,
            [&](long i) { external += html.isExternalHivecellByClientId(i % 2 ? 15 : 3); });
    measure("isExternalHivecellByDriveId", calls,
            [&](long i) { external += html.isExternalHivecellByDriveId(i % 2 ? 3 : 1); });
    std::string list;
    long listed = 0;
    measure("getClientGroupList (HTML, 2 groups)", calls, [&](long) { listed += html.getClientGroupList(4, list); });
    measure("getClientGroupList (text, escaped name)", calls,
            [&](long) { listed += text.getClientGroupList(16, list); });
    std::printf("answers: %ld external, %ld lists; lookup errors: %s\n", external, listed,
                html.hasLookupError() || text.hasLookupError() ? "yes" : "none");

    dbconfig::resetThreadConnection();
    // rmdir removes only empty folders, so the files go first. A -wal or -shm file that does not
    // exist just makes its unlink fail, which is ignored.
    for (const char* f : {"/db/management.db", "/db/management.db-wal", "/db/management.db-shm", "/settings.ini"})
        ::unlink((dir + f).c_str());
    ::rmdir((dir + "/db").c_str());
    ::rmdir(dir.c_str());
    return 0;
}
