// Demo web reports through the host program: rpthost runs the jobs of the
// web-report tasks against a loopback HTTPS console (certificate from a
// test CA given in [InternetGateway] sCAFile) and mails to an SMTP sink.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "LoopbackServers.h"
#include "RunProgram.h"
#include "TempInstallation.h"
#include "WebConsoleServer.h"
#include "YvWebConsole.h"

namespace {

using loopback::WebConsoleServer;

// This value ties the set-up to the checks: SetUp writes it to the tokens file, the console must
// receive it in the zsdktoken header, and the job's log must not contain it.
const char* const kToken = "tok-77c1-SECRET";

// Every test gets a new fixture object, so the console's request list starts empty and a test can
// demand an exact count. The settings and the tokens file are complete before a test starts the
// host.
class HostWebConsole : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside the builder returns only from the builder. The macro makes SetUp
        // stop as well, so that no settings are written on top of a half-built installation.
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        ASSERT_TRUE(console.start()) << console.lastError();
        inst.setSetting("InternetGateway", "sCAFile", WebConsoleServer::caFile());
        inst.setSetting("WebConsole", "sConsoleURLs", console.consoleUrl());
        inst.writeFile("Base/webconsole_tokens", std::string("1 ") + kToken + "\n");
        ::chmod(inst.path("Base/webconsole_tokens").c_str(), 0600);
    }

    // The host is a separate process: what a test wants it to see must be in the installation's
    // files before this call, and the results come back as exit code, output and files.
    ProgramResult runTask(int task, int job) {
        return runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", std::to_string(job), "--task",
                           std::to_string(task), "--type", "8012"},
                          180);
    }

    // The pattern has to match the whole file name, not a part of it. The first match in the order
    // of the list wins, and an empty string means that no name matched, so callers check for it.
    std::string reportNamed(const std::string& pattern) {
        const std::regex re(pattern);
        for (const auto& n : inst.list("Reports"))
            if (std::regex_match(n, re)) return n;
        return "";
    }

    void expectNothingSecretLogged(int job) {
        const std::string log = inst.readFile("Log Files/ReportServer_" + std::to_string(job) + ".log");
        // Without this check a missing or empty log would pass both searches below.
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(log.find(kToken), std::string::npos);
        EXPECT_EQ(log.find("SECRETCOOKIE"), std::string::npos);
    }

    // Members are destroyed in reverse order, so the console goes away before the installation
    // does.
    TempInstallation inst{"rpt-host-web"};
    WebConsoleServer console;
};

TEST_F(HostWebConsole, HtmlReportIsDownloadedAndMailedWithItsNameAndUnsubscribeLink) {
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::useSmtpSink(inst, smtp);
    // The link searched for at the end of this test depends on this switch.
    inst.setSetting("Reports", "nIncludeUnsubscribeLink", "1");

    ProgramResult r = runTask(80121, 801201);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;

    // The path the manager chose: name and schedule, thread id, job id, time.
    const std::string report = reportNamed(R"(DailyBackups-Night_\d+_801201_\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.html)");
    ASSERT_FALSE(report.empty()) << r.out;
    auto requests = console.requests();
    // One request exactly: a repeated download would fail here, and the index 0 below needs the
    // entry.
    ASSERT_EQ(requests.size(), 1u);
    // The console's answer repeats the target it was asked for, so this comparison shows that the
    // file holds the unchanged answer to this very request.
    EXPECT_EQ(inst.readFile("Reports/" + report), "REPORT " + requests[0].target);
    // The comparison covers the order of the parameters too, and a parameter too many fails as
    // well as a missing one.
    EXPECT_EQ(requests[0].queryKeys(),
              (std::vector<std::string>{"directDownload", "isRelative", "url", "exportType", "filePrefix", "jobId"}));
    EXPECT_EQ(requests[0].query("jobId"), "801201");
    EXPECT_EQ(requests[0].header("zsdktoken"), kToken);
    EXPECT_EQ(requests[0].header("localeName"), "en_US");
    EXPECT_FALSE(requests[0].has("taskId"));
    EXPECT_FALSE(requests[0].has("isEndUserSecurity"));

    ASSERT_TRUE(smtp.waitForMessages(1)) << r.out;
    loopback::ParsedMail mail = smtp.parse(0);
    EXPECT_EQ(mail.envelopeTo, std::vector<std::string>{"ops@example.com"});
    // The attachment name: report name and schedule, cleaned, and the
    // report time; the same stamp as the report's file name.
    const std::string stamp = report.substr(report.size() - 24, 19);
    // The stamp is cut from the end of the report's file name: the last 24 characters are its 19
    // and the 5 of ".html". The thread id and the job id of that file name do not appear in the
    // attachment's name.
    const loopback::MailPart* attached = mail.find("DailyBackups-Night_" + stamp + ".html");
    ASSERT_NE(attached, nullptr) << mail.raw;
    // The unsubscribe link with the recipient's address (percent-encoded).
    bool unsubscribe = false;
    // The link may stand in whichever part carries the text. It is searched in its HTML form,
    // where the "&" between the parameters is written "&amp;".
    for (const auto& p : mail.parts) {
        if (p.text.find("https://console.corp.example.net/webconsole/unsubscribeFromReportSchedule.do?taskId=80121"
                        "&amp;emailId=ops%40example.com") != std::string::npos)
            unsubscribe = true;
    }
    EXPECT_TRUE(unsubscribe) << mail.raw;
    expectNothingSecretLogged(801201);
}

TEST_F(HostWebConsole, CompressedCsvReportAsksForACompressedFile) {
    ProgramResult r = runTask(80122, 801202);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    EXPECT_FALSE(reportNamed(R"(StorageUsage-Morning_\d+_801202_.*\.zip)").empty()) << r.out;
    auto requests = console.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The same list as for the HTML report with compressFile added between exportType and
    // filePrefix.
    EXPECT_EQ(requests[0].queryKeys(), (std::vector<std::string>{"directDownload", "isRelative", "url", "exportType",
                                                                 "compressFile", "filePrefix", "jobId"}));
    EXPECT_EQ(requests[0].query("exportType"), "csv");
    expectNothingSecretLogged(801202);
}

TEST_F(HostWebConsole, ReadinessWebReportSubmitsItsCheckAndStillRuns) {
    ProgramResult r = runTask(80124, 801204);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    // The readiness check is not a call to the console: the one request is the report's download.
    EXPECT_EQ(console.requests().size(), 1u);
    // The host submitted this request in its own process; it can be read here once the run has
    // ended.
    auto recorded = HSHCReadiness::recordedRequests();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].userId, 1);
    CNMessageBase job(12, 262);
    ASSERT_EQ(job.unserialize(recorded[0].xml), 0);
    const auto& clients = job.getObject(std::string("reportJobOption"))
                              .getObject(std::string("reportOption"))
                              .getObject(std::string("entitySelection"))
                              .getList(std::string("clientList"));
    ASSERT_EQ(clients.size(), 2u);
    EXPECT_EQ(clients[0].getInt64(std::string("clientId")), 3);
    EXPECT_EQ(clients[1].getInt64(std::string("clientId")), 4);
}

// A web report no console made: the failure notice to the recipients says
// why in the reader's words, between the failure reason and what to do.
TEST_F(HostWebConsole, FailureNoticeSaysWhyTheConsoleMadeNoReport) {
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::useSmtpSink(inst, smtp);
    // A second console, which answers 500 below the reports path. The fixture's own console keeps
    // running, but the setting written in the loop no longer points to it.
    WebConsoleServer failing;
    failing.setRoute("/webconsole/reports/", 500, "Internal error");
    ASSERT_TRUE(failing.start()) << failing.lastError();
    const std::string answeredError = "The web console answered with an error instead of the report.";
    // The last case repeats task 80123 under a job id of its own, now with no console to answer,
    // so the same task must give a different explanation.
    const struct {
        int task, job;
        bool reachable;
        std::string why;
    } cases[] = {{80121, 801201, true, answeredError},
                 {80123, 801203, true, answeredError},
                 {80125, 801205, true, answeredError},
                 {80123, 801213, false, "The web console could not be reached."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.task) + (c.reachable ? "" : " unreachable"));
        inst.setSetting("WebConsole", "sConsoleURLs",
                        c.reachable ? failing.consoleUrl() : std::string("https://127.0.0.1:9/webconsole/"));
        // The sink keeps the mails of all the cases. The count before the run is therefore the
        // index of the next mail: with 2 mails there, the test waits for 3 and parses number 2.
        const size_t before = smtp.messageCount();
        ProgramResult r = runTask(c.task, c.job);
        // The exit code is 0 even for a failed report; the failure shows only in the status line
        // of the output.
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 1 "), std::string::npos) << r.out;
        ASSERT_TRUE(smtp.waitForMessages(before + 1)) << r.out;
        std::string html;
        for (const auto& p : smtp.parse(before).parts) html += p.text;
        // The angle brackets in the three searches demand that the text begins right after a tag,
        // and for the first two that it also ends at one.
        const size_t reason = html.find(">The report could not be generated.<");
        const size_t why = html.find(">" + c.why + "<");
        const size_t toDo = html.find(">What to do: ");
        // These three checks must come before the order is compared: npos is the largest value, so
        // a missing later text would pass as standing after the earlier one.
        ASSERT_NE(reason, std::string::npos) << html;
        ASSERT_NE(why, std::string::npos) << html;
        ASSERT_NE(toDo, std::string::npos) << html;
        EXPECT_LT(reason, why);
        EXPECT_LT(why, toDo);
    }
}

// Without a console the report fails; an event says why, and the refused
// failure notice names no report file (none was written).
TEST(HostWebConsoleBare, WithoutAnAnsweringConsoleTheJobEndsWithStatusOne) {
    // No console is started and no console address is set here, so the host works with what the
    // demo database brings.
    TempInstallation inst("rpt-host-web-bare");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    for (const char* task : {"80122", "80121"}) {
        SCOPED_TRACE(task);
        // The job id is the task id with a 0 put in before its last digit: "80122" gives "801202".
        const std::string job = std::string(task).substr(0, 4) + "0" + std::string(task).substr(4);
        ProgramResult r = runProgram(
            {RPT_HOST_PATH, "run", "--home", inst.home(), "--job", job, "--task", task, "--type", "8012"}, 180);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 1 "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("0x230001E1"), std::string::npos) << r.out;
        // The address is searched only up to "web0", so the rest of the host name is left open.
        EXPECT_NE(r.out.find("[minor] 0x23000549 No web console could make the web report: https://web0"),
                  std::string::npos)
            << r.out;
        // No report file was written: the mail refusal names none, not
        // even as empty brackets.
        EXPECT_EQ(r.out.find("Report file ["), std::string::npos) << r.out;
    }
}

}  // namespace
