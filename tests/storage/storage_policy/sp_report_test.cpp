// The storage policy report on the demo database, in the test process:
// who sees which policies (and, through the bound policy list, which copies
// and associations), the options for hidden and special policies, another
// domain's policy, the embedded form of the configuration summary and the
// failure paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HtmlCheck.h"
#include "SpTestSupport.h"

using namespace sptest;

namespace {

const char* const kPolicies[] = {"Server Plan",        "File Archive",         "Database Plan", "Laptop Plan",
                                 "Orphan Policy",      "Remote Branch Plan",   "Hidden System Policy",
                                 "Index Backup"};

// The names of the policies listed in the policy table, in order.
std::vector<std::string> listedPolicies(const std::string& html) {
    const std::string policy = tableText(table(html, "Incremental Storage Policy Enabled"));
    std::vector<std::string> out;
    for (const char* name : kPolicies)
        if (policy.find(std::string("\n") + name) != std::string::npos) out.push_back(name);
    return out;
}

// The text of a SQLite object's definition, to put it back after a test
// removed it.
std::string definition(const std::string& name) {
    return scalar("SELECT sql FROM sqlite_master WHERE name = '" + name + "'");
}

}  // namespace

TEST(StoragePolicyReport, VisibilityAndFilters) {
    installation();
    const struct {
        long user;
        bool hidden;
        bool special;
        std::vector<std::string> policies;
    } cases[] = {
        {1, false, false, {"Server Plan", "File Archive", "Database Plan", "Laptop Plan", "Orphan Policy",
                           "Remote Branch Plan"}},
        {1, true, false, {"Server Plan", "File Archive", "Database Plan", "Laptop Plan", "Orphan Policy",
                          "Remote Branch Plan", "Hidden System Policy"}},
        {1, false, true, {"Server Plan", "File Archive", "Database Plan", "Laptop Plan", "Orphan Policy",
                          "Remote Branch Plan", "Index Backup"}},
        // jsmith: a grant of policy 9 of his own.
        {2, true, true, {"Server Plan"}},
        // atorres: the laptop policy through the group "Laptop Users".
        {6, false, false, {"Laptop Plan"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        RunSetup setup;
        setup.userId = c.user;
        setup.hidden = c.hidden;
        setup.special = c.special;
        setup.media = true;
        const ReportRun run = runReport(setup);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_EQ(listedPolicies(run.output), c.policies);
        // The criteria name the option for what it adds: the hidden policies.
        EXPECT_EQ(run.output.find("Hidden storage policies") != std::string::npos, c.hidden);
        if (c.policies.size() != 1) continue;
        // The later sections read the bound list: only the listed policy's
        // copies, stores, associations and media.
        for (const char* header : {"Combine to Streams", "Agent type", "Jobs Not Yet Copied", "Partition Path"}) {
            const std::string section = tableText(table(run.output, header));
            for (const char* name : kPolicies) {
                if (name != c.policies[0]) {
                    EXPECT_EQ(section.find(std::string("\n") + name), std::string::npos) << header << ": " << name;
                }
            }
        }
    }
}

// A copy's retention cell names its calendar once: the retention rules name
// it, so the cell adds it only to a copy without rules.
TEST(StoragePolicyReport, RetentionNamesTheCalendarOnce) {
    installation();
    RunSetup setup;
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    const std::string copies = tableText(table(run.output, "Combine to Streams"));
    size_t named = 0;
    for (size_t at = 0; (at = copies.find("Retention:", at)) != std::string::npos; ++at) {
        const size_t end = copies.find(" | ", at);
        const std::string cell = copies.substr(at, end == std::string::npos ? std::string::npos : end - at);
        size_t calendars = 0;
        for (size_t c = 0; (c = cell.find("Calendar:", c)) != std::string::npos; ++c) ++calendars;
        EXPECT_LE(calendars, 1u) << cell;
        if (cell.find("Fiscal Calendar") != std::string::npos) ++named;
    }
    EXPECT_GE(named, 1u) << copies;
}

TEST(StoragePolicyReport, OtherDomainPolicyHasItsMarkAndTwelveNotAvailableCells) {
    const ReportRun run = runReport(RunSetup{});
    ASSERT_EQ(run.status, 0);
    const std::string policy = tableText(table(run.output, "Incremental Storage Policy Enabled"));
    std::string expected = "\nRemote Branch PlanExternal";
    for (int i = 0; i < 12; ++i) expected += " | N/A";
    EXPECT_NE(policy.find(expected + "\n"), std::string::npos) << policy;
    EXPECT_NE(table(run.output, "Incremental Storage Policy Enabled").find("Remote Branch Plan<SUP>External</SUP>"),
              std::string::npos);
}

TEST(StoragePolicyReport, UserWhoMaySeeNoPolicyGetsTheNoDataMessage) {
    RunSetup setup;
    setup.userId = 3;  // mlee
    const ReportRun run = runReport(setup);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("The report holds no data for the selected criteria."), std::string::npos);
    EXPECT_EQ(run.output.find("Combine to Streams"), std::string::npos);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
}

// The configuration summary's way: parent type 7731, a lent file, the
// host's job id selecting the policies; no header, notes, association
// section or files of its own; the user's visibility still holds.
TEST(StoragePolicyReport, EmbeddedInTheConfigurationSummary) {
    installation();
    const long long hostJob = 7731001;
    selectPolicies(hostJob, {9, 2});
    const struct {
        long user;
        long format;
        std::vector<std::string> policies;
    } cases[] = {
        {1, 1, {"Server Plan", "File Archive"}},
        {2, 1, {"Server Plan"}},
        {1, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user * 10 + c.format);
        RunSetup setup;
        setup.userId = c.user;
        setup.format = c.format;
        setup.media = true;
        setup.hostJobId = hostJob;
        const ReportRun run = runReport(setup);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.sections.empty());
        EXPECT_EQ(run.output.find("Report generated on"), std::string::npos);
        EXPECT_EQ(run.output.find("Notes"), std::string::npos);
        EXPECT_EQ(run.output.find("Agent type"), std::string::npos);
        for (const char* header : {"Incremental Storage Policy Enabled", "Content Indexing Server",
                                   "Combine to Streams", "Global Deduplication Policy", "Partition Path",
                                   "Jobs Not Yet Copied"})
            EXPECT_NE(run.output.find(header), std::string::npos) << header;
        if (c.format == 1) {
            EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
            EXPECT_EQ(listedPolicies(run.output), c.policies);
        } else {
            EXPECT_NE(run.output.find("\nServer Plan,"), std::string::npos);
            EXPECT_EQ(run.output.find("\nDatabase Plan,"), std::string::npos);
        }
    }
    selectPolicies(hostJob, {});
}

// Failures: a database error is status 3 with what was read kept and every
// table closed; no policy for the job is 2 with the no-data message; a
// lookup inside a cell or section that fails leaves it empty, the report
// goes on to its end and ends with 3.
TEST(StoragePolicyReport, FailurePaths) {
    installation();
    const std::string uncopiedView = definition("rpt_uncopied_media");
    const std::string visibleView = definition("rpt_policy_visible");
    ASSERT_FALSE(uncopiedView.empty());
    ASSERT_FALSE(visibleView.empty());
    const struct {
        const char* what;
        const char* family;  // procedure or cursor stood in
        const char* body;
        const char* breakSql;  // or a change to the database, undone by undoSql
        std::string undoSql;
        long user;
        int status;
        const char* present;  // a caption of a section that must still be there
        const char* absent;   // ... and one that must not
    } cases[] = {
        // No policy read or shown: no table of captions over no row.
        {"policy procedure", "RptGetArchGroupList", "SELECT * FROM no_such_table WHERE :jobId = :jobId;", "", "", 1,
         3, "Report criteria", "Incremental Storage Policy Enabled"},
        {"store procedure", "RptGetSIStore", "SELECT * FROM no_such_table WHERE :policyList = :policyList;", "", "",
         1, 3, "Global Deduplication Policy", "Storage Policy Copy Associations"},
        {"no policy for the job", "RptGetArchGroupList",
         "SELECT 1, '', '', '', 0, '', 0, 0, 0, 0, 0, 0, 0, '', 0, '' WHERE :jobId < 0;", "", "", 1, 2,
         "The report holds no data for the selected criteria.", "Combine to Streams"},
        {"media list", "rptCopyMediaNames", "SELECT * FROM no_such_table WHERE :copyId = :copyId;", "", "", 1, 3,
         "Storage Policy Copy Associations", "TP0001L6 TP0002L6"},
        {"uncopied media", nullptr, nullptr, "DROP VIEW rpt_uncopied_media;", uncopiedView + ";", 1, 3,
         "Jobs Not Yet Copied", "Laptop Secondary | 17"},
        {"selective-copy rule", nullptr, nullptr, "ALTER TABLE RptSpSelectiveRule RENAME TO RptSpSelectiveRuleGone;",
         "ALTER TABLE RptSpSelectiveRuleGone RENAME TO RptSpSelectiveRule;", 1, 3, "Storage Policy Copy Associations",
         "First full backup of each week"},
        {"rights check", nullptr, nullptr, "DROP VIEW rpt_policy_visible;", visibleView + ";", 2, 3,
         "Report criteria", "Incremental Storage Policy Enabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportRun run;
        RunSetup setup;
        setup.userId = c.user;
        setup.media = true;
        if (c.family) {
            sptest::BodyOverride body(c.family, c.body);
            run = runReport(setup);
        } else {
            exec(c.breakSql);
            run = runReport(setup);
            exec(c.undoSql);
        }
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_NE(run.output.find(c.present), std::string::npos) << c.present;
        EXPECT_EQ(tableText(run.output).find(c.absent), std::string::npos) << c.absent;
        // The notes end every run that has data to show.
        if (c.status != 2) {
            EXPECT_NE(run.output.find("Notes"), std::string::npos);
        }
    }
}

// The procedures take the job id as 32 bits: a larger id is refused with
// status 1 before anything is read, never cut to another job's id.
TEST(StoragePolicyReport, JobIdAboveThe32BitRangeIsRefused) {
    installation();
    RunSetup setup;
    setup.jobId = 0x80000000ULL + 5;
    const ReportRun run = runReport(setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output.find("Combine to Streams"), std::string::npos);
    setup.jobId = 0;
    setup.hostJobId = 0x80000000LL + 5;
    EXPECT_EQ(runReport(setup).status, 1);
}
