// Pieces of a report job's output for tests that run jobs through the
// service (ReportJobRunner): the first report file's text, its first HTML
// table, and the delimited-text lines of a table.
#pragma once

#include <string>

#include "ReportJob.h"
#include "TestFiles.h"

namespace reportfile {

// The text of the job's first report file ("" when it wrote none).
inline std::string text(const ReportJobResult& r) {
    return r.files.empty() ? std::string() : testfiles::readFile(r.files.front());
}

// The first table of an HTML page, from "<table" through its "</table>"
// ("" when there is none).
inline std::string firstTable(const std::string& html) {
    const size_t at = html.find("<table");
    const size_t end = html.find("</table>", at);
    return at == std::string::npos || end == std::string::npos ? "" : html.substr(at, end + 8 - at);
}

// The lines of delimited text from the one starting with `header` up to
// and including the line before `end` (the rest of the text when `end` is
// not found).
inline std::string linesFrom(const std::string& text, const std::string& header, const std::string& end) {
    const size_t at = text.find(header);
    if (at == std::string::npos) return "";
    const size_t stop = text.find(end, at);
    return text.substr(at, stop == std::string::npos ? stop : stop + 1 - at);
}

}  // namespace reportfile
