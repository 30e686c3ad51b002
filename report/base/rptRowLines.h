// Line breaks between the rows of delimited text.
//
// A row is one line.  startRow ends the line before it, so a row opened
// right after another row's end (endRow) has no line of its own to end:
// its line break waits in the row in progress as kRowAfterRow.  A row of
// data drops it (flushRow), so the rows of a table follow one another
// without an empty record between them; a header, caption or subtitle line
// (the first line of another table or section) turns it into the empty
// line that sets the table apart (textTableStart).
#pragma once

#include <strings.h>

#include <string>

#include "rptRowBuffer.h"

namespace rptrow {

// Stands only at the start of the row in progress, where startRow puts it
// (the fields come after it).
constexpr char kRowAfterRow = '\x02';

// The row in progress begins a table or section: the waiting line break
// becomes an empty line before it.
inline void textTableStart(RptRowBuffer& row) {
    if (row.size() == 1 && *row.at(0) == kRowAfterRow) *row.at(0) = '\n';
}

// Whether the bytes of a row begin with the waiting line break.
inline bool startsAfterRow(const RptRowBuffer& row) { return !row.empty() && row.data()[0] == kRowAfterRow; }

// HTML: the next row opens a new group of rows (insertEmptyRow).  The
// writer shows the boundary as a rule along the top of that row's cells,
// not as an empty row between the groups: the mark stands at the start of
// the row in progress, the row stays whole there until it ends, and
// withGroupRule writes it (in pieces where a group of rows with spanning
// cells begins inside it).  A boundary with no row of cells after it (the
// table ends, a heading row follows) writes nothing.
constexpr char kGroupStart = '\x03';
inline bool opensGroup(const RptRowBuffer& row) { return !row.empty() && row.data()[0] == kGroupStart; }
// The rule, in the style of each cell of a group's first row.
constexpr const char* kGroupRule = "border-top:3px solid #808080";
// The bytes of a row (`<tr ...>` and its cells, or the cells of it still
// to come) with kGroupRule at the start of the style of each of its own
// cells (td, th; not those of a table nested in one), added where a cell
// has no style; what follows the row's end is kept as it is.  `ended`:
// whether the bytes hold the row's end.
std::string withGroupRule(const char* bytes, size_t length, bool& ended);

// The caption colour of the reports' header cells: a cell written in it is
// a caption in delimited text too.
inline bool isCaptionColour(const char* colour) {
    // Data cells come in other colours; their second byte tells them apart
    // without a call per cell.
    return colour && colour[0] == '#' && (colour[1] | 0x20) == 'c' && strcasecmp(colour, "#CCCCCC") == 0;
}

}  // namespace rptrow
