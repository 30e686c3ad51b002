// Operating system of a client, installed updates of a node, job
// priorities of agent types and record retention: the platform stand-ins of
// YVSimDb.h, CYVPatchesUpdateDBServer.h, JMAppMgr.h and YvAuditTrail.h.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "../PlatformQuery.h"
#include "CYVPatchesUpdateDBServer.h"
#include "DBtable.h"
#include "JMAppMgr.h"
#include "YVSimDb.h"
#include "YvAuditTrail.h"

using platformdb::TableQuery;

namespace {

// The array sizes must stay equal to the 2049 given for both columns in kPropColumns.
struct PropRow {
    char name[2049] = {0};
    char value[2049] = {0};
};
const DBColumnDesc kPropColumns[] = {{"attrName", 's', 2049, offsetof(PropRow, name)},
                                     {"attrVal", 's', 2049, offsetof(PropRow, value)}};

struct NumberRow {
    long long number = 0;
};
const DBColumnDesc kNumberColumn[] = {{"n", 'b', 0, offsetof(NumberRow, number)}};

struct TextRow {
    platformdb::OwnedText text;
};
// The length is 0 because the field is an OwnedText and not a fixed array, so joined lists have no
// buffer size here.
const DBColumnDesc kOwnedTextColumn[] = {{"t", 's', 0, offsetof(TextRow, text)}};

// One number of a small settings table: 0 found, 100 none, else the code.
int readNumber(const char* table, const char* column, const char* where, long long key, long long& number) {
    NumberRow row;
    TableQuery q(table, column, kNumberColumn, 1, &row);
    // The clause goes in as an argument of "%s", so a percent sign in it would not be read as a
    // format.
    q.setWhere("%s", where);
    q.setWhereValues({DBBindValue::ofInt(key)});
    const int rc = platformdb::readOne(q, &row);
    // The number is written only on success, so a caller's starting value survives a missing row
    // or a failure.
    if (rc == 0) number = row.number;
    return rc;
}

// The update names of several packages ("5.3", "5.1, 5.3", ...) as one list:
// each name once, in version order ("5.2" before "5.10"), joined by ", ".
std::string joinedUpdates(const std::string& packages) {
    std::vector<std::string> names;
    size_t from = 0;
    // With <= an empty remainder still gets a round: "5.1," ends with a blank piece, which is
    // dropped below. The loop ends because from moves one past the comma or past the end.
    while (from <= packages.size()) {
        size_t end = packages.find(',', from);
        if (end == std::string::npos) end = packages.size();
        size_t a = from, b = end;
        while (a < b && packages[a] == ' ') ++a;
        while (b > a && packages[b - 1] == ' ') --b;
        if (b > a) names.push_back(packages.substr(a, b - a));
        from = end + 1;
    }
    // Digits compare as numbers, anything else as text.
    auto before = [](const std::string& x, const std::string& y) {
        size_t i = 0, j = 0;
        while (i < x.size() && j < y.size()) {
            if (isdigit(static_cast<unsigned char>(x[i])) && isdigit(static_cast<unsigned char>(y[j]))) {
                // Both sides are at a digit, so the whole digit runs are compared: 5.2 against
                // 5.10 compares 2 with 10.
                size_t ie = i, je = j;
                while (ie < x.size() && isdigit(static_cast<unsigned char>(x[ie]))) ++ie;
                while (je < y.size() && isdigit(static_cast<unsigned char>(y[je]))) ++je;
                // Leading zeros are skipped but the last digit is kept, so "007" counts as 7 and
                // "0" stays 0.
                size_t is = i, js = j;
                while (is + 1 < ie && x[is] == '0') ++is;
                while (js + 1 < je && y[js] == '0') ++js;
                // Without leading zeros the longer run is the larger number, and runs of equal
                // length order the same as text. Nothing is converted, so a long run of digits
                // cannot overflow.
                if (ie - is != je - js) return ie - is < je - js;
                const int c = x.compare(is, ie - is, y, js, je - js);
                if (c != 0) return c < 0;
                i = ie;
                j = je;
            } else {
                if (x[i] != y[j]) return x[i] < y[j];
                ++i;
                ++j;
            }
        }
        // One name ran out with no difference found. The one with less text left goes first, so
        // "5" comes before "5.1".
        return x.size() - i < y.size() - j;
    };
    std::sort(names.begin(), names.end(), before);
    // Only neighbours that are equal as text are dropped, so the sort has to come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

// The values are collected in locals and handed out together at the end, so the caller's strings
// stay unchanged on a database error or when there is no OS Name row. Any other missing property
// comes back as an empty string.
int YVSimDb::getOSInfoInClientProp(int clientId, std::string& osName, std::string& osVersion, std::string& osType,
                                   std::string& platform, DBtran*) {
    PropRow row;
    TableQuery q("APP_ClientProp", "attrName, attrVal", kPropColumns, 2, &row);
    q.setWhere("componentNameId = ? AND modified = 0 AND attrName IN ('OS Name', 'OS Version', 'OS Type', 'OS Platform')");
    q.setWhereValues({DBBindValue::ofInt(clientId)});
    bool haveName = false;
    std::string name, version, type, plat;
    const int rc = platformdb::forEachRow(q, &row, [&] {
        const std::string attr = row.name;
        if (attr == "OS Name") {
            name = row.value;
            // A flag, not a test for an empty name, marks the row as found: an OS Name row with an
            // empty value still counts.
            haveName = true;
        } else if (attr == "OS Version") {
            version = row.value;
        } else if (attr == "OS Type") {
            type = row.value;
        } else {
            plat = row.value;
        }
        return true;
    });
    if (rc != 0) return rc;
    if (!haveName) return DB_NO_DATA;
    osName = name;
    osVersion = version;
    osType = type;
    platform = plat;
    return 0;
}

// Works in two steps: the client's current release is read first, then the updates recorded for
// that client and release. An unknown client ends in the first step with its code; a known client
// without updates gets 0 and an empty text.
int CYVPatchesUpdateDBServer::GetUpdateInfo(int clientId, std::string& text, int kind, bool) {
    long long release = 0;
    int rc = readNumber("APP_Client", "releaseId", "id = ?", clientId, release);
    if (rc != 0) return rc;
    TextRow row;
    TableQuery q("RptCsServicePack", "group_concat(patch, ',')", kOwnedTextColumn, 1, &row);
    // The kind is bound twice: 0 makes the first test true and lets every agent type through,
    // while another value must match appTypeId.
    q.setWhere("clientId = ? AND releaseId = ? AND patch IS NOT NULL AND (? = 0 OR appTypeId = ?)");
    q.setWhereValues({DBBindValue::ofInt(clientId), DBBindValue::ofInt(release), DBBindValue::ofInt(kind),
                      DBBindValue::ofInt(kind)});
    rc = platformdb::readOne(q, &row);
    if (rc != 0 && rc != DB_NO_DATA) return rc;
    text = joinedUpdates(row.text.str());
    return 0;
}

// Returns 1 with the priority, else 0 with *priority untouched. A missing row leaves m_lastError
// at 0, so a nonzero value there means the read failed. Type 0 is refused even when its row
// exists, because that row holds the default read by getDefaultPriority.
int JMAppMgr::getAppPriority(int agentType, int* priority) {
    long long value = 0;
    const int rc = readNumber("RptCsAppPriority", "priority", "appTypeId = ?", agentType, value);
    m_lastError = rc == DB_NO_DATA ? 0 : rc;
    if (rc != 0 || agentType == 0) return 0;
    if (priority) *priority = static_cast<int>(value);
    return 1;
}

// Falls back to 5 both when the row for type 0 is missing and when the read fails; only
// m_lastError tells the two apart.
int JMAppMgr::getDefaultPriority() {
    constexpr int kDefaultPriority = 5;
    long long value = 0;
    const int rc = readNumber("RptCsAppPriority", "priority", "appTypeId = ?", 0, value);
    m_lastError = rc == DB_NO_DATA ? 0 : rc;
    return rc == 0 ? static_cast<int>(value) : kDefaultPriority;
}

int getAuditTrailRetention(int kind, int& days) {
    long long value = 0;
    const int rc = readNumber("RptCsRetention", "days", "kind = ?", kind, value);
    // Without a row for the kind, days keeps the caller's value and the code reports it.
    if (rc == 0) days = static_cast<int>(value);
    return rc;
}
