// Text clean-up and list building.
#include <gtest/gtest.h>

#include <functional>

#include "fixed_tz.h"
#include "rptValueText.h"

#include <cstring>

namespace {

// The two filters differ in what they drop. weedOutSpace takes out blanks and forward slashes and
// keeps the backslash. weedOutInvalidPath takes out blanks and the characters : * ? " < > | but
// keeps backslash and tab.
TEST(TextTools, CharacterFilters) {
    char out[128];
    EXPECT_EQ(rptvt::weedOutSpace("Backup Job / Summary\\Daily", out), 1);
    EXPECT_STREQ(out, "BackupJobSummary\\Daily");
    EXPECT_EQ(rptvt::weedOutInvalidPath("a:b*c?d\"e<f>g|h i\\j\tk", out), 1);
    EXPECT_STREQ(out, "abcdefghi\\j\tk");
    std::strcpy(out, "untouched");
    // A null source gives 0 and must leave the output as it was, which the preset text proves. An
    // empty source further down is valid input: it gives 1 and overwrites the output with an empty
    // string.
    EXPECT_EQ(rptvt::weedOutSpace(nullptr, out), 0);
    EXPECT_EQ(rptvt::weedOutInvalidPath(nullptr, out), 0);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(rptvt::weedOutSpace("", out), 1);
    EXPECT_STREQ(out, "");
}

TEST(TextTools, AsciiTest) {
    EXPECT_TRUE(rptvt::isAsciiStr(nullptr));
    EXPECT_TRUE(rptvt::isAsciiStr("Plain name 1"));
    // The two bytes C3 A9 are the UTF-8 form of one accented letter. Both lie above 0x7F, so the
    // text is not ASCII.
    EXPECT_FALSE(rptvt::isAsciiStr("Caf\xc3\xa9"));
}

TEST(TextTools, PrecedingSpace) {
    char out[64];
    // The size counts the terminator. Three leading blanks go first, then four characters of "12
    // min" fit into 5 bytes, giving "12 m".
    EXPECT_EQ(rptvt::weedOutPrecedingSpace("   12 min", out, 5), 1);
    EXPECT_STREQ(out, "12 m");
    // Blanks at the end stay; the filter stops dropping at the first character that is not a
    // blank.
    EXPECT_EQ(rptvt::weedOutPrecedingSpace("  x  ", out, 64), 1);
    EXPECT_STREQ(out, "x  ");
    EXPECT_EQ(rptvt::weedOutPrecedingSpace(nullptr, out, 5), 0);
    EXPECT_EQ(rptvt::weedOutPrecedingSpace("a", nullptr, 5), 0);
}

// A backtick is dropped at the start of the text but kept inside it. A plus becomes a blank and
// swallows the character after it: in "`Exchange+xDatabase" the x goes, and in "a++b" the second
// plus goes, which leaves "a b". A text with nothing but the backtick gives 0, like an empty one.
TEST(TextTools, AppSymbol) {
    struct Case {
        const char* in;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {"`", 0, nullptr}, {"", 0, nullptr},   {"`Exchange+xDatabase", 1, "Exchange Database"},
        {"a+", 1, "a "},   {"a++b", 1, "a b"}, {"plain", 1, "plain"},
        {"x`y", 1, "x`y"},
    };
    for (const auto& c : cases) {
        char out[64];
        // The preset shows whether a rejected input wrote anything: with result 0 the old text
        // must still be there.
        std::strcpy(out, "old");
        EXPECT_EQ(rptvt::weedOutAppSymbol(c.in, out), c.result) << c.in;
        EXPECT_STREQ(out, c.out ? c.out : "old") << c.in;
    }
    EXPECT_EQ(rptvt::weedOutAppSymbol(nullptr, nullptr), 0);
}

// A symbol entry gives the server up to the slash, a colon, the second field between the bars, and
// the fourth field up to its slash. "dbo" in that fourth field is left out, while "sales" is
// appended with no separator. An entry that lacks one of these separators gives 0, as in
// "SRV/x|DB1|y|sales", where the last slash is absent.
TEST(TextTools, ContentEntries) {
    struct Case {
        int which;  // 0 symbol, 1 MB, 2 doc
        const char* in;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {0, "SRV/x|DB1|y|dbo/t", 1, "SRV:DB1"},
        {0, "SRV/x|DB1|y|sales/t", 1, "SRV:DB1sales"},
        {0, "SRV/x|DB1", 0, nullptr},
        {0, "SRV", 0, nullptr},
        {0, "", 0, nullptr},
        {0, "SRV/x|DB1|y|sales", 0, nullptr},
        {1, "/MB/user", 1, "user"},
        {1, "/MB", 0, nullptr},
        {1, "", 0, nullptr},
        {2, "Docs/folder/file", 1, "folder/file"},
        {2, "nothing", 0, nullptr},
    };
    // One table serves three functions; the number in the first column picks which one runs. The
    // other two keep what follows a prefix: "/MB/user" gives "user", and "Docs/folder/file" is cut
    // after its first slash only.
    for (const auto& c : cases) {
        char out[64];
        std::strcpy(out, "old");
        int r = c.which == 0   ? rptvt::weedOutSymbol(c.in, out)
                : c.which == 1 ? rptvt::weedOutMBSymbol(c.in, out)
                               : rptvt::weedOutDocSymbol(c.in, out);
        EXPECT_EQ(r, c.result) << c.in;
        EXPECT_STREQ(out, c.out ? c.out : "old") << c.in;
    }
}

TEST(TextTools, LongContentEntryIsReadWholeAndCopiedBounded) {
    // A stored entry far beyond 1,024 bytes: the separators after the first
    // kilobyte are still found, and the copy never passes the buffer.
    std::string entry = "SRV/x|" + std::string(3000, 'D') + "|y|sales/t";
    std::string out;
    ASSERT_EQ(rptvt::weedOutSymbol(entry, out), 1);
    EXPECT_EQ(out, "SRV:" + std::string(3000, 'D') + "sales");
    // The char* overload takes no size, so callers must supply 1,024 bytes. The 16 spare bytes act
    // as a guard: 1,023 characters and the terminator fill indexes 0 to 1023, and index 1024 must
    // still hold its '#'.
    std::vector<char> buffer(1024 + 16, '#');
    ASSERT_EQ(rptvt::weedOutSymbol(entry, buffer.data()), 1);
    EXPECT_EQ(std::strlen(buffer.data()), 1023u);
    EXPECT_EQ(buffer[1024], '#');
    std::string mb = "/MB/" + std::string(5000, 'u');
    ASSERT_EQ(rptvt::weedOutMBSymbol(mb, buffer.data()), 1);
    EXPECT_EQ(std::strlen(buffer.data()), 1023u);
    EXPECT_EQ(buffer[1024], '#');
}

// The cut happens in place, at the given character, which goes away together with the text behind
// it. A text without that character stays whole.
TEST(TextTools, CutAtCharacter) {
    char text[] = "Instance\x12rest";
    EXPECT_EQ(rptvt::weedOutPath(text, '\x12'), 1);
    EXPECT_STREQ(text, "Instance");
    EXPECT_EQ(rptvt::weedOutPath(static_cast<char*>(nullptr), 'x'), 0);
    std::string s = "path\x13more";
    EXPECT_EQ(rptvt::weedOutPath(s, '\x13'), 1);
    EXPECT_EQ(s, "path");
    std::string none = "abc";
    rptvt::weedOutPath(none, 'z');
    EXPECT_EQ(none, "abc");
}

// A joiner is added only behind existing text, so a caller can call it before each item of a list
// without getting a separator in front of the first one.
TEST(TextTools, Joiners) {
    char buf[64] = "";
    rptvt::shouldIAddComma(buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    std::strcpy(buf, "Full");
    rptvt::shouldIAddComma(buf, sizeof buf);
    EXPECT_STREQ(buf, "Full, ");
    std::strcpy(buf, "a");
    rptvt::shouldIAddAnd(buf, sizeof buf);
    EXPECT_STREQ(buf, "a and ");
    std::strcpy(buf, "a");
    rptvt::shouldIAddOr(buf, sizeof buf);
    EXPECT_STREQ(buf, "a or ");
}

TEST(TextTools, JoinersAndMarksStayInsideTheirBuffer) {
    // Each case: a 9-byte buffer (8 usable) behind which a guard must stay.
    struct Case {
        const char* start;
        std::function<void(char*, size_t)> add;
        const char* expected;
    };
    // The size passed is 9, so 8 characters fit. "abcdef" has room for two of the five characters
    // of " and ", and a full buffer gets nothing. In the last case the text, the bracket and the
    // first two-byte letter take 7 bytes; the eighth could hold just the first byte of the next
    // letter, so it stays unused.
    const Case cases[] = {
        {"abcdef", [](char* b, size_t n) { rptvt::shouldIAddAnd(b, n); }, "abcdef a"},
        {"abcdefg", [](char* b, size_t n) { rptvt::shouldIAddOr(b, n); }, "abcdefg "},
        {"abcdefgh", [](char* b, size_t n) { rptvt::shouldIAddComma(b, n); }, "abcdefgh"},
        {"12", [](char* b, size_t n) { rptvt::addSymbol(b, n, "*", 1); }, "12<SUP>*"},
        {"1<SUP>a", [](char* b, size_t n) { rptvt::addComma(b, n, ", ", 1); }, "1<SUP>a<"},
        {"ab\xC3\xA9", [](char* b, size_t n) { rptvt::addSymbol(b, n, "\xC3\xA9\xC3\xA9", 2); },
         "ab\xC3\xA9(\xC3\xA9"},  // never half a character
    };
    for (const Case& c : cases) {
        // Arrays of char need no padding between them, so the guard starts at the byte right
        // behind the text and takes the first overrun.
        struct {
            char text[9];
            char guard[8];
        } mem;
        std::memset(&mem, 'G', sizeof mem);
        std::strcpy(mem.text, c.start);
        c.add(mem.text, sizeof mem.text);
        EXPECT_STREQ(mem.text, c.expected) << c.start;
        // The guard has no terminator, so the string is built with an explicit length.
        EXPECT_EQ(std::string(mem.guard, sizeof mem.guard), std::string(8, 'G')) << c.start;
    }
}

// Commas go in from the right, one for each three characters. The size again counts the
// terminator: with 4, "1,000,000" is cut to "1,0" and the result is still 1.
TEST(TextTools, DigitGrouping) {
    struct Case {
        const char* in;
        int size;
        const char* out;
    };
    const Case cases[] = {
        {"1234", 64, "1,234"},
        {"123", 64, "123"},
        {"1234567", 64, "1,234,567"},
        {"1000000", 64, "1,000,000"},
        {"1000000", 4, "1,0"},
        {"-123", 64, "-,123"},
        {"", 64, ""},
        {"123456", 64, "123,456"},
    };
    for (const auto& c : cases) {
        char buf[64];
        std::strcpy(buf, c.in);
        // The text is changed in place and grows, so the buffer needs room for the commas as well
        // as the digits.
        EXPECT_EQ(rptvt::addCommasToString(buf, c.size), 1);
        EXPECT_STREQ(buf, c.out) << c.in << " size " << c.size;
    }
    EXPECT_EQ(rptvt::addCommasToString(nullptr, 10), 0);
}

// addComma must run before addSymbol. It adds a separator only where the text already carries a
// mark, so the first mark on "123" gets none. Format 2 puts the mark in brackets; format 1 wraps
// mark and separator in SUP pairs of their own.
TEST(TextTools, FootnoteMarks) {
    char buf[128] = "123";
    rptvt::addComma(buf, sizeof buf, ", ", 2);
    rptvt::addSymbol(buf, sizeof buf, "*", 2);
    EXPECT_STREQ(buf, "123(*)");

    std::strcpy(buf, "123<SUP>1</SUP>");
    rptvt::addComma(buf, sizeof buf, ", ", 1);
    rptvt::addSymbol(buf, sizeof buf, "*", 1);
    EXPECT_STREQ(buf, "123<SUP>1</SUP><SUP>, </SUP><SUP>*</SUP>");

    std::strcpy(buf, "123");
    rptvt::addComma(buf, sizeof buf, ", ", 1);
    rptvt::addSymbol(buf, sizeof buf, "*", 1);
    EXPECT_STREQ(buf, "123<SUP>*</SUP>");

    // PDF and XML: marks in the non-text form, but no separator.
    for (int format : {6, 12, 14}) {
        std::strcpy(buf, "1<SUP>a</SUP>");
        rptvt::addComma(buf, sizeof buf, ", ", format);
        rptvt::addSymbol(buf, sizeof buf, "b", format);
        EXPECT_STREQ(buf, "1<SUP>a</SUP><SUP>b</SUP>") << format;
    }
    // The std::string overloads have no size limit, and addSymbol hands back the text as a C
    // string. Format 13 does get the separator that 6, 12 and 14 leave out.
    std::string s = "x<SUP>a</SUP>";
    rptvt::addComma(s, ", ", 13);
    EXPECT_STREQ(rptvt::addSymbol(s, "b", 13), "x<SUP>a</SUP><SUP>, </SUP><SUP>b</SUP>");
    std::string t = "x";
    EXPECT_STREQ(rptvt::addSymbol(t, "b", 5), "x(b)");
}

// The result is 0 for an empty list, 1 when the first value stands for no list, and 2 when a list
// was written. The flag decides which first value that is: 0 when false, UINT64_MAX when true.
// Later values are not tested, so {5, 0} is listed in full. 4294967296 is 2 to the power of 32 and
// would become 0 in a 32-bit type.
TEST(TextTools, IdLists) {
    struct Case {
        std::vector<uint64_t> values;
        bool flag;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {{}, false, 0, ""},
        {{0, 5}, false, 1, ""},
        {{5, 0}, false, 2, "(5,0)"},
        {{0, 5}, true, 2, "(0,5)"},
        {{UINT64_MAX, 5}, true, 1, ""},
        {{3, 17, 5}, false, 2, "(3,17,5)"},
        {{4294967296ULL}, false, 2, "(4294967296)"},
    };
    for (const auto& c : cases) {
        // The old content must be gone even when no list is written, so each call starts from a
        // filled string.
        std::string out = "stale";
        EXPECT_EQ(rptvt::getListString(c.values, out, c.flag), c.result);
        EXPECT_EQ(out, c.out);
        // The same values go through the std::list overload, which must give the same text and
        // result; the conversion has to keep their order.
        std::list<uint64_t> l;
        rptvt::convertVec2List(l, c.values);
        EXPECT_EQ(std::vector<uint64_t>(l.begin(), l.end()), c.values);
        out = "stale";
        EXPECT_EQ(rptvt::getListString(l, out, c.flag), c.result);
        EXPECT_EQ(out, c.out);
    }
}

// catMsgs looks up two message numbers and joins their texts with one blank. getBulletString
// appends to what the string holds, and uses its last argument as the bullet only when the third
// one is null.
TEST(TextTools, MessagesAndBullets) {
    EXPECT_EQ(rptvt::catMsgs(0x3D000209, 0x3D000405, 0), "Sunday January");
    std::string s = "x";
    rptvt::getBulletString(s, "Name", nullptr, "#");
    EXPECT_EQ(s, "x#Name: ");
    std::string h;
    rptvt::getBulletString(h, "Name", "-", "<LI>");
    EXPECT_EQ(h, "-Name: ");
}

// An empty source leaves the pointer as it was, be it null or an earlier copy. myNewSprintf does
// the same when its second text is empty; otherwise it puts a blank before, between and after the
// two texts.
TEST(TextTools, OwnedCopies) {
    char* target = nullptr;
    rptvt::myNewStrCpy(target, "");
    EXPECT_EQ(target, nullptr);
    rptvt::myNewStrCpy(target, "first");
    EXPECT_STREQ(target, "first");
    rptvt::myNewStrCpy(target, "second");
    EXPECT_STREQ(target, "second");
    rptvt::myNewSprintf(target, "a", "");
    EXPECT_STREQ(target, "second");
    rptvt::myNewSprintf(target, "a", "b");
    EXPECT_STREQ(target, " a b ");
    // The caller owns the last copy and must release it with delete[], as it is an array.
    delete[] target;
}

TEST(TextTools, Replacements) {
    std::string s = "line1\nline2\r\nend";
    // Characters are swapped one for one, so the pair "\r\n" turns into two blanks and the length
    // stays the same.
    rptvt::replaceChr(s, '\n', ' ');
    rptvt::replaceChr(s, '\r', ' ');
    EXPECT_EQ(s, "line1 line2  end");
    EXPECT_EQ(rptvt::stringReplaceAll(L"a;b;;c", L";", L"\n"), L"a\nb\n\nc");
    // The hit at 0 leaves "ba"; from place 1 on there is just one "a", too short for another hit.
    EXPECT_EQ(rptvt::stringReplaceAll(L"aaa", L"aa", L"b"), L"ba");
    // The next search starts one place after the hit.
    EXPECT_EQ(rptvt::stringReplaceAll(L"aaa", L"aa", L"xa"), L"xxa");
    // An empty pattern would match at each place, so the text comes back unchanged.
    EXPECT_EQ(rptvt::stringReplaceAll(L"abc", L"", L"x"), L"abc");
    // A replacement that holds the pattern again ends.
    EXPECT_EQ(rptvt::stringReplaceAll(L"a;b", L";", L";;"), L"a;;b");
}

// The printf of the writer and the value texts: nothing is cut, however
// long the text.
TEST(TextTools, FormatTextKeepsTheWholeText) {
    EXPECT_EQ(rptvt::formatText("%02d/%02d/%04d", 3, 5, 2024), "03/05/2024");
    // The comparison includes the closing tag, so a text cut anywhere behind the 3,000 characters
    // would show too.
    const std::string cell(3000, 'x');
    EXPECT_EQ(rptvt::formatText("<td>%s</td>", cell.c_str()), "<td>" + cell + "</td>");
    EXPECT_EQ(rptvt::formatText("%s", ""), "");
}

// The wide overloads of the writer (insertData, insertHistData,
// setStyleSheet) narrow through this one conversion.
TEST(TextTools, WideTextAsUtf8) {
    EXPECT_EQ(rptvt::wideToUtf8(nullptr), "");
    EXPECT_EQ(rptvt::wideToUtf8(L""), "");
    // One, two, three and four bytes.
    EXPECT_EQ(rptvt::wideToUtf8(L"A\u00e9\u20ac\U0001F600z"), "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z");
    // These are the edges of each length: 7F is the last character of one byte and 80 the first of
    // two, 7FF and 800 part two from three, FFFF and 10000 part three from four.
    EXPECT_EQ(rptvt::wideToUtf8(L"\u007f\u0080\u07ff\u0800\uffff\U00010000"),
              "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80");
    // And back; a byte that starts no character, or a cut character, is U+FFFD.
    EXPECT_EQ(rptvt::utf8ToWide(nullptr), L"");
    EXPECT_EQ(rptvt::utf8ToWide("A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z"), L"A\u00e9\u20ac\U0001F600z");
    // The literal is split because a hex escape takes every hex digit that follows, and the "b"
    // would become part of it. The cut character has two bytes left, E2 and 82, and each gives its
    // own U+FFFD.
    EXPECT_EQ(rptvt::utf8ToWide("a\xff"
                                "b\xe2\x82"),
              L"a\ufffdb\ufffd\ufffd");
}

}  // namespace
