// Text clean-up and list building.
#include "rptValueText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace rptvt {

namespace {

// The output never gets ahead of the reading position, so strlen(source) + 1 bytes are enough and
// destination may be source itself. A null source returns 0 and leaves destination as it was.
int filterChars(const char* source, char* destination, const char* removed) {
    if (!source) return 0;
    char* out = destination;
    for (const char* p = source; *p; ++p)
        if (!std::strchr(removed, *p)) *out++ = *p;
    *out = '\0';
    return 1;
}

}  // namespace

int weedOutSpace(const char* source, char* destination) { return filterChars(source, destination, " /"); }

// Path separators and the drive colon go as well, so this suits a single name and not a whole
// path: "C:/a b" becomes "Cab".
int weedOutInvalidPath(const char* source, char* destination) { return filterChars(source, destination, " /:*?\"<>|"); }

// Looks for a byte with its high bit set, which each byte of a non-ASCII character has in UTF-8.
// Null and empty texts count as ASCII.
bool isAsciiStr(const char* text) {
    if (!text) return true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p & 0x80) return false;
    return true;
}

// Only blanks are skipped, not tabs. size is the room in destination; with 0 or less nothing is
// written, yet the result is 1.
int weedOutPrecedingSpace(const char* source, char* destination, int size) {
    if (!source || !destination) return 0;
    while (*source == ' ') ++source;
    if (size <= 0) return 1;
    copyOut(destination, source, static_cast<size_t>(size));
    return 1;
}

// Drops one leading backquote, and turns each '+' together with the character after it into one
// blank: "`Mail++Box" becomes "Mail Box". An empty entry or a lone backquote returns 0 and leaves
// destination untouched.
int weedOutAppSymbol(const char* source, char* destination) {
    if (!source || !*source) return 0;
    const char* p = source;
    if (*p == '`') {
        if (p[1] == '\0') return 0;
        ++p;
    }
    char* out = destination;
    while (*p) {
        if (*p == '+') {
            *out++ = ' ';
            // A '+' at the very end has no character after it; stepping on by two would jump over
            // the terminator and read past the text.
            if (p[1] == '\0') break;
            p += 2;
        } else {
            *out++ = *p++;
        }
    }
    *out = '\0';
    return 1;
}

// Keeps what follows the second slash, later slashes included: "a/b/c/d" gives "c/d". With fewer
// than two slashes it returns 0 and out keeps its old value.
int weedOutMBSymbol(const std::string& entry, std::string& out) {
    if (entry.empty()) return 0;
    size_t first = entry.find('/');
    if (first == std::string::npos) return 0;
    size_t second = entry.find('/', first + 1);
    if (second == std::string::npos) return 0;
    out = entry.substr(second + 1);
    return 1;
}

// Like weedOutMBSymbol, but cuts after the first slash: "a/b/c" gives "b/c".
int weedOutDocSymbol(const std::string& entry, std::string& out) {
    if (entry.empty()) return 0;
    size_t first = entry.find('/');
    if (first == std::string::npos) return 0;
    out = entry.substr(first + 1);
    return 1;
}

// Joins the part before the first slash, a colon, the text between the first two bars and, if long
// enough, the text from the third bar to the next slash. "srv/a|box|id|name/more" gives
// "srv:boxname". If a separator is missing it returns 0.
int weedOutSymbol(const std::string& entry, std::string& out) {
    // The whole entry is examined; stored content entries are unbounded.
    if (entry.empty()) return 0;
    size_t slash = entry.find('/');
    if (slash == std::string::npos) return 0;
    std::string result = entry.substr(0, slash) + ":";
    // Each search starts after the separator found before it, so bars ahead of the first slash are
    // ignored and the order slash, three bars, slash is enforced.
    size_t bar1 = entry.find('|', slash + 1);
    if (bar1 == std::string::npos) return 0;
    size_t bar2 = entry.find('|', bar1 + 1);
    if (bar2 == std::string::npos) return 0;
    result += entry.substr(bar1 + 1, bar2 - bar1 - 1);
    size_t bar3 = entry.find('|', bar2 + 1);
    if (bar3 == std::string::npos) return 0;
    size_t slash2 = entry.find('/', bar3 + 1);
    if (slash2 == std::string::npos) return 0;
    // The last part counts only with more than three bytes: "name" is added, "abc" is left out and
    // the result is then "srv:box".
    if (slash2 - bar3 - 1 > 3) result += entry.substr(bar3 + 1, slash2 - bar3 - 1);
    // out is assigned only here, so a failed call leaves the caller's text as it was.
    out = result;
    return 1;
}

namespace {

// Runs the string version into a local string and copies to the buffer only on success, so
// destination keeps its content when the entry does not have the expected form.
int toBuffer(int (*fn)(const std::string&, std::string&), const std::string& entry, char* destination, size_t size) {
    std::string out;
    if (!fn(entry, out)) return 0;
    copyOut(destination, out, size);
    return 1;
}

}  // namespace

int weedOutMBSymbol(const std::string& entry, char* destination, size_t size) {
    // The cast names the overload with two strings, which does the parsing; this overload only
    // adds the copy to a buffer.
    return toBuffer(static_cast<int (*)(const std::string&, std::string&)>(&weedOutMBSymbol), entry, destination, size);
}

int weedOutDocSymbol(const std::string& entry, char* destination, size_t size) {
    return toBuffer(static_cast<int (*)(const std::string&, std::string&)>(&weedOutDocSymbol), entry, destination,
                    size);
}

int weedOutSymbol(const std::string& entry, char* destination, size_t size) {
    return toBuffer(static_cast<int (*)(const std::string&, std::string&)>(&weedOutSymbol), entry, destination, size);
}

// Cuts the text in place at the first c. A text without c stays whole and still returns 1; only a
// null text returns 0.
int weedOutPath(char* text, char c) {
    if (!text) return 0;
    if (char* p = std::strchr(text, c)) *p = '\0';
    return 1;
}

int weedOutPath(std::string& text, char c) {
    size_t pos = text.find(c);
    if (pos != std::string::npos) text.erase(pos);
    return 1;
}

namespace {

// Appends text to the terminated text in buffer (size bytes in all).
void appendBounded(char* buffer, size_t size, const std::string& text) {
    if (!buffer || size == 0) return;
    // strnlen stops at size, so a buffer without a terminator is not read beyond its end. Such a
    // buffer gets its last byte set to the terminator and nothing is appended.
    const size_t used = strnlen(buffer, size);
    if (used >= size) {
        buffer[size - 1] = '\0';
        return;
    }
    // The room handed on is what is left, including the old terminator's byte: "abcde" in a buffer
    // of 8 leaves 3.
    copyOut(buffer + used, text, size - used);
}

}  // namespace

// Adds the joining word only when the buffer already holds text, so a caller can call it before
// each item and the first one gets no joiner. The or and comma versions work alike.
void shouldIAddAnd(char* buffer, size_t size) {
    if (buffer && size && *buffer) appendBounded(buffer, size, " and ");
}

void shouldIAddOr(char* buffer, size_t size) {
    if (buffer && size && *buffer) appendBounded(buffer, size, " or ");
}

void shouldIAddComma(char* buffer, size_t size) {
    if (buffer && size && *buffer) appendBounded(buffer, size, ", ");
}

void shouldIAddComma(std::string& text) {
    if (!text.empty()) text += ", ";
}

// Works from the right end and expects digits alone, as a sign or decimal point would be counted
// like a digit. "1234567" gets a comma at position 4, then one at position 1, giving "1,234,567";
// "123" stays as it is.
std::string groupThousands(const std::string& digits) {
    std::string s = digits;
    int counter = 0;
    for (size_t pos = s.size(); pos >= 1; --pos) {
        ++counter;
        if (counter % 4 == 0) {
            s.insert(pos, 1, ',');
            // Counts the inserted comma as well, so that the next multiple of four comes after
            // three more digits: from 5, the next three steps reach 8.
            ++counter;
        }
    }
    return s;
}

int addCommasToString(char* buffer, int size) {
    if (!buffer) return 0;
    // The grouped text is built in a string of its own before the buffer is overwritten. With a
    // size of 0 or less the buffer keeps the plain digits and the result is still 1.
    std::string grouped = groupThousands(buffer);
    if (size > 0) copyOut(buffer, grouped, static_cast<size_t>(size));
    return 1;
}

bool isTextFormat(int format) { return format == 2 || format == 5; }

// The two lists do not cover all numbers: a format in neither, such as 6, gets superscript marks
// from symbolText but no separator from commaDue.
bool isHtmlFormat(int format) { return format == 1 || format == 3 || format == 4 || format == 13; }

namespace {

std::string symbolText(const char* mark, int format) {
    const char* m = mark ? mark : "";
    if (isTextFormat(format)) return std::string("(") + m + ")";
    return std::string("<SUP>") + m + "</SUP>";
}

// A separator is due only between superscript marks, hence only when the text already holds one.
// Text formats put each mark in brackets and get none.
bool commaDue(const char* text, int format) { return isHtmlFormat(format) && std::strstr(text, "<SUP>"); }

}  // namespace

char* addSymbol(char* buffer, size_t size, const char* mark, int format) {
    if (!buffer) return buffer;
    appendBounded(buffer, size, symbolText(mark, format));
    return buffer;
}

// The returned pointer belongs to text and holds only until text is changed.
const char* addSymbol(std::string& text, const char* mark, int format) {
    text += symbolText(mark, format);
    return text.c_str();
}

char* addComma(char* buffer, size_t size, const char* separator, int format) {
    if (!buffer || size == 0) return buffer;
    // The length check comes first because commaDue searches up to a terminator, which must lie
    // inside the buffer. Format 1 is passed to get superscript, the form that the mark before it
    // has.
    if (strnlen(buffer, size) < size && commaDue(buffer, format)) appendBounded(buffer, size, symbolText(separator, 1));
    return buffer;
}

const char* addComma(std::string& text, const char* separator, int format) {
    if (commaDue(text.c_str(), format)) text += symbolText(separator, 1);
    return text.c_str();
}

namespace {

// Returns 0 for no values, 1 when the first value is the special one, and 2 when out holds a list.
// The special value is 0, or UINT64_MAX when flag is true, and is looked for in first place only.
// out is empty for 0 and 1; {5, 7} gives "(5,7)" and 2.
template <class C>
int listString(const C& values, std::string& out, bool flag) {
    out.clear();
    if (values.empty()) return 0;
    const uint64_t first = *values.begin();
    if ((!flag && first == 0) || (flag && first == UINT64_MAX)) return 1;
    out = "(";
    bool firstItem = true;
    for (uint64_t v : values) {
        if (!firstItem) out += ",";
        firstItem = false;
        char buf[32];
        // Values are printed as signed: where long has 64 bits, UINT64_MAX appears as -1.
        std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(v));
        out += buf;
    }
    out += ")";
    return 2;
}

}  // namespace

int getListString(const std::vector<uint64_t>& values, std::string& out, bool flag) {
    return listString(values, out, flag);
}

int getListString(const std::list<uint64_t>& values, std::string& out, bool flag) {
    return listString(values, out, flag);
}

void convertVec2List(std::list<uint64_t>& out, const std::vector<uint64_t>& values) {
    out.assign(values.begin(), values.end());
}

std::string catMsgs(uint32_t first, uint32_t second, long long localeId) {
    return locText(first, localeId) + " " + locText(second, localeId);
}

// A null marker takes listMarker, while an empty one gives a line without any mark. The colon and
// blank follow even when the label is null.
std::string& getBulletString(std::string& text, const char* label, const char* marker, const std::string& listMarker) {
    text += marker ? std::string(marker) : listMarker;
    text += label ? label : "";
    text += ": ";
    return text;
}

// target must be null or come from new[], as it is freed here, and the caller owns the new array.
// An empty or null source keeps the old text. source must not point into target, which is gone
// before the copy is made.
void myNewStrCpy(char*& target, const char* source) {
    if (!source || !*source) return;
    delete[] target;
    size_t n = std::strlen(source);
    target = new char[n + 1];
    std::memcpy(target, source, n + 1);
}

void myNewSprintf(char*& target, const char* first, const char* second) {
    if (!second || !*second) return;
    if (!first) first = "";
    delete[] target;
    // The ten extra bytes cover the three blanks and the terminator of the format below: "a" and
    // "b" give " a b ". As in myNewStrCpy, neither input may point into the old target.
    size_t n = std::strlen(first) + std::strlen(second) + 10;
    target = new char[n];
    std::snprintf(target, n, " %s %s ", first, second);
}

void replaceChr(std::string& text, char from, char to) {
    if (from == to) return;
    for (char& c : text)
        if (c == from) c = to;
}

std::wstring stringReplaceAll(std::wstring text, std::wstring pattern, std::wstring replacement) {
    // An empty pattern would be found at every position, so the text is returned as it came.
    if (pattern.empty()) return text;
    // A replacement that holds the pattern again would be found forever:
    // then the search goes on after the replacement.
    const bool selfSimilar = replacement.find(pattern, 1) != std::wstring::npos;
    size_t pos = text.find(pattern, 0);
    while (pos != std::wstring::npos) {
        text.replace(pos, pattern.size(), replacement);
        pos = text.find(pattern, selfSimilar ? pos + replacement.size() : pos + 1);
    }
    return text;
}

std::string wideToUtf8(const wchar_t* text) {
    std::string out;
    if (!text) return out;
    for (const wchar_t* p = text; *p; ++p) {
        uint32_t cp = static_cast<uint32_t>(*p);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::wstring utf8ToWide(const char* text) {
    std::wstring out;
    if (!text) return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char c = *p;
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character, such as a stray continuation byte.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // Masks off the length bits of the lead byte, leaving its share of the code point; for -1
        // the value is not used.
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        int taken = 1;
        for (int i = 1; extra > 0 && i <= extra; ++i, ++taken) {
            // The terminator is no continuation byte either, so a character cut off at the end of
            // the text stops here and nothing after the terminator is read.
            if ((p[i] & 0xC0) != 0x80) {
                extra = -1;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (extra < 0) {
            out += static_cast<wchar_t>(0xFFFD);  // a byte that starts no character
            // Only one byte is given up, so decoding starts afresh at the next: E2 82 41 gives two
            // replacement characters and then "A".
            p += 1;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        // taken counts the lead byte and its continuation bytes, so E2 82 AC moves on by 3.
        p += taken;
    }
    return out;
}

}  // namespace rptvt

// ---------------------------------------------------------------------------
// genReportBase members
// ---------------------------------------------------------------------------

#include "genReportBase.h"

int genReportBase::weedOutSpace(const char* source, char* destination) {
    return rptvt::weedOutSpace(source, destination);
}
int genReportBase::weedOutInvalidPath(const char* source, char* destination) {
    return rptvt::weedOutInvalidPath(source, destination);
}
bool genReportBase::isAsciiStr(const char* text) { return rptvt::isAsciiStr(text); }
int genReportBase::weedOutPrecedingSpace(const char* source, char* destination, int size) {
    return rptvt::weedOutPrecedingSpace(source, destination, size);
}
int genReportBase::weedOutAppSymbol(const char* source, char* destination) {
    return rptvt::weedOutAppSymbol(source, destination);
}
// This and the next two wrappers take no size: destination must have room for rptvt::kTextBufSize
// bytes.
int genReportBase::weedOutMBSymbol(std::string entry, char* destination) {
    return rptvt::weedOutMBSymbol(entry, destination, rptvt::kTextBufSize);
}
int genReportBase::weedOutDocSymbol(std::string entry, char* destination) {
    return rptvt::weedOutDocSymbol(entry, destination, rptvt::kTextBufSize);
}
int genReportBase::weedOutSymbol(std::string entry, char* destination) {
    return rptvt::weedOutSymbol(entry, destination, rptvt::kTextBufSize);
}
int genReportBase::weedOutPath(char* text, char c) { return rptvt::weedOutPath(text, c); }
int genReportBase::weedOutPath(std::string& text, char c) { return rptvt::weedOutPath(text, c); }
void genReportBase::shouldIAddAnd(char* buffer, size_t size) { rptvt::shouldIAddAnd(buffer, size); }
void genReportBase::shouldIAddOr(char* buffer, size_t size) { rptvt::shouldIAddOr(buffer, size); }
void genReportBase::shouldIAddComma(char* buffer, size_t size) { rptvt::shouldIAddComma(buffer, size); }
void genReportBase::shouldIAddComma(std::string& text) { rptvt::shouldIAddComma(text); }
int genReportBase::addCommasToString(char* buffer, int size) { return rptvt::addCommasToString(buffer, size); }

// The report's own format decides between brackets and superscript here and in the wrappers that
// follow, so marks match the file being written.
char* genReportBase::addSymbol(char* buffer, size_t size, const char* mark) {
    return rptvt::addSymbol(buffer, size, mark, static_cast<int>(m_format));
}
const char* genReportBase::addSymbol(std::string& text, const char* mark) {
    return rptvt::addSymbol(text, mark, static_cast<int>(m_format));
}
char* genReportBase::addComma(char* buffer, size_t size, const char* separator) {
    return rptvt::addComma(buffer, size, separator, static_cast<int>(m_format));
}
const char* genReportBase::addComma(std::string& text, const char* separator) {
    return rptvt::addComma(text, separator, static_cast<int>(m_format));
}

int genReportBase::getListString(std::vector<uint64_t> values, std::string& out, bool flag) {
    return rptvt::getListString(values, out, flag);
}
int genReportBase::getListString(std::list<uint64_t> values, std::string& out, bool flag) {
    return rptvt::getListString(values, out, flag);
}
void genReportBase::convertVec2List(std::list<uint64_t>& out, std::vector<uint64_t> values) {
    rptvt::convertVec2List(out, values);
}

char* genReportBase::catMsgs(char* buffer, unsigned int first, unsigned int second) {
    // Two texts of at most 1,023 bytes, a blank and the terminator.
    return rptvt::copyOut(buffer, rptvt::catMsgs(first, second, m_locId), 2047);
}

// Without a marker the report's list mark is used; if that is null too, the line starts with the
// label.
std::string& genReportBase::getBulletString(std::string& text, const char* label, const char* marker) {
    return rptvt::getBulletString(text, label, marker, m_listMark ? m_listMark : "");
}

std::string& genReportBase::getBulletString(std::string& text, unsigned int labelId, const char* marker) {
    const std::string label = rptvt::locText(labelId, m_locId);
    // label outlives the call, so its pointer stays valid while the other overload appends it.
    return getBulletString(text, label.c_str(), marker);
}

void genReportBase::myNewStrCpy(char*& target, const char* source) { rptvt::myNewStrCpy(target, source); }
void genReportBase::myNewSprintf(char*& target, const char* first, const char* second) {
    rptvt::myNewSprintf(target, first, second);
}
void genReportBase::replaceChr(std::string& text, char from, char to) { rptvt::replaceChr(text, from, to); }
std::wstring genReportBase::stringReplaceAll(std::wstring text, std::wstring pattern, std::wstring replacement) {
    // The parameters are this method's own copies, so they can be moved on without touching the
    // caller's strings.
    return rptvt::stringReplaceAll(std::move(text), std::move(pattern), std::move(replacement));
}
