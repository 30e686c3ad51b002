// Client and domain inventory stand-ins (see YVClient.h).
#include "YVClient.h"

#include <cstddef>

#include "DBtable.h"
#include "YVPlatformInfo.h"

namespace {

// A read-only query on one table with one numeric column.
struct NumberRow {
    long long value = 0;
};
const DBColumnDesc kNumberColumn[] = {{"value", 'b', 0, offsetof(NumberRow, value)}};

class NumberQuery : public DBtable {
public:
    NumberQuery(const char* table, const char* column, NumberRow* row) : DBtable(table, 0, nullptr) {
        m_kind = DBKIND_TABLE;
        m_columnList = column;
        setRowLayout(kNumberColumn, 1, row);
        setIsolationType(4);
    }
};

// A read-only query of one text column of one client.
struct TextRow {
    char* text = nullptr;
    ~TextRow() { delete[] text; }
};
const DBColumnDesc kTextColumn[] = {{"text", 's', 0, offsetof(TextRow, text)}};

class TextQuery : public DBtable {
public:
    TextQuery(const char* table, const char* column, TextRow* row) : DBtable(table, 0, nullptr) {
        m_kind = DBKIND_TABLE;
        m_columnList = column;
        setRowLayout(kTextColumn, 1, row);
        setIsolationType(4);
    }
};

int clientText(int clientId, const char* column, std::string& out) {
    TextRow row;
    TextQuery q("APP_Client", column, &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(clientId)});
    const int rc = q.getOneRow(&row, false);
    if (rc == 0) out = row.text ? row.text : "";
    return rc;
}

}  // namespace

int YVClient::getDisplayName(std::string& name, void*) {
    std::string text;
    int rc = clientText(m_clientId, "displayName", text);
    if (rc == 0 && text.empty()) rc = clientText(m_clientId, "name", text);
    if (rc == 0) name = text;
    return rc;
}

int YVClient::getNetworkHostname(std::string& name, void*) {
    std::string text;
    const int rc = clientText(m_clientId, "net_hostname", text);
    if (rc == 0) name = text;
    return rc;
}

int YVClient::getReleaseId(unsigned long& releaseId, void*) {
    NumberRow row;
    NumberQuery q("APP_Client", "releaseId", &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(m_clientId)});
    int rc = q.getOneRow(&row, false);
    if (rc == 0) releaseId = static_cast<unsigned long>(row.value);
    return rc;
}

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

int YVHiveCellInfo::setFocus(const char* focus) {
    m_focus = focus ? focus : "";
    return 1;
}

unsigned long long YVHiveCellInfo::id() const {
    YVPlatformInfo info;
    info.setFocus(m_focus.empty() ? YVPI_Focus::getFocus() : m_focus.c_str());
    long id = 2;
    if (!info.getNumber("Platform", "nHiveCellId", &id) || id <= 0) id = 2;
    return static_cast<unsigned long long>(id);
}
