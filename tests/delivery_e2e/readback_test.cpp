// What a job reads back of its report is the file it wrote: a symbolic link
// renamed over a finished report's name, another plain file or another name
// of another file put there, or the report removed and a new file made at
// its name (on its inode, where the file system gives it again), as the job
// places the file or as the delivery starts, is never mailed, packed,
// copied or uploaded.  Each road fails its step with its own status and
// event.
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
#include "WebConsoleServer.h"
#include "YVPassword.h"
#include "YvBase64.h"
#include "YvFileOpen.h"
#include "report/delivery/RptTemplateMailOptions.h"
#include "report/delivery/web_console/genReportsWebSchedule.h"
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

using testfiles::Swap;

// When the swap is made: as the delivery starts (every report file of the
// job), or as the job puts the road's file in place (that file alone).
enum class Moment { Delivery, Placement };

// Puts something else at each report file of the job once it is written.
void swapReportFiles(const TempInstallation& inst, Swap how, const std::string& outside) {
    for (const auto& name : inst.list("Reports")) {
        // The report's files, not its header file or anything hidden.
        if (name.empty() || name[0] == '.' || name.compare(0, 5, "temp_") == 0) continue;
        const std::string path = inst.path("Reports/" + name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        testfiles::swapFile(path, how, outside);
    }
}

struct Road {
    const char* name;
    // commonOpt attributes and elements of the task (reportType 7713 unless
    // the road says otherwise); no attributes: the task's own options.
    const char* reportType;
    const char* attributes;
    const char* elements;
    int status;        // the job's status
    uint32_t stepEvent;  // the failed step's own event
    long long task;    // the task the job runs
    // The end of the name of the file the job puts in place on this road
    // (the swap at its placement takes it); null: none is placed.
    const char* placed;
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
// The save-to copy's event: its status's message (38: the report could not
// be copied, not that the destination could not be written).
const uint32_t kEvCopyFailed = 0x230001F0;

const Road kRoads[] = {
    {"mail body (HTML report)", "7713", "emailType=\"0\"",
     "<outputOptions format=\"1\"/><EmailAddresses>ops@example.com</EmailAddresses>", 1, kEvMailNotSent, 90, nullptr},
    {"mail attachment (PDF report)", "7713", "emailType=\"0\"",
     "<outputOptions format=\"6\"/><EmailAddresses>ops@example.com</EmailAddresses>", 1, kEvMailNotSent, 90, ".pdf"},
    {"packed archive's inputs (multi-file text report)", "7715", "emailType=\"0\"",
     "<outputOptions format=\"2\" delimiter=\",\"/><EmailAddresses>ops@example.com</EmailAddresses>", 1,
     kEvMailNotSent, 90, ".7z"},
    {"save-to copy", "7713", "emailType=\"0\"",
     "<outputOptions format=\"1\"/><saveToLocation destination=\"[TAVOLYHOME]/SavedReports\"/>", 38, kEvCopyFailed, 90,
     nullptr},
    {"save-to copy (PDF report)", "7713", "emailType=\"0\"",
     "<outputOptions format=\"6\"/><saveToLocation destination=\"[TAVOLYHOME]/SavedReports\"/>", 38, kEvCopyFailed, 90,
     ".pdf"},
    {"copy to a client machine", "7713", "emailType=\"0\"",
     "<outputOptions format=\"1\"/><saveToLocation destination=\"D:/Reports/Out\"><client clientId=\"3\" "
     "clientName=\"fileserver01\"/></saveToLocation>",
     42, 0, 90, nullptr},
    {"FTP upload", "7713", "emailType=\"0\" uploadProtocol=\"1\"",
     "<outputOptions format=\"1\"/><saveToLocation uploadFolder=\"daily\"><ftpDetails url=\"FTPURL\"><credentials "
     "userName=\"reports\" password=\"PASSWORD\"/></ftpDetails></saveToLocation>",
     53, kEvUploadFailed, 90, nullptr},
    {"SFTP upload", "7713", "emailType=\"0\" uploadProtocol=\"1\"",
     "<outputOptions format=\"1\"/><saveToLocation uploadFolder=\"SFTPFOLDER\"><ftpDetails url=\"FTPURL\"><credentials "
     "userName=\"SFTPUSER\"/></ftpDetails></saveToLocation>",
     53, kEvUploadFailed, 90, nullptr},
    // The web report in the mail body: its page extracted from the
    // console's archive.
    {"embedded page (web report)", "8012", nullptr, nullptr, 1, 0, 80123, "/report.html"},
};
constexpr int kEmbeddedRoad = 8;

// One road's job in a fresh installation with loopback peers: the task's
// options, a swap by the hooks, then what reached the peers.
class RoadRun {
public:
    explicit RoadRun(const Road& road) : road(road) {}

    // Runs the road's job; deliveryStart and placed are called as the
    // delivery starts and as the job places a file.
    void run(const std::function<void()>& deliveryStart, const std::function<void(const std::string&)>& placed) {
        std::signal(SIGPIPE, SIG_IGN);
        inst.setSetting("Reports", "nDebugLevel", "6");
        inst.setSetting("Reports", "sSaveToLocationRoots", inst.home());
        inst.writeFile("SavedReports/.keep", "");
        inst.writeFile("outside/secret.html", std::string("<html><body>") + kSecret + "</body></html>");
        installDatabaseCopy(inst, demoTemplate());
        ASSERT_TRUE(smtp.start()) << smtp.lastError();
        loopback::useSmtpSink(inst, smtp);

        const bool sftp = std::string(road.name).find("SFTP") != std::string::npos;
        ftp = !sftp && std::string(road.name).find("FTP") != std::string::npos;
        sftpUsed = sftp;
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
        if (road.attributes) {
            std::string xml = taskXml(road, url, user, folder);
            std::string stored;
            ASSERT_TRUE(YVPassword::encrypt("s3cret-pw", stored));
            const size_t at = xml.find("PASSWORD");
            if (at != std::string::npos) xml.replace(at, 8, stored);
            execSqlite(inst.path("db/management.db"), "UPDATE TM_Task SET reportType = " +
                                                          std::string(road.reportType) + ", xmlOptions = " +
                                                          sqlText(xml) + " WHERE taskId = " + std::to_string(road.task));
        }
        if (road.task == 80123) {
            // The console answers with an archive of the report's page.
            inst.writeFile("console/report.html", "<html><body>EMBEDDED-REPORT</body></html>");
            std::vector<std::string> pieces{inst.path("console/report.html")};
            if (withChart) {
                inst.writeFile("console/chart.png", "\x89PNG\r\n\x1a\n-the-chart");
                pieces.push_back(inst.path("console/chart.png"));
            }
            C7zip zip(inst.home(), C7zip::FORMAT_7Z);
            ASSERT_FALSE(zip.Initialize().IsError());
            ASSERT_FALSE(zip.AddFilesToArchive(inst.path("console/page.7z"), pieces, {}).IsError());
            console.setBody(loopback::readFileBytes(inst.path("console/page.7z")));
            inst.writeFile("Base/webconsole_tokens", "1 tok-readback\n");
            ::chmod(inst.path("Base/webconsole_tokens").c_str(), 0600);
            ASSERT_TRUE(console.start()) << console.lastError();
            inst.setSetting("InternetGateway", "sCAFile", loopback::WebConsoleServer::caFile());
            inst.setSetting("WebConsole", "sConsoleURLs", console.consoleUrl());
        }

        EvEventJournal::clear();
        EvReportMgr::setDeliveryHook([&](EvReportMgr&) { deliveryStart(); });
        platform::setPlacedFileHook(placed);
        // The multi-file report: the small section report of these tests; the
        // web report: its own class (a type's class may have been taken out
        // by an earlier test).
        const bool sections = std::string(road.reportType) == "7715";
        const bool web = std::string(road.reportType) == "8012";
        if (sections) {
            ASSERT_TRUE(
                EvRptRegisterReportClass(EvRptReportClassName(7715), [](unsigned long long t, unsigned long long j) {
                    return static_cast<genReportBase*>(new SectionReport(t, j));
                }));
        }
        if (web) {
            ASSERT_TRUE(EvRptRegisterReportClass(EvRptReportClassName(8012), [](unsigned long long, unsigned long long j) {
                return static_cast<genReportBase*>(new genReportsWebSchedule(j));
            }));
        }
        {
            ServiceHarness harness;
            status = harness.runJob(job, std::stoi(road.reportType), road.task, kWaitMs);
        }
        if (sections) EvRptRegisterReportClass(EvRptReportClassName(7715), nullptr);
        if (web) EvRptRegisterReportClass(EvRptReportClassName(8012), nullptr);
        EvReportMgr::setDeliveryHook(nullptr);
        platform::setPlacedFileHook(nullptr);
        for (const auto& e : EvEventJournal::entriesForJob(job)) {
            ids.push_back(e.eventId);
            texts.push_back(e.text);
        }
    }

    bool hasEvent(uint32_t id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

    // No report mail went: the one mail is the notice that tells the
    // recipients it was not sent (and why, when given), without the report.
    void expectOnlyTheNotSentNotice(const std::string& why = "") {
        ASSERT_EQ(smtp.messageCount(), 1u);
        const loopback::ParsedMail m = smtp.parse(0);
        EXPECT_EQ(m.subject.compare(0, 32, "Failed to send the report mail: "), 0) << m.subject;
        ASSERT_EQ(m.parts.size(), 1u);
        EXPECT_EQ(m.parts[0].text.compare(0, 17, "The report mail ["), 0) << m.parts[0].text;
        if (!why.empty()) {
            EXPECT_NE(m.parts[0].text.find("] could not be sent to you: " + why + "\n\n"), std::string::npos)
                << m.parts[0].text;
        }
        expectNothingOfTheOutsideFileDelivered();
    }

    // Nothing of the outside file reached a peer or a copy.
    void expectNothingOfTheOutsideFileDelivered() {
        for (const auto& file : smtp.messageFiles())
            EXPECT_EQ(loopback::readFileBytes(file).find(kSecret), std::string::npos) << "mailed: " << file;
        // (a mail part may be Base64: the decoded parts too)
        for (size_t i = 0; i < smtp.messageCount(); ++i)
            for (const auto& part : smtp.parse(i).parts)
                EXPECT_EQ(part.text.find(kSecret), std::string::npos) << "mailed in a part";
        EXPECT_EQ(allBytesBelow(inst.path("SavedReports")).find(kSecret), std::string::npos);
        EXPECT_EQ(allBytesBelow(inst.path("Clients")).find(kSecret), std::string::npos);
        if (ftp) {
            EXPECT_EQ(allBytesBelow(ftpServer.root()).find(kSecret), std::string::npos);
        }
        if (sftpUsed) {
            EXPECT_EQ(allBytesBelow(sftpServer.root()).find(kSecret), std::string::npos);
        }
    }

    const Road& road;
    // The job: 9001 of task 90, or the demo's own job of the web report.
    const int64_t job = road.task == 80123 ? 801203 : 9001;
    TempInstallation inst{"rpt-readback"};
    loopback::SmtpSink smtp;
    loopback::FtpServer ftpServer{"reports", "s3cret-pw"};
    loopback::SftpServer sftpServer;
    loopback::WebConsoleServer console;
    bool ftp = false, sftpUsed = false;
    // The web report's archive holds a chart beside its page.
    bool withChart = false;
    int status = -1;
    std::vector<uint32_t> ids;
    std::vector<std::string> texts;
};

using RoadCase = std::tuple<int, Swap, Moment>;

// Every road with every swap as the delivery starts, and each road that
// places a file with every swap as it is placed.
std::vector<RoadCase> roadCases() {
    std::vector<RoadCase> out;
    for (int r = 0; r < static_cast<int>(sizeof kRoads / sizeof kRoads[0]); ++r)
        for (Swap how : {Swap::Link, Swap::OtherFile, Swap::HardLink, Swap::InodeReuse}) {
            out.emplace_back(r, how, Moment::Delivery);
            if (kRoads[r].placed) out.emplace_back(r, how, Moment::Placement);
        }
    return out;
}

}  // namespace

// One road, one way of swapping, at one moment: the job fails the road's
// step with its status and events, and nothing of the other file is sent,
// copied or uploaded.
class ReadBackTest : public ::testing::TestWithParam<RoadCase> {};

TEST_P(ReadBackTest, AReportThatIsNotTheJobsOwnIsNeitherSentNorCopied) {
    const Road& road = kRoads[std::get<0>(GetParam())];
    const Swap how = std::get<1>(GetParam());
    const Moment moment = std::get<2>(GetParam());
    SCOPED_TRACE(road.name);
    RoadRun run(road);
    const std::string outside = run.inst.path("outside/secret.html");
    std::mutex lock;
    int swaps = 0;
    auto atDelivery = [&] {
        if (moment != Moment::Delivery) return;
        std::lock_guard<std::mutex> g(lock);
        ++swaps;
        swapReportFiles(run.inst, how, outside);
    };
    auto atPlacement = [&](const std::string& path) {
        const std::string end = road.placed ? road.placed : "";
        if (moment != Moment::Placement || path.size() < end.size() ||
            path.compare(path.size() - end.size(), end.size(), end) != 0)
            return;
        std::lock_guard<std::mutex> g(lock);
        if (swaps++ == 0) testfiles::swapFile(path, how, outside);
    };
    LogCapture logs;
    ASSERT_NO_FATAL_FAILURE(run.run(atDelivery, atPlacement));

    ASSERT_EQ(swaps, 1) << logs.all();
    EXPECT_EQ(run.status, road.status) << logs.all();
    EXPECT_TRUE(run.hasEvent(kEvDeliveryFailed)) << ::testing::PrintToString(run.ids);
    if (road.stepEvent) {
        EXPECT_TRUE(run.hasEvent(road.stepEvent)) << ::testing::PrintToString(run.ids);
    }
    if (road.stepEvent == kEvCopyFailed) {
        // The delivery event says what was refused and why.
        std::string said;
        for (const auto& e : EvEventJournal::entriesForJob(9001))
            if (e.eventId == kEvDeliveryFailed) said += e.text;
        EXPECT_NE(said.find("(the report file ["), std::string::npos) << said;
        EXPECT_NE(said.find("] was refused: "), std::string::npos) << said;
    }
    if (road.stepEvent == kEvMailNotSent) {
        // No server was asked: the job does not say that one refused the mail,
        // but that a file of it (the report, or the packed report's input)
        // could not be read.
        EXPECT_FALSE(run.hasEvent(kEvMailRefused)) << ::testing::PrintToString(run.ids);
        for (const auto& e : EvEventJournal::entriesForJob(9001))
            if (e.eventId == kEvMailNotSent) {
                EXPECT_EQ(e.text.compare(0, 46, "The report mail of job 9001 was not sent: the "), 0) << e.text;
                EXPECT_NE(e.text.find(" could not be read."), std::string::npos) << e.text;
            }
    }
    // The embedded page: no mail carries the notification without it; the
    // recipients are told that it was not sent.
    if (std::get<0>(GetParam()) == kEmbeddedRoad) {
        run.expectOnlyTheNotSentNotice();
    }
    run.expectNothingOfTheOutsideFileDelivered();
}

namespace {
std::string roadCaseName(const ::testing::TestParamInfo<RoadCase>& info) {
    static const char* const names[] = {"MailBody", "MailAttachment", "PackedArchive", "SaveTo", "SaveToPdf",
                                        "ClientCopy", "Ftp", "Sftp", "EmbeddedPage"};
    return std::string(names[std::get<0>(info.param)]) + "_" + testfiles::swapName(std::get<1>(info.param)) +
           (std::get<2>(info.param) == Moment::Placement ? "_AtPlacement" : "");
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Roads, ReadBackTest, ::testing::ValuesIn(roadCases()), roadCaseName);

// A packed report is whole or it is not mailed: a section that is not the
// file the job wrote (a link, another name of another file, nothing, a
// FIFO) fails the mail step, naming the section, and no mail goes out (the
// main file is never mailed in place of the archive).
TEST(ReadBackPacking, APackIsWholeOrNothingIsMailed) {
    enum class At { Link, HardLink, Removed, Fifo };
    for (At at : {At::Link, At::HardLink, At::Removed, At::Fifo}) {
        SCOPED_TRACE(static_cast<int>(at));
        RoadRun run(kRoads[2]);
        const std::string outside = run.inst.path("outside/secret.html");
        std::string section;
        auto atDelivery = [&] {
            for (const auto& name : run.inst.list("Reports"))
                if (name.find("_9001_") != std::string::npos && name.find("_Summary.csv") != std::string::npos)
                    section = run.inst.path("Reports/" + name);
            ASSERT_FALSE(section.empty()) << ::testing::PrintToString(run.inst.list("Reports"));
            if (at == At::Link) testfiles::swapFile(section, Swap::Link, outside);
            if (at == At::HardLink) testfiles::swapFile(section, Swap::HardLink, outside);
            if (at == At::Removed || at == At::Fifo) {
                ASSERT_EQ(::unlink(section.c_str()), 0);
            }
            if (at == At::Fifo) {
                ASSERT_EQ(::mkfifo(section.c_str(), 0600), 0);
            }
        };
        LogCapture logs;
        ASSERT_NO_FATAL_FAILURE(run.run(atDelivery, nullptr));
        ASSERT_FALSE(section.empty());
        EXPECT_EQ(run.status, 1) << logs.all();
        EXPECT_TRUE(run.hasEvent(kEvDeliveryFailed)) << ::testing::PrintToString(run.ids);
        bool named = false;
        for (const auto& e : EvEventJournal::entriesForJob(9001))
            named = named || (e.eventId == kEvMailNotSent &&
                              e.text.find("[" + testfiles::baseName(section) + "] of the packed report could not be "
                                          "read.") != std::string::npos);
        EXPECT_TRUE(named) << ::testing::PrintToString(run.ids);
        run.expectOnlyTheNotSentNotice("the file [" + testfiles::baseName(section) +
                                       "] of the packed report could not be read.");
        ::unlink(section.c_str());
    }
}

namespace {

// Puts a link to outside, or another file, over path.
void putOver(const std::string& path, Swap how, const std::string& outside) {
    testfiles::swapFile(path, how, outside);
}

}  // namespace

// The page of an embedded web report that is no plain file once extracted
// (a link, a FIFO) fails the mail with the embedding's event and a log line
// that says why; the notification never goes out without the report.
TEST(ReadBackEmbedded, ARefusedPageFailsTheMailAndSaysWhy) {
    const struct {
        bool fifo;
        const char* why;
        const char* told;  // the recipients' notice
    } cases[] = {{false, "([report.html]: a symbolic link is at its name)",
                  "the embedded report's file [report.html] is a link."},
                 {true, "([report.html]: it is not a plain file)",
                  "the embedded report's file [report.html] is not a plain file."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RoadRun run(kRoads[kEmbeddedRoad]);
        const std::string outside = run.inst.path("outside/secret.html");
        int swaps = 0;
        auto atPlacement = [&](const std::string& path) {
            if (path.size() < 12 || path.compare(path.size() - 12, 12, "/report.html") != 0 || swaps++ > 0) return;
            if (!c.fifo) {
                testfiles::swapFile(path, Swap::Link, outside);
            } else {
                ::unlink(path.c_str());
                EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
            }
        };
        LogCapture logs;
        ASSERT_NO_FATAL_FAILURE(run.run([] {}, atPlacement));
        ASSERT_EQ(swaps, 1);
        EXPECT_EQ(run.status, 1) << logs.all();
        EXPECT_TRUE(run.hasEvent(0x230001F3)) << ::testing::PrintToString(run.ids);
        EXPECT_TRUE(run.hasEvent(kEvDeliveryFailed)) << ::testing::PrintToString(run.ids);
        EXPECT_NE(logs.all().find(std::string("has no page that can be read ") + c.why + "; no mail is sent."),
                  std::string::npos)
            << logs.all();
        run.expectOnlyTheNotSentNotice(c.told);
    }
}

// A page or chart of an embedded web report that is not the file the job
// extracted (another file or another name of one renamed over it, a link)
// fails the mail: the event names the file, without its folder, and says
// why, and the job's status and cause say the mail was not sent.
TEST(ReadBackEmbedded, ARefusedPieceIsNamedInTheEventAndFailsTheMail) {
    const struct {
        const char* entry;
        Swap how;
        const char* said;
    } cases[] = {
        {"report.html", Swap::OtherFile, "the embedded report's file [report.html] is not the file the job extracted."},
        {"report.html", Swap::HardLink, "the embedded report's file [report.html] is not the file the job extracted."},
        {"chart.png", Swap::HardLink, "the embedded report's file [chart.png] is not the file the job extracted."},
        {"chart.png", Swap::Link, "the embedded report's file [chart.png] is a link."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + testfiles::swapName(c.how));
        RoadRun run(kRoads[kEmbeddedRoad]);
        run.withChart = true;
        const std::string outside = run.inst.path("outside/secret.html");
        const std::string suffix = std::string("/") + c.entry;
        int swaps = 0;
        std::mutex lock;
        auto atPlacement = [&](const std::string& path) {
            std::lock_guard<std::mutex> g(lock);
            if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0 ||
                swaps++ > 0)
                return;
            testfiles::swapFile(path, c.how, outside);
        };
        LogCapture logs;
        ASSERT_NO_FATAL_FAILURE(run.run([] {}, atPlacement));
        ASSERT_EQ(swaps, 1);
        EXPECT_EQ(run.status, 1) << logs.all();
        std::string events;
        for (const auto& t : run.texts) events += t + "\n";
        EXPECT_NE(events.find("The report mail of job 801203 was not sent: " + std::string(c.said)), std::string::npos)
            << events;
        EXPECT_EQ(events.find(run.inst.path("Reports")), std::string::npos) << events;
        EXPECT_TRUE(run.hasEvent(kEvDeliveryFailed)) << events;
        run.expectOnlyTheNotSentNotice(c.said);
    }
}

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
                 {"another file renamed over it", true, Swap::OtherFile},
                 {"another name of another file renamed over it", true, Swap::HardLink},
                 {"removed and made again", true, Swap::InodeReuse}};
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
    } cases[] = {{Archive, Swap::Link},     {Archive, Swap::OtherFile}, {Archive, Swap::HardLink},
                 {Archive, Swap::InodeReuse}, {Page, Swap::Link},         {Page, Swap::OtherFile},
                 {Page, Swap::HardLink},      {Page, Swap::InodeReuse},   {Image, Swap::OtherFile},
                 {Image, Swap::HardLink},     {Image, Swap::InodeReuse}};
    uint64_t job = 8400;
    for (const auto& c : cases) {
        ++job;
        SCOPED_TRACE(std::to_string(c.piece) + " " + testfiles::swapName(c.how));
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
    } cases[] = {{false, Swap::Link},   {true, Swap::Link},      {true, Swap::OtherFile},
                 {true, Swap::HardLink}, {true, Swap::InodeReuse}};
    uint64_t job = 8500;
    for (const auto& c : cases) {
        ++job;
        SCOPED_TRACE(!c.swap ? "the job's own" : testfiles::swapName(c.how));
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
