// Escaping of data for the report formats (see genRptEscape.h).
#include "genRptEscape.h"

#include "rptListItems.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

std::string delimitedField(const std::string& value, const std::string& delimiter) {
    bool quote = value.find('"') != std::string::npos || value.find('\n') != std::string::npos ||
                 value.find('\r') != std::string::npos ||
                 (!delimiter.empty() && value.find(delimiter) != std::string::npos);
    if (!quote) return value;
    std::string out;
    out.reserve(value.size() + 8);
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

namespace {
// The tag names that data may carry as mark-up, listed by first letter.
struct TagNames {
    std::vector<std::string> byLetter[26];
    TagNames() {
        static const char* const kNames[] = {
            "a",     "b",     "basefont", "big",   "blockquote", "body",  "br",    "caption", "center", "code", "col",
            "dd",    "div",   "dl",       "dt",    "em",         "font",  "form",  "h1",      "h2",     "h3",   "h4",
            "h5",    "h6",    "head",     "hr",    "html",       "i",     "img",   "input",   "label",  "li",   "link",
            "meta",  "nobr",  "ol",       "p",     "pre",        "small", "span",  "strike",  "strong", "sub",  "sup",
            "table", "tbody", "td",       "tfoot", "th",         "thead", "title", "tr",      "tt",     "u",    "ul",
        };
        for (const char* n : kNames) byLetter[n[0] - 'a'].emplace_back(n);
    }
};
}  // namespace

bool isMarkupTagName(const char* name, size_t length) {
    // Called for every tag-like run of every text field: no search, a look
    // at the few names of the first letter.  Compared in lower case.
    static const TagNames kTags;
    char folded[16];
    if (length == 0 || length >= sizeof folded) return false;  // no known name is that long
    for (size_t i = 0; i < length; ++i)
        folded[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    const unsigned first = static_cast<unsigned>(static_cast<unsigned char>(folded[0])) - 'a';
    if (first >= 26) return false;
    for (const std::string& known : kTags.byLetter[first])
        if (known.size() == length && std::memcmp(known.data(), folded, length) == 0) return true;
    return false;
}

bool isMarkupTagName(const std::string& name) { return isMarkupTagName(name.data(), name.size()); }

// One pass: what is kept moves down over the tags that go.
void stripMarkupTagsInPlace(std::string& s) {
    const size_t size = s.size();
    const size_t from = s.find('<');
    if (from == std::string::npos) return;
    char* const d = &s[0];
    size_t write = from, read = from;
    while (read < size) {
        if (d[read] != '<') {
            // The run up to the next "<" moves down whole.
            const void* ltp = std::memchr(d + read, '<', size - read);
            const size_t next = ltp ? static_cast<size_t>(static_cast<const char*>(ltp) - d) : size;
            if (write != read) std::memmove(d + write, d + read, next - read);
            write += next - read;
            read = next;
            continue;
        }
        const void* gtp = std::memchr(d + read, '>', size - read);
        if (!gtp) break;  // a "<" without a later ">" stays, and so does the rest
        const size_t gt = static_cast<size_t>(static_cast<const char*>(gtp) - d);
        size_t i = read + 1;
        if (i < size && d[i] == '/') ++i;
        const size_t start = i;
        while (i < size && std::isalnum(static_cast<unsigned char>(d[i]))) ++i;
        const bool ends = i < size && (d[i] == '>' || d[i] == '/' || std::isspace(static_cast<unsigned char>(d[i])));
        if (i > start && ends && isMarkupTagName(d + start, i - start))
            read = gt + 1;  // the tag goes
        else
            d[write++] = d[read++];  // data such as "<script>" or "a < b"
    }
    if (read < size && write != read) std::memmove(d + write, d + read, size - read);
    s.resize(write + (size - read));
}

std::string stripMarkupTags(const std::string& value) {
    std::string s(value);
    stripMarkupTagsInPlace(s);
    return s;
}

htmlMarkup htmlMarkup::raw(const std::string& fragment, const std::string& plainEquivalent) {
    htmlMarkup m;
    m.appendRaw(fragment, plainEquivalent);
    return m;
}

htmlMarkup htmlMarkup::text(const char* data) {
    htmlMarkup m;
    m.appendText(data);
    return m;
}

// A source that setEscaped left as the HTML form becomes a string of its own
// before anything is appended to it.
void htmlMarkup::ownSource() {
    if (!m_sourceIsHtml) return;
    m_source = m_html;
    m_sourceIsHtml = false;
}

htmlMarkup& htmlMarkup::appendRaw(const std::string& fragment, const std::string& plainEquivalent) {
    ownSource();
    m_html += fragment;
    m_plain += plainEquivalent;
    m_source += fragment;
    if (!m_items) m_items = rptlist::holdsItem(fragment);
    return *this;
}

htmlMarkup& htmlMarkup::appendText(const char* data) {
    if (data) {
        ownSource();
        const size_t n = std::strlen(data);
        platform::htmlEscapeAppend(m_html, data, n);  // escaped in place, no string of its own
        m_plain.append(data, n);
        m_source.append(data, n);
    }
    return *this;
}

void htmlMarkup::setEscaped(const std::string& data) {
    m_html.clear();
    platform::htmlEscapeAppend(m_html, data.data(), data.size());
    m_plain = data;
    m_sourceIsHtml = true;  // the escaped text is the source too (no copy per cell)
    m_items = false;
}

htmlMarkup& htmlMarkup::append(const htmlMarkup& other) {
    ownSource();
    m_html += other.m_html;
    m_plain += other.m_plain;
    m_source += other.source();
    m_items = m_items || other.m_items;
    return *this;
}

static void replaceAllLf(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\n')
            out += "<BR>";
        else
            out += c;
    }
    s.swap(out);
}

void htmlMarkup::lineFeedsToBreaks() {
    ownSource();
    replaceAllLf(m_html);
    replaceAllLf(m_source);
}
