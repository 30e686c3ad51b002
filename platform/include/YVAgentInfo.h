// What the default number of backup streams asks about a client and an
// instance: the client's version, its cluster and cloud-apps instance types.
//
// Stand-in: the platform asks the client's and the instance's own services;
// here the answers come from the management database of the installation:
//   - a client's version text is its current client property "Version Info"
//     (APP_ClientProp, modified = 0; "11 SP22"), else the name of its
//     release (APP_Client.releaseId in simAllTavolyRel; "11.1.0");
//   - an instance's cluster type is its current instance property
//     "Cluster Type", its cloud-apps instance type the property "Cloud Apps
//     Instance Type" (APP_InstanceProp, modified = 0; a number);
//   - a client's fast-index size (bytes of its search-engine index when the
//     engine keeps no core row for it) is its current client property
//     "Fast Index Size" (a whole number, negative when the node could not
//     measure it).
//   - a client's key pair: its current client properties "RSA Public Key"
//     and "RSA Private Key SF" (the private key as the platform stores it).
//     getRSAPubKey and getRSAPriKeySF answer how many bytes the key holds
//     (0 when the client has none), measured by the database: the key bytes
//     never leave it, so no caller can copy, log or show them.  A presence
//     test is all the reports need.
// Contract kept: 0 is success; 100 when the client or instance, or the
// property an answer needs, does not exist; any other result is the database
// layer's code.  The caller's value is left as it was on every failure.
#pragma once

#include <string>

class ClientProperties {
public:
    explicit ClientProperties(int clientId) : m_clientId(clientId) {}
    int getVersionInfo(std::string& version, void* context = nullptr);
    int getFastIndexSize(long long& bytes, void* context = nullptr);
    // The size of the client's public key and of its stored private key:
    // 0 with the size (0 for none); the database code when the property
    // could not be read (bytes left as it was).
    int getRSAPubKey(long long& bytes, void* context = nullptr);
    int getRSAPriKeySF(long long& bytes, void* context = nullptr);

private:
    int m_clientId;
};

class DistributedClusterInstance {
public:
    explicit DistributedClusterInstance(int instanceId) : m_instanceId(instanceId) {}
    int getClusterType(int& type, void* context = nullptr);

private:
    int m_instanceId;
};

class CloudAppsInstance {
public:
    explicit CloudAppsInstance(int instanceId) : m_instanceId(instanceId) {}
    int getInstanceType(int& type, void* context = nullptr);

private:
    int m_instanceId;
};
