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

// The caption colour of the reports' header cells: a cell written in it is
// a caption in delimited text too.
inline bool isCaptionColour(const char* colour) { return colour && strcasecmp(colour, "#CCCCCC") == 0; }

}  // namespace rptrow
