// Job-manager settings of an agent type (see YVGlobalParamJM.h).
#include "YVGlobalParamJM.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "EvDebug.h"

namespace {

// Its size must agree with the 256 in the column description below.
struct ValueRow {
    char value[256] = {0};
};
const DBColumnDesc kValueColumn[] = {{"value", 's', 256, offsetof(ValueRow, value)}};

class ParamQuery : public platformdb::TableQuery {
public:
    explicit ParamQuery(ValueRow* row) : TableQuery("QZGlobalParam", "value", kValueColumn, 1, row) {}
};

// 0 and *found when the parameter has a current row; the database code
// otherwise (DB_NO_DATA: no row).
int readParam(const std::string& name, std::string& value) {
    ValueRow row;
    ParamQuery q(&row);
    q.setWhere("name = ? AND modified = 0");
    q.setWhereValues({DBBindValue::ofText(name)});
    const int rc = q.getOneRow(&row, true);
    // Several current rows are not treated as an error; the value fetched into `row` is used.
    if (rc == 0 || rc == DB_MORE_THAN_ONE_ROW) {
        value = row.value;
        return 0;
    }
    return rc;
}

// Looks for a value of the agent type first and then for the general one: type 33 asks for
// JMChunkSizeMB_33, then JMChunkSizeMB. A database error at either step ends the search with its
// code.
int readSetting(const char* name, int agentType, int& out) {
    std::string value;
    int rc = readParam(std::string(name) + "_" + std::to_string(agentType), value);
    if (rc == DB_NO_DATA) rc = readParam(name, value);
    // With neither row, `out` keeps what the caller put there, so callers set their default
    // beforehand.
    if (rc == DB_NO_DATA) return 0;
    if (rc != 0) return rc;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(value.c_str(), &end, 10);
    // An empty text would otherwise pass as 0. Trailing characters, negative numbers and values
    // above the int range are refused with 1, leaving `out` unchanged.
    if (value.empty() || errno != 0 || *end != '\0' || number < 0 || number > 0x7FFFFFFF) {
        EvDebug log;
        log.error("YVGlobalParam", "Refused the value [%s] of [%s] for agent type [%d].", value.c_str(), name,
                  agentType);
        return 1;
    }
    out = static_cast<int>(number);
    return 0;
}

}  // namespace

namespace yvglobalparam {
int getChunkSizeMB(int agentType, int& megabytes, void*) { return readSetting("JMChunkSizeMB", agentType, megabytes); }
int getUpdateIntervalSec(int agentType, int& seconds, void*) {
    return readSetting("JMUpdateIntervalSec", agentType, seconds);
}
}  // namespace yvglobalparam
