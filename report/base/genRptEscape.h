// Escaping of data for the report formats.
//
// The writer's rule: a value from outside (database, options, catalogue, a
// remote machine) is escaped where it enters the document; mark-up that the
// system writes itself goes out byte for byte.
//
//  htmlText(v)   HTML element text and
//  htmlAttr(v)   HTML attribute value: both are the platform's one escaper
//                (platform::htmlEscape, YvHtml.h).  A value is escaped
//                whole: "&", "<", ">", '"' and "'" become entities, so no
//                tag or entity in data passes through as mark-up ("<b>" shows
//                as "<b>", a literal "&amp;" as "&amp;").  Control characters
//                other than tab, line feed and carriage return are dropped.
//  htmlMarkup    a fragment composed of the system's own raw mark-up and of
//                escaped text pieces; its plain() form is the text pieces
//                alone, for delimited-text output.
//  delimitedField(v, delimiter)  one delimited-text field: quoted, with inner
//                quotes doubled, when it holds the delimiter, a quote, a
//                carriage return or a line feed; otherwise unchanged.
//  stripMarkupTags(v)  removes the mark-up tags (known HTML tag names, with
//                or without attributes) from a report text; other "<...>"
//                text, such as "<script>" in a value, is kept as data.
//                stripMarkupTagsInPlace(s) does the same to s itself.
#pragma once

#include <cstring>
#include <string>

#include "YvHtml.h"

inline std::string htmlText(const char* value) {
    std::string out;
    if (value) platform::htmlEscapeAppend(out, value, std::strlen(value));
    return out;
}
inline std::string htmlText(const std::string& value) { return platform::htmlEscape(value); }
inline std::string htmlAttr(const char* value) { return htmlText(value); }
inline std::string htmlAttr(const std::string& value) { return platform::htmlEscape(value); }
std::string delimitedField(const std::string& value, const std::string& delimiter);
bool isMarkupTagName(const std::string& name);
bool isMarkupTagName(const char* name, size_t length);
std::string stripMarkupTags(const std::string& value);
void stripMarkupTagsInPlace(std::string& s);

class htmlMarkup {
public:
    htmlMarkup() = default;
    // The system's own mark-up; plainEquivalent is what it stands for in
    // delimited text (usually nothing).
    static htmlMarkup raw(const std::string& fragment, const std::string& plainEquivalent = std::string());
    // Data: escaped with htmlText.
    static htmlMarkup text(const char* data);
    static htmlMarkup text(const std::string& data) { return text(data.c_str()); }

    htmlMarkup& appendRaw(const std::string& fragment, const std::string& plainEquivalent = std::string());
    htmlMarkup& appendText(const char* data);
    htmlMarkup& appendText(const std::string& data) { return appendText(data.c_str()); }
    htmlMarkup& append(const htmlMarkup& other);
    // Becomes data escaped whole, as one piece of the system's mark-up (a
    // cell value: the escaped text is also what the layout measures), in
    // the buffers it already has.
    void setEscaped(const std::string& data);

    const std::string& html() const { return m_html; }
    const std::string& plain() const { return m_plain; }
    // Raw pieces and unescaped text pieces: the text as the report composed
    // it, for layout measures (the long-word rule) and emptiness.
    const std::string& source() const { return m_sourceIsHtml ? m_html : m_source; }
    // The text a reader sees of it, as data: the text pieces as given, with
    // the raw pieces between them (so that two pieces parted by a break stay
    // two words), the data itself after setEscaped.
    const std::string& shownText() const { return m_sourceIsHtml ? m_plain : m_source; }
    bool empty() const { return source().empty() && m_html.empty(); }
    // Replaces every line feed by "<BR>" in the HTML and source forms.
    void lineFeedsToBreaks();
    // Whether a raw piece holds a list item ("<LI>"): the writer then puts
    // the items that stand outside a list inside one (rptListItems.h).
    bool holdsItems() const { return m_items; }

private:
    void ownSource();

    std::string m_html;
    std::string m_plain;
    std::string m_source;
    bool m_sourceIsHtml = false;  // setEscaped: source() is m_html
    bool m_items = false;         // a raw piece holds a list item
};
