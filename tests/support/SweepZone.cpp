/*
 * Checks that a time a report prints with a zone label is the stored UTC time on that zone's
 * clock. checkZones reads the UTC time of each probe from the database and passes it with the
 * task's files down to zoneProblem, which cuts the output into rows, picks those with the job
 * number and compares their labelled times. The labels come from zoneNames, which is built once
 * per check. An empty string means no problem all the way up, and any other text is the message.
 */
#include "SweepZone.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>

#include "SweepRegex.h"
#include "TestFiles.h"
#include "YvHtml.h"
#include "rptValueText.h"

namespace sweep {

const char* const kZone = "zone";

const std::vector<ZoneProbe>& zoneProbes() {
    // The data aging report labels its start times, aging dates and the
    // dates of stores, volumes and media with the zone of the job's client
    // (each kind and format of its demo tasks once).  The schedule reports
    // label their next runs "(UTC)"; what they show has no stored time.
    static const char* const start3000329 = "SELECT servStartDate FROM JMBkpStats WHERE jobId = 3000329";
    // The query gives the time and the job field picks the rows, so both have to name the same
    // job.
    static const std::vector<ZoneProbe> table = {
        {77381, 3000329, start3000329, "start time"},
        {77391, 3000329, start3000329, "start time"},
        {77392, 3000329, start3000329, "start time"},
        {77393, 3000400, "SELECT servStartDate FROM JMBkpStats WHERE jobId = 3000400", "start time"},
    };
    return table;
}

namespace {

// The rows of an output: HTML table rows (from one "<tr" to the next), or
// the lines of delimited text.
std::vector<std::string> rowsOf(const std::string& output) {
    // One "<tr" tag makes the output HTML: text before the first one is dropped, and the last row
    // runs to the end of the output. Without one, two lines "a" and "b" give the rows "a" and "b".
    std::vector<std::string> rows;
    static const boost::regex tr = ecmaRegex("<tr[\\s>]", boost::regex::icase);
    std::vector<size_t> starts;
    for (boost::sregex_iterator it(output.begin(), output.end(), tr), end; it != end; ++it)
        starts.push_back(static_cast<size_t>(it->position()));
    if (!starts.empty()) {
        for (size_t i = 0; i < starts.size(); ++i)
            rows.push_back(output.substr(starts[i], (i + 1 < starts.size() ? starts[i + 1] : output.size()) - starts[i]));
        return rows;
    }
    size_t from = 0;
    while (from <= output.size()) {
        size_t end = output.find('\n', from);
        if (end == std::string::npos) end = output.size();
        rows.push_back(output.substr(from, end - from));
        from = end + 1;
    }
    return rows;
}

// The label written at `at` (after the separators between a time and its
// zone: blanks, commas, quotes, line breaks and "<BR>"), the longest known.
const std::pair<const std::string, std::string>* labelAt(const std::string& row, size_t at, const ZoneNames& zones) {
    // At most eight separators are skipped, a "<BR>" counting as one.
    for (int skipped = 0; at < row.size() && skipped < 8; ++skipped) {
        if (row.compare(at, 4, "<BR>") == 0 || row.compare(at, 4, "<br>") == 0)
            at += 4;
        else if (std::strchr(" ,\"\n\r", row[at]))
            ++at;
        else
            break;
    }
    // Where one label begins another, both match here, and the shorter one could carry a different
    // rule.
    const std::pair<const std::string, std::string>* best = nullptr;
    for (const auto& z : zones.rules)
        if (row.compare(at, z.first.size(), z.first) == 0 && (!best || z.first.size() > best->first.size())) best = &z;
    return best;
}

std::string utcText(long long utc) {
    const time_t t = static_cast<time_t>(utc);
    struct tm parts;
    char text[40] = "";
    if (gmtime_r(&t, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

}  // namespace

ZoneNames zoneNames(const std::string& database) {
    ZoneNames names;
    // Present even when the database cannot be read, in which case it is the only label.
    names.rules["(UTC)"] = "UTC";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT TimeZoneName, TimeZoneStdName FROM SchedTimeZone", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* n = sqlite3_column_text(st, 0);
                const unsigned char* s = sqlite3_column_text(st, 1);
                if (!n || !*n) continue;
                const std::string name = reinterpret_cast<const char*>(n);
                const std::string stdName = s ? reinterpret_cast<const char*>(s) : "";
                // The callback answers any lookup with this row's standard name, whatever it is
                // asked for.
                const std::string rule = rptvt::zoneRuleName(name, [&](const std::string&, std::string& out) {
                    out = stdName;
                    return true;
                });
                if (rule.empty()) continue;
                // A name without a leading parenthesis is stored bare and in parentheses; one that
                // has it is stored twice under the same key, which changes nothing.
                for (const std::string& label : {name, name[0] == '(' ? name : "(" + name + ")"}) {
                    names.rules[label] = rule;
                    names.rules[platform::htmlEscape(label)] = rule;  // as HTML writes it
                }
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return names;
}

std::string zoneProblem(const std::string& output, long long job, long long utc, const ZoneNames& zones) {
    // The guards on both sides keep job 3000329 from matching inside 13000329 or 30003291.
    const boost::regex shows = ecmaRegex("(^|[^0-9])" + std::to_string(job) + "([^0-9]|$)");
    static const boost::regex time = ecmaRegex("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    bool shown = false;
    std::string seen;
    for (const std::string& row : rowsOf(output)) {
        if (!boost::regex_search(row, shows)) continue;
        shown = true;
        for (boost::sregex_iterator it(row.begin(), row.end(), time), end; it != end; ++it) {
            const std::string written = it->str(0);
            // For "01/02/2024 10:00:00 (UTC)" the search for the label starts right behind the 19
            // characters of the time, at the blank.
            const auto* label = labelAt(row, static_cast<size_t>(it->position() + it->length()), zones);
            if (!label) continue;
            struct tm local;
            char want[40] = "";
            // When no clock time can be worked out for the zone, want stays empty and cannot equal
            // a written time, so the label counts as wrong.
            if (rptvt::zoneLocalTime(utc, label->second, local))
                std::strftime(want, sizeof want, "%m/%d/%Y %H:%M:%S", &local);
            // One right time settles it, whatever wrong ones came before; otherwise the first
            // wrong one is reported.
            if (written == want) return "";
            if (seen.empty()) seen = "\"" + written + " " + label->first + "\" (that zone's clock: " + want + ")";
        }
    }
    const std::string which = "job " + std::to_string(job) + " (" + utcText(utc) + ")";
    if (!shown) return "no row shows " + which;
    if (seen.empty()) return "no time of the rows of " + which + " is labelled with a zone";
    return which + " reads " + seen;
}

std::string zoneProblemInFiles(const std::vector<std::string>& files, long long job, long long utc,
                               const ZoneNames& zones) {
    std::string first;  // of the first file that shows the job
    for (const std::string& f : files) {
        const std::string what = zoneProblem(testfiles::readFile(f), job, utc, zones);
        if (what.empty()) return "";
        // Relies on the opening words of zoneProblem's message to pass over files without the job;
        // changing them there changes which file is reported.
        if (first.empty() && what.rfind("no row shows", 0) != 0) first = testfiles::baseName(f) + ": " + what;
    }
    return first.empty() ? "no output file shows job " + std::to_string(job) : first;
}

void checkZones(const std::string& database, Result& result) {
    if (result.user != 0) return;
    const ZoneNames zones = zoneNames(database);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite hands out a handle even when opening fails, so it is closed on this path too.
        sqlite3_close(db);
        result.general.push_back(std::string(kZone) + ": the database " + database + " cannot be opened");
        return;
    }
    for (TaskOutcome& t : result.tasks) {
        for (const ZoneProbe& z : zoneProbes()) {
            if (z.task != t.task || !t.ran || t.files.empty()) continue;
            long long utc = 0;
            bool stored = false;
            sqlite3_stmt* st = nullptr;
            // A missing row, a NULL or a time stored as text all leave stored false and are
            // reported as no data.
            if (sqlite3_prepare_v2(db, z.utcSql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
                sqlite3_column_type(st, 0) == SQLITE_INTEGER) {
                utc = sqlite3_column_int64(st, 0);
                stored = true;
            }
            // Also reached when the prepare failed; finalizing a null statement does nothing.
            sqlite3_finalize(st);
            const std::string what = stored ? zoneProblemInFiles(t.files, z.job, utc, zones)
                                            : std::string("the demo database has no ") + z.what + " of job " +
                                                  std::to_string(z.job);
            if (!what.empty()) t.problems.push_back(std::string(kZone) + ": " + z.what + ": " + what);
        }
    }
    sqlite3_close(db);
}

}  // namespace sweep
