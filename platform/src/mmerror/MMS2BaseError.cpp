// The media-management error catalogue stand-in (MMS2BaseError.h).
#include "MMS2BaseError.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unordered_map>

#include "YVPlatformInfo.h"

namespace {

using Catalogue = std::unordered_map<int, uint32_t>;

// One line: its code and message id; false for a comment, a blank or junk.
bool parseLine(const std::string& line, int& code, uint32_t& messageId) {
    const size_t tab = line.find('\t');
    // The empty test must come before line[0] is read.
    if (line.empty() || line[0] == '#' || tab == std::string::npos) return false;
    const std::string codeText = line.substr(0, tab);
    const std::string idText = line.substr(tab + 1);
    char* end = nullptr;
    errno = 0;
    const long c = std::strtol(codeText.c_str(), &end, 10);
    // An empty code would otherwise pass as 0, since strtol stops at the terminator. The range
    // test prevents truncation where long is wider than int.
    if (codeText.empty() || *end != '\0' || errno != 0 || c < INT32_MIN || c > INT32_MAX) return false;
    errno = 0;
    const unsigned long id = std::strtoul(idText.c_str(), &end, 16);
    // The prefix is mandatory and needs something after it: "-5", a tab and "0x1F" give code -5
    // and id 31, while a bare "1F" is rejected. Trailing characters, even a space, also reject the
    // line.
    if (idText.size() < 3 || idText.compare(0, 2, "0x") != 0 || *end != '\0' || errno != 0 || id > UINT32_MAX)
        return false;
    code = static_cast<int>(c);
    messageId = static_cast<uint32_t>(id);
    return true;
}

Catalogue load() {
    Catalogue table;
    std::string data;
    const std::string path =
        platform::joinPath(platform::joinPath(platform::resourceDirectory(), "mmerrors"), "errorcodes.txt");
    if (!platform::readWholeFile(path, data)) return table;
    std::istringstream in(data);
    std::string line;
    while (std::getline(in, line)) {
        // With CRLF line endings, the leftover carriage return would make the id's end check fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int code = 0;
        uint32_t id = 0;
        // emplace does not overwrite, so the first line for a repeated code wins.
        if (parseLine(line, code, id)) table.emplace(code, id);
    }
    return table;
}

}  // namespace

uint32_t MMS2BaseError::getEvEventErrorCodeID(int code) {
    // Loaded on the first call and kept for the life of the process. If the file could not be
    // read, the table stays empty and every code maps to kUnknownMMError.
    static const Catalogue table = load();
    const auto it = table.find(code);
    return it == table.end() ? kUnknownMMError : it->second;
}
