#include "Sweep.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>

#include "DelimitedText.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "RunProgram.h"
#include "TestFiles.h"
#include "XmlParse.h"

namespace sweep {

using testfiles::baseName;
using testfiles::readFile;

const char* const kStatus = "status";
const char* const kPlaceholder = "placeholder";
const char* const kMarkup = "markup";
const char* const kHtml = "html";
const char* const kText = "text";
const char* const kXml = "xml";
const char* const kEmpty = "empty";
const char* const kSecret = "secret";

const std::map<long long, Expected>& expectedStatuses() {
    static const std::map<long long, Expected> table = {
        {4, {49, "report type 7705 (events) is not built: no report object"}},
        {73, {1, "mail and SFTP upload to placeholder servers that do not answer"}},
        {90, {1, "FTP upload and mail to placeholder servers that do not answer"}},
        {91, {1, "SFTP upload and mail to placeholder servers that do not answer"}},
        {92, {1, "mail to a placeholder server that does not answer"}},
        {93, {55, "the schedule owner is disabled"}},
        {94, {1, "mail to a placeholder server that does not answer"}},
        {150, {1, "mail to the permission groups through a placeholder server that does not answer"}},
        {151, {1, "mail to the client owners through a placeholder server that does not answer"}},
        {152, {1, "mail to the permission groups through a placeholder server that does not answer"}},
        {153, {1, "mail to the client owners through a placeholder server that does not answer"}},
        {80121, {1, "the demo's web consoles are placeholders that do not answer"}},
        {80122, {1, "the demo's web consoles are placeholders that do not answer"}},
        {80123, {1, "the demo's web consoles are placeholders that do not answer"}},
        {80124, {1, "the demo's web consoles are placeholders that do not answer"}},
        {80125, {1, "the demo's web consoles are placeholders that do not answer"}},
    };
    return table;
}

const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> table = {
        // By design: these tables start and end each row in text output too,
        // and each does so with a line break, so a blank line follows every
        // row (the nested database table under a backup job, the readiness
        // replication sets).
        {77585, kText, "by design: the database table under a job writes a blank line after every row", 41},
        {77912, kText, "by design: the replication-set table writes a blank line after every row", 41},
        {77913, kText, "by design: the replication-set table writes a blank line after every row", 41},
        {77612, kText, "by design: the media-for-recovery table ends each row and starts the next with a line break",
         51},
    };
    return table;
}

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string extensionOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return lower(path.substr(dot + 1));
}

// A short piece of a text around a position, on one line.
std::string around(const std::string& text, size_t at) {
    const size_t from = at > 30 ? at - 30 : 0;
    std::string piece = text.substr(from, 80);
    for (char& c : piece)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return "\"" + piece + "\"";
}

struct Db {
    sqlite3* handle = nullptr;
    explicit Db(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(handle);
            handle = nullptr;
        } else {
            sqlite3_busy_timeout(handle, 10000);
        }
    }
    ~Db() { sqlite3_close(handle); }
    // The rows of a query, every column as text ("" for NULL).
    std::vector<std::vector<std::string>> rows(const std::string& sql) const {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* st = nullptr;
        if (!handle || sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        return out;
    }
};

std::string quoteName(const std::string& name) { return "\"" + name + "\""; }

bool secretName(const std::string& column) {
    const std::string c = lower(column);
    if (c.rfind("date", 0) == 0) return false;
    return c.find("password") != std::string::npos || c.find("passwd") != std::string::npos ||
           c.find("token") != std::string::npos || c.find("secret") != std::string::npos;
}

bool worthChecking(const std::string& value) {
    if (value.size() < 4) return false;
    return value.find_first_not_of('*') != std::string::npos;
}

// What the demo's data holds that the checks must know: the seeded secrets
// (values of password, token and secret columns, of such attributes and
// elements in the stored documents, and the stored passwords among the
// single job options), and the data values that carry tags themselves
// (shown escaped, they are data, not the report's own mark-up).
struct DemoValues {
    std::set<std::string> secrets;
    std::set<std::string> taggedData;
};

bool carriesTag(const std::string& value) {
    static const std::regex tag("</?(sup|li|br|b)\\b", std::regex::icase);
    return std::regex_search(value, tag);
}

DemoValues demoValues(const Db& db) {
    DemoValues found;
    static const std::regex attribute("([A-Za-z_]*(?:[Pp]assword|[Pp]asswd|[Tt]oken|[Ss]ecret)[A-Za-z_]*)=\"([^\"]*)\"");
    static const std::regex element("<([A-Za-z_]*(?:[Pp]assword|[Pp]asswd|[Tt]oken|[Ss]ecret)[A-Za-z_]*)>([^<]*)</");
    for (const auto& table : db.rows("SELECT name FROM sqlite_master WHERE type = 'table'")) {
        for (const auto& column : db.rows("SELECT name, type FROM pragma_table_info(" + quoteName(table[0]) + ")")) {
            const std::string from = " FROM " + quoteName(table[0]);
            const std::string col = quoteName(column[0]);
            if (secretName(column[0])) {
                for (const auto& v : db.rows("SELECT DISTINCT " + col + from + " WHERE " + col + " IS NOT NULL"))
                    if (worthChecking(v[0])) found.secrets.insert(v[0]);
                continue;
            }
            const std::string type = lower(column[1]);
            if (!type.empty() && type.find("text") == std::string::npos && type.find("char") == std::string::npos)
                continue;
            std::string sql = "SELECT DISTINCT " + col + from + " WHERE " + col + " LIKE '%<%' AND (";
            for (const char* part : {"passw", "token", "secret", "<b>", "<br", "<li", "<sup"})
                sql += col + " LIKE '%" + part + "%' OR ";
            sql += "0)";
            for (const auto& v : db.rows(sql)) {
                for (const std::regex* re : {&attribute, &element})
                    for (std::sregex_iterator it(v[0].begin(), v[0].end(), *re), end; it != end; ++it)
                        if (worthChecking((*it)[2].str())) found.secrets.insert((*it)[2].str());
                if (carriesTag(v[0])) found.taggedData.insert(v[0]);
            }
        }
    }
    for (const auto& v : db.rows("SELECT value FROM TM_JobOptionValues WHERE optionId = 865606497"))
        if (worthChecking(v[0])) found.secrets.insert(v[0]);
    // The key pairs of clients (client properties named "RSA ... Key ...").
    for (const auto& v : db.rows("SELECT DISTINCT attrVal FROM APP_ClientProp WHERE attrName LIKE 'RSA %Key%'"))
        if (worthChecking(v[0])) found.secrets.insert(v[0]);
    return found;
}

// A text as HTML and XML carry it: & < > escaped.
std::string escaped(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The output without the escaped forms of the demo's tagged data values.
std::string withoutTaggedData(std::string output, const std::set<std::string>& taggedData) {
    for (const auto& value : taggedData) {
        const std::string form = escaped(value);
        for (size_t at = output.find(form); at != std::string::npos; at = output.find(form, at))
            output.replace(at, form.size(), "");
    }
    return output;
}

struct Task {
    long long task = 0, job = 0, type = 0;
    int format = 0;
    char delimiter = ',';
};

std::vector<Task> reportTasks(const Db& db) {
    std::vector<Task> tasks;
    static const std::regex format("<outputOptions[^>]*\\bformat=\"([0-9]+)\"");
    static const std::regex delimiter("<outputOptions[^>]*\\bdelimiter=\"([^\"]*)\"");
    for (const auto& row :
         db.rows("SELECT t.taskId, t.reportType, t.xmlOptions,"
                 " COALESCE((SELECT min(j.jobId) FROM TM_JobTask j WHERE j.taskId = t.taskId), t.taskId)"
                 " FROM TM_Task t WHERE t.deleted = 0 AND t.reportType <> 0 ORDER BY t.taskId")) {
        Task t;
        t.task = std::stoll(row[0]);
        t.type = std::stoll(row[1]);
        t.job = std::stoll(row[3]);
        std::smatch m;
        if (std::regex_search(row[2], m, format)) t.format = std::stoi(m[1].str());
        std::string d = ",";
        if (std::regex_search(row[2], m, delimiter)) d = m[1].str();
        if (d == "&#9;" || d == "\\t" || t.format == 5) d = "\t";
        t.delimiter = d.empty() ? ',' : d[0];
        tasks.push_back(t);
    }
    return tasks;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class TaskChecker {
public:
    TaskChecker(TaskOutcome& outcome) : m_outcome(outcome) {}
    void problem(const char* check, const std::string& what) {
        const std::string text = std::string(check) + ": " + what;
        for (const auto& k : knownFaults())
            if (k.task == m_outcome.task && std::string(k.check) == check) {
                m_outcome.known.push_back(text);
                return;
            }
        m_outcome.problems.push_back(text);
    }

private:
    TaskOutcome& m_outcome;
};

void checkFile(TaskChecker& check, const Task& task, const std::string& path, const DemoValues& demo) {
    const std::string name = baseName(path);
    const std::string content = readFile(path);
    if (content.empty()) {
        check.problem(kEmpty, name + " is listed as a report and is empty");
        return;
    }
    const size_t placeholder = content.find("[Message 0x");
    if (placeholder != std::string::npos) check.problem(kPlaceholder, name + ": " + around(content, placeholder));
    const std::string shown = shownMarkup(withoutTaggedData(content, demo.taggedData));
    if (!shown.empty()) check.problem(kMarkup, name + ": " + shown);
    for (const auto& s : demo.secrets)
        if (content.find(s) != std::string::npos) check.problem(kSecret, name + " holds a seeded secret");
    const std::string ext = extensionOf(path);
    std::string what;
    if (ext == "html" || ext == "htm") {
        what = checkHtml(content);
        if (!what.empty()) check.problem(kHtml, name + ": " + what);
    } else if (ext == "csv" || ext == "txt" || ext == "xls" || ext == "tsv") {
        what = checkDelimited(content, task.delimiter);
        if (!what.empty()) check.problem(kText, name + ": " + what);
    } else if (ext == "xml" || ext == "xsl") {
        what = checkXml(content);
        if (!what.empty()) check.problem(kXml, name + ": " + what);
    } else if (ext == "pdf") {
        if (content.rfind("%PDF", 0) != 0) check.problem(kEmpty, name + " is no PDF document");
    }
}

}  // namespace

std::string shownMarkup(const std::string& output) {
    const std::string text = lower(output);
    static const char* const tags[] = {"sup", "li", "br", "b"};
    for (const char* tag : tags)
        for (const std::string& form : {std::string("&lt;") + tag + "&gt;", std::string("&lt;/") + tag + "&gt;",
                                       std::string("&lt;") + tag + "/&gt;", std::string("&lt;") + tag + " /&gt;"}) {
            const size_t at = text.find(form);
            if (at != std::string::npos) return around(output, at);
        }
    return "";
}

std::string checkHtml(const std::string& html) {
    const std::string balance = htmlcheck::balanceProblem(html);
    if (!balance.empty()) return "unbalanced: " + balance;
    const auto tables = htmlcheck::tableRowWidths(html);
    for (size_t t = 0; t < tables.size(); ++t)
        for (size_t r = 1; r < tables[t].size(); ++r)
            if (tables[t][r] != tables[t][0])
                return "table " + std::to_string(t + 1) + ": row " + std::to_string(r + 1) + " is " +
                       std::to_string(tables[t][r]) + " cells wide, row 1 " + std::to_string(tables[t][0]);
    return "";
}

std::string checkDelimited(const std::string& text, char delimiter) {
    const delimited::Records r = delimited::parse(text, delimiter);
    if (!r.error.empty()) return "not RFC 4180 text: " + r.error;
    // A line's fields are counted without the empty one after a trailing
    // delimiter, as a spreadsheet shows them.  A table is a run of lines of
    // two fields or more, its first line the header; a line of one field (a
    // title, a message) or a blank line ends it.  Every line of a run has
    // the header's field count.
    struct Run {
        size_t line = 0, lines = 0;
        std::vector<std::string> header;
        bool afterBlankOnly = false;  // only blank lines since the run before
    };
    std::vector<Run> runs;
    bool inRun = false, blankOnly = false;
    for (size_t i = 0; i < r.records.size(); ++i) {
        std::vector<std::string> rec = r.records[i];
        if (rec.size() > 1 && rec.back().empty()) rec.pop_back();
        if (rec.size() == 1 && rec[0].empty()) {
            inRun = false;
            continue;
        }
        if (rec.size() < 2) {
            inRun = blankOnly = false;
            continue;
        }
        if (inRun) {
            Run& run = runs.back();
            if (rec.size() != run.header.size())
                return "line " + std::to_string(i + 1) + " has " + std::to_string(rec.size()) +
                       " fields, the header of its table (line " + std::to_string(run.line) + ") " +
                       std::to_string(run.header.size());
            ++run.lines;
            continue;
        }
        runs.push_back({i + 1, 1, rec, blankOnly && !runs.empty()});
        inRun = blankOnly = true;
    }
    // A table cut by blank lines: a run as wide as the one before it, with
    // only blank lines between, not repeating its header, where one of the
    // two is a single line (a header without its rows, or a lone row).
    for (size_t k = 1; k < runs.size(); ++k) {
        const Run& a = runs[k - 1];
        const Run& b = runs[k];
        if (b.afterBlankOnly && a.header.size() == b.header.size() && a.header != b.header &&
            (a.lines == 1 || b.lines == 1))
            return "blank line inside the table of line " + std::to_string(a.line) + " (before line " +
                   std::to_string(b.line) + ")";
    }
    return "";
}

std::string checkXml(const std::string& xml) {
    const XmlParsed p = parseXml(xml);
    if (p.errors != 0) return std::to_string(p.errors) + " parse errors";
    if (p.root.empty()) return "no root element";
    return "";
}

std::string TaskOutcome::line() const {
    std::ostringstream out;
    size_t count = 0;
    for (const auto& f : files) count += isFolder(f) ? 0 : 1;
    out << "task " << task << " type " << type << " format " << format << " job " << job << ": ";
    if (!ran) {
        out << "not run";
    } else {
        out << "status " << status << ", " << count << (count == 1 ? " file" : " files");
    }
    if (problems.empty()) {
        out << ", ok";
    } else {
        out << ", FAIL";
        for (const auto& p : problems) out << "; " << p;
    }
    for (const auto& k : known) out << "; known " << k;
    return out.str();
}

std::vector<std::string> Result::problems() const {
    std::vector<std::string> out = general;
    for (const auto& t : tasks)
        for (const auto& p : t.problems) out.push_back("task " + std::to_string(t.task) + ": " + p);
    return out;
}

Result run(const std::string& home, unsigned parallel) {
    Result result;
    const ProgramResult prepared = runProgram({RPT_HOST_PATH, "prepare", "--home", home}, 600);
    if (prepared.exitCode != 0) {
        result.general.push_back("the installation cannot be prepared: " + prepared.err);
        return result;
    }
    const Db db(home + "/db/management.db");
    const std::vector<Task> tasks = reportTasks(db);
    const DemoValues demo = demoValues(db);
    result.secrets = demo.secrets.size();
    if (tasks.empty()) {
        result.general.push_back("the demo database lists no report task");
        return result;
    }

    std::vector<HostTask> batch;
    for (const auto& t : tasks) batch.push_back({static_cast<unsigned long long>(t.task), static_cast<unsigned long long>(t.job)});
    const auto start = std::chrono::steady_clock::now();
    const HostBatch host = runHostBatch(home, batch, parallel, 600);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (host.program.exitCode != 0)
        result.general.push_back("the host ended with " + std::to_string(host.program.exitCode) + ": " +
                                 host.program.err);
    const std::vector<HostJobPrintout>& printed = host.jobs;
    const std::vector<std::string>& unclaimed = host.unclaimed;
    for (const auto& u : unclaimed) result.general.push_back("no job claims the report-folder entry " + u);

    for (const auto& t : tasks) {
        TaskOutcome o;
        o.task = t.task;
        o.job = t.job;
        o.type = t.type;
        o.format = t.format;
        TaskChecker check(o);
        const HostJobPrintout* p = nullptr;
        for (const auto& candidate : printed)
            if (candidate.job == t.job) p = &candidate;
        if (!p) {
            check.problem(kStatus, "the host printed nothing for job " + std::to_string(t.job));
            result.tasks.push_back(o);
            continue;
        }
        o.ran = true;
        o.status = p->status;
        o.files = p->files;
        const auto expected = expectedStatuses().find(t.task);
        const int want = expected == expectedStatuses().end() ? 0 : expected->second.status;
        if (p->status != want)
            check.problem(kStatus, "status " + std::to_string(p->status) + ", expected " + std::to_string(want));
        for (const auto* list : {&p->causes, &p->events})
            for (const auto& item : *list)
                if (item.find("[Message 0x") != std::string::npos) check.problem(kPlaceholder, item);
        for (const auto& f : p->files)
            if (!isFolder(f)) checkFile(check, t, f, demo);
        const std::string log = readFile(p->log);
        for (const auto& s : demo.secrets)
            if (log.find(s) != std::string::npos) check.problem(kSecret, "the job log holds a seeded secret");
        result.tasks.push_back(o);
    }
    return result;
}

}  // namespace sweep
