/*
 * Builds an installation in a fresh folder under /tmp, makes it the focused one and gives the
 * focus back at the end. m_lines holds settings.ini in memory from construction on; setSetting and
 * removeSetting edit those lines, and writeSettings writes them all back and sets the focus again.
 * A change made to the file by other means is therefore lost at the next setting change. Catalogue
 * texts build on the same path: the first one copies the shipped resources and redirects
 * dResourceDir through setSetting.
 */
#include "TempInstallation.h"

#include "EvLocText.h"
#include "YVPlatformInfo.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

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

void copyTree(const std::string& from, const std::string& to) {
    struct stat st {};
    // stat follows links, so the copy holds the files that links point to; a missing source is
    // passed over silently.
    if (::stat(from.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        platform::makeFolders(to);
        if (DIR* d = ::opendir(from.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string n = e->d_name;
                if (n == "." || n == "..") continue;
                copyTree(from + "/" + n, to + "/" + n);
            }
            ::closedir(d);
        }
    } else {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(to, std::ios::binary);
        out << in.rdbuf();
    }
}

std::string slurp(const std::string& path) {
    std::string text;
    platform::readWholeFile(path, text);
    return text;
}

}  // namespace

void removeTempTree(const std::string& path) {
    struct stat st {};
    // With stat instead, a link to a folder would be entered and the files of its target deleted.
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR* d = ::opendir(path.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string n = e->d_name;
                if (n == "." || n == "..") continue;
                removeTempTree(path + "/" + n);
            }
            ::closedir(d);
        }
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

TempInstallation::TempInstallation(const std::string& tag) {
    std::string tmpl = "/tmp/" + tag + "-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, NUL-terminated
    // copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("TempInstallation: mkdtemp failed");
    m_home = buf.data();
    std::string error;
    if (!platform::prepareInstallation(m_home, &error)) throw std::runtime_error("TempInstallation: " + error);
    std::istringstream in(slurp(path("settings.ini")));
    for (std::string line; std::getline(in, line);) m_lines.push_back(line);
    // Read before the focus moves, as the destructor has to restore it.
    m_previousHome = YVPI_Focus::getFocus();
    YVPI_Focus::setInstanceHome(m_home);
}

TempInstallation::~TempInstallation() {
    // The focus goes back before the reload, so the texts are not reloaded with the folder about
    // to be deleted in focus.
    YVPI_Focus::setInstanceHome(m_previousHome);
    if (m_ownResources) EvLocTextReload();
    const char* keep = std::getenv("RPT_KEEP_TEMP");
    if (keep && *keep && std::string(keep) != "0") {
        std::fprintf(stderr, "TempInstallation kept: %s\n", m_home.c_str());
        return;
    }
    removeTempTree(m_home);
}

std::string TempInstallation::path(const std::string& relative) const { return platform::joinPath(m_home, relative); }

// Names are compared without case, and blanks around them in the file are ignored. The first match
// is replaced in place; if there is none, the value goes behind the last non-blank line of the
// section. With the lines "[A]", "x=1", "", "[B]", setting y in A ends with lastInSection 1 and
// inserts at index 2, ahead of the blank line.
void TempInstallation::setSetting(const std::string& section, const std::string& name, const std::string& value) {
    std::string want = lower(section), key = lower(name);
    std::string current;
    size_t lastInSection = std::string::npos;
    bool sectionFound = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string t = trim(m_lines[i]);
        if (!t.empty() && t.front() == '[' && t.back() == ']') {
            current = lower(trim(t.substr(1, t.size() - 2)));
            if (current == want) {
                sectionFound = true;
                lastInSection = i;
            }
            continue;
        }
        if (current != want) continue;
        if (!t.empty()) lastInSection = i;
        size_t eq = t.find('=');
        // Comment lines have already moved lastInSection, so a new value lands behind them, but
        // they never count as the setting.
        if (t.empty() || t[0] == ';' || t[0] == '#' || eq == std::string::npos) continue;
        if (lower(trim(t.substr(0, eq))) == key) {
            m_lines[i] = name + "=" + value;
            writeSettings();
            return;
        }
    }
    if (!sectionFound) {
        m_lines.push_back("[" + section + "]");
        m_lines.push_back(name + "=" + value);
    } else {
        m_lines.insert(m_lines.begin() + static_cast<long>(lastInSection) + 1, name + "=" + value);
    }
    writeSettings();
}

void TempInstallation::removeSetting(const std::string& section, const std::string& name) {
    std::string want = lower(section), key = lower(name), current;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string t = trim(m_lines[i]);
        if (!t.empty() && t.front() == '[' && t.back() == ']') {
            current = lower(trim(t.substr(1, t.size() - 2)));
            continue;
        }
        size_t eq = t.find('=');
        if (current == want && eq != std::string::npos && t[0] != ';' && lower(trim(t.substr(0, eq))) == key) {
            m_lines.erase(m_lines.begin() + static_cast<long>(i));
            // The next line has moved into this slot, so the index steps back to look at it; every
            // match goes, not just the first.
            --i;
        }
    }
    writeSettings();
}

std::string TempInstallation::settingsText() const { return slurp(path("settings.ini")); }

void TempInstallation::writeSettings() {
    std::ofstream out(path("settings.ini"), std::ios::trunc);
    for (const auto& l : m_lines) out << l << "\n";
    // Closing flushes the text to the file; the re-read that follows could otherwise find it empty
    // or cut short.
    out.close();
    YVPI_Focus::setInstanceHome(m_home);
}

void TempInstallation::writeFile(const std::string& relative, const std::string& content) const {
    std::string full = path(relative);
    size_t slash = full.rfind('/');
    if (slash != std::string::npos) platform::makeFolders(full.substr(0, slash));
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempInstallation::readFile(const std::string& relative) const { return slurp(path(relative)); }

bool TempInstallation::exists(const std::string& relative) const {
    struct stat st {};
    return ::stat(path(relative).c_str(), &st) == 0;
}

std::vector<std::string> TempInstallation::list(const std::string& relative) const {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(path(relative).c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        ::closedir(d);
    }
    // readdir promises no order, so the names are sorted to give the same list each time.
    std::sort(out.begin(), out.end());
    return out;
}

std::string TempInstallation::readLog(const std::string& fileName) const {
    return slurp(platform::joinPath(logDir(), fileName));
}

void TempInstallation::ensureOwnResources() {
    if (m_ownResources) return;
    // Has to be read before setSetting redirects dResourceDir, or it would name the private folder
    // and not the shipped one.
    std::string shipped = platform::resourceDirectory();
    copyTree(shipped, path("resources"));
    platform::makeFolders(path("resources/catalogue/en"));
    setSetting("Platform", "dResourceDir", path("resources"));
    m_ownResources = true;
}

void TempInstallation::addCatalogueText(uint32_t messageId, const std::string& text, const std::string& locale) {
    ensureOwnResources();
    std::string file = "resources/catalogue/" + locale + "/zz-test.txt";
    // writeFile truncates, so the texts added earlier are read first and written back with the new
    // one.
    std::string body = readFile(file);
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", messageId);
    std::string escaped;
    // A raw line break or tab would split the line of id, tab and text, and the backslash is
    // doubled so that an escape stays distinct from the same characters in the text. Id 26 with
    // "a", a tab and "b" is stored as 0x0000001A, a tab, then a\tb.
    for (char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\\')
            escaped += "\\\\";
        else
            escaped += c;
    }
    body += std::string(id) + "\t" + escaped + "\n";
    writeFile(file, body);
    EvLocTextReload();
}
