// Security objects of the platform that report code builds on the stack:
// the security manager, the visibility check and the external-request
// object.  Only their construction and destruction live here; the lookups
// they serve belong to the platform's security service.
//
//   EvSecurityMgr mgr(value);      // reply base without request or socket,
//                                  // its own transaction (joined to no
//                                  // other), started at once; locale id =
//                                  // the top 16 bits of value; mode 2
//   EvVisibilityCheck check(value); // the same, with its cached word 0
//   EvExternal external(0);         // reply base only; the argument is unused
//
// A transaction still open when the manager ends is rolled back.
#pragma once

#include <cstdint>
#include <memory>

#include "EvReturnData.h"

class DBtran;

class EvSecurityMgr : public EvReturnData {
public:
    explicit EvSecurityMgr(long long value);
    virtual ~EvSecurityMgr();
    EvSecurityMgr(const EvSecurityMgr&) = delete;
    EvSecurityMgr& operator=(const EvSecurityMgr&) = delete;

    int getLocaleId() const { return m_localeId; }
    int getMode() const { return m_mode; }
    // The manager's own transaction, and the result of starting it (0 when
    // it is open).
    DBtran& transaction() { return *m_tran; }
    int startResult() const { return m_startResult; }

private:
    std::unique_ptr<DBtran> m_tran;
    int m_startResult = 0;
    int m_localeId = 0;
    int m_mode = 2;
};

class EvVisibilityCheck : public EvSecurityMgr {
public:
    explicit EvVisibilityCheck(long long value) : EvSecurityMgr(value) {}
    uint32_t cachedWord() const { return m_cached; }

    // Whether the user may see the media agent (a client id) or the library.
    // Stand-in: the demo's rights rule (view rpt_readiness_visible of the
    // management database).  A question that cannot be answered denies;
    // lastError() then holds the database code (0 after an answer).
    bool canSeeMediaAgent(long userId, unsigned long long mediaAgentId);
    bool canSeeLibrary(long userId, unsigned long long libraryId);
    // Whether the user may see the storage policy.  Stand-in: the demo's
    // rights rule for storage policies (view rpt_policy_visible: a group
    // with all associations, or a grant of entity type 5 for the policy or
    // for all); the same contract as above.
    bool canSeeArchiveGroup(long userId, unsigned long long policyId);
    // Whether the user may see every entity of the domain (kind 0: all
    // kinds).  Stand-in: the demo's rights rule, a live group of the user
    // with all associations (view rpt_user_live_groups); the same contract as
    // above.
    bool canSeeAll(long userId, int kind);
    // Whether the user holds the capability (1 to 32: bit 1 << (capability
    // - 1) of a capability word) on the domain entity (0: the whole domain).
    // Stand-in: the demo's rights rule (view rpt_user_domain_caps: an
    // enabled user's grants on the whole domain, entity 0 or the entity
    // asked for, and every capability through a live group with all
    // associations); the same contract as above.  A capability outside 1 to
    // 32 cannot be answered: denied with DB_ERR_INPUT.
    bool hasEV(long userId, int capability, long long entityId);
    int lastError() const { return m_lastError; }

private:
    bool canSee(long userId, int entityType, unsigned long long entityId);
    uint32_t m_cached = 0;
    int m_lastError = 0;
};

class EvExternal : public EvReturnData {
public:
    explicit EvExternal(int) {}

    // The requester's locale number (a Windows-style LCID) carried in the top
    // 16 bits of a request id; 1033 (English) when they are 0.
    unsigned int getLCID(long long requestId) const;
    // The platform locale id of a locale number: 0 for English (1033) and
    // for numbers without a catalogue, else the number itself (1031, 1034,
    // 1036, 1041), as the text catalogue takes it.
    int getYvLocaleId(unsigned int lcid) const;
};
