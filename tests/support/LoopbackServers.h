// Real servers on 127.0.0.1 for tests, each on a port chosen at run time and
// started and stopped by the fixture object itself (the destructor stops the
// server and removes its folder; RPT_KEEP_TEMP=1 keeps the folder).
//
//   SmtpSink smtp;                 // python3 aiosmtpd, writes each message
//   ASSERT_TRUE(smtp.start());     // to <folder>/NNNN.eml (raw, as received)
//   ... send mail to 127.0.0.1:smtp.port() ...
//   ASSERT_TRUE(smtp.waitForMessages(1));
//   ParsedMail m = smtp.parse(0);  // python3's email module: headers, parts
//   m.envelopeTo                   // RCPT TO addresses of that message
//   useSmtpSink(inst, smtp);       // a TempInstallation's mail settings
//                                  // point at it (sender reports@example.test)
//
//   SmtpSink small(4096);          // refuses messages over 4,096 bytes (552)
//   SmtpSink tls; tls.useStartTls();       // STARTTLS required, self-signed
//                                          // certificate for 127.0.0.1 in tls.certFile()
//   tls.offerStartTls();                   // STARTTLS offered, not required;
//                                          // parse(i).encrypted tells how it came
//   smtp.refuseRecipient("x@example.test"); // RCPT TO for it answered 550
//   tls.requireLogin("user", "pw");        // SMTP AUTH (LOGIN/PLAIN) required
//
//   FtpServer ftp("user", "secret");  // python3 pyftpdlib; root() is the
//   ASSERT_TRUE(ftp.start());         // user's home; ftp.url() "ftp://127.0.0.1:P"
//
//   ftp.useTls();                     // before start(): FTPS (AUTH TLS) required,
//                                     // self-signed certificate in ftp.certFile();
//                                     // its TLS data channel does not work with
//                                     // libcurl, so use it for control-channel cases
//
//   SftpServer sftp;               // OpenSSH sshd, temporary sshd_config,
//   ASSERT_TRUE(sftp.start());     // internal-sftp only, public-key login
//   sftp.user()                    // the account the tests run as
//   sftp.privateKeyFile(), sftp.publicKeyFile()   // the client's key pair
//   sftp.knownHostsFile()          // "[127.0.0.1]:P <host key>"
//   sftp.otherKnownHostsFile()     // lists another key for the same host
//   sftp.root()                    // a writable folder for uploads
//
//   ConnectProxy proxy;            // HTTP CONNECT proxy (python3 asyncio); it
//   ASSERT_TRUE(proxy.start());    // tunnels only to 127.0.0.1, and takes every
//                                  // name under example.test for 127.0.0.1;
//   proxy.url(), proxy.tunnels()   // "host:port" of each CONNECT, in order
//
//   HttpServer http;               // python3 http.server serving http.root()
//   ASSERT_TRUE(http.start());     // http.url() "http://127.0.0.1:P"
//
// Each start() returns false (with the reason in lastError()) when the
// program is missing or the server did not come up; tests then fail with
// that text.  The waits below are readiness waits with generous limits,
// never assertions about speed.
//
// Helpers: freeLoopbackPort() (a port free at the time of the call),
// runProgram() (argument vector, no shell, a time-out), sha256Hex().
#pragma once

#include <string>
#include <vector>

class TempInstallation;

namespace loopback {

int freeLoopbackPort();
// Runs a program with an argument vector; stdout and stderr go to output.
// Returns the exit status, or -1 when it could not run or was killed after
// timeoutSeconds.
int runProgram(const std::vector<std::string>& argv, std::string& output, int timeoutSeconds = 60);
std::string sha256Hex(const std::string& bytes);
std::string readFileBytes(const std::string& path);
// The Python interpreter that has the Debian server modules.
std::string python();

// One server process with a private folder.
class ServerProcess {
public:
    ServerProcess(const std::string& tag);
    virtual ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    void stop();
    bool running() const { return m_pid > 0; }
    int port() const { return m_port; }
    const std::string& folder() const { return m_folder; }
    const std::string& lastError() const { return m_error; }
    std::string logText() const;

protected:
    bool launch(const std::vector<std::string>& argv);
    // Waits for the port file the server writes (its bound port).
    bool waitForPortFile(const std::string& path, int timeoutSeconds = 30);
    // Waits until the port accepts connections.
    bool waitForListening(int timeoutSeconds = 30);
    // True (the reason in lastError) when the process has already ended.
    bool endedAtStart();
    std::string m_folder;
    std::string m_error;
    int m_port = 0;
    int m_pid = -1;
};

struct MailPart {
    std::string contentType;  // e.g. "text/html"
    std::string disposition;  // "inline", "attachment" or ""
    std::string filename;
    std::string contentId;  // without "<>"
    std::string sha256;     // of the decoded payload
    size_t size = 0;        // decoded payload bytes
    std::string text;       // decoded payload for text/* parts
};

struct ParsedMail {
    std::string subject;  // decoded
    std::string rawSubject;
    std::string to;
    std::string from;
    std::string contentType;  // of the whole message
    std::vector<std::string> envelopeTo;
    bool encrypted = false;  // the message came over STARTTLS
    std::string raw;
    std::vector<MailPart> parts;  // leaf parts in order
    const MailPart* find(const std::string& filename) const;
    bool parsed = false;
};

class SmtpSink : public ServerProcess {
public:
    // maxMessageBytes: 0 accepts every size.
    explicit SmtpSink(size_t maxMessageBytes = 0);
    // Before start(): require STARTTLS / a login.
    void useStartTls() { m_startTls = StartTls::Required; }
    void offerStartTls() { m_startTls = StartTls::Offered; }
    void refuseRecipient(const std::string& address) { m_refused.push_back(address); }
    void requireLogin(const std::string& user, const std::string& password) {
        m_user = user;
        m_password = password;
    }
    std::string certFile() const { return m_folder + "/cert.pem"; }
    bool start();
    size_t messageCount() const;
    bool waitForMessages(size_t count, int timeoutSeconds = 30) const;
    // Raw message files in arrival order.
    std::vector<std::string> messageFiles() const;
    ParsedMail parse(size_t index) const;

private:
    enum class StartTls { None, Offered, Required };
    size_t m_limit;
    StartTls m_startTls = StartTls::None;
    std::vector<std::string> m_refused;
    std::string m_user;
    std::string m_password;
};

class FtpServer : public ServerProcess {
public:
    FtpServer(const std::string& user, const std::string& password);
    void useTls() { m_tls = true; }
    std::string certFile() const { return m_folder + "/cert.pem"; }
    bool start();
    std::string root() const { return m_folder + "/root"; }
    std::string url() const { return "ftp://127.0.0.1:" + std::to_string(m_port); }

private:
    std::string m_user;
    std::string m_password;
    bool m_tls = false;
};

class SftpServer : public ServerProcess {
public:
    SftpServer();
    bool start();
    std::string user() const { return m_user; }
    std::string root() const { return m_folder + "/root"; }
    std::string url() const { return "sftp://127.0.0.1:" + std::to_string(m_port); }
    std::string privateKeyFile() const { return m_folder + "/client_key"; }
    std::string publicKeyFile() const { return m_folder + "/client_key.pub"; }
    std::string knownHostsFile() const { return m_folder + "/known_hosts"; }
    std::string otherKnownHostsFile() const { return m_folder + "/known_hosts_other"; }

private:
    std::string m_user;
};

class ConnectProxy : public ServerProcess {
public:
    ConnectProxy();
    bool start();
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::vector<std::string> tunnels() const;
};

class HttpServer : public ServerProcess {
public:
    HttpServer();
    bool start();
    std::string root() const { return m_folder + "/root"; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
};

// Points an installation's mail settings at the sink: server 127.0.0.1,
// the sink's port, and the given sender address.
void useSmtpSink(TempInstallation& inst, const SmtpSink& sink, const std::string& sender = "reports@example.test");

}  // namespace loopback
