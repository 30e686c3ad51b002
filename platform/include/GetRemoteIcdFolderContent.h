// The index-cache folders of a media agent, asked over the network.
//
//   GetRemoteIcdFolderContent folders(hostName, 0, displayName, 1, false);
//   if (!folders.isInitialized()) ...           // no connection to the host
//   CNMessageBase list("Indexing::IcdFolderContentResp");
//   if (folders.getIdaList(list) == 0) ...      // the subclient folders
//   if (folders.getTimestampList(id, list) == 0) ...  // one subclient's folders
//
// The answers are Indexing::IcdFolderContentResp listings
// (resources/messages/Indexing.msg): one Indexing::IcdFileFolderItem per
// entry, with its name and flags (bit 0: a folder).
//
// Stand-in: the media agent is not asked over the platform's protocol.  The
// constructor attaches to the host's remote library as CYvNetwork does
// (IOnDemandSvcInterface.h): a peer on a TCP socket of 127.0.0.1 whose port
// [RemoteHosts] "<host name>" gives, or that a demo or test peer registered
// in the process (platform::setRemoteHostPort).  Each request is one
// Indexing::IcdFolderContentReq (kind 1: the subclient folders; kind 2: the
// time-stamp folders of subclientId) answered by one listing.  A host
// without a peer is not initialised; no call reaches another machine.
// IcdFolderPeer.h is such a peer, serving a folder tree described in a file.
// The constructor's second, fourth and fifth arguments are the platform's and
// have no effect here.
#pragma once

#include <string>

#include "IOnDemandSvcInterface.h"

class CNMessageBase;

class GetRemoteIcdFolderContent {
public:
    GetRemoteIcdFolderContent(const std::string& hostName, int unused1, const std::string& displayName, int unused2,
                              bool unused3);
    ~GetRemoteIcdFolderContent();
    GetRemoteIcdFolderContent(const GetRemoteIcdFolderContent&) = delete;
    GetRemoteIcdFolderContent& operator=(const GetRemoteIcdFolderContent&) = delete;

    // True when the host's peer took the attach.
    bool isInitialized() const { return m_initialized; }
    // The subclient folders of the index cache; 0 on success (response then
    // holds the listing), else non-zero with response unchanged.  A failed
    // request closes the connection: later requests fail too.
    int getIdaList(CNMessageBase& response);
    // The time-stamp folders of one subclient folder; as getIdaList.
    int getTimestampList(long long subclientId, CNMessageBase& response);

private:
    int ask(int kind, long long subclientId, CNMessageBase& response);

    std::string m_host;
    CYvNetwork m_network;
    bool m_initialized = false;
};
