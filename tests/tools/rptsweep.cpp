// rptsweep: runs every report task of the demo database through the host
// on a new installation and checks its outputs (tests/support/Sweep.h);
// one line per task, then the problems, the tally and the HTML pages parsed
// with their parse errors.  Exit code 0 when everything is as
// expected, 1 when anything is not, 2 for bad arguments.  With --as-user N
// every task runs as user N and no output may name what N may not see; the
// table of exceptions to that check is printed first.
//
//   rptsweep [--home DIR] [--parallel N] [--keep] [--as-user N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Sweep.h"
#include "TempInstallation.h"

int main(int argc, char** argv) {
    std::string home;
    unsigned parallel = 4;
    bool keep = false;
    long long user = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--keep") {
            keep = true;
        } else if (opt == "--home" && i + 1 < argc) {
            home = argv[++i];
        } else if (opt == "--parallel" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long n = std::strtoul(argv[++i], &end, 10);
            if (!end || *end || n < 1 || n > 64) {
                std::fprintf(stderr, "rptsweep: --parallel needs a number from 1 to 64\n");
                return 2;
            }
            parallel = static_cast<unsigned>(n);
        } else if (opt == "--as-user" && i + 1 < argc) {
            char* end = nullptr;
            const long long n = std::strtoll(argv[++i], &end, 10);
            if (!end || *end || n < 1) {
                std::fprintf(stderr, "rptsweep: --as-user needs a user id (UMUsers.id) above 0\n");
                return 2;
            }
            user = n;
        } else {
            std::fprintf(stderr, "usage: rptsweep [--home DIR] [--parallel N] [--keep] [--as-user N]\n");
            return 2;
        }
    }
    std::string scratch;
    if (home.empty()) {
        char pattern[] = "/tmp/rpt-sweep-XXXXXX";
        if (!::mkdtemp(pattern)) {
            std::perror("rptsweep: mkdtemp");
            return 2;
        }
        scratch = pattern;
        home = scratch + "/home";
    }
    const sweep::Result r = sweep::run(home, parallel, user);
    size_t known = 0;
    for (const auto& t : r.tasks) {
        std::printf("%s\n", t.line().c_str());
        known += t.known.size();
    }
    if (user > 0) {
        std::printf("Run as user %lld. Statuses of this run that differ by design:\n", user);
        // An entry of this user for every task takes the place of the
        // entries of any user.
        bool everyTask = false;
        for (const auto& e : sweep::expectedStatusesAsUser()) everyTask = everyTask || (e.user == user && e.task == 0);
        for (const auto& e : sweep::expectedStatusesAsUser())
            if ((e.user == 0 && !everyTask) || e.user == user) {
                const std::string which = e.task ? "task " + std::to_string(e.task) : std::string("every task");
                std::printf("  %s: status %d, %s\n", which.c_str(), e.status, e.reason);
            }
        std::printf("Hidden names shown by design (task or type, what is shown, files, reason):\n");
        const std::vector<size_t> files = r.exceptionFiles();
        for (size_t i = 0; i < sweep::rightsExceptions().size(); ++i) {
            const auto& e = sweep::rightsExceptions()[i];
            const std::string scope = e.task   ? "task " + std::to_string(e.task)
                                      : e.type ? "type " + std::to_string(e.type)
                                               : std::string("every task");
            std::printf("  %s, %s, %zu files: %s\n", scope.c_str(), e.shown, files[i], e.reason);
        }
    }
    const auto problems = r.problems();
    for (const auto& g : r.general) std::printf("problem: %s\n", g.c_str());
    std::printf("%zu tasks, %zu problems, %zu known faults, %zu seeded secrets looked for; the host ran them in %.1f s\n",
                r.tasks.size(), problems.size(), known, r.secrets, r.seconds);
    std::printf("%zu HTML pages parsed as a browser parses them, %zu parse errors\n", r.pagesParsed, r.parseErrors);
    if (user > 0)
        std::printf("run as user %lld: %zu hidden names looked for, %zu tasks stored as this user left to the sweep as "
                    "stored\n",
                    user, r.hiddenNames, r.sameAsStored);
    if (!scratch.empty()) {
        if (keep)
            std::printf("installation kept: %s\n", home.c_str());
        else
            removeTempTree(scratch);
    }
    return problems.empty() ? 0 : 1;
}
