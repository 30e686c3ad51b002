// The replication-pair difference tables of 7786: each job's fetched
// difference file (root "Job", "Pair" and "File" elements) read into the
// pair table and the difference table.
//
// The file comes from another machine: rptDifferenceFile.h reads it (at
// most kDifferenceFileMaxBytes, by the parser of every document from
// outside, with the caps of a difference file) and walks its elements; this
// file writes their rows.  At most kDifferenceRowsMax files of one
// difference file become rows.  Whitespace between elements is skipped; an
// element that lacks what it needs is left out with a log line, and the
// report goes on.  A file that is refused, or cut at the row cap, gets a
// line of its job that says so: the tables never just lack a job.
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <strings.h>

#include "EvDebug.h"
#include "genReportsAdminHistory.h"
#include "rptDifferenceFile.h"
#include "rptValueText.h"

namespace {

// What a job's line says when its difference file is not shown whole.
constexpr uint32_t kDifferenceFileTooLarge = 0x3D00FB60;
constexpr uint32_t kDifferenceFileNotAJob = 0x3D00FB61;
constexpr uint32_t kDifferenceFileRefused = 0x3D00FB62;
constexpr uint32_t kDifferenceFilesCut = 0x3D00FB63;

}  // namespace

std::string genReportsAdminHistory::DVGetAttributesString(int word) {
    if (word == 0) return locText(0x3D000BF6);
    static const struct {
        unsigned bit;
        const char* letter;
    } kLetters[] = {{0x1, "R"},     {0x2, "H"},    {0x4, "S"},    {0x10, "Fo"},  {0x20, "A"},
                    {0x40, "De"},   {0x100, "T"},  {0x200, "Sp"}, {0x400, "Rp"}, {0x800, "C"},
                    {0x1000, "Of"}, {0x2000, "N"}, {0x4000, "E"}, {0x10000, "V"}};
    unsigned rest = static_cast<unsigned>(word);
    std::string text;
    for (const auto& l : kLetters) {
        if (rest & l.bit) {
            text += l.letter;
            rest &= ~l.bit;
        }
    }
    if (rest) text += (text.empty() ? "" : "+") + rptvt::formatText("0x%X", rest);
    return text;
}

std::string genReportsAdminHistory::DVGetDifferences(const std::string& why) {
    static const struct {
        const char* token;
        uint32_t id;
    } kTokens[] = {{"DiffAttr", 0x3D000BBD},      {"DiffCompSize", 0x3D000BB9}, {"DiffSize", 0x3D000BBA},
                   {"DiffWriteTime", 0x3D000BBB}, {"DiffSig", 0x3D000BBC},      {"DiffType", 0x3D000BBE},
                   {"MissingDst", 0x3D000BBF}};
    std::string text;
    size_t at = 0;
    while (at < why.size()) {
        while (at < why.size() && why[at] == ' ') ++at;
        if (at >= why.size()) break;
        const size_t end = std::min(why.find(' ', at), why.size());
        const std::string token = why.substr(at, end - at);
        at = end;
        // A token the table does not know shows as itself.
        std::string part = token;
        if (strcasecmp(token.c_str(), "AbsentSrc") == 0) part = locText(0x3D000BEB);
        for (const auto& t : kTokens)
            if (token == t.token) part = locText(t.id);
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

int genReportsAdminHistory::parseXMLForDVReport(int jobId, const std::string& fetched, bool pairs) {
    static const char* const fn = "parseXMLForDVReport";
    EvDebug log;
    const bool textOut = isReportText();
    const char* colour = "#CCFFCC";
    auto pairRow = [&](const rptdiff::Pair& p) {
        if (!textOut) startRow(nullptr);
        insertIdData(static_cast<long long>(jobId), colour, "RIGHT", 1, 1, false);
        for (const std::string* v : {&p.id, &p.state, &p.src, &p.dst})
            insertData(v->c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
        endRow();
        return true;
    };
    const long long hours = static_cast<int32_t>(
        getReportOption().getObject("jobSelectionOptions").getObject("columns").getInt64("column39"));
    const long long threshold = static_cast<long long>(getDataTime()) - hours * 3600;
    auto fileRow = [&](const rptdiff::File& f) {
        if (!(threshold > rptdiff::unixTimeOf(f.source.time))) return false;
        const std::string differences = DVGetDifferences(f.why);
        const rptdiff::Copy* const sides[2] = {&f.source, &f.destination};
        char buffer[1100] = "";
        if (!textOut) startRow(nullptr);
        insertIdData(static_cast<long long>(jobId), colour, "RIGHT", 1, 1, false);
        insertData(f.pairId.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
        insertData(f.source.name.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
        insertData(f.destination.name.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
        insertData(differences.c_str(), "#00FFCC", "LEFT", 1, 1, false, false, nullptr);
        for (const rptdiff::Copy* s : sides)
            insertData(DVGetAttributesString(static_cast<int>(rptdiff::fileNumber(s->attrs, INT_MAX))).c_str(), colour,
                       "LEFT", 1, 1, false, false, nullptr);
        for (const rptdiff::Copy* s : sides)
            insertData(getSizeStr(buffer, rptdiff::fileNumber(s->size, LLONG_MAX), 0), colour, "LEFT", 1, 1, false,
                       false, nullptr);
        for (const rptdiff::Copy* s : sides)
            insertData(getSizeStr(buffer, rptdiff::fileNumber(s->compressed, LLONG_MAX), 0), colour, "LEFT", 1, 1,
                       false, false, nullptr);
        for (const rptdiff::Copy* s : sides)
            insertData(getTimeStr(buffer, rptdiff::unixTimeOf(s->time)), colour, "LEFT", 1, 1, false, false, nullptr);
        endRow();
        return true;
    };
    // A line of the job across the rest of the table: what its file does
    // not show, and why.  Delimited text has no spans: the line keeps the
    // table's fields.
    auto jobLine = [&](const std::string& text, const char* align) {
        const int span = pairs ? 4 : 12;
        if (!textOut) startRow(nullptr);
        insertIdData(static_cast<long long>(jobId), colour, "RIGHT", 1, 1, false);
        insertData(text.c_str(), colour, align, span, 1, false, false, nullptr);
        if (textOut)
            for (int i = 1; i < span; ++i) insertMissing(colour);
        endRow();
    };
    rptdiff::Walk walk;
    std::string why;
    const rptdiff::Result result = rptdiff::walkDifferenceFile(jobId, fetched, pairs, pairRow, fileRow, walk, why);
    if (result != rptdiff::Result::Read) {
        // Both tables say it; the log says it once.
        const bool logged = !m_refusedDifferenceFiles.insert(jobId).second;
        std::string shown;
        if (result == rptdiff::Result::TooLarge) {
            if (!logged)
                log.error(fn, "Refused the difference file of job [%d]: [%zu] bytes, more than [%zu].", jobId,
                          fetched.size(), kDifferenceFileMaxBytes);
            shown = locTextArgs(kDifferenceFileTooLarge, {std::to_string(kDifferenceFileMaxBytes / (1024 * 1024))});
        } else if (result == rptdiff::Result::NotAJob) {
            if (!logged) log.error(fn, "Invalid xml file, tag not found");
            shown = locText(kDifferenceFileNotAJob);
        } else {
            if (!logged) log.error(fn, "Refused the difference file of job [%d]: %s.", jobId, logValue(why).c_str());
            shown = locText(kDifferenceFileRefused) + " " + why + ".";
        }
        jobLine(shown, "LEFT");
        return -1;
    }
    // Every row names its job: the jobs' rows follow one another without
    // an empty row between them.
    if (pairs) return walk.rows;
    if (!walk.anyFile) {
        jobLine(locText(0x3D000AF6), "CENTER");
        return 1;
    }
    if (walk.cut) jobLine(locTextArgs(kDifferenceFilesCut, {std::to_string(kDifferenceRowsMax)}), "LEFT");
    return walk.rows;
}
