// What a job reads back of its report is the file it wrote: a symbolic link
// renamed over a finished report's name, or another plain file put there,
// between the generation and the delivery is never mailed, packed, copied
// or uploaded.  Each road fails its step with its own status and event.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <mutex>

#include "C7zip.h"
#include "CNsmtp.h"
#include "DemoInstallation.h"
#include "EvDebug.h"
#include "EvEvent.h"
#include "EvReportMgr.h"
#include "LogCapture.h"
#include "LoopbackServers.h"
#include "SectionReport.h"
#include "ServiceHarness.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "YVPassword.h"
#include "YvBase64.h"
#include "YvFileOpen.h"
#include "report/delivery/RptTemplateMailOptions.h"
#include "rptPdfConverter.h"
#include "rptReportPacking.h"

namespace {

constexpr long kWaitMs = 180000;
const char kSecret[] = "OUTSIDE-SECRET-7f3a9c";

const std::string& demoTemplate() {
    static const std::string path = sharedDemoInstallation("rpt-readback-demo").path(kManagementDb);
    return path;
}

// Every byte of every file below folder, links not followed.
std::string allBytesBelow(const std::string& folder) {
    std::vector<std::string> files;
    testfiles::listFilesBelow(folder, files);
    std::string out;
    for (const auto& f : files) out += loopback::readFileBytes(f);
    return out;
}

enum class Swap { Link, OtherFile };

// Puts something else at each report file of the job once it is written:
// a link to the outside file, or another plain file with its content,
// renamed over the name (the way an attacker would, in one step).
void swapReportFiles(const TempInstallation& inst, Swap how, const std::string& outside) {
    for (const auto& name : inst.list("Reports")) {
        // The report's files, not its header file or anything hidden.
        if (name.empty() || name[0] == '.' || name.compare(0, 5, "temp_") == 0) continue;
        const std::string path = inst.path("Reports/" + name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::string staged = inst.path("Reports/.swap");
        if (how == Swap::Link)
            ASSERT_EQ(::symlink(outside.c_str(), staged.c_str()), 0);
        else
            inst.writeFile("Reports/.swap", loopback::readFileBytes(outside));
        ASSERT_EQ(::rename(staged.c_str(), path.c_str()), 0) << path;
    }
}

struct Road {
    const char* name;
    // commonOpt attributes and elements of the task (reportType 7713 unless
    // the road says otherwise).
    const char* reportType;
    const char* attributes;
    const char* elements;
    int status;        // the job's status
    uint32_t stepEvent;  // the failed step's own event
};

std::string taskXml(const Road& r, const std::string& ftpUrl, const std::string& sftpUser,
                    const std::string& sftpFolder) {
    std::string elements = r.elements;
    auto put = [&](const std::string& from, const std::string& to) {
        const size_t at = elements.find(from);
        if (at != std::string::npos) elements.replace(at, from.size(), to);
    };
    put("FTPURL", ftpUrl);
    put("SFTPUSER", sftpUser);
    put("SFTPFOLDER", sftpFolder);
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption>"
                       "<reportJobOption><reportOption><commonOpt reportType=\"") +
           r.reportType + "\" userId=\"1\" " + r.attributes + ">" + elements +
           "<locale localeId=\"0\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>";
}

const uint32_t kEvDeliveryFailed = 0x23000546;
const uint32_t kEvMailRefused = 0x23000BC9;
const uint32_t kEvMailNotSent = 0x23000BD0;  // a file of the mail could not be read
const uint32_t kEvUploadFailed = 0x2300052F;
const uint32_t kEvCopyFailed = 0x230001F4;  // the save-to copy's event: its status's message

const Road kRoads[] = {
    {"mail body (HTML report)", "7713", "emailType=\"0\"",
     "<outputOptions format=\"1\"/><EmailAddresses>ops@example.com</EmailAddresses>", 1, kEvMailNotSent},
    {"mail attachment (PDF report)", "7713", "emailType=\"0\"",
     "<outputOptions format=\"6\"/><EmailAddresses>ops@example.com</EmailAddresses>", 1, kEvMailNotSent},
    {"packed archive's inputs (multi-file text report)", "7715", "emailType=\"0\"",
     "<outputOptions format=\"2\" delimiter=\",\"/><EmailAddresses>ops@example.com</EmailAddresses>", 1,
     kEvMailNotSent},
    {"save-to copy", "7713", "emailType=\"0\"",
     "<outputOptions format=\"1\"/><saveToLocation destination=\"[TAVOLYHOME]/SavedReports\"/>", 42, kEvCopyFailed},
    {"copy to a client machine", "7713", "emailType=\"0\"",
     "<outputOptions format=\"1\"/><saveToLocation destination=\"D:/Reports/Out\"><client clientId=\"3\" "
     "clientName=\"fileserver01\"/></saveToLocation>",
     42, 0},
    {"FTP upload", "7713", "emailType=\"0\" uploadProtocol=\"1\"",
     "<outputOptions format=\"1\"/><saveToLocation uploadFolder=\"daily\"><ftpDetails url=\"FTPURL\"><credentials "
     "userName=\"reports\" password=\"PASSWORD\"/></ftpDetails></saveToLocation>",
     53, kEvUploadFailed},
    {"SFTP upload", "7713", "emailType=\"0\" uploadProtocol=\"1\"",
     "<outputOptions format=\"1\"/><saveToLocation uploadFolder=\"SFTPFOLDER\"><ftpDetails url=\"FTPURL\"><credentials "
     "userName=\"SFTPUSER\"/></ftpDetails></saveToLocation>",
     53, kEvUploadFailed},
};

}  // namespace

// One road, one way of swapping: a fresh installation, the task's options,
// the swap at the start of the delivery, then what reached the peers.
class ReadBackTest : public ::testing::TestWithParam<std::tuple<int, Swap>> {};

TEST_P(ReadBackTest, AReportThatIsNotTheJobsOwnIsNeitherSentNorCopied) {
    const Road& road = kRoads[std::get<0>(GetParam())];
    const Swap how = std::get<1>(GetParam());
    SCOPED_TRACE(road.name);
    std::signal(SIGPIPE, SIG_IGN);
    TempInstallation inst("rpt-readback");
    inst.setSetting("Reports", "nDebugLevel", "6");
    inst.setSetting("Reports", "sSaveToLocationRoots", inst.home());
    inst.writeFile("SavedReports/.keep", "");
    inst.writeFile("outside/secret.html", std::string("<html><body>") + kSecret + "</body></html>");
    installDatabaseCopy(inst, demoTemplate());
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::useSmtpSink(inst, smtp);

    const bool sftp = std::string(road.name).find("SFTP") != std::string::npos;
    const bool ftp = !sftp && std::string(road.name).find("FTP") != std::string::npos;
    loopback::FtpServer ftpServer("reports", "s3cret-pw");
    loopback::SftpServer sftpServer;
    std::string url, user, folder;
    if (ftp) {
        ASSERT_TRUE(ftpServer.start()) << ftpServer.lastError();
        inst.setSetting("InternetGateway", "bAllowPlainAuth", "1");
        url = ftpServer.url();
    }
    if (sftp) {
        ASSERT_TRUE(sftpServer.start()) << sftpServer.lastError();
        inst.setSetting("InternetGateway", "sSFTPPrivateKeyFile", sftpServer.privateKeyFile());
        inst.setSetting("InternetGateway", "sSFTPPublicKeyFile", sftpServer.publicKeyFile());
        inst.setSetting("InternetGateway", "sSFTPKnownHostsFile", sftpServer.knownHostsFile());
        url = sftpServer.url();
        user = sftpServer.user();
        folder = sftpServer.root() + "/in";
    }
    std::string xml = taskXml(road, url, user, folder);
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt("s3cret-pw", stored));
    const size_t at = xml.find("PASSWORD");
    if (at != std::string::npos) xml.replace(at, 8, stored);
    execSqlite(inst.path("db/management.db"), "UPDATE TM_Task SET reportType = " + std::string(road.reportType) +
                                                  ", xmlOptions = " + sqlText(xml) + " WHERE taskId = 90");

    EvEventJournal::clear();
    LogCapture logs;
    std::mutex lock;
    int swaps = 0;
    EvReportMgr::setDeliveryHook([&](EvReportMgr&) {
        std::lock_guard<std::mutex> g(lock);
        ++swaps;
        swapReportFiles(inst, how, inst.path("outside/secret.html"));
    });
    // The multi-file report: the small section report of these tests (the
    // type's own class may have been taken out by an earlier test).
    const bool sections = std::string(road.reportType) == "7715";
    if (sections) {
        ASSERT_TRUE(EvRptRegisterReportClass(EvRptReportClassName(7715), [](unsigned long long t, unsigned long long j) {
            return static_cast<genReportBase*>(new SectionReport(t, j));
        }));
    }
    int status = -1;
    {
        ServiceHarness harness;
        status = harness.runJob(9001, std::stoi(road.reportType), 90, kWaitMs);
    }
    if (sections) EvRptRegisterReportClass(EvRptReportClassName(7715), nullptr);
    EvReportMgr::setDeliveryHook(nullptr);

    ASSERT_EQ(swaps, 1) << logs.all();
    EXPECT_EQ(status, road.status) << logs.all();
    std::vector<uint32_t> ids;
    for (const auto& e : EvEventJournal::entriesForJob(9001)) ids.push_back(e.eventId);
    EXPECT_NE(std::find(ids.begin(), ids.end(), kEvDeliveryFailed), ids.end()) << ::testing::PrintToString(ids);
    if (road.stepEvent) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), road.stepEvent), ids.end()) << ::testing::PrintToString(ids);
    }
    if (road.stepEvent == kEvMailNotSent) {
        // No server was asked: the job does not say that one refused the mail,
        // but that a file of it (the report, or the packed report's input)
        // could not be read.
        EXPECT_EQ(std::find(ids.begin(), ids.end(), kEvMailRefused), ids.end()) << ::testing::PrintToString(ids);
        for (const auto& e : EvEventJournal::entriesForJob(9001))
            if (e.eventId == kEvMailNotSent) {
                EXPECT_EQ(e.text.compare(0, 46, "The report mail of job 9001 was not sent: the "), 0) << e.text;
                EXPECT_NE(e.text.find(" could not be read."), std::string::npos) << e.text;
            }
    }

    // Nothing of the outside file reached a peer or a copy.
    for (const auto& file : smtp.messageFiles())
        EXPECT_EQ(loopback::readFileBytes(file).find(kSecret), std::string::npos) << "mailed: " << file;
    // (a mail part may be Base64: the decoded parts too)
    for (size_t i = 0; i < smtp.messageCount(); ++i)
        for (const auto& part : smtp.parse(i).parts)
            EXPECT_EQ(part.text.find(kSecret), std::string::npos) << "mailed in a part";
    EXPECT_EQ(allBytesBelow(inst.path("SavedReports")).find(kSecret), std::string::npos);
    EXPECT_EQ(allBytesBelow(inst.path("Clients")).find(kSecret), std::string::npos);
    if (ftp) { EXPECT_EQ(allBytesBelow(ftpServer.root()).find(kSecret), std::string::npos); }
    if (sftp) { EXPECT_EQ(allBytesBelow(sftpServer.root()).find(kSecret), std::string::npos); }
}

namespace {
std::string roadCaseName(const ::testing::TestParamInfo<std::tuple<int, Swap>>& info) {
    static const char* const names[] = {"MailBody", "MailAttachment", "PackedArchive", "SaveTo",
                                        "ClientCopy", "Ftp", "Sftp"};
    return std::string(names[std::get<0>(info.param)]) + (std::get<1>(info.param) == Swap::Link ? "_Link" : "_OtherFile");
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Roads, ReadBackTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(sizeof kRoads / sizeof kRoads[0])),
                                            ::testing::Values(Swap::Link, Swap::OtherFile)),
                         roadCaseName);

namespace {

// Renames a link to outside, or a copy of it, over path.
void putOver(const std::string& path, Swap how, const std::string& outside) {
    const std::string staged = path + ".swap";
    if (how == Swap::Link)
        ASSERT_EQ(::symlink(outside.c_str(), staged.c_str()), 0);
    else
        testfiles::writeFile(staged, loopback::readFileBytes(outside));
    ASSERT_EQ(::rename(staged.c_str(), path.c_str()), 0);
}

}  // namespace

// An image beside an HTML report goes inline only as the file that was
// there when it was opened, never through a link, and (when the job wrote
// it) only as the job's own file; the mail still carries the report.
TEST(ReadBackMail, InlineImagesAreOpenedOnceNeverThroughALink) {
    TempInstallation inst("rpt-readback-inline");
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::useSmtpSink(inst, smtp);
    const std::string image = "\x89PNG\r\n\x1a\n-the-job's-chart";
    inst.writeFile("outside/secret.png", std::string("\x89PNG\r\n\x1a\n") + kSecret);
    struct Case {
        const char* name;
        bool swap;
        Swap how;
    } cases[] = {{"the job's image", false, Swap::Link},
                 {"a link renamed over it", true, Swap::Link},
                 {"another file renamed over it", true, Swap::OtherFile}};
    uint64_t job = 8300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++job;
        const std::string report = inst.path("Reports/R_" + std::to_string(job) + ".html");
        const std::string chart = inst.path("Reports/chart" + std::to_string(job) + ".png");
        const std::string html = "<html><body><p>Growth</p><img src=\"chart" + std::to_string(job) + ".png\"></body></html>";
        int rc = -1;
        std::string error;
        const size_t before = smtp.messageCount();
        testfiles::runAsJob(job, [&] {
            ASSERT_TRUE(testfiles::writeAsJob(report, html));
            ASSERT_TRUE(testfiles::writeAsJob(chart, image));
            if (c.swap) putOver(chart, c.how, inst.path("outside/secret.png"));
            CNsmtpMail mail;
            mail.subject = "Growth";
            mail.body = report;
            mail.bodyIsReportPath = 1;
            mail.reportIsHtmlOrPdf = 1;
            mail.contentKind = 4;
            mail.recipients = {"ops@example.com"};
            CNsmtp smtpClient;
            rc = smtpClient.SendSMTPMail(mail, error);
        });
        ASSERT_EQ(rc, 0) << error;
        ASSERT_TRUE(smtp.waitForMessages(before + 1));
        const loopback::ParsedMail m = smtp.parse(before);
        EXPECT_EQ(m.raw.find(kSecret), std::string::npos);
        const loopback::MailPart* inlined = nullptr;
        for (const auto& p : m.parts)
            if (p.contentType == "image/png") inlined = &p;
        if (c.swap) {
            EXPECT_EQ(inlined, nullptr) << "an image that is not the job's went inline";
        } else {
            ASSERT_NE(inlined, nullptr) << m.raw.substr(0, 2000);
            EXPECT_EQ(inlined->sha256, loopback::sha256Hex(image));
        }
    }
}

// The pieces of a mail that embeds a web report: its downloaded archive,
// the HTML page and the images unpacked from it.  Each is read only as the
// file the job wrote; a link or another file at the name yields nothing.
TEST(ReadBackMail, AnEmbeddedReportsPiecesAreTheJobsOwn) {
    TempInstallation inst("rpt-readback-embed");
    const std::string secretPage = std::string("<html><body>") + kSecret + "</body></html>";
    inst.writeFile("outside/secret.html", secretPage);
    inst.writeFile("outside/page.html", secretPage);
    // An archive outside the installation, with the secret page in it.
    {
        C7zip zip(inst.home(), C7zip::FORMAT_7Z);
        ASSERT_FALSE(zip.Initialize().IsError());
        ASSERT_FALSE(zip.AddFilesToArchive(inst.path("outside/secret.7z"), {inst.path("outside/page.html")}, {})
                         .IsError());
    }
    enum Piece { Archive, Page, Image };
    struct Case {
        Piece piece;
        Swap how;
    } cases[] = {{Archive, Swap::Link}, {Archive, Swap::OtherFile}, {Page, Swap::Link},
                 {Page, Swap::OtherFile}, {Image, Swap::OtherFile}};
    uint64_t job = 8400;
    for (const auto& c : cases) {
        ++job;
        SCOPED_TRACE(std::to_string(c.piece) + (c.how == Swap::Link ? " link" : " other file"));
        const std::string base = inst.path("Reports/W_" + std::to_string(job));
        testfiles::runAsJob(job, [&] {
            if (c.piece == Archive) {
                ASSERT_TRUE(testfiles::writeAsJob(base + "_page.html", "<html><body>the report</body></html>"));
                C7zip zip(inst.home(), C7zip::FORMAT_7Z);
                ASSERT_FALSE(zip.Initialize().IsError());
                ASSERT_FALSE(zip.AddFilesToArchive(base + ".7z", {base + "_page.html"}, {}).IsError());
                putOver(base + ".7z", c.how, inst.path("outside/secret.7z"));
                ASSERT_EQ(::mkdir((base + "_out").c_str(), 0700), 0);
                std::vector<std::string> extracted;
                EXPECT_TRUE(zip.ExtractArchive(base + ".7z", base + "_out", &extracted).IsError());
                EXPECT_TRUE(extracted.empty());
                EXPECT_FALSE(inst.exists("Reports/W_" + std::to_string(job) + "_out/page.html"));
            } else if (c.piece == Page) {
                ASSERT_TRUE(testfiles::writeAsJob(base + ".html", "<html><body>the report</body></html>"));
                putOver(base + ".html", c.how, inst.path("outside/secret.html"));
                RptTemplateMailOptions options;
                EXPECT_EQ(options.getHeaderTextWithBase64EncodeImage((base + ".html").c_str()), "");
            } else {
                ASSERT_TRUE(testfiles::writeAsJob(base + ".png", "the job's image"));
                putOver(base + ".png", c.how, inst.path("outside/secret.html"));
                std::string data = "untouched";
                EXPECT_FALSE(rptpack::base64OfFile(base + ".png", data));
                EXPECT_EQ(data.find(platform::base64Encode(secretPage)), std::string::npos);
            }
        });
    }
}

// The converter makes the PDF from the HTML the job wrote: a link or another
// file put at the HTML's name before the conversion is not converted, and
// no PDF of it is left to be delivered.
TEST(ReadBackConversion, TheConverterReadsOnlyTheJobsOwnHtml) {
    TempInstallation inst("rpt-readback-pdf");
    inst.writeFile("outside/secret.html", std::string("<html><body><h1>") + kSecret + "</h1></body></html>");
    struct Case {
        bool swap;
        Swap how;
    } cases[] = {{false, Swap::Link}, {true, Swap::Link}, {true, Swap::OtherFile}};
    uint64_t job = 8500;
    for (const auto& c : cases) {
        ++job;
        SCOPED_TRACE(!c.swap ? "the job's own" : c.how == Swap::Link ? "link" : "other file");
        const std::string html = inst.path("Reports/R_" + std::to_string(job) + ".html");
        bool converted = false;
        std::string pdf;
        testfiles::runAsJob(job, [&] {
            ASSERT_TRUE(testfiles::writeAsJob(html, "<html><body><h1>Growth of the Domain</h1></body></html>"));
            if (c.swap) putOver(html, c.how, inst.path("outside/secret.html"));
            converted = rptpdf::convertReport(html, pdf, "test");
        });
        EXPECT_EQ(converted, !c.swap);
        if (c.swap) {
            EXPECT_FALSE(inst.exists("Reports/R_" + std::to_string(job) + ".pdf"));
        } else {
            std::string text;
            loopback::runProgram({"pdftotext", pdf, "-"}, text, 120);
            EXPECT_NE(text.find("Growth of the Domain"), std::string::npos) << text;
        }
        for (const auto& name : inst.list("Reports"))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) {
                std::string text;
                loopback::runProgram({"pdftotext", inst.path("Reports/" + name), "-"}, text, 120);
                EXPECT_EQ(text.find(kSecret), std::string::npos) << name;
            }
    }
}
