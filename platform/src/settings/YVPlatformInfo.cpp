/*
 * Answers questions about the installation from settings.ini and prepares a new installation's
 * folder. A single store for the process holds the home folder and the parsed settings; the first
 * lookup fills it, and setting another home reads it anew. The typed getters go through one lookup
 * under a shared lock, and the directory getters fall back to paths below the home when a setting
 * is missing or empty. Preparation creates folders, links and a first settings file, and does not
 * touch the store.
 */
#include "YVPlatformInfo.h"
#include "EvDebug.h"
#include "YvFileOpen.h"
#include "YvPortability.h"
#include "YvSettingsText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <sstream>

#ifndef RPT_SOURCE_DIR
// Used when the build names no source folder; resources are then sought relative to the working
// directory.
#define RPT_SOURCE_DIR "."
#endif

namespace {

// `lock` guards home, loaded and values. `generation` is atomic so that callers can poll it
// without the lock.
struct SettingsStore {
    std::shared_mutex lock;
    std::string home;
    bool loaded = false;
    // key: lower-case "section\nname"
    std::map<std::string, std::string> values;
    // How many times settings.ini was read (0: not yet).
    std::atomic<unsigned long long> generation{0};
};

// Built on first use, which keeps it usable from the constructors of other static objects.
SettingsStore& store() {
    static SettingsStore s;
    return s;
}

// The caller holds the lock exclusively. `loaded` is set even without a home or a file, so a
// missing settings.ini is not tried again on each lookup.
void readLocked(SettingsStore& s) {
    s.values.clear();
    s.loaded = true;
    if (s.home.empty()) return;
    std::ifstream in(platform::joinPath(s.home, "settings.ini"));
    platform::readSettingsText(in, s.values);
}

void loadLocked(SettingsStore& s) {
    readLocked(s);
    // Raised after the values are replaced; the release order pairs with the acquire in
    // settingsGeneration.
    s.generation.fetch_add(1, std::memory_order_release);
}

void ensureLoaded() {
    SettingsStore& s = store();
    {
        // The usual case needs only the shared lock. It is given up before the exclusive one is
        // taken, because a shared_mutex cannot be upgraded and would wait for itself.
        std::shared_lock<std::shared_mutex> r(s.lock);
        if (s.loaded) return;
    }
    std::unique_lock<std::shared_mutex> w(s.lock);
    // Another thread may have loaded the settings between the two locks.
    if (s.loaded) return;
    // The environment counts only when no home was set by setInstanceHome.
    if (s.home.empty()) {
        const char* env = std::getenv("RPT_HOME");
        if (env) s.home = env;
    }
    loadLocked(s);
}

bool lookup(const char* section, const char* name, std::string& out) {
    if (!section || !name) return false;
    // Must come before the lock below, since it takes the same lock and shared_mutex is not
    // recursive.
    ensureLoaded();
    SettingsStore& s = store();
    std::shared_lock<std::shared_mutex> r(s.lock);
    auto it = s.values.find(platform::settingsKey(section, name));
    if (it == s.values.end()) return false;
    // Copied while the lock is held, as setInstanceHome may replace the map at any moment
    // afterwards.
    out = it->second;
    return true;
}

bool parseUnsigned(const std::string& text, unsigned long long& v) {
    // strtoull reads an empty text as 0 without an error, so it is refused here.
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 follows the C prefixes: "0x10" is 16 and "010" is 8.
    unsigned long long r = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || !end || *end != '\0') return false;
    v = r;
    return true;
}

}  // namespace

const char* YVPI_Focus::getFocus() {
    ensureLoaded();
    SettingsStore& s = store();
    std::shared_lock<std::shared_mutex> r(s.lock);
    // One copy per thread lets the pointer outlive the lock. It holds until the same thread calls
    // getFocus again; keep a std::string if it is needed longer.
    static thread_local std::string copy;
    copy = s.home;
    return copy.c_str();
}

void YVPI_Focus::setInstanceHome(const std::string& home) {
    SettingsStore& s = store();
    std::unique_lock<std::shared_mutex> w(s.lock);
    // Home and values change under one exclusive lock, so no lookup sees the new home with the old
    // settings.
    s.home = home;
    loadLocked(s);
}

// Only tells whether a name was given; the home stays as it is.
int YVPI_Focus::setFocus(const char* focus) { return focus ? 1 : 0; }

unsigned long long YVPlatformInfo::settingsGeneration() {
    SettingsStore& s = store();
    unsigned long long g = s.generation.load(std::memory_order_acquire);
    // 0 means nothing was read yet, so the settings are loaded first and callers get at least 1. A
    // caller that caches settings can compare this number to notice a reload.
    if (g != 0) return g;
    ensureLoaded();
    return s.generation.load(std::memory_order_acquire);
}

YVPlatformInfo::YVPlatformInfo() = default;
int YVPlatformInfo::setFocus(const char* focus) {
    // Only remembered: the getters below read the process-wide store whatever name is set here.
    m_focus = focus ? focus : "";
    return 1;
}

// Returns 1 when the setting exists and is a number, otherwise 0 with `value` untouched, so
// callers can preset a default. A null `value` just asks whether it is there.
int YVPlatformInfo::getNumber(const char* section, const char* name, unsigned long long* value) {
    std::string text;
    unsigned long long v = 0;
    if (!lookup(section, name, text) || !parseUnsigned(text, v)) return 0;
    if (value) *value = v;
    return 1;
}

int YVPlatformInfo::getNumber(const char* section, const char* name, unsigned* value) {
    unsigned long long v = 0;
    int rc = getNumber(section, name, &v);
    if (rc && value) *value = static_cast<unsigned>(v & 0xFFFFFFFFull);
    return rc;
}

// Signed variant, with the same C prefixes for hexadecimal and octal.
int YVPlatformInfo::getNumber(const char* section, const char* name, long* value) {
    std::string text;
    if (!lookup(section, name, text) || text.empty()) return 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 0);
    if (!end || *end != '\0') return 0;
    if (value) *value = v;
    return 1;
}

int YVPlatformInfo::getNumber(const char* section, const char* name, int* value) {
    long v = 0;
    int rc = getNumber(section, name, &v);
    if (rc && value) *value = static_cast<int>(v);
    return rc;
}

// True means `value` may be used, false that the setting was refused, with the fallback still in
// `value`. For a range of 1 to 20 and fallback 5, "50" gives 20 and true, while "0" or "abc" gives
// 5 and false.
bool YVPlatformInfo::getNumberInRange(const char* section, const char* name, long long min, long long max,
                                      long long fallback, long long& value, const char* refused) {
    value = fallback;
    std::string text;
    // A missing or empty setting is no error: the fallback applies without a log line.
    if (!lookup(section, name, text) || text.empty()) return true;
    long long v = 0;
    switch (platform::fitDecimal(text, min, max, v)) {
        case platform::NumberFit::InRange:
            value = v;
            return true;
        case platform::NumberFit::Above:
            // Too large a value is lowered to the limit and logged, not refused.
            value = max;
            EvDebug().error("YVPlatformInfo", "[%s] %s [%s] is above its range, %lld to %lld: %lld is used.", section,
                            name, logValue(text).c_str(), min, max, max);
            return true;
        case platform::NumberFit::Below:
        case platform::NumberFit::NotANumber:
            break;
    }
    EvDebug().error("YVPlatformInfo", "[%s] %s [%s] is not a whole number from %lld to %lld: %s.", section, name,
                    logValue(text).c_str(), min, max, refused ? refused : "refused");
    return false;
}

int YVPlatformInfo::getString(const char* section, const char* name, std::string& value) {
    return lookup(section, name, value) ? 1 : 0;
}

YVPI_PlatformBase::YVPI_PlatformBase() = default;
int YVPI_PlatformBase::setFocus(const char*) { return 1; }

std::string YVPI_PlatformBase::getSoftwareDirectory() const {
    std::string v;
    // An empty setting counts as missing, here and in the other directory getters.
    if (YVPlatformInfo().getString("Platform", "dSoftwareDir", v) && !v.empty()) return v;
    return YVPI_Focus::getFocus();
}

std::string YVPI_PlatformBase::getBaseHomeDirectory() const {
    std::string v;
    if (YVPlatformInfo().getString("Platform", "dBaseHome", v) && !v.empty()) return v;
    return platform::joinPath(getSoftwareDirectory(), "Base");
}

std::string YVPI_PlatformBase::getLogDirectory() const {
    std::string v;
    if (YVPlatformInfo().getString("Platform", "dLogFilesDir", v) && !v.empty()) return v;
    return platform::joinPath(YVPI_Focus::getFocus(), "Log Files");
}

std::string YVPI_PlatformBase::getVersion() const {
    // Stays in place when the setting is missing, because lookup writes its output only on
    // success.
    std::string v = "11.0.0";
    YVPlatformInfo().getString("Platform", "sVersion", v);
    return v;
}

YVPI_DeroVazezr::YVPI_DeroVazezr() = default;

// Takes a snapshot of both names; later changes to the settings show only after another call. The
// focus has to be non-empty but does not choose what is read.
int YVPI_DeroVazezr::setFocus(const char* focus) {
    if (!focus || !*focus) return 0;
    YVPlatformInfo info;
    // Cleared first, so a setting that has gone missing does not leave the earlier name behind.
    m_host.clear();
    m_client.clear();
    info.getString("DeroVazez", "sDeroVazezHostName", m_host);
    info.getString("DeroVazez", "sDeroVazezClientName", m_client);
    m_focused = true;
    return 1;
}

int YVPI_DeroVazezr::invalidYVPlatform() const { return m_focused ? 0 : 1; }
// Null stands for a name that is not set. The pointer lasts only until the next setFocus or the
// end of the object.
const char* YVPI_DeroVazezr::getDeroVazezrHostName() const { return m_host.empty() ? nullptr : m_host.c_str(); }
const char* YVPI_DeroVazezr::getDeroVazezrClientName() const { return m_client.empty() ? nullptr : m_client.c_str(); }

int YVPI_EventManager::setFocus(const char* focus) { return m_info.setFocus(focus); }
unsigned YVPI_EventManager::getSocketTimeout() const {
    // Applies when the setting is missing or not a number.
    unsigned v = 300;
    YVPlatformInfo().getNumber("EventManager", "nSocketTimeout", &v);
    return v;
}

namespace platform {

std::string resourceDirectory() {
    std::string v;
    if (YVPlatformInfo().getString("Platform", "dResourceDir", v) && !v.empty()) return v;
    return joinPath(RPT_SOURCE_DIR, "resources");
}

// Joins with exactly one slash where the parts meet: "/a/" and "/b" give "/a/b", as do "/a" and
// "b". An empty part gives the other one unchanged.
std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    if (a.back() == '/') return b.front() == '/' ? a + b.substr(1) : a + b;
    return b.front() == '/' ? a + b : a + "/" + b;
}

bool filesEndingWith(const std::string& dir, const std::string& suffix, std::vector<std::string>& names) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    // Cleared only once the folder is open, so a failure leaves the caller's list alone.
    names.clear();
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        // The name must be longer than the suffix; a file called just ".xml" does not match
        // ".xml".
        if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(n);
    }
    closedir(d);
    // readdir promises no order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return true;
}

// readWholeFile: with the read helper (files/YvFileRead.cpp).

}  // namespace platform

namespace platform {

bool makeFolders(const std::string& path, std::string* error) {
    std::string cur;
    // Runs one step past the end so that the last folder is created too. For "/a/b" it creates
    // "/a" at index 2 and "/a/b" at index 4; the leading slash is passed over.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || (path[i] == '/' && i > 0)) {
            if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) {
                if (error) *error = "cannot create folder \"" + cur + "\": " + std::strerror(errno);
                return false;
            }
        }
        if (i < path.size()) cur += path[i];
    }
    struct stat st {};
    // EEXIST also comes up when a plain file has the name, so the finished path is checked to be a
    // folder.
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = "\"" + path + "\" is not a folder";
        return false;
    }
    return true;
}

std::string defaultSettingsText(const std::string& home, const std::string& reportInfoSpool) {
    // The zeroed buffer and the size less one keep the name terminated even when it is cut to fit.
    char host[256] = {0};
    if (::gethostname(host, sizeof host - 1) != 0 || !host[0]) std::strcpy(host, "localhost");
    std::string s;
    s += "; Settings of this report server installation.\n";
    s += "[Platform]\n";
    s += "dSoftwareDir=" + home + "\n";
    s += "dBaseHome=" + joinPath(home, "Base") + "\n";
    s += "dLogFilesDir=" + joinPath(home, "Log Files") + "\n";
    s += "sVersion=11.0.0\n";
    s += "\n[DeroVazez]\n";
    s += std::string("sDeroVazezHostName=") + host + "\n";
    s += std::string("sDeroVazezClientName=") + host + "\n";
    s += "\n[Reports]\n";
    s += "; nScheduledReportsMaxThreads=20\n";
    s += "; nJobParametersMaxBytes=1048576\n";
    s += "nDebugLevel=1\n";
    s += "nRetainOldReportsDays=2\n";
    s += "; Folders that save-to copies may write into, separated by \";\".\n";
    s += "sSaveToLocationRoots=" + joinPath(home, "SavedReports") + "\n";
    if (!reportInfoSpool.empty()) {
        s += "; Lists that the report-information client hands over (see its stand-in).\n";
        s += "dReportInfoSpoolDir=" + reportInfoSpool + "\n";
    }
    s += "\n[Database]\n";
    s += "; Connection of the management database (keys of the database layer).\n";
    return s;
}

// Can be run again on an existing installation: folders that exist are accepted, links are added
// where missing, and an existing settings file is kept. Failing to make a link is not an error,
// unlike failing to make a folder or the settings.
bool prepareInstallation(const std::string& home, std::string* error, const std::string& reportInfoSpool) {
    if (home.empty()) {
        if (error) *error = "no installation folder given";
        return false;
    }
    // The empty entry stands for the home folder itself.
    for (const char* sub : {"", "Reports", "Log Files", "Base", "SavedReports"})
        if (!makeFolders(*sub ? joinPath(home, sub) : home, error)) return false;
    // The PDF converter of the installation: the system's wkhtmltopdf
    // under the name the report server starts ("<base home>/TP_wkhtmltopdf").
    {
        const std::string converter = joinPath(joinPath(home, "Base"), "TP_wkhtmltopdf");
        struct stat st {};
        // lstat looks at the name itself, so a file or link already there is kept, even a link
        // that leads nowhere.
        if (::lstat(converter.c_str(), &st) != 0 && ::access("/usr/bin/wkhtmltopdf", X_OK) == 0)
            (void)::symlink("/usr/bin/wkhtmltopdf", converter.c_str());
    }
    // The libraries built with the server that it loads at run time by
    // their path in Base, where CJyLibrary names them: the task manager's
    // (a stand-in) and the PDF check's poppler reader; and the program the
    // PDF check reads a PDF in.  A link that no longer leads to a file is
    // made again.  Builds without them (the fuzzing targets) link nothing.
    const std::pair<const char*, const char*> builtLibraries[] = {
#ifdef RPT_TASKMGR_LIBRARY
        {"libEvTaskMgr.so", RPT_TASKMGR_LIBRARY},
#endif
#ifdef RPT_PDF_POPPLER_LIBRARY
        {"libRptPdfPoppler.so", RPT_PDF_POPPLER_LIBRARY},
#endif
#ifdef RPT_PDF_READ_PROGRAM
        {"rptpdfread", RPT_PDF_READ_PROGRAM},
#endif
        {nullptr, nullptr}};
    // The null pair keeps the array from being empty when no library is defined, and is skipped
    // here.
    for (const auto& built : builtLibraries) {
        if (!built.first) continue;
        const std::string library = joinPath(joinPath(home, "Base"), built.first);
        struct stat st {};
        const bool present = ::lstat(library.c_str(), &st) == 0;
        // lstat sees the link and stat its target; only a link whose target is gone is removed. A
        // regular file put there stays.
        if (present && S_ISLNK(st.st_mode) && ::stat(library.c_str(), &st) != 0) (void)::unlink(library.c_str());
        if (::lstat(library.c_str(), &st) != 0 && ::access(built.second, R_OK) == 0)
            (void)::symlink(built.second, library.c_str());
    }
    std::string settings = joinPath(home, "settings.ini");
    // Settings that exist are not rewritten, so local changes survive.
    if (::access(settings.c_str(), F_OK) == 0) return true;
    // The settings may come to hold the database credentials: owner only.
    int fd = openForWrite(settings, WriteOpen::Own, 0600);
    if (fd < 0) {
        if (error) *error = "cannot write \"" + settings + "\": " + std::strerror(errno);
        return false;
    }
    const std::string text = defaultSettingsText(home, reportInfoSpool);
    // A short write counts as a failure as well.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the expression so that it runs even after a failed write; its own error
    // also makes the result false.
    ok = (::close(fd) == 0) && ok;
    if (!ok && error) *error = "cannot write \"" + settings + "\"";
    return ok;
}

}  // namespace platform
