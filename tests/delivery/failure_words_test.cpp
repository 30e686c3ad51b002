// A mail, FTP or SFTP transfer that fails says what failed in words its
// reader can act on, with the transfer library's own words and codes at the
// end in brackets: a full disk, a server that closes the connection without
// a word, a refused SFTP key.
#include <gtest/gtest.h>

#include "DeliveryTestSupport.h"

#include "report/delivery/uploadRpt.h"

#include "CNsmtp.h"
#include "EvEvent.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace deliverytest;

namespace {

// A server on 127.0.0.1 that plays a script: it greets, then answers each
// command line with the reply of the first rule whose command it starts
// with (case as sent).  "DATA" switches to reading the mail until its end
// line, which the rule "." answers.  "EPSV" gets a data port that takes
// connections and nothing more.  Without a greeting it closes each
// connection at once, saying nothing.
class ScriptedServer {
public:
    using Rules = std::vector<std::pair<std::string, std::string>>;
    // Both sockets listen before the thread starts, so port() is valid once the constructor
    // returns, and a client that connects early waits in the backlog. If the listener cannot be
    // set up, no thread runs and port() stays 0.
    ScriptedServer(std::string greeting, Rules rules) : m_greeting(std::move(greeting)), m_rules(std::move(rules)) {
        m_listener = listenOnLoopback(m_port);
        m_data = listenOnLoopback(m_dataPort);
        if (m_listener >= 0) m_thread = std::thread([this] { serve(); });
    }
    // The order matters: the thread is told to stop and joined before the sockets are closed,
    // because it still polls the listener until then. Idle polls end after 100 ms, which bounds
    // the wait.
    ~ScriptedServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_listener >= 0) ::close(m_listener);
        if (m_data >= 0) ::close(m_data);
    }
    int port() const { return m_port; }

private:
    // The port in the address is left at 0, so the system picks a free one and getsockname tells
    // which. On failure the descriptor is closed, -1 returned and port left as it was.
    static int listenOnLoopback(int& port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            if (fd >= 0) ::close(fd);
            return -1;
        }
        port = ntohs(a.sin_port);
        return fd;
    }
    // The "!" uses up the result of write, since a cast to void alone does not quiet GCC's
    // unused-result warning.
    void say(int fd, const std::string& text) { (void)!::write(fd, text.data(), text.size()); }
    void serve() {
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            // A bare accept would block with no client and never see m_stop, so the wait is cut
            // into steps of 100 ms. Connections are served one at a time, in this thread.
            if (::poll(&p, 1, 100) != 1) continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // With an empty greeting the connection is closed right after it was accepted, which
            // the client sees as an end of stream before any reply.
            if (!m_greeting.empty()) talk(fd);
            ::close(fd);
        }
    }
    void talk(int fd) {
        say(fd, m_greeting + "\r\n");
        std::string input;
        bool inData = false;
        char buffer[4096];
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) != 1) continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) return;
            // TCP keeps no line boundaries, so input collects what arrives. After "EHLO a\r\nMA"
            // the first line is answered and "MA" waits for the next read.
            input.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = input.find("\r\n")) != std::string::npos) {
                const std::string line = input.substr(0, end);
                input.erase(0, end + 2);
                // Between DATA and the line holding a single ".", the lines belong to the mail and
                // get no reply. The end line itself passes this test, clears inData and is
                // answered by the rule ".".
                if (inData && line != ".") continue;
                inData = false;
                std::string reply = "502 not in the script";
                // The first matching rule wins, so order counts where one command is the beginning
                // of another. "MAIL FROM:<x>" matches "MAIL", and a command without a rule gets
                // the 502.
                for (const auto& rule : m_rules)
                    if (line.compare(0, rule.first.size(), rule.first) == 0) {
                        reply = rule.second;
                        break;
                    }
                // This reply cannot stand in the rules because the port is known only at run time.
                // Nobody accepts on m_data: the system completes the client's connection in the
                // backlog, which is enough to get it to STOR.
                if (line.compare(0, 4, "EPSV") == 0)
                    reply = "229 Entering Extended Passive Mode (|||" + std::to_string(m_dataPort) + "|)";
                say(fd, reply + "\r\n");
                // Set after the reply went out, so the DATA line itself is still answered as a
                // command.
                if (line.compare(0, 4, "DATA") == 0) inData = true;
                if (line.compare(0, 4, "QUIT") == 0) return;
            }
        }
    }
    std::string m_greeting;
    Rules m_rules;
    int m_listener = -1, m_data = -1, m_port = 0, m_dataPort = 0;
    // Set by the destructor in the test's thread and read by the server's thread, hence atomic.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Every step succeeds until the whole mail has been sent, and only its end line is refused with
// 452. The EHLO reply is a single line, so no extensions are offered.
const ScriptedServer::Rules kSmtpFullDisk = {{"EHLO", "250 mail.example.test"},
                                             {"HELO", "250 mail.example.test"},
                                             {"MAIL", "250 sender ok"},
                                             {"RCPT", "250 recipient ok"},
                                             {"DATA", "354 go ahead"},
                                             {".", "452 4.3.1 Insufficient system storage"},
                                             {"QUIT", "221 bye"}};

// Login and folder changes succeed, and the 452 answers STOR, so the upload is refused before any
// file content is taken.
const ScriptedServer::Rules kFtpFullDisk = {{"USER", "331 password please"},
                                            {"PASS", "230 logged in"},
                                            {"PWD", "257 \"/\""},
                                            {"CWD", "250 folder changed"},
                                            {"MKD", "257 made"},
                                            {"TYPE", "200 binary"},
                                            {"STOR", "452 Insufficient storage space"},
                                            {"QUIT", "221 bye"}};

class FailureWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        inst.setSetting("Reports", "nDebugLevel", "10");
        inst.setSetting("InternetGateway", "bAllowPlainAuth", "1");
        inst.setSetting("Mail", "sSMTPServer", "127.0.0.1");
        inst.setSetting("Mail", "sSenderAddress", "reports@example.test");
        uploadRpt::setIgnoreProxyReader([](long&) { return false; });
    }
    // The reader is set through a static function and outlasts the fixture, so it is taken back
    // here, or later tests in the same program would keep using it.
    void TearDown() override { uploadRpt::setIgnoreProxyReader(nullptr); }
    // The error text of a mail to the server on port.
    std::string mailError(int port) {
        // Written at each call, so one test can send to several servers, one after the other.
        inst.setSetting("Mail", "nSMTPPort", std::to_string(port));
        CNsmtp smtp;
        CNsmtpMail mail;
        mail.subject = "Daily";
        mail.body = "the report";
        mail.recipients = {"ops@example.test"};
        std::string error;
        EXPECT_NE(smtp.SendSMTPMail(mail, error), 0);
        return error;
    }
    // The error text of an upload to url with the given SFTP key.
    std::string uploadError(const std::string& url, const std::string& user, const std::string& password) {
        inst.writeFile("Reports/Daily.csv", "a,b\n");
        RptFtpServer details = uploadServer(url, user, password);
        uploadRpt up(0);
        // The FTP and SFTP cases share this call and its protocol constant and differ in the URL.
        // Both must end in 4, so the return value does not tell them apart and the words come from
        // lastError.
        EXPECT_EQ(up.sendReports(inst.path("Reports/Daily.csv").c_str(), RPT_PROTOCOL_FTP, "daily", &details), 4);
        return up.lastError();
    }
    TempInstallation inst{"rpt-failure-words"};
};

}  // namespace

TEST_F(FailureWordsTest, TransferFailuresSayWhatFailedAndKeepTheLibrarysWordsInBrackets) {
    ScriptedServer smtpFull("220 mail.example.test ready", kSmtpFullDisk);
    ScriptedServer silent("", {});
    ScriptedServer ftpFull("220 ftp.example.test ready", kFtpFullDisk);
    loopback::SftpServer sftp;
    ASSERT_TRUE(sftp.start()) << sftp.lastError();
    // A server that could not listen reports port 0. Stopping here keeps that from showing up
    // later as a puzzling difference in the error texts.
    ASSERT_GT(smtpFull.port(), 0);
    ASSERT_GT(silent.port(), 0);
    ASSERT_GT(ftpFull.port(), 0);
    // A key pair the SFTP server does not know.
    std::string out;
    // The empty argument after -N gives the key no passphrase, so nothing prompts for one. The
    // public half is written beside it with the ending .pub.
    ASSERT_EQ(loopback::runProgram({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "other", "-f",
                                    inst.path("other_key")},
                                   out),
              0)
        << out;
    inst.setSetting("InternetGateway", "sSFTPPrivateKeyFile", inst.path("other_key"));
    inst.setSetting("InternetGateway", "sSFTPPublicKeyFile", inst.path("other_key.pub"));
    // The host's key is the right one, so the check of the server passes and the refusal can only
    // concern the user's key.
    inst.setSetting("InternetGateway", "sSFTPKnownHostsFile", sftp.knownHostsFile());

    const std::string smtpAt = "127.0.0.1:" + std::to_string(smtpFull.port());
    const std::string silentAt = "127.0.0.1:" + std::to_string(silent.port());
    const std::string ftpAt = "127.0.0.1:" + std::to_string(ftpFull.port());
    const std::string sftpAt = "127.0.0.1:" + std::to_string(sftp.port());
    const struct {
        const char* what;
        // The transfers are held as functions and run inside the loop, so a failure within one is
        // reported under its case's trace. They refer to the servers above, which live until the
        // test ends.
        std::function<std::string()> attempt;
        std::string said;
    } cases[] = {
        {"mail server with a full disk", [&] { return mailError(smtpFull.port()); },
         "the mail server [" + smtpAt +
             "] has no room for the mail (452 insufficient storage) [libcurl 8: Weird server reply; server reply "
             "452]"},
        {"mail server that closes the connection without a word", [&] { return mailError(silent.port()); },
         "the connection to [" + silentAt +
             "] was not answered: the server closed it without a reply [libcurl 56: response reading failed (errno: "
             "115)]"},
        {"FTP server with a full disk",
         [&] { return uploadError("ftp://127.0.0.1:" + std::to_string(ftpFull.port()), "reports", "pw"); },
         "the FTP server [" + ftpAt +
             "] has no room for the file (452 insufficient storage) [libcurl 25: Failed FTP upload: 452; server "
             "reply 452]"},
        {"SFTP server that refuses the key",
         [&] { return uploadError(sftp.url(), sftp.user(), ""); },
         "the SFTP server [" + sftpAt + "] refused the key/login of user [" + sftp.user() +
             "]: it does not take this installation's key ([InternetGateway] sSFTPPrivateKeyFile) for that user "
             "[libcurl 67: Authentication failure]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole sentence is compared, including the bracketed part. The number after "libcurl"
        // is that library's result code, so a transfer that fails for a different reason does not
        // pass.
        EXPECT_EQ(c.attempt(), c.said);
    }
}
