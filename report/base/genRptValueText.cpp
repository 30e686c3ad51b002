// Number, size and throughput text; labels of detail blocks.
#include "rptValueText.h"

#include "EvLocText.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace rptvt {

// Returns the buffer so that the members below can end with this call. Those that pass no size
// rely on the declared default, so their callers' buffers must hold that many bytes.
char* copyOut(char* buffer, const std::string& text, size_t size) {
    platform::utf8CopyOut(buffer, size, text);
    return buffer;
}

std::string locText(uint32_t messageId, long long localeId) {
    char buf[kTextBufSize];
    // An empty string is in place beforehand, so the result is defined even if the call writes
    // nothing.
    buf[0] = '\0';
    EvGetLocText(messageId, buf, sizeof buf, static_cast<int>(localeId));
    return buf;
}

std::string naText(long long localeId) { return locText(kMsgNA, localeId); }

// Formats into a small buffer first and, if the text does not fit, a second time into a string of
// the exact length. A formatting error gives an empty string.
std::string formatText(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list ap2;
    // The first vsnprintf uses up ap, so a second pass needs its own copy.
    va_copy(ap2, ap);
    char small[512];
    int n = std::vsnprintf(small, sizeof(small), format, ap);
    std::string out;
    if (n >= 0 && static_cast<size_t>(n) < sizeof(small)) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        // vsnprintf also writes a terminator, which n does not count; the extra byte makes room
        // for it and is cut off again afterwards.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, ap2);
        out.resize(static_cast<size_t>(n));
    }
    va_end(ap2);
    va_end(ap);
    return out;
}

namespace {

// The digits of appendFixed for a value of 0 up to 2^53 with at most three
// decimals, from the value's exact binary form: mantissa / 2^shift, scaled
// by 10^decimals and rounded half to even, as to_chars rounds.  False for
// any other value (negative, too large, not a number).
bool appendFixedExact(std::string& out, double value, int decimals) {
    // Written as a negated comparison so that a NaN fails it too. The signbit test catches -0.0,
    // which passes as >= 0 but would lose its sign here. The upper bound 2^53 keeps shift from
    // going negative.
    if (!(value >= 0.0) || std::signbit(value) || value >= 9007199254740992.0 || decimals < 0 || decimals > 3)
        return false;
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent
    // frexp gives a fraction from 0.5 up to 1, or 0 for zero. Scaled by 2^53 it is a whole number,
    // because a double carries 53 significant bits, so nothing is lost.
    const unsigned long long mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;  // value = mantissa / 2^shift, shift >= 0
    static const unsigned kScale[] = {1, 10, 100, 1000};
    const unsigned scale = kScale[decimals];
    const unsigned long long scaled = mantissa * scale;  // below 2^63
    unsigned long long units = 0;
    if (shift == 0) {
        units = scaled;
    } else if (shift < 64) {
        units = scaled >> shift;
        // Half to even, traced for 0.125 with two decimals: the scaled value is 12.5 units, rest
        // equals half and 12 is even, so the text is "0.12". For 0.375 it is 37.5 units, 37 is
        // odd, and the text is "0.38".
        const unsigned long long rest = scaled - (units << shift), half = 1ULL << (shift - 1);
        if (rest > half || (rest == half && (units & 1))) ++units;
    }  // else below half a unit: 0
    char buf[32];
    char* p = std::to_chars(buf, buf + 24, units / scale).ptr;
    if (decimals > 0) {
        unsigned part = static_cast<unsigned>(units % scale);
        *p++ = '.';
        // The decimals are written from the last to the first, which keeps leading zeros: 1205
        // units at scale 100 leave part 5 and give "12.05".
        for (int i = decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + part % 10);
            part /= 10;
        }
        p += decimals;
    }
    out.append(buf, p);
    return true;
}

}  // namespace

// Takes the integer route where it applies and falls back to to_chars for negative or large values
// and for more than three decimals.
void appendFixed(std::string& out, double value, int decimals) {
    if (appendFixedExact(out, value, decimals)) return;
    // The largest double has 309 digits before the point.
    char buf[352];
    // With 309 digits, a sign and a point, 41 bytes remain for decimals. A request beyond that
    // makes to_chars report an error, and formatText takes over.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) {
        out.append(buf, r.ptr);
    } else {
        out += formatText("%.*f", decimals, value);
    }
}

std::string fixedText(double value, int decimals) {
    std::string out;
    appendFixed(out, value, decimals);
    return out;
}

namespace {

std::string fmtLL(long long v) {
    // The longest value, -9223372036854775808, takes 20 characters.
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Quotient in single precision: the count as a 32-bit float divided by the
// float constant.
double singleQuotient(long long bytes, float divisor) {
    // The volatile variables force both steps to be rounded to a 32-bit float. A count of 16777217
    // already becomes 16777216 here, so working in double could change the printed digits.
    volatile float f = static_cast<float>(bytes);
    volatile float q = f / divisor;
    return static_cast<double>(q);
}

}  // namespace

// sizeParts supplies the number and the id of a unit word; an id of 0 means that no word follows.
// A negative count is shown as not available and never reaches sizeParts.
std::string sizeText(long long bytes, int unit, int format, long long localeId) {
    if (bytes < 0) return naText(localeId);
    SizeParts parts = sizeParts(bytes, unit, format);
    if (parts.unitWord) parts.number += " " + locText(parts.unitWord, localeId);
    return parts.number;
}

SizeParts sizeParts(long long bytes, int unit, int format) {
    // A unit from 1 to 6 fixes the divisor and wins over format; these results carry no unit word.
    // Other values fall through to the automatic choice below.
    switch (static_cast<unsigned>(unit)) {
        case 1: return {fixedText(singleQuotient(bytes, 1024.0f), 2)};
        case 2: return {fixedText(singleQuotient(bytes, 1048576.0f), 2)};
        case 3: return {fixedText(singleQuotient(bytes, 1073741824.0f), 2)};
        case 4: return {fixedText(static_cast<double>(bytes) / 1099511627776.0, 2) + " "};
        case 5: return {fmtLL(bytes)};
        case 6: return {fixedText(static_cast<double>(bytes) / 1125899906842624.0, 2) + " "};
        default: break;
    }
    // Format 2 gets the bare byte count, without scaling or unit word.
    if (format == 2) return {fmtLL(bytes)};

    const double d = static_cast<double>(bytes);
    double q = 0;
    uint32_t caption = 0;
    // The limits are exclusive, so a size of exactly one unit stays in the next smaller one:
    // 1048576 bytes read 1024.00 with the KB caption, 1024 bytes stay a plain count, and 1536
    // bytes read 1.50 with the KB caption.
    if (d > 1152921504606846976.0) {
        q = d / 1152921504606846976.0;
        caption = kMsgEB;
    } else if (d > 1125899906842624.0) {
        q = d / 1125899906842624.0;
        caption = kMsgPB;
    } else if (d > 1099511627776.0) {
        q = d / 1099511627776.0;
        caption = kMsgTB;
    } else if (bytes > 1073741824LL) {
        q = singleQuotient(bytes, 1073741824.0f);
        caption = kMsgGB;
    } else if (bytes > 1048576LL) {
        q = singleQuotient(bytes, 1048576.0f);
        caption = kMsgMB;
    } else if (bytes > 1024LL) {
        q = singleQuotient(bytes, 1024.0f);
        caption = kMsgKB;
    } else if (bytes == 0) {
        // Zero stands alone, without the word for bytes.
        return {fmtLL(bytes)};
    } else {
        return {fmtLL(bytes), kMsgBytes};
    }
    return {fixedText(q, 2), caption};
}

namespace {

// (bytes / seconds + 1) as a float, the first step of both throughputs.
bool throughputBase(long long bytes, int seconds, float& base) {
    if (bytes <= 0 || seconds <= 0) return false;
    // The sum is taken unsigned so that the largest count does not wrap.
    unsigned long long q = static_cast<unsigned long long>(bytes / static_cast<long long>(seconds));
    // The division drops the remainder and the 1 is added afterwards: 1000 bytes in 300 seconds
    // give 3 + 1 = 4. A slow but running transfer therefore never starts from 0.
    base = static_cast<float>(q + 1);
    return true;
}

}  // namespace

// Bytes per second times 3600, divided by 2^30, gives GB per hour: 3221225472 bytes in 3600
// seconds read "3.000". Without a positive count and duration the text is a plain "0".
std::string throughputGBText(long long bytes, int seconds) {
    float base = 0;
    if (!throughputBase(bytes, seconds, base)) return "0";
    volatile float v = base * 3600.0f;
    volatile float r = v / 1073741824.0f;
    return fixedText(static_cast<double>(r), 3);
}

// The same base without the hour factor gives MB per second: 10485760 bytes in 10 seconds read
// "1.000".
std::string throughputMBText(long long bytes, int seconds) {
    float base = 0;
    if (!throughputBase(bytes, seconds, base)) return "0";
    volatile float r = base / 1048576.0f;
    return fixedText(static_cast<double>(r), 3);
}

// Negative values count as not available. Format 2 keeps the digits ungrouped, while other formats
// go through groupThousands.
std::string numText64(long long value, int format, long long localeId) {
    if (value < 0) return naText(localeId);
    std::string s = fmtLL(value);
    return format == 2 ? s : groupThousands(s);
}

std::string numText32(int value, int format, long long localeId) {
    return numText64(static_cast<long long>(value), format, localeId);
}

// Two decimals in every format, without grouping; a negative value is shown as not available.
std::string numTextFloat(float value, long long localeId) {
    if (value < 0) return naText(localeId);
    return fixedText(static_cast<double>(value), 2);
}

namespace {

std::string collapsibleLabel(const std::string& caption, const std::string& blockId) {
    static const std::string tabs10(10, '\t');
    static const std::string tabs14(14, '\t');
    // The id goes into a JavaScript string inside an attribute.
    std::string jsId;
    // Backslashes and single quotes are escaped for JavaScript first and the result for HTML
    // afterwards, because a browser undoes the HTML layer before it runs the script. O'Neil
    // becomes O\'Neil before htmlEscape sees it.
    for (char c : blockId) {
        if (c == '\\' || c == '\'') jsId += '\\';
        jsId += c;
    }
    const std::string cap = htmlEscape(caption);
    std::string s;
    s += "<a title=\"Click to view ";
    s += cap;
    s += "\"";
    s += tabs10;
    s += "style=\"color: blue; cursor:hand; \"";
    s += tabs10;
    // The blank before the id is repeated in the id of the div below. The two must stay alike, or
    // showdiv would be asked for a block that does not exist.
    s += "onclick=\"showdiv(' ";
    s += htmlEscape(jsId);
    s += "');\">";
    s += tabs10;
    s += cap;
    // An empty paragraph parts the link from the block it opens.
    s += "</a><p></p>";
    s += tabs14;
    s += "<div id=\" ";
    s += htmlEscape(blockId);
    s += "\" style=\"display:none\">";
    return s;
}

std::string labelFor(const std::string& caption, bool skipInText, bool collapsible, int format, int n) {
    // Formats 2 and 5 get the caption in brackets without markup, and skipInText has an effect
    // only on these two. Other formats get the link or the underlined caption.
    if (format == 2 || format == 5) {
        if (skipInText) return std::string();
        return "(" + caption + ") ";
    }
    // The number makes ids differ between blocks with the same caption: "Jobs" with n = 3 gives
    // "Jobs3".
    if (collapsible) return collapsibleLabel(caption, caption + std::to_string(n));
    return "<U>" + htmlEscape(caption) + "</U>:";
}

}  // namespace

std::string subtitledText(const std::string& caption, bool skipInText, bool collapsible, int format,
                          int& blockCounter) {
    // The counter moves on even if the label turns out empty, so the numbering does not depend on
    // the format.
    int n = blockCounter++;
    return labelFor(caption, skipInText, collapsible, format, n);
}

// Shortens the caption, not the finished label, so that tags and escapes are never cut in the
// middle. maxBytes includes the terminator, and 0 means no limit.
std::string subtitledTextBounded(const std::string& caption, bool skipInText, bool collapsible, int format,
                                 int& blockCounter, size_t maxBytes) {
    int n = blockCounter++;
    std::string cap = caption;
    std::string label = labelFor(cap, skipInText, collapsible, format, n);
    while (maxBytes > 0 && label.size() > maxBytes - 1 && !cap.empty()) {
        size_t excess = label.size() - (maxBytes - 1);
        // The caption loses as many bytes as the label is too long: 40 bytes with an excess of 10
        // keep 30. As excess is at least 1, the caption shrinks on each pass and the loop ends, at
        // the latest with an empty caption, when the fixed markup alone may still exceed the
        // limit.
        size_t keep = cap.size() > excess ? cap.size() - excess : 0;
        cap.resize(utf8Prefix(cap, keep));
        // Building the label anew keeps the link and its block in step, since both ids come from
        // the shortened caption.
        label = labelFor(cap, skipInText, collapsible, format, n);
    }
    return label;
}

}  // namespace rptvt

// ---------------------------------------------------------------------------
// genReportBase members
// ---------------------------------------------------------------------------

#include "genReportBase.h"

char* genReportBase::getSizeStr(char* buffer, long long bytes, int unit) {
    return rptvt::copyOut(buffer, rptvt::sizeText(bytes, unit, static_cast<int>(m_format), m_locId));
}

char* genReportBase::getThroughputInGB(char* buffer, long long bytes, int seconds) {
    return rptvt::copyOut(buffer, rptvt::throughputGBText(bytes, seconds));
}

char* genReportBase::getThroughputInMB(char* buffer, long long bytes, int seconds) {
    return rptvt::copyOut(buffer, rptvt::throughputMBText(bytes, seconds));
}

char* genReportBase::getNumStr(char* buffer, long long value) {
    return rptvt::copyOut(buffer, rptvt::numText64(value, static_cast<int>(m_format), m_locId));
}

char* genReportBase::getNumStr(char* buffer, long value) { return getNumStr(buffer, static_cast<long long>(value)); }

char* genReportBase::getNumStr(char* buffer, int value) {
    return rptvt::copyOut(buffer, rptvt::numText32(value, static_cast<int>(m_format), m_locId));
}

char* genReportBase::getNumStr(char* buffer, float value) {
    return rptvt::copyOut(buffer, rptvt::numTextFloat(value, m_locId));
}

char* genReportBase::getSubtitledStr(char* buffer, const char* caption, bool skipInText, bool collapsible) {
    // The builder needs an int reference, so the counter passes through a local and is written
    // back after the call. A null caption counts as empty.
    int counter = m_sectionCounter;
    std::string label = rptvt::subtitledTextBounded(caption ? caption : "", skipInText, collapsible,
                                                    static_cast<int>(m_format), counter, rptvt::kTextBufSize);
    m_sectionCounter = counter;
    return rptvt::copyOut(buffer, label);
}

char* genReportBase::getSubtitledStr(char* buffer, unsigned int captionId, bool skipInText, bool collapsible) {
    const std::string caption = rptvt::locText(captionId, m_locId);
    return getSubtitledStr(buffer, caption.c_str(), skipInText, collapsible);
}

// The caller's string holds the text; the returned pointer is valid only as long as that string
// lives unchanged.
const char* genReportBase::getNAStr(std::string& text) {
    text = rptvt::naText(m_locId);
    return text.c_str();
}
