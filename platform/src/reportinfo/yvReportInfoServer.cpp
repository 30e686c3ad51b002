// Report-information client stand-in (see yvReportInfoServer.h).
#include "yvReportInfoServer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvHtml.h"
#include "YvPortability.h"

namespace {

// Size that the callers' path buffers must have, terminator included: copyPath writes up to this
// many bytes, and fetch refuses longer targets.
constexpr size_t kPathSize = 1024;

// One plain file-name component: no separator, not "." or "..", no "..",
// no control character.
bool isPlainComponent(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    // Read as unsigned char, so that the bytes of UTF-8 names, which are above 0x7F, do not turn
    // negative and fall under the control-character test.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// Takes the configured folder when it is set and not empty, otherwise a fixed folder under the
// base home directory. Trailing slashes are cut because callers add "/" and the kind themselves.
std::string readSpoolRoot() {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    std::string root;
    if (info.getString("Reports", "dReportInfoSpoolDir", root) && !root.empty()) {
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        return root;
    }
    YVPI_PlatformBase base;
    base.setFocus(YVPI_Focus::getFocus());
    root = base.getBaseHomeDirectory();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root + "/ReportInfoSpool";
}

// The spool folder as the settings name it now: read again only when the
// settings were read again, not for every list a report asks for.
std::string spoolRoot() {
    // Each thread keeps its own copy, so no lock is needed, but each thread also reads the
    // settings once for itself.
    static thread_local unsigned long long generation = 0;
    static thread_local std::string root;
    // Taken before the settings are read: if they change during the read, the older number is
    // stored and the next call reads again.
    const unsigned long long now = YVPlatformInfo::settingsGeneration();
    // The test for an empty root covers a thread's first call, when the generation may still equal
    // the starting 0.
    if (generation != now || root.empty()) {
        root = readSpoolRoot();
        generation = now;
    }
    return root;
}

// The whole content of a plain file opened without following a link.
bool readPlainFile(const std::string& path, std::string& content) {
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer. O_NOFOLLOW covers
    // only the last name of the path, not the folders before it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    // Checked on the open descriptor and not on the path, so the file that was checked is also the
    // one that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    content.clear();
    char buffer[8192];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // The loop ends with 0 at the end of the file and with -1 on an error; in the second case
    // content may hold the part read so far.
    return n == 0;
}

// A new file (0600) of the name inside the folder open as dirFd.
bool writeNewFile(int dirFd, const std::string& name, const std::string& content) {
    // O_EXCL makes a name that already exists fail with EEXIST, which fetch relies on to go on to
    // its next serial number.
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    // A write may take only part of the data, so the loop goes on from what was accepted. A
    // failure removes the unfinished file, so no cut-off list stays behind under a valid name.
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlinkat(dirFd, name.c_str(), 0);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so the file counts as written only
    // after this.
    if (::close(fd) != 0) {
        ::unlinkat(dirFd, name.c_str(), 0);
        return false;
    }
    return true;
}

// The work folder, its last name opened without following a link.
int openWorkFolder(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    // A last name is needed to open relative to its parent: "reports" and "/" both end here with
    // EINVAL.
    if (slash == std::string::npos || slash + 1 >= folder.size()) {
        errno = EINVAL;
        return -1;
    }
    // A slash at position 0, as in "/work", means that the parent is the root folder, for which
    // the substring would be empty.
    const int parent = ::open(slash ? folder.substr(0, slash).c_str() : "/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return -1;
    const int fd = ::openat(parent, folder.c_str() + slash + 1, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Kept because closing the parent may change errno, and fetch logs the reason for a failed
    // open.
    const int error = errno;
    ::close(parent);
    errno = error;
    return fd;
}

// Empty lines inside the text are kept, but a final newline adds none: "a\r\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> splitLines(const std::string& content) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Entries of a list: all of them (filter 0) or those under "#filter W".
std::vector<std::string> entriesOf(const std::string& content, int filter) {
    std::vector<std::string> entries;
    // 0 stands for the lines before the first marker. With x, "#filter 2", y, "#filter 3", z,
    // filter 2 gives only y and filter 0 gives x, y and z; x is never found under a filter above
    // 0.
    int current = 0;
    for (const std::string& line : splitLines(content)) {
        // 8 is the length of "#filter " with its blank. Marker lines set the current filter and
        // are never returned as entries.
        if (line.compare(0, 8, "#filter ") == 0) {
            // A filter word that is not a whole number in range marks no
            // filter: its entries match none.
            long long word = 0;
            current = platform::parseDecimal(line.substr(8), 0, INT_MAX, word) ? static_cast<int>(word) : -1;
            continue;
        }
        if (line.empty()) continue;
        if (filter == 0 || current == filter) entries.push_back(line);
    }
    return entries;
}

bool readStream(FILE* file, std::string& content) {
    if (!file) return false;
    content.clear();
    // Reads from the start wherever the caller left the position, and clears an old error mark, so
    // that the ferror test below speaks only of this read. The stream is left at its end.
    std::rewind(file);
    char buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
    return !std::ferror(file);
}

// Quotes a value only when it holds a comma, tab, quote or line break, and doubles the quotes
// inside: a"b becomes "a""b", while plain text is returned unchanged.
std::string textField(const std::string& value) {
    if (value.find_first_of(",\t\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Cuts at 1023 bytes and always ends the text. A null path is allowed and simply gets nothing.
void copyPath(char* path, const std::string& value) {
    if (!path) return;
    const size_t n = value.size() < kPathSize - 1 ? value.size() : kPathSize - 1;
    value.copy(path, n);
    path[n] = '\0';
}

}  // namespace

// A null folder becomes an empty one, which makes every later fetch fail before it reads anything.
yvReportInfoServer::yvReportInfoServer(const char* folder, int /*localeId*/)
    : m_folder(folder ? folder : "") {
    while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
}

yvReportInfoServer::~yvReportInfoServer() = default;

// Calls are matched by the name their methods pass in, so overloads that pass the same name fail
// together; "*" stands for all of them.
bool yvReportInfoServer::failing(const char* call) const { return m_failing.count("*") || m_failing.count(call); }

// Common path of the calls that hand out a list: check the name, read the list from the spool
// folder, then write a copy under a new name into the work folder. The output path is set only on
// success.
bool yvReportInfoServer::fetch(const char* call, const std::string& kind, const std::string& name, std::string& path) {
    EvDebug log;
    if (failing(call) || m_folder.empty()) return false;
    // Parts of the name can come from callers, such as the policy text of getInfoMgtJobFiles, so a
    // separator in it must be refused before the name becomes part of a path.
    if (!isPlainComponent(name)) {
        log.error(call, "Refused the list name [%s].", name.c_str());
        return false;
    }
    std::string content;
    if (!readSpoolFile(kind, name, content)) {
        // Saved at once, since the call of spoolRoot for the log line may change errno.
        const int error = errno;
        log.debugLvl(6, call, "No list [%s/%s/%s] to fetch. Error [%d]", spoolRoot().c_str(), kind.c_str(),
                     name.c_str(), error);
        return false;
    }
    // Written relative to the folder, never through a link put in its place.
    const int folder = openWorkFolder(m_folder);
    // An open failure skips the loop and goes to the error exit. The serial number rises with
    // every attempt and is kept between calls, so two fetches of one list by this object get two
    // files.
    for (int attempt = 0; folder >= 0 && attempt < 100; ++attempt) {
        // With kind "items", name "12_3.txt" and a serial number that has just become 5, the file
        // is "items_5_12_3.txt".
        const std::string file = kind + "_" + std::to_string(++m_serial) + "_" + name;
        const std::string target = m_folder + "/" + file;
        // 1023 bytes still fit the callers' buffers together with the terminator; 1024 do not.
        if (target.size() >= kPathSize) break;
        if (writeNewFile(folder, file, content)) {
            ::close(folder);
            path = target;
            return true;
        }
        // Only a name already in use is worth another attempt; other errors would come back with
        // the next number too.
        if (errno != EEXIST) break;
    }
    const int error = errno;
    if (folder >= 0) ::close(folder);
    errno = error;
    log.error(call, "Failed to write the fetched list into [%s]. Error [%d]", m_folder.c_str(), errno);
    return false;
}

bool yvReportInfoServer::readSpoolFile(const std::string& kind, const std::string& name, std::string& content) {
    const std::string root = spoolRoot();
    // Sets the error that opening a missing file would give, so that callers handle both cases
    // alike.
    if (!mayHold(root, kind, name)) {
        errno = ENOENT;
        return false;
    }
    // Counts only real attempts to open a file; names ruled out by the folder listing are not
    // included.
    ++m_spoolOpens;
    return readPlainFile(root + "/" + kind + "/" + name, content);
}

// Lists each kind's folder once and answers later questions from memory, which spares an open for
// every missing list. A file added after the listing is not seen by this object until the root
// changes.
bool yvReportInfoServer::mayHold(const std::string& root, const std::string& kind, const std::string& name) {
    // Another root makes both caches meaningless, so they are dropped together.
    if (root != m_listedRoot) {
        m_listed.clear();
        m_unlisted.clear();
        m_listedRoot = root;
    }
    if (m_unlisted.count(kind)) return true;
    auto listed = m_listed.find(kind);
    if (listed == m_listed.end()) {
        DIR* dir = ::opendir((root + "/" + kind).c_str());
        // A folder that exists but cannot be listed may still let a known name be opened, so the
        // answer is "maybe" and the open decides. It is remembered to avoid another try at
        // listing.
        if (!dir && errno != ENOENT && errno != ENOTDIR) {
            m_unlisted.insert(kind);
            return true;
        }
        // Stays empty for a missing folder and is stored all the same, so the folder is not looked
        // up again.
        std::set<std::string> names;
        if (dir) {
            while (const dirent* entry = ::readdir(dir)) names.insert(entry->d_name);
            ::closedir(dir);
        }
        listed = m_listed.emplace(kind, std::move(names)).first;
    }
    return listed->second.count(name) != 0;
}

// On failure the caller's buffer is left untouched.
bool yvReportInfoServer::fetchInto(const char* call, const std::string& kind, const std::string& name, char* path) {
    std::string fetched;
    if (!fetch(call, kind, name, fetched)) return false;
    copyPath(path, fetched);
    return true;
}

namespace {

// The spool kind of a getJobInfo list type.
const char* jobInfoKind(int kind) {
    // Every number without its own case, 0 and negative ones included, reads the general "items"
    // lists.
    switch (kind) {
        case 1: return "jobfailed";
        case 4: return "cifailed";
        case 21: return "stubbed";
        default: return "items";
    }
}

}  // namespace

// Returns 0 on success and 1 on failure, while getJobInfo2 returns true on success for the same
// spool files.
int yvReportInfoServer::getJobInfo(int kind, long long jobId, char* path, bool, int, int destinationClientId, int, int,
                                   int) {
    return fetchInto("getJobInfo", jobInfoKind(kind),
                     std::to_string(jobId) + "_" + std::to_string(destinationClientId) + ".txt", path)
               ? 0
               : 1;
}

bool yvReportInfoServer::getJobInfo2(int kind, long long jobId, char* path, bool, int, int clientId, int, int, int, int,
                                     int) {
    return fetchInto("getJobInfo2", jobInfoKind(kind), std::to_string(jobId) + "_" + std::to_string(clientId) + ".txt",
                     path);
}

// For job 12 and client 3 the list is "12_3.txt", or "12_3.failed.txt" when only failed items are
// wanted.
bool yvReportInfoServer::getFLRBkpJobFiles(int clientId, long long jobId, bool failedOnly, char* path, long long,
                                           long long) {
    return fetchInto("getFLRBkpJobFiles", "flrbackup",
                     std::to_string(jobId) + "_" + std::to_string(clientId) + (failedOnly ? ".failed.txt" : ".txt"),
                     path);
}

// Adds the hosts of a pair to the caller's vector without clearing it, and is true only when at
// least one was added.
bool yvReportInfoServer::getFLRRepPairDest(int, int replicaSetId, int pairId, std::vector<remoteClientInfo_t>& hosts) {
    std::string content;
    if (failing("getFLRRepPairDest") ||
        !readSpoolFile("replicadest", std::to_string(replicaSetId) + "_" + std::to_string(pairId) + ".txt", content))
        return false;
    bool any = false;
    for (const std::string& line : entriesOf(content, 0)) {
        remoteClientInfo_t host;
        // A line is an id, a name and an optional host: "7 alpha host one" gives 7, "alpha" and
        // "host one", since all after the second blank belongs to the host. Without a second blank
        // hostName is not set.
        const size_t a = line.find(' ');
        const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        long long id = 0;
        // A line without a blank or with an id that is no number from 0 to INT_MAX is skipped, and
        // the rest is still read.
        if (a == std::string::npos || !platform::parseDecimal(line.substr(0, a), 0, INT_MAX, id)) continue;
        host.clientId = static_cast<int>(id);
        host.clientName = line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        if (b != std::string::npos) host.hostName = line.substr(b + 1);
        hosts.push_back(std::move(host));
        any = true;
    }
    return any;
}

bool yvReportInfoServer::getFLRFailedItems(std::vector<remoteClientInfo_t> hosts, int replicaSetId, int pairId,
                                           char* path, bool, long long, int, int, int) {
    // The hosts only decide whether there is anything to ask for; the list itself is found by
    // replica set and pair.
    if (hosts.empty()) return false;
    return fetchInto("getFLRFailedItems", "replicafailed",
                     std::to_string(replicaSetId) + "_" + std::to_string(pairId) + ".txt", path);
}

int yvReportInfoServer::getFLRRstJobFiles(int sourceClientId, long long jobId, bool failed, char* path) {
    return fetchInto("getFLRRstJobFiles", failed ? "failed" : "restored",
                     std::to_string(jobId) + "_" + std::to_string(sourceClientId) + ".txt", path)
               ? 0
               : 1;
}

int yvReportInfoServer::getInfoMgtJobFiles(long long jobId, const char* policyText, char* path, bool failedList, int) {
    // A null policy counts as empty, so job 12 then reads "12_.txt".
    const std::string policy = policyText ? policyText : "";
    return fetchInto("getInfoMgtJobFiles", "infomgt",
                     std::to_string(jobId) + "_" + policy + (failedList ? ".failed.txt" : ".txt"), path)
               ? 0
               : 1;
}

int yvReportInfoServer::getArchivedMsg(long long jobId, char* path, int) {
    return fetchInto("getArchivedMsg", "archived", std::to_string(jobId) + ".txt", path) ? 0 : 1;
}

int yvReportInfoServer::getArchivedMsg2(long long jobId, char* path, int, long long, long long, int) {
    // A spool file "archived/N.answer" holding a whole number stands for
    // the client's answer when the list cannot be had.
    std::string answer;
    // The answer file is tried before the list. "42\r\n" is cut at the line end and returned as 42
    // without a fetch; 0, or text that is no number, falls through to the list.
    long long code = 0;
    if (!failing("getArchivedMsg2") &&
        readSpoolFile("archived", std::to_string(jobId) + ".answer", answer) &&
        platform::parseDecimal(answer.substr(0, answer.find_first_of("\r\n")), INT_MIN, INT_MAX, code) && code != 0)
        return static_cast<int>(code);
    return fetchInto("getArchivedMsg2", "archived", std::to_string(jobId) + ".txt", path) ? 0 : 1;
}

// Here 1 is success and 0 is failure, the reverse of getArchivedMsg.
int yvReportInfoServer::getArchivedPSTFilesList(long long jobId, char* path) {
    return fetchInto("getArchivedPSTFilesList", "pst", std::to_string(jobId) + ".xml", path) ? 1 : 0;
}

bool yvReportInfoServer::getInfoMgtLegalHoldJobResult(char* path, long long jobId, const char* policyText) {
    return fetchInto("getInfoMgtLegalHoldJobResult", "legalhold",
                     std::to_string(jobId) + "_" + (policyText ? policyText : "") + ".txt", path);
}

bool yvReportInfoServer::getFLRDissimilarFiles(long long jobId, char* path) {
    return fetchInto("getFLRDissimilarFiles", "difference", std::to_string(jobId) + ".txt", path);
}

// Has no return value: a failure shows as an empty path, with totalSize left as the caller set it.
void yvReportInfoServer::getErasedJobFiles(long long jobId, int libraryId, long long& totalSize, char* path, int) {
    std::string fetched;
    if (!fetch("getErasedJobFiles", "erased", std::to_string(jobId) + "_" + std::to_string(libraryId) + ".txt",
               fetched)) {
        if (path) path[0] = '\0';
        return;
    }
    struct stat st;
    // The size is that of the fetched copy of the list, in bytes.
    if (::lstat(fetched.c_str(), &st) == 0) totalSize = static_cast<long long>(st.st_size);
    copyPath(path, fetched);
}

// In HTML mode the entries are escaped and joined without line breaks, otherwise each starts on a
// new line and is quoted where needed. The prefix is written as it is in both modes, so it may
// carry markup or separators. No entries means success with nothing written.
bool yvReportInfoServer::copyEntries(const std::vector<std::string>& entries, FILE* reportFile,
                                     const char* prefix) const {
    if (!reportFile) return false;
    const std::string mark = prefix ? prefix : "";
    std::string out;
    for (const std::string& e : entries) out += m_html ? mark + platform::htmlEscape(e) : "\n" + mark + textField(e);
    return out.empty() || std::fwrite(out.data(), 1, out.size(), reportFile) == out.size();
}

bool yvReportInfoServer::getRestoreFileFilter(int filter, const char* listFile, FILE* reportFile, bool,
                                              const char* prefix) {
    std::string content;
    if (failing("getRestoreFileFilter") || !listFile || !readPlainFile(listFile, content)) return false;
    return copyEntries(entriesOf(content, filter), reportFile, prefix);
}

// Appends to the caller's lines and succeeds even when no entry matches the filter.
bool yvReportInfoServer::getRestoreFileFilter(int filter, const char* listFile, std::vector<std::string>& lines, bool,
                                              const char* prefix) {
    std::string content;
    if (failing("getRestoreFileFilter") || !listFile || !readPlainFile(listFile, content)) return false;
    for (const std::string& e : entriesOf(content, filter)) lines.push_back((prefix ? prefix : "") + e);
    return true;
}

bool yvReportInfoServer::insertResults(FILE* file, FILE* reportFile, const char* prefix) {
    std::string content;
    if (failing("insertResults") || !readStream(file, content)) return false;
    const std::vector<std::string> entries = entriesOf(content, 0);
    // An empty list is a failure here, whereas getBackedUpFile takes it as success.
    if (entries.empty()) return false;
    return copyEntries(entries, reportFile, prefix);
}

bool yvReportInfoServer::insertResults(const char* path, std::vector<std::string>& list) {
    std::string content;
    if (failing("insertResults") || !path || !readPlainFile(path, content)) return false;
    const std::vector<std::string> entries = entriesOf(content, 0);
    list.insert(list.end(), entries.begin(), entries.end());
    return !entries.empty();
}

bool yvReportInfoServer::getBackedUpFile(FILE* file, FILE* reportFile, bool, const char* prefix, bool, int, void*,
                                         bool) {
    std::string content;
    if (failing("getBackedUpFile") || !readStream(file, content)) return false;
    return copyEntries(entriesOf(content, 0), reportFile, prefix);
}

bool yvReportInfoServer::getBackedUpFile(FILE* file, std::vector<std::string>& list) {
    std::string content;
    if (failing("getBackedUpFile") || !readStream(file, content)) return false;
    const std::vector<std::string> entries = entriesOf(content, 0);
    list.insert(list.end(), entries.begin(), entries.end());
    return true;
}

// Reads the entries without those named in the filter file. The result may be empty for good
// reasons, so ok alone tells whether the list could be read.
std::vector<std::string> yvReportInfoServer::failedEntries(FILE* file, const char* filterPath, int limit,
                                                           bool& ok) const {
    std::vector<std::string> entries;
    std::string content;
    ok = !failing("getFailedBackUpFile") && readStream(file, content);
    if (!ok) return entries;
    std::set<std::string> skip;
    std::string filter;
    // A filter file that cannot be read removes nothing and does not fail the call.
    if (filterPath && *filterPath && readPlainFile(filterPath, filter))
        for (const std::string& line : splitLines(filter)) skip.insert(line);
    for (const std::string& e : entriesOf(content, 0)) {
        // The limit counts entries kept, not lines read: from a, b, c, d with a filtered out, a
        // limit of 2 gives b and c. Zero or less means no limit.
        if (limit > 0 && entries.size() >= static_cast<size_t>(limit)) break;
        if (!skip.count(e)) entries.push_back(e);
    }
    return entries;
}

bool yvReportInfoServer::getFailedBackUpFile(FILE* file, FILE* reportFile, const char* filterPath, const char* prefix,
                                             int limit) {
    bool ok = false;
    const std::vector<std::string> entries = failedEntries(file, filterPath, limit, ok);
    return ok && copyEntries(entries, reportFile, prefix);
}

bool yvReportInfoServer::getFailedBackUpFile(FILE* file, std::vector<std::string>& list, const char* filterPath,
                                             const char* prefix, int limit) {
    bool ok = false;
    const std::vector<std::string> entries = failedEntries(file, filterPath, limit, ok);
    if (!ok) return false;
    for (const std::string& e : entries) list.push_back((prefix ? prefix : "") + e);
    return true;
}

bool yvReportInfoServer::getCIJobCountDetails(bool, long long jobId, long long& failed, long long& success,
                                              long long& skipped, long long& folders) {
    std::string content;
    if (failing("getCIJobCountDetails") ||
        !readSpoolFile("counts", std::to_string(jobId) + ".txt", content))
        return false;
    long long v[4];
    char tail = 0;
    // The final %c finds anything left after the fourth number: "1 2 3 4" with a newline converts
    // 4 items and passes, "1 2 3 4 x" converts 5 and is refused.
    if (std::sscanf(content.c_str(), "%lld %lld %lld %lld %c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) return false;
    for (long long x : v)
        if (x < 0) return false;
    // Assigned only after all four passed the checks, so a refused file leaves the caller's
    // numbers as they were.
    failed = v[0];
    success = v[1];
    skipped = v[2];
    folders = v[3];
    return true;
}
