// Visibility of job rows for the requesting user, and database errors: a
// failed query, failed record look-ups, a check that cannot be answered.
#include <gtest/gtest.h>

#include "AdminReqTestSupport.h"
#include "BodyOverride.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

using namespace adminreq;

namespace {

// Sends job history requests as different users and checks which rows come back and how failures
// are reported. Three outcomes are kept apart: a hidden job gives an empty reply with status 0, a
// failed look-up keeps the items but ends with status 3, and a failed main query or an unanswered
// visibility check gives status 3 without items. Tests that damage the database do so in a local
// installation with its own copy, created after the shared demo so that requests go to it.
class AdminReqVisibility : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sharedDemoInstallation("rpt-adminreq"); }
    void TearDown() override { dbconfig::resetThreadConnection(); }

    // Builds the smallest complete request, a job id followed by the run item, and sends it
    // through a new handler. Nothing remembered from an earlier call can affect the outcome; the
    // test about carried-over answers needs that and so makes its own handler.
    static Outcome request(Kind kind, int64_t jobId, uint32_t userId) {
        EvAdminJobHistory handler;
        return runRequest(handler, kind, Request().number(2180, jobId).run(), userId);
    }
};

// Several jobs appear twice with different users, so that the user alone decides. Job 3500002 is
// shown to the demo user but not to user 4, and job 3500001, which names nothing, is shown only to
// the administrator.
TEST_F(AdminReqVisibility, JobRowsByWhatTheyName) {
    struct Case {
        const char* name;
        Kind kind;
        int64_t jobId;
        uint32_t userId;
        bool visible;
    } cases[] = {
        {"storage policy seen", Kind::Detail, 3500002, kJohnSmith, true},
        {"storage policy not seen", Kind::Detail, 3500003, kJohnSmith, false},
        {"library seen", Kind::Detail, 3500005, kJohnSmith, true},
        {"library not seen", Kind::Detail, 3500016, kJohnSmith, false},
        {"policy and store (9649) seen", Kind::Detail, 3500004, kJohnSmith, true},
        {"policy seen, entity under 15923 not", Kind::Detail, 3500013, kJohnSmith, false},
        {"transfer source client not seen", Kind::Detail, 3500007, kJohnSmith, false},
        {"names nothing: the domain", Kind::Detail, 3500001, kJohnSmith, false},
        {"names nothing, every right", Kind::Detail, 3500001, kAdmin, true},
        {"attempts, policy seen", Kind::Attempt, 3500018, kJohnSmith, true},
        {"attempts, names nothing", Kind::Attempt, 3500011, kJohnSmith, false},
        {"attempts, every right", Kind::Attempt, 3500011, kAdmin, true},
        {"disabled user", Kind::Detail, 3500002, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = request(c.kind, c.jobId, c.userId);
        // A hidden job is not an error: the request still succeeds, a reply is sent and its status
        // is 0. Only the missing items tell the difference.
        EXPECT_TRUE(out.result);
        ASSERT_TRUE(out.replied);
        EXPECT_EQ(out.reply.status, 0);
        EXPECT_EQ(!out.reply.items.empty(), c.visible) << dump(out.reply.items);
    }
}

TEST_F(AdminReqVisibility, AnswersDoNotCarryOverToTheNextRequest) {
    // One handler object serves an administrator, then a user who may not
    // see storage policy 2.
    EvAdminJobHistory handler;
    // The administrator must come first, because a remembered "may see" would then wrongly open
    // the job to the second user. The handler also stays the same from the detail pass to the
    // attempt pass.
    for (Kind kind : {Kind::Detail, Kind::Attempt}) {
        const Outcome admin = runRequest(handler, kind, Request().number(2180, 3500003).run(), kAdmin);
        // Shows that the job has rows to send, so the empty reply that follows can only come from
        // the user's rights.
        EXPECT_FALSE(admin.reply.items.empty());
        const Outcome user = runRequest(handler, kind, Request().number(2180, 3500003).run(), kJohnSmith);
        EXPECT_TRUE(user.reply.items.empty()) << dump(user.reply.items);
    }
}

// The counterpart of the "transfer source client not seen" case: the same job and user, with only
// the source client of stream 710 changed, turn a hidden job into a visible one.
TEST_F(AdminReqVisibility, TransferClientsAreChecked) {
    TempInstallation inst("rpt-adminreq-clients");
    installDatabaseCopy(inst, sharedDemoInstallation("rpt-adminreq").path(kManagementDb));
    // jsmith sees client 4 (sqlprod01); with 4 as both ends the job shows.
    execSqlite(inst.path(kManagementDb), "UPDATE MMDataTransferStreams SET sourceClientId = 4 WHERE streamId = 710;");
    const Outcome out = request(Kind::Detail, 3500007, kJohnSmith);
    EXPECT_EQ(jobIds(out.reply), std::vector<int64_t>{3500007});
}

TEST_F(AdminReqVisibility, RequestWithoutUserGetsAnEmptyReplyWithStatus) {
    for (Kind kind : {Kind::Detail, Kind::Attempt}) {
        // User id 0 stands for no user. The call reports failure, yet the caller still receives a
        // reply; the test requires a non-zero status without fixing its value.
        const Outcome out = request(kind, 3500002, 0);
        EXPECT_FALSE(out.result);
        ASSERT_TRUE(out.replied);
        EXPECT_TRUE(out.reply.items.empty());
        EXPECT_NE(out.reply.status, 0);
    }
}

TEST_F(AdminReqVisibility, UnansweredCheckHidesTheJobAndEndsWithThree) {
    TempInstallation inst("rpt-adminreq-check");
    installDatabaseCopy(inst, sharedDemoInstallation("rpt-adminreq").path(kManagementDb));
    // This must come before the override below. Its outcome is ignored, as the request is sent
    // only for its side effect.
    request(Kind::Detail, 99, kAdmin);  // the bodies are loaded
    // The replacement body reads a table that does not exist, so the check fails instead of
    // answering no. The object has to be a named local, so that the override lasts through both
    // loops.
    BodyOverride broken(inst.path(kManagementDb), "RptCanUserSeeNode", "SELECT o_userId FROM rpt_no_such_table;");
    for (Kind kind : {Kind::Detail, Kind::Attempt}) {
        // The administrator is included because an unanswered check counts as a refusal even for a
        // user with every right.
        for (uint32_t user : {kAdmin, kJohnSmith}) {
            // A new capture for each pass, so that a message logged by an earlier pass cannot
            // satisfy the check.
            LogCapture logs;
            const Outcome out = request(kind, 3500002, user);
            EXPECT_TRUE(out.result);
            ASSERT_TRUE(out.replied);
            EXPECT_TRUE(out.reply.items.empty()) << dump(out.reply.items);
            EXPECT_EQ(out.reply.status, 3);
            EXPECT_TRUE(logs.contains("Failed to check security")) << logs.all();
        }
    }
}

TEST_F(AdminReqVisibility, FailedQueryEndsWithThreeAndNoItems) {
    TempInstallation inst("rpt-adminreq-query");
    installDatabaseCopy(inst, sharedDemoInstallation("rpt-adminreq").path(kManagementDb));
    // Without the view the main query itself cannot run. Unlike an unanswered check, this makes
    // the call return false, though a reply with status 3 is still sent.
    execSqlite(inst.path(kManagementDb), "DROP VIEW RptAdminReqJobView;");
    for (Kind kind : {Kind::Detail, Kind::Attempt}) {
        LogCapture logs;
        const Outcome out = request(kind, 3500018, kAdmin);
        EXPECT_FALSE(out.result);
        ASSERT_TRUE(out.replied);
        EXPECT_TRUE(out.reply.items.empty());
        EXPECT_EQ(out.reply.status, 3);
        EXPECT_TRUE(logs.contains("Error in getting the admin job history.")) << logs.all();
    }
}

TEST_F(AdminReqVisibility, LookupErrorsKeepTheItemsAndEndWithThree) {
    const std::string demo = sharedDemoInstallation("rpt-adminreq").path(kManagementDb);
    struct Case {
        const char* table;
        Kind kind;
        int64_t jobId;
        std::vector<uint32_t> present;  // still sent
        // Items that the failed look-up would have supplied. An empty list checks nothing, so
        // those rows prove only that the other items survive.
        std::vector<uint32_t> absent;
    } cases[] = {
        {"MMMedia", Kind::Attempt, 3500012, {16266, 16267, 2049, 16268, 2048, 4159}, {}},
        {"MMLibrary", Kind::Attempt, 3500012, {16266, 16267, 2049, 16268, 4159}, {}},
        {"MMTapetoTapeCopyInfo", Kind::Attempt, 3500012, {2754}, {16266}},
        {"MMStorageValidationHistory", Kind::Attempt, 3500011, {2754, 4164, 2052}, {9483}},
        {"APP_Client", Kind::Detail, 3500008, {2049, 16090, 16072, 4159, 2052}, {}},
        {"JMJobOptions", Kind::Detail, 3500011, {2180, 2052}, {2240}},
        {"MMDataTransferStreams", Kind::Detail, 3500007, {2231, 16090, 16072, 4159, 2052}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Each row starts from an undamaged copy; otherwise the tables renamed for earlier rows
        // would still be missing.
        TempInstallation inst("rpt-adminreq-lookup");
        installDatabaseCopy(inst, demo);
        // Renaming makes any query on the old name fail, which is an error and not just an empty
        // result.
        std::string sql = std::string("ALTER TABLE ") + c.table + " RENAME TO " + c.table + "_gone;";
        // The job view names the library table: keep a view of that name for it.
        if (std::string(c.table) == "MMLibrary")
            sql +=
                "DROP VIEW RptAdminReqJobView; CREATE VIEW RptAdminReqJobView AS SELECT j.*, g.name AS "
                "storagePolicyName, c.name AS copyName, NULL AS libraryName FROM RptAdminReqJob j LEFT JOIN "
                "archGroup g ON g.id = j.storagePolicyId LEFT JOIN archGroupCopy c ON c.id = j.copyId;";
        execSqlite(inst.path(kManagementDb), sql);
        const Outcome out = request(c.kind, c.jobId, kAdmin);
        EXPECT_TRUE(out.result);
        ASSERT_TRUE(out.replied);
        EXPECT_EQ(out.reply.status, 3) << dump(out.reply.items);
        for (uint32_t t : c.present) EXPECT_NE(find(out.reply.items, t), nullptr) << t;
        for (uint32_t t : c.absent) EXPECT_EQ(find(out.reply.items, t), nullptr) << t;
        // The local installation is destroyed at the end of each pass, so the connection is
        // dropped here; TearDown would come only after the whole loop.
        dbconfig::resetThreadConnection();
    }
}

}  // namespace
