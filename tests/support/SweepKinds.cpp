#include "SweepKinds.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "SweepFacts.h"
#include "SweepFormat.h"
#include "SweepRegex.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace sweep {

const char* const kNoData = "nodata";
const char* const kHiding = "hiding";
const char* const kLists = "lists";
const char* const kAgree = "agree";
const char* const kNoDataLine = "The report holds no data for the selected criteria.";
const char* const kRightsNoticeLine = "Rows of entities you may not see are left out of this report.";

namespace {
// What a page of status 2 may say instead of the no-data line: why the
// report holds nothing for this user.
const char* const kNoDataReasons[] = {
    "The report holds no jobs.",
    "No replication pairs matched the selection.",
};
}  // namespace

namespace {


bool htmlExt(const std::string& e) { return e == "html" || e == "htm"; }
bool textExt(const std::string& e) { return e == "csv" || e == "txt" || e == "xls" || e == "tsv"; }
bool xmlExt(const std::string& e) { return e == "xml"; }

// What an XML document says: its attribute values and text, the five
// escaped characters read back.
std::string xmlShown(const std::string& xml) {
    std::string out;
    for (size_t i = 0; i < xml.size();) {
        if (xml[i] == '<') {
            // A tag: its quoted attribute values only.
            const size_t end = xml.find('>', i);
            const std::string tag = xml.substr(i, end == std::string::npos ? std::string::npos : end - i);
            for (size_t q = tag.find_first_of("\"'"); q != std::string::npos; q = tag.find_first_of("\"'", q)) {
                const size_t close = tag.find(tag[q], q + 1);
                if (close == std::string::npos) break;
                out += " " + tag.substr(q + 1, close - q - 1) + "\n";
                q = close + 1;
            }
            if (end == std::string::npos) break;
            i = end + 1;
            continue;
        }
        out += xml[i++];
    }
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& e : kEntities)
        for (size_t at = out.find(e.first); at != std::string::npos; at = out.find(e.first, at + 1))
            out.replace(at, std::strlen(e.first), e.second);
    return out;
}

// Blanks (spaces, tabs, line breaks, non-breaking spaces) collapsed to one
// space, trimmed.
std::string collapsed(const std::string& text) {
    std::string out;
    bool blank = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool nbsp = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0;
        if (std::isspace(c) || nbsp) {
            blank = true;
            if (nbsp) ++i;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += static_cast<char>(c);
    }
    return out;
}

// The fields of delimited text, each as written (quotes read).
std::vector<std::string> fieldsOf(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    for (auto& rec : delimited::parse(text, delimiter).records)
        for (auto& f : rec) out.push_back(std::move(f));
    return out;
}

// A line that says that a list or table holds nothing.
bool saysNone(const std::string& line) {
    static const boost::regex none =
        ecmaRegex(R"(^(none|no |n/a|nothing|there (is|are) no|the report holds no)|none[.]?$)", boost::regex::icase);
    return boost::regex_search(collapsed(line).substr(0, 200), none);
}

// The visible text between two places of a page, tags left out.
std::string textBetween(const std::string& html, size_t from, size_t to) {
    return collapsed(htmlcheck::markupText(html.substr(from, to - from)));
}

// An HTML table of captions (a row of header cells, two or more) with no
// row after it, and no line after the table that says there is none; ""
// when there is none such.
std::string emptyHtmlTable(const std::string& html) {
    const auto tables = htmlcheck::tableMarkup(html);
    for (size_t i = 0; i < tables.size(); ++i) {
        const auto& rows = tables[i].rows;
        if (rows.empty()) continue;
        const auto& last = rows.back();
        size_t headers = 0;
        for (const auto& c : last) headers += htmlcheck::captionCell(c) ? 1 : 0;
        if (last.size() < 2 || headers != last.size()) continue;
        // What follows the table up to the next table: its own "none".
        const size_t end = std::min(tables[i].end, html.size());
        size_t next = html.size();
        for (const char* tag : {"<table", "<TABLE", "<Table"}) next = std::min(next, html.find(tag, end));
        if (saysNone(textBetween(html, end, next))) continue;
        std::string captions;
        for (const auto& c : last) captions += (captions.empty() ? "" : ", ") + htmlcheck::markupText(c.markup);
        return "table " + std::to_string(i + 1) + " (" + captions + ") has no row and no line that says there is none";
    }
    return "";
}

// Whether an HTML page has a row of data under captions: a row of two
// cells or more, none of them a caption, after a row of captions.
bool dataRowIn(const std::string& html) {
    // A label in bold before its value: a row of a record shown field by
    // field (the condensed job history), "<strong>Client</strong> | sqlprod01".
    static const boost::regex label =
        ecmaRegex(R"(^\s*(<font[^>]*>)?\s*<(strong|b)>[^<]*</(strong|b)>\s*(</font>)?\s*$)", boost::regex::icase);
    for (const auto& table : htmlcheck::tableMarkup(html)) {
        bool captions = false;
        for (const auto& row : table.rows) {
            size_t headers = 0;
            for (const auto& c : row) headers += htmlcheck::captionCell(c) ? 1 : 0;
            if (row.size() >= 2 && headers == row.size()) captions = true;
            else if (captions && row.size() >= 2 && headers == 0) return true;
            else if (row.size() == 2 && headers == 0 && boost::regex_match(row[0].markup, label) &&
                     !boost::regex_match(row[1].markup, label) && !saysNone(collapsed(visibleText(row[1].markup))))
                return true;
        }
    }
    return false;
}

// The first "No ... found ..." sentence of a text.
std::string noneFound(const std::string& shown) {
    static const boost::regex none = ecmaRegex(R"(No [^.\n]* (was|were) found[^.\n]*\.?)");
    boost::smatch m;
    return boost::regex_search(shown, m, none) ? m[0].str() : "";
}

// A line of captions in delimited text (two fields or more, each a word or
// words: no figure, no label's colon) with no row under it and no line
// after it that says there is none; "" when there is none such.
std::string emptyTextTable(const std::string& text, char delimiter) {
    const delimited::Records r = delimited::parse(text, delimiter);
    if (!r.error.empty()) return "";
    static const boost::regex caption = ecmaRegex(R"([A-Za-z][A-Za-z ()/%&'-]*)");
    auto fields = [](std::vector<std::string> rec) {
        if (rec.size() > 1 && rec.back().empty()) rec.pop_back();
        for (auto& f : rec) f = collapsed(f);
        return rec;
    };
    for (size_t i = 0; i < r.records.size(); ++i) {
        const auto rec = fields(r.records[i]);
        if (rec.size() < 2) continue;
        const auto before = i > 0 ? fields(r.records[i - 1]) : std::vector<std::string>{};
        if (before.size() >= 2) continue;  // inside a table
        bool captions = true;
        for (const auto& f : rec) captions = captions && boost::regex_match(f, caption) && !saysNone(f);
        if (!captions) continue;
        // The next line that is not blank: a row under it, as wide.
        size_t n = i + 1;
        while (n < r.records.size() && fields(r.records[n]) == std::vector<std::string>{""}) ++n;
        if (n < r.records.size() && fields(r.records[n]).size() == rec.size()) continue;
        // What follows up to the next table: its own "none".
        bool none = false;
        for (size_t k = i + 1; k < r.records.size() && !none; ++k) {
            const auto after = fields(r.records[k]);
            if (after.size() >= 2) break;
            none = !after.empty() && saysNone(after[0]);
        }
        if (none) continue;
        std::string list;
        for (const auto& f : rec) list += (list.empty() ? "" : ", ") + f;
        return "line " + std::to_string(i + 1) + " (" + list + ") has no row and no line that says there is none";
    }
    return "";
}

}  // namespace

std::string noDataProblem(const std::string& output, const std::string& ext, char delimiter, bool noData) {
    std::string shown;
    if (htmlExt(ext)) {
        shown = collapsed(visibleText(output));
    } else if (textExt(ext)) {
        for (const auto& f : fieldsOf(output, delimiter)) shown += collapsed(f) + "\n";
    } else if (xmlExt(ext)) {
        shown = collapsed(xmlShown(output));
    } else {
        return "";
    }
    const bool says = shown.find(kNoDataLine) != std::string::npos;
    // A kind's own words for it ("No stub recall jobs were found for the
    // selected criteria."), or why the user sees nothing.
    bool why = false;
    static const std::string found = " found for the selected criteria.";
    for (size_t at = shown.find(found); at != std::string::npos && !why; at = shown.find(found, at + 1)) {
        const size_t stop = shown.find_last_of(".\n", at);
        const size_t start = shown.find("No ", stop == std::string::npos ? 0 : stop);
        why = start != std::string::npos && start < at &&
              (shown.compare(at - 4, 4, " was") == 0 || shown.compare(at - 5, 5, " were") == 0);
    }
    for (const char* reason : kNoDataReasons) why = why || shown.find(reason) != std::string::npos;
    if (noData) return says || why ? "" : "its report status is 2 (no data) and the page has no no-data line";
    if (says) return "the page says \"" + std::string(kNoDataLine) + "\" while the report status is 0";
    if (htmlExt(ext) && why && !dataRowIn(output))
        return "the page shows no row and says there is none (\"" + noneFound(shown) +
               "\") while the report status is 0";
    if (xmlExt(ext)) return "";
    return htmlExt(ext) ? emptyHtmlTable(output) : emptyTextTable(output, delimiter);
}

void checkNoData(Result& result) {
    for (TaskOutcome& t : result.tasks) {
        if (!t.ran || t.status != 0) continue;
        // A report of several files in one format (the sections of delimited
        // text) says it once: in one of them.
        // By format (HTML, text or XML): files without the line.
        std::map<std::string, std::vector<std::string>> silent;
        std::map<std::string, size_t> files;
        for (const auto& f : t.files) {
            const std::string ext = extensionOf(f);
            if (!htmlExt(ext) && !textExt(ext) && !xmlExt(ext)) continue;
            const std::string format = htmlExt(ext) ? "html" : xmlExt(ext) ? "xml" : "text";
            ++files[format];
            const std::string what = noDataProblem(testfiles::readFile(f), ext, t.delimiter, t.noData);
            if (what.empty()) continue;
            if (t.noData)
                silent[format].push_back(testfiles::baseName(f) + ": " + what);
            else
                addProblem(t, result.user, kNoData, testfiles::baseName(f) + ": " + what);
        }
        for (const auto& s : silent)
            if (s.second.size() == files[s.first]) addProblem(t, result.user, kNoData, s.second.front());
    }
}

// --- over-hiding ---

std::vector<ClientNames> domainClients(const std::string& database) {
    std::vector<ClientNames> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        for (const auto& row : queryRows(db, "SELECT id, name, displayName, net_hostname FROM APP_Client ORDER BY id")) {
            ClientNames c;
            c.id = std::stoll(row[0]);
            for (size_t i = 1; i < row.size(); ++i)
                if (!row[i].empty() && std::find(c.names.begin(), c.names.end(), row[i]) == c.names.end())
                    c.names.push_back(row[i]);
            out.push_back(std::move(c));
        }
    sqlite3_close(db);
    return out;
}

namespace {
// Calls `read` with the text of each output a reader reads as text: not a
// PDF or an archive, and not a file that holds a NUL byte.
template <typename Read>
void forEachTextOutput(const std::vector<std::string>& files, Read read) {
    for (const auto& f : files) {
        const std::string e = extensionOf(f);
        if (e == "pdf" || e == "zip" || e == "gz") continue;
        const std::string content = testfiles::readFile(f);
        if (content.find('\0') == std::string::npos) read(content);
    }
}
}  // namespace

std::set<long long> clientsNamedIn(const std::vector<std::string>& files, const std::vector<ClientNames>& clients) {
    std::set<std::string> all;
    for (const auto& c : clients) all.insert(c.names.begin(), c.names.end());
    std::set<std::string> shown;
    forEachTextOutput(files, [&](const std::string& content) {
        for (const auto& n : hiddenNamesIn(content, all, {})) shown.insert(n);
    });
    std::set<long long> out;
    for (const auto& c : clients)
        for (const auto& n : c.names)
            if (shown.count(n)) out.insert(c.id);
    return out;
}

namespace {

sqlite3* openReadOnly(const std::string& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::vector<std::vector<std::string>> rowsOf(const std::string& database, const std::string& sql) {
    sqlite3* db = openReadOnly(database);
    std::vector<std::vector<std::string>> out;
    if (db) out = queryRows(db, sql.c_str());
    sqlite3_close(db);
    return out;
}

}  // namespace

std::string DomainThing::key() const { return kind + " " + std::to_string(id); }

std::vector<DomainThing> domainThings(const std::string& database) {
    std::vector<DomainThing> out;
    // One query per kind, so that a database without one kind's tables
    // (a test's) still gives the others.
    const char* const kinds[] = {
        "SELECT 'client', id, 0, name, displayName, net_hostname FROM APP_Client",
        "SELECT 'media agent', c.id, 0, c.name, c.displayName, c.net_hostname FROM APP_Client c"
        " WHERE EXISTS (SELECT 1 FROM MMHost h WHERE h.ClientId = c.id)",
        "SELECT 'storage policy', id, 0, name, NULL, NULL FROM archGroup",
        "SELECT 'library', LibraryId, 0, LibraryName, AliasName, NULL FROM MMLibrary",
        "SELECT 'job', b.jobId, a.clientId, b.jobId, NULL, NULL FROM JMBkpStats b JOIN APP_Application a ON a.id = b.appId",
    };
    std::vector<std::vector<std::string>> rows;
    for (const char* sql : kinds) {
        const auto some = rowsOf(database, std::string(sql) + " ORDER BY 2");
        rows.insert(rows.end(), some.begin(), some.end());
    }
    for (const auto& row : rows) {
        DomainThing t;
        t.kind = row[0];
        t.id = std::stoll(row[1]);
        t.client = std::stoll(row[2]);
        for (size_t i = 3; i < row.size(); ++i)
            if (!row[i].empty() && std::find(t.names.begin(), t.names.end(), row[i]) == t.names.end())
                t.names.push_back(row[i]);
        out.push_back(std::move(t));
    }
    return out;
}

std::set<std::string> visibleThings(const std::string& database, long long user) {
    const std::string u = std::to_string(user);
    std::set<std::string> out;
    const std::string kinds[] = {
        "SELECT 'client', clientId FROM rpt_jc_client_visible WHERE userId = " + u,
        "SELECT 'library', entityId FROM rpt_readiness_visible WHERE userId = " + u + " AND entityType = 4",
        "SELECT 'storage policy', policyId FROM rpt_policy_visible WHERE userId = " + u,
        "SELECT 'job', b.jobId FROM JMBkpStats b JOIN APP_Application a ON a.id = b.appId"
        " JOIN rpt_jc_client_visible v ON v.clientId = a.clientId AND v.userId = " + u,
    };
    for (const auto& sql : kinds)
        for (const auto& row : rowsOf(database, sql)) out.insert(row[0] + " " + row[1]);
    return out;
}

std::set<std::string> thingsNamedIn(const std::vector<std::string>& files, const std::vector<DomainThing>& things) {
    std::set<std::string> names;
    std::set<std::string> jobs;
    for (const auto& t : things)
        (t.kind == "job" ? jobs : names).insert(t.names.begin(), t.names.end());
    static const boost::regex number = ecmaRegex("(^|[^0-9A-Za-z_])([0-9]{5,})(?![0-9A-Za-z_])");
    std::set<std::string> shown;
    forEachTextOutput(files, [&](const std::string& content) {
        for (const auto& n : hiddenNamesIn(content, names, {})) shown.insert(n);
        for (boost::sregex_iterator it(content.begin(), content.end(), number), end; it != end; ++it)
            if (jobs.count((*it)[2].str())) shown.insert((*it)[2].str());
    });
    std::set<std::string> out;
    for (const auto& t : things)
        for (const auto& n : t.names)
            if (shown.count(n)) out.insert(t.key());
    return out;
}

std::vector<std::string> filesOf(const TaskOutcome& t) {
    std::vector<std::string> out;
    for (const auto& f : t.files) {
        std::vector<std::string> below;
        testfiles::listFilesBelow(f, below);
        if (below.empty())
            out.push_back(f);
        else
            out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

// --- over-hiding, row by row ---

EntityNames entityNames(const std::string& database) {
    EntityNames out;
    const char* const kinds[] = {
        "SELECT 'c' || id, name, displayName, net_hostname FROM APP_Client",
        "SELECT 'p' || id, name, NULL, NULL FROM archGroup",
        "SELECT 'l' || LibraryId, LibraryName, AliasName, NULL FROM MMLibrary",
        "SELECT 'g' || id, name, NULL, NULL FROM APP_ClientGroup",
        "SELECT 's' || storeId, name, NULL, NULL FROM RptSpStore",
    };
    for (const char* sql : kinds)
        for (const auto& row : rowsOf(database, sql))
            for (size_t i = 1; i < row.size(); ++i)
                if (!row[i].empty()) out.names.emplace_back(row[i], row[0]);
    std::stable_sort(out.names.begin(), out.names.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& row :
         rowsOf(database, "SELECT b.jobId, 'c' || a.clientId FROM JMBkpStats b JOIN APP_Application a ON a.id = b.appId"))
        out.jobs[row[0]] = row[1];
    return out;
}

std::set<std::string> visibleEntities(const std::string& database, long long user) {
    const std::string u = std::to_string(user);
    std::set<std::string> out;
    const std::string kinds[] = {
        "SELECT 'c' || clientId FROM rpt_jc_client_visible WHERE userId = " + u,
        "SELECT 'm' || entityId FROM rpt_readiness_visible WHERE entityType = 3 AND userId = " + u,
        "SELECT 'l' || entityId FROM rpt_readiness_visible WHERE entityType = 4 AND userId = " + u,
        "SELECT 'p' || policyId FROM rpt_policy_visible WHERE userId = " + u,
        "SELECT 'g' || clientGroupId FROM rpt_client_group_visible WHERE userId = " + u,
        // A deduplication store is seen by its copy's storage policy.
        "SELECT 's' || s.storeId FROM RptSpStore s JOIN archGroupCopy g ON g.id = s.copyId"
        " JOIN rpt_policy_visible v ON v.policyId = g.archGroupId AND v.userId = " + u,
        "SELECT 'j' || b.jobId FROM JMBkpStats b JOIN APP_Application a ON a.id = b.appId"
        " JOIN rpt_jc_client_visible v ON v.clientId = a.clientId AND v.userId = " + u,
    };
    for (const auto& sql : kinds)
        for (const auto& row : rowsOf(database, sql)) out.insert(row[0]);
    return out;
}

namespace {
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
}  // namespace

std::vector<std::set<std::string>> cellEntities(const std::vector<std::string>& cells, const EntityNames& names) {
    static const boost::regex number = ecmaRegex("[0-9]{5,}");
    std::vector<std::set<std::string>> out(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) {
        std::string text = cells[c];
        for (const auto& n : names.names) {
            for (size_t at = text.find(n.first); at != std::string::npos; at = text.find(n.first, at + 1)) {
                const size_t end = at + n.first.size();
                if ((at > 0 && nameChar(text[at - 1])) || (end < text.size() && nameChar(text[end]))) continue;
                out[c].insert(n.second);
                // Read once: a shorter name inside it is no name of its own.
                std::fill(text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(end), ' ');
            }
        }
        for (boost::sregex_iterator it(text.begin(), text.end(), number), e; it != e; ++it) {
            const size_t at = static_cast<size_t>(it->position()), end = at + static_cast<size_t>(it->length());
            if ((at > 0 && nameChar(text[at - 1])) || (end < text.size() && nameChar(text[end]))) continue;
            if (names.jobs.count(it->str())) out[c].insert("j" + it->str());
        }
    }
    return out;
}

std::vector<FileTables> tablesOf(const std::vector<std::string>& files, char delimiter) {
    static const boost::regex digits = ecmaRegex("[0-9]+");
    // A mark raised beside a name (a client of another domain's "External")
    // is a word of its own, no part of the name.
    static const boost::regex raised = ecmaRegex("<sup\\b", boost::regex::icase);
    std::vector<FileTables> out;
    for (const auto& f : files) {
        const std::string e = extensionOf(f);
        if (!htmlExt(e) && !textExt(e)) continue;
        std::string content = testfiles::readFile(f);
        if (htmlExt(e)) content = boost::regex_replace(content, raised, std::string(" $&"));
        FileTables t;
        t.file = boost::regex_replace(f.substr(f.find_last_of('/') + 1), digits, std::string("#"));
        t.tables = htmlExt(e) ? htmlTables(content) : textTables(content, delimiter);
        out.push_back(std::move(t));
    }
    return out;
}

namespace {

bool holds(const std::set<std::string>& wider, const std::set<std::string>& part) {
    return std::includes(wider.begin(), wider.end(), part.begin(), part.end());
}

// Whether the user may see every entity of a cell: a client under a
// caption of media agents also as a media agent ("m9").
bool seesCell(const std::set<std::string>& visible, const std::set<std::string>& cell, const std::string& caption) {
    std::string lower;
    for (char ch : caption) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool agents = lower.find("media agent") != std::string::npos;
    for (const auto& e : cell)
        if (!visible.count(e) && !(agents && e[0] == 'c' && visible.count("m" + e.substr(1)))) return false;
    return true;
}

// A table of a file by its captions; one whose first row names entities is
// a table without captions (its first row is data, which reads alike in
// both runs only by chance), known by its width.
std::string headerKey(const std::string& file, const std::vector<std::string>& header, const EntityNames& names) {
    std::string key = file + "\n" + std::to_string(header.size());
    for (const auto& cell : cellEntities(header, names))
        if (!cell.empty()) return key;
    for (const auto& h : header) key += "\n" + h;
    return key;
}

std::string shortText(const std::string& text) {
    std::string t = text.substr(0, 80);
    return text.size() > 80 ? t + "..." : t;
}

}  // namespace

std::vector<std::string> rowsNotShown(const std::vector<FileTables>& admin, const std::vector<FileTables>& user,
                                      const EntityNames& names, const std::set<std::string>& visible,
                                      const RowExcepted& excepted) {
    struct UserRow {
        const std::vector<std::string>* cells;
        std::vector<std::set<std::string>> entities;
    };
    std::map<std::string, std::vector<UserRow>> userRows;
    std::set<std::string> userTables;  // the keys of the user's tables, with rows or without
    for (const auto& f : user)
        for (const auto& t : f.tables) {
            userTables.insert(headerKey(f.file, t.header, names));
            for (const auto& row : t.rows)
                userRows[headerKey(f.file, t.header, names)].push_back({&row, cellEntities(row, names)});
        }
    std::vector<std::string> out;
    std::set<std::string> said;
    for (const auto& f : admin)
        for (const auto& t : f.tables) {
            const auto theirs = userRows.find(headerKey(f.file, t.header, names));
            for (const auto& row : t.rows) {
                const auto entities = cellEntities(row, names);
                std::vector<size_t> seenCells;
                std::set<std::string> seen, hidden;
                HiddenByCaption hiddenUnder;
                bool mixed = false;
                for (size_t c = 0; c < entities.size(); ++c) {
                    if (entities[c].empty()) continue;
                    if (seesCell(visible, entities[c], t.header[c])) {
                        seenCells.push_back(c);
                        seen.insert(entities[c].begin(), entities[c].end());
                    } else {
                        mixed = true;
                        for (const auto& e : entities[c])
                            if (!visible.count(e)) hidden.insert(e), hiddenUnder[t.header[c]].insert(e);
                    }
                }
                if (seenCells.empty() || (excepted && excepted(seen, hidden, hiddenUnder))) continue;
                // The row is found by its job where it names one, else by its
                // first cell of a client, else by its first cell the user may
                // see.  A row that also names what the user may not see is
                // compared only by its job or client: by a group or a policy
                // it would meet another client's row.
                auto holding = [&](char kind) {
                    for (size_t c : seenCells)
                        if (std::any_of(entities[c].begin(), entities[c].end(),
                                        [kind](const std::string& e) { return e[0] == kind; }) &&
                            // (a client seen as a media agent is no row's own)
                            seesCell(visible, entities[c], ""))
                            return c;
                    return entities.size();
                };
                size_t first = holding('j');
                const bool byJob = first < entities.size();
                if (!byJob) first = holding('c');
                if (first == entities.size()) {
                    if (mixed) continue;
                    first = seenCells.front();
                }
                const UserRow* best = nullptr;
                size_t bestCount = 0;
                size_t bestSame = 0;
                if (theirs != userRows.end())
                    for (const UserRow& u : theirs->second) {
                        if (!holds(u.entities[first], entities[first])) continue;
                        // Where the row names what the user may not see, his
                        // row names nothing else (another data path of the
                        // same client names another media agent there).
                        bool other = false;
                        for (size_t c = 0; c < entities.size() && !other; ++c)
                            other = !entities[c].empty() && !seesCell(visible, entities[c], t.header[c]) &&
                                    !holds(entities[c], u.entities[c]);
                        if (other) continue;
                        size_t count = 0, same = 0;
                        for (size_t c : seenCells) count += holds(u.entities[c], entities[c]) ? 1 : 0;
                        // Of the rows that hold what it names, the one most
                        // like it (the client's subclient of the same name,
                        // not another of its subclients whose cell is empty
                        // where this one's name is hidden).
                        for (size_t c = 0; c < row.size() && c < u.cells->size(); ++c)
                            same += (*u.cells)[c] == row[c] ? 1 : 0;
                        if (!best || count > bestCount || (count == bestCount && same > bestSame))
                            best = &u, bestCount = count, bestSame = same;
                        if (count == seenCells.size() && same == row.size()) break;
                    }
                std::string what;
                std::string rowText = row[first];
                for (size_t c : seenCells)
                    if (c != first) rowText += " | " + row[c];
                // (A row that names what the user may not see may be one the
                // report's rule leaves out: it is compared where it is.)
                if (!best) {
                    // A row missing: a job's is the page's check (its id named
                    // nowhere); a row of a table the user's page does not
                    // have has nothing to be found by.  A row that names
                    // what the user may not see is his client's all the
                    // same, that name hidden in it.
                    if (byJob || !userTables.count(headerKey(f.file, t.header, names))) continue;
                    what = f.file + ": the administrator's row of " + shortText(rowText) + " (under \"" +
                           t.header[first] + "\") is not in this run";
                } else if (bestCount < seenCells.size()) {
                    for (size_t c : seenCells)
                        if (!holds(best->entities[c], entities[c])) {
                            what = f.file + ": the administrator's row of " + shortText(row[first]) + " reads \"" +
                                   shortText(row[c]) + "\" under \"" + t.header[c] + "\", this run's \"" +
                                   shortText((*best->cells)[c]) + "\"";
                            break;
                        }
                }
                // A name the user may not see is hidden in his row, not
                // written as none.
                if (best && what.empty())
                    for (size_t c = 0; c < entities.size() && c < best->cells->size(); ++c) {
                        if (entities[c].empty() || seesCell(visible, entities[c], t.header[c])) continue;
                        const std::string& theirsText = (*best->cells)[c];
                        if (theirsText.find_first_not_of(" \t") != std::string::npos && theirsText != "N/A") continue;
                        what = f.file + ": the administrator's row of " + shortText(row[first]) + " names \"" +
                               shortText(row[c]) + "\" under \"" + t.header[c] + "\", which this run reads \"" +
                               theirsText + "\", not hidden";
                        break;
                    }
                if (!what.empty() && said.insert(what).second) out.push_back(what);
            }
        }
    return out;
}

namespace {

AdminRun& processAdminRun() {
    static AdminRun run;
    return run;
}

// The tasks stored as the administrator: owner and user 1, and the user
// of their common options 1 where they name one.
std::set<long long> adminTasks(const std::string& database) {
    std::set<long long> out;
    sqlite3* db = nullptr;
    static const boost::regex otherUser = ecmaRegex("<commonOpt\\b[^>]*\\buserId=\"(?!1\")[^\"]*\"");
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        for (const auto& row :
             queryRows(db, "SELECT taskId, xmlOptions FROM TM_Task WHERE reportType <> 0 AND ownerId = 1 AND userId = 1"))
            if (!boost::regex_search(row[1], otherUser)) out.insert(std::stoll(row[0]));
    sqlite3_close(db);
    return out;
}

}  // namespace

AdminRun adminRunOf(const std::string& database, const Result& asStored) {
    AdminRun run;
    const std::vector<DomainThing> things = domainThings(database);
    const std::set<long long> admin = adminTasks(database);
    for (const auto& t : asStored.tasks)
        if (t.ran && t.status == 0 && admin.count(t.task)) {
            run.named[t.task] = thingsNamedIn(filesOf(t), things);
            run.tables[t.task] = tablesOf(filesOf(t), t.delimiter);
        }
    run.made = !run.named.empty();
    return run;
}

void recordAdminRun(const AdminRun& run) {
    if (!processAdminRun().made) processAdminRun() = run;
}

const AdminRun& adminRun(const std::string& prepared, unsigned parallel) {
    if (!processAdminRun().made) {
        char pattern[] = "/tmp/rpt-sweep-admin-XXXXXX";
        if (::mkdtemp(pattern)) {
            const std::string scratch = pattern;
            // Only what checkHiding compares: the administrator's checks are
            // the sweep as stored, not a sweep as a user's.
            referenceRun(scratch + "/home", parallel, prepared);  // records it
            removeTempTree(scratch);
        }
    }
    return processAdminRun();
}

const std::vector<HidingException>& hidingExceptions() {
    // The rules of report kinds that leave out a client the user may see.
    static const char* const kAgingCopies =
        "the data aging report simulates and lists only the copies of the storage policies the user may see "
        "(daTSRptGetAppIdToAge), its job table grouped copy by copy; users 3, 5 and 7 are granted no storage "
        "policy, so every job row of their clients lies under a policy they may not see";
    static const char* const kMovementJobOfMa01 =
        "the media movement report lists the movements of the media a user may see (its library and the storage "
        "policy of its copy); TP0001L6 of TapeLib01, which ma01's job 3001014 takes out, lies under Server Plan, "
        "and user 7 is granted neither";
    static const char* const kJobsOnMediaOfSqlprod01 =
        "the media information report lists a medium, with the ids of the jobs on it, only to a user who may see "
        "its library and the storage policy of its copy (rpt_media_job_medium); sqlprod01's jobs lie on disk "
        "volumes of DiskLib01, Server Plan's DISK_V01 and DISK_V02 and Database Plan's DISK_V04, users 3, 5 and "
        "7 are granted no library, and jsmith, granted DiskLib01 and Server Plan, is not granted Database Plan";
    // The jobs on media of the storage policies the user may see.
    static const char* const kJobsOnMediaOfSeenPolicies =
        "SELECT 'job ' || jm.jobId FROM RptJhJobMedia jm JOIN RptMdMedium d ON d.mediaId = jm.mediaId"
        " JOIN archGroupCopy c ON c.id = d.copyId"
        " WHERE c.archGroupId IN (SELECT policyId FROM rpt_policy_visible WHERE userId = ?)";
    static const char* const kNoPolicyGranted =
        "the storage policy report lists only the storage policies the user may see, and under each the "
        "subclients, copies and stores of that policy (canSeeArchiveGroup: a grant on the policy or on every "
        "policy, the user's own or a group's); users 3, 5 and 7 are granted no storage policy, and the report "
        "names a client only under a policy";
    static const char* const kDataAgingJobOfTheDomain =
        "an administrative job is shown to a user who may see every storage policy, library, media agent and "
        "client it names (RptAdminHistoryInfo; one that names none of them and updated or monitored no client "
        "the user may see is a job of the whole domain); fileserver01, Server Plan and DiskLib01 are named only "
        "by the data aging job 33077851, whose options, which its row lists, age all storage policy copies, Tape "
        "Library 01, Disk Library 01 and a copy of Server Plan besides fileserver01";
    static const char* const kAuxCopyOnTapeLib01 =
        "an administrative job is shown to a user who may see every storage policy, library, media agent and "
        "client it names (RptAdminHistoryInfo); the auxiliary copies 3200001 of 77411 and 33077751 of "
        "77751-77753 copy Server Plan's jobs to Offsite Tape in TapeLib01 through ma01, which jsmith may not "
        "see, and they are those tasks' only jobs of Server Plan";
    static const char* const kLaptopAuxCopiesOnTapeLib01 =
        "an administrative job is shown to a user who may see every storage policy, library, media agent and "
        "client it names (RptAdminHistoryInfo); the job history names Laptop Plan only by the weekly auxiliary "
        "copies of Laptop Secondary (3211100-3211108), which copy to tapes of TapeLib01 through ma01, and "
        "atorres may see neither";
    static const char* const kCatalogJobOfTheDomain =
        "an administrative job that names no storage policy, library, media agent or client is a job of the "
        "whole domain (RptAdminHistoryInfo); the catalog job 33080011 names none, and the catalogue of its "
        "medium lists backup jobs of fileserver01, mgmtsrv01 and sqlprod01";
    static const char* const kTrackedSubclientsOfOthers =
        "job status tracking lists the subclients of the clients the user may see (RptBkpStatusTracking); 77231 "
        "tracks mgmtsrv01 and fileserver01 alone, whose subclients name Server Plan and Disk Library 01, and "
        "jsmith may see neither client";
    static const char* const kReadinessOfOthersSubclients =
        "the readiness report lists the subclients of the clients the user may see (the readiness procedures "
        "show the clients of the request's user); Server Plan is named only by the subclients of fileserver01, "
        "which jsmith may not see";
    static const char* const kReadinessOfOthersDataPaths =
        "the readiness report lists the subclients of the clients the user may see, each with the data paths of "
        "its storage policy (the readiness procedures show the clients of the request's user): a media agent "
        "named only in the data paths of other clients' subclients is not named";
    // The media agents of the readiness network rows (RptHCRNetworkRow)
    // of which none is a row of a client the user may see.
    static const char* const kDataPathMediaAgentsOfOthers =
        "SELECT DISTINCT n.o_mediaAgentName FROM RptHCRNetworkRow n WHERE n.o_mediaAgentName <> ''"
        " AND NOT EXISTS (SELECT 1 FROM RptHCRNetworkRow m WHERE m.o_mediaAgentName = n.o_mediaAgentName"
        " AND m.o_clientId IN (SELECT entityId FROM rpt_readiness_visible WHERE userId = ? AND entityType = 1))";
    static const char* const kMediaOfTapeLib01 =
        "a medium is shown to a user who may see its library and its copy's storage policy (rpt_media_job_medium); "
        "the media of Server Plan that 77664 (Tape Library 01 alone) and the media movements (media 1, 2 and "
        "101-103) name lie in Tape Library 01, which jsmith may not see";
    static const char* const kLaptopJobsOnLaptopPlanMedia =
        "a medium is shown, with the ids of the jobs it holds, to a user who may see its library and its copy's "
        "storage policy (rpt_media_job_medium); the jobs of laptop_01 and laptopx01 lie on Laptop Plan's disk "
        "volumes DISK_V05 and DISK_V06 in Disk Library 01 and on its tape TP0007L8 in Tape Library 01, and users "
        "3 and 6 may see no library";
    static const char* const kLaptopTapeInTapeLib01 =
        "a medium is shown to a user who may see its library and its copy's storage policy "
        "(rpt_media_job_medium); Laptop Plan's one medium, Laptop Secondary's tape TP0007L8, lies in Tape "
        "Library 01, and atorres, granted Laptop Plan, may see no library";
    static const char* const kIndexCacheOfMa01 =
        "the index-cache content is listed for the media agents the user may see (Sec_getUserCredsByType, entity "
        "type 3); fileserver01's jobs 3000302, 3000304, 3000306 and 3000404 and laptop_01's job 3001202 are named "
        "only by their indexes in ma01's index cache (in 77318 their clients themselves too), and neither user 3, "
        "granted ma02 alone, nor user 6 may see ma01";
    // What the client sections of 77310 and 77319 name: the client itself
    // and every job that has no index file.
    static const char* const kFileserverJobsShown =
        "SELECT 'fileserver01' UNION SELECT 'job ' || jobId FROM JMBkpStats"
        " WHERE jobId NOT IN (SELECT jobId FROM archFile WHERE fileType = 2)";
    static const char* const kLaptopJobsShown =
        "SELECT 'laptop_01' UNION SELECT 'job ' || jobId FROM JMBkpStats"
        " WHERE jobId NOT IN (SELECT jobId FROM archFile WHERE fileType = 2)";
    static const char* const kStoreOfAnotherPolicy =
        "a deduplication store is listed, with the job that retains it and its partitions' media agents and last "
        "deduplication database backups, under its storage policy, only for a user who may see that policy "
        "(canSeeArchiveGroup); Database Plan's store SP3_Primary_Store is retained by sqlprod01's job 3000540, "
        "and no restricted demo user is granted Database Plan; ma02's job 3001100 is named only as the last "
        "deduplication database backup of partitions of Server Plan's and Laptop Plan's stores";
    // Every job but those that retain a store of a policy the user may not
    // see or back up a partition of one, and sqlprod01 itself.
    static const char* const kStoreJobsShown =
        "SELECT 'job ' || b.jobId FROM JMBkpStats b WHERE b.jobId NOT IN (SELECT s.retainedByJobId FROM RptSpStore s"
        " JOIN archGroupCopy c ON c.id = s.copyId WHERE c.archGroupId NOT IN"
        " (SELECT policyId FROM rpt_policy_visible WHERE userId = ?)) AND b.jobId NOT IN (SELECT p.lastDDBBackupJobId"
        " FROM RptSpStorePartition p JOIN RptSpStore s ON s.storeId = p.storeId JOIN archGroupCopy c ON c.id ="
        " s.copyId WHERE c.archGroupId NOT IN (SELECT policyId FROM rpt_policy_visible WHERE userId = ?))"
        " UNION SELECT 'sqlprod01'";
    // The rules of kinds that leave out a media agent the user may see, for
    // every user, each with the query of the media agents it leaves out.
    static const char* const kAdminJobsOfHiddenPlaces =
        "an administrative job is shown to a user who may see every storage policy, library, media agent and "
        "client it names (RptAdminHistoryInfo): a media agent that administrative jobs name only beside a "
        "storage policy or library the user may not see is not named";
    // The media agents of administrative jobs (RptJhAdminJob) of which none
    // names only storage policies (its own or its copy's) and libraries
    // the user may see.
    static const char* const kAdminJobMediaAgentsHidden =
        "SELECT c.name FROM APP_Client c WHERE c.id IN (SELECT mediaAgentId FROM RptJhAdminJob)"
        " AND NOT EXISTS (SELECT 1 FROM RptJhAdminJob j LEFT JOIN archGroupCopy k ON k.id = j.agcId"
        " WHERE j.mediaAgentId = c.id"
        " AND (coalesce(j.agId, 0) <= 0 OR j.agId IN (SELECT policyId FROM rpt_policy_visible WHERE userId = ?))"
        " AND (k.id IS NULL OR k.archGroupId IN (SELECT policyId FROM rpt_policy_visible WHERE userId = ?))"
        " AND (coalesce(j.libraryId, 0) <= 0 OR j.libraryId IN"
        " (SELECT entityId FROM rpt_readiness_visible WHERE userId = ? AND entityType = 4)))";
    static const char* const kMediaAgentsOfHiddenLibraries =
        "a medium is shown, with its library's media agents and the jobs it holds, to a user who may see its "
        "library and its copy's storage policy (rpt_media_job_medium): a media agent that only libraries the "
        "user may not see list is not named";
    // The media agents that the media reports' libraries (RptMdLibrary)
    // list, none of them a library the user may see.
    static const char* const kMediaAgentsOfLibrariesHidden =
        "SELECT c.name FROM APP_Client c WHERE EXISTS (SELECT 1 FROM RptMdLibrary l"
        " WHERE instr(',' || replace(l.maNames, ' ', '') || ',', ',' || c.name || ',') > 0)"
        " AND NOT EXISTS (SELECT 1 FROM RptMdLibrary l WHERE l.libraryId IN"
        " (SELECT entityId FROM rpt_readiness_visible WHERE userId = ? AND entityType = 4)"
        " AND instr(',' || replace(l.maNames, ' ', '') || ',', ',' || c.name || ',') > 0)";
    static const char* const kNoLibraryNoLoadTables =
        "the library report writes its library, drive and media agent load tables only when its library "
        "sections found a library the user may see (insertLibInfo returns 2: no data, the tables skipped): a "
        "user who may see no library is named no media agent";
    // Every media agent, for a user who may see no library.
    static const char* const kMediaAgentsWithoutLibrary =
        "SELECT c.name FROM APP_Client c JOIN MMHost h ON h.ClientId = c.id"
        " WHERE NOT EXISTS (SELECT 1 FROM rpt_readiness_visible v WHERE v.userId = ? AND v.entityType = 4)";
    static const char* const kOtherOwnersTasks =
        "a user who may not see every entity gets only the schedule tasks he owns (RptGetTaskList); what only "
        "another owner's task names is not shown";
    // What the tasks a user owns name: their clients (those of their client
    // groups too) and storage policies.
    static const char* const kOwnTaskNames =
        "SELECT a.clientName FROM RptSchedAssoc a JOIN RptSchedTask t ON t.taskId = a.taskId"
        " WHERE t.ownerUserId = ? AND a.excluded = 0"
        " UNION SELECT a.storagePolicyName FROM RptSchedAssoc a JOIN RptSchedTask t ON t.taskId = a.taskId"
        " WHERE t.ownerUserId = ? AND a.excluded = 0"
        " UNION SELECT c.name FROM RptSchedAssoc a JOIN RptSchedTask t ON t.taskId = a.taskId"
        " JOIN APP_ClientGroupAssoc g ON g.clientGroupId = a.clientGroupId JOIN APP_Client c ON c.id = g.clientId"
        " WHERE t.ownerUserId = ? AND a.excluded = 0";
    static const char* const kAttemptsOfOthersJobs =
        "a backup job summary lists the jobs of the clients the user may see, each with where its attempts "
        "wrote (RptBkpHistoryInfo, RptGetJobAttemps): a library named only by the attempts of other clients' "
        "jobs is not named";
    // The libraries of jobs' attempts (RptBsAttemptPhase) of which none is
    // an attempt of a job of a client the user may see.
    static const char* const kAttemptLibrariesOfOthers =
        "SELECT DISTINCT p.libraryName FROM RptBsAttemptPhase p WHERE coalesce(p.libraryName, '') <> ''"
        " AND NOT EXISTS (SELECT 1 FROM RptBsAttemptPhase q JOIN JMBkpStats s ON s.jobId = q.jobId"
        " AND s.hiveCellId = q.hiveCellId JOIN APP_Application a ON a.id = s.appId"
        " WHERE q.libraryName = p.libraryName AND a.clientId IN"
        " (SELECT entityId FROM rpt_readiness_visible WHERE userId = ? AND entityType = 1))";
    static const char* const kMediaAgentsOfOthersJobs =
        "a backup job summary lists the jobs of the clients the user may see (RptBkpHistoryInfo), grouped by "
        "media agent: a media agent through which only other clients' jobs ran has no group";
    // The media agents of backup jobs (RptJhBkpJob) of which none is a job
    // of a client the user may see.
    static const char* const kJobMediaAgentsOfOthers =
        "SELECT DISTINCT c.name FROM RptJhBkpJob j JOIN APP_Client c ON c.id = j.mediaAgentId"
        " WHERE NOT EXISTS (SELECT 1 FROM RptJhBkpJob k JOIN JMBkpStats s ON s.jobId = k.jobId"
        " AND s.hiveCellId = k.hiveCellId JOIN APP_Application a ON a.id = s.appId"
        " WHERE k.mediaAgentId = j.mediaAgentId AND a.clientId IN"
        " (SELECT v.clientId FROM rpt_jc_client_visible v WHERE v.userId = ?))";
    static const std::vector<HidingException> table = {
        // The backup job summaries: the attempts of the jobs of the clients
        // the user may see.
        {7715, "*", 0, kAttemptsOfOthersJobs, nullptr, 0, kAttemptLibrariesOfOthers},
        {7758, "*", 0, kAttemptsOfOthersJobs, nullptr, 0, kAttemptLibrariesOfOthers},
        {7758, "*", 0, kMediaAgentsOfOthersJobs, nullptr, 0, kJobMediaAgentsOfOthers},
        // The schedule reports show the tasks the user owns: what only the
        // other owners' tasks name is not shown.
        {7710, "*", 0, kOtherOwnersTasks, kOwnTaskNames},
        {7711, "*", 0, kOtherOwnersTasks, kOwnTaskNames},
        // An administrative job of the whole domain (RptAdminHistoryInfo).
        {7785, "fileserver01", 0, kDataAgingJobOfTheDomain},
        {7785, "Server Plan", 0, kDataAgingJobOfTheDomain},
        {7785, "DiskLib01", 0, kDataAgingJobOfTheDomain},
        {7741, "Server Plan", 2, kAuxCopyOnTapeLib01, nullptr, 77411},
        {7775, "Server Plan", 2, kAuxCopyOnTapeLib01},
        {7784, "Laptop Plan", 6, kLaptopAuxCopiesOnTapeLib01},
        {7795, "Laptop Plan", 6, kLaptopAuxCopiesOnTapeLib01},
        {8001, "*", 0, kCatalogJobOfTheDomain},
        {7741, "*", 0, kAdminJobsOfHiddenPlaces, nullptr, 0, kAdminJobMediaAgentsHidden},
        {7742, "*", 0, kAdminJobsOfHiddenPlaces, nullptr, 0, kAdminJobMediaAgentsHidden},
        {7775, "*", 0, kAdminJobsOfHiddenPlaces, nullptr, 0, kAdminJobMediaAgentsHidden},
        {7794, "*", 0, kAdminJobsOfHiddenPlaces, nullptr, 0, kAdminJobMediaAgentsHidden},
        {8019, "*", 0, kAdminJobsOfHiddenPlaces, nullptr, 0, kAdminJobMediaAgentsHidden},
        // The job history's administrative jobs are the same body's.
        {7784, "*", 0, kAdminJobsOfHiddenPlaces, nullptr, 0, kAdminJobMediaAgentsHidden},
        // The library report: libraries by their own right.
        {7740, "*", 0, kNoLibraryNoLoadTables, nullptr, 0, kMediaAgentsWithoutLibrary},
        // Job status tracking: the rows of the subclients of the clients
        // the user may see.
        {7723, "Server Plan", 2, kTrackedSubclientsOfOthers},
        {7723, "DiskLib01", 2, kTrackedSubclientsOfOthers},
        // Readiness: the network rows of the subclients of the clients the
        // user may see.
        {7791, "Server Plan", 2, kReadinessOfOthersSubclients},
        {7791, "*", 0, kReadinessOfOthersDataPaths, nullptr, 0, kDataPathMediaAgentsOfOthers},
        // Media information and media movement: the media of a library and
        // a storage policy the user may see.
        {7766, "Server Plan", 2, kMediaOfTapeLib01},
        {7767, "Server Plan", 2, kMediaOfTapeLib01},
        {7766, "laptop_01", 3, kLaptopJobsOnLaptopPlanMedia},
        {7766, "laptop_01", 6, kLaptopJobsOnLaptopPlanMedia},
        {7766, "laptopx01", 3, kLaptopJobsOnLaptopPlanMedia},
        {7766, "Laptop Plan", 6, kLaptopTapeInTapeLib01},
        {7766, "*", 0, kMediaAgentsOfHiddenLibraries, nullptr, 0, kMediaAgentsOfLibrariesHidden},
        // Data aging: the job table lists the jobs copy by copy, of the
        // storage policies the user may see alone.
        {7738, "*", 3, kAgingCopies},
        {7738, "*", 5, kAgingCopies},
        {7738, "*", 7, kAgingCopies},
        {7739, "*", 3, kAgingCopies},
        {7739, "*", 5, kAgingCopies},
        {7739, "*", 7, kAgingCopies},
        // jsmith may see sqlprod01, whose jobs lie under Database Plan, which
        // he is not granted (he is granted Server Plan).
        {7738, "sqlprod01", 2, kAgingCopies},
        {7739, "sqlprod01", 2, kAgingCopies},
        // 77393 ages File Archive / Primary alone, whose jobs lie on the disk
        // volumes of DiskLib01; jsmith may see that library, not the policy.
        {7739, "DiskLib01", 2, kAgingCopies, nullptr, 77393},
        // Media information: the orphan jobs of the disk-library
        // reconciliation and the jobs on the media name clients.
        {7766, "sqlprod01", 2, kJobsOnMediaOfSqlprod01, kJobsOnMediaOfSeenPolicies},
        {7766, "sqlprod01", 3, kJobsOnMediaOfSqlprod01},
        {7766, "sqlprod01", 5, kJobsOnMediaOfSqlprod01},
        {7766, "sqlprod01", 7, kJobsOnMediaOfSqlprod01},
        // Media movement: a movement by a job names that job.
        {7767, "ma01", 7, kMovementJobOfMa01},
        {7766, "fileserver01", 3,
         "an orphan job of the disk-library reconciliation is shown to a user who may see its client, library and "
         "storage policy (RptMagReconGetOrphanJob); fileserver01's one orphan job (2900007) lies under File Archive "
         "on DiskLib01, and user 3 is granted neither"},
        // Configuration summary: sections of their own rules (the client
        // sections list every client the user may see).
        {7731, "sqlprod01", 0,
         "the search engines are shown only to a user allowed to view them (a domain grant of capability 25, "
         "hasEV); sqlprod01 is named in 77318 only as the index server of the search engine SearchCloud-Lab, and "
         "no restricted demo user holds that grant",
         nullptr, 77318},
        {7731, "fileserver01", 3, kIndexCacheOfMa01, nullptr, 77318},
        {7731, "laptop_01", 3, kIndexCacheOfMa01, nullptr, 77318},
        {7731, "laptop_01", 6, kIndexCacheOfMa01, nullptr, 77318},
        // 77310 and 77319 name the clients in their client sections too: only
        // their jobs in ma01's index cache are left out.
        {7731, "fileserver01", 3, kIndexCacheOfMa01, kFileserverJobsShown, 77310},
        {7731, "laptop_01", 3, kIndexCacheOfMa01, kLaptopJobsShown, 77310},
        {7731, "laptop_01", 6, kIndexCacheOfMa01, kLaptopJobsShown, 77310},
        {7731, "laptop_01", 3, kIndexCacheOfMa01, kLaptopJobsShown, 77319},
        {7731, "laptop_01", 6, kIndexCacheOfMa01, kLaptopJobsShown, 77319},
        // The configuration summary's schedule table (77317, 77319) lists
        // the schedule tasks as the schedule reports do: the administrator's
        // task names sqlprod01 (an excluded association) in a row of its
        // own, which the users' own tasks that name sqlprod01 do not show.
        {7731, "sqlprod01", 0, kOtherOwnersTasks, nullptr, 77317},
        {7731, "sqlprod01", 0, kOtherOwnersTasks, nullptr, 77319},
        // The delimited client table (77319) gives a subclient one line per
        // data path, each with the subclient's storage policy: a subclient of
        // a policy the user may not see is left out with its data paths, and
        // the agent's line then reads not available in the subclient fields.
        {7731, "fileserver01", 0,
         "the subclients of a client are listed under the storage policies the user may see alone; fileserver01's "
         "data paths (on ma01 and ma02) are those of its default subclient under Server Plan, its Projects subclient "
         "lies under File Archive, and user 3 is granted neither",
         "SELECT DISTINCT c.name FROM APP_Application a JOIN APP_Client c ON c.id = a.clientId"
         " JOIN rpt_policy_visible v ON v.policyId = a.dataArchGrpId AND v.userId = ?",
         77319},
        // The backup job summary by client group (77159): a group's row
        // counts the jobs of the clients whose first group it is.
        {7715, "Databases", 0,
         "a client group's summary row counts the jobs the user may see of the clients whose first group it is "
         "(RptBkpHistoryInfo, o_clientGrpId); Databases is the first group of ora%db and ora-prod-db alone "
         "(sqlprod01's is Servers), which no restricted demo user may see",
         nullptr, 77159},
        // The stores, in the storage policy report and the configuration
        // summary, lie under their policies with the jobs that retain them.
        {7750, "sqlprod01", 0, kStoreOfAnotherPolicy, kStoreJobsShown},
        {7731, "*", 0, kStoreOfAnotherPolicy, kStoreJobsShown, 77310},
        {7731, "*", 0, kStoreOfAnotherPolicy, kStoreJobsShown, 77311},
        {7731, "*", 0, kStoreOfAnotherPolicy, kStoreJobsShown, 77312},
        {7731, "*", 0, kStoreOfAnotherPolicy, kStoreJobsShown, 77319},
        // Storage policies: everything the report names lies under a policy.
        {7750, "*", 3, kNoPolicyGranted},
        {7750, "*", 5, kNoPolicyGranted},
        {7750, "*", 7, kNoPolicyGranted},
        // Jobs in copies: the lists and the client table take in the jobs
        // on the storage policies the user may see alone, job by job.
        {7796, "*", 0,
         "jobs in copies lists and counts by client only the jobs on the copies of the storage policies the user "
         "may see (sqlprod01's database jobs lie under Database Plan, its file system jobs under Server Plan, "
         "fileserver01's Projects and mail01's under File Archive)",
         "SELECT DISTINCT j.clientName FROM rpt_jc_jobs j JOIN rpt_policy_visible v ON v.policyId = j.policyId"
         " AND v.userId = ? UNION SELECT DISTINCT 'job ' || j.jobId FROM rpt_jc_jobs j JOIN rpt_policy_visible v"
         " ON v.policyId = j.policyId AND v.userId = ?"},
    };
    return table;
}

bool hidingApplies(const std::string& database, const Result& result) {
    if (result.user <= 0) return false;
    const size_t visible = visibleThings(database, result.user).size();
    if (visible == 0 || visible >= domainThings(database).size()) return false;
    for (const auto& t : result.tasks)
        if (t.ran && t.status == 0) return true;
    return false;
}

namespace {

// The names that an exception's query (its `shown` or `hides`, "?"
// standing for the user) gives for `user`; empty without one.
std::set<std::string> namesByRule(const std::string& database, const char* query, long long user) {
    std::set<std::string> out;
    if (!query) return out;
    std::string sql = query;
    for (size_t at = sql.find('?'); at != std::string::npos; at = sql.find('?', at))
        sql.replace(at, 1, std::to_string(user));
    for (const auto& row : rowsOf(database, sql))
        if (!row.empty() && !row[0].empty()) out.insert(row[0]);
    return out;
}

}  // namespace

const std::vector<HidingRowRule>& hidingRowRules() {
    static const char* const kJobsOfSeenClients =
        "the backup job summary lists the jobs and subclients of the clients the user may see (RptBkpHistoryInfo, "
        "rpt_job_visible); a row of a client he may not see is left out, whatever media agent, client group or "
        "storage policy it names that he may see";
    static const char* const kSubclientsOfSeenClients =
        "the readiness report lists the subclients of the clients the user may see, each with the data paths of "
        "its storage policy (the readiness procedures show the clients of the request's user); a row of a client "
        "he may not see is left out, with the media agent of its data path";
    static const std::vector<HidingRowRule> rules = {
        // The storage policy report walks the policies the user may see
        // alone, and every section lists the rows of those policies.
        {7750, 'p',
         "the storage policy report lists only the storage policies the user may see, and under each the "
         "subclients, copies and stores of that policy (canSeeArchiveGroup); a row under a policy he may not "
         "see is left out, his client's too"},
        // Every kind of the backup job summary reads one body: a job row
        // and a subclient's row are their client's.
        {7715, 'c', kJobsOfSeenClients, "Client"},
        {7716, 'c', kJobsOfSeenClients, "Client"},
        {7717, 'c', kJobsOfSeenClients, "Client"},
        {7744, 'c', kJobsOfSeenClients, "Client"},
        {7758, 'c', kJobsOfSeenClients, "Client"},
        {7788, 'c', kJobsOfSeenClients, "Client"},
        {7792, 'c', kJobsOfSeenClients, "Client"},
        {8003, 'c', kJobsOfSeenClients, "Client"},
        // Readiness: a network row is a subclient's, of its client.
        {7791, 'c', kSubclientsOfSeenClients, "Client"},
    };
    return rules;
}

const HidingRowRule* rowRuleLeavingOut(long long type, const std::set<std::string>& hidden,
                                       const HiddenByCaption& hiddenUnder) {
    for (const auto& rule : hidingRowRules()) {
        if (rule.type != type) continue;
        const std::set<std::string>* names = &hidden;
        if (rule.caption) {
            const auto under = hiddenUnder.find(rule.caption);
            if (under == hiddenUnder.end()) continue;
            names = &under->second;
        }
        if (std::any_of(names->begin(), names->end(), [&](const std::string& e) { return e[0] == rule.kind; }))
            return &rule;
    }
    return nullptr;
}

namespace {

// The rule of a report kind that hides from `user` in `task` (of `type`)
// what goes by `names` (a job by its client's names, `job` its id or "");
// nullptr when none does.
const HidingException* ruleHiding(long long type, long long task, long long user, const std::vector<std::string>& names,
                                  const std::string& job,
                                  std::map<const HidingException*, std::set<std::string>>& stillShown,
                                  std::map<const HidingException*, std::set<std::string>>& leftOut) {
    const HidingException* rule = nullptr;
    for (const auto& e : hidingExceptions()) {
        if (e.type != type || (e.user != 0 && e.user != user) || (e.task != 0 && e.task != task)) continue;
        bool named = std::string(e.client) == "*" || std::find(names.begin(), names.end(), e.client) != names.end();
        if (e.hides) {
            const std::set<std::string>& hidden = leftOut[&e];
            named = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return hidden.count(n) > 0; });
        }
        bool shown = false;
        if (e.shown) {
            const std::set<std::string>& still = stillShown[&e];
            const bool byJob =
                std::any_of(still.begin(), still.end(), [](const std::string& n) { return n.compare(0, 4, "job ") == 0; });
            if (byJob && !job.empty())
                shown = still.count("job " + job) > 0;
            else
                for (const auto& n : names) shown = shown || still.count(n) > 0;
        }
        if (named && !shown) rule = &e;
    }
    return rule;
}

}  // namespace

void checkHiding(const std::string& database, Result& result, const AdminRun& admin) {
    if (result.user <= 0) return;
    if (!admin.made) {
        result.general.push_back(std::string(kHiding) + ": the administrator's run could not be made");
        return;
    }
    const std::vector<DomainThing> things = domainThings(database);
    const std::set<std::string> visible = visibleThings(database, result.user);
    const std::string u = std::to_string(result.user);
    if (visible.empty()) return;
    std::map<long long, const DomainThing*> clients;
    for (const auto& t : things)
        if (t.kind == "client") clients[t.id] = &t;
    std::map<const HidingException*, std::set<std::string>> stillShown, leftOut;
    for (const auto& e : hidingExceptions()) {
        if (e.user != 0 && e.user != result.user) continue;
        if (e.shown) stillShown[&e] = namesByRule(database, e.shown, result.user);
        if (e.hides) leftOut[&e] = namesByRule(database, e.hides, result.user);
    }
    // The rows: each entity by its names, a job by its client's.
    const EntityNames entities = entityNames(database);
    const std::set<std::string> seenEntities = visibleEntities(database, result.user);
    std::map<std::string, std::vector<std::string>> namesOf;
    for (const auto& n : entities.names) namesOf[n.second].push_back(n.first);
    for (TaskOutcome& t : result.tasks) {
        if (!t.ran || t.status != 0) continue;
        const auto ref = admin.named.find(t.task);
        if (ref != admin.named.end()) {
            std::vector<const DomainThing*> wanted;
            for (const auto& thing : things)
                if (ref->second.count(thing.key()) && visible.count(thing.key())) wanted.push_back(&thing);
            const std::set<std::string> named = wanted.empty() ? std::set<std::string>{} : thingsNamedIn(filesOf(t), things);
            std::string missing, known;
            for (const DomainThing* thing : wanted) {
                if (named.count(thing->key())) continue;
                // A job goes by its client's names.
                const DomainThing* owner =
                    thing->kind == "job" && clients.count(thing->client) ? clients[thing->client] : thing;
                std::string what = thing->kind + " " + thing->names.front();
                if (owner != thing) what += " of " + owner->names.front();
                const HidingException* rule =
                    ruleHiding(t.type, t.task, result.user, owner->names,
                               thing->kind == "job" ? thing->names.front() : "", stillShown, leftOut);
                std::string& list = rule ? known : missing;
                list += (list.empty() ? "" : ", ") + what + (rule ? std::string(" (") + rule->rule + ")" : "");
            }
            if (!missing.empty())
                addProblem(t, result.user, kHiding,
                           "the administrator's run names " + missing + ", which user " + u +
                               " may see, and this run does not");
            if (!known.empty()) t.known.push_back(std::string(kHiding) + ": by the report's rule, not named: " + known);
        }
        const auto tables = admin.tables.find(t.task);
        if (tables == admin.tables.end()) continue;
        auto excepted = [&](const std::set<std::string>& seen, const std::set<std::string>& hidden,
                            const HiddenByCaption& hiddenUnder) {
            if (rowRuleLeavingOut(t.type, hidden, hiddenUnder)) return true;
            for (const auto& e : seen) {
                const bool job = e[0] == 'j';
                const auto client = job ? entities.jobs.find(e.substr(1)) : entities.jobs.end();
                const std::string owner = job ? (client == entities.jobs.end() ? "" : client->second) : e;
                if (ruleHiding(t.type, t.task, result.user, namesOf[owner], job ? e.substr(1) : "", stillShown,
                               leftOut))
                    return true;
            }
            return false;
        };
        const auto rows =
            rowsNotShown(tables->second, tablesOf(filesOf(t), t.delimiter), entities, seenEntities, excepted);
        const size_t kMostRows = 5;
        for (size_t i = 0; i < rows.size() && i < kMostRows; ++i)
            addProblem(t, result.user, kHiding, rows[i] + ", which user " + u + " may see");
        if (rows.size() > kMostRows)
            addProblem(t, result.user, kHiding, std::to_string(rows.size() - kMostRows) + " more rows of the kind");
    }
}

// --- the notice of rows left out for the user's rights ---

bool holdsRightsNotice(const std::string& output, const std::string& ext, char delimiter) {
    const std::string line = kRightsNoticeLine;
    if (htmlExt(ext)) return collapsed(visibleText(output)).find(line) != std::string::npos;
    if (xmlExt(ext)) return collapsed(xmlShown(output)).find(line) != std::string::npos;
    if (!textExt(ext)) return false;
    // A line of its own (a list mark before it in the notes), ended.
    bool own = false;
    for (const auto& rec : delimited::parse(output, delimiter).records)
        own = own || (rec.size() == 1 && (rec[0] == line || rec[0] == "#" + line));
    return own && (output.find(line + "\n") != std::string::npos || output.find(line + "\r\n") != std::string::npos);
}

std::string rowsLeftOutForRights(const std::vector<FileTables>& admin, const std::vector<FileTables>& user,
                                 const EntityNames& names, const std::set<std::string>& visible) {
    size_t adminRows = 0, userRows = 0, unseen = 0;
    for (const auto& f : admin)
        for (const auto& t : f.tables) {
            adminRows += t.rows.size();
            for (const auto& row : t.rows) {
                bool names_ = false, seen = false;
                const auto cells = cellEntities(row, names);
                for (size_t c = 0; c < cells.size(); ++c) {
                    if (cells[c].empty()) continue;
                    names_ = true;
                    seen = seen || seesCell(visible, cells[c], c < t.header.size() ? t.header[c] : "");
                }
                if (names_ && !seen) ++unseen;
            }
        }
    for (const auto& f : user)
        for (const auto& t : f.tables) userRows += t.rows.size();
    if (unseen == 0 || userRows >= adminRows) return "";
    return "the administrator's run shows " + std::to_string(adminRows) + " rows, " + std::to_string(unseen) +
           " of them only of what the user may not see, and this run " + std::to_string(userRows);
}

void checkRightsNotice(const std::string& database, Result& result, const AdminRun& admin) {
    if (result.user <= 0 || !admin.made) return;
    const EntityNames entities = entityNames(database);
    const std::set<std::string> seen = visibleEntities(database, result.user);
    for (TaskOutcome& t : result.tasks) {
        // Text without the header block (format 5) holds its rows alone.
        if (!t.ran || t.status != 0 || (t.format == 5 && !t.noData)) continue;
        const auto tables = admin.tables.find(t.task);
        if (tables == admin.tables.end()) continue;
        const std::string leftOut = rowsLeftOutForRights(tables->second, tablesOf(filesOf(t), t.delimiter), entities, seen);
        if (leftOut.empty()) continue;
        // By format: whether one of its files says it.
        std::map<std::string, bool> says;
        for (const auto& f : filesOf(t)) {
            const std::string ext = extensionOf(f);
            if (!htmlExt(ext) && !textExt(ext) && !xmlExt(ext)) continue;
            const std::string format = htmlExt(ext) ? "HTML" : xmlExt(ext) ? "XML" : "text";
            says[format] = says[format] || holdsRightsNotice(testfiles::readFile(f), ext, t.delimiter);
        }
        for (const auto& s : says)
            if (!s.second)
                addProblem(t, result.user, kNoData,
                           leftOut + ", and no " + s.first + " output says \"" + kRightsNoticeLine + "\"");
    }
}

// --- lists in text ---

namespace {

// The pieces of mark-up parted by line breaks and list items (<BR>, <LI>,
// </LI>).
std::vector<std::string> listPieces(const std::string& markup) {
    std::vector<std::string> out;
    size_t from = 0, at = 0;
    while ((at = markup.find('<', at)) != std::string::npos) {
        size_t n = at + 1;
        if (n < markup.size() && markup[n] == '/') ++n;
        std::string name;
        while (n < markup.size() && std::isalpha(static_cast<unsigned char>(markup[n])) && name.size() < 3)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(markup[n++])));
        const size_t end = markup.find('>', at);
        if (end == std::string::npos) break;
        const bool parts = (name == "br" || name == "li") && n < markup.size() &&
                           !std::isalpha(static_cast<unsigned char>(markup[n]));
        if (parts) {
            out.push_back(markup.substr(from, at - from));
            from = end + 1;
        }
        at = end + 1;
    }
    out.push_back(markup.substr(from));
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> htmlListNeighbours(const std::string& html) {
    std::vector<std::pair<std::string, std::string>> out;
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& table : htmlcheck::tableMarkup(html))
        for (const auto& row : table.rows)
            for (const auto& cell : row) {
                if (captionCell(cell) || cell.markup.find("<table") != std::string::npos ||
                    cell.markup.find("<TABLE") != std::string::npos)
                    continue;
                std::string before;
                for (const auto& piece : listPieces(cell.markup)) {
                    const std::string e = collapsed(htmlcheck::markupText(piece));
                    if (e.empty()) continue;
                    if (!before.empty() && seen.insert({before, e}).second) out.push_back({before, e});
                    before = e;
                }
            }
    return out;
}

std::vector<std::string> htmlListEntries(const std::string& html) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& table : htmlcheck::tableMarkup(html))
        for (const auto& row : table.rows)
            for (const auto& cell : row) {
                if (captionCell(cell) || cell.markup.find("<table") != std::string::npos ||
                    cell.markup.find("<TABLE") != std::string::npos)
                    continue;
                for (const auto& piece : listPieces(cell.markup)) {
                    const std::string e = collapsed(htmlcheck::markupText(piece));
                    if (!e.empty() && seen.insert(e).second) out.push_back(e);
                }
            }
    return out;
}

namespace {

// A field of text with its blanks collapsed, line by line.
std::string linesCollapsed(const std::string& field) {
    std::string out;
    size_t from = 0;
    while (from <= field.size()) {
        size_t end = field.find('\n', from);
        if (end == std::string::npos) end = field.size();
        const std::string line = collapsed(field.substr(from, end - from));
        if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
        from = end + 1;
    }
    return out;
}

bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `entry` is in `field` as whole words (not "Job option" in "Job
// options").
bool holdsWords(const std::string& field, const std::string& entry) {
    for (size_t at = field.find(entry); at != std::string::npos; at = field.find(entry, at + 1)) {
        const size_t end = at + entry.size();
        if (at > 0 && wordChar(entry.front()) && wordChar(field[at - 1])) continue;
        if (end < field.size() && wordChar(entry.back()) && wordChar(field[end])) continue;
        return true;
    }
    return false;
}

// Whether `entry` stands in `field` as an entry of its own somewhere: what
// comes before it (blanks skipped) is the start, a line end, a list mark
// ("#"), a delimiter of entries (";", ","), or, a blank between, a
// label's colon, a label's closing bracket ("(Events) ..."), a sentence's
// full stop or a heading's dashes; what comes after it is the end, a line
// end, a list mark, a delimiter, a label's colon or an opening bracket (a
// mark or a label of the next entry).  An entry in brackets, or standing
// in brackets, is a note on what stands before it.
bool standsApart(const std::string& field, const std::string& entry) {
    for (size_t at = field.find(entry); at != std::string::npos; at = field.find(entry, at + 1)) {
        size_t b = at;
        while (b > 0 && field[b - 1] == ' ') --b;
        const bool blank = b < at;
        size_t e = at + entry.size();
        const bool inBrackets = b > 0 && field[b - 1] == '(' && e < field.size() && field[e] == ')';
        const bool before = b == 0 || std::string("\n#;,").find(field[b - 1]) != std::string::npos ||
                            (blank && std::string(":).]-").find(field[b - 1]) != std::string::npos) ||
                            entry[0] == '(' || entry[0] == '[' || inBrackets;
        while (e < field.size() && field[e] == ' ') ++e;
        const bool after = inBrackets || e == field.size() || std::string("\n#;,:([").find(field[e]) != std::string::npos;
        if (before && after) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> entriesRunTogether(const std::string& html, const std::string& text, char delimiter) {
    std::vector<std::string> fields;
    for (const auto& f : fieldsOf(text, delimiter)) fields.push_back(linesCollapsed(f));
    static const boost::regex oneWord = ecmaRegex("[A-Za-z]+");
    static const boost::regex heading = ecmaRegex("--.*--");  // the heading of a group of entries ("--Legal Hold--")
    std::vector<std::string> out;
    // Two neighbouring entries glued in text without anything between
    // them ("I<BR>Snapshot Backup" as "ISnapshot Backup"), where the page
    // never shows them so: the second entry is no word of its own there.
    const std::string shown = collapsed(visibleText(html));
    std::set<std::string> glued;
    std::vector<std::string> gluedFound;
    for (const auto& n : htmlListNeighbours(html)) {
        const std::string both = n.first + n.second;
        // A note in brackets after what it is on ("fileserver01(Servers)").
        if (both.size() < 6 || n.second[0] == '(' || n.second[0] == '[' || shown.find(both) != std::string::npos)
            continue;
        for (const auto& f : fields) {
            if (f.find(both) == std::string::npos) continue;
            glued.insert(n.second);
            std::string in = f;
            for (char& c : in)
                if (c == '\n') c = ' ';
            gluedFound.push_back(n.second + " (glued to " + n.first + " in \"" +
                          (in.size() > 120 ? in.substr(0, 117) + "..." : in) + "\")");
            break;
        }
    }
    for (const auto& e : htmlListEntries(html)) {
        // A short entry or a single word (a figure, a caption) is found
        // everywhere; a label ("Failed items:") or a heading stands before
        // its list.
        if (e.size() < 6 || e.back() == ':' || boost::regex_match(e, oneWord) || boost::regex_match(e, heading) ||
            glued.count(e))
            continue;
        bool found = false, apart = false;
        const std::string* first = nullptr;
        for (const auto& f : fields) {
            if (f.find(e) == std::string::npos || !holdsWords(f, e)) continue;
            found = true;
            if (!first) first = &f;
            if ((apart = standsApart(f, e))) break;
        }
        if (!found || apart) continue;
        std::string shown = *first;
        for (char& c : shown)
            if (c == '\n') c = ' ';
        out.push_back(e + " (in \"" + (shown.size() > 120 ? shown.substr(0, 117) + "..." : shown) + "\")");
    }
    out.insert(out.end(), gluedFound.begin(), gluedFound.end());
    return out;
}

void checkLists(const std::string& database, Result& result) {
    for (const FormatPair& p : formatPairs(database)) {
        TaskOutcome* h = result.outcome(p.htmlTask);
        TaskOutcome* t = result.outcome(p.textTask);
        if (!h || !t || !h->ran || !t->ran || h->status != 0 || t->status != 0) continue;
        std::string html, text;
        for (const auto& f : h->files)
            if (htmlExt(extensionOf(f))) html += testfiles::readFile(f);
        for (const auto& f : t->files)
            if (textExt(extensionOf(f))) text += withoutByteOrderMark(testfiles::readFile(f)) + "\n";
        if (html.empty() || text.empty()) continue;
        const auto found = entriesRunTogether(html, text, p.delimiter);
        if (found.empty()) continue;
        std::string what;
        for (const auto& e : found) what += (what.empty() ? "" : "; ") + e;
        addProblem(*t, result.user, kLists,
                   "entries of the HTML of task " + std::to_string(p.htmlTask) + " run into others in text: " + what);
    }
}

// --- the same object in two kinds ---

std::vector<Record> recordsOf(const std::string& output, bool html, char delimiter,
                              const std::vector<std::string>& captions) {
    std::vector<Record> out;
    auto take = [&](const std::vector<std::vector<std::string>>& rows) {
        std::vector<size_t> at;  // the column of each caption, once a header is found
        for (const auto& row : rows) {
            std::vector<size_t> found;
            for (const auto& caption : captions) {
                size_t c = 0;
                while (c < row.size() && collapsed(row[c]) != caption) ++c;
                if (c == row.size()) break;
                found.push_back(c);
            }
            if (found.size() == captions.size()) {
                at = found;
                continue;
            }
            if (at.empty()) continue;
            std::set<std::string> distinct(row.begin(), row.end());
            if (distinct.size() < 2) continue;  // a title or a line across the table
            Record r;
            for (size_t i = 0; i < captions.size(); ++i) r[captions[i]] = at[i] < row.size() ? collapsed(row[at[i]]) : "";
            out.push_back(std::move(r));
        }
    };
    if (html) {
        for (const auto& t : htmlcheck::tableMarkup(output)) take(htmlcheck::tableGrid(t));
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const auto& t : textTables(output, delimiter)) {
            rows.clear();
            rows.push_back(t.header);
            rows.insert(rows.end(), t.rows.begin(), t.rows.end());
            take(rows);
        }
    }
    return out;
}

namespace {

// The records of a task's outputs (its HTML pages, or its delimited text).
std::vector<Record> taskRecords(const TaskOutcome& t, const std::vector<std::string>& captions) {
    std::vector<Record> out;
    for (const auto& f : t.files) {
        const std::string e = extensionOf(f);
        if (!htmlExt(e) && !textExt(e)) continue;
        const auto r = recordsOf(testfiles::readFile(f), htmlExt(e), t.delimiter, captions);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// "12/16/2026 03:00:00" as "2026/12/16 03:00:00", which sorts; every time
// of a value, in order.
std::vector<std::string> timesIn(const std::string& value) {
    static const boost::regex time = ecmaRegex(R"(([0-9]{2})/([0-9]{2})/([0-9]{4}) ([0-9]{2}:[0-9]{2}(:[0-9]{2})?))");
    std::vector<std::string> out;
    for (boost::sregex_iterator it(value.begin(), value.end(), time), end; it != end; ++it)
        out.push_back((*it)[3].str() + "/" + (*it)[1].str() + "/" + (*it)[2].str() + " " + (*it)[4].str());
    return out;
}

std::string keyOf(const Record& r, const std::vector<std::string>& captions) {
    std::string key;
    for (const auto& c : captions) key += (key.empty() ? "" : " / ") + (r.count(c) ? r.at(c) : std::string());
    return key;
}

}  // namespace

std::string scheduleRunsDisagree(const std::vector<Record>& list, const std::vector<Record>& intervals) {
    static const std::vector<std::string> key = {"Task Name", "Schedule Name", "Client", "Subclient"};
    std::map<std::string, std::vector<std::string>> runs;
    for (const auto& r : intervals) {
        auto times = timesIn(r.count("Run Times in the Period") ? r.at("Run Times in the Period") : "");
        auto& all = runs[keyOf(r, key)];
        all.insert(all.end(), times.begin(), times.end());
    }
    std::string out;
    std::set<std::string> said;
    for (const auto& r : list) {
        const std::string k = keyOf(r, key);
        const auto found = runs.find(k);
        if (found == runs.end() || !said.insert(k).second) continue;
        std::vector<std::string> times = found->second;
        std::sort(times.begin(), times.end());
        const std::string nextValue = r.count("Next Run Time") ? r.at("Next Run Time") : "";
        const auto next = timesIn(nextValue);
        std::string what;
        if (next.empty() && !times.empty())
            what = "next run " + nextValue + " in the schedule list, runs from " + times.front() + " in the intervals";
        else if (!next.empty() && !times.empty() && next[0] >= times.front() && next[0] <= times.back() &&
                 !std::binary_search(times.begin(), times.end(), next[0]))
            what = "next run " + next[0] + " in the schedule list is none of the runs in the intervals (" +
                   times.front() + " ... " + times.back() + ")";
        if (!what.empty()) out += (out.empty() ? "" : "; ") + k + ": " + what;
    }
    return out;
}

std::string valuesDisagree(const std::vector<std::vector<Record>>& kinds, const std::vector<std::string>& key,
                           const std::string& value, const std::vector<std::string>& names) {
    // Per kind, the values each key shows.
    std::vector<std::map<std::string, std::set<std::string>>> shown(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        for (const auto& r : kinds[i])
            if (r.count(value) && !r.at(value).empty()) shown[i][keyOf(r, key)].insert(r.at(value));
    std::string out;
    for (const auto& k : shown[0])
        for (size_t i = 1; i < kinds.size(); ++i) {
            const auto other = shown[i].find(k.first);
            if (other == shown[i].end() || other->second == k.second) continue;
            auto list = [](const std::set<std::string>& s) {
                std::string l;
                for (const auto& v : s) l += (l.empty() ? "" : ", ") + v;
                return l;
            };
            out += (out.empty() ? "" : "; ") + k.first + ": " + value + " " + list(k.second) + " in " + names[0] +
                   ", " + list(other->second) + " in " + names[i];
        }
    return out;
}

std::string policiesDisagree(const std::vector<std::vector<Record>>& kinds, const std::vector<std::string>& names,
                             const std::map<std::string, std::string>& clients, const std::set<std::string>& policyNames) {
    // Per kind, the policies of each client / backup set / subclient.
    std::vector<std::map<std::string, std::set<std::string>>> policies(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        for (const auto& r : kinds[i]) {
            auto value = [&](const char* c) { return r.count(c) ? r.at(c) : std::string(); };
            std::string set = value("Backup set"), sub = value("Subclient");
            const std::string both = value("Backup set / Subclient");
            const size_t slash = both.find("/ ");
            if (slash != std::string::npos) {
                set = collapsed(both.substr(0, slash));
                sub = collapsed(both.substr(slash + 2));
            }
            const auto client = clients.find(value("Client"));
            const std::string policy = value("Storage Policy");
            if (client == clients.end() || !policyNames.count(policy)) continue;
            policies[i][client->second + " / " + set + " / " + sub].insert(policy);
        }
    std::string out;
    auto list = [](const std::set<std::string>& s) {
        std::string l;
        for (const auto& v : s) l += (l.empty() ? "" : ", ") + v;
        return l;
    };
    for (size_t i = 0; i < kinds.size(); ++i)
        for (size_t j = i + 1; j < kinds.size(); ++j)
            for (const auto& k : policies[i]) {
                const auto other = policies[j].find(k.first);
                if (other == policies[j].end()) continue;
                bool common = false;
                for (const auto& p : k.second) common = common || other->second.count(p);
                if (!common)
                    out += (out.empty() ? "" : "; ") + k.first + ": " + list(k.second) + " in " + names[i] + ", " +
                           list(other->second) + " in " + names[j];
            }
    return out;
}

std::string countsDisagree(const std::vector<Record>& readiness, const std::string& summaryText) {
    // "N media agent(s), M client(s)": the figures before the two words.
    const std::string text = collapsed(summaryText);
    auto figureBefore = [&](size_t at) {
        size_t b = at;
        while (b > 0 && (std::isdigit(static_cast<unsigned char>(text[b - 1])) || text[b - 1] == ',')) --b;
        std::string s = text.substr(b, at - b);
        s.erase(std::remove(s.begin(), s.end(), ','), s.end());
        return s;
    };
    const size_t agents = text.find(" media agent");
    const size_t comma = agents == std::string::npos ? agents : text.find(", ", agents);
    const size_t clients = comma == std::string::npos ? comma : text.find(" client", comma);
    if (clients == std::string::npos || clients > comma + 20 || figureBefore(agents).empty() ||
        figureBefore(clients).empty())
        return "the configuration summary does not count the media agents and clients";
    auto number = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ','), s.end());
        return s;
    };
    std::string out;
    const std::pair<const char*, std::string> counts[] = {{"Clients", figureBefore(clients)},
                                                          {"Media agent", figureBefore(agents)}};
    for (const auto& c : counts) {
        std::string total;
        for (const auto& r : readiness)
            if (r.count("Entity") && r.at("Entity") == c.first && r.count("Total")) total = number(r.at("Total"));
        if (total.empty())
            out += std::string(out.empty() ? "" : "; ") + "the readiness summary has no " + c.first + " total";
        else if (total != c.second)
            out += std::string(out.empty() ? "" : "; ") + c.first + ": " + total + " in the readiness summary, " +
                   c.second + " in the configuration summary";
    }
    return out;
}

namespace {

// Every name of each client of the domain, mapped to its first name.
std::map<std::string, std::string> clientNameMap(const std::string& database) {
    std::map<std::string, std::string> out;
    for (const auto& c : domainClients(database))
        for (const auto& n : c.names) out.emplace(n, c.names.front());
    return out;
}

std::set<std::string> policyNames(const std::string& database) {
    std::set<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        for (const auto& row : queryRows(db, "SELECT name FROM archGroup")) out.insert(row[0]);
    sqlite3_close(db);
    return out;
}

std::string visibleTextOf(const TaskOutcome& t) {
    std::string out;
    for (const auto& f : t.files)
        if (htmlExt(extensionOf(f))) out += visibleText(testfiles::readFile(f)) + "\n";
    return out;
}

}  // namespace

std::string growthDisagrees(const std::vector<std::vector<std::string>>& growth, const std::vector<Record>& readiness,
                            const std::string& summaryText) {
    // The growth report's figure at the end of its range: the last cell of
    // the row that names the entity.
    auto atEnd = [&](const char* entity) {
        std::string figure;
        for (const auto& row : growth)
            if (row.size() >= 2 && collapsed(row.front()) == entity) figure = collapsed(row.back());
        figure.erase(std::remove(figure.begin(), figure.end(), ','), figure.end());
        return figure;
    };
    const std::string clients = atEnd("Clients"), agents = atEnd("Media agents");
    if (clients.empty() || agents.empty()) return "the growth report does not count the clients and media agents";
    std::string out;
    const std::string line = collapsed(summaryText);
    if (line.find(" " + agents + " media agent") == std::string::npos ||
        line.find(", " + clients + " client") == std::string::npos)
        out = "the growth report counts " + clients + " clients and " + agents +
              " media agents at the end of its range, the configuration summary's line does not";
    const std::pair<const char*, std::string> totals[] = {{"Clients", clients}, {"Media agent", agents}};
    for (const auto& t : totals)
        for (const auto& r : readiness)
            if (r.count("Entity") && r.at("Entity") == t.first && r.count("Total")) {
                std::string total = r.at("Total");
                total.erase(std::remove(total.begin(), total.end(), ','), total.end());
                if (total != t.second)
                    out += std::string(out.empty() ? "" : "; ") + t.first + ": " + t.second + " in the growth report, " +
                           total + " in the readiness summary";
            }
    return out;
}

std::string endsDisagree(const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>& pairs,
                         const std::vector<std::vector<std::string>>& first,
                         const std::vector<std::vector<std::string>>& second, const std::vector<std::string>& names) {
    auto shown = [](const std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& from,
                    const std::vector<std::string>& to) {
        for (const auto& row : rows) {
            bool a = false, b = false;
            for (const auto& cell : row) {
                const std::string c = collapsed(cell);
                a = a || std::find(from.begin(), from.end(), c) != from.end();
                b = b || std::find(to.begin(), to.end(), c) != to.end();
            }
            if (a && b) return true;
        }
        return false;
    };
    std::string out;
    for (const auto& p : pairs) {
        const bool one = shown(first, p.first, p.second), two = shown(second, p.first, p.second);
        if (one == two) continue;
        out += (out.empty() ? "" : "; ") + p.first.front() + " to " + p.second.front() + ": shown in " +
               names[one ? 0 : 1] + ", hidden in " + names[one ? 1 : 0];
    }
    return out;
}

std::string copyCountsDisagree(const std::vector<Record>& copies, const std::vector<Record>& jobs) {
    // The job ids listed by policy and copy ("" when the table names no
    // copy), a job's cell read up to its figures ("3001200(A V)").
    std::map<std::string, std::map<std::string, std::set<std::string>>> listed;
    static const boost::regex jobId = ecmaRegex(R"(^\s*([0-9]+))");
    for (const auto& r : jobs) {
        boost::smatch m;
        if (!r.count("Job ID") || !boost::regex_search(r.at("Job ID"), m, jobId)) continue;
        const std::string copy = r.count("Storage Policy Copy") ? r.at("Storage Policy Copy") : "";
        listed[r.count("Storage Policy") ? r.at("Storage Policy") : ""][copy].insert(m[1].str());
    }
    std::string out;
    for (const auto& r : copies) {
        if (!r.count("Jobs on Copy") || !r.count("Copy")) continue;
        const std::string policy = r.count("Storage Policy") ? r.at("Storage Policy") : "";
        const std::string copy = r.at("Copy");
        const auto& byCopy = listed[policy];
        // Listed by copy where any table does so; else a primary copy's jobs
        // are those listed under its policy.
        bool anyCopy = false;
        for (const auto& c : byCopy) anyCopy = anyCopy || !c.first.empty();
        const std::string under = anyCopy ? copy : "";
        if (!anyCopy && (!r.count("Copy Type") || r.at("Copy Type") != "Primary")) continue;
        const size_t rows = byCopy.count(under) ? byCopy.at(under).size() : 0;
        // A copy's list holds the jobs still to be copied to it too.
        static const boost::regex figure = ecmaRegex("[0-9]+");
        const std::string toCopy = r.count("Jobs to Copy") ? r.at("Jobs to Copy") : "";
        const bool pending =
            anyCopy && boost::regex_match(toCopy, figure) && boost::regex_match(r.at("Jobs on Copy"), figure);
        const std::string held = pending ? std::to_string(std::stoll(r.at("Jobs on Copy")) + std::stoll(toCopy))
                                         : r.at("Jobs on Copy");
        if (held != std::to_string(rows))
            out += (out.empty() ? "" : "; ") + policy + " / " + copy + ": " + r.at("Jobs on Copy") + " jobs on the copy" +
                   (pending ? " and " + toCopy + " to copy, " : ", ") + std::to_string(rows) + " listed " +
                   (anyCopy ? "under the copy" : "under the policy");
    }
    return out;
}

namespace {

// The rows of the tables of a task's outputs, each cell as shown (an HTML
// cell spanning rows or columns in each place it covers).
std::vector<std::vector<std::string>> taskRows(const TaskOutcome& t) {
    std::vector<std::vector<std::string>> out;
    for (const auto& f : t.files) {
        const std::string e = extensionOf(f);
        if (htmlExt(e)) {
            for (const auto& table : htmlcheck::tableMarkup(testfiles::readFile(f))) {
                const auto grid = htmlcheck::tableGrid(table);
                out.insert(out.end(), grid.begin(), grid.end());
            }
        } else if (textExt(e)) {
            for (const auto& table : textTables(testfiles::readFile(f), t.delimiter)) {
                out.push_back(table.header);
                out.insert(out.end(), table.rows.begin(), table.rows.end());
            }
        }
    }
    return out;
}

// The pairs of clients (source, destination) that both a data interface
// pair and a replication pair join, each end by all its names.
std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> interfaceAndReplicaPairs(
    const std::string& database) {
    std::map<long long, std::vector<std::string>> names;
    for (const auto& c : domainClients(database)) names[c.id] = c.names;
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> out;
    for (const auto& row : rowsOf(database,
                                  "SELECT DISTINCT i.srcClientId, i.destClientId FROM RptCsInterfacePair i"
                                  " JOIN RptBsReplicaPair r ON r.srcClientId = i.srcClientId"
                                  " AND r.destClientId = i.destClientId ORDER BY 1, 2")) {
        const long long a = std::stoll(row[0]), b = std::stoll(row[1]);
        if (names.count(a) && names.count(b)) out.push_back({names[a], names[b]});
    }
    return out;
}

}  // namespace

void checkAgreement(const std::string& database, Result& result) {
    for (const AgreementProbe& p : agreementProbes()) {
        std::vector<TaskOutcome*> tasks;
        for (long long id : p.tasks) {
            TaskOutcome* t = result.outcome(id);
            tasks.push_back(t && t->ran && t->status == 0 && !t->noData ? t : nullptr);
        }
        if (std::find(tasks.begin(), tasks.end(), nullptr) != tasks.end()) {
            // Run as a user, a task may end otherwise or hold no data by
            // design (the status check says when it should not).
            if (result.user == 0)
                result.general.push_back(std::string(kAgree) + ": " + p.what +
                                         ": a task of the probe did not run, failed or holds no data");
            continue;
        }
        const std::string what = p.compare(database, tasks);
        if (!what.empty()) addProblem(*tasks.front(), result.user, kAgree, std::string(p.what) + ": " + what);
    }
}

const std::vector<AgreementProbe>& agreementProbes() {
    static const std::vector<AgreementProbe> table = {
        {"the next run of a schedule in the schedule list and the schedule intervals",
         {77111, 77101},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             return scheduleRunsDisagree(
                 taskRecords(*t[0], {"Task Name", "Schedule Name", "Client", "Subclient", "Next Run Time"}),
                 taskRecords(*t[1], {"Task Name", "Schedule Name", "Client", "Subclient", "Run Times in the Period"}));
         }},
        {"a mount path's media agent in the HTML and the text of the library report",
         {77402, 77401},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             const std::vector<std::string> captions = {"Mount Path", "Media Agent"};
             return valuesDisagree({taskRecords(*t[0], captions), taskRecords(*t[1], captions)}, {"Mount Path"},
                                   "Media Agent", {"text", "HTML"});
         }},
        {"a subclient's storage policy in the media for recovery, jobs in copies and job status tracking",
         {77611, 77961, 77141},
         [](const std::string& database, const std::vector<TaskOutcome*>& t) {
             return policiesDisagree(
                 {taskRecords(*t[0], {"Client", "Backup set", "Subclient", "Storage Policy"}),
                  taskRecords(*t[1], {"Storage Policy", "Client", "Backup set", "Subclient"}),
                  taskRecords(*t[2], {"Client", "Backup set / Subclient", "Storage Policy"})},
                 {"media for recovery", "jobs in copies", "job status tracking"}, clientNameMap(database),
                 policyNames(database));
         }},
        {"the clients and media agents of the domain in readiness and the configuration summary",
         {77911, 77310},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             return countsDisagree(taskRecords(*t[0], {"Entity", "Total"}), visibleTextOf(*t[1]));
         }},
        {"the clients and media agents the growth report counts, in readiness and the configuration summary",
         {1, 77911, 77310},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             return growthDisagrees(taskRows(*t[0]), taskRecords(*t[1], {"Entity", "Total"}), visibleTextOf(*t[2]));
         }},
        {"a client's pair to a media agent in the configuration summary's interface pairs and the replication "
         "statistics",
         {77310, 77923},
         [](const std::string& database, const std::vector<TaskOutcome*>& t) {
             return endsDisagree(interfaceAndReplicaPairs(database), taskRows(*t[0]), taskRows(*t[1]),
                                 {"the interface pairs", "the replication statistics"});
         }},
        {"the jobs a primary copy holds and the jobs listed under its storage policy in jobs in copies",
         {77961},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             // The job lists by copy (the job's cell with its status under
             // it), then those by policy alone (with the job's client: not
             // the copy table's last auxiliary copy job), for the policies
             // that no table lists by copy.
             std::vector<Record> jobs;
             for (const char* caption : {"Job ID (Status)", "Job ID(Status)"})
                 for (auto& r : taskRecords(*t[0], {"Storage Policy", "Storage Policy Copy", caption})) {
                     r["Job ID"] = r[caption];
                     jobs.push_back(std::move(r));
                 }
             std::set<std::string> byCopy;
             for (const auto& r : jobs) byCopy.insert(r.at("Storage Policy"));
             for (auto& r : taskRecords(*t[0], {"Storage Policy", "Job ID", "Client"}))
                 if (!byCopy.count(r.at("Storage Policy"))) jobs.push_back(std::move(r));
             std::vector<Record> copies = taskRecords(*t[0], {"Storage Policy", "Copy", "Copy Type", "Jobs on Copy"});
             const auto toCopy = taskRecords(*t[0], {"Storage Policy", "Copy", "Jobs to Copy"});
             for (size_t i = 0; i < copies.size() && i < toCopy.size(); ++i)
                 if (copies[i].at("Copy") == toCopy[i].at("Copy")) copies[i]["Jobs to Copy"] = toCopy[i].at("Jobs to Copy");
             return copyCountsDisagree(copies, jobs);
         }},
        {"the jobs a primary copy holds in jobs in copies and the completed jobs of its subclients in the job history",
         {77962, 77959},
         [](const std::string& database, const std::vector<TaskOutcome*>& t) {
             // A user's copy table counts the jobs of clients he may not
             // see, which his lists and job history leave out, and says so.
             for (const auto& f : t[0]->files)
                 if (testfiles::readFile(f).find("those of clients you may not see as well") != std::string::npos)
                     return std::string();
             // (The history lists with the backups the jobs of other kinds
             // that wrote no backup of their own, which no copy holds: a data
             // verification, an auxiliary copy of a snapshot, a
             // content-indexing job.  Its job table does not say the kind.)
             std::set<std::string> noBackup;
             for (const auto& r : rowsOf(database, "SELECT jobId FROM JMBkpStats WHERE opType IN (25, 31, 103)"))
                 noBackup.insert(r[0]);
             auto history = taskRecords(*t[1], {"Job ID", "Status", "Client", "Agent type", "Backup set", "Subclient"});
             history.erase(std::remove_if(history.begin(), history.end(),
                                          [&](const Record& r) { return noBackup.count(r.at("Job ID")) > 0; }),
                           history.end());
             return copyJobsAgainstHistory(
                 taskRecords(*t[0], {"Storage Policy", "Copy", "Copy Type", "Jobs on Copy"}),
                 taskRecords(*t[0], {"Storage Policy", "Storage Policy Copy", "Job ID", "Client", "Agent type",
                                     "Backup set", "Subclient"}),
                 history, clientNameMap(database));
         }},
        {"the jobs data aging lists on a copy and the jobs jobs in copies holds on it",
         {77391, 77962},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             return agingJobsAgainstCopies(
                 taskRecords(*t[0], {"Storage Policy", "Copy", "Job ID (Status)"}),
                 taskRecords(*t[1], {"Storage Policy", "Copy", "Copy Type"}),
                 taskRecords(*t[1], {"Storage Policy", "Storage Policy Copy", "Job ID", "Copied On", "Aged On"}),
                 taskRecords(*t[1], {"Storage Policy", "Storage Policy Copy", "Job ID", "Silo Volumes"}));
         }},
        {"a copy's library in job status tracking and the library of its media in the media for recovery",
         {77141, 77613},
         [](const std::string& database, const std::vector<TaskOutcome*>& t) {
             std::map<std::string, std::string> libraries;
             for (const auto& row : rowsOf(database, "SELECT LibraryName, AliasName FROM MMLibrary"))
                 for (const auto& name : row)
                     if (!name.empty()) libraries.emplace(name, row[0]);
             return copyLibrariesDisagree(taskRecords(*t[0], {"Storage Policy", "Copy", "Library"}),
                                          taskRecords(*t[1], {"Storage Policy", "Copy", "Barcode", "Library"}),
                                          libraries);
         }},
        {"a job's media on a copy in jobs in copies and the media of the copy in the media for recovery",
         {77962, 77613},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             return jobMediaDisagree(taskRecords(*t[0], {"Storage Policy", "Storage Policy Copy", "Job ID", "Media"}),
                                     taskRecords(*t[1], {"Storage Policy", "Copy", "Barcode"}));
         }},
        {"a medium's data in the media for recovery and the data waiting on it in the storage policy report",
         {77613, 77501},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             return mediaDataDisagree(taskRecords(*t[0], {"Storage Policy", "Copy", "Barcode", "Data size"}),
                                      taskRecords(*t[1], {"Storage Policy", "Copy", "Media", "Data Not Yet Copied"}));
         }},
        {"a subclient's storage policy in the schedule list and job status tracking",
         {77112, 77141},
         [](const std::string& database, const std::vector<TaskOutcome*>& t) {
             // By client and subclient: status tracking shows a database
             // agent's backup set as N/A, the schedule list by its name.
             auto bySubclient = [](std::vector<Record> records) {
                 for (auto& r : records) {
                     const auto both = r.find("Backup set / Subclient");
                     if (both != r.end()) {
                         const size_t slash = both->second.rfind('/');
                         r["Subclient"] =
                             collapsed(slash == std::string::npos ? both->second : both->second.substr(slash + 1));
                         r.erase(both);
                     }
                     r["Backup set"] = "";
                 }
                 return records;
             };
             return policiesDisagree(
                 {bySubclient(taskRecords(*t[0], {"Client", "Subclient", "Storage Policy"})),
                  bySubclient(taskRecords(*t[1], {"Client", "Backup set / Subclient", "Storage Policy"}))},
                 {"schedule list", "job status tracking"}, clientNameMap(database), policyNames(database));
         }},
        {"a mount path the readiness summary names, in the libraries and drives report",
         {77911, 77401},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             return namedNowhereElse(taskRecords(*t[0], {"Library", "Mount Path"}), "Mount Path",
                                     taskRecords(*t[1], {"Mount Path", "Media Agent"}), "Mount Path",
                                     {"the readiness summary", "the libraries and drives report"});
         }},
        {"a storage policy readiness names, in the storage policy report or job status tracking",
         {77911, 77501, 77141},
         [](const std::string&, const std::vector<TaskOutcome*>& t) {
             auto known = taskRecords(*t[1], {"Storage Policy", "Incremental Storage Policy"});
             for (auto& r : taskRecords(*t[2], {"Client", "Backup set / Subclient", "Storage Policy"}))
                 known.push_back(std::move(r));
             return namedNowhereElse(policiesOfCells(taskRecords(*t[0], {"Subclient", "Storage Policy", "Copy Type"}),
                                                     "Storage Policy"),
                                     "Storage Policy", known, "Storage Policy",
                                     {"readiness", "the storage policy report or job status tracking"});
         }},
    };
    return table;
}

}  // namespace sweep
