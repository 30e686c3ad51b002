// Escaping of data for the report formats (see genRptEscape.h).
#include "genRptEscape.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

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

bool isMarkupTagName(const char* name, size_t length) {
    // Sorted, for a binary search; names are compared in lower case.
    static const char* const kNames[] = {
        "a",     "b",     "basefont", "big",   "blockquote", "body",  "br",    "caption", "center", "code", "col",
        "dd",    "div",   "dl",       "dt",    "em",         "font",  "form",  "h1",      "h2",     "h3",   "h4",
        "h5",    "h6",    "head",     "hr",    "html",       "i",     "img",   "input",   "label",  "li",   "link",
        "meta",  "nobr",  "ol",       "p",     "pre",        "small", "span",  "strike",  "strong", "sub",  "sup",
        "table", "tbody", "td",       "tfoot", "th",         "thead", "title", "tr",      "tt",     "u",    "ul",
    };
    char folded[16];
    if (length == 0 || length >= sizeof folded) return false;  // no known name is that long
    for (size_t i = 0; i < length; ++i)
        folded[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    folded[length] = '\0';
    return std::binary_search(std::begin(kNames), std::end(kNames), folded,
                              [](const char* x, const char* y) { return std::strcmp(x, y) < 0; });
}

bool isMarkupTagName(const std::string& name) { return isMarkupTagName(name.data(), name.size()); }

void stripMarkupTagsInPlace(std::string& s) {
    size_t from = 0;
    while (true) {
        size_t lt = s.find('<', from);
        if (lt == std::string::npos) break;
        size_t gt = s.find('>', lt);
        if (gt == std::string::npos) break;  // a "<" without a later ">" stays
        size_t i = lt + 1;
        if (i < s.size() && s[i] == '/') ++i;
        size_t start = i;
        while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i]))) ++i;
        bool ends = i < s.size() && (s[i] == '>' || s[i] == '/' || std::isspace(static_cast<unsigned char>(s[i])));
        if (i > start && ends && isMarkupTagName(s.data() + start, i - start)) {
            s.erase(lt, gt - lt + 1);
            from = lt;
        } else {
            from = lt + 1;  // data such as "<script>" or "a < b"
        }
    }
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

htmlMarkup& htmlMarkup::appendRaw(const std::string& fragment, const std::string& plainEquivalent) {
    m_html += fragment;
    m_plain += plainEquivalent;
    m_source += fragment;
    return *this;
}

htmlMarkup& htmlMarkup::appendText(const char* data) {
    if (data) {
        m_html += htmlText(data);
        m_plain += data;
        m_source += data;
    }
    return *this;
}

htmlMarkup& htmlMarkup::append(const htmlMarkup& other) {
    m_html += other.m_html;
    m_plain += other.m_plain;
    m_source += other.m_source;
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
    replaceAllLf(m_html);
    replaceAllLf(m_source);
}
