/*
 * Starts a database transaction for the life of a security manager, keeping the result of the
 * start in a member, and translates locale ids: a missing one becomes 1033, and ones outside a
 * short list become 0.
 */
#include "EvSecurityMgr.h"

#include "DBtable.h"

EvSecurityMgr::EvSecurityMgr(long long value)
    : m_tran(new DBtran(false)), m_localeId(EvReturnData::returnLocaleId(value)), m_mode(2) {
    m_startResult = m_tran->startTran();
}

EvSecurityMgr::~EvSecurityMgr() {
    // The DBtran rolls back what is still open when it ends.
    m_tran.reset();
}

unsigned int EvExternal::getLCID(long long requestId) const {
    const int lcid = EvReturnData::returnLocaleId(requestId);
    return lcid == 0 ? 1033u : static_cast<unsigned int>(lcid);
}

int EvExternal::getYvLocaleId(unsigned int lcid) const {
    switch (lcid) {
        case 1031:
        case 1034:
        case 1036:
        case 1041: return static_cast<int>(lcid);
        default: return 0;
    }
}
