// genReportBase: HTML primitives, the format-neutral table writer and the
// delimited-text field writer.
//
// Every fragment below is the system's own and goes out byte for byte; the
// values placed into it are escaped first (htmlText for element text,
// htmlAttr for attribute values, genRptEscape.h).  Nothing is written without
// an open report file.
#include "genReportBase.h"
#include "YvTailBlock.h"
#include "rptDigits.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "EvLocText.h"
#include "YVPlatformInfo.h"
#include "rptColumnTable.h"
#include "rptListItems.h"
#include "rptRowLines.h"

namespace {

constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr uint32_t kCriteriaHeadingId = 0x3D000117;

using rptvt::formatText;

inline const char* orEmpty(const char* s) { return s ? s : ""; }
inline bool isEmpty(const char* s) { return !s || !*s; }

// The reports whose cells write a value's line feeds as breaks.
inline bool lineFeedsBecomeBreaks(long type) { return type == 7791 || type == 7799; }

// Escaped element text, "&nbsp;" for an empty one.
std::string cellText(const char* text) { return isEmpty(text) ? std::string("&nbsp;") : htmlText(text); }
// Composed mark-up as a cell shows it: its list items inside a list.
std::string cellText(const htmlMarkup& m) {
    if (m.empty()) return std::string("&nbsp;");
    return m.holdsItems() ? rptlist::inList(m.html()) : m.html();
}
template <typename Out>
void appendCellHtml(Out& out, const htmlMarkup& m) {
    if (m.holdsItems())
        out += rptlist::inList(m.html());
    else
        out += m.html();
}

std::string attr(const char* s) { return htmlAttr(orEmpty(s)); }

// The style attribute of the spanning cells: "style=\"...\"" or empty.
std::string styleAttr(const char* style) { return style ? "style=\"" + htmlAttr(style) + "\"" : std::string(); }

// An anchor name written without quotes when it is made of name characters
// only, else quoted and escaped, so that a value can never add attributes.
std::string anchorName(const std::string& text) {
    bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ':';
    });
    return plain ? text : "\"" + htmlAttr(text) + "\"";
}

bool isTagStart(const char* p, const char* tag) { return std::strncmp(p, tag, std::strlen(tag)) == 0; }

// Appends a string literal without measuring it.
template <typename Out, size_t N>
inline void appendLiteral(Out& out, const char (&text)[N]) {
    out.append(text, N - 1);
}

}  // namespace

// ===========================================================================
// free helpers
// ===========================================================================

namespace {

// consecutiveNameTooLong of a text whose length is known (at most up to its
// first zero byte, as a string's size is).  A run is the characters between
// two breaks: white space, or the "<" of "<BR>" or "<SUP>" (the characters
// after it count into the new run).  Where the processor has SSE2, sixteen
// bytes are classed at a time and only the breaks are looked at one by one;
// runStart is where the run in progress started.
bool nameRunTooLong(const char* text, size_t length) {
    if (!text || length <= 30) return false;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' '), lt = _mm_set1_epi8('<'), zero = _mm_setzero_si128(),
                  tab = _mm_set1_epi8('\t'), four = _mm_set1_epi8(4);
    size_t runStart = 0;
    // The last block starts 16 bytes before the end, its bytes already
    // looked at left out (length is more than 30, so it starts in the text).
    for (size_t at = 0; at < length; at += 16) {
        if (length - runStart <= 30) return false;  // what is left cannot make a run that long
        unsigned seen = 0;
        if (at + 16 > length) {
            seen = (1u << (at + 16 - length)) - 1;
            at = length - 16;
        }
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i fromTab = _mm_sub_epi8(b, tab);  // TAB, LF, VT, FF and CR: 0 to 4
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, four), fromTab);
        unsigned breaks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                              _mm_or_si128(_mm_cmpeq_epi8(b, space), control),
                              _mm_or_si128(_mm_cmpeq_epi8(b, lt), _mm_cmpeq_epi8(b, zero))))) &
                          ~seen;
        for (; breaks; breaks &= breaks - 1) {
            const size_t i = at + static_cast<size_t>(__builtin_ctz(breaks));
            const char* p = text + i;
            if (*p == '<' && !isTagStart(p, "<BR>") && !isTagStart(p, "<SUP>")) continue;  // a character of the run
            if (i - runStart > 30) return true;
            if (*p == '\0') return false;
            runStart = i + 1;
        }
        if (at + 16 - runStart > 30) return true;
    }
    return false;
#else
    int run = 0;
    const char* const end = text + length;
    for (const char* p = text; *p; ++p) {
        // The bytes left cannot make the run longer than 30.
        if (run + (end - p) <= 30) return false;
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') {
            run = 0;
            continue;
        }
        if (*p == '<' && (isTagStart(p, "<BR>") || isTagStart(p, "<SUP>"))) {
            run = 0;  // the "<" starts the new run; the characters after it count
            continue;
        }
        if (++run > 30) return true;  // the first run that long decides
    }
    return false;
#endif
}

}  // namespace

bool consecutiveNameTooLong(const char* text) { return text && nameRunTooLong(text, std::strlen(text)); }

bool hasHTMLTag(const char* text) {
    if (!text) return false;
    const char* lt = std::strchr(text, '<');
    const char* gt = std::strchr(text, '>');
    if (!lt || !gt || lt > gt) return false;
    unsigned char next = static_cast<unsigned char>(lt[1]);
    return (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
}

void substituteIfTooLong(const char** text, std::string& out) {
    if (!text || !*text) return;
    const char* in = *text;
    if (std::strlen(in) <= 30 || hasHTMLTag(in)) return;
    int run = 0;
    int longest = 0;
    for (const char* p = in; *p; ++p) {
        if (isTagStart(p, "<BR>")) {
            run = 0;
            continue;
        }
        ++run;
        longest = std::max(longest, run);
    }
    if (longest <= 30) return;
    out.clear();
    int counter = 0;
    for (const char* p = in; *p; ++p) {
        out += *p;
        if (isTagStart(p, "<BR>")) counter = -3;
        if (counter > 0 && counter % 30 == 0) out += "<BR>";
        ++counter;
    }
    *text = out.c_str();
}

bool weedOutHtmlTags(const std::string& in, std::string& out) {
    if (in.empty()) return false;
    std::string s = stripMarkupTags(in);
    size_t b = s.find_first_not_of("\n\r ");
    size_t e = s.find_last_not_of("\n\r ");
    out = (b == std::string::npos) ? std::string() : s.substr(b, e - b + 1);
    return true;
}

// ===========================================================================
// HTML primitives
// ===========================================================================

// The page opens its head with the title; the head writers below go on with
// the rest of the head and close it (a page without either closes it
// itself, genRptHeader.cpp), so that the title stands inside the one head.
void genReportBase::htmlStartPage() {
    if (!m_reportFile) return;
    writeRaw("<!DOCTYPE HTML><HTML><HEAD>");
    writeRaw(formatText("<TITLE>%s</TITLE>", htmlText(shown(getReportTitle())).c_str()));
}

void genReportBase::htmlInsertHead() {
    if (!m_reportFile) return;
    writeRaw(
        " \t\t\t\t\t <style type=\"text/css\">\n \t\t\t\t\t li{ list-style-position: inside; padding: 0px; "
        "margin: 0px}\n");
    if (m_reportType == 8010)
        writeRaw(
            "td {background-color:#FFFFFF; vertical-align:text-top; text-align:left; border:1PX solid #aaa; "
            "font-size:1em; padding:5px; font-family: \"HelveticaNeue-Light\", \"Helvetica Neue Light\", "
            "\"Helvetica Neue\", Helvetica, Arial, \"Lucida Grande\", sans-serif; font-weight: 300;}\n \t\t\t\t  "
            "table {background-color:#FFFFFF; border-top-width:1px; text-align:center; margin:0 auto; "
            "border:1PX solid #aaa; border-collapse: collapse}\n \t\t\t\t  .break {background-color:#FFFFFF; "
            "vertical-align:text-top; text-align:left; border:1PX solid #aaa; font-size:1em; }\n \t\t\t\t  "
            ".header {background-color:#CCCCCC; vertical-align:text-top; text-align:center; border:1PX solid "
            "#aaa; font-size:1em; font-weight: bold;}\n \t\t\t\t  .subheader {background-color:#CCCCCC; "
            "vertical-align:text-top; text-align:center; border:1PX solid #aaa; font-size:1em; font-weight: "
            "bold;}\n ");
    writeRaw(
        "</style> <BASEFONT SIZE=2><META http-equiv=Content-Type content=text/html charset=utf-8> \t\t\t\t\t "
        "</head>");
}

void genReportBase::htmlInsertJavaScript() {
    if (!m_reportFile) return;
    writeRaw(
        " \t\t\t\t <style type=\"text/css\"> \t\t\t\t li{ list-style-position: inside; padding: 0px; "
        "margin: 0px} \t\t\t\t </style> \t\t\t\t <link rel=\"stylesheet\" type=\"text/css\" "
        "href=\"../../html/morvane.css\"> \t<script type=\"text/javascript\" "
        "src=\"../../html/coolmenupro.js\"></script>\t<script type=\"text/javascript\" "
        "src=\"menu1.js\"></script> \t<script language=\"javascript\">\t\tfunction showdiv(name){ \t\t\tvar "
        "obj1 = (document.getElementById)? document.getElementById(name) : "
        "eval(\"document.all[name]\");\t\t\t\tif (obj1.style.display==\"none\"){ "
        "\t\t\t\t\tobj1.style.display=\"\";\t\t\t\t\t}else{ \t\t\t\t\tobj1.style.display=\"none\";\t\t\t\t} "
        "\t\t}\t</script>\t<BASEFONT SIZE=2><META http-equiv=Content-Type content=text/html charset=utf-8> "
        "\t</head>");
}

void genReportBase::htmlAddTitle(const char* title) {
    if (!m_reportFile) return;
    writeRaw("<HEAD><TITLE>");
    writeRaw(htmlText(shown(title)));
    writeRaw("</TITLE></HEAD>");
}

void genReportBase::htmlAddCenter(const char* title, const char* subtitle) {
    if (!m_reportFile) return;
    if (!isEmpty(subtitle))
        writeRaw(
            formatText("<font face=\"Tahoma\" size=\"+3\" color=\"#000080\"><CENTER>%s<BR><font "
                       "size=\"+2\">%s</font></CENTER></font>",
                       htmlText(shown(title)).c_str(), htmlText(shown(subtitle)).c_str()));
    else
        writeRaw(formatText("<font face=\"Tahoma\" size=\"+3\" color=\"#000080\"><CENTER>%s</CENTER></font>",
                            htmlText(shown(title)).c_str()));
}

void genReportBase::htmlInsertLine() { writeRaw("<HR />"); }
void genReportBase::htmlInsertBreak() { writeRaw("<BR>"); }
void genReportBase::htmlSetNotesFontSize() { writeRaw("\n<font size=1>"); }
void genReportBase::htmlCloseFontTag() { writeRaw("</font>"); }
void genReportBase::htmlEndPage() {
    // The notice of rows left out for the user's rights, where the page
    // ends without notes that hold it.
    if (!isTextCode()) insertRightsNotice();
    writeRaw("</HTML>");
}

void genReportBase::htmlInsertMessage(const char* message, const char* colour) {
    if (!m_reportFile) return;
    if (isHtmlCode())
        writeRaw(formatText("<font face=\"Tahoma\" size=\"+1\" color=\"%s\"><CENTER>%s</CENTER></font>",
                            attr(colour).c_str(), htmlText(shown(message)).c_str()));
    else if (isTextCode())  // on a line of its own: after the text before it
        writeRaw(lineBreakAfterText() + delimitedField(orEmpty(shown(message)), m_delimiter));
    else  // HTML that becomes a PDF is HTML: escaped the same way
        writeRaw("\n" + htmlText(shown(message)));
}

void genReportBase::htmlStartTable() {
    if (!m_reportFile) return;
    writeRaw("<table style=\"max-width:100%;\"  border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n");
    openTable();
}

void genReportBase::htmlStartTableCenter() {
    if (!m_reportFile) return;
    writeRaw("<table style=\"max-width:100%;\" align=center border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n");
    openTable();
}

void genReportBase::htmlStartTableCenterWithWidth(const char* width) {
    if (!m_reportFile) return;
    writeRaw(formatText("<table  align=center border=\"1\" cellpadding=\"4\" cellspacing=\"0\" width=\"%s\">\n",
                        attr(width).c_str()));
    openTable();
}

void genReportBase::htmlEndTable() {
    if (!m_reportFile) return;
    if (m_openRowKind) htmlEndRow();
    writeRaw("</table>\n");
    if (m_openTables > 0) {
        --m_openTables;
        m_openRowKind = m_outerRowKinds.empty() ? 0 : m_outerRowKinds.back();
        if (!m_outerRowKinds.empty()) m_outerRowKinds.pop_back();
    }
}

void genReportBase::openTable() {
    m_outerRowKinds.push_back(m_openRowKind);
    m_openRowKind = 0;
    ++m_openTables;
}

void genReportBase::htmlStartRow(const char* colour) {
    if (!m_reportFile) return;
    // Begins the row in progress, written when the row ends (after the
    // mark of a group's boundary, which stays: rptrow::kGroupStart).
    flushRow();
    appendLiteral(m_row, "<tr bgcolor=\"");
    m_row += escapedAttr(m_rowColourAttr, colour);
    appendLiteral(m_row, "\" >");
    m_openRowKind = 1;
    for (RowGroup& g : m_rowGroups) ++g.rows;
}

void genReportBase::htmlEndRow() {
    if (!m_reportFile) return;
    if (m_openRowKind == 2)
        appendLiteral(m_row, "</font></TD></TR>");
    else
        appendLiteral(m_row, "</tr>");
    flushRow();
    m_openRowKind = 0;
}

void genReportBase::htmlInsertEmptyRow(int columns, const char* colour) {
    if (!m_reportFile) return;
    writeRaw(formatText("<TR><td COLSPAN=%d BGCOLOR=\"%s\">&nbsp;</TD></TR>", columns,
                        colour ? attr(colour).c_str() : "#CCCCCC"));
}

void genReportBase::htmlInsertSpanningRow(const char* text, int columns, const char* colour) {
    if (!m_reportFile) return;
    writeRaw(
        formatText("<TR><td COLSPAN=%d ALIGN=CENTER VALIGN=TOP BGCOLOR=\"%s\"><font size=\"+1\" "
                   "color=\"#FFFFFF\">%s</font></TD></TR>",
                   columns, attr(colour).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertSpanningRowStart(const char* text, int columns, const char* colour) {
    if (!m_reportFile) return;
    writeRaw(formatText("<TR><td COLSPAN=%d ALIGN=LEFT VALIGN=TOP BGCOLOR=\"%s\"><font size=2>%s", columns,
                        attr(colour).c_str(), cellText(shown(text)).c_str()));
    m_openRowKind = 2;
}

void genReportBase::htmlInsertSpanningRowEnd() {
    if (!m_reportFile) return;
    writeRaw("</font></TD></TR>");
    m_openRowKind = 0;
}

void genReportBase::htmlInsertColumn(const char* text, const char* colour, const char* align, bool bold, int columns,
                                     const char* style) {
    if (!m_reportFile) return;
    if (!bold && columns == 1 && !style && fastHtmlCell(text, colour, align)) return;
    htmlInsertColumn(htmlMarkup::text(orEmpty(text)), colour, align, bold, columns, style);
}

void genReportBase::htmlInsertColumn(const htmlMarkup& content, const char* colour, const char* align, bool bold,
                                     int columns, const char* style) {
    if (!m_reportFile) return;
    if (!bold && columns == 1 && !style && fastHtmlCell(content, colour, align)) return;
    recordShown(content);
    htmlMarkup copy(content);
    if (m_reportType == 7791) copy.lineFeedsToBreaks();
    const bool division = nameRunTooLong(copy.source().c_str(), copy.source().size()) || style != nullptr;
    // Composed in the row in progress: "<td COLSPAN=n bgcolor=... align=...", a
    // second blank before "border" in the empty and the bold cell.
    RptRowBuffer& out = m_row;
    appendLiteral(out, "<td COLSPAN=");
    char digits[24];
    char* const end = digits + sizeof digits;
    const char* first = columns < 0 ? nullptr : rptdigits::digitsOf(end, static_cast<unsigned long long>(columns));
    if (first)
        out.append(first, static_cast<size_t>(end - first));
    else
        out += std::to_string(columns);
    appendLiteral(out, " bgcolor=\"");
    out += attr(colour);
    appendLiteral(out, "\" valign=\"top\" align=\"");
    out += attr(align);
    if (copy.empty()) {
        appendLiteral(out, "\"  border=0 style=\"line-height: 20px;\"><font size=2>&nbsp;</font></td>\n");
        return;
    }
    if (bold)
        appendLiteral(out, "\"  border=0 style=\"line-height: 20px;\">");
    else
        appendLiteral(out, "\" border=0 style=\"line-height: 20px;\">");
    if (division) appendLiteral(out, "<div style=\"word-break:break-all;\">");
    if (bold)
        appendLiteral(out, "<font size=2><strong>");
    else
        appendLiteral(out, "<font size=2>");
    appendCellHtml(out, copy);
    if (bold)
        appendLiteral(out, "</strong></font>");
    else
        appendLiteral(out, "</font>");
    if (division) appendLiteral(out, "</div>");
    appendLiteral(out, "</td>\n");
}

void genReportBase::htmlInsertColumnWithWidth(const char* text, const char* colour, int width) {
    if (!m_reportFile) return;
    writeRaw(
        formatText("<td bgcolor=\"%s\" valign=\"top\" align=\"left\" border=0 width=%d><font"
                   " size=2>%s</font></td>\n",
                   attr(colour).c_str(), width, cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertColumnNoWrap(const char* text, const char* colour, const char* align) {
    if (!m_reportFile) return;
    writeRaw(formatText("<td nowrap bgcolor=\"%s\" valign=\"top\" align=\"%s\" border=0><font size=2>%s</font></td>\n",
                        attr(colour).c_str(), attr(align).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertColumnCenterWithWidthForNotes(const char* text, const char* colour, int width) {
    if (!m_reportFile) return;
    writeRaw(
        formatText("<td bgcolor=\"%s\" valign=\"top\" align=\"center\" border=0 width=%d><font "
                   "size=1>%s</font></td>\n",
                   attr(colour).c_str(), width, cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertColumnCenterWithWidthForNotes(const char* text, const char* colour, const char* width) {
    if (!m_reportFile) return;
    writeRaw(
        formatText("<td bgcolor=\"%s\" valign=\"top\" align=\"center\" border=0 width=\"%s\"><font "
                   "size=1>%s</font></td>\n",
                   attr(colour).c_str(), attr(width).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertColumnPre(const char* text, const char* colour, const char* align) {
    if (!m_reportFile) return;
    writeRaw(
        formatText("<td bgcolor=\"%s\" valign=\"top\" align=\"%s\" border=0><pre><font"
                   " size=2>%s</font></pre></td>\n",
                   attr(colour).c_str(), attr(align).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertSpanningColumn(const char* text, int rows, const char* colour, const char* align) {
    if (!m_reportFile) return;
    writeRaw(formatText("<td ROWSPAN=%d ALIGN=\"%s\" BGCOLOR=\"%s\"><font size=2>%s</font></TD>", rows,
                        attr(align).c_str(), attr(colour).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertDataSpanningColumn(const char* text, int rows, const char* colour, const char* align) {
    if (!m_reportFile) return;
    writeRaw(formatText("<td ROWSPAN=%d ALIGN=\"%s\" VALIGN=TOP BGCOLOR=\"%s\"><font size=2>%s</font></TD>", rows,
                        attr(align).c_str(), attr(colour).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertDataSpanningColumnWithWidth(const char* text, int rows, const char* colour, int width) {
    if (!m_reportFile) return;
    writeRaw(formatText("<td ROWSPAN=%d ALIGN=LEFT VALIGN=TOP BGCOLOR=\"%s\" width=%d><font size=2>%s</font></TD>",
                        rows, attr(colour).c_str(), width, cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertPartSpanningRow(const char* text, int columns, const char* colour, const char* align,
                                              const char* style) {
    if (!m_reportFile) return;
    writeRaw(formatText("<td COLSPAN=%d ALIGN=\"%s\" VALIGN=TOP BGCOLOR=\"%s\" %s><font size=2>%s</font></TD>", columns,
                        attr(align).c_str(), attr(colour).c_str(), styleAttr(style).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertSpanningData(const char* text, int columns, int rows, const char* colour,
                                           const char* align, const char* style) {
    if (!m_reportFile) return;
    writeRaw(formatText(
        "<td COLSPAN=%d ROWSPAN=%d ALIGN=\"%s\" VALIGN=TOP BGCOLOR=\"%s\" %s><font"
        " size=2>%s</font></TD>",
        columns, rows, attr(align).c_str(), attr(colour).c_str(), styleAttr(style).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertDataSpanningRow(const char* text, int columns, const char* colour, const char* style,
                                              const char* align, bool bold) {
    // A full-width row without text says nothing: no row.
    if (!m_reportFile || isEmpty(text)) return;
    if (bold)
        writeRaw(formatText(
            "<TR><td COLSPAN=%d ALIGN=\"%s\" VALIGN=TOP BGCOLOR=\"%s\" style=\"%s\"><font"
            " size=2><strong>%s</strong></font></TD></TR>\n",
            columns, attr(align).c_str(), attr(colour).c_str(), attr(style).c_str(), htmlText(shown(text)).c_str()));
    else
        writeRaw(formatText(
            "<TR><td COLSPAN=%d ALIGN=\"%s\" VALIGN=TOP BGCOLOR=\"%s\" style=\"%s\"><font"
            " size=2>%s</font></TD></TR>",
            columns, attr(align).c_str(), attr(colour).c_str(), attr(style).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::htmlInsertDataSpanningRow(const char* text, int columns, const char* colour, const char* align,
                                              bool bold) {
    htmlInsertDataSpanningRow(htmlMarkup::text(orEmpty(text)), columns, colour, align, bold);
}

void genReportBase::htmlInsertDataSpanningRow(const htmlMarkup& content, int columns, const char* colour,
                                              const char* align, bool bold) {
    if (!m_reportFile || content.empty()) return;  // no text, no row
    if (bold)
        writeRaw(
            formatText("<TR><td COLSPAN=%d ALIGN=\"%s\" VALIGN=TOP BGCOLOR=\"%s\"><font "
                       "size=2><strong>%s</strong></font></TD></TR>\n",
                       columns, attr(align).c_str(), attr(colour).c_str(), cellText(shown(content)).c_str()));
    else
        writeRaw(
            formatText("<TR><td COLSPAN=%d ALIGN=\"%s\" VALIGN=TOP BGCOLOR=\"%s\"><font"
                       " size=2>%s</font></TD></TR>",
                       columns, attr(align).c_str(), attr(colour).c_str(), cellText(shown(content)).c_str()));
}

// The support site's form page: [Reports] "sSupportSiteUrl" (the site's base
// address) followed by the fixed page and query key.
static std::string supportFormAddress() {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    std::string base = "https://support.example.invalid/";
    info.getString("Reports", "sSupportSiteUrl", base);
    if (!base.empty() && base.back() != '/') base += '/';
    return base + "JPR.aspx?guid=";
}

void genReportBase::htmlHyperlinkStart(std::string& out) {
    if (isTextCode()) out += "<HTML>";
    out += formatText("<FORM NAME=\"form1\" ACTION=\"%s\" METHOD=\"post\">\n", htmlAttr(supportFormAddress()).c_str());
}

void genReportBase::htmlHyperlinkInputData(std::string& out, const char* name, const char* value) {
    out += formatText("<INPUT TYPE=\"hidden\" NAME=\"%s\" VALUE=\"%s\">\n", attr(name).c_str(), attr(value).c_str());
}

void genReportBase::htmlHyperlinkEnd(std::string& out) {
    out += "</FORM>\n";
    if (isTextCode()) out += "</HTML>";
}

// ===========================================================================
// Format-neutral table writer
// ===========================================================================

void genReportBase::htmlCell(const htmlMarkup& text, const char* colour, const char* align, int columns, int rows,
                             bool header, bool bold, bool anchor, bool link, const char* target, const char* style) {
    if (columns < 2 && rows < 2 && !bold && !anchor && !(link && target) && !style && m_reportFile &&
        fastHtmlCell(text, colour, align))
        return;
    // The general form apart, so that a plain cell does not pay for making
    // room for its mark-up.
    [&]() __attribute__((noinline)) {
        htmlMarkup content(text);
        if (link && target) {
            content = htmlMarkup::raw("<A href =\" " + htmlAttr(target) + "\">");
            content.append(text).appendRaw(" </A>");
        }
        if (anchor) {
            content = htmlMarkup::raw("<A name=" + anchorName(text.plain()) + "> ");
            content.append(text).appendRaw("</A>");
        }
        if (bold) {
            htmlMarkup b = htmlMarkup::raw("<strong>");
            b.append(content).appendRaw("</strong>");
            content = b;
        }
        htmlInsertData(content, colour, align, columns, rows, header, style);
    }();
}

void genReportBase::htmlInsertData(const htmlMarkup& text, const char* colour, const char* align, int columns, int rows,
                                   bool header, const char* style) {
    if (!m_reportFile) return;
    htmlMarkup content(text);
    if (lineFeedsBecomeBreaks(m_reportType)) content.lineFeedsToBreaks();
    if (columns < 2 && rows < 2) {
        htmlInsertColumn(content, colour, align, false, 1, style);
        return;
    }
    const std::string body = cellText(shown(content));
    // Composed in the row in progress: the spanning forms.
    htmlSpanningCellOpening(colour, align, columns, rows, header, style);
    m_row += body;
    appendLiteral(m_row, "</font></TD>");
}

void genReportBase::htmlSpanningCellOpening(const char* colour, const char* align, int columns, int rows,
                                            bool header, const char* style) {
    RptRowBuffer& out = m_row;
    auto number = [&out](int n) { out += std::to_string(n); };
    appendLiteral(out, "<td ");
    if (columns >= 2) {
        appendLiteral(out, "COLSPAN=");
        number(columns);
        if (rows >= 2) {
            appendLiteral(out, " ROWSPAN=");
            number(rows);
        }
    } else {
        appendLiteral(out, "ROWSPAN=");
        number(rows);
    }
    appendLiteral(out, " ALIGN=\"");
    out += attr(align);
    if (columns < 2 && header)
        appendLiteral(out, "\" BGCOLOR=\"");
    else
        appendLiteral(out, "\" VALIGN=TOP BGCOLOR=\"");
    out += attr(colour);
    if (columns >= 2) {
        appendLiteral(out, "\" ");
        out += styleAttr(style);
        appendLiteral(out, "><font size=2>");
    } else {
        appendLiteral(out, "\"><font size=2>");
    }
}

bool genReportBase::cellLineFeedsBecomeBreaks() const { return lineFeedsBecomeBreaks(m_reportType); }

// ---- criteria frame ---------------------------------------------------------

void genReportBase::insertCriteria() {
    if (m_xmlWriter) {
        xmlStartCriteria();
        return;
    }
    if (!m_reportFile) return;
    std::string heading = locText(kCriteriaHeadingId);
    if (isTextCode()) {
        writeRaw(lineText(heading) + m_lineBreak);
    } else {
        writeRaw(htmlText(heading) + "<UL>");
        ++m_writerLists;
    }
}

void genReportBase::endReportCriteria() {
    if (m_xmlWriter || !m_reportFile || isTextCode()) return;
    writeRaw("</UL>");
    if (m_writerLists > 0) --m_writerLists;
}

void genReportBase::insertBulletData(const char* text) {
    if (m_xmlWriter) {
        xmlAddCriteria(orEmpty(text));
        return;
    }
    if (!m_reportFile) return;
    writeItems(listLine(orEmpty(text)) + "\n");
}

void genReportBase::insertBulletData(uint32_t messageId, const char* suffix, std::string* out) {
    std::string line = locText(messageId) + orEmpty(suffix);
    if (out) {
        *out = std::string(m_listMark) + line + " " + (isTextCode() ? "/" : "<BR>");
        return;
    }
    if (m_xmlWriter)
        xmlAddCriteria(line.c_str());
    else
        insertBulletData(line.c_str());
}

void genReportBase::insertBulletColonData(uint32_t messageId, const char* value) {
    std::string line = locText(messageId) + ": " + orEmpty(value);
    insertBulletData(line.c_str());
}

// ---- tables and rows ----------------------------------------------------------

void genReportBase::startTable() {
    if (!m_reportFile) return;
    if (isTextCode()) {
        textInsertNewline();
        return;
    }
    writeRaw("<BR>");
    htmlStartTableCenter();
    htmlStartRow("#CCCCCC");
}

void genReportBase::startTableFixedWidthLM(const char* width) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        textInsertNewline();
        return;
    }
    writeRaw("<BR>");
    htmlStartTableCenterWithWidth(width);
    htmlStartRow("#CCCCCC");
}

void genReportBase::insertTableTitle(const char* title, int columns) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        rptrow::textTableStart(m_row);
        writeRaw(lineBreakAfterText() + lineText(orEmpty(title)));
        return;
    }
    writeRaw("<BR>");
    htmlStartTableCenter();
    htmlInsertSpanningRow(title, columns, "#000080");
}

void genReportBase::insertTableTitle(uint32_t messageId, int columns) {
    insertTableTitle(locText(messageId).c_str(), columns);
}

void genReportBase::startRow(const char* colour) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        // A row is one line: right after a row's end there is no line to
        // end (a line break here would leave an empty record between two
        // rows of a table).  Otherwise the line break before the row goes
        // out with the row (at endRow or at the next write), not as a write
        // of its own.
        if (m_textRowEnded && m_row.empty()) {
            // The row's line break waits: a header or title line (the
            // first line of another table) still gets its empty line
            // before it (textTableStart), a row of data none (flushRow).
            m_row += rptrow::kRowAfterRow;
            m_textRowEnded = false;
        } else if (m_row.empty()) {
            m_row += '\n';
        } else {
            textInsertNewline();
        }
    } else {
        htmlStartRow(colour ? colour : "#FFFFFF");
    }
}

void genReportBase::endRow() {
    if (!m_reportFile) return;
    if (isTextCode()) {
        textInsertNewline();
        m_textRowEnded = true;
    } else {
        htmlEndRow();
    }
}

void genReportBase::insertEmptyRow(int columns, const char* colour) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        textInsertNewline();
        m_textRowEnded = true;  // the empty row is a row of its own
        return;
    }
    // HTML: no row without content between two groups of rows; the next
    // row, the first of the new group, is drawn with a rule along its top
    // (rptrow::kGroupStart), and a boundary that no row follows shows
    // nothing.
    static_cast<void>(columns);
    static_cast<void>(colour);
    flushRow();
    if (!rptrow::opensGroup(m_row)) m_row += rptrow::kGroupStart;
}

void genReportBase::endTable() {
    if (!m_reportFile) return;
    if (isTextCode()) {
        textInsertNewline();
        flushReport();
        return;
    }
    htmlEndTable();
    writeRaw("<BR>");
    flushReport();
}

void genReportBase::closeOpenTables() {
    endRowGroups(0);
    if (!m_reportFile || isTextCode()) {
        m_openTables = 0;
        m_openRowKind = 0;
        m_outerRowKinds.clear();
        return;
    }
    while (m_openRowKind || m_openTables > 0) {
        if (m_openRowKind) htmlEndRow();
        if (m_openTables > 0) htmlEndTable();
    }
    flushReport();
}

// ---- row groups ------------------------------------------------------------------------

namespace {
// Stands for the row count of a group until the group ends: the mark, then
// the group's level as one byte.  Data never holds the mark (the HTML
// escaper drops control characters).
const char kRowCountMark = '\x01';
std::string rowCountMark(size_t level) { return std::string(1, kRowCountMark) + static_cast<char>('0' + level); }
}  // namespace

void genReportBase::beginRowGroup(int level) {
    if (!m_reportFile || isTextCode()) return;
    if (level < 0) level = 0;
    endRowGroups(level);
    flushRow();  // what came before the group is not part of it
    m_rowGroups.emplace_back();
    RowGroup& group = m_rowGroups.back();
    // A group that outgrows memory goes on in a file beside the report.
    const size_t slash = m_reportFileName.rfind('/');
    group.held = RptHeldOutput(slash == std::string::npos ? std::string() : m_reportFileName.substr(0, slash ? slash : 1),
                               m_heldBytesInMemory);
    group.namesMark = m_pageNames->mark();
}

void genReportBase::insertGroupSpanningData(const char* text, const char* colour, const char* align, bool header) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        textInsertData(text);
        return;
    }
    if (m_rowGroups.empty()) {
        insertData(text, colour, align);
        return;
    }
    const std::string rows = rowCountMark(m_rowGroups.size() - 1);
    if (header)
        writeRaw(formatText("<td ROWSPAN=%s ALIGN=\"%s\" BGCOLOR=\"%s\"><font size=2>%s</font></TD>", rows.c_str(),
                            attr(align).c_str(), attr(colour).c_str(), cellText(shown(text)).c_str()));
    else
        writeRaw(formatText("<td ROWSPAN=%s ALIGN=\"%s\" VALIGN=TOP BGCOLOR=\"%s\"><font size=2>%s</font></TD>",
                            rows.c_str(), attr(align).c_str(), attr(colour).c_str(), cellText(shown(text)).c_str()));
}

void genReportBase::insertGroupSpanningData(const htmlMarkup& content, const char* colour, const char* align,
                                            bool bold, int level) {
    if (!m_reportFile) return;
    if (isTextCode() || m_rowGroups.empty()) {
        insertData(content, colour, align, 1, 1, bold);
        return;
    }
    const size_t top = m_rowGroups.size() - 1;
    const size_t at = level < 0 || static_cast<size_t>(level) > top ? top : static_cast<size_t>(level);
    const std::string rows = rowCountMark(at);
    writeRaw(formatText("<td ROWSPAN=%s ALIGN=\"%s\" VALIGN=TOP BGCOLOR=\"%s\"><font size=2>%s%s%s</font></TD>",
                        rows.c_str(), attr(align).c_str(), attr(colour).c_str(), bold ? "<B>" : "",
                        cellText(shown(content)).c_str(), bold ? "</B>" : ""));
}

void genReportBase::insertGroupSpanningValue(const htmlMarkup& content, const char* colour, const char* align,
                                             bool bold, int level, RptMissing missing) {
    if (hasText(content.plain()))
        insertGroupSpanningData(content, colour, align, bold, level);
    else if (missing == RptMissing::NotAvailable)
        insertGroupSpanningData(htmlMarkup::text(notAvailableText()), colour, align, bold, level);
    else if (isTextCode())
        textInsertEmptyField();
    else
        insertGroupSpanningData(htmlMarkup(), colour, align, bold, level);
}

int genReportBase::endRowGroup() {
    if (m_rowGroups.empty()) return 0;
    flushRow();  // the group's last row belongs to it
    const size_t level = m_rowGroups.size() - 1;
    RowGroup group = std::move(m_rowGroups.back());
    m_rowGroups.pop_back();
    if (group.rows == 0) {
        // Nothing was written in the group: no cell either, and no name
        // the group's held output showed.
        m_pageNames->dropSince(group.namesMark);
        return 0;
    }
    // This group's marks get its count; the marks of the groups around it
    // go on with the group into the enclosing group's held output.  The
    // held bytes come in pieces: a mark's first byte at the end of a piece
    // waits for the next piece's first byte.
    const std::string count = std::to_string(group.rows);
    const char levelByte = static_cast<char>('0' + level);
    bool markByteWaits = false;
    const bool read = group.held.forEachPiece([&](const char* piece, size_t length) {
        size_t from = 0;
        if (markByteWaits) {
            markByteWaits = false;
            if (piece[0] == levelByte) {
                writeRaw(count);
                from = 1;
            } else {
                writeRaw(&kRowCountMark, 1);
            }
        }
        for (size_t at = from; at < length; ++at) {
            const void* mark = std::memchr(piece + at, kRowCountMark, length - at);
            if (!mark) break;
            at = static_cast<size_t>(static_cast<const char*>(mark) - piece);
            if (at + 1 == length) {
                writeRaw(piece + from, at - from);
                from = length;
                markByteWaits = true;
                break;
            }
            if (piece[at + 1] != levelByte) continue;
            writeRaw(piece + from, at - from);
            writeRaw(count);
            from = at + 2;
            ++at;
        }
        if (from < length) writeRaw(piece + from, length - from);
    });
    if (markByteWaits) writeRaw(&kRowCountMark, 1);  // the last byte held
    if (!read) m_writeFailed = true;
    if (m_rowGroups.empty()) flushReport();
    return group.rows;
}

void genReportBase::endRowGroups(int level) {
    if (level < 0) level = 0;
    while (m_rowGroups.size() > static_cast<size_t>(level)) endRowGroup();
}

std::string genReportBase::startList(bool write) {
    if (isTextCode()) return std::string();
    if (write && m_reportFile) {
        writeRaw("<UL>");
        ++m_writerLists;
    }
    return "<UL>";
}

std::string genReportBase::endList(bool write) {
    if (isTextCode()) return std::string();
    if (write && m_reportFile) {
        writeRaw("</UL>");
        if (m_writerLists > 0) --m_writerLists;
    }
    return "</UL>";
}

// ---- header cells ------------------------------------------------------------------

void genReportBase::insertTableHeader(const char* text, int columns, int rows) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        rptrow::textTableStart(m_row);
        textInsertData(text);
    } else {
        htmlCell(htmlMarkup::text(orEmpty(text)), "#CCCCCC", "CENTER", columns, rows, true, false, false, false,
                 nullptr, nullptr);
    }
}

void genReportBase::insertTableHeader(uint32_t messageId, int columns, int rows) {
    insertTableHeader(locText(messageId).c_str(), columns, rows);
}

void genReportBase::insertTableHeader(const htmlMarkup& content, int columns, int rows) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        rptrow::textTableStart(m_row);
        textInsertData(content.plain().c_str());
    } else {
        htmlCell(content, "#CCCCCC", "CENTER", columns, rows, true, false, false, false, nullptr, nullptr);
    }
}

void genReportBase::taggedHeaderCell(const char* text, const char* open, const char* close, int columns, int rows) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        rptrow::textTableStart(m_row);
        textInsertData(text);
        return;
    }
    htmlMarkup m = htmlMarkup::raw(open);
    m.appendText(orEmpty(text)).appendRaw(close);
    htmlCell(m, "#CCCCCC", "CENTER", columns, rows, true, true, false, false, nullptr, nullptr);
}

void genReportBase::insertBoldTableHeader(const char* text, int columns, int rows) {
    taggedHeaderCell(text, "<b>", "</b>", columns, rows);
}

void genReportBase::insertBoldTableHeader(uint32_t messageId, int columns, int rows) {
    insertBoldTableHeader(locText(messageId).c_str(), columns, rows);
}

void genReportBase::insertStrongLargeTableHeader(const char* text, int columns, int rows) {
    taggedHeaderCell(text, "<font size=\"+1\">", "</font>", columns, rows);
}

void genReportBase::insertStrongLargeTableHeader(uint32_t messageId, int columns, int rows) {
    insertStrongLargeTableHeader(locText(messageId).c_str(), columns, rows);
}

void genReportBase::insertTableHeader2(uint32_t firstId, uint32_t secondId, int columns, int rows) {
    if (!m_reportFile) return;
    std::string first = locText(firstId), second = locText(secondId);
    if (isTextCode()) {
        rptrow::textTableStart(m_row);
        textInsertData((first + "/" + second).c_str());
        return;
    }
    htmlMarkup m = htmlMarkup::text(first);
    m.appendText("/").appendRaw("<BR>", " ").appendText(second);
    htmlCell(m, "#CCCCCC", "CENTER", columns, rows, true, false, false, false, nullptr, nullptr);
}

void genReportBase::insertTableHeaderSlash2(uint32_t firstId, uint32_t secondId, int columns, int rows) {
    if (!m_reportFile) return;
    std::string first = locText(firstId), second = locText(secondId);
    if (isTextCode()) {
        rptrow::textTableStart(m_row);
        textInsertData(first.c_str());
        textInsertData(second.c_str());
        return;
    }
    htmlMarkup m = htmlMarkup::text(first);
    m.appendText("/").appendRaw("<BR>", " ").appendText(second);
    htmlCell(m, "#CCCCCC", "CENTER", columns, rows, true, false, false, false, nullptr, nullptr);
}

void genReportBase::insertTableHeaderParenth2(uint32_t firstId, uint32_t secondId, int columns, int rows) {
    if (!m_reportFile) return;
    std::string first = locText(firstId), second = locText(secondId);
    if (isTextCode()) {
        rptrow::textTableStart(m_row);
        textInsertData(first.c_str());
        textInsertData(second.c_str());
        return;
    }
    htmlMarkup m = htmlMarkup::text(first);
    m.appendRaw("<BR>", " ").appendText("(" + second + ")");
    htmlCell(m, "#CCCCCC", "CENTER", columns, rows, true, false, false, false, nullptr, nullptr);
}

void genReportBase::insertTableHeaderParenth(uint32_t firstId, uint32_t secondId, int columns, int rows) {
    insertTableHeaderParenth(locText(firstId).c_str(), secondId, columns, rows);
}

void genReportBase::insertTableHeaderParenth(const char* text, uint32_t secondId, int columns, int rows) {
    if (!m_reportFile) return;
    std::string first = orEmpty(text), second = locText(secondId);
    if (isTextCode()) {
        rptrow::textTableStart(m_row);
        textInsertData((first + " (" + second + ")").c_str());
        return;
    }
    htmlMarkup m = htmlMarkup::text(first);
    m.appendRaw("<BR>", " ").appendText("(" + second + ")");
    htmlCell(m, "#CCCCCC", "CENTER", columns, rows, true, false, false, false, nullptr, nullptr);
}

// ---- data cells ------------------------------------------------------------------------

void genReportBase::insertData(const char* text, const char* colour, const char* align, int columns, int rows,
                               bool bold, bool anchor, const char* style) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        if (rptrow::isCaptionColour(colour)) rptrow::textTableStart(m_row);
        textInsertData(text);
    } else {
        insertHtmlData(text, colour, align, columns, rows, bold, anchor, style);
    }
}

void genReportBase::insertHtmlData(const char* text, const char* colour, const char* align, int columns, int rows,
                                   bool bold, bool anchor, const char* style) {
    if (columns < 2 && rows < 2 && !bold && !anchor && !style && fastHtmlCell(text, colour, align)) return;
    htmlCell(htmlMarkup::text(orEmpty(text)), colour, align, columns, rows, false, bold, anchor, false, nullptr, style);
}

void genReportBase::insertData(const htmlMarkup& content, const char* colour, const char* align, int columns, int rows,
                               bool bold, const char* style) {
    if (!m_reportFile) return;
    if (isTextCode())
        textInsertData(content.plain().c_str());
    else
        htmlCell(content, colour, align, columns, rows, false, bold, false, false, nullptr, style);
}

void genReportBase::insertData(const wchar_t* text, const char* colour, const char* align, int columns, int rows,
                               bool bold, const char* style) {
    const std::string narrow = rptvt::wideToUtf8(text);
    insertData(narrow.c_str(), colour, align, columns, rows, bold, false, style);
}

void genReportBase::insertData(float value, const char* colour, const char* align, int columns, int rows, bool bold) {
    std::string text = value < 0 ? locText(kNotAvailableId) : rptvt::fixedText(static_cast<double>(value), 3);
    insertData(text.c_str(), colour, align, columns, rows, bold, false, nullptr);
}

void genReportBase::insertLogMonitoringData(long value, bool /*flag*/, const char* colour, const char* align,
                                            int columns, int rows, bool bold) {
    insertData(value, colour, align, columns, rows, bold);
}

void genReportBase::insertAndLinkLogMonitoringData(const char* text, const char* colour, const char* align, int columns,
                                                   int rows, bool bold, bool anchor, bool link, const char* target) {
    if (!m_reportFile) return;
    if (isTextCode())
        textInsertData(text);
    else
        htmlCell(htmlMarkup::text(orEmpty(text)), colour, align, columns, rows, false, bold, anchor, link, target,
                 nullptr);
}

void genReportBase::insertMsgData(uint32_t messageId, const char* colour, const char* align, int columns, int rows) {
    insertData(locText(messageId).c_str(), colour, align, columns, rows, false, false, nullptr);
}

void genReportBase::insertMsgDataWithSpannedNAText(uint32_t messageId, const char* colour, const char* align,
                                                   int columns, int rows) {
    if (!m_reportFile) return;
    std::string text = locText(messageId);
    insertData(text.c_str(), colour, align, columns, rows, false, false, nullptr);
    if (isTextCode())
        for (int i = 1; i < columns; ++i) textInsertData(text.c_str());
}

void genReportBase::insertCondensedRow(const char* label, const char* value, const char* colour, const char* labelAlign,
                                       const char* valueAlign, int columns) {
    startRow(colour);
    insertData(label, colour, labelAlign, columns, 1, true, false, nullptr);
    insertData(value, colour, valueAlign, columns, 1, false, false, nullptr);
    endRow();
}

void genReportBase::insertCondensedRowMsgid(uint32_t messageId, const char* value, const char* colour,
                                            const char* labelAlign, const char* valueAlign, int columns) {
    insertCondensedRow(locText(messageId).c_str(), value, colour, labelAlign, valueAlign, columns);
}

void genReportBase::insertBoldData(const char* text, const char* colour, const char* align, bool bold, int columns) {
    if (!m_reportFile || isTextCode()) return;
    htmlInsertColumn(text, colour, align, bold, columns, nullptr);
}

void genReportBase::insertDataNoWrap(uint32_t messageId, const char* colour, const char* align) {
    if (!m_reportFile) return;
    std::string text = locText(messageId);
    if (isTextCode())
        textInsertData(text.c_str());
    else
        htmlInsertColumnNoWrap(text.c_str(), colour, align);
}

// ---- plain, subtitle and spanning rows ----------------------------------------------------

void genReportBase::insertPlainData(const char* text) {
    if (m_xmlWriter || !m_reportFile) return;
    if (isTextCode())
        writeRaw(delimitedField(orEmpty(shown(text)), m_delimiter));
    else
        writeRaw(htmlText(shown(text)));
}

void genReportBase::insertSubtitleRow(const char* text, int columns) {
    if (m_xmlWriter || !m_reportFile) return;
    if (isTextCode()) {
        rptrow::textTableStart(m_row);
        writeRaw(delimitedField(orEmpty(shown(text)), m_delimiter) + m_lineBreak);
    } else {
        htmlInsertDataSpanningRow(text, columns, "#CCCCCC", "CENTER", false);
    }
}

void genReportBase::insertSubtitleRow(uint32_t messageId, int columns) {
    insertSubtitleRow(locText(messageId).c_str(), columns);
}

void genReportBase::insertDataSpanningRow(const char* text, const char* colour, int columns, const char* style,
                                          bool more, bool bold) {
    if (!m_reportFile) return;
    if (isTextCode())
        textInsertData(text, !more);
    else
        htmlInsertDataSpanningRow(text, columns, colour, style, "LEFT", bold);
}

void genReportBase::insertDataSpanningRow(const char* text, const char* colour, int columns, bool more, bool bold) {
    if (!m_reportFile) return;
    if (isTextCode())
        textInsertData(text, !more);
    else
        htmlInsertDataSpanningRow(text, columns, colour, "LEFT", bold);
}

void genReportBase::insertSpanningRowStart(const char* text, const char* colour, int columns) {
    if (!m_reportFile) return;
    if (isTextCode())
        textInsertNewline();
    else
        htmlInsertSpanningRowStart(text, columns, colour);
}

void genReportBase::insertSpanningRowData(const char* text) {
    if (m_xmlWriter || !m_reportFile) return;
    if (isTextCode())
        textInsertData(text, true);
    else
        writeRaw(cellText(shown(text)));
}

void genReportBase::insertSpanningRowEnd() {
    if (!m_reportFile) return;
    if (isTextCode())
        textInsertNewline();
    else
        htmlInsertSpanningRowEnd();
}

// ===========================================================================
// Delimited-text field writer
// ===========================================================================

void genReportBase::textInsertDataInGeneralForm(const char* text, bool last) {
    // The given text is read in place and copied once (a field may be long:
    // a storage policy's subclients in one line).
    const std::string_view given = orEmpty(text);
    std::string value;

    // Links made as "<A HREF = #name>text</A>" keep their anchor as a mark.
    static const std::string kAnchorOpen = "<A HREF = #";
    if (given.find(kAnchorOpen) != std::string_view::npos) {
        value.assign(given);
        for (size_t pos = value.find(kAnchorOpen); pos != std::string::npos; pos = value.find(kAnchorOpen, pos + 1))
            value.replace(pos, kAnchorOpen.size(), "<");
        for (size_t pos = value.find("</A>"); pos != std::string::npos; pos = value.find("</A>", pos))
            value.erase(pos, 4);
    } else {
        // Data goes out whole: trimmed of line breaks and blanks, inner line
        // breaks made blanks.
        const size_t b = given.find_first_not_of("\n\r ");
        if (b != std::string_view::npos) value.assign(given.substr(b, given.find_last_not_of("\n\r ") - b + 1));
        std::replace(value.begin(), value.end(), '\r', ' ');
        std::replace(value.begin(), value.end(), '\n', ' ');
    }

    if (m_xmlWriter || !m_reportFile) return;

    if (value.empty()) {
        writeRaw(locText(kNotAvailableId));
    } else {
        bool needsQuotes = (!m_delimiter.empty() && value.find(m_delimiter) != std::string::npos);
        if (needsQuotes && (m_reportType == 7731 || m_parentType == 7731) && m_delimRegExists) {
            char sub = m_singleFieldDelimiter.empty() ? ':' : m_singleFieldDelimiter[0];
            std::replace(value.begin(), value.end(), ',', sub);
            recordShown(value);
            // Still quoted: the field held the delimiter as given.
            std::string quoted = delimitedField(value, m_delimiter);
            if (quoted.size() == value.size()) quoted = "\"" + value + "\"";
            writeRaw(quoted);
        } else {
            recordShown(value);
            writeRaw(delimitedField(value, m_delimiter));
        }
    }
    if (!last) writeRaw(m_delimiter);
}

void genReportBase::textInsertEmptyField(bool last) {
    if (m_xmlWriter || !m_reportFile || last) return;
    // Into the row in progress, as the fields before it.
    if (m_delimiter.size() == 1)
        m_row += m_delimiter[0];
    else
        writeRaw(m_delimiter);
}

void genReportBase::textInsertNewline() {
    if (!m_reportFile) return;
    if (m_row.empty()) {
        writeRaw("\n", 1);
    } else {
        m_row += '\n';
        flushRow();
    }
}

void genReportBase::readTextReportDelimiter() {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    std::string value;
    if (info.getString("Reports", "sTextReportDelimiter", value)) {
        m_delimRegExists = true;
        setSingleFieldDelimeter(value.empty() ? ":" : value.c_str());
    } else {
        m_event.debugLvl(6, "textInsertData", "Failed to get the text report delimiter from the registry.");
    }
}

// ===========================================================================
// Writer hot path
// ===========================================================================

void genReportBase::flushReport() {
    flushRow();
    if (m_reportFile && fflush(m_reportFile) != 0) m_writeFailed = true;
}

namespace {

// kept == given, compared in place (the values are short: colours,
// alignments; a library call per cell cost more than the compare).
inline bool sameText(const std::string& kept, const char* given) {
    // Up to kept's length, then given's end: a shorter given differs at
    // its terminating zero, before anything past it is read.
    const char* k = kept.data();
    const size_t n = kept.size();
    for (size_t i = 0; i < n; ++i)
        if (given[i] != k[i]) return false;
    return given[n] == '\0';
}

}  // namespace

const std::string& genReportBase::escapedAttr(EscapedAttr& memo, const char* value) {
    const char* v = orEmpty(value);
    if (!memo.set || !sameText(memo.raw, v)) {
        memo.raw = v;
        memo.escaped = htmlAttr(v);
        memo.set = true;
    }
    return memo.escaped;
}

void genReportBase::insertValue(const char* text, const char* colour, const char* align, int columns, int rows,
                                RptMissing missing) {
    if (text && hasText(text))
        insertData(text, colour, align, columns, rows, false, false, nullptr);
    else
        insertMissing(colour, align, columns, rows, missing);
}

void genReportBase::insertValue(const htmlMarkup& content, const char* colour, const char* align, int columns,
                                int rows, RptMissing missing) {
    if (hasText(content.plain()))
        insertData(content, colour, align, columns, rows, false, nullptr);
    else
        insertMissing(colour, align, columns, rows, missing);
}

void genReportBase::insertCell(const RptCell& cell, const char* colour, const char* align, int columns, int rows,
                               RptMissing missing) {
    if (!cell.hasText())
        insertMissing(colour, align, columns, rows, missing);
    else if (isTextCode())
        insertData(cell.plain().c_str(), colour, align, columns, rows, false, false, nullptr);
    else if (cell.isMarkup())
        insertData(cell.composed(), colour, align, columns, rows, false, nullptr);
    else
        insertData(htmlMarkup::text(cell.plain()), colour, align, columns, rows, false, nullptr);
}

void genReportBase::insertMissing(const char* colour, const char* align, int columns, int rows, RptMissing missing) {
    if (missing == RptMissing::NotAvailable)
        insertData(notAvailableText().c_str(), colour, align, columns, rows, false, false, nullptr);
    else if (isTextCode())
        textInsertEmptyField();
    else
        insertData(htmlMarkup(), colour, align, columns, rows, false, nullptr);
}

const std::string& genReportBase::notAvailableText() {
    if (m_notAvailableLocale != m_locId) {
        m_notAvailable = locText(kNotAvailableId);
        m_notAvailableLocale = m_locId;
    }
    return m_notAvailable;
}

// The cell htmlInsertColumn writes for a plain value (one column, one row,
// no bold, anchor or style), added to the row in progress.
bool genReportBase::fastHtmlCell(const char* text, const char* colour, const char* align) {
    const char* value = orEmpty(text);
    return fastHtmlCell(value, std::strlen(value), colour, align);
}

namespace {

// The slots of the cell openings kept per report: a table of open addressing
// on the colour and the alignment, emptied when three quarters are taken.
// A list of copies colours its rows by the job's state and aligns its cells
// three ways, a few dozen pairs that must all stay kept: a pair made again
// for a cell costs more than the cell.
constexpr size_t kOpeningSlots = 64;
constexpr size_t kOpeningsKept = 48;

size_t openingSlot(const char* colour, const char* align) {
    uint32_t h = 2166136261u;
    for (const char* p = colour; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    h = (h ^ 0xFFu) * 16777619u;
    for (const char* p = align; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h % kOpeningSlots;
}

// Where the openings for a colour and an alignment given at the same
// addresses were last found, per thread.  A report passes the same few
// literals or buffers cell after cell (a list's cells alternate between
// alignments), and looking up the addresses costs less than hashing the
// texts.  Only a hint: its slot is taken when it still holds the openings
// of these very texts.
struct OpeningHint {
    const void* report = nullptr;
    const char* colour = nullptr;
    const char* align = nullptr;
    size_t slot = 0;
};
constexpr size_t kOpeningHints = 16;
thread_local OpeningHint t_openingHints[kOpeningHints];

OpeningHint& openingHint(const char* colour, const char* align) {
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(colour)) ^
                         (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(align)) << 1);
    return t_openingHints[(key * 0x9E3779B97F4A7C15ull) >> 60];
}

}  // namespace

void genReportBase::CellKey::assign(const char* given) {
    const size_t n = std::strlen(given);
    std::memset(bytes, 0, sizeof bytes);
    if (n < sizeof bytes) {
        std::memcpy(bytes, given, n);
        length = static_cast<unsigned char>(n);
        text.clear();
    } else {
        length = sizeof bytes;
        text = given;
    }
}

inline bool genReportBase::CellKey::is(const char* given) const {
#if defined(__SSE2__) && !defined(YV_NO_TAIL_BLOCK)
    // Sixteen bytes from given that do not cross into the next page (4096
    // bytes is the smallest page) can be read even where given's text ends
    // sooner; the sanitizers' builds, which would report the bytes past its
    // end, compare byte by byte.  Bytes 0 to length must match: the kept
    // zero at length makes a shorter or a longer given differ.
    if (length < sizeof bytes && (reinterpret_cast<uintptr_t>(given) & 4095) <= 4096 - sizeof bytes) {
        const __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(given)),
                                            _mm_load_si128(reinterpret_cast<const __m128i*>(bytes)));
        const unsigned needed = (2u << length) - 1;
        return (static_cast<unsigned>(_mm_movemask_epi8(same)) & needed) == needed;
    }
#endif
    return length < sizeof bytes ? std::strcmp(bytes, given) == 0 : sameText(text, given);
}

// The openings of the last cell, or of the one before it (rows often
// alternate between two alignments or colours), else looked up.  The colour
// and alignment are compared in place, the alignment first: where cells
// alternate, it is what differs.
__attribute__((always_inline)) inline const genReportBase::CellOpening& genReportBase::cellOpening(const char* colour,
                                                                                             const char* align) {
    colour = orEmpty(colour);
    align = orEmpty(align);
    if (m_lastCellOpening < m_cellOpenings.size()) {
        const CellOpening& last = m_cellOpenings[m_lastCellOpening];
        if (last.align.is(align) && last.colour.is(colour)) return last;
        if (m_cellOpeningBefore < m_cellOpenings.size()) {
            const CellOpening& before = m_cellOpenings[m_cellOpeningBefore];
            if (!before.plain.empty() && before.align.is(align) && before.colour.is(colour)) {
                std::swap(m_lastCellOpening, m_cellOpeningBefore);
                return before;
            }
        }
    }
    return cellOpeningLookedUp(colour, align);
}

const genReportBase::CellOpening& genReportBase::cellOpeningLookedUp(const char* colour, const char* align) {
    auto fits = [&](const CellOpening& o) { return o.align.is(align) && o.colour.is(colour); };
    // A slot in use has its openings (never empty).
    auto inUse = [this](size_t slot) { return slot < m_cellOpenings.size() && !m_cellOpenings[slot].plain.empty(); };
    auto use = [this](size_t slot) -> const CellOpening& {
        if (slot != m_lastCellOpening) {
            m_cellOpeningBefore = m_lastCellOpening;
            m_lastCellOpening = slot;
        }
        return m_cellOpenings[slot];
    };
    OpeningHint& hint = openingHint(colour, align);
    if (hint.report == this && hint.colour == colour && hint.align == align && inUse(hint.slot) &&
        fits(m_cellOpenings[hint.slot]))
        return use(hint.slot);
    if (m_cellOpenings.size() != kOpeningSlots) m_cellOpenings.assign(kOpeningSlots, CellOpening());
    size_t slot = openingSlot(colour, align);
    while (!m_cellOpenings[slot].plain.empty()) {
        if (fits(m_cellOpenings[slot])) {
            hint = OpeningHint{this, colour, align, slot};
            return use(slot);
        }
        slot = (slot + 1) % kOpeningSlots;
    }
    // Made once for each pair of colour and alignment.
    const size_t kept = static_cast<size_t>(std::count_if(m_cellOpenings.begin(), m_cellOpenings.end(),
                                                          [](const CellOpening& o) { return !o.plain.empty(); }));
    if (kept >= kOpeningsKept) {
        m_cellOpenings.assign(kOpeningSlots, CellOpening());
        m_cellOpeningBefore = static_cast<size_t>(-1);
        slot = openingSlot(colour, align);
    }
    CellOpening& o = m_cellOpenings[slot];
    o.colour.assign(colour);
    o.align.assign(align);
    std::string start = "<td COLSPAN=1 bgcolor=\"" + htmlAttr(colour) + "\" valign=\"top\" align=\"" + htmlAttr(align);
    o.empty = start + "\"  border=0 style=\"line-height: 20px;\"><font size=2>&nbsp;</font></td>\n";
    start += "\" border=0 style=\"line-height: 20px;\">";
    o.division = start + "<div style=\"word-break:break-all;\"><font size=2>";
    o.plain = start + "<font size=2>";
    hint = OpeningHint{this, colour, align, slot};
    return use(slot);
}

namespace {

// Digits and thousands separators only, as a count is written: a value with
// nothing to escape (looked at in place; most other values end the look at
// their first byte).
bool countDigitsOnly(const char* value, size_t length) {
    if (length > 27) return false;
    for (size_t i = 0; i < length; ++i)
        if ((value[i] < '0' || value[i] > '9') && value[i] != ',') return false;
    return true;
}

constexpr char kPlainCellEnd[] = "</font></td>\n";

}  // namespace

// value[length] is the terminating zero.
bool genReportBase::fastHtmlCell(const char* value, size_t length, const char* colour, const char* align) {
    if (lineFeedsBecomeBreaks(m_reportType)) return false;  // the general form writes them
    const CellOpening& opening = cellOpening(colour, align);
    if (length == 0) {
        m_row += opening.empty;
        return true;
    }
    recordShown(value, length);
    // The opening, the value and the end written into room taken once: the
    // escaped value takes at most 6 bytes a byte and 16 more.
    static constexpr char kDivisionCellEnd[] = "</font></div></td>\n";
    const bool division = nameRunTooLong(value, length);
    const std::string& start = division ? opening.division : opening.plain;
    char* const begin = m_row.tail(start.size() + 6 * length + 16 + sizeof kDivisionCellEnd);
    std::memcpy(begin, start.data(), start.size());
    char* out = begin + start.size();
    if (countDigitsOnly(value, length)) {  // never a division: at most 27 bytes
        std::memcpy(out, value, length);
        out += length;
    } else {
        out = platform::htmlEscapeTo(out, value, length);
    }
    if (division) {
        std::memcpy(out, kDivisionCellEnd, sizeof kDivisionCellEnd - 1);
        out += sizeof kDivisionCellEnd - 1;
    } else {
        std::memcpy(out, kPlainCellEnd, sizeof kPlainCellEnd - 1);
        out += sizeof kPlainCellEnd - 1;
    }
    m_row.commit(static_cast<size_t>(out - begin));
    return true;
}

bool genReportBase::fastHtmlCountCell(long long value, const char* colour, const char* align) {
    if (lineFeedsBecomeBreaks(m_reportType)) return false;  // the general form writes them
    const CellOpening& opening = cellOpening(colour, align);
    const size_t size = opening.plain.size();
    char* const start = m_row.tail(size + 32 + sizeof kPlainCellEnd);
    std::memcpy(start, opening.plain.data(), size);
    char* out = start + size;
    out += rptdigits::countDigitsTo(out, static_cast<unsigned long long>(value), m_format == 2);
    std::memcpy(out, kPlainCellEnd, sizeof kPlainCellEnd - 1);
    m_row.commit(static_cast<size_t>(out - start) + sizeof kPlainCellEnd - 1);
    return true;
}

// The cell htmlInsertColumn writes for composed mark-up in one column and
// row: the same openings as a plain value, the mark-up's HTML as it is.
bool genReportBase::fastHtmlCell(const htmlMarkup& content, const char* colour, const char* align) {
    if (lineFeedsBecomeBreaks(m_reportType)) return false;  // the general form writes them
    const CellOpening& opening = cellOpening(colour, align);
    RptRowBuffer& out = m_row;
    recordShown(content);
    if (content.empty()) {
        out += opening.empty;
    } else if (nameRunTooLong(content.source().c_str(), content.source().size())) {
        out += opening.division;
        appendCellHtml(out, content);
        appendLiteral(out, "</font></div></td>\n");
    } else if (!content.holdsItems()) {
        // The opening, the value's mark-up and the end into room taken once.
        static const char kEnd[] = "</font></td>\n";
        const std::string& html = content.html();
        const size_t start = opening.plain.size(), end = start + html.size();
        char* w = out.tail(end + sizeof kEnd - 1);
        std::memcpy(w, opening.plain.data(), start);
        std::memcpy(w + start, html.data(), html.size());
        std::memcpy(w + end, kEnd, sizeof kEnd - 1);
        out.commit(end + sizeof kEnd - 1);
    } else {
        out += opening.plain;
        appendCellHtml(out, content);
        appendLiteral(out, "</font></td>\n");
    }
    return true;
}

namespace {

// The classes of the bytes of a delimited field, ORed: kFieldMarkup for
// '<', kFieldQuote for '"' and the delimiter, kFieldBreak for CR and LF.
// Sixteen bytes at a time where the processor has SSE2 (every x86-64),
// else one table look-up per byte.
enum : unsigned char { kFieldMarkup = 1, kFieldQuote = 2, kFieldBreak = 4 };

unsigned char delimitedFieldClasses(const char* text, size_t n, char delimiter) {
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<'), qt = _mm_set1_epi8('"'), dl = _mm_set1_epi8(delimiter),
                  cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    int markup = 0, quote = 0, lineBreak = 0;
    auto classes = [&](__m128i v) {
        markup |= _mm_movemask_epi8(_mm_cmpeq_epi8(v, lt));
        quote |= _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, qt), _mm_cmpeq_epi8(v, dl)));
        lineBreak |= _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    };
    auto block = [&](const char* at) { classes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))); };
    if (n >= 16) {
        size_t i = 0;
        for (; i + 16 <= n; i += 16) block(text + i);
        if (i < n) block(text + n - 16);  // the last bytes, overlapping the block before
    } else if (n > 0) {
        // Loaded straight into the register (a copy into a padded block
        // first stalled the load): two overlapping words of 8 bytes, or of
        // 4, or the first, middle and last byte.  A byte loaded twice adds
        // no class, and the zero bytes of the rest are in none (a delimiter
        // is never zero).
        __m128i v;
        if (n >= 8) {
            std::uint64_t first, last;
            std::memcpy(&first, text, 8);
            std::memcpy(&last, text + n - 8, 8);
            v = _mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first));
        } else if (n >= 4) {
            std::uint32_t first, last;
            std::memcpy(&first, text, 4);
            std::memcpy(&last, text + n - 4, 4);
            v = _mm_set_epi32(0, 0, static_cast<int>(last), static_cast<int>(first));
        } else {
            auto byte = [text](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
            v = _mm_cvtsi32_si128(static_cast<int>(byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16));
        }
        classes(v);
    }
    return static_cast<unsigned char>((markup ? kFieldMarkup : 0) | (quote ? kFieldQuote : 0) |
                                      (lineBreak ? kFieldBreak : 0));
#else
    unsigned char found = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '<') found |= kFieldMarkup;
        if (c == '"' || c == delimiter) found |= kFieldQuote;
        if (c == '\r' || c == '\n') found |= kFieldBreak;
    }
    return found;
#endif
}

}  // namespace

// The field textInsertData writes, composed in the row buffer: the value
// as given (data keeps its angle brackets), trimmed of line breaks and blanks (the not-available
// text when nothing is left), inner line breaks made blanks, quoted with
// inner quotes doubled when it holds a quote or the delimiter, then the
// delimiter.  Links ("<A HREF = #") and the single-field delimiter rule are
// left to the general form.
bool genReportBase::fastDigitsField(const char* digits, size_t length, bool grouped) {
    if (m_xmlWriter || !m_reportFile || m_delimiter.size() != 1) return false;
    // Digits, with commas when grouped: never blank, mark-up, a quote or a
    // line break; only a delimiter among them needs quoting.
    const char delimiter = m_delimiter[0];
    if ((delimiter >= '0' && delimiter <= '9') || (grouped && delimiter == ',')) {
        if (std::memchr(digits, delimiter, length)) return false;
    }
    m_row.append(digits, length);
    m_row += delimiter;
    return true;
}

// The time text of a minute slot (minuteTextOf) with its seconds as a
// delimited field, when it needs nothing but a copy.  Only the seconds
// change within the minute, so what the text holds is looked at once per
// minute and delimiter.  The seconds are written into the copy in the row,
// after it is made.
bool genReportBase::fastTimeField(int slot, int seconds) {
    if (slot < 0 || m_xmlWriter || !m_reportFile || m_delimiter.size() != 1) return false;
    const char delimiter = m_delimiter[0];
    if (delimiter >= '0' && delimiter <= '9') return false;
    MinuteText& m = m_minuteTexts[slot];
    if (m.fieldFor != delimiter) {
        auto trimmed = [](char c) { return c == '\n' || c == '\r' || c == ' '; };
        size_t end = m.text.size();
        while (end > 0 && trimmed(m.text[end - 1])) --end;
        const bool plain = end > 0 && !trimmed(m.text[0]) && delimitedFieldClasses(m.text.data(), end, delimiter) == 0;
        m.field = plain ? end : 0;
        m.fieldFor = delimiter;
    }
    const size_t length = m.field;
    if (length == 0) return false;
    char* const field = m_row.tail(length + 1);
    std::memcpy(field, m.text.data(), length);
    putSeconds(field, length, seconds);
    field[length] = delimiter;
    m_row.commit(length + 1);
    return true;
}

// value[length] is the terminating zero.
bool genReportBase::fieldCopiedAsItIs(const char* value, size_t length) const {
    if (m_xmlWriter || !m_reportFile || m_delimiter.size() != 1 || length == 0) return false;
    auto trimmed = [](char c) { return c == '\n' || c == '\r' || c == ' '; };
    if (trimmed(value[0]) || trimmed(value[length - 1])) return false;
    const unsigned char found = delimitedFieldClasses(value, length, m_delimiter[0]);
    if (found & (kFieldQuote | kFieldBreak)) return false;
    static const char kLink[] = "<A HREF = #";
    return !(found & kFieldMarkup) || !memmem(value, length, kLink, sizeof kLink - 1);
}

bool genReportBase::fastTextField(const char* value, size_t length, bool last) {
    if (m_xmlWriter || !m_reportFile || m_delimiter.size() != 1) return false;
    const char delimiter = m_delimiter[0];
    // What needs more than a copy: mark-up, quotes, the delimiter, line
    // breaks (see delimitedFieldClasses).
    auto classesOf = [delimiter](const char* text, size_t n) { return delimitedFieldClasses(text, n, delimiter); };
    const unsigned char found = classesOf(value, length);
    // A value is data and goes out whole, angle brackets included; only a
    // link the report made to a place of its own ("<A HREF = #") takes the
    // general form, which keeps the anchor name.
    if ((found & kFieldMarkup) && std::strstr(value, "<A HREF = #")) return false;
    const bool quote = (found & kFieldQuote) != 0, lineBreaks = (found & kFieldBreak) != 0;
    auto trimmed = [](char c) { return c == '\n' || c == '\r' || c == ' '; };
    size_t begin = 0, end = length;
    while (begin < end && trimmed(value[begin])) ++begin;
    while (end > begin && trimmed(value[end - 1])) --end;
    if (quote && (m_reportType == 7731 || m_parentType == 7731) && m_delimRegExists) {
        // Only a quote or delimiter inside the trimmed value counts.
        bool inside = false;
        for (size_t i = begin; i < end && !inside; ++i) inside = value[i] == '"' || value[i] == delimiter;
        if (inside) return false;
    }
    recordShown(value + begin, end - begin);
    // Into the row in progress, written when the row ends.
    RptRowBuffer& out = m_row;
    if (begin == end) {
        out += notAvailableText();
        if (!last) out += delimiter;
        return true;
    }
    const char* from = value + begin;
    const size_t n = end - begin;
    if (!quote && !lineBreaks) {
        char* w = out.tail(n + 1);
        std::memcpy(w, from, n);
        if (!last) w[n] = delimiter;
        out.commit(last ? n : n + 1);
        return true;
    }
    const bool quoted = std::memchr(from, '"', n) || std::memchr(from, delimiter, n);
    // Room for every byte doubled, the enclosing quotes and the delimiter,
    // taken once.
    char* const start = out.tail(2 * n + 3);
    char* w = start;
    if (quoted) *w++ = '"';
    const char* const stop = from + n;
    if (!lineBreaks) {
        // Clean runs whole; a quote doubled.
        const char* run = from;
        for (const char* q; (q = static_cast<const char*>(std::memchr(run, '"', static_cast<size_t>(stop - run))));
             run = q + 1) {
            std::memcpy(w, run, static_cast<size_t>(q + 1 - run));
            w += q + 1 - run;
            *w++ = '"';
        }
        std::memcpy(w, run, static_cast<size_t>(stop - run));
        w += stop - run;
    } else {
        // A quote doubled, a line break made a blank.
        for (const char* c = from; c < stop; ++c) {
            if (*c == '"') {
                *w++ = '"';
                *w++ = '"';
            } else {
                *w++ = *c == '\r' || *c == '\n' ? ' ' : *c;
            }
        }
    }
    if (quoted) *w++ = '"';
    if (!last) *w++ = delimiter;
    out.commit(static_cast<size_t>(w - start));
    return true;
}
