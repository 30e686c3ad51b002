// Names of enumeration values of the message framework.
//
// The names are data: every "<resource folder>/messages/*.enum" file, read
// once at the first lookup.  One statement per line, '#' starts a comment:
//
//     enum <group> <enumeration name> <value> <name of the value ...>
//
// The name is the rest of the line (inner blanks kept, outer ones dropped).
// A malformed line, or a value given twice, is logged and left out.
#include "CNMessageBase.h"

#include "EvDebug.h"
#include "YVPlatformInfo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

using EnumKey = std::tuple<int, std::string, long long>;

bool parseNumber(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

void parseEnumFile(const std::string& text, const std::string& origin, std::map<EnumKey, std::string>& out) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::string word, group, name, value;
        if (!(ls >> word) || word[0] == '#') continue;
        std::string rest;
        std::getline(ls >> group >> name >> value >> std::ws, rest);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
        long long g = 0, v = 0;
        if (word != "enum" || !parseNumber(group, 0, INT_MAX, g) || name.empty() ||
            !parseNumber(value, LLONG_MIN, LLONG_MAX, v) || rest.empty()) {
            log_error("CNMessageEnums", "%s:%d: malformed enum line", origin.c_str(), lineNo);
            continue;
        }
        if (!out.emplace(EnumKey(static_cast<int>(g), name, v), rest).second)
            log_error("CNMessageEnums", "%s:%d: value %lld of [%s] given twice", origin.c_str(), lineNo, v,
                      name.c_str());
    }
}

const std::map<EnumKey, std::string>& enumNames() {
    static std::map<EnumKey, std::string>* names = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        names = new std::map<EnumKey, std::string>;  // never destroyed: read by any thread until exit
        const std::string dir = platform::joinPath(platform::resourceDirectory(), "messages");
        std::vector<std::string> files;
        if (!platform::filesEndingWith(dir, ".enum", files)) {
            log_error("CNMessageEnums", "cannot read the enumeration names in [%s]", dir.c_str());
            return;
        }
        for (const auto& n : files) {
            std::string text;
            if (!platform::readWholeFile(platform::joinPath(dir, n), text)) {
                log_error("CNMessageEnums", "cannot open [%s]", n.c_str());
                continue;
            }
            parseEnumFile(text, n, *names);
        }
    });
    return *names;
}

}  // namespace

std::string CNMessageBase::getEnumString(int group, const std::string& enumName, long long value) {
    const auto& names = enumNames();
    auto it = names.find(EnumKey(group, enumName, value));
    return it == names.end() ? std::string() : it->second;
}
