// The managed domain's global filters (see YVHiveCell.h).
#include "YVHiveCell.h"

#include <cstddef>

#include "../PlatformQuery.h"
#include "YVClient.h"

using platformdb::OwnedText;
using platformdb::TableQuery;

namespace {

// The entry is an OwnedText with length 0 in kEntryColumn, so no fixed buffer size is set for a
// filter.
struct EntryRow {
    OwnedText entry;
};
const DBColumnDesc kEntryColumn[] = {{"entry", 's', 0, offsetof(EntryRow, entry)}};

// These numbers are compared with the list column of RptCsGlobalFilter, so changing one would make
// its getters select other rows.
enum List { kExclude = 1, kZNetExclude = 2, kNoFiles = 3, kZNetNoFiles = 4 };

}  // namespace

// Shared by all the getters below: selects the rows of one family and one list and adds their
// entries to out. Entries are appended and out is not cleared, so a caller can gather several
// lists in one object, and rows added before a failure stay in it.
int YVHiveCell::read(const char* family, int list, BackupContent& out) {
    // Filters are kept only for the configured cell. For any other id the answer is 0 with nothing
    // added, the same as for an empty list.
    if (m_hiveCellId != YVHiveCellInfo().id()) return 0;
    EntryRow row;
    TableQuery q("RptCsGlobalFilter", "entry", kEntryColumn, 1, &row);
    q.setWhere("family = ? AND list = ?");
    q.setWhereValues({DBBindValue::ofText(family), DBBindValue::ofInt(list)});
    // Entries reach the caller in seq order, not in the order the table happens to return them.
    q.setOrderBy("seq");
    return platformdb::forEachRow(q, &row, [&] {
        out.add(row.entry.str());
        return true;
    });
}

// clang-format off
int YVHiveCell::getWindowsFSExcludeFilters(BackupContent& l, bool, void*) { return read("WindowsFS", kExclude, l); }
// A ZNet getter differs from its plain partner only in the list number: WindowsFS is read with
// list 2 here and with list 1 in the plain one. The unnamed parameters have no effect on the
// result.
int YVHiveCell::getZNetWindowsFSExcludeFilters(BackupContent& l, void*) { return read("WindowsFS", kZNetExclude, l); }
int YVHiveCell::getFSRLExcludeFilters(BackupContent& l, bool, void*) { return read("FSRL", kExclude, l); }
int YVHiveCell::getZNetFSRLExcludeFilters(BackupContent& l, void*) { return read("FSRL", kZNetExclude, l); }
int YVHiveCell::getUnixFSExcludeFilters(BackupContent& l, bool, void*) { return read("UnixFS", kExclude, l); }
int YVHiveCell::getZNetUnixFSExcludeFilters(BackupContent& l, void*) { return read("UnixFS", kZNetExclude, l); }
int YVHiveCell::getNetwareFSExcludeFilters(BackupContent& l, bool, void*) { return read("NetwareFS", kExclude, l); }
int YVHiveCell::getZNetNetwareFSExcludeFilters(BackupContent& l, void*) { return read("NetwareFS", kZNetExclude, l); }
int YVHiveCell::getExchangeMBExcludeFilters(BackupContent& l, bool, void*) { return read("ExchangeMB", kExclude, l); }
int YVHiveCell::getZNetExchangeMBExcludeFilters(BackupContent& l, void*) { return read("ExchangeMB", kZNetExclude, l); }
// Lists 3 and 4 are read only for the three Exchange families, ExchangeMB, ExchangeRL and
// ExchangeDA.
int YVHiveCell::getExchangeMBNoFilesFilters(BackupContent& l, bool, void*) { return read("ExchangeMB", kNoFiles, l); }
int YVHiveCell::getZNetExchangeMBNoFilesFilters(BackupContent& l, void*) { return read("ExchangeMB", kZNetNoFiles, l); }
int YVHiveCell::getExchangeRLExcludeFilters(BackupContent& l, bool, void*) { return read("ExchangeRL", kExclude, l); }
int YVHiveCell::getZNetExchangeRLExcludeFilters(BackupContent& l, void*) { return read("ExchangeRL", kZNetExclude, l); }
int YVHiveCell::getExchangeRLNoFilesFilters(BackupContent& l, bool, void*) { return read("ExchangeRL", kNoFiles, l); }
int YVHiveCell::getZNetExchangeRLNoFilesFilters(BackupContent& l, void*) { return read("ExchangeRL", kZNetNoFiles, l); }
int YVHiveCell::getExchangeDAExcludeFilters(BackupContent& l, bool, void*) { return read("ExchangeDA", kExclude, l); }
int YVHiveCell::getZNetExchangeDAExcludeFilters(BackupContent& l, void*) { return read("ExchangeDA", kZNetExclude, l); }
int YVHiveCell::getExchangeDANoFilesFilters(BackupContent& l, bool, void*) { return read("ExchangeDA", kNoFiles, l); }
int YVHiveCell::getZNetExchangeDANoFilesFilters(BackupContent& l, void*) { return read("ExchangeDA", kZNetNoFiles, l); }
int YVHiveCell::getContentIndexingExcludeFilters(BackupContent& l, bool, void*) { return read("ContentIndexing", kExclude, l); }
int YVHiveCell::getZNetContentIndexingExcludeFilters(BackupContent& l, void*) { return read("ContentIndexing", kZNetExclude, l); }
// For this family, as for the other non-Exchange ones, no getter here asks for list 3 or 4, so
// such rows would not be returned.
int YVHiveCell::getNASAgentExcludeFilters(BackupContent& l, bool, void*) { return read("NASAgent", kExclude, l); }
int YVHiveCell::getZNetNASAgentExcludeFilters(BackupContent& l, void*) { return read("NASAgent", kZNetExclude, l); }
// clang-format on
