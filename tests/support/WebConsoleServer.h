// A web console on 127.0.0.1 for tests: HTTPS with a certificate for
// 127.0.0.1 signed by a test CA (caFile(), for [InternetGateway] sCAFile),
// or, with useUntrustedCertificate(), a self-signed one that the CA does
// not vouch for.  It answers every GET and records each request.
//
//   WebConsoleServer console;            // mode Deliver
//   ASSERT_TRUE(console.start()) << console.lastError();
//   console.consoleUrl()                 // "https://127.0.0.1:P/webconsole"
//   ... requests ...
//   console.requests()[0].target         // "/webconsole/reports/...?..."
//   console.requests()[0].header("zsdktoken")
//
// Modes (before start()):
//   Deliver        200, "Content-Disposition: attachment; filename=..." and
//                  the body of setBody() (default "REPORT <target>"),
//                  where "{n}" becomes the request's number (1, 2, ...)
//   OddDisposition 200 with "content-DISPOSITION :  Attachment ;..."
//   NoDisposition  200 without a disposition (an error page)
//   Stall          reads the request and never answers
// The CA files are shared by every server of one test program.
#pragma once

#include <string>
#include <vector>

#include "LoopbackServers.h"

namespace loopback {

struct ConsoleRequest {
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    // The value of a header (names compared without case); "" when absent.
    std::string header(const std::string& name) const;
    bool has(const std::string& name) const;
    // Query keys in the order sent.
    std::vector<std::string> queryKeys() const;
    std::string query(const std::string& key) const;
};

class WebConsoleServer : public ServerProcess {
public:
    enum Mode { Deliver, OddDisposition, NoDisposition, Stall };
    explicit WebConsoleServer(Mode mode = Deliver);
    void useUntrustedCertificate() { m_untrusted = true; }
    void setBody(const std::string& body) { m_body = body; }
    // An answer of its own for the requests whose path begins with prefix
    // (the first route set that matches wins, before the mode): the HTTP
    // status and the body, where "{n}" is the request's number.
    void setRoute(const std::string& prefix, int status, const std::string& body) {
        m_routes.push_back({prefix, status, body});
    }
    bool start();
    std::string consoleUrl() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/webconsole"; }
    std::vector<ConsoleRequest> requests() const;
    // The test CA's certificate.
    static std::string caFile();

private:
    Mode m_mode;
    bool m_untrusted = false;
    std::string m_body;
    struct Route {
        std::string prefix;
        int status;
        std::string body;
    };
    std::vector<Route> m_routes;
};

}  // namespace loopback
