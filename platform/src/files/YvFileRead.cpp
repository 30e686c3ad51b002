#include "YvFileRead.h"

#include "EvDebug.h"
#include "YvFileOpen.h"
#include "YVPlatformInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

int openForRead(const std::string& path, const FileIdentity* expected) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK only while the entry is checked: a FIFO under the name
    // cannot hold the caller.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return -1;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    if (expected && expected->known &&
        (static_cast<uint64_t>(st.st_dev) != expected->device || static_cast<uint64_t>(st.st_ino) != expected->inode)) {
        errno = ESTALE;
        return -1;
    }
    if (::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0) return -1;
    return fd.release();
}

int openWrittenForRead(const std::string& path) {
    const uint64_t job = EvDebug::threadJobId();
    FileIdentity written;
    const bool noted = job && writtenIdentity(job, path, written);
    // Nothing at the name, a link or no plain file fails as such; a plain
    // file the job never wrote under the name is not read either.
    UniqueFd fd(openForRead(path, noted ? &written : nullptr));
    if (!fd) return -1;
    if (job && !noted) {
        errno = ESTALE;
        return -1;
    }
    return fd.release();
}

std::string readRefusal(int err) {
    switch (err) {
        case ELOOP: return "a symbolic link is at its name";
        case EINVAL: return "it is not a plain file";
        case ESTALE: return "it is not the file the job wrote";
        default: return std::strerror(err);
    }
}

bool readAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
}

namespace {

// The whole file open as fd (taken over) into out; out untouched on failure.
bool readWhole(int opened, std::string& out) {
    UniqueFd fd(opened);
    if (!fd) return false;
    std::string text;
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
    if (!readAll(fd.get(), text)) return false;
    out = std::move(text);
    return true;
}

}  // namespace

bool readWrittenFile(const std::string& path, std::string& out) { return readWhole(openWrittenForRead(path), out); }

// An installation's own file (catalogue, template, settings): read by its
// name as it is installed (a link there is the installer's).  Reports and
// whatever else a job wrote are read with readWrittenFile.
bool readWholeFile(const std::string& path, std::string& out) {
    return readWhole(::open(path.c_str(), O_RDONLY | O_CLOEXEC), out);
}

}  // namespace platform
