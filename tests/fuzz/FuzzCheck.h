// A broken property stops the fuzzer with the input that broke it.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(cond, what)                                                                 \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// The bytes as the one file "t.pdf" of a folder of this process
// ("/tmp/fuzz_<tag>_XXXXXX", made on the first call), written anew for each
// check; its path.
inline const std::string& fuzzFileOf(const char* tag, const void* data, size_t size) {
    static const std::string path = [tag] {
        std::string folder = std::string("/tmp/fuzz_") + tag + "_XXXXXX";
        const char* made = ::mkdtemp(&folder[0]);
        return std::string(made ? made : "/tmp") + "/t.pdf";
    }();
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (!written) std::abort();
    return path;
}
