// The readiness demo tasks through the host: rpthost loads the library and
// runs tasks 77911-77917 of the demo database.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "HostRuns.h"
#include "ReadinessTestSupport.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

class ReadinessHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = new TempInstallation("rpt-readiness-host");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }
    static TempInstallation* s_inst;
};
TempInstallation* ReadinessHost::s_inst = nullptr;

std::string suffixesOf(const std::vector<std::string>& files) {
    std::string out;
    for (const std::string& f : files) {
        const std::string name = f.substr(f.rfind('/') + 1);
        const size_t under = name.rfind('_'), dot = name.rfind('.');
        const std::string suffix = name.substr(under + 1, dot - under - 1);
        if (suffix.find_first_not_of("0123456789") != std::string::npos) out += suffix + " ";
    }
    return out;
}

TEST_F(ReadinessHost, DemoTasksCompleteWithTheStatusTheirDataGives) {
    const struct {
        unsigned long long task;
        const char* statusLine;
        bool noDataCause;
        const char* sectionFiles;                  // the section files listed, in the host's order
        std::vector<const char*> present, absent;  // in the (first) report file
    } cases[] = {
        {77911,
         "Status: 0 (success)",
         false,
         "",
         // A library has one name on the page: its alias, in the space and
         // media tables as in the data paths.
         {"Summary", "Replication Set Readiness", "Application Credential Readiness", "/ic/catalog",
          "/ic/catalog-replica",
          "Disk Library 01</A>", "Tape Library 01</A>", "Cloud Library 01</A>"},
         {"DiskLib01", "TapeLib01", "CloudLib01"}},
        {77912,
         "Status: 0 (success)",
         false,
         "DiskLibrary IndexCache Network Replication Summary TapeLibrary ",
         {},
         {}},
        {77913,
         "Status: 0 (success)",
         false,
         "",
         {"Mail set", "Oracle SAP Agent", "/mnt/disk03/vol1", "Disk Library 01,/mnt/disk03/vol1"},
         {"DiskLib01", "TapeLib01"}},
        {77914, "Status: 0 (success)", false, "IndexCache Replication Summary ", {}, {}},
        {77915,
         "Status: 0 (success)",
         false,
         "",
         {"Disk Library Space Requirements", "Mail set"},
         {"/ic/catalog", "Application Credential Readiness"}},
        // No notes without data, but the page is ended.
        {77916,
         "Status: 0 (success)",
         true,
         "",
         {"The report holds no data for the selected criteria.</CENTER></font></HTML>"},
         {"Row colours of the readiness"}},
        // mlee sees the clients fileserver01, sqlprod01 and the laptops, the
        // media agent ma02 and no library.
        {77917,
         "Status: 0 (success)",
         false,
         "",
         {"/ic/catalog", "fileserver01", "Finance set", "DB2 Agent", "laptopx01"},
         {"/ic/catalog-replica", "Tape Library 01", "Disk Library 01", "Mail set", "ora-prod-db", "hvnode01", "WorkflowInstance"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, 7791);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(c.statusLine), std::string::npos) << r.out;
        if (c.noDataCause) {
            EXPECT_NE(r.out.find(hostCauseLine(GEN_REP_NO_DATA)), std::string::npos) << r.out;
        } else {
            EXPECT_NE(r.out.find("Pending causes: none"), std::string::npos) << r.out;
        }
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_FALSE(files.empty()) << r.out;
        EXPECT_EQ(suffixesOf(files), c.sectionFiles);
        const std::string report = testfiles::readFile(files[0]);
        for (const char* text : c.present) EXPECT_NE(report.find(text), std::string::npos) << text;
        for (const char* text : c.absent) EXPECT_EQ(report.find(text), std::string::npos) << text;
    }
}

// The same objects in three kinds: the readiness summary counts the
// clients and media agents as the configuration summary's general block
// does and as many as the growth report has at the end of its range, and
// the libraries the growth report counts; the growth report ends its range
// with the configuration summary's agents and subclients.
TEST_F(ReadinessHost, SummaryCountsWhatTheGrowthReportAndTheConfigurationSummaryCount) {
    auto report = [](unsigned long long task, int type) {
        ProgramResult r = runHostJob(s_inst->home(), task, task, type);
        const std::vector<std::string> files = hostReportFiles(r.out);
        return files.empty() ? std::string() : testfiles::readFile(files[0]);
    };
    // The last cell of the first row whose first cell is `caption`.
    auto lastCell = [](const std::string& html, const std::string& caption) {
        for (const readinesstest::Table& t : readinesstest::htmlTables(html))
            for (const auto& row : t)
                if (row.size() > 1 && row.front().text == caption) return row.back().text;
        return std::string("(none)");
    };
    const std::string growth = report(1, 7713);
    const std::string readiness = report(77911, 7791);
    const std::string summary = report(77314, 7731);

    std::map<std::string, std::string> readinessTotals;
    const readinesstest::Table t = readinesstest::tableTitled(readiness, "Summary");
    for (const auto& row : t)
        if (row.size() == 3) readinessTotals[row[0].text] = row[1].text;

    EXPECT_EQ(readinessTotals["Clients"], "27");
    EXPECT_EQ(readinessTotals["Media agent"], "4");
    EXPECT_EQ(readinessTotals["Library"], "4");
    EXPECT_EQ(lastCell(growth, "Clients"), readinessTotals["Clients"]);
    EXPECT_EQ(lastCell(growth, "Media agents"), readinessTotals["Media agent"]);
    EXPECT_EQ(lastCell(growth, "Libraries"), readinessTotals["Library"]);
    EXPECT_NE(summary.find("4 media agents, 27 clients, 23 agents, 33 subclients,"), std::string::npos);
    // The agents and subclients of the growth report's range end are those
    // the configuration summary counts (the history knew 17 and 18: not the
    // ones later added, and a deleted subclient and an agent without its
    // agent entry still counted).
    EXPECT_EQ(lastCell(growth, "Agents"), "23");
    EXPECT_EQ(lastCell(growth, "Subclients"), "33");
}

TEST_F(ReadinessHost, HtmlReportRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77911, 7791, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.stderrText;  // no script error, no console message
    for (const char* text : {"Summary", "Disk Library Space Requirements", "Data Path", "Replication Set Readiness",
                             "Application Credential Readiness", "Oracle SAP Agent", "/ic/catalog",
                             "Row colours of the readiness checks:"})
        EXPECT_NE(page.dom.find(text), std::string::npos) << text;
    EXPECT_NE(page.dom.find("</body></html>"), std::string::npos);
    // Data stays data: the escaped texts are text in the DOM, no tag of them.
    EXPECT_EQ(page.dom.find("<svc>"), std::string::npos);
    EXPECT_NE(page.dom.find("&lt;svc&gt;"), std::string::npos);
}

}  // namespace

namespace {

// A failed registration is a database error; a failed check with nothing to
// show is a failure: each with its pending cause.
TEST(ReadinessHostFailures, RegistrationAndCheckFailuresEndWithTheirStatuses) {
    const struct {
        const char* name;
        const char* sql;
        unsigned long long task;
        const char* statusLine;
        genRepStatus status;
    } cases[] = {
        {"registration", "DROP TABLE RptHCRRequest;", 77911, "Status: 3 (database error)", GEN_REP_DB_ERROR},
        {"check", "DROP VIEW RptHCREngineEntity;", 77916, "Status: 1 ", GEN_REP_FAILURE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstallation inst("rpt-readiness-fail");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        ASSERT_NO_FATAL_FAILURE(execSqlite(inst.path(kManagementDb), c.sql));
        ProgramResult r = runHostJob(inst.home(), c.task, c.task, 7791);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(c.statusLine), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(hostCauseLine(c.status)), std::string::npos) << r.out;
    }
}

}  // namespace
