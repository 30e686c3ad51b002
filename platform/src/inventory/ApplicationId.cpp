// Application id stand-in (see ApplicationId.h).
#include "ApplicationId.h"

#include <cstddef>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "InventoryNames.h"

using platformdb::OwnedText;
using platformdb::TableQuery;

namespace {

// Receives the row that load() reads. The size of subclientName must agree with the 1024 in its
// column entry.
struct SubclientRow {
    long long clientId = 0;
    long long backupSet = 0;
    char subclientName[1024] = {0};
};
// Entries stand in the order of load()'s select list. A new column needs a field here, an entry, a
// place in that list and a higher count in the TableQuery call.
const DBColumnDesc kSubclientColumns[] = {
    {"clientId", 'b', 0, offsetof(SubclientRow, clientId)},
    {"backupSet", 'b', 0, offsetof(SubclientRow, backupSet)},
    {"subclientName", 's', 1024, offsetof(SubclientRow, subclientName)},
};

struct NameRow {
    char name[1024] = {0};
};
const DBColumnDesc kNameColumn[] = {{"name", 's', 1024, offsetof(NameRow, name)}};

// Unlike SubclientRow, the texts are OwnedText, and their column entries carry size 0 instead of a
// buffer length.
struct IdentityRow {
    long long clientId = 0, appTypeId = 0, instance = 0, backupSet = 0, policy = 0, copy = 0, group = 0;
    OwnedText subclientName;
    OwnedText clientName;
};
// Some fields are named differently from their columns: dataArchGrpId lands in policy, defaultCopy
// in copy and clientGroupId in group. Keep the order equal to the select list in getApplicationId.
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

// Goes into commCellId of every identity loaded below; no column supplies it.
constexpr long long kLocalDomain = 2;

}  // namespace

// Reads one text column of the row with this id. The caller's name changes only when the result is
// 0.
int readEntityName(const char* table, const char* column, long long id, std::string& name) {
    NameRow row;
    TableQuery q(table, column, kNameColumn, 1, &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(id)});
    int rc = q.getOneRow(&row, false);
    if (rc == 0) name = row.name;
    return rc;
}

// Reads the row once and remembers the result, failures included: after a failed first call, later
// calls return the same code without another query. A type other than kSubclient gets DB_NO_DATA
// with no query at all.
int ApplicationId::load() {
    if (m_loaded) return m_loadResult;
    m_loaded = true;
    if (m_type != kSubclient) {
        m_loadResult = DB_NO_DATA;
        return m_loadResult;
    }
    SubclientRow row;
    TableQuery q("APP_Application", "clientId, backupSet, subclientName", kSubclientColumns, 3, &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(m_id)});
    m_loadResult = q.getOneRow(&row, false);
    if (m_loadResult == 0) {
        m_clientId = row.clientId;
        m_backupSetId = row.backupSet;
        m_subclientName = row.subclientName;
    }
    return m_loadResult;
}

// The client, like the outputs of the two getters below, is left as it was when the result is not
// 0.
int ApplicationId::getClient(YVClient& client) {
    int rc = load();
    if (rc == 0) client = YVClient(static_cast<int>(m_clientId));
    return rc;
}

int ApplicationId::getBackupSet(YVBackupSet& backupSet) {
    int rc = load();
    if (rc != 0) return rc;
    std::string name;
    // Only the id comes from the remembered row; the name is queried on each call. If that read
    // fails the whole call fails, although the id is known.
    rc = readEntityName("APP_BackupSetName", "name", m_backupSetId, name);
    if (rc == 0) backupSet = YVBackupSet(m_backupSetId, name);
    return rc;
}

int ApplicationId::getSubclient(YVSubclient& subclient) {
    int rc = load();
    if (rc == 0) subclient = YVSubclient(m_id, m_subclientName);
    return rc;
}

// The whole identity in one read of its own: the look-ups of the client's
// name, group and the policy's copy stay out of load(), so that the client,
// backup set and subclient resolve even when those tables cannot be read.
int ApplicationId::getApplicationId(void*) {
    // This flag and result are separate from those of load(), so a failure in one read does not
    // mark the other as failed. Here too the first result is kept for good.
    if (m_infoLoaded) return m_infoResult;
    m_infoLoaded = true;
    if (m_type != kSubclient) {
        m_infoResult = DB_NO_DATA;
        return m_infoResult;
    }
    IdentityRow row;
    // The COALESCE calls turn a missing policy row or a client without a group into 0. MIN picks
    // one group when there are several, so groups 7 and 4 give 4, and keeps the subquery to a
    // single value.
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
    // Returning here keeps m_info free of partly filled values: its fields are set only after a
    // successful read.
    if (m_infoResult != 0) return m_infoResult;
    m_info.commCellId = kLocalDomain;
    m_info.clientId = row.clientId;
    m_info.appTypeId = row.appTypeId;
    m_info.instanceId = row.instance;
    m_info.backupSetId = row.backupSet;
    // The id is the one this object was made with, which the query matched on, so it is not
    // selected again.
    m_info.subclientId = m_id;
    m_info.clientGroupId = row.group;
    m_info.storagePolicyId = row.policy;
    m_info.copyId = row.copy;
    m_info.clientName = row.clientName.str();
    m_info.subclientName = row.subclientName.str();
    return 0;
}
