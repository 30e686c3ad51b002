// Column tables: the format-neutral walker over the report's writer.
#include "rptColumnTable.h"

#include <algorithm>

#include "EvDebug.h"
#include "YvHtml.h"
#include "genReportBase.h"
#include "genRptXML.h"

namespace {
constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr const char* kHeaderColour = "#CCCCCC";
}  // namespace

RptCell RptCell::value(const std::string& text) {
    RptCell c;
    c.m_kind = Kind::Value;
    c.m_text = text;
    return c;
}

RptCell RptCell::markup(const htmlMarkup& content) {
    RptCell c;
    c.m_kind = Kind::Value;
    c.m_isMarkup = true;
    c.m_markup = content;
    return c;
}

htmlMarkup RptCell::html() const {
    if (m_isMarkup) return m_markup;
    // Escaped whole: no tag or entity in a value passes as mark-up.
    return htmlMarkup::raw(platform::htmlEscape(m_text), m_text);
}

RptCell RptCell::notAvailable() { return RptCell(); }

RptCell RptCell::failed(genRepStatus status) {
    RptCell c;
    c.m_kind = Kind::Failed;
    c.m_status = status == GEN_REP_SUCCESS ? GEN_REP_DB_ERROR : status;
    return c;
}

RptColumnWriter::~RptColumnWriter() { end(); }

int RptColumnWriter::htmlColumns() const {
    int n = 0;
    for (const Included& c : m_columns)
        if (!c.layout.below) n += c.layout.span > 0 ? c.layout.span : 1;
    return n;
}

bool RptColumnWriter::isTextFormat() const { return m_report.isTextCode(); }

// Read once per table: the catalogue is not asked again for every cell.
const std::string& RptColumnWriter::notAvailable() {
    if (!m_notAvailableRead) {
        m_notAvailable = m_report.locText(kNotAvailableId);
        m_notAvailableRead = true;
    }
    return m_notAvailable;
}

void RptColumnWriter::writeHeader() {
    m_report.startTable();
    writeHeaderCells();
}

void RptColumnWriter::writeHeader(uint32_t titleId) {
    // The title opens the table (a row of its own across every column).
    m_report.insertTableTitle(titleId, htmlColumns());
    if (m_report.isTextCode())
        m_report.textInsertNewline();
    else
        m_report.htmlStartRow(kHeaderColour);
    writeHeaderCells();
}

void RptColumnWriter::writeHeaderCells() {
    const bool text = m_report.isTextCode();
    for (const Included& c : m_columns) {
        if (c.layout.below && !text) continue;
        const int span = c.layout.span > 0 ? c.layout.span : 1;
        if (!text && c.layout.width > 0 && span == 1)
            m_report.htmlInsertColumnWithWidth(m_report.locText(c.captionId).c_str(), kHeaderColour, c.layout.width);
        else
            m_report.insertTableHeader(c.captionId, span, 1);
    }
    m_report.endRow();
    m_open = true;
}

void RptColumnWriter::writeCaptionRow(uint32_t messageId) {
    if (!m_report.isTextCode()) m_report.startRow(nullptr);
    m_report.insertTableHeader(messageId, htmlColumns(), 1);
    m_report.endRow();
}

void RptColumnWriter::end() {
    if (!m_open) return;
    m_open = false;
    m_report.endTable();
}

void RptColumnWriter::noteFailure(size_t column, const RptCell& cell) {
    if (m_status == GEN_REP_SUCCESS) m_status = cell.status();
    if (m_failureLogged.size() < m_columns.size()) m_failureLogged.resize(m_columns.size(), false);
    if (m_failureLogged[column]) return;
    m_failureLogged[column] = true;
    EvDebug log;
    log.error("RptColumnTable",
              "The cell of column [0x%08X] could not be read, status [%d]; it shows as not available.",
              m_columns[column].captionId, static_cast<int>(cell.status()));
}

void RptColumnWriter::writeCells(const std::vector<RptCell>& cells, const char* colour) {
    const char* rowColour = colour ? colour : "#FFFFFF";
    const size_t n = std::min(cells.size(), m_columns.size());
    for (size_t i = 0; i < n; ++i)
        if (cells[i].isFailed()) noteFailure(i, cells[i]);
    const std::string& notAvailable = this->notAvailable();

    if (m_report.isTextCode()) {
        // One field per included column, in column order.
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const bool value = i < n && cells[i].hasValue();
            m_report.insertData(value ? cells[i].plain().c_str() : notAvailable.c_str(), rowColour,
                                m_columns[i].layout.align, 1, 1, false, false, nullptr);
        }
        m_report.endRow();
        ++m_rows;
        return;
    }

    m_report.startRow(rowColour);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Included& c = m_columns[i];
        if (c.layout.below) continue;
        const int span = c.layout.span > 0 ? c.layout.span : 1;
        if (i < n && cells[i].hasValue())
            m_report.insertData(cells[i].html(), rowColour, c.layout.align, span, 1, false, nullptr);
        else
            m_report.insertData(notAvailable.c_str(), rowColour, c.layout.align, span, 1, false, false, nullptr);
    }
    m_report.endRow();
    // A column written below the row shows only a value.
    for (size_t i = 0; i < n; ++i) {
        if (!m_columns[i].layout.below || !cells[i].hasValue()) continue;
        m_report.startRow(rowColour);
        m_report.insertData(cells[i].html(), rowColour, m_columns[i].layout.align, htmlColumns(), 1, false, nullptr);
        m_report.endRow();
    }
    ++m_rows;
}

const std::string& RptColumnWriter::caption(size_t column) {
    if (m_captions.size() < m_columns.size()) m_captions.resize(m_columns.size());
    std::string& text = m_captions[column];
    if (text.empty()) text = m_report.locText(m_columns[column].captionId);
    return text;
}

void RptColumnWriter::writeCondensedCells(const std::vector<RptCell>& cells, const char* colour) {
    if (m_report.isTextCode()) {
        writeCells(cells, colour);
        return;
    }
    const char* rowColour = colour ? colour : "#FFFFFF";
    const std::string& notAvailable = this->notAvailable();
    m_report.htmlInsertBreak();
    m_report.htmlStartTableCenter();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Included& c = m_columns[i];
        if (!c.layout.condensed) continue;
        const bool value = i < cells.size() && cells[i].hasValue();
        if (i < cells.size() && cells[i].isFailed()) noteFailure(i, cells[i]);
        m_report.startRow(rowColour);
        m_report.insertData(caption(i).c_str(), rowColour, "LEFT", 1, 1, true, false, nullptr);
        if (value)
            m_report.insertData(cells[i].html(), rowColour, c.layout.align, 1, 1, false, nullptr);
        else
            m_report.insertData(notAvailable.c_str(), rowColour, c.layout.align, 1, 1, false, false, nullptr);
        m_report.endRow();
    }
    m_report.endTable();
    ++m_rows;
}

void RptColumnWriter::writeXmlCells(const char* element, const std::vector<RptCell>& cells) {
    std::string fragment = std::string("<") + element + ">";
    for (size_t i = 0; i < m_columns.size() && i < cells.size(); ++i) {
        const Included& c = m_columns[i];
        if (!c.xmlName) continue;
        if (cells[i].isFailed()) noteFailure(i, cells[i]);
        if (!cells[i].hasValue()) continue;
        fragment += std::string("<") + c.xmlName + ">" + rptXmlEscape(cells[i].plain()) + "</" + c.xmlName + ">";
    }
    fragment += std::string("</") + element + ">";
    if (genRptXMLBase* xml = m_report.getXmlWriter())
        xml->insertData(fragment);
    else
        m_report.writeRaw(fragment + "\n");
    ++m_rows;
}
