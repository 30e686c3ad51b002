// Name and membership lookups of the criteria lines (rptCriteriaLookups.h).
#include "rptCriteriaLookups.h"

#include "Db/Cursor/rptCritEntityName.h"
#include "Db/Cursor/rptCritSubclientPath.h"
#include "Db/Tbl/APP_ClientGroupAssoc.h"
#include "Db/Tbl/simInstalledPackages.h"

namespace rptcrit_db {

// Fills a database record with ids or a condition, fetches through it and copies columns into the
// caller's types. The two single-row lookups reset their output first and turn any nonzero code
// into false, so a missing row and a database error look alike; the two list lookups append to the
// caller's vector and return the code.
bool entityName(NameKind kind, int id, std::string& name) {
    name.clear();
    RptCritEntityName rec(nullptr);
    if (rec.setValues(static_cast<int>(kind), id) != 0) return false;
    int count = 0;
    const int rc = rec.getNextRow(rec.getDataPtr(), &count);
    if (rc != 0) return false;
    const char* text = rec.getDataPtr()->name;
    name = text ? text : "";
    return true;
}

bool subclientPath(int subclientId, SubclientPath& path) {
    path = SubclientPath();
    RptCritSubclientPath rec(nullptr);
    if (rec.setValues(subclientId) != 0) return false;
    int count = 0;
    if (rec.getNextRow(rec.getDataPtr(), &count) != 0) return false;
    const RptCritSubclientPath_t* row = rec.getDataPtr();
    // Building a std::string from a null pointer is undefined, so a null column becomes empty
    // text.
    auto text = [](const char* s) { return std::string(s ? s : ""); };
    path.clientId = row->clientId;
    path.appTypeId = row->appTypeId;
    path.instanceId = row->instanceId;
    path.backupsetId = row->backupsetId;
    path.clientDisplayName = text(row->clientName);
    path.appTypeName = text(row->appTypeName);
    path.instanceName = text(row->instanceName);
    path.backupsetName = text(row->backupsetName);
    path.subclientName = text(row->subclientName);
    return true;
}

int groupsOfClients(const std::string& idList, std::vector<int>& groups) {
    APP_ClientGroupAssoc rec(nullptr);
    rec.setIsolationType(4);
    // The list brings its own parentheses: "(1,2)" gives "clientId IN (1,2)".
    rec.setWhere("clientId IN %s", idList.c_str());
    // Each row adds an entry, so two clients of one group list its id twice.
    return yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { groups.push_back(rec.getDataPtr()->clientGroupId); });
}

int webServerClients(std::vector<int>& clients, std::string* error) {
    SimInstalledPackages rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere(" simPackageId = %d AND OpType IN ('Install', 'Reinstall', 'Release Upgrade', 'Package Sync')", 252);
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        // Rows with client id 0 are skipped without affecting the result.
        if (rec.getDataPtr()->ClientId != 0) clients.push_back(rec.getDataPtr()->ClientId);
    });
    // Clients appended before a failure stay in the vector; error may be null.
    if (rc != 0 && error) *error = rec.getErrorStr(rc);
    return rc;
}

}  // namespace rptcrit_db
