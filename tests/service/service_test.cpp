// The service door through the real dlopen()ed library.
#include <gtest/gtest.h>

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"
#include "ScheduledReportServerSvcInterface.h"
#include "ServiceHarness.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "YVPlatformInfo.h"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

const long kWaitMs = 30000;

// Every test of this program runs its service with at most 2 threads per
// pool (the first factory call in a process reads it).
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        inst.setSetting("Reports", "nScheduledReportsMaxThreads", "2");
        ASSERT_NE(harness.service(), nullptr);
    }
    TempInstallation inst;
    LogCapture logs;
    ServiceHarness harness;
};

// Holds the threads that enter it until opened; counts how many are inside.
struct Turnstile {
    std::mutex lock;
    std::condition_variable cv;
    bool open = false;
    int inside = 0, peak = 0;
    void pass() {
        std::unique_lock<std::mutex> lk(lock);
        ++inside;
        if (inside > peak) peak = inside;
        cv.notify_all();
        cv.wait_for(lk, std::chrono::seconds(60), [this] { return open; });
        --inside;
    }
    bool waitInside(int n) {
        std::unique_lock<std::mutex> lk(lock);
        return cv.wait_for(lk, std::chrono::seconds(30), [&] { return inside >= n; });
    }
    int peakNow() {
        std::lock_guard<std::mutex> g(lock);
        return peak;
    }
    void release() {
        std::lock_guard<std::mutex> g(lock);
        open = true;
        cv.notify_all();
    }
};

}  // namespace

TEST_F(ServiceTest, FactoryReturnsTheSameObjectEveryTime) {
    IOnDemandSvcInterface* first = harness.factory()();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(harness.factory()(), first);
    EXPECT_EQ(ScheduleReportServerSvcInterface::ms_servicePtr, first);
}

TEST_F(ServiceTest, ArgumentLineReachesTheManagerAndTheJobEndsWithMissingReportObject) {
    ASSERT_EQ(harness.submit(900, "-t 7715 -a 12 -j 900"), CNSession::ODS_STATUS_QUEUED);
    int status = -1;
    ASSERT_TRUE(harness.jobManager().waitForCompletion(900, kWaitMs, &status));
    // No management database here: the job's stored task cannot be loaded.
    EXPECT_EQ(status, 47);
    EXPECT_TRUE(logs.contains("Report job: report type [7715], job id [900]."));
    EXPECT_TRUE(logs.contains("JOB [900]: report type [7715], task id [12], job id [900]."));
    EXPECT_TRUE(logs.contains("JOB [900]: Launched the thread."));

    // One pending cause, with the message of status 47 and the job's id.
    auto causes = harness.jobManager().pendingCauses(900);
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].messageId, 0x230004A1u);
    EXPECT_EQ(causes[0].jobIds, std::vector<uint64_t>{900});
    EXPECT_EQ(causes[0].messageType, 300);

    // The job had its own log, every line with the record's job id.
    std::string jobLog = inst.readLog("ReportServer_900.log");
    EXPECT_NE(jobLog.find(" 900 DEBUG EvReportMgr::onGenerateReport() - Report job: report type [7715]"),
              std::string::npos)
        << jobLog;
    // Job control was given back.
    EXPECT_TRUE(harness.jobManager().waitForRelease(900, kWaitMs));
    EXPECT_EQ(harness.jobManager().releasedJobs(), std::vector<uint64_t>{900});
}

TEST_F(ServiceTest, OptionWithoutValueAtTheEndKeepsItsDefault) {
    ASSERT_EQ(harness.submit(901, "-t 7720 -a"), CNSession::ODS_STATUS_QUEUED);
    ASSERT_EQ(harness.submit(902, "-a 3 -t"), CNSession::ODS_STATUS_QUEUED);
    ASSERT_TRUE(harness.jobManager().waitForCompletion(901, kWaitMs));
    ASSERT_TRUE(harness.jobManager().waitForCompletion(902, kWaitMs));
    EXPECT_TRUE(logs.contains("JOB [901]: report type [7720], task id [0], job id [901]."));
    EXPECT_TRUE(logs.contains("JOB [902]: report type [0], task id [3], job id [902]."));
}

// Values are whole decimal numbers in their range; a value with junk, a
// sign or too many digits refuses the line, never wraps or stops at the junk.
TEST(ArgLine, TableOfCases) {
    struct Case {
        const char* line;
        bool ok;
        long type, task;
        uint64_t job;
    } cases[] = {
        {"-t 7715 -a 12 -j 345", true, 7715, 12, 345},
        {"", true, 0, 0, 77},
        {"-a 12", true, 0, 12, 77},  // no -t: type 0
        {"-t", true, 0, 0, 77},      // value missing at the end
        {"-t 7715 -j", true, 7715, 0, 77},
        {"report -t 7710 extra -a 4", true, 7710, 4, 77},  // plain tokens ignored
        {"-x 5 -t 9", true, 9, 0, 77},                     // unknown option, then 5 as a plain token
        {"-t 7715  -a   12", true, 7715, 12, 77},          // repeated blanks
        {"- -t 1", true, 1, 0, 77},
        {"-j 9223372036854775807 -t 2147483647 -a 9223372036854775807", true, 2147483647, LONG_MAX,
         9223372036854775807ULL},
        // Refused.
        {"-j 18446744073709551615", false, 0, 0, 77},  // would wrap to -1
        {"-j 9223372036854775808", false, 0, 0, 77},
        {"-j -1", false, 0, 0, 77},
        {"-j 0", false, 0, 0, 77},
        {"-t 2147483648", false, 0, 0, 77},
        {"-t 4294974011", false, 0, 0, 77},  // 7715 after a 32-bit cut
        {"-t -7715", false, 0, 0, 77},
        {"-t +7715", false, 0, 0, 77},
        {"-t 7715x", false, 0, 0, 77},
        {"-t 0x1E23", false, 0, 0, 77},
        {"-a 99999999999999999999", false, 0, 0, 77},
        {"-t 7715 -a twelve", false, 7715, 0, 77},
        // An option given twice: which value would run is a guess.
        {"-j 10 -j 11", false, 0, 0, 10},
        {"-t 7715 -a 1 -t 7716", false, 7715, 1, 77},
        {"-a 1 -a 1", false, 0, 1, 77},
        {"-j 77 -j", false, 0, 0, 77},
    };
    for (const auto& c : cases) {
        ScheduledReportArgs args;
        args.jobId = 77;
        std::string why;
        EXPECT_EQ(ScheduleReportServerSvcInterface::ParseArgLine(c.line, args, &why), c.ok) << c.line;
        EXPECT_EQ(why.empty(), c.ok) << c.line << ": " << why;
        EXPECT_EQ(args.reportType, c.type) << c.line;
        EXPECT_EQ(args.taskId, c.task) << c.line;
        EXPECT_EQ(args.jobId, c.job) << c.line;
    }
    ScheduledReportArgs untouched;
    EXPECT_TRUE(ScheduleReportServerSvcInterface::ParseArgLine(nullptr, untouched));
    EXPECT_EQ(untouched.reportType, 0);
}

TEST_F(ServiceTest, ParametersThatAreNotAJobMessageGiveStatus2AndQueueNothing) {
    const std::string cases[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><Other_Message jobId=\"5\"/>",
        "<JobManager_BriskReplicatorODSParam jobId=\"abc\" argLine=\"-t 1\"/>",
        "<JobManager_BriskReplicatorODSParam argLine=\"-t 1\"/>",  // no job id
        "<JobManager_BriskReplicatorODSParam jobId=\"5\"",         // cut off
        "<Login user=\"a\" password=\"hunter2\"/>",                // logged masked
    };
    for (const auto& params : cases) {
        EXPECT_EQ(harness.submitRaw(params), CNSession::ODS_STATUS_INVALID_PARAMS) << params;
    }
    EXPECT_EQ(logs.count("Failed to unserialize ODS params ["), std::size(cases));
    EXPECT_FALSE(logs.contains("Launched the thread."));
    EXPECT_FALSE(logs.contains("hunter2"));
    EXPECT_TRUE(harness.jobManager().registrations(5).empty());
    EXPECT_TRUE(harness.jobManager().attachedJobs().empty());
}

// Job ids and argument-line numbers out of range, and parameter documents
// above the size cap, are refused at SubmitJob with status 2 and a log line;
// nothing is registered.  A document just under the cap is read.
TEST_F(ServiceTest, ParametersOutOfRangeOrOversizedAreRefusedWithStatus2) {
    inst.setSetting("Reports", "nJobParametersMaxBytes", "4096");
    struct Case {
        int64_t jobId;
        std::string argLine;
    } refused[] = {
        {-5, "-t 7715"},  // a negative id would complete another job
        {0, "-t 7715"},
        {940, "-t 7715 -j 18446744073709551615"},  // wraps to -1
        {941, "-t 7715 -j -941"},
        {942, "-t 4294974011 -a 1"},  // 7715 after a 32-bit cut
        {943, "-t 7715 -a 12abc"},
        {944, "-t 7715 -a " + std::string(5000, '1')},  // above the cap
    };
    for (const auto& c : refused) {
        EXPECT_EQ(harness.submit(c.jobId, c.argLine), CNSession::ODS_STATUS_INVALID_PARAMS) << c.argLine.substr(0, 40);
    }
    EXPECT_EQ(logs.count("Job parameters refused: "), 6u) << logs.all();
    EXPECT_EQ(logs.count("bytes refused: more than [Reports] nJobParametersMaxBytes [4096]"), 1u) << logs.all();
    EXPECT_FALSE(logs.contains("Launched the thread.")) << logs.all();
    EXPECT_TRUE(harness.jobManager().attachedJobs().empty());

    // The setting moves the cap; the default is 1 MiB.
    const std::string nearCap = "-t 7715 -a 1 " + std::string(3500, 'x');
    EXPECT_EQ(harness.submit(945, nearCap), CNSession::ODS_STATUS_QUEUED);
    EXPECT_TRUE(harness.jobManager().waitForCompletion(945, kWaitMs));
    inst.removeSetting("Reports", "nJobParametersMaxBytes");
    EXPECT_EQ(harness.submit(946, "-t 7715 " + std::string(8000, 'x')), CNSession::ODS_STATUS_QUEUED);
    EXPECT_TRUE(harness.jobManager().waitForCompletion(946, kWaitMs));
    EXPECT_EQ(harness.submit(947, "-t 7715 " + std::string(1024 * 1024, 'x')), CNSession::ODS_STATUS_INVALID_PARAMS);
}

// Job parameters under the byte cap but past the attribute, node or depth
// caps are refused with status 2 before the parser builds them; processing
// instructions, comments and CDATA sections count as elements do.
TEST_F(ServiceTest, ParametersPastTheElementOrAttributeCapsAreRefusedWithStatus2) {
    std::string many = "<JobManager_BriskReplicatorODSParam jobId=\"960\" argLine=\"-t 7715 -j 960\"";
    for (int i = 0; i < 80000; ++i) many += " a" + std::to_string(i) + "=\"\"";
    many += "/>";
    const size_t byteCap = ScheduleReportServerSvcInterface::kJobParametersDefaultMaxBytes;
    ASSERT_LT(many.size(), byteCap);
    EXPECT_EQ(harness.submitRaw(many), CNSession::ODS_STATUS_INVALID_PARAMS);
    std::string deep = "<JobManager_BriskReplicatorODSParam jobId=\"961\" argLine=\"-t 7715 -j 961\">";
    for (int i = 0; i < 100000; ++i) deep += "<x>";
    EXPECT_EQ(harness.submitRaw(deep), CNSession::ODS_STATUS_INVALID_PARAMS);
    EXPECT_TRUE(logs.contains("]: more than 20000 attributes")) << logs.all().substr(0, 2000);
    EXPECT_TRUE(logs.contains("]: elements nested more than 64 levels deep")) << logs.all().substr(0, 2000);
    for (const char* node : {"<?a b?>", "<!--c-->", "<![CDATA[c]]>"}) {
        std::string nodes = "<JobManager_BriskReplicatorODSParam jobId=\"962\" argLine=\"-t 7715 -j 962\">";
        for (int i = 0; i < 60000; ++i) nodes += node;
        nodes += "</JobManager_BriskReplicatorODSParam>";
        ASSERT_LT(nodes.size(), byteCap);
        EXPECT_EQ(harness.submitRaw(nodes), CNSession::ODS_STATUS_INVALID_PARAMS) << node;
    }
    EXPECT_EQ(logs.count("[JobManager::BriskReplicatorODSParam]: more than 20000 elements, comments, processing "
                         "instructions and CDATA sections"),
              3u)
        << logs.all().substr(0, 2000);
    EXPECT_FALSE(logs.contains("Launched the thread.")) << logs.all().substr(0, 2000);
}

// The argument line's job id must be the message's: "-j 9" on job 8 would
// run job 9's task and complete job 8 with its status.  A repeated option
// is refused too; nothing is registered or run.
TEST_F(ServiceTest, ArgumentLineJobIdOtherThanTheMessagesIsRefusedWithStatus2) {
    const std::string refused[] = {"-t 7713 -a 1 -j 9", "-j 10 -j 11", "-t 7713 -j 8 -j 8", "-t 7713 -t 7715 -j 8"};
    for (const auto& line : refused)
        EXPECT_EQ(harness.submit(8, line), CNSession::ODS_STATUS_INVALID_PARAMS) << line;
    EXPECT_TRUE(logs.contains("Job parameters refused: -j [9] is not the job id [8] of the message")) << logs.all();
    EXPECT_TRUE(logs.contains("Job parameters refused: -j is given more than once")) << logs.all();
    EXPECT_TRUE(logs.contains("Job parameters refused: -t is given more than once")) << logs.all();
    EXPECT_FALSE(logs.contains("Launched the thread.")) << logs.all();
    for (uint64_t job : {8u, 9u, 10u, 11u}) EXPECT_TRUE(harness.jobManager().registrations(job).empty()) << job;

    // The same id, or none, runs.
    ASSERT_EQ(harness.submit(8, "-t 7720 -a 1 -j 8"), CNSession::ODS_STATUS_QUEUED);
    ASSERT_TRUE(harness.jobManager().waitForCompletion(8, kWaitMs));
    EXPECT_TRUE(logs.contains("JOB [8]: report type [7720], task id [1], job id [8].")) << logs.all();
}

// A rejected parameter that carries a line break and a made-up log line
// shows up escaped inside the rejection's own line, never as a line of its
// own.
TEST_F(ServiceTest, ForgedLogLineInRejectedParametersStaysInsideOneLine) {
    const std::string forged = "12345 7f00 01/01 00:00:00 0 ERROR Forged() - FORGED by the caller";
    EXPECT_EQ(harness.submit(950, "-t 7715 -a 1\r\n" + forged), CNSession::ODS_STATUS_INVALID_PARAMS);
    EXPECT_EQ(harness.submitRaw("<Nonsense a=\"\n" + forged + "\x01\xff\"/>"), CNSession::ODS_STATUS_INVALID_PARAMS);
    const std::string log = inst.readLog();
    const auto lines = testfiles::linesContaining(log, "FORGED by the caller");
    EXPECT_EQ(lines.size(), 2u) << log;
    for (const auto& line : lines) {
        EXPECT_NE(line.rfind("12345 7f00", 0), 0u) << "a line of its own: " << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    EXPECT_TRUE(logs.contains("-a [1\\r\\n12345] is not a number")) << logs.all();
    EXPECT_TRUE(logs.contains("<Nonsense a=\"\\n12345 7f00")) << logs.all();
    EXPECT_TRUE(logs.contains("caller\\x01\\xFF")) << logs.all();
}

// A job whose log file cannot be opened still completes, with status 1,
// and the process log says why.
TEST_F(ServiceTest, JobWhoseLogCannotBeOpenedCompletesWithStatus1) {
    inst.writeFile("Log Files/ReportServer_960.log/blocker", "a folder where the job's log would be");
    ASSERT_EQ(harness.submit(960, "-t 7715 -a 1"), CNSession::ODS_STATUS_QUEUED);
    int status = -1;
    ASSERT_TRUE(harness.jobManager().waitForCompletion(960, kWaitMs, &status));
    EXPECT_EQ(status, 1);
    EXPECT_NE(inst.readLog().find("JOB [960]: Failed to initialize log file for scheduleReport; the job ends with "
                                  "status [1]."),
              std::string::npos)
        << inst.readLog();
}

// A job whose installation lacks a setting that registration needs (the
// job manager's host or client name) ends at once with status 1, and the
// process log names the setting: the job manager never waits for a job
// that cannot run.
TEST_F(ServiceTest, MissingRegistrationSettingEndsTheJobWithItsReason) {
    const std::string settings = inst.path("settings.ini");
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> set;  // [DeroVazez] values ("" removes)
        bool emptyFile;
        const char* reason;
    } cases[] = {
        {"empty settings.ini", {}, true,
         "the settings [DeroVazez] sDeroVazezHostName and sDeroVazezClientName are missing or empty in "},
        {"no host name", {{"sDeroVazezHostName", ""}}, false,
         "the setting [DeroVazez] sDeroVazezHostName is missing or empty in "},
        {"no client name", {{"sDeroVazezClientName", ""}}, false,
         "the setting [DeroVazez] sDeroVazezClientName is missing or empty in "},
        {"an empty host name", {{"sDeroVazezHostName", "="}}, false,
         "the setting [DeroVazez] sDeroVazezHostName is missing or empty in "},
    };
    int64_t job = 970;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inst.setSetting("DeroVazez", "sDeroVazezHostName", "reports-host");
        inst.setSetting("DeroVazez", "sDeroVazezClientName", "reports-client");
        for (const auto& v : c.set) {
            if (std::string(v.second) == "=")
                inst.setSetting("DeroVazez", v.first, "");
            else
                inst.removeSetting("DeroVazez", v.first);
        }
        if (c.emptyFile) {
            inst.writeFile("settings.ini", "");
            YVPI_Focus::setInstanceHome(inst.home());
        }
        ++job;
        ASSERT_EQ(harness.submit(job, "-t 7715 -a 1"), CNSession::ODS_STATUS_QUEUED);
        int status = -1;
        ASSERT_TRUE(harness.jobManager().waitForCompletion(static_cast<uint64_t>(job), kWaitMs, &status));
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(logs.contains("JOB [" + std::to_string(job) + "]: The job cannot be registered: " + c.reason +
                                  settings + ". It ends with status [1]."))
            << logs.all();
        EXPECT_TRUE(harness.jobManager().registrations(static_cast<uint64_t>(job)).empty());
        EXPECT_FALSE(logs.contains("JOB [" + std::to_string(job) + "]: report type"));
    }
}

TEST_F(ServiceTest, RefusedRegistrationIsTriedElevenTimesThenDropped) {
    harness.jobManager().refuseRegistrations(~0u);
    ASSERT_EQ(harness.submit(903, "-t 7715 -a 1"), CNSession::ODS_STATUS_QUEUED);
    ASSERT_TRUE(logs.waitFor("Error initializing job object.", 60000));
    auto attempts = harness.jobManager().registrations(903);
    ASSERT_EQ(attempts.size(), 11u);
    for (size_t i = 1; i < attempts.size(); ++i) {
        EXPECT_FALSE(attempts[i].accepted);
        EXPECT_GE(attempts[i].steadyMs - attempts[i - 1].steadyMs, 950) << "attempt " << i;
    }
    // Dropped: no completion, no pending cause, the job never ran.
    EXPECT_FALSE(harness.jobManager().waitForCompletion(903, 200));
    EXPECT_TRUE(harness.jobManager().pendingCauses(903).empty());
    EXPECT_FALSE(logs.contains("JOB [903]: report type"));
}

TEST_F(ServiceTest, PoolsNeverRunMoreThanTheConfiguredCount) {
    Turnstile registering, completing;
    harness.jobManager().setRegistrationHook([&](uint64_t) { registering.pass(); });
    harness.jobManager().setCompletionHook([&](uint64_t, int) { completing.pass(); });
    for (int64_t job = 910; job < 915; ++job) ASSERT_EQ(harness.submit(job, "-t 7715"), CNSession::ODS_STATUS_QUEUED);

    // A pool starts its threads as work is queued: with every job submitted
    // and two of them held, the other three wait in the queue, on no
    // third thread.
    ASSERT_TRUE(registering.waitInside(2));
    EXPECT_EQ(ScheduleReportServerSvcInterface::ackPoolThreads(), 2u);
    EXPECT_EQ(ScheduleReportServerSvcInterface::jobsQueued(), 3u);
    EXPECT_EQ(registering.peakNow(), 2);
    registering.release();

    ASSERT_TRUE(completing.waitInside(2));
    EXPECT_LE(ScheduleReportServerSvcInterface::jobPoolThreads(), 2u);
    EXPECT_EQ(completing.peakNow(), 2);
    completing.release();

    for (int64_t job = 910; job < 915; ++job) EXPECT_TRUE(harness.jobManager().waitForCompletion(job, kWaitMs)) << job;
    EXPECT_EQ(registering.peakNow(), 2);
    EXPECT_EQ(completing.peakNow(), 2);
}

TEST_F(ServiceTest, KillAllJobsThenTheDestructorReturns) {
    harness.jobManager().refuseRegistrations(~0u);
    for (int64_t job = 920; job < 923; ++job) ASSERT_EQ(harness.submit(job, "-t 7715"), CNSession::ODS_STATUS_QUEUED);
    ASSERT_TRUE(harness.jobManager().waitForRegistrations(920, 1, kWaitMs));
    ASSERT_TRUE(harness.jobManager().waitForRegistrations(921, 1, kWaitMs));

    IOnDemandSvcInterface* svc = harness.service();
    EXPECT_FALSE(svc->KillAllJobs().IsError());
    delete svc;  // returns once the pools' threads have ended

    // The two registering jobs gave up, the queued one was dropped; none
    // completed.
    EXPECT_EQ(logs.count("registration abandoned"), 2u);
    EXPECT_EQ(logs.count("JOB [922]: Dropped before it ran."), 1u);
    EXPECT_TRUE(harness.jobManager().completions().empty());
    EXPECT_EQ(ScheduleReportServerSvcInterface::ms_servicePtr, nullptr);

    // A later factory call builds a working service again.
    harness.jobManager().refuseRegistrations(0);
    IOnDemandSvcInterface* again = harness.service();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(harness.submit(924, "-t 7715"), CNSession::ODS_STATUS_QUEUED);
    EXPECT_TRUE(harness.jobManager().waitForCompletion(924, kWaitMs));
}

TEST_F(ServiceTest, SubmitAfterKillAllJobsIsRefusedNotLost) {
    IOnDemandSvcInterface* svc = harness.service();
    svc->KillAllJobs();
    EXPECT_EQ(harness.submit(930, "-t 7715"), CNSession::ODS_STATUS_FAILED);
    delete svc;
}

TEST_F(ServiceTest, XmlCallbackRepliesToDisconnectAndCleansEveryMessage) {
    CNMessageRegistry::addDescriptions(
        "message Test::SessionEnd 9 258 900258\nfield 1 1 1 int64 reason\n"
        "message Test::SessionPing 9 259 900259\nfield 1 1 1 int64 reason\n",
        "service_test");
    CNMessageBase disconnect("Test::SessionEnd"), other("Test::SessionPing");
    ASSERT_EQ(disconnect.getTagId(), 0x09000102ul);
    IOnDemandSvcInterface* svc = harness.service();
    CYvNetworkServer server;
    server.openSession(1);

    struct Case {
        const char* what;
        CYvNetworkServer::YvnCallback_e kind;
        uint64_t session;
        CNMessageBase* message;
        bool error;
        size_t replies;
        int cleaned;
    } cases[] = {
        {"disconnect", CYvNetworkServer::YVN_CALLBACK_MESSAGE, 1, &disconnect, false, 1, 1},
        {"other tag", CYvNetworkServer::YVN_CALLBACK_MESSAGE, 1, &other, false, 0, 1},
        {"no message", CYvNetworkServer::YVN_CALLBACK_MESSAGE, 1, nullptr, false, 0, 0},
        {"other kind", CYvNetworkServer::YVN_CALLBACK_CONNECTED, 1, &disconnect, false, 0, 0},
        {"unknown session", CYvNetworkServer::YVN_CALLBACK_MESSAGE, 7, &disconnect, true, 0, 1},
    };
    for (const auto& c : cases) {
        CYvNetworkServer fresh;
        fresh.openSession(1);
        CJyError rc = svc->IncomingMsgXMLCallback(c.kind, &fresh, c.session, c.message);
        EXPECT_EQ(rc.IsError(), c.error) << c.what;
        auto net = fresh.session(1);
        ASSERT_TRUE(net);
        auto replies = net->replies();
        ASSERT_EQ(replies.size(), c.replies) << c.what;
        if (!replies.empty()) {
            EXPECT_EQ(replies[0].timeout, 120) << c.what;
        }
        EXPECT_EQ(fresh.cleanedBuffers(), c.cleaned) << c.what;
        EXPECT_EQ(fresh.acquired(1), 0) << c.what << ": session not released";
    }
    // No server: nothing to do, success.
    EXPECT_FALSE(
        svc->IncomingMsgXMLCallback(CYvNetworkServer::YVN_CALLBACK_MESSAGE, nullptr, 1, &disconnect).IsError());
}

// A factory call after a failed one builds a new object, with fresh pools in
// place of the ones that did not start.
TEST_F(ServiceTest, FactoryAfterAFailedOneBuildsANewService) {
    IOnDemandSvcInterface* svc = harness.service();
    svc->KillAllJobs();
    delete svc;

    inst.setSetting("Reports", "nScheduledReportsMaxThreads", "0");
    EXPECT_EQ(harness.factory()(), nullptr);
    EXPECT_TRUE(logs.contains("Failed to initialize threadpool."));
    EXPECT_EQ(ScheduleReportServerSvcInterface::ms_servicePtr, nullptr);

    inst.setSetting("Reports", "nScheduledReportsMaxThreads", "2");
    ASSERT_NE(harness.factory()(), nullptr);
    ASSERT_EQ(harness.submit(940, "-t 7715"), CNSession::ODS_STATUS_QUEUED);
    EXPECT_TRUE(harness.jobManager().waitForCompletion(940, kWaitMs));
}

// The thread count is read in its range, 1 to 128: a larger count is cut to
// 128, and none or a negative one starts no service; either is logged with
// the setting and its range, and no count is wrapped (-1 is no pool of
// 4,294,967,295 threads).
TEST_F(ServiceTest, ThreadCountIsReadInItsRange) {
    IOnDemandSvcInterface* svc = harness.service();
    svc->KillAllJobs();
    delete svc;
    const struct {
        const char* setting;
        const char* logged;   // "" where the count is taken as written
        const char* started;  // the count the pools start with; null: no service
    } cases[] = {
        {"128", "", "[128]"},
        {"129", "[Reports] nScheduledReportsMaxThreads [129] is above its range, 1 to 128: 128 is used.", "[128]"},
        {"4294967295", "[Reports] nScheduledReportsMaxThreads [4294967295] is above its range, 1 to 128: 128 is used.",
         "[128]"},
        {"1", "", "[1]"},
        {"0", "[Reports] nScheduledReportsMaxThreads [0] is not a whole number from 1 to 128: the service does not start.",
         nullptr},
        {"-1",
         "[Reports] nScheduledReportsMaxThreads [-1] is not a whole number from 1 to 128: the service does not start.",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        LogCapture seen;
        inst.setSetting("Reports", "nScheduledReportsMaxThreads", c.setting);
        IOnDemandSvcInterface* made = harness.factory()();
        EXPECT_EQ(made != nullptr, c.started != nullptr);
        if (*c.logged) {
            EXPECT_EQ(seen.count(c.logged), 1u) << seen.all();
        } else {
            EXPECT_FALSE(seen.contains("nScheduledReportsMaxThreads")) << seen.all();
        }
        if (c.started) {
            EXPECT_TRUE(seen.contains(std::string("Initializing Scheduled Report On Demand Service threadpool with ") +
                                      c.started + " max threads."))
                << seen.all();
        }
        if (made) {
            made->KillAllJobs();
            delete made;
        }
    }
    inst.setSetting("Reports", "nScheduledReportsMaxThreads", "2");
    ASSERT_NE(harness.factory()(), nullptr);
}
