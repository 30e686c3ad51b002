// Column tables: a report's table described as a constant list of columns,
// walked once for the header and once per row, in HTML, delimited text and
// XML alike.
//
// A report that shows rows of a record family as a table writes one array of
// RptColumn rows (one per column, in output order) and one getter per
// column, and lets an RptColumnTable write the table:
//
//   using X = genReportsX;
//   const RptColumn<X, RptX_t> kColumns[] = {
//       // caption, {width, align, span, below}, rule, inclusion, text getter, XML getter, XML name
//       {0x3D000892, {0, "CENTER"}, 0, nullptr, &X::jobId, &X::jobIdXml, "jobId"},
//       {0x3D00027E, {0, "LEFT", 1, true}, 0x40000, &X::optionSelected, &X::reason, nullptr, nullptr},
//   };
//
//   RptColumnTable<genReportsX, RptX_t> table(*this, kColumns);
//   table.writeHeader();
//   int rc = yvdbrow::forEachRow(rec, row, [&] { table.writeRow(*row); });
//   table.end();
//   status = rc ? GEN_REP_DB_ERROR : table.status();
//
// Columns.  Each column has a caption (a message id, the header text in the
// report's locale), layout words, an optional inclusion test, a text getter
// and an optional XML getter:
//   - width: the header cell's width attribute in HTML (single-column
//     captions only; 0 leaves the width to the browser);
//   - align: "LEFT", "CENTER" or "RIGHT", the HTML alignment of its cells;
//   - span: the number of HTML columns the caption and each cell take;
//   - below: the cell is a full-width row under the row in HTML (a failure
//     reason, a description), without a header cell; in delimited text it is
//     a field of the row like any other, with its caption in the header line;
//   - condensed: the column is part of the condensed layout (below);
//   - rule: a word the report's inclusion test reads (a report type, an
//     option bit); the walker does not interpret it;
//   - included: a member of the report that says whether the column is part
//     of this run's table (report type, selected options); null: always.
//     It is asked once, when the table is made: a hidden column has no
//     header cell, no cell, no field and no XML element.
//   - text: the cell of a row for HTML and delimited text;
//   - xml / xmlName: the child element of the row's XML element; a column
//     without an XML getter has no element.
//
// Cells.  A getter returns an RptCell: a value (data, escaped where it enters
// the document), the report's own mark-up (htmlMarkup, whose data pieces are
// escaped), "not available", or "failed" with a status.  A value without
// text (empty, or blanks only) is missing as well.  A missing or failed cell
// still takes its place, read alike in HTML and in delimited text: the
// not-available text, or with RptMissing::Empty an empty cell and an empty
// field (so every text row has one field per column), and in XML an element
// holding the same (genReportBase::setXmlValue); a
// column written below the row adds its row in HTML only when it has a
// value.  A failed cell makes the table's status() the cell's status
// (GEN_REP_DB_ERROR unless the getter says otherwise); the walker logs the
// first failure of each column once, the row is written to its end, and the
// report carries on with the rows that follow.  A value that repeats from row
// to row (a status word, a catalogue text) can be made once and returned as
// RptCell::kept of the report's own cell: the row shows it without a copy.
//
// Rows of wider tables.  More layout words and hooks, each optional, let a
// table such as the backup job summary's say what its rows need (see
// docs/ADDING_A_REPORT.md):
//   - shared HTML cells: a column that opens (RptShare::Opens) and the next
//     in-row column that completes (RptShare::Completes) write one cell,
//     first value, joint, second value (in brackets when `bracketed`, left
//     out when missing in a row of empty missing cells), and one header
//     cell of both captions joined by headerJoint; a pair is made from the
//     columns of the run only, so a column whose partner is hidden has a
//     cell of its own; text keeps one field each;
//   - restOfRow: before a column's cell in HTML, ends the row with one cell
//     across the columns still open (the width counted from the cells
//     written), with or without the afterRest rows below it;
//   - standIn: a cell in place of the getter's (another domain's job);
//   - cellColour, colouredText: a cell's own colour, a getter given the row
//     colour;
//   - textFields 2: the cell's lead field (RptCell::withLead) before its
//     value in delimited text; sizeCaption: the kit's size header;
//   - writeRow(..., RptMissing::Empty): empty cells and fields for missing
//     values;
//   - unitCaption: the caption followed by the table's unit
//     (setCaptionUnit); bracketedCaption: a completer's caption in brackets
//     in the shared header cell; groupCaptionId: a caption over a group of
//     columns; RptCell::withAlign: one cell's alignment; RptCell::spanning:
//     one HTML cell across the next columns too;
//   - restInCellColour: restOfRow's cell in the column's cellColour.
// A row is written cell by cell as the getters return them: no list of cells
// is kept per row, and the getters of hidden columns are never called.
//
// Condensed layout (the history reports' format code 3): writeCondensed
// writes one small table per row, one line per included condensed column: its
// caption in bold and its cell, both in the row colour; there is no header.
// In delimited text writeCondensed writes the row as writeRow does;
// setCondensedStyle drops the line break before each table or aligns every
// value alike.
//
// Output.  HTML: writeHeader opens the table and writes the header row
// (startTable, insertTableHeader; writeHeader(false) writes into a table the
// report opened and closes itself); every row is one <tr> with one cell per
// included column, followed by one full-width row per "below" column; end
// closes the table, and the destructor closes it when end was not called, so
// the mark-up is balanced on every way out.  Delimited text: a header line of
// captions and one line per row, every field through the field writer
// (quoting, delimiter).  XML: writeXmlRow writes one element per row with
// one child element per included column with an XML getter, XML-escaped, into
// the report file (or the XML data document of the XML + XSL mode).  A report
// whose XML records are platform messages walks includedColumns() instead
// and lets its own getters fill the message, so that the same inclusion
// holds in every form.
//
// Threads: a table belongs to its report object and runs on the report's job
// thread; the column arrays are constant and shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "genRepStatus.h"
#include "genRptEscape.h"
#include "rptMissing.h"

class genReportBase;

// The value of one cell, as a getter returns it.
class RptCell {
public:
    // Data (a name, a number's text): escaped for the output format.
    static RptCell value(std::string text);
    // Content the report composes itself (links, line breaks): raw pieces are
    // the report's mark-up, text pieces are data.
    static RptCell markup(htmlMarkup content);
    // No value for this row: the not-available text.
    static RptCell notAvailable();
    // The value could not be read (a database error by default).
    static RptCell failed(genRepStatus status = GEN_REP_DB_ERROR);
    // A cell the report keeps (one per distinct value of a column, made
    // once), shown as it is without a copy: every question to the returned
    // cell is answered by the kept one, its lead, alignment and span
    // included.  The kept cell must outlive the row.
    static RptCell kept(const RptCell& cell) {
        RptCell c;
        c.m_kept = cell.m_kept ? cell.m_kept : &cell;
        return c;
    }
    // A value in a string the report keeps and fills again for each row (a
    // time's text), shown without a copy: the string must stay as it is
    // until the walker has written the cell.
    static RptCell keptValue(const std::string& text) {
        RptCell c;
        c.m_kind = Kind::Value;
        c.m_keptText = &text;
        return c;
    }
    // The first field of a two-field column in delimited text (the value is
    // the second); HTML and XML ignore it.
    RptCell& withLead(const std::string& text) {
        m_lead = text;
        return *this;
    }
    // The HTML alignment of this cell instead of its column's (null: the
    // column's).
    RptCell& withAlign(const char* align) {
        m_align = align;
        return *this;
    }
    const char* align() const { return self().m_align; }
    // HTML: the cell takes the place of this and the next n - 1 in-row
    // columns, whose cells are not written (delimited text keeps a field
    // for each).
    RptCell& spanning(int n) {
        m_span = n;
        return *this;
    }
    int span() const { return self().m_span; }

    bool hasValue() const { return self().m_kind == Kind::Value; }
    // A value with text to show: a value without text (empty, or blanks and
    // line breaks only, whatever mark-up it has) is missing.
    bool hasText() const { return hasValue() && plain().find_first_not_of(" \t\r\n") != std::string::npos; }
    bool isMarkup() const { return self().m_isMarkup; }
    bool isFailed() const { return self().m_kind == Kind::Failed; }
    genRepStatus status() const { return self().m_status; }
    // The value as text (delimited text, XML): the data, or the mark-up's
    // plain form.
    const std::string& plain() const {
        const RptCell& c = self();
        return c.m_isMarkup ? c.m_markup.plain() : c.m_keptText ? *c.m_keptText : c.m_text;
    }
    // The value as HTML content: the data escaped whole, or the mark-up.
    htmlMarkup html() const;
    // The mark-up of a cell the report composed (isMarkup()), as it is.
    const htmlMarkup& composed() const { return self().m_markup; }
    const std::string& lead() const { return self().m_lead; }

private:
    const RptCell& self() const { return m_kept ? *m_kept : *this; }

    enum class Kind { Value, NotAvailable, Failed };
    Kind m_kind = Kind::NotAvailable;
    genRepStatus m_status = GEN_REP_SUCCESS;
    bool m_isMarkup = false;
    std::string m_text;
    std::string m_lead;
    htmlMarkup m_markup;
    const char* m_align = nullptr;
    int m_span = 1;
    const RptCell* m_kept = nullptr;  // kept(): the cell that answers
    const std::string* m_keptText = nullptr;  // keptValue(): the value
};


// How a row ends early (restOfRow): not here, here, or here with the rows
// of the columns marked afterRest still written below it.
enum class RptRest : unsigned char { None, EndRow, EndRowKeepAfterRest };

// A column's part in a shared HTML cell (see the file comment).
enum class RptShare : unsigned char { None, Opens, Completes };

// Layout words of a column (see the file comment).  Every word has a
// default, so a column states only what it needs.
struct RptColumnLayout {
    int width = 0;
    const char* align = "LEFT";
    int span = 1;
    bool below = false;
    bool condensed = false;
    RptShare share = RptShare::None;
    // Opens: the report's mark-up between the two values of a row (unless
    // the column's joint hook writes it) and between the two captions.
    const char* joint = "<BR>";
    const char* headerJoint = "<BR>";
    // Completes: the caption inside a shared header cell (0: its own) and
    // whether its value goes in brackets (and is left out when missing in a
    // row of empty missing cells).
    uint32_t sharedCaptionId = 0;
    bool bracketed = false;
    // Fields in delimited text: 2 writes the cell's lead field first (the
    // header: the kit's size header, or leadCaptionId and the caption).
    int textFields = 1;
    uint32_t leadCaptionId = 0;
    // The header cell is the kit's size-column header (insertSizeColHeader):
    // the unit of the run, the second line of the size columns.
    bool sizeCaption = false;
    // Below: still written under a row that ended early when its
    // restOfRow said RptRest::EndRowKeepAfterRest.
    bool afterRest = false;
    // Below in delimited text too: no header field and no field in the
    // row; a value is a line of its own (one field) after the row's line.
    bool textLine = false;
    // The caption is followed by the table's unit (setCaptionUnit), in the
    // header cell and the header field alike.
    bool unitCaption = false;
    // Completes: its caption in a shared header cell is in brackets.
    bool bracketedCaption = false;
    // The caption of the group the column belongs to: in HTML one header
    // cell across the group's neighbouring columns above their captions (the
    // other captions two rows high); in delimited text "caption (group)".
    uint32_t groupCaptionId = 0;
    // The cell restOfRow gives takes this column's cellColour (else the
    // row colour).
    bool restInCellColour = false;
    // A caption of two parts: the second caption's id; the header cell is
    // "first/<BR>second" in HTML and "first/second" in delimited text.
    uint32_t secondCaptionId = 0;
    // With secondCaptionId: "first<BR>[second]" in HTML and "first [second]"
    // in delimited text instead.
    bool secondBracketed = false;
    // With secondCaptionId: "first/second" in one line, in HTML and in
    // delimited text alike.
    bool secondSlashed = false;
};

template <class Report, class Row>
struct RptColumn {
    uint32_t captionId = 0;
    RptColumnLayout layout;
    uint64_t rule = 0;
    bool (Report::*included)(const RptColumn& column) = nullptr;
    RptCell (Report::*text)(const Row& row) = nullptr;
    RptCell (Report::*xml)(const Row& row) = nullptr;
    const char* xmlName = nullptr;
    // Hooks (each optional; see the file comment).
    // A text getter that takes the row colour (used when text is null).
    RptCell (Report::*colouredText)(const Row& row, const char* colour) = nullptr;
    // True: `cell` stands in for the getters' cell in this row (text and
    // XML), and the getter is not called.
    bool (Report::*standIn)(const RptColumn& column, const Row& row, RptCell& cell) = nullptr;
    // HTML rows: other than RptRest::None ends the row at this column with
    // `rest` in one cell across the columns still open; the columns after
    // it are not written (but for the afterRest rows when it says so).
    RptRest (Report::*restOfRow)(const RptColumn& column, const Row& row, RptCell& rest) = nullptr;
    // Opens: writes what follows the value inside the shared cell.
    void (Report::*joint)(const RptColumn& column, const Row& row, htmlMarkup& shared) = nullptr;
    // The HTML colour of the cell (the row colour unless it says otherwise).
    const char* (Report::*cellColour)(const RptColumn& column, const Row& row, const char* rowColour) = nullptr;
};

// The condensed layout's choices: a line break before each small table, and
// the alignment of the values (null: each column's own).
struct RptCondensedStyle {
    bool breakBefore = true;
    const char* valueAlign = nullptr;
};

// The format-neutral part of the walker: writes captions and cells of the
// included columns through the report's writer, one cell at a time (no row
// is gathered before it is written).
class RptColumnWriter {
public:
    RptColumnWriter(const RptColumnWriter&) = delete;
    RptColumnWriter& operator=(const RptColumnWriter&) = delete;

    // Opens the table and writes the header row (header line in text).
    // openTable false: writes the header cells and ends the row, into the
    // table and header row the report opened with startTable (or none, in a
    // clean text report); end() then leaves the table to the report.
    void writeHeader(bool openTable = true);
    // The same with a title row spanning the table above the header (in
    // delimited text a line of its own before the header line).
    void writeHeaderWithTitle(uint32_t titleId);
    // A row of its own holding one caption across the whole table (a group's
    // caption); in delimited text a line with that one field.
    void writeCaptionRow(uint32_t messageId);
    // Closes the table (nothing when no header was written).
    void end();

    // The worst status of the cells written so far: GEN_REP_SUCCESS, or the
    // status of the first failed cell.
    genRepStatus status() const { return m_status; }
    // Rows written (header and caption rows not counted).
    int rowsWritten() const { return m_rows; }
    // HTML columns of a row (the spans of the included columns not written
    // below the row, a shared cell once) and delimited-text fields of a row.
    int htmlColumns() const;
    int fields() const;
    // HTML header cells written by writeHeader (spans included): the width
    // of every row.
    int headerCells() const { return m_headerCells; }
    void setCondensedStyle(const RptCondensedStyle& style) { m_condensed = style; }
    // The text after the captions of the unitCaption columns (" (MB)").
    void setCaptionUnit(const std::string& unit) { m_captionUnit = unit; }
    // Delimited text: the header line and every row's line stay open, for
    // the fields of another table that continue them (a library's fields
    // before each of its drives); HTML is not changed.
    void continueTextLines(bool on) { m_continueLines = on; }

protected:
    struct Included {
        uint32_t captionId;
        RptColumnLayout layout;
        const char* xmlName;  // null: no XML element
        bool opensShared;     // paired with the next in-row column
        bool completesShared;
    };
    explicit RptColumnWriter(genReportBase& report) : m_report(report) {}
    bool isTextFormat() const;
    ~RptColumnWriter();
    void include(const Included& column) { m_columns.push_back(column); }
    // After the last include: pairs the shared cells.
    void columnsDone();
    bool opensShared(size_t column) const { return m_columns[column].opensShared; }

    // One row, cell by cell: beginRow, rowCell for each in-row column (every
    // column in delimited text), then endRowCells; or restCell, which ends
    // the row early; then belowCell for the columns written below it, and
    // finishRow.
    void beginRow(const char* colour, RptMissing missing);
    void rowCell(size_t column, const RptCell& cell, const char* cellColour, bool jointByHook);
    htmlMarkup& sharedCell() { return m_shared; }
    void restCell(const RptCell& rest, const char* colour);
    void endRowCells();
    void belowCell(size_t column, const RptCell& cell);
    // Delimited text: the line of a textLine column after the row's line
    // (nothing when the cell has no value).
    void textLineCell(size_t column, const RptCell& cell);
    void finishRow();
    // One row in the condensed layout.
    void beginCondensed(const char* colour);
    void condensedCell(size_t column, const RptCell& cell);
    void endCondensed();
    // One XML element: xmlCell for every column with an XML name.
    void beginXml(const char* element, RptMissing missing);
    void xmlCell(size_t column, const RptCell& cell);
    void endXml(const char* element);

private:
    // A shared cell still waiting for its second column, written as it is.
    void flushShared();
    void noteFailure(size_t column, const RptCell& cell);
    const std::string& notAvailable();
    const std::string& caption(size_t column);
    void headerCell(size_t column, int rows, bool counted);
    // A caption as the header shows it (the unit after a unitCaption's).
    std::string headerCaption(size_t column, uint32_t captionId);
    void htmlValue(const RptCell& cell, const char* colour, const char* align, int span);
    // Whether a cell has a value with text to show (else it is missing).
    static bool shows(const RptCell& cell);
    // A cell's HTML content (as RptCell::html()), without copying the
    // report's mark-up or making a new value form per cell.
    const htmlMarkup& htmlOf(const RptCell& cell);

    genReportBase& m_report;
    std::vector<Included> m_columns;
    std::vector<bool> m_failureLogged;
    std::string m_notAvailable;
    std::vector<std::string> m_captions;  // condensed layout, read on first use
    bool m_notAvailableRead = false;
    genRepStatus m_status = GEN_REP_SUCCESS;
    int m_rows = 0;
    bool m_open = false;
    int m_headerCells = 0;
    RptCondensedStyle m_condensed;
    std::string m_captionUnit;
    bool m_continueLines = false;
    // The row in progress.
    const char* m_rowColour = "#FFFFFF";
    RptMissing m_missing = RptMissing::NotAvailable;
    int m_cellsInRow = 0;
    bool m_rowOpen = false;
    bool m_sharedPending = false;
    htmlMarkup m_shared;  // the shared cell in progress (its buffers kept)
    std::string m_xml;    // the XML element in progress (its buffer kept)
    htmlMarkup m_value;   // the HTML form of the value cell in progress
};

template <class Report, class Row>
class RptColumnTable : public RptColumnWriter {
public:
    using Column = RptColumn<Report, Row>;

    // Asks every column's inclusion test once.  The array must outlive the
    // table (a constant array of the report's source file, or the report's
    // own list made before the table).
    RptColumnTable(Report& report, const Column* columns, size_t count) : RptColumnWriter(report), m_owner(report) {
        for (size_t i = 0; i < count; ++i) {
            const Column& c = columns[i];
            if (c.included && !(report.*c.included)(c)) continue;
            m_included.push_back(&c);
            include({c.captionId, c.layout, c.xml ? c.xmlName : nullptr, false, false});
        }
        columnsDone();
    }
    template <size_t N>
    RptColumnTable(Report& report, const Column (&columns)[N]) : RptColumnTable(report, columns, N) {}

    // The columns of this run, in output order.
    const std::vector<const Column*>& includedColumns() const { return m_included; }

    // One data row in the report's format; colour is the HTML row colour,
    // missing how a cell without value shows in HTML.
    void writeRow(const Row& row, const char* colour = "#FFFFFF", RptMissing missing = RptMissing::NotAvailable) {
        const bool text = isTextFormat();
        beginRow(colour, missing);
        RptRest ended = RptRest::None;
        int covered = 0;  // HTML: in-row columns a spanning cell took
        for (size_t i = 0; i < m_included.size(); ++i) {
            const Column& c = *m_included[i];
            if (c.layout.below && (!text || c.layout.textLine)) continue;
            if (!text && covered > 0) {
                --covered;
                continue;
            }
            if (!text && c.restOfRow && (ended = (m_owner.*c.restOfRow)(c, row, m_cell)) != RptRest::None) {
                restCell(m_cell, c.layout.restInCellColour && c.cellColour ? (m_owner.*c.cellColour)(c, row, colour)
                                                                           : colour);
                break;
            }
            const RptCell cell = textCell(c, row, colour);
            rowCell(i, cell, c.cellColour ? (m_owner.*c.cellColour)(c, row, colour) : colour, c.joint != nullptr);
            if (!text && cell.span() > 1) covered = cell.span() - 1;
            if (!text && c.joint && opensShared(i)) (m_owner.*c.joint)(c, row, sharedCell());
        }
        if (!text) {
            if (ended == RptRest::None) endRowCells();
            for (size_t i = 0; i < m_included.size(); ++i) {
                const Column& c = *m_included[i];
                if (!c.layout.below) continue;
                if (ended == RptRest::EndRow || (ended != RptRest::None && !c.layout.afterRest)) continue;
                belowCell(i, textCell(c, row, colour));
            }
        }
        finishRow();
        if (text) {
            for (size_t i = 0; i < m_included.size(); ++i) {
                const Column& c = *m_included[i];
                if (!c.layout.below || !c.layout.textLine) continue;
                textLineCell(i, textCell(c, row, colour));
            }
        }
    }

    // One row as its own small table of caption and value lines (the
    // condensed columns' getters only).  In delimited text: writeRow.
    void writeCondensed(const Row& row, const char* colour = "#FFFFFF") {
        if (isTextFormat()) {
            writeRow(row, colour);
            return;
        }
        beginCondensed(colour);
        for (size_t i = 0; i < m_included.size(); ++i) {
            const Column& c = *m_included[i];
            if (!c.layout.condensed) continue;
            condensedCell(i, textCell(c, row, colour));
        }
        endCondensed();
    }

    // One XML element named `element` for the row; missing is how a cell
    // without value reads (as in writeRow).
    void writeXmlRow(const Row& row, const char* element, RptMissing missing = RptMissing::NotAvailable) {
        beginXml(element, missing);
        for (size_t i = 0; i < m_included.size(); ++i) {
            const Column& c = *m_included[i];
            if (!c.xml || !c.xmlName) continue;
            if (!(c.standIn && (m_owner.*c.standIn)(c, row, m_cell))) m_cell = (m_owner.*(c.xml))(row);
            xmlCell(i, m_cell);
        }
        endXml(element);
    }

private:
    // The text cell of a column (made in place: a cell is never moved).
    RptCell textCell(const Column& c, const Row& row, const char* colour) {
        if (c.standIn) {
            RptCell cell;
            if ((m_owner.*c.standIn)(c, row, cell)) return cell;
        }
        if (c.text) return (m_owner.*(c.text))(row);
        if (c.colouredText) return (m_owner.*(c.colouredText))(row, colour);
        return RptCell::notAvailable();
    }

    Report& m_owner;
    std::vector<const Column*> m_included;
    RptCell m_cell;  // the cell of a hook (restOfRow, standIn in XML)
};
