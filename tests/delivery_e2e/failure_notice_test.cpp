// A failure that keeps the report from its recipients reaches them: the
// host runs the job without the capabilities that would let it write past a
// folder's mode, its report folder turns read-only at a chosen moment (or
// the web console's archive holds a page the extraction refuses), and the
// recipients get a notice that says what failed and what to do, as the
// job's events say it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "LoopbackServers.h"
#include "RunProgram.h"
#include "SmallDisk.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "WebConsoleServer.h"

namespace {

struct NoticeCase {
    const char* name;
    const char* type;
    const char* task;
    const char* job;
    // The report folder turns read-only as an entry whose name holds this
    // is made in it (null: it stays writable).
    const char* readOnlyAt;
    // The console's archive holds a link beside the report's page.
    bool linkInArchive;
    // The notice: its subject, and words of its text.
    const char* subject;
    const char* text;
    // Words of the job's output (its events) or its log that say the same
    // (REPORTS stands for the report folder).
    const char* said;
};

std::string mailText(const loopback::ParsedMail& m) {
    std::string text;
    for (const auto& p : m.parts) text += p.text;
    return text;
}

}  // namespace

TEST(FailureNotice, EachFailureThatKeepsTheReportFromItsRecipientsReachesThemAsANotice) {
    const NoticeCase cases[] = {
        {"packing the multi-file report", "7715", "94", "9005", ".7z", false,
         "Failed to send the report mail: Backup Job Summary",
         "The report mail [Backup Job Summary] could not be sent to you: the report files could not be packed.\n\n"
         "Please tell the administrator of the report server: the events of job 9005 say what went wrong.\n",
         "The report mail of job 9005 was not sent: the report files could not be packed."},
        {"a page of the embedded report refused", "8012", "80123", "801203", nullptr, true,
         "Failed to send the report mail: Daily Backups - Night",
         "The report mail [Daily Backups - Night] could not be sent to you: the report's pages from the web console "
         "could not be unpacked, or the report server's checks refused them.\n\nPlease tell the administrator of the "
         "report server: the events of job 801203 say what went wrong.\n",
         "0x23000546 Report [Daily Backups] could not be delivered: mail: the embedded report could not be prepared"},
        {"report folder read-only", "7713", "90", "9001", "_9001_", false,
         "Report [Growth Report] could not be generated",
         "<font face=\"Tahoma\" size= \"2\"  style=\"color:#fc0000;\" >The report file could not be created in the "
         "report folder.</font><br><font face=\"Tahoma\" size= \"2\"  style=\"color:#FF3366;\" >The report could "
         "not be written: the report folder of the report server is read-only. Ask the administrator of the report "
         "server to make the report folder writable again.</font><br>",
         "ERROR EvReportMgr::disposeReport() - The report folder [REPORTS] cannot be written: Permission denied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstallation inst("rpt-failure-notice");
        installDatabaseCopy(inst, demoTemplateDatabase());
        loopback::SmtpSink smtp;
        ASSERT_TRUE(smtp.start()) << smtp.lastError();
        loopback::useSmtpSink(inst, smtp);
        inst.setSetting("Reports", "nDebugLevel", "10");
        loopback::WebConsoleServer console;
        if (std::string(c.type) == "8012") {
            console.setBody(testfiles::sevenZipBytes({{"report.html", "<html><body>EMBEDDED-REPORT</body></html>"},
                                                      {"chart.png", inst.path("outside.png"), true}}));
            inst.writeFile("Base/webconsole_tokens", "1 tok-notice\n");
            ::chmod(inst.path("Base/webconsole_tokens").c_str(), 0600);
            ASSERT_TRUE(console.start()) << console.lastError();
            inst.setSetting("InternetGateway", "sCAFile", loopback::WebConsoleServer::caFile());
            inst.setSetting("WebConsole", "sConsoleURLs", console.consoleUrl());
        }
        const std::string reports = std::filesystem::weakly_canonical(inst.reportsDir()).string();
        SmallDisk disk{inst.reportsDir(), 1LL << 30};
        disk.onCreate = [&](const std::string& path) {
            if (c.readOnlyAt && path.find(c.readOnlyAt) != std::string::npos) ::chmod(reports.c_str(), 0555);
            return true;
        };
        const SmallDiskRun r = runProgramOnSmallDisk(
            disk, {"/usr/bin/setpriv", "--bounding-set=-all", "--inh-caps=-all", RPT_HOST_PATH, "run", "--home",
                   inst.home(), "--job", c.job, "--task", c.task, "--type", c.type});
        ::chmod(reports.c_str(), 0755);
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        if (!smtp.waitForMessages(1)) {
            ADD_FAILURE() << "no notice reached the recipients\n" << r.out;
            continue;
        }
        // One mail, the notice, to the recipients of the report mail.
        ASSERT_EQ(smtp.messageCount(), 1u) << r.out;
        const loopback::ParsedMail m = smtp.parse(0);
        EXPECT_EQ(m.subject, c.subject);
        EXPECT_NE(std::find(m.envelopeTo.begin(), m.envelopeTo.end(), "ops@example.com"), m.envelopeTo.end())
            << ::testing::PrintToString(m.envelopeTo);
        const std::string text = mailText(m);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        // The job's events or its log say it too.
        std::string said = c.said;
        const size_t at = said.find("REPORTS");
        if (at != std::string::npos) said.replace(at, 7, reports);
        const std::string log = inst.readFile("Log Files/ReportServer_" + std::string(c.job) + ".log");
        EXPECT_NE((r.out + log).find(said), std::string::npos) << r.out << log;
    }
}
