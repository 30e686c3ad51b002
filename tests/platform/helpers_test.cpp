// Owning helpers, time stamps and result objects.
#include <gtest/gtest.h>

#include "CAutoMemory.h"
#include "CJyError.h"
#include "CJyString.h"
#include "CTimeStamp.h"
#include "TempInstallation.h"
#include "YvBase64.h"
#include "YvDuration.h"
#include "YvPortability.h"
#include "YvText.h"

#include <climits>
#include <cstring>
#include <limits>

TEST(CAutoMemory, ReusesBlockWhenLargeEnoughAndReplacesOtherwise) {
    CAutoMemory<char> mem;
    char* p = mem.Allocate(16);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "abcdefghijklmno", 16);

    // Smaller: same block, contents kept, used size shrinks, capacity stays.
    EXPECT_EQ(mem.Allocate(4), p);
    EXPECT_EQ(mem.Size(), 4u);
    EXPECT_EQ(mem.Capacity(), 16u);
    EXPECT_EQ(std::memcmp(mem.Ptr(), "abcd", 4), 0);

    // Zero: null result and null Ptr(), although the block is still held.
    EXPECT_EQ(mem.Allocate(0), nullptr);
    EXPECT_EQ(mem.Ptr(), nullptr);
    EXPECT_EQ(mem.Capacity(), 16u);
    EXPECT_EQ(mem.Allocate(8), p);  // the held block comes back

    // Larger: a new block of exactly that size.
    char* q = mem.Allocate(64);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(mem.Size(), 64u);
    EXPECT_EQ(mem.Capacity(), 64u);

    mem.Release();
    EXPECT_EQ(mem.Ptr(), nullptr);
    EXPECT_EQ(mem.Size(), 0u);
}

TEST(CAutoMemory, NotOwningLeavesBlockToCaller) {
    unsigned char* block = nullptr;
    {
        CAutoMemory<unsigned char> mem(false);
        block = mem.Allocate(8);
        ASSERT_NE(block, nullptr);
        block[0] = 42;
    }
    EXPECT_EQ(block[0], 42);  // still valid: not freed by the destructor
    std::free(block);
}

TEST(CTimeStamp, UnixTimeConversion) {
    const long long epoch = CTimeStamp::kUnixEpochTicks;
    struct Case {
        long long ticks;
        long long seconds;
    } cases[] = {
        {0, 0},                                                                          // clear
        {std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max()},  // filled
        {epoch, 0},
        {epoch + 10000000LL, 1},
        {epoch + 19999999LL, 1},  // rounds toward zero
        {epoch - 10000000LL, -1},
        {epoch - 5000000LL, 0},  // toward zero, not down
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTimeStamp(c.ticks).AsUnixTime(), c.seconds) << c.ticks;
    }
    EXPECT_TRUE(CTimeStamp().IsClear());
    EXPECT_TRUE(CTimeStamp::FromFileTime(std::numeric_limits<long long>::max()).IsFilled());
}

TEST(CJyError, CodeSignDecidesErrorAndCopiesShareDetail) {
    EXPECT_FALSE(CJyError::Success().IsError());
    EXPECT_FALSE(CJyError(5).IsError());
    CJyError e(-7, "disk full");
    EXPECT_TRUE(e.IsError());
    CJyError copy;
    copy = e;
    EXPECT_EQ(copy.GetErrorCode(), -7);
    EXPECT_EQ(copy.GetErrorText(), "disk full");
}

TEST(CJyString, NeverGivesNull) {
    CJyString empty;
    ASSERT_NE(empty.c_str(), nullptr);
    EXPECT_STREQ(empty.c_str(), "");
    CJyString fromNull(static_cast<const char*>(nullptr));
    EXPECT_STREQ(static_cast<const char*>(fromNull), "");
    CJyString s("report");
    CJyString t = s;
    s = "other";
    EXPECT_STREQ(t.c_str(), "report");
    EXPECT_EQ(s.length(), 5u);
    bstring b("abc");
    EXPECT_EQ(b.size(), 3u);
    EXPECT_EQ(_stricmp("Report", "rEPORT"), 0);
}

TEST(OwningHandles, FileAndFolderHoldersCloseWhatTheyHold) {
    TempInstallation inst;
    inst.writeFile("Reports/a.txt", "x");
    {
        auto_fileptr empty;  // destroyed empty: closes nothing
        EXPECT_EQ(empty.get(), nullptr);
    }
    auto_fileptr f;
    f.reset(std::fopen(inst.path("Reports/a.txt").c_str(), "r"));
    ASSERT_NE(f.get(), nullptr);
    f.reset(std::fopen(inst.path("Reports/a.txt").c_str(), "r"));  // first one closed
    EXPECT_EQ(std::fgetc(f.get()), 'x');

    auto_find_handle h(OpenDirWrapper(inst.reportsDir().c_str()));
    ASSERT_NE(h.get(), nullptr);
    std::string name;
    ASSERT_TRUE(ReadDirWrapper(h.get(), name));
    EXPECT_EQ(name, "a.txt");
    EXPECT_FALSE(ReadDirWrapper(h.get(), name));
    EXPECT_EQ(OpenDirWrapper(inst.path("missing").c_str()), nullptr);
}

// RFC 4648 test vectors, and bytes that use the last two letters.
TEST(Base64, EncodesWithPaddingAndNoLineBreaks) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::base64Encode(c.in), c.out) << c.in;
    // A long text stays on one line.
    EXPECT_EQ(platform::base64Encode(std::string(300, 'a')).find('\n'), std::string::npos);
}

// The one UTF-8 cut: a limit that falls inside a character moves back to
// its start; a limit at or beyond the end keeps the text.
TEST(YvDurationText, RightAlignedHoursMinutesSecondsCutToTheBuffer) {
    struct Case {
        long long seconds;
        size_t size;
        const char* text;
    };
    const Case cases[] = {
        {0, 64, "   0:00:00"},
        {59, 64, "   0:00:59"},
        {3661, 64, "   1:01:01"},
        {36000, 64, "  10:00:00"},
        {360000000, 64, "100000:00:00"},  // wider than the field: no blanks
        {-61, 64, "  -0:01:01"},
        {LLONG_MIN, 64, "-2562047788015215:30:08"},
        {3661, 5, "   1"},
        {360000000, 4, "100"},
        {3661, 1, ""},
    };
    for (const auto& c : cases) {
        char text[64];
        std::memset(text, 'x', sizeof text);
        EXPECT_STREQ(YvDuration(c.seconds, text, c.size), c.text) << c.seconds << " in " << c.size;
    }
}

TEST(Utf8Cut, CutsOnlyOnCharacterBoundaries) {
    const std::string e2 = "\xC3\xA9";            // 2 bytes
    const std::string euro = "\xE2\x82\xAC";      // 3 bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // 4 bytes
    struct Case {
        std::string text;
        size_t limit;
        std::string cut;
    } cases[] = {
        {"plain", 3, "pla"},
        {"plain", 5, "plain"},
        {"plain", 99, "plain"},
        {"", 0, ""},
        {"a" + e2, 2, "a"},
        {"a" + e2, 3, "a" + e2},
        {euro + euro, 4, euro},
        {euro + euro, 5, euro},
        {euro + euro, 6, euro + euro},
        {"x" + clef, 1, "x"},
        {"x" + clef, 4, "x"},
        {"x" + clef, 5, "x" + clef},
        {clef, 3, ""},
        {e2, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text) + " at " + std::to_string(c.limit));
        EXPECT_EQ(platform::utf8Prefix(c.text, c.limit), c.cut.size());
        std::string t = c.text;
        platform::utf8Cut(t, c.limit);
        EXPECT_EQ(t, c.cut);
        // The buffer form: limit + 1 bytes hold limit bytes and the NUL.
        char buffer[16];
        std::memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ(platform::utf8CopyOut(buffer, c.limit + 1, c.text), c.cut.size());
        EXPECT_EQ(std::string(buffer), c.cut);
    }
    char untouched = 'z';
    EXPECT_EQ(platform::utf8CopyOut(&untouched, 0, "abc"), 0u);
    EXPECT_EQ(untouched, 'z');
}
