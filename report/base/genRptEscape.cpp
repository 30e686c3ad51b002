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

}  // namespace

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
