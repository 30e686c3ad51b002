/*
 * Checks report HTML with a small tag scanner instead of a full parser. The scanner yields the
 * tags in document order with their offsets, and the structure checks walk that list with a depth
 * counter or a stack of open elements. Table contents are cut from the original text by those
 * offsets into raw cells, from which the grid, the cell texts and the group and empty row counts
 * are derived. Tables are numbered by their start tags, so an outer table comes before the ones
 * nested in it. Tag names and attributes are lower-cased during the scan, and later comparisons
 * rely on that.
 */
#include "HtmlCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace htmlcheck {

namespace {

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    bool selfClosing = false;
    std::string attributes;  // as written, lower case
    // Offset of the "<" in the scanned text, used for messages and for cutting out cells.
    size_t at = 0;
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Every tag of the document in order.
std::vector<Tag> scan(const std::string& html) {
    std::vector<Tag> tags;
    // Each tag needs its own "<", so this count is an upper bound and the vector doesn't grow
    // during the scan.
    tags.reserve(static_cast<size_t>(std::count(html.begin(), html.end(), '<')));
    size_t i = 0;
    while ((i = html.find('<', i)) != std::string::npos) {
        if (html.compare(i, 4, "<!--") == 0) {
            size_t end = html.find("-->", i + 4);
            // A comment that is never closed swallows the rest of the document.
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        // Doctype and processing instructions produce no tag.
        if (i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?')) {
            size_t end = html.find('>', i);
            i = end == std::string::npos ? html.size() : end + 1;
            continue;
        }
        size_t j = i + 1;
        Tag tag;
        tag.at = i;
        if (j < html.size() && html[j] == '/') {
            tag.closing = true;
            ++j;
        }
        size_t nameStart = j;
        while (j < html.size() && (std::isalnum(static_cast<unsigned char>(html[j])))) ++j;
        if (j == nameStart) {  // a "<" that opens no tag
            ++i;
            continue;
        }
        tag.name = lower(html.substr(nameStart, j - nameStart));
        size_t end = j;
        char quote = 0;
        // A ">" inside a quoted value doesn't end the tag: in title="a>b" the scan goes on to the
        // closing quote.
        while (end < html.size() && (quote || html[end] != '>')) {
            if (quote && html[end] == quote)
                quote = 0;
            else if (!quote && (html[end] == '"' || html[end] == '\''))
                quote = html[end];
            ++end;
        }
        tag.attributes = lower(html.substr(j, end - j));
        // With "<br/>" the attribute text is just "/", which is enough to count.
        tag.selfClosing = !tag.attributes.empty() && tag.attributes.back() == '/';
        // Has to be read before the tag is moved into the vector.
        const bool script = tag.name == "script" && !tag.closing;
        tags.push_back(std::move(tag));
        i = end == html.size() ? end : end + 1;
        if (script) {
            // Up to its end tag, in any case.
            static const char kClose[] = "</script";
            // Script text may hold "<" and quotes that are no mark-up, so the scan jumps to the
            // end tag. That tag is then scanned as usual; without one, the search gives the end of
            // the document and the loop stops.
            const auto close = std::search(html.begin() + static_cast<std::ptrdiff_t>(i), html.end(), kClose,
                                           kClose + sizeof kClose - 1, [](char a, char b) {
                                               return std::tolower(static_cast<unsigned char>(a)) == b;
                                           });
            i = static_cast<size_t>(close - html.begin());
        }
    }
    return tags;
}

// The elements whose start and end tags must pair up in balanceProblem. Others, such as li or p,
// may stay open without being reported.
const std::set<std::string>& checked() {
    static const std::set<std::string> names = {"table", "tr",     "td",   "th",     "ul", "ol",   "div",  "font", "a",
                                                "form",  "center", "span", "strong", "b",  "body", "html", "head"};
    return names;
}

// Expects lower-case attributes. colspan="3" gives 3; a missing, zero, negative or non-numeric
// value gives 1, so callers can add the result without a check.
int spanOf(const std::string& attributes, const char* name) {
    size_t at = attributes.find(name);
    if (at == std::string::npos) return 1;
    at = attributes.find('=', at);
    if (at == std::string::npos) return 1;
    ++at;
    while (at < attributes.size() && (attributes[at] == ' ' || attributes[at] == '"' || attributes[at] == '\'')) ++at;
    int n = std::atoi(attributes.c_str() + at);
    return n > 0 ? n : 1;
}

// The text of mark-up: its tags left out, a line break or list item a blank.
std::string textOf(const std::string& markup) {
    std::string out;
    for (size_t i = 0; i < markup.size();) {
        if (markup[i] != '<') {
            out += markup[i] == '\n' ? ' ' : markup[i];
            ++i;
            continue;
        }
        const size_t end = markup.find('>', i);
        // A tag that never ends drops the rest of the mark-up.
        if (end == std::string::npos) break;
        // Two characters are compared, so an end tag, which begins with "/", adds no blank.
        const std::string tag = lower(markup.substr(i + 1, 2));
        if (tag == "br" || tag == "li") out += ' ';
        i = end + 1;
    }
    return out;
}

// The ampersand reference comes last: "&amp;lt;" must end as the text "&lt;" and not be read a
// second time into "<".
std::string readReferences(std::string text) {
    for (const auto& e : {std::make_pair(std::string("&nbsp;"), std::string(" ")), {"&#160;", " "}, {"&lt;", "<"},
                          {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"\xC2\xA0", " "},
                          {"&amp;", "&"}}) {
        // The search goes on behind the replacement, so a fresh "&" isn't taken as the start of
        // another reference.
        for (size_t at = text.find(e.first); at != std::string::npos; at = text.find(e.first, at + e.second.size()))
            text.replace(at, e.first.size(), e.second);
    }
    return text;
}

std::string trimmed(const std::string& text) {
    const char* const space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

// Counts li start tags met while no ul or ol is open; both kinds share one depth.
int itemsOutsideLists(const std::string& html) {
    int depth = 0, outside = 0;
    for (const Tag& tag : scan(html)) {
        if (tag.name == "ul" || tag.name == "ol") {
            if (!tag.selfClosing) depth += tag.closing ? -1 : 1;
        } else if (tag.name == "li" && !tag.closing && depth <= 0) {
            ++outside;
        }
    }
    return outside;
}

// Gives the offset of the first row or cell start tag with no table open around it, or npos when
// there is none.
size_t rowOutsideTables(const std::string& html) {
    int depth = 0;
    for (const Tag& tag : scan(html)) {
        if (tag.name == "table") {
            if (!tag.selfClosing) depth += tag.closing ? -1 : 1;
        } else if ((tag.name == "tr" || tag.name == "td" || tag.name == "th") && !tag.closing && depth <= 0) {
            return tag.at;
        }
    }
    return std::string::npos;
}

// Keeps a stack of open elements and reports the first mismatch; an empty string means that all of
// them pair up. For "<b><a></b>" the result is "</b> at 6 closes <a> opened at 3".
std::string balanceProblem(const std::string& html) {
    std::vector<Tag> open;
    for (const Tag& tag : scan(html)) {
        if (!checked().count(tag.name) || tag.selfClosing) continue;
        if (!tag.closing) {
            open.push_back(tag);
            continue;
        }
        if (open.empty()) return "</" + tag.name + "> at " + std::to_string(tag.at) + " closes nothing";
        if (open.back().name != tag.name)
            return "</" + tag.name + "> at " + std::to_string(tag.at) + " closes <" + open.back().name +
                   "> opened at " + std::to_string(open.back().at);
        open.pop_back();
    }
    // Reports the innermost element still open, since that is the top of the stack.
    if (!open.empty())
        return "<" + open.back().name + "> opened at " + std::to_string(open.back().at) + " is not closed";
    return "";
}

// Gives the width in columns of each row, per table, with colspan and rowspan counted. A
// well-formed table shows the same number in its rows.
std::vector<std::vector<int>> tableRowWidths(const std::string& html) {
    // A cell that spans rows: the columns it takes and the rows still to come.
    struct Carry {
        int columns;
        int rows;
    };
    // Holds an index and not a pointer, because `tables` may move its elements when a nested table
    // is added.
    struct Open {
        size_t index;
        std::vector<Carry> carries;
    };
    std::vector<std::vector<int>> tables;
    std::vector<Open> open;
    for (const Tag& tag : scan(html)) {
        if (tag.name == "table") {
            if (!tag.closing) {
                open.push_back({tables.size(), {}});
                tables.emplace_back();
            } else if (!open.empty()) {
                open.pop_back();
            }
            continue;
        }
        if (open.empty() || tag.closing) continue;
        Open& table = open.back();
        std::vector<int>& rows = tables[table.index];
        if (tag.name == "tr") {
            // The row starts with the columns that cells above still cover. A cell with colspan 2
            // and rowspan 3 leaves {2, 2}, so the next two rows each start at 2. Used-up entries
            // stay in the list with 0 rows and are skipped.
            int carried = 0;
            for (Carry& c : table.carries)
                if (c.rows > 0) {
                    carried += c.columns;
                    --c.rows;
                }
            rows.push_back(carried);
        } else if (tag.name == "td" || tag.name == "th") {
            if (rows.empty()) rows.push_back(0);  // a cell before any row
            const int columns = spanOf(tag.attributes, "colspan");
            rows.back() += columns;
            const int spannedRows = spanOf(tag.attributes, "rowspan");
            if (spannedRows > 1) table.carries.push_back({columns, spannedRows - 1});
        }
    }
    return tables;
}

// Cuts out the raw mark-up of each cell. A nested table gets its own entry, and its mark-up also
// remains part of the outer cell's.
std::vector<RawTable> tableMarkup(const std::string& html) {
    struct Open {
        size_t index;
        bool inCell = false, header = false;
        size_t cellStart = 0;
        int columns = 1, rows = 1;
        std::string attributes;
    };
    std::vector<RawTable> tables;
    std::vector<Open> open;
    // Stores the open cell with the text up to `at`. It does nothing when no cell is open, so an
    // end tag followed by the end of the row doesn't store the cell twice.
    auto endCell = [&](Open& table, size_t at) {
        if (!table.inCell) return;
        table.inCell = false;
        auto& rows = tables[table.index].rows;
        if (rows.empty()) rows.emplace_back();
        rows.back().push_back(
            {html.substr(table.cellStart, at - table.cellStart), table.header, table.columns, table.rows, table.attributes});
    };
    for (const Tag& tag : scan(html)) {
        if (tag.name == "table") {
            if (!tag.closing) {
                Open table;
                table.index = tables.size();
                open.push_back(table);
                tables.emplace_back();
            } else if (!open.empty()) {
                endCell(open.back(), tag.at);
                const size_t close = html.find('>', tag.at);
                // `end` is the offset just behind the table's end tag.
                tables[open.back().index].end = close == std::string::npos ? html.size() : close + 1;
                open.pop_back();
            }
            continue;
        }
        if (open.empty()) continue;
        Open& table = open.back();
        if (tag.name == "tr") {
            endCell(table, tag.at);
            if (!tag.closing) tables[table.index].rows.emplace_back();
        } else if (tag.name == "td" || tag.name == "th") {
            // A new cell also ends the one before it, so cells without an end tag are still kept
            // apart.
            endCell(table, tag.at);
            if (!tag.closing) {
                table.inCell = true;
                table.header = tag.name == "th";
                table.columns = spanOf(tag.attributes, "colspan");
                table.rows = spanOf(tag.attributes, "rowspan");
                table.attributes = tag.attributes;
                table.cellStart = html.find('>', tag.at) + 1;
            }
        }
    }
    return tables;
}

// Repeats a spanning cell's text in every place it covers, so that a column index means the same
// in each row. With A (rowspan 2) and B in the first row and C in the second, the grid is A, B and
// then A, C. A span reaching beyond the last row is cut off there.
std::vector<std::vector<std::string>> tableGrid(const RawTable& table) {
    std::vector<std::vector<std::string>> grid(table.rows.size());
    // Per column, the text of a cell above that reaches down, and how far.
    std::vector<std::pair<std::string, int>> carried;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        size_t column = 0;
        auto place = [&](const std::string& text, int columns, int rows) {
            for (int k = 0; k < columns; ++k, ++column) {
                if (carried.size() <= column) carried.resize(column + 1, {"", 0});
                grid[r].push_back(text);
                // `rows` includes the current row, so one less is left for the rows below.
                carried[column] = {text, rows - 1};
            }
        };
        auto fillCarried = [&] {
            while (column < carried.size() && carried[column].second > 0) {
                grid[r].push_back(carried[column].first);
                --carried[column].second;
                ++column;
            }
        };
        for (const RawCell& cell : table.rows[r]) {
            // Columns taken from above are filled before each cell, which moves it to its true
            // column, and once more after the last cell for spans at the right edge.
            fillCarried();
            place(markupText(cell.markup), cell.columns, cell.rows);
        }
        fillCarried();
    }
    return grid;
}

// A th cell counts, and so does one with the grey background #cccccc. The attributes are already
// lower-case, so "#CCCCCC" matches too.
bool captionCell(const RawCell& cell) {
    if (cell.header) return true;
    const size_t at = cell.attributes.find("bgcolor");
    if (at == std::string::npos) return false;
    // Steps over the seven letters of "bgcolor", then over the equals sign, blanks and quotes to
    // the value.
    size_t v = cell.attributes.find_first_not_of(" \t\r\n=\"'", at + 7);
    return v != std::string::npos && cell.attributes.compare(v, 7, "#cccccc") == 0;
}

// No text isn't enough: a cell that holds an image, a form field or a drawing still shows
// something.
bool emptyCell(const RawCell& cell) {
    if (!markupText(cell.markup).empty()) return false;
    const std::string m = lower(cell.markup);
    for (const char* shows : {"<img", "<input", "<hr", "<svg", "<canvas", "<select", "<textarea", "<object"})
        if (m.find(shows) != std::string::npos) return false;
    return true;
}

// Looked for as an exact substring of the lower-cased attributes, so its spacing must match what
// the report writes.
const char* const kGroupRule = "border-top:3px solid #808080";

// Each cell of the row must carry the rule; a row without cells opens no group.
bool opensGroup(const std::vector<RawCell>& row) {
    if (row.empty()) return false;
    for (const RawCell& cell : row)
        if (cell.attributes.find(kGroupRule) == std::string::npos) return false;
    return true;
}

// One list per table, empty where no group opens; the numbers index RawTable::rows.
std::vector<std::vector<size_t>> groupRows(const std::string& html) {
    std::vector<std::vector<size_t>> out;
    for (const RawTable& t : tableMarkup(html)) {
        out.emplace_back();
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (opensGroup(t.rows[r])) out.back().push_back(r);
    }
    return out;
}

size_t groupRowCount(const std::string& html) {
    size_t n = 0;
    for (const auto& rows : groupRows(html)) n += rows.size();
    return n;
}

size_t emptyRowCount(const std::string& html) {
    size_t n = 0;
    // The check for cells is needed because all_of is true for an empty range, and a row without
    // cells isn't counted.
    for (const RawTable& t : tableMarkup(html))
        for (const auto& row : t.rows)
            n += !row.empty() && std::all_of(row.begin(), row.end(), emptyCell) ? 1 : 0;
    return n;
}

// The order matters. Tags go first, so an escaped "&lt;b&gt;" survives as text, and trimming comes
// last, so a cell holding only a non-breaking space ends up empty.
std::string markupText(const std::string& markup) { return trimmed(readReferences(textOf(markup))); }

// Lists each cell once, as written; unlike tableGrid it doesn't repeat spanning cells, so column
// positions can differ between rows.
std::vector<std::vector<std::vector<std::string>>> tableCells(const std::string& html) {
    std::vector<std::vector<std::vector<std::string>>> tables;
    for (const RawTable& t : tableMarkup(html)) {
        tables.emplace_back();
        for (const auto& row : t.rows) {
            tables.back().emplace_back();
            for (const RawCell& cell : row) tables.back().back().push_back(markupText(cell.markup));
        }
    }
    return tables;
}

// Works by plain text search, not by nesting: the nearest "<table" before the first match and the
// nearest end tag after it, lower-case only. Returns an empty string if one of the three isn't
// found.
std::string tableHolding(const std::string& html, const std::string& text) {
    const size_t at = html.find(text);
    if (at == std::string::npos) return "";
    const size_t start = html.rfind("<table", at);
    const size_t end = html.find("</table>", at);
    if (start == std::string::npos || end == std::string::npos) return "";
    return html.substr(start, end + 8 - start);
}

// Flattens table mark-up to one line per row, so "<tr><td>a</td><td>b</td></tr>" becomes "a | b"
// and a line break. A cell is written out at its end tag, which therefore has to be present.
std::string cellsText(const std::string& markup) {
    std::string out;
    std::string cell;
    bool inTag = false;
    std::string tag;
    for (char c : markup) {
        if (c == '<') {
            inTag = true;
            tag.clear();
            continue;
        }
        if (c == '>') {
            inTag = false;
            std::string t = tag;
            for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (t.rfind("/td", 0) == 0 || t.rfind("/th", 0) == 0) {
                out += (out.empty() || out.back() == '\n' ? "" : " | ") + cell;
                cell.clear();
            } else if (t.rfind("/tr", 0) == 0) {
                out += '\n';
            } else if (t.rfind("br", 0) == 0 || t.rfind("li", 0) == 0) {
                cell += ' ';
            }
            continue;
        }
        if (inTag)
            tag += c;
        else if (c != '\n')
            cell += c;
    }
    // Ampersands are read last here as well. Non-breaking spaces stay as they are, unlike in
    // markupText.
    for (const auto& e : {std::make_pair(std::string("&lt;"), std::string("<")), {"&gt;", ">"}, {"&quot;", "\""},
                          {"&#39;", "'"}, {"&amp;", "&"}}) {
        for (size_t at = out.find(e.first); at != std::string::npos; at = out.find(e.first, at + 1))
            out.replace(at, e.first.size(), e.second);
    }
    return out;
}

}  // namespace htmlcheck
