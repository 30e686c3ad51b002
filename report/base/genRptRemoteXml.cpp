// genReportBase: one XML request to a library on another machine of the
// domain and its reply, through the report's connection object.
#include <cstring>
#include <string>
#include <unistd.h>

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "IOnDemandSvcInterface.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"

namespace {

// Used for attaching and for disconnecting; the send and receive calls pass -1 in their own calls
// instead.
constexpr int kRemoteTimeoutSec = 120;
constexpr int kMangleFirst = 8400;
constexpr int kMangleSecond = 8402;

// The name is copied into a string while server still exists, so the result does not hang on its
// pointer. A null name becomes an empty string, and a longer one is cut to 255 bytes.
std::string serverClientName() {
    YVPI_DeroVazezr server;
    server.setFocus(YVPI_Focus::getFocus());
    const char* name = server.getDeroVazezrClientName();
    return name ? std::string(name).substr(0, 255) : std::string();
}

// The name this machine gives itself: the management server's client name
// on a management server (platform type bit 0), else the machine's name.
std::string localClientName() {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    int type = 0;
    info.getNumber("Platform", "nPlatformType", &type);
    if (type & 1) return serverClientName();
    // The array starts zeroed and gethostname is told of one byte less, so a name cut to fit still
    // ends in a terminator. If the call fails, the result is an empty name.
    char name[256] = {0};
    if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
    return name;
}

}  // namespace

// Attaches m_network to the library and entry named by the two m_remoteLibName members, each cut
// to 256 bytes. It returns false without a connection object or when the attach reports an error;
// no message is sent here.
bool genReportBase::dllConnect(const std::string& host) {
    EvDebug log;
    if (!m_network) {
        log.debug("genReportBase::dllConnect", "Failed to connect to the remote machine [%s]", "no connection object");
        return false;
    }
    yvsExecuteRemoteDllType descriptor;
    descriptor.libraryName = m_remoteLibName.substr(0, 256);
    descriptor.entryName = m_remoteLibName2.substr(0, 256);
    descriptor.reserved = 0;
    std::string name, second;
    int first = 0, other = 0;
    // Only first is used of the four results. When it is 0, the host is mangled with the
    // management server's client name and the two constants; with another value the host goes to
    // the attach call unchanged.
    DemangleHostName(host, name, second, first, other);
    const std::string target =
        first == 0 ? MangleHostName(host, serverClientName(), kMangleFirst, kMangleSecond) : host;
    const CJyError rc = m_network->Attach_RemoteDLL(target, descriptor, localClientName(), kRemoteTimeoutSec, false);
    if (rc.IsError()) {
        log.debug("genReportBase::dllConnect", "Failed to connect to the remote machine [%s]",
                  rc.GetErrorText().c_str());
        return false;
    }
    return true;
}

// Does nothing without a connection object or an open connection, so error paths can call it in
// either state.
void genReportBase::disconnect() {
    if (m_network && m_network->IsConnected()) m_network->Disconnect(kRemoteTimeoutSec, false);
}

// m_sendBuffer must be set before this runs, since the record takes the pointer as it stands. A
// null buffer only skips the clearing: the record is filled and the result is 1 all the same.
int genReportBase::setupSendData() {
    m_sendData = {m_sendBufferStore.size(), m_sendBufferStore.size() - 1, m_sendBuffer};
    if (m_sendBuffer) std::memset(m_sendBuffer, 0, m_sendData.usableLength);
    return 1;
}

int genReportBase::setupReceiveData() {
    m_receiveData = {m_receiveBufferStore.size(), m_receiveBufferStore.size() - 1, m_receiveBuffer};
    if (m_receiveBuffer) std::memset(m_receiveBuffer, 0, m_receiveData.usableLength);
    return 1;
}

bool genReportBase::sendXMLMessage() {
    EvDebug log;
    // A missing connection object is turned into an error value, so it takes the same path as a
    // failed send: log, disconnect, false.
    const CJyError rc =
        m_network ? m_network->SendXMLMessage(m_remoteRequest, 0, -1, false) : CJyError::Error("no connection object");
    if (rc.IsError()) {
        log.debug("genReportBase::sendXMLMessage", "Failed to send message [%ld], Error [%s]",
                  static_cast<long>(m_remoteMessageNo), rc.GetErrorText().c_str());
        disconnect();
        return false;
    }
    log.debug("genReportBase::sendXMLMessage", "Sent message [%ld] successfully to remote machine [%s]",
              static_cast<long>(m_remoteMessageNo), m_network->GetPeerName().c_str());
    return true;
}

bool genReportBase::receiveXMLMessage() {
    EvDebug log;
    // A reply object set beforehand is kept; otherwise the object's own message receives the
    // reply, and the pointer stays set for later calls.
    if (!m_remoteReply) m_remoteReply = &m_remoteReplyMessage;
    const CJyError rc = m_network ? m_network->ReceiveXMLMessage(nullptr, m_remoteReply, nullptr, 0, -1, false)
                                  : CJyError::Error("no connection object");
    if (rc.IsError()) {
        log.debug("genReportBase::receiveXMLMessage", "Failed to receive message [%ld] Error [%s]",
                  static_cast<long>(m_remoteMessageNo), rc.GetErrorText().c_str());
        disconnect();
        return false;
    }
    log.debug("genReportBase::receiveXMLMessage", "Received message [%ld] successfully from remote machine [%s]",
              static_cast<long>(m_remoteMessageNo), m_network->GetPeerName().c_str());
    return true;
}

// The reply is awaited only after a successful send. Whichever step fails has already
// disconnected, so this method just logs and passes the failure on.
bool genReportBase::messageOperationsXML() {
    EvDebug log;
    if (!sendXMLMessage()) {
        log.debug("genReportBase::messageOperationsXML", "Failed to send message");
        return false;
    }
    if (!receiveXMLMessage()) {
        log.debug("genReportBase::messageOperationsXML", "Failed to receive message");
        return false;
    }
    return true;
}

// An open connection is reused, and host is then not looked at: to reach another machine,
// disconnect() must come first. After success the connection stays open for the next request.
bool genReportBase::networkOperationsXML(const std::string& host) {
    EvDebug log;
    if (!(m_network && m_network->IsConnected()) && !dllConnect(host)) {
        log.debug("genReportBase::networkOperationsXML", "Failed to connect to remote machine");
        return false;
    }
    if (!messageOperationsXML()) {
        log.debug("genReportBase::networkOperationsXML", "Failed to send/receive a message");
        return false;
    }
    return true;
}
