// The sweep's parse check ("parse"): every HTML page among the outputs of
// the tasks, parsed as a browser parses it (HtmlParse.h: html5lib, the
// WHATWG rules), all pages of a sweep in one run of the parser.  Each parse
// error is a problem of the page's task: "parse: PAGE:LINE:COLUMN: what"
// (the first ten of a page, then how many more).
//
//   sweep::ParseCount n = sweep::checkParsing(result, 4);
//   // n.pages parsed, n.errors that are problems (known faults aside)
#pragma once

#include <string>
#include <vector>

#include "Sweep.h"

namespace sweep {

extern const char* const kParse;  // "parse"

// The HTML pages (.html, .htm) among a task's report files and in the
// folders among them.
std::vector<std::string> htmlPages(const std::vector<std::string>& files);

struct ParseCount {
    size_t pages = 0;   // pages parsed
    size_t errors = 0;  // parse errors of pages whose task does not list them as a known fault
};

// Parses the pages of every task that ran (`parallel` at a time) and adds
// their errors to their tasks (as known faults where knownFaults() lists
// the task for "parse"); a parser that cannot run is a general problem.
ParseCount checkParsing(Result& result, unsigned parallel);

}  // namespace sweep
