// The frame of the jobs in storage policy copies report: which policies and
// copies land in which of the four job lists, and the option readers and
// texts the lists share.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CNMessageBase.h"
#include "JicTestSupport.h"
#include "LogCapture.h"
#include "report/storage/jobs_in_copies/genReportJobsInAGC.h"

using namespace jictest;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs pairs(const std::vector<genReportJobsInAGC::cJobs>& list) {
    Pairs out;
    for (const auto& e : list) out.emplace_back(e.policyId, e.copyId);
    return out;
}

}  // namespace

TEST(JobsInCopiesFrame, SortsCopiesIntoTheFourLists) {
    const std::string all = "<storagePolicyCopyList allStoragePolicies=\"1\"/>";
    const struct {
        const char* what;
        std::string selection;
        bool hidden;
        long user;
        int status;
        Pairs policy, er, copy, silo;
    } cases[] = {
        // Policy 7 is hidden; 5 has no default copy and 8 is of type 4, so
        // neither is listed; copy 6 is of type 5; policy 4 is an extended-
        // retention policy (both copies to that list, no policy entry); copy
        // 4 is a silo copy.
        {"all, hidden off", all, false, 1, 0, {{2, 0}, {3, 0}, {6, 0}, {9, 0}}, {{4, 7}, {4, 11}},
         {{2, 3}, {3, 5}, {6, 8}, {9, 1}, {9, 2}}, {{2, 4}}},
        {"all, hidden on", all, true, 1, 0, {{2, 0}, {3, 0}, {6, 0}, {7, 0}, {9, 0}}, {{4, 7}, {4, 11}},
         {{2, 3}, {3, 5}, {6, 8}, {7, 9}, {9, 1}, {9, 2}}, {{2, 4}}},
        // A policy whole and one of its copies: each pair and each policy once.
        {"policy 9 and its copy 2",
         "<storagePolicyCopyList storagePolicyId=\"9\"/><storagePolicyCopyList storagePolicyId=\"9\" copyId=\"2\"/>",
         false, 1, 0, {{9, 0}}, {}, {{9, 1}, {9, 2}}, {}},
        // A single copy of a hidden policy is listed even with hidden off.
        {"copy 9 of the hidden policy", "<storagePolicyCopyList storagePolicyId=\"7\" copyId=\"9\"/>", false, 1, 0,
         {{7, 0}}, {}, {{7, 9}}, {}},
        {"the silo copy and an extended-retention copy",
         "<storagePolicyCopyList storagePolicyId=\"2\" copyId=\"4\"/><storagePolicyCopyList storagePolicyId=\"4\" "
         "copyId=\"11\"/>",
         false, 1, 0, {{2, 0}}, {{4, 11}}, {}, {{2, 4}}},
        // jsmith may see policy 9 only; mlee none.
        {"jsmith", all, false, 2, 0, {{9, 0}}, {}, {{9, 1}, {9, 2}}, {}},
        {"mlee", all, false, 3, 0, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunSetup setup;
        setup.selection = c.selection;
        setup.userId = c.user;
        setup.flags = 0x2000000;  // jobs per policy
        genReportJobsInAGC report(779999);
        setUp(report, setup);
        std::vector<unsigned long> policies;
        std::vector<genReportJobsInAGC::cJobs> single;
        ASSERT_EQ(report.readSelection(policies, single), 0);
        if (!c.hidden) {
            ASSERT_EQ(report.excludeHiddenSP(policies), 0);
        }
        genReportJobsInAGC::JobLists lists;
        EXPECT_EQ(report.buildLists(policies, single, lists), c.status);
        EXPECT_EQ(pairs(lists.policy), c.policy);
        EXPECT_EQ(pairs(lists.er), c.er);
        EXPECT_EQ(pairs(lists.copy), c.copy);
        EXPECT_EQ(pairs(lists.silo), c.silo);
    }
}

// The extended-retention or silo test of one entry failing on the database:
// that entry is left out with a log line, the other entries are still
// sorted, and the frame answers 3.  The table is swapped for a view that
// fails on the one row (json() of a malformed text is an error), in the
// test program's own copy of the demo database.
TEST(JobsInCopiesFrame, FailedTestLeavesTheEntryOut) {
    const std::string selection =
        "<storagePolicyCopyList storagePolicyId=\"1\" copyId=\"2\"/>"
        "<storagePolicyCopyList storagePolicyId=\"4\" copyId=\"11\"/>"
        "<storagePolicyCopyList storagePolicyId=\"2\" copyId=\"4\"/>";
    const struct {
        const char* what;
        const char* table;
        int failingId;
        const char* logLine;
        Pairs policy, er, copy, silo;
    } cases[] = {
        {"the extended-retention test of policy 4", "archGroup", 4,
         "Error getOneRow for policy [4] in ArchGroup", {{1, 0}, {2, 0}}, {}, {{1, 2}}, {{2, 4}}},
        {"the silo test of copy 4", "archGroupCopy", 4, "Error getOneRow for copyId [4]", {{1, 0}, {2, 0}},
         {{4, 11}}, {{1, 2}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string table = c.table, away = table + "Away";
        exec("ALTER TABLE " + table + " RENAME TO " + away + "; CREATE VIEW " + table + " AS SELECT * FROM " + away +
             " WHERE CASE WHEN id = " + std::to_string(c.failingId) + " THEN json('broken') IS NOT NULL ELSE 1 END;");
        RunSetup setup;
        setup.selection = selection;
        setup.flags = 0x2000000;  // jobs per policy
        genReportJobsInAGC report(779993);
        setUp(report, setup);
        std::vector<unsigned long> policies;
        std::vector<genReportJobsInAGC::cJobs> single;
        genReportJobsInAGC::JobLists lists;
        LogCapture logs;
        ASSERT_EQ(report.readSelection(policies, single), 0);
        const int status = report.buildLists(policies, single, lists);
        exec("DROP VIEW " + table + "; ALTER TABLE " + away + " RENAME TO " + table + ";");
        EXPECT_EQ(status, 3);
        EXPECT_EQ(logs.count(c.logLine), 1u) << logs.all();
        EXPECT_EQ(pairs(lists.policy), c.policy);
        EXPECT_EQ(pairs(lists.er), c.er);
        EXPECT_EQ(pairs(lists.copy), c.copy);
        EXPECT_EQ(pairs(lists.silo), c.silo);
    }
}

TEST(JobsInCopiesFrame, EmptySelectionIsNoData) {
    for (const char* selection : {"", "<storagePolicyCopyList copyId=\"2\"/>"}) {
        SCOPED_TRACE(selection);
        RunSetup setup;
        setup.selection = selection;
        genReportJobsInAGC report(779998);
        setUp(report, setup);
        std::vector<unsigned long> policies;
        std::vector<genReportJobsInAGC::cJobs> single;
        EXPECT_EQ(report.readSelection(policies, single), 2);
    }
}

TEST(JobsInCopiesOptions, BackupLevelAbsentGivesAllLevelsAndIsWrittenBack) {
    genReportJobsInAGC report(779997);
    setUp(report, RunSetup{});
    EXPECT_FALSE(report.getReportOption().getObject("copyJobsOptions").has("option2"));
    EXPECT_EQ(report.getBkpLevelOpt(), -1);
    ASSERT_TRUE(report.getReportOption().getObject("copyJobsOptions").has("option2"));
    EXPECT_EQ(report.getReportOption().getObject("copyJobsOptions").getInt("option2"), 0);

    const struct {
        const char* options;
        int level, unit;
        const char* suffix;
    } cases[] = {{"<copyJobsOptions option2=\"3\" sizeUnit=\"1\"/>", 4, 2, " (MB)"},
                 {"<copyJobsOptions option2=\"4\" sizeUnit=\"4\"/>", 64, 5, " (Bytes)"},
                 {"<copyJobsOptions option2=\"9\" sizeUnit=\"7\"/>", 0, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        RunSetup setup;
        setup.selection += c.options;
        genReportJobsInAGC r(779996);
        setUp(r, setup);
        EXPECT_EQ(r.getBkpLevelOpt(), c.level);
        EXPECT_EQ(r.getSizeUnit(), c.unit);
        EXPECT_STREQ(genReportJobsInAGC::sizeSuffix(c.unit), c.suffix);
    }
}

TEST(JobsInCopiesOptions, FlagWordCodes) {
    const struct {
        uint64_t flags;
        int order, aged, filter, perPolicy;
    } cases[] = {{0, 0, 2, 0, 0},
                 {0x20 | 0x80, 1, 2, 0, 0},
                 {0x80 | 0x100000000000ULL, 2, 0, 0, 0},
                 {0x8000000000ULL | 0x100000 | 0x4000000, 0, 1, 0x11, 0},
                 {0x8000000000ULL | 0x100000000000ULL | 0x400000 | 0x800000 | 0x2000000, 0, 2, 12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        RunSetup setup;
        setup.flags = c.flags;
        genReportJobsInAGC report(779995);
        setUp(report, setup);
        EXPECT_EQ(report.getOrderByCode(), c.order);
        EXPECT_EQ(report.getAgedOpt(), c.aged);
        EXPECT_EQ(report.getCopyFilterOpt(), c.filter);
        EXPECT_EQ(report.getJobsInSPSummaryOpt(), c.perPolicy);
    }
}

TEST(JobsInCopiesTexts, RowColoursStatusTextsAndSavings) {
    genReportJobsInAGC report(779994);
    setUp(report, RunSetup{});
    const struct {
        int state, verification, jobFlags, marked;
        const char* colour;
    } colours[] = {{100, 5, 0, 0, "#99FFFF"}, {100, 5, 3, 0, "#CC9999"}, {100, 0, 2, 1, "#009966"},
                   {100, 5, 0, 1, "#CC99FF"}, {100, 0, 0, 0, "#CCFFCC"}, {1000, 0, 0, 0, "#FF99CC"},
                   {500, 0, 0, 0, "#FFFFFF"}, {102, 0, 0, 0, "#FFCC99"}, {0, 0, 0, 0, "#FFFFCC"},
                   {2, 0, 0, 0, "#FF99CC"},   {50, 0, 0, 0, "#FFFFFF"}};
    for (const auto& c : colours) {
        char out[8] = {};
        report.getHtmlColorByStatus(c.state, c.verification, c.jobFlags, c.marked, out);
        EXPECT_STREQ(out, c.colour) << c.state << "/" << c.verification << "/" << c.jobFlags << "/" << c.marked;
    }
    const struct {
        long long state;
        const char* text;
    } statuses[] = {{0, "AG"}, {2, "U"}, {100, "A"}, {103, "PA"}, {1000, "U"}, {50, ""}};
    for (const auto& s : statuses) {
        char out[8] = {};
        report.fillDataStatus(s.state, out);
        EXPECT_STREQ(out, s.text) << s.state;
    }
    EXPECT_EQ(genReportJobsInAGC::savingText(1000, 250), "75.00%");
    EXPECT_EQ(genReportJobsInAGC::savingText(1000, 0), "0%");
    EXPECT_EQ(genReportJobsInAGC::savingText(1000, 1000), "0%");
    EXPECT_EQ(genReportJobsInAGC::savingText(3, 1), "66.67%");
}
