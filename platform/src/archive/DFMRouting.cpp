// The clients that route storage-manager calls: the management server's own
// client and the array controllers of the control hosts (see
// ManageONTAPDFM.h).  Stand-in: the demo tables RptMdHiveServ and
// RptMdArrayController (demo/schema/215_media_pools.sql).
#include <cstddef>
#include <string>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "ManageONTAPDFM.h"

using platformdb::TableQuery;

namespace {

// The first client id of a one-column read (of one control host's row when
// controlHostId is not negative): 0 and the id (0 when there is no row), or
// the database code.
int readClientId(const char* table, int controlHostId, long long& id) {
    struct Row {
        long long clientId = 0;
    } row;
    static const DBColumnDesc cols[] = {{"clientId", 'x', 0, offsetof(Row, clientId)}};
    TableQuery q(table, "clientId", cols, 1, &row);
    if (controlHostId >= 0) {
        q.setWhere("controlHostId = ?");
        q.setWhereValues({DBBindValue::ofInt(controlHostId)});
    }
    id = 0;
    return platformdb::forEachRow(q, &row, [&] {
        id = row.clientId;
        return false;
    });
}

}  // namespace

int GetHiveServClientId(unsigned long& clientId) {
    long long id = 0;
    const int rc = readClientId("RptMdHiveServ", -1, id);
    clientId = rc == 0 && id > 0 ? static_cast<unsigned long>(id) : 0;
    return rc;
}

bool GetArrayControllerByControlHostId(const std::string& /*server*/, int controlHostId, unsigned long& clientId,
                                       int* dbError) {
    long long id = 0;
    const int rc = readClientId("RptMdArrayController", controlHostId < 0 ? 0 : controlHostId, id);
    if (dbError) *dbError = rc;
    clientId = rc == 0 && id > 0 ? static_cast<unsigned long>(id) : 0;
    return clientId != 0;
}
