// Identity of a platform entity by type and id, and the client, backup set
// and subclient it belongs to.
//
// Stand-in: the platform resolves an application id through its own object
// cache; here the answers come from the management database of the
// installation, as the demo database holds them:
//   - type 2 is a subclient: APP_Application.id;
//   - getClient gives the subclient's client (APP_Application.clientId),
//     whose display name is APP_Client.displayName (YVClient::getDisplayName);
//   - getBackupSet gives the subclient's backup set, named by
//     APP_BackupSetName.name;
//   - getSubclient gives the subclient itself, named by
//     APP_Application.subclientName.
// Only type 2 is known here: any other type, and an id without a row, has
// none of the three (DB_NO_DATA, 100).
// Contract kept: 0 is success and fills the caller's object; 100 means the
// platform has no such entity; any other result is the database layer's
// failure code.  On a result other than 0 the caller's object is left as
// it was.  The subclient row is read once per ApplicationId.
#pragma once

#include <string>

#include "YVClient.h"
#include "YvPlatformRecords.h"

// An entity of the platform known by id and name.
class YVNamedEntity {
public:
    YVNamedEntity() = default;
    YVNamedEntity(long long id, std::string name) : m_id(id), m_name(std::move(name)) {}
    long long getId() const { return m_id; }
    const std::string& getName() const { return m_name; }

private:
    long long m_id = 0;
    std::string m_name;
};

// A backup set of a client.
class YVBackupSet : public YVNamedEntity {
public:
    using YVNamedEntity::YVNamedEntity;
};

// A subclient.
class YVSubclient : public YVNamedEntity {
public:
    using YVNamedEntity::YVNamedEntity;
};

class ApplicationId {
public:
    // The type of a subclient's application id.
    static const int kSubclient = 2;

    ApplicationId(int type, long long id) : m_type(type), m_id(id) {}
    int getType() const { return m_type; }
    long long getId() const { return m_id; }

    int getClient(YVClient& client);
    int getBackupSet(YVBackupSet& backupSet);
    int getSubclient(YVSubclient& subclient);

    // Resolves the whole identity of a subclient (the argument is the
    // platform's and unused): the managed domain (2), client, agent type,
    // instance, backup set, subclient, the client's first client group
    // (APP_ClientGroupAssoc), the subclient's data storage policy and that
    // policy's default copy, with the client and subclient names.  0, 100
    // (no such subclient, or another type) or the database code; the record
    // is read once per ApplicationId.
    int getApplicationId(void* unused);
    // The identity that getApplicationId resolved (all 0 and empty before,
    // or when it failed).
    const AppIdInfo& getAppIdInfo() const { return m_info; }

private:
    // Reads the subclient row once; its result is kept for later calls.
    int load();

    int m_type;
    long long m_id;
    bool m_loaded = false;
    int m_loadResult = 0;
    long long m_clientId = 0;
    long long m_backupSetId = 0;
    std::string m_subclientName;
    AppIdInfo m_info;
    bool m_infoLoaded = false;
    int m_infoResult = 0;
};
