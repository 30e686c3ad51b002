// Demo delivery jobs through the service against peers that do not simply
// take everything: a mail server that refuses one recipient or offers
// STARTTLS, an FTP server reached only through a proxy, a new installation's
// save-to folder, and a database error in the schedule owner's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DBtable.h"
#include "DemoInstallation.h"
#include "EvEvent.h"
#include "LoopbackServers.h"
#include "ServiceHarness.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "YVPassword.h"
#include "genReportBase.h"

namespace {

constexpr long kWaitMs = 180000;
// Task 90 mails jsmith, mlee, the group Report Viewers and two addresses,
// saves to "[TAVOLYHOME]/SavedReports" and uploads to ftp.example.test.
constexpr int kTask = 90;
constexpr long long kJob = 9001;

const std::string& demoTemplate() {
    static const std::string path = sharedDemoInstallation("rpt-peers-demo").path(kManagementDb);
    return path;
}

class DeliveryPeers : public ::testing::Test {
protected:
    // The installation exactly as a new one is made: no settings beyond
    // those of prepareInstallation except the mail server's address.
    void SetUp() override {
        // The shared demo first: the installation made after it is focused.
        const std::string demo = demoTemplate();
        inst.reset(new TempInstallation("rpt-peers"));
        installDatabaseCopy(*inst, demo);
        EvEventJournal::clear();
    }
    void start() {
        loopback::useSmtpSink(*inst, smtp);
        logs.reset(new LogCapture());
        harness.reset(new ServiceHarness());
        ASSERT_NE(harness->service(), nullptr);
    }
    void TearDown() override {
        harness.reset();
        logs.reset();
        dbconfig::resetThreadConnection();
        inst.reset();
    }
    void exec(const std::string& sql) { execSqlite(inst->path(kManagementDb), sql); }
    void replaceInTask(const std::string& from, const std::string& to) {
        ASSERT_EQ(replaceInTaskOptions(inst->path(kManagementDb), kTask, from, to), 1);
    }
    void withoutUpload() { replaceInTask(" uploadProtocol=\"1\"", ""); }
    int run() { return harness->runJob(kJob, 7713, kTask, kWaitMs); }
    std::string allLogs() { return logs ? logs->all() : ""; }

    std::unique_ptr<TempInstallation> inst;
    loopback::SmtpSink smtp;
    std::unique_ptr<LogCapture> logs;
    std::unique_ptr<ServiceHarness> harness;
};

TEST_F(DeliveryPeers, ARefusedRecipientDoesNotKeepTheMailFromTheOthers) {
    smtp.refuseRecipient("ops@example.com");
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    withoutUpload();
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_EQ(run(), 0) << allLogs();
    ASSERT_TRUE(smtp.waitForMessages(1)) << allLogs();
    EXPECT_EQ(smtp.messageCount(), 1u);
    const loopback::ParsedMail m = smtp.parse(0);
    for (const char* accepted : {"john.smith@corp.example.net", "maria.lee@corp.example.net", "dev@example.com"})
        EXPECT_NE(std::find(m.envelopeTo.begin(), m.envelopeTo.end(), accepted), m.envelopeTo.end()) << accepted;
    EXPECT_EQ(std::find(m.envelopeTo.begin(), m.envelopeTo.end(), "ops@example.com"), m.envelopeTo.end());
    EXPECT_EQ(logs->count("The mail server refused the recipient [ops@example.com]"), 1u) << allLogs();
    EXPECT_TRUE(harness->jobManager().pendingCauses(kJob).empty());
    // The job still succeeds, and its record names the refused address.
    std::vector<std::string> refusals;
    for (const auto& e : EvEventJournal::entriesForJob(kJob))
        if (e.eventId == 0x23000BCA) refusals.push_back(e.text);
    EXPECT_EQ(refusals, std::vector<std::string>{"The mail server refused the report mail for ops@example.com; it "
                                                 "went to the other recipients."})
        << allLogs();
}

TEST_F(DeliveryPeers, AServerThatOffersStartTlsGetsTheMailEncrypted) {
    smtp.offerStartTls();
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    withoutUpload();
    // Only the trust anchor of the test's certificate; no TLS setting.
    inst->setSetting("Mail", "sCAFile", smtp.certFile());
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_EQ(run(), 0) << allLogs();
    ASSERT_TRUE(smtp.waitForMessages(1)) << allLogs();
    EXPECT_TRUE(smtp.parse(0).encrypted);
}

TEST_F(DeliveryPeers, AnUploadGoesThroughTheProxyToAServerReachableOnlyThere) {
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::FtpServer ftp("reports", "s3cret-pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    loopback::ConnectProxy proxy;
    ASSERT_TRUE(proxy.start()) << proxy.lastError();
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt("s3cret-pw", stored));
    // ftp.example.test resolves nowhere but in the proxy.
    const std::string server = "ftp.example.test:" + std::to_string(ftp.port());
    replaceInTask("ftp://ftp.example.test:21", "ftp://" + server);
    replaceInTask("password=\"\"", "password=\"" + stored + "\"");
    inst->setSetting("InternetGateway", "sProxy", proxy.url());
    inst->setSetting("InternetGateway", "bAllowPlainAuth", "1");  // the loopback FTP server speaks no TLS
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_EQ(run(), 0) << allLogs();
    std::vector<std::string> uploaded = inst->list("Reports");
    std::string name;
    for (const auto& n : uploaded)
        if (n.size() > 5 && n.compare(n.size() - 5, 5, ".html") == 0 && n.compare(0, 5, "temp_") != 0) name = n;
    ASSERT_FALSE(name.empty());
    const std::string uploadedBytes = loopback::readFileBytes(ftp.root() + "/daily/" + name);
    EXPECT_FALSE(uploadedBytes.empty()) << allLogs();
    EXPECT_TRUE(uploadedBytes == loopback::readFileBytes(inst->path("Reports/" + name)));
    const std::vector<std::string> tunnels = proxy.tunnels();
    ASSERT_FALSE(tunnels.empty());
    EXPECT_EQ(tunnels.front(), server);
}

TEST_F(DeliveryPeers, ANewInstallationSavesIntoItsOwnSaveToFolder) {
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    withoutUpload();
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_EQ(run(), 0) << allLogs();
    std::vector<std::string> saved = inst->list("SavedReports");
    ASSERT_EQ(saved.size(), 1u) << allLogs();
    EXPECT_EQ(inst->readFile("SavedReports/" + saved[0]), inst->readFile("Reports/" + saved[0]));
}

TEST_F(DeliveryPeers, ADatabaseErrorInTheOwnerCheckIsNoDisabledOwner) {
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    withoutUpload();
    exec("ALTER TABLE UMUsers RENAME TO UMUsers_away");
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_EQ(run(), 3) << allLogs();
    const auto causes = harness->jobManager().pendingCauses(kJob);
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].messageId, genReportBase::getGUIErrorId(static_cast<genRepStatus>(3)));
    // Nobody is told that the owner is disabled: no event, no failure notice.
    for (const auto& e : EvEventJournal::entriesForJob(kJob)) EXPECT_NE(e.eventId, 0x2300094Fu);
    for (size_t i = 0; i < smtp.messageCount(); ++i)
        EXPECT_EQ(smtp.parse(i).subject.find("could not be generated"), std::string::npos) << smtp.parse(i).subject;
    EXPECT_EQ(logs->count("Deleted or Disabled"), 0u) << allLogs();
}

}  // namespace
