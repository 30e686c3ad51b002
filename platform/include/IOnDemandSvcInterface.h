// The on-demand service host interface.
//
// A service library exports the C factory GetOnDemandSvcLibInstance(), which
// returns its IOnDemandSvcInterface.  The host (rpthost here) calls the
// operations below; IOnDemandSvcApp is the host's own object handed to
// Initialize.  CYvNetworkServer and CYvNetwork stand for the host's network
// server and one connection: here they keep sessions in memory and record
// the replies that a service sends, so a host or a test can check them (no
// socket is opened).
#pragma once

#include "CJyError.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CNMessageBase;  // message framework (CNMessageBase.h)

class CNSession {
public:
    // Outcome of SubmitJob.
    enum OnDemandServiceStatusType {
        ODS_STATUS_QUEUED = 0,         // the job was accepted and queued
        ODS_STATUS_FAILED = 1,         // the job could not be queued
        ODS_STATUS_INVALID_PARAMS = 2  // the job parameters could not be read
    };
    enum OnDemandServiceMode { ODS_MODE_DEFAULT = 0, ODS_MODE_IMMEDIATE = 1 };
};

// Receive-buffer of the binary (XDR) callback.
struct yvsDatabuf_v2 {
    uint32_t length = 0;
    const unsigned char* data = nullptr;
};

// The remote library call descriptor: library and entry names, and one
// 64-bit field (0).
struct yvsExecuteRemoteDllType {
    std::string libraryName;
    std::string entryName;
    int64_t reserved = 0;
};
struct yvsHostProtocolHeader;  // protocol header of a receive (none here)

// One connection of the host's network server.
//
// Remote library calls (CYvNetworkRemote.cpp): Attach_RemoteDLL connects to
// the machine that serves a library, SendXMLMessage and ReceiveXMLMessage
// exchange one request and one reply as XML, Disconnect closes.  Stand-in:
// the remote machine is a peer on a TCP socket of 127.0.0.1 whose port the
// setting [RemoteHosts] "<host name>" gives (else a peer of this process
// registered with platform::setRemoteHostPort, IcdFolderPeer.h), so a
// refused connection, a closed peer and a broken send are real socket
// failures; no call reaches another machine.  Frames are a 4-byte big-endian length and the bytes
// (at most 16 MiB): the attach request "ATTACH <library> <entry> <local
// client>" answered "OK"; each request message answered by one byte "A"
// when the peer has taken it (a send without it failed), then the reply
// message as its own frame.  Each answer (the attach answer, the "A", a
// whole reply frame) must arrive within the attach's timeoutSec (default
// 120) in all: one deadline per answer, not a wait per byte.
class CYvNetwork {
public:
    struct Reply {
        int kind;     // 1: disconnect reply
        int timeout;  // seconds
        bool flag;
    };
    CYvNetwork() = default;
    CYvNetwork(const CYvNetwork&) = delete;
    CYvNetwork& operator=(const CYvNetwork&) = delete;
    virtual ~CYvNetwork();
    // Answers the peer and closes the connection after at most timeout s.
    virtual CJyError ReplyDisconnect(int timeout, bool flag);
    std::vector<Reply> replies() const;

    virtual CJyError Attach_RemoteDLL(const std::string& target, const yvsExecuteRemoteDllType& descriptor,
                                      const std::string& localClient, int timeoutSec, bool flag);
    bool IsConnected() const;
    virtual CJyError Disconnect(int timeoutSec, bool flag);
    virtual CJyError SendXMLMessage(const CNMessageBase* message, int, int, bool flag);
    virtual CJyError ReceiveXMLMessage(uint32_t* length, CNMessageBase* reply, const yvsHostProtocolHeader* header, int,
                                       int, bool flag);
    std::string GetPeerName() const;

private:
    mutable std::mutex m_lock;
    std::vector<Reply> m_replies;
    int m_socket = -1;
    int m_timeoutSec = 120;
    std::string m_peer;
};

// Host names of remote calls that go through the management server:
// MangleHostName joins a host with the management server's client name and
// the two numbers ("host*client*first*second"); DemangleHostName splits
// such a name (first flag 1) or gives a plain host as it is (first flag 0).
std::string MangleHostName(const std::string& host, const std::string& serverClient, int first, int second);
void DemangleHostName(const std::string& host, std::string& name, std::string& secondName, int& firstFlag,
                      int& secondFlag);

class CYvNetworkServer {
public:
    // Kinds of network callback handed to a service.
    enum YvnCallback_e {
        YVN_CALLBACK_CONNECTED = 1,
        YVN_CALLBACK_DISCONNECTED = 2,
        YVN_CALLBACK_MESSAGE = 3  // a message arrived on the session
    };
    virtual ~CYvNetworkServer() = default;

    // Makes a session known (what the host does when a peer connects).
    void openSession(uint64_t sessionId);
    // The session's connection, or null.
    std::shared_ptr<CYvNetwork> session(uint64_t sessionId) const;

    // Pins the session and gives its connection; an error result (code -1)
    // when the session is unknown.
    virtual CJyError AcquireSession(uint64_t sessionId, CYvNetwork** network);
    virtual CJyError ReleaseSession(uint64_t sessionId);
    // Frees the receive buffer of a message handed to a callback.
    virtual CJyError CleanXmlBuffer(CNMessageBase* message);

    // Counters for hosts and tests.
    int acquired(uint64_t sessionId) const;  // AcquireSession minus ReleaseSession
    int cleanedBuffers() const;

private:
    mutable std::mutex m_lock;
    std::map<uint64_t, std::shared_ptr<CYvNetwork>> m_sessions;
    std::map<uint64_t, int> m_acquired;
    int m_cleaned = 0;
};

// The host's application object.
class IOnDemandSvcApp {
public:
    virtual ~IOnDemandSvcApp() = default;
    // Name of the host service, for logs.
    virtual const char* GetServiceName() const = 0;
};

class IOnDemandSvcInterface {
public:
    virtual CJyError Initialize(int argc, char** argv, std::string& text, int& value, IOnDemandSvcApp* app) = 0;
    virtual CJyError SubmitJob(const std::string& params, CNSession::OnDemandServiceStatusType& status,
                               CNSession::OnDemandServiceMode mode) = 0;
    virtual CJyError IncomingMsgXMLCallback(CYvNetworkServer::YvnCallback_e kind, CYvNetworkServer* server,
                                            uint64_t sessionId, CNMessageBase* message) = 0;
    virtual CJyError IncomingMsgXDRCallback(CYvNetworkServer::YvnCallback_e kind, CYvNetworkServer* server,
                                            uint64_t sessionId, uint32_t length, yvsDatabuf_v2* buffer) = 0;
    virtual CJyError KillAllJobs() = 0;
    virtual void CleanUp() = 0;
    virtual ~IOnDemandSvcInterface() = default;
};

// Signature of the exported factory.
extern "C" {
typedef IOnDemandSvcInterface* (*GetOnDemandSvcLibInstance_t)();
}
#define ON_DEMAND_SVC_FACTORY_NAME "GetOnDemandSvcLibInstance"
