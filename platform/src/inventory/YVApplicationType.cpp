// Agent stand-in (see YVApplicationType.h).
#include "YVApplicationType.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "../PlatformQuery.h"
#include "DBtable.h"

using platformdb::TableQuery;

namespace {

// Both sizes must match the 256 in kNameColumns.
struct NameRow {
    char displayName[256];
    char name[256];
};
const DBColumnDesc kNameColumns[] = {
    {"displayName", 's', 256, offsetof(NameRow, displayName)},
    {"name", 's', 256, offsetof(NameRow, name)},
};

}  // namespace

int YVApplicationType::getCredCheck(std::string& result, void*) {
    result.clear();
    struct Row {
        char value[65536];
    };
    static const DBColumnDesc kValue[] = {{"attrVal", 's', 65536, offsetof(Row, value)}};
    // The row holds 64 KB of text, so it is put on the heap to keep it off the caller's stack.
    std::unique_ptr<Row> row(new Row());
    row->value[0] = '\0';
    TableQuery q("APP_IDAProp", "attrVal", kValue, 1, row.get());
    q.setWhere(
        "attrName = 'Credential Check Readiness' AND modified = 0 AND componentNameId IN "
        "(SELECT id FROM APP_IDAName WHERE clientId = ? AND appTypeId = ?)");
    q.setWhereValues({DBBindValue::ofInt(m_clientId), DBBindValue::ofInt(m_appTypeId)});
    q.setOrderBy("id");
    const int rc = q.getOneRow(row.get(), true);
    // The subquery can match several ids, so more than one row is accepted as success; the order
    // by id keeps the choice of row from depending on the table's storage order.
    if (rc == 0 || rc == DB_MORE_THAN_ONE_ROW) {
        result = row->value;
        return 0;
    }
    return rc;
}

// The display name is preferred, and the plain name is used when it is empty. The result is
// cleared first, so a failed read leaves an empty string.
int YVApplicationType::getAppTypeName(std::string& name, void*) {
    name.clear();
    NameRow row{};
    TableQuery q("APP_iDAType", "displayName, name", kNameColumns, 2, &row);
    q.setWhere("type = ?");
    q.setWhereValues({DBBindValue::ofInt(m_appTypeId)});
    const int rc = q.getOneRow(&row, false);
    if (rc == 0) name = row.displayName[0] ? row.displayName : row.name;
    return rc;
}
