// The attempt reply (5766): job-level items by operation type, the groups of
// attempts, and the client status blocks of update jobs.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "AdminReqTestSupport.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "TempInstallation.h"
#include "YVManageDBForJM.h"

using namespace adminreq;

namespace {

// Every test here reads the same demo installation, so a test that changes a setting has to put it
// back. The time zone is set before any request runs, which keeps formatted times independent of
// the machine.
class AdminReqAttempt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        sharedDemoInstallation("rpt-adminreq");
    }

    // Asks for a single job: its id as an 8-byte item 2180, closed by a run item. A fresh handler
    // is used for each call, so nothing carries over between requests.
    static Outcome attempts(int64_t jobId, int64_t requestId = kRequestId) {
        EvAdminJobHistory handler;
        return runRequest(handler, Kind::Attempt, Request().number(2180, jobId).run(), kAdmin, requestId);
    }
};

// The items of one attempt in the order they are sent, with 2052 closing the group. Tests that
// index into a reply depend on this order and on the length of eleven.
const std::vector<uint32_t> kAttemptGroup = {4164, 5763, 5755, 4153, 4152, 2759, 4154, 4201, 4202, 4303, 2052};

TEST_F(AdminReqAttempt, ThreeAttemptsGiveThreeGroupsOfEleven) {
    const Outcome out = attempts(3500018);
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.reply.replyType, EvAdminJobHistory::kAttemptReply);
    EXPECT_EQ(out.reply.status, 0);
    std::vector<uint32_t> expected = {2754};
    // With one job-level item in front, the groups start at indexes 1, 12 and 23. An item's index
    // is its group's start plus its position in kAttemptGroup.
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), kAttemptGroup.begin(), kAttemptGroup.end());
    ASSERT_EQ(types(out.reply.items), expected) << dump(out.reply.items);
    const auto& items = out.reply.items;
    EXPECT_EQ(u64(items[0]), 5u);
    EXPECT_EQ(u32(items[1]), 1u);
    EXPECT_EQ(pair(items[2]), std::make_pair(4u, std::string("Copy")));
    EXPECT_EQ(pair(items[3]).first, 2u);  // the first attempt failed
    EXPECT_EQ(pair(items[3]).second, "Failed");
    // The duration agrees with the two times checked below: 1796511700 - 1796510800 = 900 seconds,
    // or 15 minutes. The text is padded with blanks on the left.
    EXPECT_EQ(items[5].data, "   0:15:00");
    EXPECT_EQ(u64(items[6]), 100u);
    EXPECT_EQ(u32(items[8]), 1796510800u);
    EXPECT_EQ(u32(items[9]), 1796511700u);
    EXPECT_EQ(items[10].data, "Media agent went offline.");
    EXPECT_EQ(items[11].data.size(), 4u);
    EXPECT_EQ(u32(items[11]), 0u);
    // Index 21 is 12 + 9, the 4303 of the second group. The item is still sent when there is no
    // reason, with empty data, so the group keeps its length.
    EXPECT_TRUE(items[21].data.empty());  // the second attempt has no reason
}

// Each operation type puts its own items between 2754 and the first attempt; a type without any,
// as in the last case, sends 2754 alone.
TEST_F(AdminReqAttempt, JobLevelItemsByOperationType) {
    struct Case {
        int64_t jobId;
        std::vector<uint32_t> jobItems;  // before the first attempt
    } cases[] = {
        {3500012, {2754, 16266, 16267, 2049, 16268, 2048, 4159, 16262}},
        {3500011, {2754, 2049, 2240, 8488, 9483}},
        {3500013, {2754, 4162, 4163, 4166, 4167, 2775, 2777, 2779, 15923, 2778}},
        {3500014, {2754, 9368, 9663}},
        {3500020, {2754, 9368}},
        {3500002, {2754}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobId);
        const Outcome out = attempts(c.jobId);
        ASSERT_TRUE(out.result);
        std::vector<uint32_t> got = types(out.reply.items);
        const auto firstAttempt = std::find(got.begin(), got.end(), 4164u);
        // Item 4164 opens every attempt group, so cutting there leaves the job-level items.
        // Without any attempt the whole list would stay and be compared.
        got.erase(firstAttempt, got.end());
        EXPECT_EQ(got, c.jobItems) << dump(out.reply.items);
    }
}

TEST_F(AdminReqAttempt, TapeCopyAndValidationValues) {
    {
        SCOPED_TRACE("type 111: source medium without a row");
        // Binding a reference to a member of the returned temporary keeps the whole Outcome alive
        // until the end of the block, so the items stay valid.
        const auto& items = attempts(3500012).reply.items;
        // A medium that has no row keeps its id and gets an empty name; the item is not left out.
        EXPECT_EQ(pair(*find(items, 16266)), std::make_pair(3599u, std::string()));
        EXPECT_EQ(pair(*find(items, 16267)), std::make_pair(3501u, std::string("TGT0001L8")));
        EXPECT_EQ(pair(*find(items, 2049)), std::make_pair(1u, std::string("Tape Library 01")));
        EXPECT_EQ(pair(*find(items, 16268)), std::make_pair(1u, std::string("Tape Library 01")));
        EXPECT_EQ(pair(*find(items, 2048)).first, 8u);
        // The fraction is dropped before the conversion to bytes: 10.75 MB becomes 10 * 1048576 =
        // 10485760, not 11272192.
        EXPECT_EQ(u64(*find(items, 4159)), 10u * 1048576u);  // 10.75 MB, fraction dropped
        EXPECT_EQ(u64(*find(items, 16262)), 5u * 1048576u);  // 5.5 MB
    }
    {
        SCOPED_TRACE("type 41: 4096 MB");
        const auto& items = attempts(3500011).reply.items;
        // 4096 * 1048576 is exactly 2^32, one more than 32 bits can hold, so this value fails if
        // the size is ever computed or sent in 32 bits.
        EXPECT_EQ(u64(*find(items, 9483)), 4294967296ULL);
        EXPECT_EQ(pair(*find(items, 2049)), std::make_pair(0u, std::string("Tape Library 01")));
        EXPECT_EQ(pair(*find(items, 2240)), std::make_pair(0u, std::string("Drive 1")));
        // Both rates share one 8-byte item, the write rate in the first four bytes and the read
        // rate in the last four.
        const EvReplyItem& rates = *find(items, 8488);
        EXPECT_EQ(u32(rates, 0), 80u);   // write
        EXPECT_EQ(u32(rates, 4), 120u);  // read
    }
}

TEST_F(AdminReqAttempt, ContentIndexingCountsLiveOrFromTheRow) {
    TempInstallation& demo = sharedDemoInstallation("rpt-adminreq");
    // The numbers in the file are not in the order of the item ids: the first goes to 4163, the
    // second to 4162, the third to 4167 and the fourth to 4166. The row values 11 to 14 follow the
    // same pattern.
    demo.writeFile("spool-adminreq/counts/3500013.txt", "1 2 3 4");
    const std::string spool = demo.path("spool-adminreq");
    struct Case {
        const char* name;
        bool live;
        uint64_t c4162, c4163, c4166, c4167;
    } cases[] = {
        {"live counts", true, 2, 1, 4, 3},
        {"row counts when the live ones cannot be had", false, 12, 11, 14, 13},
    };
    // The counts file stays in place for both cases; only the setting that leads to it is
    // switched, and without it the counts come from the job's row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.live)
            demo.setSetting("Reports", "dReportInfoSpoolDir", spool);
        else
            demo.removeSetting("Reports", "dReportInfoSpoolDir");
        const auto& items = attempts(3500013).reply.items;
        EXPECT_EQ(u64(*find(items, 4162)), c.c4162);
        EXPECT_EQ(u64(*find(items, 4163)), c.c4163);
        EXPECT_EQ(u64(*find(items, 4166)), c.c4166);
        EXPECT_EQ(u64(*find(items, 4167)), c.c4167);
    }
    // The installation is shared, so a setting left behind would reach later tests.
    demo.removeSetting("Reports", "dReportInfoSpoolDir");
}

TEST_F(AdminReqAttempt, UpdateJobSendsOneStatusBlockPerClientWithTextB) {
    const auto& items = attempts(3500014).reply.items;
    ASSERT_EQ(countOf(items, 9663), 1u) << dump(items);
    const EvReplyItem& block = *find(items, 9663);
    // The size is asserted first because the checks below read at fixed offsets inside the block.
    ASSERT_EQ(block.data.size(), YVClientStatusBlock::kSize);
    EXPECT_EQ(u32(block), 3u);
    EXPECT_STREQ(block.data.c_str() + YVClientStatusBlock::kTextAOffset, "Updated");
    // Locale 0 with a text A: no text B, not localized.
    EXPECT_EQ(block.data.substr(YVClientStatusBlock::kTextBOffset), std::string(YVClientStatusBlock::kTextBSize, '\0'));
}

// Runs addMorvaneClientListStatusItems inside a begun reply.
EvReply statusItems(int localeId, const std::string& xml, int opType) {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EvReply reply;
    // The reader must be running before the reply is written, as in runRequest. Here nothing shuts
    // the socket down before the join, so the reader depends on end completing the reply.
    std::thread reader([&] { EvReadReply(fds[1], reply); });
    EvAdminJobHistory handler;
    handler.begin(EvAdminJobHistory::kAttemptReply, 1, CJySocket(fds[0]), true);
    handler.addMorvaneClientListStatusItems(localeId, xml, opType);
    handler.end(0);
    reader.join();
    ::close(fds[0]);
    ::close(fds[1]);
    return reply;
}

// The texts are pasted into the attributes without escaping, so they must not contain quotes,
// ampersands or angle brackets. Client number 7 is what the block's first four bytes are checked
// against.
std::string detailsWith(const std::string& textA, const std::string& textB) {
    return "<JobManager_AdminJobDetailsXml><updateStatus><clients clientNumber=\"7\" statusText=\"" + textA +
           "\" statusMessage=\"" + textB + "\"/></updateStatus></JobManager_AdminJobDetailsXml>";
}

TEST_F(AdminReqAttempt, StatusBlockTextsAndLocalization) {
    using B = YVClientStatusBlock;
    const std::string longA(2000, 'a');
    // 1023 bytes plus a two-byte character make 1025, one over the limit of 1024. Cutting at 1024
    // would leave half a character, so the expected text ends at 1023.
    const std::string cutBeforeCharacter = std::string(1023, 'a') + "\xc3\xa9";
    // Text A is sent as it is only for locale 0 and when it is not empty. Otherwise the first text
    // becomes text B behind the locale number in brackets, and the plain text B fills the second
    // field.
    struct Case {
        const char* name;
        int locale;
        std::string textA, textB;
        std::string expectA, expectB;
    } cases[] = {
        {"locale 0 with text A", 0, "Done", "Installed", "Done", ""},
        {"locale 0 without text A", 0, "", "Installed", "[0] Installed", "Installed"},
        {"other locale", 1031, "Done", "Installed", "[1031] Installed", "Installed"},
        {"text A of 2,000 characters", 0, longA, "Installed", std::string(1024, 'a'), ""},
        {"text A cut at a character boundary", 0, cutBeforeCharacter, "Installed", std::string(1023, 'a'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EvReply reply = statusItems(c.locale, detailsWith(c.textA, c.textB), 67);
        ASSERT_EQ(reply.items.size(), 1u);
        const std::string& block = reply.items[0].data;
        ASSERT_EQ(block.size(), B::kSize);
        EXPECT_EQ(u32(reply.items[0]), 7u);
        EXPECT_EQ(std::string(block.c_str() + B::kTextAOffset), c.expectA);
        EXPECT_EQ(std::string(block.c_str() + B::kTextBOffset), c.expectB);
    }
}

// Types 35 and 79 produce a block, as 67 does in the test above, while 92 and 112 produce none
// from the same details. An empty text B suppresses the block even though text A is set, and
// unreadable details are logged.
TEST_F(AdminReqAttempt, StatusItemsOnlyForUpdateTypesAndReadableDetails) {
    struct Case {
        const char* name;
        std::string xml;
        int opType;
        size_t blocks;
        const char* logLine;
    } cases[] = {
        {"type 35", detailsWith("A", "B"), 35, 1, nullptr},
        {"type 79", detailsWith("A", "B"), 79, 1, nullptr},
        {"type 92", detailsWith("A", "B"), 92, 0, nullptr},
        {"type 112", detailsWith("A", "B"), 112, 0, nullptr},
        {"unreadable details", "<not xml", 67, 0, "Failed to unserialize JobManager::AdminJobDetailsXml."},
        {"text B empty", detailsWith("A", ""), 67, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a line logged by one case from satisfying the check of
        // another.
        LogCapture logs;
        const EvReply reply = statusItems(0, c.xml, c.opType);
        EXPECT_EQ(reply.items.size(), c.blocks);
        if (c.logLine) {
            EXPECT_TRUE(logs.contains(c.logLine)) << logs.all();
        }
    }
}

}  // namespace
