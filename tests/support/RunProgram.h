// runProgram: starts a program with an argument vector (no shell), collects
// its standard output and error, and kills it when it runs longer than the
// time limit.
//
//   ProgramResult r = runProgram({RPT_HOST_PATH, "run", "--home", dir}, 60);
//   EXPECT_EQ(r.exitCode, 0) << r.err;
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;      // exit status; -1 when killed by a signal
    bool timedOut = false;  // killed because of the time limit
    std::string out;        // standard output
    std::string err;        // standard error
};

// argv[0] is the program's path.  extraEnv: "NAME=value" entries added to
// the environment.  workingDir: where the program starts ("" keeps ours).
ProgramResult runProgram(const std::vector<std::string>& argv, int timeoutSeconds,
                         const std::vector<std::string>& extraEnv = {}, const std::string& workingDir = "");
