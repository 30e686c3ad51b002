#include "Sweep.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cctype>
#include <set>
#include <sstream>

#include "DelimitedText.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "SweepFormat.h"
#include "SweepKinds.h"
#include "SweepLedger.h"
#include "SweepNames.h"
#include "SweepParse.h"
#include "SweepRegex.h"
#include "SweepZone.h"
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
const char* const kRights = "rights";
const char* const kColumn = "column";
const char* const kWord = "word";
const char* const kListed = "listed";
const char* const kPage = "page";
const char* const kLeftover = "leftover";
const char* const kLog = "log";
const char* const kRows = "rows";
const char* const kLabel = "label";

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

const long long kNoSuchUser = 2000000000;
const long long kPast32Bits = 4294967297LL;

const std::vector<ExpectedAsUser>& expectedStatusesAsUser() {
    static const std::vector<ExpectedAsUser> table = {
        // The growth report counts the whole domain: for a user who may not
        // see it, it holds no data, and its delivery to the placeholder
        // servers fails as the administrator's does: a delivery that fails
        // is the job's status whatever the report held.
        {0, 73, 1, "no data for a user who may not see the domain; the mail to a placeholder server fails"},
        {0, 90, 1, "no data for a user who may not see the domain; the mail to a placeholder server fails"},
        {0, 91, 1, "no data for a user who may not see the domain; the mail to a placeholder server fails"},
        {0, 92, 1, "no data for a user who may not see the domain; the mail to a placeholder server fails"},
        {0, 151, 1, "no data for the client owners, who may not see the domain; their mail fails"},
        {0, 153, 1, "no data for the client owners, who may not see the domain; their mail fails"},
        {0, 93, 1, "the schedule owner is now the user the task runs as, who is enabled; the mail fails"},
        // The administrator (1) sees the domain: the growth report holds
        // data and its mail to the placeholder servers fails, as stored.
        // (Tasks 73, 90 to 92 and 151 are stored as the administrator: they
        // end 1 in the sweep as stored, and a sweep as user 1 leaves them
        // to it.)
        {1, 93, 1, "the administrator, now the schedule owner, sees the domain: the mail to a placeholder server fails"},
        {1, 153, 1, "the administrator sees the domain: the mail to the client owners through a placeholder server fails"},
        // A schedule owner who is disabled, or whose directory is: every job
        // is refused, after the report type was found to have a class.
        {4, 0, 55, "disabled.user is disabled: every job of hers is refused"},
        {4, 4, 49, "report type 7705 (events) has no report object, which is found before the owner is checked"},
        {9, 0, 55, "the directory of olduser is disabled: every job of his is refused"},
        {9, 4, 49, "report type 7705 (events) has no report object, which is found before the owner is checked"},
        // A user who may see no client: the backup job summary holds no
        // data, and its mail to the placeholder server fails (1) as it does
        // for everybody.
        {8, 94, 1, "tenant.admin may see no client: the summary holds no data, and its mail fails"},
        {10, 94, 1, "nightop may see no client: the summary holds no data, and its mail fails"},
        {kNoSuchUser, 94, 1, "an id that names no user sees no client: no data, and the mail fails"},
        // An id past 32 bits names no user the rights can take: every job is
        // refused before anything else (never narrowed to user 1).
        {kPast32Bits, 0, 55, "an id past 32 bits names no user: every job is refused before any file is named"},
    };
    return table;
}

int expectedStatus(long long task, long long user) {
    if (user > 0) {
        const ExpectedAsUser* everyTask = nullptr;
        const ExpectedAsUser* anyUser = nullptr;
        for (const auto& e : expectedStatusesAsUser()) {
            if (e.user == user && e.task == task) return e.status;
            if (e.user == user && e.task == 0) everyTask = &e;
            if (e.user == 0 && e.task == task) anyUser = &e;
        }
        if (everyTask) return everyTask->status;
        if (anyUser) return anyUser->status;
    }
    const auto expected = expectedStatuses().find(task);
    return expected == expectedStatuses().end() ? 0 : expected->second.status;
}

const std::vector<RightsException>& rightsExceptions() {
    static const std::vector<RightsException> table = {
        {0, 0, "Management server: mgmtsrv01",
         "the heading of every report names the domain's management server, whoever reads it"},
        {0, 0, "serverName=\"mgmtsrv01\"", "the heading of an XML report, as above"},
        // A job's own options, shown with the job of a client the user may
        // see: the share it read or wrote and the storage policy it was
        // started with are what the job was given.
        {0, 0, R"(\\\\nas01\\)", "a share path in the options of a job the user may see (\\\\nas01\\restore)"},
        // A page of end-user security is made for one permission entry,
        // written with the rights of the entry's run-as user and mailed to
        // the entry: its criteria line names the users and groups it is for.
        {0, 0, "User or user group: [^<\\r\\n]*",
         "the criteria line of a page of end-user security names the users and groups the page is made for and "
         "sent to, whose rights it is written with (the permission entries of task 150 and 152: atorres, master, "
         "Report Viewers)"},
    };
    return table;
}

const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> table = {
        // What users still see wrong, until each is mended: none today.
    };
    return table;
}

const std::vector<KnownFault>& knownFaultsAsUser() {
    // The reports that show a restricted user what the user may not see
    // (issue 74), by report type, and what else shows only for such a user;
    // a task leaves the list when its report is mended.
    struct Found {
        const char* check;
        const char* reason;
        int issue;
        std::vector<long long> tasks;
        long long user = 0;
    };
    static const std::vector<KnownFault> table = [] {
        const std::vector<Found> found = {
            // None today.
        };
        std::vector<KnownFault> out;
        for (const auto& f : found)
            for (long long task : f.tasks) out.push_back({task, f.check, f.reason, f.issue, f.user});
        return out;
    }();
    return table;
}

namespace {
// The error lines of a delivery step (mail, failure notice, upload, copy to
// a client) that did not reach its server.
const char* const kDeliveryFailure =
    R"(mailRpt::sendMailLegacyApproach\(\) - (The mail server refused the report mail of job|error to send failure )"
    R"(email)|EvReportMgr::disposeReport\(\) - (Delivery of report \[.*\] failed: (mail|upload|copy to client)|)"
    R"(Failed to email report|Upload report \[.*\] failed)|uploadRpt::sendReports\(\) - Failed to establish)";
}  // namespace

const std::vector<LogException>& logExceptions() {
    // Failures the demo seeds on purpose: the job meets them, says so in the
    // report (the words of `page`) and ends 0; the log keeps them as errors,
    // once each, as it should.
    static const std::vector<LogException> table = {
        {0, 7731, R"(insertFastServerInfo\(\) - Error \[1-the search engine did not answer\] returned from getCloudClientList)",
         "the demo's search engine SearchCloud-Old is a placeholder that does not answer; the report says so where "
         "its nodes would be",
         "The nodes of this search engine could not be listed: the search engine did not answer."},
        {0, 7786, R"(parseXMLForDVReport\(\) - Refused the difference file of job \[33077864\]: document type declarations)",
         "the demo's difference file of job 33077864 declares a document type, which the report refuses (unsafe "
         "input); the job's line in the pair and difference tables says so",
         "The difference file of this job was not read: document type declarations are not accepted."},
        {0, 7791, R"(CNMessageBase::unserialize\(\) - \[Rpt::GenericResp\]: line 1: whitespace expected)",
         "the demo's workflow readiness answer of client 2 is cut off (213_readiness, property 21302); the "
         "credential table's row of that agent says so",
         "The readiness answer of this agent could not be read."},
        // Run as a user who may see no domain, the delivering tasks' reports
        // hold no data; their mail, uploads and copies still go to the
        // demo's placeholder servers and clients, which do not answer, and
        // the jobs end with that failure (see expectedStatusesAsUser).
        {0, 7713, kDeliveryFailure, "a delivery to the demo's placeholder servers, which do not answer"},
        {0, 7715, kDeliveryFailure, "a delivery to the demo's placeholder servers, which do not answer"},
        {0, 7792, R"(genReplicaStats\(\) - Failed to get destination host for repSetId \[22\] pairId \[3\])",
         "the demo's pair 3 of replication set 22 has no destination host on record (284_backup_summary_replica); "
         "its failed items say so",
         "The list could not be fetched: no host to fetch it from is known for this replication pair."},
    };
    return table;
}

std::vector<std::string> unlistedErrorLines(const std::string& log, long long task, long long type) {
    static const std::vector<boost::regex> patterns = [] {
        std::vector<boost::regex> out;
        for (const auto& e : logExceptions()) out.push_back(ecmaRegex(e.line));
        return out;
    }();
    // "pid thread date time job ERROR source() - text": the kind is the
    // sixth blank-separated field.
    static const boost::regex errorLine = ecmaRegex(R"(^\S+ \S+ \S+ \S+ \S+ ERROR )");
    std::vector<std::string> out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (!boost::regex_search(line, errorLine)) continue;
        bool listed = false;
        for (size_t i = 0; i < patterns.size() && !listed; ++i) {
            const LogException& e = logExceptions()[i];
            listed = (e.task == 0 || e.task == task) && (e.type == 0 || e.type == type) &&
                     boost::regex_search(line, patterns[i]);
        }
        if (!listed) out.push_back(line);
    }
    return out;
}

std::vector<std::string> unsaidErrorLines(const std::string& log, long long task, long long type,
                                          const std::vector<std::string>& outputs) {
    std::vector<std::string> out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" ERROR ") == std::string::npos) continue;
        for (const LogException& e : logExceptions()) {
            if ((e.task != 0 && e.task != task) || (e.type != 0 && e.type != type) || !e.page) continue;
            if (!boost::regex_search(line, ecmaRegex(e.line))) continue;
            bool said = false;
            for (const std::string& o : outputs)
                said = said || o.find(e.page) != std::string::npos || o.find(htmlEscaped(e.page)) != std::string::npos;
            if (!said) out.push_back(line + ": the page does not say \"" + e.page + "\"");
        }
    }
    return out;
}

std::string extensionOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string e = path.substr(dot + 1);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

void addProblem(TaskOutcome& task, long long user, const char* check, const std::string& what) {
    const std::string text = std::string(check) + ": " + what;
    for (const auto* table : {&knownFaults(), &knownFaultsAsUser()}) {
        if (table == &knownFaultsAsUser() && user <= 0) break;
        for (const auto& k : *table)
            if (k.task == task.task && std::string(k.check) == check &&
                (table == &knownFaults() || k.user == 0 || k.user == user)) {
                task.known.push_back(text);
                return;
            }
    }
    task.problems.push_back(text);
}

std::vector<std::vector<std::string>> queryRows(sqlite3* db, const char* sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return out;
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

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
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
    explicit Db(const std::string& path, bool writable = false) {
        if (sqlite3_open_v2(path.c_str(), &handle, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(handle);
            handle = nullptr;
        } else {
            sqlite3_busy_timeout(handle, 10000);
        }
    }
    ~Db() { sqlite3_close(handle); }
    // The rows of a query, every column as text ("" for NULL).
    std::vector<std::vector<std::string>> rows(const std::string& sql) const {
        return handle ? queryRows(handle, sql.c_str()) : std::vector<std::vector<std::string>>{};
    }

    // Runs a statement with text values bound to its parameters; "" or
    // what went wrong.
    std::string exec(const std::string& sql, const std::vector<std::string>& values = {}) const {
        sqlite3_stmt* st = nullptr;
        if (!handle || sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return handle ? sqlite3_errmsg(handle) : "no database";
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? "" : sqlite3_errmsg(handle);
    }
};

// The options with `id` as the user of their common options.
std::string withUser(const std::string& options, const std::string& id) {
    static const boost::regex commonUser = ecmaRegex("(<commonOpt\\b[^>]*\\buserId=\")[^\"]*\"");
    std::string out;
    auto from = options.cbegin();
    for (boost::sregex_iterator it(options.begin(), options.end(), commonUser), end; it != end; ++it) {
        out.append(from, (*it)[0].first);
        out += (*it)[1].str() + id + "\"";
        from = (*it)[0].second;
    }
    out.append(from, options.cend());
    return out;
}

// Makes `user` the owner and the user of every report task: the task's
// ownerId (the schedule owner) and userId, and the userId of its common
// options, which the report takes over the task's.  The recipients' user
// ids stay.  "" or what went wrong.
std::string runTasksAs(const std::string& database, long long user) {
    const Db db(database, true);
    if (!db.handle) return "the database " + database + " cannot be opened";
    const std::string id = std::to_string(user);
    std::string what = db.exec("BEGIN IMMEDIATE");
    for (const auto& row : db.rows("SELECT taskId, xmlOptions FROM TM_Task WHERE reportType <> 0")) {
        if (!what.empty()) break;
        what = db.exec("UPDATE TM_Task SET ownerId = ?1, userId = ?1, xmlOptions = ?2 WHERE taskId = ?3",
                       {id, withUser(row[1], id), row[0]});
    }
    // Without its build record the host takes the database for one of its
    // own and keeps it, where it would build a demo database again from
    // demo or body files changed since it was prepared.
    if (what.empty() && !db.rows("SELECT 1 FROM sqlite_master WHERE name = 'RptDemoBuildInfo'").empty())
        what = db.exec("DELETE FROM RptDemoBuildInfo");
    if (what.empty()) what = db.exec("COMMIT");
    return what;
}

// The report tasks already stored as `user`: the task's owner and user,
// and the user of its common options when they name one.
std::set<long long> tasksStoredAs(const std::string& database, long long user) {
    std::set<long long> out;
    const std::string id = std::to_string(user);
    for (const auto& row : Db(database).rows("SELECT taskId, xmlOptions FROM TM_Task WHERE reportType <> 0 AND ownerId = " +
                                             id + " AND userId = " + id))
        if (withUser(row[1], id) == row[1]) out.insert(std::stoll(row[0]));
    return out;
}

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
    static const boost::regex tag = ecmaRegex("</?(sup|li|br|b)\\b", boost::regex::icase);
    return boost::regex_search(value, tag);
}

DemoValues demoValues(const Db& db) {
    DemoValues found;
    static const boost::regex attribute =
        ecmaRegex("([A-Za-z_]*(?:[Pp]assword|[Pp]asswd|[Tt]oken|[Ss]ecret)[A-Za-z_]*)=\"([^\"]*)\"");
    static const boost::regex element =
        ecmaRegex("<([A-Za-z_]*(?:[Pp]assword|[Pp]asswd|[Tt]oken|[Ss]ecret)[A-Za-z_]*)>([^<]*)</");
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
                for (const boost::regex* re : {&attribute, &element})
                    for (boost::sregex_iterator it(v[0].begin(), v[0].end(), *re), end; it != end; ++it)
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


// The output without the escaped forms of the demo's tagged data values.
std::string withoutTaggedData(std::string output, const std::set<std::string>& taggedData) {
    for (const auto& value : taggedData) {
        const std::string form = htmlEscaped(value);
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
    static const boost::regex format = ecmaRegex("<outputOptions[^>]*\\bformat=\"([0-9]+)\"");
    static const boost::regex delimiter = ecmaRegex("<outputOptions[^>]*\\bdelimiter=\"([^\"]*)\"");
    for (const auto& row :
         db.rows("SELECT t.taskId, t.reportType, t.xmlOptions,"
                 " COALESCE((SELECT min(j.jobId) FROM TM_JobTask j WHERE j.taskId = t.taskId), t.taskId)"
                 " FROM TM_Task t WHERE t.deleted = 0 AND t.reportType <> 0 ORDER BY t.taskId")) {
        Task t;
        t.task = std::stoll(row[0]);
        t.type = std::stoll(row[1]);
        t.job = std::stoll(row[3]);
        boost::smatch m;
        if (boost::regex_search(row[2], m, format)) t.format = std::stoi(m[1].str());
        std::string d = ",";
        if (boost::regex_search(row[2], m, delimiter)) d = m[1].str();
        // A task that names no delimiter (or an empty one) writes a comma.
        if (d == "&#9;" || d == "\\t") d = "\t";
        t.delimiter = d.empty() ? ',' : d[0];
        tasks.push_back(t);
    }
    return tasks;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The first column of a table empty in every row (below, by emptyColumn).
std::string firstEmptyColumn(const Table& table, size_t* column);

class TaskChecker {
public:
    TaskChecker(TaskOutcome& outcome, long long user) : m_outcome(outcome), m_user(user) {}
    void problem(const char* check, const std::string& what) { addProblem(m_outcome, m_user, check, what); }
    TaskOutcome& outcome() { return m_outcome; }

private:
    TaskOutcome& m_outcome;
    long long m_user;  // the user the tasks run as; 0 as stored
};

struct Rights {
    DomainNames names;
    std::set<std::string> hidden;  // the keys of names.hidden
};

void checkRights(TaskChecker& check, const std::string& path, const std::string& content, const Rights& rights);

void checkFile(TaskChecker& check, const Task& task, const std::string& path, const DemoValues& demo,
               const Rights* rights) {
    const std::string name = baseName(path);
    const std::string content = readFile(path);
    if (content.empty()) {
        check.problem(kEmpty, name + " is listed as a report and is empty");
        return;
    }
    // The mark is no part of a name that begins the text.
    if (rights) checkRights(check, path, withoutByteOrderMark(content), *rights);
    const size_t placeholder = content.find("[Message 0x");
    if (placeholder != std::string::npos) check.problem(kPlaceholder, name + ": " + around(content, placeholder));
    const std::string shown = shownMarkup(withoutTaggedData(content, demo.taggedData));
    if (!shown.empty()) check.problem(kMarkup, name + ": " + shown);
    for (const auto& s : demo.secrets)
        if (content.find(s) != std::string::npos) check.problem(kSecret, name + " holds a seeded secret");
    const std::string ext = extensionOf(path);
    std::string what;
    std::vector<Table> tables;
    if (ext == "html" || ext == "htm") {
        what = checkHtml(content);
        if (!what.empty()) check.problem(kHtml, name + ": " + what);
        what = checkPage(content);
        if (!what.empty()) check.problem(kPage, name + ": " + what);
        what = rowOutsideTable(content);
        if (!what.empty()) check.problem(kMarkup, name + ": " + what);
        what = itemOutsideList(content);
        if (!what.empty()) check.problem(kHtml, name + ": " + what);
        what = emptyTableRow(content);
        if (!what.empty()) check.problem(kRows, name + ": " + what);
        what = labelWithoutValue(visibleText(content));
        if (!what.empty()) check.problem(kLabel, name + ": " + what);
        tables = htmlTables(content);
    } else if (ext == "csv" || ext == "txt" || ext == "xls" || ext == "tsv") {
        what = checkTextFile(name, content, task.delimiter);
        if (!what.empty()) check.problem(kText, what);
        what = labelWithoutValue(content);
        if (!what.empty()) check.problem(kLabel, name + ": " + what);
        tables = textTables(content, task.delimiter);
    } else if (ext == "xml" || ext == "xsl") {
        what = checkXml(content);
        if (!what.empty()) check.problem(kXml, name + ": " + what);
    } else if (ext == "pdf") {
        if (content.rfind("%PDF", 0) != 0) check.problem(kEmpty, name + " is no PDF document");
    }
    for (const auto& t : tables) {
        size_t column = 0;
        what = firstEmptyColumn(t, &column);
        // Run as a user, a column may be empty in all of his rows because
        // each of them has no value there (a disk job's drive): weighed
        // against the administrator's run (checkEmptyColumnsAsUser).
        if (!what.empty() && rights)
            check.outcome().emptyColumns.push_back({name, t.header, column, name + ", " + t.where + ": " + what});
        else if (!what.empty())
            check.problem(kColumn, name + ", " + t.where + ": " + what);
        what = numberForWord(t);
        if (!what.empty()) check.problem(kWord, name + ", " + t.where + ": " + what);
    }
}

// A letter, digit or '_' (any byte of a UTF-8 sequence counts as a letter):
// what a name must not touch at an edge that is one itself.
bool wordByte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u == '_' || u >= 0x80;
}

// The text with its HTML and XML character references read: the five
// named ones, &nbsp; as a space, and numeric ones of ASCII.
std::string withReferencesRead(const std::string& text) {
    static const std::pair<const char*, char> named[] = {{"amp", '&'}, {"lt", '<'},  {"gt", '>'},
                                                         {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t semi = text[i] == '&' ? text.find(';', i) : std::string::npos;
        if (semi != std::string::npos && semi - i <= 8) {
            const std::string ref = text.substr(i + 1, semi - i - 1);
            int code = -1;
            for (const auto& n : named)
                if (ref == n.first) code = static_cast<unsigned char>(n.second);
            if (code < 0 && ref.size() > 1 && ref[0] == '#') {
                const bool hex = ref[1] == 'x' || ref[1] == 'X';
                const std::string digits = ref.substr(hex ? 2 : 1);
                if (!digits.empty() && digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") ==
                                           std::string::npos)
                    code = static_cast<int>(std::stol(digits, nullptr, hex ? 16 : 10));
                if (code == 160) code = ' ';
                if (code > 127) code = -1;
            }
            if (code >= 0) {
                out += static_cast<char>(code);
                i = semi;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Whether a hidden name shows in the text as a whole word outside the
// visible names that contain it.
bool showsName(const std::string& text, const std::string& name, const std::vector<std::string>& wider) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        if (at > 0 && wordByte(name.front()) && wordByte(text[at - 1])) continue;
        if (end < text.size() && wordByte(name.back()) && wordByte(text[end])) continue;
        bool inside = false;
        for (const auto& v : wider)
            for (size_t off = v.find(name); off != std::string::npos && !inside; off = v.find(name, off + 1))
                inside = at >= off && text.compare(at - off, v.size(), v) == 0;
        if (!inside) return true;
    }
    return false;
}


// Binary outputs (packed reports) and PDF documents are not read for names.
bool readForNames(const std::string& path, const std::string& content) {
    const std::string ext = extensionOf(path);
    if (ext == "pdf" || ext == "zip" || ext == "gz") return false;
    return content.find('\0') == std::string::npos;
}

void checkRights(TaskChecker& check, const std::string& path, const std::string& content, const Rights& rights) {
    if (!readForNames(path, content)) return;
    TaskOutcome& outcome = check.outcome();
    const std::string shown = namesShownAgainstRights(content, rights.names, outcome.task, outcome.type, &outcome.excepted);
    if (!shown.empty()) check.problem(kRights, baseName(path) + " names hidden " + shown);
}

}  // namespace

bool sweepStrict(const std::string& name) {
    const char* on = std::getenv("RPT_SWEEP_STRICT");
    if (!on) return false;
    const std::string list = std::string(",") + on + ",";
    return list == ",1," || list.find("," + name + ",") != std::string::npos;
}

std::string namesShownAgainstRights(const std::string& output, const DomainNames& names, long long task, long long type,
                                    std::vector<size_t>* excepted) {
    static const std::vector<boost::regex> patterns = [] {
        std::vector<boost::regex> out;
        for (const auto& e : rightsExceptions()) out.push_back(ecmaRegex(e.shown));
        return out;
    }();
    std::string text = output;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const RightsException& e = rightsExceptions()[i];
        if ((e.task != 0 && e.task != task) || (e.type != 0 && e.type != type)) continue;
        if (!boost::regex_search(text, patterns[i])) continue;
        text = boost::regex_replace(text, patterns[i], "\n");
        if (excepted) excepted->push_back(i);
    }
    return hiddenNamesShown(text, names);
}

std::string hiddenNamesShown(const std::string& output, const DomainNames& names) {
    std::set<std::string> hidden;
    for (const auto& n : names.hidden) hidden.insert(n.first);
    std::string shown;
    for (const auto& hit : hiddenNamesIn(output, hidden, names.visible))
        shown += (shown.empty() ? "" : ", ") + names.hidden.at(hit) + " " + hit;
    return shown;
}

std::vector<std::string> hiddenNamesIn(const std::string& output, const std::set<std::string>& hidden,
                                       const std::set<std::string>& visible) {
    const std::string read = withReferencesRead(output);
    std::vector<std::string> found;
    for (const auto& name : hidden) {
        if (name.empty()) continue;
        std::vector<std::string> wider;
        for (const auto& v : visible)
            if (v.size() > name.size() && v.find(name) != std::string::npos) wider.push_back(v);
        if (showsName(output, name, wider) || (read != output && showsName(read, name, wider)))
            found.push_back(name);
    }
    return found;
}

namespace {

// What `user` may see, one row per entity type and id (the rights views of
// the demo database): clients (1), media agents (3), libraries (4), storage
// policies (5), backup sets (7) by their client, client groups (28) by the
// client-group rule (rpt_client_group_visible: one with a client the user
// may see, or one he holds a right on), deduplication stores (9649) by
// their copy's policy, and the domain (2018) for a user who may see all of
// it.
std::string seenBy(const std::string& u) {
    return "SELECT 1 AS t, clientId AS e FROM rpt_jc_client_visible WHERE userId = " + u +
           " UNION SELECT entityType, entityId FROM rpt_readiness_visible WHERE userId = " + u +
           "  AND entityType IN (1, 3, 4)"
           " UNION SELECT 5, policyId FROM rpt_policy_visible WHERE userId = " + u +
           " UNION SELECT 7, b.backupSet FROM APP_Application b JOIN rpt_jc_client_visible v"
           "  ON v.clientId = b.clientId AND v.userId = " + u +
           " UNION SELECT 28, clientGroupId FROM rpt_client_group_visible WHERE userId = " + u +
           " UNION SELECT 9649, s.storeId FROM RptSpStore s JOIN archGroupCopy g ON g.id = s.copyId"
           "  JOIN rpt_policy_visible v ON v.policyId = g.archGroupId AND v.userId = " + u +
           " UNION SELECT 2018, 2 FROM UMUsers x WHERE x.id = " + u + " AND x.enabled <> 0 AND ("
           "  EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = x.id AND lg.allAssociations <> 0)"
           "  OR EXISTS (SELECT 1 FROM rpt_user_grants g WHERE g.userId = x.id AND g.entityType = 1 AND g.entityId = 0))";
}

}  // namespace

DomainNames domainNames(const std::string& database, long long user) {
    const Db db(database);
    const std::string u = std::to_string(user);
    // A grant (UMSecurityAssociations row `a`) on something the user may see:
    // on the object, or on every object of a kind the user sees one of.
    const std::string onSeen = "EXISTS (SELECT 1 FROM seen WHERE seen.t = a.entityType"
                               " AND (a.entityId = 0 OR seen.e = a.entityId))";
    // Each row: the kind, whether the user may see it, its names.
    const std::string sql =
        "WITH seen AS (" + seenBy(u) + ")"
        " SELECT CASE WHEN EXISTS (SELECT 1 FROM MMHost h WHERE h.ClientId = c.id) THEN 'media agent'"
        "  ELSE 'client' END,"
        " EXISTS (SELECT 1 FROM seen WHERE seen.t IN (1, 3) AND seen.e = c.id),"
        " c.name, c.displayName, c.net_hostname FROM APP_Client c"
        " UNION ALL SELECT 'storage policy', EXISTS (SELECT 1 FROM seen WHERE seen.t = 5 AND seen.e = p.id),"
        "  p.name, NULL, NULL FROM archGroup p"
        // A copy by its policy; a copy name that copies of several policies
        // carry ("Primary") names no copy by itself.
        " UNION ALL SELECT 'storage policy copy', EXISTS (SELECT 1 FROM seen WHERE seen.t = 5 AND seen.e = g.archGroupId),"
        "  g.name, NULL, NULL FROM archGroupCopy g"
        "  WHERE (SELECT count(DISTINCT x.archGroupId) FROM archGroupCopy x WHERE x.name = g.name) = 1"
        " UNION ALL SELECT 'deduplication store', EXISTS (SELECT 1 FROM seen WHERE seen.t = 9649 AND seen.e = s.storeId),"
        "  s.name, NULL, NULL FROM RptSpStore s"
        " UNION ALL SELECT 'library', EXISTS (SELECT 1 FROM seen WHERE seen.t = 4 AND seen.e = l.LibraryId),"
        "  l.LibraryName, l.AliasName, NULL FROM MMLibrary l"
        " UNION ALL SELECT 'client group', EXISTS (SELECT 1 FROM seen WHERE seen.t = 28 AND seen.e = cg.id),"
        "  cg.name, NULL, NULL FROM APP_ClientGroup cg"
        " UNION ALL SELECT 'drive pool', EXISTS (SELECT 1 FROM seen WHERE seen.t IN (1, 3) AND seen.e = d.ClientID),"
        "  d.DrivePoolName, NULL, NULL FROM MMDrivePool d"
        // A mount path and a drive go with their library; a medium by the
        // media reports' rule: its library and its copy's storage policy (a
        // medium of no library or no copy: every one).
        " UNION ALL SELECT 'mount path', EXISTS (SELECT 1 FROM seen WHERE seen.t = 4 AND seen.e = mp.libraryId),"
        "  mp.name, NULL, NULL FROM RptLbMountPath mp"
        " UNION ALL SELECT 'drive', r.libraryId IS NULL"
        "   OR EXISTS (SELECT 1 FROM seen WHERE seen.t = 4 AND seen.e = r.libraryId),"
        "  dr.DriveName, dr.AliasName, NULL FROM MMDrive dr LEFT JOIN RptLbDrive r ON r.driveId = dr.DriveId"
        " UNION ALL SELECT 'medium',"
        "   (m.libraryId <= 0 OR EXISTS (SELECT 1 FROM seen WHERE seen.t = 4 AND seen.e = m.libraryId))"
        "   AND (cp.archGroupId IS NULL OR EXISTS (SELECT 1 FROM seen WHERE seen.t = 5 AND seen.e = cp.archGroupId)),"
        "  m.barcode, NULL, NULL FROM RptJhMedia m LEFT JOIN RptMdMedium md ON md.mediaId = m.id"
        "  LEFT JOIN archGroupCopy cp ON cp.id = md.copyId"
        // A user or user group is the user's own, holds no grant, or holds
        // one on something the user may see; else it is another owner's.
        " UNION ALL SELECT 'user', x.id = " + u +
        "   OR NOT EXISTS (SELECT 1 FROM UMSecurityAssociations a WHERE a.userId = x.id)"
        "   OR EXISTS (SELECT 1 FROM UMSecurityAssociations a WHERE a.userId = x.id AND " + onSeen + "),"
        "  x.name, x.login, NULL FROM UMUsers x"
        " UNION ALL SELECT 'user group',"
        "   EXISTS (SELECT 1 FROM UMUserGroup m WHERE m.userId = " + u + " AND m.groupId = gr.id)"
        "   OR EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = " + u + " AND lg.groupId = gr.id)"
        "   OR NOT EXISTS (SELECT 1 FROM UMSecurityAssociations a WHERE a.userGroupId = gr.id)"
        "   OR EXISTS (SELECT 1 FROM UMSecurityAssociations a WHERE a.userGroupId = gr.id AND " + onSeen + "),"
        "  gr.name, NULL, NULL FROM UMGroups gr";
    DomainNames out;
    std::map<std::string, std::string> unseen;
    const auto rows = db.rows(sql);
    for (const auto& row : rows)
        for (size_t i = 2; i < row.size(); ++i) {
            if (row[i].empty()) continue;
            if (row[1] == "1")
                out.visible.insert(row[i]);
            else
                unseen.emplace(row[i], row[0]);
        }
    for (const auto& row : db.rows("SELECT aliasName FROM APP_HiveCell"))
        if (!row[0].empty() && !unseen.count(row[0])) out.visible.insert(row[0]);
    for (const auto& n : unseen)
        if (!out.visible.count(n.first)) out.hidden.insert(n);
    return out;
}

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

std::string rowOutsideTable(const std::string& html) {
    const size_t at = htmlcheck::rowOutsideTables(html);
    return at == std::string::npos ? "" : "a row or cell outside a table: " + around(html, at);
}

// A text as HTML and XML carry it: & < > escaped.
std::string htmlEscaped(const std::string& value) {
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

std::string emptyTableRow(const std::string& html) {
    const auto tables = htmlcheck::tableMarkup(html);
    for (size_t t = 0; t < tables.size(); ++t) {
        const auto& rows = tables[t].rows;
        bool captions = false, data = false;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (const auto& cell : rows[r]) (htmlcheck::captionCell(cell) ? captions : data) = true;
            if (std::all_of(rows[r].begin(), rows[r].end(), htmlcheck::emptyCell)) {
                std::string row;
                for (const auto& cell : rows[r]) row += cell.markup;
                return "table " + std::to_string(t + 1) + ": row " + std::to_string(r + 1) +
                       " shows nothing (" + std::to_string(rows[r].size()) + " cells: \"" + row.substr(0, 60) + "\")";
            }
        }
        if (captions && !data) {
            std::string shown;
            for (const auto& row : rows)
                for (const auto& cell : row) shown += (shown.empty() ? "" : ", ") + htmlcheck::markupText(cell.markup);
            return "table " + std::to_string(t + 1) + " has captions (" + shown.substr(0, 120) + ") and no row";
        }
    }
    return "";
}

std::string labelWithoutValue(const std::string& text) {
    static const boost::regex bare =
        ecmaRegex(R"((?:^|\n|[;:]) ?(\([A-Z][^()\n;]*(?:\([^()\n;]*\))?[^()\n;]*\)) *(?:;|\r?\n|$))");
    boost::smatch m;
    if (!boost::regex_search(text, m, bare)) return "";
    return "a label with nothing after it: " + around(text, static_cast<size_t>(m.position(1)));
}

std::string itemOutsideList(const std::string& html) {
    // Lists open at each list item, by the <ul>, <ol> and their ends met
    // before it; script and style text and comments are no mark-up.
    static const boost::regex tag =
        ecmaRegex(R"(<!--[\s\S]*?-->|<(script|style)\b[\s\S]*?</\1\s*>|<(/?)(ul|ol|li)\b[^>]*>)", boost::regex::icase);
    int lists = 0;
    for (boost::sregex_iterator it(html.begin(), html.end(), tag), end; it != end; ++it) {
        const boost::smatch& m = *it;
        if (!m[3].matched) continue;
        const std::string name = lower(m[3].str());
        const bool closing = m[2].length() > 0;
        if (name != "li")
            lists += closing ? (lists > 0 ? -1 : 0) : 1;
        else if (!closing && lists == 0)
            return "a list item outside a list: " + around(html, static_cast<size_t>(m.position()));
    }
    return "";
}

std::string leftover(int status, const std::vector<std::string>& causes, const std::vector<std::string>& files) {
    if (status == 0 || status == 3 || files.empty()) return "";
    if ((status >= 35 && status <= 42) || status == 53) return "";
    const std::string own = hostCauseLine(static_cast<genRepStatus>(status)).substr(2);
    bool ownCause = false;
    for (const auto& c : causes) ownCause = ownCause || c.rfind(own, 0) == 0;
    if (!ownCause) return "";
    std::string names;
    for (const auto& f : files) names += (names.empty() ? "" : ", ") + baseName(f);
    return names + " left by a job whose status " + std::to_string(status) + " says that no report was made";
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

namespace {

// A run of lines of delimited text: a table, its first line the header.
struct Run {
    size_t line = 0, lines = 0;
    std::vector<std::string> header;
    bool afterBlankOnly = false;  // only blank lines since the run before
    std::vector<std::vector<std::string>> rows;
};

// The runs of delimited text, or what makes a line not fit its run.  A
// line's fields are counted without the empty one after a trailing
// delimiter, as a spreadsheet shows them.  A table is a run of lines of two
// fields or more, its first line the header; a line of one field (a title,
// a message) or a blank line ends it.  Every line of a run has the header's
// field count.
std::string textRuns(const delimited::Records& r, std::vector<Run>& runs) {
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
            run.rows.push_back(std::move(rec));
            continue;
        }
        runs.push_back({i + 1, 1, rec, blankOnly && !runs.empty(), {}});
        inRun = blankOnly = true;
    }
    return "";
}

std::string trimmedCell(const std::string& cell) {
    const size_t first = cell.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return cell.substr(first, cell.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string withoutByteOrderMark(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

std::string checkDelimited(const std::string& text, char delimiter) {
    // The first line is text, after the byte-order mark if there is one.
    const std::string lines = withoutByteOrderMark(text);
    if (!lines.empty() && (lines[0] == '\n' || lines[0] == '\r')) return "the text begins with an empty line";
    const delimited::Records r = delimited::parse(text, delimiter);
    if (!r.error.empty()) return "not RFC 4180 text: " + r.error;
    std::vector<Run> runs;
    const std::string what = textRuns(r, runs);
    if (!what.empty()) return what;
    // A table cut by blank lines: a run as wide as the one before it, with
    // only blank lines between, not repeating its header, where one of the
    // two is a single line (a header without its rows, or a lone row) or
    // the second begins with a row of data, not captions (an empty record
    // between two rows of one table, however long the runs).
    auto captions = [](const std::vector<std::string>& fields) {
        for (const auto& f : fields) {
            const std::string c = trimmedCell(f);
            if (c.empty() || !std::isalpha(static_cast<unsigned char>(c[0]))) return false;
            for (char ch : c)
                if (!std::isalpha(static_cast<unsigned char>(ch)) && std::string(" ()/%&'-").find(ch) == std::string::npos)
                    return false;
        }
        return true;
    };
    for (size_t k = 1; k < runs.size(); ++k) {
        const Run& a = runs[k - 1];
        const Run& b = runs[k];
        if (b.afterBlankOnly && a.header.size() == b.header.size() && a.header != b.header &&
            (a.lines == 1 || b.lines == 1 || !captions(b.header)))
            return "blank line inside the table of line " + std::to_string(a.line) + " (before line " +
                   std::to_string(b.line) + ")";
    }
    return "";
}

std::string checkTextFile(const std::string& name, const std::string& content, char delimiter) {
    const std::string what = checkDelimited(content, delimiter);
    return what.empty() ? what : name + ": " + what;
}

std::vector<Table> textTables(const std::string& text, char delimiter) {
    std::vector<Table> tables;
    const delimited::Records r = delimited::parse(text, delimiter);
    if (!r.error.empty()) return tables;
    std::vector<Run> runs;
    textRuns(r, runs);
    size_t after = 0;  // the record after the run before
    for (auto& run : runs) {
        Table t;
        t.where = "line " + std::to_string(run.line);
        // Only remarks in between: lines of one field that begin with a
        // label in brackets.
        t.afterRemark = !tables.empty() && run.line - 1 > after;
        for (size_t i = after; t.afterRemark && i + 1 < run.line; ++i) {
            std::vector<std::string> rec = r.records[i];
            if (rec.size() > 1 && rec.back().empty()) rec.pop_back();
            t.afterRemark = rec.size() == 1 && trimmedCell(rec[0]).compare(0, 1, "(") == 0;
        }
        after = run.line - 1 + run.lines;
        for (const auto& h : run.header) t.header.push_back(trimmedCell(h));
        for (auto& row : run.rows) {
            for (auto& cell : row) cell = trimmedCell(cell);
            t.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(t));
    }
    return tables;
}

std::vector<Table> htmlTables(const std::string& html) {
    std::vector<Table> tables;
    const auto cells = htmlcheck::tableCells(html);
    for (size_t i = 0; i < cells.size(); ++i) {
        Table t;
        t.where = "table " + std::to_string(i + 1);
        size_t r = 0;
        while (r < cells[i].size() && cells[i][r].size() < 2) ++r;
        if (r == cells[i].size()) continue;
        t.header = cells[i][r];
        for (++r; r < cells[i].size(); ++r)
            if (cells[i][r].size() == t.header.size()) t.rows.push_back(cells[i][r]);
        tables.push_back(std::move(t));
    }
    return tables;
}

namespace {
// The first column of `table` empty in every row (and its index), "" when
// none or when the table has fewer than five rows.
std::string firstEmptyColumn(const Table& table, size_t* column) {
    if (table.rows.size() < 5) return "";
    for (size_t c = 0; c < table.header.size(); ++c) {
        if (table.header[c].empty()) continue;
        bool empty = true;
        for (const auto& row : table.rows) empty = empty && (c >= row.size() || row[c].empty());
        if (empty) {
            if (column) *column = c;
            return "column \"" + table.header[c] + "\" is empty in all " + std::to_string(table.rows.size()) +
                   " rows";
        }
    }
    return "";
}
}  // namespace

std::string emptyColumn(const Table& table) { return firstEmptyColumn(table, nullptr); }

std::string numberForWord(const Table& table) {
    static const boost::regex kind =
        ecmaRegex(R"((^|[^A-Za-z])(type|kind|status|policy|level)\s*:?$)", boost::regex::icase);
    static const boost::regex number = ecmaRegex(R"(-?[0-9]+)");
    for (size_t c = 0; c < table.header.size(); ++c) {
        if (!boost::regex_search(table.header[c], kind)) continue;
        for (size_t r = 0; r < table.rows.size(); ++r)
            if (c < table.rows[r].size() && boost::regex_match(table.rows[r][c], number))
                return "\"" + table.header[c] + "\" reads " + table.rows[r][c] + " in row " + std::to_string(r + 1);
    }
    return "";
}

std::string checkPage(const std::string& html) {
    static const boost::regex htmlTag = ecmaRegex("<html[\\s>]", boost::regex::icase);
    static const boost::regex headTag = ecmaRegex("<head[\\s>]", boost::regex::icase);
    static const boost::regex title = ecmaRegex("<title[^>]*>([^<]*)</title>", boost::regex::icase);
    if (!boost::regex_search(html, htmlTag)) return "no <html>";
    if (!boost::regex_search(html, headTag)) return "no <head>";
    boost::smatch m;
    if (!boost::regex_search(html, m, title)) return "no <title>";
    if (trimmedCell(m[1].str()).empty()) return "an empty <title>";
    return "";
}

std::string notAReport(const std::string& path) {
    if (!isFolder(path)) return "";
    if (baseName(path) == "XSLs") return "is the style-sheet store";
    std::vector<std::string> below;
    testfiles::listFilesBelow(path, below);
    if (below.empty()) return "is a folder without files";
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

TaskOutcome* Result::outcome(long long task) {
    for (auto& t : tasks)
        if (t.task == task) return &t;
    return nullptr;
}

std::vector<size_t> Result::exceptionFiles() const {
    std::vector<size_t> out(rightsExceptions().size());
    for (const auto& t : tasks)
        for (size_t i : t.excepted) ++out.at(i);
    return out;
}

std::vector<std::string> Result::problems() const {
    std::vector<std::string> out = general;
    for (const auto& t : tasks)
        for (const auto& p : t.problems) out.push_back("task " + std::to_string(t.task) + ": " + p);
    return out;
}

std::vector<long long> sweptUsers(const std::string& database) {
    std::vector<long long> users;
    for (const auto& row : Db(database).rows("SELECT id FROM UMUsers WHERE id > 0 ORDER BY id"))
        users.push_back(std::stoll(row[0]));
    users.push_back(kNoSuchUser);
    users.push_back(kPast32Bits);
    return users;
}

// A column empty in every row of a table of a user's run is his rows' fact
// when the administrator's run of the task has a table of the same captions
// with that column empty in rows of its own: the getter gives nothing for such rows (a job
// that used no drive), and every cell of a row of his is compared with the
// administrator's by the hiding check.  Else it is a problem.
void checkEmptyColumnsAsUser(Result& result, const AdminRun& admin) {
    for (auto& o : result.tasks) {
        const auto theirs = admin.tables.find(o.task);
        for (const auto& e : o.emptyColumns) {
            bool emptyThere = false;
            if (admin.made && theirs != admin.tables.end())
                for (const auto& f : theirs->second)
                    for (const auto& t : f.tables) {
                        if (emptyThere || t.header != e.header || e.column >= t.header.size()) continue;
                        for (const auto& row : t.rows)
                            emptyThere = emptyThere || (e.column < row.size() && row[e.column].empty());
                    }
            if (!emptyThere) addProblem(o, result.user, kColumn, e.what);
        }
    }
}

namespace {

// A sweep; `checked` false: the administrator's run made only as a reference
// for what a sweep as a user hides (referenceRun), which runs every task as
// the checked run does and keeps what checkHiding compares (each task's
// status and files, recorded with recordAdminRun) but checks no output:
// the administrator's checks are the sweep as stored.
Result sweepRun(const std::string& home, unsigned parallel, long long user, const std::string& prepared, bool checked) {
    Result result;
    result.user = user;
    if (!prepared.empty()) {
        // The prepared database, which the host keeps (its build record
        // matches); the settings name their own folders, so the host makes
        // them afresh.
        std::error_code error;
        std::filesystem::create_directories(home + "/db", error);
        if (!error)
            std::filesystem::copy_file(prepared + "/db/management.db", home + "/db/management.db", error);
        if (error) {
            result.general.push_back("the database of " + prepared + " cannot be copied: " + error.message());
            return result;
        }
    }
    const ProgramResult made = runProgram({RPT_HOST_PATH, "prepare", "--home", home}, 600);
    if (made.exitCode != 0) {
        result.general.push_back("the installation cannot be prepared: " + made.err);
        return result;
    }
    const std::string database = home + "/db/management.db";
    Rights rights;
    std::set<long long> storedAs;
    if (user > 0) {
        const std::string who = "user " + std::to_string(user);
        const bool known = !Db(database).rows("SELECT 1 FROM UMUsers WHERE id = " + std::to_string(user)).empty();
        if (known == (user == kNoSuchUser || user == kPast32Bits)) {
            result.general.push_back(known ? "the demo database has a user " + std::to_string(user) +
                                                 ", which the sweep takes for an id that names no user"
                                           : "the demo database has no " + who);
            return result;
        }
        storedAs = tasksStoredAs(database, user);
        const std::string what = runTasksAs(database, user);
        if (!what.empty()) {
            result.general.push_back("the tasks cannot be given to " + who + ": " + what);
            return result;
        }
        rights.names = domainNames(database, user);
        for (const auto& n : rights.names.hidden) rights.hidden.insert(n.first);
        result.hiddenNames = rights.hidden.size();
    }
    const Db db(database);
    std::vector<Task> tasks = reportTasks(db);
    // A user who may see every name: a task stored as that user runs as in
    // the sweep as stored, and its output has no name to look for.
    if (user > 0 && rights.hidden.empty()) {
        const size_t all = tasks.size();
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [&](const Task& t) { return storedAs.count(t.task) > 0; }),
                    tasks.end());
        result.sameAsStored = all - tasks.size();
    }
    const DemoValues demo = checked ? demoValues(db) : DemoValues{};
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
    if (user > 0 && Db(database)
                        .rows("SELECT 1 FROM TM_Task WHERE reportType <> 0 AND (ownerId <> " + std::to_string(user) +
                              " OR userId <> " + std::to_string(user) + ")")
                        .size() != 0)
        result.general.push_back("the tasks no longer belong to user " + std::to_string(user) +
                                 " after the run: the demo database was built again");
    const std::vector<HostJobPrintout>& printed = host.jobs;
    const std::vector<std::string>& unclaimed = host.unclaimed;
    for (const auto& u : unclaimed) result.general.push_back("no job claims the report-folder entry " + u);

    for (const auto& t : tasks) {
        TaskOutcome o;
        o.task = t.task;
        o.job = t.job;
        o.type = t.type;
        o.format = t.format;
        o.delimiter = t.delimiter;
        TaskChecker check(o, user);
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
        if (!checked) {
            result.tasks.push_back(o);
            continue;
        }
        const std::string noDataCause = hostCauseLine(GEN_REP_NO_DATA).substr(2);
        for (const auto& c : p->causes) o.noData = o.noData || (p->status == 0 && c.rfind(noDataCause, 0) == 0);
        const int want = expectedStatus(t.task, user);
        if (p->status != want)
            check.problem(kStatus, "status " + std::to_string(p->status) + ", expected " + std::to_string(want));
        for (const auto* list : {&p->causes, &p->events})
            for (const auto& item : *list)
                if (item.find("[Message 0x") != std::string::npos) check.problem(kPlaceholder, item);
        const Rights* asUser = user > 0 ? &rights : nullptr;
        const std::string left = leftover(p->status, p->causes, p->files);
        if (!left.empty()) check.problem(kLeftover, left);
        for (const auto& f : p->files) {
            const std::string what = notAReport(f);
            if (!what.empty()) check.problem(kListed, baseName(f) + " " + what);
            if (!isFolder(f)) {
                checkFile(check, t, f, demo, asUser);
            } else if (asUser) {
                std::vector<std::string> below;
                testfiles::listFilesBelow(f, below);
                for (const auto& b : below) checkRights(check, b, readFile(b), rights);
            }
        }
        const std::string log = readFile(p->log);
        for (const auto& s : demo.secrets)
            if (log.find(s) != std::string::npos) check.problem(kSecret, "the job log holds a seeded secret");
        if (p->status == 0) {
            const std::vector<std::string> errors = unlistedErrorLines(log, t.task, t.type);
            if (!errors.empty())
                check.problem(kLog, std::to_string(errors.size()) + " ERROR line" + (errors.size() == 1 ? "" : "s") +
                                        " in the log of a job that ended 0, the first: " + errors.front());
            std::vector<std::string> outputs;
            for (const auto& f : p->files)
                if (!isFolder(f)) outputs.push_back(readFile(f));
            for (const std::string& unsaid : unsaidErrorLines(log, t.task, t.type, outputs))
                check.problem(kLog, unsaid);
        }
        result.tasks.push_back(o);
    }
    if (!checked) {
        recordAdminRun(adminRunOf(database, result));
        return result;
    }
    const ParseCount parsed = checkParsing(result, parallel);
    result.pagesParsed = parsed.pages;
    result.parseErrors = parsed.errors;
    checkFormats(database, result);
    checkZones(database, result);
    checkNoData(result);
    checkLists(database, result);
    checkNames(database, result);
    checkLedger(database, result);
    if (user == 0) {
        recordAdminRun(adminRunOf(database, result));
        checkAgreement(database, result);
    } else {
        checkEmptyColumnsAsUser(result, adminRun(prepared, parallel));
        if (hidingApplies(database, result)) checkHiding(database, result, adminRun(prepared, parallel));
        checkRightsNotice(database, result, adminRun(prepared, parallel));
    }
    return result;
}

}  // namespace

Result run(const std::string& home, unsigned parallel, long long user, const std::string& prepared) {
    return sweepRun(home, parallel, user, prepared, true);
}

Result referenceRun(const std::string& home, unsigned parallel, const std::string& prepared) {
    return sweepRun(home, parallel, 0, prepared, false);
}

}  // namespace sweep
