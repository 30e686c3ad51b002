// Client and domain inventory of the platform: what the report lookups ask
// about one client and about the local domain.
//
// Stand-in: the platform's client object asks the client's own services;
// here both answers come from the management database of the installation,
// as the demo database holds them:
//   - the release id is APP_Client.releaseId of the client;
//   - a client is a laptop (a personal workstation) when its current client
//     property "Personal Workstation" (APP_ClientProp, modified = 0) is 1;
//   - the operating-system id is APP_Client.simOperatingSystemId;
//   - the display name is APP_Client.displayName, the network host name
//     APP_Client.net_hostname.
// Contract kept: 0 is success; any other result is a failure code (the
// database layer's code, 100 for a client that does not exist) and leaves
// the caller's value as it was.
#pragma once

#include <string>

class YVClient {
public:
    explicit YVClient(int clientId) : m_clientId(clientId) {}
    // The client's software release id.
    int getReleaseId(unsigned long& releaseId, void* reserved = nullptr);
    // Whether the client is a laptop.
    int isPersonalWorkstationEnabled(bool& enabled, void* reserved = nullptr);
    // The client's operating-system id (49, 118 ... as the platform numbers them).
    int getOperatingSystemId(int& osId, void* reserved = nullptr);
    // The name the client is shown by.
    int getDisplayName(std::string& name);
    // The client's network host name (APP_Client.net_hostname).
    int getNetworkHostname(std::string& name, void* reserved = nullptr);
    // Whether the client is a NAS client, and whether a non-NDMP one: its
    // current client property "NAS Client" / "Non NDMP Client" is 1 (a
    // missing property answers no; YVAgentInfo.cpp).
    int isNASClient(bool& isNas);
    int isNonNDMPClient(bool& isNonNdmp);
    int clientId() const { return m_clientId; }

private:
    int m_clientId;
};

// The local domain of the installation.
//
// Stand-in: the platform knows the id of its own domain; here it is the
// setting [Platform] "nHiveCellId" of the installation, 2 when it is not set
// (the management server's own domain in every demo database).
class YVHiveCellInfo {
public:
    YVHiveCellInfo() = default;
    // Takes the installation focus (YVPI_Focus::getFocus()).
    int setFocus(const char* focus);
    // The local domain id.
    unsigned long long id() const;

private:
    std::string m_focus;
};
