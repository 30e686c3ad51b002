// Client and domain inventory stand-ins (see YVClient.h).
#include "YVClient.h"

#include <cstddef>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "InventoryNames.h"
#include "YVPlatformInfo.h"

using platformdb::TableQuery;

namespace {

// A read-only query on one table with one numeric column.
struct NumberRow {
    long long value = 0;
};
const DBColumnDesc kNumberColumn[] = {{"value", 'b', 0, offsetof(NumberRow, value)}};

// Fixes the column description to the single number of NumberRow. The query is handed the caller's
// row by pointer, so the row must be declared first and outlive the query.
class NumberQuery : public TableQuery {
public:
    NumberQuery(const char* table, const char* column, NumberRow* row)
        : TableQuery(table, column, kNumberColumn, 1, row) {}
};

}  // namespace

int YVClient::getNetworkHostname(std::string& name, void*) {
    return readEntityName("APP_Client", "net_hostname", m_clientId, name);
}

int YVClient::getReleaseId(unsigned long& releaseId, void*) {
    NumberRow row;
    NumberQuery q("APP_Client", "releaseId", &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(m_clientId)});
    int rc = q.getOneRow(&row, false);
    // The output is set only when the row was read; otherwise the caller's value stays.
    if (rc == 0) releaseId = static_cast<unsigned long>(row.value);
    return rc;
}

// Two reads are needed: COUNT(*) gives a row even for an unknown client, so the first read checks
// that the client exists. A known client without the property, or with a value other than '1',
// gives 0 and false.
int YVClient::isPersonalWorkstationEnabled(bool& enabled, void*) {
    NumberRow row;
    NumberQuery q("APP_Client", "id", &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(m_clientId)});
    int rc = q.getOneRow(&row, false);
    if (rc != 0) return rc;
    NumberRow count;
    NumberQuery laptop("APP_ClientProp", "COUNT(*)", &count);
    laptop.setWhere("componentNameId = ? AND attrName = 'Personal Workstation' AND modified = 0 AND attrVal = '1'");
    laptop.setWhereValues({DBBindValue::ofInt(m_clientId)});
    rc = laptop.getOneRow(&count, false);
    if (rc == 0) enabled = count.value > 0;
    return rc;
}

int YVClient::getOperatingSystemId(int& osId, void*) {
    NumberRow row;
    NumberQuery q("APP_Client", "simOperatingSystemId", &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(m_clientId)});
    int rc = q.getOneRow(&row, false);
    if (rc == 0) osId = static_cast<int>(row.value);
    return rc;
}

int YVClient::getDisplayName(std::string& name) {
    return readEntityName("APP_Client", "displayName", m_clientId, name);
}

// A null focus is stored as an empty string, which id() takes to mean the focus given by
// YVPI_Focus.
int YVHiveCellInfo::setFocus(const char* focus) {
    m_focus = focus ? focus : "";
    return 1;
}

// The id is looked up anew on each call. A failed lookup or a stored value of 0 or less gives 2,
// which also keeps a negative number from turning into a huge unsigned id.
unsigned long long YVHiveCellInfo::id() const {
    YVPlatformInfo info;
    info.setFocus(m_focus.empty() ? YVPI_Focus::getFocus() : m_focus.c_str());
    long id = 2;
    if (!info.getNumber("Platform", "nHiveCellId", &id) || id <= 0) id = 2;
    return static_cast<unsigned long long>(id);
}
