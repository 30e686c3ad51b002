// The delimited-text field writer against a small RFC 4180 reader: a row of
// any fields, written field by field, reads back as the same fields.
//
// Input: the first byte picks the delimiter, the rest is the fields
// separated by NUL bytes.
#include "FuzzCheck.h"
#include "genRptEscape.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// RFC 4180 with a chosen delimiter, for one row that ends at the end of the
// text: a field is either plain (no quote in it) or quoted, with a quote
// written twice inside.  False when the text is not such a row.
bool readRow(const std::string& text, char delimiter, std::vector<std::string>& fields) {
    fields.clear();
    size_t i = 0;
    for (;;) {
        std::string field;
        if (i < text.size() && text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size()) return false;  // no closing quote
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            if (i < text.size() && text[i] != delimiter) return false;  // text after the closing quote
        } else {
            while (i < text.size() && text[i] != delimiter) {
                if (text[i] == '"' || text[i] == '\r' || text[i] == '\n') return false;  // only inside quotes
                field += text[i++];
            }
        }
        fields.push_back(field);
        if (i >= text.size()) return true;
        ++i;  // the delimiter
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char kDelimiters[] = {',', '\t', ';', '|'};
    const char delimiter = kDelimiters[data[0] % sizeof kDelimiters];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t nul = body.find('\0', start);
        fields.push_back(body.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos) break;
        start = nul + 1;
    }

    std::string row;
    for (size_t f = 0; f < fields.size(); ++f) {
        if (f) row += delimiter;
        row += delimitedField(fields[f], std::string(1, delimiter));
    }
    std::vector<std::string> back;
    FUZZ_CHECK(readRow(row, delimiter, back), "the written row is RFC 4180");
    FUZZ_CHECK(back == fields, "the row reads back as the fields written");
    return 0;
}
