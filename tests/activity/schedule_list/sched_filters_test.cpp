// The task filters of the schedule reports: which associations the client
// and agent-type selections list, and which sub-tasks the task kinds keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "SchedTestSupport.h"
#include "report/activity/rptScheduleFilters.h"

namespace {

// -1 stands for an absent id so that 0 stays usable as a real value: the client group cases need
// an association that carries client id 0.
struct Assoc {
    long long clientGroupId = -1;  // -1: absent
    long long clientId = -1;
    long long appTypeId = -1;
    bool excluded = false;
};

// Only ids of 0 or more are written, so an Assoc left at its defaults gives an entity with no ids
// at all, which is the top-level association of the cases below.
CNMessageBase entity(const Assoc& a) {
    CNMessageBase e("YvEntities::GenericEntity");
    if (a.clientGroupId >= 0) e.setInt64("clientGroupId", a.clientGroupId);
    if (a.clientId >= 0) e.setInt64("clientId", a.clientId);
    if (a.appTypeId >= 0) e.setInt64("applicationId", a.appTypeId);
    if (a.excluded) e.object("flags")->setInt64("exclude", 1);
    return e;
}

// Builds a task message from its associations in the order given, so a test can ask about the
// first one by index. The agentTypeFilter object is created only when there are agent types to put
// in it.
CNMessageBase task(const std::vector<Assoc>& associations, const std::vector<int>& appTypes = {}) {
    CNMessageBase t("TMMsg::TaskInfo");
    t.object("task")->setString("taskName", "task");
    for (const Assoc& a : associations) *t.addObject("associations") = entity(a);
    for (int type : appTypes) t.object("agentTypeFilter")->addObject("appTypeList")->setInt64("appTypeId", type);
    return t;
}

}  // namespace

// Each case asks whether one association is listed for the selected clients, with the whole task
// passed along because other associations can exclude clients. With client 5 excluded, the
// selection {5} leaves nobody and the answer is false, while {5, 3} still leaves client 3 and the
// answer is true.
TEST(ScheduleFilters, IsClientSelected) {
    schedtest::installation();
    const Assoc topLevel;
    const Assoc excludedMail{-1, 5, -1, true};
    const struct {
        const char* name;
        std::vector<Assoc> associations;  // the first is the one asked about
        std::vector<uint64_t> clients;
        std::vector<int> taskAppTypes;
        bool selected;
    } cases[] = {
        {"top level, the only selected client excluded", {topLevel, excludedMail}, {5}, {}, false},
        {"top level, one selected client not excluded", {topLevel, excludedMail}, {5, 3}, {}, true},
        {"top level, the client lacks the task's agent types", {topLevel}, {3}, {81}, false},
        {"top level, the client has one of them", {topLevel}, {4}, {81}, true},
        {"direct client selected", {{-1, 3}}, {3}, {81}, true},
        {"direct client not selected", {{-1, 3}}, {4}, {}, false},
        {"client group with client id 0, a member selected", {{1, 0}}, {3}, {}, true},
        {"client group with client id 0, no member selected", {{1, 0}}, {8}, {}, false},
        {"client group with a client id: the id alone counts", {{1, 5}}, {3}, {}, false},
        {"selected list holding 0", {{-1, 9}}, {0}, {81}, true},
        {"empty selected list", {{-1, 3}}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RptScheduleFilters filters;
        // An agent type selection of 0 matches every type, so only the client rules decide these
        // cases.
        const std::vector<uint64_t> appTypes{0};
        RptScheduleFilters::Selection sel;
        // The selection holds pointers to the vectors, so they have to outlive the filter's use of
        // them.
        sel.clients = &c.clients;
        sel.appTypes = &appTypes;
        filters.setSelection(sel);
        // Runs after setSelection because the agent types are gathered for the selected clients.
        // The task's own types are loaded next, and the top-level cases compare the two: client 3
        // lacks type 81, client 4 has it.
        filters.setAppTypeList();
        const CNMessageBase t = task(c.associations, c.taskAppTypes);
        filters.setAppTypeListFromXml(t);
        EXPECT_EQ(filters.isClientSelected(t.getList("associations")[0], t), c.selected);
    }
}

// An empty selection matches nothing, and 0 matches anything, even an association without an agent
// type. Otherwise the type itself must be in the list, so an absent type fails against {33}.
TEST(ScheduleFilters, IsAgentSelected) {
    const struct {
        long long appTypeId;
        std::vector<uint64_t> selected;
        bool expected;
    } cases[] = {
        {33, {}, false}, {33, {0}, true}, {33, {22, 33}, true}, {33, {22}, false}, {-1, {33}, false}, {-1, {0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appTypeId);
        RptScheduleFilters filters;
        RptScheduleFilters::Selection sel;
        sel.appTypes = &c.selected;
        filters.setSelection(sel);
        EXPECT_EQ(filters.isAgentSelected(entity({-1, 3, c.appTypeId})), c.expected);
    }
}

TEST(ScheduleFilters, AgentTypesOfTheTaskAndOfTheClients) {
    schedtest::installation();
    RptScheduleFilters filters;
    // 4294967300 is not client 4: the id is bound whole, never narrowed.
    const std::vector<uint64_t> clients{4, 4, 99, 4294967300ULL};
    RptScheduleFilters::Selection sel;
    sel.clients = &clients;
    filters.setSelection(sel);
    filters.setAppTypeList();
    // Client 4 has Oracle, SQL Server, Windows File System and Volume
    // Snapshot (APP_IDAName in id order); a client without agents an empty
    // list.
    ASSERT_EQ(filters.clientAppTypes().size(), 3u);
    // Four ids were selected but 4 appears twice, so the map has three keys.
    EXPECT_EQ(filters.clientAppTypes().at(4), (std::vector<int>{22, 81, 33, 47}));
    EXPECT_TRUE(filters.clientAppTypes().at(99).empty());
    // 4294967300 is 2^32 + 4. Cut to 32 bits it would become 4 and merge with that client, leaving
    // two keys instead of three.
    EXPECT_TRUE(filters.clientAppTypes().at(4294967300LL).empty());

    // Groups 3 (databases) and 1 (file systems) with the type 81 once more:
    // sorted, duplicates kept.
    CNMessageBase t = task({}, {81});
    t.object("agentTypeFilter")->addObject("idaGroupList")->setInt64("idaGroupId", 3);
    t.object("agentTypeFilter")->addObject("idaGroupList")->setInt64("idaGroupId", 1);
    filters.setAppTypeListFromXml(t);
    // The groups are expanded to their agent types and joined with the types named directly, so 81
    // appears once from a group and once from the task's own list.
    EXPECT_EQ(filters.taskAppTypes(), (std::vector<int>{1, 22, 29, 33, 81, 81}));
}

// filterTaskType returns true for an operation to be dropped, so the probes it answers false for
// are the ones kept. An embedded report with no flags keeps the same operations as flag 0x400, and
// 0x700 keeps the union of the three single-bit rows.
TEST(ScheduleFilters, FilterTaskTypeByKindBits) {
    const struct {
        uint64_t flags;
        bool embedded;
        std::vector<int> kept;
    } cases[] = {
        {0, false, {}},
        {0x100, false, {1, 2, 3, 5001, 5008}},
        {0x200, false, {8, 1001, 3001}},
        {0x400, false, {4, 2000, 4001, 4011, 4013, 4020, 4022, 4037, 5000, 5009}},
        {0, true, {4, 2000, 4001, 4011, 4013, 4020, 4022, 4037, 5000, 5009}},
        {0x700, false, {1, 2, 3, 5001, 5008, 8, 1001, 3001, 4, 2000, 4001, 4011, 4013, 4020, 4022, 4037, 5000, 5009}},
    };
    // The codes 5, 1004, 4012, 4021, 4038 and 0 are in no kept list; they check that neighbouring
    // or unknown operations are dropped even with all three bits set.
    const int probes[] = {1,    2,    3,    5,    5001, 5008, 8,    1001, 1004, 3001, 4,    2000, 4001,
                          4011, 4012, 4013, 4020, 4021, 4022, 4037, 4038, 5000, 5009, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << (c.embedded ? " embedded" : ""));
        std::vector<int> kept;
        for (int op : probes)
            if (!RptScheduleFilters::filterTaskType(op, c.embedded, c.flags)) kept.push_back(op);
        // The expected codes are put in probe order so the two vectors can be compared directly. A
        // code added to a case but not to probes would drop out of both and go unchecked, so
        // extend both together.
        std::vector<int> expected;
        for (int op : probes)
            for (int k : c.kept)
                if (k == op) expected.push_back(op);
        EXPECT_EQ(kept, expected);
    }
}
