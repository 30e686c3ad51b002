// HTML pages parsed as a browser parses them: html5lib, which follows the
// WHATWG parsing rules, through scripts/html-parse-errors.py.  Every parse
// error of every page (a second head, a cell outside a row, an end tag of
// an element that is not open, a start tag where the page has no room for
// it, a page without a doctype), with one start of Python for all pages.
//
//   const htmlparse::Result r = htmlparse::parseFiles({a, b});
//   ASSERT_EQ(r.failure, "");
//   for (const auto& e : r.errors) ...        // e.file, e.line, e.column, e.what
//   EXPECT_EQ(htmlparse::pageErrors(html), "");  // one page given as text
#pragma once

#include <string>
#include <vector>

namespace htmlparse {

struct Error {
    std::string file;
    int line = 0, column = 0;
    std::string what;  // the parser's words and its error code in brackets
    // "FILE:LINE:COLUMN: what"
    std::string text() const;
};

struct Result {
    std::vector<Error> errors;  // files in the order given, each file's in the order met
    std::string failure;        // why the parser could not run ("" when it ran)
};

// Parses the files, up to `jobs` at a time (0: one per processor).
Result parseFiles(const std::vector<std::string>& files, unsigned jobs = 0);

// The parse errors of one page given as text, one "LINE:COLUMN: what" a
// line; "" when it has none.  A parser that cannot run is one line saying
// so.
std::string pageErrors(const std::string& html);

}  // namespace htmlparse
