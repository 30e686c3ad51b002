// ApplicationId::getApplicationId over the demo tables (see ApplicationId.h).
#include <cstddef>

#include "ApplicationId.h"
#include "../PlatformQuery.h"

using platformdb::OwnedText;
using platformdb::TableQuery;

namespace {

// Landing area for one fetched row. The two OwnedText members delete their buffers when the row
// goes out of scope, so the names must be copied out before then.
struct IdentityRow {
    long long clientId = 0, appTypeId = 0, instance = 0, backupSet = 0, policy = 0, copy = 0, group = 0;
    OwnedText subclientName;
    OwnedText clientName;
};
// Entries must stay in the order of the select list given to TableQuery below. A text entry's
// offset serves as that of a char pointer because OwnedText has no other member.
const DBColumnDesc kIdentityColumns[] = {
    {"clientId", 'b', 0, offsetof(IdentityRow, clientId)},
    {"appTypeId", 'b', 0, offsetof(IdentityRow, appTypeId)},
    {"instance", 'b', 0, offsetof(IdentityRow, instance)},
    {"backupSet", 'b', 0, offsetof(IdentityRow, backupSet)},
    {"dataArchGrpId", 'b', 0, offsetof(IdentityRow, policy)},
    {"defaultCopy", 'b', 0, offsetof(IdentityRow, copy)},
    {"clientGroupId", 'b', 0, offsetof(IdentityRow, group)},
    {"subclientName", 's', 0, offsetof(IdentityRow, subclientName)},
    {"clientName", 's', 0, offsetof(IdentityRow, clientName)},
};

constexpr long long kLocalDomain = 2;

}  // namespace

// The first call's result, failures included, is kept in m_infoResult and returned by later calls
// without another query. m_info is filled only when the row was read.
int ApplicationId::getApplicationId(void*) {
    if (m_infoLoaded) return m_infoResult;
    m_infoLoaded = true;
    if (m_type != kSubclient) {
        m_infoResult = DB_NO_DATA;
        return m_infoResult;
    }
    IdentityRow row;
    // COALESCE turns a missing policy or group into 0. MIN settles on one group for a client in
    // several: groups 7 and 3 give 3.
    TableQuery q("APP_Application",
                 "clientId, appTypeId, instance, backupSet, dataArchGrpId, "
                 "COALESCE((SELECT defaultCopy FROM archGroup g WHERE g.id = APP_Application.dataArchGrpId), 0), "
                 "COALESCE((SELECT MIN(clientGroupId) FROM APP_ClientGroupAssoc a "
                 "WHERE a.clientId = APP_Application.clientId), 0), subclientName, "
                 "(SELECT name FROM APP_Client c WHERE c.id = APP_Application.clientId)",
                 kIdentityColumns, static_cast<int>(sizeof kIdentityColumns / sizeof kIdentityColumns[0]), &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(m_id)});
    m_infoResult = q.getOneRow(&row, false);
    if (m_infoResult != 0) return m_infoResult;
    m_info.commCellId = kLocalDomain;
    m_info.clientId = row.clientId;
    m_info.appTypeId = row.appTypeId;
    m_info.instanceId = row.instance;
    m_info.backupSetId = row.backupSet;
    m_info.subclientId = m_id;
    m_info.clientGroupId = row.group;
    m_info.storagePolicyId = row.policy;
    m_info.copyId = row.copy;
    // str() copies the text and gives an empty string for a null pointer.
    m_info.clientName = row.clientName.str();
    m_info.subclientName = row.subclientName.str();
    return 0;
}
