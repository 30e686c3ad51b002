// The text of settings.ini: "[Section]" lines and "name = value" lines,
// blanks around names and values dropped, lines starting with ";" or "#"
// and lines without "=" passed over.  Section and name are looked up in any
// case: each value is kept under the lower-case key "section\nname", the
// last line of a key winning.
#pragma once

#include <istream>
#include <map>
#include <string>

namespace platform {

void readSettingsText(std::istream& in, std::map<std::string, std::string>& values);

// The key a value is kept under.
std::string settingsKey(const std::string& section, const std::string& name);

}  // namespace platform
