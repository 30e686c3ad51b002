// The file lists of the restore history report on a report object built
// here: a list is read only from a plain file inside the report's own work
// folder (never through a link, never from elsewhere), and a list that
// cannot be read or filtered shows its not-available text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "DetailRows.h"
#include "RestoreHistTestSupport.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "report/history/restore_history/genReportsRestoreHistory.h"

using namespace std::string_literals;


TEST(RestoreHistoryListFiles, OnlyPlainFilesOfTheWorkFolderAreRead) {
    ReportJobRunner runner("rpt-restorehist-lists");
    const std::string reports = runner.installation().reportsDir();
    const std::string outside = reports + "/outside.txt";
    testfiles::writeFile(outside, "/secret/entry\n");

    genReportsRestoreHistory report(7720, 930900);
    report.setReportDir(reports.c_str(), reports.size());
    report.setReportFlags(0x200000000ULL | 0x20000ULL);
    const std::string notRead = "The result list could not be read"s;
    // No work folder yet: nothing is read, wherever the path points.
    EXPECT_NE(report.restoreFileBlock(outside, "", false, false, 0).plain().find(notRead), std::string::npos);

    report.prepareWorkFolder("test", false);
    ASSERT_TRUE(report.workFolderMade());
    const std::string folder = report.remoteFileDirPath();
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string inside = folder + "/list.txt";
    testfiles::writeFile(inside, "#filter 3\n/data/a.txt\n#filter 4\n/data/b <c>.txt\n");
    ASSERT_EQ(::symlink(outside.c_str(), (folder + "/link.txt").c_str()), 0);

    const struct {
        const char* what;
        std::string path;
        bool read;
    } cases[] = {
        {"a plain file of the work folder", inside, true},
        {"a file outside the work folder", outside, false},
        {"a way out through \"..\"", folder + "/../outside.txt", false},
        {"a link in the work folder", folder + "/link.txt", false},
        {"the folder itself", folder, false},
        {"a file that is not there", folder + "/missing.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const htmlMarkup block = report.restoreFileBlock(c.path, "", false, false, 0);
        EXPECT_EQ(block.plain().find("/data/a.txt") != std::string::npos, c.read) << block.plain();
        EXPECT_EQ(block.plain().find("/secret/entry"), std::string::npos);
        EXPECT_EQ(block.plain().find(notRead) != std::string::npos, !c.read) << block.plain();
    }
    // Both lists asked for: every entry (filter word 0), data escaped in HTML.
    const htmlMarkup both = report.restoreFileBlock(inside, "", false, false, 0);
    EXPECT_NE(both.html().find("<LI>/data/b &lt;c&gt;.txt"), std::string::npos) << both.html();

    // A filter that fails.
    report.reportInfoServer()->failCall("getRestoreFileFilter");
    const htmlMarkup failed = report.restoreFileBlock(inside, "", false, false, 0);
    EXPECT_NE(failed.plain().find("None selected"s), std::string::npos) << failed.plain();
    std::vector<std::string> lines;
    report.insertRestoreFiles(inside, lines, false);
    EXPECT_EQ(lines, std::vector<std::string>{"None selected"s});

    // The folder goes with the report.
    report.removeWorkFolder();
    EXPECT_NE(::access(folder.c_str(), F_OK), 0);
}

// The option attributes of a job (JMJobOptions): the extended options,
// empty values and "-1" left out, in name order; a job without attributes
// shows the not-available text; values are data.
TEST(RestoreHistoryOptionAttributes, OneLinePerAttribute) {
    ReportJobRunner runner("rpt-restorehist-attrs");
    execSqlite(runner.databasePath(), detailrows::kJobOptionAttributes);
    execSqlite(runner.databasePath(),
               "INSERT INTO JMJobOptions (jobId, hiveCellId, attributeId, attributeName, attributeValueInt, "
               "attributeValue, id) VALUES (930950, 2, 1, 'Filter', 0, '<*.tmp>', 930950), "
               "(930950, 2, 2, 'Skipped', 0, '-1', 930951), (930950, 2, 3, 'Cut', 0, 'kept' || char(18) || 'gone', "
               "930952);");
    genReportsRestoreHistory report(7720, 930900);
    report.setReportFlags(0x100000ULL);
    RptRstHistoryInfo_t row{};
    const struct {
        int job;
        std::string plain;
    } cases[] = {
        {5, "BackupLevel: Full\nOracleInstanceScript: rman_full.rcv\n"},
        {1300, "OverwriteFiles: Yes\nRestoreDestination: /restore/target\n"},
        {930950, "Cut: kept\nFilter: <*.tmp>\n"},
        {930999, "N/A"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        row.o_jobId = c.job;
        const RptCell cell = report.getOptions(row);
        ASSERT_TRUE(cell.hasValue());
        EXPECT_EQ(cell.plain(), c.plain);
        EXPECT_EQ(cell.html().html().find("<*.tmp>"), std::string::npos);
    }
    report.setReportFlags(0);
    EXPECT_FALSE(report.getOptions(row).hasValue());
}
