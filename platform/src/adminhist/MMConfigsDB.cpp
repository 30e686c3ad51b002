// Media manager configuration values (MMConfigsDB.h).
#include "MMConfigsDB.h"

#include <climits>
#include <cstddef>
#include <string>

#include "../PlatformQuery.h"
#include "EvDebug.h"

using platformdb::readOne;
using platformdb::TableQuery;

// Writes value only when it returns 0, so a default the caller put there survives every other
// result.
int MMConfigsDB::getConfigParamValue(const char* name, int& value, DBtran*) {
    static const char* const fn = "MMConfigsDB::getConfigParamValue";
    struct Row {
        long long value = 0;
    } row;
    static const DBColumnDesc cols[] = {{"value", 'b', 0, offsetof(Row, value)}};
    TableQuery q("MMConfigs", "value", cols, 1, &row);
    q.setWhere("name = ?");
    q.setWhereValues({DBBindValue::ofText(name ? name : "")});
    const int rc = readOne(q, &row);
    // An absent parameter is returned without a log line, unlike the database errors below.
    if (rc == DB_NO_DATA) return rc;
    if (rc != 0) {
        m_log.error(fn, "Error [%d] reading configuration parameter [%s]: %s", rc, logValue(name ? name : "").c_str(),
                    q.getErrorStr(rc));
        return rc;
    }
    // The column is read as 64 bits so that this check comes before the narrowing cast: 2147483647
    // passes, while 2147483648 is logged and answered with DB_ERR_INPUT.
    if (row.value < INT_MIN || row.value > INT_MAX) {
        m_log.error(fn, "Configuration parameter [%s] holds [%lld], outside the 32-bit range.",
                    logValue(name ? name : "").c_str(), row.value);
        return DB_ERR_INPUT;
    }
    value = static_cast<int>(row.value);
    return 0;
}
