// The readiness report's result rules and its runs by check bits and
// options: which sections run, the report status, the no-data message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EvHiveCellReadiness.h"
#include "ReadinessTestSupport.h"
#include "report/config/readiness/genReportsHCReadiness.h"

using namespace readinesstest;

namespace {

// One section with rows (1) outweighs any failure: {-1, 1, 0, 0} gives status 0. Without a 1, a
// single -1 gives status 1, and only four zeros give 2, the no-data status.
TEST(ReadinessRules, SectionResultsGiveTheReportStatus) {
    const struct {
        std::vector<int> results;  // network, replication, application, index cache
        int status;
    } cases[] = {
        {{0, 0, 0, 0}, 2},  {{1, 0, 0, 0}, 0},     {{-1, 1, 0, 0}, 0}, {{0, 0, 0, 1}, 0},
        {{0, -1, 0, 0}, 1}, {{-1, -1, -1, -1}, 1}, {{0, 0, -1, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.results));
        const auto& r = c.results;
        EXPECT_EQ(genReportsHCReadiness::combineSectionResults({r[0], r[1], r[2], r[3]}), c.status);
    }
}

// The same precedence for the two application steps, but the result stays on the 1, 0, -1 scale of
// a section: 1 wins, then -1, then 0. So {-1, 0} stays -1 in either order and is not taken for "no
// data".
TEST(ReadinessRules, AFailedApplicationStepIsNotHiddenByALaterEmptyOne) {
    const struct {
        int db, cred, result;
    } cases[] = {{-1, 0, -1}, {0, -1, -1}, {-1, 1, 1}, {1, -1, 1}, {0, 0, 0}, {1, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.db) + "," + std::to_string(c.cred));
        EXPECT_EQ(genReportsHCReadiness::combineApplicationResults({c.db, c.cred}), c.result);
    }
}

const char* const kSummary = "Summary";
const char* const kDisk = "Disk Library Space Requirements";
const char* const kTape = "Tape Library Media Requirements";
const char* const kReplication = "Replication Set Readiness";
const char* const kCredentials = "Application Credential Readiness";
const char* const kNoData = "The report holds no data for the selected criteria.";
const char* const kLegend = "Row colours of the readiness";
const char* const kNetworkHeader = "Data Path";
// A path from the demo rows, not a title, so it shows that index cache rows were written. It is
// also the start of /ic/catalog-replica, so its absence rules out both paths.
const char* const kIndexCache = "/ic/catalog";
const char* const kDbAgents = "Oracle SAP Agent";

// Each case sets the check bits, the application mask and at most one failure, then compares the
// status with the texts on the page. A failed registration gives 3 and a page without even the
// no-data line; a failed check with no rows gives 1.
TEST(ReadinessRuns, CheckBitsOptionsAndFailuresDecideSectionsAndStatus) {
    // Naming a table that does not exist makes the query fail instead of returning no rows, which
    // would count as 0 and not as -1.
    const std::string failingBody = "SELECT no_such_column FROM no_such_table;";
    const struct {
        const char* name;
        uint64_t flags;
        long long mask;
        bool allMediaAgents;
        // Bits of the engine calls that are made to fail; 0 lets them all work.
        unsigned engineFailures;
        const char* failingProcedure;  // its body fails
        int status;
        std::vector<const char*> present, absent;
        // Whether the run records a lookup error. In the case where the replication query fails
        // but the network section has rows, the status is still 0, so this record is what shows
        // the failure.
        bool lookupError;
    } cases[] = {
        {"no check bits, no application bit",
         0,
         0,
         true,
         0,
         nullptr,
         2,
         {kSummary, kNoData},
         {kDisk, kReplication, kCredentials, kLegend, kNetworkHeader},
         false},
        {"only bit 0x2",
         0x2,
         0,
         true,
         0,
         nullptr,
         0,
         {kDisk, kTape, kNetworkHeader, kReplication, kLegend},
         {kIndexCache, kCredentials, kNoData},
         false},
        {"bit 0x4 without a media-agent selection", 0x4, 0, false, 0, nullptr, 2, {kNoData}, {kIndexCache}, false},
        {"bit 0x4 without an engine (registration failed)",
         0x4,
         1,
         true,
         0,
         "RptHCReadinessCheck",
         3,
         {},
         {kIndexCache, kSummary, kCredentials, kNoData},
         false},
        {"failed check, nothing written",
         0x0,
         1,
         true,
         EvHiveCellReadiness::kPerformCheck,
         nullptr,
         1,
         {kSummary},
         {kCredentials, kDbAgents, kNoData},
         false},
        {"application bit alone",
         0x0,
         1,
         true,
         0,
         nullptr,
         0,
         {kCredentials, kDbAgents},
         {kNetworkHeader, kDisk},
         false},
        {"one section -1, another 1",
         0x1,
         0,
         true,
         0,
         "RptGetRepSetReadiness",
         0,
         {kNetworkHeader},
         {kReplication},
         true},
        {"sections 0 and -1 only",
         0x4,
         0,
         true,
         EvHiveCellReadiness::kIndexCache,
         nullptr,
         1,
         {},
         {kIndexCache, kNoData},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so the override of one case is destroyed before the next case
        // starts; it stays null where no procedure is to fail.
        std::unique_ptr<BodyOverride> failing;
        if (c.failingProcedure) failing.reset(new BodyOverride(c.failingProcedure, failingBody));
        RunSetup setup;
        setup.flags = c.flags;
        setup.mask = c.mask;
        setup.allMediaAgents = c.allMediaAgents;
        setup.engineFailures = c.engineFailures;
        const ReportRun run = runReadiness(setup);
        EXPECT_EQ(run.status, c.status);
        for (const char* text : c.present) EXPECT_NE(run.output.find(text), std::string::npos) << text;
        for (const char* text : c.absent) EXPECT_EQ(run.output.find(text), std::string::npos) << text;
        EXPECT_EQ(!run.lookupErrors.empty(), c.lookupError);
        // The HTML stays balanced on every road.
        EXPECT_EQ(count(run.output, "<table"), count(run.output, "</table>"));
    }
}

TEST(ReadinessRuns, AJobIdBeyond32BitsIsRefusedNotCut) {
    RunSetup setup;
    // 4294967296 is 2 to the power of 32, so the sum 4295746397 has 779101 as its lower 32 bits.
    setup.jobId = 4294967296ULL + 779101;  // would name job 779101 when cut
    const ReportRun run = runReadiness(setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("The job id 4295746397 does not fit"), std::string::npos);
    // No summary on the page shows that the run stopped before it wrote a section.
    EXPECT_EQ(run.output.find(kSummary), std::string::npos);
}

TEST(ReadinessRuns, NoDataMessageIsWrittenInTheNoDataColour) {
    RunSetup setup;
    // With no check bits and no application bit the page has neither the section tables nor the
    // colour legend, so a colour used there cannot satisfy the search below.
    setup.flags = 0;
    setup.mask = 0;
    const ReportRun run = runReadiness(setup);
    ASSERT_EQ(run.status, 2);
    const size_t at = run.output.find(kNoData);
    ASSERT_NE(at, std::string::npos);
    // Searches backwards from the message, so the colour has to appear ahead of the text; a later
    // use would not count.
    EXPECT_NE(run.output.rfind("#FF3366", at), std::string::npos);
}

}  // namespace
