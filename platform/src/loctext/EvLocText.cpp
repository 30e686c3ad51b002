/*
 * Turns a message id and a locale number into text from tables held in memory, one per locale
 * folder. The public lookups go through find, which first looks under a shared lock and, when a
 * needed table is missing, takes the lock alone and lets tableFor read the .txt files of the
 * folder. English is the fallback for an id the locale lacks. EvLocTextReload drops the tables,
 * and the next lookup reads them again.
 */
#include "EvLocText.h"
#include "EvLocTextFile.h"
#include "YvText.h"

#include "YVPlatformInfo.h"

#include <dirent.h>
#include <cctype>
#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace {

using Table = std::unordered_map<uint32_t, std::string>;

// Lookups share it once a locale's table is loaded; loading holds it alone.
std::shared_mutex g_lock;
std::map<std::string, Table> g_tables;  // by locale folder name

std::string localeFolder(int localeId) {
    switch (localeId) {
        case 0:
        case 1033: return "en";
        case 1031: return "de";
        case 1036: return "fr";
        case 1034: return "es";
        case 1041: return "ja";
        default: return "en";
    }
}

void loadFile(const std::string& path, Table& table) {
    std::string text;
    if (platform::readWholeFile(path, text)) platform::readCatalogueText(text, table);
}

// Needs g_lock held alone, since a first call adds to g_tables. A folder that is missing or has no
// .txt file leaves an empty table, which counts as loaded until EvLocTextReload.
const Table& tableFor(const std::string& folder) {
    auto it = g_tables.find(folder);
    if (it != g_tables.end()) return it->second;
    Table& t = g_tables[folder];
    std::string dir = platform::joinPath(platform::joinPath(platform::resourceDirectory(), "catalogue"), folder);
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
                loadFile(platform::joinPath(dir, name), t);
        }
        ::closedir(d);
    }
    return t;
}

// The text of id in table loc, else in the English table en; false when
// neither has it.
bool lookUp(const Table& loc, const Table& en, uint32_t id, std::string& out) {
    for (const Table* t : {&loc, &en}) {
        auto it = t->find(id);
        if (it != t->end()) {
            out = it->second;
            return true;
        }
    }
    return false;
}

bool find(uint32_t id, int localeId, std::string& out) {
    const std::string folder = localeFolder(localeId);
    {
        std::shared_lock<std::shared_mutex> shared(g_lock);
        auto loc = g_tables.find(folder);
        auto en = g_tables.find("en");
        // Both tables must be there: with the locale's own alone, an id that only English has
        // would look absent.
        if (loc != g_tables.end() && en != g_tables.end()) return lookUp(loc->second, en->second, id, out);
    }
    std::lock_guard<std::shared_mutex> g(g_lock);
    // Another thread may have loaded the tables between the two locks; tableFor then just returns
    // them. loc stays valid while English is added, because a std::map does not move its elements.
    const Table& loc = tableFor(folder);
    return lookUp(loc, tableFor("en"), id, out);
}

}  // namespace

std::string EvLocTextString(uint32_t messageId, int localeId) {
    std::string text;
    if (find(messageId, localeId, text)) return text;
    char buf[48];
    std::snprintf(buf, sizeof buf, "[Message 0x%08x not found]", messageId);
    return buf;
}

bool EvLocTextExists(uint32_t messageId, int localeId) {
    std::string text;
    return find(messageId, localeId, text);
}

// An unknown id still puts the placeholder text into buffer but returns -1. Without a buffer the
// result only tells whether the id exists, 0 or -1.
int EvGetLocText(uint32_t messageId, char* buffer, size_t size, int localeId, int) {
    std::string text;
    bool found = find(messageId, localeId, text);
    if (!found) text = EvLocTextString(messageId, localeId);
    if (!buffer || size == 0) return found ? 0 : -1;
    // Never cut inside a UTF-8 sequence.
    const size_t n = platform::utf8CopyOut(buffer, size, text);
    return found ? static_cast<int>(n) : -1;
}

void EvLocTextReload() {
    std::lock_guard<std::shared_mutex> g(g_lock);
    g_tables.clear();
}
