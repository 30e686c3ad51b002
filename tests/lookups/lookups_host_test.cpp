// The lookups in a job: the report header's domain lines through the host
// program, and the media-agent status of a report class through the
// service.
#include "LookupsFixture.h"

#include <cstdio>
#include <sstream>

#include "EvReportMgr.h"
#include "LogCapture.h"
#include "RunProgram.h"
#include "ServiceHarness.h"
#include "TestFiles.h"

namespace {

// Runs the growth task 1 (HTML) as job 101 through the host program.
ProgramResult runGrowthJob(const std::string& home) {
    return runProgram({RPT_HOST_PATH, "run", "--home", home, "--job", "101", "--task", "1", "--type", "7713"}, 120);
}

// Builds the start of a cause line as the host prints it: two spaces, "0x" with eight upper-case
// hexadecimal digits, and a space. The closing space makes the search match the whole id.
std::string causeLine(genRepStatus status) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", genReportBase::getGUIErrorId(status));
    return std::string("  ") + id + " ";
}

// The report file the host lists under "Report folder:".
std::string reportOf(const std::string& out) {
    // Reads the output line by line and takes the first indented absolute path after the heading.
    // rfind with position 0 matches only at the start of a line, and substr(2) drops the
    // indentation but keeps the slash. Without such a line the result is "".
    std::istringstream in(out);
    std::string line;
    bool folder = false;
    while (std::getline(in, line)) {
        if (line.rfind("Report folder:", 0) == 0)
            folder = true;
        else if (folder && line.rfind("  /", 0) == 0)
            return testfiles::readFile(line.substr(2));
    }
    return "";
}

}  // namespace

TEST(LookupsHost, HeaderWithoutItsDomainRowLeavesOutTheDomainLines) {
    TempInstallation inst("rpt-lookups-host");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    ProgramResult r = runGrowthJob(inst.home());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The header shows the number in hexadecimal: the demo domain's 1024 is 0x400. Finding the
    // line while the row exists gives meaning to its absence after the DELETE.
    const std::string domainLine = "Domain ID: 400";
    EXPECT_NE(reportOf(r.out).find(domainLine), std::string::npos);

    execSqlite(inst.path(kManagementDb), "DELETE FROM APP_HiveCell WHERE id = 2;");
    r = runGrowthJob(inst.home());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::string report = reportOf(r.out);
    // An empty report would pass both of the absence checks that follow, so it has to be ruled out
    // first.
    ASSERT_FALSE(report.empty()) << r.out;
    EXPECT_EQ(report.find("Domain ID"), std::string::npos);
    EXPECT_EQ(report.find("Management server:"), std::string::npos);
}

TEST(LookupsHost, DomainLookupErrorEndsTheJobWith3) {
    TempInstallation inst("rpt-lookups-host-err");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    // Dropping the table makes the query itself fail, whereas deleting the row in the test above
    // only leaves it without a result. The host still exits with 0 here; the failure shows in the
    // printed status and cause.
    execSqlite(inst.path(kManagementDb), "DROP TABLE APP_HiveCell;");
    ProgramResult r = runGrowthJob(inst.home());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 3 (database error)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(causeLine(GEN_REP_DB_ERROR)), std::string::npos) << r.out;
}

namespace {

// A report class of the tests: stops with 32 when the domain has no media
// agent, as the media, library and data-aging reports do, and with 3 when
// that cannot be asked.
class MediaAgentReport : public genReportBase {
public:
    MediaAgentReport(unsigned long long type, unsigned long long job)
        : genReportBase(static_cast<unsigned long>(type), static_cast<unsigned long>(job)) {}
    int32_t generateReport() override {
        rptLookupOutcome how = RPT_LOOKUP_FOUND;
        // isMediaAgentInstalled returns false both when there is no agent and when the query
        // failed, so only how can separate status 32 from status 3.
        if (!isMediaAgentInstalled(&how)) return how == RPT_LOOKUP_DB_ERROR ? GEN_REP_DB_ERROR : GEN_REP_NO_MEDIA_AGENT;
        return GEN_REP_SUCCESS;
    }
};

}  // namespace

TEST(LookupsService, NoMediaAgentEndsTheJobWith32) {
    // The shared path is taken before inst exists, because inst has the focus once it is made. The
    // jobs then work on a copy of that database, so the DELETE and DROP below do not touch the
    // shared one.
    const std::string demoDb = sharedDemoInstallation("rpt-lookups").path(kManagementDb);
    TempInstallation inst("rpt-lookups-ma");  // focused from here on
    inst.setSetting("Reports", "nScheduledReportsMaxThreads", "2");
    installDatabaseCopy(inst, demoDb);
    const std::string db = inst.path(kManagementDb);
    LogCapture logs;
    ServiceHarness harness;
    ASSERT_NE(harness.service(), nullptr);
    const std::string cls = EvRptReportClassName(7713);
    ASSERT_TRUE(EvRptRegisterReportClass(cls, [](unsigned long long type, unsigned long long job) {
        return static_cast<genReportBase*>(new MediaAgentReport(type, job));
    }));
    // The three jobs must run in this order, as each change to the database builds on the last:
    // agents present, their rows deleted, then the table gone.
    const int withAgents = harness.runJob(101, 7713, 1, 60000);
    execSqlite(db, "DELETE FROM APP_platform WHERE platformType = 2;");
    const int without = harness.runJob(102, 7713, 1, 60000);
    execSqlite(db, "DROP TABLE APP_platform;");
    const int broken = harness.runJob(103, 7713, 1, 60000);
    // The registration and the thread's connection are reset before the results are checked, since
    // a failing ASSERT_EQ returns from the test and would skip both.
    EvRptRegisterReportClass(cls, nullptr);
    dbconfig::resetThreadConnection();

    EXPECT_EQ(withAgents, 0) << logs.all();
    EXPECT_EQ(without, GEN_REP_NO_MEDIA_AGENT) << logs.all();
    const auto causes = harness.jobManager().pendingCauses(102);
    // Must be an ASSERT: causes[0] below may only be read when there is an entry.
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].messageId, 0x230001ECu);
    EXPECT_EQ(broken, GEN_REP_DB_ERROR) << logs.all();
}
