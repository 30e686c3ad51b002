// Mail bodies through the host program: rpthost runs web-report jobs
// against a loopback HTTPS console and mails to an SMTP sink; the failure
// notice of a job stopped for a disabled owner.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "SqliteExec.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "HtmlCheck.h"
#include "LoopbackServers.h"
#include "RunProgram.h"
#include "SmallDisk.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "WebConsoleServer.h"
#include "genReportBase.h"

namespace {

using loopback::WebConsoleServer;

using Entry = testfiles::ArchiveEntry;

// A 7-Zip archive of the entries (names and links the packer never writes).
std::string archiveBytes(const TempInstallation&, const std::vector<Entry>& entries) {
    return testfiles::sevenZipBytes(entries);
}

class HostMailBody : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        ASSERT_TRUE(smtp.start()) << smtp.lastError();
        loopback::useSmtpSink(inst, smtp);
        inst.setSetting("InternetGateway", "sCAFile", WebConsoleServer::caFile());
        inst.setSetting("Reports", "nDebugLevel", "10");
    }
    bool startConsole() {
        inst.writeFile("Base/webconsole_tokens", "1 tok-mailbody\n");
        ::chmod(inst.path("Base/webconsole_tokens").c_str(), 0600);
        if (!console.start()) return false;
        inst.setSetting("WebConsole", "sConsoleURLs", console.consoleUrl());
        return true;
    }
    ProgramResult run(int type, int task, long long job) {
        return runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", std::to_string(job), "--task",
                           std::to_string(task), "--type", std::to_string(type)},
                          180);
    }
    // Every mail's recipient with its HTML text (the mails from the from-th on).
    std::multimap<std::string, std::string> mailsByRecipient(size_t from = 0) {
        std::multimap<std::string, std::string> out;
        for (size_t i = from; i < smtp.messageCount(); ++i) {
            loopback::ParsedMail m = smtp.parse(i);
            EXPECT_EQ(m.envelopeTo.size(), 1u) << ::testing::PrintToString(m.envelopeTo);
            std::string text;
            for (const auto& p : m.parts) text += p.text;
            for (const auto& to : m.envelopeTo) out.emplace(to, text);
        }
        return out;
    }
    std::string jobLog(long long job) {
        return inst.readFile("Log Files/ReportServer_" + std::to_string(job) + ".log");
    }
    void expectNoBodyOrArchiveLeft() {
        for (const auto& n : inst.list("Reports")) {
            EXPECT_EQ(n.find("_email_body"), std::string::npos) << n;
            EXPECT_EQ(n.find("_Inline"), std::string::npos) << n;
        }
    }

    TempInstallation inst{"rpt-host-mailbody"};
    WebConsoleServer console;
    loopback::SmtpSink smtp;
};

// Task 80125 with the unsubscribe setting: one mail per recipient, each
// with its own link; a user of both mailed groups gets one, the excluded
// user none, the external group's mail carries no unsubscribe link.
TEST_F(HostMailBody, OneMailPerRecipientWithItsOwnLink) {
    ASSERT_TRUE(startConsole()) << console.lastError();
    inst.setSetting("Reports", "nIncludeUnsubscribeLink", "1");
    ProgramResult r = run(8012, 80125, 801205);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    ASSERT_TRUE(smtp.waitForMessages(6)) << r.out;
    auto mails = mailsByRecipient();
    struct Case {
        const char* to;
        size_t count;
        const char* link;  // in the unsubscribe link; null: no link at all
    } cases[] = {
        {"ops@example.com", 1, "&amp;emailId=ops%40example.com\""},
        {"admin@corp.example.net", 1, "&amp;userId=1\""},
        {"john.smith@corp.example.net", 1, "&amp;userId=2\""},
        {"ana.torres@corp.example.net", 1, "&amp;expandUserId=6\""},
        {"night.op@corp.example.net", 1, "&amp;expandUserId=10\""},
        {"backup-admins@corp.example.net", 1, nullptr},
        {"maria.lee@corp.example.net", 0, nullptr},
    };
    size_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(mails.count(c.to), c.count);
        total += c.count;
        auto range = mails.equal_range(c.to);
        for (auto it = range.first; it != range.second; ++it) {
            const std::string& body = it->second;
            EXPECT_EQ(body.find("EMAIL_ADDRESS"), std::string::npos) << body;
            EXPECT_NE(body.find("cid:yv_report_notification.png"), std::string::npos) << body;
            if (c.link) {
                EXPECT_NE(body.find("unsubscribeFromReportSchedule.do?taskId=80125" + std::string(c.link)),
                          std::string::npos)
                    << body;
            } else {
                EXPECT_EQ(body.find("unsubscribeFromReportSchedule.do"), std::string::npos) << body;
            }
        }
    }
    EXPECT_EQ(smtp.messageCount(), total);
    expectNoBodyOrArchiveLeft();
}

// The same mails through the mail template: each recipient's unsubscribe
// block names that recipient alone, all in one layout, and an external
// group's mail has none, also when the options name addresses and no users.
TEST_F(HostMailBody, TemplateMailPerRecipientCarriesOnlyItsOwnUnsubscribeLink) {
    ASSERT_TRUE(startConsole()) << console.lastError();
    inst.setSetting("Reports", "nIncludeUnsubscribeLink", "1");
    inst.writeFile("templates/report_template.html", "<p>[WEB_REPORT_TITLE]</p><div id=\"u\">[WEB_REPORT_UNSUBSCRIBE]</div>");
    inst.setSetting("Mail", "dTemplateDir", inst.path("templates"));
    struct Case {
        const char* to;
        const char* link;  // the end of the unsubscribe link; null: no block
    };
    struct Run {
        const char* what;
        const char* dropFromOptions;
        std::vector<Case> cases;
    };
    const std::vector<Run> runs = {
        {"users, groups, an address and an external group",
         "",
         {{"ops@example.com", "&amp;emailId=ops%40example.com\""},
          {"admin@corp.example.net", "&amp;userId=1\""},
          {"john.smith@corp.example.net", "&amp;userId=2\""},
          {"ana.torres@corp.example.net", "&amp;expandUserId=6\""},
          {"night.op@corp.example.net", "&amp;expandUserId=10\""},
          {"backup-admins@corp.example.net", nullptr}}},
        {"an address and an external group",
         "<EmailUsers userId=\"1\"/><EmailUsers userId=\"2\"/><EmailUserGroups userGroupId=\"20\"/>"
         "<EmailUserGroups userGroupId=\"21\"/>",
         {{"ops@example.com", "&amp;emailId=ops%40example.com\""}, {"backup-admins@corp.example.net", nullptr}}},
    };
    for (const Run& run8012 : runs) {
        SCOPED_TRACE(run8012.what);
        const size_t before = smtp.messageCount();
        if (*run8012.dropFromOptions)
            execSqlite(inst.path(kManagementDb), std::string("UPDATE TM_Task SET xmlOptions = replace(xmlOptions, '") +
                                                     run8012.dropFromOptions + "', '') WHERE taskId = 80125;");
        ProgramResult r = run(8012, 80125, 801205);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        ASSERT_TRUE(smtp.waitForMessages(before + run8012.cases.size())) << r.out;
        auto mails = mailsByRecipient(before);
        std::string layout;  // the block with its recipient's link cut out
        for (const Case& c : run8012.cases) {
            SCOPED_TRACE(c.to);
            ASSERT_EQ(mails.count(c.to), 1u);
            auto range = mails.equal_range(c.to);
            for (auto it = range.first; it != range.second; ++it) {
                const std::string& text = it->second;
                const size_t open = text.find("<div id=\"u\">"), close = text.find("</div>", open);
                ASSERT_NE(open, std::string::npos) << text;
                ASSERT_NE(close, std::string::npos) << text;
                std::string block = text.substr(open + 12, close - open - 12);
                if (!c.link) {
                    EXPECT_EQ(block, "") << text;
                    continue;
                }
                const std::string link = "unsubscribeFromReportSchedule.do?taskId=80125" + std::string(c.link);
                const size_t at = block.find(link);
                ASSERT_NE(at, std::string::npos) << block;
                EXPECT_EQ(block.find("unsubscribeFromReportSchedule.do", at + 1), std::string::npos) << block;
                block.erase(at, link.size());
                if (layout.empty()) layout = block;
                EXPECT_EQ(block, layout);
            }
        }
    }
}

// The users of one group cannot be read: the others are still mailed and
// the job reports the mail step as failed (3).
TEST_F(HostMailBody, GroupWhoseUsersCannotBeReadFailsTheMailStepAfterTheOthers) {
    ASSERT_TRUE(startConsole()) << console.lastError();
    inst.setSetting("Reports", "nIncludeUnsubscribeLink", "1");
    // A member of "Night Shift" whose id does not fit the procedure's
    // 32-bit column: reading that group's users fails part way.
    execSqlite(inst.path(kManagementDb),
               "CREATE TEMP TABLE big AS SELECT * FROM UMUsers WHERE id = 10;"
               "UPDATE big SET id = 4294967306, login = 'big', email = 'big@corp.example.net';"
               "INSERT INTO UMUsers SELECT * FROM big;"
               "INSERT INTO UMUserGroup (userId, groupId) VALUES (4294967306, 21);");
    ProgramResult r = run(8012, 80125, 801205);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 3 "), std::string::npos) << r.out;
    ASSERT_TRUE(smtp.waitForMessages(5)) << r.out;
    auto mails = mailsByRecipient();
    EXPECT_EQ(mails.size(), 5u);
    EXPECT_EQ(mails.count("ana.torres@corp.example.net"), 1u);
    EXPECT_EQ(mails.count("night.op@corp.example.net"), 0u);
    EXPECT_EQ(mails.count("backup-admins@corp.example.net"), 1u);
    EXPECT_NE(jobLog(801205).find("Error fetching recipient name for UserGroup [21]. Error["), std::string::npos);
}

// Task 80123 (the report in the mail body): the console's "_Inline.zip"
// with an HTML page and two images; the notification comes first, then
// the report, with both images inline; folder and archive are gone.
TEST_F(HostMailBody, EmbeddedReportFollowsTheNotificationWithItsImagesInline) {
    console.setBody(
        archiveBytes(inst, {{"report.html", "<html><body>EMBEDDED-REPORT <img src=\"cid:a.png\"></body></html>"},
                            {"a.png", "PNG-A"},
                            {"b.png", "PNG-B"}}));
    ASSERT_TRUE(startConsole()) << console.lastError();
    ProgramResult r = run(8012, 80123, 801203);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    ASSERT_EQ(console.requests().size(), 1u);
    EXPECT_EQ(console.requests()[0].query("exportType"), "EMAIL_BODY");
    ASSERT_TRUE(smtp.waitForMessages(1)) << r.out;
    loopback::ParsedMail m = smtp.parse(0);
    std::string html;
    for (const auto& p : m.parts)
        if (p.contentType == "text/html") html += p.text;
    const size_t notice = html.find("cid:yv_report_notification.png");
    const size_t report = html.find("EMBEDDED-REPORT");
    ASSERT_NE(notice, std::string::npos) << m.raw.substr(0, 4000);
    ASSERT_NE(report, std::string::npos) << m.raw.substr(0, 4000);
    EXPECT_LT(notice, report);
    for (const char* image : {"a.png", "b.png"}) {
        const loopback::MailPart* part = m.find(image);
        ASSERT_NE(part, nullptr) << image;
        EXPECT_EQ(part->disposition, "inline");
        EXPECT_EQ(part->contentId, image);
    }
    expectNoBodyOrArchiveLeft();
}

// Task 80123 of an installation whose folder is reached through a symbolic
// link (the host given the linked name): the entries extracted from the
// console's archive are the job's own under either name, and the mail
// carries the page and its chart.
TEST_F(HostMailBody, EmbeddedReportOfAnInstallationReachedThroughALinkIsMailed) {
    console.setBody(archiveBytes(
        inst, {{"report.html", "<html><body>LINKED-HOME-REPORT <img src=\"cid:chart.png\"></body></html>"},
               {"chart.png", "PNG-CHART"}}));
    ASSERT_TRUE(startConsole()) << console.lastError();
    // The installation's folders are named through the link, as an
    // installation made under a linked path names them.
    ASSERT_EQ(::symlink(inst.home().c_str(), inst.path("linked").c_str()), 0);
    inst.setSetting("Platform", "dSoftwareDir", inst.path("linked"));
    inst.setSetting("Platform", "dBaseHome", inst.path("linked/Base"));
    inst.setSetting("Platform", "dLogFilesDir", inst.path("linked/Log Files"));
    const ProgramResult r =
        runProgram({RPT_HOST_PATH, "run", "--home", inst.path("linked"), "--job", "801203", "--task", "80123",
                    "--type", "8012"},
                   180);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out << jobLog(801203);
    EXPECT_EQ(r.out.find("0x23000546"), std::string::npos) << r.out;
    ASSERT_TRUE(smtp.waitForMessages(1)) << r.out;
    loopback::ParsedMail m = smtp.parse(0);
    std::string html;
    for (const auto& p : m.parts)
        if (p.contentType == "text/html") html += p.text;
    EXPECT_NE(html.find("LINKED-HOME-REPORT"), std::string::npos) << m.raw.substr(0, 4000);
    const loopback::MailPart* chart = m.find("chart.png");
    ASSERT_NE(chart, nullptr) << m.raw.substr(0, 4000);
    EXPECT_EQ(chart->sha256, loopback::sha256Hex("PNG-CHART"));
    expectNoBodyOrArchiveLeft();
}

// Archives with an entry that leaves the folder, or a link: nothing is
// written outside the fresh folder, the event is raised, no report mail
// goes out: the recipients are told that it was not sent.
TEST_F(HostMailBody, UnsafeArchivesAreRefusedAndNothingIsMailed) {
    const std::vector<std::pair<std::string, std::vector<Entry>>> archives = {
        {"parent entry", {{"report.html", "<html/>"}, {"../x", "evil"}}},
        {"absolute entry", {{"report.html", "<html/>"}, {inst.path("absolute-x"), "evil"}}},
        {"link entry", {{"report.html", "<html/>"}, {"l.png", inst.path("outside-target"), true}}},
    };
    for (const auto& a : archives) {
        SCOPED_TRACE(a.first);
        WebConsoleServer bad;
        bad.setBody(archiveBytes(inst, a.second));
        ASSERT_TRUE(bad.start()) << bad.lastError();
        inst.setSetting("WebConsole", "sConsoleURLs", bad.consoleUrl());
        inst.writeFile("Base/webconsole_tokens", "1 tok-mailbody\n");
        ::chmod(inst.path("Base/webconsole_tokens").c_str(), 0600);
        const size_t before = smtp.messageCount();
        ProgramResult r = run(8012, 80123, 801203);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("0x230001F3"), std::string::npos) << r.out;
        ASSERT_TRUE(smtp.waitForMessages(before + 1)) << r.out;
        ASSERT_EQ(smtp.messageCount(), before + 1);
        EXPECT_EQ(smtp.parse(before).subject, "Failed to send the report mail: Daily Backups - Night");
        EXPECT_FALSE(inst.exists("Reports/x"));
        EXPECT_FALSE(inst.exists("x"));
        EXPECT_FALSE(inst.exists("absolute-x"));
        for (const auto& n : inst.list("Reports")) {
            struct stat st {};
            EXPECT_FALSE(::lstat(inst.path("Reports/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                         n.find("_Inline") != std::string::npos)
                << n;
        }
    }
}

// A notice renders whole in a mail reader: every image it refers to is a
// part of the message, its mark-up is balanced, every attribute is a
// name="value" pair and no link has an empty path segment.
void expectWholeNotice(const loopback::ParsedMail& m) {
    std::string html;
    for (const auto& p : m.parts)
        if (p.contentType == "text/html") html += p.text;
    ASSERT_FALSE(html.empty()) << m.raw.substr(0, 4000);
    const std::regex cid("cid:([^\"' >]+)");
    size_t images = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), cid); it != std::sregex_iterator(); ++it, ++images) {
        const std::string id = (*it)[1];
        const bool carried = std::any_of(m.parts.begin(), m.parts.end(),
                                         [&](const loopback::MailPart& p) { return p.contentId == id && p.size > 0; });
        EXPECT_TRUE(carried) << "cid:" << id << " is not in the message";
    }
    EXPECT_GT(images, 0u) << html;
    EXPECT_EQ(htmlcheck::balanceProblem(html), "") << html;
    EXPECT_EQ(html.find("\" \"style"), std::string::npos) << html;
    EXPECT_EQ(html.find("\"style"), std::string::npos) << html;
    const std::regex doubleSlash("https?://[^\" ]*[^:]//");
    EXPECT_FALSE(std::regex_search(html, doubleSlash)) << html;
}

// Task 80123 with a web console that does not answer: the job fails with 1
// and the failure notice (the schedule line, the reason, the job link)
// reaches its recipient whole, logo included.
TEST_F(HostMailBody, FailureNoticeOfAWebReportRendersWhole) {
    inst.setSetting("WebConsole", "sConsoleURLs", "https://127.0.0.1:9/webconsole/");
    ProgramResult r = run(8012, 80123, 801203);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 1 "), std::string::npos) << r.out;
    ASSERT_TRUE(smtp.waitForMessages(1)) << r.out;
    const loopback::ParsedMail m = smtp.parse(0);
    expectWholeNotice(m);
    std::string html;
    for (const auto& p : m.parts) html += p.text;
    EXPECT_NE(html.find("The report could not be generated."), std::string::npos) << html;
    // What the reader can do about it.
    EXPECT_NE(html.find(">What to do: the report is made again at its next run, or when it is run again; if this "
                        "notice comes again, give the job ID below to the administrator of the report server.<"),
              std::string::npos)
        << html;
    expectNoBodyOrArchiveLeft();
}

// Demo task 93 (disabled owner): 55, no report file left, and the failure
// notice names the owner after the failure reason of 55.
TEST_F(HostMailBody, DisabledOwnerIsNamedInTheFailureNotice) {
    ProgramResult r = run(7713, 93, 9004);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 55 "), std::string::npos) << r.out;
    for (const auto& n : inst.list("Reports")) EXPECT_EQ(n.find("9004"), std::string::npos) << n;
    ASSERT_TRUE(smtp.waitForMessages(1)) << r.out;
    loopback::ParsedMail m = smtp.parse(0);
    std::string html;
    for (const auto& p : m.parts) html += p.text;
    const size_t reason = html.find(
        "style=\"color:#fc0000;\" >The owner of the report schedule, or the user or user group the report is for, is "
        "deleted or disabled.</font><br>");
    const size_t note = html.find(
        "style=\"color:#FF3366;\" >The report was not generated: user or user group "
        "[disabled.user] is deleted or disabled.</font><br>");
    ASSERT_NE(reason, std::string::npos) << html;
    ASSERT_NE(note, std::string::npos) << html;
    EXPECT_LT(reason, note);
    const size_t toDo = html.find(
        ">What to do: ask the administrator of the report server to enable the user or user group, or to give the "
        "report schedule an owner who is enabled; the job ID is below.<");
    ASSERT_NE(toDo, std::string::npos) << html;
    EXPECT_LT(note, toDo);
    EXPECT_NE(html.find("/adminconsole/#/jobs/9004\""), std::string::npos) << html;
    expectWholeNotice(m);
    EXPECT_NE(jobLog(9004).find("User Deleted or Disabled - report ["), std::string::npos);
    EXPECT_NE(jobLog(9004).find("user [disabled.user]"), std::string::npos);
    expectNoBodyOrArchiveLeft();
}

// What a job could not remove from its report folder (here made read-only
// while the job runs, the host without the capabilities that let root
// write it anyway) goes with the next job once the folder can be written:
// the console's "_Inline.zip", which the job removes once unpacked, and the
// notice's mail body file, which holds the recipients' addresses.
class HostMailBodyLeft : public HostMailBody {
protected:
    // An SMTP sink that can be held (stopped) while the host waits on it.
    struct HeldSink : loopback::SmtpSink {
        void hold(bool held) { ::kill(-m_pid, held ? SIGSTOP : SIGCONT); }
    };
    SmallDiskRun runWithoutCapabilities(const std::function<bool(const std::string&)>& onCreate) {
        SmallDisk disk{inst.reportsDir(), 1LL << 30};
        disk.onCreate = onCreate;
        return runProgramOnSmallDisk(disk, {"/usr/bin/setpriv", "--bounding-set=-all", "--inh-caps=-all",
                                            RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "801203", "--task",
                                            "80123", "--type", "8012"});
    }
    std::vector<std::string> entriesWith(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& n : inst.list("Reports"))
            if (n.find(part) != std::string::npos) out.push_back(n);
        return out;
    }
    // The next job, with the folder writable again.
    void runTheNextJob() {
        ASSERT_EQ(::chmod(inst.reportsDir().c_str(), 0755), 0);
        const ProgramResult next = runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "801299",
                                               "--task", "1"},
                                              120);
        ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
        EXPECT_NE(next.out.find("Status: 0 (success)"), std::string::npos) << next.out;
    }
};

TEST_F(HostMailBodyLeft, ArchiveUnpackedIntoAFolderThatTurnedReadOnlyGoesWithTheNextJob) {
    console.setBody(archiveBytes(inst, {{"report.html", "<html><body>LEFT-ARCHIVE</body></html>"}}));
    ASSERT_TRUE(startConsole()) << console.lastError();
    // As the archive's page is unpacked (into "<report>_Inline/"), the
    // report folder turns read-only: the archive beside it stays.
    const std::string reports = std::filesystem::weakly_canonical(inst.reportsDir()).string();
    const SmallDiskRun r = runWithoutCapabilities([&](const std::string& path) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (std::filesystem::weakly_canonical(parent.parent_path()).string() == reports) ::chmod(reports.c_str(), 0555);
        return true;
    });
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(entriesWith("_Inline.zip").size(), 1u) << r.out;
    ASSERT_NO_FATAL_FAILURE(runTheNextJob());
    EXPECT_EQ(entriesWith("_Inline.zip"), std::vector<std::string>{});
}

TEST_F(HostMailBodyLeft, NoticesMailBodyLeftInAFolderThatTurnedReadOnlyGoesWithTheNextJob) {
    // No console answers: the job fails and mails its failure notice; the
    // sink is held as the body file is made, and the folder turns
    // read-only before the mail goes.
    inst.setSetting("WebConsole", "sConsoleURLs", "https://127.0.0.1:9/webconsole/");
    HeldSink sink;
    ASSERT_TRUE(sink.start()) << sink.lastError();
    loopback::useSmtpSink(inst, sink);
    std::thread turn;
    const SmallDiskRun r = runWithoutCapabilities([&](const std::string& path) {
        if (path.find("_email_body") == std::string::npos || turn.joinable()) return true;
        sink.hold(true);
        turn = std::thread([&, path] {
            struct stat st {};
            for (int i = 0; i < 1000 && ::lstat(path.c_str(), &st) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::chmod(inst.reportsDir().c_str(), 0555);
            sink.hold(false);
        });
        return true;
    });
    if (turn.joinable()) turn.join();
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Status: 1 "), std::string::npos) << r.out;
    ASSERT_TRUE(sink.waitForMessages(1)) << r.out;
    ASSERT_EQ(entriesWith("_email_body").size(), 1u) << r.out;
    ASSERT_NO_FATAL_FAILURE(runTheNextJob());
    EXPECT_EQ(entriesWith("_email_body"), std::vector<std::string>{});
}

}  // namespace
