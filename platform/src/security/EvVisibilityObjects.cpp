// Visibility of media agents, libraries and storage policies (see
// EvSecurityMgr.h).
#include <cstddef>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "EvSecurityMgr.h"

namespace {

// Shared by the queries below, which all ask for COUNT(*). Such a query yields a row even when
// nothing matches, so a missing right shows as count 0 and not as a missing row.
struct CountRow {
    long long count = 0;
};
const DBColumnDesc kCountColumn[] = {{"n", 'b', 0, offsetof(CountRow, count)}};

class VisibleQuery : public platformdb::TableQuery {
public:
    explicit VisibleQuery(CountRow* row) : TableQuery("rpt_readiness_visible", "COUNT(*)", kCountColumn, 1, row) {}
};

// Policies are looked up in a relation of their own, keyed by policyId instead of by entity type
// and id.
class PolicyVisibleQuery : public platformdb::TableQuery {
public:
    explicit PolicyVisibleQuery(CountRow* row) : TableQuery("rpt_policy_visible", "COUNT(*)", kCountColumn, 1, row) {}
};

class AllAssociationsQuery : public platformdb::TableQuery {
public:
    explicit AllAssociationsQuery(CountRow* row)
        : TableQuery("rpt_user_live_groups", "COUNT(*)", kCountColumn, 1, row) {}
};

class DomainCapsQuery : public platformdb::TableQuery {
public:
    explicit DomainCapsQuery(CountRow* row) : TableQuery("rpt_user_domain_caps", "COUNT(*)", kCountColumn, 1, row) {}
};

constexpr int kMediaAgentEntity = 3;
constexpr int kLibraryEntity = 4;

}  // namespace

// False has two meanings that m_lastError tells apart: 0 means the query ran and found no right,
// anything else is the database code of a failed query. Each check overwrites it, so read it
// before the next call.
bool EvVisibilityCheck::canSee(long userId, int entityType, unsigned long long entityId) {
    CountRow row;
    VisibleQuery q(&row);
    q.setWhere("userId = ? AND entityType = ? AND entityId = ?");
    q.setWhereValues({DBBindValue::ofInt(userId), DBBindValue::ofInt(entityType),
                      DBBindValue::ofInt(static_cast<long long>(entityId))});
    const int rc = q.getOneRow(&row, false);
    m_lastError = rc == 0 ? 0 : rc;
    // A failed query denies, as does a count of 0.
    return rc == 0 && row.count > 0;
}

bool EvVisibilityCheck::canSeeMediaAgent(long userId, unsigned long long mediaAgentId) {
    return canSee(userId, kMediaAgentEntity, mediaAgentId);
}

bool EvVisibilityCheck::canSeeLibrary(long userId, unsigned long long libraryId) {
    return canSee(userId, kLibraryEntity, libraryId);
}

bool EvVisibilityCheck::canSeeArchiveGroup(long userId, unsigned long long policyId) {
    CountRow row;
    PolicyVisibleQuery q(&row);
    q.setWhere("userId = ? AND policyId = ?");
    q.setWhereValues({DBBindValue::ofInt(userId), DBBindValue::ofInt(static_cast<long long>(policyId))});
    const int rc = q.getOneRow(&row, false);
    m_lastError = rc;
    return rc == 0 && row.count > 0;
}

// Looks for at least one group row of the user that covers all associations; the kind of object
// plays no part in the answer.
bool EvVisibilityCheck::canSeeAll(long userId, int /*kind*/) {
    CountRow row;
    AllAssociationsQuery q(&row);
    q.setWhere("userId = ? AND allAssociations <> 0");
    q.setWhereValues({DBBindValue::ofInt(userId)});
    const int rc = q.getOneRow(&row, false);
    m_lastError = rc;
    return rc == 0 && row.count > 0;
}

// Tests one capability of the user on an entity. Capabilities are numbered from 1 and stored as
// bits, so capability 5 is tested with 1 << 4 = 16.
bool EvVisibilityCheck::hasEV(long userId, int capability, long long entityId) {
    // Checked before the shift, which would be undefined for a negative count; the refusal is
    // reported as an input error without asking the database.
    if (capability < 1 || capability > 32) {
        m_lastError = DB_ERR_INPUT;
        return false;
    }
    // The 64-bit constant keeps capability 32 positive, as 2147483648; it would not fit in a
    // 32-bit int.
    const long long bit = 1LL << (capability - 1);
    CountRow row;
    DomainCapsQuery q(&row);
    // Rows with entityId 0 count for whichever entity is asked about, so a right held there is
    // enough on its own.
    q.setWhere("userId = ? AND (entityId = 0 OR entityId = ?) AND (capabilities & ?) <> 0");
    q.setWhereValues({DBBindValue::ofInt(userId), DBBindValue::ofInt(entityId), DBBindValue::ofInt(bit)});
    const int rc = q.getOneRow(&row, false);
    m_lastError = rc;
    return rc == 0 && row.count > 0;
}
