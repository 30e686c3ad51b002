/*
 * Decides whether a web console's response carries a file download and lists its header names for
 * logs. Both functions send the saved header text through one line-by-line walk, which hands the
 * trimmed name and value of each field to a callback; a callback that returns true ends the walk.
 * Nothing is kept between calls.
 */
#include "rptDownloadHeaders.h"

#include <cctype>

namespace rptdownload {

namespace {

std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text) {
    const size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    // The "\r" is stripped only at the end, where a CRLF line break leaves it after the split at
    // "\n".
    const size_t b = text.find_last_not_of(" \t\r");
    return text.substr(a, b - a + 1);
}

// Calls fn(name, value) for each header field line of a response's header
// text (status lines and lines without ":" are passed over); names and
// values without surrounding blanks.
template <typename Fn>
void forEachHeaderField(const std::string& headers, Fn fn) {
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find('\n', start);
        if (end == std::string::npos) end = headers.size();
        const std::string line = headers.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || line.compare(0, 5, "HTTP/") == 0) continue;
        if (fn(trim(line.substr(0, colon)), trim(line.substr(colon + 1)))) return;
    }
}
}  // namespace

std::string headerNames(const std::string& headers) {
    std::string names;
    forEachHeaderField(headers, [&](const std::string& name, const std::string&) {
        if (!names.empty()) names += ", ";
        names += name;
        return false;
    });
    return names;
}

bool hasAttachmentDisposition(const std::string& headers) {
    if (headers.find("Content-disposition: attachment;") != std::string::npos) return true;
    bool found = false;
    forEachHeaderField(headers, [&](const std::string& name, const std::string& text) {
        if (lower(name) != "content-disposition") return false;
        const std::string value = lower(text);
        // "Attachment ; filename=a.csv" passes, since "; filename=a.csv" remains after the word; a
        // bare "attachment" leaves rest empty and does not count.
        if (value.compare(0, 10, "attachment") != 0) return false;
        const std::string rest = trim(value.substr(10));
        found = !rest.empty() && rest[0] == ';';
        return found;
    });
    return found;
}

}  // namespace rptdownload
