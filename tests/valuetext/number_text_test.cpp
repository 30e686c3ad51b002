// Sizes, counts, throughput and detail-block labels.
#include <gtest/gtest.h>

#include "Golden.h"
#include "fixed_tz.h"
#include "rptValueText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Gives 2^n as a long long. Keep n between 0 and 62, as 2^63 does not fit; the largest exponent
// used here is 60.
constexpr long long P2(int n) { return 1LL << n; }

struct AutoSizeCase {
    long long bytes;
    const char* text;
};

// Automatic unit in HTML: the thresholds are exclusive, the three upper ones
// compared in double precision.
const AutoSizeCase kAutoSizes[] = {
    {0, "0"},
    {1, "1 Bytes"},
    {1024, "1024 Bytes"},
    {1025, "1.00 KB"},
    {1536, "1.50 KB"},
    {P2(20), "1024.00 KB"},
    {P2(20) + 1, "1.00 MB"},
    {123456789, "117.74 MB"},
    {P2(30), "1024.00 MB"},
    {P2(30) + 1, "1.00 GB"},
    {5368709120LL, "5.00 GB"},
    {P2(40), "1024.00 GB"},
    {P2(40) + 1, "1.00 TB"},
    {P2(50), "1024.00 TB"},
    {P2(50) + 1, "1.00 PB"},
    {P2(60), "1024.00 PB"},
    {P2(60) + 1, "1024.00 PB"},  // rounds to 2^60 as a double
    {INT64_MAX, "8.00 EB"},
};

// Each row must give the same text for units 0, 7 and -3. A limit itself stays in the smaller
// unit: 1024 is not above 1024 and stays "1024 Bytes", while 1025 / 1024 is 1.0009 and prints as
// "1.00 KB".
TEST(SizeText, AutomaticUnitThresholds) {
    for (const auto& c : kAutoSizes) {
        const std::string expected = c.text;
        EXPECT_EQ(rptvt::sizeText(c.bytes, 0, 1, 0), expected) << c.bytes;
        // Units above 6, also negative ones seen as unsigned, are automatic.
        EXPECT_EQ(rptvt::sizeText(c.bytes, 7, 1, 0), expected) << c.bytes;
        EXPECT_EQ(rptvt::sizeText(c.bytes, -3, 1, 0), expected) << c.bytes;
    }
}

// With unit 0, format 2 drops both scaling and caption. 1048577 is 2^20 + 1, just above the MB
// limit, so the same count shows that format 5 still scales.
TEST(SizeText, AutomaticUnitInTextFormatIsPlainByteCount) {
    EXPECT_EQ(rptvt::sizeText(1048577, 0, 2, 0), "1048577");
    // All 19 digits must survive, so the count may not pass through a double, which would turn it
    // into 9223372036854775808.
    EXPECT_EQ(rptvt::sizeText(INT64_MAX, 0, 2, 0), "9223372036854775807");
    // Format 5 keeps the captions.
    EXPECT_EQ(rptvt::sizeText(1048577, 0, 5, 0), "1.00 MB");
}

// A fixed unit gives the number without a caption. For 2^20 bytes, unit 1 divides by 2^10 to
// 1024.00, unit 2 by 2^20 to 1.00, and unit 3 by 2^30 to about 0.001, shown as 0.00. Units 4 and 6
// end in a space, and unit 5 is the undivided count.
TEST(SizeText, FixedUnits) {
    struct Case {
        long long bytes;
        int unit;
        const char* text;
    };
    const Case cases[] = {
        {P2(20), 1, "1024.00"},
        {P2(20), 2, "1.00"},
        {P2(20), 3, "0.00"},
        {P2(20), 4, "0.00 "},
        {P2(20), 5, "1048576"},
        {P2(20), 6, "0.00 "},
        {P2(40), 4, "1.00 "},
        {P2(50) * 3, 6, "3.00 "},
        {INT64_MAX, 5, "9223372036854775807"},
        // Units 1 to 3 divide in single precision: 2^24 + 1 is not a float.
        {P2(24) + 1, 1, "16384.00"},
        {0, 3, "0.00"},
    };
    // The format must make no difference once the unit is fixed, unlike with unit 0, so each row
    // is repeated for four formats.
    for (const auto& c : cases)
        for (int format : {1, 2, 5, 12})
            EXPECT_EQ(rptvt::sizeText(c.bytes, c.unit, format, 0), c.text)
                << c.bytes << " unit " << c.unit << " format " << format;
}

// Runs past the known units on both sides, so that neither the automatic unit nor the raw count of
// unit 5 lets a minus sign through.
TEST(SizeText, NegativeIsNotAvailableInEveryUnitAndFormat) {
    for (int unit = -1; unit <= 8; ++unit)
        for (int format : {1, 2, 5}) EXPECT_EQ(rptvt::sizeText(-1, unit, format, 0), "N/A") << unit << "/" << format;
    // INT64_MIN has no positive counterpart in a long long, so it must be caught by its sign and
    // not after a negation.
    EXPECT_EQ(rptvt::sizeText(INT64_MIN, 0, 1, 0), "N/A");
}

// Zero or negative bytes or seconds give a bare "0", which also keeps a zero duration away from
// the division. A rate that is merely tiny keeps its decimals as "0.000", so the two cases can be
// told apart.
TEST(Throughput, GigabytesPerHourAndMegabytesPerSecond) {
    struct Case {
        long long bytes;
        int seconds;
        const char* gb;
        const char* mb;
    };
    // In the second row, 1048576 bytes per second times 3600 is about 3.516 times 2^30. The last
    // row expects the figures of 2^63: divided by 2^20 that is 2^43, or 8796093022208. One more
    // than INT64_MAX does not fit in a long long, so the step "plus one" may not be done in that
    // type.
    const Case cases[] = {
        {P2(30), 3600, "1.000", "0.284"},
        {P2(20), 1, "3.516", "1.000"},
        {5, 10, "0.000", "0.000"},  // quotient 0 plus one
        {0, 10, "0", "0"},
        {100, 0, "0", "0"},
        {-5, 10, "0", "0"},
        {100, -1, "0", "0"},
        {INT64_MAX, 1, "30923764531200.000", "8796093022208.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rptvt::throughputGBText(c.bytes, c.seconds), c.gb) << c.bytes << "/" << c.seconds;
        EXPECT_EQ(rptvt::throughputMBText(c.bytes, c.seconds), c.mb) << c.bytes << "/" << c.seconds;
    }
}

// Fixed decimals are written without printf but must give its digits:
// halfway cases that binary fractions round down or up, carries into a new
// digit, negative zero, the largest values and the ones that are no number.
TEST(FixedText, SameDigitsAsPrintf) {
    // With 0 decimals, 0.5, 1.5 and 2.5 are exact ties, and 9.995 has to grow a digit to become
    // 10. 1.005 is stored slightly below its decimal value and so gives 1.00 with 2 decimals. From
    // 2^52 upwards, as with 4503599627370497, a double has no fraction bits left.
    const double values[] = {0.0, -0.0, 0.005, 0.015, 0.125, 0.375, 1.005, 2.675, 9.995, 99.995, 999.9995,
                             -1.255, 1e-7, 123456789.125, 4503599627370497.0, 1e22, 1.7976931348623157e308,
                             -1.7976931348623157e308, 5e-324, static_cast<double>(1.15f), 16777217.0,
                             HUGE_VAL, -HUGE_VAL, NAN, 0.5, 1.5, 2.5, 0.0625, 0.0005, 1e-20, 9007199254740991.0,
                             9007199254740992.0, 1234567.8945};
    for (const double v : values) {
        for (const int decimals : {0, 2, 3, 6}) {
            // The largest double has 309 digits before the point. With sign, point, 6 decimals and
            // the terminator that makes 318 characters, so 400 is enough; more decimals in the
            // list above would need a new count.
            char expected[400];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
            EXPECT_EQ(rptvt::fixedText(v, decimals), expected) << v << " with " << decimals << " decimals";
        }
    }
    // Starts with text in the string, so that an append which overwrites it would show.
    std::string appended = "saved ";
    rptvt::appendFixed(appended, 12.345, 2);
    EXPECT_EQ(appended, "saved 12.35");  // 12.345 is 12.3450000000000006394884621840901672840118408203125
}

// Formats 1 and 5 group in threes and format 2 does not, for both integer widths. 999 and 1000 sit
// on either side of the first comma. Negative values give "N/A" whatever the format, for floats
// too.
TEST(NumText, GroupingFollowsTheFormat) {
    EXPECT_EQ(rptvt::numText64(1234567, 1, 0), "1,234,567");
    EXPECT_EQ(rptvt::numText32(1234567, 1, 0), "1,234,567");
    EXPECT_EQ(rptvt::numText64(1234567, 2, 0), "1234567");
    EXPECT_EQ(rptvt::numText32(1234567, 2, 0), "1234567");
    EXPECT_EQ(rptvt::numText64(1234567, 5, 0), "1,234,567");  // format 5 is grouped
    EXPECT_EQ(rptvt::numText64(999, 1, 0), "999");
    EXPECT_EQ(rptvt::numText64(1000, 1, 0), "1,000");
    EXPECT_EQ(rptvt::numText64(0, 1, 0), "0");
    EXPECT_EQ(rptvt::numText64(INT64_MAX, 1, 0), "9,223,372,036,854,775,807");
    EXPECT_EQ(rptvt::numText64(-5, 1, 0), "N/A");
    EXPECT_EQ(rptvt::numText32(-5, 2, 0), "N/A");
    EXPECT_EQ(rptvt::numTextFloat(2.5f, 0), "2.50");
    EXPECT_EQ(rptvt::numTextFloat(12345.678f, 0), "12345.68");  // never grouped
    EXPECT_EQ(rptvt::numTextFloat(-0.5f, 0), "N/A");
}

std::string readGolden(const std::string& name) { return readGoldenFile("valuetext", name); }

// The counter is passed by reference; a label takes its present value and leaves it one higher,
// here 3 and then 4. The comparison covers the whole text, so a changed space or quote in the
// mark-up fails as well.
TEST(SubtitledText, CollapsibleLabelIsByteExact) {
    int counter = 3;
    EXPECT_EQ(rptvt::subtitledText("Details", false, true, 1, counter), readGolden("collapsible_label.html"));
    EXPECT_EQ(counter, 4);
}

// The third argument asks for the collapsible form, which formats 2 and 5 do not have: format 5
// writes "(Jobs) " even so. Every call takes a number, whichever form comes out, so three calls
// leave the counter at 3.
TEST(SubtitledText, FormsAndBlockCounter) {
    int counter = 0;
    // The first label of a report uses 0, also when it comes out empty.
    EXPECT_EQ(rptvt::subtitledText("Jobs", true, true, 2, counter), "");
    EXPECT_EQ(rptvt::subtitledText("Jobs", false, true, 5, counter), "(Jobs) ");
    EXPECT_EQ(rptvt::subtitledText("Jobs", false, false, 1, counter), "<U>Jobs</U>:");
    EXPECT_EQ(counter, 3);
    std::string label = rptvt::subtitledText("Jobs", false, true, 12, counter);
    // The name in the showdiv call and the id of the div must agree, leading space included, or
    // the link would not find its block.
    EXPECT_NE(label.find("showdiv(' Jobs3');"), std::string::npos);
    EXPECT_NE(label.find("<div id=\" Jobs3\""), std::string::npos);
}

TEST(SubtitledText, CaptionIsEscapedInHtml) {
    int counter = 0;
    EXPECT_EQ(rptvt::subtitledText("A<b>&", false, false, 1, counter), "<U>A&lt;b&gt;&amp;</U>:");
    std::string label = rptvt::subtitledText("x'\"<", false, true, 1, counter);
    // The search starts at 1 to skip the "<" that opens the link. The next one must already belong
    // to "</a>", which proves that the caption added none.
    EXPECT_EQ(label.find('<', 1), label.find("</a>"));  // no mark-up from the caption
    // The quote needs both escapes. HTML turns &#39; back into a quote before the script runs, and
    // the backslash then keeps it from ending the script string. The 1 is the block number, as the
    // call before used 0.
    EXPECT_NE(label.find("showdiv(' x\\&#39;&quot;&lt;1');"), std::string::npos);
    // Text formats are not HTML.
    EXPECT_EQ(rptvt::subtitledText("A<b>", false, false, 2, counter), "(A<b>) ");
}

// The limit of 1024 counts the terminator, so the text may have 1023 characters. The fixed start
// and end of the mark-up are compared in full: 23 characters at the end and 24 at the start.
TEST(SubtitledText, BoundedLabelShortensTheCaptionNotTheMarkup) {
    int counter = 0;
    std::string caption(2000, 'c');
    std::string label = rptvt::subtitledTextBounded(caption, false, true, 1, counter, 1024);
    EXPECT_LE(label.size(), 1023u);
    EXPECT_EQ(label.substr(label.size() - 23), "\" style=\"display:none\">");
    EXPECT_EQ(label.compare(0, 24, "<a title=\"Click to view "), 0);
    // A caption of multi-byte characters is never cut inside one.
    std::string wide;
    // Each step adds one character of two UTF-8 bytes, 1200 bytes in all, which is more than the
    // limit allows.
    for (int i = 0; i < 600; ++i) wide += "\xc3\xa9";
    label = rptvt::subtitledTextBounded(wide, false, false, 1, counter, 1024);
    EXPECT_LE(label.size(), 1023u);
    EXPECT_EQ(label.substr(label.size() - 5), "</U>:");
    // "<U>" and "</U>:" take 8 bytes and the rest is caption, which must be even if no character
    // was split. The limit leaves 1015 bytes for it, an odd number, so a plain cut at the limit
    // would fail here.
    EXPECT_EQ((label.size() - 8) % 2, 0u);
}

}  // namespace
