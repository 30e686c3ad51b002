// The request walk of both entry points: item format, defaults, the run
// item, bounds and range checks, the operation-type bitmap.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "AdminReqTestSupport.h"
#include "DemoInstallation.h"
#include "LogCapture.h"

using namespace adminreq;

namespace {

// Feeds hand-built request areas to both entry points and checks what the walk over their items
// accepts, ignores or refuses. A RecordingHandler keeps the query object that the walk filled in,
// so the tests can compare parameters as well as replies. The walk needs a run item: without one,
// or with an item that is too long, cut short or out of range, no query runs and no reply is sent.
// Items placed after the run item have no effect.
class AdminReqWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sharedDemoInstallation("rpt-adminreq"); }
};

// Without an option item the options are 256, and a given value replaces that: 7 arrives as 7.
// Numbers are little-endian and may be short or long: bytes 39 30 give 0x3039, or 12345, and a
// 12-byte job id uses only its first eight bytes. Bitmap 0x21 has bits 0 and 5 set and 0x60 has
// bits 5 and 6; both give operation type 31.
TEST_F(AdminReqWalk, DetailRequestCases) {
    // These two lengths sit on either side of the limit: data of 4104 bytes is accepted, and one
    // byte more refuses the whole request.
    const std::string big4104(4104, 'x');
    const std::string big4105(4105, 'x');
    struct Case {
        const char* name;
        Request request;
        bool replied;   // a reply was sent (and the query ran)
        int64_t jobId;  // what reached the query
        int opType;
        int64_t options;
        // This and the item count can be set lower than what was built, to imitate a message whose
        // header disagrees with its content.
        size_t received;     // SIZE_MAX: every byte
        uint32_t itemCount;  // UINT32_MAX: the items built
    };
    const Case cases[] = {
        {"only 2052", Request().run(), true, 0, 0, 256, SIZE_MAX, UINT32_MAX},
        {"job id after 2052", Request().run().number(2180, 3500002), true, 0, 0, 256, SIZE_MAX, UINT32_MAX},
        {"item count 0", Request().run(), false, 0, 0, 0, SIZE_MAX, 0},
        {"no 2052", Request().number(2180, 3500002), false, 0, 0, 0, SIZE_MAX, UINT32_MAX},
        {"count stops before 2052", Request().number(2180, 1).run(), false, 0, 0, 0, SIZE_MAX, 1},
        {"2-byte job id", Request().item(2180, std::string("\x39\x30", 2)).run(), true, 12345, 0, 256, SIZE_MAX,
         UINT32_MAX},
        {"12-byte job id", Request().item(2180, le(3500002, 8) + "\xff\xff\xff\x7f").run(), true, 3500002, 0, 256,
         SIZE_MAX, UINT32_MAX},
        {"4104-byte item", Request().item(7, big4104).run(), true, 0, 0, 256, SIZE_MAX, UINT32_MAX},
        {"4105-byte item", Request().item(7, big4105).run(), false, 0, 0, 0, SIZE_MAX, UINT32_MAX},
        {"option word", Request().number(5755, 7, 1).run(), true, 0, 0, 7, SIZE_MAX, UINT32_MAX},
        {"bitmap 0x21", Request().number(5754, 0x21).run(), true, 0, 31, 256, SIZE_MAX, UINT32_MAX},
        {"bitmap 0x60", Request().number(5754, 0x60).run(), true, 0, 31, 256, SIZE_MAX, UINT32_MAX},
        {"bit 35 alone", Request().number(5754, 1ULL << 35).run(), true, 0, 113, 256, SIZE_MAX, UINT32_MAX},
        {"bit 41 alone", Request().number(5754, 1ULL << 41).run(), true, 0, 0, 256, SIZE_MAX, UINT32_MAX},
        {"bits 0 and 40", Request().number(5754, 1ULL | (1ULL << 40)).run(), true, 0, 125, 256, SIZE_MAX, UINT32_MAX},
        {"job id above 2^63 - 1", Request().number(2180, 1ULL << 63).run(), false, 0, 0, 0, SIZE_MAX, UINT32_MAX},
        {"row limit above 2^31 - 1", Request().number(5756, 1ULL << 31).run(), false, 0, 0, 0, SIZE_MAX, UINT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHandler handler;
        const Outcome out = runRequest(handler, Kind::Detail, c.request, kAdmin, kRequestId, c.received, c.itemCount);
        EXPECT_EQ(out.result, c.replied);
        EXPECT_EQ(out.replied, c.replied);
        // A refused request must stop before the query, not merely go without a reply.
        EXPECT_EQ(handler.queried, c.replied);
        // After a refusal there is no reply to inspect and the recorded query was never run, so
        // the remaining checks do not apply.
        if (!c.replied) continue;
        EXPECT_EQ(out.reply.replyType, EvAdminJobHistory::kDetailReply);
        EXPECT_EQ(out.reply.requestId, kRequestId);
        EXPECT_EQ(out.reply.status, 0);
        EXPECT_EQ(handler.query.getJobID(), c.jobId);
        EXPECT_EQ(handler.query.getOpType(), c.opType);
        EXPECT_EQ(handler.query.getOptions(), c.options);
        // The detail entry point uses query type 64 and the attempt entry point 128, which tells
        // the query which of the two was called.
        EXPECT_EQ(handler.query.getQueryType(), 64);
        EXPECT_EQ(handler.query.getUserId(), kAdmin);
    }
}

TEST_F(AdminReqWalk, EveryDetailParameterReachesItsSetter) {
    // The values all differ, so two parameters swapped between setters would be noticed. The run
    // item has to be last, since it ends the walk.
    Request r;
    r.number(9746, 3500001)
        .number(9747, 3500009)
        .number(5756, 3)
        .number(4201, 1796449600)
        .number(4202, 1797449600)
        .number(5767, 1, 1)
        .number(8500, 85)
        .number(9317, 93)
        .number(9278, 92)
        .number(4105, 0x1122334455667788ULL)  // a 32-bit value: its first four bytes
        .number(4009, 40)
        .number(9666, 96)
        .number(9649, 64)
        .number(2231, 9)
        .number(9818, 98)
        .number(14035, 14, 2)
        .run();
    RecordingHandler handler;
    const Outcome out = runRequest(handler, Kind::Detail, r);
    ASSERT_TRUE(out.result);
    const YVAdminHistRepClnt& q = handler.query;
    EXPECT_EQ(q.getJobIdRange_f(), 3500001);
    EXPECT_EQ(q.getJobIdRange_t(), 3500009);
    EXPECT_EQ(q.getNumberOfRows(), 3);
    EXPECT_EQ(q.getStartTime(), 1796449600);
    EXPECT_EQ(q.getEndTime(), 1797449600);
    EXPECT_TRUE(q.getUseAgedData());
    EXPECT_EQ(q.getBkpSetID(), 85);
    EXPECT_EQ(q.getTaskID(), 93);
    EXPECT_EQ(q.getSubTaskID(), 92);
    // Stored little-endian, the eight bytes begin 88 77 66 55, so the first four read as
    // 0x55667788 and the upper half is dropped.
    EXPECT_EQ(q.getClientID(), 0x55667788u);
    EXPECT_EQ(q.getSubClientID(), 40);
    EXPECT_EQ(q.getLmPolicyId(), 96);
    EXPECT_EQ(q.getSidbSubstoreId(), 64);
    EXPECT_EQ(q.getStoragepolicyId(), 9);
    EXPECT_EQ(q.getCloudId(), 98);
    EXPECT_EQ(q.getWorkFlowId(), 14u);
    // The filters that the demo query applies: range, window, policy, limit.
    EXPECT_EQ(jobIds(out.reply), (std::vector<int64_t>{3500002, 3500004, 3500006}));
}

// The job id item takes an 8-byte header and 8 bytes of data, and the run item is a header alone,
// 24 bytes in all. With 23 bytes the run header is incomplete, with 12 only half of the job id
// data is there, and with 5 not even the first header is. Each cut must end the walk without a
// reply.
TEST_F(AdminReqWalk, ItemsRunningPastTheBytesReceivedEndTheWalk) {
    const Request r = Request().number(2180, 3500002).run();  // 16 + 8 bytes
    struct Case {
        const char* name;
        size_t received;
        bool replied;
    } cases[] = {
        {"every byte", r.area.size(), true},
        {"run item header cut", r.area.size() - 1, false},
        {"job id data cut", 12, false},
        {"job id header cut", 5, false},
        {"nothing", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHandler handler;
        const Outcome out = runRequest(handler, Kind::Detail, r, kAdmin, kRequestId, c.received);
        EXPECT_EQ(out.result, c.replied);
        EXPECT_EQ(out.replied, c.replied);
    }
}

// An unknown item is logged and skipped, not refused. Item 2231 is a filter for detail requests
// but unknown here, so the request still runs, with job id 0.
TEST_F(AdminReqWalk, AttemptRequestCases) {
    struct Case {
        const char* name;
        Request request;
        bool replied;
        int64_t jobId;
        bool logsUnknown;
    };
    const Case cases[] = {
        {"job and run", Request().number(2180, 3500018).run(), true, 3500018, false},
        {"unknown id 7 skipped", Request().number(7, 1, 4).number(2180, 3500018).run(), true, 3500018, true},
        {"detail filter refused as unknown", Request().number(2231, 1).run(), true, 0, true},
        {"no run item", Request().number(2180, 3500018), false, 0, false},
        {"job id out of range", Request().number(2180, ~0ULL).run(), false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        RecordingHandler handler;
        const Outcome out = runRequest(handler, Kind::Attempt, c.request);
        EXPECT_EQ(out.result, c.replied);
        EXPECT_EQ(out.replied, c.replied);
        // Compared before the early continue and in both directions, so known items must not log
        // the message and refused requests are checked too.
        EXPECT_EQ(logs.contains("Unknown type ["), c.logsUnknown) << logs.all();
        if (!c.replied) continue;
        EXPECT_EQ(out.reply.replyType, EvAdminJobHistory::kAttemptReply);
        EXPECT_EQ(handler.query.getJobID(), c.jobId);
        EXPECT_EQ(handler.query.getQueryType(), 128);
    }
}

TEST_F(AdminReqWalk, EntryPointsAreExportedByTheLibrary) {
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so the test
    // examines the copy in use and never loads a second one.
    void* lib = ::dlopen(RPT_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    // These are mangled C++ names: class, method and a pointer to MessageInfo as the parameter.
    // Renaming a method or changing its parameters changes the symbol and breaks callers that look
    // it up by name.
    for (const char* symbol : {"_ZN17EvAdminJobHistory24onAdminJobHistoryRequestEP11MessageInfo",
                               "_ZN17EvAdminJobHistory31onAdminJobAttemptHistoryRequestEP11MessageInfo"})
        EXPECT_NE(::dlsym(lib, symbol), nullptr) << symbol;
    ::dlclose(lib);
}

// The bits from 48 upwards carry the locale. A plain 42 has none and falls back to 1033, while
// 1031 shifted up by 48 selects 1031. The second locale number is 0 for 1033 and also for 2057.
TEST_F(AdminReqWalk, LocaleComesFromTheRequestId) {
    struct Case {
        int64_t requestId;
        unsigned lcid;
        int yvLocale;
    } cases[] = {
        {42, 1033, 0},
        {(1031LL << 48) | 42, 1031, 1031},
        {(1033LL << 48) | 42, 1033, 0},
        {(2057LL << 48) | 42, 2057, 0},
    };
    for (const Case& c : cases) {
        RecordingHandler handler;
        const Outcome out = runRequest(handler, Kind::Detail, Request().number(2180, 99).run(), kAdmin, c.requestId);
        ASSERT_TRUE(out.result);
        // The reply must return the whole request id, locale bits included, so that the sender can
        // match it.
        EXPECT_EQ(out.reply.requestId, c.requestId);
        EXPECT_EQ(handler.getLcid(), c.lcid);
        EXPECT_EQ(handler.getYvLocaleId(), c.yvLocale);
    }
}

}  // namespace
