// genReportBase: end-user visibility.  A question that cannot be answered
// (database error, no row, an id outside the database's int range) denies.
#include "genReportBase.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>

#include "Db/Proc/RptCanUserSeeNode.h"
#include "Db/Proc/RptGetClientGroupIDs4User.h"
#include "Db/Proc/RptGetClientIDs4User.h"
#include "EvDebug.h"
#include "rptCriteria.h"

namespace {

// The procedures take 32-bit ids; a larger id cannot name anything there.
bool toDbInt(uint64_t id, int& out) {
    // The comparison is made in 64 bits before the cast; afterwards a large id would already have
    // turned into another number. On false, out is not written.
    if (id > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(id);
    return true;
}

}  // namespace

// Asks in order of cost: no user or hiding switched off shows everything, then come the id ranges,
// the answers already known and at last the database. answered turns false only when the database
// gave no usable row, so a caller can tell a real denial from a failure.
bool genReportBase::canUserSeeNode(uint64_t clientId, uint64_t appTypeId, uint64_t instanceId, uint64_t backupSetId,
                                   uint64_t subclientId, uint64_t entityType, uint64_t entityId, bool* answered) {
    if (answered) *answered = true;
    const long userId = m_userId;
    if (userId == 0 || !rptcrit::isHideEnabled(m_locId, userId)) return true;

    int ids[8];
    // The order matters twice: it is the argument order of the procedure and the layout of the
    // cache key. A negative user id becomes a huge unsigned number here and fails the range test
    // below.
    const uint64_t wide[8] = {
        static_cast<uint64_t>(userId), clientId, appTypeId, instanceId, backupSetId, subclientId, entityType, entityId};
    for (int i = 0; i < 8; ++i) {
        if (!toDbInt(wide[i], ids[i])) {
            EvDebug log;
            log.error("canUserSeeNode",
                      "Failed to check security for user[%ld] ON cl[%llu], at[%llu], in[%llu], bs[%llu], sc[%llu], "
                      "id out of range",
                      userId, static_cast<unsigned long long>(clientId), static_cast<unsigned long long>(appTypeId),
                      static_cast<unsigned long long>(instanceId), static_cast<unsigned long long>(backupSetId),
                      static_cast<unsigned long long>(subclientId));
            return false;
        }
    }

    std::array<int, 8> key;
    std::copy(std::begin(ids), std::end(ids), key.begin());
    const auto known = m_nodeSeen.find(key);
    // Both yes and no are remembered, so a node repeated on many rows costs one query.
    if (known != m_nodeSeen.end()) return known->second;

    RptCanUserSeeNode rec(nullptr);
    int rc = rec.setValues(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7]);
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), false);
    if (rc != 0) {
        // This result is not put into m_nodeSeen, so the next call for the same node asks the
        // database again.
        if (answered) *answered = false;
        EvDebug log;
        log.error("canUserSeeNode",
                  "Failed to check security for user[%ld] ON cl[%ld], at[%ld], in[%ld], bs[%ld], sc[%ld], Error[%d/%s]",
                  userId, static_cast<long>(clientId), static_cast<long>(appTypeId), static_cast<long>(instanceId),
                  static_cast<long>(backupSetId), static_cast<long>(subclientId), rc, rec.getErrorStr(rc));
        return false;
    }
    // The node is visible when the row returns the id of the user who was asked about; any other
    // id is a denial and is cached as one.
    return m_nodeSeen[key] = rec.getDataPtr()->o_userId == ids[0];
}

// Gives the report's user id as an int, or -1 if it does not fit. The refusal is logged the first
// time only, with m_userRefused as the memory of it.
int genReportBase::rightsUserId(const char* fn) {
    int id = 0;
    // The sign is tested before the cast to unsigned.
    if (m_userId >= 0 && toDbInt(static_cast<uint64_t>(m_userId), id)) return id;
    if (!m_userRefused)
        EvDebug().error(fn, "The user id [%ld] of the report is outside the range of user ids; it is refused.", m_userId);
    m_userRefused = true;
    return -1;
}

// An empty set can mean that the user has no clients or that the query failed; only ok tells the
// two apart.
std::set<int> genReportBase::getAllClientIds4User(int userId, bool* ok) {
    std::set<int> ids;
    RptGetClientIDs4User rec(nullptr);
    int rc = rec.setValues(userId);
    if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { ids.insert(rec.getDataPtr()->clientId); });
    if (ok) *ok = rc == 0;
    if (rc != 0) {
        EvDebug().error("getAllClientIds4User", "Error fetching client id for [%d]. Error[%d]", userId, rc);
        // A part of the answer is no answer.
        ids.clear();
    }
    return ids;
}

// Follows the same contract as getAllClientIds4User, for client groups.
std::set<int> genReportBase::getAllClientGroupIds4User(int userId, bool* ok) {
    std::set<int> ids;
    RptGetClientGroupIDs4User rec(nullptr);
    int rc = rec.setValues(userId);
    if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { ids.insert(rec.getDataPtr()->clientGroupId); });
    if (ok) *ok = rc == 0;
    if (rc != 0) {
        EvDebug().error("getAllClientGroupIds4User", "Error fetching client group id for [%d]. Error[%d]", userId, rc);
        // Rows read before an error are thrown away, so a partial list cannot pass for the user's
        // full rights.
        ids.clear();
    }
    return ids;
}
