// End-user security over many permission groups: the demo's security task
// (150, the growth report for its recipients, run by job 1501) through the
// host program, with the permission sort standing in a list of that many
// groups, so the job makes one report per group in quick succession.  The
// mail of each group goes to a closed port on 127.0.0.1 (refused at once),
// so the figure is the road's: reports, their file names, the stored
// options written and put back.  Prints the wall time, groups per second
// and the peak resident memory of the host, and how many file names were
// taken twice (each used to cost a second's wait).
//
//   security_groups [groups ...]     (default 150)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProcess.h"

namespace {

// The permission sort's answer: `groups` entries, each the administrator
// on his own (every entry makes one report).
std::string sortBody(int groups) {
    std::string entries;
    for (int i = 0; i < groups; ++i)
        entries += "<userOrGroupsList><userInfoList id=\"1\" kind=\"13\" runAsUserId=\"1\"/></userOrGroupsList>";
    return "SELECT '<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_ReportsEndUserSecurityReq>" +
           entries + "</TMMsg_ReportsEndUserSecurityReq>';";
}

int runOnce(int groups) {
    const std::string home = bench::demoHome("security");
    if (home.empty()) return 1;
    // The host reads the procedure bodies from a copy of the body folder in
    // which the permission sort answers with `groups` entries ([Database]
    // is the last section of a new installation's settings).
    const std::string bodies = home + "/bodies";
    if (bench::run({"cp", "-r", std::string(RPT_SOURCE_DIR) + "/db/sqlite", bodies}, nullptr, nullptr, true) != 0) {
        std::fprintf(stderr, "the body folder could not be copied\n");
        return 1;
    }
    std::ofstream(bodies + "/procs/sec_sortUsersOrGroupsByPermissions.sql", std::ios::trunc) << sortBody(groups) << "\n";
    {
        std::ofstream settings(home + "/settings.ini", std::ios::app);
        settings << "dSqliteBodiesDir=" << bodies << "\n"
                 << "\n[Mail]\nsSMTPServer=127.0.0.1\nnSMTPPort=1\nsSenderAddress=reports@corp.example.net\n";
    }
    long peak = 0;
    const auto start = std::chrono::steady_clock::now();
    // The host's printout (its report folder list is long) is not shown.
    const int rc = bench::run({RPT_HOST_PATH, "run", "--home", home, "--task", "150", "--job", "1501", "--timeout", "3600"},
                              nullptr, &peak, true);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string log = bench::readFile(home + "/Log Files/ReportServer_1501.log");
    const size_t reports = bench::occurrences(log, "modified options: ");
    const size_t clashes = bench::occurrences(log, "already exists");
    std::printf("groups %d: %.2f s, %.1f groups/s, host exit %d, reports started %zu, names taken twice %zu, "
                "peak %ld KB\n",
                groups, seconds, seconds > 0 ? groups / seconds : 0.0, rc, reports, clashes, peak);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {150};
    for (int groups : counts) {
        if (groups <= 0) {
            std::fprintf(stderr, "usage: security_groups [groups ...]\n");
            return 2;
        }
        if (runOnce(groups) != 0) return 1;
    }
    return 0;
}
