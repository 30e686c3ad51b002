// rptsweep: runs every report task of the demo database through the host
// on a new installation and checks its outputs (tests/support/Sweep.h);
// one line per task, then the problems.  Exit code 0 when everything is as
// expected, 1 when anything is not, 2 for bad arguments.
//
//   rptsweep [--home DIR] [--parallel N] [--keep]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Sweep.h"
#include "TempInstallation.h"

int main(int argc, char** argv) {
    std::string home;
    unsigned parallel = 4;
    bool keep = false;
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
        } else {
            std::fprintf(stderr, "usage: rptsweep [--home DIR] [--parallel N] [--keep]\n");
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
    const sweep::Result r = sweep::run(home, parallel);
    size_t known = 0;
    for (const auto& t : r.tasks) {
        std::printf("%s\n", t.line().c_str());
        known += t.known.size();
    }
    const auto problems = r.problems();
    for (const auto& g : r.general) std::printf("problem: %s\n", g.c_str());
    std::printf("%zu tasks, %zu problems, %zu known faults, %zu seeded secrets looked for; the host ran them in %.1f s\n",
                r.tasks.size(), problems.size(), known, r.secrets, r.seconds);
    if (!scratch.empty()) {
        if (keep)
            std::printf("installation kept: %s\n", home.c_str());
        else
            removeTempTree(scratch);
    }
    return problems.empty() ? 0 : 1;
}
