/*
 * Runs a Python parser script over HTML files and turns each line it prints into an Error with
 * file, line, column and message. parseFiles starts one process for the whole list and matches its
 * output against the names passed in; pageErrors puts a single page in a temporary file and goes
 * through parseFiles. Trouble with running the parser goes into Result::failure, apart from the
 * errors of the pages.
 */
#include "HtmlParse.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "LoopbackServers.h"
#include "RunProgram.h"

namespace htmlparse {

std::string Error::text() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
}

namespace {

// "LINE:COLUMN: what" after a file's name and its colon; false when the
// line is not of that form.
bool readPosition(const std::string& rest, Error& e) {
    char* end = nullptr;
    const long line = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str() || *end != ':') return false;
    const char* columnStart = end + 1;
    const long column = std::strtol(columnStart, &end, 10);
    if (end == columnStart || end[0] != ':' || end[1] != ' ') return false;
    // Written only once the whole form has matched, so a failed try leaves an earlier match in `e`
    // intact. "12:5: msg" gives 12, 5 and "msg".
    e.line = static_cast<int>(line);
    e.column = static_cast<int>(column);
    e.what = end + 2;
    return true;
}

}  // namespace

Result parseFiles(const std::vector<std::string>& files, unsigned jobs) {
    Result r;
    if (files.empty()) return r;
    std::vector<std::string> argv{loopback::python(), std::string(RPT_SOURCE_DIR) + "/scripts/html-parse-errors.py"};
    if (jobs > 0) {
        argv.push_back("--jobs");
        argv.push_back(std::to_string(jobs));
    }
    argv.insert(argv.end(), files.begin(), files.end());
    const ProgramResult run = runProgram(argv, 1200);
    // Exit code 1 is accepted as a run that found errors; the check after the loop demands that at
    // least one was then read.
    if (run.timedOut || (run.exitCode != 0 && run.exitCode != 1)) {
        r.failure = "the HTML parser did not run (exit code " + std::to_string(run.exitCode) +
                    (run.timedOut ? ", timed out" : "") + "): " + run.err;
        return r;
    }
    // Each line begins with the name of one of the files (the longest that
    // fits, should one name begin another).
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        Error e;
        bool read = false;
        // e.file starts empty and grows with each match, so the size test lets only a longer name
        // replace the one found.
        for (const auto& f : files)
            if (f.size() > e.file.size() && line.compare(0, f.size() + 1, f + ":") == 0 &&
                readPosition(line.substr(f.size() + 1), e)) {
                e.file = f;
                read = true;
            }
        if (!read) {
            r.failure = "the HTML parser wrote a line that names no page given: " + line;
            return r;
        }
        r.errors.push_back(e);
    }
    if (run.exitCode == 1 && r.errors.empty()) r.failure = "the HTML parser failed without naming an error: " + run.err;
    return r;
}

std::string pageErrors(const std::string& html) {
    // mkstemp writes the chosen name over the X's, so this must be a writable array.
    char path[] = "/tmp/rpt-html-parse-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return "no temporary file for the page";
    const bool written = ::write(fd, html.data(), html.size()) == static_cast<ssize_t>(html.size());
    ::close(fd);
    std::string out;
    if (!written) {
        out = "the page could not be written to a temporary file\n";
    } else {
        const Result r = parseFiles({path}, 1);
        if (!r.failure.empty()) out = r.failure + "\n";
        for (const auto& e : r.errors)
            out += std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.what + "\n";
    }
    ::unlink(path);
    return out;
}

}  // namespace htmlparse
