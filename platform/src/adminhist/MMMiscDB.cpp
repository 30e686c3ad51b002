// Media manager and job manager database stand-ins (MMMiscDB.h,
// YVManageDBForJM.h).
#include "MMMiscDB.h"

#include <cstddef>
#include <cstring>

#include "../PlatformQuery.h"
#include "YVManageDBForJM.h"
#include "YvText.h"

using platformdb::forEachRow;
using platformdb::OwnedText;
using platformdb::readOne;
using platformdb::TableQuery;

// Reads transfer requests, streams, stream files, job options and inventory type names from the
// database and hands them over in the callers' types. Each read sets up a local row, a column
// table that ties the select list to offsets in that row, and a TableQuery whose placeholders get
// their values through setWhereValues. readOne serves the single-row reads, and forEachOption
// serves both getJobOptions forms. DB_NO_DATA keeps a missing row apart from a failure.
// localizeBeforeSend uses no table and rewrites a status block in place.
MMDataTransferRequest_t::MMDataTransferRequest_t()
    : transferId(0), requestType(0), value3(0), value4(0), value5(0), flag(0) {}

MMDataTransferStreams_t::MMDataTransferStreams_t()
    : streamId(0),
      transferId(0),
      firstClientId(0),
      secondClientId(0),
      firstSizeMB(0),
      secondSizeMB(0),
      rate(0),
      values{},
      text(nullptr),
      value15(0),
      value16(0) {}

// The stream owns text, which getTransferStreamInfoByTransferId allocates with new[], so the array
// form of delete is required.
MMDataTransferStreams_t::~MMDataTransferStreams_t() {
    delete[] text;
    text = nullptr;
}

// A terminator in the first byte makes each buffer a valid empty string before a row is read.
MMDataTransferStreamToFiles_t::MMDataTransferStreamToFiles_t() : value1(0), value3(0), value4(0), value5(0), flag(0) {
    firstText[0] = '\0';
    secondText[0] = '\0';
    thirdText[0] = '\0';
}

// The request changes only when 0 is returned, and then only in transferId, requestType and flag.
// A job without a request gives DB_NO_DATA, which goes back to the caller without a log entry.
int MMMiscDB::getTransferRequestInfoByJobId(long long jobId, MMDataTransferRequest_t& request, DBtran*) {
    struct Row {
        long long transferId = 0, requestType = 0, flags = 0;
    } row;
    // The entries must stay in the order of the select list below, and the count passed with them
    // must match.
    static const DBColumnDesc cols[] = {{"transferId", 'b', 0, offsetof(Row, transferId)},
                                        {"requestType", 'b', 0, offsetof(Row, requestType)},
                                        {"flags", 'b', 0, offsetof(Row, flags)}};
    TableQuery q("MMDataTransferRequest", "transferId, requestType, flags", cols, 3, &row);
    q.setWhere("jobId = ?");
    q.setWhereValues({DBBindValue::ofInt(jobId)});
    q.setOrderBy("transferId");
    const int rc = readOne(q, &row);
    if (rc == 0) {
        request.transferId = static_cast<int32_t>(row.transferId);
        request.requestType = static_cast<int32_t>(row.requestType);
        // The cast keeps the low 8 bits, so a stored 0x101 arrives as 0x01.
        request.flag = static_cast<uint8_t>(row.flags);
    } else if (rc != DB_NO_DATA) {
        m_log.error("MMMiscDB::getTransferRequestInfoByJobId", "Error [%d] reading the transfer request.", rc);
    }
    return rc;
}

// On a result other than 0 the stream keeps its former values, its old text included; on 0 the old
// text is released and replaced.
int MMMiscDB::getTransferStreamInfoByTransferId(long long transferId, MMDataTransferStreams_t& stream, DBtran*) {
    struct Row {
        long long streamId = 0, transferId = 0, source = 0, dest = 0, total = 0, done = 0, rate = 0;
        OwnedText text;
    } row;
    static const DBColumnDesc cols[] = {
        {"streamId", 'b', 0, offsetof(Row, streamId)},     {"transferId", 'b', 0, offsetof(Row, transferId)},
        {"sourceClientId", 'b', 0, offsetof(Row, source)}, {"destClientId", 'b', 0, offsetof(Row, dest)},
        {"totalSizeMB", 'b', 0, offsetof(Row, total)},     {"transferredMB", 'b', 0, offsetof(Row, done)},
        {"rateMBPerSec", 'b', 0, offsetof(Row, rate)},     {"statusText", 's', 0, offsetof(Row, text)}};
    TableQuery q("MMDataTransferStreams",
                 "streamId, transferId, sourceClientId, destClientId, totalSizeMB, transferredMB, rateMBPerSec, "
                 "statusText",
                 cols, 8, &row);
    q.setWhere("transferId = ?");
    q.setWhereValues({DBBindValue::ofInt(transferId)});
    // Should a transfer have several streams, this order puts the lowest streamId first for the
    // single read.
    q.setOrderBy("streamId");
    const int rc = readOne(q, &row);
    if (rc == 0) {
        stream.streamId = static_cast<int32_t>(row.streamId);
        stream.transferId = static_cast<int32_t>(row.transferId);
        stream.firstClientId = static_cast<int32_t>(row.source);
        stream.secondClientId = static_cast<int32_t>(row.dest);
        stream.firstSizeMB = row.total;
        stream.secondSizeMB = row.done;
        stream.rate = static_cast<int32_t>(row.rate);
        // Releasing the old text first lets one stream object be filled repeatedly without a leak,
        // and the null keeps it valid when the row has no text.
        delete[] stream.text;
        stream.text = nullptr;
        // The database layer reads a null text as an empty one: both leave
        // the row's text null.
        if (row.text.p && row.text.p[0] != '\0') {
            // The row frees its own buffer on return, so the text is copied. "busy" has n = 4 and
            // takes 5 bytes, the last for the terminator.
            const size_t n = std::strlen(row.text.p);
            stream.text = new char[n + 1];
            std::memcpy(stream.text, row.text.p, n + 1);
        }
    } else if (rc != DB_NO_DATA) {
        m_log.error("MMMiscDB::getTransferStreamInfoByTransferId", "Error [%d] reading the transfer stream.", rc);
    }
    return rc;
}

// The paths go into secondText and thirdText; firstText and the numeric members keep what they
// held.
int MMMiscDB::getFilesInfoForStreamId(long long streamId, MMDataTransferStreamToFiles_t& files) {
    struct Row {
        OwnedText source;
        OwnedText dest;
    } row;
    static const DBColumnDesc cols[] = {{"sourcePath", 's', 0, offsetof(Row, source)},
                                        {"destPath", 's', 0, offsetof(Row, dest)}};
    TableQuery q("MMDataTransferStreamToFiles", "sourcePath, destPath", cols, 2, &row);
    q.setWhere("streamId = ?");
    q.setWhereValues({DBBindValue::ofInt(streamId)});
    const int rc = readOne(q, &row);
    if (rc == 0) {
        // sizeof gives the capacity only while these members are arrays; turned into pointers they
        // would report the size of a pointer.
        platform::utf8CopyOut(files.secondText, sizeof files.secondText, row.source.str());
        platform::utf8CopyOut(files.thirdText, sizeof files.thirdText, row.dest.str());
    } else if (rc != DB_NO_DATA) {
        m_log.error("MMMiscDB::getFilesInfoForStreamId", "Error [%d] reading the stream's files.", rc);
    }
    return rc;
}

// ---------------------------------------------------------------------------
// YVManageDBForJM
// ---------------------------------------------------------------------------

bool YVManageDBForJM::IsGranularArchPrune(long long jobId, int* dbError) {
    struct Row {
        long long granular = 0;
    } row;
    static const DBColumnDesc cols[] = {{"granularPrune", 'b', 0, offsetof(Row, granular)}};
    TableQuery q("RptAdminReqJob", "granularPrune", cols, 1, &row);
    q.setWhere("jobId = ?");
    q.setWhereValues({DBBindValue::ofInt(jobId)});
    const int rc = readOne(q, &row);
    // An unknown job counts as false with a dbError of 0, so dbError alone separates a failed read
    // from a plain no. The pointer may be null.
    if (dbError) *dbError = rc == 0 || rc == DB_NO_DATA ? 0 : rc;
    return rc == 0 && row.granular != 0;
}

namespace {

struct OptionRow {
    long long value = 0;
    OwnedText name;
};
const DBColumnDesc kOptionColumns[] = {{"attributeValueInt", 'b', 0, offsetof(OptionRow, value)},
                                       {"attributeValue", 's', 0, offsetof(OptionRow, name)}};

// Every row of the option; each takes the row and returns false to stop.
// 0 or the database code.
template <class Each>
int forEachOption(int hiveCellId, long long jobId, int optionId, Each each) {
    // One row is reused for all records, so the callback must copy whatever it wants to keep.
    OptionRow row;
    TableQuery q("JMJobOptions", "attributeValueInt, attributeValue", kOptionColumns, 2, &row);
    q.setWhere("jobId = ? AND hiveCellId = ? AND attributeId = ?");
    q.setWhereValues({DBBindValue::ofInt(jobId), DBBindValue::ofInt(hiveCellId), DBBindValue::ofInt(optionId)});
    // The order also settles which record the single-value getJobOptions takes: the one with the
    // lowest id.
    q.setOrderBy("id");
    return forEachRow(q, &row, [&] { return each(row); });
}

}  // namespace

// The two vectors run in parallel: names[i] belongs to valueIds[i]. False means either no option
// or a failed read, and dbError, 0 in the first case, tells them apart.
bool YVManageDBForJM::getJobOptions(int hiveCellId, long long jobId, int optionId, std::vector<long long>& valueIds,
                                    std::vector<std::string>& names, DBtran*, int* dbError) {
    valueIds.clear();
    names.clear();
    const int rc = forEachOption(hiveCellId, jobId, optionId, [&](const OptionRow& r) {
        valueIds.push_back(r.value);
        names.push_back(r.name.str());
        return true;
    });
    if (dbError) *dbError = rc;
    // Rows may have arrived before the failure, so the partial lists are dropped.
    if (rc != 0) {
        valueIds.clear();
        names.clear();
        return false;
    }
    return !valueIds.empty();
}

// Without a matching row, value and text keep the caller's contents, so defaults can be set
// beforehand. text may be null.
bool YVManageDBForJM::getJobOptions(int hiveCellId, long long jobId, int optionId, long long& value, std::string* text,
                                    DBtran*, int* dbError) {
    bool found = false;
    const int rc = forEachOption(hiveCellId, jobId, optionId, [&](const OptionRow& r) {
        value = r.value;
        if (text) *text = r.name.str();
        found = true;
        return false;
    });
    if (dbError) *dbError = rc;
    // value may already have been written when an error follows, so it counts only if the result
    // is true.
    return rc == 0 && found;
}

// Replaces text A with text B prefixed by the locale: locale 7 and "Done" give "[7] Done".
void YVManageDBForJM::localizeBeforeSend(char* block, int localeId) {
    if (!block) return;
    using B = YVClientStatusBlock;
    const char* textB = block + B::kTextBOffset;
    // strnlen stops at the field's size, since text B may fill its field without a terminator.
    const std::string b(textB, strnlen(textB, B::kTextBSize));
    const std::string localized = "[" + std::to_string(localeId) + "] " + b;
    // Clearing the whole field removes the tail of a longer earlier text and leaves zeros behind a
    // shorter new one.
    std::memset(block + B::kTextAOffset, 0, B::kTextASize);
    const size_t n = platform::utf8Prefix(localized, B::kTextAMax);
    std::memcpy(block + B::kTextAOffset, localized.data(), n);
}

std::string getInventoryTypeName(int inventoryType) {
    struct Row {
        OwnedText name;
    } row;
    static const DBColumnDesc cols[] = {{"name", 's', 0, offsetof(Row, name)}};
    TableQuery q("RptInventoryTypeName", "name", cols, 1, &row);
    q.setWhere("inventoryType = ?");
    q.setWhereValues({DBBindValue::ofInt(inventoryType)});
    const int rc = readOne(q, &row);
    // An unknown type and a failed read both give an empty string; the log entry is the only
    // difference.
    if (rc != 0 && rc != DB_NO_DATA)
        EvDebug().error("getInventoryTypeName", "Error [%d] reading the name of inventory type [%d].", rc,
                        inventoryType);
    return rc == 0 ? row.name.str() : std::string();
}
