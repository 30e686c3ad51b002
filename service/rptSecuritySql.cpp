// SQLite function for the procedure bodies that read a message document
// (db/sqlite/procs/sec_sortUsersOrGroupsByPermissions.sql,
// RptgetClientNameList.sql):
//
//   RptMsgListField(xml, path, field)
//
// xml is a serialised message; path names fields by name, separated by "/":
// every name but the last is a sub-message, the last one is
//   - a list of messages: the result is the values of `field` of each entry
//     (entries without it are left out), joined by ",";
//   - a list of texts or numbers: its entries joined by ",";
//   - a scalar: its value as text ("" when absent).
// A field that is absent anywhere on the path gives "".  NULL when xml is
// not a message document or the path names no field of it; the bodies turn
// NULL into "the request cannot be answered".
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"
#include "DBdialect.h"

namespace {

std::string joinList(const CNMessageBase& holder, const CNFieldDesc& fd, const std::string& entryField, bool& ok) {
    std::string out;
    auto add = [&out](const std::string& v) {
        if (!out.empty()) out += ",";
        out += v;
    };
    switch (fd.type) {
        case CNFieldType::ObjectList:
            for (const CNMessageBase& e : holder.getList(fd.name)) {
                const CNFieldDesc* ef = e.description() ? e.description()->byName(entryField) : nullptr;
                if (!ef || ef->type == CNFieldType::Object || ef->isList()) {
                    ok = false;
                    return std::string();
                }
                if (!e.has(entryField)) continue;
                add(ef->isInteger() ? std::to_string(e.getInt64(entryField)) : e.getString(entryField));
            }
            break;
        case CNFieldType::StringList:
            for (const std::string& v : holder.getStringList(fd.name)) add(v);
            break;
        case CNFieldType::IntList:
            for (int64_t v : holder.getIntList(fd.name)) add(std::to_string(v));
            break;
        default:
            if (holder.has(fd.name)) {
                if (fd.type == CNFieldType::PString) {
                    ok = false;  // stored passwords never leave the message
                    return std::string();
                }
                out = fd.isInteger() ? std::to_string(holder.getInt64(fd.name)) : holder.getString(fd.name);
            }
            break;
    }
    return out;
}

DBBindValue msgListField(const std::vector<DBBindValue>& a) {
    if (a.size() != 3 || a[0].type != DBBindValue::Text) return DBBindValue();
    CNMessageBase msg;
    if (a[0].text.empty() || msg.unserialize(a[0].text) != 0 || !msg.isValid()) return DBBindValue();

    std::vector<std::string> names;
    const std::string& path = a[1].text;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    const CNMessageBase* holder = &msg;
    for (size_t i = 0; i < names.size(); ++i) {
        const CNFieldDesc* fd = holder->description() ? holder->description()->byName(names[i]) : nullptr;
        if (!fd) return DBBindValue();
        if (i + 1 < names.size()) {
            if (fd->type != CNFieldType::Object) return DBBindValue();
            if (!holder->has(names[i])) return DBBindValue::ofText("");
            holder = &holder->getObject(names[i]);
            continue;
        }
        if (fd->type == CNFieldType::Object) return DBBindValue();
        bool ok = true;
        std::string out = joinList(*holder, *fd, a[2].text, ok);
        return ok ? DBBindValue::ofText(out) : DBBindValue();
    }
    return DBBindValue();
}

struct SecuritySqlFunctions {
    SecuritySqlFunctions() { dbdialect::registerFunction("RptMsgListField", 3, msgListField); }
};
const SecuritySqlFunctions g_securitySqlFunctions;

}  // namespace
