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

// Whether a page captions a column or field by the second name's kind: a
// heading cell "Display Name", a delimited field "Alias", an XML attribute
// or element "clientDisplayName".  The words inside a sentence (a note that
// speaks of display names) caption nothing.
bool captionSays(const std::string& loweredOutput, const std::string& otherKind) {
    auto opens = [](char c) { return c == '>' || c == ',' || c == '\n' || c == '\t' || c == '"' || c == ';'; };
    auto closes = [](char c) { return c == '<' || c == ',' || c == '\n' || c == '\r' || c == '\t' || c == '"' || c == ';'; };
    for (size_t at = loweredOutput.find(otherKind); at != std::string::npos;
         at = loweredOutput.find(otherKind, at + 1)) {
        const size_t end = at + otherKind.size();
        if ((at == 0 || opens(loweredOutput[at - 1])) && (end == loweredOutput.size() || closes(loweredOutput[end])))
            return true;
    }
    std::string joined;
    for (char c : otherKind)
        if (c != ' ') joined += c;
    return loweredOutput.find(joined + "=\"") != std::string::npos || loweredOutput.find(joined + ">") != std::string::npos;
}

// Whether a page says which of an object's two names is which: it pairs
// them, one with the other in brackets ("ma01 (Media Agent 01)"), as the
// names note does, or captions the second name's column.
bool saysWhich(const std::string& output, const std::string& loweredOutput, const TwoNames& t) {
    for (const auto& [a, b] : {std::pair{t.name, t.other}, std::pair{t.other, t.name}})
        for (const std::string& form : {a + " (" + b + ")", htmlEscaped(a) + " (" + htmlEscaped(b) + ")"})
            if (output.find(form) != std::string::npos) return true;
    return captionSays(loweredOutput, t.otherKind);
}

// The output with the host of each share path or address ("\\\\nas01\\...",
// "//ma01/...") blanked: a path names a network host, not the client as
// the page names it.
std::string withoutPathHosts(std::string output) {
    auto host = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'; };
    for (const char* opener : {"\\\\", "//"}) {
        for (size_t at = output.find(opener); at != std::string::npos; at = output.find(opener, at + 2)) {
            for (size_t i = at + 2; i < output.size() && host(output[i]); ++i) output[i] = ' ';
        }
    }
    return output;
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

std::string namedTwice(const std::string& page, const std::vector<TwoNames>& things,
                       const std::vector<std::string>& all) {
    const std::string output = withoutPathHosts(page);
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
        if (!shown.count(t.name) || !shown.count(t.other) || saysWhich(output, low, t)) continue;
        out += (out.empty() ? "" : "; ") + t.what + " as " + t.name + " and as " + t.other;
    }
    return out;
}

const std::vector<NamesKnown>& namesKnown() {
    // A clean text report's section files are data for import, without the
    // header block or the notes: the Details file's Client column holds a
    // client's display name, while its job attempts name the media agent
    // and its protected databases their server by client name, as the HTML
    // of the same options does and pairs in its notes.
    static const char* const kCleanText =
        "by design: a clean text section file has no notes; its Client column holds display names, its job attempts "
        "(media agent) and protected databases (server) client names; the HTML of the same options pairs them in its "
        "notes";
    // The storage policy report's copies, one section file for import: its
    // Media Agent column holds display names, its Drive Pool column each
    // pool's own name, which carries its media agent's client name
    // ("DrivePool(ma01)"); the HTML of the same options pairs the two names
    // of each media agent in its notes.
    static const char* const kPoolNames =
        "by design: a clean text section file has no notes; its Media Agent column holds display names, its Drive "
        "Pool column the pools' own names, which carry their media agents' client names; the HTML of the same "
        "options pairs them in its notes";
    static const std::vector<NamesKnown> table = {
        {77152, kCleanText}, {77583, kCleanText}, {77585, kCleanText}, {77502, kPoolNames},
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
