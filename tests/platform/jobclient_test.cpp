// Job-control clients over the job manager interface.
#include <gtest/gtest.h>

#include "YVJobClient.h"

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
