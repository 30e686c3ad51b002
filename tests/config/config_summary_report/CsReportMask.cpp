/*
 * Rewrites the report by regular expression, returning text without a match unchanged.
 */
#include "CsReportMask.h"

#include <regex>

namespace csreport {

std::string masked(const std::string& report) {
    // Mask once: the class matches empty, so a second pass inserts the word again.
    static const std::regex generatedOn("Report generated on: [^<\r\n]*");
    return std::regex_replace(report, generatedOn, "Report generated on: <time>");
}

}  // namespace csreport
