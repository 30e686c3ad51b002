// Remote XML requests against a peer on a local socket, and the
// option-summary handler of request messages.
#include "DetailFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

#include "CNMessageRegistry.h"
#include "IOnDemandSvcInterface.h"
#include "LogCapture.h"
#include "XmlReqReportHelper.h"
#include "XmlTraverse.h"

namespace {

// A remote library on 127.0.0.1: takes the attach, then answers requests
// with `answer` (or closes after the attach when `closeAfterAttach`).
class Peer {
public:
    // Sets up the listening socket before the thread starts, so a client may connect as soon as
    // the constructor returns: the connection waits in the queue until run() accepts it.
    explicit Peer(bool closeAfterAttach = false) : m_closeAfterAttach(closeAfterAttach) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // The port was left at 0, so the system picked a free one at the bind; it is read back
        // here for port() to hand out.
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        ::listen(m_listen, 4);
        m_thread = std::thread([this] { run(); });
    }
    // Wakes the thread from whichever call it blocks in: shutting down the listener ends accept,
    // shutting down the client ends a pending read. The listener is closed only after the join, so
    // its descriptor number cannot be reused while run() still works with it.
    ~Peer() {
        // Set before the shutdown, so that run() closes a connection accepted from now on instead
        // of serving it.
        m_stopping = true;
        ::shutdown(m_listen, SHUT_RDWR);
        const int client = m_client.load();
        if (client >= 0) ::shutdown(client, SHUT_RDWR);
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    int accepted() const { return m_accepted; }
    int requests() const { return m_requests; }
    // Not atomic, unlike the counters, so read it only after an attach has been answered: run()
    // stores the text before it sends "OK".
    std::string attach() const { return m_attach; }

private:
    // A frame is a four-byte length in network byte order, then that many bytes: "OK" travels as
    // 0, 0, 0, 2, 'O', 'K'. MSG_WAITALL waits for the full count, so a false result means that the
    // connection ended or failed before the frame was whole.
    static bool readFrame(int fd, std::string& body) {
        uint32_t n = 0;
        if (::recv(fd, &n, 4, MSG_WAITALL) != 4) return false;
        body.assign(ntohl(n), '\0');
        // An empty body is complete as it stands and needs no second read.
        return body.empty() || ::recv(fd, &body[0], body.size(), MSG_WAITALL) == static_cast<ssize_t>(body.size());
    }
    // MSG_NOSIGNAL keeps a connection closed by the other side from ending the test program with
    // SIGPIPE. The results are not looked at; run() notices a lost client at its next read.
    static void writeFrame(int fd, const std::string& body) {
        const uint32_t n = htonl(static_cast<uint32_t>(body.size()));
        ::send(fd, &n, 4, MSG_NOSIGNAL);
        ::send(fd, body.data(), body.size(), MSG_NOSIGNAL);
    }
    // Serves one connection at a time. The first frame on each is the attach, and each later one
    // is a request, until the client closes or the peer shuts down.
    void run() {
        for (;;) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0 || m_stopping) {
                if (fd >= 0) ::close(fd);
                return;
            }
            // Published so that the destructor can interrupt a read on this connection.
            m_client = fd;
            ++m_accepted;
            std::string body;
            if (readFrame(fd, body)) {
                m_attach = body;
                writeFrame(fd, "OK");
                // With closeAfterAttach the attach has already been answered with "OK", so the
                // client counts as connected and meets the closed socket only when it goes on to
                // its request.
                while (!m_closeAfterAttach && readFrame(fd, body)) {
                    ++m_requests;
                    CNMessageBase request;
                    request.unserialize(body);
                    CNMessageBase reply(61, 46);
                    // Ten times the request's id, so 4 comes back as 40 and a reply cannot be
                    // mistaken for the request.
                    reply.setInt64("eventId", request.getInt64("eventId") * 10);
                    std::string xml;
                    reply.serialize(xml);
                    ::send(fd, "A", 1, MSG_NOSIGNAL);
                    // A reply is the single byte "A" followed by the frame; the answer to an
                    // attach is a frame alone.
                    writeFrame(fd, xml);
                }
            }
            // Cleared before the close, so that the destructor does not shut down a descriptor
            // number that may by then belong to something else.
            m_client = -1;
            ::close(fd);
        }
    }
    bool m_closeAfterAttach;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_client{-1};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_requests{0};
    std::string m_attach;
    std::thread m_thread;
};

// Puts a report into the state a remote call needs: a network object not yet connected, the two
// library names, the request and the prepared send and receive data. Tests then only route a host
// name to a peer and make the call.
class RemoteXml : public ::testing::Test {
protected:
    void SetUp() override {
        m_inst = std::make_unique<TempInstallation>("rpt-remote");
        m_inst->setSetting("Reports", "nDebugLevel", "10");
        m_rpt = report(1);
        m_rpt->m_network = std::make_shared<CYvNetwork>();
        m_rpt->m_remoteLibName = "sLNDM2DBINTERFACE";
        m_rpt->m_remoteLibName2 = "sLPDM2DBINTERFACE";
        m_request.setInt64("eventId", 4);
        // The report keeps a pointer to the fixture's message, so a test that changes m_request
        // changes what the next call sends.
        m_rpt->m_remoteRequest = &m_request;
        m_rpt->setupSendData();
        m_rpt->setupReceiveData();
    }
    // Maps a host name to a local port through the installation's settings, so that names such as
    // ci01 reach the peer of the test.
    void route(const std::string& host, int port) { m_inst->setSetting("RemoteHosts", host, std::to_string(port)); }
    // Declared before the report, so it is destroyed after it and the installation outlives the
    // report that uses it.
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<genReportBase> m_rpt;
    CNMessageBase m_request{61, 46};
};

}  // namespace

TEST_F(RemoteXml, UnconnectedCallAttachesSendsReceivesAndAConnectedOneIsReused) {
    Peer peer;
    route("ci01", peer.port());
    LogCapture logs;
    ASSERT_TRUE(m_rpt->networkOperationsXML("ci01")) << logs.all();
    // A search that may match only at position 0 is a prefix test; what follows the two library
    // names is left open.
    EXPECT_EQ(peer.attach().rfind("ATTACH sLNDM2DBINTERFACE sLPDM2DBINTERFACE ", 0), 0u) << peer.attach();
    ASSERT_NE(m_rpt->m_remoteReply, nullptr);
    EXPECT_EQ(m_rpt->m_remoteReply->getInt64("eventId"), 40);
    EXPECT_TRUE(logs.contains("Sent message [0] successfully to remote machine [ci01]")) << logs.all();
    EXPECT_TRUE(logs.contains("Received message [0] successfully from remote machine [ci01]"));

    m_request.setInt64("eventId", 5);
    ASSERT_TRUE(m_rpt->networkOperationsXML("ci01"));
    EXPECT_EQ(m_rpt->m_remoteReply->getInt64("eventId"), 50);
    // Still one connection but two requests: the second call went over the attached connection.
    EXPECT_EQ(peer.accepted(), 1);
    EXPECT_EQ(peer.requests(), 2);

    // The report closes after each reply; the next host attaches again.
    m_rpt->disconnect();
    EXPECT_FALSE(m_rpt->m_network->IsConnected());
    // After the disconnect the same call attaches again by itself, which brings the accepted
    // connections to two.
    ASSERT_TRUE(m_rpt->networkOperationsXML("ci01"));
    EXPECT_EQ(peer.accepted(), 2);
}

TEST_F(RemoteXml, RefusedAttachLogsBothLinesAndSendsNothing) {
    int port = 0;
    {
        // The peer lives only long enough to get a port. Once it is gone nothing listens there, so
        // the connection is refused at once.
        Peer gone;
        port = gone.port();
    }
    route("ci02", port);
    LogCapture logs;
    EXPECT_FALSE(m_rpt->networkOperationsXML("ci02"));
    EXPECT_TRUE(logs.contains("Failed to connect to the remote machine [connect to [ci02]")) << logs.all();
    EXPECT_TRUE(logs.contains("Failed to connect to remote machine")) << logs.all();
    // Neither a sent nor a failed message may be logged, as the call must end at the attach.
    EXPECT_FALSE(logs.contains("Sent message"));
    EXPECT_FALSE(logs.contains("Failed to send"));
    // A host without an address is refused the same way.
    EXPECT_FALSE(m_rpt->networkOperationsXML("unknown-host"));
}

TEST_F(RemoteXml, FailedSendDisconnectsAndNeverReceives) {
    Peer peer(true);
    route("ci03", peer.port());
    LogCapture logs;
    // The attach succeeds here, so this failure comes from the exchange after it and is logged
    // with other lines than a refused attach.
    EXPECT_FALSE(m_rpt->networkOperationsXML("ci03"));
    EXPECT_TRUE(logs.contains("Failed to send message [0], Error [")) << logs.all();
    EXPECT_TRUE(logs.contains("Failed to send/receive a message"));
    EXPECT_FALSE(logs.contains("Failed to receive message"));
    EXPECT_FALSE(logs.contains("Received message"));
    // The broken connection must not be kept, or the next call would take it for an attached one.
    EXPECT_FALSE(m_rpt->m_network->IsConnected());
}

TEST(RemoteHostNames, MangledNamesAreAttachedAsGiven) {
    struct Case {
        const char* host;
        const char* name;
        const char* second;
        // Tells the two forms apart: 1 for a name with the parts joined by '*', 0 for a plain
        // name, which comes back unchanged with an empty second name.
        int first;
    } cases[] = {{"ci01", "ci01", "", 0}, {"ci01*cs01*8400*8402", "ci01", "cs01", 1}};
    for (const Case& c : cases) {
        std::string name, second;
        int first = -1, other = -1;
        DemangleHostName(c.host, name, second, first, other);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(first, c.first);
    }
    // The way back: joining the four parts gives the very string that was taken apart above.
    EXPECT_EQ(MangleHostName("ci01", "cs01", 8400, 8402), "ci01*cs01*8400*8402");
}

// The option-summary handler keeps exactly the primitive fields annotated
// as command parameters with a flag that is not 0.
TEST(XmlReqReportHelperTest, EnablesOnlyAnnotatedPrimitiveFields) {
    // Static, so that the descriptions are added once in the program even when the test is
    // repeated in the same run.
    static const bool described = CNMessageRegistry::addDescriptions(
        "message DetailTest::Inner 27 901 1037726391\n"
        "field 1 1 16779695 string innerParam\n"
        "field 2 2 16779696 string innerOther\n"
        "annotate innerParam Annotation::CommandParam 1\n"
        "message DetailTest::Request 27 900 1037726390\n"
        "field 1 1 16779690 int64 enabledParam\n"
        "field 2 2 16779691 string zeroParam\n"
        "field 3 3 16779692 int64 plain\n"
        "field 4 4 16779693 object:DetailTest::Inner inner\n"
        "field 5 5 16779694 list:DetailTest::Inner inners\n"
        "field 6 6 16779697 strlist names\n"
        "annotate enabledParam Annotation::CommandParam 2\n"
        "annotate zeroParam Annotation::CommandParam 0\n"
        "annotate inner Annotation::CommandParam 1\n"
        "annotate names Annotation::CommandParam 1\n",
        "detail test");
    ASSERT_TRUE(described);
    CNMessageBase request(27, 900);
    request.setInt64("enabledParam", 5);
    request.setString("zeroParam", "z");
    request.setInt64("plain", 6);
    request.object("inner")->setString("innerParam", "i");
    request.object("inner")->setString("innerOther", "o");
    // This entry holds only a field without an annotation, so nothing of it is kept and the whole
    // list must come out empty.
    request.addObject("inners")->setString("innerOther", "only other");
    request.addString("names", "n");
    std::string xml;
    ASSERT_EQ(request.serialize(xml), 0);
    XmlReqReportHelper helper;
    // The traversal rewrites the string in place, so the message read back below holds only what
    // the handler kept.
    ASSERT_EQ(XmlTraverse::traverse(xml, helper, true, false, nullptr), 0);
    CNMessageBase kept;
    ASSERT_EQ(kept.unserialize(xml), 0);
    EXPECT_EQ(kept.getInt64("enabledParam"), 5);
    EXPECT_FALSE(kept.has("zeroParam"));
    EXPECT_FALSE(kept.has("plain"));
    EXPECT_EQ(kept.getObject("inner").getString("innerParam"), "i");
    // The annotation on the inner object does not cover its fields; each needs its own, so
    // innerOther goes while innerParam stays.
    EXPECT_FALSE(kept.getObject("inner").has("innerOther"));
    EXPECT_TRUE(kept.getList("inners").empty());
    // A list of strings is not a primitive field, so even its annotation with flag 1 does not keep
    // it.
    EXPECT_TRUE(kept.getStringList("names").empty());

    std::string notAMessage = "<nothing/>";
    // Text that is not a message gives an error and is left as it was.
    EXPECT_NE(XmlTraverse::traverse(notAMessage, helper, true, false, nullptr), 0);
    EXPECT_EQ(notAMessage, "<nothing/>");
}

// A peer that sends its reply one byte at a time: each byte comes well
// within the time limit, the whole reply does not.  The reply is refused
// when the one deadline for it passes.
TEST(RemoteReplyDeadline, APeerTricklingItsReplyIsCutOffAtTheDeadline) {
    TempInstallation inst("rpt-remote-trickle");
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    ::listen(listener, 1);
    inst.setSetting("RemoteHosts", "slow01", std::to_string(ntohs(a.sin_port)));
    // Declared before the thread, which holds a reference to it and reads it until the join.
    std::atomic<bool> stop{false};
    std::thread peer([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) return;
        auto frame = [](const std::string& body) {
            const uint32_t n = htonl(static_cast<uint32_t>(body.size()));
            return std::string(reinterpret_cast<const char*>(&n), 4) + body;
        };
        char buffer[4096];
        ::recv(fd, buffer, sizeof buffer, 0);  // the attach
        const std::string ok = frame("OK");
        ::send(fd, ok.data(), ok.size(), MSG_NOSIGNAL);
        ::recv(fd, buffer, sizeof buffer, 0);  // the request
        ::send(fd, "A", 1, MSG_NOSIGNAL);
        CNMessageBase reply(61, 46);
        reply.setInt64("eventId", 40);
        std::string xml;
        reply.serialize(xml);
        // One byte every 100 ms: the whole reply takes far longer than 1 s.
        for (char c : frame(xml)) {
            // Ends early once the test has its result or the client has closed the connection, so
            // the join need not wait for the rest of the reply.
            if (stop || ::send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
            // The four length bytes alone take about 0.4 s, and any frame of more than ten bytes
            // needs over 1 s. A limit that started anew with each byte would never run out at
            // these gaps.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::close(fd);
    });
    // The network object is used without a report, so the error text of the receive can be checked
    // directly.
    CYvNetwork network;
    yvsExecuteRemoteDllType library;
    library.libraryName = "sLNDM2DBINTERFACE";
    library.entryName = "entry";
    ASSERT_FALSE(network.Attach_RemoteDLL("slow01", library, "local", 1, false).IsError());
    CNMessageBase request(61, 46);
    request.setInt64("eventId", 4);
    ASSERT_FALSE(network.SendXMLMessage(&request, 0, 0, false).IsError());
    CNMessageBase reply(61, 46);
    const CJyError rc = network.ReceiveXMLMessage(nullptr, &reply, nullptr, 0, 0, false);
    // Set before the join below, so that the peer leaves its loop after at most one more pause.
    stop = true;
    EXPECT_TRUE(rc.IsError());
    EXPECT_NE(rc.GetErrorText().find("no whole reply within the time limit"), std::string::npos) << rc.GetErrorText();
    // The part of the reply that did arrive must not show up in the message.
    EXPECT_FALSE(reply.has("eventId"));
    network.Disconnect(0, false);
    peer.join();
    ::close(listener);
}
