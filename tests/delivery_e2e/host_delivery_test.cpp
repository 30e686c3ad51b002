// A demo delivery job through the host program: rpthost loads the library,
// runs job 9001 (growth saved, mailed and uploaded by FTP) and prints the
// outcome; the report reaches the save-to folder, the SMTP sink and the FTP
// server on loopback.
#include <gtest/gtest.h>

#include <string>

#include "DemoInstallation.h"
#include "LoopbackServers.h"
#include "RunProgram.h"
#include "TempInstallation.h"
#include "YVPassword.h"

namespace {

void rewrite(const std::string& db, int task, const std::string& from, const std::string& to) {
    replaceInTaskOptions(db, task, from, to);
}

}  // namespace

TEST(HostDelivery, DemoJobIsSavedMailedAndUploadedThroughTheHost) {
    TempInstallation inst("rpt-host-delivery");
    const std::string db = inst.path(kManagementDb);
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::FtpServer ftp("reports", "host-pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    loopback::useSmtpSink(inst, smtp);
    inst.setSetting("Reports", "sSaveToLocationRoots", inst.home());
    inst.writeFile("SavedReports/.keep", "");
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt("host-pw", stored));  // the installation's key file
    rewrite(db, 90, "ftp://ftp.example.test:21", ftp.url());
    rewrite(db, 90, "password=\"\"", "password=\"" + stored + "\"");
    inst.setSetting("InternetGateway", "bAllowPlainAuth", "1");  // the loopback server speaks no TLS

    ProgramResult r = runProgram(
        {RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "9001", "--task", "90", "--type", "7713"}, 180);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Pending causes: none"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0x23000558"), std::string::npos) << r.out;  // uploaded
    EXPECT_EQ(r.out.find("0x23000546"), std::string::npos) << r.out;  // no delivery failure

    std::string report;
    for (const auto& n : inst.list("Reports"))
        if (n.size() > 5 && n.compare(n.size() - 5, 5, ".html") == 0) report = n;
    ASSERT_FALSE(report.empty()) << r.out;
    const std::string bytes = inst.readFile("Reports/" + report);
    EXPECT_EQ(inst.readFile("SavedReports/" + report), bytes);
    EXPECT_EQ(loopback::readFileBytes(ftp.root() + "/daily/" + report), bytes) << r.out;
    ASSERT_TRUE(smtp.waitForMessages(1)) << r.out;
    EXPECT_GE(smtp.parse(0).envelopeTo.size(), 4u);
}
