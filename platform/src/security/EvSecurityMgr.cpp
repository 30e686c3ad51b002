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
