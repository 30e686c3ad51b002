// The configuration summary's frame: which sections run for which options
// and selections and in which order, how their results make the report's
// status (the result rule), the option readings and the timing facility on
// a driven clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "LogCapture.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// The frame with every section writer scripted: it records the call and
// returns the scripted result (2 when none is given).
class ScriptedSummary : public genReportsStorageAssociation {
public:
    explicit ScriptedSummary(unsigned long long jobId) : genReportsStorageAssociation(jobId) {}
    // Scripted return values by section name. A section without an entry returns 2 (no data), so
    // an empty map describes a run in which no section reports data.
    std::map<std::string, int> results;
    std::vector<std::string> calls;
    // When set, getStoragePolicyInfo marks a database error on the report but still returns its
    // scripted result, which tells the mark apart from a returned 3.
    bool storagePolicyDatabaseError = false;

    // Shared body of the overrides. The name is recorded before the result is looked up, so calls
    // shows the order of execution and a section that ran twice would appear twice.
    int call(const char* name) {
        calls.push_back(name);
        // Looked up with find, not operator[]: the latter would insert 0 for a section nobody
        // scripted, and 0 means data for most sections.
        const auto r = results.find(name);
        return r == results.end() ? GEN_REP_NO_DATA : r->second;
    }
    // Every override passes its own method name to call. The keys in results and the names in the
    // expected lists must match these strings exactly; a misspelt key is ignored without an error
    // and the section returns 2.
    int getUpdateServicePackInfo() override { return call("getUpdateServicePackInfo"); }
    int getRemoteUpdateCacheProperties() override { return call("getRemoteUpdateCacheProperties"); }
    int getScheduleList() override { return call("getScheduleList"); }
    int getHSInfo() override { return call("getHSInfo"); }
    int insertFastServerInfo() override { return call("insertFastServerInfo"); }
    int getMAInfo() override { return call("getMAInfo"); }
    int getIndexCacheInfo() override { return call("getIndexCacheInfo"); }
    int getIndexCacheContent() override { return call("getIndexCacheContent"); }
    int getClientInfo() override { return call("getClientInfo"); }
    int insertSubclientPolicyInfo() override { return call("insertSubclientPolicyInfo"); }
    int getStoragePolicyInfo() override {
        // The mark is set during the section, before its return value reaches the frame. With no
        // scripted result the frame receives 2 and can learn of the failure from the mark alone.
        if (storagePolicyDatabaseError) markSectionDatabaseError();
        return call("getStoragePolicyInfo");
    }
    int getUserInfo() override { return call("getUserInfo"); }
    int getComplianceInfo() override { return call("getComplianceInfo"); }
    int getRegistryKeyInfo() override { return call("getRegistryKeyInfo"); }
    int getPrePostInfo() override { return call("getPrePostInfo"); }
    int getDLPInfo() override { return call("getDLPInfo"); }
};

// A clock the test moves: ticks of a millisecond.
class DrivenClock : public RptProfileClock {
public:
    // Current reading in ticks. Tests advance it by hand, so measured durations don't depend on
    // how fast the machine runs.
    long long now = 0;
    long long ticks() override { return now; }
    // Ticks per second. With 1000, adding 2500 to now means 2.5 seconds; the numbers in the timing
    // test rely on this value.
    long long frequency() override { return 1000; }
};

// Builds one configSummaryOptions element with flag1 to flag29 set to 1. Each attribute brings its
// own leading space, so the text can follow the element name directly.
std::string allFlags() {
    std::string flags;
    for (int i = 1; i <= 29; ++i) flags += " flag" + std::to_string(i) + "=\"1\"";
    return "<configSummaryOptions" + flags + "/>";
}

// One element for each kind of selection the frame tests: clients, media agents with libraries,
// and storage policies. The client section also needs option34, which is passed separately as an
// attribute.
const char* const kEverySelection =
    "<entitySelection allClients=\"1\"/><mediaAgentList mediaAgentId=\"8\"/><libraryList libraryId=\"2\"/>"
    "<storagePolicyCopyList allStoragePolicies=\"1\"/>";

// What a test keeps of a run after its report object is gone: the status, the sections called in
// order, and the text written.
struct FrameRun {
    int status = -1;
    std::vector<std::string> calls;
    std::string output;
};

// Runs one complete HTML report with scripted sections. The options go in through setUp, the
// scripted results are put in place before generate, and the outcome is copied out because the
// report is local to this function.
FrameRun runScripted(const std::string& reportOptionXml, const std::string& attributes,
                     const std::map<std::string, int>& results, bool storagePolicyDatabaseError = false) {
    // Static, so that successive calls get different job numbers: 773101 for the first, 773102 for
    // the second, and so on.
    static unsigned long long job = 773100;
    ScriptedSummary report(++job);
    cstest::RunSetup setup;
    setup.reportOptionXml = reportOptionXml;
    setup.reportOptionAttributes = attributes;
    cstest::setUp(report, 7731, setup);
    report.results = results;
    report.storagePolicyDatabaseError = storagePolicyDatabaseError;
    const cstest::ReportRun r = cstest::generate(report, ".html");
    return {r.status, report.calls, r.output};
}

}  // namespace

// Compares the complete call list for each choice of options, so a section that runs needlessly,
// is left out or changes place fails the test.
TEST(ConfigSummaryFrame, SectionsRunInTheirOrderAsSwitched) {
    cstest::installation();
    const std::vector<std::string> everything = {"getUpdateServicePackInfo",
                                                 "getRemoteUpdateCacheProperties",
                                                 "getScheduleList",
                                                 "getHSInfo",
                                                 "insertFastServerInfo",
                                                 "getMAInfo",
                                                 "getIndexCacheInfo",
                                                 "getIndexCacheContent",
                                                 "getClientInfo",
                                                 "insertSubclientPolicyInfo",
                                                 "getStoragePolicyInfo",
                                                 "getUserInfo",
                                                 "getComplianceInfo",
                                                 "getRegistryKeyInfo",
                                                 "getPrePostInfo",
                                                 "getDLPInfo"};
    // The first case scripts getMAInfo as 0, because the default 2 would keep getIndexCacheInfo
    // from running. With getMAInfo at 2 and no option34, the same flags and selections give 14
    // calls instead of 16: getIndexCacheInfo and getClientInfo drop out, while
    // getIndexCacheContent still runs.
    const struct {
        const char* name;
        std::string xml, attributes;
        std::map<std::string, int> results;
        std::vector<std::string> calls;
    } cases[] = {
        {"every option and selection", allFlags() + kEverySelection, " option34=\"1\"", {{"getMAInfo", 0}}, everything},
        // No option, no selection: the two steps that always run.
        {"nothing chosen", "", "", {}, {"getScheduleList", "getComplianceInfo"}},
        // Any of options 3, 4, 5, 9, 11 runs the management-server step.
        {"option 9 alone",
         "<configSummaryOptions flag9=\"1\"/>",
         "",
         {},
         {"getScheduleList", "getHSInfo", "getComplianceInfo"}},
        // The index caches only after a media-agent section that wrote data.
        {"media agents without data",
         allFlags() + kEverySelection,
         "",
         {{"getMAInfo", 2}},
         {"getUpdateServicePackInfo", "getRemoteUpdateCacheProperties", "getScheduleList", "getHSInfo",
          "insertFastServerInfo", "getMAInfo", "getIndexCacheContent", "insertSubclientPolicyInfo",
          "getStoragePolicyInfo", "getUserInfo", "getComplianceInfo", "getRegistryKeyInfo", "getPrePostInfo",
          "getDLPInfo"}},
        // Lists that are set but select nothing, option 34 with an entity
        // selection that selects no client.
        {"empty selections",
         "<entitySelection allClients=\"0\"/><storagePolicyCopyList copyId=\"3\"/>",
         " option34=\"1\"",
         {},
         {"getScheduleList", "getComplianceInfo"}},
        // Media agents need both lists set.
        {"media-agent list alone",
         "<mediaAgentList mediaAgentId=\"8\"/>",
         "",
         {},
         {"getScheduleList", "getComplianceInfo"}},
        {"library marks all",
         "<mediaAgentList/><libraryList><flags allMark=\"1\"/></libraryList>",
         "",
         {},
         {"getScheduleList", "getMAInfo", "getComplianceInfo"}},
        {"storage policy named",
         "<storagePolicyCopyList storagePolicyId=\"9\"/>",
         "",
         {},
         {"getScheduleList", "getStoragePolicyInfo", "getComplianceInfo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameRun run = runScripted(c.xml, c.attributes, c.results);
        EXPECT_EQ(run.calls, c.calls);
    }
}

// The result rule: data from any section makes 0, else 2; a section that
// failed on the database makes 3 and is logged with its error line, and
// every later section still runs.
TEST(ConfigSummaryFrame, ResultRule) {
    cstest::installation();
    // The rows fix the precedence: a database failure gives 3 even when another section wrote
    // data, and any other failure leaves the 0 or 2 made by the rest. Two sections differ.
    // insertFastServerInfo is read as a truth value, so 1 counts as data and 0 as none. A failure
    // of getIndexCacheInfo is logged under getMAInfo, the step it runs in.
    const struct {
        const char* name;
        std::string xml;
        std::map<std::string, int> results;
        bool storagePolicyDatabaseError;
        int status;
        const char* logged;  // the error line, or null: none of them
    } cases[] = {
        {"nothing chosen, compliance wrote data", "", {{"getComplianceInfo", 0}}, false, 0, nullptr},
        {"nothing chosen, compliance without data", "", {}, false, 2, nullptr},
        {"option 9, no interface pairs", "<configSummaryOptions flag9=\"1\"/>", {{"getHSInfo", 2}}, false, 2, nullptr},
        {"a silent section's data counts",
         "<configSummaryOptions flag2=\"1\"/>",
         {{"getUpdateServicePackInfo", 0}},
         false,
         0,
         nullptr},
        {"a silent section's other failure is not logged",
         "<configSummaryOptions flag2=\"1\"/>",
         {{"getUpdateServicePackInfo", 1}},
         false,
         2,
         nullptr},
        {"the search engines read as true",
         "<configSummaryOptions flag17=\"1\"/>",
         {{"insertFastServerInfo", 1}},
         false,
         0,
         nullptr},
        {"the search engines' 0 is no data",
         "<configSummaryOptions flag17=\"1\"/>",
         {{"insertFastServerInfo", 0}},
         false,
         2,
         nullptr},
        {"index caches failed after media agents",
         allFlags() + kEverySelection,
         {{"getMAInfo", 0}, {"getIndexCacheInfo", 3}},
         false,
         3,
         "failed to getMAInfo"},
        {"a failure other than the database's",
         "<configSummaryOptions flag25=\"1\"/>",
         {{"getRegistryKeyInfo", 1}, {"getComplianceInfo", 0}},
         false,
         0,
         "failed to get Registry Key Info"},
        {"a database failure behind another section's data",
         "<configSummaryOptions flag26=\"1\"/>",
         {{"getPrePostInfo", 3}, {"getComplianceInfo", 0}},
         false,
         3,
         "failed to get PrePost Info"},
        {"a guest's database failure read as no data",
         "<storagePolicyCopyList storagePolicyId=\"9\"/>",
         {{"getComplianceInfo", 0}},
         true,
         3,
         "failed to getStoragePolicyInfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case and before the run, so that an error line of one case can't
        // satisfy or spoil the check of the next.
        LogCapture logs;
        const FrameRun run = runScripted(c.xml, "", c.results, c.storagePolicyDatabaseError);
        EXPECT_EQ(run.status, c.status);
        // Every section still ran: the compliance step always does.
        EXPECT_NE(std::find(run.calls.begin(), run.calls.end(), "getComplianceInfo"), run.calls.end());
        // Each of the six lines is checked for presence and absence, so a case fails on an
        // unexpected line as well as on a missing one. The null test comes first because a
        // std::string must not be built from a null pointer.
        for (const char* line :
             {"failed to getMAInfo", "failed to get Registry Key Info", "failed to get PrePost Info",
              "failed to getStoragePolicyInfo", "failed to getUpdateServicePackInfo", "failed to getHSInfo"})
            EXPECT_EQ(logs.contains(line), c.logged != nullptr && std::string(c.logged) == line) << line;
        // Header and notes are written whatever the sections gave.
        EXPECT_NE(run.output.find("Report criteria"), std::string::npos);
        // The closing tag shows that the output was written to its end, also in the cases with
        // status 3.
        EXPECT_NE(run.output.find("</HTML>"), std::string::npos);
    }
}

// Asks the report for its option readings directly after setUp, without generating anything. An
// element that is present isn't enough: flag6="0" reads as off, and an empty policy list or one
// with just a copyId selects no policy.
TEST(ConfigSummaryFrame, OptionReadings) {
    cstest::installation();
    const struct {
        const char* name;
        std::string xml;
        bool option6, storagePolicies, clients;
    } cases[] = {
        {"absent", "", false, false, false},
        {"set and zero", "<configSummaryOptions flag6=\"0\"/>", false, false, false},
        {"set and non-zero", "<configSummaryOptions flag6=\"1\"/>", true, false, false},
        {"policy list set but empty", "<storagePolicyCopyList/>", false, false, false},
        {"first policy entry selects nothing", "<storagePolicyCopyList allStoragePolicies=\"0\" copyId=\"3\"/>", false,
         false, false},
        {"every policy", "<storagePolicyCopyList allStoragePolicies=\"1\"/>", false, true, false},
        {"client list", "<entitySelection><clientList clientId=\"3\"/></entitySelection>", false, false, true},
        {"client-group list", "<entitySelection><clientGroupList clientGroupId=\"1\"/></entitySelection>", false, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new report for each case, so no reading can carry over from the case before.
        genReportsStorageAssociation report(773201);
        cstest::RunSetup setup;
        setup.reportOptionXml = c.xml;
        cstest::setUp(report, 7731, setup);
        EXPECT_EQ(report.optionOn(6), c.option6);
        EXPECT_EQ(report.storagePolicySelected(), c.storagePolicies);
        EXPECT_EQ(report.clientSelected(), c.clients);
    }
}

// The client step is timed inside its member-34 test: with member 34 and a
// selection that selects no client the timing runs and the section does
// not; without member 34 neither.
TEST(ConfigSummaryFrame, ClientTimingLiesInsideOption34) {
    cstest::installation();
    for (bool option34 : {true, false}) {
        SCOPED_TRACE(option34);
        LogCapture logs;
        // The bool adds 1 or 0, giving the two passes different job numbers: 773301 with the
        // option and 773300 without.
        ScriptedSummary report(773300 + option34);
        cstest::RunSetup setup;
        setup.reportOptionXml = "<entitySelection allClients=\"0\"/>";
        setup.reportOptionAttributes = option34 ? " option34=\"1\"" : "";
        cstest::setUp(report, 7731, setup);
        // Must precede generate, since the section timings are taken while the report runs.
        report.setProfiling(true);
        cstest::generate(report, ".html");
        // The expected 0 seconds holds without a driven clock because the timed span contains only
        // the selection test, not the section itself.
        EXPECT_EQ(logs.contains("Profile: getClientInfo 0 seconds"), option34) << logs.all();
        EXPECT_EQ(logs.contains("ProfileFinal: getClientInfo"), option34);
        // Expected in both passes. It proves that timing was on, so the absent client lines in the
        // second pass come from the option and not from silent profiling.
        EXPECT_TRUE(logs.contains("ProfileFinal: getComplianceInfo 0 seconds count 1"));
        for (const std::string& call : report.calls) EXPECT_NE(call, "getClientInfo");
    }
}

// Checks two kinds of log line: "Profile:" when a key completes, and "ProfileFinal:" with total
// and count from printProfile. A repeated key is logged again only once its total has passed the
// last logged total by more than 30 seconds.
TEST(ConfigSummaryFrame, TimingOnADrivenClock) {
    cstest::installation();
    // Shared with the report, so the test keeps its own handle and can move the time between a
    // begin and its end.
    auto clock = std::make_shared<DrivenClock>();
    genReportsStorageAssociation report(773400);
    report.setProfileClock(clock);
    report.setProfiling(true);
    LogCapture logs;
    // A section of 2.5 seconds.
    report.profileEachFieldBegin("section");
    // 2500 ticks at 1000 per second are 2.5 seconds; both log lines show this as 2.
    clock->now += 2500;
    report.profileEachFieldEnd("section");
    // A key completed in 20 and then 25 seconds: 20 + 30 is not below 45.
    report.profileEachFieldBegin("client");
    clock->now += 20000;
    report.profileEachFieldEnd("client");
    report.profileEachFieldBegin("client");
    // The total becomes 45 seconds. The last logged total was 20, and 45 isn't above 50, so no
    // second "Profile:" line appears.
    clock->now += 25000;
    report.profileEachFieldEnd("client");
    // A key completed in 1 and then 31 seconds: logged again with 32.
    report.profileEachFieldBegin("slow");
    clock->now += 1000;
    report.profileEachFieldEnd("slow");
    report.profileEachFieldBegin("slow");
    // The total becomes 32 seconds. The last logged total was 1, and 32 is above 31, so the key is
    // logged again, with its total and not with the 31 seconds of this pass.
    clock->now += 31000;
    report.profileEachFieldEnd("slow");
    report.printProfile();
    EXPECT_EQ(logs.count("Profile: section 2 seconds"), 1u) << logs.all();
    EXPECT_EQ(logs.count("ProfileFinal: section 2 seconds count 1"), 1u);
    // The trailing space ends the key, and the colon keeps "ProfileFinal:" lines out of the count.
    // One match means that the second completion logged nothing.
    EXPECT_EQ(logs.count("Profile: client "), 1u);
    EXPECT_EQ(logs.count("Profile: client 20 seconds"), 1u);
    // The final line adds up both completions, 20 + 25, including the one that had no line of its
    // own.
    EXPECT_EQ(logs.count("ProfileFinal: client 45 seconds count 2"), 1u);
    EXPECT_EQ(logs.count("Profile: slow 32 seconds"), 1u);
    EXPECT_EQ(logs.count("ProfileFinal: slow 32 seconds count 2"), 1u);

    // Switched off, the facility writes nothing.
    LogCapture quiet;
    // Totals for the three earlier keys already exist, so printProfile below would have something
    // to print; the switch has to silence it as well as the begin and end calls.
    report.setProfiling(false);
    report.profileEachFieldBegin("off");
    // Five seconds is longer than the 2.5 that were logged for "section" above, so the silence
    // can't be put down to a short duration.
    clock->now += 5000;
    report.profileEachFieldEnd("off");
    report.printProfile();
    // The bare word matches "Profile:" and "ProfileFinal:" alike, so a single count covers both
    // kinds of line.
    EXPECT_EQ(quiet.count("Profile"), 0u);
}
