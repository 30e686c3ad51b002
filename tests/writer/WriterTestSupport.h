// Helpers of the report writer tests: a temporary installation, a report
// object writing into a file of it, and golden-file comparison.
//
// Golden files live in tests/golden/writer/.  Run a test with
// RPT_UPDATE_GOLDEN=1 to (re)write the golden files from the output.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "BareHome.h"
#include "Golden.h"
#include "TestFiles.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"

namespace writertest {

using testfiles::exists;
using testfiles::readFile;
using testfiles::writeFile;

inline std::string goldenPath(const std::string& name) { return goldenFilePath("writer", name); }

// Compares bytes with a golden file (or writes it with RPT_UPDATE_GOLDEN=1).
inline void expectGolden(const std::string& name, const std::string& actual) {
    expectGoldenFile("writer", name, actual);
}

// A fresh installation folder with a settings.ini and a "Reports" folder;
// the process focus moves to it and comes back empty-handed at the end
// (each test makes its own; BareHome).
class TempHome : public BareHome {
public:
    explicit TempHome(const std::string& settings = "[Reports]\nnDebugLevel=1\n")
        : BareHome("rpt_writer", settings, {"Reports"}) {}
};

// Output set-up of a report: format code 1 (HTML), or 2 with a delimiter.
inline void setUpOutput(genReportBase& rpt, long format, const char* delimiter) {
    rpt.setFormat(format);
    if (delimiter) rpt.setTextDelim(delimiter);
}

// Closes the report's file and returns what was written.
inline std::string finish(genReportBase& rpt) {
    std::string path = rpt.getReportFullFileName();
    if (rpt.getRptFile()) {
        fclose(rpt.getRptFile());
        rpt.setRptFile(nullptr);
    }
    return readFile(path);
}

}  // namespace writertest
