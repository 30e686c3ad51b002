// The stub recall history's demo tasks through the host program on the demo
// database, and the HTML report as headless Chromium builds it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HistoryRows.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

using namespace std::string_literals;

namespace {

struct StubRecallHostTag {
    static constexpr const char* kName = "rpt-stubrecall-host";
};
class StubRecallHost : public DemoHostFixture<StubRecallHostTag> {};

}  // namespace

TEST_F(StubRecallHost, DemoTasksComplete) {
    const struct {
        long long task;
        const char* extension;
        const char* shows;  // a text of the demo recalls the file holds
        const char* also;   // and another ("" none)
    } cases[] = {
        {77321, ".html", "fileserver01", ""},
        {77322, ".csv", "labclient01", ""},
        {77323, ".xml", "<Rpt_StubRecallDetails", ""},
        // Sizes in MB (flag bit 41) are bare numbers: the header names the unit.
        {77324, ".html", "nas01", ">Size (MB)<"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, 7732);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        EXPECT_NE(files[0].find(c.extension), std::string::npos) << files[0];
        const std::string text = testfiles::readFile(files[0]);
        EXPECT_NE(text.find(c.shows), std::string::npos);
        if (*c.also) {
            EXPECT_NE(text.find(c.also), std::string::npos) << text;
        }
        if (std::string(c.extension) == ".html") {
            EXPECT_EQ(htmlcheck::balanceProblem(text), "");
        }
    }
}

TEST_F(StubRecallHost, HtmlReportRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77321, 7732, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    EXPECT_NE(page.dom.find("Stub Recall History"s), std::string::npos);
    // An item name with angle brackets is text, not an element.
    EXPECT_NE(page.dom.find("&lt;b&gt;clip&lt;/b&gt;.mp4"), std::string::npos);
    EXPECT_NE(page.dom.find("Notes:"), std::string::npos);
}

// The notes name each agent type the table shows abbreviated, once, with its
// full name; delimited text writes the names whole and needs no such note.
TEST_F(StubRecallHost, NotesNameTheAbbreviatedAgentTypes) {
    const struct {
        long long task;
        const char* note;  // the expected note line ("" none)
        const char* cell;  // an agent type as the table writes it
    } cases[] = {
        {77321, "<LI>Agent types: Win FS = Windows File System; Linux FS = Linux File System\n", "Win     FS"},
        {77324, "<LI>Agent types: Win FS = Windows File System; Linux FS = Linux File System\n", "Linux FS"},
        {77322, "", "Windows File System"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, 7732);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string text = testfiles::readFile(files[0]);
        EXPECT_NE(text.find(c.cell), std::string::npos);
        if (*c.note) {
            const size_t at = text.find(c.note);
            ASSERT_NE(at, std::string::npos) << text;
            EXPECT_GT(at, text.find("Notes:"));
            EXPECT_EQ(text.find(c.note, at + 1), std::string::npos);
        } else {
            EXPECT_EQ(text.find(" = Windows"), std::string::npos) << text;
        }
    }
}

// Through the host: no recall gives 2 (completed as 0 with its cause), an
// unreadable recall table 3; the HTML stays balanced and the XML closed.
TEST(StubRecallHostErrors, NoRowAndDatabaseError) {
    TempInstallation inst("rpt-stubrecall-host-errors");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    const struct {
        const char* sql;
        long long task;
        const char* status;
        genRepStatus cause;
    } cases[] = {
        {"DELETE FROM RptSrRecall;", 77321, "Status: 0 ", GEN_REP_NO_DATA},
        {"DELETE FROM RptSrRecall;", 77323, "Status: 0 ", GEN_REP_NO_DATA},
        {"DROP TABLE RptSrRecall;", 77321, "Status: 3 ", GEN_REP_DB_ERROR},
        {"DROP TABLE IF EXISTS RptSrRecall;", 77323, "Status: 3 ", GEN_REP_DB_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " " + std::to_string(c.task));
        execSqlite(inst.path(kManagementDb), c.sql);
        const ProgramResult r = runHostJob(inst.home(), c.task, c.task, 7732);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(c.status), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(hostCauseLine(c.cause)), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        if (files.size() != 1) continue;  // a failed report may be removed
        const std::string text = testfiles::readFile(files[0]);
        if (c.task == 77321) {
            EXPECT_EQ(htmlcheck::balanceProblem(text), "");
        } else {
            EXPECT_NE(text.find("</Rpt_StubRecallHistory>"), std::string::npos);
        }
    }
}

// A copy of the demo database where nas01 (14) belongs to no group: its
// recalls show the not-available text as their source group, fileserver01's
// keep theirs, whatever order the rows come in.
TEST(StubRecallHostGroups, AClientWithoutGroupShowsNotAvailableForItselfOnly) {
    TempInstallation inst("rpt-stubrecall-host-groups");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    execSqlite(inst.path(kManagementDb), "DELETE FROM APP_ClientGroupAssoc WHERE clientId = 14;");
    const ProgramResult r = runHostJob(inst.home(), 77323, 77323, 7732);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string text = testfiles::readFile(files[0]);
    auto attribute = [](const std::string& element, const std::string& name) {
        const std::string key = " " + name + "=\"";
        const size_t at = element.find(key);
        if (at == std::string::npos) return std::string("<none>");
        const size_t from = at + key.size();
        return element.substr(from, element.find('"', from) - from);
    };
    int nas = 0, fileServer = 0;
    for (size_t at = text.find("<Rpt_StubRecallDetails"); at != std::string::npos;
         at = text.find("<Rpt_StubRecallDetails", at + 1)) {
        const std::string element = text.substr(at, text.find("/>", at) - at);
        const std::string source = attribute(element, "sourceClient");
        if (source == "nas01") {
            ++nas;
            EXPECT_EQ(attribute(element, "sourceClientGroup"), "N/A") << element;
        } else if (source == "fileserver01") {
            ++fileServer;
            EXPECT_NE(attribute(element, "sourceClientGroup"), "N/A") << element;
            EXPECT_NE(attribute(element, "sourceClientGroup"), "<none>") << element;
        }
    }
    EXPECT_EQ(nas, 3);
    EXPECT_EQ(fileServer, 4);
}

// With a recall from nas01 to fileserver01 beside fileserver01's own, each
// group of the table (rows between the empty separator rows) holds one
// value of the key the task groups by, and each value stands in one group:
// by destination client (77324) fileserver01's recalls from nas01 and from
// itself are one group, by source client (77321) nas01's recalls to
// fileserver01 and to itself are one group.
TEST(StubRecallHostGroups, EachGroupKeyIsOneGroup) {
    TempInstallation inst("rpt-stubrecall-host-onegroup");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    execSqlite(inst.path(kManagementDb),
               "INSERT INTO RptSrRecall (recallId, srcClientId, destClientId, appTypeId, instance, backupSet, size,"
               " userName, startTime, endTime, status, objectName)"
               " SELECT 8, 14, 3, 29, 1, 1, 2048, 'admin', t - 86400 * 2 + 600, t - 86400 * 2 + 630, 1,"
               " '/export/home/b.tar' FROM RptJhSeedTime;");
    const struct {
        long long task;
        const char* key;  // the caption of the column the task groups by
        size_t groups;
    } cases[] = {
        {77324, "Destination Client", 4},  // fileserver01, web01, nas01, labclient01
        {77321, "Source Client", 2},       // fileserver01, nas01
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(inst.home(), c.task, c.task, 7732);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string html = testfiles::readFile(files[0]);
        const std::string table = htmlcheck::tableHolding(html, ">"s + c.key + "<");
        ASSERT_NE(table, "") << html;
        const auto tables = htmlcheck::tableCells(table);
        const auto markup = htmlcheck::tableMarkup(table);
        ASSERT_FALSE(tables.empty());
        ASSERT_EQ(markup[0].rows.size(), tables[0].size());
        // The rows after the header, parted into groups by the rows that
        // open one; no row is empty.
        std::vector<std::set<std::string>> groups(1);
        size_t column = std::string::npos;
        for (size_t r = 0; r < tables[0].size(); ++r) {
            const auto& row = tables[0][r];
            if (column == std::string::npos) {
                for (size_t i = 0; i < row.size(); ++i)
                    if (row[i] == c.key) column = i;
                continue;
            }
            bool empty = true;
            for (const auto& cell : row) empty = empty && cell.find_first_not_of(" \t\n\xC2\xA0") == std::string::npos;
            EXPECT_FALSE(empty) << "row " << r << "\n" << htmlcheck::cellsText(table);
            if (htmlcheck::opensGroup(markup[0].rows[r])) groups.emplace_back();
            ASSERT_LT(column, row.size());
            groups.back().insert(row[column]);
        }
        ASSERT_NE(column, std::string::npos) << table;
        std::set<std::string> seen;
        for (const auto& g : groups) {
            EXPECT_EQ(g.size(), 1u) << htmlcheck::cellsText(table);
            for (const auto& key : g) EXPECT_TRUE(seen.insert(key).second) << key << " stands in two groups\n"
                                                                         << htmlcheck::cellsText(table);
        }
        EXPECT_EQ(groups.size(), c.groups) << htmlcheck::cellsText(table);
    }
}
