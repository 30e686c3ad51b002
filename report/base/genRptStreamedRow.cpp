// Full-width rows whose one cell is written piece by piece as the report
// makes it (genReportBase.h, "streamed full-width rows").
#include <cstring>

#include "YvHtml.h"
#include "genReportBase.h"

void genReportBase::beginStreamedRow(const char* colour, const char* align, int columns) {
    StreamedRow& s = m_streamed;
    s = StreamedRow();
    s.open = true;
    s.colour = colour;
    s.align = align;
    s.columns = columns;
    s.direct = m_reportFile && !m_xmlWriter && !isTextCode() && columns >= 2 && !cellLineFeedsBecomeBreaks();
    if (!s.direct) return;
    // The row begins in an empty row buffer (or after a group's mark), so
    // that a row that stays empty can be taken back whole.
    flushRow();
    s.rowStart = m_row.size();
    s.rowsOut = m_rowsOut;
    startRow(colour);
    htmlSpanningCellOpening(colour, align, columns, 1, false, nullptr);
    s.cellStart = m_row.size();
}

void genReportBase::streamRaw(const std::string& fragment) {
    if (!m_streamed.open) return;
    if (!m_streamed.direct) {
        m_streamed.pieces.push_back(htmlMarkup::raw(fragment));
        return;
    }
    // The page's names are looked for in the raw pieces too, as in a cell's
    // whole mark-up.
    recordShown(fragment);
    m_row += fragment;
}

void genReportBase::streamText(const char* data, size_t length) {
    if (!m_streamed.open || !data) return;
    if (!m_streamed.direct) {
        m_streamed.pieces.push_back(htmlMarkup::text(std::string(data, length)));
        return;
    }
    recordShown(data, length);
    char* const start = m_row.tail(6 * length + 16);
    m_row.commit(static_cast<size_t>(platform::htmlEscapeTo(start, data, length) - start));
}

void genReportBase::streamMarkup(const htmlMarkup& content) {
    if (!m_streamed.open) return;
    if (!m_streamed.direct) {
        m_streamed.pieces.push_back(content);
        return;
    }
    recordShown(content);
    m_row += content.html();
}

genReportBase::StreamMark genReportBase::streamMark() const {
    if (!m_streamed.direct) return StreamMark{m_streamed.pieces.size(), 0};
    return StreamMark{m_row.size(), m_pageNames->mark()};
}

void genReportBase::dropStreamedSince(const StreamMark& mark) {
    StreamedRow& s = m_streamed;
    if (!s.open) return;
    if (!s.direct) {
        if (mark.bytes < s.pieces.size()) s.pieces.resize(mark.bytes);
        return;
    }
    if (m_rowsOut != s.rowsOut || mark.bytes < s.cellStart) {
        m_event.error("genReportBase::dropStreamedSince", "The streamed row was written out before its end.");
        return;
    }
    m_row.truncate(mark.bytes);
    m_pageNames->dropSince(mark.names);
}

void genReportBase::endStreamedRow() {
    StreamedRow& s = m_streamed;
    if (!s.open) return;
    s.open = false;
    if (!s.direct) {
        htmlMarkup content;
        for (const htmlMarkup& piece : s.pieces) content.append(piece);
        s.pieces.clear();
        if (content.empty()) return;
        startRow(s.colour);
        insertData(content, s.colour, s.align, s.columns, 1, false, nullptr);
        endRow();
        return;
    }
    if (m_row.size() == s.cellStart && m_rowsOut == s.rowsOut) {
        // Nothing to show: no row, as a full-width row without a value.
        m_row.truncate(s.rowStart);
        m_openRowKind = 0;
        for (RowGroup& g : m_rowGroups) --g.rows;
        return;
    }
    static const char kEnd[] = "</font></TD>";
    m_row.append(kEnd, sizeof kEnd - 1);
    endRow();
}

void genReportBase::beginStreamedField() { m_streamedFieldStart = m_row.size(); }

bool genReportBase::endStreamedField() {
    const size_t start = m_streamedFieldStart;
    if (m_row.size() <= start) return false;
    const char* const value = m_row.data() + start;
    const size_t length = m_row.size() - start;
    if (fieldCopiedAsItIs(value, length)) {
        // Already in place: what fastTextField would copy there.
        recordShown(value, length);
        m_row += m_delimiter[0];
        return true;
    }
    const std::string whole(value, length);
    m_row.truncate(start);
    textInsertData(whole.c_str());
    return true;
}
