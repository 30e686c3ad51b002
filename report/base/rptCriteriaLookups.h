// Name and membership lookups of the criteria lines.
//
// Each runs one record family on the thread's connection (no transaction).
// A lookup that finds nothing, or fails, answers false (or an error code)
// and leaves the caller's value empty; the criteria writers then leave that
// entry out, as they do for a name the platform does not know.
#pragma once

#include <string>
#include <vector>

namespace rptcrit_db {

enum class NameKind : int {
    ClientDisplay = 1,
    ClientNetHost = 2,
    ClientGroup = 3,
    AppType = 4,
    Instance = 5,
    Backupset = 6,
    Subclient = 7,
    Library = 8,
    StoragePolicy = 9,
    Copy = 10,
    ExportLocation = 11,
    TrackingPolicy = 12,
    UserLogin = 13,
    ClientName = 14,
    ClientGroupFlag = 15,
};

// The name of an entity; false (name empty) when there is none.
bool entityName(NameKind kind, int id, std::string& name);

struct SubclientPath {
    int clientId = 0;
    int appTypeId = 0;
    int instanceId = 0;
    int backupsetId = 0;
    std::string clientDisplayName;
    std::string appTypeName;
    std::string instanceName;
    std::string backupsetName;
    std::string subclientName;
    // A client, an agent type, an instance, a backup set and a subclient.
    bool complete() const {
        return clientId > 0 && appTypeId > 0 && instanceId > 0 && backupsetId > 0 && !subclientName.empty();
    }
};
bool subclientPath(int subclientId, SubclientPath& path);

// Client-group ids of the clients in idList ("(1,2)"), in fetch order.
int groupsOfClients(const std::string& idList, std::vector<int>& groups);

// Clients with the web server package (252) installed; 0 when the rows were
// read, else the database error with its text in *error.
int webServerClients(std::vector<int>& clients, std::string* error);

}  // namespace rptcrit_db
