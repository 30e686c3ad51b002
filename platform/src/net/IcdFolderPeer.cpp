// A listing-file peer for GetRemoteIcdFolderContent (IcdFolderPeer.h).
#include "IcdFolderPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>

#include "CNMessageBase.h"
#include "YVPlatformInfo.h"
#include "YvFrame.h"
#include "YvPortability.h"

namespace platform {

namespace {

constexpr int kPeerTimeoutSec = 30;
constexpr int kKindSubclients = 1;
constexpr int kKindTimeStamps = 2;

// Lock and table are made on first use, so they exist even for callers that run during static
// initialisation. Hold the lock for each access to routes().
std::mutex& routeLock() {
    static std::mutex lock;
    return lock;
}
std::map<std::string, int>& routes() {
    static std::map<std::string, int> table;
    return table;
}

struct Entry {
    std::string path;
    bool folder = false;
};

// The entries of a listing file; false when it cannot be read or says
// "close".
bool readListing(const std::string& file, std::vector<Entry>& entries) {
    // One entry per line: "folder 12/1700" gives the path "12/1700" with folder set. The path is
    // all that follows the first blank, so it may hold blanks itself.
    std::string text;
    if (!readWholeFile(file, text)) return false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // A false result makes answer() end the connection without a reply, so a listing file can
        // play a peer that hangs up.
        if (line == "close") return false;
        const size_t blank = line.find(' ');
        // Lines without a blank or with an unknown first word are passed over, not treated as
        // errors.
        if (blank == std::string::npos) continue;
        const std::string kind = line.substr(0, blank);
        if (kind != "folder" && kind != "file") continue;
        entries.push_back({line.substr(blank + 1), kind == "folder"});
    }
    return true;
}

}  // namespace

// A port of 0 or less removes the host, after which remoteHostPort returns 0 and peerPort finds no
// address.
void setRemoteHostPort(const std::string& host, int port) {
    std::lock_guard<std::mutex> g(routeLock());
    if (port <= 0)
        routes().erase(host);
    else
        routes()[host] = port;
}

int remoteHostPort(const std::string& host) {
    std::lock_guard<std::mutex> g(routeLock());
    auto it = routes().find(host);
    return it == routes().end() ? 0 : it->second;
}

IcdFolderPeer::IcdFolderPeer(std::string listingFile) : m_file(std::move(listingFile)) {}

IcdFolderPeer::~IcdFolderPeer() { stop(); }

bool IcdFolderPeer::start() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) {
        m_error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still 0 here, so the system picks a free port at bind(), and getsockname() reads
    // it back into the same structure.
    socklen_t len = sizeof a;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::listen(m_listen, 8) != 0) {
        m_error = std::string("listen: ") + std::strerror(errno);
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_port = ntohs(a.sin_port);
    // Started last, since serve() needs a listening m_listen.
    m_thread = std::thread([this] { serve(); });
    return true;
}

// The order matters: m_stopping is set first, so that serve() sees it once the shutdowns wake it
// from accept or a read. The listening descriptor is closed only after the join, because the
// thread may use it until then.
void IcdFolderPeer::stop() {
    if (m_listen < 0) return;
    m_stopping = true;
    ::shutdown(m_listen, SHUT_RDWR);
    const int client = m_client.load();
    if (client >= 0) ::shutdown(client, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    ::close(m_listen);
    m_listen = -1;
}

// Serves one client at a time; others wait in the listen queue until the current connection ends.
void IcdFolderPeer::serve() {
    for (;;) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0 || m_stopping) {
            if (fd >= 0) ::close(fd);
            // Only an interrupted accept is retried; another error ends the thread.
            if (fd < 0 && errno == EINTR && !m_stopping) continue;
            return;
        }
        m_client = fd;
        answer(fd);
        // Reset before the close, so that a later stop() does not shut down a number the system
        // may have given to something else.
        m_client = -1;
        ::close(fd);
    }
}

// The attach, then one listing per request until the connection ends.
void IcdFolderPeer::answer(int fd) {
    std::string body;
    if (readFrame(fd, body, kPeerTimeoutSec).IsError() || body.rfind("ATTACH ", 0) != 0) return;
    if (!writeFrame(fd, "OK")) return;
    while (!m_stopping && !readFrame(fd, body, kPeerTimeoutSec).IsError()) {
        ++m_requests;
        CNMessageBase request("Indexing::IcdFolderContentReq");
        // The file is read again for each request, so edits show in the next listing without a
        // restart.
        std::vector<Entry> entries;
        if (request.unserialize(body) != 0 || !readListing(m_file, entries)) return;
        const int kind = request.getInt("kind");
        // Only direct children of the prefix are listed. For subclient 12 the prefix is "12/":
        // "12/1700" is listed as "1700", while "12/a/b" and "12" are left out. For the subclient
        // kind the prefix is empty, so just the paths without a slash remain.
        const std::string prefix =
            kind == kKindTimeStamps ? std::to_string(request.getInt64("subclientId")) + "/" : std::string();
        if (kind != kKindSubclients && kind != kKindTimeStamps) return;
        CNMessageBase reply("Indexing::IcdFolderContentResp");
        for (const Entry& e : entries) {
            if (e.path.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string name = e.path.substr(prefix.size());
            if (name.empty() || name.find('/') != std::string::npos) continue;
            CNMessageBase* item = reply.addObject("items");
            if (!item) return;
            item->setString("name", name);
            item->setUInt64("flags", e.folder ? 1u : 0u);
        }
        std::string xml;
        if (reply.serialize(xml) != 0) return;
        // The acknowledgement goes out only when the reply is ready, so a request that cannot be
        // answered fails in the client's SendXMLMessage. The byte must precede the frame, as the
        // client reads them in that order.
        if (!sendAll(fd, "A", 1) || !writeFrame(fd, xml)) return;
    }
}

int startFolderPeers(const std::string& folder) {
    std::vector<std::string> files;
    if (!filesEndingWith(folder, ".txt", files)) return 0;
    static std::mutex lock;
    // Holds the running peers until the program ends; destroying one would stop its thread and
    // leave its registered port dead.
    static std::vector<std::unique_ptr<IcdFolderPeer>> peers;
    std::lock_guard<std::mutex> g(lock);
    int started = 0;
    for (const auto& name : files) {
        auto peer = std::make_unique<IcdFolderPeer>(joinPath(folder, name));
        if (!peer->start()) continue;
        // The file name without its four-character ending is the host name: "ma1.txt" registers
        // "ma1".
        setRemoteHostPort(name.substr(0, name.size() - 4), peer->port());
        peers.push_back(std::move(peer));
        ++started;
    }
    return started;
}

}  // namespace platform
