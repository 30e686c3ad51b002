// The administrative job-history request handler (EvAdminJobHistoryRequests.h).
//
// Reply items of one job of the detail reply (5753), in order: 9620 (types
// 35 and 36), 5789, 2180, 5755, 4153, 4201, 4154, 4202, 4302, 9067, 4303,
// 2758, 2071, 9702 / 9701 (value 4302 equal to 3), the items of the
// operation type, 2407, 9368, 9492, the application identity (types 64 and
// 112), the indexing items of type 124, and 2052 closing the job.
//
// Blocks:
//   2753   20 bytes + text: first value u64, second value u64, third u32, text
//   2778    8 bytes: entity value A u32, entity value B u32
//   8488    8 bytes: write throughput u32, read throughput u32
//   8557   12 bytes: counts 1, 2, 3 as u32
//   9663   2,052 bytes: number u32, text A (1,030 bytes), text B (1,018 bytes)
//   16090 / 16072   2,304 bytes: client name (256 bytes), path (2,048 bytes)
//   28565  24 bytes: counts 4, 2, 5 as u64
#include "EvAdminJobHistoryRequests.h"
#include "EvAdminJobHistoryItems.h"

#include <climits>
#include <functional>
#include <cstring>
#include <vector>

#include "ApplicationId.h"
#include "CNMessageBase.h"
#include "Db/Tbl/MMLibrary.h"
#include "Db/Tbl/MMMedia.h"
#include "Db/Tbl/MMStorageValidationHistory.h"
#include "Db/Tbl/MMTapetoTapeCopyInfo.h"
#include "EvEvent.h"
#include "EvSecurityMgr.h"
#include "MMMiscDB.h"
#include "MessageInfo.h"
#include "YVClient.h"
#include "YVHistoryClient.h"
#include "YVManageDBForJM.h"
#include "YVPlatformInfo.h"
#include "YvDuration.h"
#include "YvTime.h"
#include "YvText.h"
#include "genRepStatus.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"
#include "yvReportInfoServer.h"

namespace {

// Writes the low byte first whatever the byte order of the host, so the reply looks the same on
// every platform: 9620 (0x2594) becomes 94 25 00 00.
void put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put64(unsigned char* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Copies text into a zero-filled field of size bytes: at most maxBytes bytes,
// cut at a character boundary.
void putText(unsigned char* field, size_t maxBytes, const std::string& text) {
    const size_t n = platform::utf8Prefix(text, maxBytes);
    if (n) std::memcpy(field, text.data(), n);
}

constexpr uint64_t kMegabyte = 1048576;

// Operation types of the bitmap, in the order they are applied.
struct BitOp {
    int bit;
    int opType;
};
// setOpType() is called in the order of this table, which is not the order of the bits: with
// opBitmap 0x60 (bits 5 and 6), type 32 is set first and then type 31. Each bit from 0 to 40 has
// one entry; higher bits of a request are ignored without a message.
const BitOp kBitmapOrder[] = {
    {0, 13},   {1, 10},   {2, 11},   {3, 20},   {4, 21},   {6, 32},   {5, 31},   {7, 38},  {8, 41},  {9, 42},  {10, 44},
    {11, 46},  {12, 47},  {13, 35},  {14, 36},  {15, 53},  {35, 113}, {16, 63},  {17, 62}, {18, 64}, {19, 74}, {20, 71},
    {21, 72},  {22, 67},  {23, 80},  {24, 81},  {25, 86},  {26, 85},  {27, 89},  {28, 92}, {29, 90}, {30, 17}, {31, 99},
    {32, 103}, {34, 112}, {33, 108}, {36, 107}, {37, 111}, {38, 124}, {39, 141}, {40, 125}};

// The item under which a row's associated entity is sent, 0 when its
// operation type sends none.
uint32_t entityItemFor(int64_t opType) {
    // rowVisible() asks about the entity under this item id, so it must match the item that the
    // reply functions send for the type: 124 gives 9818, which addDetailRow() sends. A type that
    // starts to send an entity needs a case here too, because with 0 its entity takes no part in
    // the check.
    switch (opType) {
        case 39:
        case 90:
        case 89:
        case 108:
        case 113: return 2025;
        case 80:
        case 131:
        case 31:
        case 106:
        case 141: return 9649;
        case 53:
        case 103:
        case 112: return 15923;
        case 124: return 9818;
        default: return 0;
    }
}

// Reads one client's name or display name; 0 found, 100 none, else the code.
int readClientName(int clientId, bool display, std::string& name) {
    if (display) return YVClient(clientId).getDisplayName(name);
    return rptcfg::getClientName(clientId, name);
}

// The bytes of the item area that arrived (never more than the area).
size_t receivedItemBytes(const MessageInfo& info) {
    return info.receivedBytes < MessageInfo::kItemAreaSize ? info.receivedBytes : MessageInfo::kItemAreaSize;
}

// Binds the query client to the installation; false (logged) when it cannot.
bool initQuery(YVAdminHistRepClnt& query, const char* fn) {
    const char* focus = YVPI_Focus::getFocus();
    if (query.init(focus ? focus : "")) return true;
    EvEvent().error(fn, "YVBkpHistoryClient::init(%s) failed.", logValue(focus ? focus : "").c_str());
    return false;
}

}  // namespace

// The data-transfer rows of one job (types 99 and 125), read before the
// job's visibility is checked.
struct EvAdminJobHistory::Transfer {
    MMDataTransferRequest_t request;
    MMDataTransferStreams_t stream;
    MMDataTransferStreamToFiles_t files;
    bool stopped = false;      // type 125: a look-up failed
    bool streamFound = false;  // the clients of the stream are known
};

// ---------------------------------------------------------------------------
// Reply items
// ---------------------------------------------------------------------------

void EvAdminJobHistory::addU32(uint32_t item, uint32_t value) {
    unsigned char b[4];
    put32(b, value);
    add(item, b, 4);
}

void EvAdminJobHistory::addU64(uint32_t item, uint64_t value) {
    unsigned char b[8];
    put64(b, value);
    add(item, b, 8);
}

void EvAdminJobHistory::addText(uint32_t item, const std::string& text) {
    add(item, text.data(), static_cast<uint32_t>(platform::utf8Prefix(text, UINT32_MAX)));
}

void EvAdminJobHistory::addPair(uint32_t item, uint32_t number, const std::string& text) {
    // The text part holds at most 4,099 bytes (a working buffer of 4,100).
    std::string data(4, '\0');
    // The number takes the first four bytes and the text follows without a terminator: number 3
    // with "ab" gives 03 00 00 00 61 62, length 6.
    put32(reinterpret_cast<unsigned char*>(&data[0]), number);
    data.append(text, 0, platform::utf8Prefix(text, 4099));
    add(item, data.data(), static_cast<uint32_t>(data.size()));
}

void EvAdminJobHistory::addStoragePolicy(const JMNWAdminHist90& row) {
    addPair(2231, static_cast<uint32_t>(row.storagePolicyId), row.storagePolicyName);
}

void EvAdminJobHistory::addCopy(const JMNWAdminHist90& row) {
    // Copy id 0 stands for all copies, so "All" is sent then, whatever copyName holds.
    addPair(8015, static_cast<uint32_t>(row.copyId), row.copyId == 0 ? std::string("All") : row.copyName);
}

void EvAdminJobHistory::addLibrary(const JMNWAdminHist90& row) {
    addPair(2049, static_cast<uint32_t>(row.libraryId), row.libraryName);
}

void EvAdminJobHistory::addEntity(uint32_t item, const JMNWAdminHist90& row) {
    if (row.entityId != 0) addPair(item, static_cast<uint32_t>(row.entityId), row.entityName);
}

// Does not stop the reply: further items are still added, and the status goes out when the entry
// point calls end(m_status). A later look-up that succeeds does not set it back; beginForRequest()
// does that for the next reply.
void EvAdminJobHistory::noteDbError() { m_status = GEN_REP_DB_ERROR; }

// ---------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------

void EvAdminJobHistory::prepareReport(genReportBase& report) {
    report.setLocaleId(m_yvLocaleId);
    report.setUserId(static_cast<long>(m_userId));
    // The cached answers hold for one user. The next request may come from another, so they are
    // dropped before any of its rows is checked.
    m_visible.clear();
}

bool EvAdminJobHistory::queryFailed(const char* fn) {
    EvEvent().error(fn, "Error in getting the admin job history.");
    noteDbError();
    return false;
}

// Has to run before beginForRequest(), which tests m_userId, and before prepareReport(), which
// hands the user and the locale to the report. m_lcid is read first because the locale id is
// looked up from it.
void EvAdminJobHistory::takeRequest(const MessageInfo& info) {
    EvExternal external(0);
    m_lcid = external.getLCID(info.message.requestId);
    m_yvLocaleId = external.getYvLocaleId(m_lcid);
    m_userId = info.userId;
}

// After true the caller owes the reply one end(); after false the reply is already closed with
// GEN_REP_FAILURE and the caller just returns. User id 0 is refused here, before the query runs,
// because rows could not be checked against a user.
bool EvAdminJobHistory::beginForRequest(uint32_t replyType, const MessageInfo& info) {
    m_status = GEN_REP_SUCCESS;
    begin(replyType, info.message.requestId, info.socket, true);
    if (m_userId != 0) return true;
    EvEvent().error(replyType == kDetailReply ? "EvAdminJobHistory::onAdminJobHistoryRequest"
                                              : "EvAdminJobHistory::onAdminJobAttemptHistoryRequest",
                    "The request names no requesting user; no jobs are sent.");
    m_status = GEN_REP_FAILURE;
    end(m_status);
    return false;
}

// Works in a fixed order: read the request, bind the query, open the reply, set the remaining
// filters, send the rows, close the reply. Apart from a missing user, whatever can refuse the
// request comes before beginForRequest(), so on those paths no reply has been begun and none has
// to be ended.
bool EvAdminJobHistory::onAdminJobHistoryRequest(MessageInfo* info) {
    static const char* const fn = "EvAdminJobHistory::onAdminJobHistoryRequest";
    EvEvent log;
    if (!info) return false;
    takeRequest(*info);
    const long long requestId = info->message.requestId;

    adminhist::DetailParameters p;
    uint32_t badItem = 0;
    const adminhist::RequestRead read = adminhist::readDetailRequest(
        info->message.itemArea, receivedItemBytes(*info), info->message.itemCount, p, badItem,
        [&](uint32_t id) { log.error(fn, "Unknown type [%ld].", static_cast<long>(id)); });
    if (read == adminhist::RequestRead::valueOutOfRange)
        log.error(fn, "The value of item [%u] is out of range; the request is refused.", badItem);
    if (read == adminhist::RequestRead::rowsOutOfRange)
        log.error(fn, "The row limit [%llu] is out of range; the request is refused.",
                  static_cast<unsigned long long>(p.rows));
    if (read != adminhist::RequestRead::ok) return false;

    YVAdminHistRepClnt query;
    if (!initQuery(query, fn)) return false;
    // The casts of ids and times keep the value, because readDetailRequest() has refused anything
    // above INT64_MAX and has held rows to INT_MAX. options is not checked that way and passes as
    // a 64-bit pattern.
    query.setJobID(static_cast<int64_t>(p.jobId));
    query.setJobIdRange_f(static_cast<int64_t>(p.jobFrom));
    query.setJobIdRange_t(static_cast<int64_t>(p.jobTo));
    query.setNumberOfRows(static_cast<int>(p.rows));
    query.setOptions(static_cast<int64_t>(p.options));
    query.setStartTime(static_cast<int64_t>(p.startTime));
    query.setEndTime(static_cast<int64_t>(p.endTime));
    query.setCloudId(static_cast<int64_t>(p.cloud));

    if (!beginForRequest(kDetailReply, *info)) return false;

    // A bitmap of 0 sets no operation type at all. The shift needs a 64-bit 1, since the table
    // goes up to bit 40: bit 38, for type 124, does not exist in a 32-bit int.
    if (p.opBitmap != 0) {
        for (const BitOp& b : kBitmapOrder)
            if (p.opBitmap & (uint64_t{1} << b.bit)) query.setOpType(b.opType);
    }
    query.setUseAgedData(p.agedData != 0);
    query.setTaskID(static_cast<int64_t>(p.task));
    query.setSubTaskID(static_cast<int64_t>(p.subTask));
    query.setWorkFlowId(static_cast<uint32_t>(p.workflow));
    query.setQueryType(YVAdminHistRepClnt::kQueryDetails);
    query.setUserId(info->userId);
    query.setBkpSetID(static_cast<int64_t>(p.backupSet));
    query.setClientID(static_cast<uint32_t>(p.client));
    query.setSubClientID(static_cast<int64_t>(p.subclient));
    query.setLmPolicyId(static_cast<int64_t>(p.lmPolicy));
    query.setSidbSubstoreId(static_cast<int64_t>(p.sidbStore));
    query.setStoragepolicyId(static_cast<int64_t>(p.storagePolicy));

    const bool ok = getAdminJobDetailInfo(&query, requestId);
    // Status and result are separate: when a look-up for a single row fails, noteDbError() has set
    // m_status to GEN_REP_DB_ERROR, while ok is still true because the query itself went through.
    end(m_status);
    return ok;
}

// Same order of steps as onAdminJobHistoryRequest(), with the job id as the one filter taken from
// the items. A request without an item 2180 queries job id 0.
bool EvAdminJobHistory::onAdminJobAttemptHistoryRequest(MessageInfo* info) {
    static const char* const fn = "EvAdminJobHistory::onAdminJobAttemptHistoryRequest";
    EvEvent log;
    if (!info) return false;
    takeRequest(*info);
    const long long requestId = info->message.requestId;

    uint64_t jobId = 0;
    const adminhist::RequestRead read = adminhist::readAttemptRequest(
        info->message.itemArea, receivedItemBytes(*info), info->message.itemCount, jobId,
        [&](uint32_t id) { log.error(fn, "Unknown type [%lu].", static_cast<unsigned long>(id)); });
    if (read == adminhist::RequestRead::valueOutOfRange)
        log.error(fn, "The job id is out of range; the request is refused.");
    if (read != adminhist::RequestRead::ok) return false;

    YVAdminHistRepClnt query;
    if (!initQuery(query, fn)) return false;
    query.setJobID(static_cast<int64_t>(jobId));
    query.setQueryType(YVAdminHistRepClnt::kQueryAttempts);
    query.setUserId(info->userId);
    if (!beginForRequest(kAttemptReply, *info)) return false;
    const bool ok = getAdminJobAttemptHistoryInfo(&query, requestId);
    end(m_status);
    return ok;
}

// ---------------------------------------------------------------------------
// Visibility
// ---------------------------------------------------------------------------

bool EvAdminJobHistory::checkEntity(genReportBase& report, uint64_t clientId, uint64_t entityType, uint64_t entityId) {
    // Answers are kept for the request: many jobs name the same entities.
    const auto key = std::make_tuple(clientId, entityType, entityId);
    const auto known = m_visible.find(key);
    if (known != m_visible.end()) return known->second;
    bool answered = true;
    const bool visible = report.canUserSeeNode(clientId, 0, 0, 0, 0, entityType, entityId, &answered);
    // A check that could not be answered counts as not visible, so the row is left out and the
    // reply ends with a database error. The answer is not cached, so the next row that names the
    // entity asks again.
    if (!answered) {
        noteDbError();
        return false;
    }
    m_visible.emplace(key, visible);
    return visible;
}

// Each entity that the row names has to be visible, and the first refusal decides. A row of type
// 124 with storage policy 7, entity 5 and no library is checked for (2231, 7) and (9818, 5); its
// hive cell is not asked about. transfer is null except for types 99 and 125 of the detail reply.
bool EvAdminJobHistory::rowVisible(genReportBase& report, const JMNWAdminHist90& row, const Transfer* transfer) {
    bool named = false;
    auto check = [&](uint64_t clientId, uint64_t type, uint64_t id) {
        named = true;
        return checkEntity(report, clientId, type, id);
    };
    if (row.storagePolicyId != 0 && !check(0, 2231, static_cast<uint64_t>(row.storagePolicyId))) return false;
    if (row.libraryId > 0 && !check(0, 2049, static_cast<uint64_t>(row.libraryId))) return false;
    const uint32_t entityItem = entityItemFor(row.opType);
    if (entityItem != 0 && row.entityId > 0 && !check(0, entityItem, static_cast<uint64_t>(row.entityId))) return false;
    if (transfer && transfer->streamFound) {
        // A client goes in as the first argument with type and id 0, whereas the other checks pass
        // client 0 and an item id as the type.
        for (int32_t client : {transfer->stream.firstClientId, transfer->stream.secondClientId})
            if (client > 0 && !check(static_cast<uint64_t>(client), 0, 0)) return false;
    }
    // A row that names no entity would otherwise pass without a question, so its hive cell (2018)
    // decides. check() sets named itself, which keeps this fallback right when another check is
    // added above.
    if (!named) return checkEntity(report, 0, 2018, static_cast<uint64_t>(row.hiveCellId > 0 ? row.hiveCellId : 0));
    return true;
}

// ---------------------------------------------------------------------------
// Detail reply
// ---------------------------------------------------------------------------

std::string EvAdminJobHistory::timeText(long long time) const {
    // Time 0 counts as no time, so the text item goes out empty instead of with a formatted date;
    // the number item beside it still carries 0.
    if (time == 0) return std::string();
    char buffer[YVTIME_BUFFER_SIZE];
    buffer[0] = '\0';
    return YvTime(time, buffer, static_cast<long>(m_lcid));
}

// Starts from the general name of the operation type and replaces it when the row tells the kind
// of job more closely; type 62 instead gets the name from its details added in brackets. Rows that
// meet none of the conditions keep the general name.
std::string EvAdminJobHistory::jobTypeName(genReportBase& report, const JMNWAdminHist90& row) {
    char buffer[4100];
    buffer[0] = '\0';
    report.getAdminTypeName(buffer, sizeof buffer, static_cast<int>(row.opType));
    std::string name = buffer;
    EvEvent ev;
    ev.setLocaleId(m_yvLocaleId);
    auto catalogue = [&](uint32_t id) {
        char text[4100];
        ev.evPrintf(id, text, sizeof text, 0);
        return std::string(text);
    };
    const int64_t op = row.opType;
    if (op == 35 && row.subKind >= 1 && row.subKind <= 3) {
        static const uint32_t ids[] = {0x23000657, 0x23000658, 0x2300076A};
        // The condition above holds subKind to 1 through 3, so it can index the table: 2 picks
        // 0x23000658.
        name = catalogue(ids[row.subKind - 1]);
    } else if (op == 36 && row.subKind == 1) {
        name = catalogue(0x23000659);
    } else if (op == 38 && row.nameCode == 58) {
        name = catalogue(0x23000622);
    } else if (op == 62 && !row.detailsXml.empty()) {
        CNMessageBase details("JobManager::AdminJobDetailsXml");
        std::string inner;
        if (details.isValid() && details.unserialize(row.detailsXml) == 0)
            inner = details.getObject("jobInfo").getString("name");
        name += " (" + inner + ")";
    } else if (op == 90 && !row.text9569.empty()) {
        name = row.text9569;
    } else if (op == 125) {
        name = catalogue(0x23000B79);
    } else if ((op == 31 || op == 106 || op == 141) && row.entityId != 0) {
        // Bit 0x40 of subKind chooses between the two names, so 0x40 and 0x41 both give the first;
        // type 141 gets it whatever the bit says.
        if ((row.subKind & 0x40) != 0 || op == 141)
            name = catalogue(0x2300113E);
        else
            name = catalogue(0x23000CD3);
    }
    return name;
}

bool EvAdminJobHistory::getAdminJobDetailInfo(YVAdminHistRepClnt* query, long long /*requestId*/) {
    static const char* const fn = "EvAdminJobHistory::getAdminJobDetailInfo";
    genReportBase report(0, 0);
    prepareReport(report);
    // The rows are sent as the query reads them: none is kept.
    const int rc = query ? query->fetchAdminHistory([&](JMNWAdminHist90& row) {
        addDetailJob(report, row);
        return true;
    })
                         : 0;
    // A null query gives 0 and counts as a failure, like any result but 1. Items of rows read
    // before the failure have been added already; the status set in queryFailed() then marks the
    // list as incomplete.
    return rc == 1 ? true : queryFailed(fn);
}

// For types 99 and 125 the transfer is read before rowVisible() is called, because the clients of
// its stream belong to the check. Checking first would leave those clients out of the decision.
void EvAdminJobHistory::addDetailJob(genReportBase& report, const JMNWAdminHist90& row) {
    static const char* const fn = "EvAdminJobHistory::getAdminJobDetailInfo";
    if (row.opType == 99 || row.opType == 125) {
        Transfer transfer;
        MMDebug mmLog;
        MMMiscDB mm(mmLog);
        EvEvent log;
        // DB_NO_DATA leaves the status alone, and other codes are noted as database errors. Either
        // way type 125 stops: the remaining look-ups are skipped and addTransferItems() sends
        // nothing, while the rest of the row can still go out.
        auto failed = [&](int rc) {
            if (rc != 0 && rc != DB_NO_DATA) noteDbError();
            if (row.opType == 125) transfer.stopped = true;
        };
        // Each look-up feeds the next: the request gives the transferId for the stream, and the
        // stream gives the streamId for the files.
        int rc = mm.getTransferRequestInfoByJobId(row.jobId, transfer.request, nullptr);
        if (rc != 0) {
            log.error(fn, "Unable to get TransferRequestInfo from MMDataTransferRequest table for jobId [%lld].",
                      static_cast<long long>(row.jobId));
            failed(rc);
        }
        if (!transfer.stopped) {
            rc = mm.getTransferStreamInfoByTransferId(transfer.request.transferId, transfer.stream, nullptr);
            if (rc != 0) {
                log.error(fn,
                          "Unable to get TransferRequestInfo from MMDataTransferStreams table for transferId "
                          "[%d].",
                          transfer.request.transferId);
                failed(rc);
            } else {
                transfer.streamFound = true;
            }
        }
        if (!transfer.stopped) {
            rc = mm.getFilesInfoForStreamId(transfer.stream.streamId, transfer.files);
            if (rc != 0) {
                log.error(fn,
                          "Unable to get TransferRequestInfo from MMDataTransferStreamToFiles table for streamId "
                          "[%d].",
                          transfer.stream.streamId);
                failed(rc);
            }
        }
        if (rowVisible(report, row, &transfer)) addDetailRow(report, row, &transfer);
    } else if (rowVisible(report, row, nullptr)) {
        addDetailRow(report, row, nullptr);
    }
}

// Sends one job as a run of items closed by kRunItem. Nothing in here checks visibility again, so
// it may be called only for a row that rowVisible() has passed. The part that depends on the
// operation type is left to addTypeItems(), and its place between the common items is part of the
// reply's order.
void EvAdminJobHistory::addDetailRow(genReportBase& report, const JMNWAdminHist90& row, Transfer* transfer) {
    const int64_t op = row.opType;
    if (op == 35 || op == 36) addU32(9620, static_cast<uint32_t>(row.subKind));
    addPair(5789, static_cast<uint32_t>(op), jobTypeName(report, row));
    addU64(2180, static_cast<uint64_t>(row.jobId));
    char status[1024];
    status[0] = '\0';
    report.fillStatus(static_cast<int>(row.status), status, sizeof status, false, false);
    addPair(5755, static_cast<uint32_t>(row.status), status);
    addText(4153, timeText(row.startTime));
    addU32(4201, static_cast<uint32_t>(row.startTime));
    addText(4154, timeText(row.endTime));
    addU32(4202, static_cast<uint32_t>(row.endTime));
    addU32(4302, static_cast<uint32_t>(row.value4302));
    addU32(9067, static_cast<uint32_t>(row.value9067));
    addText(4303, row.text4303);
    addText(2758, row.text2758);
    addPair(2071, 0, row.text2071);
    if (row.value4302 == 3) {
        if (!row.text9702.empty()) addPair(9702, static_cast<uint32_t>(row.id9702), row.text9702);
        if (!row.text9701.empty()) addPair(9701, static_cast<uint32_t>(row.id9701), row.text9701);
    }
    addTypeItems(row, transfer);
    addText(2407, row.text2407);
    addBigItem(9368, row.detailsXml.data(), row.detailsXml.size());
    addText(9492, row.text9492);
    if ((op == 64 || op == 112) && row.appId != 0) addIdentityItems(row);
    if (op == 124) {
        addEntity(9818, row);
        addU64(4161, static_cast<uint64_t>(row.count1));
        addU64(2775, static_cast<uint64_t>(row.count2));
        // 4167 takes indexCount3 and stands between the items of count2 and count3, so these items
        // are not a plain run of the count fields.
        addU64(4167, static_cast<uint64_t>(row.indexCount3));
        addU64(4163, static_cast<uint64_t>(row.count3));
    }
    addU32(kRunItem, 0);
}

void EvAdminJobHistory::addIdentityItems(const JMNWAdminHist90& row) {
    // The application id names a subclient of the row's managed domain.
    ApplicationId app(ApplicationId::kSubclient, row.appId);
    const int rc = app.getApplicationId(nullptr);
    if (rc != 0 && rc != DB_NO_DATA) {
        EvEvent().error("EvAdminJobHistory::getAdminJobDetailInfo", "Error [%d] reading application [%d].", rc,
                        row.appId);
        noteDbError();
    }
    const AppIdInfo info = app.getAppIdInfo();
    addU32(2018, static_cast<uint32_t>(row.hiveCellId));
    addU32(2009, static_cast<uint32_t>(info.backupSetId));
    addU32(2230, static_cast<uint32_t>(info.subclientId));
    addU32(2011, static_cast<uint32_t>(info.clientGroupId));
    addU32(2013, static_cast<uint32_t>(info.copyId));
    addU32(2012, static_cast<uint32_t>(info.storagePolicyId));
}

// Shared by both replies for type 53. The callers test entityId first; without that, addEntity()
// would skip its item and block 2778 would go out alone.
void EvAdminJobHistory::addEntityValues(const JMNWAdminHist90& row) {
    addEntity(15923, row);
    unsigned char b[8];
    put32(b, static_cast<uint32_t>(row.entityValueA));
    put32(b + 4, static_cast<uint32_t>(row.entityValueB));
    add(2778, b, sizeof b);
}

// Types with a case of their own are finished in the switch and return. The others go on to the
// shared tail, where four flags choose the starting point; a type found in neither place, such as
// 124, adds nothing here. A look-up error marks the status and does not stop the row.
void EvAdminJobHistory::addTypeItems(const JMNWAdminHist90& row, Transfer* transfer) {
    const int64_t op = row.opType;
    YVManageDBForJM jm;
    switch (op) {
        case 10: {
            addU32(5758, static_cast<uint32_t>(row.agingA));
            addU32(5759, static_cast<uint32_t>(row.agingB));
            // err is kept apart from the answer so that a failed look-up is not taken for a plain
            // no: 9704 is still sent, but the reply ends with a database error.
            int err = 0;
            const bool granular = jm.IsGranularArchPrune(row.jobId, &err);
            if (err != 0) noteDbError();
            addU32(9704, granular ? 1 : 0);
            return;
        }
        case 11:
            addStoragePolicy(row);
            addU32(7321, static_cast<uint32_t>(row.subKind));
            addText(5760, row.text5760);
            addText(7322, row.text7322);
            addU32(5761, static_cast<uint32_t>(row.value5761));
            addText(11138, row.text11138);
            addU32(5767, static_cast<uint32_t>(row.value5767));
            addU32(5768, static_cast<uint32_t>(row.value5768));
            addU64(10241, static_cast<uint64_t>(row.count5));
            return;
        case 20:
        case 32: {
            unsigned char b[12];
            put32(b, static_cast<uint32_t>(row.count1));
            put32(b + 4, static_cast<uint32_t>(row.count2));
            put32(b + 8, static_cast<uint32_t>(row.count3));
            add(8557, b, sizeof b);
            addLibrary(row);
            return;
        }
        case 21:
            addPair(8560, static_cast<uint32_t>(row.inventoryType), getInventoryTypeName(row.inventoryType));
            addLibrary(row);
            return;
        case 36: {
            unsigned char b[24];
            put64(b, static_cast<uint64_t>(row.count4));
            put64(b + 8, static_cast<uint64_t>(row.count2));
            put64(b + 16, static_cast<uint64_t>(row.count5));
            add(28565, b, sizeof b);
            return;
        }
        case 39:
        case 90:
            addPair(9569, static_cast<uint32_t>(row.id9569), row.text9569);
            addEntity(2025, row);
            return;
        case 41:
        case 42: {
            std::vector<long long> ids;
            std::vector<std::string> names;
            int err = 0;
            // ids and names run side by side, so two options give two 2240 items. names has to be
            // at least as long as ids.
            if (jm.getJobOptions(row.hiveCellId, row.jobId, 6, ids, names, nullptr, &err)) {
                for (size_t i = 0; i < ids.size(); ++i) addPair(2240, static_cast<uint32_t>(ids[i]), names[i]);
            }
            if (err != 0) noteDbError();
            return;
        }
        case 79: addText(16035, row.text16035); return;
        case 80:
        case 131: {
            addStoragePolicy(row);
            addCopy(row);
            long long value = 0;
            int err = 0;
            // 5788 is sent in either case: when the call returns false, value is set back to 0 in
            // case it was changed.
            if (!jm.getJobOptions(row.hiveCellId, row.jobId, 37, value, nullptr, nullptr, &err)) value = 0;
            if (err != 0) noteDbError();
            addU32(5788, static_cast<uint32_t>(value));
            addEntity(9649, row);
            return;
        }
        case 89:
        case 108: addEntity(2025, row); return;
        case 99:
            addStoragePolicy(row);
            if (transfer) addTransferItems(row, *transfer);
            return;
        case 125:
            addLibrary(row);
            if (transfer) addTransferItems(row, *transfer);
            return;
        default: break;
    }

    // Types that share a tail: 113 -> 13 -> 112 -> 31.
    const bool chain113 = op == 113;
    const bool chain13 = chain113 || op == 13 || op == 74 || op == 104;
    const bool chain112 = chain13 || op == 112;
    const bool chain31 = chain112 || op == 31 || op == 53 || op == 103 || op == 106 || op == 141;
    if (chain113) {
        addEntity(2025, row);
        addU64(2775, static_cast<uint64_t>(row.value2775));
    }
    if (chain13) {
        addU32(5757, static_cast<uint32_t>(row.value5757));
        addU64(9483, static_cast<uint64_t>(row.value9483));
    }
    if (chain112) {
        if (!row.text2012.empty()) addPair(2012, static_cast<uint32_t>(row.id2012), row.text2012);
        if (!row.text2013.empty()) addPair(2013, static_cast<uint32_t>(row.appId), row.text2013);
    }
    if (!chain31) return;
    if (row.hasEntryList) {
        for (const JMNWAdminHistEntry& e : row.entries) {
            // The text follows the 20 fixed bytes without a terminator, so its length is the item
            // length less 20: a text of three bytes makes an item of 23.
            std::string data(20, '\0');
            auto* b = reinterpret_cast<unsigned char*>(&data[0]);
            put64(b, static_cast<uint64_t>(e.first));
            put64(b + 8, static_cast<uint64_t>(e.second));
            put32(b + 16, static_cast<uint32_t>(e.third));
            data += e.text;
            add(2753, data.data(), static_cast<uint32_t>(data.size()));
        }
    }
    addU64(2754, static_cast<uint64_t>(row.value2754));
    addStoragePolicy(row);
    addCopy(row);
    if (op == 31 || op == 106 || op == 141) {
        addU32(7989, static_cast<uint32_t>(row.subKind));
        addEntity(9649, row);
    }
    if (op == 53 && row.entityId != 0) {
        addEntityValues(row);
    }
}

void EvAdminJobHistory::addTransferItems(const JMNWAdminHist90& row, Transfer& transfer) {
    // Only type 125 can have stopped set. Its row then carries the library item but neither client
    // blocks nor sizes.
    if (transfer.stopped) return;
    constexpr size_t kBlock = 2304, kName = 256, kPath = 2048;
    // Sends the block whether or not the client can be read, so that both items are there; without
    // a name the path is left out too and the block stays zero. An id of 0 or less is treated as
    // DB_NO_DATA without a look-up. The zero fill also supplies the terminators, since each text
    // is held to one byte less than its field.
    auto clientBlock = [&](uint32_t item, int32_t clientId, bool display, const char* path) {
        std::vector<unsigned char> block(kBlock, 0);
        std::string name;
        const int rc = clientId > 0 ? readClientName(clientId, display, name) : DB_NO_DATA;
        if (rc == 0) {
            putText(block.data(), kName - 1, name);
            putText(block.data() + kName, kPath - 1, path);
        } else if (rc != DB_NO_DATA) {
            EvEvent().error("EvAdminJobHistory::getAdminJobDetailInfo", "Error [%d] reading client [%d].", rc,
                            clientId);
            noteDbError();
        }
        add(item, block.data(), kBlock);
    };
    clientBlock(16090, transfer.stream.secondClientId, true, transfer.files.thirdText);
    clientBlock(16072, transfer.stream.firstClientId, false, transfer.files.secondText);
    // Megabytes are sent as bytes: 3 becomes 3145728.
    addU64(4159, static_cast<uint64_t>(transfer.stream.firstSizeMB) * kMegabyte);
    if (row.opType == 125) {
        addU64(16262, static_cast<uint64_t>(transfer.stream.secondSizeMB) * kMegabyte);
        // Subtracted as unsigned numbers because signed overflow is undefined; the cast back gives
        // the signed difference.
        const int64_t diff = static_cast<int64_t>(static_cast<uint64_t>(transfer.stream.firstSizeMB) -
                                                  static_cast<uint64_t>(transfer.stream.secondSizeMB));
        const int64_t rate = transfer.stream.rate;
        int64_t seconds = 0;
        // Sizes of 500 and 200 with a rate of 10 give 300 / 10 = 30. A rate of 0 gives 0 instead
        // of a division by zero, and INT64_MIN / -1 is kept out because its result does not fit 64
        // bits.
        if (rate != 0 && !(rate == -1 && diff == INT64_MIN)) seconds = diff / rate;
        addU64(2773, static_cast<uint64_t>(seconds));
    }
}

// ---------------------------------------------------------------------------
// Attempt reply
// ---------------------------------------------------------------------------

bool EvAdminJobHistory::getAdminJobAttemptHistoryInfo(YVAdminHistRepClnt* query, long long requestId) {
    static const char* const fn = "EvAdminJobHistory::getAdminJobAttemptHistoryInfo";
    genReportBase report(0, 0);
    prepareReport(report);
    // Called without a row callback, unlike in the detail reply: the rows are needed as a list,
    // since the attempts may go out only after each job row has been checked. The references below
    // point into the query, which must outlive them.
    if (!query || query->fetchAdminHistory() != 1) return queryFailed(fn);
    const std::vector<JMNWAdminAttemptHist>& attempts = query->getAdminAtmptHistoryList();
    const std::vector<JMNWAdminHist90>& rows = query->getAdminHistoryList();

    // The attempts belong to the job: they go out only when there is a job
    // row and the user may see every one.
    bool allVisible = !rows.empty();
    // Created by the first visible row of type 53 and used again for later ones.
    std::unique_ptr<yvReportInfoServer> ciServer;
    for (const JMNWAdminHist90& row : rows) {
        // A hidden row loses its own items and also holds back all attempts. With two rows of
        // which one is hidden, the visible row's job-level items are sent, but no attempt is.
        if (!rowVisible(report, row, nullptr)) {
            allVisible = false;
            continue;
        }
        addJobLevelAttemptItems(row, requestId, ciServer);
    }
    // Withheld attempts are not an error: the result is true and the status stays as the checks
    // left it.
    if (!allVisible) return true;

    for (const JMNWAdminAttemptHist& a : attempts) {
        addU32(4164, static_cast<uint32_t>(a.value4164));
        addPair(5763, static_cast<uint32_t>(a.id5763), a.text5763);
        char status[1024];
        status[0] = '\0';
        report.fillStatus(static_cast<int>(a.status), status, sizeof status, false, false);
        addPair(5755, static_cast<uint32_t>(a.status), status);
        addText(4153, timeText(a.startTime));
        char duration[1024];
        YvDuration(a.duration, duration, sizeof duration);
        addText(4152, duration);
        addU64(2759, static_cast<uint64_t>(a.value2759));
        addText(4154, timeText(a.endTime));
        addU32(4201, static_cast<uint32_t>(a.startTime));
        addU32(4202, static_cast<uint32_t>(a.endTime));
        addText(4303, a.text4303);
        addU32(kRunItem, 0);
    }
    return true;
}

// Sends what the attempt reply says about the job as a whole, ahead of the attempts and without a
// closing kRunItem of its own. Item 2754 goes out for each type; a type without a branch below
// adds nothing more.
void EvAdminJobHistory::addJobLevelAttemptItems(const JMNWAdminHist90& row, long long requestId,
                                                std::unique_ptr<yvReportInfoServer>& ciServer) {
    static const char* const fn = "EvAdminJobHistory::getAdminJobAttemptHistoryInfo";
    const int64_t op = row.opType;
    addU64(2754, static_cast<uint64_t>(row.value2754));
    if (op == 103 || op == 112) {
        addU64(4162, static_cast<uint64_t>(row.value2775));
        addU64(2775, static_cast<uint64_t>(row.value2775));
        addEntity(15923, row);
        // For type 112, and for 92 below, this sends the details XML alone, because
        // addMorvaneClientListStatusItems() returns at once for both.
        if (op == 112) addMorvaneClientList(m_yvLocaleId, row.detailsXml, static_cast<int>(op));
    } else if (op == 53) {
        if (!ciServer) ciServer.reset(new yvReportInfoServer(nullptr, m_yvLocaleId));
        long long c1 = 0, c2 = 0, c3 = 0, c4 = 0;
        // The counts of the row are the fallback when the call returns false. The items do not
        // follow the order of the counts: with c1 to c4 at 10, 20, 30 and 40, item 4162 gets 20,
        // 4163 gets 10, 4166 gets 40 and 4167 gets 30.
        if (!ciServer->getCIJobCountDetails(requestId != 0, row.jobId, c1, c2, c3, c4)) {
            c1 = row.indexCount1;
            c2 = row.indexCount2;
            c3 = row.indexCount3;
            c4 = row.indexCount4;
        }
        addU64(4162, static_cast<uint64_t>(c2));
        addU64(4163, static_cast<uint64_t>(c1));
        addU64(4166, static_cast<uint64_t>(c4));
        addU64(4167, static_cast<uint64_t>(c3));
        addU64(2775, static_cast<uint64_t>(row.value2775));
        addU64(2777, static_cast<uint64_t>(row.value2777));
        addU64(2779, static_cast<uint64_t>(row.value2779));
        if (row.entityId != 0) {
            addEntityValues(row);
        }
    } else if (op == 35 || op == 67 || op == 68 || op == 92) {
        addMorvaneClientList(m_yvLocaleId, row.detailsXml, static_cast<int>(op));
    } else if (op == 41) {
        MMStorageValidationHistory rec(nullptr);
        rec.setWhere("JobId = ? AND HiveCellId = ?");
        rec.setWhereValues({DBBindValue::ofInt(row.jobId), DBBindValue::ofInt(2)});
        // The callback is empty because the values are taken from the record afterwards. v refers
        // into rec, so rec must not be read into again before the items are added.
        const int rc = yvdbrow::readOneRow(rec, rec.getDataPtr(), [] {});
        if (rc == 0) {
            const MMStorageValidationHistory_t& v = *rec.getDataPtr();
            addPair(2049, 0, v.LibraryName);
            addPair(2240, 0, v.DriveName);
            unsigned char b[8];
            put32(b, static_cast<uint32_t>(v.WriteThroughtputInMBPerSec));
            put32(b + 4, static_cast<uint32_t>(v.ReadThroughtputInMBPerSec));
            add(8488, b, sizeof b);
            // Multiplied and sent as 64 bits, since 5,000 megabytes make 5242880000 bytes, more
            // than 32 bits can hold.
            addU64(9483, static_cast<uint64_t>(static_cast<int64_t>(v.DataSizeInMB)) * kMegabyte);
        } else if (rc != DB_NO_DATA) {
            EvEvent().error(fn, "Error [%d] reading the storage validation of job [%lld].", rc,
                            static_cast<long long>(row.jobId));
            noteDbError();
        }
    } else if (op == 111) {
        MMTapetoTapeCopyInfo rec(nullptr);
        rec.setWhere("JobId = ?");
        rec.setWhereValues({DBBindValue::ofInt(row.jobId)});
        const int rc = yvdbrow::readOneRow(rec, rec.getDataPtr(), [] {});
        // Everything below depends on this row, so without it no further item is sent. DB_NO_DATA
        // is passed over quietly; other codes are logged and mark the status.
        if (rc != 0) {
            if (rc != DB_NO_DATA) {
                EvEvent().error(fn, "Error [%d] reading the tape copy of job [%lld].", rc,
                                static_cast<long long>(row.jobId));
                noteDbError();
            }
            return;
        }
        const MMTapetoTapeCopyInfo_t& copy = *rec.getDataPtr();
        // Judges the result of each look-up below. A failure does not end the branch: the pair is
        // still sent with its id, and the text stays empty if nothing filled it.
        auto lookup = [&](const char* what, int lrc) {
            if (lrc != 0 && lrc != DB_NO_DATA) {
                EvEvent().error(fn, "Error [%d] reading the %s of job [%lld].", lrc, what,
                                static_cast<long long>(row.jobId));
                noteDbError();
            }
        };
        MMMedia media(nullptr);
        auto barcode = [&](int mediaId) {
            std::string code;
            // media serves both barcodes, so the clauses of the first look-up are cleared before
            // the second sets its own. The callback copies the barcode into a string of its own,
            // because the next call reads into the same record.
            media.resetClauses();
            media.setWhere("MediaId = ?");
            media.setWhereValues({DBBindValue::ofInt(mediaId)});
            lookup("medium",
                   yvdbrow::readOneRow(media, media.getDataPtr(), [&] { code = media.getDataPtr()->BarCode; }));
            return code;
        };
        addPair(16266, static_cast<uint32_t>(copy.SourceMediaId), barcode(copy.SourceMediaId));
        addPair(16267, static_cast<uint32_t>(copy.TargetMediaId), barcode(copy.TargetMediaId));
        MMLibrary library(nullptr);
        auto alias = [&](int libraryId) {
            std::string name;
            library.resetClauses();
            library.setWhere("LibraryId = ?");
            library.setWhereValues({DBBindValue::ofInt(libraryId)});
            lookup("library", yvdbrow::readOneRow(library, library.getDataPtr(), [&] {
                       name = library.getDataPtr()->AliasName;
                   }));
            return name;
        };
        addPair(2049, static_cast<uint32_t>(copy.SourceLibraryId), alias(copy.SourceLibraryId));
        addPair(16268, static_cast<uint32_t>(copy.TargetLibraryId), alias(copy.TargetLibraryId));
        std::string agent;
        // An id of 0 or less is not looked up; 2048 then goes out with an empty name.
        if (copy.SourceMediaAgentId > 0) lookup("media agent", YVClient(copy.SourceMediaAgentId).getDisplayName(agent));
        addPair(2048, static_cast<uint32_t>(copy.SourceMediaAgentId), agent);
        addU64(4159, static_cast<uint64_t>(static_cast<int64_t>(copy.DataToCopyMB)) * kMegabyte);
        addU64(16262, static_cast<uint64_t>(static_cast<int64_t>(copy.DataCopiedMB)) * kMegabyte);
    }
}

// ---------------------------------------------------------------------------
// Client status of update jobs
// ---------------------------------------------------------------------------

void EvAdminJobHistory::addMorvaneClientList(int localeId, std::string detailsXml, int operationType) {
    // The XML has to be added before it is moved into the next call, because its content is
    // unspecified after the move. It is passed on even when empty, whereas the client blocks need
    // something to parse and are skipped then.
    addBigItem(9368, detailsXml.data(), detailsXml.size());
    if (!detailsXml.empty()) addMorvaneClientListStatusItems(localeId, std::move(detailsXml), operationType);
}

void EvAdminJobHistory::addMorvaneClientListStatusItems(int localeId, std::string detailsXml, int operationType) {
    if (operationType != 35 && operationType != 67 && operationType != 68 && operationType != 79) return;
    static const char* const fn = "addMorvaneClientListStatusItems";
    EvEvent log;
    CNMessageBase details("JobManager::AdminJobDetailsXml");
    if (!details.isValid()) {
        log.debug(fn, "Failed to Initialize JobManager::AdminJobDetailsXml.");
        return;
    }
    // The caller has already sent the raw XML, so a text that cannot be parsed costs the reply
    // only its client blocks: a debug line is written and the status is left alone.
    if (details.unserialize(detailsXml) != 0) {
        log.debug(fn, "Failed to unserialize JobManager::AdminJobDetailsXml.");
        return;
    }
    using B = YVClientStatusBlock;
    YVManageDBForJM jm;
    for (const CNMessageBase& entry : details.getObject("updateStatus").getList("clients")) {
        const std::string textA = entry.getString("statusText");
        const std::string textB = entry.getString("statusMessage");
        // A client without a status message gets no block, even if it has a status text.
        if (textB.empty()) continue;
        unsigned char block[B::kSize];
        // putText() writes neither padding nor terminator, so without this the gaps in the block
        // would carry whatever the stack held.
        std::memset(block, 0, sizeof block);
        put32(block, static_cast<uint32_t>(entry.getInt64("clientNumber")));
        putText(block + B::kTextAOffset, B::kTextAMax, textA);
        // With locale 0 and a text A, the block carries the number and text A, and text B stays
        // zero. Otherwise text B is filled in and localizeBeforeSend() gets the block, which has
        // to happen after both texts are in place and before add() sends it.
        if (localeId != 0 || textA.empty()) {
            putText(block + B::kTextBOffset, B::kTextBMax, textB);
            jm.localizeBeforeSend(reinterpret_cast<char*>(block), localeId);
        }
        add(9663, block, sizeof block);
    }
}
