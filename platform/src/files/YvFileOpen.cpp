#include "YvFileOpen.h"

#include "EvDebug.h"
#include "YvFileRead.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

// A name with repeated "/" and "/./" folded, for comparing names.
std::string foldedPath(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '/' && !out.empty() && out.back() == '/') continue;
        if (path[i] == '.' && !out.empty() && out.back() == '/' && (i + 1 == path.size() || path[i + 1] == '/'))
            continue;
        out += path[i];
    }
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// The path of a name opened relative to a folder descriptor.
std::string pathAt(int dirFd, const std::string& name) {
    if (dirFd == AT_FDCWD || (!name.empty() && name[0] == '/')) return name;
    char folder[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(dirFd);
    const ssize_t n = ::readlink(link.c_str(), folder, sizeof folder - 1);
    if (n <= 0) return name;
    return std::string(folder, static_cast<size_t>(n)) + "/" + name;
}

// One name a job wrote: the file written under it, and a descriptor of
// that file (O_PATH: it reads nothing, locks nothing) that keeps its inode
// from being given to another file while the job runs; -1 when none is held.
struct Written {
    std::string path;
    FileIdentity identity;
    int held = -1;
};

// The record of one running job: each name once, in the order first noted.
struct JobWrites {
    std::vector<Written> names;
    std::unordered_map<std::string, size_t> byName;  // folded name -> index
    size_t held = 0;
    size_t lookOverAt = 64;  // the held count at which removed files are let go
};

struct WrittenJournal {
    std::mutex lock;
    std::unordered_map<uint64_t, JobWrites> running;
    // The names of ended jobs, until takeWrittenFiles hands them out.
    std::deque<std::pair<uint64_t, std::string>> ended;
    size_t held = 0;  // descriptors held for all running jobs
    PlacedFileHook placed;
    WrittenFileObserver observer;
    // The files each job could not remove, until takeLeftBehindFiles.
    std::unordered_map<uint64_t, std::vector<std::string>> leftBehind;
};

WrittenJournal& writtenJournal() {
    static WrittenJournal* j = new WrittenJournal;  // outlives the jobs' threads
    return *j;
}

constexpr size_t kEndedNames = 10000;

// How many descriptors the records may hold at once: a quarter of the
// open-file limit, at most 4096.
size_t heldLimit() {
    static const size_t limit = [] {
        struct rlimit rl {};
        if (::getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return size_t{4096};
        return std::min<size_t>(4096, static_cast<size_t>(rl.rlim_cur / 4));
    }();
    return limit;
}

FileIdentity identityOf(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.known = true;
    return id;
}

// A descriptor of the file open as fd that shares nothing with it (its own
// open file: no offset, no lock), or -1.
int holdFile(int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::open(self.c_str(), O_PATH | O_CLOEXEC);
}

void letGo(WrittenJournal& j, JobWrites& w, Written& entry) {
    if (entry.held < 0) return;
    ::close(entry.held);
    entry.held = -1;
    --w.held;
    --j.held;
}

// The files of the record that the job has removed since (no name left):
// their descriptors are closed, and each name stays noted as written by the
// job with an identity no file has (inode 0), so whatever is put at it later
// is not the job's file.
void lookOver(WrittenJournal& j, JobWrites& w) {
    for (auto& entry : w.names) {
        struct stat st {};
        if (entry.held < 0 || (::fstat(entry.held, &st) == 0 && st.st_nlink > 0)) continue;
        letGo(j, w, entry);
        entry.identity.device = 0;
        entry.identity.inode = 0;
    }
    w.lookOverAt = std::max<size_t>(64, 2 * w.held);
}

// The folder part and the last component of a folded name.
void splitName(const std::string& folded, std::string& folder, std::string& name) {
    const size_t slash = folded.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folded.substr(0, slash);
    name = slash == std::string::npos ? folded : folded.substr(slash + 1);
}

// The entry of the record that path names: the one noted under that name,
// else one noted under the same last component in the same folder reached
// another way (a folder opened by descriptor is noted under its real path,
// and the installation may be named through a symbolic link).  Folders
// compare by device and inode, not by their spelling.  The record's size
// when there is none.
size_t entryOf(const JobWrites& w, const std::string& path) {
    const std::string folded = foldedPath(path);
    const auto at = w.byName.find(folded);
    if (at != w.byName.end()) return at->second;
    std::string folder, name;
    splitName(folded, folder, name);
    struct stat wanted {};
    if (name.empty() || name == "." || name == ".." || ::stat(folder.c_str(), &wanted) != 0) return w.names.size();
    for (size_t i = 0; i < w.names.size(); ++i) {
        std::string otherFolder, otherName;
        splitName(foldedPath(w.names[i].path), otherFolder, otherName);
        struct stat other {};
        if (otherName == name && ::stat(otherFolder.c_str(), &other) == 0 && other.st_dev == wanted.st_dev &&
            other.st_ino == wanted.st_ino)
            return i;
    }
    return w.names.size();
}

// Notes path under the job as the file identity names; held (taken over)
// is a descriptor of it, or -1.
void noteWrittenFileFor(uint64_t jobId, std::string path, const FileIdentity& identity, int held) {
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    JobWrites& w = j.running[jobId];
    if (held >= 0 && w.held >= w.lookOverAt) lookOver(j, w);
    if (held >= 0 && j.held >= heldLimit()) {
        ::close(held);
        held = -1;
    }
    const std::string folded = foldedPath(path);
    auto at = w.byName.find(folded);
    if (at == w.byName.end()) {
        at = w.byName.emplace(folded, w.names.size()).first;
        w.names.push_back({std::move(path), FileIdentity(), -1});
    }
    Written& entry = w.names[at->second];
    letGo(j, w, entry);
    entry.identity = identity;
    entry.held = held;
    if (held >= 0) {
        ++w.held;
        ++j.held;
    }
}

// Tells the observer of a file the job has written, outside the lock.
void observeWritten(uint64_t jobId, const std::string& path, const FileIdentity& identity) {
    if (!identity.known) return;
    WrittenFileObserver observer;
    {
        WrittenJournal& j = writtenJournal();
        std::lock_guard<std::mutex> g(j.lock);
        observer = j.observer;
    }
    if (observer) observer(jobId, path, identity.device, identity.inode);
}

// Notes the file open as fd (the descriptor that wrote it).
void noteOpenFile(uint64_t jobId, std::string path, int fd, const struct stat& st) {
    FileIdentity identity;
    int held = -1;
    if (S_ISREG(st.st_mode)) {
        identity = identityOf(st);
        held = holdFile(fd);
    }
    noteWrittenFileFor(jobId, path, identity, held);
    observeWritten(jobId, path, identity);
}

}  // namespace

void noteWrittenFile(const std::string& path, int fd) {
    filePlaced(path);
    const uint64_t job = EvDebug::threadJobId();
    if (!job) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0) st.st_mode = 0;
    noteOpenFile(job, path, fd, st);
}

void noteRenamedFile(const std::string& from, const std::string& to) {
    filePlaced(to);
    const uint64_t job = EvDebug::threadJobId();
    if (!job) return;
    FileIdentity identity;
    int held = -1;
    {
        WrittenJournal& j = writtenJournal();
        std::lock_guard<std::mutex> g(j.lock);
        const auto w = j.running.find(job);
        if (w != j.running.end()) {
            const size_t at = entryOf(w->second, from);
            if (at < w->second.names.size()) {
                // The file goes with its descriptor: from no longer names it.
                Written& entry = w->second.names[at];
                identity = entry.identity;
                held = entry.held;
                if (held >= 0) {
                    entry.held = -1;
                    --w->second.held;
                    --j.held;
                }
                entry.identity = FileIdentity();
            }
        }
    }
    noteWrittenFileFor(job, to, identity, held);
    observeWritten(job, to, identity);
}

void setWrittenFileObserver(WrittenFileObserver observer) {
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    j.observer = std::move(observer);
}

int removeWrittenFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return 0;
    const int err = errno;
    const uint64_t job = EvDebug::threadJobId();
    if (err != ENOENT && job) {
        WrittenJournal& j = writtenJournal();
        std::lock_guard<std::mutex> g(j.lock);
        j.leftBehind[job].push_back(path);
    }
    errno = err;
    return err;
}

std::vector<std::string> takeLeftBehindFiles(uint64_t jobId) {
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    const auto at = j.leftBehind.find(jobId);
    if (at == j.leftBehind.end()) return {};
    std::vector<std::string> out = std::move(at->second);
    j.leftBehind.erase(at);
    return out;
}

void letGoOfRemovedFiles() {
    const uint64_t job = EvDebug::threadJobId();
    if (!job) return;
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    const auto w = j.running.find(job);
    if (w != j.running.end()) lookOver(j, w->second);
}

bool writtenIdentity(uint64_t jobId, const std::string& path, FileIdentity& identity) {
    if (!jobId || path.empty()) return false;
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    const auto w = j.running.find(jobId);
    if (w == j.running.end()) return false;
    const size_t at = entryOf(w->second, path);
    if (at >= w->second.names.size()) return false;
    identity = w->second.names[at].identity;
    return identity.known;
}

void endJobWrites(uint64_t jobId) {
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    const auto w = j.running.find(jobId);
    if (w == j.running.end()) return;
    for (auto& entry : w->second.names) {
        letGo(j, w->second, entry);
        j.ended.emplace_back(jobId, std::move(entry.path));
    }
    j.running.erase(w);
    while (j.ended.size() > kEndedNames) j.ended.pop_front();
}

std::vector<std::string> takeWrittenFiles(uint64_t jobId) {
    endJobWrites(jobId);
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (auto it = j.ended.begin(); it != j.ended.end();) {
        if (it->first != jobId) {
            ++it;
            continue;
        }
        if (seen.insert(it->second).second) out.push_back(std::move(it->second));
        it = j.ended.erase(it);
    }
    return out;
}

void setPlacedFileHook(PlacedFileHook hook) {
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    j.placed = std::move(hook);
}

void filePlaced(const std::string& path) {
    PlacedFileHook hook;
    {
        WrittenJournal& j = writtenJournal();
        std::lock_guard<std::mutex> g(j.lock);
        hook = j.placed;
    }
    if (hook) hook(path);
}

int openForWriteAt(int dirFd, const std::string& name, WriteOpen how, mode_t mode, bool readToo) {
    if (name.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Never O_TRUNC here: the entry is checked first.  O_NONBLOCK only while
    // it is checked, so that a FIFO under the name cannot hold the caller.
    int flags = (readToo ? O_RDWR : O_WRONLY) | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    if (how == WriteOpen::Own) flags |= O_EXCL;
    if (how == WriteOpen::Append) flags |= O_APPEND;
    const int fd = ::openat(dirFd, name.c_str(), flags, mode);
    if (fd < 0) {
        // A FIFO without a reader refuses a write-only open with ENXIO: it is
        // no plain file either way.
        if (errno == ENXIO) errno = EINVAL;
        return -1;
    }
    int err = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (st.st_nlink > 1)
        err = EMLINK;
    else if ((st.st_mode & 07777 & ~mode) != 0 && ::fchmod(fd, st.st_mode & 07777 & mode) != 0)
        err = errno;
    else if (how == WriteOpen::Replace && st.st_size != 0 && ::ftruncate(fd, 0) != 0)
        err = errno;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        errno = err;
        return -1;
    }
    if (const uint64_t job = EvDebug::threadJobId()) noteOpenFile(job, pathAt(dirFd, name), fd, st);
    return fd;
}

int openForWrite(const std::string& path, WriteOpen how, mode_t mode, bool readToo) {
    return openForWriteAt(AT_FDCWD, path, how, mode, readToo);
}

FILE* fopenForWrite(const std::string& path, WriteOpen how, mode_t mode, bool readToo) {
    const int fd = openForWrite(path, how, mode, readToo);
    if (fd < 0) return nullptr;
    const char* stdioMode = how == WriteOpen::Append ? (readToo ? "a+b" : "ab") : (readToo ? "w+b" : "wb");
    FILE* f = ::fdopen(fd, stdioMode);
    if (!f) {
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return f;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void UniqueFd::reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

bool UniqueFd::close() {
    if (m_fd < 0) return true;
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc == 0;
}

int openFolderAt(int baseFd, const std::string& relative, bool create, mode_t mode) {
    if (baseFd < 0 || relative.empty() || relative[0] == '/') {
        errno = EINVAL;
        return -1;
    }
    UniqueFd current(::fcntl(baseFd, F_DUPFD_CLOEXEC, 0));
    if (!current) return -1;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            errno = EINVAL;
            return -1;
        }
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(current.get(), part.c_str(), flags);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(current.get(), part.c_str(), mode) != 0 && errno != EEXIST) return -1;
            next = ::openat(current.get(), part.c_str(), flags);
        }
        if (next < 0) return -1;
        current.reset(next);
        start = end + 1;
    }
    return current.release();
}

int openFolderBelow(const std::string& basePath, const std::string& relative, bool create, mode_t mode) {
    UniqueFd base(::open(basePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!base) return -1;
    return openFolderAt(base.get(), relative, create, mode);
}

int makeOwnFolder(const std::string& parentPath, const std::string& name, mode_t mode) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        errno = EINVAL;
        return -1;
    }
    UniqueFd parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) return -1;
    if (::mkdirat(parent.get(), name.c_str(), mode) != 0) return -1;
    return ::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace platform
