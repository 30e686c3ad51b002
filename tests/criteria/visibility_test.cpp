// End-user visibility: the procedures' rule over the demo users, groups and
// associations; no database call for user 0 or with hiding off; a question
// that cannot be answered denies.
#include "CriteriaTestSupport.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "EvDebug.h"

using crittest::Report;

namespace {

// Points the installation at a database that cannot be opened for the life
// of the object.
class BrokenDatabase {
public:
    BrokenDatabase() {
        crittest::DemoDb::get().installation().setSetting("Database", "sSqlitePath", "/nonexistent-dir/none/x.db");
        dbconfig::resetThreadConnection();
    }
    ~BrokenDatabase() {
        crittest::DemoDb::get().installation().removeSetting("Database", "sSqlitePath");
        dbconfig::resetThreadConnection();
    }
};

struct LogLines {
    std::mutex lock;
    std::vector<std::string> lines;
    std::unique_ptr<EvDebug::ObserverHandle> handle = EvDebug::addObserver([this](const std::string& l) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(l);
    });
    bool contains(const std::string& text) {
        std::lock_guard<std::mutex> g(lock);
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST(Visibility, RuleOverTheDemoUsers) {
    struct Case {
        long user;
        uint64_t client, appType, instance, backupset, subclient, entityType, entityId;
        bool visible;
    };
    const Case cases[] = {
        {1, 15, 0, 0, 0, 0, 0, 0, true},  // admin: member of an all-associations group
        {3, 3, 0, 0, 0, 0, 0, 0, true},   // mlee: a right on client 3
        {3, 10, 0, 0, 0, 0, 0, 0, true},  //   client 10 through client group 2
        {3, 4, 0, 0, 0, 0, 0, 0, true},   //   client 4 through her user group
        {3, 5, 0, 0, 0, 0, 0, 0, false},    {3, 0, 0, 0, 0, 4, 0, 0, true},   //   subclient 4 lives on client 3
        {2, 3, 0, 0, 0, 0, 0, 0, false},                                      // jsmith: only client 4
        {2, 4, 0, 0, 0, 0, 0, 0, true},     {4, 5, 0, 0, 0, 0, 0, 0, false},  // disabled user: nothing, despite a right
        {6, 0, 0, 0, 0, 0, 2018, 2, false},                                   // the whole domain needs every client
        {1, 0, 0, 0, 0, 0, 2018, 2, true},  {3, 0, 33, 0, 0, 0, 0, 0, true},  // an agent type on a visible client
        {6, 0, 81, 0, 0, 0, 0, 0, false},   {99, 3, 0, 0, 0, 0, 0, 0, false},  // no such user
        // A client group: one that holds a client the user may see, or one
        // the user holds a right on.
        {3, 0, 0, 0, 0, 0, 28, 1, true},    // mlee: Servers holds fileserver01
        {3, 0, 0, 0, 0, 0, 28, 2, true},    //   her right on Laptops
        {3, 0, 0, 0, 0, 0, 28, 4, false},   //   Data Movers holds none of hers
        {6, 0, 0, 0, 0, 0, 28, 2, true},    // atorres: Laptops holds laptop_01
        {6, 0, 0, 0, 0, 0, 28, 1, false},   {2, 0, 0, 0, 0, 0, 28, 3, true},  // jsmith: Databases holds sqlprod01
        {4, 0, 0, 0, 0, 0, 28, 1, false},   // disabled user
        // A media agent: a right on it (jsmith's group on ma02), or the
        // client rule (CORP\duser's right on the client group Data Movers
        // shows ma01).
        {2, 0, 0, 0, 0, 0, 3, 9, true},
        {2, 0, 0, 0, 0, 0, 3, 8, false},
        {7, 0, 0, 0, 0, 0, 3, 8, true},
        {3, 0, 0, 0, 0, 0, 3, 8, false},
    };
    for (const Case& c : cases) {
        Report r(7731, 1);
        r->setUserId(c.user);
        EXPECT_EQ(
            r->canUserSeeNode(c.client, c.appType, c.instance, c.backupset, c.subclient, c.entityType, c.entityId),
            c.visible)
            << "user " << c.user << " client " << c.client << " entity " << c.entityType;
    }
}

TEST(Visibility, IdSets) {
    Report r(7731, 1);
    EXPECT_EQ(r->getAllClientIds4User(3), (std::set<int>{3, 4, 10, 11}));
    EXPECT_EQ(r->getAllClientIds4User(2), (std::set<int>{4}));
    EXPECT_EQ(r->getAllClientIds4User(1), (std::set<int>{0}));
    EXPECT_EQ(r->getAllClientIds4User(4), (std::set<int>{}));
    // The groups of the clients the user may see, and those granted.
    EXPECT_EQ(r->getAllClientGroupIds4User(3), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(r->getAllClientGroupIds4User(2), (std::set<int>{1, 3}));
    EXPECT_EQ(r->getAllClientGroupIds4User(1), (std::set<int>{0}));
    EXPECT_EQ(r->getAllClientGroupIds4User(6), (std::set<int>{2}));
    EXPECT_EQ(r->getAllClientGroupIds4User(4), (std::set<int>{}));
}

TEST(Visibility, UserZeroAndHidingOffNeedNoDatabase) {
    Report r(7731, 1);
    BrokenDatabase broken;
    LogLines log;
    r->setUserId(0);
    EXPECT_TRUE(r->canUserSeeNode(5, 0, 0, 0, 0, 0, 0));
    rptcrit::setHideEnabledCheck([](long, long) { return false; });
    r->setUserId(3);
    EXPECT_TRUE(r->canUserSeeNode(5, 0, 0, 0, 0, 0, 0));
    rptcrit::setHideEnabledCheck(nullptr);
    EXPECT_FALSE(log.contains("canUserSeeNode")) << "no database call, no error line";
}

TEST(Visibility, DatabaseErrorDenies) {
    Report r(7731, 1);
    r->setUserId(1);  // would see everything
    BrokenDatabase broken;
    LogLines log;
    EXPECT_FALSE(r->canUserSeeNode(3, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(log.contains("Failed to check security for user[1] ON cl[3]"));
    EXPECT_EQ(r->getAllClientIds4User(1), (std::set<int>{}));
    EXPECT_TRUE(log.contains("Error fetching client id for [1]"));
}

TEST(Visibility, IdSetsTellADatabaseErrorFromNoRights) {
    {
        Report r(7731, 1);
        bool ok = false;
        EXPECT_EQ(r->getAllClientIds4User(4, &ok), (std::set<int>{}));
        EXPECT_TRUE(ok) << "a user without rights is an answer";
        ok = false;
        EXPECT_EQ(r->getAllClientGroupIds4User(4, &ok), (std::set<int>{}));
        EXPECT_TRUE(ok);
    }
    Report r(7715, 2);
    BrokenDatabase broken;
    bool ok = true;
    EXPECT_EQ(r->getAllClientIds4User(1, &ok), (std::set<int>{}));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(r->getAllClientGroupIds4User(1, &ok), (std::set<int>{}));
    EXPECT_FALSE(ok);

    // The client line of a secured report selects nothing and the report
    // carries the database error.
    r->setEndUserSecurity(true);
    r->setScheduleOwnerId(1);
    CNMessageBase* sel = r.sub("entitySelection");
    sel->addObject("clientList")->setInt64("clientId", 3);
    sel->addObject("clientGroupList")->setInt64("clientGroupId", 1);
    r->insertClientName(nullptr, nullptr);
    EXPECT_TRUE(r->getSelectedClientIds().empty());
    EXPECT_EQ(r->getRetStatus(), GEN_REP_DB_ERROR);
}

TEST(Visibility, IdBeyondTheDatabaseRangeDenies) {
    Report r(7731, 1);
    r->setUserId(1);
    EXPECT_TRUE(r->canUserSeeNode(3, 0, 0, 0, 0, 0, 0));
    // 2^32 + 3 must not be narrowed to client 3.
    EXPECT_FALSE(r->canUserSeeNode((1ULL << 32) + 3, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(r->canUserSeeNode(0, 0, 0, 0, 0, 2231, 0x80000000ULL));
}
