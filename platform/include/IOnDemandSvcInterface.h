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
    enum OnDemandServiceMode {
        ODS_MODE_DEFAULT = 0,
        ODS_MODE_IMMEDIATE = 1
    };
};

// Receive-buffer of the binary (XDR) callback.
struct yvsDatabuf_v2 {
    uint32_t length = 0;
    const unsigned char* data = nullptr;
};

// One connection of the host's network server.
class CYvNetwork {
public:
    struct Reply {
        int kind;     // 1: disconnect reply
        int timeout;  // seconds
        bool flag;
    };
    virtual ~CYvNetwork() = default;
    // Answers the peer and closes the connection after at most timeout s.
    virtual CJyError ReplyDisconnect(int timeout, bool flag);
    std::vector<Reply> replies() const;

private:
    mutable std::mutex m_lock;
    std::vector<Reply> m_replies;
};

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
