// The software inventory's view of a client's operating system.
//
// Stand-in: the platform asks its inventory database; here the answer comes
// from the client's current client properties (APP_ClientProp, modified 0)
// of the installation's management database:
//   osName     "OS Name"      ("Windows Server 2022 Datacenter")
//   osVersion  "OS Version"   ("10.0.20348")
//   osType     "OS Type"      (a family name; empty when missing)
//   platform   "OS Platform"  ("x64")
// Contract kept: 0 when the client has an "OS Name" property; then the
// other texts are set, each empty when its property is missing.  100 when
// it has none; any other result is the database layer's code.  On every
// failure the caller's texts are left as they were.
#pragma once

#include <string>

class DBtran;

class YVSimDb {
public:
    int getOSInfoInClientProp(int clientId, std::string& osName, std::string& osVersion, std::string& osType,
                              std::string& platform, DBtran* tran = nullptr);
};
