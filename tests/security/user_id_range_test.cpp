// User ids that the rights cannot take.  The stored ids are 64-bit; the
// rights procedures and views take a 32-bit id, and user 0 (the server's
// own) alone has every right.  A job whose schedule owner, task user or
// options' user is negative or past 32 bits is refused (status 55, a log
// line naming the id) before any report file is named, rather than run as
// the user its low 32 bits name (4294967297 is user 1, the administrator)
// or with every right (-1).  The bodies give no media agent to an id that
// names no user.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "Db/Proc/RptGetMAList.h"
#include "Db/RecordFamily.h"
#include "HostRuns.h"
#include "SecurityTestSupport.h"
#include "SqliteExec.h"
#include "TestFiles.h"

namespace {

struct UserIdRangeTag {
    static constexpr const char* kName = "rpt-user-id-range";
};
class UserIdRange : public DemoHostFixture<UserIdRangeTag> {};

// The media agents RptGetMAList lists for a report job whose selection has
// the given user.
std::set<std::string> mediaAgentsFor(long long reportJobId, const std::string& user) {
    const std::string job = std::to_string(reportJobId);
    sectest::exec("DELETE FROM RptJobSelection WHERE reportJobId = " + job +
                  "; DELETE FROM RptJobSelectionIds WHERE reportJobId = " + job +
                  "; INSERT INTO RptJobSelection (reportJobId, userId) VALUES (" + job + ", " + user + ");");
    std::set<std::string> names;
    RptGetMAList rec(nullptr);
    int rc = rec.setValues(static_cast<int>(reportJobId));
    if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { names.insert(rec.getDataPtr()->o_name); });
    EXPECT_EQ(rc, 0) << "user " << user;
    return names;
}

}  // namespace

// Only user 0 sees every media agent without a right; the administrator
// sees them through his group's rights; atorres (6) has no media agent; an
// id below 0 or past 32 bits names no user and sees none.
TEST(UserIdRangeBodies, OnlyUserZeroHasEveryMediaAgentWithoutARight) {
    sectest::installation();
    const std::set<std::string> all = mediaAgentsFor(990001, "0");
    ASSERT_GE(all.size(), 2u);
    EXPECT_TRUE(all.count("ma01") && all.count("ma02"));
    EXPECT_EQ(mediaAgentsFor(990002, "1"), all);
    struct Case {
        const char* user;
        std::set<std::string> seen;
    };
    const Case cases[] = {{"6", {}}, {"-1", {}}, {"-3", {}}, {"4294967297", {}}, {"3", {"ma02"}}};
    long long job = 990010;
    for (const Case& c : cases) EXPECT_EQ(mediaAgentsFor(job++, c.user), c.seen) << "user " << c.user;
    // A job without a stored selection: its user is not known, so none.
    sectest::exec("DELETE FROM RptJobSelection WHERE reportJobId = 990099;");
    std::set<std::string> none;
    RptGetMAList rec(nullptr);
    int rc = rec.setValues(990099);
    if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { none.insert(rec.getDataPtr()->o_name); });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(none, std::set<std::string>{});
}

// The readiness report and the configuration summary, each with one of the
// three ids set to -1 or to 4294967297 (its low 32 bits are the
// administrator), or with a stored owner or user that is no whole number
// (SQLite keeps text in an integer column; it must not read as user 0):
// refused with 55 and the log line, no report file left.
TEST_F(UserIdRange, IdsOutsideTheRightsAreRefusedBeforeAnyFile) {
    const std::string db = s_inst->home() + "/" + kManagementDb;
    struct Case {
        const char* whose;  // as the log line names it
        const char* set;    // the SQL assignment; ID stands for the id
    };
    const Case cases[] = {
        {"schedule owner", "ownerId = ID"},
        {"task user", "userId = ID"},
        {"report user", "xmlOptions = replace(xmlOptions, 'userId=\"1\"', 'userId=\"ID\"')"},
    };
    std::vector<HostTask> batch;
    std::vector<std::string> expectations;  // per job: the log line's start
    long long copy = 9900000;
    for (long long task : {77911LL, 77310LL})
        for (const char* id : {"-1", "4294967297", "'x'", "'6abc'", "''"})
            for (const Case& c : cases) {
                const bool text = id[0] == '\'';
                if (text && std::string(c.whose) == "report user") continue;  // the options' ids are parsed
                std::string set = c.set;
                set.replace(set.find("ID"), 2, id);
                execSqlite(db, "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, "
                               "xmlOptions, deleted) SELECT " + std::to_string(copy) +
                                   ", taskName, reportType, ownerId, userId, runMode, xmlOptions, 0 FROM TM_Task "
                                   "WHERE taskId = " + std::to_string(task) + "; UPDATE TM_Task SET " + set +
                                   " WHERE taskId = " + std::to_string(copy) + ";");
                batch.push_back({static_cast<unsigned long long>(copy), 0});
                expectations.push_back(std::string("The ") + c.whose +
                                       (text ? " id stored with the task is not a whole number"
                                             : " id [" + std::string(id) + "] is outside the range of user ids"));
                ++copy;
            }
    const HostBatch host = runHostBatch(s_inst->home(), batch, 4);
    ASSERT_EQ(host.program.exitCode, 0) << host.program.out << host.program.err;
    EXPECT_EQ(host.unclaimed, std::vector<std::string>{});
    for (size_t i = 0; i < batch.size(); ++i) {
        SCOPED_TRACE("job " + std::to_string(batch[i].task) + ": " + expectations[i]);
        const HostJobPrintout* job = host.job(static_cast<long long>(batch[i].task));
        ASSERT_NE(job, nullptr) << host.program.out;
        EXPECT_EQ(job->status, 55);
        EXPECT_EQ(job->files, std::vector<std::string>{});
        EXPECT_NE(testfiles::readFile(job->log).find(expectations[i]), std::string::npos);
    }
    std::vector<std::string> left;
    testfiles::listFilesBelow(s_inst->home() + "/Reports", left);
    for (const auto& f : left) EXPECT_EQ(f.find("_99000"), std::string::npos) << f;
}
