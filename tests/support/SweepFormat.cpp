#include "SweepFormat.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "Sweep.h"
#include "SweepRegex.h"
#include "TestFiles.h"

namespace sweep {

const char* const kFormat = "format";

const std::vector<FormatException>& formatExceptions() {
    // Differences that the report kinds make on purpose, each with what
    // differs and why; an entry that no longer matches is reported stale.
    static const std::vector<FormatException> table = {
        {77952, "*",
         "by design: the HTML of the same options is 77957, the condensed layout (format 3), which leaves out "
         "the media, libraries and virtual-machine details (TP0001L6, DiskLib01, esx01.example.test ...) that "
         "the full text of 7795 shows"},
        {77212, "*",
         "by design: 7721 is clean text without the header block (format 5), which leaves out the date line and "
         "the status lines (\"Total Completed\" ... 15, 16) that the HTML of 77211 shows"},
        {77914, "*",
         "by design: delimited text without the header block (format 5) writes only the summary and the "
         "application sections (no ZudedEzaze selection without the criteria), not the network, library and "
         "storage tables of 77911"},
    };
    return table;
}

namespace {

bool htmlFormat(int f) { return f == 1 || f == 3 || f == 4 || f == 13; }
bool textFormat(int f) { return f == 2 || f == 5; }


// The options of a task as far as they choose what the report shows: the
// output format, the delimiter and the task's description taken out.
std::string optionsBeyondFormat(const std::string& options) {
    static const boost::regex formatWords = ecmaRegex("\\s(format|delimiter)=\"[^\"]*\"");
    static const boost::regex description = ecmaRegex("<commonOption\\b[^>]*/>");
    return boost::regex_replace(boost::regex_replace(options, formatWords, ""), description, "");
}

// Thousands separators out of the numbers of a value ("20,480" is 20480;
// "1,5" and "a,b" stay).
std::string withoutSeparators(const std::string& v) {
    std::string out;
    size_t i = 0;
    while (i < v.size()) {
        const bool start = std::isdigit(static_cast<unsigned char>(v[i])) &&
                           (i == 0 || !(std::isdigit(static_cast<unsigned char>(v[i - 1])) || v[i - 1] == ',' ||
                                        v[i - 1] == '.'));
        if (!start) {
            out += v[i++];
            continue;
        }
        size_t j = i;
        while (j < v.size() && j - i < 3 && std::isdigit(static_cast<unsigned char>(v[j]))) ++j;
        std::string digits = v.substr(i, j - i);
        size_t k = j;
        bool grouped = false;
        if (j - i <= 3)
            while (k + 3 < v.size() + 0 && v[k] == ',' && std::isdigit(static_cast<unsigned char>(v[k + 1])) &&
                   std::isdigit(static_cast<unsigned char>(v[k + 2])) &&
                   std::isdigit(static_cast<unsigned char>(v[k + 3])) &&
                   (k + 4 >= v.size() || !std::isdigit(static_cast<unsigned char>(v[k + 4])))) {
                digits += v.substr(k + 1, 3);
                k += 4;
                grouped = true;
            }
        if (grouped) {
            out += digits;
            i = k;
        } else {
            out += v.substr(i, j - i);
            i = j;
        }
    }
    return out;
}

// The words of a value that are compared: those holding a digit, '_', '.',
// '\\' or '@' (figures, names of things, paths, host names, addresses).
void addWords(const std::string& value, std::set<std::string>& words) {
    static const std::string breaks = " \t\r\n,;:()|/[]\"#=&<>*";
    const std::string v = withoutSeparators(value);
    size_t i = 0;
    while (i < v.size()) {
        const size_t b = v.find_first_not_of(breaks, i);
        if (b == std::string::npos) break;
        size_t e = v.find_first_of(breaks, b);
        if (e == std::string::npos) e = v.size();
        std::string w = v.substr(b, e - b);
        while (!w.empty() && w.back() == '.') w.pop_back();
        if (w.find_first_of("0123456789_.\\@") != std::string::npos) words.insert(w);
        i = e;
    }
}

// A figure's value and its decimals ("40.04%": 40.04, 2), or false.
bool figure(const std::string& w, double& value, int& decimals) {
    static const boost::regex number = ecmaRegex("-?[0-9]+(\\.([0-9]+))?%?");
    boost::smatch m;
    if (!boost::regex_match(w, m, number)) return false;
    value = std::strtod(w.c_str(), nullptr);
    decimals = m[2].matched ? static_cast<int>(m[2].length()) : 0;
    return true;
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Whether `shown` may stand for `v` in a unit 1,024^k times larger: in the
// same unit only as precise as written (more or fewer trailing zeros), in
// a larger one rounded, but not to nothing.
bool sameFigure(const std::string& shown, double v, int k) {
    const double s = std::strtod(shown.c_str(), nullptr);
    if (k == 0) return std::fabs(s - v) < 1e-9;
    return s != 0 || v == 0;
}

// Every way a format may show the figures of `words`: as written (with
// more or fewer trailing zeros), and in a larger unit of 1,024 rounded to 0
// to 3 decimals.
std::set<std::string> figureForms(const std::set<std::string>& words) {
    std::set<std::string> forms;
    for (const auto& w : words) {
        double v = 0;
        int d = 0;
        if (!figure(w, v, d)) continue;
        double scaled = v;
        for (int k = 0; k <= 4; ++k, scaled /= 1024)
            for (int dec = 0; dec <= 3; ++dec) {
                const std::string shown = fixed(scaled, dec);
                if (sameFigure(shown, v, k)) forms.insert(shown);
            }
    }
    return forms;
}

bool shownIn(const std::string& w, const std::set<std::string>& words, const std::set<std::string>& forms) {
    if (words.count(w)) return true;
    double v = 0;
    int d = 0;
    if (!figure(w, v, d)) return false;
    // The other format shows it in a smaller unit ...
    if (forms.count(fixed(v, d))) return true;
    // ... or in the same one (with other trailing zeros) or a larger one,
    // rounded to its decimals.
    double scaled = v;
    for (int k = 0; k <= 4; ++k, scaled /= 1024)
        for (int dec = 0; dec <= 3; ++dec) {
            const std::string shown = fixed(scaled, dec);
            if (sameFigure(shown, v, k) && words.count(shown)) return true;
        }
    return false;
}

// The moment a report was made differs between two runs: it is no value.
std::string withoutMadeAt(const std::string& text) {
    static const boost::regex madeAt = ecmaRegex("generated on:?[ 0-9/.:-]*(AM|PM)?", boost::regex::icase);
    return boost::regex_replace(text, madeAt, " ");
}

// A job that has not ended has run until the moment its page was made:
// its elapsed time (the duration right after an end time of N/A) differs
// between two runs as that moment does, and is no value.
bool isDuration(const std::string& cell) {
    static const boost::regex duration = ecmaRegex(R"(\s*[0-9]+:[0-9]{2}:[0-9]{2}\s*)");
    return boost::regex_match(cell, duration);
}

std::string withoutRunningTimes(const std::string& text) {
    static const boost::regex running = ecmaRegex(R"((\bN/A\s+)[0-9]+:[0-9]{2}:[0-9]{2}\b)");
    return boost::regex_replace(text, running, "$1");
}

std::set<std::string> htmlWords(const std::string& html) {
    std::set<std::string> words;
    addWords(withoutRunningTimes(withoutMadeAt(visibleText(html))), words);
    return words;
}

std::set<std::string> textWords(const std::string& text, char delimiter) {
    std::set<std::string> words;
    const delimited::Records r = delimited::parse(text, delimiter);
    for (auto rec : r.records) {
        for (size_t i = 0; i < rec.size(); ++i) {
            if (i > 0 && isDuration(rec[i]) && rec[i - 1] == "N/A") continue;
            addWords(withoutMadeAt(rec[i]), words);
        }
    }
    return words;
}

// A cell as compared: its words with single blanks between them, a
// no-break space a blank.
std::string cellText(std::string c) {
    for (size_t at = c.find("&nbsp;"); at != std::string::npos; at = c.find("&nbsp;")) c.replace(at, 6, " ");
    for (size_t at = c.find("\xC2\xA0"); at != std::string::npos; at = c.find("\xC2\xA0")) c.replace(at, 2, " ");
    std::string out;
    for (char ch : c) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : ch;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A missing value that reads one way in HTML and another in text: in
// tables that begin with the same caption, the cell of the same row and
// caption empty in one format and "N/A" in the other.  A row is the n-th
// of the rows that begin with the same cell; a caption is compared where
// both tables have it (a page may join two captions in one cell that text
// writes apart: those are not compared).
void addMissingDifferences(const std::vector<std::string>& htmlOutputs, const std::vector<std::string>& textOutputs,
                           char delimiter, std::vector<FormatDifference>& out) {
    std::vector<Table> html, text;
    for (const auto& h : htmlOutputs)
        for (auto& t : htmlTables(h)) html.push_back(std::move(t));
    for (const auto& x : textOutputs)
        for (auto& t : textTables(x, delimiter)) text.push_back(std::move(t));
    auto captions = [](const Table& t) {
        std::vector<std::string> c;
        for (const auto& h : t.header) c.push_back(cellText(h));
        return c;
    };
    // Each row by its first cell and its place among the rows of that cell.
    auto rowsByKey = [](const Table& t) {
        std::map<std::pair<std::string, size_t>, const std::vector<std::string>*> rows;
        std::map<std::string, size_t> seen;
        for (const auto& r : t.rows) {
            if (r.empty() || cellText(r[0]).empty()) continue;
            const std::string key = cellText(r[0]);
            rows[{key, seen[key]++}] = &r;
        }
        return rows;
    };
    std::set<std::string> seen;
    for (const Table& h : html) {
        const std::vector<std::string> hc = captions(h);
        if (hc.empty() || hc[0].empty()) continue;
        const auto hRows = rowsByKey(h);
        for (const Table& t : text) {
            const std::vector<std::string> tc = captions(t);
            if (tc.empty() || tc[0] != hc[0]) continue;
            // The columns of each caption both tables have once.
            std::vector<std::pair<size_t, size_t>> columns;
            for (size_t i = 1; i < hc.size(); ++i) {
                if (hc[i].empty() || std::count(hc.begin(), hc.end(), hc[i]) != 1 ||
                    std::count(tc.begin(), tc.end(), hc[i]) != 1)
                    continue;
                columns.push_back({i, static_cast<size_t>(std::find(tc.begin(), tc.end(), hc[i]) - tc.begin())});
            }
            if (columns.empty()) continue;
            for (const auto& tr : rowsByKey(t)) {
                const auto hr = hRows.find(tr.first);
                if (hr == hRows.end()) continue;
                for (const auto& c : columns) {
                    if (c.first >= hr->second->size() || c.second >= tr.second->size()) continue;
                    const std::string a = cellText((*hr->second)[c.first]), b = cellText((*tr.second)[c.second]);
                    const bool inHtml = a == "N/A" && b.empty();
                    if (!inHtml && !(a.empty() && b == "N/A")) continue;
                    const std::string what = "N/A (" + hc[c.first] + " of " + tr.first.first + ", empty in the other)";
                    if (seen.insert(what + (inHtml ? "h" : "t")).second) out.push_back({what, inHtml});
                }
            }
        }
    }
}

}  // namespace

// The visible text of a page and the addresses of its links: the head,
// style sheets, scripts and comments left out, every tag a blank (a mark
// in superscript, a line break and a cell part words as the brackets,
// blanks and fields of text do), character references read.
std::string visibleText(const std::string& html) {
    static const boost::regex hidden = ecmaRegex(
        "<head\\b[\\s\\S]*?</head>|<style\\b[\\s\\S]*?</style>|"
        "<script\\b[\\s\\S]*?</script>|<!--[\\s\\S]*?-->",
        boost::regex::icase);
    // A link shows where it leads as text writes its address.
    static const boost::regex tag = ecmaRegex("<[Aa]\\s[^>]*\\b[Hh][Rr][Ee][Ff]\\s*=\\s*\"([^\"]*)\"[^>]*>|<[^>]*>");
    std::string text = boost::regex_replace(boost::regex_replace(html, hidden, " "), tag, " $1 ");
    static const std::pair<const char*, const char*> named[] = {
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& n : named)
        for (size_t at = text.find(n.first); at != std::string::npos; at = text.find(n.first, at + 1))
            text.replace(at, std::strlen(n.first), n.second);
    return text;
}

bool covers(const FormatException& e, const std::string& value) {
    const std::string v = e.value;
    if (v == "*") return true;
    if (v.size() > 1 && v.back() == '*') return value.compare(0, v.size() - 1, v, 0, v.size() - 1) == 0;
    return value == v;
}

std::vector<FormatPair> formatPairs(const std::string& database) {
    std::vector<FormatPair> pairs;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return pairs;
    }
    static const boost::regex formatOf = ecmaRegex("<outputOptions[^>]*\\bformat=\"([0-9]+)\"");
    static const boost::regex delimiterOf = ecmaRegex("<outputOptions[^>]*\\bdelimiter=\"([^\"]*)\"");
    // Same type, options, user, owner and bit options: the tasks by format.
    struct Member {
        long long task;
        int format;
        char delimiter;
    };
    std::map<std::tuple<std::string, std::string, std::string>, std::vector<Member>> groups;
    const auto rows = queryRows(db,
                                "SELECT t.taskId, t.reportType, t.xmlOptions, t.userId || '/' || t.ownerId,"
                                " COALESCE((SELECT group_concat(b.optionSet || ':' || b.bits, ',') FROM"
                                "  (SELECT optionSet, bits FROM TM_TaskBitOptions WHERE taskId = t.taskId"
                                "   ORDER BY optionSet, bits) b), '')"
                                " FROM TM_Task t WHERE t.deleted = 0 AND t.reportType <> 0 ORDER BY t.taskId");
    std::map<std::tuple<std::string, std::string, std::string>, std::string> typeOf;
    for (const auto& r : rows) {
        boost::smatch m;
        int format = 0;
        if (boost::regex_search(r[2], m, formatOf)) format = std::stoi(m[1].str());
        std::string d = ",";
        if (boost::regex_search(r[2], m, delimiterOf)) d = m[1].str();
        if (d == "&#9;" || d == "\\t") d = "\t";
        const auto key = std::make_tuple(r[1], optionsBeyondFormat(r[2]), r[3] + "|" + r[4]);
        groups[key].push_back({std::stoll(r[0]), format, d.empty() ? ',' : d[0]});
        typeOf[key] = r[1];
    }
    sqlite3_close(db);
    for (const auto& g : groups)
        for (const auto& h : g.second)
            for (const auto& t : g.second)
                if (htmlFormat(h.format) && textFormat(t.format))
                    pairs.push_back({std::stoll(typeOf[g.first]), h.task, t.task, t.delimiter});
    std::sort(pairs.begin(), pairs.end(),
              [](const FormatPair& a, const FormatPair& b) { return std::tie(a.textTask, a.htmlTask) < std::tie(b.textTask, b.htmlTask); });
    return pairs;
}

std::vector<FormatDifference> formatDifferences(const std::vector<std::string>& htmlOutputs,
                                                const std::vector<std::string>& textOutputs, char delimiter) {
    std::set<std::string> inHtml, inText;
    for (const auto& h : htmlOutputs) {
        const std::set<std::string> w = htmlWords(h);
        inHtml.insert(w.begin(), w.end());
    }
    for (const auto& t : textOutputs) {
        const std::set<std::string> w = textWords(t, delimiter);
        inText.insert(w.begin(), w.end());
    }
    const std::set<std::string> htmlForms = figureForms(inHtml), textForms = figureForms(inText);
    std::vector<FormatDifference> out;
    for (const auto& w : inHtml)
        if (!shownIn(w, inText, textForms)) out.push_back({w, true});
    for (const auto& w : inText)
        if (!shownIn(w, inHtml, htmlForms)) out.push_back({w, false});
    addMissingDifferences(htmlOutputs, textOutputs, delimiter, out);
    return out;
}

void checkFormats(const std::string& database, Result& result) {
    // An exception whose pair was compared and that covers no difference
    // has been mended: its entry must go.
    std::vector<int> use(formatExceptions().size(), -1);  // -1 not compared, 0 unused, 1 used
    for (const FormatPair& p : formatPairs(database)) {
        TaskOutcome* h = result.outcome(p.htmlTask);
        TaskOutcome* t = result.outcome(p.textTask);
        if (!h || !t || !h->ran || !t->ran || h->status != 0 || t->status != 0) continue;
        std::vector<std::string> html, text;
        for (const auto& f : h->files)
            if (extensionOf(f) == "html" || extensionOf(f) == "htm") html.push_back(testfiles::readFile(f));
        for (const auto& f : t->files) {
            const std::string e = extensionOf(f);
            if (e == "csv" || e == "txt" || e == "xls" || e == "tsv") text.push_back(testfiles::readFile(f));
        }
        if (html.empty() || text.empty()) continue;
        for (size_t i = 0; i < use.size(); ++i)
            if (formatExceptions()[i].task == p.textTask && use[i] < 0) use[i] = 0;
        std::string problem;
        std::map<std::string, std::string> known;  // reason -> the values it covers
        for (const auto& d : formatDifferences(html, text, p.delimiter)) {
            const char* reason = nullptr;
            for (size_t i = 0; i < use.size(); ++i) {
                const FormatException& e = formatExceptions()[i];
                if (e.task != p.textTask || !covers(e, d.value)) continue;
                reason = e.reason;
                use[i] = 1;
            }
            const std::string what = "\"" + d.value + "\" only in " + (d.inHtml ? "HTML" : "text");
            std::string& list = reason ? known[reason] : problem;
            list += (list.empty() ? "" : ", ") + what;
        }
        const std::string against = " against the HTML of task " + std::to_string(p.htmlTask);
        if (!problem.empty()) t->problems.push_back(std::string(kFormat) + ": " + problem + against);
        for (const auto& k : known)
            t->known.push_back(std::string(kFormat) + ": " + k.second + against + " (" + k.first + ")");
    }
    // Run as a user, a report may show that user less: no staleness then.
    for (size_t i = 0; i < use.size() && result.user == 0; ++i)
        if (use[i] == 0)
            result.general.push_back(std::string(kFormat) + ": the exception of task " +
                                     std::to_string(formatExceptions()[i].task) + " (\"" +
                                     formatExceptions()[i].value + "\") covers no difference any more: remove it");
}

}  // namespace sweep
