// A job whose stored options hold no report option: the host runs it, the
// manager refuses it with status 50 and writes no report file, rather than a
// report in a format the task never asked for.
#include <gtest/gtest.h>

#include "DetailRows.h"
#include "HostRuns.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

#include <string>
#include <vector>

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Task 5 asks for the storage policy report in PDF.  Job 5's options are
// a backup job's (the tests' own rows); the second case keeps the report job option but
// without its report option.  With the task's own options as the job's the
// same job writes its PDF.
TEST(HostStoredOptions, OptionsWithoutAReportOptionEndWith50AndWriteNothing) {
    TempInstallation scratch;
    const std::string home = scratch.path("opts");
    const ProgramResult first = runProgram({RPT_HOST_PATH, "run", "--home", home}, 120);  // the demo database
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::string db = home + "/db/management.db";
    execSqlite(db, detailrows::kJobOptionDocuments);
    struct Case {
        const char* what;
        const char* options;  // nullptr: job 5's row as added
    } cases[] = {
        {"a backup job's options", nullptr},
        {"a report job option without its report option", "<TMMsg_JobOption><reportJobOption/></TMMsg_JobOption>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.options)
            execSqlite(db, std::string("UPDATE TM_JobOptionsXML SET xmlValue = ") + sqlText(c.options) +
                               " WHERE jobId = 5;");
        const ProgramResult r = runHostJob(home, 5, 5, 7750);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "Status: 50 ")) << r.out;
        EXPECT_TRUE(has(r.out, hostCauseLine(GEN_REP_OPTIONS_UNREADABLE))) << r.out;
        EXPECT_TRUE(hostReportFiles(r.out).empty()) << r.out;
        const std::string log = scratch.readFile("opts/Log Files/ReportServer_5.log");
        EXPECT_TRUE(has(log, "Failed to initialize ReportOptions: the options of job [5] hold no report option; "
                             "no report is generated."))
            << log.substr(0, 3000);
        EXPECT_FALSE(has(log, "generating ")) << log.substr(0, 3000);
        std::remove((home + "/Log Files/ReportServer_5.log").c_str());
    }

    execSqlite(db, "UPDATE TM_JobOptionsXML SET xmlValue = (SELECT xmlOptions FROM TM_Task WHERE taskId = 5) "
                   "WHERE jobId = 5;");
    const ProgramResult r = runHostJob(home, 5, 5, 7750);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    EXPECT_EQ(files[0].substr(files[0].size() - 4), ".pdf") << r.out;
}
