// The shipped catalogue is split into one file per module; the loader reads
// them in directory order, so an id defined in two files would make its text
// depend on that order.  Every id must be defined once per locale.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string> duplicateIds(const std::string& folder) {
    std::map<std::string, std::string> seenIn, duplicates;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return duplicates;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
        std::ifstream in(folder + "/" + name);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            unsigned long id = std::strtoul(line.substr(0, tab).c_str(), nullptr, 0);
            std::string key = std::to_string(id);
            auto it = seenIn.find(key);
            if (it != seenIn.end())
                duplicates[line.substr(0, tab)] = it->second + " and " + name;
            else
                seenIn[key] = name;
        }
    }
    ::closedir(d);
    return duplicates;
}

}  // namespace

TEST(CatalogueFiles, EveryIdIsDefinedOncePerLocale) {
    const std::string root = std::string(RPT_SOURCE_DIR) + "/resources/catalogue";
    DIR* d = ::opendir(root.c_str());
    ASSERT_NE(d, nullptr);
    while (dirent* e = ::readdir(d)) {
        std::string locale = e->d_name;
        if (locale == "." || locale == "..") continue;
        for (const auto& dup : duplicateIds(root + "/" + locale))
            ADD_FAILURE() << locale << ": " << dup.first << " defined in " << dup.second;
    }
    ::closedir(d);
}
