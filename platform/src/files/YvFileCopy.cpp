#include "YvFileCopy.h"
#include "YvFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// The copy of the source open as in (taken over) into the target that
// open() opens; unlinkTarget removes it.
template <typename Open, typename Unlink>
bool copyInto(int source, Open open, Unlink unlinkTarget) {
    UniqueFd in(source);
    if (!in) return false;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    UniqueFd out(open());
    if (!out) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || !writeAll(out.get(), buffer, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    int err = errno;
    if (!out.close() && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        // What was opened is a plain file of this call (never a link's target).
        unlinkTarget();
        errno = err;
    }
    return ok;
}

}  // namespace

bool copyFile(const std::string& from, const std::string& to, WriteOpen how) {
    return copyInto(
        ::open(from.c_str(), O_RDONLY | O_CLOEXEC), [&] { return openForWrite(to, how); },
        [&] { ::unlink(to.c_str()); });
}

bool copyWrittenFile(const std::string& from, const std::string& to, WriteOpen how) {
    return copyInto(
        openWrittenForRead(from), [&] { return openForWrite(to, how); }, [&] { ::unlink(to.c_str()); });
}

bool copyFileAt(const std::string& from, int dirFd, const std::string& name, WriteOpen how) {
    return copyInto(
        ::open(from.c_str(), O_RDONLY | O_CLOEXEC), [&] { return openForWriteAt(dirFd, name, how); },
        [&] { ::unlinkat(dirFd, name.c_str(), 0); });
}

}  // namespace platform
