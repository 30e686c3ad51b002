// The growth report through the host: rpthost loads the library, runs a
// stored growth task of the demo database and reports the outcome.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "DelimitedText.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "RunProgram.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "UserRuns.h"
#include "genReportBase.h"

namespace {

constexpr int kLimit = 120;

ProgramResult runHost(const std::string& home, unsigned long long job, unsigned long long task) {
    return runHostJob(home, job, task, 7713, kLimit);
}

using testfiles::readFile;

std::vector<std::string> reportFiles(const std::string& out) { return hostReportFiles(out); }

std::string causeLine(genRepStatus status) { return hostCauseLine(status); }

using testfiles::baseName;

// One installation with the demo database for the host runs of this file.
class GrowthHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = new TempInstallation("rpt-growth-host");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }
    static TempInstallation* s_inst;
};
TempInstallation* GrowthHost::s_inst = nullptr;

TEST_F(GrowthHost, HtmlAndCsvTasksWriteTheirReports) {
    struct Case {
        unsigned long long job, task;
        const char* extension;
    };
    for (const Case& c : {Case{101, 1, ".html"}, Case{102, 2, ".csv"}}) {
        SCOPED_TRACE(c.extension);
        ProgramResult r = runHost(s_inst->home(), c.job, c.task);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Pending causes: none"), std::string::npos) << r.out;
        std::vector<std::string> files = reportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        // "<title without blanks>_<thread>_<job>_<process>_<time><extension>"
        const std::regex name("GrowthReport_[0-9]+_" + std::to_string(c.job) + "_[0-9]+_[0-9]+\\" + c.extension);
        EXPECT_TRUE(std::regex_match(baseName(files[0]), name)) << files[0];
        EXPECT_EQ(files[0].rfind(s_inst->reportsDir() + "/", 0), 0u) << files[0];
        const std::string report = readFile(files[0]);
        if (std::string(c.extension) == ".csv") {
            EXPECT_EQ(report.compare(0, 3, "\xEF\xBB\xBF"), 0);
            const size_t table = report.find("\nEntity,");
            ASSERT_NE(table, std::string::npos);
            // Every growth line holds a caption and both values (and the
            // trailing delimiter's empty field).
            const delimited::Records records = delimited::parse(report.substr(table + 1));
            ASSERT_EQ(records.error, "");
            int dataLines = 0;
            for (const auto& record : records.records) {
                if (record.size() == 4) {
                    ++dataLines;
                } else {
                    EXPECT_TRUE(record.size() == 1 || record.size() == 2) << record[0];  // blank line or group caption
                }
            }
            EXPECT_EQ(dataLines, 24);  // the time line and 23 entity kinds
        }
    }
}

TEST_F(GrowthHost, HtmlReportRendersInChromium) {
    ProgramResult r = runHost(s_inst->home(), 101, 1);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::vector<std::string> files = reportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;

    BrowserPage page = openInChromium(files[0], s_inst->path("chromium-profile"));
    ASSERT_TRUE(page.loaded) << page.stderrText;
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];  // no script error
    const std::string& html = page.dom;
    // Header: title and the management server.
    EXPECT_NE(html.find("Growth Report"), std::string::npos);
    EXPECT_NE(html.find("mgmtsrv01"), std::string::npos);
    // Criteria.
    EXPECT_NE(html.find("Report criteria"), std::string::npos);
    // The growth table, from its head to its last row, inside one table.
    const size_t tableStart = html.rfind("<table");
    ASSERT_NE(tableStart, std::string::npos);
    const size_t tableEnd = html.find("</table>", tableStart);
    ASSERT_NE(tableEnd, std::string::npos);
    const std::string table = html.substr(tableStart, tableEnd - tableStart);
    for (const char* text : {"Entity", "Time Range", "Configuration", "Clients", "Protected Data", "Data on media",
                             "Jobs finished", "Disabled libraries"})
        EXPECT_NE(table.find(text), std::string::npos) << text;
    // The page end: nothing of the report is left outside the document.
    EXPECT_NE(html.find("</body></html>"), std::string::npos);
    EXPECT_EQ(html.find("&lt;"), std::string::npos);  // no mark-up shown as text
}

TEST_F(GrowthHost, NoRowIsNoDataWithItsPendingCause) {
    ProgramResult r = runHost(s_inst->home(), 7002, 71);  // a range that ends before it starts
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // 2 is reported as 0, and the printout says so.
    EXPECT_NE(r.out.find("Status: 0 (success)\nReport status: 2 (no data; its job completes with 0)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(causeLine(GEN_REP_NO_DATA)), std::string::npos) << r.out;
}

TEST_F(GrowthHost, UserWhoMayNotSeeTheDomainEndsAsNoData) {
    ProgramResult r = runHost(s_inst->home(), 7003, 72);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(causeLine(GEN_REP_NO_DATA)), std::string::npos) << r.out;
    std::vector<std::string> files = reportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string report = readFile(files[0]);
    EXPECT_NE(report.find("You are not allowed to see the growth figures of this domain."), std::string::npos);
    EXPECT_EQ(report.find(">Clients<"), std::string::npos);
}

// The page says what the status says: with 2 the no-data line under the
// criteria (after the notice of a user who may not see the domain), in
// HTML and in text; with 0 the figures and no such line.
TEST(GrowthHostPages, StatusAndPageAgree) {
    TempInstallation inst("rpt-growth-pages");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    runTaskAsUser(inst.path(kManagementDb), 2, 3);  // the comma-separated task as mlee
    const char* const noData = "The report holds no data for the selected criteria.";
    const char* const notice = "You are not allowed to see the growth figures of this domain.";
    const struct {
        unsigned long long job, task;
        bool noData;
        const char* notice;
    } cases[] = {
        {7001, 70, false, nullptr},
        {7002, 71, true, nullptr},  // a range that ends before it starts
        {7003, 72, true, notice},   // user 3
        {102, 2, true, notice},     // user 3, text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHost(inst.home(), c.job, c.task);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find(causeLine(GEN_REP_NO_DATA)) != std::string::npos, c.noData) << r.out;
        const std::vector<std::string> files = reportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string page = readFile(files[0]);
        const size_t criteria = page.find("Report criteria:");
        const size_t line = page.find(noData);
        ASSERT_NE(criteria, std::string::npos) << page;
        EXPECT_EQ(line != std::string::npos, c.noData) << page;
        if (c.noData) { EXPECT_LT(criteria, line); }
        if (c.notice) {
            const size_t at = page.find(c.notice);
            ASSERT_NE(at, std::string::npos) << page;
            EXPECT_LT(at, line);
        }
        if (!c.noData) { EXPECT_NE(page.find(">Clients<"), std::string::npos) << page; }
    }
}

TEST_F(GrowthHost, JobIdBeyond32BitsFailsWithItsPendingCause) {
    ProgramResult r = runHost(s_inst->home(), 4294967397ULL, 1);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(causeLine(GEN_REP_FAILURE)), std::string::npos) << r.out;
}

TEST(GrowthHostDatabase, ReadErrorIsStatus3WithItsPendingCause) {
    TempInstallation inst("rpt-growth-dberr");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    ASSERT_NO_FATAL_FAILURE(execSqlite(inst.path(kManagementDb), "DROP TABLE RptGrowthEntity;"));

    ProgramResult r = runHost(inst.home(), 101, 1);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 3 (database error)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(causeLine(GEN_REP_DB_ERROR)), std::string::npos) << r.out;
}

}  // namespace

// A report that was written but whose mail could not be sent says so in
// its pending cause (not "could not be generated"), and the reports of the
// client owners carry the report's title in their events and pages.
TEST_F(GrowthHost, WrittenButNotDeliveredSaysSo) {
    struct Case {
        unsigned long long job, task;
    };
    for (const Case c : {Case{7004, 73}, Case{1502, 151}}) {
        SCOPED_TRACE(c.task);
        ProgramResult r = runHost(s_inst->home(), c.job, c.task);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 1 (general failure)"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Pending causes:\n  0x23000547 The report was written, but the report mail could not be "
                             "sent.\nEvents:"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("Report [Growth Report] could not be delivered: mail: the mail was not sent"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("Report []"), std::string::npos) << r.out;
        for (const std::string& f : reportFiles(r.out)) {
            EXPECT_NE(readFile(f).find("<TITLE>Growth Report"), std::string::npos) << f;
            EXPECT_NE(r.out.find("Report file [" + f + "]"), std::string::npos) << r.out;
        }
    }
}
