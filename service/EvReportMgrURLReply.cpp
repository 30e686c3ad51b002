// EvReturnReportURL: the reply to a requester who waits for a report.
#include "EvReportMgr.h"

#include <cstring>
#include <memory>
#include <new>

#include "EvAdmTask.h"

EvReturnReportURL::EvReturnReportURL(int64_t requestId, bool flag, const CJySocket* socket) {
    begin(kReplyType, requestId, socket ? *socket : platform::requesterSocket(requestId), flag);
}

EvReturnReportURL::~EvReturnReportURL() {
    // A requester must never be left waiting: end what nobody ended.
    if (isOpen()) EvReturnData::end(0);
}

void EvReturnReportURL::returnStart(unsigned long long reportType, const char* name) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
    if (!buffer) return;
    const uint32_t type = static_cast<uint32_t>(reportType);
    std::memcpy(buffer.get(), &type, sizeof type);
    size_t length = name ? std::strlen(name) : 0;
    if (length > kBufferSize - 4 - 1) length = kBufferSize - 4 - 1;
    if (length) std::memcpy(buffer.get() + 4, name, length);
    add(kItemStart, buffer.get(), static_cast<uint32_t>(4 + length));
}

void EvReturnReportURL::returnURL(const char* text, unsigned long long length, bool flag) {
    if (length > kMaxURLLength) return;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
    if (!buffer) return;
    const uint32_t mark = flag ? 1 : 0;
    std::memcpy(buffer.get(), &mark, sizeof mark);
    // At most length characters of the text, then a zero byte.
    size_t copied = 0;
    if (text)
        while (copied < length && text[copied] != '\0') ++copied;
    if (copied) std::memcpy(buffer.get() + 4, text, copied);
    buffer[4 + copied] = '\0';
    add(kItemURL, buffer.get(), static_cast<uint32_t>(4 + copied));
}

void EvReturnReportURL::end(int) {
    if (isOpen()) EvReturnData::end(0);
}
