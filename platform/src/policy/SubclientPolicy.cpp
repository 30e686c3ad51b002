// The subclient policy stand-in of SubclientPolicy.h.
#include "SubclientPolicy.h"

#include <cstddef>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "YvPortability.h"

namespace {

// Receives the one selected column; the array size and the 64 in the column description have to
// agree.
struct ValueRow {
    char value[64] = {0};
};
const DBColumnDesc kValueColumn[] = {{"attrVal", 's', 64, offsetof(ValueRow, value)}};

}  // namespace

// Sets type to 0 first, so it is 0 after any failure. Text that is not a number is reported as
// DB_NO_DATA, like an absent value.
int SubclientPolicy::getSubclientPolicyiDAType(int& type) const {
    type = 0;
    ValueRow row;
    platformdb::TableQuery q("APP_BackupSetProp", "attrVal", kValueColumn, 1, &row);
    q.setWhere("componentNameId = ? AND attrName = 'Subclient Policy Type' AND modified = 0");
    q.setWhereValues({DBBindValue::ofInt(m_policyId)});
    const int rc = platformdb::readOne(q, &row);
    if (rc != 0) return rc;
    long long number = 0;
    // The bounds are those of a 32-bit int, so the cast below loses nothing.
    if (!platform::parseDecimal(row.value, -2147483647LL - 1, 2147483647LL, number)) return DB_NO_DATA;
    type = static_cast<int>(number);
    return 0;
}
