// One agent of a client (client id and agent type id) as the platform sees
// it: its stored credential-check result and its type's display name.
//
// Stand-in: the platform asks the agent's own records; here both answers come
// from the management database of the installation:
//   - the credential-check result is the current agent property
//     "Credential Check Readiness" (APP_IDAProp, modified = 0) of the agent
//     APP_IDAName (clientId, appTypeId), a serialised message;
//   - the display name is APP_iDAType.displayName of the agent type (its
//     name when the display name is empty).
// Contract kept: 0 is success; any other result is the database layer's code
// (100: nothing stored) and leaves the text empty.
#pragma once

#include <string>

class YVApplicationType {
public:
    YVApplicationType(int clientId, int appTypeId) : m_clientId(clientId), m_appTypeId(appTypeId) {}
    int getCredCheck(std::string& result, void* reserved = nullptr);
    int getAppTypeName(std::string& name, void* reserved = nullptr);

private:
    int m_clientId;
    int m_appTypeId;
};
