// Test support of the administrative job-history requests: request bytes
// built item by item, a request run on a socketpair with the reply read on
// the requester's end, and readers of reply items.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "report/history/admin_history/EvAdminJobHistoryRequests.h"
#include "EvReturnData.h"
#include "YVHistoryClient.h"

namespace adminreq {

// Little-endian bytes of a number.
std::string le(uint64_t value, size_t width);

// A request's item area, items appended in order.
struct Request {
    std::string area;
    uint32_t count = 0;
    Request& item(uint32_t id, const std::string& data);
    Request& number(uint32_t id, uint64_t value, size_t width = 8) { return item(id, le(value, width)); }
    Request& run() { return item(EvAdminJobHistory::kRunItem, std::string()); }
};

enum class Kind { Detail, Attempt };

// The handler with the query client it was given, as it stood when the
// reply began to be filled.
class RecordingHandler : public EvAdminJobHistory {
public:
    bool getAdminJobDetailInfo(YVAdminHistRepClnt* query, long long requestId) override;
    bool getAdminJobAttemptHistoryInfo(YVAdminHistRepClnt* query, long long requestId) override;
    bool queried = false;
    YVAdminHistRepClnt query;
};

struct Outcome {
    bool result = false;
    bool replied = false;  // a whole reply was read
    EvReply reply;
};

constexpr uint32_t kAdmin = 1;      // sees everything (group with every association)
constexpr uint32_t kJohnSmith = 2;  // storage policy 9, library 2, store 1, client 4
constexpr int64_t kRequestId = 42;  // locale bits 0: English

// Runs one request.  received: the bytes that arrived (default: the items).
Outcome runRequest(EvAdminJobHistory& handler, Kind kind, const Request& request, uint32_t userId = kAdmin,
                   int64_t requestId = kRequestId, size_t received = SIZE_MAX, uint32_t itemCount = UINT32_MAX);

// The items of one job: from after the previous 2052 up to and including
// the 2052 that follows item 2180 with the job id.
std::vector<EvReplyItem> jobGroup(const EvReply& reply, int64_t jobId);
// Item types in order.
std::vector<uint32_t> types(const std::vector<EvReplyItem>& items);
// The first item of a type, or null.
const EvReplyItem* find(const std::vector<EvReplyItem>& items, uint32_t type);
size_t countOf(const std::vector<EvReplyItem>& items, uint32_t type);
uint32_t u32(const EvReplyItem& item, size_t offset = 0);
uint64_t u64(const EvReplyItem& item, size_t offset = 0);
std::pair<uint32_t, std::string> pair(const EvReplyItem& item);
// The job ids of a detail reply, in order.
std::vector<int64_t> jobIds(const EvReply& reply);
// A readable dump of items (id, length, then numbers, texts or hex).
std::string dump(const std::vector<EvReplyItem>& items);

}  // namespace adminreq
