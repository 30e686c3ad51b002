/*
 * Reads INI-style text into a flat map, where the last bracketed line names the section of the
 * name=value lines that follow it.
 */
#include "YvSettingsText.h"

#include <cctype>

namespace platform {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

// A newline joins the parts because no line from getline holds one, so two different pairs cannot
// share a key.
std::string settingsKey(const std::string& section, const std::string& name) {
    return lower(section) + "\n" + lower(name);
}

void readSettingsText(std::istream& in, std::map<std::string, std::string>& values) {
    std::string line, section;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The first '=' splits the line: "a=b=c" stores "b=c" under "a", replacing an earlier
        // value.
        values[settingsKey(section, trim(line.substr(0, eq)))] = trim(line.substr(eq + 1));
    }
}

}  // namespace platform
