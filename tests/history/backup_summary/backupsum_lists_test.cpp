// The list columns of the backup job summary (failed files, content-
// indexing failures, stubbed files, archived messages): fetched from a spool
// of the test's own into the work folder, written under the job's row,
// deleted; the texts that stand in for a list that cannot be fetched; the
// filter file; the lists of the XML document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "BodyOverride.h"
#include "Golden.h"
#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genReportBase.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

using namespace std::string_literals;

using namespace bstest;

namespace {

const char* const kArea = "backupsummary";
constexpr unsigned long long kFailedFiles = 0x20000ULL;
constexpr unsigned long long kArchived = 0x1000000000ULL;
constexpr unsigned long long kCiFailures = 0x80000000000ULL;

class BackupSummaryLists : public ::testing::Test {
protected:
    BackupSummaryLists() : m_runner("rpt-backupsum-lists") {
        TempInstallation& inst = m_runner.installation();
        inst.setSetting("Reports", "dReportInfoSpoolDir", inst.path("spool"));
        inst.writeFile("spool/jobfailed/7001_3.txt", "C:\\data\\<draft> & notes.txt\nC:\\data\\100% done.txt\n");
        inst.writeFile("spool/cifailed/7001_3.txt", "index <broken>.pst\n");
        inst.writeFile("spool/stubbed/7001_3.txt", "C:\\archive\\old.doc\n");
        inst.writeFile("spool/archived/7001.txt", "Inbox/Re: <offsite> tapes\n");
    }

    std::string run(const Row& job, int format, unsigned long long flags, const std::string& selection = "") {
        setTask(m_runner.databasePath(), 7715, format, 0, flags, selection);
        BodyOverride rows(m_runner.databasePath(), "RptBkpHistoryInfo", bodyOf({overallRow(1, 1), job}));
        const ReportJobResult r = m_runner.run(++m_job, 7715, kTask);
        EXPECT_EQ(r.status, GEN_REP_SUCCESS);
        std::vector<std::string> left;
        testfiles::listFilesBelow(m_runner.installation().reportsDir(), left);
        for (const std::string& f : left) EXPECT_EQ(f.find("remoteClientFiles_"), std::string::npos) << f;
        const char* wanted = format == 12 ? ".xml" : format == 2 ? "_Details.csv" : ".htm";
        for (const std::string& f : r.files)
            if (f.find(wanted) != std::string::npos) return testfiles::readFile(f);
        return "";
    }

    ReportJobRunner m_runner;
    long long m_job = 929900;
};

// The spanning row of a list: from its sub-title to the end of its cell.
std::string listRow(const std::string& html, const std::string& caption) {
    const size_t at = html.find("<U>" + caption + "</U>");
    if (at == std::string::npos) return "";
    const size_t start = html.rfind("<tr", at);
    const size_t end = html.find("</TD></tr>", at);
    return start == std::string::npos || end == std::string::npos ? "" : html.substr(start, end + 10 - start);
}

}  // namespace

// Entries escaped, "%" kept; each list under its sub-title.
TEST_F(BackupSummaryLists, ListsUnderTheJob) {
    const std::string html = run(jobRow(7001, 3, "fs01"), 1, kFailedFiles | kArchived | kCiFailures,
                                 "<jobSelectionOptions><columns column8=\"1\"/></jobSelectionOptions>");
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    expectGoldenFile(kArea, "list_failed_files.html", listRow(html, "Failed files"));
    expectGoldenFile(kArea, "list_archived_messages.html", listRow(html, "Archived Messages"));
    EXPECT_NE(listRow(html, "Content Indexing Failures").find("index &lt;broken&gt;.pst"), std::string::npos);
    EXPECT_NE(listRow(html, "Stubbed Files").find("old.doc"), std::string::npos);
}

// Delimited text: each list is a line of its own after the job's line,
// which keeps the header's field count.
TEST_F(BackupSummaryLists, ListLinesAfterTheJobLineInText) {
    const std::string csv = run(jobRow(7001, 3, "fs01"), 2, kFailedFiles | kArchived | kCiFailures,
                                "<jobSelectionOptions><columns column8=\"1\"/></jobSelectionOptions>");
    const delimited::Records all = delimited::parse(csv, ',');
    ASSERT_TRUE(all.error.empty()) << all.error;
    size_t header = 0, job = 0;
    for (size_t i = 0; i < all.records.size(); ++i) {
        if (!all.records[i].empty() && all.records[i][0] == "Client"s) header = i;
        if (!all.records[i].empty() && all.records[i][0] == "fs01") job = i;
    }
    ASSERT_GT(job, header) << csv;
    EXPECT_EQ(all.records[job].size(), all.records[header].size());
    std::vector<std::string> lines;
    for (size_t i = job + 1; i < all.records.size() && !all.records[i].empty() && all.records[i][0][0] == '('; ++i)
        lines.push_back(all.records[i][0]);
    ASSERT_EQ(lines.size(), 4u) << csv;
    EXPECT_EQ(lines[0].rfind("(Archived Messages)", 0), 0u) << lines[0];
    // The entries of one field apart by "; " (an entry may hold blanks).
    EXPECT_EQ(lines[1], "(Failed files) C:\\data\\<draft> & notes.txt; C:\\data\\100% done.txt");
    EXPECT_NE(lines[2].find("index <broken>.pst"), std::string::npos) << lines[2];  // data as it is, unescaped
    EXPECT_EQ(lines[3].rfind("(Stubbed Files)", 0), 0u) << lines[3];
    // A job that went well logs no error: column switches the options do
    // not hold are off, not fields to ask for.
    EXPECT_EQ(m_runner.logs().count(" ERROR "), 0u) << m_runner.logs().all();
}

// Which jobs get a failed-file row, and the texts of lists not fetched.
TEST_F(BackupSummaryLists, WhoGetsAListAndWhatStandsIn) {
    struct Case {
        const char* what;
        int jobId, clientId, appType, status, opType;
        const char* caption;  // the row's sub-title, "": no row
        const char* text;     // a text the row shows, "": none asked
    };
    const Case cases[] = {
        {"agent type 9", 7001, 3, 9, 1, 0, "", ""},
        {"agent type 15", 7001, 3, 15, 1, 0, "", ""},
        {"agent type 53", 7001, 3, 53, 1, 0, "", ""},
        {"status 9", 7001, 3, 33, 9, 0, "", ""},
        {"no list in the spool", 7002, 3, 33, 1, 0, "Failed files", "The result list could not be read"},
        {"agent group", 7001, 3, 22, 1, 0, "Items", ""},
        {"agent type 3", 7001, 3, 3, 1, 0, "Failed databases", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row job = jobRow(c.jobId, c.clientId, "fs01");
        job["o_appType"] = std::to_string(c.appType);
        job["o_status"] = std::to_string(c.status);
        job["o_opType"] = std::to_string(c.opType);
        const std::string html = run(job, 1, kFailedFiles);
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        for (const std::string caption : {"Failed files", "Items", "Failed databases", "Restored databases"}) {
            const std::string row = listRow(html, caption);
            EXPECT_EQ(!row.empty(), caption == c.caption) << caption;
            if (caption == c.caption && *c.text) {
                EXPECT_NE(row.find(c.text), std::string::npos) << row;
            }
        }
    }
    // Archived messages: no list on record answers 1; operation type 30 asks
    // nothing and says the list is not available.
    Row missing = jobRow(7002, 3, "fs01");
    EXPECT_NE(listRow(run(missing, 1, kArchived), "Archived Messages")
                  .find("The archived messages were not found on the client"s),
              std::string::npos);
    Row op30 = jobRow(7001, 3, "fs01");
    op30["o_opType"] = "30";
    EXPECT_NE(listRow(run(op30, 1, kArchived), "Archived Messages")
                  .find("The list of archived messages is not available for this job"s),
              std::string::npos);
}

// The archived-message list when the client answers without a list: the
// text for its answer.
TEST_F(BackupSummaryLists, ArchivedMessageAnswers) {
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {{"1", "The archived messages were not found on the client"},
                 {"2", "The client could not be reached for its archived messages"},
                 {"-2", "The list of archived messages exceeds the configured limit"},
                 {"5", "The list could not be fetched"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        m_runner.installation().writeFile("spool/archived/7003.answer", std::string(c.answer) + "\n");
        const std::string row = listRow(run(jobRow(7003, 3, "fs01"), 1, kArchived), "Archived Messages");
        EXPECT_NE(row.find(c.text), std::string::npos) << row;
        if (std::string(c.answer) == "2") expectGoldenFile(kArea, "list_archived_answer_2.html", row);
    }
}

// The filter file of a client: "<report folder>/Backup/<display name>.failed";
// a name that is not one file-name component gets no filter at all.
TEST_F(BackupSummaryLists, FilterFileByDisplayName) {
    genReportsBackupHistory report(7715, 929999);
    const std::string dir = "/srv/reports";
    report.setReportDir(dir.c_str(), dir.size());
    const struct {
        const wchar_t* name;
        const char* path;
    } cases[] = {
        {L"File Server 01", "/srv/reports/Backup/File Server 01.failed"},
        {L"fs%01", "/srv/reports/Backup/fs%01.failed"},
        {L"a/b", ""},
        {L"..", ""},
        {L"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(report.filterFilePath(c.name), c.path);
}

// The fetch limit (option 23.2.40 and "bRemoveProtectedObjectsLimit") and
// the formatter limit (option 23.2.41).
TEST_F(BackupSummaryLists, Limits) {
    struct Case {
        const char* what;
        const char* option;  // the column switch set, null: none
        long long value;
        const char* removeLimit;  // the advanced setting's value, null: absent
        int fetch, formatter;
    };
    const Case cases[] = {
        {"absent", nullptr, 0, nullptr, -1, -1},
        {"fetch 0", "column40", 0, nullptr, 1, -1},
        {"fetch 0, limit removed", "column40", 0, "true", 0, -1},
        {"fetch 0, limit kept", "column40", 0, "false", 1, -1},
        {"fetch 5", "column40", 5, "true", 5, -1},
        {"formatter 0", "column41", 0, nullptr, -1, 1},
        {"formatter 7", "column41", 7, nullptr, -1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        execSqlite(m_runner.databasePath(),
                   "DELETE FROM APP_AdvanceSettings WHERE keyName = 'bRemoveProtectedObjectsLimit';" +
                       (c.removeLimit ? std::string("INSERT INTO APP_AdvanceSettings (id, entityId, keyName, type, "
                                                    "relativePath, value, enabled, deleted, entityType, sourceId, "
                                                    "sourceEntityType) VALUES (92991, 2, "
                                                    "'bRemoveProtectedObjectsLimit', 'BOOLEAN', 'Reports', '") +
                                            c.removeLimit + "', 1, 0, 3, 0, 0);"
                                      : std::string()));
        genReportsBackupHistory report(7715, 929998);
        if (c.option)
            report.reportOptionForUpdate()
                .object("jobSelectionOptions")
                ->object("columns")
                ->setInt64(c.option, c.value);
        EXPECT_EQ(report.fetchLimit(), c.fetch);
        EXPECT_EQ(report.formatterLimit(), c.formatter);
    }
}

// XML: the lists as string lists of the job, the skip-logs setting not applied.
TEST_F(BackupSummaryLists, XmlLists) {
    m_runner.installation().setSetting("Reports", "bSkipRMANLog", "1");
    Row job = jobRow(7001, 3, "fs01");
    job["o_appType"] = "22";
    const std::string xml = run(job, 12, kFailedFiles | kArchived | kCiFailures);
    EXPECT_NE(xml.find("done.txt"), std::string::npos) << xml;
    EXPECT_NE(xml.find("index &lt;broken"), std::string::npos) << xml;
    const std::string html = run(job, 1, kFailedFiles);
    EXPECT_NE(listRow(html, "Items").find("Skipped objects"s), std::string::npos);
}
