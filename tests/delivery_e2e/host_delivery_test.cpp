// Demo delivery jobs through the host program: rpthost loads the library,
// runs the job and prints the outcome.  Job 9001 (growth saved, mailed and
// uploaded by FTP) reaches the save-to folder, the SMTP sink and the FTP
// server on loopback; a mail whose recipients were all refused before it
// could go fails the job on every road; a recipient the server refuses is
// named in an event of a job that still succeeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "LoopbackServers.h"
#include "RunProgram.h"
#include "SqliteExec.h"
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

namespace {

// A demo installation whose mail goes to a loopback sink (refusing the
// given recipients), and a job of it run through the host.
struct MailedDemo {
    TempInstallation inst{"rpt-host-mail"};
    const std::string db = inst.path(kManagementDb);
    loopback::SmtpSink smtp;

    void prepare(const std::vector<std::string>& refused = {}) {
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        for (const auto& a : refused) smtp.refuseRecipient(a);
        ASSERT_TRUE(smtp.start()) << smtp.lastError();
        loopback::useSmtpSink(inst, smtp);
    }
    ProgramResult run(int job, int task) {
        return runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", std::to_string(job), "--task",
                           std::to_string(task), "--type", "7713"},
                          180);
    }
};

const char kMailCauseLine[] = "\n  0x23000547 The report was written, but the report mail could not be sent.\n";

}  // namespace

// Every address the job could mail is invalid: the options' free addresses,
// the users' (client owners included) and the external groups'.  The mail
// reaches nobody, so the job ends as when the server refuses every
// recipient: status 1, the mail's pending cause and a delivery event, and
// no word of a server that was never asked.  The failure notice of a job
// whose owner is disabled fails the same way (the job keeps its 55).
TEST(HostDelivery, AMailWhoseRecipientsWereAllRefusedFailsOnEveryRoad) {
    struct Case {
        const char* road;
        int task, job;
        const char* address;  // the task's free address, made invalid
        const char* status;
        const char* step;  // of the delivery event
        const char* sql;   // more changes of the recipients
        std::vector<std::string> said;  // events that name recipients left out
    } cases[] = {
        {"plain", 92, 9003, "ops@example.com", "Status: 1 (general failure)", "mail", "",
         {"0x23000BCB The report mail does not go to [not an address]: not a valid e-mail address."}},
        {"end-user security, per permission group", 150, 1501, "audit@corp.example.net",
         "Status: 1 (general failure)", "mail", "", {}},
        // Two of the three owners have no address at all.
        {"client owners", 151, 1502, nullptr, "Status: 1 (general failure)", "mail",
         "UPDATE UMUsers SET email = '' WHERE login IN ('jsmith', 'mlee');",
         {"0x23000BCB The report mail does not go to [not an address]: not a valid e-mail address.",
          "0x23000BCC The report mail does not go to client owner jsmith: the owner has no e-mail address.",
          "0x23000BCC The report mail does not go to client owner mlee: the owner has no e-mail address."}},
        {"failure notice", 93, 9004, "ops@example.com;dev@example.com",
         "Status: 55 (the schedule owner or recipient is deleted or disabled)", "failure notice", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        MailedDemo demo;
        ASSERT_NO_FATAL_FAILURE(demo.prepare());
        execSqlite(demo.db,
                   "UPDATE UMUsers SET email = 'not an address'; UPDATE UMDSgroups SET email = 'not an address';");
        if (c.address) { ASSERT_EQ(replaceInTaskOptions(demo.db, c.task, c.address, "not an address"), 1); }
        if (*c.sql) execSqlite(demo.db, c.sql);

        ProgramResult r = demo.run(c.job, c.task);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(std::string(c.status) + "\n"), std::string::npos) << r.out;
        // (A permission group's report without data keeps its own status
        // and cause, as it does when the server refuses its mail.)
        if (std::string(c.step) == "mail") { EXPECT_NE(r.out.find(kMailCauseLine), std::string::npos) << r.out; }
        EXPECT_NE(r.out.find(std::string("] could not be delivered: ") + c.step +
                             ": no recipient with a valid e-mail address is left\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("The mail server refused"), std::string::npos) << r.out;
        for (const auto& text : c.said) EXPECT_NE(r.out.find("[minor] " + text + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(demo.smtp.messageCount(), 0u);
    }
}

// Task 151: the first of the three owners (atorres) has no valid address,
// the last (mlee) none at all.  jsmith gets the report, each of the other
// two is named in an event, and the job is no success: its cause is that of
// the undelivered mail, not of the last owner's report.
TEST(HostDelivery, AClientOwnerWithoutAValidAddressFailsTheJobWithTheMailsCause) {
    MailedDemo demo;
    ASSERT_NO_FATAL_FAILURE(demo.prepare());
    execSqlite(demo.db,
               "UPDATE UMUsers SET email = 'not an address' WHERE login = 'atorres';"
               "UPDATE UMUsers SET email = '' WHERE login = 'mlee';");

    ProgramResult r = demo.run(1502, 151);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 1 (general failure)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("Pending causes:") + kMailCauseLine + "Events:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[minor] 0x23000BCB The report mail does not go to [not an address]: not a valid e-mail "
                         "address.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("[minor] 0x23000BCC The report mail does not go to client owner mlee: the owner has no "
                         "e-mail address.\n"),
              std::string::npos)
        << r.out;
    ASSERT_TRUE(demo.smtp.waitForMessages(1)) << r.out;
    EXPECT_EQ(demo.smtp.messageCount(), 1u);
    EXPECT_EQ(demo.smtp.parse(0).envelopeTo, std::vector<std::string>{"john.smith@corp.example.net"});
}

// Task 92 mails two addresses and the server refuses one: the other gets
// the mail and the job succeeds, but its printout names the refused address.
TEST(HostDelivery, ARecipientTheServerRefusedIsNamedInTheJobsEvents) {
    MailedDemo demo;
    ASSERT_NO_FATAL_FAILURE(demo.prepare({"ops@example.com"}));
    ASSERT_EQ(replaceInTaskOptions(demo.db, 92, "<EmailAddresses>ops@example.com<",
                                   "<EmailAddresses>ops@example.com;dev@example.com<"),
              1);

    ProgramResult r = demo.run(9003, 92);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)\nPending causes: none\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[minor] 0x23000BCA The mail server refused the report mail for ops@example.com; it went "
                         "to the other recipients.\n"),
              std::string::npos)
        << r.out;
    ASSERT_TRUE(demo.smtp.waitForMessages(1)) << r.out;
    EXPECT_EQ(demo.smtp.parse(0).envelopeTo, std::vector<std::string>{"dev@example.com"});
}
