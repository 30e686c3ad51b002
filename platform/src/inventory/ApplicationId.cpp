// Application id stand-in (see ApplicationId.h).
#include "ApplicationId.h"

#include <cstddef>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "InventoryNames.h"

using platformdb::TableQuery;

namespace {

struct SubclientRow {
    long long clientId = 0;
    long long backupSet = 0;
    char subclientName[1024] = {0};
};
const DBColumnDesc kSubclientColumns[] = {
    {"clientId", 'b', 0, offsetof(SubclientRow, clientId)},
    {"backupSet", 'b', 0, offsetof(SubclientRow, backupSet)},
    {"subclientName", 's', 1024, offsetof(SubclientRow, subclientName)},
};

struct NameRow {
    char name[1024] = {0};
};
const DBColumnDesc kNameColumn[] = {{"name", 's', 1024, offsetof(NameRow, name)}};

}  // namespace

int readEntityName(const char* table, const char* column, long long id, std::string& name) {
    NameRow row;
    TableQuery q(table, column, kNameColumn, 1, &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(id)});
    int rc = q.getOneRow(&row, false);
    if (rc == 0) name = row.name;
    return rc;
}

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

int ApplicationId::getClient(YVClient& client) {
    int rc = load();
    if (rc == 0) client = YVClient(static_cast<int>(m_clientId));
    return rc;
}

int ApplicationId::getBackupSet(YVBackupSet& backupSet) {
    int rc = load();
    if (rc != 0) return rc;
    std::string name;
    rc = readEntityName("APP_BackupSetName", "name", m_backupSetId, name);
    if (rc == 0) backupSet = YVBackupSet(m_backupSetId, name);
    return rc;
}

int ApplicationId::getSubclient(YVSubclient& subclient) {
    int rc = load();
    if (rc == 0) subclient = YVSubclient(m_id, m_subclientName);
    return rc;
}
