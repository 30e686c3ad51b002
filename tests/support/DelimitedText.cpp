/*
 * Splits delimited text into records of fields in one pass over the bytes, honouring quoted
 * fields. The first malformed quote stops the parse with its byte offset in the error; records
 * completed before it stay in the result, the unfinished one is dropped.
 */
#include "DelimitedText.h"

namespace delimited {

Records parse(const std::string& text, char delimiter) {
    Records out;
    // A leading UTF-8 byte order mark is skipped, or it would become part of the first field.
    size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::vector<std::string> record;
    std::string field;
    bool any = false;  // the current record has begun
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && field.empty()) {
            // A quoted field.
            size_t j = i + 1;
            bool closed = false;
            while (j < text.size()) {
                if (text[j] == '"') {
                    // A doubled quote stands for one quote: "a""b" in quotes yields a"b.
                    if (j + 1 < text.size() && text[j + 1] == '"') {
                        field += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                field += text[j++];
            }
            if (!closed) {
                out.error = "a quote opened at byte " + std::to_string(i) + " never closes";
                return out;
            }
            if (j < text.size() && text[j] != delimiter && text[j] != '\n' &&
                !(text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n')) {
                out.error = "text after the closing quote at byte " + std::to_string(j);
                return out;
            }
            // Keeps a final record that is just an empty quoted field with no line end.
            any = true;
            i = j;
            continue;
        }
        if (c == delimiter) {
            record.push_back(field);
            field.clear();
            any = true;
            ++i;
            continue;
        }
        // A lone carriage return is ordinary field data. A blank line yields a record with one
        // empty field.
        if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            record.push_back(field);
            field.clear();
            out.records.push_back(record);
            record.clear();
            any = false;
            i += c == '\r' ? 2 : 1;
            continue;
        }
        if (c == '"') {
            out.error = "a quote inside an unquoted field at byte " + std::to_string(i);
            return out;
        }
        field += c;
        any = true;
        ++i;
    }
    // Text without a final line end still gives its last record, and "a," gives two fields; after
    // a line end nothing is added.
    if (any || !field.empty()) {
        record.push_back(field);
        out.records.push_back(record);
    }
    return out;
}

std::vector<size_t> fieldCounts(const Records& records) {
    std::vector<size_t> counts;
    for (const auto& r : records.records) counts.push_back(r.size());
    return counts;
}

}  // namespace delimited
