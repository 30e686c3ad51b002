// Links planted in the report folder at the names of the folders the system
// makes or walks there: the style-sheet folders ("XSLs", "XSLs/VUR",
// "XSLs/VUR/0") and the work folder of fetched lists
// ("remoteClientFiles_<time>_<job>", a predictable name).  Nothing is written
// through them: the job ends with the file-error status 18 and the link's
// target stays empty.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "RunProgram.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

class FolderLinks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = new TempInstallation("rpt-folder-links");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
        s_inst->setSetting("Reports", "dReportInfoSpoolDir",
                           std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
        // Failed-file lists asked for: the backup summary and the restore
        // history fetch them.
        execSqlite(s_inst->path(kManagementDb),
                   "UPDATE TM_TaskBitOptions SET bits = bits | 131072 WHERE taskId IN (77151, 77181);");
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }

    // A folder outside the report folder, where nothing may be written.
    std::string outside(const std::string& name) {
        const std::string path = s_inst->path(name);
        ::mkdir(path.c_str(), 0777);
        return path;
    }
    static ProgramResult run(long long job, long long task, int type) {
        return runProgram({RPT_HOST_PATH, "run", "--home", s_inst->home(), "--job", std::to_string(job), "--task",
                           std::to_string(task), "--type", std::to_string(type)},
                          120);
    }
    static std::vector<std::string> filesBelow(const std::string& folder) {
        std::vector<std::string> files;
        testfiles::listFilesBelow(folder, files);
        return files;
    }
    static TempInstallation* s_inst;
};
TempInstallation* FolderLinks::s_inst = nullptr;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// The job summary in XML turned into HTML installs its style sheets under
// "Reports/XSLs/VUR/0" and reads them there.
TEST_F(FolderLinks, LinkAtAStyleSheetFolderGetsNoSheetAndTheJobEndsWith18) {
    const char* const links[] = {"XSLs", "XSLs/VUR", "XSLs/VUR/0"};
    long long job = 9451;
    for (const char* link : links) {
        SCOPED_TRACE(link);
        const std::string target = outside("sheets-" + std::to_string(job));
        const std::filesystem::path at = s_inst->path("Reports/" + std::string(link));
        std::error_code ec;
        std::filesystem::remove_all(s_inst->path("Reports/XSLs"), ec);
        std::filesystem::create_directories(at.parent_path(), ec);
        ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0);
        const ProgramResult r = run(job++, 77442, 7744);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
        EXPECT_EQ(filesBelow(target), std::vector<std::string>{}) << r.out;
    }
    // Without the link the sheets are installed and the report is HTML.
    std::error_code ec;
    std::filesystem::remove_all(s_inst->path("Reports/XSLs"), ec);
    const ProgramResult r = run(job, 77442, 7744);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
    EXPECT_TRUE(s_inst->exists("Reports/XSLs/VUR/0/BackupJobSummaryReport_VUR_0.xsl"));
}

// The work folder's name is the report time and the job id: links planted
// for every second of the next two minutes catch the run.
TEST_F(FolderLinks, LinkAtTheWorkFolderGetsNoFetchedListAndTheJobEndsWith18) {
    struct Case {
        long long job, task;
        int type;
    } cases[] = {
        {9461, 77151, 7715},  // backup job summary with failed-file lists
        {9462, 77181, 7718},  // restore history with its file lists
        {9463, 77861, 7786},  // administrative history with difference files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const std::string target = outside("lists-" + std::to_string(c.job));
        const long long now = static_cast<long long>(std::time(nullptr));
        std::vector<std::string> planted;
        for (long long t = now - 1; t < now + 120; ++t) {
            planted.push_back(s_inst->path("Reports/remoteClientFiles_" + std::to_string(t) + "_" +
                                           std::to_string(c.job)));
            ASSERT_EQ(::symlink(target.c_str(), planted.back().c_str()), 0);
        }
        const ProgramResult r = run(c.job, c.task, c.type);
        for (const std::string& p : planted) ::unlink(p.c_str());
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
        EXPECT_EQ(filesBelow(target), std::vector<std::string>{}) << r.out;
        EXPECT_TRUE(has(testfiles::readFile(s_inst->path("Log Files/ReportServer_" + std::to_string(c.job) + ".log")),
                        "already exists and is not this run's"));
    }
}
