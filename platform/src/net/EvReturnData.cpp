#include "EvReturnData.h"

#include "EvDebug.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool CJySocket::sendAll(const void* data, size_t size) const {
    if (m_fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // write() may take only part of the data, so the loop goes on from where it stopped.
        ssize_t n = ::write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

namespace {

// The type of the argument decides the width on the wire, so changing a parameter's type changes
// the format EvReadReply expects.
template <typename T>
void append(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // A 0 means the peer closed before all bytes came, which counts as failure.
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

namespace {
// Each thread has its own value, so it affects only replies begun on the thread that set it. 0
// leaves the socket's time-outs as they are.
thread_local long t_socketTimeout = 0;
}  // namespace

void EvSocket::setSocketTimeout(long seconds) { t_socketTimeout = seconds > 0 ? seconds : 0; }

long EvSocket::getSocketTimeout() { return t_socketTimeout; }

bool EvSocket::applyTimeout(int fd) {
    if (t_socketTimeout <= 0 || fd < 0) return true;
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(t_socketTimeout);
    bool ok = ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) == 0;
    // The call stands before "&& ok" so that the receive time-out is tried even if the send
    // time-out failed.
    ok = ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0 && ok;
    return ok;
}

bool EvReturnData::begin(uint32_t replyType, int64_t requestId, const CJySocket& socket, bool) {
    m_socket = socket;
    // A missing time-out is only logged; the reply goes on without it.
    if (!EvSocket::applyTimeout(m_socket.fd())) {
        EvDebug log;
        log.debug("EvReturnData::begin", "The socket time-out could not be set on the requester's connection.");
    }
    m_open = true;
    m_failed = false;
    std::string frame("B");
    append(frame, replyType);
    append(frame, requestId);
    if (!m_socket.sendAll(frame.data(), frame.size())) m_failed = true;
    return !m_failed;
}

bool EvReturnData::add(uint32_t itemType, const void* data, uint32_t length) {
    if (!m_open || m_failed) return false;
    std::string frame("I");
    append(frame, itemType);
    append(frame, length);
    if (length) frame.append(static_cast<const char*>(data), length);
    if (!m_socket.sendAll(frame.data(), frame.size())) m_failed = true;
    return !m_failed;
}

// The length has 64 bits here, against 32 in add, and the data goes out straight from the caller's
// memory instead of being copied into the frame.
bool EvReturnData::addBigItem(uint32_t itemType, const void* data, uint64_t length) {
    if (!m_open || m_failed) return false;
    std::string frame("G");
    append(frame, itemType);
    append(frame, length);
    if (!m_socket.sendAll(frame.data(), frame.size()) || (length && !m_socket.sendAll(data, length))) m_failed = true;
    return !m_failed;
}

bool EvReturnData::end(int32_t status) {
    if (!m_open) return false;
    // Cleared first, so a second end returns false. After a failed send no E frame follows, and
    // the reader sees an incomplete reply.
    m_open = false;
    if (m_failed) return false;
    std::string frame("E");
    append(frame, status);
    return m_socket.sendAll(frame.data(), frame.size());
}

int viewFileContents(const char* path, CJySocket socket, int64_t requestId, void*) {
    EvReturnData reply;
    // The result can be ignored: a failed begin makes the first add return false, which ends the
    // loop with EPIPE.
    reply.begin(kEvViewFileReply, requestId, socket, true);
    int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        // errno is taken before end() writes to the socket and may change it.
        int err = path ? errno : EINVAL;
        reply.end(err);
        return err;
    }
    std::vector<char> buffer(64 * 1024);
    int err = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        if (!reply.add(kEvViewFileChunk, buffer.data(), static_cast<uint32_t>(n))) {
            err = EPIPE;
            break;
        }
    }
    ::close(fd);
    reply.end(err);
    return err;
}

bool EvReadReply(int fd, EvReply& reply) {
    reply = EvReply();
    char kind = 0;
    if (!readAll(fd, &kind, 1) || kind != 'B') return false;
    if (!readAll(fd, &reply.replyType, sizeof(reply.replyType)) ||
        !readAll(fd, &reply.requestId, sizeof(reply.requestId)))
        return false;
    for (;;) {
        if (!readAll(fd, &kind, 1)) return false;
        // The E frame is the only successful way out; a stream that stops earlier gives false,
        // with the items read so far left in reply.
        if (kind == 'E') return readAll(fd, &reply.status, sizeof(reply.status));
        if (kind != 'I' && kind != 'G') return false;
        EvReplyItem item;
        item.big = kind == 'G';
        uint64_t length = 0;
        if (!readAll(fd, &item.type, sizeof(item.type))) return false;
        if (item.big) {
            if (!readAll(fd, &length, sizeof(length))) return false;
        } else {
            uint32_t small = 0;
            if (!readAll(fd, &small, sizeof(small))) return false;
            length = small;
        }
        // The length comes from the wire, so it is limited to 64 MiB before memory is reserved for
        // it, for both item kinds.
        if (length > (64u << 20)) return false;
        item.data.resize(length);
        if (length && !readAll(fd, &item.data[0], length)) return false;
        reply.items.push_back(std::move(item));
    }
}
