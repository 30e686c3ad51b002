/*
 * Runs one readiness report inside the test process and hands back its status, its output and its
 * section files, with readers that turn HTML and delimited text into cells a test can compare. A
 * run builds the options XML from the setup, installs a task option source and the engine's
 * failing calls, generates the report, then resets both and collects and deletes the files.
 * Procedure bodies are swapped in the same demo database the runs use, so an override has to be
 * alive while the run takes place. The installation pointer, the job counter, the option source
 * and the failing calls are shared by the whole process, so runs must follow one another.
 */
#include "ReadinessTestSupport.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "EvHiveCellReadiness.h"
#include "SqliteExec.h"
#include "report/base/rptCriteria.h"
#include "report/config/readiness/genReportsHCReadiness.h"

namespace readinesstest {

namespace {

TempInstallation* g_inst = nullptr;
// Incremented before use, so the first fresh id is 779101. Distinct ids keep the file names of
// separate runs apart.
std::atomic<unsigned long long> g_nextJob{779100};

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A negative mask leaves out the whole readinessOptions element, and failuresOnly is then not
// written either, whatever the setup says.
std::string optionsXml(const RunSetup& s) {
    std::string xml = "<TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7791\" userId=\"" +
                      std::to_string(s.userId) + "\"><outputOptions format=\"" + std::to_string(s.format) +
                      "\"/><locale localeId=\"0\"/></commonOpt>";
    if (s.allMediaAgents) xml += "<mediaAgentList><flags allMark=\"1\"/></mediaAgentList>";
    if (s.mask >= 0)
        xml += "<readinessOptions failuresOnly=\"" + std::string(s.failuresOnly ? "1" : "0") + "\" mask=\"" +
               std::to_string(s.mask) + "\"/>";
    return xml + "</reportOption></reportJobOption></TMMsg_JobOption>";
}

}  // namespace

TempInstallation& installation() {
    if (!g_inst) g_inst = &sharedDemoInstallation("rpt-readiness");
    return *g_inst;
}

std::string databasePath() { return installation().path(kManagementDb); }
void exec(const std::string& sql) { execSqlite(databasePath(), sql); }
std::string scalar(const std::string& sql) { return scalarSqlite(databasePath(), sql, "", ""); }

// Saves the current body before replacing it. Overrides of the same name may be nested if they end
// in reverse order: the inner one saves the outer one's body and puts that back.
BodyOverride::BodyOverride(const std::string& name, const std::string& body) : m_name(name) {
    // A first run loads the bodies into the database before one is replaced.
    static bool loaded = false;
    if (!loaded) {
        RunSetup first;
        first.flags = 0;
        first.mask = -1;
        runReadiness(first);
        loaded = true;
    }
    m_original = scalar("SELECT body FROM rpt_sqlite_bodies WHERE name = " + sqlText(name) + " COLLATE NOCASE");
    // An empty result means the name has no stored body. The UPDATE below would then match no row
    // and the test would go on with nothing replaced.
    EXPECT_FALSE(m_original.empty()) << name;
    exec("UPDATE rpt_sqlite_bodies SET body = " + sqlText(body) + " WHERE name = " + sqlText(name) + " COLLATE NOCASE");
}

BodyOverride::~BodyOverride() {
    exec("UPDATE rpt_sqlite_bodies SET body = " + sqlText(m_original) + " WHERE name = " + sqlText(m_name) +
         " COLLATE NOCASE");
}

RunSetup csvSetup(uint64_t flags, long long mask) {
    RunSetup setup;
    setup.format = 2;
    setup.delimiter = ",";
    setup.flags = flags;
    setup.mask = mask;
    return setup;
}

// The file name, report time and section mark are all derived from the job id, so a test that
// needs known names sets jobId itself; 0 takes the next fresh one.
ReportRun runReadiness(const RunSetup& setup) {
    installation();
    ReportRun run;
    run.jobId = setup.jobId ? setup.jobId : ++g_nextJob;
    const bool text = setup.format == 2 || setup.format == 5;
    const std::string path =
        installation().path("Reports/readiness-" + std::to_string(run.jobId) + (text ? ".csv" : ".html"));
    rptcrit::TaskOptionSource source;
    const uint64_t flags = setup.flags;
    // The flags are captured by value, so the source doesn't depend on the setup. It gives the
    // same bits for every id it is asked about.
    source.bitOptions = [flags](long, uint64_t& bits) {
        bits = flags;
        return true;
    };
    rptcrit::setTaskOptionSource(source);
    EvHiveCellReadiness::setFailingCalls(setup.engineFailures);
    {
        // The inner block destroys the report before the shared hooks are reset and the files are
        // read back.
        genReportsHCReadiness report(run.jobId);
        CNMessageBase options(12, 262);
        EXPECT_EQ(options.unserialize(optionsXml(setup)), 0);
        report.setReportOptions(options);
        report.setUserId(setup.userId);
        report.setFormat(setup.format);
        if (text) {
            // The setup's delimiter carries two settings: its first character is the separator,
            // and a space after it turns the blank on. So ", " gives a comma with the blank set,
            // and "," a comma without it.
            const bool blank = setup.delimiter.size() >= 2 && setup.delimiter[1] == ' ';
            report.setDelimiterBlank(blank);
            report.setTextDelim(setup.delimiter.substr(0, 1).c_str());
        }
        report.setReportTitle();
        // A fixed time instead of the clock makes the section file names predictable: job 779101
        // gets 1797079101. The blocked path below is built from the same number.
        const long long reportTime = 1797000000LL + static_cast<long long>(run.jobId % 100000);
        report.setReportTime(static_cast<time_t>(reportTime));
        EXPECT_TRUE(report.setReportFile(path.c_str()));
        std::string blocked;
        if (!setup.blockedSection.empty()) {
            // A folder at the exact path of a section file keeps that file from being opened for
            // writing. The name has to match the report's own in every part: title, job id,
            // process id, report time, suffix and extension.
            blocked = installation().reportsDir() + "/Readiness_" + std::to_string(run.jobId) + "_" +
                      std::to_string(::getpid()) + "_" + std::to_string(reportTime) + "_" + setup.blockedSection +
                      report.getReportFileExtension();
            EXPECT_EQ(::mkdir(blocked.c_str(), 0700), 0) << blocked;
        }
        run.status = report.generateReport();
        // Removed before the folder is scanned, since its name carries the job's mark and it would
        // be collected as a section.
        if (!blocked.empty()) ::rmdir(blocked.c_str());
        run.lookupErrors = report.lookupErrorKinds();
    }
    EvHiveCellReadiness::setFailingCalls(0);
    rptcrit::setTaskOptionSource(rptcrit::TaskOptionSource());
    run.output = readWhole(path);
    std::remove(path.c_str());
    // Section files of this job: "<title>_<job>_..._<suffix>.<ext>".
    const std::string folder = installation().reportsDir();
    const std::string mark = "_" + std::to_string(run.jobId) + "_";
    if (DIR* d = ::opendir(folder.c_str())) {
        // Names are gathered first, so no file is deleted while the directory is still being read.
        std::vector<std::string> names;
        while (dirent* e = ::readdir(d)) names.push_back(e->d_name);
        ::closedir(d);
        for (const std::string& name : names) {
            if (name.find(mark) == std::string::npos) continue;
            // The key is what lies between the last underscore and the last dot:
            // "Readiness_779101_42_1797079101_abc.csv" gives "abc". A suffix that itself held an
            // underscore would keep only its last part.
            const size_t under = name.rfind('_');
            const size_t dot = name.rfind('.');
            if (under == std::string::npos || dot == std::string::npos || dot < under) continue;
            run.sections[name.substr(under + 1, dot - under - 1)] = readWhole(folder + "/" + name);
            std::remove((folder + "/" + name).c_str());
        }
    }
    return run;
}

namespace {

// Finds the name in a lower-case copy but cuts the value from the original tag, so the value keeps
// its case; offsets agree because the lowering goes byte by byte. The name must be passed in lower
// case. A missing attribute gives an empty string.
std::string attribute(const std::string& tag, const std::string& name) {
    std::string lower = tag;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t at = lower.find(name + "=");
    if (at == std::string::npos) at = lower.find(name + " =");
    if (at == std::string::npos) return "";
    at = tag.find('=', at) + 1;
    while (at < tag.size() && tag[at] == ' ') ++at;
    if (at < tag.size() && (tag[at] == '"' || tag[at] == '\'')) {
        const char q = tag[at];
        const size_t end = tag.find(q, at + 1);
        return tag.substr(at + 1, end - at - 1);
    }
    size_t end = at;
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '>') ++end;
    return tag.substr(at, end - at);
}

std::string plainText(const std::string& markup) {
    std::string out;
    bool inTag = false;
    for (size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '<') {
            inTag = true;
            if (markup.compare(i, 3, "<BR") == 0 || markup.compare(i, 3, "<br") == 0) out += '\n';
            if (markup.compare(i, 3, "<LI") == 0) out += "\n* ";
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            out += c;
        }
    }
    // The ampersand entity comes last, so text that was escaped twice loses one level only. Each
    // search resumes one character past the replacement, so a decoded ampersand doesn't start
    // another match.
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},  {"&gt;", ">"},   {"&quot;", "\""},
                                                            {"&#39;", "'"}, {"&#34;", "\""}, {"&nbsp;", " "},
                                                            {"&amp;", "&"}};
    for (const auto& e : entities)
        for (size_t at = out.find(e.first); at != std::string::npos; at = out.find(e.first, at + 1))
            out.replace(at, std::strlen(e.first), e.second);
    return out;
}

}  // namespace

// Scans for tags in a lower-case copy with the same offsets as the original. A table ends at the
// first closing tag after its start, so nested tables aren't told apart, and one that is never
// closed ends the scan.
std::vector<Table> htmlTables(const std::string& html) {
    std::vector<Table> tables;
    std::string lower = html;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t at = 0;
    while ((at = lower.find("<table", at)) != std::string::npos) {
        const size_t end = lower.find("</table>", at);
        if (end == std::string::npos) break;
        Table table;
        size_t pos = at;
        while (true) {
            const size_t tr = lower.find("<tr", pos);
            // npos is the largest size_t, so the minimum picks whichever cell tag exists, and is
            // npos only when neither does.
            const size_t cell = std::min(lower.find("<td", pos), lower.find("<th", pos));
            if (cell == std::string::npos || cell > end) break;
            // A row tag ahead of the next cell opens a row and the loop looks again. Two row tags
            // in a row therefore leave an empty row, while one with no cell after it in the table
            // adds none.
            if (tr != std::string::npos && tr < cell) {
                table.emplace_back();
                pos = tr + 3;
                continue;
            }
            if (table.empty()) table.emplace_back();
            const size_t tagEnd = lower.find('>', cell);
            const std::string tag = html.substr(cell, tagEnd - cell + 1);
            const bool header = lower.compare(cell, 3, "<th") == 0;
            size_t close = lower.find(header ? "</th>" : "</td>", tagEnd);
            // A cell without its closing tag runs to the end of the table and is its last one.
            if (close == std::string::npos || close > end) close = end;
            Cell c;
            c.header = header;
            c.raw = html.substr(tagEnd + 1, close - tagEnd - 1);
            c.text = plainText(c.raw);
            while (!c.text.empty() && c.text.back() == ' ') c.text.pop_back();
            while (!c.text.empty() && c.text.front() == ' ') c.text.erase(0, 1);
            c.colour = attribute(tag, "bgcolor");
            const std::string colspan = attribute(tag, "colspan");
            const std::string rowspan = attribute(tag, "rowspan");
            if (!colspan.empty()) c.colspan = std::atoi(colspan.c_str());
            if (!rowspan.empty()) c.rowspan = std::atoi(rowspan.c_str());
            table.back().push_back(c);
            pos = close + 1;
        }
        tables.push_back(table);
        at = end + 8;
    }
    return tables;
}

Table tableTitled(const std::string& html, const std::string& title) {
    for (const Table& t : htmlTables(html))
        if (!t.empty() && !t.front().empty() && t.front().front().text == title) return t;
    return {};
}

// Walks the opening tags in step with htmlTables, which holds as long as no table is nested. The 8
// takes in the closing tag, and the 6 steps past the opening one.
std::string tableMarkup(const std::string& html, const std::string& title) {
    std::string lower = html;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t at = 0;
    for (const Table& t : htmlTables(html)) {
        at = lower.find("<table", at);
        if (!t.empty() && !t.front().empty() && t.front().front().text == title)
            return html.substr(at, lower.find("</table>", at) + 8 - at);
        at += 6;
    }
    return "";
}

std::vector<std::vector<std::string>> delimitedRecords(const std::string& text, char delimiter) {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> record;
    std::string field;
    // "any" tells a blank line from a record of empty fields: a line holding just a delimiter
    // gives two empty fields, a pair of quotes gives one, and a blank line gives no record.
    bool quoted = false, any = false;
    const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // the byte-order mark
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one quote character, and both are consumed
            // here. Delimiters and line breaks inside quotes are kept as field text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == delimiter) {
            record.push_back(field);
            field.clear();
            any = true;
        } else if (c == '\n') {
            if (any || !field.empty()) {
                record.push_back(field);
                out.push_back(record);
            }
            record.clear();
            field.clear();
            any = false;
        } else if (c != '\r') {
            field += c;
            any = true;
        }
    }
    // Takes in a last record that has no line break after it.
    if (any || !field.empty()) {
        record.push_back(field);
        out.push_back(record);
    }
    return out;
}

// Counts matches that don't overlap: "aa" occurs twice in "aaaa". The searched text must not be
// empty, or the position would never advance.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace readinesstest
