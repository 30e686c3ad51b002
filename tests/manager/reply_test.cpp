// The report URL reply (7700): its items as a requester reads them, and the
// promise that a waiting requester's reply is always ended.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "EvReportMgr.h"
#include "ManagerFixture.h"
#include "SqliteExec.h"
#include "YVPlatformInfo.h"

namespace {

uint32_t head(const EvReplyItem& item) {
    uint32_t v = 0;
    if (item.data.size() >= 4) std::memcpy(&v, item.data.data(), 4);
    return v;
}
std::string text(const EvReplyItem& item) { return item.data.size() > 4 ? item.data.substr(4) : ""; }

// A reply written to a socket pair and read back.
struct Pair {
    int fds[2] = {-1, -1};
    Pair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
    ~Pair() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    CJySocket jobSide() const { return CJySocket(fds[1]); }
    bool read(EvReply& reply) {
        ::shutdown(fds[1], SHUT_WR);
        return EvReadReply(fds[0], reply);
    }
};

}  // namespace

TEST(ReportURLReply, ItemLayoutsAndLimits) {
    Pair pair;
    CJySocket socket = pair.jobSide();
    {
        EvReturnReportURL reply(42, true, &socket);
        reply.returnStart((1ULL << 32) + 7713, "Growth");
        reply.returnURL(std::string(63515, 'a').c_str(), 63516, true);  // sent
        reply.returnURL(std::string(63516, 'b').c_str(), 63517, true);  // too long: not sent
        reply.returnURL("failed : no data", 4, false);                  // cut to the given length
        reply.end(17);                                                  // ends with 0
    }
    EvReply r;
    ASSERT_TRUE(pair.read(r));
    EXPECT_EQ(r.replyType, 7700u);
    EXPECT_EQ(r.requestId, 42);
    ASSERT_EQ(r.items.size(), 3u);
    EXPECT_EQ(r.items[0].type, 7702u);
    EXPECT_EQ(r.items[0].data.size(), 10u);
    EXPECT_EQ(head(r.items[0]), 7713u);
    EXPECT_EQ(text(r.items[0]), "Growth");
    EXPECT_EQ(r.items[1].type, 7701u);
    EXPECT_EQ(head(r.items[1]), 1u);
    EXPECT_EQ(r.items[1].data.size(), 4u + 63515u);
    EXPECT_EQ(head(r.items[2]), 0u);
    EXPECT_EQ(text(r.items[2]), "fail");
    EXPECT_EQ(r.status, 0);
}

TEST(ReportURLReply, DeletedWithoutEndStillEnds) {
    Pair pair;
    CJySocket socket = pair.jobSide();
    {
        EvReturnReportURL reply(7, true, &socket);
        reply.returnStart(7713, "x");
    }
    EvReply r;
    ASSERT_TRUE(pair.read(r));
    EXPECT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.status, 0);
}

// A requester waiting for the demo task's report gets the start, the local
// path as its URL, and the end.
TEST_F(ManagerTest, WaitingRequesterReceivesStartURLAndEnd) {
    exec("UPDATE TM_JobTask SET runMode = 3, requestId = 5101 WHERE jobId = 101;");
    Requester requester(5101);
    EXPECT_EQ(runJob(101, 7713, 1), 0);
    EvReply r;
    ASSERT_TRUE(requester.read(r));
    EXPECT_EQ(r.replyType, 7700u);
    EXPECT_EQ(r.requestId, 5101);
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].type, 7702u);
    EXPECT_EQ(head(r.items[0]), 7713u);
    EXPECT_EQ(text(r.items[0]), "Test report");
    EXPECT_EQ(r.items[1].type, 7701u);
    EXPECT_EQ(head(r.items[1]), 1u);
    EXPECT_EQ(text(r.items[1]), reportControl().last().reportFile);
    EXPECT_EQ(r.status, 0);
}

// Published report (local-report option 0): the URL is built from the
// global parameter "HivecellReportsUrl".
TEST_F(ManagerTest, PublishedReportURLComesFromTheGlobalParameter) {
    Requester requester(7107);
    EXPECT_EQ(runJob(107, 7713, 7), 0);
    EvReply r;
    ASSERT_TRUE(requester.read(r));
    ASSERT_EQ(r.items.size(), 2u);
    const std::string file = reportControl().last().reportFile;
    const std::string name = file.substr(file.rfind('/') + 1);
    EXPECT_EQ(text(r.items[1]), "http://mgmtsrv01.corp.example.net/Reports/" + name);
}

// Failures after the reply was started: an outcome message, or at least the
// end, always reaches the requester.
TEST_F(ManagerTest, WaitingRequesterGetsTheEndAfterEveryFailure) {
    struct Case {
        const char* what;
        int reportStatus;
        bool throwError;
        int jobStatus;
        size_t items;  // 7702 and, for a reported failure, the outcome message
    };
    const Case cases[] = {
        {"report failed", 3, false, 3, 2},
        {"general failure", 1, false, 1, 1},
        {"exception in the report", 0, true, 1, 1},
    };
    long long job = 120;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" + std::to_string(job) + ", 1, 1, " +
             std::to_string(job + 9000) + ");");
        {
            std::lock_guard<std::mutex> g(reportControl().lock);
            reportControl().status = c.reportStatus;
            reportControl().throwError = c.throwError;
        }
        Requester requester(job + 9000);
        EXPECT_EQ(runJob(job, 7713, 1), c.jobStatus);
        EvReply r;
        ASSERT_TRUE(requester.read(r));
        ASSERT_EQ(r.items.size(), c.items);
        EXPECT_EQ(r.items[0].type, 7702u);
        if (c.items == 2) {
            EXPECT_EQ(head(r.items[1]), 0u);
            EXPECT_NE(text(r.items[1]).find(" : "), std::string::npos);
        }
        EXPECT_EQ(r.status, 0);
        ++job;
    }
}

// The installation's socket time-out is the send and receive time-out of
// the reply on the requester's connection; a job after one that set it
// takes its own (none with 0).
TEST_F(ManagerTest, TheReplyOfAJobGetsTheInstallationsSocketTimeout) {
    struct Case {
        const char* setting;
        long seconds;  // expected on the connection
    } cases[] = {{"7", 7}, {"0", 0}, {"12", 12}};
    long long job = 130;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        inst->setSetting("EventManager", "nSocketTimeout", c.setting);
        exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" + std::to_string(job) + ", 1, 1, " +
             std::to_string(job + 9000) + ");");
        Requester requester(job + 9000);
        EXPECT_EQ(runJob(job, 7713, 1), 0);
        EvReply r;
        ASSERT_TRUE(requester.read(r));
        for (int option : {SO_SNDTIMEO, SO_RCVTIMEO}) {
            timeval tv{};
            socklen_t size = sizeof tv;
            ASSERT_EQ(::getsockopt(requester.jobSide(), SOL_SOCKET, option, &tv, &size), 0);
            EXPECT_EQ(tv.tv_sec, c.seconds) << option;
        }
        ++job;
    }
}

// The URL walk of a multi-file text report: the main URL, then one URL per
// section file that exists and is not empty, in table order.
// A backup job summary in text (its options document), its files set up
// as for a job: multi-file.
void setUpMultiFileReport(EvReportMgr& manager, const std::string& optionsXml) {
    ASSERT_NO_FATAL_FAILURE(setUpReportOptions(manager, optionsXml));
    ASSERT_EQ(manager.fileAndWebSetup(nullptr, nullptr), 0);
}

TEST_F(ManagerTest, MultiFileReportSendsOneURLPerNonEmptySection) {
    EvReportMgr manager(7715, 170);
    ASSERT_NO_FATAL_FAILURE(setUpMultiFileReport(manager, options(7715, "", "format=\"2\" delimiter=\",\"")));
    auto section = [&](const char* suffix, const std::string& content) {
        std::string path = manager.reportPath();
        manager.report()->getFileNameWithSuffix(path, suffix);
        inst->writeFile("Reports/" + path.substr(path.rfind('/') + 1), content);
        return path.substr(path.rfind('/') + 1);
    };
    const std::string files = section("BackupFiles", "a,b\n");
    section("Details", "");  // empty: left out
    const std::string summary = section("Summary", "c,d\n");

    Pair pair;
    CJySocket socket = pair.jobSide();
    manager.m_urlReply = new EvReturnReportURL(1, true, &socket);
    manager.openAllURLs();
    manager.m_urlReply->end(0);
    EvReply r;
    ASSERT_TRUE(pair.read(r));
    ASSERT_EQ(r.items.size(), 3u);
    const std::string dir = inst->reportsDir() + "/";
    EXPECT_EQ(text(r.items[0]), manager.reportURL());
    EXPECT_EQ(text(r.items[1]), dir + files);
    EXPECT_EQ(text(r.items[2]), dir + summary);
}

// Without a current "HivecellReportsUrl" (its history row does not count)
// and without an alternate web server the URL is formed with the management
// server's host on the default port 80.
TEST_F(ManagerTest, PublishedReportWithoutReportsUrlUsesTheManagementServer) {
    exec("DELETE FROM QZGlobalParam WHERE name = 'HivecellReportsUrl' AND modified = 0;");
    ASSERT_EQ(scalarSqlite(inst->path("db/management.db"),
                           "SELECT count(*) FROM QZGlobalParam WHERE name = 'HivecellReportsUrl'"),
              "1");
    Requester requester(7107);
    EXPECT_EQ(runJob(107, 7713, 7), 0);
    EvReply r;
    ASSERT_TRUE(requester.read(r));
    ASSERT_EQ(r.items.size(), 2u);
    const std::string file = reportControl().last().reportFile;
    const std::string url = text(r.items[1]);
    YVPI_DeroVazezr server;
    ASSERT_TRUE(server.setFocus(YVPI_Focus::getFocus()));
    ASSERT_NE(server.getDeroVazezrHostName(), nullptr);
    const std::string host = server.getDeroVazezrHostName();
    EXPECT_TRUE(url == "http://" + host + "/Reports/" + file.substr(file.rfind('/') + 1) ||
                url == "http://[" + host + "]/Reports/" + file.substr(file.rfind('/') + 1))
        << url;
}

// A multi-file report whose main file holds nothing (text without header,
// format 5) leaves no empty file to publish: the main file is removed and
// the walk sends the sections only.  A main file with a header stays first.
TEST_F(ManagerTest, EmptyMainFileOfAMultiFileReportIsRemovedAndLeftOutOfTheWalk) {
    for (const std::string& mainContent : {std::string(), std::string("Backup Job Summary\n")}) {
        SCOPED_TRACE(mainContent.empty() ? "empty main file" : "main file with a header");
        EvReportMgr manager(7715, mainContent.empty() ? 171 : 172);
        ASSERT_NO_FATAL_FAILURE(setUpMultiFileReport(manager, options(7715, "", "format=\"5\"")));
        const std::string main = manager.reportPath();
        inst->writeFile("Reports/" + main.substr(main.rfind('/') + 1), mainContent);
        std::string summary = main;
        manager.report()->getFileNameWithSuffix(summary, "Summary");
        inst->writeFile("Reports/" + summary.substr(summary.rfind('/') + 1), "c\td\n");

        manager.dropEmptyMainFile();
        EXPECT_EQ(::access(main.c_str(), F_OK) == 0, !mainContent.empty());
        Pair pair;
        CJySocket socket = pair.jobSide();
        manager.m_urlReply = new EvReturnReportURL(1, true, &socket);
        manager.openAllURLs();
        manager.m_urlReply->end(0);
        EvReply r;
        ASSERT_TRUE(pair.read(r));
        std::vector<std::string> urls;
        for (const auto& item : r.items) urls.push_back(text(item));
        if (mainContent.empty()) {
            EXPECT_EQ(urls, std::vector<std::string>({summary}));
        } else {
            EXPECT_EQ(urls, std::vector<std::string>({manager.reportURL(), summary}));
        }
    }
}
