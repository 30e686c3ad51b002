// The exported request handler of the administrative job history.
//
// Another module of the platform constructs EvAdminJobHistory and calls one
// entry point per request on its own thread:
//   onAdminJobHistoryRequest         details of the administrative jobs that
//                                    match the request's filters, reply 5753
//   onAdminJobAttemptHistoryRequest  the attempts of one job, reply 5766
//
// A request's item area holds items of a 32-bit id, a 32-bit length and the
// data, back to back, in the host's byte order (little-endian); numbers in
// the data are little-endian unsigned integers of 1 to 8 bytes,
// zero-extended.  The walk never reads past the bytes that actually arrived
// (MessageInfo::receivedBytes, at most the item area), stops at the
// requester's item count, and ends at an item whose header or data would
// run past those bytes or whose data is longer than 4,104 bytes.  A request
// without the run item 2052 before the walk ends gets no reply (false).
// A parameter whose value does not fit its query setter (a row limit above
// 2^31 - 1, a 64-bit id or time above 2^63 - 1) refuses the request the same
// way, with a log line.
//
// Reply items are laid out as the reply's readers expect: numbers
// little-endian, texts without a terminating zero, fixed-size blocks as
// given in EvAdminJobHistoryRequests.cpp.
//
// Visibility: every job row is checked for the requesting user (both
// requests) on each entity it names: its storage policy, its library, its
// associated entity (under the item id it is sent with: 2025, 9649, 15923 or
// 9818), the clients of its data-transfer blocks; a row that names none is
// checked on its managed domain.  A job the user may not see sends no item.
// A check that cannot be answered hides the job too.
//
// The status a reply ends with (statuses of genRepStatus.h):
//   0 (GEN_REP_SUCCESS)   every row could be read and checked;
//   3 (GEN_REP_DB_ERROR)  the query failed (no job items), or a record
//                         look-up or a visibility check met a database
//                         error (the items are sent as far as they could be
//                         read);
//   1 (GEN_REP_FAILURE)   the request carries no requesting user (no items).
// Peers that took an ended reply for "no jobs" must read the status: a
// failed query no longer ends with 0.
#pragma once

#include "EvAdminJobHistoryItems.h"
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "EvReturnData.h"
#include "genRepStatus.h"

struct MessageInfo;
class YVAdminHistRepClnt;
struct JMNWAdminHist90;
class genReportBase;
class yvReportInfoServer;

class __attribute__((visibility("default"))) EvAdminJobHistory : public EvReturnData {
public:
    static constexpr uint32_t kDetailReply = 5753;
    static constexpr uint32_t kAttemptReply = 5766;
    static constexpr size_t kCopyBufferSize = adminhist::kCopyBufferSize;
    static constexpr uint32_t kRunItem = adminhist::kRunItem;

    EvAdminJobHistory() = default;
    virtual ~EvAdminJobHistory() = default;
    EvAdminJobHistory(const EvAdminJobHistory&) = delete;
    EvAdminJobHistory& operator=(const EvAdminJobHistory&) = delete;

    bool onAdminJobHistoryRequest(MessageInfo* info);
    bool onAdminJobAttemptHistoryRequest(MessageInfo* info);

    // Fill the reply that the entry points have begun; false when the query
    // fails.
    virtual bool getAdminJobDetailInfo(YVAdminHistRepClnt* query, long long requestId);
    virtual bool getAdminJobAttemptHistoryInfo(YVAdminHistRepClnt* query, long long requestId);

    // Item 9368 (the job's details XML) and, when the XML is not empty, the
    // client status items 9663 of an update job.
    void addMorvaneClientList(int localeId, std::string detailsXml, int operationType);
    void addMorvaneClientListStatusItems(int localeId, std::string detailsXml, int operationType);

    // The requester's locale number and platform locale id of the request
    // being served.
    unsigned int getLcid() const { return m_lcid; }
    int getYvLocaleId() const { return m_yvLocaleId; }
    // The status the last reply ended with.
    int32_t replyStatus() const { return m_status; }

private:
    struct Transfer;

    void takeRequest(const MessageInfo& info);
    // Sets the report object up for the request and forgets the visibility
    // answers of an earlier one.
    void prepareReport(genReportBase& report);
    // Logs a failed query and notes status 3; false.
    bool queryFailed(const char* fn);
    void addDetailJob(genReportBase& report, const JMNWAdminHist90& row);
    bool beginForRequest(uint32_t replyType, const MessageInfo& info);
    bool rowVisible(genReportBase& report, const JMNWAdminHist90& row, const Transfer* transfer);
    bool checkEntity(genReportBase& report, uint64_t clientId, uint64_t entityType, uint64_t entityId);
    void addDetailRow(genReportBase& report, const JMNWAdminHist90& row, Transfer* transfer);
    void addTypeItems(const JMNWAdminHist90& row, Transfer* transfer);
    // Item 15923 (the row's entity) and item 2778 (its two values).
    void addEntityValues(const JMNWAdminHist90& row);
    void addTransferItems(const JMNWAdminHist90& row, Transfer& transfer);
    void addJobLevelAttemptItems(const JMNWAdminHist90& row, long long requestId,
                                 std::unique_ptr<yvReportInfoServer>& ciServer);
    std::string jobTypeName(genReportBase& report, const JMNWAdminHist90& row);
    // A time as text for the requester's locale; empty for 0.
    std::string timeText(long long time) const;
    void addIdentityItems(const JMNWAdminHist90& row);
    void noteDbError();

    void addU32(uint32_t item, uint32_t value);
    void addU64(uint32_t item, uint64_t value);
    void addText(uint32_t item, const std::string& text);
    void addPair(uint32_t item, uint32_t number, const std::string& text);
    void addStoragePolicy(const JMNWAdminHist90& row);
    void addCopy(const JMNWAdminHist90& row);
    void addLibrary(const JMNWAdminHist90& row);
    void addEntity(uint32_t item, const JMNWAdminHist90& row);

    unsigned int m_lcid = 1033;
    int m_yvLocaleId = 0;
    uint32_t m_userId = 0;
    int32_t m_status = GEN_REP_SUCCESS;
    // Visibility answers of the request being served, by (client, entity
    // type, entity id).
    std::map<std::tuple<uint64_t, uint64_t, uint64_t>, bool> m_visible;
};
