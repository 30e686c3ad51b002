// The settings file reader: any text gives keys "section\nname" in lower
// case, one line break in each, with names and values free of surrounding
// blanks and line breaks; and the values written back as a settings file
// read back as the same values.
#include "FuzzCheck.h"
#include "YvSettingsText.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

namespace {

bool blankAtEnds(const std::string& s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    return !s.empty() && (blank(s.front()) || blank(s.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::map<std::string, std::string> values;
    platform::readSettingsText(in, values);
    FUZZ_CHECK(values.size() <= size, "no more keys than bytes");

    std::string again;
    for (const auto& [key, value] : values) {
        const size_t nl = key.find('\n');
        FUZZ_CHECK(nl != std::string::npos && key.find('\n', nl + 1) == std::string::npos, "one line break in a key");
        for (char c : key) FUZZ_CHECK(!std::isupper(static_cast<unsigned char>(c)), "keys in lower case");
        const std::string section = key.substr(0, nl), name = key.substr(nl + 1);
        FUZZ_CHECK(name.find('=') == std::string::npos, "a name before the \"=\"");
        FUZZ_CHECK(!blankAtEnds(section) && !blankAtEnds(name) && !blankAtEnds(value), "no blanks around");
        FUZZ_CHECK(value.find('\n') == std::string::npos, "a value is one line");
        FUZZ_CHECK(platform::settingsKey(section, name) == key, "the key of its own section and name");
        again += "[" + section + "]\n" + name + " = " + value + "\n";
    }
    std::istringstream back(again);
    std::map<std::string, std::string> reread;
    platform::readSettingsText(back, reread);
    FUZZ_CHECK(reread == values, "written back, the values read the same");
    return 0;
}
