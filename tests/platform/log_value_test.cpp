// Values from outside on their way into a log line.
#include <gtest/gtest.h>

#include "EvDebug.h"
#include "TempInstallation.h"

#include <string>

// Every byte that could end, split or garble a line comes out as a visible
// escape; text, including multi-byte UTF-8, goes out as it is.
TEST(LogValue, EscapesWhatCouldBreakALine) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain text [x] 100%", "plain text [x] 100%"},
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {"back\\slash\\n", "back\\\\slash\\\\n"},  // a literal "\n" stays apart from a line break
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x1b[2J\x7f", "\\x1B[2J\\x7F"},  // terminal escapes, DEL
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"\xC2\x85 \xE2\x80\xA8 \xE2\x80\xA9", "\\u0085 \\u2028 \\u2029"},  // NEL, line and paragraph separators
        {"\xff\xfe", "\\xFF\\xFE"},                                         // not UTF-8
        {"\xC3", "\\xC3"},                                                  // cut character
        {"\xC0\xAF", "\\xC0\\xAF"},                                         // overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                                // surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},                       // above U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(logValue(c.in), c.out) << c.in;
    }
}

// The cap counts what is written, escapes included, and never splits a
// character or an escape.
TEST(LogValue, CapsLengthOnWholeCharacters) {
    EXPECT_EQ(logValue(std::string(5000, 'a')), std::string(2000, 'a') + "...");
    EXPECT_EQ(logValue("abcdef", 6), "abcdef");
    EXPECT_EQ(logValue("abcdefg", 6), "abcdef...");
    EXPECT_EQ(logValue("ab\xC3\xA9\xC3\xA9", 5), "ab\xC3\xA9...");
    EXPECT_EQ(logValue("ab\ncd", 3), "ab...");
    EXPECT_EQ(logValue("ab\ncd", 4), "ab\\n...");
}

// Whatever a caller passes, a log line stays one line: the line itself is
// escaped where a value did not go through logValue.
TEST(LogValue, EveryLineStaysOneLine) {
    TempInstallation inst;
    EvDebug log;
    log.error("LogValueTest", "raw [%s] [%s]", "x\r\n1 2 FORGED", "tab\tkept \\ kept");
    log.error("LogValueTest", "escaped [%s]", logValue("y\n1 2 FORGED").c_str());
    const std::string text = inst.readLog();
    EXPECT_NE(text.find("raw [x\\r\\n1 2 FORGED] [tab\tkept \\ kept]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("escaped [y\\n1 2 FORGED]\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n1 2 FORGED"), std::string::npos) << text;
}
