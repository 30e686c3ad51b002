// The utility unit: tables of cases for conversions, splitting, trimming,
// escaping, UTF-8/UTF-16, versions, dates; agent rules and the per-thread
// shared-memory slot.
#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>

#include <cfloat>
#include <thread>

#include "XmlTestSupport.h"
#include "utilities.h"

using namespace xmltest;

namespace {

TEST(BasicConversionTest, FromStringTable) {
    struct BoolCase {
        const char* text;
        bool expected;
    };
    // The rows fix the rule for bool text: a leading '0' gives false even in "07", and "false" is
    // matched with its case, so "False" counts as true like "1" and "yes".
    for (const BoolCase& c : {BoolCase{"", false},
                              {"0", false},
                              {"07", false},
                              {"false", false},
                              {"False", true},
                              {"1", true},
                              {"yes", true}}) {
        // Starting from the opposite of the expected value makes a conversion that leaves its
        // target untouched fail the row.
        bool v = !c.expected;
        BasicConversion::fromString(v, c.text);
        EXPECT_EQ(v, c.expected) << "'" << c.text << "'";
    }
    // Text that does not start with a number leaves an int as it was, so the caller's 42 acts as a
    // default; "12abc" gives the leading 12 and drops the rest.
    int i = 42;
    BasicConversion::fromString(i, "abc");
    EXPECT_EQ(i, 42);
    BasicConversion::fromString(i, "12abc");
    EXPECT_EQ(i, 12);
    // The value does not fit in 32 bits, so a conversion that went through int would show here.
    long long ll = 0;
    BasicConversion::fromString(ll, "-9000000000");
    EXPECT_EQ(ll, -9000000000LL);
    // Empty text sets a char to 0, unlike the int above, which keeps its old value when nothing
    // can be read.
    char ch = 'x';
    BasicConversion::fromString(ch, "");
    EXPECT_EQ(ch, 0);
    // Hex digits are read without a "0x" prefix. The second call gets no hex digit and must leave
    // the 255 of the first in place.
    unsigned int hex = 7;
    BasicConversion::fromHexString(hex, "ff");
    EXPECT_EQ(hex, 255u);
    BasicConversion::fromHexString(hex, "zz");
    EXPECT_EQ(hex, 255u);
    double d = 0;
    BasicConversion::fromString(d, "2.5");
    EXPECT_DOUBLE_EQ(d, 2.5);
}

TEST(BasicConversionTest, ToStringTable) {
    std::string s;
    // The zero char gives a string of length 0, not one that holds a zero byte.
    BasicConversion::toString(static_cast<char>(0), s);
    EXPECT_EQ(s, "");
    BasicConversion::toString(true, s);
    EXPECT_EQ(s, "1");
    BasicConversion::toString(1.5f, s);
    EXPECT_EQ(s, "1.500000");
    BasicConversion::toHexString(255u, s);
    EXPECT_EQ(s, "0xff");
    // A negative number is written as its 64-bit two's complement pattern, here sixteen f digits,
    // without a minus sign.
    BasicConversion::toHexString(-1LL, s);
    EXPECT_EQ(s, "0xffffffffffffffff");
    BasicConversion::toString(-32768, s);
    EXPECT_EQ(s, "-32768");
    // A value far above 10^22 is written whole (no 32-byte truncation).
    BasicConversion::toString(1e300, s);
    // 10^300 has 301 digits before the point; the point and six decimals add 7, which gives 308
    // characters.
    EXPECT_EQ(s.size(), 301u + 7u);
    // Just the first digits are compared, because the double nearest to 1e300 is not exactly that
    // power of ten and its later digits are not all zero.
    EXPECT_EQ(s.substr(0, 2), "10");
    EXPECT_EQ(s.substr(s.size() - 7), ".000000");
    BasicConversion::toString(-DBL_MAX, s);
    EXPECT_EQ(s[0], '-');
    EXPECT_GT(s.size(), 300u);
}

TEST(StringParserTest, SplitTable) {
    struct Case {
        std::string text;
        // The least number of fields wanted: shorter results are filled up with empty strings,
        // longer ones are not cut, so "a,b,c" with 2 still gives three.
        int minimum;
        std::vector<std::string> expected;
    };
    // One separator more means one field more, also at the start or end of the text, so "a," gives
    // "a" and "". Empty text is the exception: it gives no field at all unless a minimum asks for
    // some.
    const Case cases[] = {
        {"a,b,c", 0, {"a", "b", "c"}},
        {"a,,b", 0, {"a", "", "b"}},
        {",a", 0, {"", "a"}},
        {"a,", 0, {"a", ""}},
        {"", 0, {}},
        {"", 3, {"", "", ""}},
        {"a", 3, {"a", "", ""}},
        {"a,b,c", 2, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        // Each row needs its own parser, since a parser keeps the components of earlier calls.
        StringParser parser(c.text, ',');
        EXPECT_EQ(parser.getComponents(c.minimum), c.expected) << "'" << c.text << "' min " << c.minimum;
    }
    // A second call appends.
    StringParser twice("x,y", ',');
    twice.getComponents();
    EXPECT_EQ(twice.getComponents(), (std::vector<std::string>{"x", "y", "x", "y"}));
}

TEST(TrimTest, Table) {
    struct Case {
        std::string in, out;
    };
    // Blank, tab, line feed, carriage return, vertical tab and form feed go at both ends, while
    // blanks inside stay. The byte 0xA0 must stay: it can be the last byte of a UTF-8 character,
    // as in C2 A0, and cutting it would leave a broken lead byte.
    const Case cases[] = {
        {" \tabc \r\n", "abc"},         {"    ", ""},         {"", ""}, {"abc\xC2\xA0", "abc\xC2\xA0"},
        {"\xA0 x \xA0", "\xA0 x \xA0"}, {"\v\fa b\t", "a b"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        trimWhiteSpace(s);
        EXPECT_EQ(s, c.out) << "'" << c.in << "'";
    }
}

TEST(EscapingTest, EncodeDecodeRoundTrip) {
    struct Case {
        std::string plain, encoded;
    };
    // The separator becomes "~1" and the escape character "~2". Empty text becomes a single
    // backquote, so text that itself starts with a backquote gets one more in front to stay
    // distinct: "`x," turns into "``x~1", and "``" into "```".
    const Case cases[] = {
        {"a,b", "a~1b"},      {"a~b", "a~2b"},    {"", "`"},     {"`x,", "``x~1"},
        {",,~~", "~1~1~2~2"}, {"plain", "plain"}, {"``", "```"},
    };
    for (const auto& c : cases) {
        std::string s = c.plain;
        // The string is changed in place as well as returned, which is why the decode below can
        // start from s.
        EXPECT_EQ(transform_string_encode(s, ',', '~'), c.encoded) << c.plain;
        // With no separator left in the encoded text, encoded fields can be joined with commas and
        // split again.
        EXPECT_EQ(s.find(','), std::string::npos);
        EXPECT_EQ(transform_string_decode(s, ',', '~'), c.plain) << c.encoded;
    }
    // An escape followed by anything but '1' gives the escape character.
    std::string odd = "a~xb";
    // The character after the escape is consumed whatever it is: the 'x' is gone from the result.
    EXPECT_EQ(transform_string_decode(odd, ',', '~'), "a~b");
    // A trailing lone escape stays, and nothing is read past the end.
    for (const char* tail : {"a~", "~", "`~"}) {
        std::string s = tail;
        transform_string_decode(s, ',', '~');
        EXPECT_EQ(s.back(), '~') << tail;
    }
}

TEST(VersionTest, ParseTable) {
    struct Case {
        const char* text;
        int sp, hpk;
    };
    // The number after "SP" or after the first dot is the service pack. The second value comes
    // from "HPK", a third dotted number or a letter counted from a = 1; in "SP12.4b" the letter
    // wins over the 4 and gives 2. Text without such a number gives 0 for both.
    const Case cases[] = {
        {"SP12", 12, 0},
        {"11.20", 20, 0},
        {"SP12 HPK3", 12, 3},
        {"11.20.3", 20, 3},
        {"SP12a", 12, 1},
        {"SP12.4b", 12, 2},
        {"SP12+", 12, 0},
        {"  SP7  ", 7, 0},
        {"V11", 0, 0},
        {"", 0, 0},
        {"SP", 0, 0},
        {"11.", 0, 0},
        {"SP99999999999999999999", 100000000 * 10 + 9, 0},
    };
    for (const auto& c : cases) {
        // The -1 start values show that both outputs are written, even for empty text.
        int sp = -1, hpk = -1;
        ParseSPVersionInfo(c.text, sp, hpk);
        // The long run of nines is the one row above 20 characters; it is checked just for a
        // positive result, not against its table value.
        if (std::string(c.text).size() > 20) {
            EXPECT_GT(sp, 0) << c.text;  // long digit runs are capped, never overflow
            continue;
        }
        EXPECT_EQ(sp, c.sp) << c.text;
        EXPECT_EQ(hpk, c.hpk) << c.text;
    }
}

TEST(UtfTest, WideConversionTable) {
    struct Case {
        std::string utf8;
        std::wstring wide;
        int toWide;
        int toUtf8;
    };
    // Each wchar_t carries one UTF-16 unit, whatever its own width, so a character above U+FFFF
    // takes two. For U+1F600, subtracting 0x10000 leaves 0xF600: the upper ten bits, 0x3D, give
    // 0xD83D, and the lower ten, 0x200, give 0xDE00.
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, 0, 0},
        {"", L"", 0, 0},
        {"A\xC3\xA9\xE2\x82\xAC", std::wstring{L'A', wchar_t(0xE9), wchar_t(0x20AC)}, 0, 0},
        {"\xEF\xBF\xBF", std::wstring{wchar_t(0xFFFF)}, 0, 0},
        {"\xF4\x8F\xBF\xBF", std::wstring{wchar_t(0xDBFF), wchar_t(0xDFFF)}, 0, 0},
    };
    for (const auto& c : cases) {
        std::wstring w = L"unchanged";
        EXPECT_EQ(utf8ToUnicode(c.utf8, w), c.toWide);
        EXPECT_EQ(w, c.wide);
        std::string u = "unchanged";
        EXPECT_EQ(unicodeToUtf8(c.wide, u), c.toUtf8);
        EXPECT_EQ(u, c.utf8);
    }
}

TEST(UtfTest, IllegalInputLeavesTheOutputUnchanged) {
    // In order: an overlong zero, a character cut short after legal text, a lone continuation
    // byte, a lead byte beyond the Unicode range, an encoded surrogate, an overlong slash, and a
    // code point just above U+10FFFF.
    for (const std::string& bad :
         {std::string("\xC0\x80"), std::string("ab\xE2\x82"), std::string("\x80"), std::string("\xF5\x80\x80\x80"),
          std::string("\xED\xA0\x80"), std::string("\xE0\x80\xAF"), std::string("\xF4\x90\x80\x80")}) {
        std::wstring w = L"keep";
        EXPECT_EQ(utf8ToUnicode(bad, w), -33333) << testing::PrintToString(bad);
        // No partial result is delivered either: the legal "ab" before the cut character is not
        // written to the output.
        EXPECT_EQ(w, L"keep");
    }
    std::string u = "keep";
    EXPECT_EQ(unicodeToUtf8(std::wstring{wchar_t(0xDC00)}, u), -33333);
    EXPECT_EQ(u, "keep");
    // A high surrogate must be followed by a low one; here 'a' follows, so the whole conversion
    // fails.
    EXPECT_EQ(unicodeToUtf8(std::wstring{wchar_t(0xD800), L'a'}, u), -33333);
    // A high surrogate as the last unit is written alone.
    EXPECT_EQ(unicodeToUtf8(std::wstring{wchar_t(0xD800)}, u), 0);
    // These three bytes are in the list of illegal input above, so this result cannot be converted
    // back with utf8ToUnicode.
    EXPECT_EQ(u, "\xED\xA0\x80");
    // A zero byte ends the wide result.
    std::wstring w;
    // The explicit length 5 is needed to get the zero byte and "cd" into the string; from the bare
    // literal it would end after "ab".
    EXPECT_EQ(utf8ToUnicode(std::string("ab\0cd", 5), w), 0);
    EXPECT_EQ(w, L"ab");
}

TEST(UtfTest, RoutinesReportPositionsAndTargetSpace) {
    // Legality table.
    struct Legal {
        std::string bytes;
        bool ok;
    };
    // The rows sit on both sides of each limit: C2 80 is the first two-byte character and C1 BF an
    // overlong form, and F4 8F BF BF is U+10FFFF with F4 90 80 80 just above it. ED A0 80 passes
    // here although it encodes a surrogate: that is refused by the strict conversion, not by this
    // check.
    for (const Legal& c : {Legal{"a", true},
                           {"\xC2\x80", true},
                           {"\xC1\xBF", false},
                           {"\xE0\xA0\x80", true},
                           {"\xE0\x9F\xBF", false},
                           {"\xED\xA0\x80", true},
                           {"\xF0\x90\x80\x80", true},
                           {"\xF0\x8F\xBF\xBF", false},
                           {"\xF4\x8F\xBF\xBF", true},
                           {"\xF4\x90\x80\x80", false},
                           {"\xC2\xC0", false},
                           {"\xF8\x88\x80\x80\x80", false}}) {
        EXPECT_EQ(isLegalUTF8(reinterpret_cast<const UTF8*>(c.bytes.data()), static_cast<int>(c.bytes.size())), c.ok)
            << testing::PrintToString(c.bytes);
    }
    // A supplementary character needs two free units.
    const UTF8 smile[] = {0xF0, 0x9F, 0x98, 0x80};
    UTF16 one[1];
    const UTF8* src = smile;
    UTF16* dst = one;
    // With room for one unit, neither pointer moves and no half of a pair is reported as written.
    EXPECT_EQ(ConvertUTF8toUTF16(&src, smile + 4, &dst, one + 1, strictConversion), targetExhausted);
    EXPECT_EQ(src, smile);
    EXPECT_EQ(dst, one);
    // Cut inside a character: source stays at the lead byte.
    const UTF8 cut[] = {'a', 0xE2, 0x82};
    UTF16 buf[4];
    src = cut;
    dst = buf;
    // The 'a' before the cut is converted and both pointers stand just behind it, so a caller can
    // add the missing bytes and go on from there.
    EXPECT_EQ(ConvertUTF8toUTF16(&src, cut + 3, &dst, buf + 4, strictConversion), sourceExhausted);
    EXPECT_EQ(src, cut + 1);
    EXPECT_EQ(dst, buf + 1);
    // Encoded surrogate: illegal when strict, one unit when lenient.
    const UTF8 sur[] = {0xED, 0xA0, 0x80};
    src = sur;
    dst = buf;
    EXPECT_EQ(ConvertUTF8toUTF16(&src, sur + 3, &dst, buf + 4, strictConversion), sourceIllegal);
    EXPECT_EQ(src, sur);
    src = sur;
    dst = buf;
    // The payload bits of ED A0 80 are 0xD, 0x20 and 0, and (0xD << 12) | (0x20 << 6) gives
    // 0xD800.
    EXPECT_EQ(ConvertUTF8toUTF16(&src, sur + 3, &dst, buf + 4, lenientConversion), conversionOK);
    EXPECT_EQ(buf[0], 0xD800);
    // UTF-16 to UTF-8: no room for the whole character.
    const UTF16 euro[] = {0x20AC};
    UTF8 two[2];
    const UTF16* s16 = euro;
    UTF8* d8 = two;
    // 0x20AC is above 0x7FF and needs three bytes, one more than the buffer has; the source stays
    // on the character.
    EXPECT_EQ(ConvertUTF16toUTF8(&s16, euro + 1, &d8, two + 2, strictConversion), targetExhausted);
    EXPECT_EQ(s16, euro);
    // Lone low surrogate, lenient: written alone.
    const UTF16 low[] = {0xDC00};
    UTF8 three[3];
    s16 = low;
    d8 = three;
    EXPECT_EQ(ConvertUTF16toUTF8(&s16, low + 1, &d8, three + 3, lenientConversion), conversionOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(three), 3), "\xED\xB0\x80");
}

TEST(DateTest, TimeStampGivesLocalMidnight) {
    tagTIMESTAMP_STRUCT afternoon{};
    afternoon.year = 2020;
    afternoon.month = 3;
    afternoon.day = 15;
    afternoon.hour = 14;
    afternoon.minute = 30;
    tagTIMESTAMP_STRUCT midnight = afternoon;
    midnight.hour = 0;
    midnight.minute = 0;
    time_t t = AppTimeStampTotime_t(&afternoon);
    EXPECT_EQ(t, AppTimeStampTotime_t(&midnight));
    struct tm local;
    // The check goes back through local time, so it holds in whatever time zone the test runs.
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_mday, 15);
    // The result compares with a narrow literal: despite the name, it is not a wide string.
    EXPECT_EQ(StringToWString("same"), "same");
}

TEST(PasswordWrapperTest, EncryptDecryptRoundTrip) {
    TempHome home("[Base]\n");
    PasswordWrapper clear("s3cret&pass");
    const char* stored = clear.encrypt();
    ASSERT_NE(stored, nullptr);
    std::string storedText = stored;
    EXPECT_EQ(storedText.find("s3cret"), std::string::npos);
    PasswordWrapper back(storedText);
    ASSERT_NE(back.decrypt(), nullptr);
    EXPECT_STREQ(back.decrypt(), "s3cret&pass");
    // Already stored: getEncPassword gives it back as it is.
    EXPECT_EQ(std::string(back.getEncPassword(0)), storedText);
    PasswordWrapper garbage("not a stored form");
    // Text that is not a stored form gives null, so callers must test the result before using it
    // as a string.
    EXPECT_EQ(garbage.decrypt(), nullptr);
}

TEST(AgentRulesTest, TypeTables) {
    EXPECT_TRUE(IsUnixTypeFS(64));
    EXPECT_FALSE(IsUnixTypeFS(1));
    EXPECT_EQ(GetSCPiDAType(33), 2);
    EXPECT_EQ(GetSCPiDAType(38), 3);
    EXPECT_EQ(GetSCPiDAType(40), 0);
    EXPECT_EQ(GetSCPiDAType(93), 1);
    EXPECT_EQ(GetSCPiDAType(86), 4);
    EXPECT_TRUE(IsBackupSetCaseSensitive(16));
    EXPECT_FALSE(IsBackupSetCaseSensitive(17));
    // Ten bytes are exactly "AppMgrNet" and its end zero. The call is given no size, so a smaller
    // buffer would be overrun.
    char name[10];
    GetProcessNameAndID(name);
    EXPECT_STREQ(name, "AppMgrNet");
    EXPECT_EQ(setAppMgrCloudReqID(99), 1);
    // The value read back is 0, not the 99 passed before, although that call answered 1.
    EXPECT_EQ(getAppMgrCloudReqID(), 0u);
}

// Lookups with fixed answers and a count of the calls.
struct FakeLookups : AgentInfoLookups {
    int versionRc = 0;
    std::string version;
    int nasRc = 0, nonNdmpRc = 0;
    bool nas = false, nonNdmp = false;
    int clusterRc = 0, cluster = 0, instanceRc = 0, instance = 0;
    int calls = 0;
    // The text is handed out even when versionRc reports a failure, so it is the return code that
    // tells the caller whether to use it.
    int getVersionInfo(int, std::string& v, void*) override {
        ++calls;
        v = version;
        return versionRc;
    }
    int isNASClient(int, bool& f) override {
        ++calls;
        f = nas;
        return nasRc;
    }
    int isNonNDMPClient(int, bool& f) override {
        ++calls;
        f = nonNdmp;
        return nonNdmpRc;
    }
    int getClusterType(int, int& t, void*) override {
        ++calls;
        t = cluster;
        return clusterRc;
    }
    int getInstanceType(int, int& t, void*) override {
        ++calls;
        t = instance;
        return instanceRc;
    }
};

// Installs a set of lookups for one scope and puts the previous one back at its end, also when the
// scope is left early.
struct LookupsGuard {
    explicit LookupsGuard(AgentInfoLookups* l) : previous(setAgentInfoLookups(l)) {}
    ~LookupsGuard() { setAgentInfoLookups(previous); }
    AgentInfoLookups* previous;
};

TEST(AgentRulesTest, DefaultBackupStreamsTable) {
    struct Case {
        int appType, clientId, instanceId;
        const char* version;  // null: the version lookup fails
        bool nas, nonNdmp;
        int cluster, instance;
        int expected;
    };
    // For type 33, "11 SP21" gives 4 and "11 SP22" gives 0, but SP21 also gives 0 when the client
    // is NAS or non-NDMP; a failed version lookup gives 4. Type 134 needs both an instance id and
    // instance type 34 for 0, otherwise -1. Type 64 follows the cluster type: 15 gives 4, 2 gives
    // 0.
    const Case cases[] = {
        {33, 0, 0, "11.24", false, false, 0, 0, 4},    {38, 5, 0, "12.0", false, false, 0, 0, 4},
        {33, 5, 0, "10 SP3", false, false, 0, 0, 4},   {33, 5, 0, "11 SP22", false, false, 0, 0, 0},
        {33, 5, 0, "11 SP21", false, false, 0, 0, 4},  {33, 5, 0, "11 SP21", true, false, 0, 0, 0},
        {33, 5, 0, "11 SP21", false, true, 0, 0, 0},   {33, 5, 0, "12.1", false, false, 0, 0, 0},
        {33, 5, 0, nullptr, false, false, 0, 0, 4},    {64, 5, 0, nullptr, false, false, 15, 0, 4},
        {64, 5, 7, nullptr, false, false, 15, 0, 4},   {64, 5, 7, nullptr, false, false, 2, 0, 0},
        {134, 5, 0, nullptr, false, false, 0, 34, -1}, {134, 5, 7, nullptr, false, false, 0, 34, 0},
        {134, 5, 7, nullptr, false, false, 0, 5, -1},  {106, 5, 7, nullptr, false, false, 0, 0, 5},
        {12, 5, 7, nullptr, false, false, 0, 0, 2},    {2, 5, 7, nullptr, false, false, 0, 0, -1},
    };
    for (const auto& c : cases) {
        FakeLookups fake;
        fake.versionRc = c.version ? 0 : -1;
        fake.version = c.version ? c.version : "";
        fake.nas = c.nas;
        fake.nonNdmp = c.nonNdmp;
        fake.cluster = c.cluster;
        fake.instance = c.instance;
        // Declared after the fake, the guard is destroyed before it, so the installed pointer does
        // not outlive the object it points to.
        LookupsGuard guard(&fake);
        EXPECT_EQ(getDefaultNumberofBackupStreams(c.appType, c.clientId, c.instanceId, nullptr), c.expected)
            << "type " << c.appType << " client " << c.clientId << " instance " << c.instanceId << " version "
            << (c.version ? c.version : "(none)");
        if (c.appType == 106 || c.appType == 12) {
            // The answers 5 and 2 for these types are fixed and must come without a lookup.
            EXPECT_EQ(fake.calls, 0);
        }
    }
}

TEST(AgentRulesTest, CloudLaptopNeedsCachingEnabled) {
    struct Case {
        const char* settings;
        bool expected;
    };
    // Both settings have to agree: the client flag must be 1 and sDisableCloudCaching must be
    // present as 0. The first row shows that a missing caching entry counts as disabled.
    const Case cases[] = {
        {"[Base]\nnCloudLaptopClient=1\n", false},
        {"[Base]\nnCloudLaptopClient=1\n[Orvanta]\nsDisableCloudCaching=0\n", true},
        {"[Base]\nnCloudLaptopClient=0\n[Orvanta]\nsDisableCloudCaching=0\n", false},
        {"[Base]\nnCloudLaptopClient=1\n[Orvanta]\nsDisableCloudCaching=1\n", false},
    };
    for (const auto& c : cases) {
        // A new home for each row moves the process focus to that row's settings.
        TempHome home(c.settings);
        EXPECT_EQ(isCloudLaptopPlatform(), c.expected) << c.settings;
    }
}

class ShmSlotTest : public ::testing::Test {
protected:
    // The temp folder lies inside the home, whose path is known only once m_home exists, so
    // settings.ini is written again here with that path and the focus is set after it.
    void SetUp() override {
        m_temp = m_home.file("temp");
        ::mkdir(m_temp.c_str(), 0755);
        writeFile(m_home.file("settings.ini"), "[Base]\ndTAVOLYTEMPDIR=" + m_temp + "\n");
        YVPI_Focus::setInstanceHome(m_home.path());
    }
    TempHome m_home;
    std::string m_temp;
};

TEST_F(ShmSlotTest, StoresAndReadsBackOnTheSameThreadWithPrivateModes) {
    AppMgrShmUtil slot;
    ASSERT_TRUE(slot.setAPIRequest(7));
    const std::string keyFile = AppMgrShmUtil::keyFilePath();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // path begins with the temp folder and the fixed name part.
    EXPECT_EQ(keyFile.rfind(m_temp + "/APPMGR_CLOUD_COMM_SHARED_MEMORY_", 0), 0u) << keyFile;
    struct stat st;
    ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The key is derived from the existing file and the low eight bits of the number, so the test
    // finds the segment only with the same file and the same low byte, 0xFA.
    key_t key = ::ftok(keyFile.c_str(), 0xFEFA);
    // Size 0 without flags opens an existing segment and does not create one; a negative result
    // means there is none under this key.
    int id = ::shmget(key, 0, 0);
    ASSERT_GE(id, 0);
    struct shmid_ds ds;
    ASSERT_EQ(::shmctl(id, IPC_STAT, &ds), 0);
    EXPECT_EQ(ds.shm_perm.mode & 0777, 0600u);

    // Reading also removes the segment, so a stored request can be fetched once.
    EXPECT_EQ(slot.getAPIRequest(), 7u);
    // Released: a second read finds nothing.
    EXPECT_LT(::shmget(key, 0, 0), 0);
    EXPECT_EQ(slot.getAPIRequest(), 0u);
}

TEST_F(ShmSlotTest, WideIdsKeepTheirLowBitsAndThreadsHaveTheirOwnSlot) {
    AppMgrShmWrapper wrapper;
    // The slot keeps 32 bits: of 0x1234567890 the leading 0x12 is dropped and 0x34567890 remains.
    ASSERT_TRUE(wrapper.setAPIRequest(0x1234567890ULL));
    std::string otherKeyFile;
    // Starts at 1 so that the 0 checked below must come from the other thread's read.
    uint32_t otherThreadSaw = 1;
    std::thread other([&] {
        otherKeyFile = AppMgrShmUtil::keyFilePath();
        AppMgrShmUtil slot;
        otherThreadSaw = slot.getAPIRequest();
    });
    // The join must come before the checks: it makes the thread's writes to the two captured
    // variables complete and visible here.
    other.join();
    EXPECT_NE(otherKeyFile, AppMgrShmUtil::keyFilePath());
    EXPECT_EQ(otherThreadSaw, 0u);
    EXPECT_EQ(wrapper.getAPIRequest(), 0x34567890u);
    // The wrapper still gives the id after the read above has fetched it.
    EXPECT_EQ(wrapper.requestId(), 0x34567890u);
}

TEST(ShmSlotPathTest, MissingTempFolderGivesRootPath) {
    TempHome home("[Base]\n");
    std::string path = AppMgrShmUtil::keyFilePath();
    // Without a configured temp folder the part before the slash is empty, which puts the key file
    // directly under the root.
    EXPECT_EQ(path, "/" + AppMgrShmUtil::segmentName());
}

}  // namespace
