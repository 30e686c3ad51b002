// Reader of a delimited text file that a web console rendered: the whole
// file is read once into memory and handed out row by row, each row an
// ordered list of field texts.
//
// Fields are the stretches between enclosure characters.  The field
// terminator is stored but never consulted: text outside enclosures is
// skipped, and a line without any enclosure character becomes one field.
// Lines end at the line terminator, except inside an enclosure, so an
// enclosed field may span several physical lines.  A zero byte ends the
// content.
//
//   csv_parser p;                  // p.set_skip_lines(n) before init
//   p.init(path);                  // false: empty path, unreadable or empty file
//   p.set_enclosed_char('"'); p.set_field_term_char(','); p.set_line_term_char('\n');
//   p.set_escaped_char('"');
//   while (p.has_more_rows()) { std::vector<std::string> row = p.get_row(); ... }
//
// The alert export uses it with those settings.  A reader belongs to one
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Collapses each pair of double quotes to one: a run of k double quotes
// becomes ceil(k/2).  Always the double quote, whatever the enclosure.
std::string UnEscapeDoubleQuotes(std::string text);

class csv_parser {
public:
    csv_parser() = default;
    csv_parser(const csv_parser&) = delete;
    csv_parser& operator=(const csv_parser&) = delete;

    // Reads the file whole, then drops the configured rows.  False (and
    // no rows) for an empty path, an unreadable file or an empty file.
    bool init(const char* path);
    // 0 leaves the setting as it was.
    void set_enclosed_char(char c) {
        if (c != 0) m_enclosure = c;
    }
    void set_field_term_char(char c) {
        if (c != 0) m_fieldTerm = c;
    }
    void set_line_term_char(char c) {
        if (c != 0) m_lineTerm = c;
    }
    // 0 is accepted (no escape).
    void set_escaped_char(char c) { m_escape = c; }
    void set_skip_lines(uint32_t n) { m_skipLines = n; }
    bool has_more_rows() const { return m_moreRows; }
    // The next line split into fields; an empty line (or a call after the
    // end) gives an empty row, which the record count does not count.
    std::vector<std::string> get_row();
    // Rows with at least one field returned since the skip.
    uint32_t get_record_count() const { return m_recordCount; }

private:
    void _skip_lines();
    void _read_single_line(std::string& line);
    void _get_fields(std::vector<std::string>& fields, const std::string& line) const;

    char m_enclosure = 0;
    char m_escape = 0x5C;
    char m_fieldTerm = 0x2C;
    char m_lineTerm = 0x0A;
    uint32_t m_skipLines = 0;
    uint32_t m_recordCount = 0;
    std::string m_content;  // the file; c_str() supplies the final zero byte
    size_t m_pos = 0;       // next byte to read
    uint64_t m_size = 0;
    std::string m_path;
    bool m_moreRows = false;
};
