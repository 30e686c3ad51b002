/*
 * Moves length-prefixed messages over a connected socket: four bytes of length in network order,
 * then the body. One send or recv may move fewer bytes than asked, so both directions loop until
 * the whole count has passed. A read shares one deadline between length and body. receiveAll
 * leaves its reason in errno, which receiveError turns into the returned error.
 */
#include "YvFrame.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {

// The code is the negated errno; an errno of 0 becomes -1, so an error never carries 0.
CJyError socketError(const std::string& what, int error) {
    return CJyError::Error(what + ": " + std::strerror(error), -(error ? error : 1));
}

bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE failure instead of a SIGPIPE,
        // which by default ends the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

Deadline deadlineIn(int seconds) { return std::chrono::steady_clock::now() + std::chrono::seconds(seconds); }

// The deadline holds for the whole read: a peer that sends a byte now and
// then cannot stretch it.
bool receiveAll(int fd, char* data, size_t size, Deadline deadline) {
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        // poll takes an int, so a longer wait is cut and the loop goes round again.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), INT32_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (ready == 0) continue;  // the deadline is checked above
        // Readiness is only a hint; without MSG_DONTWAIT a recv that finds nothing could block
        // past the deadline.
        const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // Zero marks an orderly close, which receiveError tells apart from a real errno.
        if (n == 0) errno = 0;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeFrame(int fd, const std::string& body) {
    const uint32_t length = htonl(static_cast<uint32_t>(body.size()));
    return sendAll(fd, reinterpret_cast<const char*>(&length), sizeof length) &&
           sendAll(fd, body.data(), body.size());
}

CJyError receiveError(const char* what) {
    if (errno == ETIMEDOUT) return CJyError::Error(std::string(what) + ": no whole reply within the time limit", -110);
    return errno ? socketError(what, errno) : CJyError::Error("the peer closed the connection", -104);
}

CJyError readFrame(int fd, std::string& body, int timeoutSec) {
    const Deadline deadline = deadlineIn(timeoutSec);
    uint32_t length = 0;
    if (!receiveAll(fd, reinterpret_cast<char*>(&length), sizeof length, deadline)) return receiveError("receive");
    length = ntohl(length);
    if (length > kMaxFrame) return CJyError::Error("the peer's frame is too large", -90);
    // The body grows as its bytes arrive (doubling, from 4 KiB): a length
    // alone does not make the reader keep the frame cap's worth of memory.
    body.clear();
    for (size_t left = length; left > 0;) {
        const size_t have = body.size();
        const size_t step = have < 4096 ? 4096 : have;
        const size_t n = left < step ? left : step;
        // A 10000-byte body arrives in steps of 4096, 4096 and 1808.
        body.resize(have + n);
        if (!receiveAll(fd, &body[have], n, deadline)) return receiveError("receive");
        left -= n;
    }
    return CJyError::Success();
}

}  // namespace platform
