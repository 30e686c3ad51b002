// Remote library calls of CYvNetwork over a TCP peer on 127.0.0.1 (see
// IOnDemandSvcInterface.h).
#include "IOnDemandSvcInterface.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "CNMessageBase.h"
#include "YVPlatformInfo.h"

namespace {

constexpr uint32_t kMaxFrame = 16u * 1024u * 1024u;

CJyError socketError(const std::string& what, int error) {
    return CJyError::Error(what + ": " + std::strerror(error), -(error ? error : 1));
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

using Deadline = std::chrono::steady_clock::time_point;

Deadline deadlineIn(int seconds) { return std::chrono::steady_clock::now() + std::chrono::seconds(seconds); }

// Reads exactly size bytes before the deadline; false with errno 0 at the
// peer's end of stream, ETIMEDOUT when the deadline passes.  The deadline
// holds for the whole read: a peer that sends a byte now and then cannot
// stretch it.
bool readAll(int fd, char* data, size_t size, Deadline deadline) {
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), INT32_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (ready == 0) continue;  // the deadline is checked above
        const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n == 0) errno = 0;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeFrame(int fd, const std::string& body) {
    const uint32_t length = htonl(static_cast<uint32_t>(body.size()));
    return writeAll(fd, reinterpret_cast<const char*>(&length), sizeof length) &&
           writeAll(fd, body.data(), body.size());
}

CJyError receiveError(const char* what) {
    if (errno == ETIMEDOUT) return CJyError::Error(std::string(what) + ": no whole reply within the time limit", -110);
    return errno ? socketError(what, errno) : CJyError::Error("the peer closed the connection", -104);
}

// One frame (length and body) within timeoutSec seconds in all.
CJyError readFrame(int fd, std::string& body, int timeoutSec) {
    const Deadline deadline = deadlineIn(timeoutSec);
    uint32_t length = 0;
    if (!readAll(fd, reinterpret_cast<char*>(&length), sizeof length, deadline)) return receiveError("receive");
    length = ntohl(length);
    if (length > kMaxFrame) return CJyError::Error("the peer's frame is too large", -90);
    body.assign(length, '\0');
    if (length && !readAll(fd, &body[0], length, deadline)) return receiveError("receive");
    return CJyError::Success();
}

// The port of a remote host from [RemoteHosts]; 0 when none is set.
int peerPort(const std::string& host) {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    int port = 0;
    if (!info.getNumber("RemoteHosts", host.c_str(), &port) || port <= 0 || port > 65535) return 0;
    return port;
}

}  // namespace

std::string MangleHostName(const std::string& host, const std::string& serverClient, int first, int second) {
    return host + "*" + serverClient + "*" + std::to_string(first) + "*" + std::to_string(second);
}

void DemangleHostName(const std::string& host, std::string& name, std::string& secondName, int& firstFlag,
                      int& secondFlag) {
    const size_t star = host.find('*');
    firstFlag = 0;
    secondFlag = 0;
    if (star == std::string::npos) {
        name = host;
        secondName.clear();
        return;
    }
    name = host.substr(0, star);
    const size_t next = host.find('*', star + 1);
    secondName = host.substr(star + 1, next == std::string::npos ? std::string::npos : next - star - 1);
    firstFlag = 1;
    secondFlag = next == std::string::npos ? 0 : 1;
}

CYvNetwork::~CYvNetwork() {
    if (m_socket >= 0) ::close(m_socket);
}

CJyError CYvNetwork::Attach_RemoteDLL(const std::string& target, const yvsExecuteRemoteDllType& descriptor,
                                      const std::string& localClient, int timeoutSec, bool) {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_socket >= 0) return CJyError::Success();
    std::string host, server;
    int mangled = 0, second = 0;
    DemangleHostName(target, host, server, mangled, second);
    const int port = peerPort(host);
    if (port == 0) return CJyError::Error("no address is known for host [" + host + "]", -2);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return socketError("socket", errno);
    m_timeoutSec = timeoutSec > 0 ? timeoutSec : 120;
    timeval tv{};
    tv.tv_sec = m_timeoutSec;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        return socketError("connect to [" + host + "]", error);
    }
    std::string answer;
    if (!writeFrame(fd, "ATTACH " + descriptor.libraryName + " " + descriptor.entryName + " " + localClient)) {
        const int error = errno;
        ::close(fd);
        return socketError("attach", error);
    }
    CJyError rc = readFrame(fd, answer, m_timeoutSec);
    if (!rc.IsError() && answer != "OK") rc = CJyError::Error("the peer refused the library", -3);
    if (rc.IsError()) {
        ::close(fd);
        return rc;
    }
    m_socket = fd;
    m_peer = host;
    return CJyError::Success();
}

bool CYvNetwork::IsConnected() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_socket >= 0;
}

CJyError CYvNetwork::Disconnect(int, bool) {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    return CJyError::Success();
}

CJyError CYvNetwork::SendXMLMessage(const CNMessageBase* message, int, int, bool) {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_socket < 0) return CJyError::Error("not connected", -107);
    if (!message) return CJyError::Error("no message to send", -22);
    std::string xml;
    if (message->serialize(xml) != 0) return CJyError::Error("the message could not be serialised", -22);
    if (!writeFrame(m_socket, xml)) return socketError("send", errno);
    char ack = 0;
    if (!readAll(m_socket, &ack, 1, deadlineIn(m_timeoutSec))) return receiveError("send");
    if (ack != 'A') return CJyError::Error("the peer did not take the message", -71);
    return CJyError::Success();
}

CJyError CYvNetwork::ReceiveXMLMessage(uint32_t* length, CNMessageBase* reply, const yvsHostProtocolHeader*, int, int,
                                       bool) {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_socket < 0) return CJyError::Error("not connected", -107);
    if (!reply) return CJyError::Error("no reply slot", -22);
    std::string xml;
    CJyError rc = readFrame(m_socket, xml, m_timeoutSec);
    if (rc.IsError()) return rc;
    if (reply->unserialize(xml) != 0) return CJyError::Error("the reply could not be read", -74);
    if (length) *length = static_cast<uint32_t>(xml.size());
    return CJyError::Success();
}

std::string CYvNetwork::GetPeerName() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_peer;
}
