// A peer that answers GetRemoteIcdFolderContent's requests for one host from
// a listing file (demo and tests; GetRemoteIcdFolderContent.h).
//
//   platform::IcdFolderPeer peer("/path/ma01.corp.example.net.txt");
//   if (!peer.start()) ... peer.lastError()
//   platform::setRemoteHostPort("ma01.corp.example.net", peer.port());
//
// The listing file, read again for each request, holds one entry a line
// ("#" starts a comment line):
//   folder <subclient folder>                    an index-cache entry
//   folder <subclient folder>/<time stamp>       an entry of that folder
//   file <name> | file <subclient folder>/<name> an entry without flag bit 0
// The names are taken as they stand (after the first blank, to the line's
// end), so a listing can hold any name a media agent could send.  A listing
// that cannot be read, or a line "close", makes the peer close the
// connection instead of answering (a failed request).
//
// The peer listens on 127.0.0.1 on a port chosen when it starts and serves
// connections one after the other on a thread of its own; stop() (and the
// destructor) ends it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class IcdFolderPeer {
public:
    explicit IcdFolderPeer(std::string listingFile);
    ~IcdFolderPeer();
    IcdFolderPeer(const IcdFolderPeer&) = delete;
    IcdFolderPeer& operator=(const IcdFolderPeer&) = delete;

    bool start();
    void stop();
    int port() const { return m_port; }
    const std::string& lastError() const { return m_error; }
    // Requests answered or refused so far.
    int requests() const { return m_requests.load(); }

private:
    void serve();
    void answer(int fd);

    std::string m_file;
    std::string m_error;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_client{-1};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

// One peer for each "<host name>.txt" of folder, registered for that host
// name (setRemoteHostPort).  The peers live until the process ends.  Returns
// the number of peers started.
int startFolderPeers(const std::string& folder);

// The port of a host's remote library for this process, beside the setting
// [RemoteHosts] (which wins when it is set).  Port 0 removes the host.
void setRemoteHostPort(const std::string& host, int port);
int remoteHostPort(const std::string& host);

}  // namespace platform
