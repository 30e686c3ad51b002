#include "SweepNames.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "SweepKinds.h"
#include "TestFiles.h"

namespace sweep {

const char* const kNames = "names";

namespace {

std::vector<std::vector<std::string>> rowsIn(const std::string& database, const char* sql) {
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> out;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) out = queryRows(db, sql);
    sqlite3_close(db);
    return out;
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Whether a page says what its second name of a kind is ("Display Name",
// "clientDisplayName", "Alias").
bool saysWhich(const std::string& loweredOutput, const std::string& otherKind) {
    std::string joined;
    for (char c : otherKind)
        if (c != ' ') joined += c;
    return loweredOutput.find(otherKind) != std::string::npos || loweredOutput.find(joined) != std::string::npos;
}

}  // namespace

std::vector<TwoNames> twoNamedThings(const std::string& database) {
    std::vector<TwoNames> out;
    for (const auto& r : rowsIn(database,
                                "SELECT id, name, displayName FROM APP_Client WHERE name <> '' AND displayName <> '' "
                                "AND name <> displayName ORDER BY id"))
        out.push_back({"client " + r[0], r[1], r[2], "display name"});
    for (const auto& r : rowsIn(database,
                                "SELECT LibraryId, LibraryName, AliasName FROM MMLibrary WHERE LibraryName <> '' "
                                "AND AliasName <> '' AND LibraryName <> AliasName ORDER BY LibraryId"))
        out.push_back({"library " + r[0], r[1], r[2], "alias"});
    return out;
}

std::vector<std::string> domainNamesOfThings(const std::string& database) {
    std::vector<std::string> out;
    for (const auto& r : rowsIn(database,
                                "SELECT name FROM APP_Client UNION SELECT displayName FROM APP_Client "
                                "UNION SELECT net_hostname FROM APP_Client UNION SELECT LibraryName FROM MMLibrary "
                                "UNION SELECT AliasName FROM MMLibrary"))
        if (!r[0].empty()) out.push_back(r[0]);
    return out;
}

std::string namedTwice(const std::string& output, const std::vector<TwoNames>& things,
                       const std::vector<std::string>& all) {
    std::set<std::string> names;
    for (const auto& t : things) {
        names.insert(t.name);
        names.insert(t.other);
    }
    const std::set<std::string> wider(all.begin(), all.end());
    std::set<std::string> shown;
    for (const auto& n : hiddenNamesIn(output, names, wider)) shown.insert(n);
    const std::string low = lowered(output);
    std::string out;
    for (const auto& t : things) {
        if (!shown.count(t.name) || !shown.count(t.other) || saysWhich(low, t.otherKind)) continue;
        out += (out.empty() ? "" : "; ") + t.what + " as " + t.name + " and as " + t.other;
    }
    return out;
}

const std::vector<NamesKnown>& namesKnown() {
    // The report kinds that write a client's display name in some tables
    // and its name in others (the media agents of job details, alert and
    // firewall lists, job lists by client name); each leaves the list when
    // its pages name an object one way.
    static const char* const kClientTwice =
        "a client (or media agent) by its display name in some tables and by its name in others, with no caption "
        "that says which";
    static const std::vector<NamesKnown> table = {
        {77150, kClientTwice},  {77151, kClientTwice},  {77152, kClientTwice},  {771510, kClientTwice},
        {77582, kClientTwice},  {77583, kClientTwice},  {77584, kClientTwice},  {77585, kClientTwice},
        {77401, kClientTwice},  {77402, kClientTwice},  {77501, kClientTwice},
        {77884, kClientTwice},  {77951, kClientTwice},  {77957, kClientTwice},  {77959, kClientTwice},
        {77961, kClientTwice},  {77964, kClientTwice},
        // Stored for a user who may see none of it; run as another user,
        // they show the same tables as above.
        {77403, kClientTwice, true}, {77503, kClientTwice, true}, {77965, kClientTwice, true},
    };
    return table;
}

void checkNames(const std::string& database, Result& result) {
    const std::vector<TwoNames> things = twoNamedThings(database);
    const std::vector<std::string> all = domainNamesOfThings(database);
    std::set<long long> stillKnown;
    for (auto& t : result.tasks) {
        for (const auto& f : filesOf(t)) {
            const std::string e = extensionOf(f);
            if (e == "pdf" || e == "zip" || e == "gz") continue;
            const std::string content = testfiles::readFile(f);
            if (content.find('\0') != std::string::npos) continue;
            const std::string what = namedTwice(content, things, all);
            if (what.empty()) continue;
            const std::string text = f.substr(f.rfind('/') + 1) + ": " + what;
            const bool known = std::any_of(namesKnown().begin(), namesKnown().end(),
                                           [&](const NamesKnown& k) { return k.task == t.task; });
            if (known) {
                t.known.push_back(std::string(kNames) + ": " + text);
                stillKnown.insert(t.task);
            }
            else
                addProblem(t, result.user, kNames, text);
        }
    }
    // As stored, a listed task that ran and names each object one way
    // leaves the list.
    if (result.user != 0) return;
    for (const auto& k : namesKnown()) {
        const TaskOutcome* t = result.outcome(k.task);
        if (!k.asUserOnly && t && t->ran && t->status == 0 && !stillKnown.count(k.task))
            result.general.push_back("task " + std::to_string(k.task) + " no longer names an object two ways (" +
                                     kNames + "): remove it from sweep::namesKnown");
    }
}

}  // namespace sweep
