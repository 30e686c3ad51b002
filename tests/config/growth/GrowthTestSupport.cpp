/*
 * Runs the growth procedure and the growth report against one demo installation that the whole
 * test program shares. Paths, SQL and report runs all pass through installation(), which sets it
 * up on the first call. Reading rows goes straight to the database layer, so a test has to touch
 * the installation first. Statements run by one test stay visible to later ones.
 */
#include "GrowthTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "Db/Proc/RptHivecellGrowth.h"
#include "SqliteExec.h"
#include "report/config/genReportsHiveCellGrowth.h"

namespace growthtest {

namespace {

TempInstallation* g_inst = nullptr;

void ensure() {
    if (g_inst) return;
    // Set before the read below, so a nested call to ensure() would return at once.
    g_inst = &sharedDemoInstallation("rpt-growth");
    // Open it once through the database layer, so that the procedure bodies
    // are loaded before a test stands its own in.
    readGrowthRows(1);
}

}  // namespace

TempInstallation& installation() {
    ensure();
    return *g_inst;
}

std::string databasePath() { return installation().path(kManagementDb); }

void exec(const std::string& sql) { execSqlite(databasePath(), sql); }

std::string scalar(const std::string& sql) { return scalarSqlite(databasePath(), sql, "", ""); }

GrowthRows readGrowthRows(int jobId) {
    GrowthRows out;
    RptHivecellGrowth rec(nullptr);
    int rc = rec.setValues(jobId);
    // If setValues fails, its code is returned with no rows; a fetch that fails midway returns its
    // code beside the rows already collected.
    if (rc == 0) {
        const RptHivecellGrowth_t* r = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                 [&] { out.rows.emplace_back(r->r_type, r->r_count1, r->r_count2); });
    }
    out.code = rc;
    return out;
}

ReportRun runGrowthReport(const ReportSetup& setup) {
    installation();
    ReportRun run;
    // Only format 2 gets .csv; format 5 takes the comma delimiter below but still writes to the
    // .html name.
    const std::string path =
        installation().path("Reports/growth-test" + std::string(setup.format == 2 ? ".csv" : ".html"));
    {
        genReportsHiveCellGrowth report(setup.jobId);
        if (!setup.jobOptionsXml.empty()) {
            CNMessageBase options(12, 262);
            EXPECT_EQ(options.unserialize(setup.jobOptionsXml), 0);
            report.setReportOptions(options);
        }
        report.setUserId(setup.userId);
        report.setFormat(setup.format);
        if (setup.format == 2 || setup.format == 5) report.setTextDelim(",");
        report.setReportTitle();
        if (setup.reportTime) {
            // The report's now, which its end-only values are counted to.
            report.setReportTime(static_cast<time_t>(setup.reportTime));
            report.setDataTime(static_cast<time_t>(setup.reportTime));
        }
        EXPECT_TRUE(report.setReportFile(path.c_str()));
        run.status = report.generateReport();
    }
    // Read only after the block above has destroyed the report object. If no file was written,
    // output stays empty.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    run.output = ss.str();
    // Every run of a format reuses this path, so a leftover file could pass for the next run's
    // output.
    std::remove(path.c_str());
    return run;
}

}  // namespace growthtest
