// Client version and instance types of the platform stand-ins (see
// YVAgentInfo.h); the NAS tests of a client are YVClient's.
#include "YVAgentInfo.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "YVClient.h"
#include "YvPortability.h"

using platformdb::TableQuery;

namespace {

struct TextRow {
    char text[2049] = {0};
};
const DBColumnDesc kTextColumn[] = {{"text", 's', 2049, offsetof(TextRow, text)}};

// The current value of a named property of an entity (client or instance).
int readProperty(const char* table, int entityId, const char* name, std::string& value) {
    TextRow row;
    TableQuery q(table, "attrVal", kTextColumn, 1, &row);
    q.setWhere("componentNameId = ? AND attrName = ? AND modified = 0");
    q.setWhereValues({DBBindValue::ofInt(entityId), DBBindValue::ofText(name)});
    const int rc = platformdb::readOne(q, &row);
    if (rc == 0) value = row.text;
    return rc;
}

// The size in bytes of a client property's current value, measured by the
// database (the value itself is never read): 0 with the size, 0 bytes when
// the property is missing; else the database code.
int propertyBytes(int clientId, const char* name, long long& bytes) {
    struct SizeRow {
        long long bytes = 0;
    } row;
    static const DBColumnDesc kSizeColumn[] = {{"bytes", 'b', 0, offsetof(SizeRow, bytes)}};
    TableQuery q("APP_ClientProp", "length(CAST(attrVal AS BLOB))", kSizeColumn, 1, &row);
    q.setWhere("componentNameId = ? AND attrName = ? AND modified = 0");
    q.setWhereValues({DBBindValue::ofInt(clientId), DBBindValue::ofText(name)});
    const int rc = platformdb::readOne(q, &row);
    if (rc == DB_NO_DATA) {
        bytes = 0;
        return 0;
    }
    if (rc == 0) bytes = row.bytes;
    return rc;
}

// A property that holds a number: 0 with the number; 100 when the property
// is missing or holds no whole number.
int readNumberProperty(const char* table, int entityId, const char* name, int& number) {
    std::string text;
    const int rc = readProperty(table, entityId, name, text);
    if (rc != 0) return rc;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return DB_NO_DATA;
    number = static_cast<int>(value);
    return 0;
}

// A yes/no client property: 0 with the answer ("1" is yes, a missing
// property no) for a client that exists; 100 for no such client.
int clientFlag(int clientId, const char* name, bool& flag) {
    unsigned long release = 0;
    int rc = YVClient(clientId).getReleaseId(release);
    if (rc != 0) return rc;
    std::string value;
    rc = readProperty("APP_ClientProp", clientId, name, value);
    if (rc != 0 && rc != DB_NO_DATA) return rc;
    flag = rc == 0 && value == "1";
    return 0;
}

}  // namespace

int ClientProperties::getFastIndexSize(long long& bytes, void*) {
    std::string text;
    const int rc = readProperty("APP_ClientProp", m_clientId, "Fast Index Size", text);
    if (rc != 0) return rc;
    long long value = 0;
    if (!platform::parseDecimal(text, INT64_MIN, INT64_MAX, value)) return DB_NO_DATA;
    bytes = value;
    return 0;
}

int ClientProperties::getRSAPubKey(long long& bytes, void*) {
    return propertyBytes(m_clientId, "RSA Public Key", bytes);
}

int ClientProperties::getRSAPriKeySF(long long& bytes, void*) {
    return propertyBytes(m_clientId, "RSA Private Key SF", bytes);
}

int ClientProperties::getVersionInfo(std::string& version, void*) {
    std::string text;
    int rc = readProperty("APP_ClientProp", m_clientId, "Version Info", text);
    if (rc == 0 && !text.empty()) {
        version = text;
        return 0;
    }
    if (rc != 0 && rc != DB_NO_DATA) return rc;
    unsigned long release = 0;
    rc = YVClient(m_clientId).getReleaseId(release);
    if (rc != 0) return rc;
    TextRow row;
    TableQuery q("simAllTavolyRel", "name", kTextColumn, 1, &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(static_cast<long long>(release))});
    rc = platformdb::readOne(q, &row);
    if (rc == 0) version = row.text;
    return rc;
}

int YVClient::isNASClient(bool& isNas) { return clientFlag(m_clientId, "NAS Client", isNas); }

int YVClient::isNonNDMPClient(bool& isNonNdmp) { return clientFlag(m_clientId, "Non NDMP Client", isNonNdmp); }

int DistributedClusterInstance::getClusterType(int& type, void*) {
    return readNumberProperty("APP_InstanceProp", m_instanceId, "Cluster Type", type);
}

int CloudAppsInstance::getInstanceType(int& type, void*) {
    return readNumberProperty("APP_InstanceProp", m_instanceId, "Cloud Apps Instance Type", type);
}
