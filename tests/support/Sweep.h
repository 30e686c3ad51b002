// The sweep over the demo: every report task of the demo database runs
// once, in its own output format, through the host (rpthost, all jobs in
// one process, several at once) on one fresh installation, and everything
// a user would look at is checked:
//
//   - the status: 0, or the status of a task that ends otherwise by design
//     (sweep::expectedStatuses, each with its reason);
//   - no catalogue placeholder ("[Message 0x") in an output file, an event
//     or a pending cause;
//   - no mark-up of the report's own shown as text ("&lt;SUP&gt;",
//     "&lt;LI&gt;", "&lt;BR&gt;", "&lt;B&gt;"), and in HTML no row or cell
//     (tr, td, th) outside a table ("markup");
//   - HTML: elements balanced, every row of a table as wide as the others;
//   - delimited text: read as RFC 4180 text, every line of a table as many
//     fields as its header, no blank line inside a table;
//   - XML (and style sheets): parses;
//   - no empty file listed as a report, and no report-folder entry that no
//     job claims; no file left by a job whose status says that no report
//     was made ("leftover": a status other than 0 and 3 whose pending
//     cause is the status's own, not a delivery step's); no folder
//     without files and not the style-sheet store
//     among a job's report files ("listed");
//   - HTML: a whole page, with <html>, <head> and a <title> ("page");
//   - HTML: every page parses without error as a browser parses it
//     (html5lib, the WHATWG rules; SweepParse.h, "parse");
//   - HTML tables: no row whose cells all show nothing (an empty row
//     between groups of rows), and no table of captions without a row of
//     data ("rows");
//   - tables (HTML, and delimited text with its header): no captioned
//     column empty in every row of five rows or more ("column"), no bare
//     number under a caption that names a kind, type, status, policy or
//     level ("word");
//   - no label in brackets that begins an entry with nothing after it,
//     "(Library) ;", in delimited text or the text of a page ("label");
//   - no ERROR line in the log of a job that ended 0, unless
//     sweep::logExceptions lists it with its reason ("log");
//   - a time labelled with a zone is that zone's clock, for one job of
//     each demo task that labels zones, by the UTC time the database
//     stores for it (sweep::zoneProbes, SweepZone.h; "zone");
//   - the HTML and the delimited-text task of one kind over the same
//     options show the same values, figures and names of things, each
//     format's spelling read (SweepFormat.h; "format", on the text task;
//     the differences of reports being mended are listed with their
//     reason in sweep::formatExceptions);
//   - no seeded secret of the demo (values of password, token and secret
//     columns, and of such attributes in stored documents) in an output
//     file or a job log;
//   - what no single output shows (SweepKinds.h): a page that says
//     nothing of its report status 2, or says "no data" under status 0
//     ("nodata"); HTML list entries that the text of the same options
//     runs together ("lists"); two kinds that state different facts about
//     the same object ("agree", as stored); and, run as a user, a client
//     the user may see that the administrator's run names and the user's
//     does not ("hiding");
//   - one client or library named on one page by two of its names (name
//     and display name, name and alias) with nothing that says which is
//     which (SweepNames.h; "names");
//   - every fact that the pages of all tasks state about a job, medium,
//     copy, library, drive or subclient, held against each other: two
//     pages (or rows) that state one differently, a medium written last
//     before a job it holds, a policy, copy or library the domain does not
//     have (SweepLedger.h; "ledger", as stored and as every user).
//
// Run as a user (run(home, parallel, user)), every report task first gets
// that user as its owner and its user (TM_Task.ownerId and userId, and the
// userId of its common options, which the report takes over the task's),
// and one more check is made, "rights": no output file (PDF aside) names,
// in any part of the page (cells, options, criteria, notes, XML
// attributes), a client, media agent, storage policy or copy,
// deduplication store, library (by name or alias), drive pool, client
// group (one with a client the user may see, or one he holds a right on, is
// seen), or (where
// the domain's users are listed: the configuration summary and the user
// capabilities) a user or user group of another owner, that the user may
// not see.  Those names come from the demo database (domainNames): every
// such name of the domain that the user's rights views
// (rpt_jc_client_visible, rpt_readiness_visible, rpt_policy_visible,
// rpt_user_grants) leave out, unless something the user may see has the
// same name.  A hit is a whole word, and not a piece of a longer name the
// user may see ("laptop" in "laptop_01") or of a domain's name; names
// shown so by design are listed in sweep::rightsExceptions.
// The task's outputs are checked as the host lists them, files inside a
// listed folder included.
//
// The tasks come from the database (TM_Task rows with a report type), each
// run as the lowest job the demo gives it (TM_JobTask), else as a job of
// its own number.  A fault that is known and being mended is listed in
// sweep::knownFaults: it is reported as known, not as a problem, until it
// is mended and its entry removed.
//
//   sweep::Result r = sweep::run(home, 4);
//   for (const auto& t : r.tasks) std::puts(t.line().c_str());
//   EXPECT_TRUE(r.problems().empty());
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace sweep {

// The rows of a query on an open database, every column as text ("" for
// NULL); no rows when the statement cannot be prepared.
std::vector<std::vector<std::string>> queryRows(sqlite3* db, const char* sql);

// The checks, by the names that the tables below and the lines use.
extern const char* const kStatus;       // "status"
extern const char* const kPlaceholder;  // "placeholder"
extern const char* const kMarkup;       // "markup"
extern const char* const kHtml;         // "html"
extern const char* const kText;         // "text"
extern const char* const kXml;          // "xml"
extern const char* const kEmpty;        // "empty"
extern const char* const kSecret;       // "secret"
extern const char* const kRights;       // "rights" (run as a user only)
extern const char* const kColumn;       // "column": a column empty in every row
extern const char* const kWord;         // "word": a bare number under a caption that names a kind
extern const char* const kListed;       // "listed": a listed report file that is no report
extern const char* const kPage;         // "page": an HTML page without html, head or title
extern const char* const kLeftover;     // "leftover": a file of a job that made no report
extern const char* const kLog;          // "log": an ERROR line in the log of a job that ended 0
extern const char* const kRows;         // "rows": an empty table row, or a table of captions without rows
extern const char* const kLabel;        // "label": a label in brackets with nothing after it

struct Expected {
    int status;
    const char* reason;
};
// Tasks that end with a status other than 0 by design.
const std::map<long long, Expected>& expectedStatuses();

struct ExpectedAsUser {
    long long user;  // 0: any user the sweep runs as
    long long task;  // 0: every task (of that user)
    int status;
    const char* reason;
};
// Tasks that end otherwise when run as a user; they take the place of
// expectedStatuses() in such a run.
const std::vector<ExpectedAsUser>& expectedStatusesAsUser();
// The status a task is expected to end with, run as `user` (0: as stored):
// the user's own entry for the task, else the user's entry for every task,
// else the entry of any user for the task, else expectedStatuses().
int expectedStatus(long long task, long long user);

// The users a sweep runs as, besides the tasks as stored: every user of the
// demo database (UMUsers, so that a user added later is swept too), one id
// that names no user (kNoSuchUser, which the database must not hold) and
// one id past 32 bits (kPast32Bits: its low 32 bits are the
// administrator's id, so a narrowed id would show his view).
extern const long long kNoSuchUser;
extern const long long kPast32Bits;
std::vector<long long> sweptUsers(const std::string& database);

struct RightsException {
    long long task;     // 0: any task
    long long type;     // 0: any report type
    const char* shown;  // a hidden name, or an ECMAScript pattern of the text that shows it
    const char* reason;
};
// Hidden names that a report may show, each with its reason: what `shown`
// matches is taken out of an output of the task or type before the names
// are looked for.
const std::vector<RightsException>& rightsExceptions();

struct LogException {
    long long task;     // 0: any task
    long long type;     // 0: any report type
    const char* line;   // an ECMAScript pattern of the ERROR line
    const char* reason;
    // What the job's report says of it: words one of its outputs holds
    // (what is missing and why).  Null for an error that ends the job with
    // a status of its own, which a job that ended 0 never logs.
    const char* page = nullptr;
};
// ERROR lines that a job which ended 0 may log, each with its reason (an
// error the job met and reported on its page, not a fault of the job).
const std::vector<LogException>& logExceptions();
// The ERROR lines of a job's log that logExceptions() does not list for
// the task or its report type, in the order logged.
std::vector<std::string> unlistedErrorLines(const std::string& log, long long task, long long type);
// The ERROR lines of a job's log that logExceptions() lists with the words
// of its page, where none of `outputs` (the job's files as written) holds
// those words (as they stand or HTML-escaped): a job that ended 0 says on
// its page what it could not show.  Each as "<line>: the page does not say
// \"<words>\"".
std::vector<std::string> unsaidErrorLines(const std::string& log, long long task, long long type,
                                          const std::vector<std::string>& outputs);

struct KnownFault {
    long long task;
    const char* check;
    const char* reason;
    int issue;
    long long user = 0;  // knownFaultsAsUser(): the user whose run shows it; 0 any user
};
// Faults being mended elsewhere, and layouts that are so by design (their
// reason begins "by design:"): found, they are reported as known.
const std::vector<KnownFault>& knownFaults();
// Faults that show only when the tasks run as a user (the rights leaks
// among them); such a run reports these and knownFaults() as known.
const std::vector<KnownFault>& knownFaultsAsUser();

struct TaskOutcome {
    long long task = 0, job = 0, type = 0;
    int format = 0;
    int status = -1;
    bool ran = false;
    std::vector<std::string> files;     // the report files the host listed
    std::vector<std::string> problems;  // "check: what"
    std::vector<std::string> known;     // problems of known faults
    std::vector<size_t> excepted;       // per file, the rightsExceptions() that matched in it
    bool noData = false;                // status 0 with the no-data cause: the report's status is 2
    char delimiter = ',';               // of its delimited text
    // Run as a user: the columns empty in every row of a table of his
    // files, weighed against the administrator's run of the task once it
    // is made (a column his rows leave empty is a problem unless the
    // administrator's table leaves it empty in rows of its own too).
    struct EmptyColumn {
        std::string file;                 // the file's name
        std::vector<std::string> header;  // the table's captions
        size_t column = 0;
        std::string what;                 // the problem's text
    };
    std::vector<EmptyColumn> emptyColumns;
    // "task 77151 type 7715 format 1 job 77151: status 0, 1 file, ok"
    std::string line() const;
};

// The extension of a file's name, lower case ("" when none).
std::string extensionOf(const std::string& path);

// Adds "check: what" to the task's problems, or to its known faults when
// knownFaults() lists the task for that check (knownFaultsAsUser() too, run
// as `user` above 0).
void addProblem(TaskOutcome& task, long long user, const char* check, const std::string& what);

struct Result {
    long long user = 0;  // the user the tasks ran as; 0: as stored
    size_t hiddenNames = 0;  // names looked for (run as a user)
    // Run as a user who may see every name: the tasks left out because
    // they are stored as that user (the sweep as stored runs them alike).
    size_t sameAsStored = 0;
    std::vector<TaskOutcome> tasks;
    std::vector<std::string> general;  // problems that belong to no task
    double seconds = 0;                // the host run
    size_t secrets = 0;                // seeded secrets looked for
    size_t pagesParsed = 0;            // HTML pages parsed (SweepParse.h)
    size_t parseErrors = 0;            // their parse errors that are problems
    // Every problem, "task N: ..." or general.
    std::vector<std::string> problems() const;
    // Per entry of rightsExceptions(), the files it matched in.
    std::vector<size_t> exceptionFiles() const;
    // The outcome of a task; nullptr when the sweep has none.
    TaskOutcome* outcome(long long task);
};

// Sweeps on a new installation at `home` (made by the host; it must not
// exist yet or be empty), `parallel` jobs at once; with `user` above 0,
// every task runs as that user (UMUsers.id, or an id that names no user)
// and its outputs are checked for names outside the user's rights; for a
// user who may see every name, a task already stored as that user is left
// out (Result::sameAsStored).  With `prepared` (an installation made by
// `rpthost prepare` and not run in), its database is copied in first and
// kept by the host, so that sweeps as several users build it once.
Result run(const std::string& home, unsigned parallel, long long user = 0, const std::string& prepared = "");
// The administrator's run made only as a reference for a sweep as a user
// (sweep::adminRun): the tasks as stored run as in run(), and each outcome
// holds its status and files, but no output is checked (the administrator's
// checks are those of run(home, parallel)); records it with recordAdminRun.
Result referenceRun(const std::string& home, unsigned parallel, const std::string& prepared = "");

// A text as HTML and XML carry it: & < > escaped.
std::string htmlEscaped(const std::string& value);

// The names of the domain's clients and media agents (name, display name,
// host name), storage policies, copies (a name that copies of several
// policies carry names none), deduplication stores (by their copy's
// policy), libraries (name and alias), drive pools (by their media agent),
// mount paths and drives (by their library), media (by their library and
// their copy's policy), client groups (one with a client the user may see,
// or one the user holds a right on, is seen),
// users (name and login) and user groups (the user's own, one without a
// grant, or one with a grant on something the user may see is seen), by
// whether `user` may see them, read from a demo database; each name with
// its kind ("client mgmtsrv01").  A name that anything visible carries is visible.  The
// names of the domains (APP_HiveCell) count as visible names, unless a
// hidden object has the same name, so that "mgmtsrv01" in "mgmtsrv01-lab"
// is no hit.
struct DomainNames {
    std::map<std::string, std::string> hidden;  // name -> kind
    std::set<std::string> visible;
};
DomainNames domainNames(const std::string& database, long long user);
// Whether a widened check whose findings are still being mended runs:
// RPT_SWEEP_STRICT names them, separated by commas ("1" names all).  No
// check waits behind it at present.
bool sweepStrict(const std::string& name);
// The hidden names an output shows: whole words (a name's edge that is a
// letter, digit or '_' must not touch another), not inside a longer visible
// name, in the text as written or with its HTML and XML character
// references read ("R&amp;D", "Mail&nbsp;01", "&#39;").
std::vector<std::string> hiddenNamesIn(const std::string& output, const std::set<std::string>& hidden,
                                       const std::set<std::string>& visible);
// What the rights check says of an output: the hidden names it shows
// (hiddenNamesIn), each with its kind ("user jsmith"), joined by ", "; ""
// when none.  Every kind of entity is looked for in every report kind,
// users and user groups too (a job's row names its user by the rule that
// the job's options and the users section follow).
std::string hiddenNamesShown(const std::string& output, const DomainNames& names);
// The hidden names an output of `task` (of report `type`) shows, as the
// sweep as a user finds them: what sweep::rightsExceptions lets the task
// show taken out first (their indexes added to `excepted`); every kind of
// name in every kind, users, user groups and media (by the media reports'
// rule: a medium by its library and its copy's storage policy) too.
std::string namesShownAgainstRights(const std::string& output, const DomainNames& names, long long task, long long type,
                                    std::vector<size_t>* excepted = nullptr);

// The checks of one output, for the sweep and its own tests: each gives
// "" or what is wrong.
std::string checkHtml(const std::string& html);
std::string checkDelimited(const std::string& text, char delimiter);
// The check of a listed file of delimited text named `name`, a report file
// or a section file alike (checkDelimited): after its byte-order mark it
// begins with its first line, none with the empty line that sets a section
// apart from text before it.  "" or "name: what is wrong".
std::string checkTextFile(const std::string& name, const std::string& content, char delimiter);
// The text without the byte-order mark that may begin it (a file of
// comma-separated text has one).
std::string withoutByteOrderMark(const std::string& text);
std::string checkXml(const std::string& xml);
// A table of an output: its header (the captions) and the rows as wide as
// it, each cell's text as shown.  `where` names it ("table 3", "line 12").
struct Table {
    std::string where;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // Delimited text: the table follows the one before it after remark
    // lines only (one field that begins with a label in brackets, "(Media
    // Refresh) ..."); its first line may be a row of the table before.
    bool afterRemark = false;
};
// The tables of an HTML page: each table's first row of two cells or more
// is its header.
std::vector<Table> htmlTables(const std::string& html);
// The tables of delimited text: a run of lines of two fields or more, its
// first line the header (as checkDelimited reads them).
std::vector<Table> textTables(const std::string& text, char delimiter);
// A column with a caption that is empty in every row of a table of five
// rows or more; "" when none.
std::string emptyColumn(const Table& table);
// A bare integer under a caption that names a kind, type, status, policy or
// level ("Job Type", "Status", "Backup level"); "" when none.
std::string numberForWord(const Table& table);
// An HTML page without <html>, <head> or a <title> that says something.
std::string checkPage(const std::string& html);
// A listed report file that is no report: a folder without files, or the
// style-sheet store (Reports/XSLs); "" when it is one.
std::string notAReport(const std::string& path);
// The mark-up of the report's own shown as text, "" when none.
std::string shownMarkup(const std::string& output);
// A row or cell (tr, td, th) of an HTML page outside any table, "" when none.
std::string rowOutsideTable(const std::string& html);
// A table of an HTML page that holds an empty row (a row whose cells all
// show nothing, "<TR><td COLSPAN=8>&nbsp;</TD></TR>" between two groups of
// rows), or captions and no row of data (every row of it made of caption
// cells); "" when none does.
std::string emptyTableRow(const std::string& html);
// A list item (li) of an HTML page outside any list (ul, ol), "" when none.
std::string itemOutsideList(const std::string& html);
// A label in brackets that begins an entry ("(Library) ...", after the
// start of a line, a "; " or a ": ") with nothing after it before the
// entry's end (";" or the line's end): "(Library) ;".  `text` is delimited
// text or the text a page shows; "" when none.
std::string labelWithoutValue(const std::string& text);
// The report files a job left although its status says that it made no
// report: a status other than 0 (a report without data completes with 0)
// and 3 (a report as far as the database could be read) whose pending
// causes hold the status's own message, and not one of the delivery steps'
// statuses (35 to 42, 53), which follow a report that was made.
// `causes` as the host prints them ("0x230001E1 The report ...").  ""
// when none.
std::string leftover(int status, const std::vector<std::string>& causes, const std::vector<std::string>& files);

}  // namespace sweep
