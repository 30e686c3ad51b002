// The growth report as a job of the service: its status, pending cause,
// files and balanced output for the stored tasks of the demo database, an
// empty result and a database that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "BodyOverride.h"
#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "genReportBase.h"

namespace {

struct Case {
    const char* what;
    long long jobId;
    long long taskId;
    const char* body;     // stands in for RptHivecellGrowth (null: the real body)
    const char* dropped;  // a table dropped first (null: none)
    int status;           // the job's status
    genRepStatus cause;   // the pending cause (GEN_REP_SUCCESS: none)
    uint32_t event;       // an event the job raises (0: it raises none)
};

TEST(GrowthService, JobStatusCauseEventsAndFiles) {
    const char* const kUnreadable = "SELECT r_type, r_count1, r_count2 FROM rpt_no_such_table;";
    const Case cases[] = {
        {"HTML task", 7201, 1, nullptr, nullptr, GEN_REP_SUCCESS, GEN_REP_SUCCESS, 0},
        {"CSV task", 7202, 2, nullptr, nullptr, GEN_REP_SUCCESS, GEN_REP_SUCCESS, 0},
        // No data is reported as success, with its cause.
        {"no row", 7203, 1, "SELECT 0, 0, 0 WHERE 0;", nullptr, GEN_REP_SUCCESS, GEN_REP_NO_DATA, 0},
        {"fetch error", 7204, 1, kUnreadable, nullptr, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR, 0},
        {"table missing", 7205, 2, nullptr, "RptGrowthEntity", GEN_REP_DB_ERROR, GEN_REP_DB_ERROR, 0},
        // The task's owner is disabled: no report, the owner's event.
        {"disabled owner", 7206, 93, nullptr, nullptr, GEN_REP_USER_DISABLED, GEN_REP_USER_DISABLED, 0x2300094F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportJobRunner runner("rpt-growth-service");
        std::unique_ptr<BodyOverride> body;
        if (c.body) body.reset(new BodyOverride(runner.databasePath(), "RptHivecellGrowth", c.body));
        if (c.dropped) execSqlite(runner.databasePath(), std::string("DROP TABLE ") + c.dropped + ";");

        const ReportJobResult r = runner.run(c.jobId, 7713, c.taskId);
        EXPECT_EQ(r.status, c.status) << runner.logs().all();
        if (c.cause == GEN_REP_SUCCESS) {
            EXPECT_TRUE(r.causes.empty());
        } else {
            ASSERT_EQ(r.causes.size(), 1u);
            EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(c.cause));
        }
        if (c.event) {
            // Its own event among those of the failure notice's delivery.
            EXPECT_TRUE(std::any_of(r.events.begin(), r.events.end(),
                                    [&](const EvEventRecord& e) { return e.eventId == c.event; }));
            continue;  // no report was generated
        }
        EXPECT_TRUE(r.events.empty()) << r.events[0].text;
        // One report file, well formed whatever the outcome.
        ASSERT_EQ(r.files.size(), 1u) << ::testing::PrintToString(r.files);
        const std::string report = testfiles::readFile(r.files[0]);
        if (c.taskId == 1) {
            EXPECT_EQ(htmlcheck::balanceProblem(report), "");
        } else {
            const delimited::Records records = delimited::parse(report);
            EXPECT_EQ(records.error, "");
        }
    }
}

// The growth body reads no job selection, so a growth job writes none and
// removes none at its end: it runs even where the selection tables cannot be
// written, without a word about them.
TEST(GrowthService, JobWritesNoSelection) {
    ReportJobRunner runner("rpt-growth-service");
    execSqlite(runner.databasePath(), "ALTER TABLE RptJobSelection RENAME TO RptJobSelection_away;");
    const ReportJobResult r = runner.run(7207, 7713, 1);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
    EXPECT_FALSE(runner.logs().contains("job selection")) << runner.logs().all();
    EXPECT_EQ(r.files.size(), 1u);
    EXPECT_EQ(scalarSqlite(runner.databasePath(), "SELECT count(*) FROM RptJobSelection_away WHERE reportJobId = 7207"),
              "0");
}

}  // namespace
