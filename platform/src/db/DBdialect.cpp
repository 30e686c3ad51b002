// T-SQL to SQLite rewrites; see DBdialect.h for the list.
#include "DBdialect.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "DbFunctions.h"

namespace dbdialect {
namespace {

// A T_QUOTED token holds the bare name without its brackets or double quotes. The other types hold
// the source text, except that a string loses its N prefix.
enum TokType { T_SPACE, T_COMMENT, T_STRING, T_QUOTED, T_WORD, T_NUMBER, T_PUNCT, T_PARAM };

struct Tok {
    TokType type;
    std::string text;
};

// Counting @ and # as letters keeps variables and temporary table names in one token. Bytes with
// the high bit set count too, so UTF-8 names are not split.
bool isWordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' || (c & 0x80);
}
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' || c == '$' || (c & 0x80);
}

std::string upper(const std::string& s) {
    std::string r = s;
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Splits the text without ever failing: a string, quoted name or block comment that is not closed
// runs to the end. The order of the tests matters, since N'...' has to be tried before plain words
// and both comment forms before punctuation.
std::vector<Tok> tokenize(const std::string& s) {
    std::vector<Tok> out;
    size_t i = 0, n = s.size();
    while (i < n) {
        char c = s[i];
        size_t start = i;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            out.push_back({T_SPACE, s.substr(start, i - start)});
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            out.push_back({T_COMMENT, s.substr(start, i - start)});
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            i = (e == std::string::npos) ? n : e + 2;
            out.push_back({T_COMMENT, s.substr(start, i - start)});
        } else if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'' &&
                                 (out.empty() || out.back().type != T_WORD))) {
            // String literal; an N prefix is dropped.
            if (c != '\'') ++i;
            // Starts at the quote, after any N, so N'abc' becomes 'abc' with its quotes kept.
            size_t litStart = i;
            ++i;
            while (i < n) {
                if (s[i] == '\'') {
                    // A doubled quote belongs to the text: 'it''s' stays one token and keeps both
                    // quotes.
                    if (i + 1 < n && s[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({T_STRING, s.substr(litStart, i - litStart)});
        } else if (c == '[') {
            size_t e = s.find(']', i + 1);
            i = (e == std::string::npos) ? n : e + 1;
            std::string inner = s.substr(start + 1, (e == std::string::npos ? n : e) - start - 1);
            out.push_back({T_QUOTED, inner});
        } else if (c == '"') {
            size_t e = s.find('"', i + 1);
            i = (e == std::string::npos) ? n : e + 1;
            std::string inner = s.substr(start + 1, (e == std::string::npos ? n : e) - start - 1);
            out.push_back({T_QUOTED, inner});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < n && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
            // Letters are taken along, so 0x1F and 2.5e3 are one token each.
            out.push_back({T_NUMBER, s.substr(start, i - start)});
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s[i])) ++i;
            out.push_back({T_WORD, s.substr(start, i - start)});
        } else if (c == '?') {
            ++i;
            out.push_back({T_PARAM, "?"});
        } else {
            ++i;
            // One character a token. An operator such as <= becomes two tokens that are written
            // out side by side again.
            out.push_back({T_PUNCT, std::string(1, c)});
        }
    }
    return out;
}

// Uses double quotes, the standard SQL form, and doubles any quote inside the name.
std::string quoteIdent(const std::string& name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// Turns the token list into SQLite text in one pass from left to right. The tokens are never
// changed; methods work on index ranges whose end is exclusive, which lets rewriteRange call
// itself for the arguments of a function.
class Rewriter {
public:
    explicit Rewriter(std::vector<Tok> toks) : t(std::move(toks)) {}

    std::string run() { return rewriteRange(0, t.size()); }

private:
    std::vector<Tok> t;

    // Gives end when only blanks and comments are left. The helpers below test i < end first, so
    // that result can be passed on to them unchecked.
    size_t skipSpace(size_t i, size_t end) const {
        while (i < end && (t[i].type == T_SPACE || t[i].type == T_COMMENT)) ++i;
        return i;
    }
    // The word to compare with must be given in upper case. A quoted name never matches, so a
    // column written [top] is not taken for the keyword.
    bool isWord(size_t i, size_t end, const char* w) const {
        return i < end && t[i].type == T_WORD && upper(t[i].text) == w;
    }
    bool isPunct(size_t i, size_t end, char c) const { return i < end && t[i].type == T_PUNCT && t[i].text[0] == c; }
    // Index of the ')' matching the '(' at open, or end.
    size_t matchParen(size_t open, size_t end) const {
        // Parentheses inside strings, comments and quoted names sit within their own tokens and do
        // not disturb the count.
        int depth = 0;
        for (size_t i = open; i < end; ++i) {
            if (t[i].type != T_PUNCT) continue;
            if (t[i].text[0] == '(')
                ++depth;
            else if (t[i].text[0] == ')' && --depth == 0)
                return i;
        }
        return end;
    }
    // Top-level comma-separated arguments between open and close.
    std::vector<std::pair<size_t, size_t>> splitArgs(size_t open, size_t close) const {
        std::vector<std::pair<size_t, size_t>> args;
        // Commas in nested calls are skipped: (day, f(a, b), c) gives three ranges. There is at
        // least one range, an empty one for ().
        int depth = 0;
        size_t start = open + 1;
        for (size_t i = open + 1; i < close; ++i) {
            if (t[i].type != T_PUNCT) continue;
            char c = t[i].text[0];
            if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            else if (c == ',' && depth == 0) {
                args.emplace_back(start, i);
                start = i + 1;
            }
        }
        args.emplace_back(start, close);
        return args;
    }
    std::string trimmed(const std::string& s) const {
        size_t a = s.find_first_not_of(" \t\r\n");
        if (a == std::string::npos) return "";
        size_t b = s.find_last_not_of(" \t\r\n");
        return s.substr(a, b - a + 1);
    }
    // Quoted names come back without their delimiters here, so this is used for unit words and the
    // blanks after SELECT, not for expressions.
    std::string rawText(size_t a, size_t b) const {
        std::string r;
        for (size_t i = a; i < b; ++i) r += t[i].text;
        return r;
    }

    static bool lockHint(const std::string& w) {
        static const char* hints[] = {"NOLOCK",  "READUNCOMMITTED", "READCOMMITTED", "READPAST",       "ROWLOCK",
                                      "UPDLOCK", "HOLDLOCK",        "PAGLOCK",       "TABLOCK",        "TABLOCKX",
                                      "NOWAIT",  "XLOCK",           "SERIALIZABLE",  "REPEATABLEREAD", "FORCESEEK"};
        std::string u = upper(w);
        for (auto h : hints)
            if (u == h) return true;
        return false;
    }
    // (hint[, hint...]) starting at open: true when all are lock hints.
    bool hintList(size_t open, size_t end, size_t& close) const {
        if (!isPunct(open, end, '(')) return false;
        close = matchParen(open, end);
        if (close >= end) return false;
        // An empty () is not a hint list; otherwise a call such as GETDATE() would lose its
        // parentheses. A single word that is not a hint makes the whole list ordinary SQL.
        bool any = false;
        for (size_t i = open + 1; i < close; ++i) {
            if (t[i].type == T_SPACE || (t[i].type == T_PUNCT && t[i].text == ",")) continue;
            if (t[i].type != T_WORD || !lockHint(t[i].text)) return false;
            any = true;
        }
        return any;
    }

    // Translates a T-SQL date part into the plural unit name. Month-based units set monthFactor,
    // the others set perDay to how many of them make a day. An empty result means the part is not
    // known, and the caller then leaves the function call as it is.
    static std::string unitName(const std::string& u, double& perDay, int& monthFactor) {
        std::string x = upper(u);
        perDay = 0;
        monthFactor = 0;
        if (x == "YEAR" || x == "YY" || x == "YYYY") {
            monthFactor = 12;
            return "years";
        }
        if (x == "MONTH" || x == "MM" || x == "M") {
            monthFactor = 1;
            return "months";
        }
        if (x == "WEEK" || x == "WK" || x == "WW") {
            // DATEDIFF multiplies a difference in days by this, so 14 days give 2 weeks.
            perDay = 1.0 / 7;
            return "weeks";
        }
        if (x == "DAY" || x == "DD" || x == "D" || x == "DAYOFYEAR" || x == "DY" || x == "Y") {
            perDay = 1;
            return "days";
        }
        if (x == "HOUR" || x == "HH") {
            perDay = 24;
            return "hours";
        }
        if (x == "MINUTE" || x == "MI" || x == "N") {
            perDay = 1440;
            return "minutes";
        }
        if (x == "SECOND" || x == "SS" || x == "S") {
            perDay = 86400;
            return "seconds";
        }
        return "";
    }

    // The switch deals with everything but words; a word then runs through the tests below and the
    // first rewrite that applies continues the loop. Code that consumes tokens sets i to the last
    // one used, because the loop adds one.
    std::string rewriteRange(size_t begin, size_t end) {
        std::string out;
        // Pending LIMITs: paren depth at which the SELECT with TOP sits.
        struct Pending {
            int depth;
            std::string limit;
        };
        std::vector<Pending> pending;
        int depth = 0;
        // TOP stands at the start of a SELECT but LIMIT at its end, so the limit waits here until
        // the closing parenthesis, a semicolon or the end of the range. "SELECT TOP 5 a FROM t ;"
        // becomes "SELECT a FROM t LIMIT 5 ;".
        auto closeLimits = [&](int atDepth) {
            while (!pending.empty() && pending.back().depth >= atDepth) {
                // Keep trailing blanks after the LIMIT.
                size_t keep = out.find_last_not_of(" \t\r\n");
                std::string tail = (keep == std::string::npos) ? out : out.substr(keep + 1);
                out.erase(keep == std::string::npos ? 0 : keep + 1);
                out += " LIMIT " + pending.back().limit + tail;
                pending.pop_back();
            }
        };

        for (size_t i = begin; i < end; ++i) {
            const Tok& k = t[i];
            switch (k.type) {
                case T_SPACE:
                case T_COMMENT:
                case T_STRING:
                case T_NUMBER: out += k.text; continue;
                case T_QUOTED: {
                    // [dbo].name -> name
                    if (upper(k.text) == "DBO" && isPunct(i + 1, end, '.')) {
                        ++i;
                        continue;
                    }
                    out += quoteIdent(k.text);
                    continue;
                }
                case T_PARAM:
                    out += "?";
                    if (i + 1 < end && t[i + 1].type == T_WORD) out += " ";
                    continue;
                case T_PUNCT: {
                    char c = k.text[0];
                    if (c == '(') {
                        size_t close;
                        // Tested before the depth is raised, because both parentheses of a hint
                        // list are skipped and the count would never come down again.
                        if (hintList(i, end, close)) {
                            // A bare lock-hint list after a table name.
                            i = close;
                            continue;
                        }
                        ++depth;
                    } else if (c == ')') {
                        // Done before the depth drops and before the parenthesis is written, so
                        // the limit lands inside the subquery: "(SELECT TOP 1 id FROM t)" becomes
                        // "(SELECT id FROM t LIMIT 1)".
                        closeLimits(depth);
                        --depth;
                    } else if (c == ';') {
                        closeLimits(depth);
                    }
                    out += k.text;
                    continue;
                }
                case T_WORD: break;
            }

            std::string w = upper(k.text);
            // A bare SQLite name cannot start with #, so the name is quoted wherever it appears,
            // with the # kept.
            if (k.text[0] == '#') {
                // Temporary table of the session.
                out += quoteIdent(k.text);
                continue;
            }
            if (w == "CREATE") {
                size_t j = skipSpace(i + 1, end);
                if (isWord(j, end, "TABLE")) {
                    size_t m = skipSpace(j + 1, end);
                    if (m < end && t[m].type == T_WORD && t[m].text[0] == '#') {
                        out += k.text + " TEMP TABLE ";
                        // Stops just before the table name, so the next round quotes it: CREATE
                        // TABLE #x gives CREATE TEMP TABLE "#x". Other CREATE statements fall
                        // through and are copied.
                        i = m - 1;
                        continue;
                    }
                }
            }
            if (w == "DBO" && isPunct(i + 1, end, '.')) {
                ++i;
                continue;
            }
            if (w == "WITH") {
                size_t j = skipSpace(i + 1, end), close;
                // A WITH that starts a common table expression has no hint list and falls through
                // to be copied.
                if (hintList(j, end, close)) {
                    // Drop the blank before WITH as well.
                    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
                    i = close;
                    continue;
                }
            }
            if (w == "SET") {
                size_t j = skipSpace(i + 1, end);
                if (isWord(j, end, "NOCOUNT")) {
                    size_t m = skipSpace(j + 1, end);
                    if (isWord(m, end, "ON") || isWord(m, end, "OFF")) {
                        // SQLite has no such setting, so the statement is dropped together with a
                        // semicolon that follows directly. The SET of an UPDATE matches neither
                        // this test nor the next and is copied.
                        i = m;
                        if (isPunct(i + 1, end, ';')) ++i;
                        continue;
                    }
                }
                if (isWord(j, end, "TRANSACTION")) {
                    size_t m = skipSpace(j + 1, end);
                    if (isWord(m, end, "ISOLATION")) {
                        m = skipSpace(m + 1, end);
                        if (isWord(m, end, "LEVEL")) {
                            m = skipSpace(m + 1, end);
                            // READ UNCOMMITTED | READ COMMITTED | REPEATABLE READ | SNAPSHOT | SERIALIZABLE
                            if (isWord(m, end, "READ") || isWord(m, end, "REPEATABLE")) {
                                // READ and REPEATABLE begin two-word levels, so one more word is
                                // skipped; SNAPSHOT and SERIALIZABLE are complete as they stand.
                                m = skipSpace(m + 1, end);
                            }
                            i = m;
                            if (isPunct(i + 1, end, ';')) ++i;
                            continue;
                        }
                    }
                }
            }
            if (w == "SELECT") {
                out += k.text;
                size_t j = skipSpace(i + 1, end);
                size_t afterDistinct = j;
                // Collects the blanks and a DISTINCT or ALL between SELECT and TOP. They are
                // written out only when TOP is really removed; otherwise the loop copies those
                // tokens itself.
                std::string between = rawText(i + 1, j);
                if (isWord(j, end, "DISTINCT") || isWord(j, end, "ALL")) {
                    between += t[j].text;
                    afterDistinct = skipSpace(j + 1, end);
                    between += rawText(j + 1, afterDistinct);
                }
                if (isWord(afterDistinct, end, "TOP")) {
                    size_t m = skipSpace(afterDistinct + 1, end);
                    std::string limit;
                    size_t last = m;
                    if (m < end && t[m].type == T_NUMBER) {
                        limit = t[m].text;
                    } else if (isPunct(m, end, '(')) {
                        size_t close = matchParen(m, end);
                        // The inside of TOP (...) goes through its own Rewriter on a copy of the
                        // tokens, so TOP (@n + 1) ends as LIMIT @n + 1.
                        limit = trimmed(Rewriter(std::vector<Tok>(t.begin() + m + 1, t.begin() + close)).run());
                        last = close;
                    } else if (m < end && (t[m].type == T_PARAM || t[m].type == T_WORD)) {
                        limit = t[m].text;
                    }
                    if (!limit.empty()) {
                        out += between;
                        // Kept with the current depth, so that closing an inner subquery does not
                        // release the limit of the SELECT around it.
                        pending.push_back({depth, limit});
                        i = skipSpace(last + 1, end) - 1;
                        if (out.back() != ' ') out += " ";
                        continue;
                    }
                }
                continue;
            }
            // Blanks and comments may stand between a function name and its parenthesis. ISNULL
            // and LEN just change their name; the loop goes on to rewrite their arguments.
            size_t open = skipSpace(i + 1, end);
            bool call = isPunct(open, end, '(');
            if (call && (w == "ISNULL")) {
                out += "IFNULL";
                continue;
            }
            if (call && w == "LEN") {
                out += "LENGTH";
                continue;
            }
            if (call && (w == "GETDATE" || w == "GETUTCDATE" || w == "SYSDATETIME" || w == "CURRENT_TIMESTAMP")) {
                size_t close = matchParen(open, end);
                // Replaced only when nothing but blanks or comments stands between the
                // parentheses. CURRENT_TIMESTAMP without parentheses is copied, as SQLite knows
                // it.
                if (close < end && skipSpace(open + 1, end) == close) {
                    out += (w == "GETUTCDATE") ? "datetime('now')" : "datetime('now','localtime')";
                    i = close;
                    continue;
                }
            }
            if (call && (w == "DATEADD" || w == "DATEDIFF")) {
                size_t close = matchParen(open, end);
                auto args = splitArgs(open, close);
                // Without exactly three arguments and a known unit the name is copied and the loop
                // carries on into the arguments.
                if (close < end && args.size() == 3) {
                    std::string unit = trimmed(rawText(args[0].first, args[0].second));
                    double perDay;
                    int monthFactor;
                    std::string units = unitName(unit, perDay, monthFactor);
                    if (!units.empty()) {
                        // Arguments are rewritten first, so calls can nest: DATEADD(day, 7,
                        // GETDATE()) becomes datetime(datetime('now','localtime'), (7) || '
                        // days').
                        std::string a = trimmed(rewriteRange(args[1].first, args[1].second));
                        std::string b = trimmed(rewriteRange(args[2].first, args[2].second));
                        if (w == "DATEADD") {
                            // Weeks are turned into days for the modifier: adding 2 weeks gives
                            // ((2) * 7) || ' days'.
                            if (units == "weeks")
                                out += "datetime(" + b + ", ((" + a + ") * 7) || ' days')";
                            else
                                out += "datetime(" + b + ", (" + a + ") || ' " + units + "')";
                        } else if (monthFactor) {
                            // Counts calendar months and ignores the day: from November 2023 to
                            // February 2024 it is 1 * 12 + 2 - 11 = 3.
                            std::string months = "((CAST(strftime('%Y', " + b + ") AS INTEGER) - CAST(strftime('%Y', " +
                                                 a + ") AS INTEGER)) * 12 + CAST(strftime('%m', " + b +
                                                 ") AS INTEGER) - CAST(strftime('%m', " + a + ") AS INTEGER))";
                            out += monthFactor == 12 ? "(" + months + " / 12)" : months;
                        } else {
                            char f[32];
                            // Ten digits print 1/7 as 0.1428571429, slightly above the true value,
                            // so 7 days give just over 1 and the CAST, which drops the fraction,
                            // still yields 1.
                            snprintf(f, sizeof f, "%.10g", perDay);
                            out += "CAST((julianday(" + b + ") - julianday(" + a + ")) * " + f + " AS INTEGER)";
                        }
                        i = close;
                        continue;
                    }
                }
            }
            out += k.text;
        }
        // A depth below any real one releases every limit still waiting, the innermost first.
        closeLimits(-1000000);
        return out;
    }
};

}  // namespace

// Quoted names come out in double quotes, and comments are kept.
std::string toSqlite(const std::string& tsql) { return Rewriter(tokenize(tsql)).run(); }

std::string isolationStatement(int type) {
    return type == 4 ? "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED" : "SET TRANSACTION ISOLATION LEVEL READ COMMITTED";
}

// Puts a blank after a ? that runs straight into a word, so "a=?AND b" becomes "a=? AND b".
// Question marks inside quoted text or names stay as they are.
std::string normalizeParameterMarks(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    // Holds the character that ends the current quoted run, or 0 outside one. A doubled quote
    // closes the run and opens it again at once, so it needs no case of its own.
    char quote = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        out += c;
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        else if (c == '[')
            quote = ']';
        else if (c == '?' && i + 1 < sql.size() && isWordStart(sql[i + 1]))
            out += ' ';
    }
    return out;
}

namespace {
// The statement text without its comments (some ODBC drivers trip over
// them), string literals restored with their quotes.
std::string withoutComments(const std::vector<Tok>& toks) {
    std::string out;
    for (const Tok& k : toks) {
        if (k.type == T_COMMENT) {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
            continue;
        }
        if (k.type == T_QUOTED) {
            // The token lost its delimiters in tokenize, so a [name] comes back as "name".
            out += quoteIdent(k.text);
            continue;
        }
        out += k.text;
    }
    size_t a = out.find_first_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : out.substr(a);
}
}  // namespace

// Cuts a script into statements, letting sqlite3_complete decide whether a semicolon really ends
// one; it does not inside a string, a comment or a trigger body. "SELECT ';'; SELECT 2" gives
// "SELECT ';';" and "SELECT 2".
std::vector<std::string> splitStatements(const std::string& script) {
    std::vector<std::string> out;
    std::string current;
    for (size_t i = 0; i < script.size(); ++i) {
        current += script[i];
        if (script[i] == ';' && sqlite3_complete(current.c_str())) {
            std::string s = current;
            // Pieces made only of blanks and semicolons are passed over.
            size_t a = s.find_first_not_of(" \t\r\n;");
            if (a != std::string::npos && sqlite3_complete(s.c_str())) {
                // Drop statements that are only comments.
                auto toks = tokenize(s);
                bool real = false;
                for (auto& k : toks)
                    if (k.type != T_SPACE && k.type != T_COMMENT && !(k.type == T_PUNCT && k.text == ";")) real = true;
                if (real) out.push_back(withoutComments(toks));
            }
            // Emptied even when the piece was dropped, so its comments do not end up in front of
            // the next statement.
            current.clear();
        }
    }
    // The last statement may lack its semicolon. What is left counts as a statement as soon as it
    // holds a token other than blanks and comments.
    auto toks = tokenize(current);
    for (auto& k : toks) {
        if (k.type != T_SPACE && k.type != T_COMMENT) {
            out.push_back(withoutComments(toks));
            break;
        }
    }
    return out;
}

// Replaces named parameters by ? and notes in order which input each mark takes. With inputs x and
// y, "a = :x OR b = :y OR c = :x" gets three marks and the order 0, 1, 0, so a repeated name is
// bound again. After a false return, out and order hold only the part done so far.
bool bindNamedParameters(const std::string& sql, const std::vector<std::string>& inputNames, std::string& out,
                         std::vector<int>& order, std::string& error) {
    out.clear();
    order.clear();
    size_t i = 0, n = sql.size();
    while (i < n) {
        char c = sql[i];
        // Quoted text and names, and comments further down, are copied whole, so a :x inside them
        // is not taken for a parameter.
        if (c == '\'' || c == '"' || c == '[') {
            char close = c == '[' ? ']' : c;
            size_t j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    if (close != ']' && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Steps over the closing mark; the minimum keeps the index within the text when that
            // mark is absent.
            j = std::min(n, j + 1);
            out.append(sql, i, j - i);
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t j = sql.find('\n', i);
            j = (j == std::string::npos) ? n : j;
            out.append(sql, i, j - i);
            i = j;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t j = sql.find("*/", i + 2);
            j = (j == std::string::npos) ? n : j + 2;
            out.append(sql, i, j - i);
            i = j;
        } else if ((c == ':' || c == '@') && i + 1 < n &&
                   (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_') &&
                   !(i > 0 && sql[i - 1] == ':') && !(i + 1 < n && sql[i + 1] == ':')) {
            size_t j = i + 1;
            while (j < n && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
            std::string name = sql.substr(i + 1, j - i - 1);
            int index = -1;
            // Case is ignored, and when two inputs share a name the later one is taken.
            for (size_t k = 0; k < inputNames.size(); ++k)
                if (strcasecmp(inputNames[k].c_str(), name.c_str()) == 0) index = static_cast<int>(k);
            // Parameters may also be given by position, counted from 1: p1 means input 0. This is
            // tried only when no input has that name itself.
            if (index < 0 && (name[0] == 'p' || name[0] == 'P') && name.size() > 1 &&
                name.find_first_not_of("0123456789", 1) == std::string::npos) {
                index = std::atoi(name.c_str() + 1) - 1;
                // p0 gives -1 and fails here as well. The error applies to the @ form too, so @p3
                // with two inputs is not passed through as a variable.
                if (index < 0 || index >= static_cast<int>(inputNames.size())) {
                    error = "parameter :" + name + " is beyond the " + std::to_string(inputNames.size()) + " inputs";
                    return false;
                }
            }
            if (index < 0) {
                if (c == '@') {
                    // A variable of the body, not an input.
                    out.append(sql, i, j - i);
                    i = j;
                    continue;
                }
                error = "unknown parameter :" + name;
                return false;
            }
            out += "?";
            order.push_back(index);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return true;
}

// Reads a comma-separated list of numbers, quoted texts and NULL. "1, N'it''s', 2.5, NULL" yields
// an integer, the text it's, a float and a default-constructed value. A blank clause is valid and
// gives no values; on failure the values read so far stay in the list.
bool parseValuesClause(const std::string& clause, std::vector<DBBindValue>& values, std::string& error) {
    values.clear();
    size_t i = 0, n = clause.size();
    auto skip = [&] {
        while (i < n && std::isspace(static_cast<unsigned char>(clause[i]))) ++i;
    };
    skip();
    if (i == n) return true;
    for (;;) {
        skip();
        // The N is skipped only when a quote follows directly, so the N of NULL is left for the
        // test further down.
        if (i < n && (clause[i] == 'N' || clause[i] == 'n') && i + 1 < n && clause[i + 1] == '\'') ++i;
        if (i < n && clause[i] == '\'') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (clause[i] == '\'') {
                    if (i + 1 < n && clause[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += clause[i++];
            }
            if (!closed) {
                error = "unterminated text in the values clause";
                return false;
            }
            values.push_back(DBBindValue::ofText(text));
        } else {
            size_t start = i;
            if (i < n && (clause[i] == '-' || clause[i] == '+')) ++i;
            while (i < n && (std::isdigit(static_cast<unsigned char>(clause[i])) || clause[i] == '.')) ++i;
            std::string num = clause.substr(start, i - start);
            // No digits were found, so the only thing still allowed is NULL, all upper or all
            // lower case. A clause that ends in a comma fails here as well.
            if (num.empty() || num == "-" || num == "+") {
                if (clause.compare(start, 4, "NULL") == 0 || clause.compare(start, 4, "null") == 0) {
                    i = start + 4;
                    values.push_back(DBBindValue());
                } else {
                    error =
                        "the values clause holds neither a number nor a quoted text at offset " + std::to_string(start);
                    return false;
                }
            } else if (num.find('.') != std::string::npos) {
                DBBindValue v;
                v.type = DBBindValue::Float;
                v.real = std::strtod(num.c_str(), nullptr);
                values.push_back(v);
            } else {
                values.push_back(DBBindValue::ofInt(std::strtoll(num.c_str(), nullptr, 10)));
            }
        }
        skip();
        if (i == n) return true;
        // Only a comma or the end may follow a value. "1e5" therefore stops at offset 1, because
        // the number ends before the e.
        if (clause[i] != ',') {
            error = "unexpected text in the values clause at offset " + std::to_string(i);
            return false;
        }
        ++i;
    }
}

// Splits the holes of a printf-style batch: numbers stay in the format, while texts become
// declared variables bound through ?. "n = '%s' AND i = %d" gives "DECLARE @p1 NVARCHAR(MAX) = ?",
// a line feed and "n = @p1 AND i = %d", with holes "sd".
bool prepareBatchHoles(const std::string& batch, std::string& tsqlFormat, std::string& holes, std::string& error) {
    tsqlFormat.clear();
    holes.clear();
    std::string declares;
    int textCount = 0;
    size_t i = 0, n = batch.size();
    while (i < n) {
        char c = batch[i];
        if (c != '%') {
            tsqlFormat += c;
            ++i;
            continue;
        }
        if (i + 1 < n && batch[i + 1] == '%') {
            // Stays doubled, because the result is still a format string.
            tsqlFormat += "%%";
            i += 2;
            continue;
        }
        size_t j = i + 1;
        // Skips width digits and length letters, so %05d, %lld and %I64d are all recognised by
        // their last letter.
        while (j < n && (batch[j] == 'l' || batch[j] == 'h' || batch[j] == 'I' ||
                         std::isdigit(static_cast<unsigned char>(batch[j]))))
            ++j;
        if (j >= n) {
            error = "incomplete conversion at the end of the batch";
            return false;
        }
        char conv = batch[j];
        std::string conversion = batch.substr(i, j - i + 1);
        if (conv == 'd' || conv == 'i' || conv == 'u') {
            tsqlFormat += conversion;
            holes += 'd';
            i = j + 1;
            continue;
        }
        // Only the bare %s is accepted; a width as in %10s ends in the error below.
        if (conv == 's' && conversion == "%s") {
            ++textCount;
            std::string var = "@p" + std::to_string(textCount);
            // Swallow surrounding quotes: '%s' and N'%s'.
            bool quoted = !tsqlFormat.empty() && tsqlFormat.back() == '\'' && j + 1 < n && batch[j + 1] == '\'';
            // The quotes have to go, or the variable's name would be read as literal text.
            if (quoted) {
                tsqlFormat.pop_back();
                // The N is dropped only when it stands alone; after another word character it is
                // the end of a longer word and stays.
                if (!tsqlFormat.empty() && (tsqlFormat.back() == 'N' || tsqlFormat.back() == 'n') &&
                    (tsqlFormat.size() == 1 || !isWordChar(tsqlFormat[tsqlFormat.size() - 2])))
                    tsqlFormat.pop_back();
                // Moves onto the closing quote, so that i = j + 1 passes it.
                ++j;
            }
            tsqlFormat += var;
            declares += "DECLARE " + var + " NVARCHAR(MAX) = ?\n";
            holes += 's';
            i = j + 1;
            continue;
        }
        error =
            "the batch holds the conversion \"" + conversion + "\"; only numbers (%d) and texts (%s) may be filled in";
        return false;
    }
    // Escape % in the declarations (none) and put them in front.
    tsqlFormat = declares + tsqlFormat;
    return true;
}

// This and the two functions below add to the one registry that functionRegistry() returns; only
// this one passes an argument count.
void registerFunction(const std::string& name, int argCount, SqliteFunction fn) {
    dbimpl::functionRegistry().add(name, argCount, std::move(fn));
}

void registerTextFunction(const std::string& name, SqliteTextFunction fn) {
    dbimpl::functionRegistry().addText(name, fn);
}

void registerAttributesFunction(const std::string& name, SqliteTextFunction fn) {
    dbimpl::functionRegistry().addAttributes(name, fn);
}

}  // namespace dbdialect
