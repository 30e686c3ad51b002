// The rewrite of a job's options for one permission entry, the grouping of
// the client owners report, and the guard that stores the starting options
// back.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "rptClientOwners.h"
#include "rptOptionFields.h"
#include "rptOptionsGuard.h"
#include "rptSecurityGroups.h"

namespace {

// The starting options the rewrite tests share. User 1 is the owner; user 3 sits in the external
// list and group 10 in the ordinary group list. The expected results depend on this: user 3 stays
// external, users 1, 2, 5 and 99 come out as ordinary ones, group 10 stays ordinary, and group 11,
// which is named nowhere here, comes out external.
const std::string kJobOptions =
    "<TMMsg_JobOption><reportJobOption><reportOption>"
    "<commonOpt endUserSecurity=\"1\" reportType=\"7713\" userId=\"1\"><outputOptions format=\"1\" "
    "password=\"s3cret\"/>"
    "<EmailUsers userId=\"2\"/><EmailExternalUsers userId=\"3\"/>"
    "<EmailUserGroups userGroupId=\"10\"/><EmailAddresses>free@example.net</EmailAddresses></commonOpt>"
    "</reportOption></reportJobOption><commonOption description=\"d\"/></TMMsg_JobOption>";

// One member of a permission entry. In the cases below, members of kind 13 end up in the user
// lists and members of kind 12 in the group lists, so the same number could be a user or a group
// depending on kind.
struct Member {
    int id;
    int runAs;
    int kind;
};

// Builds the permission entry with one child object per member, in the order given. That order
// matters: it decides the order within each rewritten list. An empty vector gives an entry without
// members, which the rewrite must skip.
CNMessageBase entry(const std::vector<Member>& members) {
    CNMessageBase e(12, 5601);
    for (const Member& m : members) {
        CNMessageBase* info = e.addObject(rptsec::Field::members);
        info->setInt64(rptsec::Field::memberId, m.id);
        info->setInt64(rptsec::Field::runAsUserId, m.runAs);
        info->setInt64(rptsec::Field::kind, m.kind);
    }
    return e;
}

// Stands in for the name lookup handed to the rewrite. Users and groups are looked up in separate
// maps, and an unknown id, such as user 99, gives an empty name instead of failing.
std::string lookup(int id, bool isUser) {
    static const std::map<int, std::string> users = {{1, "owner"}, {2, "alice"}, {3, "bob"}, {5, "eve"}};
    static const std::map<int, std::string> groups = {{10, "Sales"}, {11, "Ops"}};
    // Both branches are const maps of the same type, so the reference binds to the chosen static
    // map and nothing is copied.
    const auto& m = isUser ? users : groups;
    auto it = m.find(id);
    return it == m.end() ? "" : it->second;
}

// Collects one id field from each object of a list, in stored order, so the comparisons below
// check the order as well as the content. A list without objects gives an empty vector.
std::vector<int> ids(const CNMessageBase& common, const CNFieldRef& list, const CNFieldRef& field) {
    std::vector<int> out;
    for (const CNMessageBase& e : common.getList(list)) out.push_back(static_cast<int>(e.getInt64(field)));
    return out;
}

TEST(EntryRewrite, RepresentativeRecipientsAndNames) {
    struct Case {
        const char* what;
        std::vector<Member> members;
        bool skip;
        // These three describe the member that stands for the whole entry. For a skipped entry
        // they are placeholders, since the loop moves on before comparing them.
        int id;
        bool isUser;
        int runAs;
        std::string names;
        std::vector<int> users, externalUsers, groups, externalGroups;
        std::vector<std::string> addresses;
    };
    // Any user takes precedence over a group as the representative. With {10, 6, 12} and {99, 99,
    // 13} the user 99 is chosen although the group comes first, and the run-as user is 99, not 6.
    // With {11, 7, 12} alone there is no user, so group 11 represents the entry and the report
    // runs as user 7.
    const std::vector<Case> cases = {
        {"users and a group: the first user stands for the entry",
         {{2, 2, 13}, {5, 5, 13}, {10, 2, 12}},
         false,
         2,
         true,
         2,
         " alice eve Sales",
         {2, 5},
         {},
         {10},
         {},
         {}},
        {"the owner among the users brings the free addresses",
         {{5, 5, 13}, {1, 1, 13}},
         false,
         5,
         true,
         5,
         " eve owner",
         {5, 1},
         {},
         {},
         {},
         {"free@example.net"}},
        {"a user of the starting external users is external",
         {{3, 3, 13}, {11, 4, 12}},
         false,
         3,
         true,
         3,
         " bob Ops",
         {},
         {3},
         {},
         {11},
         {}},
        {"the owner alone brings the free addresses",
         {{1, 1, 13}},
         false,
         1,
         true,
         1,
         " owner",
         {1},
         {},
         {},
         {},
         {"free@example.net"}},
        {"only an external group: the group runs as its run-as user",
         {{11, 7, 12}},
         false,
         11,
         false,
         7,
         " Ops",
         {},
         {},
         {},
         {11},
         {}},
        {"a group and an unknown user: a lone blank for the name",
         {{10, 6, 12}, {99, 99, 13}},
         false,
         99,
         true,
         99,
         " Sales",
         {99},
         {},
         {10},
         {},
         {}},
        {"no members: skipped", {}, true, 0, true, 0, "", {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The 1 is the owner's id. The free address is passed in for each case, yet it may appear
        // in the result only where user 1 is among the members.
        rptsec::EntryRewrite r =
            rptsec::rewriteForEntry(kJobOptions, entry(c.members), 1, {"free@example.net"}, lookup);
        // Compared before anything else, because a skipped entry has no rewritten options to
        // parse.
        EXPECT_EQ(r.skip, c.skip) << c.what;
        if (r.skip) continue;
        EXPECT_EQ(r.id, c.id) << c.what;
        EXPECT_EQ(r.isUser, c.isUser) << c.what;
        EXPECT_EQ(r.runAsUserId, c.runAs) << c.what;
        CNMessageBase rewritten(12, 262);
        // Parsing the text again checks what would really be stored. A failed assertion leaves the
        // whole test, so the remaining cases do not run.
        ASSERT_EQ(rewritten.unserialize(r.options), 0) << c.what;
        const CNMessageBase* common = rptsec::commonOptions(rewritten);
        ASSERT_NE(common, nullptr);
        EXPECT_EQ(ids(*common, RptCommon::EmailUsers, RptUser::userId), c.users) << c.what;
        EXPECT_EQ(ids(*common, RptCommon::EmailExternalUsers, RptUser::userId), c.externalUsers) << c.what;
        EXPECT_EQ(ids(*common, RptCommon::EmailUserGroups, RptUserGroup::userGroupId), c.groups) << c.what;
        // Group 11 is expected here because the starting options do not list it among the ordinary
        // groups, as they do group 10.
        EXPECT_EQ(ids(*common, RptCommon::EmailExternalUserGroups, RptUserGroup::userGroupId), c.externalGroups)
            << c.what;
        EXPECT_EQ(common->getStringList(RptCommon::EmailAddresses), c.addresses) << c.what;
        // The report runs as the entry's run-as user, whatever user the
        // options named.
        EXPECT_EQ(common->getInt64(RptCommon::userId), c.runAs) << c.what;
        // Everything else keeps its value.
        EXPECT_EQ(common->getInt64(RptCommon::endUserSecurity), 1) << c.what;
        EXPECT_EQ(common->getObject(RptCommon::outputOptions).getInt64(RptOutput::format), 1) << c.what;
        // This description lies outside the report option, beside the part that is rewritten, so
        // it shows that sibling sections survive the round trip.
        EXPECT_EQ(rewritten.getObject(RptJobOpt::commonOption).getString(RptJobCommon::description), "d");
    }
}

// Users come first, then external users, then groups. Bob (3) precedes alice (2) in the entry, but
// he is external, so alice is named first and also becomes the representative: the id is 2, not 3.
TEST(EntryRewrite, NamesFollowTheListOrderWhateverTheEntryOrder) {
    // Groups before users in the entry: users are named first.
    rptsec::EntryRewrite r =
        rptsec::rewriteForEntry(kJobOptions, entry({{10, 2, 12}, {3, 3, 13}, {2, 2, 13}}), 1, {}, lookup);
    ASSERT_FALSE(r.skip);
    EXPECT_EQ(r.names, " alice bob Sales");
    EXPECT_EQ(r.id, 2);
}

// The entry holds a valid user, so the skip can only come from the options, which have no section
// for recipients to be written to.
TEST(EntryRewrite, OptionsWithoutCommonOptionsAreSkipped) {
    const std::string bare = "<TMMsg_JobOption><commonOption description=\"d\"/></TMMsg_JobOption>";
    EXPECT_TRUE(rptsec::rewriteForEntry(bare, entry({{2, 2, 13}}), 1, {}, lookup).skip);
}

TEST(EntryRewrite, IsInVectorWidensTheId) {
    // 4294967295 is what -1 would become if it were cut to 32 bits. The expectation for -1 relies
    // on unsigned long having 64 bits; with 32 bits the two values would be equal and the id would
    // be found.
    std::vector<unsigned long> v = {3, 4294967295UL};
    EXPECT_TRUE(rptsec::isInVector(v, 3));
    EXPECT_FALSE(rptsec::isInVector(v, 5));
    EXPECT_FALSE(rptsec::isInVector(v, -1));  // -1 widens to 2^64-1, not 2^32-1
    EXPECT_FALSE(rptsec::isInVector({}, 0));
}

// The guard writes back only when a text was remembered and the guard was armed, and then once.
// Each block leaves its scope so that the destructor takes part in the check.
TEST(OptionsGuard, StoresOnlyWhatWasReadOnEveryWayOut) {
    std::vector<std::string> stored;
    // Records each text handed to the store and reports success with 0. The vector is declared
    // before the guards, so it is still alive when their destructors run.
    auto store = [&stored](const std::string& x) {
        stored.push_back(x);
        return 0;
    };
    {  // armed but never read: nothing is written (an empty text would wipe the options)
        RptOptionsGuard g(store);
        g.arm();
    }
    EXPECT_TRUE(stored.empty());
    {  // read but never armed: nothing was rewritten, nothing to store
        RptOptionsGuard g(store);
        g.remember("<a/>");
    }
    EXPECT_TRUE(stored.empty());
    // An exception after a rewrite: the original goes back during unwinding.
    EXPECT_THROW(
        {
            RptOptionsGuard g(store);
            g.remember("<orig/>");
            g.arm();
            throw std::runtime_error("boom");
        },
        std::runtime_error);
    // An assertion, not an expectation, because the next line reads element 0.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], "<orig/>");
    {  // an explicit restore, then the end of the scope: stored once
        RptOptionsGuard g(store);
        g.remember("<x/>");
        g.arm();
        EXPECT_EQ(g.restore(), 0);
    }
    // One text from the exception and one from the explicit restore. A third would mean that the
    // destructor stored again after restore had succeeded.
    EXPECT_EQ(stored.size(), 2u);
}

// A failure reaches the caller in two ways, as the return value of restore and through
// restoreFailed. A store that throws is left to the destructor.
TEST(OptionsGuard, AFailedStoreIsReported) {
    RptOptionsGuard g([](const std::string&) { return -1; });
    g.remember("<x/>");
    g.arm();
    EXPECT_EQ(g.restore(), -1);
    EXPECT_TRUE(g.restoreFailed());
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a store returning int. Should the exception leave the destructor, the
    // process would terminate, so reaching the end of the test is the check.
    RptOptionsGuard t([](const std::string&) -> int { throw std::runtime_error("db gone"); });
    t.remember("<x/>");
    t.arm();
    // The destructor swallows it (it may run during unwinding).
}

// One report life of the client owners grouping, as seen by the manager.
struct Life {
    std::string suffix;
    // Empty when the life's owner brought a usable address, otherwise the owner's name.
    std::string ownerWithoutAddress;
    std::vector<int> clients;
    std::vector<std::string> addresses;
    // True only if the job's wide selection is gone: all clients off, no client group, and columns
    // 1 and 19 off, while column 4 keeps its value.
    bool selectionCleared = false;
};

// Starts with a wide selection and one recipient of its own, so the tests can see both what the
// walk clears for an owner and what it carries into each life.
const std::string kOwnerOptions =
    "<TMMsg_JobOption><reportJobOption><reportOption>"
    "<commonOpt clientOwners=\"1\"><outputOptions format=\"13\"/><EmailAddresses>boss@example.net</EmailAddresses>"
    "</commonOpt><entitySelection allClients=\"1\"><clientGroupList clientGroupId=\"3\"/></entitySelection>"
    "<jobSelectionOptions><columns column1=\"1\" column19=\"1\" column4=\"1\"/></jobSelectionOptions>"
    "</reportOption></reportJobOption></TMMsg_JobOption>";

// Runs the walk and records each life it reports. The call to the next-report callback numbered
// stopAtNext returns false, as if no further report could be made. Counting starts at 1, so the
// default of -1 never matches and the walk runs to its end.
std::vector<Life> runWalk(const std::string& options, const std::vector<rptowners::Row>& rows,
                          rptowners::Outcome* outcome = nullptr, int stopAtNext = -1) {
    std::vector<Life> lives;
    int nextCalls = 0;
    rptowners::Outcome o = rptowners::walk(
        options, rows,
        [&lives](const CNMessageBase& job, const std::string& suffix, const std::string& ownerWithoutAddress) {
            // The values are copied out during the callback, so the test does not depend on the
            // job options staying alive or unchanged afterwards.
            Life l;
            l.suffix = suffix;
            l.ownerWithoutAddress = ownerWithoutAddress;
            const CNMessageBase& ro = job.getObject(RptJobOpt::reportJobOption).getObject(RptReportJob::reportOption);
            const CNMessageBase& sel = ro.getObject(RptOption::entitySelection);
            for (const CNMessageBase& c : sel.getList(RptEntitySel::clientList))
                l.clients.push_back(static_cast<int>(c.getInt64(RptClient::clientId)));
            l.addresses = ro.getObject(RptOption::commonOpt).getStringList(RptCommon::EmailAddresses);
            const CNMessageBase& cols = ro.getObject(RptOption::jobSelectionOptions).getObject(RptJobSel::columns);
            l.selectionCleared = sel.getInt64(RptEntitySel::allClients) == 0 &&
                                 !sel.isSet(RptEntitySel::clientGroupList) && cols.getInt64("column1") == 0 &&
                                 cols.getInt64("column19") == 0 && cols.getInt64("column4") == 1;
            lives.push_back(l);
            return true;
        },
        [&nextCalls, stopAtNext]() { return ++nextCalls != stopAtNext; });
    if (outcome) *outcome = o;
    return lives;
}

// Rows are grouped by adjacency and not sorted: an owner who returns after another one starts a
// new life. Recipients are built anew for each life from the job's own addresses plus those its
// rows bring.
TEST(ClientOwnersGrouping, OneLifePerConsecutiveOwner) {
    using Row = rptowners::Row;
    rptowners::Outcome o;
    // A, A, B: two lives.
    auto lives =
        runWalk(kOwnerOptions, {Row{1, "c1", "A", "a@x"}, Row{2, "c2", "A", "a@x"}, Row{3, "c3", "B", ""}}, &o);
    EXPECT_EQ(o, rptowners::Outcome::Finished);
    ASSERT_EQ(lives.size(), 2u);
    EXPECT_EQ(lives[0].suffix, "A");
    EXPECT_EQ(lives[0].clients, (std::vector<int>{1, 2}));
    // Both of A's rows carry a@x, but it is listed once, after the job's own address.
    EXPECT_EQ(lives[0].addresses, (std::vector<std::string>{"boss@example.net", "a@x"}));
    EXPECT_TRUE(lives[0].selectionCleared);
    EXPECT_EQ(lives[1].suffix, "B");
    EXPECT_EQ(lives[1].clients, (std::vector<int>{3}));
    // B's recipients start again from the job's own: A's address is gone.
    EXPECT_EQ(lives[1].addresses, (std::vector<std::string>{"boss@example.net"}));
    // B brought no address of its own: its life names B as not mailable.
    EXPECT_EQ(lives[0].ownerWithoutAddress, "");
    EXPECT_EQ(lives[1].ownerWithoutAddress, "B");

    // A, B, A: three lives, A twice.
    lives = runWalk(kOwnerOptions, {Row{1, "c1", "A", ""}, Row{2, "c2", "B", ""}, Row{3, "c3", "A", ""}}, &o);
    ASSERT_EQ(lives.size(), 3u);
    EXPECT_EQ(lives[2].suffix, "A");
    EXPECT_EQ(lives[2].clients, (std::vector<int>{3}));

    // A, (no owner), B: the row without owner starts a group that B takes
    // over: B lists only its own client and carries the stray address too.
    lives = runWalk(kOwnerOptions, {Row{1, "c1", "A", " ; "}, Row{2, "c2", "", "stray@x"}, Row{3, "c3", "B", "b@x"}}, &o);
    ASSERT_EQ(lives.size(), 2u);
    EXPECT_EQ(lives[0].ownerWithoutAddress, "A");  // blanks and ";" are no address
    EXPECT_EQ(lives[1].ownerWithoutAddress, "");
    EXPECT_EQ(lives[1].suffix, "B");
    // Client 2, whose row has no owner, appears in neither life; only its address is carried over.
    EXPECT_EQ(lives[1].clients, (std::vector<int>{3}));
    EXPECT_EQ(lives[1].addresses, (std::vector<std::string>{"boss@example.net", "stray@x", "b@x"}));

    // No rows: one life with the options unchanged and no suffix.
    lives = runWalk(kOwnerOptions, {}, &o);
    EXPECT_EQ(o, rptowners::Outcome::Finished);
    ASSERT_EQ(lives.size(), 1u);
    EXPECT_EQ(lives[0].suffix, "");
    EXPECT_TRUE(lives[0].clients.empty());
    // The wide selection has to stay here, since no owner's clients replace it.
    EXPECT_FALSE(lives[0].selectionCleared);
}

TEST(ClientOwnersGrouping, StopsWithoutRecipientsBadOptionsOrNoNextReport) {
    using Row = rptowners::Row;
    rptowners::Outcome o;
    const std::string noRecipients =
        "<TMMsg_JobOption><reportJobOption><reportOption><commonOpt clientOwners=\"1\"/>"
        "</reportOption></reportJobOption></TMMsg_JobOption>";
    // The first row has neither owner nor address and the job names no recipient, so the walk ends
    // there. The later row with a@x does not rescue it.
    auto lives = runWalk(noRecipients, {Row{1, "c1", "", ""}, Row{2, "c2", "A", "a@x"}}, &o);
    EXPECT_EQ(o, rptowners::Outcome::NoRecipients);
    EXPECT_TRUE(lives.empty());

    lives = runWalk("<broken", {Row{1, "c1", "A", ""}}, &o);
    EXPECT_EQ(o, rptowners::Outcome::BadOptions);
    EXPECT_TRUE(lives.empty());

    // The next report object cannot be made: the walk ends, it does not retry.
    lives = runWalk(kOwnerOptions, {Row{1, "c1", "A", ""}, Row{2, "c2", "B", ""}, Row{3, "c3", "C", ""}}, &o, 1);
    EXPECT_EQ(o, rptowners::Outcome::Stopped);
    // A's life was already reported when the first request for a next report failed; B and C get
    // none. The first life itself needs no such request.
    EXPECT_EQ(lives.size(), 1u);
}

}  // namespace
