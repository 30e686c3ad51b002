#include "YvFileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool copyFile(const std::string& from, const std::string& to, WriteOpen how) {
    UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) return false;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    UniqueFd out(openForWrite(to, how));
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
        ::unlink(to.c_str());
        errno = err;
    }
    return ok;
}

}  // namespace platform
