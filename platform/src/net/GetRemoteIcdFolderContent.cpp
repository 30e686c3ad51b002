// Index-cache folder listings of a media agent through its remote library
// (GetRemoteIcdFolderContent.h).
#include "GetRemoteIcdFolderContent.h"

#include <unistd.h>

#include "CNMessageBase.h"
#include "EvDebug.h"

namespace {

constexpr int kTimeoutSec = 120;
// These two values and the class names below must match those in IcdFolderPeer.cpp, which answers
// by them.
constexpr int kKindSubclients = 1;
constexpr int kKindTimeStamps = 2;
const char* const kLibrary = "IdxCacheFolderContent";
const char* const kEntry = "GetIcdFolderContent";
const char* const kRequestClass = "Indexing::IcdFolderContentReq";
const char* const kListingClass = "Indexing::IcdFolderContentResp";

std::string localName() {
    char name[256] = {0};
    // The last byte is kept out of the call because a truncated name may come without a
    // terminator.
    if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
    return name;
}

}  // namespace

// A failed attach is only logged here; the object stays usable, but each listing call then returns
// -1.
GetRemoteIcdFolderContent::GetRemoteIcdFolderContent(const std::string& hostName, int, const std::string& displayName,
                                                     int, bool)
    : m_host(hostName) {
    yvsExecuteRemoteDllType descriptor;
    descriptor.libraryName = kLibrary;
    descriptor.entryName = kEntry;
    const CJyError rc = m_network.Attach_RemoteDLL(hostName, descriptor, localName(), kTimeoutSec, false);
    m_initialized = !rc.IsError();
    if (!m_initialized) {
        EvDebug log;
        log.debug("GetRemoteIcdFolderContent", "Cannot reach the index cache of [%s] [%s]: %s",
                  logValue(displayName).c_str(), logValue(hostName).c_str(), logValue(rc.GetErrorText()).c_str());
    }
}

GetRemoteIcdFolderContent::~GetRemoteIcdFolderContent() {
    if (m_network.IsConnected()) m_network.Disconnect(kTimeoutSec, false);
}

int GetRemoteIcdFolderContent::getIdaList(CNMessageBase& response) { return ask(kKindSubclients, 0, response); }

int GetRemoteIcdFolderContent::getTimestampList(long long subclientId, CNMessageBase& response) {
    return ask(kKindTimeStamps, subclientId, response);
}

// Runs one request and its reply over the shared connection. The subclient id is sent for the
// time-stamp kind only. response is replaced on success and left untouched on failure, since the
// reply is first read into a local message.
int GetRemoteIcdFolderContent::ask(int kind, long long subclientId, CNMessageBase& response) {
    if (!m_initialized || !m_network.IsConnected()) return -1;
    CNMessageBase request(kRequestClass);
    if (!request.setInt64("kind", kind) || (kind == kKindTimeStamps && !request.setInt64("subclientId", subclientId)))
        return -1;
    CNMessageBase listing(kListingClass);
    CJyError rc = m_network.SendXMLMessage(&request, 0, -1, false);
    if (!rc.IsError()) rc = m_network.ReceiveXMLMessage(nullptr, &listing, nullptr, 0, -1, false);
    if (rc.IsError()) {
        EvDebug log;
        log.debug("GetRemoteIcdFolderContent", "The index-cache listing of [%s] failed: %s",
                  logValue(m_host).c_str(), logValue(rc.GetErrorText()).c_str());
        // After an error a late or half-read reply could still be in the stream and be taken for
        // the answer to the next request. The connection is therefore dropped, and since nothing
        // attaches again, later calls on this object return -1.
        m_network.Disconnect(kTimeoutSec, false);
        return -1;
    }
    response = std::move(listing);
    return 0;
}
