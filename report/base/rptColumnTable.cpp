// Column tables: the format-neutral walker over the report's writer.
#include "rptColumnTable.h"

#include <algorithm>
#include <utility>

#include "EvDebug.h"
#include "YvHtml.h"
#include "genReportBase.h"
#include "genRptXML.h"

namespace {
constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr const char* kHeaderColour = "#CCCCCC";
}  // namespace

RptCell RptCell::value(std::string text) {
    RptCell c;
    c.m_kind = Kind::Value;
    c.m_text = std::move(text);
    return c;
}

RptCell RptCell::markup(htmlMarkup content) {
    RptCell c;
    c.m_kind = Kind::Value;
    c.m_isMarkup = true;
    c.m_markup = std::move(content);
    return c;
}

htmlMarkup RptCell::html() const {
    if (m_kept) return m_kept->html();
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

void RptColumnWriter::columnsDone() {
    m_failureLogged.assign(m_columns.size(), false);
    // An opening column shares its cell with the next column of the row when
    // that one completes it; otherwise each has a cell of its own.
    size_t opener = m_columns.size();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Included& c = m_columns[i];
        if (c.layout.below) continue;
        if (opener < m_columns.size() && c.layout.share == RptShare::Completes) {
            m_columns[opener].opensShared = true;
            c.completesShared = true;
        }
        opener = c.layout.share == RptShare::Opens ? i : m_columns.size();
    }
}

int RptColumnWriter::htmlColumns() const {
    int n = 0;
    for (const Included& c : m_columns)
        if (!c.layout.below && !c.completesShared) n += c.layout.span > 0 ? c.layout.span : 1;
    return n;
}

int RptColumnWriter::fields() const {
    int n = 0;
    for (const Included& c : m_columns) n += c.layout.textFields == 2 ? 2 : 1;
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

std::string RptColumnWriter::headerCaption(size_t i, uint32_t captionId) {
    std::string caption = m_report.locText(captionId);
    if (m_columns[i].layout.unitCaption) caption += m_captionUnit;
    return caption;
}

void RptColumnWriter::headerCell(size_t i, int rows, bool counted) {
    const Included& c = m_columns[i];
    const bool text = m_report.isTextCode();
    const int span = c.layout.span > 0 ? c.layout.span : 1;
    if (text && c.layout.groupCaptionId) {
        // "caption (group)" in one field.
        m_report.insertTableHeaderParenth(headerCaption(i, c.captionId).c_str(), c.layout.groupCaptionId, 1, 1);
        return;
    }
    if (c.layout.sizeCaption) {
        m_report.insertSizeColHeader(c.captionId, true);
        m_headerCells += text ? 0 : 1;
        return;
    }
    if (c.layout.secondCaptionId != 0) {
        if (c.layout.secondSlashed) {
            const std::string caption =
                m_report.locText(c.captionId) + "/" + m_report.locText(c.layout.secondCaptionId);
            m_report.insertTableHeader(caption.c_str(), text ? 1 : span, 1);
        } else if (c.layout.secondBracketed) {
            htmlMarkup caption = htmlMarkup::text(m_report.locText(c.captionId));
            caption.appendRaw("<BR>", " ").appendText("[" + m_report.locText(c.layout.secondCaptionId) + "]");
            m_report.insertTableHeader(caption, text ? 1 : span, 1);
        } else {
            m_report.insertTableHeader2(c.captionId, c.layout.secondCaptionId, span, 1);
        }
        m_headerCells += text ? 0 : span;
        return;
    }
    if (text) {
        if (c.layout.textFields == 2) m_report.insertTableHeader(c.layout.leadCaptionId, 1, 1);
        if (c.layout.unitCaption)
            m_report.insertTableHeader(headerCaption(i, c.captionId).c_str(), 1, 1);
        else
            m_report.insertTableHeader(c.captionId, 1, 1);
        return;
    }
    if (c.opensShared) {
        const Included& second = m_columns[i + 1];
        htmlMarkup caption = htmlMarkup::text(headerCaption(i, c.captionId));
        caption.appendRaw(c.layout.headerJoint, " ");
        const std::string secondCaption =
            headerCaption(i + 1, second.layout.sharedCaptionId ? second.layout.sharedCaptionId : second.captionId);
        caption.appendText(second.layout.bracketedCaption ? "(" + secondCaption + ")" : secondCaption);
        m_report.insertTableHeader(caption, span, rows);
    } else if (c.layout.width > 0 && span == 1 && rows == 1) {
        m_report.htmlInsertColumnWithWidth(headerCaption(i, c.captionId).c_str(), kHeaderColour, c.layout.width);
    } else if (c.layout.unitCaption) {
        m_report.insertTableHeader(headerCaption(i, c.captionId).c_str(), span, rows);
    } else {
        m_report.insertTableHeader(c.captionId, span, rows);
    }
    if (counted) m_headerCells += span;
}

void RptColumnWriter::writeHeader(bool openTable) {
    const bool text = m_report.isTextCode();
    m_headerCells = 0;
    if (openTable) m_report.startTable();
    auto inHeader = [&](const Included& c) {
        return !((c.layout.below && (!text || c.layout.textLine)) || (c.completesShared && !text));
    };
    // HTML with group captions: a first row of the ungrouped captions (two
    // rows high) and one cell per group across its columns, then a second
    // row of the grouped columns' captions.
    bool grouped = false;
    for (const Included& c : m_columns) grouped = grouped || (!text && inHeader(c) && c.layout.groupCaptionId != 0);
    uint32_t group = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Included& c = m_columns[i];
        if (!inHeader(c)) continue;
        if (grouped && c.layout.groupCaptionId != 0) {
            if (c.layout.groupCaptionId == group) continue;
            group = c.layout.groupCaptionId;
            int span = 0;
            for (size_t j = i; j < m_columns.size() && m_columns[j].layout.groupCaptionId == group; ++j)
                if (inHeader(m_columns[j])) span += m_columns[j].layout.span > 0 ? m_columns[j].layout.span : 1;
            m_report.insertTableHeader(group, span, 1);
            m_headerCells += span;
            continue;
        }
        group = 0;
        headerCell(i, grouped ? 2 : 1, true);
    }
    if (grouped) {
        m_report.endRow();
        m_report.startRow(nullptr);
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (inHeader(m_columns[i]) && m_columns[i].layout.groupCaptionId != 0) headerCell(i, 1, false);
    }
    if (!(text && m_continueLines)) m_report.endRow();
    m_open = openTable;
}

void RptColumnWriter::writeHeaderWithTitle(uint32_t titleId) {
    // The title opens the table (a row of its own across every column); the
    // header row follows in it.
    m_report.insertTableTitle(titleId, htmlColumns());
    if (m_report.isTextCode())
        m_report.textInsertNewline();
    else
        m_report.htmlStartRow(kHeaderColour);
    writeHeader(false);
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
    if (m_failureLogged[column]) return;
    m_failureLogged[column] = true;
    EvDebug log;
    log.error("RptColumnTable",
              "The cell of column [0x%08X] could not be read, status [%d]; it shows as not available.",
              m_columns[column].captionId, static_cast<int>(cell.status()));
}

const htmlMarkup& RptColumnWriter::htmlOf(const RptCell& cell) {
    if (cell.isMarkup()) return cell.composed();
    m_value.setEscaped(cell.plain());
    return m_value;
}

// A value without text (empty, or blanks and line breaks only, whatever
// mark-up it has) is no value to show: the text field writer would trim it
// to nothing, so it is missing in every format alike.
bool RptColumnWriter::shows(const RptCell& cell) { return cell.hasText(); }

// One HTML cell of a value, or of the missing text of the row.
void RptColumnWriter::htmlValue(const RptCell& cell, const char* colour, const char* align, int span) {
    // A value goes as its escaped mark-up: whether a long unbroken value is
    // wrapped to break is decided on that escaped text, as it always was.
    // A plain value with nothing to escape is its own escaped text: it goes
    // straight into the row, without the mark-up made and copied for it.
    const bool shown = shows(cell);
    if (shown && !cell.isMarkup() && span < 2) {
        const std::string& text = cell.plain();
        if (platform::htmlCleanRun(text.data(), text.size()) == text.size() &&
            m_report.fastHtmlCell(text.c_str(), text.size(), colour, align))
            return;
    }
    if (shown)
        m_report.insertData(htmlOf(cell), colour, align, span, 1, false, nullptr);
    else if (m_missing == RptMissing::Empty)
        m_report.insertData(htmlMarkup(), colour, align, span, 1, false, nullptr);
    else
        m_report.insertData(notAvailable().c_str(), colour, align, span, 1, false, false, nullptr);
}

void RptColumnWriter::beginRow(const char* colour, RptMissing missing) {
    m_rowColour = colour ? colour : "#FFFFFF";
    m_missing = missing;
    m_cellsInRow = 0;
    m_sharedPending = false;
    m_rowOpen = !m_report.isTextCode();
    if (m_rowOpen) m_report.startRow(m_rowColour);
}

void RptColumnWriter::rowCell(size_t i, const RptCell& cell, const char* cellColour, bool jointByHook) {
    if (cell.isFailed()) noteFailure(i, cell);
    const Included& c = m_columns[i];
    if (m_report.isTextCode()) {
        // One field per included column (two for a two-field column), in
        // column order.
        // The field writer takes the text with its length (no scan for the end).
        auto field = [&](const std::string& text) {
            if (!m_report.fastTextField(text.c_str(), text.size(), false))
                m_report.insertData(text.c_str(), m_rowColour, c.layout.align, 1, 1, false, false, nullptr);
        };
        // A missing value reads as its HTML cell does: the not-available
        // text, or an empty field in a row whose missing cells are empty.
        // A page shows no empty cell for a column written below the row (no
        // row without a value) nor for a bracketed second value (left out):
        // their fields say not available.
        const bool shown = shows(cell);
        const bool emptyCell = !c.layout.below && !(c.completesShared && c.layout.bracketed);
        auto missing = [&] {
            if (m_missing == RptMissing::Empty && emptyCell)
                m_report.textInsertEmptyField();
            else
                field(notAvailable());
        };
        if (c.layout.textFields == 2) {
            if (shown && !cell.lead().empty())
                field(cell.lead());
            else if (shown)
                field(notAvailable());  // a value without its lead
            else
                missing();
        }
        if (shown)
            field(cell.plain());
        else
            missing();
        return;
    }
    const char* colour = cellColour ? cellColour : m_rowColour;
    const int span = cell.span() > 1 ? cell.span() : c.layout.span > 0 ? c.layout.span : 1;
    if (c.opensShared) {
        if (shows(cell) && !cell.isMarkup())
            m_shared.setEscaped(cell.plain());  // as htmlOf, without a copy
        else if (shows(cell))
            m_shared = cell.composed();
        else if (m_missing == RptMissing::Empty)
            m_shared = htmlMarkup();
        else
            m_shared = htmlMarkup::text(notAvailable());
        if (!jointByHook) m_shared.appendRaw(c.layout.joint, " ");
        m_sharedPending = true;
        return;
    }
    if (c.completesShared && m_sharedPending) {
        m_sharedPending = false;
        const bool shown = shows(cell);
        const bool missingText = !shown && m_missing == RptMissing::NotAvailable;
        if (!c.layout.bracketed) {
            if (shown)
                m_shared.append(htmlOf(cell));
            else if (missingText)
                m_shared.appendText(notAvailable());
        } else if (shown || missingText) {
            m_shared.appendRaw("(", "(");
            if (shown)
                m_shared.append(htmlOf(cell));
            else
                m_shared.appendText(notAvailable());
            m_shared.appendRaw(")", ")");
        }
        m_report.insertData(m_shared, colour, c.layout.align, span, 1, false, nullptr);
        m_cellsInRow += span;
        return;
    }
    htmlValue(cell, colour, cell.align() ? cell.align() : c.layout.align, span);
    m_cellsInRow += span;
}

// A shared cell still waiting for its second column is written as it is.
void RptColumnWriter::flushShared() {
    if (!m_sharedPending) return;
    m_report.insertData(m_shared, m_rowColour, "LEFT", 1, 1, false, nullptr);
    ++m_cellsInRow;
    m_sharedPending = false;
}

void RptColumnWriter::restCell(const RptCell& rest, const char* colour) {
    if (!m_rowOpen) return;
    flushShared();
    htmlValue(rest, colour ? colour : m_rowColour, "CENTER", std::max(1, m_headerCells - m_cellsInRow));
    m_report.endRow();
    m_rowOpen = false;
}

void RptColumnWriter::endRowCells() {
    if (!m_rowOpen) return;
    flushShared();
    m_report.endRow();
    m_rowOpen = false;
}

// A column written below the row shows only a value; a value without
// text has no row (an empty full-width row would stand between two rows).
void RptColumnWriter::belowCell(size_t i, const RptCell& cell) {
    if (cell.isFailed()) noteFailure(i, cell);
    if (!cell.hasValue() || (cell.isMarkup() ? cell.composed().empty() : cell.plain().empty())) return;
    m_report.startRow(m_rowColour);
    m_report.insertData(htmlOf(cell), m_rowColour, m_columns[i].layout.align,
                        m_headerCells > 0 ? m_headerCells : htmlColumns(), 1, false, nullptr);
    m_report.endRow();
}

void RptColumnWriter::textLineCell(size_t i, const RptCell& cell) {
    if (cell.isFailed()) noteFailure(i, cell);
    if (!cell.hasValue() || (cell.isMarkup() ? cell.composed().empty() : cell.plain().empty())) return;
    m_report.insertData(cell.plain().c_str(), m_rowColour, m_columns[i].layout.align, 1, 1, false, false, nullptr);
    m_report.endRow();
}

void RptColumnWriter::finishRow() {
    if (m_report.isTextCode() && !m_continueLines) m_report.endRow();
    ++m_rows;
}

const std::string& RptColumnWriter::caption(size_t column) {
    if (m_captions.size() < m_columns.size()) m_captions.resize(m_columns.size());
    std::string& text = m_captions[column];
    if (text.empty()) text = m_report.locText(m_columns[column].captionId);
    return text;
}

void RptColumnWriter::beginCondensed(const char* colour) {
    m_rowColour = colour ? colour : "#FFFFFF";
    if (m_condensed.breakBefore) m_report.htmlInsertBreak();
    m_report.htmlStartTableCenter();
}

void RptColumnWriter::condensedCell(size_t i, const RptCell& cell) {
    const Included& c = m_columns[i];
    if (cell.isFailed()) noteFailure(i, cell);
    const char* colour = m_rowColour;
    const char* align = m_condensed.valueAlign ? m_condensed.valueAlign : c.layout.align;
    m_report.startRow(colour);
    m_report.insertData(caption(i).c_str(), colour, "LEFT", 1, 1, true, false, nullptr);
    if (shows(cell))
        m_report.insertData(htmlOf(cell), colour, align, 1, 1, false, nullptr);
    else
        m_report.insertData(notAvailable().c_str(), colour, align, 1, 1, false, false, nullptr);
    m_report.endRow();
}

void RptColumnWriter::endCondensed() {
    m_report.endTable();
    ++m_rows;
}

void RptColumnWriter::beginXml(const char* element, RptMissing missing) {
    m_missing = missing;
    m_xml.clear();
    m_xml.append("<").append(element).append(">");
}

void RptColumnWriter::xmlCell(size_t i, const RptCell& cell) {
    const Included& c = m_columns[i];
    if (!c.xmlName) return;
    if (cell.isFailed()) noteFailure(i, cell);
    // A missing value keeps its element (every row has the same ones).
    const std::string& value = shows(cell) ? cell.plain() : m_report.xmlMissingValue(m_missing);
    m_xml.append("<").append(c.xmlName).append(">").append(rptXmlEscape(value));
    m_xml.append("</").append(c.xmlName).append(">");
}

void RptColumnWriter::endXml(const char* element) {
    m_xml.append("</").append(element).append(">");
    if (genRptXMLBase* xml = m_report.getXmlWriter()) {
        xml->insertData(m_xml);
    } else {
        m_xml += '\n';
        m_report.writeRaw(m_xml);
    }
    ++m_rows;
}
