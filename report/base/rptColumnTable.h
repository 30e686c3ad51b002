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
// escaped), "not available", or "failed" with a status.  A cell that is not
// available or failed still takes its place: the not-available text in HTML
// and in delimited text (so every text row has one field per column), and no
// element in XML; a column written below the row adds its row in HTML only
// when it has a value.  A failed cell makes the table's status() the cell's status
// (GEN_REP_DB_ERROR unless the getter says otherwise); the walker logs the
// first failure of each column once, the row is written to its end, and the
// report carries on with the rows that follow.
//
// Condensed layout (the history reports' format code 3): writeCondensed
// writes one small table per row, one line per included condensed column: its
// caption in bold and its cell, both in the row colour; there is no header.
// In delimited text writeCondensed writes the row as writeRow does.
//
// Output.  HTML: writeHeader opens the table and writes the header row
// (startTable, insertTableHeader); every row is one <tr> with one cell per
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

class genReportBase;

// The value of one cell, as a getter returns it.
class RptCell {
public:
    // Data (a name, a number's text): escaped for the output format.
    static RptCell value(const std::string& text);
    // Content the report composes itself (links, line breaks): raw pieces are
    // the report's mark-up, text pieces are data.
    static RptCell markup(const htmlMarkup& content);
    // No value for this row: the not-available text.
    static RptCell notAvailable();
    // The value could not be read (a database error by default).
    static RptCell failed(genRepStatus status = GEN_REP_DB_ERROR);

    bool hasValue() const { return m_kind == Kind::Value; }
    bool isFailed() const { return m_kind == Kind::Failed; }
    genRepStatus status() const { return m_status; }
    // The value as text (delimited text, XML): the data, or the mark-up's
    // plain form.
    const std::string& plain() const { return m_isMarkup ? m_markup.plain() : m_text; }
    // The value as HTML content: the data escaped whole, or the mark-up.
    htmlMarkup html() const;

private:
    enum class Kind { Value, NotAvailable, Failed };
    Kind m_kind = Kind::NotAvailable;
    genRepStatus m_status = GEN_REP_SUCCESS;
    bool m_isMarkup = false;
    std::string m_text;
    htmlMarkup m_markup;
};

// Layout words of a column (see the file comment).
struct RptColumnLayout {
    int width = 0;
    const char* align = "LEFT";
    int span = 1;
    bool below = false;
    bool condensed = false;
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
};

// The format-neutral part of the walker: writes captions and cells of the
// included columns through the report's writer.
class RptColumnWriter {
public:
    RptColumnWriter(const RptColumnWriter&) = delete;
    RptColumnWriter& operator=(const RptColumnWriter&) = delete;

    // Opens the table and writes the header row (header line in text).
    void writeHeader();
    // The same with a title row spanning the table above the header (in
    // delimited text a line of its own before the header line).
    void writeHeader(uint32_t titleId);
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
    // below the row) and delimited-text fields of a row (one per included
    // column).
    int htmlColumns() const;
    int fields() const { return static_cast<int>(m_columns.size()); }

protected:
    struct Included {
        uint32_t captionId;
        RptColumnLayout layout;
        const char* xmlName;  // null: no XML element
    };
    explicit RptColumnWriter(genReportBase& report) : m_report(report) {}
    bool isTextFormat() const;
    ~RptColumnWriter();
    void include(const Included& column) { m_columns.push_back(column); }
    // One row: cells[i] belongs to the i-th included column.
    void writeCells(const std::vector<RptCell>& cells, const char* colour);
    // One row in the condensed layout.
    void writeCondensedCells(const std::vector<RptCell>& cells, const char* colour);
    // One XML element: cells[i] belongs to the i-th included column (cells
    // of columns without an XML name are ignored).
    void writeXmlCells(const char* element, const std::vector<RptCell>& cells);

private:
    void writeHeaderCells();
    void noteFailure(size_t column, const RptCell& cell);
    const std::string& notAvailable();
    const std::string& caption(size_t column);

    genReportBase& m_report;
    std::vector<Included> m_columns;
    std::vector<bool> m_failureLogged;
    std::string m_notAvailable;
    std::vector<std::string> m_captions;  // condensed layout, read on first use
    bool m_notAvailableRead = false;
    genRepStatus m_status = GEN_REP_SUCCESS;
    int m_rows = 0;
    bool m_open = false;
};

template <class Report, class Row>
class RptColumnTable : public RptColumnWriter {
public:
    using Column = RptColumn<Report, Row>;

    // Asks every column's inclusion test once.  The array must outlive the
    // table (a constant array of the report's source file).
    RptColumnTable(Report& report, const Column* columns, size_t count) : RptColumnWriter(report), m_owner(report) {
        for (size_t i = 0; i < count; ++i) {
            const Column& c = columns[i];
            if (c.included && !(report.*c.included)(c)) continue;
            m_included.push_back(&c);
            include({c.captionId, c.layout, c.xml ? c.xmlName : nullptr});
        }
    }
    template <size_t N>
    RptColumnTable(Report& report, const Column (&columns)[N]) : RptColumnTable(report, columns, N) {}

    // The columns of this run, in output order.
    const std::vector<const Column*>& includedColumns() const { return m_included; }

    // One data row in the report's format; colour is the HTML row colour.
    void writeRow(const Row& row, const char* colour = "#FFFFFF") { writeCells(textCells(row, false), colour); }

    // One row as its own small table of caption and value lines.
    void writeCondensed(const Row& row, const char* colour = "#FFFFFF") {
        writeCondensedCells(textCells(row, !isTextFormat()), colour);
    }

    // One XML element named `element` for the row.
    void writeXmlRow(const Row& row, const char* element) {
        std::vector<RptCell> cells;
        cells.reserve(m_included.size());
        for (const Column* c : m_included) cells.push_back(c->xml ? (m_owner.*(c->xml))(row) : RptCell::notAvailable());
        writeXmlCells(element, cells);
    }

private:
    // The text cells of a row (only those of the condensed columns when
    // condensedOnly: the other getters are not called).
    std::vector<RptCell> textCells(const Row& row, bool condensedOnly) {
        std::vector<RptCell> cells;
        cells.reserve(m_included.size());
        for (const Column* c : m_included) {
            const bool wanted = c->text && (!condensedOnly || c->layout.condensed);
            cells.push_back(wanted ? (m_owner.*(c->text))(row) : RptCell::notAvailable());
        }
        return cells;
    }

    Report& m_owner;
    std::vector<const Column*> m_included;
};
