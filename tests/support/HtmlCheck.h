// Structure checks of an HTML report: balanced elements and the cells of
// every table row.
//
//   EXPECT_EQ(htmlcheck::balanceProblem(html), "");
//   for (const auto& table : htmlcheck::tableRowWidths(html))
//       for (int width : table) EXPECT_EQ(width, table[0]);
//
// balanceProblem scans the tags (names compared without case; comments,
// declarations and script bodies skipped) and checks that the elements a
// report must balance are closed in the order they were opened: table,
// tr, td, th, ul, ol, div, font, a, form, center, span, strong, b, body,
// html, head.  "" when balanced, else a description of the first problem.
//
// tableRowWidths gives, for each table in the order of its start tag, the
// width of each of its rows: the cells of that row (td and th of the row
// itself, not of nested tables), each counted by its COLSPAN (1 when none),
// plus the cells of rows above whose ROWSPAN reaches down into it.
#pragma once

#include <string>
#include <vector>

namespace htmlcheck {

std::string balanceProblem(const std::string& html);
std::vector<std::vector<int>> tableRowWidths(const std::string& html);
// The HTML table (from the last "<table" before `text` to the first
// "</table>" after it) that holds `text`; "" when none does.
std::string tableHolding(const std::string& html, const std::string& text);
// The text of a table's cells, tags removed and entities of the five
// escaped characters read back, one line per row, cells joined by " | "
// (a line break or list item in a cell is a blank).
std::string cellsText(const std::string& markup);
// Per table, in the order of its start tag, the text of each cell of each
// row (td and th of the row itself, not of nested tables): tags removed,
// character references of the five escaped characters and of the
// non-breaking space read, white space trimmed.
std::vector<std::vector<std::vector<std::string>>> tableCells(const std::string& html);
// Per table, in the order of its start tag: where it ends (just after its
// "</table>"; npos when it is not closed) and its rows, each cell (td and
// th of the row itself, not of nested tables) as written, with whether it
// is a header cell (th), its spans and the attributes of its start tag.
struct RawCell {
    std::string markup;
    bool header = false;
    int columns = 1, rows = 1;  // its COLSPAN and ROWSPAN
    std::string attributes;     // of its start tag, lower case
};
struct RawTable {
    size_t end = std::string::npos;
    std::vector<std::vector<RawCell>> rows;
};
std::vector<RawTable> tableMarkup(const std::string& html);
// A table as a grid: each row's cells (their text, as markupText gives
// it), each cell repeated over the columns and the rows it spans, so that
// a value stands in the columns of its caption.
std::vector<std::vector<std::string>> tableGrid(const RawTable& table);
// The text of mark-up as tableCells gives a cell's: tags removed (a line
// break or list item a blank), references read, white space trimmed.
std::string markupText(const std::string& markup);
// A cell of captions: a header cell (th), or one on the grey of the
// reports' captions (bgcolor #CCCCCC).
bool captionCell(const RawCell& cell);
// Whether a cell shows nothing: no text (blanks and non-breaking spaces
// aside) and no image, rule or form control.
bool emptyCell(const RawCell& cell);
// The rule along the top of a group's first row, in the style of each of
// its cells: where a report parts the rows of one table into groups (by
// client, by copy, by library), the first row of each group after the
// first carries it, in place of an empty row between the groups.
extern const char* const kGroupRule;  // "border-top:3px solid #808080"
// Whether a row opens a group: it has cells and each carries kGroupRule.
bool opensGroup(const std::vector<RawCell>& row);
// Per table, in the order of its start tag, the rows (numbered from 0, as
// in tableCells) that open a group.
std::vector<std::vector<size_t>> groupRows(const std::string& html);
// How many rows of all tables open a group.
size_t groupRowCount(const std::string& html);
// The rows of all tables whose cells are all empty (tableCells gives each
// of them ""), such as the row "<TR><td COLSPAN=4>&nbsp;</TD></TR>".
size_t emptyRowCount(const std::string& html);
// The list items (li) that stand outside any ul or ol.
int itemsOutsideLists(const std::string& html);
// Where the first row or cell (tr, td, th) that stands outside any table
// begins; npos when none does.
size_t rowOutsideTables(const std::string& html);

}  // namespace htmlcheck
