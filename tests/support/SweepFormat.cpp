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

// A table as the missing-value check reads it: its captions and its rows,
// each as wide as the captions, every cell as cellText gives it.
struct Grid {
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> rows;
};

// The tables of a page as grids: a cell that spans rows or columns stands
// in each of them (a group's first cell spanning the group's rows, a
// caption over two columns), the header the first row of two cells or
// more.
std::vector<Grid> htmlGrids(const std::string& html) {
    std::vector<Grid> out;
    for (const htmlcheck::RawTable& t : htmlcheck::tableMarkup(html)) {
        size_t r = 0;
        while (r < t.rows.size() && t.rows[r].size() < 2) ++r;
        if (r == t.rows.size()) continue;
        const auto grid = htmlcheck::tableGrid(t);
        Grid g;
        for (const auto& c : grid[r]) g.captions.push_back(cellText(c));
        for (++r; r < grid.size(); ++r) {
            if (grid[r].size() != g.captions.size()) continue;
            g.rows.emplace_back();
            for (const auto& c : grid[r]) g.rows.back().push_back(cellText(c));
        }
        out.push_back(std::move(g));
    }
    return out;
}

std::vector<Grid> textGrids(const std::string& text, char delimiter) {
    std::vector<Grid> out;
    for (const Table& t : textTables(text, delimiter)) {
        Grid g;
        for (const auto& c : t.header) g.captions.push_back(cellText(c));
        for (const auto& r : t.rows) {
            g.rows.emplace_back();
            for (const auto& c : r) g.rows.back().push_back(cellText(c));
        }
        out.push_back(std::move(g));
    }
    return out;
}

// The rows of a table that are one thing whatever the options: a row is
// the only one that begins with its cell ("#" the key), or one of several
// that begin with it and the only one of them to show a value (a job id, a
// name of a thing: the words addWords keeps) ("#" and the word).
std::map<std::string, size_t> rowIdentities(const Grid& t) {
    std::map<std::string, std::vector<size_t>> byFirst;
    for (size_t r = 0; r < t.rows.size(); ++r)
        if (!t.rows[r].empty() && !t.rows[r][0].empty()) byFirst[t.rows[r][0]].push_back(r);
    std::map<std::string, size_t> out;
    for (const auto& f : byFirst) {
        if (f.second.size() == 1) {
            out[f.first + "#"] = f.second[0];
            continue;
        }
        std::map<std::string, std::vector<size_t>> rowsOf;
        for (size_t r : f.second) {
            std::set<std::string> words;
            for (const auto& c : t.rows[r]) addWords(c, words);
            for (const auto& w : words) rowsOf[w].push_back(r);
        }
        for (const auto& w : rowsOf)
            if (w.second.size() == 1) out[f.first + "#" + w.first] = w.second[0];
    }
    return out;
}

// A missing value that reads one way in HTML and another in text: in
// tables that begin with the same caption, the cell of the same row and
// caption empty in one format and "N/A" in the other, or a cell of two
// values (a job id with its status) one of which is so; in a table of
// labels and values (two cells a row) the value of the same label.  A caption is
// compared where both tables have it once (a page may join two captions in
// one cell that text writes apart: those are not compared).  Rows are the
// same row by their identities (rowIdentities: the one row of either
// table that the same identities lead to), and, where both outputs come
// from the same options, as the n-th of the rows that begin with the same
// cell.
// Whether a cell of HTML (`a`) and the same cell of text (`b`) show a
// missing value two ways: one empty, the other "N/A"; of a cell that holds
// two values (a job id with its status), the one value written in both and
// the other "N/A" in one and nothing in the other.  `inHtml`: the N/A is
// the page's.
bool missingShownTwoWays(const std::string& a, const std::string& b, bool& inHtml) {
    auto oneMore = [](const std::string& more, const std::string& less) {
        return !less.empty() && (more == less + " N/A" || more == "N/A " + less);
    };
    inHtml = (a == "N/A" && b.empty()) || oneMore(a, b);
    return inHtml || (a.empty() && b == "N/A") || oneMore(b, a);
}

// A table of labels and values (two cells a row, the first row one of them
// too: no captions): each value by its label, where the label is the first
// cell of one row of each table.
void addLabelValueDifferences(const Grid& h, const Grid& t, std::vector<FormatDifference>& out,
                              std::set<std::string>& seen) {
    auto byLabel = [](const Grid& g) {
        std::map<std::string, std::vector<std::string>> values;
        values[g.captions[0]].push_back(g.captions[1]);
        for (const auto& row : g.rows)
            if (row.size() == 2 && !row[0].empty()) values[row[0]].push_back(row[1]);
        return values;
    };
    const auto hv = byLabel(h);
    const auto tv = byLabel(t);
    for (const auto& l : hv) {
        const auto other = tv.find(l.first);
        if (l.second.size() != 1 || other == tv.end() || other->second.size() != 1) continue;
        bool inHtml = false;
        if (!missingShownTwoWays(l.second[0], other->second[0], inHtml)) continue;
        const std::string what = "N/A (" + l.first + ", empty in the other)";
        if (seen.insert(what + (inHtml ? "h" : "t")).second) out.push_back({what, inHtml});
    }
}

void addMissingDifferences(const std::vector<Grid>& html, const std::vector<Grid>& text, bool sameOptions,
                           std::vector<FormatDifference>& out) {
    // Each row by its first cell and its place among the rows of that cell.
    auto rowsByPlace = [](const Grid& t) {
        std::map<std::pair<std::string, size_t>, size_t> rows;
        std::map<std::string, size_t> seen;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (t.rows[r].empty() || t.rows[r][0].empty()) continue;
            rows[{t.rows[r][0], seen[t.rows[r][0]]++}] = r;
        }
        return rows;
    };
    std::set<std::string> seen;
    for (const Grid& h : html) {
        const std::vector<std::string>& hc = h.captions;
        if (hc.empty() || hc[0].empty()) continue;
        const auto hIds = rowIdentities(h);
        for (const Grid& t : text) {
            const std::vector<std::string>& tc = t.captions;
            if (tc.empty() || tc[0] != hc[0]) continue;
            if (hc.size() == 2 && tc.size() == 2) {
                addLabelValueDifferences(h, t, out, seen);
                continue;
            }
            // The columns of each caption both tables have once.
            std::vector<std::pair<size_t, size_t>> columns;
            for (size_t i = 1; i < hc.size(); ++i) {
                if (hc[i].empty() || std::count(hc.begin(), hc.end(), hc[i]) != 1 ||
                    std::count(tc.begin(), tc.end(), hc[i]) != 1)
                    continue;
                columns.push_back({i, static_cast<size_t>(std::find(tc.begin(), tc.end(), hc[i]) - tc.begin())});
            }
            if (columns.empty()) continue;
            // The rows of the two tables that are the same row.
            std::set<std::pair<size_t, size_t>> same;
            std::map<size_t, std::set<size_t>> textRowsOf, htmlRowsOf;
            for (const auto& id : rowIdentities(t)) {
                const auto hr = hIds.find(id.first);
                if (hr == hIds.end()) continue;
                textRowsOf[hr->second].insert(id.second);
                htmlRowsOf[id.second].insert(hr->second);
            }
            for (const auto& m : textRowsOf)
                if (m.second.size() == 1 && htmlRowsOf[*m.second.begin()].size() == 1)
                    same.insert({m.first, *m.second.begin()});
            if (sameOptions) {
                const auto hPlaces = rowsByPlace(h);
                for (const auto& tr : rowsByPlace(t)) {
                    const auto hr = hPlaces.find(tr.first);
                    if (hr != hPlaces.end()) same.insert({hr->second, tr.second});
                }
            }
            for (const auto& rows : same) {
                const auto& hr = h.rows[rows.first];
                const auto& tr = t.rows[rows.second];
                for (const auto& c : columns) {
                    if (c.second >= tr.size()) continue;
                    bool inHtml = false;
                    if (!missingShownTwoWays(hr[c.first], tr[c.second], inHtml)) continue;
                    const std::string what = "N/A (" + hc[c.first] + " of " + tr[0] + ", empty in the other)";
                    if (seen.insert(what + (inHtml ? "h" : "t")).second) out.push_back({what, inHtml});
                }
            }
        }
    }
}

std::vector<Grid> htmlGridsOf(const std::vector<std::string>& outputs) {
    std::vector<Grid> out;
    for (const auto& h : outputs)
        for (auto& g : htmlGrids(h)) out.push_back(std::move(g));
    return out;
}

std::vector<Grid> textGridsOf(const std::vector<std::string>& outputs, char delimiter) {
    std::vector<Grid> out;
    for (const auto& x : outputs)
        for (auto& g : textGrids(x, delimiter)) out.push_back(std::move(g));
    return out;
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

namespace {

// The pairs of an HTML and a text task of one report type, user and owner
// whose options (and bit options) are the same but for the format
// (`sameOptions`), or differ beyond it.
std::vector<FormatPair> taskPairs(const std::string& database, bool sameOptions) {
    std::vector<FormatPair> pairs;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return pairs;
    }
    static const boost::regex formatOf = ecmaRegex("<outputOptions[^>]*\\bformat=\"([0-9]+)\"");
    static const boost::regex delimiterOf = ecmaRegex("<outputOptions[^>]*\\bdelimiter=\"([^\"]*)\"");
    // The tasks by type, user and owner, each with what else chooses what
    // it shows: its options beyond the format and its bit options.
    struct Member {
        long long task;
        int format;
        char delimiter;
        std::string options;
    };
    std::map<std::pair<long long, std::string>, std::vector<Member>> groups;
    const auto rows = queryRows(db,
                                "SELECT t.taskId, t.reportType, t.xmlOptions, t.userId || '/' || t.ownerId,"
                                " COALESCE((SELECT group_concat(b.optionSet || ':' || b.bits, ',') FROM"
                                "  (SELECT optionSet, bits FROM TM_TaskBitOptions WHERE taskId = t.taskId"
                                "   ORDER BY optionSet, bits) b), '')"
                                " FROM TM_Task t WHERE t.deleted = 0 AND t.reportType <> 0 ORDER BY t.taskId");
    for (const auto& r : rows) {
        boost::smatch m;
        int format = 0;
        if (boost::regex_search(r[2], m, formatOf)) format = std::stoi(m[1].str());
        std::string d = ",";
        if (boost::regex_search(r[2], m, delimiterOf)) d = m[1].str();
        if (d == "&#9;" || d == "\\t") d = "\t";
        groups[{std::stoll(r[1]), r[3]}].push_back({std::stoll(r[0]), format, d.empty() ? ',' : d[0],
                                                    optionsBeyondFormat(r[2]) + "|" + r[4]});
    }
    sqlite3_close(db);
    for (const auto& g : groups)
        for (const auto& h : g.second)
            for (const auto& t : g.second)
                if (htmlFormat(h.format) && textFormat(t.format) && (h.options == t.options) == sameOptions)
                    pairs.push_back({g.first.first, h.task, t.task, t.delimiter});
    std::sort(pairs.begin(), pairs.end(),
              [](const FormatPair& a, const FormatPair& b) { return std::tie(a.textTask, a.htmlTask) < std::tie(b.textTask, b.htmlTask); });
    return pairs;
}

}  // namespace

std::vector<FormatPair> formatPairs(const std::string& database) { return taskPairs(database, true); }

std::vector<FormatPair> relatedFormatPairs(const std::string& database) { return taskPairs(database, false); }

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
    addMissingDifferences(htmlGridsOf(htmlOutputs), textGridsOf(textOutputs, delimiter), true, out);
    return out;
}

std::vector<FormatDifference> missingValueDifferences(const std::vector<std::string>& htmlOutputs,
                                                      const std::vector<std::string>& textOutputs, char delimiter) {
    std::vector<FormatDifference> out;
    addMissingDifferences(htmlGridsOf(htmlOutputs), textGridsOf(textOutputs, delimiter), false, out);
    return out;
}

void checkFormats(const std::string& database, Result& result) {
    // An exception whose pair was compared and that covers no difference
    // has been mended: its entry must go.
    std::vector<int> use(formatExceptions().size(), -1);  // -1 not compared, 0 unused, 1 used
    // The outputs of a task that ran, ended 0 and listed its files, by
    // format; none otherwise.
    auto outputs = [&](long long task, bool html) {
        std::vector<std::string> out;
        const TaskOutcome* o = result.outcome(task);
        if (!o || !o->ran || o->status != 0) return out;
        for (const auto& f : o->files) {
            const std::string e = extensionOf(f);
            const bool wanted = html ? (e == "html" || e == "htm") : (e == "csv" || e == "txt" || e == "xls" || e == "tsv");
            if (wanted) out.push_back(testfiles::readFile(f));
        }
        return out;
    };
    // The text task's differences against one HTML task, each reported
    // once for the text task.
    std::map<long long, std::set<std::string>> reported;
    auto report = [&](const FormatPair& p, const std::vector<FormatDifference>& found) {
        TaskOutcome* t = result.outcome(p.textTask);
        for (size_t i = 0; i < use.size(); ++i)
            if (formatExceptions()[i].task == p.textTask && use[i] < 0) use[i] = 0;
        std::string problem;
        std::map<std::string, std::string> known;  // reason -> the values it covers
        for (const auto& d : found) {
            const std::string what = "\"" + d.value + "\" only in " + (d.inHtml ? "HTML" : "text");
            if (!reported[p.textTask].insert(what).second) continue;
            const char* reason = nullptr;
            for (size_t i = 0; i < use.size(); ++i) {
                const FormatException& e = formatExceptions()[i];
                if (e.task != p.textTask || !covers(e, d.value)) continue;
                reason = e.reason;
                use[i] = 1;
            }
            std::string& list = reason ? known[reason] : problem;
            list += (list.empty() ? "" : ", ") + what;
        }
        const std::string against = " against the HTML of task " + std::to_string(p.htmlTask);
        if (!problem.empty()) t->problems.push_back(std::string(kFormat) + ": " + problem + against);
        for (const auto& k : known)
            t->known.push_back(std::string(kFormat) + ": " + k.second + against + " (" + k.first + ")");
    };
    for (const FormatPair& p : formatPairs(database)) {
        const auto html = outputs(p.htmlTask, true), text = outputs(p.textTask, false);
        if (!html.empty() && !text.empty()) report(p, formatDifferences(html, text, p.delimiter));
    }
    // Tasks of one kind whose options differ show a missing value of the
    // same row the same way all the same.
    std::map<long long, std::vector<Grid>> grids;
    auto gridsOf = [&](long long task, bool html, char delimiter) -> const std::vector<Grid>& {
        const auto at = grids.find(task);
        if (at != grids.end()) return at->second;
        const auto o = outputs(task, html);
        return grids[task] = html ? htmlGridsOf(o) : textGridsOf(o, delimiter);
    };
    for (const FormatPair& p : relatedFormatPairs(database)) {
        const auto& html = gridsOf(p.htmlTask, true, p.delimiter);
        const auto& text = gridsOf(p.textTask, false, p.delimiter);
        if (html.empty() || text.empty()) continue;
        std::vector<FormatDifference> found;
        addMissingDifferences(html, text, false, found);
        report(p, found);
    }
    // Run as a user, a report may show that user less: no staleness then.
    for (size_t i = 0; i < use.size() && result.user == 0; ++i)
        if (use[i] == 0)
            result.general.push_back(std::string(kFormat) + ": the exception of task " +
                                     std::to_string(formatExceptions()[i].task) + " (\"" +
                                     formatExceptions()[i].value + "\") covers no difference any more: remove it");
}

}  // namespace sweep
