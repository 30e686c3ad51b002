// Client of a NAS storage-manager server: the resource pools under a
// storage policy copy's relation and node.
//
// Stand-in: the platform speaks the storage manager's own interface; here
// the client asks a storage-manager service over HTTPS (libcurl) in a small
// request and reply format of this system's own:
//
//   login    GET https://<server>/dfm/v1/login
//            with HTTP basic authentication (the user and password the
//            client was made with).  200: the body's first line is
//            "session <token>"; 401 or 403: the login is refused.
//   pools    GET https://<server>/dfm/v1/resource-pools?relation=<R>&node=<N>
//            with the header "X-DFM-Session: <token>".  200: the body is
//              dfm-resource-pools 1
//              pool<TAB><id><TAB><name><TAB><total><TAB><used><TAB><status>
//              member<TAB><kind><TAB><name><TAB><total><TAB><used><TAB><status>
//              ...
//            one line a record (LF or CRLF), members after their pool; sizes
//            in units of 1,024 bytes; a text field holding "%", a tab or a
//            line break is percent-encoded ("%25", "%09", "%0A", "%0D").
//
// <server> is a host name or address, with ":<port>" when the service does
// not listen on 443.  The client logs in at its first pool request and keeps
// the session for the later ones; the password is wiped from the client once
// the login is done (or refused).  Only HTTPS is used; the server's
// certificate and host name are verified with the TLS settings of
// [InternetGateway] (sCAFile, nVerifyPeer: 0 turns the check off and each
// request logs that; nConnectTimeoutSeconds; nTransferTimeoutSeconds).  No
// error text or log line carries the password or the session token.
//
// Requests that the platform routes through an array controller (the routing
// client id) go straight to the server here: the id is kept and logged only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ResourcePoolNodeInfo {
    int32_t nodeId = 0;
    std::string nodeName;
    int32_t nodeType = 0;
    std::string hostName;
    int32_t state = 0;
};

// A member of a pool.  kind 1: a member shown whole and without a status
// (a storage system); other kinds: "<storage system>:<aggregate>".
struct ResourcePoolMemberInfo {
    int32_t memberId = 0;
    std::string memberType;
    std::string name;
    int32_t kind = 0;
    long long totalSize = 0;  // units of 1,024 bytes
    long long usedSize = 0;
    std::string description;
    std::string status;
    std::vector<ResourcePoolNodeInfo> nodes;
};

struct ResourcePoolInfo {
    int32_t poolId = 0;
    std::string owner;
    std::string name;
    std::string description;
    long long totalSize = 0;  // units of 1,024 bytes
    long long usedSize = 0;
    std::string provisioningPolicy;
    std::string protectionPolicy;
    std::string status;  // "ok", "member_nearly_full", "nearly_full", "member_full", "full", ...
    int32_t memberCount = 0;
    std::vector<ResourcePoolMemberInfo> members;
};

// Base of the storage-manager clients: the last error.
class ManageONTAP {
public:
    virtual ~ManageONTAP() = default;
    // The last error's text into text; its code (0: none).
    int GetLastError(std::string& text) const {
        text = m_lastErrorText;
        return m_lastError;
    }

    // Error codes.
    static constexpr int kErrServer = 1;        // the server text is not a host[:port]
    static constexpr int kErrTransport = 2;     // no answer, TLS refused, time-out
    static constexpr int kErrLoginRefused = 3;  // 401 or 403 at the login
    static constexpr int kErrHttp = 4;          // another HTTP status
    static constexpr int kErrReply = 5;         // a reply not in the format above

protected:
    int m_lastError = 0;
    std::string m_lastErrorText;
};

class ManageONTAPDFM : public ManageONTAP {
public:
    // first: unused (0); server: host[:port]; user and password: the login;
    // routingClientId: the array controller to route through (0: none);
    // the empty text, 0 and true: unused here.
    ManageONTAPDFM(uint64_t first, const std::string& server, const std::string& user, const std::string& password,
                   unsigned long routingClientId, const std::string& unusedText, unsigned long unusedNumber,
                   bool unusedFlag);
    ~ManageONTAPDFM() override;
    ManageONTAPDFM(const ManageONTAPDFM&) = delete;
    ManageONTAPDFM& operator=(const ManageONTAPDFM&) = delete;

    // Replaces pools with the resource pools of the relation and node, in
    // the server's order; false on any failure (GetLastError), pools then
    // empty.
    bool DFMResourcePoolList(std::vector<ResourcePoolInfo>& pools, int extRelationId, int nodeId);

    // Logins this client made (0 or 1).
    int loginCount() const { return m_logins; }

    // Reads a pools reply; false when it is not in the format above.
    static bool parsePoolReply(const std::string& body, std::vector<ResourcePoolInfo>& pools);

private:
    bool login();
    bool get(const std::string& path, bool withLogin, std::string& body, long& status);
    bool fail(int code, const std::string& text);

    std::string m_server;
    std::string m_user;
    std::string m_password;
    std::string m_session;
    unsigned long m_routingClientId;
    bool m_loginTried = false;
    int m_logins = 0;
};

// The client id of the management server (table RptMdHiveServ of the demo):
// 0 and the id, 0 and 0 when none is recorded, or the database code.
int GetHiveServClientId(unsigned long& clientId);

// The array controller client that serves a control host (table
// RptMdArrayController of the demo): true and its id when there is one.
// dbError (when given) receives 0 or the database code of a failed read,
// which also answers false.  server: unused.
bool GetArrayControllerByControlHostId(const std::string& server, int controlHostId, unsigned long& clientId,
                                       int* dbError = nullptr);
