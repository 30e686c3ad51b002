// Job-control clients over the job manager interface.
#include <gtest/gtest.h>

#include "YVJobClient.h"

#include <chrono>
#include <thread>

namespace {
struct ManagerScope {
    explicit ManagerScope(IJobManager* m) { platform::setJobManager(m); }
    ~ManagerScope() { platform::setJobManager(nullptr); }
};
}  // namespace

TEST(JobClients, WithoutAJobManagerEverythingFails) {
    platform::setJobManager(nullptr);
    YVSchedReportClnt client;
    EXPECT_FALSE(client.initClient("host", 1));
    EXPECT_FALSE(client.complete(0));
    EXPECT_FALSE(client.setPendingCause(1, {1}, false, 300, 0, 0, 0, false, 0, 0, 0, 0));
    YVJobCtrlClient ctrl(0);
    EXPECT_FALSE(ctrl.Init(1, "host", 1, 1, true, true, nullptr, "client", false));
}

TEST(JobClients, RegistrationRefusalsCompletionAndPendingCausesAreRecorded) {
    JobManagerRecorder jm;
    ManagerScope scope(&jm);
    jm.refuseRegistrations(2);

    YVJobCtrlClient ctrl(0);
    ASSERT_TRUE(ctrl.Init(9, "host", 1, 1, true, true, nullptr, "client", false));
    YVSchedReportClnt client;
    EXPECT_FALSE(client.initClient("host", 9));
    EXPECT_FALSE(client.complete(0)) << "an unregistered job cannot complete";
    EXPECT_FALSE(client.initClient("host", 9));
    EXPECT_TRUE(client.initClient("host", 9));
    EXPECT_EQ(client.getJobID(), 9u);

    auto regs = jm.registrations(9);
    ASSERT_EQ(regs.size(), 3u);
    EXPECT_FALSE(regs[0].accepted);
    EXPECT_FALSE(regs[1].accepted);
    EXPECT_TRUE(regs[2].accepted);

    EXPECT_TRUE(client.setPendingCause(0x230004A2, {client.getJobID()}, false, 300, 0, 0, 0, false, 0, 0, 0, 0));
    ASSERT_TRUE(client.complete(49));
    int status = -1;
    ASSERT_TRUE(jm.waitForCompletion(9, 1000, &status));
    EXPECT_EQ(status, 49);
    auto causes = jm.pendingCauses(9);
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].messageId, 0x230004A2u);
    EXPECT_EQ(causes[0].jobIds, std::vector<uint64_t>{9});
    EXPECT_EQ(causes[0].messageType, 300);

    ctrl.finishedWorkWithoutExit(120000);
    ctrl.finishedWorkWithoutExit(120000);  // once only
    EXPECT_EQ(jm.releasedJobs(), std::vector<uint64_t>{9});
    EXPECT_FALSE(jm.waitForCompletion(10, 10));
}

// A wait for a job follows the limits the job announces for itself (a PDF
// converter that may take 900 s) when the wait is the host's default, and
// stays as it is when it was given: the job's own limit plus the wait,
// never less than the wait from the start.
TEST(JobClients, DefaultWaitCoversTheJobsOwnLimitsAGivenOneStays) {
    JobManagerRecorder jm;
    ManagerScope scope(&jm);
    const long long start = 1000000, wait = 120000;
    EXPECT_EQ(jm.waitEndMs(5, start, wait, true), start + wait) << "no limit of its own";
    platform::jobNeedsTimeUntil(5, start + 900000);
    platform::jobNeedsTimeUntil(5, start + 30000);  // an earlier one does not shorten it
    platform::jobNeedsTimeUntil(0, start + 5000000);  // no job: nothing
    EXPECT_EQ(jm.jobOwnLimitMs(5), start + 900000);
    const struct {
        long long limit;  // of the job itself, from the start
        bool followJob;
        long long end;  // from the start
    } cases[] = {
        {900000, true, 900000 + wait},
        {900000, false, wait},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.followJob ? "default wait" : "given wait");
        EXPECT_EQ(jm.waitEndMs(5, start, wait, c.followJob), start + c.end);
    }
    platform::jobNeedsTimeUntil(6, start + 10);
    EXPECT_EQ(jm.waitEndMs(6, start, wait, true), start + 10 + wait);
    EXPECT_EQ(jm.jobOwnLimitMs(7), 0);
}

// A limit the job announces while the host already waits lengthens that
// wait: the job completes after the default wait would have ended.
TEST(JobClients, AnnouncedLimitLengthensAWaitInProgress) {
    JobManagerRecorder jm;
    ManagerScope scope(&jm);
    std::thread job([&] {
        platform::jobNeedsTimeUntil(8, platform::steadyClockMs() + 60000);
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        YVSchedReportClnt::completeUnregistered(8, 0);
    });
    int status = -1;
    const bool completed = jm.waitForCompletionFrom(8, platform::steadyClockMs(), 2000, true, &status);
    job.join();
    EXPECT_TRUE(completed);
    EXPECT_EQ(status, 0);
    // A given wait is not lengthened.
    platform::jobNeedsTimeUntil(9, platform::steadyClockMs() + 60000);
    EXPECT_FALSE(jm.waitForCompletionFrom(9, platform::steadyClockMs(), 50, false));
}
