#include "EvLocTextFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The text of [from, to) with its escapes undone, into out.
void unescapeInto(const char* from, const char* to, std::string& out) {
    out.clear();
    out.reserve(static_cast<size_t>(to - from));
    while (from < to) {
        // The run up to the next backslash at once.
        const char* slash = static_cast<const char*>(std::memchr(from, '\\', static_cast<size_t>(to - from)));
        const char* runEnd = slash ? slash : to;
        out.append(from, runEnd);
        from = runEnd;
        if (from == to) break;
        if (from + 1 == to) {
            out += '\\';  // a backslash at the end stands for itself
            break;
        }
        const char n = from[1];
        out += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
        from += 2;
    }
}

}  // namespace

void readCatalogueText(const std::string& text, std::unordered_map<uint32_t, std::string>& table) {
    std::string idText;
    size_t at = 0;
    while (at < text.size()) {
        // A line without its end (a last line without one too).
        const size_t lineEnd = std::min(text.find('\n', at), text.size());
        const char* line = text.data() + at;
        size_t length = lineEnd - at;
        at = lineEnd + 1;
        if (length && line[length - 1] == '\r') --length;
        if (!length || line[0] == '#') continue;
        const char* tab = static_cast<const char*>(std::memchr(line, '\t', length));
        if (!tab) continue;
        // The id (decimal or 0x hex) is the whole text before the tab and
        // fits 32 bits; a line with anything else is skipped.
        idText.assign(line, tab);
        if (idText.empty() || idText[0] == '-' || idText[0] == '+' ||
            std::isspace(static_cast<unsigned char>(idText[0])))
            continue;
        char* end = nullptr;
        errno = 0;
        const unsigned long long id = std::strtoull(idText.c_str(), &end, 0);
        if (errno != 0 || end != idText.c_str() + idText.size() || id > 0xFFFFFFFFull) continue;
        unescapeInto(tab + 1, line + length, table[static_cast<uint32_t>(id)]);
    }
}

void readCatalogueText(std::istream& in, std::unordered_map<uint32_t, std::string>& table) {
    std::string text;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<size_t>(in.gcount()));
    readCatalogueText(text, table);
}

}  // namespace platform
