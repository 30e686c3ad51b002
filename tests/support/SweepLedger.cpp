#include "SweepLedger.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "HtmlCheck.h"
#include "RunProgram.h"
#include "SweepRegex.h"
#include "TestFiles.h"

namespace sweep {

const char* const kLedger = "ledger";

const std::vector<FactCaption>& ledgerCaptions() {
    // A unit in a caption: "(Bytes)", "(MB)", "[bytes]".
#define UNIT R"(( ?[(\[](bytes|kb|mb|gb|tb)[)\]])?)"
    static const std::vector<FactCaption> table = {
        // A job's sizes: the application's, and what it sent and holds on
        // media (on the row's copy where it names one).
        {"application size" UNIT, "j", "application size", FactValue::Size},
        {"transferred data" UNIT, "jp", "transferred data", FactValue::Size, true},
        {"size on media" UNIT "( ?\\(space saving\\)| space saving percentage" UNIT ")?", "jc", "size on media",
         FactValue::Size, true},
        {"size" UNIT, "jr", "size", FactValue::Size},
        {"media data size", "c", "size on media", FactValue::Size},
        {"data size" UNIT, "c", "data size", FactValue::Size},
        // A job's times, status and kind.
        {"start time( write start time)?", "jp", "start time", FactValue::Time},
        {"end time( write end time)?", "jr", "end time", FactValue::Time},
        {"status", "jm", "status", FactValue::Status},
        {"job type", "jh", "kind of job", FactValue::Kind},
        // A job's level and why it failed.
        {"backup level", "j", "level", FactValue::Level},
        {"failure reason|reason for failure", "j", "failure reason", FactValue::Name},
        // A job on a copy: when it was copied there, aged, until when it is
        // kept, whether it ages, on what media, whether a secondary copy
        // holds it.
        {"copied on", "j", "copied on", FactValue::Time, true},
        {"copied on", "j", "on a secondary copy", FactValue::Copied},
        {"destination copies", "j", "on a secondary copy", FactValue::Copied},
        {"aged on", "j", "aged on", FactValue::Time, true},
        {"retained until|retention", "jm", "retained until", FactValue::Time, true},
        {"retained until", "j", "ages", FactValue::Ages, true},
        {"estimated aging date", "j", "ages", FactValue::Ages, true},
        {"media|barcode|media \\(media aging date\\)|media used", "j", "media", FactValue::Media, true},
        // A drive: the medium in it.
        {"media", "d", "medium in the drive", FactValue::Media},
        // A medium.
        {"last write", "m", "last write", FactValue::Time},
        {"last read", "m", "last read", FactValue::Time},
        {"media created", "m", "created", FactValue::Time},
        {"media type", "m", "media type", FactValue::Name},
        {"data \\(gb\\)|data size" UNIT, "m", "data", FactValue::Size},
        // When a medium that left its library is due back.
        {"due back", "m", "due back", FactValue::Time},
        // A replication pair: what it copies from where to where, and its
        // last run.
        {"replication set", "p", "replication set", FactValue::Name},
        {"source path", "p", "source path", FactValue::Name},
        {"destination path", "p", "destination path", FactValue::Name},
        {"state", "p", "state", FactValue::Name},
        // A schedule: when it runs, in which zone, and next.
        {"schedule pattern", "h", "schedule pattern", FactValue::Name},
        {"time zone", "h", "time zone", FactValue::Name},
        {"next run time", "h", "next run time", FactValue::Time},
        // A stub recall: who recalled what, from which backup set.
        {"user", "r", "user", FactValue::Name},
        {"recalled items", "r", "recalled items", FactValue::Name},
        {"backup set", "r", "backup set", FactValue::Name},
        // A copy: its type, its jobs and what waits to be copied to it
        // (given medium by medium, the rows of a table add up).
        {"jobs on copy", "c", "jobs on the copy", FactValue::Count},
        {"jobs to copy|jobs not yet copied", "c", "jobs to copy", FactValue::Count},
        {"data to copy" UNIT "|data not yet copied" UNIT, "c", "data to copy", FactValue::Size, false, true},
        // A machine (a client, a media agent, the management server): where
        // it runs, and what of the platform's software it has where.
        {"host name", "M", "host name", FactValue::Name},
        {"operating system", "M", "operating system", FactValue::System},
        {"platform", "M", "platform", FactValue::Name},
        {"version|client version", "M", "release", FactValue::Name},
        {"installation folder", "M", "installation folder", FactValue::Name},
    };
#undef UNIT
    return table;
}

bool ledgerStrict(const std::string& name) {
    const char* on = std::getenv("RPT_LEDGER_STRICT");
    if (!on) return false;
    const std::string list = std::string(",") + on + ",";
    return list == ",1," || list.find("," + name + ",") != std::string::npos;
}

namespace {

std::vector<std::vector<std::string>> dbRows(const std::string& database, const char* sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) out = queryRows(db, sql);
    sqlite3_close(db);
    return out;
}

// Blanks (non-breaking ones and line breaks too) collapsed, trimmed, a byte
// order mark left out.
std::string clean(const std::string& text) {
    // (Most cells have nothing to collapse.)
    bool plain = !text.empty() && text.front() != ' ' && text.back() != ' ';
    for (size_t i = 0; i < text.size() && plain; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        plain = ch >= 0x20 && ch < 0x80 && !(ch == ' ' && text[i + 1] == ' ');
    }
    if (plain) return text;
    static const boost::regex blanks = ecmaRegex("(?:\\s|\xC2\xA0|\xEF\xBB\xBF)+");
    std::string out = boost::regex_replace(text, blanks, std::string(" "));
    const size_t from = out.find_first_not_of(' ');
    if (from == std::string::npos) return "";
    return out.substr(from, out.find_last_not_of(' ') - from + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A value that states nothing.
bool nothing(const std::string& v) {
    const std::string l = lower(v);
    return l.empty() || l == "n/a" || l == "none" || l == "-" || l == "all" || l == "all copies" ||
           l == "hidden from this user" || l == "not available" || l.compare(0, 3, "no ") == 0;
}

// The name before a mark of its own: "RemoteLib01(External)", "Disk Library
// 01 [ma02]", "fileserver01(Servers)".
std::string nameOf(const std::string& cell) {
    std::string v = cell;
    for (const char* mark : {" [", "[", "(", " ("}) {
        const size_t at = v.find(mark);
        if (at != std::string::npos && at > 0) v = v.substr(0, at);
    }
    return clean(v);
}

// A job that a row names besides what the row is about (a copy's last
// auxiliary copy job, a store's last backup), with the captions of its
// start and its status and the kind of job it is (nullptr: not said).
struct JobReference {
    const char* id;
    const char* start;
    const char* status;
    const char* kind;
};
const std::vector<JobReference>& jobReferences() {
    static const std::vector<JobReference> table = {
        {"last auxiliary copy job:? job id|job id \\(last auxiliary copy job\\)|last auxiliary copy job",
         "last auxiliary copy job:? start time|start time \\(last auxiliary copy job\\)",
         "last auxiliary copy job:? status|status \\(last auxiliary copy job\\)", "Auxiliary Copy"},
        {"last deduplication database backup:? job id", "last deduplication database backup:? start time", nullptr,
         nullptr},
        // The disk library reconciliation that found a job's data gone.
        {"reconciliation job id", "$^", nullptr, "Reconciliation"},
    };
    return table;
}

struct Columns {
    int job = -1, barcode = -1, media = -1, policy = -1, copy = -1, combined = -1, library = -1,
        drive = -1, client = -1, subclient = -1, agent = -1, location = -1;
    // A replication pair and the client it copies to; a scratch pool with
    // its media in and out of the library ("Media In/Out": "4/2"); where a
    // medium that left its library is now, and in what container.
    int recall = -1, source = -1, start = -1;  // a stub recall: its items, the client they came from, when
    int schedule = -1, zone = -1;               // a schedule by its name, and its time zone
    // An agent's readiness: its client, type and instance (or proxy).
    int readiness = -1, type = -1, instance = -1;
    int repSet = -1;  // a replication set's name
    int pair = -1, destination = -1, pool = -1, mediaIn = -1, mediaOut = -1, mediaInOut = -1, current = -1,
        container = -1;
    int userGroups = -1;  // the user groups with rights on the row's library or storage policy
    int machine = -1, host = -1;  // a machine's own row: its name, first, with its host name after it
    // A library's "Backup Jobs and Data", and the application size of the
    // mount path a row of the library shows.
    int jobsAndData = -1, mountPath = -1, mountSize = -1;
    bool restore = false, backup = false;
    bool subclientAfterSet = false;  // "Backup Set/ Subclient": the subclient follows its backup set's "/"
    int level = -1;  // "Backup Level": a job with a level is a backup
    std::vector<std::string> captions;  // lower case
    std::vector<std::vector<char>> facts;  // per caption of ledgerCaptions(), whether each column is it
    struct Reference {
        const JobReference* what;
        int id, start = -1, status = -1;
    };
    std::vector<Reference> references;
};

// The columns of a header row; none when it names no entity.
bool readHeader(const std::vector<std::string>& row, Columns& c) {
    static const boost::regex jobKey =
        ecmaRegex(R"(job id( ?\((status|job status|parent job id)\))?)", boost::regex::icase);
    static const boost::regex libraryKey = ecmaRegex(R"(library( \[(media agents|written by)\])?)", boost::regex::icase);
    static const boost::regex combinedKey =
        ecmaRegex(R"(storage policy ?\[copy\]( or scratch pool)?|storage policy/ ?storage policy copy)", boost::regex::icase);
    Columns out;
    bool key = false;
    for (size_t i = 0; i < row.size(); ++i) {
        const std::string h = clean(row[i]);
        const std::string l = lower(h);
        out.captions.push_back(l);
        const int at = static_cast<int>(i);
        auto first = [&](int& col) {
            if (col < 0) col = at;
            key = true;
        };
        if (boost::regex_match(h, jobKey)) first(out.job);
        else if (l == "barcode") first(out.barcode);
        else if (l == "media") { if (out.media < 0) out.media = at; }
        else if (l == "storage policy") first(out.policy);
        else if (l == "copy" || l == "storage policy copy") { if (out.copy < 0) out.copy = at; }
        else if (boost::regex_match(h, combinedKey)) first(out.combined);
        else if (boost::regex_match(h, libraryKey)) first(out.library);
        else if (l == "drive") { if (out.drive < 0) out.drive = at; }
        else if (l == "client") { if (out.client < 0) out.client = at; }
        else if (l == "subclient") { if (out.subclient < 0) out.subclient = at; }
        else if (l == "backup set/ subclient" || l == "backup set / subclient") {
            if (out.subclient < 0) out.subclient = at, out.subclientAfterSet = true;
        }
        else if (l == "media agent") { if (out.agent < 0) out.agent = at; }
        else if (l == "location") { if (out.location < 0) out.location = at; }
        else if (l == "replication pair") first(out.pair);
        else if (l == "recalled items") first(out.recall);
        else if (l == "schedule name") first(out.schedule);
        else if (l == "readiness") first(out.readiness);
        else if (l == "type") { if (out.type < 0) out.type = at; }
        else if (l == "instance" || l == "proxy") { if (out.instance < 0) out.instance = at; }
        else if (l == "time zone") { if (out.zone < 0) out.zone = at; }
        else if (l == "scratch pool") first(out.pool);
        else if (l == "media in") { if (out.mediaIn < 0) out.mediaIn = at; }
        else if (l == "media out") { if (out.mediaOut < 0) out.mediaOut = at; }
        else if (l == "media in/out") { if (out.mediaInOut < 0) out.mediaInOut = at; }
        else if (l == "current location" || l == "current location (container)") { if (out.current < 0) out.current = at; }
        else if (l == "container") { if (out.container < 0) out.container = at; }
        else if (l == "backup jobs and data") { if (out.jobsAndData < 0) out.jobsAndData = at; }
        else if (l == "mount path" || l == "mount paths mount path") { if (out.mountPath < 0) out.mountPath = at; }
        else if (l == "user groups") { if (out.userGroups < 0) out.userGroups = at; }
        else if (l == "replication set") { if (out.repSet < 0) out.repSet = at; }
        if (l == "destination client" || l == "client (destination)" || l == "source client") out.restore = true;
        if (l == "destination client" && out.destination < 0) out.destination = at;
        if (l == "source client" && out.source < 0) out.source = at;
        if (l == "start time" && out.start < 0) out.start = at;
        if (l.compare(0, 12, "backup level") == 0 && !out.backup) out.backup = true, out.level = at;
    }
    // The index-cache content's media agent is the one whose index cache
    // holds the job's index, which may be another than the one the job ran
    // through: not the job's media agent.
    if (std::find(out.captions.begin(), out.captions.end(), "index folder") != out.captions.end()) out.agent = -1;
    static const std::vector<std::array<boost::regex, 3>> references = [] {
        std::vector<std::array<boost::regex, 3>> out;
        for (const auto& r : jobReferences())
            out.push_back({ecmaRegex(r.id, boost::regex::icase), ecmaRegex(r.start, boost::regex::icase),
                           ecmaRegex(r.status ? r.status : "$^", boost::regex::icase)});
        return out;
    }();
    for (size_t r = 0; r < references.size(); ++r)
        for (size_t i = 0; i < out.captions.size(); ++i)
            if (boost::regex_match(out.captions[i], references[r][0])) {
                Columns::Reference ref{&jobReferences()[r], static_cast<int>(i)};
                for (size_t j = 0; j < out.captions.size(); ++j) {
                    if (boost::regex_match(out.captions[j], references[r][1])) ref.start = static_cast<int>(j);
                    if (boost::regex_match(out.captions[j], references[r][2])) ref.status = static_cast<int>(j);
                }
                out.references.push_back(ref);
                key = true;
                break;
            }
    // A table of machines: the name first ("Client", "Client/Client
    // Groups", "Media Agent", the management server's "Name"), then its
    // host name.
    static const std::set<std::string> machineKeys = {"client", "client/client groups", "media agent", "name"};
    const auto host = std::find(out.captions.begin(), out.captions.end(), "host name");
    if (!out.captions.empty() && machineKeys.count(out.captions[0]) && host != out.captions.end())
        out.machine = 0, out.host = static_cast<int>(host - out.captions.begin()), key = true;
    if (!key || row.size() < 2) return false;
    static const boost::regex applicationSize = ecmaRegex(R"((mount paths )?application size( ?\((kb|mb|gb|tb)\)))");
    for (size_t i = out.mountPath < 0 ? out.captions.size() : static_cast<size_t>(out.mountPath) + 1; i < out.captions.size(); ++i)
        if (out.mountSize < 0 && boost::regex_match(out.captions[i], applicationSize)) out.mountSize = static_cast<int>(i);
    // A deduplication store's row (the store named before any job) names its
    // last backup job: the row is the store's, not the job's.  A row of a
    // job that names the store it went to after its id stays the job's.
    const auto store = std::find(out.captions.begin(), out.captions.end(), "store name");
    if (store != out.captions.end() && store - out.captions.begin() < out.job) out.job = -1;
    static const std::vector<boost::regex> patterns = [] {
        std::vector<boost::regex> p;
        for (const auto& f : ledgerCaptions()) p.push_back(ecmaRegex(f.caption, boost::regex::icase));
        return p;
    }();
    for (const auto& p : patterns) {
        std::vector<char> is;
        for (const auto& caption : out.captions) is.push_back(boost::regex_match(caption, p) ? 1 : 0);
        out.facts.push_back(std::move(is));
    }
    c = std::move(out);
    return true;
}

// The figures a job's cell starts with (five or more), and the rest.
bool jobOf(const std::string& cell, std::string& id, std::string& rest) {
    size_t end = 0;
    while (end < cell.size() && std::isdigit(static_cast<unsigned char>(cell[end]))) ++end;
    if (end < 5 || (end < cell.size() && std::isalpha(static_cast<unsigned char>(cell[end])))) return false;
    id = cell.substr(0, end);
    rest = clean(cell.substr(end));
    return true;
}

// The bar codes of a cell: the words with a figure in them that are no
// library's name, no time and no date.
std::set<std::string> barcodesIn(const std::string& cell, const LedgerDomain& domain) {
    static const boost::regex word = ecmaRegex(R"([A-Za-z0-9_]*[0-9][A-Za-z0-9_]*(\([A-Z]+\))*)");
    static const boost::regex token = ecmaRegex(R"([^\s,;]+)");
    std::set<std::string> out;
    for (boost::sregex_iterator it(cell.begin(), cell.end(), token), end; it != end; ++it) {
        const std::string w = it->str();
        if (!boost::regex_match(w, word) || domain.libraries.count(w) || domain.libraries.count(nameOf(w))) continue;
        out.insert(nameOf(w));
    }
    return out;
}

// The status a cell shows, in words ("* Completed w/ one or more errors":
// "completed with errors"); "" when it is none (a job's state on a copy,
// "A(MS)", or the domain of a job, "remote-cell").
std::string statusWords(std::string s) {
    s = lower(clean(s));
    while (!s.empty() && (s[0] == '*' || s[0] == ' ')) s.erase(0, 1);
    static const boost::regex word = ecmaRegex(
        R"((completed|failed|killed|active|running|pending|waiting|suspended|queued|interrupted|succeeded|)"
        R"(no run|committed|partial success|skipped|in progress|stopped)\b.*)");
    if (!boost::regex_match(s, word)) return "";
    static const boost::regex with = ecmaRegex(R"(\bw/ ?)");
    s = boost::regex_replace(s, with, std::string("with "));
    static const boost::regex oneOrMore = ecmaRegex(R"(one or more )");
    return boost::regex_replace(s, oneOrMore, std::string());
}

std::string kindWords(const std::string& s) {
    std::string k = lower(clean(s));
    for (const char* stop : {" (", ","}) {
        const size_t at = k.find(stop);
        if (at != std::string::npos) k = k.substr(0, at);
    }
    if (k == "aux copy") k = "auxiliary copy";
    return clean(k);
}

struct Page {
    Ledger& ledger;
    const LedgerDomain& domain;
    long long task, type;
    const std::string& file;
    size_t table = 0;
    // The growth report's table of figures has begun (its lines may stand in
    // tables of their own in delimited text), and its range ends now.
    bool growth = false, growthNow = false;
    // The rows of the table are parts of their entity (a job's virtual
    // machines, by name): a job's row may give it several values.
    bool parts = false;
    void add(const std::string& entity, const std::string& fact, FactValue value, const std::string& shown,
             bool part = false) {
        if (nothing(shown.substr(0, shown.find('\x1f')))) return;
        ledger.statements.push_back({entity, fact, value, shown, task, file, type, table, part, parts});
    }
};

// A name as the domain has it, where the page glued a mark of its own to it
// ("Primary<sup>G</sup>" reads "PrimaryG", "RemoteLib01<sup>External</sup>",
// "Primary*"): the longest of `names` it starts with, the rest a mark.
template <typename Names>
std::string knownName(const Names& names, const std::string& name) {
    if (names.count(name)) return name;
    static const boost::regex mark = ecmaRegex(R"(([A-Z][A-Za-z]*|\*)+)");
    std::string best;
    for (auto it = names.begin(); it != names.end(); ++it) {
        const std::string& n = [&]() -> const std::string& {
            if constexpr (std::is_same_v<Names, std::set<std::string>>) return *it;
            else return it->first;
        }();
        if (n.size() > best.size() && name.size() > n.size() && name.compare(0, n.size(), n) == 0 &&
            boost::regex_match(name.substr(n.size()), mark))
            best = n;
    }
    return best.empty() ? name : best;
}

std::string clientName(const LedgerDomain& domain, const std::string& cell) {
    const std::string n = knownName(domain.clients, nameOf(cell));
    const auto c = domain.clients.find(n);
    return c == domain.clients.end() ? n : c->second;
}

std::string libraryName(const LedgerDomain& domain, const std::string& cell) {
    const std::string n = knownName(domain.libraries, nameOf(cell));
    const auto l = domain.libraries.find(n);
    return l == domain.libraries.end() ? n : l->second;
}

// A combined copy cell: "Server Plan [Primary]", "Server Plan/Primary(*)".
bool splitCopy(const std::string& cell, std::string& policy, std::string& copy) {
    if (nothing(cell)) return false;
    const size_t bracket = cell.find(" [");
    if (bracket != std::string::npos && cell.back() == ']') {
        policy = clean(cell.substr(0, bracket));
        copy = clean(cell.substr(bracket + 2, cell.size() - bracket - 3));
    } else {
        const size_t slash = cell.find('/');
        if (slash == std::string::npos) return false;
        policy = clean(cell.substr(0, slash));
        copy = clean(cell.substr(slash + 1));
        const size_t mark = copy.find('(');
        if (mark != std::string::npos) copy = clean(copy.substr(0, mark));
    }
    if (!policy.empty() && !copy.empty() && !nothing(policy) && !nothing(copy)) return true;
    policy.clear();
    copy.clear();
    return false;
}

// "766 Jobs, 6202.836 GB of application data": the backup jobs of an entity
// that kept data, and their application size.
const boost::regex& jobsAndDataPattern() {
    static const boost::regex p =
        ecmaRegex(R"(([0-9,]+) jobs?, ([0-9][0-9,.]* ?(kb|mb|gb|tb)) of application data)", boost::regex::icase);
    return p;
}

// A job's attempts as the backup job summaries list them, in its row (a
// field of delimited text, each attempt after "(Job attempts)") or in the
// details under it (HTML, one list item an attempt): "Backup (1) [...]:
// (Data size) ...; (Media Agent) ma02; (Library) DiskLib01; (Drive Pool)
// ...; (Drive) N/A".  Where they wrote is the job's: its media agent
// and drive (one each over its attempts, else none read), and a library
// the domain has.
void readAttempts(Page& page, const std::string& job, const std::string& text) {
    if (text.find("(Media Agent) ") == std::string::npos) return;
    static const boost::regex place = ecmaRegex(R"(\((Media Agent|Library|Drive)\) ([^;]*?)(?=;|$|( \([^)]*\))? [A-Z][A-Za-z ]* \([0-9]+\) \[))");
    std::map<std::string, std::set<std::string>> places;
    for (boost::sregex_iterator it(text.begin(), text.end(), place), end; it != end; ++it) {
        const std::string v = clean((*it)[2].str());
        if (!nothing(v)) places[(*it)[1].str()].insert(v);
    }
    const LedgerDomain& domain = page.domain;
    if (places["Media Agent"].size() == 1)
        page.add(job, "media agent", FactValue::Name, clientName(domain, *places["Media Agent"].begin()));
    if (places["Drive"].size() == 1) page.add(job, "drive", FactValue::Name, *places["Drive"].begin());
    for (const auto& l : places["Library"]) {
        const std::string library = libraryName(domain, l);
        page.add("library " + library, "named", FactValue::Name, library);
    }
}

void readRow(Page& page, const Columns& c, const std::vector<std::string>& raw, std::string* rowJob = nullptr) {
    std::vector<std::string> row;
    for (const auto& r : raw) row.push_back(clean(r));
    auto cell = [&](int col) { return col >= 0 && static_cast<size_t>(col) < row.size() ? row[col] : std::string(); };
    const LedgerDomain& domain = page.domain;
    // A line of totals names nothing.
    for (const auto& v : row)
        if (v.compare(0, 5, "Total") == 0) return;
    // The entities the row names.
    std::string job, jobRest;
    // (A library's drive with the job that uses it is the drive's row; a
    // job's row may name the drive it wrote with after the job.)
    if (c.job >= 0 && (c.drive < 0 || c.job < c.drive) && !jobOf(cell(c.job), job, jobRest)) job.clear();
    std::string policy, copy;
    if (c.combined >= 0) splitCopy(cell(c.combined), policy, copy);
    if (copy.empty() && c.policy >= 0 && c.copy >= 0 && !nothing(cell(c.policy)) && !nothing(cell(c.copy))) {
        policy = cell(c.policy);
        copy = nameOf(cell(c.copy));  // "Primary(G)": a mark of the copy's
    }
    if (copy.empty() && c.policy >= 0 && c.copy < 0) splitCopy(cell(c.policy), policy, copy);
    if (policy.empty() && c.policy >= 0 && !nothing(cell(c.policy)) && cell(c.policy).find('/') == std::string::npos)
        policy = cell(c.policy);
    // ("Remote Branch Plan(External)": a mark of the page's own.)
    if (!policy.empty() && !domain.copies.count(policy) && domain.copies.count(nameOf(policy))) policy = nameOf(policy);
    if (!policy.empty()) policy = knownName(domain.copies, policy);
    if (!copy.empty() && domain.copies.count(policy)) copy = knownName(domain.copies.at(policy), copy);
    const std::string copyKey = copy.empty() ? "" : policy + " / " + copy;
    std::string medium;
    if (c.barcode >= 0) {
        const auto b = barcodesIn(cell(c.barcode), domain);
        if (b.size() == 1) medium = *b.begin();
    } else if (c.media >= 0 && job.empty() && c.drive < 0) {
        const auto b = barcodesIn(cell(c.media), domain);
        if (b.size() == 1 && cell(c.media).find(' ') == std::string::npos) medium = *b.begin();
    }
    // (A cell that reads "Label: text" is no library's name.)
    const std::string library = c.library >= 0 && !nothing(cell(c.library)) && cell(c.library).find(':') == std::string::npos
                                    ? libraryName(domain, cell(c.library))
                                    : "";
    const std::string drive = c.drive >= 0 && !nothing(cell(c.drive)) && !library.empty() ? library + " / " + cell(c.drive) : "";
    std::string subclient;
    std::string subclientCell = cell(c.subclient);
    if (c.subclientAfterSet) {
        // ("N/A /<BR>snap-volumes": the line break follows the set's own
        // "/", which a set's name may hold too.)
        const size_t slash = subclientCell.find("/ ");
        subclientCell = slash == std::string::npos ? "" : clean(subclientCell.substr(slash + 2));
    }
    if (c.client >= 0 && c.subclient >= 0 && !nothing(cell(c.client)) && !nothing(subclientCell))
        subclient = clientName(domain, cell(c.client)) + " / " + subclientCell;
    std::string agent = c.agent >= 0 && !nothing(cell(c.agent)) ? clientName(domain, cell(c.agent)) : "";
    // "Disk Library 01 [ma02]" under "Library [Media agents]": the library
    // on that media agent.
    if (agent.empty() && c.library >= 0 && c.captions[c.library] == "library [media agents]") {
        static const boost::regex one = ecmaRegex(R"(.*\[([^\], ]+)\])");
        boost::smatch m;
        const std::string v = cell(c.library);
        if (boost::regex_match(v, m, one) && domain.clients.count(m[1].str())) agent = clientName(domain, m[1].str());
    }

    // A library's application data, and the application size of each of its
    // mount paths (the rows of the library), which add up to it.
    boost::smatch total;
    const std::string jobsAndDataCell = cell(c.jobsAndData);
    if (!library.empty() && c.jobsAndData >= 0 && boost::regex_match(jobsAndDataCell, total, jobsAndDataPattern())) {
        page.add("library " + library, "backup jobs", FactValue::Count, total[1].str());
        page.add("library " + library, "application data", FactValue::Size, total[2].str());
        // (A mount path of no data, "0", holds none: not up to a unit of the
        // caption's rounding.)
        static const boost::regex zero = ecmaRegex(R"(0(\.0*)?)");
        const std::string size = cell(c.mountSize);
        if (c.mountSize >= 0 && !nothing(cell(c.mountPath)))
            page.add("library " + library, "application data", FactValue::Size,
                     boost::regex_match(size, zero) ? "0" : size + "\x1f" + c.captions[c.mountSize], true);
    }

    // The user groups with rights on a library or a storage policy, in the
    // table of libraries or of policies (the entity the table's first
    // column names: a client's table names its policies and libraries too).
    // (A line of counts under the captions, "Number of Libraries", is none.)
    // (A library's own name is one of the names it is known by.)
    if (c.userGroups >= 0 && job.empty()) {
        if (!library.empty() && c.library == 0 && domain.libraries.count(library))
            page.add("library " + library, "user groups", FactValue::Name, cell(c.userGroups));
        else if (!policy.empty() && c.policy == 0 && copyKey.empty())
            page.add("storage policy " + policy, "user groups", FactValue::Name, cell(c.userGroups));
    }

    // A library's count of media, on the line of its drives.
    static const boost::regex count = ecmaRegex(R"([0-9]+)");
    if (!library.empty() && c.media >= 0 && c.drive > c.media && job.empty() && boost::regex_match(cell(c.media), count))
        page.add("library " + library, "media", FactValue::Count, cell(c.media));
    // Every medium a row names by its bar code (not a count of media) is a
    // medium of the inventory.
    for (int col : {c.barcode, c.media})
        if (col >= 0 && !boost::regex_match(cell(col), count))
            for (const auto& b : barcodesIn(cell(col), domain)) page.add("medium " + b, "named", FactValue::Name, b);

    // A scratch pool's own row (with its media in and out): its library and
    // its counts.
    if (c.pool >= 0 && (c.mediaIn >= 0 || c.mediaInOut >= 0) && !nothing(cell(c.pool))) {
        const std::string pool = "scratch pool " + knownName(domain.pools, nameOf(cell(c.pool)));
        if (!library.empty()) page.add(pool, "library", FactValue::Name, library);
        std::string in = cell(c.mediaIn), out = cell(c.mediaOut);
        static const boost::regex inOut = ecmaRegex(R"(([0-9]+)/([0-9]+))");
        boost::smatch m;
        const std::string both = cell(c.mediaInOut);
        if (c.mediaInOut >= 0 && boost::regex_match(both, m, inOut)) in = m[1].str(), out = m[2].str();
        if (boost::regex_match(in, count)) page.add(pool, "media in", FactValue::Count, in);
        if (boost::regex_match(out, count)) page.add(pool, "media out", FactValue::Count, out);
    }

    // What the row is about: its job, else its medium, its schedule, its copy,
    // its drive, its subclient, its replication pair, its stub recall.
    char subject = 0;
    std::string entity;
    if (!job.empty()) subject = 'j', entity = "job " + job;
    else if (!medium.empty()) subject = 'm', entity = "medium " + medium;
    // (A schedule's row names the client, subclient and copy it backs up.  A
    // time zone is "(UTC...": a row of other words is the captions of the
    // next section of the page's table, "Alert name" over "Category".)
    else if (c.schedule >= 0 && !nothing(cell(c.schedule)) &&
             (c.zone < 0 || nothing(cell(c.zone)) || cell(c.zone).compare(0, 4, "(UTC") == 0))
        subject = 'h', entity = "schedule " + cell(c.schedule);
    else if (!copyKey.empty()) subject = 'c', entity = "copy " + copyKey;
    else if (!drive.empty()) subject = 'd', entity = "drive " + drive;
    else if (!subclient.empty()) subject = 's', entity = "subclient " + subclient;
    else if (c.pair >= 0 && boost::regex_match(cell(c.pair), count)) subject = 'p', entity = "replication pair " + cell(c.pair);
    else if (c.recall >= 0 && !nothing(cell(c.source)) && !nothing(cell(c.start)))
        subject = 'r', entity = "stub recall " + clientName(domain, cell(c.source)) + " " + cell(c.start);
    // An agent's readiness, written with "; " between its parts in delimited
    // text and line by line in HTML.
    auto parts = [](std::string v) {
        std::replace(v.begin(), v.end(), ';', ' ');
        return clean(v);
    };
    if (!subject && c.readiness >= 0 && c.type >= 0 && c.instance >= 0 && !nothing(cell(c.client)) &&
        !nothing(cell(c.type))) {
        subject = 'a', entity = "agent " + clientName(domain, cell(c.client)) + " / " + cell(c.type) + " / " +
                                parts(cell(c.instance));
        if (!nothing(cell(c.readiness))) page.add(entity, "readiness", FactValue::Name, parts(cell(c.readiness)));
    }
    // A replication pair's set, in a row that names the pair's destination
    // (the replication summary's pairs, readiness's replication rows), is
    // one the domain has; the pair from its source client ("Source Client",
    // or the row's "Client") goes to one destination.  (A row whose source
    // is no client of the domain is a row of another table under the same
    // captions, a pair's phases.)
    // A replication job's row (the replication job summary's job table,
    // "Replication Set" beside the job, no destination) names the set the
    // job replicated: one the domain has, and the job's.
    if (subject == 'j' && c.repSet >= 0 && c.destination < 0 && !nothing(cell(c.repSet))) {
        page.add("replication set " + cell(c.repSet), "named", FactValue::Name, cell(c.repSet));
        page.add(entity, "replication set", FactValue::Name, cell(c.repSet));
    }
    const std::string set = c.repSet >= 0 && c.destination >= 0 ? cell(c.repSet) : "";
    const std::string source = c.source >= 0 ? cell(c.source) : cell(c.client);
    if (!nothing(set) && !nothing(source) && !nothing(cell(c.destination)) &&
        domain.clients.count(knownName(domain.clients, nameOf(source)))) {
        page.add("replication set " + set, "named", FactValue::Name, set);
        page.add("replication set " + set + " from " + clientName(domain, source), "destination client",
                 FactValue::Name, clientName(domain, cell(c.destination)));
    }
    // A machine's own row, of a machine the domain has (by any of its names,
    // with the page's marks and client groups after it: "File Server
    // 01(D)(2) (Servers)").
    // (Under the same captions, a row of another table of the page: in a
    // grid, a cell that spans the host name's column too, "fileserver01 |
    // Open | ..." of the management server's firewall routes.)
    if (!subject && c.machine >= 0 && !nothing(cell(c.machine)) && cell(c.host) != cell(c.machine)) {
        const std::string n = knownName(domain.clients, nameOf(cell(c.machine)));
        const auto known = domain.clients.find(n);
        if (known != domain.clients.end()) subject = 'M', entity = "machine " + known->second;
    }
    if (!subject) return;
    // Names the domain must have (in a row that is about something).
    if (!copyKey.empty()) page.add("copy " + copyKey, "named", FactValue::Name, copyKey);
    if (!library.empty()) page.add("library " + library, "named", FactValue::Name, library);
    // (Of a client the domain has: a cell that names none is no row's client,
    // as where a PDF's words run into the notes below the table.)
    if (!subclient.empty() && domain.clients.count(knownName(domain.clients, nameOf(cell(c.client)))))
        page.add("subclient " + subclient, "named", FactValue::Name, subclient);
    const bool primary = !copy.empty() && domain.primary.count(policy) && domain.primary.at(policy) == copy;
    const std::string onCopy = copyKey.empty() ? "" : " on " + copyKey;

    if (subject == 'j') {
        if (rowJob) *rowJob = entity;
        for (const auto& v : row) readAttempts(page, entity, v);
        // ("3200001(3300741)" under "Job ID (Parent Job ID)": the job that
        // started it, not its status.)
        if (!jobRest.empty() && c.captions[c.job] != "job id (parent job id)") {
            // "3000301 (C)", "3000301 Completed"; a letter in brackets under
            // "(Status)" is the job's state on the copy, not its status.
            std::string status = jobRest;
            if (status.front() == '(' && status.back() == ')') status = status.substr(1, status.size() - 2);
            if (c.captions[c.job] == "job id (job status)" && status == "C") status = "Completed";
            if (status.size() > 3 && status.find('(') == std::string::npos)
                page.add(entity, "status", FactValue::Status, status);
        }
        if (c.restore) page.add(entity, "kind of job", FactValue::Kind, "Restore");
        else if (c.backup && !nothing(cell(c.level))) page.add(entity, "kind of job", FactValue::Kind, "Backup");
        if (!subclient.empty() && !policy.empty()) page.add("subclient " + subclient, "storage policy", FactValue::Name, policy);
        // Its client and subclient, the media agent and drive it wrote with
        // (a client by any of its names).
        if (c.client >= 0 && !nothing(cell(c.client))) page.add(entity, "client", FactValue::Name, clientName(domain, cell(c.client)));
        if (c.subclient >= 0 && !nothing(subclientCell)) page.add(entity, "subclient", FactValue::Name, subclientCell);
        if (!agent.empty()) page.add(entity, "media agent", FactValue::Name, agent);
        if (c.drive > c.job && !nothing(cell(c.drive))) page.add(entity, "drive", FactValue::Name, cell(c.drive));
    }
    if (subject == 'm') {
        if (!library.empty()) page.add(entity, "library", FactValue::Name, library);
        if (c.pool >= 0 && !nothing(cell(c.pool)))
            page.add(entity, "scratch pool", FactValue::Name, knownName(domain.pools, nameOf(cell(c.pool))));
        // Where it is now, with its container: "Iron Vault A (Box 17)" in
        // one cell or in two.
        if (c.current >= 0 && !nothing(cell(c.current))) {
            std::string now = cell(c.current);
            if (c.container >= 0 && !nothing(cell(c.container))) now += " (" + cell(c.container) + ")";
            page.add(entity, "current location", FactValue::Name, now);
        }
        // (Where policy and copy stand apart, the copy may be the one the
        // medium's data waits for.)
        if (!copyKey.empty() && c.combined >= 0) page.add(entity, "copy", FactValue::Name, copyKey);
        static const boost::regex inDrive = ecmaRegex(R"(Drive (\S+))");
        boost::smatch m;
        const std::string where = cell(c.location);
        if (!library.empty() && boost::regex_match(where, m, inDrive))
            page.add("drive " + library + " / " + m[1].str(), "medium in the drive", FactValue::Media, medium);
    }
    // A replication pair's clients, from and to; a recall's client.
    if (subject == 'p' || subject == 'r') {
        if (c.client >= 0 && !nothing(cell(c.client)) && subject == 'p')
            page.add(entity, "client", FactValue::Name, clientName(domain, cell(c.client)));
        if (c.destination >= 0 && !nothing(cell(c.destination)))
            page.add(entity, "destination client", FactValue::Name, clientName(domain, cell(c.destination)));
    }
    // A copy's or a subclient's library on a media agent (a copy may write
    // to several libraries, each through its own media agents).
    if ((subject == 'c' || subject == 's') && !library.empty() && !agent.empty())
        page.add(entity, "library on media agent " + agent, FactValue::Name, library);
    // The jobs the row names besides: their kind, start and status.
    for (const auto& r : c.references) {
        std::string ref, rest;
        if (!jobOf(cell(r.id), ref, rest)) continue;
        if (r.what->kind) page.add("job " + ref, "kind of job", FactValue::Kind, r.what->kind);
        if (r.start >= 0) page.add("job " + ref, "start time", FactValue::Time, cell(r.start));
        const std::string status = r.status >= 0 ? cell(r.status) : rest;
        if (status.size() > 3) page.add("job " + ref, "status", FactValue::Status, status);
    }

    for (size_t fi = 0; fi < ledgerCaptions().size(); ++fi) {
        const FactCaption& f = ledgerCaptions()[fi];
        const bool own = std::string(f.of).find(subject) != std::string::npos;
        // A copy's fact that adds up is taken from rows of its media too.
        const bool adds = f.adds && !copyKey.empty() && std::string(f.of) == "c";
        if (!own && !adds) continue;
        // A drive's facts stand after it (a library's before it share captions).
        const size_t from = subject == 'd' ? static_cast<size_t>(c.drive) + 1 : 0;
        for (size_t i = from; i < c.captions.size() && i < row.size(); ++i) {
            if (static_cast<int>(i) == c.job || !c.facts[fi][i]) continue;
            // "Media" names the row's medium where it is the row's key.
            if (f.value == FactValue::Media && subject == 'm') continue;
            const std::string& v = row[i];
            const std::string who = own ? entity : "copy " + copyKey;
            std::string fact = f.fact;
            if (f.perCopy && subject == 'j') fact += onCopy;
            // A job's "Retention" where its row names its storage policy
            // alone (the backup job summaries) is its retention on the
            // policy's primary copy: "Infinite", "Never" or a date.
            if (f.perCopy && subject == 'j' && onCopy.empty() && c.captions[i] == "retention" &&
                domain.primary.count(policy))
                fact += " on " + policy + " / " + domain.primary.at(policy);
            std::string shown = v;
            if (f.value == FactValue::Size && !std::string(c.captions[i]).empty()) shown = v + "\x1f" + c.captions[i];
            if (f.value == FactValue::Copied && std::string(f.caption) == "copied on") {
                // A time of a copy that is not primary: the job is on it.
                if (copy.empty() || primary || nothing(v)) continue;
                shown = "copied on " + v + " to " + copyKey;
            }
            // A job's status by its letter in a column of its own ("(C)",
            // "(K)"); under "Job ID (Status)" a letter is its state on a copy.
            if (f.value == FactValue::Status && subject == 'j') {
                static const std::map<std::string, std::string> letters = {
                    {"(C)", "Completed"}, {"(CWE)", "Completed w/ one or more errors"}, {"(K)", "Killed"}, {"(F)", "Failed"}};
                const auto l = letters.find(v);
                if (l != letters.end()) shown = l->second;
            }
            if (f.value == FactValue::Status && (shown.size() <= 3)) continue;
            // A copy's data on each of its media (the media of each storage
            // policy copy, under "Media") is a part of its size on media:
            // the rows of its media add up to it.
            page.add(who, fact, f.value, shown, subject == 'c' && c.captions[i] == "media data size");
            break;
        }
    }
}

// --- values ---

struct Read {
    bool ok = false;
    std::string text;  // the words compared (status, kind, name, set, yes/no)
    double lo = 0, hi = 0;
    std::string zone;  // of a time: "UTC" where the page wrote the zone, "" where it did not
    bool exact = false;  // a size in whole bytes
};

// A time as the pages write it: "MM/DD/YYYY[ hh:mm[:ss]]", or in ISO form
// "YYYY-MM-DD[ hh:mm[:ss]]" (with "T" between date and time too: the
// style-sheet pages of the media movements), then the zone, if any.
bool readTime(const std::string& v, Read& r) {
    static const boost::regex time = ecmaRegex(
        R"((?:([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})|([0-9]{4})-([0-9]{2})-([0-9]{2}))(?:[ T]([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?(?:\s*\(UTC(?:([+-])([0-9]{2}):([0-9]{2}))?\))?.*)");
    boost::smatch m;
    if (!boost::regex_match(v, m, time)) return false;
    const bool iso = m[4].matched;
    std::tm civil{};
    civil.tm_year = std::stoi(iso ? m[4] : m[3]) - 1900;
    civil.tm_mon = std::stoi(iso ? m[5] : m[1]) - 1;
    civil.tm_mday = std::stoi(iso ? m[6] : m[2]);
    double at = static_cast<double>(::timegm(&civil));
    double span = 86400 - 1;
    if (m[7].matched) {
        at += std::stod(m[7]) * 3600 + std::stod(m[8]) * 60;
        span = 59;
        if (m[9].matched) at += std::stod(m[9]), span = 0;
    }
    r.zone = "";
    if (v.find("(UTC") != std::string::npos) {
        r.zone = "UTC";
        if (m[10].matched) at -= (m[10] == "-" ? -1 : 1) * (std::stod(m[11]) * 3600 + std::stod(m[12]) * 60);
    }
    r.lo = at;
    r.hi = at + span;
    r.ok = true;
    return true;
}

bool readSize(const std::string& shown, Read& r) {
    const size_t sep = shown.find('\x1f');
    const std::string v = shown.substr(0, sep), caption = sep == std::string::npos ? "" : shown.substr(sep + 1);
    static const boost::regex size =
        ecmaRegex(R"(\s*([0-9][0-9,]*)(?:\.([0-9]+))?\s*(bytes|b|kb|mb|gb|tb|pb)?(?![a-z]).*)", boost::regex::icase);
    boost::smatch m;
    if (!boost::regex_match(v, m, size)) return false;
    static const boost::regex captionUnit = ecmaRegex(R"([(\[](bytes|kb|mb|gb|tb)[)\]])", boost::regex::icase);
    std::string unit = lower(m[3].str());
    boost::smatch u;
    if (unit.empty() && boost::regex_search(caption, u, captionUnit)) unit = lower(u[1].str());
    // A figure with decimals and no unit, on the page or in its caption, is
    // no size one can read.
    if (unit.empty() && m[2].matched) return false;
    static const std::map<std::string, double> units = {{"", 1},           {"b", 1},
                                                        {"bytes", 1},      {"kb", 1024.0},
                                                        {"mb", 1048576.0}, {"gb", 1073741824.0},
                                                        {"tb", 1099511627776.0}, {"pb", 1125899906842624.0}};
    std::string whole = m[1].str();
    whole.erase(std::remove(whole.begin(), whole.end(), ','), whole.end());
    const std::string decimals = m[2].str();
    const double value = std::strtod((whole + (decimals.empty() ? "" : "." + decimals)).c_str(), nullptr);
    const double scale = units.at(unit);
    // Within one unit of the last figure shown: the page may round to the
    // nearest figure, up or down.
    r.exact = decimals.empty() && scale == 1;
    const double half = r.exact ? 0.25 : std::pow(10.0, -static_cast<double>(decimals.size())) * scale;
    r.lo = value * scale - half;
    r.hi = value * scale + half;
    r.ok = true;
    return true;
}

Read readValue(const Statement& s) {
    Read r;
    const std::string& v = s.shown;
    switch (s.value) {
        case FactValue::Size:
            readSize(v, r);
            break;
        case FactValue::Count: {
            std::string digits;
            for (char ch : v)
                if (ch != ',') digits += ch;
            if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
                r.ok = true;
                r.lo = r.hi = std::strtod(digits.c_str(), nullptr);
            }
            break;
        }
        case FactValue::Time:
            if (!readTime(v, r)) {
                const std::string l = lower(v);
                if (l == "infinite" || l == "never") r.ok = true, r.text = l;
            }
            break;
        case FactValue::Status:
            r.text = statusWords(v);
            r.ok = !r.text.empty();
            break;
        case FactValue::Kind:
            r.ok = true, r.text = kindWords(v);
            break;
        case FactValue::Level: {
            // By its letter ("F") or its words ("Full").
            static const std::map<std::string, std::string> letters = {
                {"f", "full"}, {"i", "incremental"}, {"d", "differential"}, {"sf", "synthetic full"}};
            // ("I Synthetic Full", "Incremental (block level) Snapshot
            // Backup": the level, then what the job made of it.)
            std::string l = lower(clean(v));
            l = l.substr(0, l.find_first_of(" ;"));
            if (l == "synthetic") l = "synthetic full";
            const auto at = letters.find(l);
            if (at != letters.end()) l = at->second;
            r.ok = !l.empty(), r.text = l;
            break;
        }
        case FactValue::Media:
        case FactValue::Name:
            r.ok = true, r.text = v;
            break;
        case FactValue::System: {
            static const boost::regex platform =
                ecmaRegex(R"((.*\S) (x64|x86_64|x86|amd64|i386|ia64|aarch64|arm64|ppc64le|ppc64|s390x))");
            boost::smatch m;
            r.ok = true, r.text = boost::regex_match(v, m, platform) ? m[1].str() : v;
            break;
        }
        case FactValue::Ages: {
            Read t;
            if (readTime(v, t)) r.ok = true, r.text = "yes";
            else if (lower(v) == "infinite") r.ok = true, r.text = "no";
            break;
        }
        case FactValue::Copied: {
            const std::string l = lower(v);
            if (l == "not copied yet") r.ok = true, r.text = "no";
            else if (!nothing(v)) r.ok = true, r.text = "yes";
            break;
        }
    }
    return r;
}

bool agree(const Read& a, const Read& b, FactValue value) {
    if (value == FactValue::Count) return a.lo <= b.hi && b.lo <= a.hi;
    if (value == FactValue::Size) {
        // A total of figures each rounded where it is shown (a copy's data,
        // the sum of its jobs' megabytes) is off by a little more.
        const double slack = a.exact && b.exact ? 0 : 1e-7 * std::max(std::fabs(a.hi), std::fabs(b.hi));
        return a.lo <= b.hi + slack && b.lo <= a.hi + slack;
    }
    if (value == FactValue::Time) {
        if (!a.text.empty() || !b.text.empty()) return a.text == b.text;
        if (a.zone != b.zone) return true;  // one without a zone: not compared
        return a.lo <= b.hi && b.lo <= a.hi;
    }
    return a.text == b.text;
}

// What a page shows for a value, with its caption's unit where the value
// has none ("1761.31 (MB)").
std::string displayOf(const std::string& v) {
    const size_t sep = v.find('\x1f');
    if (sep == std::string::npos) return v;
    const std::string value = v.substr(0, sep);
    static const boost::regex unitInValue = ecmaRegex(R"([0-9.,]+ ?(b|bytes|kb|mb|gb|tb|pb)\b.*)", boost::regex::icase);
    static const boost::regex captionUnit = ecmaRegex(R"([(\[](bytes|kb|mb|gb|tb)[)\]])", boost::regex::icase);
    boost::smatch u;
    const std::string caption = v.substr(sep + 1);
    if (boost::regex_match(value, unitInValue) || !boost::regex_search(caption, u, captionUnit)) return value;
    static const std::map<std::string, std::string> units = {
        {"bytes", "Bytes"}, {"kb", "KB"}, {"mb", "MB"}, {"gb", "GB"}, {"tb", "TB"}};
    return value + " (" + units.at(lower(u[1].str())) + ")";
}

std::string fileLabel(const std::string& path) { return testfiles::baseName(path); }

// --- figures of the whole domain ---

// The growth report's rows that state a figure of the domain in the words
// of the other pages: the caption, the fact, how it is read.  A row whose
// caption says it covers something else (the jobs of another scope, the data
// of only some of the media) states a fact of its own, compared only with
// the pages that say the same.
struct DomainCaption {
    const char* caption;
    const char* fact;
    FactValue value;
};
const std::vector<DomainCaption>& growthCaptions() {
    static const std::vector<DomainCaption> table = {
        {"retained backup jobs", "backup jobs", FactValue::Count},
        {"application size of the retained backups", "application data", FactValue::Size},
        {"media", "media", FactValue::Count},
        {"data on media", "data on media", FactValue::Size},
        {"libraries", "libraries", FactValue::Count},
        {"data on disk libraries", "data on disk libraries", FactValue::Size},
    };
    return table;
}

// What a table states of the whole domain or of one library, now:
//   - "Backup Jobs and Data" of the management server (a caption followed by
//     its value, or a column of a table with a "Domain ID") and of a library;
//   - the media summary's line of all libraries ("All": the domain's when
//     the summary lists every library of the domain) and of each library:
//     its media and the data on them;
//   - the growth report's figures at the end of its range, where the range
//     ends now (within a day of the domain's clock), by growthCaptions().
void readDomainFigures(Page& page, const std::vector<std::vector<std::string>>& table) {
    const LedgerDomain& domain = page.domain;
    auto jobsAndData = [&](const std::string& entity, const std::string& value) {
        boost::smatch m;
        if (!boost::regex_match(value, m, jobsAndDataPattern())) return;
        page.add(entity, "backup jobs", FactValue::Count, m[1].str());
        page.add(entity, "application data", FactValue::Size, m[2].str());
    };
    int domainColumn = -1;      // "Backup Jobs and Data" under a header with "Domain ID"
    int summaryTotal = -1, summaryData = -1, summaryLibrary = -1;
    std::map<std::string, std::pair<std::string, std::string>> summary;  // library -> media, data
    std::pair<std::string, std::string> all;
    for (size_t r = 0; r < table.size(); ++r) {
        std::vector<std::string> row;
        for (const auto& v : table[r]) row.push_back(clean(v));
        std::vector<std::string> captions;
        for (const auto& v : row) captions.push_back(lower(v));
        auto column = [&](const char* caption) {
            const auto at = std::find(captions.begin(), captions.end(), caption);
            return at == captions.end() ? -1 : static_cast<int>(at - captions.begin());
        };
        // The management server's line: caption and value side by side.
        for (size_t i = 0; i + 1 < row.size(); ++i)
            if (captions[i] == "backup jobs and data") jobsAndData("domain", row[i + 1]);
        if (column("backup jobs and data") >= 0 && column("domain id") >= 0) {
            domainColumn = column("backup jobs and data");
            continue;
        }
        if (domainColumn >= 0 && static_cast<size_t>(domainColumn) < row.size()) jobsAndData("domain", row[domainColumn]);
        // The media summary.
        if (column("total") >= 0 && column("data (gb)") >= 0) {
            summaryTotal = column("total"), summaryData = column("data (gb)"), summaryLibrary = column("library");
            continue;
        }
        if (summaryLibrary >= 0 && static_cast<size_t>(std::max({summaryTotal, summaryData, summaryLibrary})) < row.size()) {
            const std::string& name = row[summaryLibrary];
            if (name == "All") all = {row[summaryTotal], row[summaryData]};
            else if (domain.libraries.count(knownName(domain.libraries, nameOf(name)))) {
                // "Tape Library 01 (in the library)": a part of the library's
                // media, a fact of its own.
                const size_t remark = name.find(" (");
                const std::string suffix = remark == std::string::npos ? "" : name.substr(remark);
                const std::string library = libraryName(domain, name);
                page.add("library " + library, "media" + suffix, FactValue::Count, row[summaryTotal]);
                page.add("library " + library, "data on media" + suffix, FactValue::Size, row[summaryData] + "\x1f" "data (gb)");
                if (suffix.empty()) summary[library] = {row[summaryTotal], row[summaryData]};
            }
        }
        // The growth report: "Entity" with the start and end of its range
        // (in delimited text), or over them (in HTML); then each row's
        // caption, start and end.
        if (!row.empty() && captions[0] == "entity") {
            // In HTML "Entity" spans both lines, so the grid repeats it
            // before the range's start and end.
            std::vector<std::string> range(row.begin() + 1, row.end());
            if (r + 1 < table.size() && (range.empty() || range[0] == "Time Range")) {
                range.clear();
                for (const auto& v : table[++r]) range.push_back(clean(v));
                if (!range.empty() && lower(range[0]) == "entity") range.erase(range.begin());
            }
            Read from, to;
            if (range.size() >= 2 && readTime(range[0], from) && readTime(range[1], to)) {
                page.growth = true;
                page.growthNow = domain.now > 0 && std::fabs(to.lo - static_cast<double>(domain.now)) < 86400;
            }
            continue;
        }
        // (A caption across the table reads the same in every cell.)
        if (page.growth && page.growthNow && row.size() >= 3 && row[2] != row[0]) {
            std::string fact = captions[0];
            FactValue value = FactValue::Size;
            for (const auto& g : growthCaptions())
                if (captions[0] == g.caption) fact = g.fact, value = g.value;
            page.add("domain", fact, value, value == FactValue::Size ? row[2] + "\x1f" : row[2]);
        }
    }
    // The line of all libraries is the domain's when every library is listed.
    if (!all.first.empty()) {
        std::set<std::string> libraries;
        for (const auto& l : domain.libraries) libraries.insert(l.second);
        bool every = !libraries.empty();
        for (const auto& l : libraries) every = every && summary.count(l);
        if (every) {
            page.add("domain", "media", FactValue::Count, all.first);
            page.add("domain", "data on media", FactValue::Size, all.second + "\x1f" "data (gb)");
        }
    }
}

}  // namespace

// The user capability report's table of user groups ("User Group", "User
// Group Enabled", "Entity Type", "Entity Name"): of each library and storage
// policy it names, the enabled groups with rights on it ("All": on every one
// of the domain), by name, as the library and policy rows state them.
void readGroupRights(Page& page, const std::vector<std::vector<std::string>>& table) {
    int group = -1, enabled = -1, type = -1, names = -1;
    std::map<std::string, std::set<std::string>> groupsOf;  // "library TapeLib01" -> group names
    for (const auto& raw : table) {
        std::vector<std::string> row;
        for (const auto& r : raw) row.push_back(clean(r));
        const auto at = [&](const char* caption) {
            const auto i = std::find_if(row.begin(), row.end(), [&](const std::string& v) { return lower(v) == caption; });
            return i == row.end() ? -1 : static_cast<int>(i - row.begin());
        };
        // (The table of users that follows has the same captions after "User".)
        if (at("entity type") >= 0 && at("entity name") >= 0) {
            group = at("user group"), enabled = at("user group enabled"), type = at("entity type"),
            names = at("entity name");
            continue;
        }
        if (group < 0 || static_cast<int>(row.size()) <= std::max({group, enabled, type, names})) continue;
        if (enabled >= 0 && lower(row[enabled]) != "yes") continue;
        const std::string kind = lower(row[type]);
        if (kind != "library" && kind != "storage policy") continue;
        // The names, ";" between them in delimited text and a line each in
        // HTML (read as blanks): the longest name the domain has at each
        // place ("All": every one).
        const bool library = kind == "library";
        std::set<std::string> known;
        if (library)
            for (const auto& l : page.domain.libraries) known.insert(l.first);
        else
            for (const auto& p : page.domain.copies) known.insert(p.first);
        std::string cell = row[names];
        std::replace(cell.begin(), cell.end(), ';', ' ');
        std::vector<std::string> entities;
        for (size_t pos = 0; pos < cell.size();) {
            if (cell[pos] == ' ') { ++pos; continue; }
            std::string best;
            for (const auto& k : known)
                if (k.size() > best.size() && cell.compare(pos, k.size(), k) == 0 &&
                    (pos + k.size() == cell.size() || cell[pos + k.size()] == ' '))
                    best = k;
            if (!best.empty()) {
                entities.push_back(library ? page.domain.libraries.at(best) : best);
                pos += best.size();
                continue;
            }
            const size_t end = std::min(cell.find(' ', pos), cell.size());
            if (cell.compare(pos, end - pos, "All") == 0)
                for (const auto& k : known) entities.push_back(library ? page.domain.libraries.at(k) : k);
            pos = end;
        }
        for (const auto& e : entities) groupsOf[kind + " " + e].insert(row[group]);
    }
    for (const auto& [entity, groups] : groupsOf) {
        std::string list;
        // (A name that holds a comma is in double quotes in such a list.)
        for (const auto& g : groups)
            list += (list.empty() ? "" : ", ") + (g.find(',') == std::string::npos ? g : "\"" + g + "\"");
        page.add(entity, "user groups", FactValue::Name, list);
    }
}

LedgerDomain ledgerDomain(const std::string& database) {
    LedgerDomain d;
    for (const auto& r : dbRows(database,
                                "SELECT g.name, c.name, c.copy FROM archGroupCopy c JOIN archGroup g ON g.id = c.archGroupId")) {
        d.copies[r[0]].insert(r[1]);
        if (r[2] == "1") d.primary[r[0]] = r[1];
    }
    for (const auto& r : dbRows(database, "SELECT name FROM archGroup")) d.copies[r[0]];
    for (const auto& r : dbRows(database, "SELECT LibraryName, AliasName FROM MMLibrary"))
        for (const auto& n : r)
            if (!n.empty()) d.libraries.emplace(n, r[0]);
    for (const auto& r : dbRows(database, "SELECT t FROM RptDemoClock")) d.now = std::atoll(r[0].c_str());
    for (const auto& r : dbRows(database, "SELECT name, displayName, net_hostname FROM APP_Client"))
        for (const auto& n : r)
            if (!n.empty()) d.clients.emplace(n, r[0]);
    for (const auto& r : dbRows(database, "SELECT BarCode FROM MMMedia WHERE coalesce(BarCode, '') <> ''"))
        d.media.insert(r[0]);
    for (const auto& r : dbRows(database, "SELECT name FROM RptSpScratchPool")) d.pools.insert(r[0]);
    for (const auto& r : dbRows(database, "SELECT DISTINCT replicaSetName FROM RptBsReplicaPair"))
        d.replicationSets.insert(r[0]);
    for (const auto& r : dbRows(database, "SELECT c.name, a.subclientName FROM APP_Application a"
                                          " JOIN APP_Client c ON c.id = a.clientId"))
        d.subclients.insert(r[0] + " / " + r[1]);
    return d;
}

namespace {

// A condensed page's table: one job (or medium) a table, each line a caption
// and its value ("Job ID" | "3000200", "Status" | "(C)"); read as a table of
// one row under those captions.
bool condensed(const std::vector<std::vector<std::string>>& table, std::vector<std::vector<std::string>>& out) {
    if (table.size() < 2) return false;
    static const boost::regex key =
        ecmaRegex(R"(job id( ?\((status|job status)\))?|barcode|replication pair)", boost::regex::icase);
    // (The key's line gives its value: a table of two columns has captions
    // over them.)
    bool keyed = false;
    for (const auto& row : table) {
        if (row.size() != 2 || clean(row[0]) == clean(row[1])) return false;
        std::string id, rest;
        keyed = keyed || (boost::regex_match(clean(row[0]), key) &&
                          (jobOf(clean(row[1]), id, rest) || lower(clean(row[0])) == "barcode" ||
                           lower(clean(row[0])) == "replication pair"));
    }
    if (!keyed) return false;
    out.assign(2, {});
    for (const auto& row : table) out[0].push_back(row[0]), out[1].push_back(row[1]);
    return true;
}

}  // namespace

void addPage(Ledger& ledger, const LedgerDomain& domain, long long task, long long type, const std::string& file,
             const std::vector<std::vector<std::vector<std::string>>>& tables) {
    Page page{ledger, domain, task, type, file};
    for (size_t t = 0; t < tables.size(); ++t) {
        page.table = t;
        readDomainFigures(page, tables[t]);
        readGroupRights(page, tables[t]);
        Columns columns;
        std::string job;  // the job of the row before, whose details may follow
        bool header = false;
        const std::vector<std::string>* above = nullptr;  // the header row just before, if any
        std::vector<std::vector<std::string>> across;
        const auto& rows = condensed(tables[t], across) ? across : tables[t];
        for (const auto& row : rows) {
            Columns c;
            // A header: a row of captions that names an entity (and no job).
            std::string id, rest;
            bool data = false;
            for (const auto& cell : row) data = data || jobOf(clean(cell), id, rest);
            bool caption = false;
            for (const auto& cell : row) {
                // Every caption of an entity holds one of these words.
                const std::string l = lower(cell.substr(0, 60));
                caption = caption || l.find("job id") != std::string::npos || l.find("barcode") != std::string::npos ||
                          l.find("polic") != std::string::npos || l.find("library") != std::string::npos ||
                          l.find("auxiliary copy job") != std::string::npos ||
                          l.find("replication pair") != std::string::npos || l.find("scratch pool") != std::string::npos ||
                          l.find("recalled items") != std::string::npos || l.find("schedule name") != std::string::npos ||
                          l == "readiness" || l == "host name";
            }
            // Captions in two rows: each column's caption under the one above
            // it ("Last Auxiliary Copy Job" over "Job ID", "Start Time").
            std::vector<std::string> captions = row;
            if (above && above->size() == row.size())
                for (size_t i = 0; i < row.size(); ++i)
                    if (clean((*above)[i]) != clean(row[i])) captions[i] = (*above)[i] + " " + row[i];
            if (!data && caption && readHeader(captions, c)) {
                static const boost::regex partCaption = ecmaRegex(R"(vm name|virtual machine( name)?)");
                page.parts = std::any_of(c.captions.begin(), c.captions.end(),
                                         [](const std::string& h) { return boost::regex_match(h, partCaption); });
                columns = std::move(c);
                header = true;
                job.clear();
                above = &row;
                continue;
            }
            above = nullptr;
            if (!header || row.size() < 2) continue;
            std::set<std::string> distinct(row.begin(), row.end());
            // A title or a line across the table; under a job's row, its
            // details.
            if (distinct.size() < 2) {
                if (!job.empty()) readAttempts(page, job, clean(row.front()));
                continue;
            }
            job.clear();
            readRow(page, columns, row, &job);
        }
    }
}

namespace {

// The caption a page's column has for an attribute of an XML document's
// element ("jobId": "Job ID").
const std::map<std::string, std::string>& xmlCaptions() {
    static const std::map<std::string, std::string> table = {
        {"jobId", "Job ID"},
        {"status", "Status"},
        {"statusText", "Status"},
        {"jobType", "Job Type"},
        {"startTime", "Start Time"},
        {"endTime", "End Time"},
        {"client", "Client"},
        {"subclient", "Subclient"},
        {"sourceClient", "Source Client"},
        {"destinationClient", "Destination Client"},
        {"backupLevel", "Backup Level"},
        {"storagePolicy", "Storage Policy"},
        {"copy", "Copy"},
        {"library", "Library"},
        {"mediaAgent", "Media Agent"},
        {"media", "Media"},
        {"applicationSize", "Application size"},
        {"transferredData", "Transferred data"},
        {"sizeOnMedia", "Size on media"},
        {"failureReason", "Failure reason"},
        {"barCode", "Barcode"},
        {"mediaType", "Media type"},
        {"created", "Media created"},
        {"lastWrite", "Last write"},
        {"lastRead", "Last read"},
        {"retainedUntil", "Retained until"},
        {"location", "Location"},
        {"reconciliationJobId", "Reconciliation job ID"},
        {"recalledItems", "Recalled Items"},
        {"size", "Size"},
        {"backupSet", "Backup set"},
        {"user", "User"},
    };
    return table;
}

std::string xmlText(const std::string& v) {
    std::string out;
    static const std::pair<const char*, char> named[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'},
                                                         {"&quot;", '"'}, {"&apos;", '\''}};
    for (size_t i = 0; i < v.size(); ++i) {
        bool read = false;
        for (const auto& n : named)
            if (!read && v.compare(i, std::strlen(n.first), n.first) == 0) {
                out += n.second;
                i += std::strlen(n.first) - 1;
                read = true;
            }
        if (!read) out += v[i];
    }
    return out;
}

// An XML document's elements of a job or a medium as tables: each kind of
// element one table, its attributes under the captions a page gives them,
// one row an element.
std::vector<std::vector<std::vector<std::string>>> xmlTables(const std::string& xml) {
    static const boost::regex element = ecmaRegex(R"re(<([A-Za-z_][\w.-]*)((?:\s+[A-Za-z_][\w.-]*\s*=\s*"[^"]*")+)\s*/?>)re");
    static const boost::regex attribute = ecmaRegex(R"re(([A-Za-z_][\w.-]*)\s*=\s*"([^"]*)")re");
    std::map<std::string, std::vector<std::map<std::string, std::string>>> elements;
    std::map<std::string, std::vector<std::string>> order;  // tag -> attributes as they come
    std::vector<std::string> tags;
    for (boost::sregex_iterator it(xml.begin(), xml.end(), element), end; it != end; ++it) {
        const std::string tag = (*it)[1].str(), attributes = (*it)[2].str();
        std::map<std::string, std::string> values;
        for (boost::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != end; ++a)
            values[(*a)[1].str()] = xmlText((*a)[2].str());
        if (!values.count("jobId") && !values.count("barCode") && !values.count("recalledItems")) continue;
        if (!elements.count(tag)) tags.push_back(tag);
        for (const auto& [name, v] : values)
            if (xmlCaptions().count(name) &&
                std::find(order[tag].begin(), order[tag].end(), name) == order[tag].end())
                order[tag].push_back(name);
        elements[tag].push_back(std::move(values));
    }
    std::vector<std::vector<std::vector<std::string>>> out;
    for (const auto& tag : tags) {
        std::vector<std::vector<std::string>> table(1);
        // The key first, as a page puts it.
        auto& names = order[tag];
        std::stable_partition(names.begin(), names.end(),
                              [](const std::string& n) { return n == "jobId" || n == "barCode" || n == "recalledItems"; });
        for (const auto& n : names) table[0].push_back(xmlCaptions().at(n));
        for (const auto& e : elements[tag]) {
            std::vector<std::string> row;
            for (const auto& n : names) {
                const auto v = e.find(n);
                row.push_back(v == e.end() ? "" : v->second);
            }
            table.push_back(std::move(row));
        }
        out.push_back(std::move(table));
    }
    return out;
}

// --- PDF text ---

// A word of a PDF page and its box, as poppler's pdftotext gives it
// ("-bbox": one <word xMin= yMin= xMax= yMax=> a word, one <page> a page).
struct PdfWord {
    double x0, y0, x1, y1;
    std::string text;
};

std::string pdfEntities(const std::string& s) {
    if (s.find('&') == std::string::npos) return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        static const std::pair<const char*, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool done = false;
        for (const auto& [name, ch] : entities)
            if (s.compare(i, std::strlen(name), name) == 0) {
                out += ch, i += std::strlen(name) - 1, done = true;
                break;
            }
        if (!done) out += s[i];
    }
    return out;
}

std::vector<std::vector<PdfWord>> pdfWords(const std::string& path) {
    std::vector<std::vector<PdfWord>> pages;
    const ProgramResult run = runProgram({"/usr/bin/pdftotext", "-bbox", path, "-"}, 300);
    if (run.exitCode != 0) return pages;
    static const boost::regex word = ecmaRegex(
        R"re(<page |<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    for (boost::sregex_iterator m(run.out.begin(), run.out.end(), word), end; m != end; ++m) {
        if (!(*m)[1].matched) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty()) pages.emplace_back();
        pages.back().push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4]),
                                pdfEntities((*m)[5])});
    }
    return pages;
}

// A PDF's tables as grids, read from where its words stand.  The words of a
// page make lines across it (one top); a row of a table is lines close
// together (less than most of a line's height between them), the rows of a
// table are a line's height apart or so, and a wider gap starts another
// table.  A table's columns are the stretches of the page that the words of
// its rows under the captions cover, the gaps between them no word of any
// of those rows crosses (the cells' padding): a caption may span columns.
// A row's cell is its words in that column (a caption's by its middle),
// line by line (a word broken after a hyphen joined again).  A table goes
// on at the top of the next page: the converter does not repeat its
// captions there, so the rows there are read under them (in that page's
// columns where it shows as many, else in the first page's), and a row
// that the page's end broke goes on there.
std::vector<std::vector<std::vector<std::string>>> tablesOfWords(const std::vector<std::vector<PdfWord>>& pages) {
    using Line = std::vector<PdfWord>;
    struct Row {
        size_t page;
        std::vector<Line> lines;
    };
    std::vector<std::vector<Row>> tables;
    double left = 0;  // where the words of the last table start
    for (size_t p = 0; p < pages.size(); ++p) {
        auto words = pages[p];
        std::sort(words.begin(), words.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
        std::vector<Line> lines;
        for (const auto& w : words) {
            if (lines.empty() || w.y0 - lines.back().front().y0 > 0.3 * (w.y1 - w.y0)) lines.emplace_back();
            lines.back().push_back(w);
        }
        bool pageTop = true;
        double bottom = 0;
        for (auto& line : lines) {
            std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.x0 < b.x0; });
            double height = 0, lineBottom = 0;
            for (const auto& w : line) height = std::max(height, w.y1 - w.y0), lineBottom = std::max(lineBottom, w.y1);
            const double gap = line.front().y0 - bottom;
            // (At the top of a page, words that start well left of the
            // table before, the notes that follow a table the page's end
            // closed, start a table of their own.)
            const bool leftOfTable = pageTop && !tables.empty() && line.front().x0 < left - 2 * height;
            if (tables.empty() || leftOfTable || (!pageTop && gap >= 2.5 * height)) {
                tables.emplace_back();
                left = line.front().x0;
            }
            left = std::min(left, line.front().x0);
            if (tables.back().empty() || pageTop || gap >= 0.7 * height) tables.back().push_back({p, {}});
            tables.back().back().lines.push_back(line);
            bottom = lineBottom, pageTop = false;
        }
    }
    // The columns of rows: the stretches their words cover, with the blank
    // between two words of a cell (about a quarter of a line's height; the
    // cells' padding is twice that).
    struct Columns {
        std::vector<std::pair<double, double>> spans;
        double blank = 0;
    };
    auto columnsOf = [](std::vector<Row>::const_iterator from, std::vector<Row>::const_iterator to) {
        std::vector<std::pair<double, double>> spans;
        std::vector<double> heights;
        for (auto r = from; r != to; ++r)
            for (const auto& line : r->lines)
                for (const auto& w : line) spans.emplace_back(w.x0, w.x1), heights.push_back(w.y1 - w.y0);
        std::sort(spans.begin(), spans.end());
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        Columns c;
        c.blank = 0.45 * heights[heights.size() / 2];
        for (const auto& s : spans) {
            if (c.spans.empty() || s.first > c.spans.back().second + c.blank) c.spans.push_back(s);
            else c.spans.back().second = std::max(c.spans.back().second, s.second);
        }
        return c;
    };
    auto cellsOf = [](const Row& row, const Columns& c) {
        std::vector<std::string> cells(c.spans.size());
        for (const auto& line : row.lines) {
            std::vector<double> end(c.spans.size(), -1);  // the end of the cell's word before, on this line
            for (const auto& w : line) {
                // The column that holds the word's middle, else the nearest.
                const double middle = (w.x0 + w.x1) / 2;
                size_t at = 0;
                double best = -1;
                for (size_t i = 0; i < c.spans.size(); ++i) {
                    const double away = middle < c.spans[i].first    ? c.spans[i].first - middle
                                        : middle > c.spans[i].second ? middle - c.spans[i].second
                                                                     : 0;
                    if (best < 0 || away < best) best = away, at = i;
                }
                // (A word that touches the one before it is of the same:
                // a mark set above the line, "01<sup>External</sup>".)
                std::string& cell = cells[at];
                const bool touches = end[at] >= 0 && w.x0 - end[at] < 0.05 * (w.y1 - w.y0);
                if (!cell.empty() && !touches && !(end[at] < 0 && cell.back() == '-')) cell += ' ';
                cell += w.text, end[at] = w.x1;
            }
        }
        return cells;
    };
    std::vector<std::vector<std::vector<std::string>>> out;
    for (const auto& rows : tables) {
        // The page the table starts on, its captions (its first row) read
        // in the columns of the rows under them.
        auto end = rows.begin();
        while (end != rows.end() && end->page == rows.front().page) ++end;
        const Columns first = columnsOf(end - rows.begin() > 1 ? rows.begin() + 1 : rows.begin(), end);
        std::vector<std::vector<std::string>> grid;
        for (auto r = rows.begin(); r != end; ++r) grid.push_back(cellsOf(*r, first));
        out.push_back(std::move(grid));
        // Each page it goes on to.
        for (auto from = end; from != rows.end(); from = end) {
            while (end != rows.end() && end->page == from->page) ++end;
            Columns more = columnsOf(from, end);
            if (more.spans.size() != first.spans.size()) more = first;
            for (auto r = from; r != end; ++r) {
                std::vector<std::string> cells = cellsOf(*r, more);
                // A row the page's end broke: the rest of its cells at the
                // top of the next page, some of them and no cell that the
                // row above left empty.
                auto rest = [](const std::vector<std::string>& above, const std::vector<std::string>& row) {
                    bool fewer = false;
                    for (size_t i = 0; i < row.size(); ++i) {
                        if (above[i].empty() && !row[i].empty()) return false;
                        fewer = fewer || (!above[i].empty() && row[i].empty());
                    }
                    return fewer;
                };
                if (r == from && !out.back().empty() && out.back().back().size() == cells.size() &&
                    rest(out.back().back(), cells)) {
                    for (size_t i = 0; i < cells.size(); ++i)
                        if (!cells[i].empty())
                            out.back().back()[i] += (out.back().back()[i].empty() ? "" : " ") + cells[i];
                    continue;
                }
                out.back().push_back(std::move(cells));
            }
        }
    }
    return out;
}

// Lines of "caption : value" in a page's preformatted text (the scratch
// pools' summary lines, one pool after another) as a table: the captions
// over it, a row beginning where the first caption comes again.
std::vector<std::vector<std::string>> captionLines(const std::string& html) {
    static const boost::regex pre = ecmaRegex(R"(<pre>([\s\S]*?)</pre>)", boost::regex::icase);
    static const boost::regex line = ecmaRegex(R"( *([^:<>\n]*[^ :<>\n]) : ([^\n]*))");
    std::vector<std::vector<std::string>> table;
    for (boost::sregex_iterator it(html.begin(), html.end(), pre), end; it != end; ++it) {
        const std::string text = (*it)[1].str();
        for (boost::sregex_iterator l(text.begin(), text.end(), line); l != end; ++l) {
            const std::string caption = clean(xmlText((*l)[1].str())), value = clean(xmlText((*l)[2].str()));
            if (table.empty()) table.emplace_back();
            // (The first pool's lines give the captions.)
            const bool first = table.size() <= 2;
            if (first && std::find(table[0].begin(), table[0].end(), caption) == table[0].end())
                table[0].push_back(caption);
            if (caption == table[0].front() && !(table.size() == 2 && table[1].empty())) table.emplace_back();
            const auto at = std::find(table[0].begin(), table[0].end(), caption);
            if (at == table[0].end() || table.size() < 2) continue;
            auto& row = table.back();
            row.resize(table[0].size());
            row[at - table[0].begin()] = value;
        }
    }
    if (table.size() < 2) table.clear();
    return table;
}

// The offsite-storage export: one record a medium ("%7s %2s %-9s %-20s
// %-44s": the customer, "CT" or "OP", the bar code, the due-back text and
// where the medium is; a longer bar code moves the fields after it) as a
// table under the captions the media movement page gives those fields.
// None when a line is no such record.
std::vector<std::vector<std::string>> offsiteRecords(const std::string& text) {
    static const boost::regex record = ecmaRegex(R"(.{7} (CT|OP) (\S+) .*)");
    std::vector<std::vector<std::string>> table = {{"Barcode", "Due Back", "Current Location (Container)"}};
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) continue;
        boost::smatch m;
        if (!boost::regex_match(l, m, record)) return {};
        const size_t due = 12 + std::max<size_t>(9, m[2].length()), where = due + 21;
        table.push_back({m[2].str(), clean(l.substr(std::min(due, l.size()), 20)), where < l.size() ? clean(l.substr(where)) : ""});
    }
    if (table.size() < 2) table.clear();
    return table;
}

}  // namespace

std::vector<std::vector<std::vector<std::string>>> pdfTables(const std::string& path) {
    return tablesOfWords(pdfWords(path));
}

void addTaskPages(Ledger& ledger, const LedgerDomain& domain, const TaskOutcome& task) {
    for (const auto& f : task.files) {
        std::vector<std::string> below;
        testfiles::listFilesBelow(f, below);
        if (below.empty()) below.push_back(f);
        for (const auto& path : below) {
            const std::string e = extensionOf(path);
            const bool html = e == "html" || e == "htm";
            const bool text = e == "csv" || e == "txt" || e == "xls" || e == "tsv";
            const bool xml = e == "xml";
            if (e == "pdf") {
                addPage(ledger, domain, task.task, task.type, path, pdfTables(path));
                continue;
            }
            if (!html && !text && !xml) continue;
            const std::string content = testfiles::readFile(path);
            if (content.find('\0') != std::string::npos) continue;
            std::vector<std::vector<std::vector<std::string>>> tables;
            if (html) {
                for (const auto& t : htmlcheck::tableMarkup(content)) tables.push_back(htmlcheck::tableGrid(t));
                auto lines = captionLines(content);
                if (!lines.empty()) tables.push_back(std::move(lines));
            } else if (xml) {
                tables = xmlTables(content);
            } else if (auto records = offsiteRecords(content); !records.empty()) {
                tables.push_back(std::move(records));
            } else {
                for (const auto& t : textTables(content, task.delimiter)) {
                    std::vector<std::vector<std::string>> rows = {t.header};
                    rows.insert(rows.end(), t.rows.begin(), t.rows.end());
                    // Rows after a remark line of the row above them go on
                    // with its table.
                    if (t.afterRemark && !tables.empty() &&
                        tables.back().front().size() == t.header.size() &&
                        tables.back().front() != t.header) {
                        tables.back().insert(tables.back().end(), rows.begin(), rows.end());
                        continue;
                    }
                    tables.push_back(std::move(rows));
                }
            }
            addPage(ledger, domain, task.task, task.type, path, tables);
        }
    }
}

std::vector<LedgerProblem> ledgerProblems(const Ledger& ledger, const LedgerDomain& domain) {
    // What each page states of each fact: sets joined, what adds up summed
    // (by table), each page's value once.
    struct PageValue {
        const Statement* first;
        std::string shown;
        Read read;
    };
    std::map<std::pair<std::string, std::string>, std::vector<PageValue>> facts;
    {
        std::map<std::tuple<std::string, std::string, std::string, size_t>, std::set<std::string>> sets;
        std::map<std::tuple<std::string, std::string, std::string, size_t>, std::pair<const Statement*, Read>> sums;
        std::map<std::tuple<std::string, std::string, std::string, size_t>, std::string> sumShown;
        std::unordered_set<std::string> seen;
        std::map<std::tuple<std::string, std::string, std::string>, const Statement*> firstOfSet;
        // A table that gives one entity several values of a fact lists parts
        // of it (the virtual machines of one job, each with its status and
        // times): none of them is the entity's.
        // Of a medium or a subclient, the same holds of a page (a bar code
        // that two libraries carry, a subclient name of two agents).
        auto tableOf = [](const Statement& s) {
            const bool page = s.entity.compare(0, 7, "medium ") == 0 || s.entity.compare(0, 10, "subclient ") == 0;
            return s.entity + '\x1f' + s.fact + '\x1f' + s.file + '\x1f' + (page ? "" : std::to_string(s.table)) +
                   (s.part ? "\x1fpart" : "");
        };
        // The first value of each, and whether it has another.
        std::unordered_map<std::string, std::pair<const std::string*, bool>> inTable;
        for (const auto& s : ledger.statements) {
            if (s.fact == "named") continue;
            // (A job's domain in its status column, "remote-cell", is no status.)
            if (s.value == FactValue::Status && statusWords(s.shown).empty()) continue;
            auto& values = inTable.emplace(tableOf(s), std::make_pair(&s.shown, false)).first->second;
            values.second = values.second || *values.first != s.shown;
        }
        // A bar code that a page gives two libraries is two media: its
        // library is neither's.
        std::unordered_set<std::string> twoLibraries;
        for (const auto& [k, v] : inTable)
            if (v.second && k.compare(0, 7, "medium ") == 0 && k.find("\x1flibrary\x1f") != std::string::npos)
                twoLibraries.insert(k.substr(0, k.find('\x1f')));
        bool addsUp = false;
        for (const auto& s : ledger.statements) {
            if (s.fact == "named") continue;
            if (s.fact == "library" && twoLibraries.count(s.entity)) continue;
            // A job twice in one table (not as its parts) with two values
            // states both: each stands as the page's.
            // (A job may have several clients, subclients, media agents and
            // drives: an administrative job of many clients, a backup over
            // several streams.)
            const bool several = s.fact == "client" || s.fact == "subclient" || s.fact == "media agent" || s.fact == "drive";
            const bool twice = s.entity.compare(0, 4, "job ") == 0 && !s.ofPart && !several;
            const auto multiple = inTable.find(tableOf(s));
            if (s.value != FactValue::Media && s.value != FactValue::Copied && s.value != FactValue::Ages &&
                multiple != inTable.end() && multiple->second.second && s.fact != "data to copy" && !s.part && !twice)
                continue;
            addsUp = s.part;
            for (const auto& f : ledgerCaptions())
                if (f.adds && s.fact == f.fact) addsUp = true;
            if (s.value == FactValue::Media) {
                sets[{s.entity, s.fact, s.file, 0}].insert(s.shown);
                firstOfSet.emplace(std::make_tuple(s.entity, s.fact, s.file), &s);
                continue;
            }
            if (addsUp) {
                const Read r = readValue(s);
                if (!r.ok) continue;
                auto& sum = sums[{s.entity, s.fact, s.file, s.table}];
                if (!sum.first) sum = {&s, r};
                else sum.second.lo += r.lo, sum.second.hi += r.hi;
                auto& shown = sumShown[{s.entity, s.fact, s.file, s.table}];
                shown += (shown.empty() ? "" : " + ") + displayOf(s.shown);
                continue;
            }
            if (!seen.insert(s.entity + '\x1f' + s.fact + '\x1f' + s.file + '\x1f' + s.shown).second) continue;
            const Read r = readValue(s);
            if (r.ok) facts[{s.entity, s.fact}].push_back({&s, displayOf(s.shown), r});
        }
        for (const auto& [k, media] : sets) {
            const Statement* s = firstOfSet.at({std::get<0>(k), std::get<1>(k), std::get<2>(k)});
            // Media are read from their cells: a cell of several ("TP0001L6
            // DISK_V01") is a set.
            std::set<std::string> all;
            for (const auto& cell : media)
                for (const auto& b : barcodesIn(cell, domain)) all.insert(b);
            if (all.empty()) continue;
            std::string text;
            for (const auto& b : all) text += (text.empty() ? "" : " ") + b;
            Read r;
            r.ok = true;
            r.text = text;
            facts[{std::get<0>(k), std::get<1>(k)}].push_back({s, text, r});
        }
        for (const auto& [k, sum] : sums)
            facts[{std::get<0>(k), std::get<1>(k)}].push_back({sum.first, sumShown[k], sum.second});
    }

    // A medium's name with a mark of its own after it ("TP0001L6EXW",
    // "TP0001L6(EX)(W)") is the medium's.
    // (Read above by nameOf for bracketed marks; here the glued ones.)
    {
        std::set<std::string> media;
        for (const auto& [k, v] : facts)
            if (k.first.compare(0, 7, "medium ") == 0) media.insert(k.first.substr(7));
        std::map<std::pair<std::string, std::string>, std::vector<PageValue>> merged;
        for (auto& [k, v] : facts) {
            std::string key = k.first;
            if (key.compare(0, 7, "medium ") == 0) {
                const std::string name = key.substr(7);
                for (size_t cut = 1; cut <= 3 && cut < name.size(); ++cut) {
                    const std::string base = name.substr(0, name.size() - cut), mark = name.substr(name.size() - cut);
                    if (media.count(base) && std::all_of(mark.begin(), mark.end(), [](char ch) { return std::isupper(static_cast<unsigned char>(ch)); })) {
                        key = "medium " + base;
                        break;
                    }
                }
            }
            auto& into = merged[{key, k.second}];
            into.insert(into.end(), v.begin(), v.end());
        }
        facts.swap(merged);
    }

    // A subclient's library on a media agent is its storage policy's
    // primary copy's there.
    {
        std::map<std::string, std::set<std::string>> policies;
        for (const auto& [k, v] : facts)
            if (k.first.compare(0, 10, "subclient ") == 0 && k.second == "storage policy")
                for (const auto& p : v) policies[k.first].insert(p.read.text);
        std::vector<std::pair<std::pair<std::string, std::string>, PageValue>> derived;
        for (const auto& [k, v] : facts) {
            if (k.first.compare(0, 10, "subclient ") != 0 || k.second.compare(0, 17, "library on media ") != 0) continue;
            const auto p = policies.find(k.first);
            if (p == policies.end() || p->second.size() != 1) continue;
            const auto primary = domain.primary.find(*p->second.begin());
            if (primary == domain.primary.end()) continue;
            for (const auto& pv : v) {
                PageValue d = pv;
                d.shown = pv.shown + " (for " + k.first.substr(10) + ", of " + primary->first + ")";
                derived.push_back({{"copy " + primary->first + " / " + primary->second, k.second}, d});
            }
        }
        for (auto& d : derived) facts[d.first].push_back(std::move(d.second));
    }

    // Contradictions: each fact's values in groups that agree, each group
    // with the tasks that state it; entities whose groups come from the same
    // tasks make one line.
    struct Found {
        long long task;
        std::string first;
        size_t more = 0;
    };
    std::map<std::string, Found> found;
    std::vector<std::string> order;
    auto report = [&](long long task, const std::string& signature, const std::string& text) {
        auto it = found.find(signature);
        if (it == found.end()) {
            found[signature] = {task, text, 0};
            order.push_back(signature);
        } else {
            ++it->second.more;
        }
    };
    for (const auto& [k, values] : facts) {
        // (A subclient's storage policy only leads to its copy: its name may
        // be another agent's subclient's too.)
        if (values.size() < 2 || k.second == "storage policy") continue;
        std::vector<std::vector<const PageValue*>> groups;
        for (const auto& v : values) {
            bool placed = false;
            // (With every value of the group: a time without a zone agrees
            // with every time that has one, which may not agree with each other.)
            for (auto& g : groups)
                if (!placed && std::all_of(g.begin(), g.end(), [&](const PageValue* w) {
                        return agree(w->read, v.read, v.first->value);
                    }))
                    g.push_back(&v), placed = true;
            if (!placed) groups.push_back({&v});
        }
        if (groups.size() < 2) continue;
        std::string text = k.first + ": " + k.second + ":", signature = k.second;
        long long first = 0;
        for (size_t g = 0; g < groups.size(); ++g) {
            std::set<long long> tasks;
            for (const PageValue* v : groups[g]) tasks.insert(v->first->task);
            std::string list;
            for (long long t : tasks) list += (list.empty() ? "" : ", ") + std::to_string(t);
            text += std::string(g ? ";" : "") + " " + groups[g].front()->shown + " in " + list + " (" +
                    fileLabel(groups[g].front()->first->file) + ")";
            signature += "|" + list;
            if (!first || *tasks.begin() < first) first = *tasks.begin();
        }
        report(first, signature, text);
    }

    // A medium's last write before a job it holds started (a day and more).
    {
        std::map<std::string, std::vector<const PageValue*>> lastWrite;
        for (const auto& [k, v] : facts)
            if (k.second == "last write" && k.first.compare(0, 7, "medium ") == 0)
                for (const auto& pv : v) lastWrite[k.first.substr(7)].push_back(&pv);
        std::map<std::string, std::vector<const PageValue*>> started;
        for (const auto& [k, v] : facts)
            if (k.second == "start time")
                for (const auto& pv : v) started[k.first].push_back(&pv);
        for (const auto& [k, v] : facts) {
            // The media a job wrote: its media on a copy (a restore's media
            // are those it read).
            if (k.second.compare(0, 9, "media on ") != 0 || k.first.compare(0, 4, "job ") != 0) continue;
            const auto s = started.find(k.first);
            if (s == started.end() || s->second.empty()) continue;
            for (const auto& pv : v) {
                std::string text = pv.read.text;
                for (const auto& b : barcodesIn(text, domain)) {
                    const auto w = lastWrite.find(b);
                    if (w == lastWrite.end()) continue;
                    for (const PageValue* last : w->second) {
                        const PageValue* start = s->second.front();
                        if (!last->read.ok || !last->read.text.empty() || start->read.lo <= last->read.hi + 86400) continue;
                        report(std::min(last->first->task, pv.first->task),
                               "last write|" + b + "|" + std::to_string(last->first->task) + "|" +
                                   std::to_string(pv.first->task),
                               "medium " + b + ": last write " + last->shown + " in " + std::to_string(last->first->task) +
                                   " (" + fileLabel(last->first->file) + "), while it holds " + k.first + " (started " +
                                   start->shown + ") in " + std::to_string(pv.first->task) + " (" +
                                   fileLabel(pv.first->file) + ")");
                    }
                }
            }
        }
    }

    // A job aged on a copy before its retain time there, or after now; a
    // failed or killed job held on a copy's media.
    {
        auto where = [](const PageValue& v) {
            return v.shown + " in " + std::to_string(v.first->task) + " (" + fileLabel(v.first->file) + ")";
        };
        for (const auto& [k, v] : facts) {
            if (k.first.compare(0, 4, "job ") != 0) continue;
            if (k.second.compare(0, 11, "aged on on ") == 0) {
                const std::string copy = k.second.substr(11);
                const auto kept = facts.find({k.first, "retained until on " + copy});
                for (const auto& aged : v) {
                    if (!aged.read.text.empty()) continue;
                    if (domain.now > 0 && aged.read.lo > static_cast<double>(domain.now) + 86400)
                        report(aged.first->task, "aged after now|" + k.first, k.first + ": aged on " + copy + " " + where(aged) + ", after now");
                    if (kept == facts.end()) continue;
                    for (const auto& until : kept->second)
                        if (until.read.text.empty() && aged.read.hi + 86400 < until.read.lo)
                            report(std::min(aged.first->task, until.first->task), "aged before|" + k.first,
                                   k.first + ": aged on " + copy + " " + where(aged) + ", before it is retained until " + where(until));
                }
            }
            // A medium is kept at least as long as each job on it.
            if (k.second.compare(0, 9, "media on ") == 0) {
                const auto kept = facts.find({k.first, "retained until on " + k.second.substr(9)});
                if (kept != facts.end())
                    for (const auto& media : v)
                        for (const auto& b : barcodesIn(media.read.text, domain)) {
                            const auto medium = facts.find({"medium " + b, "retained until"});
                            if (medium == facts.end()) continue;
                            for (const auto& m : medium->second)
                                for (const auto& until : kept->second)
                                    if (m.read.text.empty() && until.read.text.empty() && m.read.hi + 86400 < until.read.lo)
                                        report(std::min(m.first->task, until.first->task),
                                               "medium kept|" + b + "|" + std::to_string(m.first->task) + "|" +
                                                   std::to_string(until.first->task),
                                               "medium " + b + ": retained until " + where(m) + ", before " + k.first +
                                                   " on it, retained until " + where(until));
                        }
            }
            if (k.second.compare(0, 9, "media on ") == 0) {
                const auto status = facts.find({k.first, "status"});
                if (status == facts.end() || status->second.empty()) continue;
                const bool failed = std::all_of(status->second.begin(), status->second.end(), [](const PageValue& s) {
                    return s.read.text.compare(0, 6, "failed") == 0 || s.read.text.compare(0, 6, "killed") == 0;
                });
                if (!failed) continue;
                for (const auto& media : v)
                    if (!barcodesIn(media.read.text, domain).empty())
                        report(std::min(media.first->task, status->second.front().first->task), "failed on copy|" + k.first,
                               k.first + ": " + where(status->second.front()) + ", while its media on " + k.second.substr(9) +
                                   " are " + where(media));
            }
        }
    }

    // Names the domain does not have.
    {
        std::map<std::string, std::vector<const Statement*>> named;
        for (const auto& s : ledger.statements)
            if (s.fact == "named") named[s.entity].push_back(&s);
        for (const auto& [entity, where] : named) {
            std::string why;
            if (entity.compare(0, 5, "copy ") == 0) {
                const std::string key = entity.substr(5);
                const size_t sep = key.find(" / ");
                const std::string policy = key.substr(0, sep), copy = key.substr(sep + 3);
                const auto p = domain.copies.find(policy);
                if (p == domain.copies.end()) why = "the domain has no storage policy " + policy;
                else if (!p->second.count(copy)) why = "the storage policy " + policy + " has no copy " + copy;
            } else if (entity.compare(0, 10, "subclient ") == 0) {
                if (!domain.subclients.empty() && !domain.subclients.count(entity.substr(10)))
                    why = "the domain has no subclient " + entity.substr(10);
            } else if (entity.compare(0, 16, "replication set ") == 0) {
                if (!domain.replicationSets.empty() && !domain.replicationSets.count(entity.substr(16)))
                    why = "the domain has no replication set " + entity.substr(16);
            } else if (entity.compare(0, 8, "library ") == 0) {
                if (!domain.libraries.empty() && !domain.libraries.count(entity.substr(8)))
                    why = "the domain has no library " + entity.substr(8);
            } else if (entity.compare(0, 7, "medium ") == 0) {
                // (A bar code the page marks, "TP0001L6" with "EXW" or
                // "External" written after it as a superscript, is that
                // medium.)
                const std::string name = entity.substr(7);
                auto marked = [&](const std::string& b) {
                    return name.compare(0, b.size(), b) == 0 && name.size() > b.size() &&
                           std::isupper(static_cast<unsigned char>(name[b.size()])) &&
                           std::all_of(name.begin() + static_cast<long>(b.size()), name.end(),
                                       [](unsigned char ch) { return std::isalpha(ch) != 0; });
                };
                if (!domain.media.empty() && !domain.media.count(name) &&
                    std::none_of(domain.media.begin(), domain.media.end(), marked))
                    why = "the media inventory has no medium " + name;
            }
            if (why.empty()) continue;
            std::set<long long> tasks;
            for (const Statement* s : where) tasks.insert(s->task);
            std::string list;
            for (long long t : tasks) list += (list.empty() ? "" : ", ") + std::to_string(t);
            const Statement* s = where.front();
            report(s->task, "named " + entity, entity + " is named in " + list + " (" + fileLabel(s->file) + "); " + why);
        }
    }

    std::vector<LedgerProblem> out;
    for (const auto& key : order) {
        const Found& f = found.at(key);
        out.push_back({f.task, f.first + (f.more ? "; and " + std::to_string(f.more) + " more alike" : "")});
    }
    return out;
}

const std::vector<SilentPage>& silentPages() {
    static const char* const capabilitiesOfNoLibraryOrPolicy =
        "the user capabilities for a user who may see no library or storage policy: the grants it shows are on "
        "clients, client groups and media agents, whose user groups the ledger does not compare (the demo "
        "database's owned-facts rules hold the media agents' and agents' user groups)";
    static const std::vector<SilentPage> table = {
        {77154, 0, false,
         "the backup job summary's summary only: totals of the task's own selection and range, not the domain's now"},
        {77885, 0, false, "the archived messages of a job: their folders and subjects, no entity the ledger holds"},
        {77922, 0, false, "header and notes only"},
        {77993, 0, false, capabilitiesOfNoLibraryOrPolicy},  // stored as such a user
        {0, 7799, true, capabilitiesOfNoLibraryOrPolicy},
        {0, 7731, true,
         "the configuration summary for a user who may see no machine, storage policy, library or schedule of the "
         "sections it selects: the sections left (alerts, compliance objects, record centres, compliance "
         "policies, legal holds, the capabilities of user groups without rights on a library or policy) name no "
         "entity whose facts the ledger holds"},
        {0, 7770, true,
         "NAS archive files on copies the user may not see: an archive file's time, level and file marker, which "
         "no other page states"},
        {77915, 0, true,
         "readiness, resource check only, for a user who may not see the copies: the subclient is written in one "
         "cell with its agent type, instance and backup set (\"Win FS /N/A/defaultBackupSet/default\"), which "
         "a name holding a \"/\" makes ambiguous; its delimited text (77912) states it"},
    };
    return table;
}

void checkLedger(const std::string& database, Result& result) {
    const LedgerDomain domain = ledgerDomain(database);
    Ledger ledger;
    for (const TaskOutcome& t : result.tasks)
        if (t.ran && t.status == 0 && !t.noData) addTaskPages(ledger, domain, t);
    // RPT_SWEEP_LEDGER=FILE: every statement, one a line, for whoever mends
    // what the ledger finds.
    if (const char* dump = std::getenv("RPT_SWEEP_LEDGER")) {
        if (FILE* f = std::fopen(dump, "w")) {
            for (const auto& s : ledger.statements)
                std::fprintf(f, "%s\t%s\t%s\t%lld\t%s\t%zu\n", s.entity.c_str(), s.fact.c_str(),
                             displayOf(s.shown).c_str(), s.task, testfiles::baseName(s.file).c_str(), s.table);
            std::fclose(f);
        }
    }
    // A task read whose pages state nothing the ledger compares: a page the
    // ledger cannot read, unless silentPages() says why it states nothing.
    std::set<long long> stating;
    for (const auto& s : ledger.statements) stating.insert(s.task);
    for (TaskOutcome& t : result.tasks) {
        if (!t.ran || t.status != 0 || t.noData || stating.count(t.task)) continue;
        const bool said = std::any_of(silentPages().begin(), silentPages().end(), [&](const SilentPage& p) {
            return (p.task == t.task || (p.task == 0 && p.type == t.type)) && (!p.asUser || result.user > 0);
        });
        if (!said)
            addProblem(t, result.user, kLedger,
                       "its pages state no fact the ledger reads (" +
                           (t.files.empty() ? std::string() : testfiles::baseName(t.files.front())) + ")");
    }
    for (const LedgerProblem& p : ledgerProblems(ledger, domain)) {
        TaskOutcome* t = result.outcome(p.task);
        if (t) addProblem(*t, result.user, kLedger, p.what);
        else result.general.push_back(std::string(kLedger) + ": " + p.what);
    }
}

}  // namespace sweep
