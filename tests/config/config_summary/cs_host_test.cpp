// The configuration summary's and the user capability report's demo tasks
// through the host program: statuses, balanced HTML that renders in
// headless Chromium without the report's own mark-up shown as text, the
// steps of the summary in their order (their timing lines), the real
// guests inside the summary's one file, and the delimited text a
// spreadsheet reader reads.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TestFiles.h"
#include "UserRuns.h"

namespace {

struct ConfigSummaryHostTag {
    static constexpr const char* kName = "rpt-config-summary-host";
};
class ConfigSummaryHost : public DemoHostFixture<ConfigSummaryHostTag> {
protected:
    static void SetUpTestSuite() {
        DemoHostFixture<ConfigSummaryHostTag>::SetUpTestSuite();
        s_inst->setSetting("Reports", "bProfiling", "1");
        s_inst->setSetting("Reports", "nDebugLevel", "10");
        s_inst->setSetting("Reports", "sTextReportDelimiter", ";");
    }
};

// The timing keys of the steps without member 34, in their order.
const char* const kTimedSteps[] = {"getUpdateServicePackInfo", "getIncludeUpdateCaches",
                                   "getScheduleList",          "getHSInfo",
                                   "insertFastServerInfo",     "getMAInfo&getIndexCacheInfo",
                                   "getIndexCacheContent",     "getSubclientPolicyInfo",
                                   "getStoragePolicyInfo",     "getUserInfo",
                                   "getComplianceInfo",        "getRegistryKeyInfo",
                                   "getPrePostInfo",           "getDLPInfo"};

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The step's closing profile line says it ran once: "ProfileFinal: <key>
// <n> seconds count 1", whatever n is (a slow machine takes a second).
bool timedOnce(const std::string& log, const std::string& key) {
    const std::string mark = "ProfileFinal: " + key + " ";
    const std::string tail = " seconds count 1\n";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        size_t end = at + mark.size();
        while (end < log.size() && std::isdigit(static_cast<unsigned char>(log[end]))) ++end;
        if (end > at + mark.size() && log.compare(end, tail.size(), tail) == 0) return true;
    }
    return false;
}

std::string jobLog(const std::string& out) {
    const std::string mark = "Job log: ";
    const size_t at = out.find(mark);
    if (at == std::string::npos) return "";
    return testfiles::readFile(out.substr(at + mark.size(), out.find('\n', at) - at - mark.size()));
}

}  // namespace

TEST_F(ConfigSummaryHost, DemoTasksComplete) {
    const struct {
        long long task;
        int type;
        bool noData;
    } cases[] = {{77991, 7799, false}, {77992, 7799, false}, {77993, 7799, false},
                 {77311, 7731, false}, {77312, 7731, false}, {77313, 7731, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(hostCauseLine(GEN_REP_NO_DATA)) != std::string::npos, c.noData) << r.out;
        // One file: the guests write none of their own.
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string text = testfiles::readFile(files[0]);
        if (c.task == 77992 || c.task == 77312) {
            const delimited::Records records = delimited::parse(text, ',');
            ASSERT_EQ(records.error, "");
            // The capability tables: every line as wide as its header.
            size_t width = 0;
            bool inTable = false;
            for (const auto& record : records.records) {
                if (!record.empty() && (record[0] == "User Group" || record[0] == "User")) {
                    width = record.size();
                    inTable = true;
                } else if (record.size() <= 1) {
                    inTable = false;
                } else if (inTable) {
                    EXPECT_EQ(record.size(), width) << record[0];
                }
            }
            EXPECT_EQ(width, 6u);  // the user table: five fields and the trailing delimiter
            continue;
        }
        EXPECT_EQ(htmlcheck::balanceProblem(text), "");
        // 77993 is mlee's, who may not see the domain: her own grants and
        // those on her clients, none on a client she may not see.
        if (c.task == 77993) {
            EXPECT_NE(text.find("File Server Policy"), std::string::npos);
            EXPECT_NE(text.find("fileserver01"), std::string::npos);
            EXPECT_EQ(text.find("mail01"), std::string::npos);
        }
        if (c.noData) {
            EXPECT_EQ(text.find("Capabilities by user group"), std::string::npos);
        }
    }
}

// The summary of 77311: one header, the storage policies of the real 7750
// guest (no association section, no header or notes of its own), then the
// capability tables of the real 7799 guest, then the notes; the sections
// ran in their order.
TEST_F(ConfigSummaryHost, SummaryHoldsTheGuestsInOrder) {
    const ProgramResult r = runHostJob(s_inst->home(), 77311, 77311, 7731);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string html = testfiles::readFile(files[0]);
    EXPECT_EQ(occurrences(html, "Report generated on"), 1u);
    EXPECT_EQ(occurrences(html, "Notes:"), 1u);
    EXPECT_EQ(html.find("Storage Policy Copy Associations"), std::string::npos);
    const size_t policies = html.find("Server Plan");
    const size_t users = html.find("Capabilities by user group");
    const size_t notes = html.find("Notes:");
    ASSERT_NE(policies, std::string::npos);
    ASSERT_NE(users, std::string::npos);
    EXPECT_LT(policies, users);
    EXPECT_LT(users, notes);
    // The steps in their order, by their timing lines: every step is timed
    // around its option test, the client step only with member 34.
    const std::string log = jobLog(r.out);
    size_t last = 0;
    for (const char* key : kTimedSteps) {
        const size_t at = log.find(std::string("Profile: ") + key + " ");
        ASSERT_NE(at, std::string::npos) << key << log;
        EXPECT_LT(last, at) << key;
        last = at;
        EXPECT_TRUE(timedOnce(log, key)) << key << log;
    }
    EXPECT_EQ(log.find("Profile: getClientInfo"), std::string::npos);
}

// Task 77313 (no option): every step is timed, none of the guests writes,
// and the page is the no-data line without notes.
TEST_F(ConfigSummaryHost, NoOptionWritesNoGuestSection) {
    const ProgramResult r = runHostJob(s_inst->home(), 77313, 77313, 7731);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string html = testfiles::readFile(files[0]);
    EXPECT_EQ(html.find("Storage Policies"), std::string::npos);
    EXPECT_EQ(html.find("Capabilities by user"), std::string::npos);
    EXPECT_EQ(occurrences(html, "Notes:"), 0u);
    const std::string log = jobLog(r.out);
    for (const char* key : kTimedSteps)
        EXPECT_NE(log.find(std::string("ProfileFinal: ") + key + " "), std::string::npos) << key;
}

// The page says what the status says, as the administrator and as
// restricted users: with 2 the criteria and the no-data line alone (no
// section title, no guest's empty table or notice, no "Notes:"); with 0 no
// no-data line, and a section with nothing to show for the user (the
// management server of a user who may see no schedule, interface pair or
// general block; an empty embedded schedule table) leaves nothing.
TEST_F(ConfigSummaryHost, StatusAndPageAgree) {
    TempInstallation inst("rpt-config-summary-pages");
    installDatabaseCopy(inst, s_inst->path(kManagementDb));
    const char* const noData = "The report holds no data for the selected criteria.";
    const char* const scheduleNote = "are in a schedule policy.";
    const char* const scheduleLegend = "Row colours show the state of the schedule";
    const struct {
        long long task;
        int user;
        bool noData;
        std::vector<std::string> absent, present;
    } cases[] = {
        {77313, 1, true, {"Notes:"}, {}},
        // The administrator's run first: the runs below change their task's user for good.
        {77314, 1, false, {}, {"Management Server", "Schedule Name", "Service Packs and Updates", scheduleNote,
                               scheduleLegend}},
        // mlee may see no storage policy; the users and their grants on
        // what she may see are listed.
        {77311, 3, false, {"Storage Policies", "Row colours show the kind of storage policy copy"},
         {"Capabilities by user group", "File Server Policy", "Row colours show the state of the user"}},
        // tenant.admin may see no storage policy; the users are listed.
        {77312, 8, false, {"Storage Policies"}, {"Capabilities by user group"}},
        {77318, 8, true, {"Media Agents and Libraries", "Index Caches", "Notes:"}, {}},
        // The schedule notes go with the schedule table left out for mlee;
        // of the management server she sees the interface pair of
        // sqlprod01 and the media agent ma02, and ma02's update cache, which
        // she may see by her grant on ma02 as a media agent (named both
        // ways, so the page has its names note).
        {77314, 3, false, {"Schedule Name", scheduleNote, scheduleLegend, "Media Agent 01"},
         {"Service Packs and Updates", "Data Interface Pairs", "SQL Production 01", "/srv/updates", "Notes:"}},
        {77315, 3, false, {"Schedule Name", scheduleNote, scheduleLegend, "Media Agent 01"},
         {"Service Packs and Updates", "Data Interface Pairs", "SQL Production 01", "/srv/updates", "Notes:"}},
        // mlee sees a media agent, clients, alerts and users, and no
        // schedule, library or storage policy: only the notes of the former.
        {77310, 3, false,
         {"Schedule Name", scheduleNote, scheduleLegend, "Libraries marked",
          "Row colours show the status of the library", "Row colours show the status of the drive",
          "Row colours show the kind of storage policy copy"},
         {"Media Agent 02", "Media agents marked", "Clients marked", "Alert name",
          "Row colours show the state of the alert", "Row colours show the state of the user"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.task) + " as user " + std::to_string(c.user));
        if (c.user != 1) runTaskAsUser(inst.path(kManagementDb), c.task, c.user);
        const ProgramResult r = runHostJob(inst.home(), c.task, c.task, 7731);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find(hostCauseLine(GEN_REP_NO_DATA)) != std::string::npos, c.noData) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string page = testfiles::readFile(files[0]);
        const size_t criteria = page.find("Report criteria:");
        ASSERT_NE(criteria, std::string::npos);
        const size_t line = page.find(noData);
        EXPECT_EQ(line != std::string::npos, c.noData) << page;
        if (c.noData) {
            // Nothing but the page's end after the criteria and the line,
            // and for a user who may not see the whole domain the line that
            // says rows were left out for his rights.
            const std::string after = page.substr(line + std::string(noData).size());
            const std::string leftOut =
                "</CENTER></font><font face=\"Tahoma\" size=\"+1\" color=\"#FF3366\"><CENTER>Rows of entities you "
                "may not see are left out of this report.</CENTER></font></HTML>";
            EXPECT_TRUE(after.empty() || after == (c.user == 1 ? "</CENTER></font></HTML>" : leftOut)) << after;
        }
        for (const std::string& text : c.absent) EXPECT_EQ(page.find(text), std::string::npos) << text;
        for (const std::string& text : c.present) EXPECT_NE(page.find(text), std::string::npos) << text;
        if (files[0].size() > 5 && files[0].compare(files[0].size() - 5, 5, ".html") == 0) {
            EXPECT_EQ(htmlcheck::balanceProblem(page), "");
        }
    }
}

// Delimited text (77312): the guests write with the summary's parent type
// into its one file; a value holding the comma is quoted with the comma
// replaced by the single-field delimiter's first character.
TEST_F(ConfigSummaryHost, GuestsInDelimitedText) {
    const ProgramResult r = runHostJob(s_inst->home(), 77312, 77312, 7731);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string text = testfiles::readFile(files[0]);
    EXPECT_NE(text.find("\n\"Help Desk; First Line\",Yes,Client,mail01;sqlprod01;web01,View;Restore,"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Help Desk, First Line"), std::string::npos);
    EXPECT_NE(text.find("Storage Policies"), std::string::npos);
    EXPECT_EQ(text.find("Storage Policy Copy Associations"), std::string::npos);
}

TEST_F(ConfigSummaryHost, HtmlRendersInChromium) {
    for (const auto& c : {std::make_pair(77991, 7799), std::make_pair(77311, 7731)}) {
        SCOPED_TRACE(c.first);
        std::string problem;
        const BrowserPage page =
            hostReportInChromium(s_inst->home(), static_cast<unsigned long long>(c.first),
                                 static_cast<unsigned long long>(c.second), s_inst->path("chromium-profile"), problem);
        ASSERT_EQ(problem, "");
        EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
        for (const char* words : {"Capabilities by user group", "Capabilities by user", "Roles or Permissions",
                                  "mail01<br>sqlprod01<br>web01", "View<br>Restore", "Help Desk, First Line"})
            EXPECT_NE(page.dom.find(words), std::string::npos) << words;
        for (const char* raw : {"&lt;BR", "&lt;br", "&lt;td", "&lt;TD"})
            EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
    }
}
