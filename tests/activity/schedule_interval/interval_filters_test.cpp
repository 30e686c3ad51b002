// The task-kind filter in the schedule interval report's form: no embedded
// layout, and 5009 outside the third set.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CNMessageBase.h"
#include "IntervalTestSupport.h"
#include "LogCapture.h"
#include "report/activity/rptScheduleFilters.h"

// filterTaskType returns true for a kind to leave out, so a false result counts as kept. The
// probes 5, 1004, 4012, 4021, 5009 and 0 are in no list and must be dropped even with all three
// bits set.
TEST(IntervalFilters, FilterTaskTypeLeaves5009OutOfTheThirdSet) {
    // Bit 0x200 has no case of its own: taking the 0x100 and 0x400 lists from the 0x700 list
    // leaves 8, 1001 and 3001 as its share.
    const struct {
        uint64_t flags;
        std::vector<int> kept;
    } cases[] = {
        {0, {}},
        {0x100, {1, 2, 3, 5001, 5004, 5008}},
        {0x400, {4, 2000, 4001, 4011, 4013, 4037, 5000}},
        {0x700, {1, 2, 3, 5001, 5004, 5008, 8, 1001, 3001, 4, 2000, 4001, 4011, 4013, 4037, 5000}},
    };
    const int probes[] = {1, 2, 3, 5, 5001, 5004, 5008, 8, 1001, 1004, 3001, 4, 2000, 4001, 4011, 4012, 4013, 4021, 4037,
                          5000, 5009, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        RptScheduleFilters filters(RptScheduleFilters::Kind::Interval);
        RptScheduleFilters::Selection sel;
        sel.flags = c.flags;
        filters.setSelection(sel);
        std::vector<int> kept, expected;
        // Both lists are filled in probe order, so the order within c.kept does not matter. A kind
        // added to c.kept but not to probes would go unchecked.
        for (int op : probes) {
            if (!filters.filterTaskType(op)) kept.push_back(op);
            for (int k : c.kept)
                if (k == op) expected.push_back(op);
        }
        EXPECT_EQ(kept, expected);
    }
    // The schedule list keeps 5009 under the same bit.
    EXPECT_FALSE(RptScheduleFilters::filterTaskType(5009, false, 0x400));
    // Same kind and bit as the call above; only the last argument turns keeping 5009 into dropping
    // it.
    EXPECT_TRUE(RptScheduleFilters::filterTaskType(5009, false, 0x400, RptScheduleFilters::Kind::Interval));
}

TEST(IntervalFilters, IntervalKindLogsItsReadsUnderItsName) {
    intervaltest::installation();
    CNMessageBase task("TMMsg::TaskInfo");
    ASSERT_EQ(task.unserialize("<TMMsg_TaskInfo><agentTypeFilter><idaGroupList idaGroupId=\"1\"/>"
                               "<idaGroupList idaGroupId=\"3\"/></agentTypeFilter></TMMsg_TaskInfo>"),
              0);
    const std::vector<uint64_t> clients = {4};
    // The List pass is the contrast: it makes the same calls, but the lines counted here must then
    // be absent.
    for (RptScheduleFilters::Kind kind : {RptScheduleFilters::Kind::Interval, RptScheduleFilters::Kind::List}) {
        const bool interval = kind == RptScheduleFilters::Kind::Interval;
        SCOPED_TRACE(interval ? "interval" : "list");
        RptScheduleFilters filters(kind);
        RptScheduleFilters::Selection sel;
        // The selection holds a pointer, so the vector is declared outside the loop and outlives
        // each filter.
        sel.clients = &clients;
        filters.setSelection(sel);
        LogCapture logs;
        filters.setAppTypeList();
        filters.setAppTypeListFromXml(task);
        // Client 4 has agents of types 22, 81, 33 and 47: a line before its
        // read, one per type.
        EXPECT_EQ(logs.count("genReportsSchedule::setAppTypeList() - AppTypeId of selected clients: "),
                  interval ? 5u : 0u)
            << logs.all();
        EXPECT_EQ(logs.count("AppTypeId of selected clients: 81 "), interval ? 1u : 0u) << logs.all();
        EXPECT_EQ(logs.count("genReportsSchedule::setAppTypeListFromXml() - where statement: appGroupId IN (1,3) "),
                  interval ? 1u : 0u)
            << logs.all();
        EXPECT_EQ(logs.count("genReportsSchedSum::"), 0u) << logs.all();
        // Stops the test here if client 4 is missing, as at() would throw below.
        ASSERT_EQ(filters.clientAppTypes().count(4), 1u);
        // The vectors compare in order, and for both kinds.
        EXPECT_EQ(filters.clientAppTypes().at(4), (std::vector<int>{22, 81, 33, 47}));
    }
}
