// SQLite function for the body of the index-cache content cursor
// (db/sqlite/cursors/rptGetIdxCacheContent.sql), which cannot read XML:
//
//   RptIdxCacheInputRows(xml)
//
// the rows of the document as JSON (rptIdxCacheInput.h).
#include <string>
#include <vector>

#include "DBdialect.h"
#include "rptIdxCacheInput.h"

namespace {

DBBindValue idxCacheInputRows(const std::vector<DBBindValue>& a) {
    if (a.size() != 1 || a[0].type != DBBindValue::Text || a[0].text.empty()) return DBBindValue::ofText("[]");
    return DBBindValue::ofText(rptIdxCacheInputRows(a[0].text));
}

struct IdxCacheSqlFunctions {
    IdxCacheSqlFunctions() { dbdialect::registerFunction("RptIdxCacheInputRows", 1, idxCacheInputRows); }
};
const IdxCacheSqlFunctions g_idxCacheSqlFunctions;

}  // namespace
