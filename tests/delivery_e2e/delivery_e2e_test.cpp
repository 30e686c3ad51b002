// Delivery of demo jobs through the service as the host drives it: save-to
// folder, mail to users, a group and addresses (SMTP sink), FTP and SFTP
// upload (loopback servers), PDF, a packed multi-file report, copies to
// client machines, and the failure notice of a report that failed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <csignal>
#include <mutex>
#include <sstream>

#include "C7zip.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "EvAdmTask.h"
#include "EvEvent.h"
#include "EvReturnData.h"
#include "FileShareAutoMount.h"
#include "EvReportMgr.h"
#include "LoopbackServers.h"
#include "SectionReport.h"
#include "ServiceHarness.h"
#include "SmallPdf.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "YVPassword.h"
#include "genReportBase.h"

namespace {

constexpr long kWaitMs = 180000;

const std::string& demoTemplate() {
    static const std::string path = sharedDemoInstallation("rpt-e2e-demo").path(kManagementDb);
    return path;
}

std::string fileBytes(const std::string& path) { return loopback::readFileBytes(path); }

class DeliveryE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        inst.reset(new TempInstallation("rpt-e2e"));
        inst->setSetting("Reports", "nScheduledReportsMaxThreads", "4");
        inst->setSetting("Reports", "nDebugLevel", "10");
        inst->setSetting("Reports", "sSaveToLocationRoots", inst->home());
        inst->writeFile("SavedReports/.keep", "");
        installDatabaseCopy(*inst, demoTemplate());
        ASSERT_TRUE(smtp.start()) << smtp.lastError();
        loopback::useSmtpSink(*inst, smtp);
        EvEventJournal::clear();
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
    void exec(const std::string& sql) { execSqlite(inst->path("db/management.db"), sql); }
    void replaceInTask(int task, const std::string& from, const std::string& to) {
        exec("UPDATE TM_Task SET xmlOptions = replace(xmlOptions, " + sqlText(from) + ", " + sqlText(to) +
             ") WHERE taskId = " + std::to_string(task));
    }
    int runJob(long long job, int type, int task) { return harness->runJob(job, type, task, kWaitMs); }
    // Runs task (of the growth report) as job with `from` of its options
    // replaced by `to` (nothing when `from` is empty), as user 3 when the
    // options then name user 3; the options are put back afterwards.
    int runChangedTask(long long job, int task, const std::string& from, const std::string& to) {
        exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" + std::to_string(job) + ", " +
             std::to_string(task) + ", 2, 0)");
        if (!from.empty()) replaceInTask(task, from, to);
        exec("UPDATE TM_Task SET userId = 3, ownerId = 3 WHERE taskId = " + std::to_string(task) +
             " AND xmlOptions LIKE '%userId=\"3\"%'");
        const int status = runJob(job, 7713, task);
        if (!from.empty()) replaceInTask(task, to, from);
        return status;
    }
    // The report file of a job: the one file in Reports whose name the log
    // line "Successfully generated report" gave as the URL.  The report's
    // header file ("temp_<report>") does not count: the job manager learns of
    // the completion before the report object (which removes it) is deleted.
    std::string reportFileOf(const std::string& ending) {
        for (const auto& name : inst->list("Reports"))
            if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0 &&
                name.find("_email_body") == std::string::npos && name.compare(0, 5, "temp_") != 0)
                return inst->path("Reports/" + name);
        return "";
    }
    size_t lineIndex(const std::string& text) {
        auto lines = logs->lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return i;
        return static_cast<size_t>(-1);
    }
    std::string allLogs() { return logs->all(); }
    std::vector<uint32_t> eventIds(uint64_t job) {
        std::vector<uint32_t> ids;
        for (const auto& e : EvEventJournal::entriesForJob(job)) ids.push_back(e.eventId);
        return ids;
    }

    std::unique_ptr<TempInstallation> inst;
    std::unique_ptr<LogCapture> logs;
    std::unique_ptr<ServiceHarness> harness;
    loopback::SmtpSink smtp;
};

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

TEST_F(DeliveryE2E, ReportIsSavedMailedAndUploadedByFtpInOrder) {
    loopback::FtpServer ftp("reports", "s3cret-pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt("s3cret-pw", stored));
    replaceInTask(90, "ftp://ftp.example.test:21", ftp.url());
    replaceInTask(90, "password=\"\"", "password=\"" + stored + "\"");
    // The loopback FTP server speaks no TLS.
    inst->setSetting("InternetGateway", "bAllowPlainAuth", "1");

    ASSERT_EQ(runJob(9001, 7713, 90), 0) << allLogs();
    EXPECT_TRUE(harness->jobManager().pendingCauses(9001).empty());
    const std::string report = reportFileOf(".html");
    ASSERT_FALSE(report.empty());
    const std::string name = report.substr(report.rfind('/') + 1);
    const std::string bytes = fileBytes(report);
    ASSERT_FALSE(bytes.empty());

    // Saved: "[TAVOLYHOME]" stood for the software directory.
    EXPECT_EQ(fileBytes(inst->path("SavedReports/" + name)), bytes);
    EXPECT_FALSE(inst->exists("[TAVOLYHOME]"));

    // Mailed once to the users, the group and the addresses.
    ASSERT_TRUE(smtp.waitForMessages(1)) << allLogs();
    loopback::ParsedMail m = smtp.parse(0);
    for (const char* a :
         {"john.smith@corp.example.net", "maria.lee@corp.example.net", "ops@example.com", "dev@example.com"})
        EXPECT_TRUE(contains(m.envelopeTo, a)) << a << " missing; got " << ::testing::PrintToString(m.envelopeTo);
    // Report Viewers' members that get mail (jsmith, mlee) are named as
    // users already: the envelope names each address once.
    EXPECT_EQ(m.envelopeTo.size(), 4u) << ::testing::PrintToString(m.envelopeTo);
    EXPECT_EQ(smtp.messageCount(), 1u);

    // Uploaded by FTP into the folder of the options.
    EXPECT_EQ(fileBytes(ftp.root() + "/daily/" + name), bytes) << allLogs() << ftp.logText();

    // The steps in their order.
    size_t generated = lineIndex("Successfully generated report");
    size_t saved = lineIndex("copied to the save-to location");
    size_t mailed = lineIndex("E-mailed the report");
    size_t uploading = lineIndex("Uploading [");
    size_t uploaded = lineIndex("was successful");
    ASSERT_NE(uploaded, static_cast<size_t>(-1)) << allLogs();
    EXPECT_LT(generated, saved);
    EXPECT_LT(saved, mailed);
    EXPECT_LT(mailed, uploading);
    EXPECT_LT(uploading, uploaded);
    auto ids = eventIds(9001);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 0x23000558u), ids.end());  // uploaded
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 0x23000546u), ids.end());  // no delivery failure
}

TEST_F(DeliveryE2E, SftpUploadAndAFailedCopyDoNotSpoilTheLaterSteps) {
    loopback::SftpServer sftp;
    ASSERT_TRUE(sftp.start()) << sftp.lastError();
    inst->setSetting("InternetGateway", "sSFTPPrivateKeyFile", sftp.privateKeyFile());
    inst->setSetting("InternetGateway", "sSFTPPublicKeyFile", sftp.publicKeyFile());
    inst->setSetting("InternetGateway", "sSFTPKnownHostsFile", sftp.knownHostsFile());
    replaceInTask(91, "sftp://sftp.example.test:22", sftp.url());
    replaceInTask(91, "userName=\"reports\"", "userName=\"" + sftp.user() + "\"");
    replaceInTask(91, "uploadFolder=\"daily\"", "uploadFolder=\"" + sftp.root() + "/in\"");
    // The save-to folder is outside the allowed roots: that copy fails.
    inst->setSetting("Reports", "sSaveToLocationRoots", inst->path("elsewhere"));

    int status = runJob(9002, 7713, 91);
    const std::string report = reportFileOf(".html");
    ASSERT_FALSE(report.empty());
    const std::string name = report.substr(report.rfind('/') + 1);
    const std::string bytes = fileBytes(report);
    // The report itself is intact and delivered by mail and SFTP ...
    EXPECT_EQ(bytes.find("could not"), std::string::npos);
    ASSERT_TRUE(smtp.waitForMessages(1)) << allLogs();
    EXPECT_EQ(fileBytes(sftp.root() + "/in/" + name), bytes) << allLogs() << sftp.logText();
    // ... the failed copy is reported at the end, and the job is not a success.
    EXPECT_FALSE(inst->exists("SavedReports/" + name));
    EXPECT_EQ(status, 35) << allLogs();
    auto ids = eventIds(9002);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 0x23000546u), ids.end());
    EXPECT_LT(lineIndex("Upload report ["), lineIndex("Delivery of report ["));
    ASSERT_EQ(harness->jobManager().pendingCauses(9002).size(), 1u);
}

TEST_F(DeliveryE2E, PdfFormatYieldsAPdfWithTheTitle) {
    ASSERT_EQ(runJob(9003, 7713, 92), 0) << allLogs();
    const std::string pdf = reportFileOf(".pdf");
    ASSERT_FALSE(pdf.empty()) << ::testing::PrintToString(inst->list("Reports")) << allLogs();
    EXPECT_TRUE(reportFileOf(".html").empty()) << ::testing::PrintToString(inst->list("Reports"));
    std::string text;
    ASSERT_EQ(loopback::runProgram({"pdftotext", pdf, "-"}, text, 120), 0);
    genReportBase probe(7713, 0);
    char title[1024];
    probe.getReportNameById(7713, title);
    std::string expected = title;
    ASSERT_FALSE(expected.empty());
    EXPECT_NE(text.find(expected), std::string::npos) << "title [" << expected << "] not in:\n" << text;
    // Saved and mailed as the PDF.
    const std::string name = pdf.substr(pdf.rfind('/') + 1);
    EXPECT_EQ(fileBytes(inst->path("SavedReports/" + name)), fileBytes(pdf));
    ASSERT_TRUE(smtp.waitForMessages(1));
    loopback::ParsedMail m = smtp.parse(0);
    bool pdfPart = false;
    for (const auto& p : m.parts)
        pdfPart = pdfPart || p.contentType == "application/pdf" || p.filename.find(".pdf") != std::string::npos;
    std::string partsText;
    for (const auto& p : m.parts) partsText += p.contentType + " [" + p.filename + "] " + p.disposition + "\n";
    EXPECT_TRUE(pdfPart) << partsText << m.raw.substr(0, 1500);
}

TEST_F(DeliveryE2E, MultiFileTextReportIsPackedOnceForTheMail) {
    ASSERT_TRUE(
        EvRptRegisterReportClass(EvRptReportClassName(7715), [](unsigned long long type, unsigned long long job) {
            return static_cast<genReportBase*>(new SectionReport(type, job));
        }));
    int status = runJob(9005, 7715, 94);
    EvRptRegisterReportClass(EvRptReportClassName(7715), nullptr);
    ASSERT_EQ(status, 0) << allLogs();
    std::vector<std::string> archives;
    for (const auto& n : inst->list("Reports"))
        if (n.size() > 3 && n.compare(n.size() - 3, 3, ".7z") == 0) archives.push_back(n);
    ASSERT_EQ(archives.size(), 1u) << ::testing::PrintToString(inst->list("Reports"));
    ASSERT_TRUE(smtp.waitForMessages(1)) << allLogs();
    EXPECT_EQ(smtp.messageCount(), 1u);
    loopback::ParsedMail m = smtp.parse(0);
    const loopback::MailPart* packed = nullptr;
    for (const auto& p : m.parts)
        if (p.filename.size() > 3 && p.filename.compare(p.filename.size() - 3, 3, ".7z") == 0) packed = &p;
    ASSERT_NE(packed, nullptr) << m.raw.substr(0, 3000);
    EXPECT_EQ(packed->sha256, loopback::sha256Hex(fileBytes(inst->path("Reports/" + archives[0]))));
    // The archive holds the main file and both sections.
    inst->writeFile("unpacked/.keep", "");
    C7zip zip(inst->home(), 2);
    ASSERT_FALSE(zip.Initialize().IsError());
    std::vector<std::string> files;
    ASSERT_FALSE(zip.ExtractArchive(inst->path("Reports/" + archives[0]), inst->path("unpacked"), &files).IsError());
    EXPECT_EQ(files.size(), 3u);
}

TEST_F(DeliveryE2E, FailedReportSendsOnlyTheFailureNotice) {
    loopback::FtpServer ftp("reports", "s3cret-pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    // Task 93 has an upload too once pointed at the server: nothing may arrive.
    replaceInTask(93, "<commonOpt reportType=\"7713\"", "<commonOpt uploadProtocol=\"1\" reportType=\"7713\"");
    EXPECT_EQ(runJob(9004, 7713, 93), 55);
    ASSERT_TRUE(smtp.waitForMessages(1)) << allLogs();
    loopback::ParsedMail m = smtp.parse(0);
    EXPECT_NE(m.subject.find("could not be generated"), std::string::npos) << m.subject;
    EXPECT_TRUE(contains(m.envelopeTo, "ops@example.com"));
    EXPECT_TRUE(contains(m.envelopeTo, "john.smith@corp.example.net"));
    EXPECT_EQ(smtp.messageCount(), 1u);
    // No copy, no upload, and the notice's body file is gone.
    for (const auto& n : inst->list("SavedReports")) EXPECT_EQ(n, ".keep");
    EXPECT_EQ(lineIndex("Uploading ["), static_cast<size_t>(-1));
    for (const auto& n : inst->list("Reports")) EXPECT_EQ(n.find("_email_body"), std::string::npos) << n;
}

TEST_F(DeliveryE2E, CopiesToClientMachines) {
    ASSERT_EQ(runJob(9006, 7713, 95), 0) << allLogs();
    const std::string report = reportFileOf(".html");
    ASSERT_FALSE(report.empty());
    const std::string name = report.substr(report.rfind('/') + 1);
    EXPECT_EQ(fileBytes(inst->path("Clients/fileserver01/D/Reports/Out/" + name)), fileBytes(report)) << allLogs();

    // A client whose status refuses report copies gets none, with an event.
    for (const auto& n : inst->list("Reports")) std::remove(inst->path("Reports/" + n).c_str());
    ASSERT_EQ(runJob(9007, 7713, 96), 0) << allLogs();
    EXPECT_FALSE(inst->exists("Clients/nas01"));
    auto ids = eventIds(9007);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 0x23000544u), ids.end());
}

// A client whose network host name cannot be found gets no copy: the step
// stops there with its event, and the job reports the failed copy (42).
TEST_F(DeliveryE2E, ClientWithoutHostNameGetsNoCopyAndTheJobSaysSo) {
    exec("UPDATE APP_Client SET net_hostname = '' WHERE name = 'fileserver01'");
    EXPECT_EQ(runJob(9006, 7713, 95), 42) << allLogs();
    EXPECT_FALSE(inst->exists("Clients/fileserver01")) << allLogs();
    auto ids = eventIds(9006);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 0x23000545u), ids.end());
}

namespace {

// A web-console report that names its unsubscribe link.
class WebReport : public genReportBase {
public:
    WebReport(unsigned long long type, unsigned long long job) : genReportBase(static_cast<long>(type), job) {}
    int32_t generateReport() override {
        m_unsubscribeUrl = "https://console.example.test/unsub?id=7&emailId=";
        if (FILE* f = getRptFile()) std::fputs("<html><body>web report</body></html>\n", f);
        return 0;
    }
};

// A report with no data.
class EmptyReport : public genReportBase {
public:
    EmptyReport(unsigned long long type, unsigned long long job) : genReportBase(static_cast<long>(type), job) {}
    int32_t generateReport() override { return 2; }
};

std::string webTaskOptions() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
           "<reportOption><commonOpt reportType=\"8012\" userId=\"1\" emailType=\"0\"><outputOptions format=\"1\"/>"
           "<locale localeId=\"0\"/><EmailUsers userId=\"2\"/>"
           "<EmailAddresses>o'neil&amp;co@example.com;x+y@example.com;bad&quot;q@example.com</EmailAddresses>"
           "</commonOpt>"
           "<webConsoleOptions webReportId=\"3\" reportTitle=\"Web &lt;Report&gt;\"/></reportOption>"
           "</reportJobOption></TMMsg_JobOption>";
}

}  // namespace

TEST_F(DeliveryE2E, WebConsoleMailsGoOnePerRecipientWithEncodedLinks) {
    const std::string cls = EvRptReportClassName(8012);
    ASSERT_TRUE(EvRptRegisterReportClass(cls, [](unsigned long long type, unsigned long long job) {
        return static_cast<genReportBase*>(new WebReport(type, job));
    }));
    inst->setSetting("Reports", "nIncludeUnsubscribeLink", "1");
    std::string xml;
    for (char c : webTaskOptions()) xml += c == '\'' ? std::string("''") : std::string(1, c);
    exec(
        "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES (980, "
        "'web', 8012, 1, 1, 2, '" +
        xml +
        "');"
        "INSERT INTO TM_SubTask (subTaskId, subTaskName, taskId, subTaskType, operationType, flags, subTaskOrder, "
        "deleted, uninstalled, defaultTask, subOperationType) VALUES (9801, 'Weekly <web>', 980, 1, 4004, 0, 1, 0, 0, "
        "1, '');"
        "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (9801, 980, 2, 0);");
    int status = runJob(9801, 8012, 980);
    EvRptRegisterReportClass(cls, nullptr);
    ASSERT_EQ(status, 0) << allLogs();
    ASSERT_TRUE(smtp.waitForMessages(3)) << allLogs();
    EXPECT_EQ(smtp.messageCount(), 3u);
    std::map<std::string, std::string> bodyByRecipient;
    for (size_t i = 0; i < smtp.messageCount(); ++i) {
        loopback::ParsedMail m = smtp.parse(i);
        ASSERT_EQ(m.envelopeTo.size(), 1u) << ::testing::PrintToString(m.envelopeTo);
        std::string body;
        for (const auto& p : m.parts) body += p.text;
        bodyByRecipient[m.envelopeTo[0]] = body;
        EXPECT_NE(m.subject.find("Web <Report> - Weekly <web>"), std::string::npos) << m.subject;
    }
    ASSERT_EQ(bodyByRecipient.count("x+y@example.com"), 1u);
    EXPECT_NE(bodyByRecipient["x+y@example.com"].find("emailId=x%2By%40example.com\""), std::string::npos)
        << bodyByRecipient["x+y@example.com"];
    // An address with an apostrophe and an ampersand is encoded in its link;
    // one with a double quote is refused before any mail is made.
    ASSERT_EQ(bodyByRecipient.count("o'neil&co@example.com"), 1u);
    EXPECT_NE(bodyByRecipient["o'neil&co@example.com"].find("emailId=o%27neil%26co%40example.com\""),
              std::string::npos)
        << bodyByRecipient["o'neil&co@example.com"];
    EXPECT_NE(lineIndex("Refused invalid e-mail address [bad\"q@example.com]"), static_cast<size_t>(-1));
    for (const auto& kv : bodyByRecipient) {
        EXPECT_EQ(kv.second.find("EMAIL_ADDRESS"), std::string::npos) << kv.first;
        EXPECT_EQ(kv.second.find("o'neil&co@"), std::string::npos) << kv.first;
    }
    ASSERT_EQ(bodyByRecipient.count("john.smith@corp.example.net"), 1u);
    EXPECT_NE(bodyByRecipient["john.smith@corp.example.net"].find("&amp;userId=2\""), std::string::npos)
        << bodyByRecipient["john.smith@corp.example.net"];
    // No body file or extraction folder is left behind.
    for (const auto& n : inst->list("Reports")) EXPECT_EQ(n.find("_email_body"), std::string::npos) << n;
}

TEST_F(DeliveryE2E, EmptyReportIsNotMailedWhenTheSettingSaysSo) {
    const std::string cls = EvRptReportClassName(7715);
    ASSERT_TRUE(EvRptRegisterReportClass(cls, [](unsigned long long type, unsigned long long job) {
        return static_cast<genReportBase*>(new EmptyReport(type, job));
    }));
    exec("UPDATE APP_AdvanceSettings SET value = ' 1' WHERE keyName = 'nDoNotSendEmptyReports';");
    int status = runJob(9005, 7715, 94);
    EXPECT_EQ(status, 0);  // no data completes as success
    EXPECT_EQ(smtp.messageCount(), 0u);
    EXPECT_NE(lineIndex("Skipping sending email as no data was found"), static_cast<size_t>(-1));

    exec(
        "UPDATE APP_AdvanceSettings SET value = '0' WHERE keyName = 'nDoNotSendEmptyReports';"
        "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (9015, 94, 2, 0);");
    status = runJob(9015, 7715, 94);
    EvRptRegisterReportClass(cls, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(smtp.waitForMessages(1)) << allLogs();
}

namespace {

// A requester waiting for the report URL on a socket pair.
class WaitingRequester {
public:
    explicit WaitingRequester(int64_t requestId) : m_requestId(requestId) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) != 0) throw std::runtime_error("socketpair");
        struct timeval limit {
            60, 0
        };  // a reply that never ends fails the test
        ::setsockopt(m_fds[0], SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        platform::registerRequester(requestId, CJySocket(m_fds[1]));
    }
    ~WaitingRequester() {
        platform::unregisterRequester(m_requestId);
        for (int fd : m_fds) ::close(fd);
    }
    bool read(EvReply& reply) { return EvReadReply(m_fds[0], reply); }

private:
    int64_t m_requestId;
    int m_fds[2] = {-1, -1};
};

}  // namespace

// The reply to a waiting requester ends when the delivery stops early (an
// empty report that is not mailed) and after a failure notice.
TEST_F(DeliveryE2E, WaitingRequesterReplyEndsOnEveryWayOut) {
    const std::string cls = EvRptReportClassName(7715);
    ASSERT_TRUE(EvRptRegisterReportClass(cls, [](unsigned long long type, unsigned long long job) {
        return static_cast<genReportBase*>(new EmptyReport(type, job));
    }));
    exec(
        "UPDATE APP_AdvanceSettings SET value = '1' WHERE keyName = 'nDoNotSendEmptyReports';"
        "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (9021, 94, 3, 99021);"
        "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (9022, 93, 3, 99022);");
    {
        WaitingRequester requester(99021);
        EXPECT_EQ(runJob(9021, 7715, 94), 0);
        EvReply reply;
        ASSERT_TRUE(requester.read(reply)) << allLogs();
        ASSERT_EQ(reply.items.size(), 2u);  // the start and the outcome message
        EXPECT_EQ(reply.items[0].type, 7702u);
        EXPECT_EQ(smtp.messageCount(), 0u);
    }
    EvRptRegisterReportClass(cls, nullptr);
    {
        WaitingRequester requester(99022);
        EXPECT_EQ(runJob(9022, 7713, 93), 55);
        EvReply reply;
        ASSERT_TRUE(requester.read(reply)) << allLogs();
        ASSERT_EQ(reply.items.size(), 1u);
        EXPECT_EQ(reply.items[0].type, 7702u);
    }
}

// A save-to location on a network share: the copy mounts the share (the
// stand-in's local folder) on "Reports/Mount_<job>" as the share user and
// leaves the mount point empty again.
TEST_F(DeliveryE2E, ShareCopyGoesThroughTheMountOfTheJob) {
    inst->setSetting("FileShare", "dLocalShareRoot", inst->path("shares"));
    inst->writeFile("shares/fileserver01/reports/daily/.keep", "");
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt("share-pw", stored));
    const std::string options =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
        "<reportOption><commonOpt reportType=\"7713\" userId=\"1\"><outputOptions format=\"1\"/>"
        "<saveToLocation networkShare=\"1\" destination=\"\\\\fileserver01\\reports\\daily\" userName=\"svc\"/>"
        "<locale localeId=\"0\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>";
    exec(
        "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES (981, "
        "'share', 7713, 1, 1, 2, '" +
        options +
        "');"
        "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (9811, 981, 2, 0);"
        "INSERT INTO TM_JobOptionValues (jobId, optionId, value) VALUES (9811, 865606497, '" +
        stored + "');");
    ASSERT_EQ(runJob(9811, 7713, 981), 0) << allLogs();
    const std::string report = reportFileOf(".html");
    ASSERT_FALSE(report.empty());
    const std::string name = report.substr(report.rfind('/') + 1);
    EXPECT_EQ(fileBytes(inst->path("shares/fileserver01/reports/daily/" + name)), fileBytes(report)) << allLogs();
    EXPECT_EQ(FileShareAutoMount::LastMountUser(), "svc");
    struct stat st {};
    if (::lstat(inst->path("Reports/Mount_9811").c_str(), &st) == 0) {
        EXPECT_TRUE(S_ISDIR(st.st_mode));  // the link is gone again
        EXPECT_TRUE(inst->list("Reports/Mount_9811").empty());
    }
}

// A published report with an alternate web server: the report goes to that
// server's report folder, the requester gets its URL on that server, and the
// reply ends.
TEST_F(DeliveryE2E, AlternateWebServerGetsTheReportAndTheRequesterItsUrl) {
    inst->writeFile("altweb/Reports/.keep", "");
    exec(
        "INSERT INTO QZGlobalParam (name, value, created, modified) VALUES ('IISServerSelected', '1', 0, 0), "
        "('IISServerName', 'web01', 0, 0), ('IISServerInstallLocation', '" +
        inst->path("altweb") +
        "', 0, 0);"
        "UPDATE QZGlobalParam SET value = '80' WHERE name = 'IISPortNumber';"
        "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (9031, 7, 3, 99031);");
    WaitingRequester requester(99031);
    ASSERT_EQ(runJob(9031, 7713, 7), 0) << allLogs();
    EvReply reply;
    ASSERT_TRUE(requester.read(reply)) << allLogs();
    ASSERT_EQ(reply.items.size(), 2u) << allLogs();
    EXPECT_EQ(reply.items[0].type, 7702u);
    const std::string url = reply.items[1].data.substr(4, reply.items[1].data.find('\0', 4) - 4);
    EXPECT_EQ(url.rfind("http://web01", 0), 0u) << url;
    const std::string name = url.substr(url.rfind('/') + 1);
    EXPECT_EQ(fileBytes(inst->path("altweb/Reports/" + name)), fileBytes(inst->path("Reports/" + name))) << allLogs();
    EXPECT_FALSE(fileBytes(inst->path("Reports/" + name)).empty());
}

namespace {

// A loopback port with nobody listening on it.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no loopback port");
    ::close(fd);
    return ntohs(a.sin_port);
}

bool hasEvent(const std::vector<uint32_t>& ids, uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// A mail that is not sent is a failed delivery like a failed copy: the job
// does not end as a success.  For a failed report the failure notice that
// is not sent is reported too, and the job keeps the report's status.
TEST_F(DeliveryE2E, MailThatIsNotSentIsADeliveryFailure) {
    inst->setSetting("Mail", "nSMTPPort", std::to_string(closedPort()));
    replaceInTask(90, " uploadProtocol=\"1\"", "");
    EXPECT_EQ(runJob(9001, 7713, 90), 1) << allLogs();
    const std::string report = reportFileOf(".html");
    ASSERT_FALSE(report.empty());
    // The copy before the mail was made; the failure is reported at the end.
    EXPECT_TRUE(inst->exists("SavedReports/" + report.substr(report.rfind('/') + 1)));
    EXPECT_NE(lineIndex("Failed to email report ["), static_cast<size_t>(-1)) << allLogs();
    EXPECT_LT(lineIndex("Failed to email report ["), lineIndex("Delivery of report ["));
    EXPECT_TRUE(hasEvent(eventIds(9001), 0x23000546u));
    EXPECT_EQ(harness->jobManager().pendingCauses(9001).size(), 1u);

    EXPECT_EQ(runJob(9004, 7713, 93), 55);
    EXPECT_NE(lineIndex("Failed to email report ["), static_cast<size_t>(-1));
    EXPECT_TRUE(hasEvent(eventIds(9004), 0x23000546u)) << allLogs();
    EXPECT_EQ(smtp.messageCount(), 0u);
}

// A PDF that was asked for and could not be made fails the report: the
// failure notice goes out instead of the HTML, and the job is not a success.
TEST_F(DeliveryE2E, FailedPdfConversionFailsTheReport) {
    ::unlink(inst->path("Base/TP_wkhtmltopdf").c_str());
    inst->writeFile("Base/TP_wkhtmltopdf", "#!/bin/sh\nexit 2\n");
    ::chmod(inst->path("Base/TP_wkhtmltopdf").c_str(), 0700);
    EXPECT_EQ(runJob(9003, 7713, 92), 1) << allLogs();
    EXPECT_NE(lineIndex("Failed to convert HTML format to PDF"), static_cast<size_t>(-1)) << allLogs();
    EXPECT_TRUE(reportFileOf(".pdf").empty());
    for (const auto& n : inst->list("SavedReports")) EXPECT_EQ(n, ".keep");
    ASSERT_TRUE(smtp.waitForMessages(1)) << allLogs();
    EXPECT_NE(smtp.parse(0).subject.find("could not be generated"), std::string::npos) << smtp.parse(0).subject;
    EXPECT_EQ(harness->jobManager().pendingCauses(9003).size(), 1u);
}

// A converter that ends with 0 but writes a PDF that does not open fails the
// report as one that ends with 2 does: no PDF is left or copied, and the
// failure notice goes out.  A PDF that opens but whose numbers leave the
// title update no number for its object (among them a /Size too large for
// 64 bits, which QPDF cannot read and poppler opens) is delivered as the
// converter wrote it, byte for byte, and the log says why it has no title.
TEST_F(DeliveryE2E, ConvertersPdfIsDeliveredOnlyWhenItOpens) {
    struct Case {
        const char* what;
        std::string pdf;
        int status;
        const char* titleNote;  // the log line of a delivered PDF
    } cases[] = {
        {"no trailer dictionary", smallPdf(onePageObjects(), ""), 1, nullptr},
        {"/Encrypt that is no dictionary", smallPdf(onePageObjects(), "<< /Size 7 /Root 2 0 R /Encrypt 5 >>"), 1,
         nullptr},
        {"/Size past 64 bits and no /Info",
         smallPdf(onePageObjects(), "<< /Size 99999999999999999999999 /Root 2 0 R >>"), 0,
         "The PDF's title was not set: the PDF's /Size [99999999999999999999999] is not a number of objects a PDF "
         "can hold (at most 8388608)"},
        {"/Size past a PDF's objects and no /Info",
         smallPdf(onePageObjects(), "<< /Size 9223372036854775807 /Root 2 0 R >>"), 0,
         "The PDF's title was not set: the PDF's /Size [9223372036854775807] is not a number of objects a PDF can "
         "hold (at most 8388608)"},
    };
    long long job = 90030;
    size_t notices = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++job;
        exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" + std::to_string(job) +
             ", 92, 2, 0)");
        inst->writeFile("converted.pdf", c.pdf);
        ::unlink(inst->path("Base/TP_wkhtmltopdf").c_str());
        inst->writeFile("Base/TP_wkhtmltopdf", "#!/bin/sh\nfor a; do out=$a; done\ncat '" +
                                                   inst->path("converted.pdf") + "' > \"$out\"\nexit 0\n");
        ::chmod(inst->path("Base/TP_wkhtmltopdf").c_str(), 0700);
        for (const auto& n : inst->list("Reports")) ::unlink(inst->path("Reports/" + n).c_str());
        logs.reset(new LogCapture());
        EXPECT_EQ(runJob(job, 7713, 92), c.status) << allLogs();
        const std::string pdf = reportFileOf(".pdf");
        if (c.status != 0) {
            EXPECT_TRUE(pdf.empty()) << pdf;
            for (const auto& n : inst->list("SavedReports")) EXPECT_EQ(n.find(".pdf"), std::string::npos) << n;
            EXPECT_NE(lineIndex("the converter ended with exit code 0 but its PDF does not open: "),
                      static_cast<size_t>(-1))
                << allLogs();
            ASSERT_TRUE(smtp.waitForMessages(++notices)) << allLogs();
            EXPECT_NE(smtp.parse(notices - 1).subject.find("could not be generated"), std::string::npos)
                << smtp.parse(notices - 1).subject;
            continue;
        }
        ASSERT_FALSE(pdf.empty()) << ::testing::PrintToString(inst->list("Reports"));
        EXPECT_TRUE(fileBytes(pdf) == c.pdf);
        EXPECT_TRUE(fileBytes(inst->path("SavedReports/" + pdf.substr(pdf.rfind('/') + 1))) == c.pdf);
        EXPECT_NE(lineIndex(c.titleNote), static_cast<size_t>(-1)) << allLogs();
    }
}

// A save-to location whose target client names no client (no id, no name):
// the copy that was asked for goes nowhere, and the job says so (38, a
// cause and the delivery event) instead of ending as a success.
TEST_F(DeliveryE2E, SaveToClientThatNamesNoClientFailsTheCopy) {
    replaceInTask(95, "clientId=\"3\" clientName=\"fileserver01\"", "clientId=\"0\" clientName=\"\"");
    EXPECT_EQ(runJob(9006, 7713, 95), 38) << allLogs();
    EXPECT_FALSE(inst->exists("Clients")) << allLogs();
    EXPECT_NE(lineIndex("the save-to location names no client"), static_cast<size_t>(-1)) << allLogs();
    EXPECT_EQ(harness->jobManager().pendingCauses(9006).size(), 1u);
    EXPECT_TRUE(hasEvent(eventIds(9006), 0x23000546u)) << allLogs();
}

// A time range that ends before it starts: a growth report without data.
const std::string kEmptyRange =
    "</commonOpt><timeRange kind=\"0\" fromTime=\"1760000000\" toTime=\"1750000000\"/>";

// A copy to a client machine that is skipped is no failed delivery,
// whatever the reason: a client that takes no copies (task 96, nas01) and a
// report without data (an empty time range, or a user who may see none of
// it) end the job as the report ends it, with an event that says why, no
// delivery failure, and no pending cause but the report's own (its no-data
// line).
TEST_F(DeliveryE2E, ASkippedCopyToAClientHasOneRule) {
    const struct {
        const char* what;
        int task;
        const char* from;
        std::string to;
        const char* client;  // its folder of copies
        uint32_t event;
        const char* said;  // in that event
        std::vector<uint32_t> causes;
    } cases[] = {
        {"a client that takes no copies", 96, "", "", "nas01", 0x23000544u,
         "client [NAS 01] does not accept report copies", {}},
        {"a report without data", 95, "</commonOpt>", kEmptyRange, "fileserver01", 0x2300054Fu,
         "client [fileserver01] is sent only a report that is complete and holds data", {0x230001E2u}},
        {"a report without data for a user who may see none of it", 95, "userId=\"1\"", "userId=\"3\"",
         "fileserver01", 0x2300054Fu, "client [fileserver01] is sent only a report that is complete and holds data",
         {0x230001E2u}},
    };
    long long job = 9650;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runChangedTask(++job, c.task, c.from, c.to), 0) << allLogs();
        EXPECT_FALSE(inst->exists(std::string("Clients/") + c.client)) << allLogs();
        std::string said, failures;
        for (const auto& e : EvEventJournal::entriesForJob(job)) {
            if (e.eventId == c.event) said += e.text;
            if (e.eventId == 0x23000546u) failures += e.text;
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(failures, "");
        std::vector<uint32_t> causes;
        for (const auto& cause : harness->jobManager().pendingCauses(job)) causes.push_back(cause.messageId);
        EXPECT_EQ(causes, c.causes);
    }
}

// A delivery that fails is the job's status whatever the report held and
// whoever the task's user is, and the event says why: a report without
// data (an empty time range, or a user who may see none of it) that is not
// uploaded.
TEST_F(DeliveryE2E, AFailedDeliveryOfAReportWithoutDataIsTheJobsStatus) {
    const struct {
        const char* what;
        int task;
        const char* from;
        std::string to;
        int status;
        const char* reason;  // in the delivery event
    } cases[] = {
        {"uploaded", 90, "</commonOpt>", kEmptyRange, 53, "could not connect to the upload server"},
        {"uploaded, for a user who may see none of it", 90, "userId=\"1\"", "userId=\"3\"", 53,
         "could not connect to the upload server"},
    };
    long long job = 9600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runChangedTask(++job, c.task, c.from, c.to), c.status) << allLogs();
        std::string said;
        for (const auto& e : EvEventJournal::entriesForJob(job))
            if (e.eventId == 0x23000546u) said += e.text;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(harness->jobManager().pendingCauses(job).size(), 1u);
    }
}

// A destination that names the file: the client gets the report under that
// name, while a file of that name in the report folder (here a link to a
// file elsewhere) is neither followed nor replaced, and no private copy is
// left behind.
TEST_F(DeliveryE2E, RenamedClientCopyLeavesTheReportFolderAlone) {
    replaceInTask(95, "destination=\"D:/Reports/Out\"", "destination=\"D:/Reports/Out/daily.html\"");
    inst->writeFile("outside/victim.html", "keep");
    ASSERT_EQ(::symlink(inst->path("outside/victim.html").c_str(), inst->path("Reports/daily.html").c_str()), 0);
    ASSERT_EQ(runJob(9006, 7713, 95), 0) << allLogs();
    std::string report;
    for (const auto& n : inst->list("Reports"))
        if (n != "daily.html" && n.rfind("temp_", 0) != 0 && n.size() > 5 && n.compare(n.size() - 5, 5, ".html") == 0)
            report = n;
    ASSERT_FALSE(report.empty()) << ::testing::PrintToString(inst->list("Reports"));
    EXPECT_EQ(fileBytes(inst->path("Clients/fileserver01/D/Reports/Out/daily.html")),
              fileBytes(inst->path("Reports/" + report)))
        << allLogs();
    EXPECT_EQ(fileBytes(inst->path("outside/victim.html")), "keep");
    struct stat st {};
    ASSERT_EQ(::lstat(inst->path("Reports/daily.html").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    for (const auto& n : inst->list("Reports")) EXPECT_EQ(n.find(".clientcopy_"), std::string::npos) << n;
}

namespace {

std::string& plantedVictim() {
    static std::string path;
    return path;
}

// A web-console report whose mail-body name is taken by a link to a file
// elsewhere before the delivery writes the body.
class LinkedBodyReport : public genReportBase {
public:
    LinkedBodyReport(unsigned long long type, unsigned long long job) : genReportBase(static_cast<long>(type), job) {}
    int32_t generateReport() override {
        if (FILE* f = getRptFile()) std::fputs("<html><body>web report</body></html>\n", f);
        std::string body = getReportFullFileName();
        body.resize(body.rfind('.'));
        ::symlink(plantedVictim().c_str(), (body + "_email_body.html").c_str());
        return 0;
    }
};

}  // namespace

TEST_F(DeliveryE2E, MailBodyIsNeverWrittenThroughALink) {
    const std::string cls = EvRptReportClassName(8012);
    ASSERT_TRUE(EvRptRegisterReportClass(cls, [](unsigned long long type, unsigned long long job) {
        return static_cast<genReportBase*>(new LinkedBodyReport(type, job));
    }));
    inst->writeFile("outside/victim.html", "keep");
    plantedVictim() = inst->path("outside/victim.html");
    std::string xml;
    for (char c : webTaskOptions()) xml += c == '\'' ? std::string("''") : std::string(1, c);
    exec(
        "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES (982, "
        "'web', 8012, 1, 1, 2, '" +
        xml +
        "');"
        "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (9821, 982, 2, 0);");
    runJob(9821, 8012, 982);
    EvRptRegisterReportClass(cls, nullptr);
    EXPECT_EQ(fileBytes(inst->path("outside/victim.html")), "keep") << allLogs();
}

// The empty-report setting that cannot be read is an error in the log, not
// "not set" in silence; the report is mailed as usual.
TEST_F(DeliveryE2E, UnreadableEmptyReportSettingIsLoggedAndTheMailGoes) {
    const std::string cls = EvRptReportClassName(7715);
    ASSERT_TRUE(EvRptRegisterReportClass(cls, [](unsigned long long type, unsigned long long job) {
        return static_cast<genReportBase*>(new EmptyReport(type, job));
    }));
    exec("ALTER TABLE APP_AdvanceSettings RENAME TO APP_AdvanceSettings_gone;");
    runJob(9005, 7715, 94);
    EvRptRegisterReportClass(cls, nullptr);
    EXPECT_NE(lineIndex("The setting 'nDoNotSendEmptyReports' could not be read"), static_cast<size_t>(-1))
        << allLogs();
    EXPECT_TRUE(smtp.waitForMessages(1)) << allLogs();
}
