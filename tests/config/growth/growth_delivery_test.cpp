// The demo's mailed and uploaded growth task through the host: the report
// reaches the SMTP sink and the SFTP server, both on loopback.

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "LoopbackServers.h"
#include "RunProgram.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

using testfiles::listFilesBelow;

// Replaces every occurrence of from by to in the stored options of a task.
void rewriteTaskOptions(const std::string& db, int taskId, const std::string& from, const std::string& to) {
    EXPECT_EQ(replaceInTaskOptions(db, taskId, from, to), 1);
}

TEST(GrowthDelivery, MailedAndUploadedTaskReachesBothServers) {
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::SftpServer sftp;
    ASSERT_TRUE(sftp.start()) << sftp.lastError();

    TempInstallation inst("rpt-growth-delivery");
    loopback::useSmtpSink(inst, smtp, "reports@corp.example.net");
    inst.setSetting("InternetGateway", "sSFTPPrivateKeyFile", sftp.privateKeyFile());
    inst.setSetting("InternetGateway", "sSFTPPublicKeyFile", sftp.publicKeyFile());
    inst.setSetting("InternetGateway", "sSFTPKnownHostsFile", sftp.knownHostsFile());
    const std::string db = inst.path(kManagementDb);
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    // Task 73 names placeholder servers: point it at the loopback ones.
    const std::string folder = sftp.root() + "/VelmoraReports";
    rewriteTaskOptions(db, 73, "url=\"sftp://127.0.0.1:2222\"", "url=\"" + sftp.url() + "\"");
    rewriteTaskOptions(db, 73, "userName=\"reports\"", "userName=\"" + sftp.user() + "\"");
    rewriteTaskOptions(db, 73, "uploadFolder=\"VelmoraReports\"", "uploadFolder=\"" + folder + "\"");
    ::mkdir(folder.c_str(), 0755);

    ProgramResult r = runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "7004", "--task", "73"}, 120);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out << inst.readLog("ReportServer_7004.log");

    // The report the job wrote.
    std::vector<std::string> reports;
    listFilesBelow(inst.reportsDir(), reports);
    std::string report;
    for (const auto& f : reports)
        if (f.find("GrowthReport_") != std::string::npos && f.size() > 5 && f.compare(f.size() - 5, 5, ".html") == 0)
            report = f;
    ASSERT_FALSE(report.empty()) << r.out;
    const std::string bytes = loopback::readFileBytes(report);
    const std::string name = report.substr(report.rfind('/') + 1);

    // Mail: both addresses in the envelope, the report in the message.
    ASSERT_TRUE(smtp.waitForMessages(1)) << smtp.logText() << inst.readLog("ReportServer_7004.log");
    loopback::ParsedMail mail = smtp.parse(0);
    ASSERT_TRUE(mail.parsed);
    auto has = [&](const std::string& address) {
        for (const auto& to : mail.envelopeTo)
            if (to == address) return true;
        return false;
    };
    EXPECT_TRUE(has("growth@corp.example.net"));
    EXPECT_TRUE(has("ops@corp.example.net"));
    // E-mail type 2: the report itself is attached.
    bool attached = false;
    for (const auto& part : mail.parts)
        attached = attached || (part.disposition == "attachment" && part.sha256 == loopback::sha256Hex(bytes));
    EXPECT_TRUE(attached) << mail.raw.substr(0, 3000);
    EXPECT_NE(mail.subject.find("Growth Report"), std::string::npos) << mail.subject;

    // Upload: the same bytes in the upload folder.
    std::vector<std::string> uploaded;
    listFilesBelow(sftp.root(), uploaded);
    ASSERT_EQ(uploaded.size(), 1u) << sftp.logText() << inst.readLog("ReportServer_7004.log");
    EXPECT_EQ(uploaded[0], folder + "/" + name);
    EXPECT_EQ(loopback::readFileBytes(uploaded[0]), bytes);
}

}  // namespace
