/*
 * Builds the raw bytes of a history request, runs the handler on one end of a socket pair and
 * takes apart the reply read on the other end. Request lays items down in the layout that
 * runRequest copies into a MessageInfo, and the reply comes back in an Outcome whose items the
 * lookup functions search. Numbers are little-endian in both directions, so le and the u32 and u64
 * readers have to agree. The lookup functions work on finished replies and keep no state between
 * calls.
 */
#include "AdminReqTestSupport.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "MessageInfo.h"

namespace adminreq {

// Widths above 8 are padded with zero bytes, because shifting a 64-bit value by 64 or more is
// undefined; smaller widths drop the high bytes. For example, le(300, 4) gives 2c 01 00 00.
std::string le(uint64_t value, size_t width) {
    std::string out;
    for (size_t i = 0; i < width; ++i) out += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xFF : 0);
    return out;
}

// An item is a 4-byte id, a 4-byte data length and the data, so an item without data still takes 8
// bytes.
Request& Request::item(uint32_t id, const std::string& data) {
    area += le(id, 4);
    area += le(data.size(), 4);
    area += data;
    ++count;
    return *this;
}

// The query is copied before the base class runs, so a test sees it as it was handed over,
// whatever the base class does with it afterwards.
bool RecordingHandler::getAdminJobDetailInfo(YVAdminHistRepClnt* q, long long requestId) {
    queried = true;
    query = *q;
    return EvAdminJobHistory::getAdminJobDetailInfo(q, requestId);
}

bool RecordingHandler::getAdminJobAttemptHistoryInfo(YVAdminHistRepClnt* q, long long requestId) {
    queried = true;
    query = *q;
    return EvAdminJobHistory::getAdminJobAttemptHistoryInfo(q, requestId);
}

// The largest values of received and itemCount mean "use the real figure"; any other value is
// passed on as it is, so a test can announce a length or count that differs from the items.
Outcome runRequest(EvAdminJobHistory& handler, Kind kind, const Request& request, uint32_t userId, int64_t requestId,
                   size_t received, uint32_t itemCount) {
    Outcome out;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        ADD_FAILURE() << "socketpair failed";
        return out;
    }
    auto info = std::make_unique<MessageInfo>();
    info->socket = CJySocket(fds[0]);
    info->userId = userId;
    info->message.requestId = requestId;
    info->message.itemCount = itemCount == UINT32_MAX ? request.count : itemCount;
    const size_t n = std::min(request.area.size(), MessageInfo::kItemAreaSize);
    std::memcpy(info->message.itemArea, request.area.data(), n);
    info->receivedBytes = received == SIZE_MAX ? n : received;

    // The reply is drained on its own thread, since a reply larger than the socket buffer would
    // otherwise block the handler's write for good.
    std::thread reader([&] { out.replied = EvReadReply(fds[1], out.reply); });
    out.result = kind == Kind::Detail ? handler.onAdminJobHistoryRequest(info.get())
                                      : handler.onAdminJobAttemptHistoryRequest(info.get());
    ::shutdown(fds[0], SHUT_WR);
    // The shutdown before this join gives the reader an end of file, so it also finishes when the
    // handler wrote nothing. Only after the join may out be read here.
    reader.join();
    ::close(fds[0]);
    ::close(fds[1]);
    return out;
}

// Items are collected until a run item closes the group, which is then returned or thrown away. A
// group that is never closed, or an unknown job id, gives an empty vector.
std::vector<EvReplyItem> jobGroup(const EvReply& reply, int64_t jobId) {
    std::vector<EvReplyItem> group;
    bool mine = false;
    for (const EvReplyItem& item : reply.items) {
        group.push_back(item);
        if (item.type == 2180 && item.data.size() == 8 && static_cast<int64_t>(u64(item)) == jobId) mine = true;
        if (item.type == EvAdminJobHistory::kRunItem) {
            if (mine) return group;
            group.clear();
        }
    }
    return {};
}

std::vector<uint32_t> types(const std::vector<EvReplyItem>& items) {
    std::vector<uint32_t> t;
    for (const auto& i : items) t.push_back(i.type);
    return t;
}

const EvReplyItem* find(const std::vector<EvReplyItem>& items, uint32_t type) {
    for (const auto& i : items)
        if (i.type == type) return &i;
    return nullptr;
}

size_t countOf(const std::vector<EvReplyItem>& items, uint32_t type) {
    size_t n = 0;
    for (const auto& i : items) n += i.type == type;
    return n;
}

uint32_t u32(const EvReplyItem& item, size_t offset) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4 && offset + i < item.data.size(); ++i)
        v |= uint32_t{static_cast<unsigned char>(item.data[offset + i])} << (8 * i);
    return v;
}

uint64_t u64(const EvReplyItem& item, size_t offset) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8 && offset + i < item.data.size(); ++i)
        v |= uint64_t{static_cast<unsigned char>(item.data[offset + i])} << (8 * i);
    return v;
}

std::pair<uint32_t, std::string> pair(const EvReplyItem& item) {
    return {u32(item), item.data.size() > 4 ? item.data.substr(4) : std::string()};
}

std::vector<int64_t> jobIds(const EvReply& reply) {
    std::vector<int64_t> ids;
    for (const auto& i : reply.items)
        if (i.type == 2180) ids.push_back(static_cast<int64_t>(u64(i)));
    return ids;
}

// Golden files hold this text, so a change of format changes what they are compared with. The
// number 5 in 8 bytes appears as "05 00*7".
std::string dump(const std::vector<EvReplyItem>& items) {
    std::string out;
    char line[64];
    for (const auto& i : items) {
        std::snprintf(line, sizeof line, "%u%s [%zu]", i.type, i.big ? " big" : "", i.data.size());
        out += line;
        // Numbers (4 or 8 bytes) in hex, other data as text when it is printable.
        bool printable = !i.data.empty() && i.data.size() != 4 && i.data.size() != 8;
        for (unsigned char c : i.data)
            if (c < 0x20 || c > 0x7E) printable = false;
        if (printable) {
            out += " \"" + i.data + "\"";
        } else {
            // Hex, with runs of zero bytes shortened.
            size_t zeros = 0;
            // A run of zeros is written only when another byte or the end of the data follows it,
            // hence the second call after the loop.
            auto flush = [&] {
                if (zeros) out += " 00*" + std::to_string(zeros);
                zeros = 0;
            };
            for (unsigned char c : i.data) {
                if (c == 0) {
                    ++zeros;
                    continue;
                }
                flush();
                std::snprintf(line, sizeof line, " %02x", c);
                out += line;
            }
            flush();
        }
        out += "\n";
    }
    return out;
}

}  // namespace adminreq
