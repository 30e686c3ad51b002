/*
 * Loads a delimited file into one string and walks it with a single read position. Each get_row
 * call cuts the next line out of that string and splits it into fields, so rows can only be read
 * forwards and once. A line end counts only outside an enclosure, which the line cutter tracks
 * itself before the splitter looks at the same characters again. The first row is available only
 * after init has succeeded.
 */
#include "csv_parser.h"

#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvFileRead.h"

#include <cerrno>

#include <cstdio>
#include <cstdlib>

// The flag remembers a quote that was just kept, so the next one is dropped and clears the flag
// again: five quotes in a row come out as three, and a quote after other text is kept.
std::string UnEscapeDoubleQuotes(std::string text) {
    std::string out;
    out.reserve(text.size());
    bool previousQuote = false;
    for (char c : text) {
        if (c != '"') {
            out += c;
            previousQuote = false;
        } else if (previousQuote) {
            previousQuote = false;
        } else {
            out += c;
            previousQuote = true;
        }
    }
    return out;
}

bool csv_parser::init(const char* path) {
    if (!path || !*path) {
        std::fprintf(stderr, "Fatal error : invalid input file %s\n", path ? path : "");
        return false;
    }
    m_path = path;
    EvDebug log;
    std::string content;
    // The CSV the job downloaded, never whatever else is at its name.
    if (!platform::readWrittenFile(m_path, content)) {
        log.error("init", "Failed to read generated alert CSV file [%s], error code [%ld]", m_path.c_str(),
                  static_cast<long>(errno));
        m_path.clear();
        return false;
    }
    // The content ends at its first zero byte.
    const size_t zero = content.find('\0');
    if (zero != std::string::npos) content.resize(zero);
    m_size = content.size();
    if (content.empty()) {
        log.debug("init", "Empty generated alert CSV file [%s]", m_path.c_str());
        return false;
    }
    m_content = std::move(content);
    m_pos = 0;
    m_moreRows = true;
    // Skipped rows are cut with the characters set at this moment; setters called after init
    // affect only the rows that follow.
    _skip_lines();
    return true;
}

void csv_parser::_skip_lines() {
    // The count is read as signed and its sign dropped, so 4294967295 (-1) skips one row.
    uint32_t n = static_cast<uint32_t>(std::abs(static_cast<long long>(static_cast<int32_t>(m_skipLines))));
    while (m_moreRows && n != 0) {
        get_row();
        --n;
    }
    m_recordCount = 0;
}

void csv_parser::_read_single_line(std::string& line) {
    bool inside = false;
    const char* data = m_content.c_str();
    const size_t end = m_content.size();
    // Past the final zero byte there is nothing more to read.
    if (m_pos > end) {
        m_moreRows = false;
        return;
    }
    const size_t start = m_pos;
    size_t i = m_pos;
    for (;; ++i) {
        const char c = data[i];
        // A doubled enclosure flips the state twice and leaves it unchanged, so escaped quotes do
        // not end the field here.
        if (c == m_enclosure) inside = !inside;
        if (c == '\0') {
            line.append(data + start, i - start);
            // Only the final zero byte ends the rows. After a last line feed one more call is
            // therefore needed, and it returns an empty row.
            m_moreRows = false;
            m_pos = i + 1;
            return;
        }
        if (c == m_lineTerm && !inside) {
            line.append(data + start, i - start);
            m_pos = i + 1;
            return;
        }
    }
}

void csv_parser::_get_fields(std::vector<std::string>& fields, const std::string& line) const {
    const size_t n = line.size();
    if (n == 0) return;
    const char E = m_enclosure;
    const char X = m_escape;
    bool inside = false;
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = line[i];
        if (!inside) {
            if (c == E) {
                inside = true;
                start = i + 1;
            }
            continue;
        }
        if (c != E) continue;
        // With the quote as both enclosure and escape, "a""b" steps over the inner pair and closes
        // at the last quote, giving a"b.
        if (i + 1 < n && line[i + 1] == X) {
            if (i + 1 == n - 1) {
                // An escaped enclosure at the very end closes the field
                // with the enclosure in it.
                fields.push_back(UnEscapeDoubleQuotes(line.substr(start, i + 1 - start)));
                inside = false;
                i = n;
                break;
            }
            ++i;
            continue;
        }
        fields.push_back(UnEscapeDoubleQuotes(line.substr(start, i - start)));
        inside = false;
    }
    // Without any closed field the line is kept whole, opening enclosure included. After an
    // earlier field, an unclosed one gives its remainder without unescaping.
    if (fields.empty())
        fields.push_back(line);
    else if (inside)
        fields.push_back(line.substr(start));
}

std::vector<std::string> csv_parser::get_row() {
    std::vector<std::string> fields;
    if (!m_moreRows) return fields;
    std::string line;
    _read_single_line(line);
    _get_fields(fields, line);
    if (!fields.empty()) ++m_recordCount;
    return fields;
}
