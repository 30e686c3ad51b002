// The detail reply (5753): the items of each operation-type family, the
// transfer details, fixed blocks, goldens of one job per family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "AdminReqTestSupport.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "report/base/genReportBase.h"

using namespace adminreq;

namespace {

// The tests share one demo installation and UTC as time zone; the literal start times below are
// right only in that zone.
class AdminReqDetail : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        sharedDemoInstallation("rpt-adminreq");
    }

    // Runs a detail request for one job and returns that job's items, including the closing 2052.
    // It also checks that the reply succeeded and names this job alone, so callers need to look
    // only at the items. These checks do not stop the test: after a failure the returned group may
    // be empty.
    static std::vector<EvReplyItem> job(int64_t jobId) {
        EvAdminJobHistory handler;
        const Outcome out = runRequest(handler, Kind::Detail, Request().number(2180, jobId).run());
        EXPECT_TRUE(out.result);
        EXPECT_EQ(out.reply.status, 0);
        EXPECT_EQ(jobIds(out.reply), std::vector<int64_t>{jobId});
        return jobGroup(out.reply, jobId);
    }

    // Expected type names are taken from the report class, so the comparison follows its wording
    // instead of repeating it here.
    static std::string adminTypeName(int opType) {
        genReportBase report(0, 0);
        char buffer[4100];
        return report.getAdminTypeName(buffer, sizeof buffer, opType);
    }
};

// These twelve items open each job's group, preceded only by 9620 where a job has one. The items
// of the operation type therefore start at index 12 in a group without 9620.
const std::vector<uint32_t> kHead = {5789, 2180, 5755, 4153, 4201, 4154, 4202, 4302, 9067, 4303, 2758, 2071};
// Closes the common part of a group. Some types add more items after it, but before the final
// 2052.
const std::vector<uint32_t> kTail = {2407, 9368, 9492};

// Joins the parts in the order given and keeps repeated types, which matter where a job sends the
// same item more than once.
std::vector<uint32_t> concat(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The whole sequence is compared, so an item that is missing, added, doubled or moved fails the
// case. Repeated types in a list are intended: job 3500003 has two entries and so sends 2753
// twice, and job 3500011 sends 2240 once per drive.
TEST_F(AdminReqDetail, ItemOrderByOperationType) {
    struct Case {
        int64_t jobId;
        std::vector<uint32_t> order;
    } cases[] = {
        // type 36, sub-kind 2: 9620 first, the plain name, the 24-byte block
        {3500001, concat({{9620}, kHead, {28565}, kTail, {2052}})},
        // type 80, copy 0, no entity
        {3500002, concat({kHead, {2231, 8015, 5788}, kTail, {2052}})},
        // type 113: entity, 2775, 5757, 9483, 2012, 2013, entries, 2754, policy, copy, no 7989
        {3500003, concat({kHead, {2025, 2775, 5757, 9483, 2012, 2013, 2753, 2753, 2754, 2231, 8015}, kTail, {2052}})},
        // type 141 with an entity: 7989, then 9649 once
        {3500004, concat({kHead, {2754, 2231, 8015, 7989, 9649}, kTail, {2052}})},
        // type 125 without a transfer request: the library only
        {3500005, concat({kHead, {2049}, kTail, {2052}})},
        // type 99 without a transfer request: policy, both blocks, size
        {3500006, concat({kHead, {2231, 16090, 16072, 4159}, kTail, {2052}})},
        // type 125 with its transfer
        {3500008, concat({kHead, {2049, 16090, 16072, 4159, 16262, 2773}, kTail, {2052}})},
        // type 10: aging values and the granular flag
        {3500009, concat({kHead, {5758, 5759, 9704}, kTail, {2052}})},
        // type 64 with application id 0: no identity items
        {3500010, concat({kHead, kTail, {2052}})},
        // type 41: one 2240 per value of job option 6
        {3500011, concat({kHead, {2240, 2240}, kTail, {2052}})},
        // type 53 with an entity: 15923 and the 8-byte block
        {3500013, concat({kHead, {2754, 2231, 8015, 15923, 2778}, kTail, {2052}})},
        // type 11 with value 4302 = 3 and only text 9701
        {3500015, concat({kHead, {9701, 2231, 7321, 5760, 7322, 5761, 11138, 5767, 5768, 10241}, kTail, {2052}})},
        // type 21: inventory type and library
        {3500016, concat({kHead, {8560, 2049}, kTail, {2052}})},
        // type 124: after the details XML
        {3500019, concat({kHead, kTail, {9818, 4161, 2775, 4167, 4163}, {2052}})},
        // type 35 sub-kind 1
        {3500020, concat({{9620}, kHead, kTail, {2052}})},
        // type 64 with an application id: the identity after the texts
        {3500021, concat({kHead, kTail, {2018, 2009, 2230, 2011, 2013, 2012}, {2052}})},
    };
    // The dump is printed with a failure, since the list of types alone does not show which values
    // led to the wrong branch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobId);
        const auto items = job(c.jobId);
        EXPECT_EQ(types(items), c.order) << dump(items);
    }
}

// Checks the contents of items whose order the test above covers. Each block fetches its own job,
// and find returns the first item of a type, so repeated items are reached by index instead.
TEST_F(AdminReqDetail, ItemValues) {
    {
        SCOPED_TRACE("type 36 sub-kind 2");
        const auto items = job(3500001);
        EXPECT_EQ(u32(*find(items, 9620)), 2u);
        EXPECT_EQ(pair(*find(items, 5789)), std::make_pair(36u, adminTypeName(36)));
        // Three 8-byte numbers packed into one item: 40 at offset 0, 20 at offset 8 and 50 at
        // offset 16.
        const EvReplyItem& block = *find(items, 28565);
        EXPECT_EQ(block.data.size(), 24u);
        EXPECT_EQ(u64(block, 0), 40u);
        EXPECT_EQ(u64(block, 8), 20u);
        EXPECT_EQ(u64(block, 16), 50u);
        EXPECT_EQ(u64(*find(items, 2180)), 3500001u);
        EXPECT_EQ(u32(*find(items, 4201)), 1796449600u);
        EXPECT_EQ(pair(*find(items, 5755)).first, 1u);
        EXPECT_FALSE(find(items, 4153)->data.empty());
    }
    {
        SCOPED_TRACE("type 80 copy 0, option 37 absent");
        const auto items = job(3500002);
        EXPECT_EQ(pair(*find(items, 8015)), std::make_pair(0u, std::string("All")));
        EXPECT_EQ(pair(*find(items, 2231)), std::make_pair(9u, std::string("Server Plan")));
        // An absent option is sent as four zero bytes, not as a missing or empty item.
        EXPECT_EQ(find(items, 5788)->data, le(0, 4));
    }
    {
        SCOPED_TRACE("type 113 entries");
        const auto items = job(3500003);
        // An entry is two 8-byte numbers, one 4-byte number and then the text without a length of
        // its own. With the 11 characters of "first entry" that makes 20 + 11 = 31 bytes.
        const EvReplyItem& entry = *find(items, 2753);
        EXPECT_EQ(entry.data.size(), 20u + std::string("first entry").size());
        EXPECT_EQ(u64(entry, 0), 101u);
        EXPECT_EQ(u64(entry, 8), 201u);
        EXPECT_EQ(u32(entry, 16), 301u);
        EXPECT_EQ(entry.data.substr(20), "first entry");
        EXPECT_EQ(pair(*find(items, 2013)), std::make_pair(21u, std::string("Application A")));
        EXPECT_EQ(u64(*find(items, 9483)), 9483000u);
    }
    {
        SCOPED_TRACE("type 141 name");
        const auto items = job(3500004);
        EXPECT_EQ(pair(*find(items, 5789)).second, "Deduplication Database Reconstruction (Full)");
        EXPECT_EQ(pair(*find(items, 9649)), std::make_pair(1u, std::string("DDB Store 1")));
    }
    {
        SCOPED_TRACE("type 125 with transfer");
        const auto items = job(3500008);
        EXPECT_EQ(pair(*find(items, 5789)).second, "Data Transfer to Cloud");
        // Sizes are kept in megabytes and sent in bytes: 3000 * 1048576 = 3145728000.
        EXPECT_EQ(u64(*find(items, 4159)), 3000u * 1048576u);
        EXPECT_EQ(u64(*find(items, 16262)), 1000u * 1048576u);
        EXPECT_EQ(u64(*find(items, 2773)), 100u);  // (3000 - 1000) / 20
        const EvReplyItem& dest = *find(items, 16090);
        // The block has a fixed size: the name occupies the first 256 bytes and the path starts at
        // offset 256, up to byte 2304. The assertion guards the reads at that offset.
        ASSERT_EQ(dest.data.size(), 2304u);
        EXPECT_STREQ(dest.data.c_str(), "SQL Production 01");  // displayName of the destination
        EXPECT_STREQ(dest.data.c_str() + 256, "/cloud/archive");
        const EvReplyItem& source = *find(items, 16072);
        EXPECT_STREQ(source.data.c_str(), "fileserver01");  // name of the source
        EXPECT_STREQ(source.data.c_str() + 256, "/data/archive");
    }
    {
        SCOPED_TRACE("type 10 granular");
        EXPECT_EQ(u32(*find(job(3500009), 9704)), 1u);
    }
    {
        SCOPED_TRACE("type 41 drives");
        const auto items = job(3500011);
        // Index 12 is the first item after the twelve of kHead. Both drives have type 2240, so
        // find would reach only the first of them.
        EXPECT_EQ(pair(items[12]), std::make_pair(31u, std::string("Drive 1")));
        EXPECT_EQ(pair(items[13]), std::make_pair(32u, std::string("Drive 2")));
    }
    {
        SCOPED_TRACE("type 11, value 4302 = 3");
        const auto items = job(3500015);
        EXPECT_EQ(pair(*find(items, 9701)), std::make_pair(97u, std::string("Secondary copy")));
        EXPECT_EQ(u64(*find(items, 10241)), 77u);
    }
    {
        SCOPED_TRACE("type 21");
        EXPECT_EQ(pair(*find(job(3500016), 8560)), std::make_pair(2u, std::string("Full Inventory")));
    }
    {
        SCOPED_TRACE("type 62 name with the job's name");
        // The job's own name is appended in parentheses to the name of its type.
        EXPECT_EQ(pair(*find(job(3500017), 5789)).second, adminTypeName(62) + " (Nightly)");
    }
    {
        SCOPED_TRACE("type 124");
        const auto items = job(3500019);
        EXPECT_EQ(pair(*find(items, 9818)), std::make_pair(5u, std::string("cloud-1")));
        EXPECT_EQ(u64(*find(items, 4161)), 3u);
        EXPECT_EQ(u64(*find(items, 2775)), 4u);
        EXPECT_EQ(u64(*find(items, 4167)), 33u);
        EXPECT_EQ(u64(*find(items, 4163)), 5u);
    }
    {
        SCOPED_TRACE("type 35 sub-kind 1");
        EXPECT_EQ(pair(*find(job(3500020), 5789)).second, "Software Update (Full)");
    }
}

// The six identity items are checked by their distance from 2018, which opens them.
TEST_F(AdminReqDetail, ApplicationIdentityOfTypes64And112) {
    // Subclient 5: client sqlprod01 (4), backup set 1, storage policy 3
    // whose default copy is 5.
    const auto items = job(3500021);
    const std::vector<uint32_t> all = types(items);
    const size_t at = std::find(all.begin(), all.end(), 2018u) - all.begin();
    // If 2018 is absent, the search ends at the list's size and this assertion stops the test
    // before any index goes out of range.
    ASSERT_LT(at + 5, items.size());
    EXPECT_EQ(u32(items[at]), 2u);      // the managed domain
    EXPECT_EQ(u32(items[at + 1]), 1u);  // backup set
    EXPECT_EQ(u32(items[at + 2]), 5u);  // subclient
    // The copy is sent before the storage policy, so 5 and then 3 is the expected order.
    EXPECT_EQ(u32(items[at + 4]), 5u);  // copy (ninth id)
    EXPECT_EQ(u32(items[at + 5]), 3u);  // storage policy (eighth id)
}

// The locale sits in the request id from bit 48 upwards, so 1031LL << 48 asks for German, while
// the plain id 42 leaves those bits 0 and gets English. All three cases show the same instant,
// 1796449600, which is 20800 seconds or 5:46:40 after midnight UTC on 5 December 2026.
TEST_F(AdminReqDetail, TimesAreWrittenForTheRequestersLocale) {
    struct Case {
        int64_t requestId;
        const char* start;
    } cases[] = {
        {kRequestId, "12/5/2026 5:46:40 AM"},         // English (United States)
        {(1031LL << 48) | 1, "05.12.2026 05:46:40"},  // German
        {(2057LL << 48) | 1, "05/12/2026 05:46:40"},  // English (United Kingdom)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EvAdminJobHistory handler;
        const Outcome out =
            runRequest(handler, Kind::Detail, Request().number(2180, 3500001).run(), kAdmin, c.requestId);
        const auto items = jobGroup(out.reply, 3500001);
        EXPECT_EQ(find(items, 4153)->data, c.start);
        // The same locale is sent with an attempt request as well; there only the presence of a
        // formatted time is checked, not its text.
        const Outcome attempts =
            runRequest(handler, Kind::Attempt, Request().number(2180, 3500018).run(), kAdmin, c.requestId);
        EXPECT_FALSE(find(attempts.reply.items, 4153)->data.empty());
    }
}

// An unknown job is not an error. The check of replied matters here, because an empty item list
// alone would look the same if no reply had been sent.
TEST_F(AdminReqDetail, NoRowsGiveAnEmptyReplyAndTrue) {
    EvAdminJobHistory handler;
    const Outcome out = runRequest(handler, Kind::Detail, Request().number(2180, 99).run());
    EXPECT_TRUE(out.result);
    EXPECT_TRUE(out.replied);
    EXPECT_TRUE(out.reply.items.empty());
    EXPECT_EQ(out.reply.status, 0);
}

// A missing transfer row leaves the request successful and logs a line for each failed lookup. Job
// 3500005 logs one line and sends no transfer block; job 3500006 logs three and still sends the
// block, filled with zeros.
TEST_F(AdminReqDetail, MissingTransferRowsAreLoggedPerLookup) {
    struct Case {
        int64_t jobId;
        size_t logLines;
        bool block;  // the empty transfer block 16090 is written
    } cases[] = {{3500005, 1, false}, {3500006, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobId);
        // The capture has to exist before the job is requested, since the lines are logged while
        // the reply is built.
        LogCapture logs;
        const auto items = job(c.jobId);
        EXPECT_EQ(logs.count("Unable to get TransferRequestInfo from"), c.logLines) << logs.all();
        EXPECT_TRUE(logs.contains("for jobId [" + std::to_string(c.jobId) + "]."));
        const EvReplyItem* block = find(items, 16090);
        ASSERT_EQ(block != nullptr, c.block) << dump(items);
        if (c.block) {
            EXPECT_EQ(block->data, std::string(2304, '\0'));
        }
    }
}

// The name field holds 255 bytes of text and a closing zero, and a multi-byte character is never
// split. In the second case 254 bytes plus a two-byte character would fill all 256 and leave no
// room for the zero, so the character is dropped and 254 bytes remain.
TEST_F(AdminReqDetail, LongClientNameIsCutInItsBlock) {
    // Only the path of the demo's database is kept; each case changes a copy of it, so the shared
    // demo stays as it is for the other tests.
    const std::string demo = sharedDemoInstallation("rpt-adminreq").path(kManagementDb);
    struct Case {
        const char* name;
        std::string displayName;
        std::string expected;
    } cases[] = {
        {"300 ASCII characters", std::string(300, 'n'), std::string(255, 'n')},
        // 254 bytes, then a two-byte character that would end at byte 256
        {"cut before a character", std::string(254, 'a') + "\xc3\xa9" + "b", std::string(254, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstallation inst("rpt-adminreq-name");
        installDatabaseCopy(inst, demo);
        execSqlite(inst.path(kManagementDb),
                   "UPDATE APP_Client SET displayName = " + sqlText(c.displayName) + " WHERE id = 4;");
        const auto items = job(3500007);
        const EvReplyItem& block = *find(items, 16090);
        ASSERT_EQ(block.data.size(), 2304u);
        EXPECT_EQ(std::string(block.data.c_str()), c.expected);
        // The last byte of the name field must be zero even when the name is cut, or the name
        // would run on into the path that starts at the next byte.
        EXPECT_EQ(block.data[255], '\0');
        EXPECT_STREQ(block.data.c_str() + 256, "/restore/projects");
        // Connections are held per thread, so this one is dropped before its database copy goes
        // away and the next case opens its own.
        dbconfig::resetThreadConnection();
    }
}

// Compares the complete dump of each listed job with a stored text, which also covers values that
// the tests above do not look at. A new field or a changed format shows up here as a difference in
// the file named after the job id.
TEST_F(AdminReqDetail, GoldenJobPerFamily) {
    const int64_t jobs[] = {3500001, 3500003, 3500004, 3500007, 3500008, 3500009, 3500011,
                            3500013, 3500015, 3500016, 3500017, 3500019, 3500021};
    for (int64_t id : jobs) {
        SCOPED_TRACE(id);
        expectGoldenFile("adminreq", "detail_" + std::to_string(id) + ".txt", dump(job(id)));
    }
}

}  // namespace
