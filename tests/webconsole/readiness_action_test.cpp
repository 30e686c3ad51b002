// The readiness action of the readiness web report: which entities the
// submitted request selects, and which URLs submit nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "TempInstallation.h"
#include "YvWebConsole.h"
#include "genReportBase.h"
#include "report/delivery/web_console/genReportsWebReportAction.h"

namespace {

// The URL goes into the attribute as it stands. It must not contain a double quote, "<" or a bare
// "&", which the percent-encoded URLs of the tests avoid.
std::string optionsWithUrl(const std::string& url) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
           "<reportOption><commonOpt reportType=\"8012\"/><webConsoleOptions relativeUrl=\"" +
           url + "\" webReportId=\"7\"/></reportOption></reportJobOption></TMMsg_JobOption>";
}

// The default value means that nothing was submitted, and it is what the cases with a refused id
// expect. The id lists are compared in order.
struct Selection {
    bool submitted = false;
    std::vector<int64_t> clients, groups;
    int64_t all = 0;
    bool operator==(const Selection& o) const {
        return submitted == o.submitted && clients == o.clients && groups == o.groups && all == o.all;
    }
};

// GoogleTest uses this operator to print both selections when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Selection& s) {
    os << (s.submitted ? "submitted" : "nothing") << " clients[";
    for (auto c : s.clients) os << c << " ";
    os << "] groups[";
    for (auto g : s.groups) os << g << " ";
    return os << "] all " << s.all;
}

// Runs the action on the URL; the selection of the request it recorded.
Selection runAction(const std::string& url, int& status) {
    // The recorded requests add up over the cases, so only growth against this count shows that
    // the action submitted something.
    const size_t before = HSHCReadiness::recordedRequests().size();
    CNMessageBase options(12, 262);
    EXPECT_EQ(options.unserialize(optionsWithUrl(url)), 0);
    // The user and the options have to be set before the check is performed; the user id must come
    // back in the recorded request.
    genReportsWebReportAction action(55);
    action.setUserId(4);
    EXPECT_EQ(action.setReportOptions(options), 1);
    status = action.performWebCheckReadiness();
    Selection s;
    auto recorded = HSHCReadiness::recordedRequests();
    // Nothing was recorded: the default selection goes back, while the caller already has the
    // status.
    if (recorded.size() == before) return s;
    EXPECT_EQ(recorded.size(), before + 1);
    EXPECT_EQ(recorded.back().userId, 4);
    CNMessageBase job(12, 262);
    EXPECT_EQ(job.unserialize(recorded.back().xml), 0) << recorded.back().xml;
    const CNMessageBase& report = job.getObject(std::string("reportJobOption")).getObject(std::string("reportOption"));
    EXPECT_EQ(report.getGroup(), 12);
    EXPECT_EQ(report.getId(), 191);
    const CNMessageBase& selection = report.getObject(std::string("entitySelection"));
    s.submitted = true;
    for (const auto& c : selection.getList(std::string("clientList")))
        s.clients.push_back(c.getInt64(std::string("clientId")));
    for (const auto& g : selection.getList(std::string("clientGroupList")))
        s.groups.push_back(g.getInt64(std::string("clientGroupId")));
    s.all = selection.getInt64(std::string("allClients"));
    return s;
}

TEST(WebReportReadiness, SelectionFromTheScheduleUrl) {
    TempInstallation inst("rpt-readiness");
    // The URLs are encoded twice over. The list in servers,
    // "%255B%25225%2522%252C%25227%2522%255D", becomes "%5B%225%22%2C%227%22%5D" after one
    // decoding and ["5","7"] after the second.
    const std::string base = "reportsplus%2FreportViewer.jsp%3FreportId%3D9";
    const std::string servers = "%26input.Server%3D%255B%25225%2522%252C%25227%2522%255D";
    const std::string groups = "%26input.ServerGroup%3D%255B%25229%2522%252C%252211%2522%255D";
    struct Case {
        const char* name;
        std::string url;
        int status;
        Selection expected;
        const char* log;
    };
    // Servers win over groups even when the groups come first in the URL, and all clients are
    // chosen when neither gives an id. One bad id stops the whole submission with status 1. A null
    // log text means that the log is not checked.
    const std::vector<Case> cases = {
        {"servers 5 and 7", base + servers, 0, {true, {5, 7}, {}, 0}, "Input Server Schedule Report URL"},
        {"servers and groups: clients only", base + groups + servers, 0, {true, {5, 7}, {}, 0}, nullptr},
        {"groups only", base + groups, 0, {true, {}, {9, 11}, 0}, "Input Server Group Schedule Report URL"},
        {"neither: all clients", base, 0, {true, {}, {}, 1}, nullptr},
        {"empty server list: all clients", base + "%26input.Server%3D%255B%255D", 0, {true, {}, {}, 1}, nullptr},
        {"server name without a list",
         base + "%26input.Server%3Dweb01",
         0,
         {true, {}, {}, 1},
         "Input Server Schedule Report URL"},
        {"two separators in a row give 0",
         base + "%26input.Server%3D%255B5%252C%252C7%255D",
         0,
         {true, {5, 0, 7}, {}, 0},
         nullptr},
        {"largest id", base + "%26input.Server%3D%255B2147483647%255D", 0, {true, {2147483647}, {}, 0}, nullptr},
        {"junk in an id", base + "%26input.Server%3D%255B%25225x%2522%255D", 1, {}, "The id [5x]"},
        {"id above 2^31-1", base + "%26input.Server%3D%255B2147483648%255D", 1, {}, "The id [2147483648]"},
        {"junk in a group id", base + "%26input.ServerGroup%3D%255B-3%255D", 1, {}, "The id [-3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        // Neither result that the cases expect is -1, so a status that was not set is noticed.
        int status = -1;
        EXPECT_EQ(runAction(c.url, status), c.expected);
        EXPECT_EQ(status, c.status);
        if (c.log) {
            EXPECT_TRUE(logs.contains(c.log)) << logs.all();
        }
    }
}

TEST(WebReportReadiness, IdListParsing) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    };
    // The texts begin after the opening bracket. Reading ends at "%255D" or at the end of the
    // text, so "%26x=1" is ignored in the first case. Quotes are dropped. Two separators in a row
    // give an empty id, but one at the end gives none.
    const Case cases[] = {
        {"%25225%2522%252C%25227%2522%255D%26x=1", {"5", "7"}},
        {"5%252C7", {"5", "7"}},
        {"5%252C%252C7%255D", {"5", "", "7"}},
        {"%255D", {}},
        {"5%252C", {"5"}},
    };
    for (const Case& c : cases) {
        // The entry already there must survive: the function appends to the list and does not
        // clear it.
        std::vector<std::string> ids{"kept"};
        parseInputIdFromURL(ids, c.text);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(ids, expected) << c.text;
    }
    struct IdCase {
        const char* text;
        bool ok;
        int id;
    };
    // An empty text is accepted as 0, which is why two separators in a row select client 0 above.
    // Only digits up to 2147483647 pass; a leading space or a sign is refused, and so is a number
    // too long for 64 bits.
    const IdCase idCases[] = {{"", true, 0},
                              {"42", true, 42},
                              {"2147483647", true, 2147483647},
                              {"2147483648", false, 0},
                              {"5x", false, 0},
                              {" 5", false, 0},
                              {"-1", false, 0},
                              {"99999999999999999999", false, 0}};
    for (const IdCase& c : idCases) {
        int id = -7;
        EXPECT_EQ(parseWebReportIdText(c.text, id), c.ok) << c.text;
        // After a refusal the content of id is left open, so callers must look at the return value
        // first.
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

}  // namespace

namespace {

// The job manager's step for web reports: only the readiness report runs
// the action, and a web report id that is not a number runs nothing.
TEST(WebReportReadiness, ManagerStepRunsOnlyForTheReadinessReport) {
    TempInstallation inst("rpt-readiness-step");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    CNMessageBase options(12, 262);
    ASSERT_EQ(options.unserialize(optionsWithUrl("r.jsp%3Fx%26input.Server%3D%255B3%255D")), 0);
    struct Case {
        const char* id;
        bool runs;
        const char* log;
    };
    // The last two ids would turn into 102 under a careless conversion: "102x" if reading stopped
    // at the letter, and 4294967398, which is 2^32 + 102, if it were cut to 32 bits.
    const Case cases[] = {
        {"102", true, nullptr},
        {"101", false, nullptr},
        {"102x", false, "The web report id [102x] is not a number in range"},
        {"4294967398", false, "The web report id [4294967398] is not a number in range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const size_t before = HSHCReadiness::recordedRequests().size();
        LogCapture logs;
        genReportBase report(8012, 9);
        // The value 77 shows whether the status was touched: it must stay when the action does not
        // run, and become 0 when it does.
        int status = 77;
        runWebReportReadiness(report, c.id, 1, options, 9, status);
        EXPECT_EQ(HSHCReadiness::recordedRequests().size(), before + (c.runs ? 1 : 0));
        EXPECT_EQ(status, c.runs ? 0 : 77);
        if (c.log) {
            EXPECT_TRUE(logs.contains(c.log)) << logs.all();
        }
    }
}

}  // namespace
