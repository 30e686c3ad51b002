/*
 * Writes XSLT 1.0 sheets that turn a report's XML data document into an HTML page with a title,
 * header lines, criteria, one table and optional notes. initialize() opens the file, the insert
 * and start calls append mark-up through put(), and endXSLFile() or finish() closes it. Columns
 * and row colour rules are gathered in members first and reach the file when endTable() runs, so
 * they have to be set up before it. Write errors are not returned by the calls that meet them:
 * they collect in m_writeFailed, and finish() turns that flag into the result and removes a failed
 * sheet.
 */
#include "genRptXSL.h"

#include <unistd.h>

#include "EvLocText.h"
#include "YvFileOpen.h"
#include "genRptXML.h"

namespace {

// Root element in the select paths. They are relative and resolve because the sheet's template
// matches "/". insertReportTitle spells the same name out in its literals, so a change here has to
// be made there too.
const char* const kRoot = "QZReportData";
// What the events and the media movement tables say without a row.
constexpr uint32_t kNoEvents = 0x3D00F9A0;
constexpr uint32_t kNoMedia = 0x3D00F9A1;

std::string fmtInt(long long v) { return std::to_string(v); }

}  // namespace

std::string GetXSLFolderByReportType(uint64_t reportType) {
    if (reportType == 7705) return "Event";
    if (reportType == 7767) return "VarnokTracking";
    return std::string();
}

// Until initialize() runs, m_mode is 0 and put() drops its text, while the rule and notes builders
// already work because they fill strings.
genRptXSL::genRptXSL(uint64_t reportType, uint64_t locale) : m_reportType(reportType), m_locale(locale) {}

// Closes a file that neither endXSLFile() nor finish() closed. The body runs before the members
// are destroyed, so m_fileBuffer still exists while fclose flushes through it.
genRptXSL::~genRptXSL() {
    if (m_mode == 2 && m_file) std::fclose(m_file);
}

// The mode is set even if the open fails; writing() also tests m_file, so later output calls then
// do nothing.
bool genRptXSL::initialize(const std::string& path) {
    m_mode = 2;
    m_path = path;
    m_ended = false;
    // A repeated call closes the earlier file first. The buffer is told after fclose, because
    // closing still flushes what the buffer holds.
    if (m_file) {
        std::fclose(m_file);
        m_fileBuffer.fileClosed();
    }
    // The store's default sheet: never written through a link at its name.
    m_file = platform::fopenForWrite(path, platform::WriteOpen::Replace);
    m_fileBuffer.attach(m_file);
    return m_file != nullptr;
}

// A short write sets the flag and later writes still go on. Empty text passes, since 0 bytes
// written equals the size 0.
void genRptXSL::put(const std::string& text) {
    if (!writing()) return;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) m_writeFailed = true;
}

bool genRptXSL::finish() {
    if (!m_file) {
        // A sheet that endXSLFile closed: whole unless a write failed.
        if (!m_ended) return false;
        if (m_writeFailed) ::unlink(m_path.c_str());
        return !m_writeFailed;
    }
    // The error state has to be read before fclose, which ends the stream. The result of fclose
    // counts as well, because buffered text may reach the disk, and fail, at that moment.
    if (std::ferror(m_file)) m_writeFailed = true;
    if (std::fclose(m_file) != 0) m_writeFailed = true;
    m_file = nullptr;
    m_fileBuffer.fileClosed();
    if (m_writeFailed) ::unlink(m_path.c_str());
    return !m_writeFailed;
}

std::string genRptXSL::text(uint32_t messageId) const {
    return rptXmlEscape(EvLocTextString(messageId, static_cast<int>(m_locale)));
}

// Leaves the stylesheet, template and html elements open; endXSLFile() writes their closing tags,
// so the two calls belong together.
void genRptXSL::startXSLFile() {
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    put("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n");
    // An HTML page that a browser reads in its standard mode: the doctype
    // of HTML ("<!DOCTYPE HTML SYSTEM "about:legacy-compat">", the form an
    // XSLT 1.0 processor can write).
    put("<xsl:output method=\"html\" doctype-system=\"about:legacy-compat\"/>\n");
    put("<xsl:template match=\"/\">\n");
    put("<html>\n");
}

// The page's head holds the title; the body opens with it as a heading.
void genRptXSL::insertReportTitle() {
    put("<head>\n");
    put("<title><xsl:value-of select=\"QZReportData/QZReportTitle\"/></title>\n");
    put("<BASEFONT SIZE=\"2\"/>\n");
    put("</head>\n");
    put("<body>\n");
    put("<h1><center>\n");
    put("<xsl:value-of select=\"QZReportData/QZReportTitle\"/>\n");
    put("</center></h1>\n");
    put("<HR/>\n");
}

void genRptXSL::insertCriteria() {
    if (!writing()) return;
    put("<p>\n");
    // The break follows even when an element is absent from the data: value-of then gives empty
    // text and the page keeps a blank line.
    for (const char* element : {"QZReportTime", "QZReportVersion", "QZReportHSName", "QZReportHCID"})
        put(std::string("<xsl:value-of select=\"") + kRoot + "/" + element + "\"/><BR/>\n");
    put("<BR/>\n");
    put(text(0x3D000117) + "\n");
    put("</p>\n");
    // Each criterion is an item of one list (a paragraph cannot hold a
    // list), holding its text, so the bullet stands beside it.
    put("<UL style=\"margin:0\">\n");
    put(std::string("<xsl:for-each select=\"") + kRoot + "/QZReportCriteria/QZReportOption\">\n");
    put("<LI><xsl:value-of select=\".\"/></LI>\n");
    put("</xsl:for-each>\n");
    put("</UL>\n");
    put("<BR/>\n");
}

void genRptXSL::startTable() {
    put("<center>\n");
    put("<table border=\"1\" cellspacing=\"0\">\n");
}

// Heading order is call order, and nothing is written yet. The rule's address is stored rather
// than its text, so the string may not go out of scope before endTable().
void genRptXSL::insertTag(uint32_t messageId, const std::string& attributeName, const std::string* valueRule) {
    m_columns.push_back(ColumnInfo{messageId, attributeName, valueRule});
}

void genRptXSL::endTable(const std::string& tableElement, const std::string& rowElement, uint32_t noneMessageId) {
    if (!writing()) return;
    put("<tr bgcolor=\"#000080\">\n");
    // The title cell spans all collected columns, 6 for the event sheet and 15 for the media
    // sheet.
    put("<th colspan=\"" + fmtInt(static_cast<long long>(m_columns.size())) + "\">\n");
    put("<font color=\"#FFFFFF\">\n");
    put(std::string("<xsl:value-of select=\"") + kRoot + "/" + tableElement + "/QZReportTableTitle\"/>\n");
    put("</font></th></tr>\n");
    startRow("#CCCCCC");
    for (const auto& c : m_columns) put("<th>" + text(c.headerMessageId) + "</th>\n");
    endRow();
    // Inside this loop the row element is the context node, which is why the row and value rules
    // can address its attributes as "@name".
    put(std::string("<xsl:for-each select=\"") + kRoot + "/" + tableElement + "/" + rowElement + "\">\n");
    // The colour rules must come directly after the opening TR, since XSLT does not allow an
    // attribute to be added once the element has children.
    startDataRow(m_rowRules);
    for (const auto& c : m_columns) {
        // A value rule replaces the plain attribute output, so the attribute name given with it is
        // not used.
        if (c.valueRule)
            put("<td>" + *c.valueRule + "</td>\n");
        else
            put("<td><xsl:value-of select=\"@" + c.attributeName + "\"/></td>\n");
    }
    endRow();
    // Taken before the columns are cleared, because the row shown for empty data still needs the
    // count for its colspan.
    const std::string columns = fmtInt(static_cast<long long>(m_columns.size()));
    m_columns.clear();
    put("</xsl:for-each>\n");
    // Data without a row: the table says so, rather than its captions alone.
    put(std::string("<xsl:if test=\"not(") + kRoot + "/" + tableElement + "/" + rowElement + ")\">\n");
    put("<TR><td colspan=\"" + columns + "\">" + text(noneMessageId) + "</td></TR>\n");
    put("</xsl:if>\n");
    put("</table>\n");
    put("</center>\n");
}

// XSLT accepts a sort element at the start of a for-each or inside apply-templates. The expression
// goes into a double-quoted attribute unescaped, so the caller has to write "<" and "&" as
// entities and use apostrophes for strings.
void genRptXSL::addSortBy(const std::string& select) { put("<xsl:sort select=\"" + select + "\"/>\n"); }

void genRptXSL::startRow(const char* colour) {
    put(std::string("<TR bgcolor=\"") + (colour ? colour : "#FFFFFF") + "\">\n");
}

// Without rules the row is white. With rules the TR carries no colour of its own, so a row that
// matches none of them has no bgcolor.
void genRptXSL::startDataRow(const std::string& rules) {
    if (rules.empty())
        put("<TR bgcolor=\"#FFFFFF\">\n");
    else
        put("<TR>" + rules + "\n");
}

void genRptXSL::endRow() { put("</TR>\n"); }
void genRptXSL::insertBreak() { put("<BR/>\n"); }
void genRptXSL::insertLine() { put("<HR/>\n"); }

void genRptXSL::endXSLFile(const std::string* notes) {
    if (!writing()) return;
    // Notes go in unescaped and inside the template, so xsl elements within them are executed
    // against the data.
    if (notes && !notes->empty()) put(*notes + "\n");
    put("</body>\n");
    put("</html>\n");
    put("</xsl:template>\n");
    put("</xsl:stylesheet>\n");
    if (std::ferror(m_file)) m_writeFailed = true;
    if (std::fclose(m_file) != 0) m_writeFailed = true;
    m_file = nullptr;
    m_fileBuffer.fileClosed();
    // Lets finish() tell a sheet closed here from a file that was never opened.
    m_ended = true;
}

// Appends to m_rowRules, so a second call on the same object would repeat the rules.
void genRptXSL::getMediaDataRowColor() {
    static const struct {
        int status;
        const char* colour;
    } rules[] = {
        {1, "#CCFFCC"}, {2, "#FFCC99"}, {7, "#FFFF99"}, {5, "#99FFFF"}, {4, "#FF3366"}, {3, "#CC99FF"},
    };
    // The tests are separate ifs, and a later attribute replaces an earlier one of the same name.
    // If a row has sides with status 1 and 3, both tests hold and "#CC99FF" remains, so the table
    // order is a priority.
    for (const auto& r : rules)
        m_rowRules += "<xsl:if test=\"VTMediaSide/@status='" + fmtInt(r.status) +
                      "'\"> <xsl:attribute name=\"bgcolor\">" + r.colour + "</xsl:attribute> </xsl:if>\n";
    m_rowRules += "<xsl:apply-templates/>\n";
}

void genRptXSL::getEventDataRowColor() {
    static const struct {
        int severity;
        const char* colour;
    } rules[] = {
        {0, "#99FFFF"},
        {3, "#FFCC99"},
        {6, "#FFFF99"},
        {9, "#FF3366"},
    };
    // Compares as strings against four exact values. Severity 4 gets no colour here, while
    // getEventSeverity still gives it the fallback text.
    for (const auto& r : rules)
        m_rowRules += "<xsl:if test=\"@severity='" + fmtInt(r.severity) + "'\"> <xsl:attribute name=\"bgcolor\">" +
                      r.colour + "</xsl:attribute> </xsl:if>\n";
    m_rowRules += "<xsl:apply-templates/>\n";
}

// Replaces the content of out, unlike the notes builders, which append. Severity 0, other values
// and a missing attribute share the otherwise text.
void genRptXSL::getEventSeverity(std::string& out) {
    out = "<xsl:choose>\n";
    static const struct {
        int severity;
        uint32_t id;
    } whens[] = {
        {9, 0x3D00024B},
        {6, 0x3D00024A},
        {3, 0x3D000249},
    };
    for (const auto& w : whens)
        out += "<xsl:when test=\"@severity='" + fmtInt(w.severity) + "'\">" + text(w.id) + "</xsl:when>\n";
    out += "<xsl:otherwise>" + text(0x3D000248) + "</xsl:otherwise>\n";
    out += "</xsl:choose>\n";
}

// The less-than sign is an entity because the test sits in an XML attribute. With dueback -1 the
// first text appears, with 0 the second, with 3 the value of duebackTime; a missing dueback also
// falls through to duebackTime.
void genRptXSL::getVTDueback(std::string& out) {
    out = "<xsl:choose>\n";
    out += "<xsl:when test=\"@dueback &lt; 0\">" + text(0x3D0004F6) + "</xsl:when>\n";
    out += "<xsl:when test=\"@dueback=0\">" + text(0x3D0004F5) + "</xsl:when>\n";
    out += "<xsl:otherwise><xsl:value-of select=\"@duebackTime\"/></xsl:otherwise>\n";
    out += "</xsl:choose>\n";
}

// The order decides: a row with policyId 5 and jobId 9 shows the policy. The message text appears
// when neither id is above 0.
void genRptXSL::getVTMovement(std::string& out) {
    out = "<xsl:choose>\n";
    out += "<xsl:when test=\"@policyId &gt; 0\"><xsl:value-of select=\"@policy\"/></xsl:when>\n";
    out += "<xsl:when test=\"@jobId &gt; 0\"><xsl:value-of select=\"@jobId\"/></xsl:when>\n";
    out += "<xsl:otherwise>" + text(0x3D000171) + "</xsl:otherwise>\n";
    out += "</xsl:choose>\n";
}

void genRptXSL::getVTJobStatus(std::string& out) {
    out = "<xsl:choose>\n";
    static const struct {
        int divisor;
        uint32_t id;
    } bits[] = {
        {4, 0x3D000231},
        {8, 0x3D000232},
        {2, 0x3D00023C},
        {1, 0x3D000243},
    };
    // XPath 1.0 has no bitwise operator, so div and mod pick out one bit. The quotient keeps its
    // fraction, hence ">= 1": 6 div 4 is 1.5 and passes, 9 div 4 is 2.25, leaves 0.25 and fails.
    // The first match wins, so with endTime above 0 status 6 shows the text for 4, not the one for
    // 2.
    for (const auto& b : bits)
        out += "<xsl:when test=\"@endTime &gt; 0 and (@jobStatus div " + fmtInt(b.divisor) + ") mod 2 &gt;= 1\">" +
               text(b.id) + "</xsl:when>\n";
    static const struct {
        int status;
        uint32_t id;
    } exact[] = {
        {1, 0x3D000233},
        {2, 0x3D000234},
        {4, 0x3D000243},
        {8, 0x3D00023C},
    };
    // Without a positive endTime the whole number must match, so status 3 reaches the otherwise
    // text. The same number reads differently in the two tables: 4 gives 0x3D000231 above and
    // 0x3D000243 here.
    for (const auto& e : exact)
        out += "<xsl:when test=\"@endTime &lt;= 0 and @jobStatus=" + fmtInt(e.status) + "\">" + text(e.id) +
               "</xsl:when>\n";
    out += "<xsl:otherwise>" + text(0x3D000171) + "</xsl:otherwise>\n";
    out += "</xsl:choose>\n";
}

void genRptXSL::getNotesBegin(std::string& out) {
    out += "<BR/><BR/><HR/><font size=\"1\"/>\n";
    out += text(0x3D000148);
}

// The notes' colour table holds its cells in one row.
void genRptXSL::getNotesTableBegin(std::string& out) {
    out += "\n<table  align=\"center\" border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<tr>\n";
}

void genRptXSL::getNotesTableColumn(std::string& out, const char* cellText, const char* colour, int width) {
    out += std::string("<td bgcolor=\"") + (colour ? colour : "#FFFFFF") +
           "\" valign=\"top\" align=\"center\" border=\"0\" width=\"" + fmtInt(width) + "\">";
    out += "<font size=\"1\">";
    out += (cellText && *cellText) ? rptXmlEscape(cellText) : std::string("&nbsp;");
    out += "</font></td>\n";
}

void genRptXSL::getNotesTableEnd(std::string& out) { out += "</tr>\n</table>\n"; }

// The notes the data document carries (QZReportNote: the line that rows
// were left out for the user's rights), one list item each, under the
// notes heading.
void genRptXSL::getNotesOfDocument(std::string& out) {
    // The outer test keeps an empty list off the page when the document has no notes.
    out += std::string("<xsl:if test=\"") + kRoot + "/QZReportNote\"><UL style=\"margin:0\">";
    out += std::string("<xsl:for-each select=\"") + kRoot + "/QZReportNote\"><LI><xsl:value-of select=\".\"/></LI>";
    out += "</xsl:for-each></UL></xsl:if>\n";
}

void genRptXSL::getNotesTapeStatusColorTbl(std::string& out) {
    getNotesBegin(out);
    getNotesOfDocument(out);
    // The catalogue text carries one "%1" for the list mark; the text is
    // data, so the mark is put in its place here rather than formatted.
    std::string line = text(0x3D00014D);
    size_t mark = line.find("%1");
    // The item holds the rest of the line, so its bullet stands beside it.
    if (mark != std::string::npos)
        line = line.substr(0, mark) + "<UL style=\"margin:0\"><LI>" + line.substr(mark + 2) + "</LI></UL>";
    out += line;
    getNotesTableBegin(out);
    // The legend repeats the six colours of getMediaDataRowColor, so a colour changed in one place
    // must be changed in the other.
    static const struct {
        uint32_t id;
        const char* colour;
    } cells[] = {
        {0x3D000222, "#CCFFCC"}, {0x3D000223, "#FFCC99"}, {0x3D000224, "#FFFF99"},
        {0x3D000227, "#99FFFF"}, {0x3D000225, "#CC99FF"}, {0x3D000226, "#FF3366"},
    };
    for (const auto& c : cells) {
        // Fetched raw rather than through text(), because getNotesTableColumn escapes it; escaping
        // twice would show entities on the page.
        std::string cell = EvLocTextString(c.id, static_cast<int>(m_locale));
        getNotesTableColumn(out, cell.c_str(), c.colour, 100);
    }
    getNotesTableEnd(out);
}

// Needs a file opened by initialize(). It reports nothing itself; the caller learns the outcome
// from finish().
void genRptXSL::writeEventSheet() {
    startXSLFile();
    insertReportTitle();
    insertCriteria();
    startTable();
    getEventDataRowColor();
    std::string severity;
    getEventSeverity(severity);
    insertTag(0x3D000097, "severity", &severity);
    insertTag(0x3D000098, "id");
    insertTag(0x3D000074, "jobId_l");
    insertTag(0x3D00009A, "timeSource");
    insertTag(0x3D00009B, "subsystem");
    insertTag(0x3D00009C, "client");
    endTable("EvMsgTable", "EVENT_TABLE_DATA", kNoEvents);
    endXSLFile(nullptr);
}

void genRptXSL::writeMediaMovementSheet() {
    startXSLFile();
    insertReportTitle();
    insertCriteria();
    startTable();
    getMediaDataRowColor();
    // Declared at function level because the columns point at these strings until endTable() has
    // run.
    std::string dueback, movement, jobStatus;
    insertTag(0x3D0000AC, "barCode");
    insertTag(0x3D00010D, "actionId");
    insertTag(0x3D00005D, "library");
    insertTag(0x3D00007D, "policy");
    getVTDueback(dueback);
    insertTag(0x3D00047C, "dueback", &dueback);
    getVTMovement(movement);
    insertTag(0x3D0000BE, "movement", &movement);
    insertTag(0x3D0000BF, "current");
    insertTag(0x3D00010E, "container");
    insertTag(0x3D0000C0, "source");
    insertTag(0x3D0000C1, "destination");
    insertTag(0x3D000081, "startTimeStr");
    insertTag(0x3D000082, "endTimeStr");
    getVTJobStatus(jobStatus);
    insertTag(0x3D0000C2, "jobStatus", &jobStatus);
    insertTag(0x3D00007B, "SP");
    insertTag(0x3D0000AF, "copy");
    endTable("VarnokTrackingTable", "VTMedia", kNoMedia);
    std::string notes;
    getNotesTapeStatusColorTbl(notes);
    endXSLFile(&notes);
}
