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
#include "IcdFolderPeer.h"
#include "YvFrame.h"
#include "YVPlatformInfo.h"

using platform::deadlineIn;
using platform::receiveAll;
using platform::readFrame;
using platform::receiveError;
using platform::socketError;
using platform::writeFrame;

namespace {

// The port of a remote host from [RemoteHosts], else the one a peer of
// this process registered; 0 when neither is set.
int peerPort(const std::string& host) {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    int port = 0;
    // The registered port is looked up only when no number could be read from the settings: a
    // configured 0 or 70000 does not fall back to it but ends as 0 below.
    if (!info.getNumber("RemoteHosts", host.c_str(), &port)) port = platform::remoteHostPort(host);
    if (port <= 0 || port > 65535) return 0;
    return port;
}

}  // namespace

// DemangleHostName recovers both names from the result, but not the numbers: "ma1", "svc", 0 and 5
// give "ma1*svc*0*5".
std::string MangleHostName(const std::string& host, const std::string& serverClient, int first, int second) {
    return host + "*" + serverClient + "*" + std::to_string(first) + "*" + std::to_string(second);
}

// The flags tell which stars were found, not the numbers behind them. "ma1*svc*0*5" gives "ma1",
// "svc", 1 and 1; "ma1*svc" gives the same names with 1 and 0; a plain "ma1" gives an empty second
// name and two zeros.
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

// The lock is held through connect and handshake, so other calls on the object wait meanwhile. An
// object that is already attached reports success without looking at the new target. m_socket is
// set only after the peer's OK; a failure before that closes fd and leaves the object free to try
// again.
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
    // On Linux the send time-out also bounds connect(), so both options are set before it.
    tv.tv_sec = m_timeoutSec;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // close() may overwrite errno, so the value is kept first.
        const int error = errno;
        ::close(fd);
        return socketError("connect to [" + host + "]", error);
    }
    std::string answer;
    // IcdFolderPeer::answer takes this as the first frame, for example "ATTACH
    // IdxCacheFolderContent GetIcdFolderContent ma1", and replies "OK".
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
    // The -1 lets a second call do nothing and keeps the destructor from closing the number again.
    // m_peer stays, so GetPeerName still names the last host.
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
    // The peer acknowledges with one bare byte, not a frame. It has to be consumed here, or
    // readFrame in ReceiveXMLMessage would take it for the start of the reply.
    if (!receiveAll(m_socket, &ack, 1, deadlineIn(m_timeoutSec))) return receiveError("send");
    if (ack != 'A') return CJyError::Error("the peer did not take the message", -71);
    return CJyError::Success();
}

// Call it after a successful SendXMLMessage, one reply for one request. length, if given, receives
// the byte count of the XML and is written on success only. An error leaves the socket open;
// disconnecting is up to the caller.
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
