// Escaping of data for the report formats (see genRptEscape.h).
#include "genRptEscape.h"

#include <cctype>
#include <cstring>
#include <set>
#include <strings.h>

namespace {

std::string lower(const std::string& s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Bare inline tags that a report text may carry for layout.  They have no
// attributes, so they can neither run code nor load anything.
bool isAllowedBareTag(const char* p, size_t* length)
{
    static const char* const kTags[] = {
        "<br>", "<br/>", "<br />", "<sup>", "</sup>", "<sub>", "</sub>", "<li>", "</li>", "<b>", "</b>",
        "<strong>", "</strong>", "<i>", "</i>", "<u>", "</u>", "<em>", "</em>",
    };
    for (const char* tag : kTags) {
        size_t n = std::strlen(tag);
        if (strncasecmp(p, tag, n) == 0) {
            *length = n;
            return true;
        }
    }
    return false;
}

bool isEntity(const char* p, size_t* length)
{
    // p points at '&'
    static const char* const kNamed[] = {"&nbsp;", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#39;"};
    for (const char* e : kNamed) {
        size_t n = std::strlen(e);
        if (std::strncmp(p, e, n) == 0) {
            *length = n;
            return true;
        }
    }
    if (p[1] == '#') {
        size_t i = 2;
        bool hex = (p[i] == 'x' || p[i] == 'X');
        if (hex) ++i;
        size_t digits = 0;
        while (digits < 8 && (hex ? std::isxdigit(static_cast<unsigned char>(p[i]))
                                  : std::isdigit(static_cast<unsigned char>(p[i])))) {
            ++i;
            ++digits;
        }
        if (digits > 0 && p[i] == ';') {
            *length = i + 1;
            return true;
        }
    }
    return false;
}

void escapeChar(char c, std::string& out)
{
    // Control characters other than tab, line feed and carriage return have
    // no place in HTML: they are dropped.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') return;
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out += c; break;
    }
}

}  // namespace

std::string htmlText(const char* value)
{
    std::string out;
    if (!value) return out;
    out.reserve(std::strlen(value) + 16);
    for (const char* p = value; *p;) {
        size_t n = 0;
        if (*p == '<' && isAllowedBareTag(p, &n)) {
            out.append(p, n);
            p += n;
        } else if (*p == '&' && isEntity(p, &n)) {
            out.append(p, n);
            p += n;
        } else {
            escapeChar(*p, out);
            ++p;
        }
    }
    return out;
}

std::string htmlAttr(const char* value)
{
    std::string out;
    if (!value) return out;
    for (const char* p = value; *p; ++p) escapeChar(*p, out);
    return out;
}

std::string delimitedField(const std::string& value, const std::string& delimiter)
{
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

bool isMarkupTagName(const std::string& name)
{
    static const std::set<std::string> kNames = {
        "a", "b", "basefont", "big", "blockquote", "body", "br", "caption", "center", "code", "col", "dd", "div",
        "dl", "dt", "em", "font", "form", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "html", "i", "img",
        "input", "label", "li", "link", "meta", "nobr", "ol", "p", "pre", "small", "span", "strike", "strong",
        "sub", "sup", "table", "tbody", "td", "tfoot", "th", "thead", "title", "tr", "tt", "u", "ul",
    };
    return kNames.count(lower(name)) != 0;
}

std::string stripMarkupTags(const std::string& value)
{
    std::string s(value);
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
        std::string name = s.substr(start, i - start);
        bool ends = i < s.size() && (s[i] == '>' || s[i] == '/' || std::isspace(static_cast<unsigned char>(s[i])));
        if (!name.empty() && ends && isMarkupTagName(name)) {
            s.erase(lt, gt - lt + 1);
            from = lt;
        } else {
            from = lt + 1;  // data such as "<script>" or "a < b"
        }
    }
    return s;
}

htmlMarkup htmlMarkup::raw(const std::string& fragment, const std::string& plainEquivalent)
{
    htmlMarkup m;
    m.appendRaw(fragment, plainEquivalent);
    return m;
}

htmlMarkup htmlMarkup::text(const char* data)
{
    htmlMarkup m;
    m.appendText(data);
    return m;
}

htmlMarkup& htmlMarkup::appendRaw(const std::string& fragment, const std::string& plainEquivalent)
{
    m_html += fragment;
    m_plain += plainEquivalent;
    m_source += fragment;
    return *this;
}

htmlMarkup& htmlMarkup::appendText(const char* data)
{
    if (data) {
        m_html += htmlText(data);
        m_plain += data;
        m_source += data;
    }
    return *this;
}

htmlMarkup& htmlMarkup::append(const htmlMarkup& other)
{
    m_html += other.m_html;
    m_plain += other.m_plain;
    m_source += other.m_source;
    return *this;
}

static void replaceAllLf(std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\n') out += "<BR>";
        else out += c;
    }
    s.swap(out);
}

void htmlMarkup::lineFeedsToBreaks()
{
    replaceAllLf(m_html);
    replaceAllLf(m_source);
}
