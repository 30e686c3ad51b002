// The demo's end-user-security task through the host program: one mail per
// permission group reaches the SMTP sink on loopback, and the task's stored
// options are those it started with afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "DemoInstallation.h"
#include "LoopbackServers.h"
#include "RunProgram.h"
#include "TempInstallation.h"
#include "SqliteExec.h"

namespace {

std::string scalar(const std::string& db, const std::string& sql) { return scalarSqlite(db, sql, "<none>"); }

TEST(SecurityHost, TheDemoSecurityTaskMailsOneReportPerPermissionGroup) {
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    TempInstallation inst("rpt-security-host");
    loopback::useSmtpSink(inst, smtp, "reports@corp.example.net");
    const std::string db = inst.path(kManagementDb);
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    const std::string taskOptions = scalar(db, "SELECT xmlOptions FROM TM_Task WHERE taskId = 150");

    ProgramResult r = runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "1701", "--task", "150"}, 180);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out << inst.readLog("ReportServer_1701.log");

    ASSERT_TRUE(smtp.waitForMessages(3)) << smtp.logText() << inst.readLog("ReportServer_1701.log");
    EXPECT_EQ(smtp.messageCount(), 3u);
    std::set<std::string> firstRecipients;
    for (size_t i = 0; i < smtp.messageCount(); ++i) {
        loopback::ParsedMail m = smtp.parse(i);
        ASSERT_FALSE(m.envelopeTo.empty());
        firstRecipients.insert(*std::min_element(m.envelopeTo.begin(), m.envelopeTo.end()));
    }
    EXPECT_EQ(firstRecipients, (std::set<std::string>{"admin@corp.example.net", "ana.torres@corp.example.net",
                                                      "john.smith@corp.example.net"}));
    // The job's stored options are the task's, byte for byte; the task kept
    // its owner and user.
    EXPECT_EQ(scalar(db, "SELECT xmlValue FROM TM_JobOptionsXML WHERE jobId = 1701"), taskOptions);
    EXPECT_EQ(scalar(db, "SELECT xmlOptions FROM TM_Task WHERE taskId = 150"), taskOptions);
    EXPECT_EQ(scalar(db, "SELECT userId || '/' || ownerId FROM TM_Task WHERE taskId = 150"), "1/1");
}

}  // namespace
