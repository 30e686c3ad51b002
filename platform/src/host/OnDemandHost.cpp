/*
 * Keeps network sessions by id and records what is asked of them: replies collect in the session
 * object, while the server counts acquisitions per id and cleaned messages. A session has to be
 * opened before it can be acquired, and a release succeeds only against an earlier acquire. The
 * methods hold m_lock while they touch this state.
 */
#include "IOnDemandSvcInterface.h"

CJyError CYvNetwork::ReplyDisconnect(int timeout, bool flag) {
    std::lock_guard<std::mutex> g(m_lock);
    m_replies.push_back(Reply{1, timeout, flag});
    return CJyError::Success();
}

std::vector<CYvNetwork::Reply> CYvNetwork::replies() const {
    std::lock_guard<std::mutex> g(m_lock);
    // Copied under the lock, so the caller can walk the list while more replies arrive.
    return m_replies;
}

void CYvNetworkServer::openSession(uint64_t sessionId) {
    std::lock_guard<std::mutex> g(m_lock);
    // Opening an id again keeps the existing object and the replies it holds.
    if (!m_sessions.count(sessionId)) m_sessions[sessionId] = std::make_shared<CYvNetwork>();
}

std::shared_ptr<CYvNetwork> CYvNetworkServer::session(uint64_t sessionId) const {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_sessions.find(sessionId);
    return it == m_sessions.end() ? nullptr : it->second;
}

CJyError CYvNetworkServer::AcquireSession(uint64_t sessionId, CYvNetwork** network) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_sessions.find(sessionId);
    if (it == m_sessions.end()) {
        if (network) *network = nullptr;
        return CJyError::Error("unknown network session");
    }
    ++m_acquired[sessionId];
    // The pointer is borrowed: the map's shared_ptr still owns the session, and the count does not
    // extend its life. A null network still counts as an acquisition.
    if (network) *network = it->second.get();
    return CJyError::Success();
}

CJyError CYvNetworkServer::ReleaseSession(uint64_t sessionId) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_acquired.find(sessionId);
    // An entry stays in the map at 0 after its last release, so both a missing id and a zero count
    // are refused and the count never goes negative.
    if (it == m_acquired.end() || it->second == 0) return CJyError::Error("network session not acquired");
    --it->second;
    return CJyError::Success();
}

CJyError CYvNetworkServer::CleanXmlBuffer(CNMessageBase* message) {
    if (!message) return CJyError::Error("no message");
    std::lock_guard<std::mutex> g(m_lock);
    // The message is only checked for null; its contents are neither read nor changed.
    ++m_cleaned;
    return CJyError::Success();
}

int CYvNetworkServer::acquired(uint64_t sessionId) const {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_acquired.find(sessionId);
    return it == m_acquired.end() ? 0 : it->second;
}

int CYvNetworkServer::cleanedBuffers() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_cleaned;
}
