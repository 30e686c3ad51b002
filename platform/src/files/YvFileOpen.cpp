#include "YvFileOpen.h"

#include "EvDebug.h"
#include "YvFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

namespace platform {

namespace {

// One write of a job: the name and the file that was written under it.
struct Written {
    uint64_t job;
    std::string path;
    FileIdentity identity;
};

struct WrittenJournal {
    std::mutex lock;
    std::deque<Written> names;
};

WrittenJournal& writtenJournal() {
    static WrittenJournal* j = new WrittenJournal;  // outlives the jobs' threads
    return *j;
}

FileIdentity identityOf(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.known = true;
    return id;
}

void noteWrittenFileFor(uint64_t jobId, std::string path, const FileIdentity& identity) {
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    if (j.names.size() >= 10000) j.names.pop_front();
    j.names.push_back({jobId, std::move(path), identity});
}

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

}  // namespace

void noteWrittenFile(const std::string& path) {
    const uint64_t job = EvDebug::threadJobId();
    if (!job) return;
    // The file the job has just put at the name (never a link's target).
    struct stat st {};
    FileIdentity identity;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) identity = identityOf(st);
    noteWrittenFileFor(job, path, identity);
}

void noteWrittenFile(const std::string& path, int fd) {
    const uint64_t job = EvDebug::threadJobId();
    if (!job) return;
    struct stat st {};
    FileIdentity identity;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) identity = identityOf(st);
    noteWrittenFileFor(job, path, identity);
}

void noteRenamedFile(const std::string& from, const std::string& to) {
    const uint64_t job = EvDebug::threadJobId();
    if (!job) return;
    FileIdentity identity;
    if (!writtenIdentity(job, from, identity)) return noteWrittenFile(to);
    noteWrittenFileFor(job, to, identity);
}

bool writtenIdentity(uint64_t jobId, const std::string& path, FileIdentity& identity) {
    if (!jobId || path.empty()) return false;
    const std::string wanted = foldedPath(path);
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    for (auto it = j.names.rbegin(); it != j.names.rend(); ++it) {
        if (it->job != jobId || foldedPath(it->path) != wanted) continue;
        identity = it->identity;
        return identity.known;
    }
    return false;
}

std::vector<std::string> takeWrittenFiles(uint64_t jobId) {
    WrittenJournal& j = writtenJournal();
    std::lock_guard<std::mutex> g(j.lock);
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (auto it = j.names.begin(); it != j.names.end();) {
        if (it->job != jobId) {
            ++it;
            continue;
        }
        if (seen.insert(it->path).second) out.push_back(std::move(it->path));
        it = j.names.erase(it);
    }
    return out;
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
    if (const uint64_t job = EvDebug::threadJobId()) noteWrittenFileFor(job, pathAt(dirFd, name), identityOf(st));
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
