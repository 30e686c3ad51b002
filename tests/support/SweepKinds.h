// The sweep's checks of four kinds of fault that a reader meets and no
// single output shows by itself:
//
//   - "nodata" (status and page): a job whose report holds no data (status
//     0 with the no-data cause, "Report status: 2") says so on its page, in
//     every format: the no-data line "The report holds no data for the
//     selected criteria."; a report with data has no such line, and no
//     table of captions without a row and without a line of its own that
//     says there is none ("None", "No ... found"); and, run as a user, a
//     page whose rows the user's rights narrowed (the administrator's run
//     shows rows of what the user may not see, the user's fewer) says so:
//     "Rows of entities you may not see are left out of this report.";
//   - "hiding" (over-hiding, run as a user): everything the user may see
//     (a client or media agent by the client rule, a library and storage
//     policy by the demo's rights views, a backup job, a row, by its
//     client) that the administrator's run of the same task names is named
//     in the user's run, each backup job by its id; and each row of the
//     administrator's tables, keyed by the entities it names, is in the
//     user's table of the same file cell by cell where it names what the
//     user may see (rowsNotShown), so that a row hidden while its client is
//     named elsewhere, or a cell that reads "Hidden from this user" where
//     the user may see its entity, is found; unless
//     sweep::hidingExceptions() gives the report kind's rule that hides it
//     from the user, within the rule's scope (a task of the type, where
//     the rule is one section's);
//   - "lists" (lists in text): each list of an HTML output (the entries of
//     a cell parted by line breaks or list items, and each cell, a row of
//     one object among them) that the text task of the same options shows
//     stays an entry of its own there: where the entry's text is found, it
//     stands apart (entriesRunTogether), not run into the next entry or
//     block;
//   - "agree" (the same object in two kinds): the next run of a schedule in
//     the schedule list and the schedule intervals, a mount path's media
//     agent in the HTML and the text of the library report, a subclient's
//     storage policy in the media for recovery, jobs in copies and job
//     history reports, and the number of clients that the growth report,
//     readiness and the configuration summary count for the domain, a
//     client's pair to a media agent in the interface pairs and the
//     replication statistics, the jobs a primary copy holds against
//     those listed under its policy and the completed jobs of its
//     subclients in the job history, the jobs data aging lists on a copy
//     against those jobs in copies holds there, a copy's library in job status
//     tracking against its media's in the media for recovery, and a job's
//     media in jobs in copies against the copy's media there
//     (sweep::agreementProbes(), as stored and as every user).
//
// A hit is a problem of its task, or known when sweep::knownFaults() (or
// knownFaultsAsUser()) lists the task for that check.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Sweep.h"

namespace sweep {

extern const char* const kNoData;  // "nodata"
extern const char* const kHiding;  // "hiding"
extern const char* const kLists;   // "lists"
extern const char* const kAgree;   // "agree"

// --- status and page ---
// The line a report without data writes ("The report holds no data for the
// selected criteria.").
extern const char* const kNoDataLine;
// What is wrong with one output of a job whose report status is 2
// (`noData`) or 0: "" when nothing.  `ext` the file's extension (html, csv,
// xml, ...); other kinds of output are not read.  An XML document is read
// for its attribute values and text.
std::string noDataProblem(const std::string& output, const std::string& ext, char delimiter, bool noData);
void checkNoData(Result& result);

// --- over-hiding ---
// What a report may name and a user may or may not see: the domain's
// clients, media agents, storage policies and libraries by their names, and
// its backup jobs (rows) by their job ids, each job with its client.
struct DomainThing {
    std::string kind;  // "client", "media agent", "storage policy", "library", "job"
    long long id = 0;
    std::vector<std::string> names;  // a job's: its id
    long long client = 0;            // a job's client
    std::string key() const;         // "client 3", "job 3000400"
};
std::vector<DomainThing> domainThings(const std::string& database);
// The keys of what `user` may see and a report must name where the
// administrator's does: a client by the client rule (rpt_jc_client_visible;
// a media agent by it too, since one that the user may see only as a media
// agent is named where its jobs are, which may be hidden), a library by the
// readiness view, a storage policy by rpt_policy_visible, a job by its
// client.
std::set<std::string> visibleThings(const std::string& database, long long user);
// The keys of what `files` name (a name as a whole word, a job id as a
// whole number; PDF and packed files are not read).
std::set<std::string> thingsNamedIn(const std::vector<std::string>& files, const std::vector<DomainThing>& things);
// --- over-hiding, row by row ---
// What a row of a table may name, each entity by every one of its names: a
// client or media agent (one entity, "c9": name, display name, host name), a
// storage policy ("p1"), a library ("l2": name and alias), a client group
// ("g1"), and a backup job by its id ("j3000400").
struct EntityNames {
    std::vector<std::pair<std::string, std::string>> names;  // name, entity; the longest name first
    std::map<std::string, std::string> jobs;                 // a job's id, its client's entity ("c3")
};
EntityNames entityNames(const std::string& database);
// The entities `user` may see: a client by the client rule ("c9"), a media
// agent by the media agent rule ("m9", rpt_readiness_visible: a grant on it
// or the client rule; it counts where a column of media agents names the
// client), a storage policy by
// rpt_policy_visible, a library by the readiness view, a client group by
// rpt_client_group_visible, a job by its client (the client rule).
std::set<std::string> visibleEntities(const std::string& database, long long user);
// The entities each cell names: a name as a whole word, the longer names
// read first (a host name is not read again as the client name in it), a
// job by its id as a whole number.
std::vector<std::set<std::string>> cellEntities(const std::vector<std::string>& cells, const EntityNames& names);
// The tables of each output file, the file known by its name with its
// numbers left out ("Readiness_#_#_#_Network.csv"), so that the files of two
// runs of a task pair up.
struct FileTables {
    std::string file;
    std::vector<Table> tables;
};
std::vector<FileTables> tablesOf(const std::vector<std::string>& files, char delimiter);
// The rows of the administrator's tables (`admin`) that a user's run
// (`user`) does not show as they are.  A row is the user's when a cell of it
// names only entities the user may see (`visible`); it is looked for in the
// user's file of the same name, in a table as wide, by the
// entities of its first such cell in that cell, and each of its cells that
// names only what the user may see must name the same there (a cell that
// reads "Hidden from this user", N/A or nothing where the administrator's
// names what the user may see is found).  A row that names only what the
// user may see must be there, and so must one found by its client that also
// names what he may not (a policy he may not see beside his client: the row
// is his client's, the policy's name hidden in it); a table without
// captions (its first row names entities) is looked for by its width.  A
// cell that names what the user may not see reads "Hidden from this user"
// in his row, never N/A or nothing, which would read as none.  Rows for
// which `excepted` (given the row's entities the user may see, then those
// he may not, then those he may not by the caption of their cell) answers
// true are left out.  Each problem says the file, the row and the cell.
using HiddenByCaption = std::map<std::string, std::set<std::string>>;
using RowExcepted =
    std::function<bool(const std::set<std::string>&, const std::set<std::string>&, const HiddenByCaption&)>;
std::vector<std::string> rowsNotShown(const std::vector<FileTables>& admin, const std::vector<FileTables>& user,
                                      const EntityNames& names, const std::set<std::string>& visible,
                                      const RowExcepted& excepted);

// What the administrator's run of each task names (keys by task) and its
// tables, for the tasks stored as the administrator that ended 0.
struct AdminRun {
    std::map<long long, std::set<std::string>> named;
    std::map<long long, std::vector<FileTables>> tables;
    bool made = false;
};
// A client of the domain and the names a report may give it.
struct ClientNames {
    long long id = 0;
    std::vector<std::string> names;  // name, display name, host name
};
std::vector<ClientNames> domainClients(const std::string& database);
// The ids of the clients that `outputs` name (any of a client's names, as
// a whole word; PDF and packed files are not read).
std::set<long long> clientsNamedIn(const std::vector<std::string>& files, const std::vector<ClientNames>& clients);
// The files of a task: the listed files and those inside listed folders.
std::vector<std::string> filesOf(const TaskOutcome& t);
// What each task of a sweep as stored names, of the tasks stored as the
// administrator (user 1) that ended 0.
AdminRun adminRunOf(const std::string& database, const Result& asStored);
// The administrator's run of this process: the one a sweep as stored
// recorded (sweep::run records it with recordAdminRun), else a sweep as
// stored made now on `prepared` (or a new installation), once.
const AdminRun& adminRun(const std::string& prepared, unsigned parallel);
// Run as a user: each of a task's columns empty in all his rows
// (TaskOutcome::emptyColumns) is a problem unless the administrator's run
// of the task leaves that column of a table of the same captions empty in
// rows of its own.
void checkEmptyColumnsAsUser(Result& result, const AdminRun& admin);
void recordAdminRun(const AdminRun& run);

// --- the notice of rows left out for the user's rights (also "nodata") ---
// The line a page writes whose rows its user's rights narrowed ("Rows of
// entities you may not see are left out of this report.").
extern const char* const kRightsNoticeLine;
// Whether an output holds the notice: in HTML as shown text; in delimited
// text as a field of its own (after a list mark, "#", in the notes) whose
// line ends with a line end; in XML as an attribute value or text.
bool holdsRightsNotice(const std::string& output, const std::string& ext, char delimiter);
// Whether the user's run of a task (`user`, its tables) left out rows of
// the administrator's (`admin`) for the user's rights: a row of the
// administrator's names only what the user may not see (`visible`) and the
// user's tables hold fewer rows.  "" when not, else what was left out.
std::string rowsLeftOutForRights(const std::vector<FileTables>& admin, const std::vector<FileTables>& user,
                                 const EntityNames& names, const std::set<std::string>& visible);
// Run as a user: every task whose rows the user's rights narrowed says so
// in every format it was written in (one file of the format suffices: a
// multi-file text report says it in its main file); text without the
// header block (format 5) only on a page without data.
void checkRightsNotice(const std::string& database, Result& result, const AdminRun& admin);

struct HidingException {
    long long type;      // the report type
    const char* client;  // a name of a client, media agent, policy or library (a job goes by its client's), "*" any
    long long user;      // 0: any user
    const char* rule;    // the report kind's rule that hides it from the user
    // The rule's scope: a query of the names the rule still shows to the
    // user ("?" the user's id), which it does not except; nullptr: none.
    // Where it gives jobs too ("job 3000500"), a job is excepted by its own
    // id, not by its client's names.
    const char* shown = nullptr;
    long long task = 0;  // the one task of the type the rule hides it in; 0: every task
    // A rule of the kind for every user: a query of the names it leaves
    // out for the user ("?" his id), derived from the database; it excepts
    // those alone (`client` "*", `user` 0).  nullptr: `client` says what.
    const char* hides = nullptr;
};
const std::vector<HidingException>& hidingExceptions();
// The rules of report kinds that leave out a whole row, the user's client's
// too, where the row names an entity of a kind (the first letter of its
// entity: 'p' a storage policy) that the user may not see; with a caption,
// only where the cell of that caption names it (the row's own client under
// "Client", not a client named as its media agent).
struct HidingRowRule {
    long long type;    // the report type
    char kind;         // the entity kind whose hidden entity leaves the row out
    const char* rule;  // the report kind's rule
    const char* caption = nullptr;  // the cell that names it; nullptr: any cell
};
const std::vector<HidingRowRule>& hidingRowRules();
// The rule of report type `type` that leaves out a row whose hidden
// entities are `hidden` (by caption `hiddenUnder`); nullptr when none does.
const HidingRowRule* rowRuleLeavingOut(long long type, const std::set<std::string>& hidden,
                                       const HiddenByCaption& hiddenUnder);
// Whether a sweep as a user has anything to compare: the user may see
// something, not everything, and a task ended 0 (users whose every job is
// refused, who may see nothing or everything, need no administrator's run).
bool hidingApplies(const std::string& database, const Result& result);
// Compares a sweep as a user with the administrator's run: every client,
// media agent, storage policy, library and backup job that the user may see
// and the administrator's run of the task names is named in the user's.
void checkHiding(const std::string& database, Result& result, const AdminRun& admin);

// --- lists in text ---
// The entries of an HTML output's lists: the pieces of each table cell
// parted by line breaks or list items (the whole cell when it has none),
// as text, blanks collapsed.
std::vector<std::string> htmlListEntries(const std::string& html);
// The neighbouring entries of the HTML lists (an entry and the one after
// it in one cell), in order.
std::vector<std::pair<std::string, std::string>> htmlListNeighbours(const std::string& html);
// The entries of `html` that `text` shows only run into something else:
// glued to the entry before it with nothing between (where the page never
// shows the two so), or
// found in a field of the text, but never apart there: between the field's
// start or end, a line end, a list mark ("#"), a delimiter of entries
// (";", ","), a label ("Tags: ", "(Events) ") and the bracket of a note
// after it.  Short entries and single words are not looked for.
std::vector<std::string> entriesRunTogether(const std::string& html, const std::string& text, char delimiter);
void checkLists(const std::string& database, Result& result);

// --- the same object in two kinds ---
// A row of a table: its value under each caption asked for.
using Record = std::map<std::string, std::string>;
// The rows of the tables of an output (HTML, or delimited text) under a
// header that holds every caption of `captions`: each row's value under
// each (in HTML, a cell spanning rows or columns stands in each of them).
std::vector<Record> recordsOf(const std::string& output, bool html, char delimiter,
                              const std::vector<std::string>& captions);
// Where the schedule list's next run of a schedule ("Next Run Time") and
// the runs the schedule intervals list for it ("Run Times in the Period")
// disagree, by task, schedule, client and subclient: a next run N/A while
// runs are listed, or a next run within the listed period that is none of
// them.  "" when they agree.
std::string scheduleRunsDisagree(const std::vector<Record>& list, const std::vector<Record>& intervals);
// Where the kinds give one key different values (the values each gives a
// key, as sets; a key that only one kind shows is not compared).  `names`
// names the kinds.  "" when they agree.
std::string valuesDisagree(const std::vector<std::vector<Record>>& kinds, const std::vector<std::string>& key,
                           const std::string& value, const std::vector<std::string>& names);
// Where kinds put one subclient under storage policies none of which the
// other names: each kind's records by the key its captions give (client
// by any of its names, backup set, subclient) and their "Storage Policy".
// `clients` maps each name of a client to one name of it; a value that is
// none of `policyNames` (a line across the row) is no policy.
std::string policiesDisagree(const std::vector<std::vector<Record>>& kinds, const std::vector<std::string>& names,
                             const std::map<std::string, std::string>& clients, const std::set<std::string>& policyNames);
// Where the domain's counts of clients and media agents differ between the
// readiness summary ("Entity", "Total": "Clients", "Media agent") and the
// configuration summary's management server line ("4 media agents, 27
// clients, ...").  "" when they agree.
std::string countsDisagree(const std::vector<Record>& readiness, const std::string& summaryText);
// Where the growth report's clients and media agents at the end of its
// range (the last figure of its rows "Clients" and "Media agents") differ
// from the readiness summary's totals or the configuration summary's line.
std::string growthDisagrees(const std::vector<std::vector<std::string>>& growth, const std::vector<Record>& readiness,
                            const std::string& summaryText);
// Where one kind shows a pair of clients (a row naming both ends, by any of
// their names) that the other hides, of `pairs` (source, destination);
// `names` names the two kinds.
std::string endsDisagree(const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>& pairs,
                         const std::vector<std::vector<std::string>>& first,
                         const std::vector<std::vector<std::string>>& second, const std::vector<std::string>& names);
// Where the jobs a copy holds ("Storage Policy", "Copy", "Copy Type", "Jobs
// on Copy", and "Jobs to Copy", which its list holds too) differ from the
// jobs listed under it ("Storage Policy", "Storage Policy Copy", "Job
// ID"), or, for a policy that no table lists by copy, a primary copy's from
// those listed under its policy.
std::string copyCountsDisagree(const std::vector<Record>& copies, const std::vector<Record>& jobs);
// The facts that two kinds (or two tables of one) must state alike, one
// probe each over the tasks that show it, run in every sweep, as stored
// and as each user (a probe whose task holds no data or ended otherwise is
// left out of a run as a user).
struct AgreementProbe {
    const char* what;
    std::vector<long long> tasks;  // a problem goes to the first
    std::string (*compare)(const std::string& database, const std::vector<TaskOutcome*>& tasks);
};
const std::vector<AgreementProbe>& agreementProbes();
void checkAgreement(const std::string& database, Result& result);

}  // namespace sweep
