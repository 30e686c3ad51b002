// HTML to PDF for the report formats 6 and 14.
//
// The converter is the program "TP_wkhtmltopdf" in the installation's base
// home directory (the installation links it to the system's wkhtmltopdf).
// It is started with an argument vector (no shell), headless, with access
// to local files switched off except for the report's own folder (report
// HTML carries database text), and with a time limit ([Reports]
// "nPdfConverterTimeoutSeconds", else 90 s to 900 s by the report's size):
// a converter that overruns is killed and the conversion fails.  The job
// manager is told the converter's limit (platform::jobNeedsTimeUntil), so a
// host's default wait for the job lasts past it.  A converter killed by a
// signal (the memory killer's 9) fails with the signal named.  A service that gives its jobs up kills the converter's process
// group (YvProcess::KillAllRunning), and the conversion cleans up as after
// any failure.  A host that is killed takes the converter with it
// (YvProcess: PR_SET_PDEATHSIG), and the converter folder it leaves is
// removed by the old-report clean-up (converterFolderIsStale).
//
// Which file is converted into which, by the report's file name:
//   "/x/R_1.html"  input R_1.html, output R_1.pdf; afterwards R_1.html goes;
//   "/x/R_1.PDF"   input a copy "R_1.PDF.html", output R_1.PDF; the copy goes;
//   "/x/R_1"       (logged as an invalid name) input a copy "R_1.html",
//                  output "R_1.pdf"; afterwards R_1 and the copy go.
// When the conversion fails nothing of the report is removed (only a copy
// made for the input, and what the converter wrote) and the caller keeps the
// HTML.  Exit code 0 with a PDF that is not whole (cut short by a full
// disk: no trailer, an offset beyond the end), or with the converter's
// output reporting a failed write, fails as incomplete.  Any exit
// code but 0 fails, also 1 with a document written (a
// resource of the page did not load: the report's resources are local, so
// that is a fault in the report); the log then carries the exit code and
// the converter's output, cut after kConverterOutputCap bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rptPdfCheck.h"

namespace rptpdf {

// Option texts of the converter, in order (the layout options first).
extern const char* const kLayoutOptions[];

struct Plan {
    std::string input;                     // the HTML the converter reads
    std::string output;                    // the PDF it writes
    bool inputIsCopy = false;              // input is a copy of the report file
    bool invalidName = false;              // neither ".html" nor ".pdf" in the name
    std::vector<std::string> removeAfter;  // files removed after a conversion
};

Plan plan(const std::string& reportFile);

// The text with its extension (from the last "." of its last path
// component) replaced by ".pdf"; ".pdf" appended when it has none.
std::string withPdfEnding(const std::string& text);

// "<base home>/TP_wkhtmltopdf" of the focused installation; "" when the
// installation cannot be focused.
std::string converterProgram();
// The converter's time limit: [Reports] "nPdfConverterTimeoutSeconds" when
// set; else one that grows with the report: kConverterSecondsPerMB for each
// MB of its HTML, at least kConverterDefaultTimeoutSeconds and at most
// kConverterLongestTimeoutSeconds.  The converter installed here takes some
// 0.7 MB of HTML a second (a job history of 34,000 jobs, 66 MB, 2,082
// pages, in 95 s), so the default leaves a report about three times the
// time it needs.
constexpr long kConverterDefaultTimeoutSeconds = 90;
constexpr long kConverterSecondsPerMB = 4;
constexpr long kConverterLongestTimeoutSeconds = 900;
long converterTimeoutMs(unsigned long long htmlBytes = 0);
// The longest time limit a conversion of this installation may have: the
// setting, else kConverterLongestTimeoutSeconds.
long converterLongestTimeoutMs();
// The pending cause of a report whose converter was stopped at its time
// limit.
constexpr uint32_t kConverterTimedOutCause = 0x2300054E;

// The converter's private folder beside the report: this prefix, the id of
// the process that runs the converter, "-" and six random characters.
constexpr const char* kConverterFolderPrefix = ".pdfconv-";
// A converter folder is left over (the old-report clean-up removes it) when
// its last change is older than the converter's time limit and this grace
// (the check and the placing of the PDF end within the limit too), or when
// the process named in it no longer runs (a host killed during a
// conversion).  The folders of this process are judged by their age alone.
constexpr long long kConverterFolderGraceSeconds = 60;
bool converterFolderIsStale(const std::string& name, long long ageSeconds, long timeoutMs);

// The converter's argument vector (argv[0] first).
std::vector<std::string> converterArguments(const std::string& program, const std::string& input,
                                            const std::string& output, const std::string& allowedFolder);

constexpr size_t kConverterOutputCap = 2000;
constexpr long kPdfMinBytes = 64;     // shorter than any document the converter makes
constexpr long kPdfTailBytes = 2048;  // where the trailer is looked for

// Whether the file is a whole PDF document: it reaches the disk (fsync), is
// a plain file of some size, starts with "%PDF-" and ends with its trailer
// ("startxref" with an offset inside the file that points at a
// cross-reference section, then "%%EOF").  False, with the reason, for a
// document cut short.
bool pdfIsWhole(const std::string& path, std::string& why);

// The pending cause of a PDF that its check refused for a bound (0 for
// none: the report's generic cause).
uint32_t causeOfBound(Bound bound);

struct Outcome {
    Bound bound = Bound::None;  // the check's bound that refused the PDF
    bool ok = false;
    bool incomplete = false;  // exit code 0, but the PDF is not whole
    bool timedOut = false;
    int exitCode = -1;
    std::string why;   // reason of a failure, for the log
    std::string note;  // what did not keep the PDF from being made (its title), for the log
};

// Runs the converter on input; the PDF it writes into a private folder is
// renamed onto output (a link at that name is replaced, never followed).
Outcome runConverter(const std::string& program, const std::string& input, const std::string& output, long timeoutMs);

// The whole conversion of one report file: plan, input copy, converter,
// removal.  On success pdfFile names the PDF.  Logs under source.  When the
// converter's PDF was not whole (a full disk), incomplete is set: nothing of
// it is left, and the caller treats the report as not written.
// When the PDF's check refused it for a bound, cause (when given) is set to
// that bound's pending cause (causeOfBound), else to 0.
bool convertReport(const std::string& reportFile, std::string& pdfFile, const char* source,
                   bool* incomplete = nullptr, uint32_t* cause = nullptr);

}  // namespace rptpdf
