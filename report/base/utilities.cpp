/*
 * Collects helpers that turn values from one form into another and answer questions about clients
 * from them: numbers and text, delimited strings, UTF-8 and UTF-16, dates, passwords and version
 * strings. The helpers build on each other, so the default stream count takes a version text from
 * a replaceable lookup object, reads its major number with the text conversion and its packs with
 * the version parser, which trims first. Most conversions work on the caller's variables, while
 * the password wrapper hands out pointers into its own buffer. The request-id part passes a number
 * through System V shared memory: one call stores it, a later call on the same thread reads it and
 * asks for the segment's deletion.
 */
#include "utilities.h"
#include "YvFileOpen.h"

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "EvDebug.h"
#include "YVAgentInfo.h"
#include "YVClient.h"
#include "YVPassword.h"
#include "YVPlatformInfo.h"
#include "rptValueText.h"

// ===========================================================================
// BasicConversion
// ===========================================================================
namespace {

// Parses with a literal format; the variable changes only on a match.
#define RPT_SCAN_VALUE(value, text, format)                                    \
    do {                                                                       \
        auto parsed = value;                                                   \
        if (std::sscanf((text).c_str(), format, &parsed) == 1) value = parsed; \
    } while (0)

using rptvt::formatText;

}  // namespace

// Only the first character or the exact word "false" makes a non-empty text false. So "0", "01"
// and "0.5" give false, while "no" and "False" give true.
void BasicConversion::fromString(bool& value, const std::string& text) {
    value = !(text.empty() || text[0] == '0' || text == "false");
}
// Empty text gives 0, and toString turns 0 back into empty text, so the two directions agree.
// Characters after the first are ignored.
void BasicConversion::fromString(char& value, const std::string& text) { value = text.empty() ? 0 : text[0]; }
void BasicConversion::fromString(unsigned char& value, const std::string& text) {
    value = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
}
// Unlike the overloads above, the numeric ones leave the value alone when no number is found, so a
// caller sets its default first. Leading white space is skipped and trailing text ignored: "12abc"
// gives 12, and "abc" keeps the old value.
void BasicConversion::fromString(short& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%hd"); }
void BasicConversion::fromString(unsigned short& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%hu"); }
void BasicConversion::fromString(int& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%d"); }
void BasicConversion::fromString(unsigned int& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%u"); }
void BasicConversion::fromString(long& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%ld"); }
void BasicConversion::fromString(unsigned long& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%lu"); }
void BasicConversion::fromString(long long& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%lld"); }
void BasicConversion::fromString(unsigned long long& value, const std::string& text) {
    RPT_SCAN_VALUE(value, text, "%llu");
}
void BasicConversion::fromString(float& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%f"); }
void BasicConversion::fromString(double& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%lf"); }

// The hex formats accept text with or without a 0x prefix, so they read back what toHexString
// writes.
void BasicConversion::fromHexString(unsigned short& value, const std::string& text) {
    RPT_SCAN_VALUE(value, text, "%hx");
}
void BasicConversion::fromHexString(unsigned int& value, const std::string& text) { RPT_SCAN_VALUE(value, text, "%x"); }
void BasicConversion::fromHexString(unsigned long& value, const std::string& text) {
    RPT_SCAN_VALUE(value, text, "%lx");
}
// %llx needs an unsigned target, so the number is read into one and then cast. "ffffffffffffffff"
// becomes -1.
void BasicConversion::fromHexString(long long& value, const std::string& text) {
    unsigned long long v = 0;
    if (std::sscanf(text.c_str(), "%llx", &v) == 1) value = static_cast<long long>(v);
}
void BasicConversion::fromHexString(unsigned long long& value, const std::string& text) {
    RPT_SCAN_VALUE(value, text, "%llx");
}

void BasicConversion::toString(bool value, std::string& out) { out = value ? "1" : "0"; }
void BasicConversion::toString(char value, std::string& out) { out = value ? std::string(1, value) : std::string(); }
void BasicConversion::toString(unsigned char value, std::string& out) {
    out = value ? std::string(1, static_cast<char>(value)) : std::string();
}
void BasicConversion::toString(short value, std::string& out) { out = formatText("%hd", value); }
void BasicConversion::toString(unsigned short value, std::string& out) { out = formatText("%hu", value); }
void BasicConversion::toString(int value, std::string& out) { out = formatText("%d", value); }
void BasicConversion::toString(unsigned int value, std::string& out) { out = formatText("%u", value); }
void BasicConversion::toString(long value, std::string& out) { out = formatText("%ld", value); }
void BasicConversion::toString(unsigned long value, std::string& out) { out = formatText("%lu", value); }
void BasicConversion::toString(long long value, std::string& out) { out = formatText("%lld", value); }
void BasicConversion::toString(unsigned long long value, std::string& out) { out = formatText("%llu", value); }
// %f prints six decimals, so converting to text and back can lose precision: 0.0000001 becomes
// "0.000000".
void BasicConversion::toString(float value, std::string& out) { out = formatText("%f", static_cast<double>(value)); }
void BasicConversion::toString(double value, std::string& out) { out = formatText("%f", value); }

void BasicConversion::toHexString(unsigned short value, std::string& out) { out = formatText("0x%hx", value); }
void BasicConversion::toHexString(unsigned int value, std::string& out) { out = formatText("0x%x", value); }
void BasicConversion::toHexString(unsigned long value, std::string& out) { out = formatText("0x%lx", value); }
// A negative number is shown as its 64-bit pattern: -1 gives 0xffffffffffffffff, which
// fromHexString turns back into -1.
void BasicConversion::toHexString(long long value, std::string& out) {
    out = formatText("0x%llx", static_cast<unsigned long long>(value));
}
void BasicConversion::toHexString(unsigned long long value, std::string& out) { out = formatText("0x%llx", value); }

// ===========================================================================
// Splitting, trimming, escaping
// ===========================================================================
bool NthDelimiter::operator()(char c) {
    // With m_n at 0 each character matches. Otherwise the call is true just at the m_n-th
    // delimiter it has been shown; the count stays in the object, so a new search needs a new
    // object.
    if (m_n == 0) return true;
    if (c != m_delimiter) return false;
    ++m_count;
    return m_count == m_n;
}

// Delimiters separate pieces and are not part of them, and neighbouring ones give empty pieces:
// "a,,b" yields "a", "" and "b". Empty text yields no piece of its own, only the padding. Pieces
// are added behind what m_components already holds, and the count covers this call alone.
std::vector<std::string>& StringParser::getComponents(int minimum) {
    int appended = 0;
    if (!m_text.empty()) {
        // Each piece ends at the next delimiter (the n-th of the whole text
        // for the n-th piece); one pass finds them all.
        size_t start = 0;
        for (;;) {
            // The matcher remembers how many delimiters it has seen, so each piece gets a fresh
            // one that stops at the first delimiter from start onwards.
            NthDelimiter match(1, m_delimiter);
            size_t end = std::string::npos;
            for (size_t i = start; i < m_text.size(); ++i) {
                if (match(m_text[i])) {
                    end = i;
                    break;
                }
            }
            // The rest of the text is the last piece. After a trailing delimiter start equals the
            // size, which substr accepts, so "a," ends with an empty second piece.
            if (end == std::string::npos) {
                m_components.push_back(m_text.substr(start));
                ++appended;
                break;
            }
            m_components.push_back(m_text.substr(start, end - start));
            ++appended;
            start = end + 1;
        }
    }
    // Padding lets the caller index up to minimum without a check: "a,b" with a minimum of 4 gets
    // two empty pieces. A minimum of 0 or less adds nothing.
    for (; minimum > 0 && appended < minimum; ++appended) m_components.emplace_back();
    return m_components;
}

namespace {
bool isAsciiSpace(char c) {
    // isspace is undefined for negative values, hence the unsigned cast. The 0x80 limit keeps
    // bytes of multi-byte UTF-8 characters from counting as spaces in some locale, so trimming
    // can't cut into one.
    unsigned char u = static_cast<unsigned char>(c);
    return u < 0x80 && std::isspace(u);
}
}  // namespace

void trimWhiteSpace(std::string& text) {
    // For a text of nothing but spaces the first loop runs to the end and the second stops at
    // once, which leaves an empty string.
    size_t begin = 0, end = text.size();
    while (begin < end && isAsciiSpace(text[begin])) ++begin;
    while (end > begin && isAsciiSpace(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
}

// With '|' reserved and '~' as escape, "a|b~c" becomes "a~1b~2c". The result no longer holds the
// reserved character, provided that is not the escape, a backtick, '1' or '2'. Empty text becomes
// a lone backtick, so an encoded text is never empty and the decoder can tell the marker from
// content.
std::string& transform_string_encode(std::string& text, char reserved, char escape) {
    if (text.empty()) {
        text = "`";
        return text;
    }
    std::string out;
    out.reserve(text.size() + 8);
    size_t i = 0;
    if (text[0] == '`') {
        // The leading backtick is doubled; the inserted one is scanned below.
        out += '`';
        out += '`';
        i = 1;
    }
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == reserved) {
            out += escape;
            out += '1';
        } else if (c == escape) {
            out += escape;
            out += '2';
        } else {
            out += c;
        }
    }
    text.swap(out);
    return text;
}

std::string& transform_string_decode(std::string& text, char reserved, char escape) {
    if (text.empty()) return text;
    // Exactly one leading backtick is dropped. That turns the lone marker into empty text and the
    // doubled backtick of the encoder into a single one.
    size_t i = text[0] == '`' ? 1 : 0;
    std::string out;
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == escape && i + 1 < text.size()) {
            // '1' stands for the reserved character; whatever else follows the escape is consumed
            // and gives the escape itself. "a~1b~2c" becomes "a|b~c" again.
            out += text[i + 1] == '1' ? reserved : escape;
            ++i;
        } else {
            out += c;  // plain characters, and a trailing lone escape character
        }
    }
    text.swap(out);
    return text;
}

// ===========================================================================
// UTF-8 and UTF-16
// ===========================================================================
namespace {

// A code point above 0xFFFF is lowered by kHalfBase, which leaves 20 bits. Each surrogate carries
// ten of them, the high one the upper half.
const int kHalfShift = 10;
const UTF32 kHalfBase = 0x0010000UL;
const UTF32 kHalfMask = 0x3FFUL;
const UTF32 kSurHighStart = 0xD800, kSurHighEnd = 0xDBFF, kSurLowStart = 0xDC00, kSurLowEnd = 0xDFFF;
const UTF32 kReplacement = 0xFFFD, kMaxBmp = 0xFFFF, kMaxUtf16 = 0x10FFFF;

// Trailing bytes after a lead byte.
int trailingBytes(UTF8 lead) {
    // A stray continuation byte also lands here and counts as a one-byte sequence; isLegalUTF8
    // then rejects it. The five- and six-byte forms are counted below but fail there too, because
    // of their length.
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

// Subtracted from the accumulated bytes of a sequence of n + 1 bytes.
const UTF32 kOffsetsFromUTF8[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL, 0x03C82080UL, 0xFA082080UL, 0x82082080UL};
// Indexed by the total number of bytes and or-ed into the first one. The entry for one byte is
// zero, so ASCII passes unchanged.
const UTF8 kFirstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

}  // namespace

// The caller must make sure that length bytes can be read and must take length from the lead byte.
// Encoded surrogates such as ED A0 80 pass this test; ConvertUTF8toUTF16 refuses them itself, and
// only under strictConversion.
bool isLegalUTF8(const UTF8* source, int length) {
    if (length < 1 || length > 4) return false;
    // Continuation bytes after the second.
    for (int k = length - 1; k >= 2; --k)
        if (source[k] < 0x80 || source[k] > 0xBF) return false;
    if (length >= 2) {
        UTF8 a = source[1];
        if (a > 0xBF || a < 0x80) return false;
        // Three lead bytes narrow the range of the second byte. After E0 a value below A0, and
        // after F0 one below 90, would spell a code point that fits in fewer bytes. After F4 a
        // value above 8F would pass 0x10FFFF.
        switch (source[0]) {
            case 0xE0:
                if (a < 0xA0) return false;
                break;
            case 0xF0:
                if (a < 0x90) return false;
                break;
            case 0xF4:
                if (a > 0x8F) return false;
                break;
            default: break;
        }
    }
    // 80 to BF can't start a sequence, and C0 and C1 could only spell ASCII in two bytes.
    if (source[0] >= 0x80 && source[0] < 0xC2) return false;
    if (source[0] > 0xF4) return false;
    return true;
}

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags) {
    // Whatever ends the loop, both caller pointers are updated: the source to the first sequence
    // not converted, the target past the last unit written. After targetExhausted the caller can
    // therefore go on with a new buffer.
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd) {
        int extra = trailingBytes(*source);
        // The sequence needs extra + 1 bytes. A lead of E2 with two bytes left has extra 2, so it
        // counts as cut off. This must come before isLegalUTF8, which reads the bytes.
        if (extra >= sourceEnd - source) {
            result = sourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, extra + 1)) {
            result = sourceIllegal;
            break;
        }
        UTF32 ch = 0;
        for (int k = 0; k <= extra; ++k) {
            ch += *source++;
            if (k < extra) ch <<= 6;
        }
        // The loop adds the bytes with their marker bits still in, and one subtraction removes
        // them all. For C3 A9 the sum is 0x30C0 + 0xA9 = 0x3169, and less 0x3080 that is 0xE9.
        ch -= kOffsetsFromUTF8[extra];
        if (target >= targetEnd) {
            source -= extra + 1;
            result = targetExhausted;
            break;
        }
        if (ch <= kMaxBmp) {
            if (ch >= kSurHighStart && ch <= kSurLowEnd && flags == strictConversion) {
                source -= extra + 1;
                result = sourceIllegal;
                break;
            }
            *target++ = static_cast<UTF16>(ch);
        } else if (ch > kMaxUtf16) {
            if (flags == strictConversion) {
                source -= extra + 1;
                result = sourceIllegal;
                break;
            }
            *target++ = static_cast<UTF16>(kReplacement);
        } else {
            // A pair is written whole or not at all, so two free units are required before either
            // is stored.
            if (target + 1 >= targetEnd) {
                source -= extra + 1;
                result = targetExhausted;
                break;
            }
            // For U+1F600 this leaves 0xF600. Its upper ten bits are 0x3D and its lower ten 0x200,
            // which gives the pair D83D DE00.
            ch -= kHalfBase;
            *target++ = static_cast<UTF16>((ch >> kHalfShift) + kSurHighStart);
            *target++ = static_cast<UTF16>((ch & kHalfMask) + kSurLowStart);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags) {
    ConversionResult result = conversionOK;
    const UTF16* source = *sourceStart;
    UTF8* target = *targetStart;
    while (source < sourceEnd) {
        // A surrogate pair takes two units, so a fixed step back would not do when the target
        // turns out to be full.
        const UTF16* oldSource = source;
        UTF32 ch = *source++;
        if (ch >= kSurHighStart && ch <= kSurHighEnd) {
            // A high surrogate as the last unit is written alone.
            if (source < sourceEnd) {
                UTF32 ch2 = *source;
                if (ch2 >= kSurLowStart && ch2 <= kSurLowEnd) {
                    // Reverses the split of the other direction: D83D DE00 gives 0xF400 + 0x200 +
                    // 0x10000 = 0x1F600.
                    ch = ((ch - kSurHighStart) << kHalfShift) + (ch2 - kSurLowStart) + kHalfBase;
                    ++source;
                } else if (flags == strictConversion) {
                    // Only the high surrogate has been consumed here, so one step back points at
                    // the offending unit. Without strictConversion the lone surrogate is kept and
                    // written as three bytes.
                    --source;
                    result = sourceIllegal;
                    break;
                }
            }
        } else if (flags == strictConversion && ch >= kSurLowStart && ch <= kSurLowEnd) {
            --source;
            result = sourceIllegal;
            break;
        }
        int bytes;
        if (ch < 0x80)
            bytes = 1;
        else if (ch < 0x800)
            bytes = 2;
        else if (ch < 0x10000)
            bytes = 3;
        else if (ch < 0x110000)
            bytes = 4;
        else {
            bytes = 3;
            ch = kReplacement;
        }
        if (targetEnd - target < bytes) {
            source = oldSource;
            result = targetExhausted;
            break;
        }
        // The bytes are written back to front, since the lowest six bits belong in the last one.
        // target is already past the sequence while p walks back to its start. For 0xE9 the last
        // byte is A9, the remaining 3 is or-ed with C0, and C3 goes first.
        target += bytes;
        UTF8* p = target;
        switch (bytes) {
            case 4:
                *--p = static_cast<UTF8>((ch | 0x80) & 0xBF);
                ch >>= 6;
                [[fallthrough]];
            case 3:
                *--p = static_cast<UTF8>((ch | 0x80) & 0xBF);
                ch >>= 6;
                [[fallthrough]];
            case 2:
                *--p = static_cast<UTF8>((ch | 0x80) & 0xBF);
                ch >>= 6;
                [[fallthrough]];
            case 1: *--p = static_cast<UTF8>(ch | kFirstByteMark[bytes]);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// Returns 0 on success, -11111 when a buffer can't be allocated and -33333 when the text is not
// valid; out is left as it was in both failures. The input is taken as UTF-16 units, one per
// wchar_t, the same layout that utf8ToUnicode produces.
int unicodeToUtf8(const std::wstring& in, std::string& out) {
    const size_t n = in.size();
    std::unique_ptr<UTF16[]> units(new (std::nothrow) UTF16[n + 1]);
    // A single unit needs at most three bytes and a pair four, so four per unit always suffices
    // and the conversion can't run out of room.
    std::unique_ptr<UTF8[]> bytes(new (std::nothrow) UTF8[4 * n + 1]);
    if (!units || !bytes) return -11111;
    for (size_t i = 0; i < n; ++i) units[i] = static_cast<UTF16>(static_cast<uint32_t>(in[i]) & 0xFFFF);
    const UTF16* source = units.get();
    UTF8* target = bytes.get();
    if (ConvertUTF16toUTF8(&source, units.get() + n, &target, bytes.get() + 4 * n, strictConversion) != conversionOK)
        return -33333;
    out.assign(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(target - bytes.get()));
    return 0;
}

int utf8ToUnicode(const std::string& in, std::wstring& out) {
    const size_t n = in.size();
    // No UTF-8 sequence yields more units than it has bytes, so n units are enough: four bytes
    // make at most two.
    std::unique_ptr<UTF16[]> units(new (std::nothrow) UTF16[n + 1]);
    std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[n + 1]);
    if (!units || !wide) return -11111;
    const UTF8* source = reinterpret_cast<const UTF8*>(in.data());
    UTF16* target = units.get();
    if (ConvertUTF8toUTF16(&source, source + n, &target, units.get() + n, strictConversion) != conversionOK)
        return -33333;
    size_t count = static_cast<size_t>(target - units.get());
    size_t k = 0;
    // A zero unit ends the result, so text after an embedded NUL is dropped. unicodeToUtf8
    // differs, as it copies by length and keeps such characters.
    for (; k < count && units[k] != 0; ++k) wide[k] = static_cast<wchar_t>(units[k]);
    out.assign(wide.get(), k);
    return 0;
}

std::string StringToWString(std::string text) { return text; }

// ===========================================================================
// Versions and dates
// ===========================================================================
void ParseSPVersionInfo(std::string version, int& servicePack, int& hotfixPack) {
    // Both results are set first, so each early return below leaves them defined. "11 SP20.5" and
    // "11.20.5" both give 20 and 5: the service pack follows "SP" or, without that, the first dot.
    servicePack = 0;
    hotfixPack = 0;
    trimWhiteSpace(version);
    if (version.empty()) return;
    size_t pos = version.find("SP");
    if (pos != std::string::npos) {
        pos += 2;
    } else {
        pos = version.find('.');
        if (pos == std::string::npos) return;
        pos += 1;
    }
    if (pos >= version.size()) return;

    auto readDigits = [&](size_t& p, int& out) {
        size_t start = p;
        long long value = 0;
        while (p < version.size() && version[p] >= '0' && version[p] <= '9') {
            // Growth stops once the value has nine digits, so it fits an int, but further digits
            // are still skipped. When there is no digit at all, out keeps its earlier value.
            if (value < 100000000) value = value * 10 + (version[p] - '0');
            ++p;
        }
        if (p > start) out = static_cast<int>(value);
    };
    readDigits(pos, servicePack);
    if (pos >= version.size()) return;

    size_t hpk = version.find("HPK");
    if (hpk != std::string::npos) {
        pos = hpk + 3;
    } else {
        size_t dot = version.find('.', pos);
        // Without "HPK" or another dot, pos stays right behind the service pack, so a suffix such
        // as the b in "SP7b" is still seen below.
        if (dot != std::string::npos) pos = dot + 1;
    }
    readDigits(pos, hotfixPack);
    if (pos < version.size()) {
        char c = version[pos];
        // A lowercase letter gives its place in the alphabet and replaces digits just read:
        // "SP7.3b" ends with 2, not 3. A plus or minus sign leaves the number as it is.
        if (c != '+' && c != '-') hotfixPack = static_cast<unsigned char>(c) - 96;
    }
}

// Only the year, month and day are read, so the result is local midnight at the start of that day.
// A null stamp gives -1, the same value mktime returns on failure.
time_t AppTimeStampTotime_t(const tagTIMESTAMP_STRUCT* stamp) {
    if (!stamp) return static_cast<time_t>(-1);
    struct tm t;
    std::memset(&t, 0, sizeof(t));
    t.tm_year = stamp->year - 1900;
    t.tm_mon = stamp->month - 1;
    t.tm_mday = stamp->day;
    // Lets mktime work out whether daylight saving applies on that date; 0 would shift summer
    // dates by an hour where it does.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// ===========================================================================
// PasswordWrapper
// ===========================================================================
PasswordWrapper::~PasswordWrapper() {
    // Both members can hold clear text, m_text as the input to encrypt and m_result as the output
    // of decrypt. Pointers returned by the methods end with the object.
    YVSecureWipe(m_text);
    YVSecureWipe(m_result, sizeof(m_result));
}

void PasswordWrapper::init(const std::string& text) {
    // Wiped before the assignment, since assigning may release the old buffer with its content
    // still in it.
    YVSecureWipe(m_text);
    m_text = text;
    // decrypt is told the buffer is one byte shorter, so this zero stays behind its output as a
    // terminator.
    m_result[sizeof(m_result) - 1] = 0;
}

namespace {
// Copies a result that fits (terminated); false when it does not.
bool putResult(char* result, size_t size, const std::string& value) {
    // The terminator needs a byte as well, so a value exactly as long as the buffer is refused: 8
    // bytes hold 7 characters.
    if (value.size() >= size) return false;
    std::memcpy(result, value.c_str(), value.size() + 1);
    return true;
}
}  // namespace

// The pointer leads into m_result, which belongs to this object, and a later call overwrites the
// text. Null means that encryption failed or its result did not fit.
const char* PasswordWrapper::encrypt() {
    std::string stored;
    if (!YVPassword::encrypt(m_text, stored) || !putResult(m_result, sizeof(m_result), stored)) return nullptr;
    return m_result;
}

const char* PasswordWrapper::decrypt() {
    if (YVPassword::decrypt(m_text.c_str(), m_result, sizeof(m_result) - 1) != 0) return nullptr;
    return m_result;
}

const char* PasswordWrapper::strongEncrypt() { return encrypt(); }

// Text already in stored form is copied unchanged, so it is not encrypted a second time. The
// argument has no effect.
const char* PasswordWrapper::getEncPassword(unsigned long) {
    // A text that decrypts is already in stored form.
    std::vector<char> clear(sizeof(m_result));
    // The trial result goes to a scratch buffer because only its success matters, and m_result
    // must not end up with the clear text. The buffer is wiped whether or not decryption worked.
    bool stored = YVPassword::decrypt(m_text.c_str(), clear.data(), clear.size()) == 0;
    YVSecureWipe(clear.data(), clear.size());
    if (stored) return putResult(m_result, sizeof(m_result), m_text) ? m_result : nullptr;
    return encrypt();
}

// ===========================================================================
// Agents and clients
// ===========================================================================
namespace {
bool inList(unsigned long value, std::initializer_list<unsigned long> list) {
    for (unsigned long v : list)
        if (v == value) return true;
    return false;
}
}  // namespace

bool IsUnixTypeFS(unsigned long appType) {
    return inList(appType, {13, 17, 18, 19, 20, 21, 29, 36, 38, 40, 48, 63, 64, 66, 74, 75, 88});
}

// The lists share no value, so the order of the tests does not matter. Each type that gives 3 is
// also in the list of IsUnixTypeFS, so keep the two in step when adding one.
int GetSCPiDAType(unsigned long appType) {
    if (inList(appType, {1, 93})) return 1;
    if (inList(appType, {11, 33, 34, 42, 43, 91})) return 2;
    if (inList(appType, {17, 18, 19, 20, 21, 29, 36, 38, 63, 74})) return 3;
    if (inList(appType, {12, 86})) return 4;
    return 0;
}

bool IsBackupSetCaseSensitive(unsigned long appType) { return inList(appType, {4, 16, 70}); }

// The platform's own lookups, over the management database.
int AgentInfoLookups::getVersionInfo(int clientId, std::string& version, void* context) {
    return ClientProperties(clientId).getVersionInfo(version, context);
}
int AgentInfoLookups::isNASClient(int clientId, bool& isNas) { return YVClient(clientId).isNASClient(isNas); }
int AgentInfoLookups::isNonNDMPClient(int clientId, bool& isNonNdmp) {
    return YVClient(clientId).isNonNDMPClient(isNonNdmp);
}
int AgentInfoLookups::getClusterType(int instanceId, int& type, void* context) {
    return DistributedClusterInstance(instanceId).getClusterType(type, context);
}
int AgentInfoLookups::getInstanceType(int instanceId, int& type, void* context) {
    return CloudAppsInstance(instanceId).getInstanceType(type, context);
}

namespace {
AgentInfoLookups& defaultLookups() {
    // Built on first use, and the language guarantees that threads arriving together construct it
    // just once.
    static AgentInfoLookups lookups;
    return lookups;
}
std::atomic<AgentInfoLookups*> g_lookups{nullptr};
AgentInfoLookups& lookups() {
    AgentInfoLookups* l = g_lookups.load();
    return l ? *l : defaultLookups();
}
}  // namespace

// Returns the previous object, or null if the defaults were in use, so a caller can put it back
// later. The object is not owned here and must outlive its use; passing null restores the
// defaults.
AgentInfoLookups* setAgentInfoLookups(AgentInfoLookups* l) { return g_lookups.exchange(l); }

int getDefaultNumberofBackupStreams(int appType, int clientId, int instanceId, void* context) {
    if (inList(static_cast<unsigned long>(appType), {1, 11, 33, 34, 42, 43, 17, 18, 19, 20, 21, 29, 36, 38, 63, 74}) &&
        appType > 0) {
        // Without a client there is nothing to look up, and type 38 gets 4 whatever the client is.
        if (clientId <= 0 || appType == 38) return 4;
        int major = 0, servicePack = 0, hotfix = 0;
        std::string version;
        if (lookups().getVersionInfo(clientId, version, context) == 0) {
            int m = 0;
            // Two characters hold the major number: "11.22.0" gives 11, and "9.0" gives "9.",
            // which reads as 9. If the lookup fails, major stays 0 and none of the version tests
            // below applies.
            BasicConversion::fromString(m, version.substr(0, 2));
            major = m;
            ParseSPVersionInfo(version, servicePack, hotfix);
        }
        if (major != 0 && major <= 10) return 4;
        // "11.22.0" ends here with 0, while "11.21.0" goes on to the two client lookups.
        if (major == 11 && servicePack > 21) return 0;
        bool flag = false;
        if (lookups().isNASClient(clientId, flag) == 0 && flag) return 0;
        // Cleared so that an answer left by the first lookup can't be taken for one from the
        // second.
        flag = false;
        if (lookups().isNonNDMPClient(clientId, flag) == 0 && flag) return 0;
        // When neither lookup has settled it, the version decides: 12 gives 0, while 11 up to
        // service pack 21 and an unknown version give 4.
        if (major > 11) return 0;
        return 4;
    }
    if (appType == 64) {
        if (instanceId <= 0) return 4;
        int type = 0;
        // A failed lookup may have changed type, so it is put back to 0, which matches neither
        // value below and gives 0.
        if (lookups().getClusterType(instanceId, type, context) != 0) type = 0;
        return (type == 1 || type == 15) ? 4 : 0;
    }
    if (appType == 106) return 5;
    if (appType == 12) return 2;
    if (appType == 134 && instanceId > 0) {
        int type = 0;
        if (lookups().getInstanceType(instanceId, type, context) != 0) type = 0;
        return (type == 33 || type == 34) ? 0 : -1;
    }
    return -1;
}

// True needs both a caching setting of 0 and a non-zero laptop setting. The caching setting is
// tested first, so its message is logged even for a client that is not a laptop.
bool isCloudLaptopPlatform() {
    EvDebug log;
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    long laptop = 0;
    info.getNumber("Base", "nCloudLaptopClient", &laptop);
    long disabled = 1;  // a missing setting counts as caching disabled
    info.getNumber("Orvanta", "sDisableCloudCaching", &disabled);
    if (disabled != 0) {
        log.debugLvl(6, "::isCloudLaptopPlatform",
                     "AppMgr Cloud caching is disabled. Not using AppMgrCloud. Will route requests to AppMgrNet");
        return false;
    }
    if (laptop != 0) {
        log.debugLvl(6, "::isCloudLaptopPlatform",
                     "This is a cloud laptop client. AppMgrCloud will be loaded and client caching will be used.");
        return true;
    }
    return false;
}

// ---- the per-thread request-id slot ------------------------------------------
namespace {
// The kernel's id of the calling thread: unique among the process's live
// threads and small enough for the unsigned decimal of the segment name.
unsigned currentThreadId() { return static_cast<unsigned>(::syscall(SYS_gettid)); }
// ftok uses only the low eight bits, and these must not be zero. Writer and reader must pass the
// same value to arrive at the same key.
const int kProjectId = 0xFEFA;
}  // namespace

// The name holds the process and thread ids, so setAPIRequest and getAPIRequest meet only when
// called on the same thread. Process 1200 with thread 1207 gives a name ending in _1200_1207.
std::string AppMgrShmUtil::segmentName() {
    char name[1024];
    std::snprintf(name, sizeof(name), "%s_%d_%u", "APPMGR_CLOUD_COMM_SHARED_MEMORY", static_cast<int>(::getpid()),
                  currentThreadId());
    return name;
}

std::string AppMgrShmUtil::keyFilePath() {
    YVPlatformInfo info;
    std::string folder;
    info.getString("Base", "dTAVOLYTEMPDIR", folder);
    return folder + "/" + segmentName();
}

AppMgrShmUtil::~AppMgrShmUtil() {
    // The segment stays for getAPIRequest; only this process's mapping goes.
    if (m_address) ::shmdt(m_address);
}

bool AppMgrShmUtil::setAPIRequest(unsigned long requestId) {
    EvDebug log;
    const char* const label = "AppMgrShmUtil::setAPIRequest";
    const std::string name = segmentName();
    const std::string keyFile = keyFilePath();

    // The key file must exist because ftok looks it up on disk. Up to ten attempts follow each
    // other without a pause, and the last error is logged.
    int attemptsLeft = 10;
    for (;;) {
        --attemptsLeft;
        int fd = platform::openForWrite(keyFile, platform::WriteOpen::Own, 0600);
        if (fd >= 0) {
            ::close(fd);
            break;
        }
        int err = errno;
        if (err == EEXIST) break;  // a key file that exists already is fine
        if (attemptsLeft == 0) {
            log.error(label, "Shared memory key creation failed. %d, %d, %d", fd, err, attemptsLeft);
            return false;
        }
    }

    key_t key = ::ftok(keyFile.c_str(), kProjectId);
    if (key == -1) {
        log.error(label, "Failed to generate ftok key. %s, %d", keyFile.c_str(), errno);
        return false;
    }
    m_key = static_cast<int>(key);

    // Drops the mapping of an earlier call on this object; otherwise each repeat would leave one
    // more attached.
    if (m_address) {
        ::shmdt(m_address);
        m_address = nullptr;
    }
    int error = 0;
    void* address = createSharedMemory(m_key, m_handle, sizeof(uint32_t), error);
    // A segment under this key may remain from a request that was never read. It is opened and its
    // content overwritten, so the latest id wins.
    if (!address && error == EEXIST) {
        address = getSharedMemory(m_key, error, &m_handle);
        if (!address) {
            log.error(label, "Failed to open existing shared memory [%s][%u]. Error Code = %d", name.c_str(),
                      static_cast<unsigned>(m_key), error);
            return false;
        }
    } else if (!address) {
        log.error(label, "Failed to connect to shared memory, %d", error);
        return false;
    }
    m_address = static_cast<uint32_t*>(address);
    // The slot is 32 bits wide, so only the low half of a 64-bit id is stored: 0x100000002 is read
    // back as 2.
    std::memset(m_address, 0, sizeof(uint32_t));
    *m_address = static_cast<uint32_t>(requestId & 0xFFFFFFFFUL);
    return true;
}

// Reading uses up the request, as the segment is deleted afterwards. A result of 0 also stands for
// a segment that could not be opened, so an id of 0 can't be told from none.
uint32_t AppMgrShmUtil::getAPIRequest() {
    EvDebug log;
    const char* const label = "AppMgrShmUtil::getAPIRequest";
    const std::string name = segmentName();
    m_key = static_cast<int>(::ftok(keyFilePath().c_str(), kProjectId));

    if (m_address) {
        ::shmdt(m_address);
        m_address = nullptr;
    }
    int error = 0;
    int handle = -1;
    void* address = getSharedMemory(m_key, error, &handle);
    if (!address) {
        log.error(label, "Failed to open shared memory [%s][%u] to read the AppMgr request id. Error Code = %d",
                  name.c_str(), static_cast<unsigned>(m_key), error);
        return 0;
    }
    uint32_t id = 0;
    // The id is copied out first, because the address can't be relied on once the segment is
    // deleted.
    std::memcpy(&id, address, sizeof(id));
    // If the lookup yields no handle, the one kept from setAPIRequest on this object is used for
    // the deletion.
    if (handle >= 0) m_handle = handle;
    if (!deleteSharedMemory(address, error, m_handle)) {
        log.error(label, "deleteSharedMemory failed, handle=%d, Ptr=%p returnCode = %d", m_handle, address, error);
    }
    m_handle = -1;
    return id;
}

int setAppMgrCloudReqID(unsigned long) { return 1; }
unsigned long getAppMgrCloudReqID() { return 0; }

void GetProcessNameAndID(char* buffer) {
    // Ten bytes are the nine letters and the terminator, so the buffer must hold at least that
    // many.
    if (buffer) std::memcpy(buffer, "AppMgrNet", 10);
}
