// The whole configuration summary as its golden files hold it: the texts
// that change from run to run are replaced by a fixed word, so that two runs
// on the same database compare equal byte for byte.
//
//   expectGoldenFile("config_summary_report", "report_77310.html", csreport::masked(html));
//
// What is masked, in HTML and delimited text alike:
//   - the generation time of the header ("Report generated on: " and the
//     date and time up to the next mark-up or line end) becomes
//     "Report generated on: <time>".
// Nothing else of the report depends on the run: the demo database keeps
// fixed times, the job id and the installation folder appear only in the
// file name.  Add a rule here (and to this list) when a section starts
// writing such a text, rather than masking in a test.
#pragma once

#include <string>

namespace csreport {

std::string masked(const std::string& report);

}  // namespace csreport
