// Content-index engine answers (stand-in over the management database).
#include "ContentIndexEngine.h"

#include <cstddef>

#include "../PlatformQuery.h"
#include "DBtable.h"

using platformdb::TableQuery;

namespace {

// Receives one row through the column offsets below; the size of `description` must agree with the
// 2049 given there.
struct CloudRow {
    char description[2049] = {0};
    long long objects = 0;
    int listFails = 0;
};
const DBColumnDesc kCloudColumns[] = {
    {"description", 's', 2049, offsetof(CloudRow, description)},
    {"numberOfObjects", 'b', 0, offsetof(CloudRow, objects)},
    {"listFails", 'i', 0, offsetof(CloudRow, listFails)},
};

// The cloud's row, and which of its two nullable columns hold a value.
int readCloud(int cloudId, CloudRow& row, bool& hasDescription, bool& hasObjects) {
    // coalesce turns NULL into '' or 0, which hides whether a value was there, so a second query
    // over the same row asks that separately.
    TableQuery q("RptCsSearchCloud", "coalesce(description, ''), coalesce(numberOfObjects, 0), listFails",
                 kCloudColumns, 3, &row);
    q.setWhere("cloudId = ?");
    q.setWhereValues({DBBindValue::ofInt(cloudId)});
    int rc = platformdb::readOne(q, &row);
    if (rc != 0) return rc;
    // Receives the two IS NOT NULL results as integers.
    struct FlagRow {
        int description = 0;
        int objects = 0;
    } flags;
    const DBColumnDesc flagColumns[] = {{"d", 'i', 0, offsetof(FlagRow, description)},
                                        {"o", 'i', 0, offsetof(FlagRow, objects)}};
    TableQuery f("RptCsSearchCloud", "description IS NOT NULL, numberOfObjects IS NOT NULL", flagColumns, 2, &flags);
    f.setWhere("cloudId = ?");
    f.setWhereValues({DBBindValue::ofInt(cloudId)});
    rc = platformdb::readOne(f, &flags);
    // The flags are set only when both reads succeed; a caller must check the return code before
    // using them.
    if (rc != 0) return rc;
    hasDescription = flags.description != 0;
    hasObjects = flags.objects != 0;
    return 0;
}

}  // namespace

int ContentIndexEngine::getCloudClientList(std::vector<unsigned long>& clients, std::vector<unsigned long>& roles,
                                           std::string& error) {
    CloudRow cloud;
    bool hasDescription = false, hasObjects = false;
    int rc = readCloud(m_cloudId, cloud, hasDescription, hasObjects);
    if (rc != 0) {
        error = rc == DB_NO_DATA ? "no such search engine" : "the search engine could not be read";
        return rc;
    }
    // The row can make the listing fail on purpose: any non-zero listFails returns 1 with an error
    // text, before a node is read.
    if (cloud.listFails != 0) {
        error = "the search engine did not answer";
        return 1;
    }
    struct NodeRow {
        int clientId = 0;
    } node;
    const DBColumnDesc nodeColumns[] = {{"clientId", 'i', 0, offsetof(NodeRow, clientId)}};
    TableQuery q("RptCsSearchCloudNode", "clientId", nodeColumns, 1, &node);
    q.setWhere("cloudId = ?");
    q.setWhereValues({DBBindValue::ofInt(m_cloudId)});
    q.setOrderBy("position");
    // Nodes are gathered apart from the caller's list, so a read that fails halfway leaves
    // `clients` and `roles` as they were.
    std::vector<unsigned long> read;
    int count = 0;
    while ((rc = q.getNextRow(&node, &count)) == 0) read.push_back(static_cast<unsigned long>(node.clientId));
    // DB_NO_DATA is the normal end of the loop, also for an engine without nodes, which gives an
    // empty list and success. Other codes are passed on.
    if (rc != DB_NO_DATA) {
        error = "the nodes of the search engine could not be read";
        return rc;
    }
    clients = std::move(read);
    // No roles are read here, so success always leaves this list empty.
    roles.clear();
    return 0;
}

int ContentIndexEngine::getDescription(std::string& description) {
    CloudRow cloud;
    bool hasDescription = false, hasObjects = false;
    const int rc = readCloud(m_cloudId, cloud, hasDescription, hasObjects);
    if (rc != 0) return rc;
    // A NULL description answers like a missing row, with DB_NO_DATA and the output untouched,
    // while an empty but present one succeeds.
    if (!hasDescription) return DB_NO_DATA;
    description = cloud.description;
    return 0;
}

int ContentIndexEngine::getNumberOfObjects(long long& objects) {
    CloudRow cloud;
    bool hasDescription = false, hasObjects = false;
    const int rc = readCloud(m_cloudId, cloud, hasDescription, hasObjects);
    if (rc != 0) return rc;
    // Keeps an unknown count apart from a count of 0, which is returned as a success.
    if (!hasObjects) return DB_NO_DATA;
    objects = cloud.objects;
    return 0;
}
