#include "EvLocTextFile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

std::string unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            if (n == 'n')
                out += '\n';
            else if (n == 't')
                out += '\t';
            else if (n == 'r')
                out += '\r';
            else
                out += n;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

void readCatalogueText(std::istream& in, std::unordered_map<uint32_t, std::string>& table) {
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        // The id (decimal or 0x hex) is the whole text before the tab and
        // fits 32 bits; a line with anything else is skipped.
        const std::string idText = line.substr(0, tab);
        if (idText.empty() || idText[0] == '-' || idText[0] == '+' ||
            std::isspace(static_cast<unsigned char>(idText[0])))
            continue;
        char* end = nullptr;
        errno = 0;
        const unsigned long long id = std::strtoull(idText.c_str(), &end, 0);
        if (errno != 0 || end != idText.c_str() + idText.size() || id > 0xFFFFFFFFull) continue;
        table[static_cast<uint32_t>(id)] = unescape(line.substr(tab + 1));
    }
}

}  // namespace platform
