// The sweep's ledger ("ledger"): every fact that a page of a demo task
// states about a job, a medium, a storage policy copy, a library, a drive,
// a subclient, a scratch pool, a replication pair, a stub recall, a
// schedule or an agent's readiness, gathered from every HTML page,
// delimited text, XML document and PDF of every task, and held against
// what every other page (and every other row of the same page) states
// about the same thing.
//
// A table's captions say what its rows are about: the row's job ("Job ID",
// "Job ID (Status)", ...), medium ("Barcode", or "Media" naming one medium
// in a row without a job), copy ("Storage Policy" with "Copy" or "Storage
// Policy Copy", or "Storage policy [copy]"), library, drive and subclient;
// the first of those a row names (in that order) is what its facts are
// about.  The captions of facts map to canonical facts through one table
// (ledgerCaptions()): adding a caption of a new kind is a row there.  A
// fact of a job on a copy ("Size on media", "Retained Until", "Media" in a
// row that names a copy) is keyed by the copy ("size on media on Server
// Plan / Primary"), since a job's size on a copy is not its size on
// another.  Values are read as the page writes them: sizes in bytes with
// the page's unit and rounding (2.87 GB agrees with every size that rounds
// to it), times in either form the pages write them ("01/15/2027 00:00:00",
// or "2027-01-15 00:00:00" on the media movements' style-sheet page) with
// the zone the page states next to them (a time without a zone is compared
// only with other times without one), statuses and
// kinds of job by their words ("(C)" is Completed, "Backup (schedule),
// Incremental" is a backup), libraries and clients by any of their names.
//
// Besides what two statements of one fact say, the ledger holds:
//   - a subclient's data path (its library on a media agent, readiness)
//     against the library its storage policy's primary copy has on that
//     media agent (the storage policy report);
//   - a medium's last write against the jobs written to it: a medium that
//     holds a job that started after its last write (a day and more);
//   - a drive that two pages load with different media;
//   - a failed or killed job held on a copy's media;
//   - a copy's size on media (jobs in storage policy copies: its jobs' size
//     on media) against the data its media hold of it (the media of each
//     storage policy copy: a medium's data under the copy is the copy's
//     own there), which add up to it;
//   - a library's application data ("Backup Jobs and Data": "715 Jobs,
//     6094.346 GB of application data") against the application size of
//     its mount paths on the same page, which add up to it;
//   - a storage policy, copy, library, subclient (by its client) or
//     replication set that a page names and the domain does not have (the
//     demo database's policies, copies, libraries, subclients and
//     replication pairs' sets);
//   - the figures of the whole domain and of each library, now: its backup
//     jobs and their application data ("Backup Jobs and Data"), its media and
//     the data on them (the media summary), the growth report's figures at
//     the end of a range that ends now.  A page whose figure covers
//     something else says so in its caption, which makes it a fact of its
//     own ("Retained backup jobs" is the domain's backup jobs; a caption
//     that names another scope is not).
//
// Everything found is a problem of the first task that states it, in the
// sweep's form: "ledger: FACT: VALUE in TASK (FILE), VALUE in TASK (FILE)".
//
// The ledger reads the tasks that end 0 with data (a task that fails, is
// refused or finds nothing states nothing, by design).  A task read whose
// pages state no fact it compares is a problem of its own ("its pages
// state no fact the ledger reads"), unless silentPages() says why: as
// stored, a summary of the task's own selection (77154), a job's archived
// messages (77885), header and notes only (77922) and the user
// capabilities for a user who may see no library or policy (77993); as a
// user, the pages whose facts are all of entities hidden from the user,
// with the sections left that the ledger does not hold (the configuration
// summary's alerts, compliance and legal holds, the NAS archive files,
// readiness's resource check, the user capabilities).  A page of a user who
// may see a client but not its copies still states the client's
// subclients it names, and the configuration summary the machines the
// user may see.
// Pages that stated nothing before and are read as the pages that state
// the same facts are:
//   - the scratch pools' summary lines (77564: "Scratch Pool : Default
//     Scratch" and its media in and out, preformatted);
//   - the offsite-storage export of the media movements (77675: a
//     fixed-width record a medium, its due-back time and where it is);
//   - the administrative job summary's auxiliary copies (77411: a job under
//     "Job ID (Parent Job ID)", with the media it used);
//   - the replication statistics (77924, 77925: a pair by its number, with
//     its clients, paths, state, last start and data);
//   - the stub recalls (77321-77324: a recall by its source client and
//     start, with its destination, end, size, user, backup set and items,
//     which the job history's recall section states too);
//   - a schedule list (77113: a schedule by its name, with its pattern,
//     time zone, next run and job type, as the other schedule lists, the
//     schedule intervals and the configuration summary state them);
//   - an agent's readiness (77914, as text without its header block, and
//     77917, for a user who may see no library: a client's agent by its type
//     and instance or proxy, and its readiness, as the readiness pages state
//     it).
//   - a machine's own rows (the configuration summary's clients, media
//     agents, update caches and management server, the backup job
//     summaries' clients): a client, media agent or the management server
//     by any of its names, with its host name, operating system (by its
//     name and version: a platform the page writes after it is the
//     platform's fact), platform, release and installation folder.  (In a
//     grid, a row whose name's cell spans the host name's column too is a
//     row of another table under the same captions.)
//   - a replication set a page names (a set the domain has), and the
//     destination of its pair from a source client, in the replication
//     summary and readiness's replication rows alike.
//   - a backup job's attempts (the backup job summaries' "Job attempts",
//     in its row's field of delimited text or the details under its HTML
//     row): the job's media agent and drive, and a library the domain has.
//   - the user capabilities (77991, 77992, and the configuration summary's
//     users section): the enabled user groups with rights on a library or a
//     storage policy ("All": every one of the domain), which the library
//     report's and the configuration summary's "User Groups" of a library
//     and the storage policies' "User Groups" state too (a library or policy
//     a page names without a group states nothing).  77993, for a user who
//     may see no library or policy, names none.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Sweep.h"

namespace sweep {

extern const char* const kLedger;  // "ledger"

// How a fact's values are read and compared.
enum class FactValue {
    Size,    // a size: "2.87 GB", "1761.31" under "(MB)", "2,105,549,600"; agrees within the page's rounding
    Count,   // a whole number
    Time,    // "MM/DD/YYYY hh:mm[:ss]" or "YYYY-MM-DD hh:mm[:ss]" with the zone written after it, if any; "Infinite"
    Status,  // a job's or a medium's status
    Kind,    // a kind of job
    Level,   // a job's level: "F" or "Full"
    Media,   // a set of bar codes
    Name,    // a name as written (a copy, a library by any of its names)
    Ages,    // whether the job ages on the copy: a time (yes), "Infinite" (no)
    Copied,  // whether the job is on a secondary copy: names of copies (yes), "Not Copied Yet" (no)
    System,  // an operating system by its name and version: a platform written after it ("... x64") is a fact of its own
};

// A caption of a fact: the whole caption (an ECMAScript pattern, any case),
// what it is a fact of ("j" job, "m" medium, "c" copy, "l" library, "d"
// drive, "s" subclient, "p" replication pair, "r" stub recall, "h"
// schedule, "M" machine, several letters: any of them, the row's own), the
// canonical fact, how it is read, whether a job's fact is the job's on the
// row's copy, and whether the rows of one table add up (a copy's data not
// yet copied, given medium by medium).
struct FactCaption {
    const char* caption;
    const char* of;
    const char* fact;
    FactValue value;
    bool perCopy = false;
    bool adds = false;
};
const std::vector<FactCaption>& ledgerCaptions();

// What the ledger needs of the domain: the storage policies with their
// copies (and which is primary), the libraries by every name, the clients
// by every name (mapped to one).
struct LedgerDomain {
    std::map<std::string, std::set<std::string>> copies;  // policy -> copy names
    std::map<std::string, std::string> primary;            // policy -> its primary copy
    std::map<std::string, std::string> libraries;          // name or alias -> library name
    std::map<std::string, std::string> clients;            // name, display or host name -> client name
    std::set<std::string> media;                           // the bar codes of the media inventory (MMMedia)
    std::set<std::string> pools;                           // the scratch pools' names
    std::set<std::string> subclients;                      // "client / subclient" (APP_Application)
    std::set<std::string> replicationSets;                 // the replication sets' names (RptBsReplicaPair)
    long long now = 0;  // the domain's clock (seconds since the epoch; 0 unknown): what "now" is for its pages
};
LedgerDomain ledgerDomain(const std::string& database);

// One fact as one page states it.
struct Statement {
    std::string entity;  // "job 3000301", "medium TP0001L6", "copy Server Plan / Primary", ...
    std::string fact;    // "size on media", "size on media on Server Plan / Primary", ...
    FactValue value = FactValue::Name;
    std::string shown;   // the value as the page shows it
    long long task = 0;
    std::string file;    // the page's file name
    long long type = 0;  // the task's report type
    size_t table = 0;    // the table of the page
    bool part = false;   // a part of the fact: the rows of its table that give parts add up to it
    bool ofPart = false;  // the row is one part of its entity (a virtual machine of a job), with facts of its own
};

struct Ledger {
    std::vector<Statement> statements;
};

// Adds what one page states: its tables as grids (each row's cells as
// shown; the first row of two cells or more that names an entity's caption
// is a header).
void addPage(Ledger& ledger, const LedgerDomain& domain, long long task, long long type, const std::string& file,
             const std::vector<std::vector<std::vector<std::string>>>& tables);
// A PDF document's tables as grids, read from where poppler's pdftotext
// places its words (see tablesOfWords in SweepLedger.cpp); none when it
// cannot be read.
std::vector<std::vector<std::vector<std::string>>> pdfTables(const std::string& path);
// Adds the pages of a task's files (HTML, delimited text, XML and PDF).
void addTaskPages(Ledger& ledger, const LedgerDomain& domain, const TaskOutcome& task);

struct LedgerProblem {
    long long task;    // the first task that states it
    std::string what;  // "job 3000301: size on media: 2105549600 in 77959 (FILE), 1761.31 in 77961 (FILE)"
};
// What the ledger's statements contradict, each contradiction of one fact
// between two tasks once (with how many more entities show the same).
std::vector<LedgerProblem> ledgerProblems(const Ledger& ledger, const LedgerDomain& domain);

// A task whose pages state nothing the ledger compares, and why: by its
// task, or by its report type (task 0); asUser: only as a user.
struct SilentPage {
    long long task;
    long long type;
    bool asUser;
    const char* why;
};
const std::vector<SilentPage>& silentPages();

// Readings and rules that still find faults in the demo data are off until
// the data is mended: RPT_LEDGER_STRICT=NAME,NAME (or 1: all of them)
// switches them on.  None is off at present: every reading and rule runs in
// every sweep.
bool ledgerStrict(const std::string& name);

// The sweep's check: the ledger over every task that ended 0 of the run.
// With RPT_SWEEP_LEDGER=FILE in the environment, every statement is written
// to FILE too (entity, fact, value, task, file, table; tab-separated).
void checkLedger(const std::string& database, Result& result);

}  // namespace sweep
